#pragma once
// The posted purchase window: goods receipts (PU) and purchase returns (PR)
// browsed, added, changed, printed and cancelled straight on StoreBill and
// StoreBillTr. Browse mode shows the browse buttons and a read-only bill;
// entry mode (Add or Edit) shows OK, Cancel and Save & Print. The work is
// done by the routines of postedpurchase.h.
#include "documents/grn/ucGRN.h"
#include "documents/purchase/postedpurchase.h"
#include "platform/ui/VqForm.h"

#include <QDateTime>

class QComboBox;
class QDateEdit;
class QFrame;

namespace storedocs { class DocFrame; }
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui { class FlexGrid; }

namespace purchase {

class frmGRN : public ui::VqForm, public grn::ReceiptBoxes {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(QString ftype MEMBER ftype)
    Q_PROPERTY(bool fromledger MEMBER fromledger)
    Q_PROPERTY(bool chkrec MEMBER chkrec)
    Q_PROPERTY(QString lastseries MEMBER lastseries)
    Q_PROPERTY(QString billno MEMBER billno)
    Q_PROPERTY(bool INSIDELOAD MEMBER INSIDELOAD)
public:
    explicit frmGRN(QWidget* parent = nullptr);

    // Grid columns, one grid row per line.
    static constexpr int colCode = 0, colDesc = 1, colBatch = 2, colExpiry = 3, colQty = 4, colRate = 5, colUnit = 6,
                         colDisc = 7, colAmount = 8, colMrp = 9, colTax = 10, colPoNo = 11, colPackType = 12,
                         colPackets = 13, colQtyPerPack = 14, colIsBatch = 15, colIsPack = 16;

    // Public fields set by the opener.
    bool syisrqpack = false;
    bool INSIDELOAD = false;
    bool fromledger = false;
    bool chkrec = false;
    bool syimSTcat = false;
    bool syissupplr = false;
    bool syispbillno = false;
    QString lastseries;
    bool syisntcatat = false;
    QString tc;
    QString ftype = QStringLiteral("SALE");
    QDateTime lastbdate = QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    QString billno;

    // Routines of the window.
    void LoadData(const QString& number) override;
    void MoveData(const QString& number, const QString& op) override;
    void blank() override;
    void enable();
    void disable() override;
    void colinit() {}
    void loadfg();
    void grosstot();
    void calExDutyAmt();
    // The formula of a bill head for this window's code; empty when none.
    QString GETBILLHDFORMULA(const QString& hcode) const;
    void ItemBal(int row);
    void showPO();
    void updateorder(const QList<grn::PendOrder>& pord);
    void incbillno(const QString& series);
    bool savebill();
    // The OK command itself, run once per press by the frame.
    bool takeOK();

    // Buttons.
    void onAdd();
    void onBack();
    void onNext();
    void onList();
    void onEdit();
    void onCancel();
    bool onOK();
    void onSavePrint();
    void onPreview();
    void onPrint();
    void onCancelBill();
    // Supplier bill number used before by the same supplier: a question.
    void tpbillno_Validate(bool& cancel);
    // Sales-tax category: the code from STAX, its percentage and form names.
    void tsaletaxcatg_Validate();
    // F6: empties the current line after asking.
    void deleteCurrentRow();
    // Alt+F12: moves the shown bill to a new number.
    void changeBillNo();
    // Ctrl+F7: lines of the supplier's open purchase orders.
    void choosePurchaseOrder();
    // F8, or a click on the key legend: the bill's comments.
    void billcomminfo();
    // F1: the keys of the window.
    void showKeyHelp();
    static QStringList keyHelpLines(bool purchaseReturn);
    // The one-line key reminder under the items.
    static QString keyLegend(bool purchaseReturn);

    bool inEntryMode() const;
    const QString& narration() const { return m_narration; }
    void setNarration(const QString& t) { m_narration = t; }
    // The bill as the screen holds it (rows with an item code).
    GrnDocument screenDocument() const;
    // Types a cell as the grid editor would, with its checks and repricing.
    bool setCell(int row, int col, const QString& text);

protected:
    void showEvent(QShowEvent* e) override;
    // Esc and the close box ask before an entry goes unsaved.
    bool formKeyDown(QKeyEvent* e) override;

private:
    void buildUi();
    void formLoad();
    void showDocument(const GrnDocument& doc);
    void setEntryMode(bool entry);
    void focusFailure(const CheckFailure& f) override;
    bool codeCheck(int row, QString& text);
    void afterCellEdit(int row, int col);
    void EditGrid(int keyAscii);
    void supplierLeft();
    void txtPO_Validate();
    double sumColumn(int col) const;

    bool m_loaded = false;
    GrnDocument m_loadedDoc;   // as last loaded: its stamp and stored lines
    bool m_entry = false;
    bool m_poRequired = false;
    bool m_inSave = false;
    bool m_saveSaidWhy = false;   // the last refused save showed its reason
    bool m_savePlaced = false;    // and put the cursor on what it names
    QString m_loadedStore;
    int m_billcancel = 0;
    QString m_narration;

public:
    QLabel* lblpbill = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label40 = nullptr;
    QLabel* lblhead = nullptr;
    QLabel* lblItemCaption = nullptr;
    QLabel* lblKeys = nullptr;
    QFrame* frmexduty = nullptr;
    QFrame* stform = nullptr;
    storedocs::DocFrame* m_frame = nullptr;
    QFrame* Frame2 = nullptr;
    QFrame* Frame3 = nullptr;
    QPushButton* cmdCancelBill = nullptr;
    QPushButton* CMDExit = nullptr;
    QPushButton* CMDList = nullptr;
    QPushButton* CMDEdit = nullptr;
    QPushButton* CMDNext = nullptr;
    QPushButton* CMDBack = nullptr;
    QPushButton* CMDADD = nullptr;
    QPushButton* mdprint = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* CMDOK = nullptr;
    QPushButton* CMDCancel = nullptr;
    QPushButton* saveprint = nullptr;
};

} // namespace purchase
