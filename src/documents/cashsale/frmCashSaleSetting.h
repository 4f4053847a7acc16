#pragma once
// The counter defaults of new cash sales and returns: ledger account, sales
// account and sale-tax category, kept as the one row of Store_CashSetting.
#include "platform/ui/VqForm.h"

class QLabel;
class QLineEdit;

namespace cashsale {

// Replaces the settings row in one transaction; false after "error in
// saving Data ..." with the table as it was.
bool saveCashSettings(const QString& ledger, const QString& saleAc, const QString& stax);

class frmCashSaleSetting : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmCashSaleSetting(QWidget* parent = nullptr);
    void cmdOK_Click();

private:
    QLineEdit *txtledger = nullptr, *txtSale = nullptr, *txtStax = nullptr;
    QLabel *lblledger = nullptr, *lblSaleACName = nullptr, *lblsaletacCat = nullptr;
};

} // namespace cashsale
