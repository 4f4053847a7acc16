#pragma once
// frmrefdetails: the lines of one bill-wise reference of a party (date,
// voucher, transaction code, debit, credit and the running balance).
#include "reports/ReportWindow.h"

#include <QVariant>

namespace cmnform {

class frmrefdetails : public reports::ReportWindow {
    Q_OBJECT
public:
    explicit frmrefdetails(QWidget* parent = nullptr);

    QVariant acode;
    QVariant refno;
    ui::FlexGrid* grid = nullptr;

    // Fills the grid from the party's lines of the reference.
    void load();

protected:
    bool formKeyDown(QKeyEvent* e) override;
};

// F7 of the bill-wise adjustment: the details of (party, reference), modal.
void showrefdetails(const QString& party, const QString& reference);

} // namespace cmnform
