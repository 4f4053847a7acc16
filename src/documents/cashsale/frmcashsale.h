#pragma once
// The counter sale form and its return twin: browse mode shows a saved bill
// with the navigation buttons; Add enters a new bill (header, one grid row
// per item line, totals that follow every edit); OK saves it through
// cashsale::saveBill. A saved bill is never edited, only cancelled.
#include "documents/cashsale/cashbill.h"
#include "platform/ui/VqForm.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;

namespace cashsale {

class frmcashsale : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmcashsale(QWidget* parent = nullptr) : frmcashsale(false, parent) {}

    // Grid columns.
    enum Col { colCode, colDesc, colBatch, colExpiry, colQty, colRate, colDisc, colAmt, colTax, colAmtAfterTax,
               colSaleBillNo, colBalQty, colCount };

    QString tc;
    QString ri;
    QString prevBillNo;
    QString narration;
    int billCancelState = 0;

    // Public routines of the form.
    void cmdAdd_Click();
    void cmdCancel_Click();
    bool savebill();
    void cmdOK_Click();
    void saveprint_Click();
    void LoadData(const QString& billNo);
    void enableDisable(bool en);
    void blank();
    void settingload();
    bool patientdetail();
    void grosstot();                     // totals from the grid
    void cmdCancelBill_Click();
    void cmdPreview_Click();
    void cmdShowIssueItems_Click();
    void updateorder(const QList<SaleLine>& lines);
    void cmdNext_Click();
    // F1: spreads a bill discount over the lines (cash sale).
    bool discountAdjust(double amount);
    void cmdBack_Click();

    // The bill as the grid and header show it.
    SaleBill gather() const;
    // The text of the last preview.
    QString lastPreview;
    // Lines offered by the last "Show Issue Items" (return form); all are
    // taken unless pickLines chooses (tests and the picker set it).
    std::function<QList<SaleLine>(const QList<SaleLine>&)> pickLines;

protected:
    frmcashsale(bool isReturn, QWidget* parent);
    bool formKeyDown(QKeyEvent* event) override;

private:
    void build();
    bool patientFound(const QString& ref) const;
    void fillItem(int row);
    void ensureBlankRow();
    void showBill(const SaleBill& bill);
    void browseMode(bool browse);
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);

    bool m_return = false;
    bool m_filling = false;
    QWidget* Frame1 = nullptr;
    QWidget* Frame2 = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdBAck = nullptr, *cmdNext = nullptr, *cmdPreview = nullptr, *Command1 = nullptr,
                *cmdCancelBill = nullptr, *cmdExit = nullptr, *saveprint = nullptr, *cmdCancel = nullptr,
                *cmdOK = nullptr, *cmdShowIssueItems = nullptr;
    QLabel *LblBillno = nullptr, *lblUser = nullptr, *lblbillcancel = nullptr, *lblPatientcode = nullptr,
           *lblPatname = nullptr, *lblRegNo = nullptr, *lblAge = nullptr, *lblSex = nullptr,
           *lblGrossTotal = nullptr, *lblDiscount = nullptr, *tamt = nullptr, *tnet = nullptr, *tmpcont = nullptr,
           *tstaxamt = nullptr;
    QLineEdit *cno = nullptr, *cname = nullptr, *sac = nullptr, *txtref = nullptr, *tsaletaxcatg = nullptr,
              *tstaxperc = nullptr;
    QComboBox* tagform = nullptr;
    QRadioButton *tcash = nullptr, *tcredit = nullptr;
    QDateTimeEdit* zuDate1 = nullptr;
    QTableWidget* fg1 = nullptr;
};

class frmSaleReturn : public frmcashsale {
    Q_OBJECT
public:
    explicit frmSaleReturn(QWidget* parent = nullptr) : frmcashsale(true, parent) {}
};

} // namespace cashsale
