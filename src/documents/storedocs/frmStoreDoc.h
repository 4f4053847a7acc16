#pragma once
// The store document entry window: header, item grid with floating editors,
// browse and entry buttons, one key map and the checks on OK. One class for
// every kind (issue to and receipt from a department, and the kinds that
// reuse it); the kind comes from tc, set by the opener before showing.
#include "documents/storedocs/DocItems.h"
#include "documents/storedocs/storedoc.h"
#include "platform/ui/VqForm.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace ui { class FlexGrid; }
namespace controls { class zuTextBox; }

namespace storedocs {

class DocFrame;

class frmStoreDoc : public ui::VqForm, protected DocItems {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(QString billno MEMBER billno)
public:
    // The line grid's columns, shared by the family.
    using Col = storedocs::DocCols::Col;
    using enum storedocs::DocCols::Col;

    explicit frmStoreDoc(QWidget* parent = nullptr);

    QString tc;
    QString billno;

    // Runs the opening once tc and billno are set (also from the first show).
    void Form_Load();
    const DocKind& kind() const { return m_kind; }

    // Record side.
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void saveprint_Click();
    void cmdCancelBill_Click();
    void MoveData(bool before);
    void LoadData(const QString& number);
    bool savebill();
    void blank();
    void enable();
    void disable();
    void loadfg();
    void calGTot();

    // Line entry: the item typed or picked on a row (the code editor's
    // check), the batch choice of a row, the rate from a quantity.
    void enterItem(int row, const QString& typed);
    void addPendingIndents();
    void showbatchwiseLocal(int row);
    // The cost per unit a batch of the item is issued at, chosen or typed:
    // its purchase rate, the item's when the batch has no receipt.
    static double batchCost(const QString& item, const QString& batch);
    // The rate cell a batch of the row's item brings, chosen or typed.
    QString batchRate(int row, const BatchDetail& b) const;
    // How the kind takes a batch typed on a row.
    BatchTaking batchTaking(int row) const;
    void enterQuantity(int row, double qty);
    void ItemBal(int row);
    // F6 on the current row.
    void deleteCurrentRow();
    // The editor's value into its cell; the cursor moves on.
    void gridfocus();
    void EditGrid(int keyAscii);
    // Receipt from store: the issue chosen in the pick (blank: none).
    void pickIssue(const QString& issueNo);

    // The question asked before an entry that is not saved is closed.
    static QString leaveQuestion();

    bool isEntryMode() const { return m_entry; }
    bool isNewEntry() const { return m_newEntry; }
    QString narration() const { return m_narration; }
    void setNarration(const QString& text) { m_narration = text; }
    ui::FlexGrid* grid() const { return fg1; }
    // The grid's lines as records (rows with any cell filled).
    QList<DocLine> gridLines(QList<int>* rows = nullptr) const;

protected:
    void showEvent(QShowEvent* e) override;
    // Esc and the close box ask while an entry is open (the frame's
    // question, No the default); a shown document closes.
    bool formKeyDown(QKeyEvent* event) override;
    // The configuration of a transaction code: the kinds a window of this
    // family keeps. A code it does not know gets the receipt's, as given.
    virtual DocKind kindOf(const QString& code) const;
    // The party code left: looked up in the kind's party table.
    virtual void partyValidate();

    void build();
    void setEntryMode(bool on);
    void fillGrid(const QList<DocLine>& lines);
    bool checkLines();
    // OK once the frame lets it run: the checks, the save, the word after.
    void save();
    void focusCell(int row, int col);
    int qtyDecimals() const;
    QString qtyText(double qty) const;

    DocFrame* m_frame = nullptr;
    DocKind m_kind;
    bool m_loaded = false;
    // The cell the open editor was placed over: its value goes back there,
    // wherever the cursor stands when the grid takes the focus again.
    int m_editRow = -1;
    int m_editCol = -1;
    // The row whose quantity the balance could not give, until the cell takes it.
    int m_mendQtyRow = -1;
    // The cell the open editor was opened on (the current cell when none).
    int editedRow() const;
    int editedCol() const;
    bool m_newEntry = false;
    bool m_addFlag = false;
    bool m_entry = false;
    int m_cancelState = 0;
    QString m_docStore;
    QString m_narration;
    // The document as loaded: its lines' stored rows, kept on a save, and
    // its stamp, which an edit's save holds against another desk's change.
    QList<DocLine> m_loadedLines;
    QString m_stamp;
    QString m_prvcode;

    QLineEdit* bno;
    QLabel* lblno;
    QDateEdit* zuDate1;
    QLineEdit* tsaleac;
    QLabel* Label2;
    QLabel* lbldept;
    // A ledger party's name, typed or taken from the account chosen.
    QLabel* lblcname;
    QLineEdit* cname;
    QLineEdit* txtindent;
    QLabel* Label1;
    QLineEdit* txtIssueNo;
    QLabel* lblIssueNo;
    QPushButton* cmdselectIssueNo;
    QPushButton* CMDEdit;
    QPushButton* cmdSetting;
    QLabel* lblbillcancel;
    QLabel* lblusername;
    QLabel* statuslabel;
    QWidget* Frame2;
    QWidget* Frame3;
    QPushButton* cmdCancelBill;
};

} // namespace storedocs
