#pragma once
// The document form set up by transaction code: the Production form
// (frmSTORE: issues to and returns from departments, DI and DR) and the Job
// Work form (frmjob: issues to and receipts from job work, FI and JR) are
// this one window, configured by the form kind and the code the opener
// sets. Header, item grid on the grid's own cell editors with the columns'
// checks called by name, the bill heads of the code with their formulas,
// browse and entry frames; the work is done by the routines of tcdoc.h.
#include "billing/billrecords.h"
#include "common/gridcolumns.h"
#include "documents/production/billheadpage.h"
#include "documents/production/bytc/tcdoc.h"
#include "documents/storedocs/windownames.h"
#include "platform/ui/VqForm.h"
#include "platform/vb/Collection.h"

#include <QHash>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace storedocs { class DocFrame; }
namespace ui { class FlexGrid; }

namespace prodbytc {

class frmTcDoc : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(QString billno MEMBER billno)
    Q_PROPERTY(QString ftype MEMBER ftype)
    Q_PROPERTY(bool fromledger MEMBER fromledger)
    Q_PROPERTY(bool chkrec MEMBER chkrec)
public:
    frmTcDoc(FormKind kind, QWidget* parent = nullptr);

    // What the opener sets before showing the form.
    QString tc;
    QString billno;
    QString ftype;
    bool fromledger = false;
    bool chkrec = false;

    FormKind formKind() const { return m_kind; }
    // Opening: settings, columns, heads, the first document, browsing.
    void Form_Load();
    bool isEntry() const { return m_entry; }

    // Documents.
    void loadprevdata();
    void incbillno(const QString& series = QString());
    void blank();
    void enable();
    void disable();
    void mshflexgridLoad();

    // Line records, keyed by grid row, in the order they were made.
    itemtr& getItemtr(int row);
    void updateitem(int row);
    void deleteitemtr(int row);
    const vb::CollectionOf<itemtr>& lineRecords() const { return colItemTr; }
    // The grid row of each line record, in the records' order.
    QList<int> lineRows() const;

    // Amounts and heads.
    QString calamtrowwise(int row) const;
    void grosstot();
    double sumqty() const;
    QString evalformula(const QString& strform) const;
    void updtNetAmt();
    void UPDTDISCAMT();
    void updtallamt();
    double grossTotal() const { return m_grossTotal; }
    const billing::BillHeads& heads() const { return colBillHead; }
    const common::GridBillColumns& columns() const { return colGridBill; }
    double getpurrate(const QDate& upTo, const QString& item, const QDate& from = QDate(1800, 1, 1)) const;

    // Commands.
    void CMDADD_Click();
    void CMDEdit_Click();
    void CMDOK_Click();
    void takeOK();
    void CMDCancel_Click();
    void CMDDelete_Click();
    void move(bool back);
    void CMDList_Click();
    void print(bool preview);
    void DELENTRY();
    void add_Click();

    // Runs a check routine of the form by name (any case); a name the form
    // has none for answers true.
    bool callRoutine(const QString& name);
    QString narration() const { return m_narration; }
    QString docStoreGroup() const { return m_docStore; }

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void build();
    void buildHeads();
    void billinit();
    void registerRoutines();
    void setEntry(bool on);
    void showDocument(const QString& number);
    void afterCellEdit(int row, int col);
    void validateCell(int row, int col, QString& text, bool& cancel);
    bool chkItemValid(QString& text);
    bool chkvalidsitem(QString& text);
    void headGotFocus(QLineEdit* box);
    void headLostFocus(QLineEdit* box);
    static production::HeadLook headLook();
    int colOf(const QString& field) const;
    QString cell(int row, const QString& field) const;
    void setCell(int row, const QString& field, const QString& text);
    void tab1_Click(int page);
    void tsaleac_Validate();
    void cno_Validate();
    void bno_LostFocus();
    void bno_KeyDown(int key);
    void zuDate1_LostFocus();
    void followUp();
    QString itemLookup(const QString& value, const QString& group, QVariantList* fields);
    bool isJob() const { return m_kind == FormKind::JobWork; }

    FormKind m_kind;
    bool m_loaded = false;
    bool m_entry = false;
    // Set as the window closes by its own command (saved or cancelled).
    bool m_leaving = false;
    storedocs::DocFrame* m_frame = nullptr;
    bool m_numberOffered = false;
    bool isLoading = false;
    bool isLocked = false;
    bool isNewEntry = false;
    bool isNewDocument = true;
    bool isMultiSel = false;
    bool isGroupWise = false;
    bool printAfterSave = false;
    double unitWtFactor = 1;
    double m_grossTotal = 0;
    QString m_narration;
    QString m_docStore;
    QString m_stamp;
    QString prevBillNo;
    QList<QVariantMap> m_storedLines;
    common::GridBillColumns colGridBill;
    production::BillHeadPage m_page{headLook()};
    billing::BillHeads& colBillHead = m_page.heads;
    vb::CollectionOf<itemtr> colItemTr;
    QStringList colPickedItems;
    QHash<QString, std::function<bool(QString*)>> m_routines;

public:
    // Controls, named as the form names them.
    QLineEdit* bno = nullptr;
    QLabel* lblno = nullptr;
    QDateEdit* zuDate1 = nullptr;
    QLabel* lblhead = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* lbldept = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* txtindent = nullptr;
    QLineEdit* tsaleac = nullptr;
    QLineEdit* cno = nullptr;
    QLineEdit* cname = nullptr;
    QTabWidget* tab1 = nullptr;
    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QPushButton* add = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* lblgtot = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* tamt = nullptr;
    QLineEdit* tnet = nullptr;
    QWidget* headPage = nullptr;
    QWidget* Frame2 = nullptr;
    QWidget* Frame3 = nullptr;
    QPushButton* CMDDelete = nullptr;
    QPushButton* CMDEdit = nullptr;
    QPushButton* CMDOK = nullptr;
    QLabel* statuslabel = nullptr;
};

// The Production form: department issues (DI) and returns (DR).
class frmSTORE : public frmTcDoc {
    Q_OBJECT
public:
    explicit frmSTORE(QWidget* parent = nullptr) : frmTcDoc(FormKind::Production, parent) {}
};

// The Job Work form: issues to (FI) and receipts from (JR) job work.
class frmjob : public frmTcDoc {
    Q_OBJECT
public:
    explicit frmjob(QWidget* parent = nullptr) : frmTcDoc(FormKind::JobWork, parent) {}
};

// frmSTORE and frmjob by every name they go by (registry key, class).
const QList<storedocs::WindowName>& tcDocWindows();

// Puts frmSTORE and frmjob in the form registry.
void registerTcDocForms();

} // namespace prodbytc
