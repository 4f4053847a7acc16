#pragma once
// The store transfer control: header, item grid with its cell editors and
// totals of one transfer document, with the browse, entry, save, cancel and
// print commands its host forms call. Pending mode works on the documents
// waiting for approval (the issue and receive forms, the approval form);
// posted mode on posted issues (the approved-issue form).
#include "documents/storedocs/DocFrame.h"
#include "documents/storedocs/DocItems.h"
#include "documents/transfers/transfers.h"

#include <QWidget>

class QDateEdit;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui { class FlexGrid; }
namespace controls { class zuTextBox; }

namespace transfers {

class ucIssueStore : public QWidget, protected storedocs::DocItems {
    Q_OBJECT
public:
    // The line grid's columns, shared by the family.
    using Col = storedocs::DocCols::Col;
    using enum storedocs::DocCols::Col;

    explicit ucIssueStore(QWidget* parent = nullptr);

    QString billno;
    QString tc;
    bool saveFlag = false;
    QString prvcode;
    // Posted issues (StoreBill) instead of the pending tables.
    bool posted = false;

    void LoadBlank(bool flag = false);
    void LoadData(const QString& strbno);
    void MoveData(const QString& strbno, const QString& op);
    void CMDBack_Click();
    void CMDNext_Click();
    void CMDList_Click();
    void cmdAdd_Click();
    bool cmdEdit();
    void cmdCancel_Click();
    void cmdOK_Click();
    bool savebill();
    void cmdCancelBill_Click();
    void Preview();
    void cmdPrint();
    // The print route of the transfer kinds.
    static const storedocs::DocFrame::Print& printRoute();
    void blank();
    void enable();
    void disable();
    void loadfg();
    void calGTot();
    void ItemBal(int row);
    bool Approvalstatus() const;

    // Line entry.
    void EditGrid(int asckey);
    void gridfocus();
    // The line the open box was laid over.
    int boxRow() const;
    void enterItem(int row, const QString& typed);
    void showbatchwiseLocal(int row);
    // The rate cell a batch brings, chosen or typed, and how a typed one is taken.
    QString batchRate(const BatchDetail& b) const;
    BatchTaking batchTaking(int row) const;
    void enterQuantity(int row, double qty);
    void deleteCurrentRow();
    // Ctrl+F7: pending indent lines of the other store appended.
    void appendPendingIndents();
    void appendIndentLines(const QList<PendingIndent>& chosen);
    // Receipt: the issue chosen ("Select Issue No."), its lines taken over.
    void pickIssue(const QString& issueNo);
    void updateorder(const QList<TransferLine>& lines);
    // Keys of the control (F6, Ctrl+F7); true when taken.
    bool handleKey(QKeyEvent* event);
    // The frame's keys over this control: F6, the narration, the tabs.
    storedocs::DocFrame::Keys frameKeys();

    bool isEntry() const { return m_gridEdit; }
    bool isNewEntry() const { return m_newEntry; }
    int cancelState() const { return m_billcancel; }
    QString docStore() const { return m_docStore; }
    QString narration() const { return m_billdesc; }
    void setNarration(const QString& t) { m_billdesc = t; }
    ui::FlexGrid* grid() const { return fg1; }
    QList<TransferLine> gridLines(QList<int>* rows = nullptr) const;
    QString number() const;

signals:
    // Emitted after a document has been saved, loaded or cancelled.
    void documentShown();

private:
    void build();
    bool checkDocument();
    bool checkIndentQuantities();
    void fillGrid(const QList<TransferLine>& lines);
    void storeValidate();
    void focusCell(int row, int col);
    QString qtyText(double qty) const;

    bool m_newEntry = true;
    bool m_gridEdit = false;
    int m_status = 0;
    int m_billcancel = 0;
    QString m_billdesc;
    QString m_docStore;
    // The row whose quantity the balance could not give, until the cell takes it.
    int m_mendQtyRow = -1;
    bool m_takingCode = false;   // a code box's code is being taken
    // The document as loaded: its lines' stored rows, kept on a save, and
    // its stamp, which an edit's save holds against another desk's change.
    QList<TransferLine> m_loadedLines;
    QString m_stamp;

    QLineEdit* bno;
    QDateEdit* zuDate1;
    QLineEdit* txtStore;
    QLabel* lblStore;
    QLabel* Label1;
    QLineEdit* txtindent;
    QPushButton* cmdselectIssueNo;
    QLabel* lblapprovestatus;
    QLabel* lblbillcancel;
    QLabel* lblusername;
    QLabel* lblgtot;
};

} // namespace transfers
