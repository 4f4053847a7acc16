#pragma once
#include <optional>
// The counter sale form and its return twin: browse mode shows a saved bill
// with the navigation buttons; Add enters a new bill (header, item lines in
// the grid, totals that follow every edit); OK saves it through
// cashsale::saveBill. A saved bill is never edited, only cancelled. The grid
// routines live in frmcashsale_grid.cpp.
#include "documents/cashsale/cashbill.h"
#include "platform/ui/VqForm.h"

class QComboBox;
class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QWidget;

namespace common { struct LineGrid; }
namespace controls { class zuTextBox; }
namespace ui { class FlexGrid; }

namespace cashsale {

class frmcashsale : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmcashsale(QWidget* parent = nullptr) : frmcashsale(false, parent) {}

    // Grid columns (colinit). On the cash sale a line has a main row, a
    // second row and a black separator; the second row reuses the columns
    // under other names. The return keeps one row per line.
    int colRowKind = -1, colLineNo = -1, colCode = 0, colDesc = 0, colBatch = 0, colExpiry = 0, colPackets = -1,
        colQtyPerPack = -1, colQty = 0, colUnit = -1, colRate = 0, colDisc = 0, colAmt = 0, colTax = 0,
        colIsBatch = 0, colAmtAfterTax = 0, colSpare = -1, colPacking = 0, colMrpPack = -1, colSaleBillNo = -1,
        colBalQty = -1, colCount = 0;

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
    void Command1_Click();
    // Shows the bill of that number and the form's tc; a blank number is
    // refused with a message, an unknown one changes nothing.
    void LoadData(const QString& billNo);
    // The login store's bill just after (">") or before ("<") the number,
    // in bill-number order; a message at either end.
    void MoveData(const QString& billNo, const QString& op);
    void cmdList_Click();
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
    // After a line is deleted: the discount set with F1 spread again over the
    // lines left (lowered to their sum, and the clerk told, when they come to less).
    void keepBillDiscount();
    // F7: the narration dialog; F1: the concession dialog.
    void narrationDialog();
    void concessionDialog();
    void cmdBack_Click();

    // Header checks run when a field is left (public for the key paths and tests).
    void cno_Validate();
    void sac_Validate(bool& cancel);
    void tsaletaxcatg_Validate();

    // The grid.
    void colinit();
    void colname();
    void EditGrid(int asckey);
    void gridfocus();
    int addNewGridRow();
    void ItemBal(const QString& code, int row);
    // Item code typed into Text1 on a Code cell: fills the line (and the
    // further lines of a multiple choice).
    void Text1_Validate();
    // Enter or leaving an open editor: commits it and moves on.
    void editorDone();
    // F6 on the current line.
    void deleteLine();

    // The bill as the grid and header show it.
    SaleBill gather() const;
    // The text of the last preview.
    QString lastPreview;

    ui::FlexGrid* grid() const { return fg1; }

protected:
    frmcashsale(bool isReturn, QWidget* parent);
    bool formKeyDown(QKeyEvent* event) override;
    // A bill being entered is not dropped unasked (Esc and the close box).
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    QWidget* buildGridPage();
    bool patientFound(const QString& ref) const;
    void fillLine(int row, const QString& code, bool current);
    void showBill(const SaleBill& bill);
    void printBill(bool preview);
    void showLines(const SaleBill& bill);
    void browseMode(bool browse);
    // Rows that hold a line with a code (main rows on the cash sale).
    QList<int> codeRows() const;
    // The grid as a refusal names its lines and cells.
    common::LineGrid lineGrid() const;
    bool isMainRow(int row) const;
    QString cell(int row, int col) const;
    void setCell(int row, int col, const QString& text);

    bool m_return = false;
    bool m_filling = false;
    QWidget* Frame1 = nullptr;
    QWidget* Frame2 = nullptr;
    QPushButton *cmdAdd = nullptr, *cmdBAck = nullptr, *cmdNext = nullptr, *cmdList = nullptr, *cmdPreview = nullptr,
                *Command1 = nullptr, *cmdCancelBill = nullptr, *cmdExit = nullptr, *saveprint = nullptr,
                *cmdCancel = nullptr, *cmdOK = nullptr, *cmdShowIssueItems = nullptr;
    QLabel *LblBillno = nullptr, *lblUser = nullptr, *lblbillcancel = nullptr, *lblPatientcode = nullptr,
           *lblPatname = nullptr, *lblRegNo = nullptr, *lblPatientname = nullptr, *lblAge = nullptr,
           *lblSex = nullptr, *lblGrossTotal = nullptr, *lblDiscount = nullptr, *tamt = nullptr, *tnet = nullptr,
           *tmpcont = nullptr, *tstaxamt = nullptr, *lblItemName = nullptr, *lblItemBal = nullptr, *lblgtot = nullptr,
           *titems = nullptr, *totqty = nullptr;
    QLineEdit *cno = nullptr, *cname = nullptr, *sac = nullptr, *txtref = nullptr, *tsaletaxcatg = nullptr,
              *tstaxperc = nullptr;
    QComboBox* tagform = nullptr;
    QRadioButton *tcash = nullptr, *tcredit = nullptr;
    QDateTimeEdit* zuDate1 = nullptr;
    QTabWidget* tab1 = nullptr;
    QWidget* framehelpcaptions = nullptr;
    QWidget* framegridtotal = nullptr;
    ui::FlexGrid* fg1 = nullptr;
    QLineEdit* Text1 = nullptr;
    controls::zuTextBox* zuTextBox1 = nullptr;
    bool m_figureRefused = false;   // a typed figure was refused since the last commit
    // The whole discount the clerk set with F1, kept when a line is deleted.
    std::optional<double> m_billDiscount;
    QDateTimeEdit* zuDate2 = nullptr;
};

class frmSaleReturn : public frmcashsale {
    Q_OBJECT
public:
    explicit frmSaleReturn(QWidget* parent = nullptr) : frmcashsale(true, parent) {}
};

} // namespace cashsale
