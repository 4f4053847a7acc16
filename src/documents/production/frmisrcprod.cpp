/*
 * Runs the entry window for documents of the kinds FI, IA, FR and JR; ftype decides the headings,
 * the grid columns and which boxes show. The window is either browsing, with its boxes disabled,
 * or entering, and setEntryMode swaps the button rows between the two. What is typed collects in
 * m_lines and the head page; gatherDocument lays it over m_loaded, the document last read, and
 * save hands the result to saveProduction. m_loading and m_closing quiet the handlers while the
 * window fills or shuts. After a save, cancel or delete it closes and, unless fromledger is set, a
 * fresh window opens.
 */
#include "documents/production/frmisrcprod.h"

#include "controls/zuTextBox.h"
#include "billing/billdialogs.h"
#include "billing/billformula.h"
#include "common/codelookup.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/refusal.h"
#include "common/settings.h"
#include "common/text.h"
#include "documents/production/frmprcsfrm.h"
#include "documents/production/prodlines.h"
#include "documents/production/production.h"
#include "documents/production/productioncost.h"
#include "documents/storedocs/DocFrame.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "platform/ui/TypedDate.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"
#include "platform/vb/VbError.h"
#include "posting/sqlwriter.h"
#include "session/launchers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

namespace production {

namespace {


// A number as plain text (no grouping, no trailing zeros).
QString plain(double v)
{
    return common::toText(QVariant(v));
}

// The columns of the pick lists of the window's documents.
const QString kListColumns = QStringLiteral("billno, StoreDate, acode, name");

// One document kind of the window. codeSettings is the middle part of the setting keys for the
// code columns: "fi" leads to syficodefl1, syficodefl2 and syficodefl3. IA shares these with FI,
// and JR shares the "fr" keys with FR.
struct Kind {
    const char* code;
    const char* caption;
    const char* heading;
    const char* codeSettings;   // "fi" or "fr"
};

const Kind kKinds[] = {
    {"FI", "Issue to Factory ....", "Issue", "fi"},
    {"IA", "Issue for Assembling....", "Assembling", "fi"},
    {"FR", "Receive from Factory ....", "Receive", "fr"},
    {"JR", "Receive from Job Work....", "Receive from Jobwork", "fr"},
};

// Finds the kind without regard to case or outer blanks. Null means a code this window does not
// know; otherwise the pointer leads into the static table and is never freed.
const Kind* findKind(const QString& code)
{
    for (const Kind& k : kKinds)
        if (code.trimmed().toUpper() == QLatin1String(k.code))
            return &k;
    return nullptr;
}

} // namespace

frmisrcprod::frmisrcprod(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmisrcprod"));
    setWindowTitle(QStringLiteral("Production"));
    auto* layout = new QVBoxLayout(this);
    lblhead = new QLabel(this);
    lblhead->setObjectName(QStringLiteral("lblhead"));
    QFont f = lblhead->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblhead->setFont(f);
    layout->addWidget(lblhead);
    auto* top = new QWidget(this);
    layout->addWidget(top);
    buildHeader(top);
    tab1 = new QTabWidget(this);
    tab1->setObjectName(QStringLiteral("tab1"));
    layout->addWidget(tab1, 1);
    auto* items = new QWidget(tab1);
    buildGrid(items);
    tab1->addTab(items, QStringLiteral("&Items"));
    headPage = new QWidget(tab1);
    headPage->setObjectName(QStringLiteral("headPage"));
    // Alt+O is the OK of an entry; the page answers to Alt+T (and F12).
    tab1->addTab(headPage, QStringLiteral("O&ther Information"));
    auto* help = new QLabel(QStringLiteral("F3: Existing Bil   F4:For Process   F6: Delete Item Entry   "
                                           "F7: Add Narration   F9: Items Tab   F12: Other Information"),
                            this);
    help->setObjectName(QStringLiteral("Label8"));
    layout->addWidget(help);
    auto* bottom = new QWidget(this);
    layout->addWidget(bottom);
    buildButtons(bottom);
    statuslabel = new QLabel(this);
    statuslabel->setObjectName(QStringLiteral("statuslabel"));
    layout->addWidget(statuslabel);
    resize(1000, 640);
    // Connected after both pages are in place: adding the first tab already changes the current
    // index, and tab1_Click would then run on a window still being built.
    connect(tab1, &QTabWidget::currentChanged, this, [this](int) { tab1_Click(); });
    registerRoutines();
}

frmisrcprod::~frmisrcprod() = default;

void frmisrcprod::buildHeader(QWidget* top)
{
    auto* g = new QGridLayout(top);
    g->setContentsMargins(0, 0, 0, 0);
    // Each logical column takes two grid columns, the label and then its box: col 1 puts the label
    // in grid column 2 and the box in column 3. Only the box is returned.
    auto box = [&](const char* name, const char* caption, int row, int col) {
        auto* label = new QLabel(QString::fromLatin1(caption), top);
        auto* b = new QLineEdit(top);
        b->setObjectName(QString::fromLatin1(name));
        g->addWidget(label, row, col * 2);
        g->addWidget(b, row, col * 2 + 1);
        return b;
    };
    bno = box("bno", "Job No:", 0, 0);
    bno->setMaxLength(20);
    g->addWidget(new QLabel(QStringLiteral("Date"), top), 0, 2);
    zuDate1 = new QDateEdit(top);
    zuDate1->setObjectName(QStringLiteral("zuDate1"));
    zuDate1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // A code typed here by mistake is refused once; the box keeps its date.
    ui::holdDateOnRefusal(zuDate1);
    g->addWidget(zuDate1, 0, 3);
    cno = box("cno", "Ledger Ac:", 1, 0);
    cname = box("cname", "Name:", 1, 1);
    // A receipt names the issues it closes right after its factory: the box
    // stands there too, so Enter goes down the boxes as they are shown.
    tissue = box("tissue", "Issue No:", 2, 0);
    // box() gives back only the line edit, so its label is fetched from the grid cell; billinit
    // shows and hides the two together.
    m_issueLabel = g->itemAtPosition(2, 0)->widget();
    tsaleac = box("tsaleac", "Job Account:", 3, 0);
    tjobname = box("tjobname", "Name:", 3, 1);
    onLostFocus(bno, [this] { bno_LostFocus(); });
    onValidate(bno, [this](bool& cancel) {
        // A blank number holds the cursor only while the box can be typed in. A window that is
        // closing is let go, or the message would stand in the way of leaving.
        if (m_closing || !bno->isEnabled())
            return;
        if (bno->text().trimmed().isEmpty()) {
            ui::dialogs().msgBox(QStringLiteral("Enter Job No."));
            cancel = true;
        }
    });
    onLostFocus(zuDate1, [this] { zuDate1_LostFocus(); });
    onValidate(cno, [this](bool&) { cno_Validate(); });
    onValidate(tsaleac, [this](bool&) { tsaleac_Validate(); });
    onValidate(tissue, [this](bool&) { tissue_Validate(); });
    for (QLineEdit* b : {cno, cname}) {
        boldWhileFocused(b);
    }
}

void frmisrcprod::buildButtons(QWidget* bottom)
{
    auto* row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    // Tells the frame whether an unfinished entry is open. Setting m_closing makes the answer
    // false, so the close after a save or a delete counts as finished work.
    m_frame = new storedocs::DocFrame(this, [this] { return !m_closing && isEntering(); });
    // A second Enter on the question keeps what was typed.
    m_frame->setLeaveQuestion(QStringLiteral("Leave this entry without saving it?"));
    browseButtons = m_frame->addRow("browseButtons",
                                    {{"CMDADD", QStringLiteral("&Add"), [this] { CMDADD_Click(); }},
                                     {"CMDBack", QStringLiteral("&Back"), [this] { CMDBack_Click(); }},
                                     {"CMDNext", QStringLiteral("&Next"), [this] { CMDNext_Click(); }},
                                     {"CMDEdit", QStringLiteral("&Edit"), [this] { CMDEdit_Click(); }},
                                     {"CMDList", QStringLiteral("&List"), [this] { CMDList_Click(); }},
                                     {"CMDExit", QStringLiteral("E&xit"),
                                      [this] {
                                          m_closing = true;
                                          close();
                                      }},
                                     {"CMDDelete", QStringLiteral("&Delete"), [this] { CMDDelete_Click(); }},
                                     {"cmdprint", QStringLiteral("&Print"),
                                      [this] {
                                          // Stays set while this window lives: if the document is
                                          // then edited and saved, takeOK prints an FI without
                                          // being asked. Preview does not set it.
                                          m_printAfterSave = true;
                                          printDocument(false);
                                      }},
                                     {"cmdpreview", QStringLiteral("Preview"), [this] { printDocument(true); }}});
    entryButtons = m_frame->addRow("entryButtons", {{"CMDOK", QStringLiteral("&OK"), [this] { CMDOK_Click(); }},
                                                    {"CMDCancel", QStringLiteral("&Cancel"), [this] { CMDCancel_Click(); }}});
    // Both rows move into the one bottom bar. They share the place, since setEntryMode shows one
    // and hides the other.
    for (QWidget* r : {browseButtons, entryButtons}) {
        r->setParent(bottom);
        r->layout()->setContentsMargins(0, 0, 0, 0);
        for (QPushButton* b : r->findChildren<QPushButton*>())
            b->setAutoDefault(false);
        row->addWidget(r);
    }
    row->addStretch();
    // The buttons are found again by the object names given in the lists above. A name changed
    // there but not here would leave its pointer null.
    const auto named = [this](const char* name) { return findChild<QPushButton*>(QString::fromLatin1(name)); };
    CMDADD = named("CMDADD");
    CMDBack = named("CMDBack");
    CMDNext = named("CMDNext");
    CMDEdit = named("CMDEdit");
    CMDList = named("CMDList");
    CMDExit = named("CMDExit");
    CMDDelete = named("CMDDelete");
    cmdprint = named("cmdprint");
    cmdpreview = named("cmdpreview");
    CMDOK = named("CMDOK");
    CMDCancel = named("CMDCancel");
    entryButtons->hide();
    // Cancel and Exit do not set off the validation of the box being left, so an empty job number
    // cannot keep the user from giving up the entry.
    runtime().setCausesValidation(CMDCancel, false);
    runtime().setCausesValidation(CMDExit, false);
}

void frmisrcprod::showEvent(QShowEvent* e)
{
    // Runs at the first show rather than in the constructor, because the opener sets tc, ftype,
    // chkrec and the number after the window is made. Later shows must not pass here again, since
    // billinit would clear the entry.
    if (!m_opened) {
        m_opened = true;
        m_divisor = common::toDouble(common::getTuningValue(QStringLiteral("sypptunwt"), QString()));
        // A missing or zero setting becomes 1, so the value can be divided by.
        if (m_divisor == 0)
            m_divisor = 1;
        // Receipts (JR, FR) and issues (IA, FI) each have their own setting for choosing several
        // items; with any other code m_multiSelect keeps its value.
        const QString t = tc.trimmed().toUpper();
        if (t == QLatin1String("JR") || t == QLatin1String("FR"))
            m_multiSelect = common::isYes(common::getTuningValue(QStringLiteral("syfrmulsel"), QString()));
        else if (t == QLatin1String("IA") || t == QLatin1String("FI"))
            m_multiSelect = common::isYes(common::getTuningValue(QStringLiteral("syfimulsel"), QString()));
        // The opener's number stays while the form is laid out.
        const QString number = bno->text();
        billinit();
        bno->setText(number);
        disable();
        setEntryMode(false);
        // A number from the opener shows that document.
        if (!number.trimmed().isEmpty())
            takeNumber();
    }
    ui::VqForm::showEvent(e);
}

void frmisrcprod::billinit()
{
    m_grossTotal = 0;
    // Stays set until the grid, the heads and the date are in place, so the switch to the first
    // tab below does not move the cursor.
    m_loading = true;
    m_groupWise = false;
    // A known ftype overrides tc, and from then on tc is trimmed upper case, the form the
    // comparisons and queries of this window expect.
    if (findKind(ftype))
        tc = ftype.trimmed().toUpper();
    if (const Kind* k = findKind(ftype)) {
        setWindowTitle(QString::fromLatin1(k->caption));
        lblhead->setText(QString::fromLatin1(k->heading));
        buildColumns();
    }
    m_groupWise = common::getTuningValue(QStringLiteral("syfrgrpwise"), QString()).trimmed().toUpper()
                  == QLatin1String("Y");
    m_newDoc = true;
    m_printAfterSave = false;
    m_xamt = 0;
    m_netTotal = 0;
    buildHeads();
    tab1->setCurrentIndex(0);
    wireGrid();
    mshflexgridLoad();
    zuDate1->setDate(QDate::currentDate());
    m_loading = false;
    const bool jr = tc == QLatin1String("JR");
    // Only JR shows amounts. The other kinds hide these boxes, and gatherDocument sends zero
    // totals for them.
    for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label7, tamt, tnet, Label18, lblgtot})
        w->setVisible(jr);
    const bool fr = tc == QLatin1String("FR");
    tissue->setVisible(fr);
    m_issueLabel->setVisible(fr);
}

void frmisrcprod::addColumn(const QString& cap, const QString& fname, int length, const QString& cvalid,
                            const QString& cwhen, const QString& typ)
{
    common::addGridColumn(m_columns, cap, fname, short(length), cvalid, cwhen, typ, -1, true, true, QString(), -1,
                          true);
}

// Fills m_columns from left to right in the order of the calls. ftype must name a known kind,
// because k is used without a test; billinit calls this only after findKind has succeeded.
void frmisrcprod::buildColumns()
{
    const Kind* k = findKind(ftype);
    const QString none;
    m_columns.clear();
    addColumn(QStringLiteral("Item no"), QStringLiteral("icode"), 20, QStringLiteral("chkItemValid"),
              QStringLiteral("chkItemWhen"), QStringLiteral("C"));
    addColumn(QStringLiteral("Description"), QStringLiteral("descr"), 40, none, QStringLiteral("chkDescWhen"),
              QStringLiteral("C"));
    // addColumn makes every column enabled, so a column that is only shown is switched off
    // afterwards by its field name.
    m_columns.item(QStringLiteral("descr")).colenable = false;
    // The store keeps its stock by batch: the first code column names the
    // batch a line moves, whatever caption the setting gives it.
    for (int i = 1; i <= 3; ++i) {
        // For FR and JR the keys are syfrcodefl1 to syfrcodefl3, for FI and IA syficodefl1 to
        // syficodefl3.
        const QString key = QStringLiteral("sy") + QString::fromLatin1(k->codeSettings) + QStringLiteral("codefl")
                            + QString::number(i);
        QString caption;
        if (common::isTuningKey(key)) {
            caption = common::getTuningValue(key, QString()).trimmed();
            // The trimmed caption is put back into the settings, so others reading the key get the
            // same text. A key that is not defined is left undefined.
            common::setTuningValue(key, caption);
        }
        // Only the first code column has a fallback caption. The second and third appear just when
        // their setting gives one, so the grid may have codefld1 and codefld3 without codefld2.
        if (i == 1 && caption.isEmpty())
            caption = QStringLiteral("Batch No");
        if (!caption.isEmpty())
            addColumn(caption, QStringLiteral("codefld") + QString::number(i), 10, none, none, QStringLiteral("C"));
    }
    addColumn(QStringLiteral("qty"), QStringLiteral("qty"), 10, QStringLiteral("chkQtyValid"),
              QStringLiteral("chkQtyWhen"), QStringLiteral("N"));
    // The second and third quantities each depend on a switch of their own, which counts as N when
    // missing; their captions come from separate settings.
    if (common::getTuningValue(QStringLiteral("syimbalfl2"), QStringLiteral("N")).trimmed().toUpper()
        == QLatin1String("Y"))
        addColumn(common::getTuningValue(QStringLiteral("syimblfl2ca"), QString()), QStringLiteral("qty2"), 10,
                  QStringLiteral("chkQty2Valid"), QStringLiteral("chkQty2When"), QStringLiteral("N"));
    if (common::getTuningValue(QStringLiteral("syimbalfl3"), QStringLiteral("N")).trimmed().toUpper()
        == QLatin1String("Y"))
        addColumn(common::getTuningValue(QStringLiteral("syimblfl3ca"), QString()), QStringLiteral("qty3"), 10,
                  QStringLiteral("chkQty3Valid"), QStringLiteral("chkQty3When"), QStringLiteral("N"));
    // A receipt from factory asks the expiry of its batch and shows its cost.
    if (QLatin1String(k->code) == QLatin1String("FR")) {
        addColumn(QStringLiteral("Expiry"), QStringLiteral("ExpiryDt"), 12, QStringLiteral("chkexpiryValid"), none,
                  QStringLiteral("D"));
        addColumn(QStringLiteral("Rate"), QStringLiteral("Rate"), 10, none, none, QStringLiteral("N"));
        m_columns.item(QStringLiteral("Rate")).colenable = false;
    }
    // An issue shows what its material is worth: the batch's cost and the line's value.
    if (QLatin1String(k->code) == QLatin1String("FI") || QLatin1String(k->code) == QLatin1String("IA")) {
        addColumn(QStringLiteral("Rate"), QStringLiteral("Rate"), 10, none, none, QStringLiteral("N"));
        addColumn(QStringLiteral("Amount"), QStringLiteral("amt"), 14, none, none, QStringLiteral("N"));
        m_columns.item(QStringLiteral("Rate")).colenable = false;
        m_columns.item(QStringLiteral("amt")).colenable = false;
    }
    if (QLatin1String(k->code) == QLatin1String("JR")) {
        // Here the rate stays enabled and has check routines, unlike FR, FI and IA, where it is
        // only shown.
        addColumn(QStringLiteral("Rate"), QStringLiteral("Rate"), 10, QStringLiteral("chkrateValid"),
                  QStringLiteral("chkrateWhen"), QStringLiteral("N"));
        addColumn(QStringLiteral("Amount"), QStringLiteral("amt"), 14, none, none, QStringLiteral("N"));
        addColumn(QStringLiteral("Source"), QStringLiteral("sitem"), 14, QStringLiteral("chkvalidsitem"), none,
                  QStringLiteral("C"));
    }
}

void frmisrcprod::setStatus(const QString& text)
{
    statuslabel->setText(text);
}

// The visible button row is itself the record of the mode; there is no separate flag. isVisibleTo
// asks about the row within the form, so the answer also holds while the form itself is hidden.
bool frmisrcprod::isEntering() const
{
    return entryButtons->isVisibleTo(const_cast<frmisrcprod*>(this));
}

// enable and disable list the same widgets and must stay in step. The number box may be locked
// again right after, as CMDEdit_Click does.
void frmisrcprod::enable()
{
    for (QWidget* w : std::initializer_list<QWidget*>{bno, cno, tsaleac, zuDate1, cname, tjobname, tissue, MSHFlexGrid1})
        w->setEnabled(true);
}

void frmisrcprod::disable()
{
    for (QWidget* w : std::initializer_list<QWidget*>{bno, cno, tsaleac, zuDate1, cname, tjobname, tissue, MSHFlexGrid1})
        w->setEnabled(false);
}

void frmisrcprod::setEntryMode(bool entering)
{
    browseButtons->setVisible(!entering);
    entryButtons->setVisible(entering);
    // The items page's Add starts a line of an entry; browsing, Alt+A is the document's Add.
    add->setVisible(entering);
}

void frmisrcprod::blank()
{
    // An open cell editor is dropped first, so its text cannot end up in the grid that is about to
    // be emptied.
    MSHFlexGrid1->cancelEdit();
    mshflexgridLoad();
    for (QLineEdit* b : {bno, cno, tjobname, tsaleac, cname, tissue})
        b->clear();
    storedocs::holdAccountName(*this, cno, cname);
    storedocs::holdAccountName(*this, tsaleac, tjobname);
    zuDate1->setDate(QDate::currentDate());
    m_lines.clear();
    m_page.clear();
    // gatherDocument starts from m_loaded. Without this reset a new document would take over the
    // fields of the last one shown that have no box here.
    m_loaded = billing::BillDoc();
}

void frmisrcprod::bno_KeyDown(int key)
{
    if (key == Qt::Key_F3) {
        bno->clear();
        setStatus(QStringLiteral("Select the previous Job no "));
        common::LookupArgs a = storeBillList(tc, kListColumns, QStringLiteral("Select bill..."));
        a.extraCondition = QStringLiteral("1 = 2");
        bno->setText(common::lookupCode(a));
        // The number came from the list of saved documents, so takeNumber shows it without asking
        // first.
        chkrec = true;
    } else if (key == Qt::Key_F5) {
        // While the series list is open the box loses the focus. The tag makes bno_LostFocus stand
        // back, so the number is not looked up before incbillno has set it.
        ui::setTag(bno, QStringLiteral("F5"));
        common::LookupArgs a = billSeriesList();
        a.extraCondition = QStringLiteral("1 = 2");
        a.orders = QStringLiteral("code");
        const QString series = common::lookupCode(a).trimmed();
        incbillno(series);
        ui::setTag(bno, QString());
    }
}

void frmisrcprod::bno_LostFocus()
{
    if (m_closing || ui::tag(bno) == QLatin1String("F5") || bno->text().trimmed().isEmpty() || !bno->isEnabled())
        return;
    takeNumber();
}

// A number not yet saved is accepted and its box locked. A saved one is shown, at once when chkrec
// is set and otherwise after a Yes; a No empties the box and goes back to a new document.
void frmisrcprod::takeNumber()
{
    const QString number = bno->text().trimmed();
    const bool exists = gDbConnection->scalar(QStringLiteral("select count(*) from StoreBill where billno = ? and tc = ?"),
                                              {number, tc})
                            .toLongLong()
                        > 0;
    if (!exists) {
        // A disabled box also quiets bno_LostFocus and the blank check, both of which test for it,
        // so the accepted number is not asked about again.
        bno->setEnabled(false);
        return;
    }
    bool view = chkrec;
    if (!view)
        view = ui::dialogs().msgBox(QStringLiteral("The code alreAdy exists Do u wish to see the existing record"),
                                    ui::MsgButtons::YesNo, ui::MsgIcon::Question)
               == ui::MsgResult::Yes;
    if (view) {
        setStatus(QStringLiteral("Loading previous Job no ") + number);
        loadprevdata();
        setStatus(QStringLiteral("Job no ") + number);
        bno->setEnabled(false);
    } else {
        setStatus(QStringLiteral("Enter New Job No. "));
        bno->clear();
        m_newDoc = true;
        setFocusTo(bno);
    }
}

void frmisrcprod::zuDate1_LostFocus()
{
    if (!m_closing)
        checkDocDate(*this, zuDate1);
}

void frmisrcprod::cno_Validate()
{
    if (m_closing)
        return;
    lookUpClient(cno, cname, QStringLiteral("select code, name, grp, balance from CLIENT"), nullptr);
    storedocs::holdAccountName(*this, cno, cname);
}

void frmisrcprod::tsaleac_Validate()
{
    if (m_closing)
        return;
    // Any ledger account stands; the list offers the job accounts.
    const auto name = lookUpNamed(tsaleac, QStringLiteral("CLIENT"), QStringLiteral("code"), QStringLiteral("name"),
                                  QStringLiteral("select code, name from CLIENT where grp = 'JOBAC'"),
                                  QStringLiteral("Choose The Client Code"));
    // An emptied account empties the name too, and an account that gives no name leaves it blank
    // rather than showing the previous one.
    tjobname->setText(tsaleac->text().isEmpty() ? QString() : name.value_or(QString()));
    // The name is the account's: keys meant for the lines never replace it.
    storedocs::holdAccountName(*this, tsaleac, tjobname);
}

void frmisrcprod::tissue_Validate()
{
    if (m_closing || !tissue->isVisible())
        return;
    const QStringList issues = closedIssueNumbers(tissue->text());
    // One number is looked up among the issues to factory; several are checked when saved.
    if (issues.size() == 1) {
        common::LookupArgs a;
        a.value = issues.first();
        a.codeColumn = QStringLiteral("billno");
        a.table = QStringLiteral("StoreBill");
        // The store goes into SQL text here, not into a bound value, so its quotes are escaped.
        // The list and the check carry the same condition: FI documents of the login store.
        a.listQuery = QStringLiteral("select billno, StoreDate, acode from StoreBill where tc = 'FI' and gcode = '")
                      + common::escapeQuotes(gStoreGroup.trimmed()) + QStringLiteral("'");
        a.extraCondition = QStringLiteral("tc = 'FI' and gcode = '") + common::escapeQuotes(gStoreGroup.trimmed())
                           + QStringLiteral("'");
        a.order = QStringLiteral("billno");
        a.orders = QStringLiteral("billno`StoreDate");
        a.caption = QStringLiteral("Choose the Issue to Factory");
        tissue->setText(common::lookupCode(a));
    }
    // Runs for no number, one or several, so the costs follow the box as it now stands.
    showProducedCosts();
}

void frmisrcprod::loadprevdata()
{
    m_loading = true;
    m_newDoc = false;
    billing::BillDoc d;
    if (!readProduction(bno->text().trimmed(), tc, d)) {
        m_loading = false;
        return;
    }
    // Kept whole as the base for gatherDocument: an edit changes the fields this window has and
    // leaves the others as they were read.
    m_loaded = d;
    cname->setText(d.name);
    cno->setText(d.acode);
    storedocs::holdAccountName(*this, cno, cname);
    tsaleac->setText(d.saleac);
    // The job account's name is not kept with the document: shown from the account.
    tjobname->setText(d.saleac.trimmed().isEmpty()
                          ? QString()
                          : gDbConnection->scalar(QStringLiteral("select name from CLIENT where code = ?"), {d.saleac.trimmed()})
                                .toString());
    storedocs::holdAccountName(*this, tsaleac, tjobname);
    tissue->setText(d.pbillno.trimmed());
    zuDate1->setDate(d.date);
    narration = d.narration;
    mshflexgridLoad();
    m_lines.clear();
    for (const itemtr& l : d.lines) {
        // Each line goes into the last row, which is blank, and a new blank row is added after it.
        // With a heading and one blank row the first line takes row 1, the grid grows to three
        // rows and the next line takes row 2.
        const int row = MSHFlexGrid1->rows() - 1;
        auto put = [&](const char* field, const QString& text) { setCellText(row, QString::fromLatin1(field), text); };
        put("icode", l.Icode);
        put("descr", l.desc);
        put("codefld1", l.codefld1);
        put("codefld2", l.codefld2);
        put("codefld3", l.codefld3);
        put("qty", plain(l.QTY));
        put("qty2", plain(l.qty2));
        put("qty3", plain(l.qty3));
        put("Rate", plain(l.Rate));
        // Only a date after the first day of 1900 is shown; anything earlier leaves the cell
        // empty, as for a line without an expiry.
        if (l.ExpiryDt.date() > QDate(1900, 1, 1))
            put("ExpiryDt", l.ExpiryDt.date().toString(QStringLiteral("dd/MM/yyyy")));
        put("amt", plain(l.amt));
        put("sitem", l.sitem);
        // Makes the entry of m_lines from the cells just filled, so it has to come after them and
        // before the stored columns are attached.
        updateitem(row);
        // The stored columns the window has no cell for go back as they were.
        m_lines[row].stored = l.stored;
        MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
    }
    m_page.show(d.heads);
    m_loading = false;
    // Only now are all lines and heads in the window. The gross total comes first, because the net
    // and the heads are worked out from it.
    if (tc == QLatin1String("JR")) {
        grosstot();
        updtNetAmt();
        updtallamt();
    }
}

// When no number can be proposed the box stays as it is; after blank() that means empty, and the
// user types the first number.
void frmisrcprod::incbillno(const QString& series)
{
    const QString next = nextProductionNumber(tc, series);
    if (!next.isEmpty())
        bno->setText(next);
}

// The order matters: blank() also empties the number box, and loadprevdata reads the number from
// that box.
void frmisrcprod::showDocumentNumber(const QString& number)
{
    blank();
    bno->setText(number);
    loadprevdata();
}

// Looks for the nearest number of the same code on either side of the one shown, in the order the
// database gives the numbers. The store is not part of the condition, so Back and Next also pass
// through documents of other stores.
QString frmisrcprod::nextShownNumber(bool forward) const
{
    const QString sql = forward
                            ? QStringLiteral("select min(billno) from StoreBill where tc = ? and billno > ?")
                            : QStringLiteral("select max(billno) from StoreBill where tc = ? and billno < ?");
    return common::toText(gDbConnection->scalar(sql, {tc, bno->text().trimmed()})).trimmed();
}

void frmisrcprod::CMDBack_Click()
{
    const QString n = nextShownNumber(false);
    if (n.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral(" This is FIRST Record"));
        return;
    }
    showDocumentNumber(n);
}

void frmisrcprod::CMDNext_Click()
{
    const QString n = nextShownNumber(true);
    if (n.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("This is the last record"));
        return;
    }
    showDocumentNumber(n);
}

void frmisrcprod::CMDList_Click()
{
    common::LookupArgs a = storeBillList(tc, kListColumns, QStringLiteral("Search form"));
    a.extraCondition = QStringLiteral("1 = 2");
    a.orders = QStringLiteral("billno");
    const QString n = common::lookupCode(a).trimmed();
    // Nothing chosen leaves the window as it was.
    if (!n.isEmpty())
        showDocumentNumber(n);
}

void frmisrcprod::CMDADD_Click()
{
    m_newDoc = true;
    setEntryMode(true);
    enable();
    // blank() empties the number box, so the proposal is filled in after it. The box has to be
    // enabled before it can take the cursor.
    blank();
    incbillno(QString());
    setFocusTo(bno);
    // The number offered is taken with Enter or typed over, never typed onto.
    bno->selectAll();
}

void frmisrcprod::CMDEdit_Click()
{
    if (m_newDoc || bno->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("No saved document is shown"));
        return;
    }
    setEntryMode(true);
    enable();
    // enable() has just opened every box, but the number is the key the saved rows are found by,
    // so it is locked again. m_newDoc is false here, which makes the save an edit.
    bno->setEnabled(false);
    setFocusTo(zuDate1);
}

billing::BillDoc frmisrcprod::gatherDocument()
{
    // Brings the window's lines up to date first, because m_lines is copied into the document
    // below.
    updatebillcoll();
    // Fields without a box here come from the document that was read; after blank() the base is an
    // empty one.
    billing::BillDoc d = m_loaded;
    d.tc = tc;
    d.isNew = m_newDoc;
    d.billno = bno->text().trimmed();
    d.name = cname->text();
    d.acode = cno->text().trimmed();
    d.saleac = tsaleac->text().trimmed();
    // Only FR takes its issue numbers from the box, joined again with a comma and a blank. The
    // other kinds keep the pbillno they were read with.
    if (tc == QLatin1String("FR"))
        d.pbillno = closedIssueNumbers(tissue->text()).join(QStringLiteral(", "));
    d.date = zuDate1->date();
    d.narration = narration;
    d.codeRequired = true;
    d.heads = m_page.rows();
    d.lines.clear();
    for (const itemtr& l : m_lines)
        d.lines << l;
    // For JR the amount and the net are taken from the boxes as shown, and only the gross total
    // from the member. The other kinds carry no money, so totals left from a loaded document are
    // set to zero.
    if (tc == QLatin1String("JR")) {
        d.gtot = m_grossTotal;
        d.amt = controls::figureIn(tamt);
        d.ramt = controls::figureIn(tnet);
    } else {
        d.gtot = d.amt = d.ramt = 0;
    }
    return d;
}

bool frmisrcprod::save()
{
    billing::BillDoc d = gatherDocument();
    try {
        if (saveProduction(d) == SaveOutcome::NumberTaken) {
            ui::dialogs().msgBox(QStringLiteral("Job No ") + d.billno
                                     + QStringLiteral(" is saved already; please enter another number"),
                                 ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
            // Nothing is stored at this point. The box is opened again with a new proposal, and
            // the user has to confirm once more, so a document is not saved under a number that
            // was never seen.
            bno->setEnabled(true);
            incbillno(QString());
            setFocusTo(bno);
            return false;
        }
    } catch (const common::Refusal& e) {
        // A refusal is something the user can put right, so it shows the bare reason and moves the
        // cursor. The handler after it covers other errors, which only say that the document is
        // not saved.
        common::writeErrorLog(nullptr, 1, QStringLiteral("inside save bill ") + e.description(), false);
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        // The cursor goes to the line refused, else the field it names.
        if (!placeRefusal(*this, MSHFlexGrid1, m_columns, e.place(), m_lines.keys(), m_lines.values()))
            if (QWidget* w = e.field().isEmpty() ? nullptr : control(e.field()))
                setFocusTo(w);
        return false;
    } catch (const vb::Error& e) {
        common::writeErrorLog(nullptr, 1, QStringLiteral("inside save bill ") + e.description(), false);
        ui::dialogs().msgBox(QStringLiteral("The document is not saved: ") + e.description(), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return false;
    }
    // Shows the number as it stands in d after the save and turns the window to a stored document,
    // which printDocument requires.
    bno->setText(d.billno);
    m_newDoc = false;
    return true;
}

void frmisrcprod::CMDOK_Click()
{
    // One save per command: a repeated click or key while saving makes nothing.
    if (isEntering())
        m_frame->saveOnce([this] { takeOK(); });
}

void frmisrcprod::takeOK()
{
    // Settles the cell or box still being edited. If its value is not accepted, the save stops
    // before anything is gathered.
    if (!runtime().commitEditors())
        return;
    if (bno->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot leave the Bill No. field blank"), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        bno->setEnabled(true);
        setFocusTo(bno);
        return;
    }
    // Row 0 holds the headings, so 0 as the last item row means there is no line.
    if (lastItemRow() == 0) {
        ui::dialogs().msgBox(QStringLiteral("Please enter atleast one item"), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return;
    }
    if (cno->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot leave the client field blank"), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        setFocusTo(cno);
        return;
    }
    const QString number = bno->text().trimmed();
    setStatus(QStringLiteral("Saving Jobno ") + number);
    if (!save())
        return;
    setStatus(QStringLiteral("Saved  Jobno ") + bno->text());
    ui::dialogs().msgBox(QStringLiteral("Entries saved"));
    if (m_printAfterSave && tc == QLatin1String("FI"))
        printDocument(true);
    // Set before close(), so the frame sees no open entry and the handlers that run as the boxes
    // lose focus do nothing.
    m_closing = true;
    close();
    // A window opened from a ledger simply goes away; any other is replaced by an empty one of the
    // same kind.
    if (!fromledger)
        openFresh();
}

void frmisrcprod::CMDCancel_Click()
{
    // Asked while m_closing is still false. Set earlier, it would tell the frame that no entry is
    // open, and typed work would be dropped without a question.
    if (!m_frame->mayClose())
        return;
    m_closing = true;
    MSHFlexGrid1->cancelEdit();
    close();
    if (!fromledger)
        openFresh();
}

void frmisrcprod::CMDDelete_Click()
{
    const QString number = bno->text().trimmed();
    if (m_newDoc || number.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("No saved document is shown"));
        return;
    }
    if (!common::isManagerUser(true))
        return;
    // The store is compared before the user is asked to confirm. A blank store does not stop here
    // and goes on to deleteProduction.
    const QString store = productionStore(number, tc);
    if (!store.isEmpty() && store.compare(gStoreGroup.trimmed(), Qt::CaseInsensitive) != 0) {
        ui::dialogs().msgBox(QStringLiteral("Store Group mismatch"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    setStatus(QStringLiteral("Confirm Deletion "));
    if (ui::dialogs().msgBox(QStringLiteral("Are you sure You want to delete this bill"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::Question)
        != ui::MsgResult::Yes)
        return;
    setStatus(QStringLiteral("Deleting Job ") + number);
    // Without a successful delete the window stays open on the document.
    if (!deleteProduction(number, tc))
        return;
    ui::dialogs().msgBox(QStringLiteral("Record Deleted"));
    setStatus(QStringLiteral("Job Deleted "));
    m_closing = true;
    close();
    if (!fromledger)
        openFresh();
}

void frmisrcprod::openFresh()
{
    // Both tc and ftype are passed, because billinit takes the kind from ftype. With chkrec true,
    // a saved number entered in the new window is shown without the question.
    QWidget* w = session::createScreen(QStringLiteral("frmisrcprod"), {{QStringLiteral("tc"), tc},
                                                                        {QStringLiteral("ftype"), tc},
                                                                        {QStringLiteral("fromledger"), false},
                                                                        {QStringLiteral("chkrec"), true}});
    if (w)
        session::showScreen(w);
}

void frmisrcprod::printDocument(bool preview)
{
    const QString number = bno->text().trimmed();
    if (m_newDoc || number.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("No saved document is shown"));
        return;
    }
    // The document prints from the store tables as the store's other issues and receipts do.
    storedocs::DocFrame::print({QStringLiteral("first.printIssueDocument"),
                                QStringLiteral("No print is set up for this document")},
                               number, tc, preview);
}

void frmisrcprod::showStock()
{
    const QString item = cellText(MSHFlexGrid1->row(), QStringLiteral("icode")).trimmed();
    // Needs a line below the headings with an item code; otherwise the key has no effect.
    if (MSHFlexGrid1->row() < 1 || item.isEmpty())
        return;
    // The stock window is reached by name through the registry. If nothing is registered under it,
    // the cursor just goes back to the grid.
    if (auto show = ui::callbackRegistry().find(QStringLiteral("cmnform.showItemBatchStock")))
        (*show)({item, QDate(2098, 1, 1), false, QVariant(), QString(), QString()});
    setFocusTo(MSHFlexGrid1);
}

void frmisrcprod::fillFromProcess()
{
    // The dialog has to outlive its own closing, since its quantity and process code are read
    // afterwards.
    auto dlg = std::make_unique<frmprcsfrm>(this);
    ui::dialogs().showModal(dlg.get());
    if (!dlg->quit) {
        // Rows are appended after the last item, so lines already entered stay and a second
        // process adds to the first.
        int row = lastItemRow();
        const double factor = controls::figureIn(dlg->procqty);
        const QString sql = QStringLiteral(
            "select MediMast.name as iname, MediMast.UNITWT as UNITWT, proctr.* from MediMast, proctr where "
            "MediMast.code = proctr.icode and pcode = ? and RI = 'R'");
        common::writeErrorLog(nullptr, 1, QStringLiteral(" QUERY ") + sql + QStringLiteral(" [") + dlg->TPROCID
                                              + QLatin1Char(']'),
                              false);
        db::Recordset rs = posting::query(*gDbConnection, sql, {dlg->TPROCID});
        for (; !rs.eof(); rs.moveNext()) {
            ++row;
            // Keeps a blank row at the end: with 5 rows and the last item in row 3, the next goes
            // into row 4 and the grid grows to 6, leaving row 5 blank.
            if (row >= MSHFlexGrid1->rows() - 1)
                MSHFlexGrid1->setRows(row + 2);
            // The stored quantities are scaled by the quantity typed in the dialog: 2.5 with a
            // factor of 4 puts 10 in the cell.
            setCellText(row, QStringLiteral("qty"), plain(common::toDouble(rs.value(QStringLiteral("QTY"))) * factor));
            setCellText(row, QStringLiteral("icode"), common::toText(rs.value(QStringLiteral("icode"))).trimmed());
            setCellText(row, QStringLiteral("descr"), common::toText(rs.value(QStringLiteral("iname"))));
            // The second quantity is filled only when its setting gave the grid that column.
            if (m_columns.contains(QStringLiteral("qty2")))
                setCellText(row, QStringLiteral("qty2"),
                            plain(common::toDouble(rs.value(QStringLiteral("KGS"))) * factor));
            // Called once the row's cells are filled, so that the entry in m_lines is made from
            // the complete row.
            updateitem(row);
        }
    }
}

bool frmisrcprod::formKeyDown(QKeyEvent* event)
{
    const int key = event->key();
    // Combinations with Alt or Ctrl are left alone, so the shortcuts of buttons and tabs still
    // work.
    if (event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
        return false;
    QWidget* focus = QApplication::focusWidget();
    // Tested before the switch because F5 has two meanings: in the number box it picks a series,
    // in the grid it shows the item's stock.
    if (focus == bno && (key == Qt::Key_F3 || key == Qt::Key_F5)) {
        bno_KeyDown(key);
        return true;
    }
    switch (key) {
    case Qt::Key_F4:
        fillFromProcess();
        return true;
    case Qt::Key_F5:
        if (MSHFlexGrid1->isAncestorOf(focus) || focus == MSHFlexGrid1) {
            showStock();
            return true;
        }
        return false;
    case Qt::Key_F6:
        // F6 counts only with the cursor in the grid or one of its editors, so pressing it in a
        // header box deletes no line. From the grid it goes on to the frame, which gets DELENTRY
        // as its deleteRow.
        if (!MSHFlexGrid1->isAncestorOf(focus) && focus != MSHFlexGrid1)
            return false;
        break;
    default: break;
    }
    storedocs::DocFrame::Keys keys;
    keys.deleteRow = [this] {
        DELENTRY();
        setFocusTo(MSHFlexGrid1);
    };
    keys.editNarration = [this] {
        // The dialog works on its own copy of the text. narration is read back once it closes and
        // reaches the document through gatherDocument.
        auto dlg = std::make_unique<billing::frmbillnarr>(this);
        dlg->textrtf = narration;
        dlg->load();
        ui::dialogs().showModal(dlg.get());
        narration = dlg->Text1->toPlainText();
    };
    keys.tabs = tab1;
    keys.pageStart = [this](int) { tab1_Click(); };
    return m_frame->key(event, keys);
}

void frmisrcprod::closeEvent(QCloseEvent* e)
{
    // The frame has asked by now: what follows the close runs as closing.
    m_closing = true;
    ui::VqForm::closeEvent(e);
}

void frmisrcprod::tab1_Click()
{
    // Reached by a change of tab and by the frame's keys. While the window is filling, the cursor
    // must stay where it is.
    if (!m_loading)
        focusPageStart(*this, MSHFlexGrid1, m_page, tab1->currentIndex());
}

} // namespace production
