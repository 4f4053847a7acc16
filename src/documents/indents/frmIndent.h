#pragma once
// Indent entry: to another store (tc II, the received view IR) or from a
// department (tc ID, its view RD). A header, a grid of items with quantity,
// rate and amount, the total, and the save through indents::saveIndent.
#include "platform/ui/VqForm.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui { class FlexGrid; }
namespace masters { class clsMediMast; }

namespace indents {

struct IndentDoc;

class frmIndent : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(QString billno MEMBER billno)
    Q_PROPERTY(bool isApproved MEMBER isApproved)
public:
    explicit frmIndent(QWidget* parent = nullptr, const QString& defaultTc = QStringLiteral("II"));

    QString tc;
    QString billno;
    bool isApproved = false;

    enum Col { ColCode = 0, ColName, ColQty, ColRate, ColAmt, ColCount };

    void Form_Load();
    void cmdAdd_Click();
    bool cmdEdit_Click();
    bool cmdOK_Click();
    void cmdCancelBill_Click();
    // Shows the indent of this number; false when there is none.
    bool LoadData(const QString& number);
    // Fills a grid row from the item master when the code names an item;
    // with none chosen for a code typed over before, the row keeps before.
    void fillItem(int row, const QString& before = {});
    // The balance panel: the item's stock and reorder level in the login store.
    void ComputeBalanceNReorder(const QString& Icode, const QString& itemname);
    void printIndents(bool isprveiew);
    void cmdsetting_Click();
    void CalTot();
    void addAutoOrderItems();
    // Clears the header, the grid and the panels for a new indent.
    void MakeBlank();
    // Shows the next indent of the form's code and store from code in the
    // direction op ("<" back, ">" next, "=" that number); tells when there is none.
    void MoveData(const QString& code, const QString& op);
    void cmdList_Click();
    // F6: the current grid row removed (emptied when it is the only one).
    void deleteGridRow();
    // The header table the form shows and browses.
    QString indentMTableName() const;

    bool isDepartment() const;
    bool isView() const;
    bool entering() const { return m_entering; }
    ui::FlexGrid* grid() const { return fg; }

protected:
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* event) override;
    // An indent being entered is the clerk's unsaved work: asked before it goes.
    void closeEvent(QCloseEvent* event) override;

private:
    IndentDoc fromScreen() const;
    void setEntering(bool on);
    void blankGrid();
    void ensureBlankRow();
    void putItem(int row, const masters::clsMediMast& item);
    void validateIndTo(bool& cancel);
    void showPatient();
    void showPartyName();
    bool patientDischarged() const;

    bool m_entering = false;
    bool m_newEntry = false;
    bool m_saving = false;
    int m_status = 0;
    bool m_cancelled = false;
    QString m_shownBefore;   // the number shown before Add or Edit, back on Cancel
    QString m_codeBefore;    // the code cell's text while its editor is committed

    QLineEdit* txtBillNo;
    QDateEdit* zuDate1;
    QLineEdit* txtIndTo;
    QLabel* lblIndToName;
    QLabel* lblStoreCap;
    QLabel* lblIndBy;
    QLabel* ChkIPDname;
    QLineEdit* IndBy;
    QCheckBox* ChkIPD;
    QLineEdit* txtIPDno;
    QLineEdit* txtNarration;
    ui::FlexGrid* fg;
    QLabel* lblTot;
    QLabel* lblStatus;
    QLabel* lblCancel;
    QPushButton* cmdAdd;
    QPushButton* cmdEdit;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QPushButton* cmdCancelBill;
    QPushButton* cmdPrint;
    QPushButton* cmdPreview;
    QPushButton* cmdsetting;
    QPushButton* cmdBAck;
    QPushButton* cmdNext;
    QPushButton* cmdList;
    QPushButton* cmdExit;
    QWidget* Frame2;
    QWidget* Frame3;
    QLabel* lblF6;
    QLabel* lblF10;
    QLabel* lblMedName;
    QLabel* lblBalance;
    QLabel* lblReorder;
};

} // namespace indents
