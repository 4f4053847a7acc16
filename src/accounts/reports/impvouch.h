#pragma once
// Impvouch: the list window of vouchers in error (voucher code, transaction
// code, detail, bill number). It lists what its opener writes into it.
#include "reports/ReportWindow.h"

namespace cmnform {

class Impvouch : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit Impvouch(QWidget* parent = nullptr);
    ui::FlexGrid* MSHFlexGrid1 = nullptr;
};

// The vouchers whose debit and credit totals differ (compared to the
// paisa), as rows of voucher code, transaction code, detail, bill number.
QList<QStringList> unbalancedVouchers();

// An Impvouch filled with the unbalanced vouchers, shown.
Impvouch* showVoucherErrors();

} // namespace cmnform
