#pragma once
// The production window: issue to factory (FI), receipt from factory (FR),
// issue for assembling (IA) and receipt from job work (JR) on the bill
// design. A header, the item grid on the first tab, the bill heads on the
// second; it opens in browse state with its row of commands, Add and Edit
// swap them for OK and Cancel. The document goes to the store through
// production::saveProduction.
#include "billing/billdoc.h"
#include "billing/billrecords.h"
#include "common/gridcolumns.h"
#include "documents/production/billheadpage.h"
#include "platform/ui/VqForm.h"

#include <QHash>
#include <QMap>
#include <QStringList>

#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace storedocs { class DocFrame; }
namespace ui { class FlexGrid; }

namespace production {

class frmisrcprod : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString ftype MEMBER ftype)
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(bool fromledger MEMBER fromledger)
    Q_PROPERTY(bool chkrec MEMBER chkrec)
public:
    explicit frmisrcprod(QWidget* parent = nullptr);
    ~frmisrcprod() override;

    QString ftype;
    QString tc;
    bool fromledger = false;
    bool chkrec = false;

    // Set-up for the kind (runs once, when the window is first shown).
    void billinit();
    void mshflexgridLoad();
    void blank();
    void enable();
    void disable();

    // Bill heads and totals.
    QString evalformula(const QString& strform) const;
    QString GETBILLHDFORMULA(const QString& hcode) const;
    QString calamtrowwise(int row) const;
    void grosstot();
    void UPDTDISCAMT();
    void updtNetAmt();
    void updtallamt();
    double grossTotal() const { return m_grossTotal; }
    double netTotal() const { return m_netTotal; }

    // Line records, keyed by grid row.
    itemtr& getItemtr(int row);
    void deleteitemtr(int row);
    void updateitem(int row);
    void updatebillcoll();
    bool hasLineRecord(int row) const { return m_lines.contains(row); }
    double sumqty() const;

    // Grid routines by name (the column set-up names them).
    bool callRoutine(const QString& name);
    bool chkItemValid();
    bool chkqtyValid();
    bool chkqty2Valid();
    bool chkvalidsitem();
    bool chkexpiryValid();
    // A receipt from factory: offers each line the expiry of what went into
    // it and shows the cost its batch will be valued at.
    void showProducedCosts();
    void DELENTRY();

    // Header, loading, navigation.
    void loadprevdata();
    void incbillno(const QString& series);
    bool isNewDocument() const { return m_newDoc; }
    bool isEntering() const;
    QString narration;

    // Commands.
    void CMDADD_Click();
    void CMDEdit_Click();
    void CMDOK_Click();
    void CMDCancel_Click();
    void CMDDelete_Click();
    void CMDBack_Click();
    void CMDNext_Click();
    void CMDList_Click();
    void add_Click();
    // Fills grid lines from a production process (F4).
    void fillFromProcess();

    // The document on the form as the save takes it.
    billing::BillDoc gatherDocument();

    const common::GridBillColumns& columns() const { return m_columns; }
    const billing::BillHeads& heads() const { return m_heads; }
    int gridCol(const QString& field) const;
    QString cellText(int row, const QString& field) const;
    // An issue's line shows its batch's cost (the item's without one) and its value.
    void showIssueValue(int row);
    void setCellText(int row, const QString& field, const QString& text);
    double divisor() const { return m_divisor; }
    bool multiSelect() const { return m_multiSelect; }

    // Controls, named as the window's designers name them.
    QLabel* lblhead = nullptr;
    QLabel* statuslabel = nullptr;
    QLineEdit* bno = nullptr;
    QDateEdit* zuDate1 = nullptr;
    QLineEdit* cno = nullptr;
    QLineEdit* cname = nullptr;
    QLineEdit* tsaleac = nullptr;
    QLineEdit* tjobname = nullptr;
    // The issues to factory a receipt from factory closes.
    QLineEdit* tissue = nullptr;
    QTabWidget* tab1 = nullptr;
    QWidget* headPage = nullptr;
    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QPushButton* add = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label18 = nullptr;
    QLineEdit* tamt = nullptr;
    QLineEdit* tnet = nullptr;
    QLabel* lblgtot = nullptr;
    QWidget* browseButtons = nullptr;
    QWidget* entryButtons = nullptr;
    QPushButton* CMDADD = nullptr;
    QPushButton* CMDBack = nullptr;
    QPushButton* CMDNext = nullptr;
    QPushButton* CMDEdit = nullptr;
    QPushButton* CMDList = nullptr;
    QPushButton* CMDExit = nullptr;
    QPushButton* CMDDelete = nullptr;
    QPushButton* cmdprint = nullptr;
    QPushButton* cmdpreview = nullptr;
    QPushButton* CMDOK = nullptr;
    QPushButton* CMDCancel = nullptr;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildHeader(QWidget* top);
    void buildGrid(QWidget* page);
    void buildButtons(QWidget* bottom);
    void buildColumns();
    void buildHeads();
    void wireGrid();
    void registerRoutines();
    void addColumn(const QString& cap, const QString& fname, int length, const QString& cvalid,
                   const QString& cwhen, const QString& typ);
    void setStatus(const QString& text);
    static HeadLook headLook();
    void zubhead_GotFocus(QLineEdit* box);
    void zubhead_LostFocus(QLineEdit* box);
    void tsaleac_Validate();
    void cno_Validate();
    void tissue_Validate();
    void bno_LostFocus();
    // Loads the document of the number shown, or fixes the number for a new one.
    void takeNumber();
    void bno_KeyDown(int key);
    void zuDate1_LostFocus();
    void cellClosed(int row, int col);
    void tab1_Click();
    void setEntryMode(bool entering);
    void showDocumentNumber(const QString& number);
    void openFresh();
    void printDocument(bool preview);
    void showStock();
    void takeOK();
    bool save();
    int lastItemRow() const;
    QString nextShownNumber(bool forward) const;

    common::GridBillColumns m_columns;
    BillHeadPage m_page{headLook()};
    billing::BillHeads& m_heads = m_page.heads;
    QMap<int, itemtr> m_lines;
    QStringList m_picked;
    QHash<QString, std::function<bool()>> m_routines;
    QString* m_editText = nullptr;
    double m_divisor = 1;
    bool m_multiSelect = false;
    bool m_groupWise = false;
    bool m_newDoc = true;
    bool m_loading = true;
    bool m_printAfterSave = false;
    bool m_opened = false;
    bool m_closing = false;
    double m_grossTotal = 0;
    double m_xamt = 0;
    double m_netTotal = 0;
    // The stored rows of the document as loaded, so a re-save keeps them.
    billing::BillDoc m_loaded;
    QWidget* m_issueLabel = nullptr;
    storedocs::DocFrame* m_frame = nullptr;
};

} // namespace production
