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
    // Fills a grid row from the item master when the code names an item.
    void fillItem(int row);
    // The balance panel: the item's stock and reorder level in the login store.
    void ComputeBalanceNReorder(const QString& Icode, const QString& itemname);
    void printIndents(bool isprveiew);
    void cmdsetting_Click();
    void CalTot();
    void addAutoOrderItems();

    bool isDepartment() const;
    bool isView() const;
    bool entering() const { return m_entering; }
    ui::FlexGrid* grid() const { return fg; }

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    IndentDoc fromScreen() const;
    void setEntering(bool on);
    void blankGrid();
    void ensureBlankRow();
    void putItem(int row, const masters::clsMediMast& item);

    bool m_loaded = false;
    bool m_entering = false;
    bool m_newEntry = false;
    bool m_saving = false;
    int m_status = 0;
    bool m_cancelled = false;

    QLineEdit* txtBillNo;
    QDateEdit* zuDate1;
    QLineEdit* txtIndTo;
    QLabel* lblIndToName;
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
    QPushButton* cmdClose;
    QLabel* lblMedName;
    QLabel* lblBalance;
    QLabel* lblReorder;
};

} // namespace indents
