/*
 * Runs one entry window for stock documents in two kinds, job work and store, and builds only the
 * boxes its kind needs. The opener sets tc, ftype and billno before the window is shown, because
 * the first show runs Form_Load(), which settles the code and loads a document. loadprevdata()
 * spreads a stored document over the header, grid, head page and colItemTr, and takeOK() gathers
 * them again for the save. setEntry() switches between browsing and entry, while isNewEntry,
 * isNewDocument, m_numberOffered and m_stamp carry how the entry began through to the save.
 */
#include "documents/production/bytc/frmTcDoc.h"
#include "controls/zuTextBox.h"
#include "documents/storedocs/windowmaker.h"

#include "common/codelookup.h"
#include "documents/production/prodlines.h"
#include "documents/storedocs/DocFrame.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/vb/Format.h"
#include "posting/stockledger.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CellText.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "session/launchers.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace prodbytc {

namespace {

QLineEdit* box(QWidget* parent, const char* name)
{
    auto* b = new QLineEdit(parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

const QString kDate = QStringLiteral("dd/MMM/yyyy");

} // namespace

// The kind is set before build(), which branches on it. No document is loaded here, since the
// opener has yet to set tc and billno.
frmTcDoc::frmTcDoc(FormKind kind, QWidget* parent) : ui::VqForm(parent), m_kind(kind)
{
    setObjectName(isJob() ? QStringLiteral("frmjob") : QStringLiteral("frmSTORE"));
    setWindowTitle(isJob() ? QStringLiteral("Job Work") : QStringLiteral("Production"));
    build();
    registerRoutines();
}

void frmTcDoc::build()
{
    auto* top = new QVBoxLayout(this);
    lblhead = label(this, "lblhead", QString());
    QFont f = lblhead->font();
    f.setBold(true);
    lblhead->setFont(f);
    top->addWidget(lblhead);
    auto* head = new QGridLayout;
    top->addLayout(head);
    lblno = label(this, "lblno", QStringLiteral("Job No:"));
    bno = box(this, "bno");
    zuDate1 = new QDateEdit(this);
    zuDate1->setObjectName(QStringLiteral("zuDate1"));
    zuDate1->setDisplayFormat(kDate);
    zuDate1->setDate(QDate::currentDate());
    head->addWidget(lblno, 0, 0);
    head->addWidget(bno, 0, 1);
    head->addWidget(label(this, "Label3", QStringLiteral("Date")), 0, 2);
    head->addWidget(zuDate1, 0, 3);
    if (isJob()) {
        cno = box(this, "cno");
        cname = box(this, "cname");
        head->addWidget(label(this, "Label1", QStringLiteral("Ledger Ac:")), 1, 0);
        head->addWidget(cno, 1, 1);
        head->addWidget(label(this, "Label5", QStringLiteral("Name:")), 1, 2);
        head->addWidget(cname, 1, 3);
        for (QLineEdit* b : {cno, cname}) {
            boldWhileFocused(b);
        }
        onValidate(cno, [this](bool&) { cno_Validate(); });
        onLostFocus(bno, [this] { bno_LostFocus(); });
    } else {
        Label2 = label(this, "Label2", QStringLiteral("Job Account:"));
        tsaleac = box(this, "tsaleac");
        lbldept = label(this, "lbldept", QString());
        Label1 = label(this, "Label1", QStringLiteral("Indented By"));
        txtindent = box(this, "txtindent");
        head->addWidget(Label2, 1, 0);
        head->addWidget(tsaleac, 1, 1);
        head->addWidget(lbldept, 1, 2, 1, 2);
        head->addWidget(Label1, 2, 0);
        head->addWidget(txtindent, 2, 1);
        onValidate(tsaleac, [this](bool&) { tsaleac_Validate(); });
    }
    head->setColumnStretch(3, 1);
    // A number made of blanks counts as missing, and cancel keeps the focus in the box.
    onValidate(bno, [this](bool& cancel) {
        if (!bno->text().trimmed().isEmpty())
            return;
        cancel = true;
        ui::dialogs().msgBox(isJob() ? QStringLiteral("Enter Job No.") : QStringLiteral("Enter SNo."));
    });
    onLostFocus(zuDate1, [this] { zuDate1_LostFocus(); });

    tab1 = new QTabWidget(this);
    tab1->setObjectName(QStringLiteral("tab1"));
    auto* items = new QWidget(tab1);
    auto* itemsLayout = new QVBoxLayout(items);
    MSHFlexGrid1 = new ui::FlexGrid(items);
    ui::setTypedKeyReplaces(MSHFlexGrid1, true);   // a typed key starts a text cell afresh
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setDateFormat(kDate);
    itemsLayout->addWidget(MSHFlexGrid1, 1);
    auto* totals = new QHBoxLayout;
    itemsLayout->addLayout(totals);
    add = new QPushButton(QStringLiteral("Add &Item"), items);
    add->setObjectName(QStringLiteral("add"));
    totals->addWidget(add);
    totals->addStretch(1);
    Label6 = label(items, "Label6", QStringLiteral("Gross Total"));
    lblgtot = label(items, "lblgtot", QString());
    Label7 = label(items, "Label7", QStringLiteral("Net Total"));
    tamt = box(items, "tamt");
    tnet = box(items, "tnet");
    // The totals are worked out or loaded, never typed, so the boxes are read-only and Tab passes
    // them by.
    for (QLineEdit* b : {tamt, tnet}) {
        b->setReadOnly(true);
        b->setFocusPolicy(Qt::NoFocus);
    }
    // Hidden for all codes at first. billinit() shows them again for JR.
    for (QWidget* w : std::initializer_list<QWidget*>{Label6, lblgtot, tamt, Label7, tnet}) {
        totals->addWidget(w);
        w->hide();
    }
    tab1->addTab(items, QStringLiteral("I&tems"));
    headPage = new QWidget(tab1);
    headPage->setObjectName(QStringLiteral("headPage"));
    // Alt+O is OK's: the page is F12's, and Alt+F.
    tab1->addTab(headPage, QStringLiteral("Other In&formation"));
    top->addWidget(tab1, 1);
    // Tab goes from the header into the grid; F9 and F12 change the page.
    tab1->tabBar()->setFocusPolicy(Qt::NoFocus);
    // Connected after both pages are added: adding the first page already changes the current
    // index, and tab1_Click() would otherwise run on a half-built window.
    connect(tab1, &QTabWidget::currentChanged, this, [this](int page) { tab1_Click(page); });

    statuslabel = label(this, "statuslabel", QString());
    top->addWidget(statuslabel);
    top->addWidget(label(this, "lblkeys",
                         (isJob() ? QStringLiteral("F3: Existing Bil   ") : QString())
                             + QStringLiteral("F6: Delete Item Entry   F7: Add Narration   F9: Items Tab   "
                                              "F12: Other Information")));

    // Tells the frame whether an entry is open. m_leaving turns the answer to no when the job
    // window closes itself after a save or Cancel, because m_entry is still set at that point.
    m_frame = new storedocs::DocFrame(this, [this] { return m_entry && !m_leaving; });
    QList<storedocs::DocFrame::Button> entry = {{"CMDOK", QStringLiteral("&OK"), [this] { CMDOK_Click(); }},
                                                {"CMDCancel", QStringLiteral("&Cancel"), [this] { CMDCancel_Click(); }}};
    if (!isJob())
        entry.append({"saveprint", QStringLiteral("Save && Print"), [this] {
                          // CMDOK_Click() returns nothing, so m_entry is the sign of success:
                          // takeOK() turns it off only after a good save. A refused save leaves it
                          // on and nothing is printed.
                          CMDOK_Click();
                          if (!m_entry)
                              print(true);
                      }});
    Frame2 = m_frame->addRow(
        "Frame2",
        {{"CMDADD", QStringLiteral("&Add"), [this] { CMDADD_Click(); }},
         {"CMDBack", QStringLiteral("&Back"), [this] { move(true); }},
         {"CMDNext", QStringLiteral("&Next"), [this] { move(false); }},
         {"CMDEdit", QStringLiteral("&Edit"), [this] { CMDEdit_Click(); }},
         {"CMDList", QStringLiteral("&List"), [this] { CMDList_Click(); }},
         {"CMDExit", QStringLiteral("E&xit"), [this] { close(); }},
         // One letter per command: Alt+E is Edit's.
         {"CMDDelete", QStringLiteral("&Delete"), [this] { CMDDelete_Click(); }},
         {isJob() ? "cmdprint" : "mdprint", QStringLiteral("&Print"),
          [this] {
              // Leaves a mark for takeOK(), which prints an FI document once it is saved.
              // billinit() takes the mark off.
              if (isJob())
                  printAfterSave = true;
              // Print acts for the issue codes only, FI for job work and DI for the store kind.
              // Preview has no such limit.
              const QString t = tc.trimmed().toUpper();
              if (t == (isJob() ? QLatin1String("FI") : QLatin1String("DI")))
                  print(false);
          }},
         {isJob() ? "cmdpreview" : "Command1", QStringLiteral("Pre&view"), [this] { print(true); }}});
    Frame3 = m_frame->addRow("Frame3", entry);
    for (QWidget* row : {Frame2, Frame3}) {
        for (QPushButton* b : row->findChildren<QPushButton*>())
            b->setAutoDefault(false);
        top->addWidget(row);
    }
    // Found by the object names given to addRow() above, so a button renamed there must be renamed
    // here too, or the pointer is null.
    CMDEdit = Frame2->findChild<QPushButton*>(QStringLiteral("CMDEdit"));
    CMDDelete = Frame2->findChild<QPushButton*>(QStringLiteral("CMDDelete"));
    CMDOK = Frame3->findChild<QPushButton*>(QStringLiteral("CMDOK"));
    Frame3->hide();

    connect(add, &QPushButton::clicked, this, [this] { add_Click(); });
    connect(MSHFlexGrid1, &ui::FlexGrid::ValidateEdit, this,
            [this](int row, int col, QString& text, bool& cancel) { validateCell(row, col, text, cancel); });
    connect(MSHFlexGrid1, &ui::FlexGrid::CellEdited, this, [this](int row, int col) { afterCellEdit(row, col); });
    resize(1000, 640);
}

// A show event comes each time the window is shown again, so m_loaded keeps the load to the first
// one.
void frmTcDoc::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded)
        Form_Load();
}

void frmTcDoc::Form_Load()
{
    // Set before the work starts, so a show event arriving during the load does not start it
    // again.
    m_loaded = true;
    if (isJob())
        bno->setText(billno);
    unitWtFactor = common::toDouble(common::getTuningValue(QStringLiteral("sypptunwt")));
    // A factor of 0 counts as 1.
    if (unitWtFactor == 0)
        unitWtFactor = 1;
    // The receipt codes JR and FR and the codes IA and FI each follow their own setting. For other
    // codes isMultiSel is left as it was.
    const QString t = tc.trimmed().toUpper();
    if (t == QLatin1String("JR") || t == QLatin1String("FR"))
        isMultiSel = common::isYes(common::getTuningValue(QStringLiteral("syfrmulsel")));
    else if (t == QLatin1String("IA") || t == QLatin1String("FI"))
        isMultiSel = common::isYes(common::getTuningValue(QStringLiteral("syfimulsel")));
    if (!isJob()) {
        // By the code as the opener set it, before the form type applies.
        const bool dept = t == QLatin1String("DI") || t == QLatin1String("DR");
        Label2->setText(dept ? QStringLiteral("Department") : QStringLiteral("Job Account"));
        lblno->setText(dept ? QStringLiteral("Sno") : QStringLiteral("Job No"));
        lbldept->setVisible(dept);
        if (t == QLatin1String("DR")) {
            Label1->hide();
            txtindent->hide();
        }
    }
    // Must come before any document is loaded, because it settles tc and sets up the columns and
    // heads that loadprevdata() fills.
    billinit();
    // The opener's number wins. Without one the window starts at the first number of this code in
    // the current store group, and with no documents at all it stays empty.
    QString first = isJob() ? bno->text() : billno;
    if (first.trimmed().isEmpty()) {
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select billno from StoreBill where tc = ? and gcode = ? order by billno"),
            db::CursorType::Static, db::LockType::ReadOnly, {tc, gStoreGroup});
        first = rs.eof() ? QString() : common::toText(rs.value(0));
    }
    if (!first.trimmed().isEmpty()) {
        bno->setText(first);
        loadprevdata();
    }
    setEntry(false);
}

// Puts the window into the state for its code. ftype replaces tc only when it is one of this
// kind's own two codes: a store window with tc DI and ftype "dr" becomes DR, while ftype FI would
// leave it DI. The code is settled first because the caption, title, columns and heads are all
// chosen by it.
void frmTcDoc::billinit()
{
    m_grossTotal = 0;
    isLoading = true;
    isLocked = false;
    isGroupWise = false;
    const QString ft = ftype.trimmed().toUpper();
    if (isJob() ? (ft == QLatin1String("FI") || ft == QLatin1String("JR"))
                : (ft == QLatin1String("DI") || ft == QLatin1String("DR")))
        tc = ft;
    tc = tc.trimmed().toUpper();
    const QString caption = captionFor(m_kind, tc);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    lblhead->setText(titleFor(m_kind, tc));
    colGridBill = columnsFor(m_kind, tc);
    isGroupWise = common::getTuningValue(QStringLiteral("syfrgrpwise")).trimmed().toUpper() == QLatin1String("Y");
    printAfterSave = false;
    isNewDocument = true;
    buildHeads();
    mshflexgridLoad();
    // A letter typed first on a figure opens its box on the figure and is
    // dropped, as in the bill engine's number box.
    MSHFlexGrid1->setFigureDropsLetter(true);
    // Decides for each cell which editor opens, and an empty answer means none. Grid columns count
    // from 0 and colGridBill from 1, so grid column 3 is described by item(4).
    MSHFlexGrid1->setEditorFor([this](int row, int col) -> std::optional<ui::FlexGrid::EditorKind> {
        if (isLocked || row < 1 || col < 0 || col >= colGridBill.count())
            return std::nullopt;
        // A line is begun in its item cell.
        if (col > 0 && MSHFlexGrid1->textMatrix(row, 0).trimmed().isEmpty())
            return std::nullopt;
        const common::GridBill& g = colGridBill.item(col + 1);
        // A cell the column does not let the clerk change takes no key.
        if (!g.colenable)
            return std::nullopt;
        if (g.typ == QLatin1String("N"))
            return ui::FlexGrid::EditorKind::Number;
        if (g.typ == QLatin1String("D"))
            return ui::FlexGrid::EditorKind::Date;
        return ui::FlexGrid::EditorKind::Text;
    });
    // Stays within the row. If columns 1 and 2 are closed to the clerk, going forward from 0 lands
    // on 3 and going back from 3 lands on 0. The pair of -1 says there is no further cell in that
    // direction.
    MSHFlexGrid1->setNextCell([this](int row, int col, bool forward) -> std::pair<int, int> {
        // On to the next cell the clerk may change, past what the line fills.
        for (int c = forward ? col + 1 : col - 1; c >= 0 && c < colGridBill.count(); c += forward ? 1 : -1)
            if (colGridBill.item(c + 1).colenable)
                return {row, c};
        return {-1, -1};
    });
    zuDate1->setDate(QDate::currentDate());
    isLoading = false;
    if (tc == QLatin1String("JR"))
        for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label7, tamt, tnet, lblgtot})
            w->show();
}

void frmTcDoc::mshflexgridLoad()
{
    production::loadLineGrid(MSHFlexGrid1, colGridBill);
}

// isNewEntry must be set before this is called with true, as it decides between the Add and Edit
// modes.
void frmTcDoc::setEntry(bool on)
{
    m_entry = on;
    m_frame->showEntry(on);
    setMode(on ? (isNewEntry ? ui::FormMode::Add : ui::FormMode::Edit) : ui::FormMode::Browse);
    if (on)
        enable();
    else
        disable();
}

// Boxes of the other kind were never made, so their pointers are tested. The number box is opened
// too, which is why CMDEdit_Click() closes it again afterwards.
void frmTcDoc::enable()
{
    for (QWidget* w : std::initializer_list<QWidget*>{bno, zuDate1, MSHFlexGrid1, add})
        w->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{tsaleac, cno, cname, txtindent})
        if (w)
            w->setEnabled(true);
    headPage->setEnabled(true);
}

void frmTcDoc::disable()
{
    for (QWidget* w : std::initializer_list<QWidget*>{bno, zuDate1, MSHFlexGrid1, add})
        w->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{tsaleac, cno, cname, txtindent})
        if (w)
            w->setEnabled(false);
    headPage->setEnabled(false);
}

// Empties the window but leaves m_docStore, m_narration, prevBillNo and the new-entry flags alone,
// so callers set those themselves. An open cell editor is cancelled first, so that its text does
// not end up in the reloaded grid.
void frmTcDoc::blank()
{
    MSHFlexGrid1->cancelEdit();
    mshflexgridLoad();
    bno->clear();
    for (QLineEdit* b : {txtindent, tsaleac, cno, cname})
        if (b)
            b->clear();
    if (cno && cname)
        storedocs::holdAccountName(*this, cno, cname);
    zuDate1->setDate(QDate::currentDate());
    colItemTr.clear();
    m_storedLines.clear();
    m_stamp.clear();
    m_page.clear();
    m_grossTotal = 0;
    lblgtot->clear();
    tamt->clear();
    tnet->clear();
}

// An empty proposal leaves the box and the flag as they were. m_numberOffered goes to the save
// with a new document and says that the number was proposed by the program.
void frmTcDoc::incbillno(const QString& series)
{
    const QString next = proposedNumber(tc, gStoreGroup, series);
    if (!next.isEmpty()) {
        bno->setText(next);
        m_numberOffered = true;
    }
}

// Loads the document whose number is in bno, so the caller fills that box first. isLoading keeps
// tab1_Click() from moving the focus meanwhile, and each way out has to turn it off again. When
// nothing is found, the store kind leaves the window as it is and the job kind empties the grid
// and its lines.
void frmTcDoc::loadprevdata()
{
    isLoading = true;
    if (isJob())
        isNewDocument = false;
    const QString number = bno->text();
    const std::optional<TcDocument> d = loadTcDocument(tc, number);
    if (!d) {
        isLoading = false;
        if (!isJob())
            return;
        mshflexgridLoad();
        colItemTr.clear();
        return;
    }
    // These have no box of their own on the form. They are held here because the store group is
    // checked before an edit or delete, and the narration and stamp go back with the save.
    m_docStore = d->store;
    m_narration = d->narration;
    m_stamp = d->stamp;
    m_storedLines = d->storedLines;
    zuDate1->setDate(d->date.isValid() ? d->date : QDate::currentDate());
    if (isJob()) {
        cname->setText(d->name);
        cno->setText(d->acode);
        storedocs::holdAccountName(*this, cno, cname);
    } else {
        tsaleac->setText(d->acode);
        lbldept->setText(common::getFieldByCode(d->acode, QStringLiteral("DEPARTMENT"), nullptr,
                                                QStringLiteral("Name")));
        txtindent->setText(d->pbillno);
    }
    mshflexgridLoad();
    colItemTr.clear();
    ui::FlexGrid* g = MSHFlexGrid1;
    for (const QVariantMap& line : d->storedLines) {
        // A line goes into the last row and a new row is added after it. Starting from 2 rows, two
        // lines land in rows 1 and 2, and row 3 stays empty for the next item.
        const int row = g->rows() - 1;
        for (auto it = line.cbegin(); it != line.cend(); ++it) {
            // Stored fields without a grid column are not shown. They stay with the line through
            // takeStoredLine() below.
            if (!colGridBill.contains(it.key()))
                continue;
            const common::GridBill& c = colGridBill.item(it.key());
            const QString name = it.key().toUpper();
            QString text;
            if (name == QLatin1String("RATE"))
                text = vb::format(common::toDouble(it.value()), QStringLiteral("##############.###"));
            else if (name == QLatin1String("AMT"))
                text = vb::format(common::toDouble(it.value()), QStringLiteral("##############.#0"));
            else if (name == QLatin1String("EXPDT") || (name == QLatin1String("CODEFLD1") && !isJob())) {
                if (name == QLatin1String("EXPDT")) {
                    // A date up to and including 1 January 1910 counts as no expiry and leaves the
                    // cell empty. The month name is written in English whatever the system's
                    // language.
                    const QDateTime e = common::toDate(it.value(), common::zeroDate());
                    if (e.date() > QDate(1910, 1, 1))
                        text = QLocale(QLocale::English).toString(e.date(), kDate);
                } else {
                    text = common::toText(it.value());
                }
            } else if (it.value().typeId() == QMetaType::Double || it.value().typeId() == QMetaType::Float) {
                text = common::plainNumber(common::toDouble(it.value()));
            } else {
                text = common::toText(it.value());
            }
            g->setTextMatrix(row, c.ColIndex, text.trimmed());
        }
        // The line keeps what its row stored besides the grid's columns.
        itemtr& t = getItemtr(row);
        vqCOMMON::takeStoredLine(t, line);
        updateitem(row);
        g->setRows(g->rows() + 1);
    }
    m_page.show(d->heads);
    if (isJob()) {
        tamt->setText(vb::format(d->amt, QStringLiteral("###############.##")));
        tnet->setText(common::plainNumber(d->ramt));
    }
    isLoading = false;
    // The stored totals shown above are only a start for JR: its total routines run once the lines
    // and heads are in place and isLoading is off.
    if (tc == QLatin1String("JR")) {
        grosstot();
        updtNetAmt();
        updtallamt();
    }
}

// blank() clears the number box, so the number is put in after it and before the load that reads
// it.
void frmTcDoc::showDocument(const QString& number)
{
    blank();
    bno->setText(number);
    loadprevdata();
}

// Going back sorts in descending order, so the first row is the nearest lower number and not the
// lowest: from 107, with 101 and 103 before it, the result is 103. The search keeps to this code
// and store group, and at either end the document on screen stays.
void frmTcDoc::move(bool back)
{
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select billno from StoreBill where billno ") + (back ? QStringLiteral("<") : QStringLiteral(">"))
            + QStringLiteral(" ? and tc = ? and gcode = ? order by billno") + (back ? QStringLiteral(" desc") : QString()),
        db::CursorType::Static, db::LockType::ReadOnly, {bno->text(), tc, gStoreGroup});
    if (rs.eof()) {
        ui::dialogs().msgBox(back ? QStringLiteral(" This is FIRST Record") : QStringLiteral("This is the last record"));
        return;
    }
    showDocument(common::toText(rs.value(0)));
}

void frmTcDoc::CMDList_Click()
{
    common::LookupArgs a = production::storeBillList(
        tc, isJob() ? QStringLiteral("billno, storedate") : QStringLiteral("billno, storedate, acode"),
        QStringLiteral("Search form"));
    // The group goes into the list's SQL as a literal, so its quotes are escaped.
    a.listQuery += QStringLiteral(" and gcode = '") + common::escapeQuotes(gStoreGroup) + QStringLiteral("'");
    a.orders = QStringLiteral("billno");
    a.extraCondition = QStringLiteral("1=0");
    if (!isJob())
        a.tagName = QStringLiteral("frmstorelist");
    const QString chosen = common::lookupCode(a);
    // The job window loads the chosen number in place, whereas the store window closes and hands
    // the number on.
    if (isJob()) {
        bno->setText(chosen);
        loadprevdata();
        return;
    }
    // The department documents are shown in the department issue form.
    close();
    if (tc == QLatin1String("DI") || tc == QLatin1String("DR"))
        first::openDeptIssueForm(chosen, {}, {}, {}, {}, {}, {}, {}, tc);
}

// The order matters. The current number is kept before blank() clears it, so that Cancel can
// return to it, and isNewEntry is set before setEntry() reads it. The proposed number comes after
// blank() and is selected, so that typing replaces it.
void frmTcDoc::CMDADD_Click()
{
    isNewEntry = true;
    isNewDocument = true;
    prevBillNo = bno->text();
    m_numberOffered = false;
    blank();
    m_docStore = gStoreGroup;
    m_narration.clear();
    setEntry(true);
    incbillno();
    setFocusTo(bno);
    bno->selectAll();
}

void frmTcDoc::CMDEdit_Click()
{
    // A document can only be changed under the store group it was loaded with. The check comes
    // before any flag is touched, so a refusal leaves the window browsing.
    if (!first::checkSameStoreGroup(m_docStore, true))
        return;
    isNewEntry = false;
    isNewDocument = false;
    prevBillNo = bno->text();
    setEntry(true);
    // The number of a stored document stays as it is.
    bno->setEnabled(false);
    setFocusTo(zuDate1);
}

// The job window does not go back to browsing: it closes, and followUp() may open another. The
// store window returns to the document that was on screen before the entry, or stays blank if
// there was none.
void frmTcDoc::CMDCancel_Click()
{
    MSHFlexGrid1->cancelEdit();
    if (isJob()) {
        m_leaving = true;
        close();
        followUp();
        return;
    }
    setEntry(false);
    blank();
    if (!prevBillNo.trimmed().isEmpty()) {
        bno->setText(prevBillNo);
        loadprevdata();
    }
}

// Opens the next window of the same kind after this one closes. A window opened from the ledger
// has no successor, and neither have codes other than FI and JR.
void frmTcDoc::followUp()
{
    if (fromledger)
        return;
    if (tc == QLatin1String("FI"))
        first::openJobWorkForm(QString(), false, {}, QStringLiteral("FI"));
    else if (tc == QLatin1String("JR"))
        first::openJobWorkReceipt(QString(), false);
}

void frmTcDoc::CMDOK_Click()
{
    // One save per command: a repeated key while it runs makes nothing.
    if (m_entry)
        m_frame->saveOnce([this] { takeOK(); });
}

// Checks the entry, gathers it into a TcDocument and saves it. Each refusal returns with the entry
// still open and its typed data in place. After a good save the store window shows the stored
// document, while the job window closes and moves on.
void frmTcDoc::takeOK()
{
    // The cell being typed in is taken over first, or its text would be missing from the saved
    // lines. If the cell is refused, the save stops here.
    if (!MSHFlexGrid1->commitEdit())
        return;
    if (!first::checkStoreGroupChosen(true))
        return;
    if (!isNewEntry && !first::checkSameStoreGroup(m_docStore, true))
        return;
    if (bno->text().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot leave the Bill No. field blank"), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        setFocusTo(bno);
        return;
    }
    // Only the item column counts, so the empty row at the end of the grid does not pass for a
    // line. Row 0 is not looked at.
    bool anyItem = false;
    for (int r = 1; r < MSHFlexGrid1->rows() && !anyItem; ++r)
        anyItem = !MSHFlexGrid1->textMatrix(r, 0).trimmed().isEmpty();
    if (!anyItem) {
        ui::dialogs().msgBox(QStringLiteral("Please enter atleast one item"), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return;
    }
    if (isJob() && cno->text().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot leave the client field blank"), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        setFocusTo(cno);
        return;
    }
    common::setStatus(this, QStringLiteral("Saving Jobno ") + bno->text());
    if (isJob())
        grosstot();
    TcDocument d;
    d.tc = tc;
    d.billno = bno->text();
    d.date = zuDate1->date();
    d.narration = m_narration;
    d.acode = isJob() ? cno->text() : tsaleac->text();
    if (isJob()) {
        d.name = cname->text();
        d.amt = controls::figureIn(tamt);
        d.ramt = controls::figureIn(tnet);
    } else {
        d.pbillno = txtindent->text();
    }
    // Goes back just as it was loaded. For a new entry it is empty, since blank() cleared it.
    d.stamp = m_stamp;
    for (const itemtr& t : colItemTr)
        d.lines << t;
    d.heads = m_page.rows();
    // The two kinds go by different flags. In a job entry the clerk can type a stored number and
    // have that document loaded, and loadprevdata() then clears isNewDocument, so the save treats
    // it as an existing one.
    const bool isNew = isJob() ? isNewDocument : isNewEntry;
    const SaveOutcome out = saveTcDocument(m_kind, d, isNew, isNew && m_numberOffered);
    if (!out.ok) {
        // The save rolled back: its reason is told, the entry stays as typed.
        common::setStatus(this, QString());
        ui::dialogs().msgBox(out.message, ui::MsgButtons::OK, ui::MsgIcon::Critical);
        // Puts the focus where the refusal belongs: the number box if it can be typed in, else the
        // cell of the line concerned. If that cell is not found but the place is known, the grid
        // takes the focus.
        if (out.place.field == QLatin1String("bno") && bno->isEnabled())
            setFocusTo(bno);
        else if (!production::placeRefusal(*this, MSHFlexGrid1, colGridBill, out.place, lineRows(), d.lines)
                 && out.place.known())
            setFocusTo(MSHFlexGrid1);
        return;
    }
    // The number shown from here on is the one the save reports, which need not be the one typed.
    bno->setText(out.billNo);
    common::setStatus(this, QStringLiteral("Saved  Jobno ") + out.billNo);
    ui::dialogs().msgBox(QStringLiteral("Entries saved"));
    if (!isJob()) {
        // A new document belongs to the current store group from now on. An edited one keeps the
        // group it was loaded with.
        if (isNewEntry)
            m_docStore = gStoreGroup;
        setEntry(false);
        // What is on screen is the document as stored now.
        showDocument(out.billNo);
        return;
    }
    // Printed before the window closes, because print() takes the number from bno.
    if (printAfterSave && tc == QLatin1String("FI"))
        print(false);
    // m_entry is still on here, so without this the frame would see the close as leaving an open
    // entry.
    m_leaving = true;
    close();
    followUp();
}

// The store group, the user's right and the number are checked before the question is asked. If
// the delete fails, its message is shown and the document stays on screen. After a delete the
// window closes, and followUp() may open a new one.
void frmTcDoc::CMDDelete_Click()
{
    if (!first::checkStoreGroupChosen(true))
        return;
    if (!first::checkSameStoreGroup(m_docStore, true))
        return;
    // Removing a stored document is a manager's work.
    if (!common::isManagerUser(true))
        return;
    if (bno->text().trimmed().isEmpty())
        return;
    common::setStatus(this, QStringLiteral("Confirm Deletion "));
    if (ui::dialogs().msgBox(QStringLiteral("Are you sure You want to delete this bill"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::Question)
        != ui::MsgResult::Yes)
        return;
    common::setStatus(this, QStringLiteral("Deleting Job ") + bno->text());
    QString message;
    if (!deleteTcDocument(tc, bno->text(), message)) {
        common::setStatus(this, QString());
        ui::dialogs().msgBox(message, ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("Record Deleted"));
    common::setStatus(this, QStringLiteral("Job Deleted "));
    close();
    followUp();
}

void frmTcDoc::print(bool preview)
{
    storedocs::DocFrame::print({isJob() ? QStringLiteral("first.printIssueDocument")
                                        : QStringLiteral("first.printStoreIssueDocument"),
                                QStringLiteral("Please first set the Bill Settings")},
                               bno->text(), tc, preview);
}

void frmTcDoc::zuDate1_LostFocus()
{
    production::checkDocDate(*this, zuDate1);
}

// The code is looked up among departments for DI and DR, and among clients of the group JOBAC for
// the rest. The box then holds what the lookup returns, not what was typed, so the department's
// name is fetched afterwards from the box's new text.
void frmTcDoc::tsaleac_Validate()
{
    const bool dept = tc == QLatin1String("DI") || tc == QLatin1String("DR");
    common::LookupArgs a;
    a.value = tsaleac->text();
    if (dept) {
        a.codeColumn = QStringLiteral("code");
        a.table = QStringLiteral("department");
        a.listQuery = QStringLiteral("select * from department");
        a.order = QStringLiteral("name");
        a.orders = QStringLiteral("name`code");
        a.caption = QStringLiteral("Search form");
        a.tagName = QStringLiteral("frmstoresaleac");
    } else {
        a.codeColumn = QStringLiteral("CODE");
        a.table = QStringLiteral("client");
        a.listQuery = QStringLiteral("select * from client where grp='JOBAC'");
        a.order = QStringLiteral("NAME");
        a.orders = QStringLiteral("NAME`code");
        a.caption = QStringLiteral("Choose The Client Code");
        a.addRoutine = QStringLiteral("addClient");
        a.callingForm = QVariant::fromValue(static_cast<QObject*>(this));
        a.tagName = QStringLiteral("frmstoresale");
    }
    tsaleac->setText(common::lookupCode(a));
    if (dept)
        lbldept->setText(common::getFieldByCode(tsaleac->text(), QStringLiteral("department"), nullptr,
                                                QStringLiteral("Name")));
}

void frmTcDoc::cno_Validate()
{
    production::lookUpClient(cno, cname, QStringLiteral("select * from client"), this);
    storedocs::holdAccountName(*this, cno, cname);
}

// Decides what a typed job number means. A number not yet stored is accepted and its box closed,
// so it cannot change during the entry. A stored number is either loaded or cleared for another
// try.
void frmTcDoc::bno_LostFocus()
{
    // The F5 tag means that the series list is open and the number is not finished yet. A closed
    // box or a window that is only browsing has nothing to check.
    if (ui::tag(bno) == QLatin1String("F5") || !m_entry || !bno->isEnabled())
        return;
    QFont f = bno->font();
    f.setBold(false);
    bno->setFont(f);
    if (bno->text().isEmpty())
        return;
    // Counts by number and code without the store group, so a number used in another group is
    // found too.
    const bool stored = common::toDouble(gDbConnection->scalar(
                            QStringLiteral("select count(*) from StoreBill where billno = ? and tc = ?"),
                            {bno->text(), tc}))
                        > 0;
    if (!stored) {
        bno->setEnabled(false);
        return;
    }
    // A number picked from the F3 list is known to exist, so chkrec skips the question.
    const bool see = chkrec
                     || ui::dialogs().msgBox(QStringLiteral("The code alreAdy exists Do u wish to see the existing record"),
                                             ui::MsgButtons::YesNo, ui::MsgIcon::Question)
                            == ui::MsgResult::Yes;
    if (see) {
        const QString number = bno->text();
        common::setStatus(this, QStringLiteral("Loading previous Job no ") + number);
        loadprevdata();
        // Together with isNewDocument, cleared by loadprevdata(), this turns the new entry into a
        // change of the stored document.
        isNewEntry = false;
        common::setStatus(this, QStringLiteral("Job no ") + number);
        bno->setEnabled(false);
    } else {
        common::setStatus(this, QStringLiteral("Enter New Job No. "));
        bno->clear();
        isNewDocument = true;
        m_numberOffered = false;
        // The focus is still on its way to another box while this handler runs, and that move
        // would undo a direct call. The queued call runs once it has finished.
        QMetaObject::invokeMethod(this, [this] { setFocusTo(bno); }, Qt::QueuedConnection);
    }
}

void frmTcDoc::bno_KeyDown(int key)
{
    if (key == Qt::Key_F5) {
        // Set while the list is open, so that bno_LostFocus() does nothing if the list takes the
        // focus, and taken off once a number has been proposed.
        ui::setTag(bno, QStringLiteral("F5"));
        common::LookupArgs a = production::billSeriesList();
        incbillno(common::lookupCode(a).trimmed());
        ui::setTag(bno, QString());
    } else if (key == Qt::Key_F3) {
        // Emptied before the list opens, since bno_LostFocus() ignores an empty number. The chosen
        // document is loaded later, when the clerk leaves the box.
        bno->clear();
        common::setStatus(this, QStringLiteral("Select the previous Job no "));
        common::LookupArgs a = production::storeBillList(tc, QStringLiteral("*"), QStringLiteral("Select bill..."));
        a.value.clear();
        bno->setText(common::lookupCode(a));
        chkrec = true;
    }
}

// Page changes during a load are not the clerk's, so they move no focus.
void frmTcDoc::tab1_Click(int page)
{
    if (!isLoading)
        production::focusPageStart(*this, MSHFlexGrid1, m_page, page);
}

// Keys are offered in a fixed order: the job number box's F5 and F3, then the cell editor's Esc,
// then the frame's commands, and last the base form. False means the key was not used here and
// goes on.
bool frmTcDoc::formKeyDown(QKeyEvent* event)
{
    const int key = event->key();
    if (isJob() && focusWidget() == bno && (key == Qt::Key_F5 || key == Qt::Key_F3) && bno->isEnabled()) {
        bno_KeyDown(key);
        return true;
    }
    // The cell editor's own Esc.
    if (key == Qt::Key_Escape && MSHFlexGrid1->activeEditor())
        return false;
    storedocs::DocFrame::Keys keys;
    // The row is removed only while the focus is in the grid, so the key does nothing from a
    // header box. An open editor is cancelled first, and row 0 cannot be deleted.
    keys.deleteRow = [this] {
        if (isLocked || (focusWidget() != MSHFlexGrid1->view() && !MSHFlexGrid1->isAncestorOf(focusWidget())))
            return;
        MSHFlexGrid1->cancelEdit();
        if (MSHFlexGrid1->row() < 1)
            return;
        DELENTRY();
        setFocusTo(MSHFlexGrid1);
    };
    // Cancelling the box gives no value and keeps the old narration, while an emptied text is
    // accepted. The change reaches the database only with the next save.
    keys.editNarration = [this] {
        if (const auto text = ui::dialogs().inputBoxEx(QStringLiteral("Narration with bill"), QString(), m_narration))
            m_narration = *text;
    };
    keys.tabs = tab1;
    // The page already shown still takes the focus where it begins.
    keys.pageStart = [this](int page) { tab1_Click(page); };
    return m_frame->key(event, keys) || ui::VqForm::formKeyDown(event);
}

// The list is built on the first call and lives as long as the program, so the returned reference
// stays valid.
const QList<storedocs::WindowName>& tcDocWindows()
{
    // Opened by name only; the opener's tc (or ftype) picks the kind.
    static const QList<storedocs::WindowName> rows = {
        {"", "", "", "frmSTORE", "", "prodbytc::frmSTORE", &storedocs::makeWindow<frmSTORE>},
        {"", "", "", "frmjob", "", "prodbytc::frmjob", &storedocs::makeWindow<frmjob>},
    };
    return rows;
}

void registerTcDocForms()
{
    storedocs::registerWindows(tcDocWindows());
}

} // namespace prodbytc
