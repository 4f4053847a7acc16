/*
 * Shows the tags of a goods receipt and prints them as labels. The user enters a bill number, its
 * lines appear in a grid, lines with stored tags are marked, and a marked line opens the list of
 * its tags. Printing from that list goes through printItemTags, which settles the printer, claims
 * the tags, runs the label print and gives the claim back if it fails. The label code comes from
 * the tuning value sytaglblco, which the settings form edits. Database errors arrive as vb::Error,
 * and several steps turn them into message boxes.
 */
#include "labels/tagforms.h"

#include "common/codelookup.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "labels/labelprint.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "reports/ReportServices.h"
#include "startup/tuning.h"
#include "store/tags/itemtags.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace labels {

namespace {

// Builds a read-only grid with one blank row. Widths come in twips, 15 to a pixel, so 1200 gives
// 80 pixels. A width of 0 hides the column but keeps its cells readable, and a negative one leaves
// Qt's default width.
QTableWidget* makeGrid(QWidget* parent, const char* name, const QStringList& headers, const QList<int>& twips)
{
    auto* g = new QTableWidget(1, int(headers.size()), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setHorizontalHeaderLabels(headers);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectItems);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setMinimumHeight(500 / 15);
    for (int c = 0; c < twips.size(); ++c) {
        if (twips[c] == 0)
            g->setColumnHidden(c, true);
        else if (twips[c] > 0)
            g->setColumnWidth(c, twips[c] / 15);
    }
    return g;
}

// A cell that was never filled has no item and reads as an empty string, so callers can compare
// text without a null test.
QString cell(const QTableWidget* g, int r, int c)
{
    const QTableWidgetItem* it = g->item(r, c);
    return it ? it->text() : QString();
}

// The grid takes ownership of the new item and deletes the one it replaces. The row must exist
// already, which is why the loading loops keep a spare row ahead of the data.
void setCell(QTableWidget* g, int r, int c, const QString& text)
{
    g->setItem(r, c, new QTableWidgetItem(text));
}

const QString kTick = QString(QChar(0x2611));   // a ticked box

} // namespace

// ---- Print Tags ----

namespace {

// A label layout's code box: a code the layouts do not hold opens their search list.
void checkLabelLayoutBox(ui::VqForm& form, QLineEdit* box)
{
    // The bool handed in is left untouched: whatever lookupCode returns is simply written back
    // into the box. The box is captured as a bare pointer, so it has to live as long as the form's
    // validation does.
    form.onValidate(box, [box](bool&) {
        common::LookupArgs a;
        a.type = QStringLiteral("S");
        a.value = box->text();
        a.codeColumn = QStringLiteral("Code");
        a.table = QStringLiteral("labelmast");
        a.listQuery = QStringLiteral("select * from labelmast");
        a.order = QStringLiteral("Code");
        a.caption = QStringLiteral("Search form");
        box->setText(common::lookupCode(a));
    });
}

} // namespace

frmPrintTag::frmPrintTag(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmPrintTag"));
    setWindowTitle(QStringLiteral("Print Tags"));
    auto* v = new QVBoxLayout(this);
    auto* frame = new QGroupBox(QStringLiteral("Settings"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* g = new QGridLayout(frame);
    txtlabel = new QLineEdit(QStringLiteral("Text1"), frame);
    txtlabel->setObjectName(QStringLiteral("txtlabel"));
    auto* lbl = new QLabel(QStringLiteral("&Label"), frame);
    lbl->setBuddy(txtlabel);
    txttagfrom = new QLineEdit(QStringLiteral("Text1"), frame);
    txttagfrom->setObjectName(QStringLiteral("txttagfrom"));
    auto* from = new QLabel(QStringLiteral("&From Tag"), frame);
    from->setBuddy(txttagfrom);
    g->addWidget(lbl, 0, 0);
    g->addWidget(txtlabel, 0, 1);
    g->addWidget(from, 1, 0);
    g->addWidget(txttagfrom, 1, 1);
    v->addWidget(frame);
    Command1 = new QPushButton(QStringLiteral("&Print"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    v->addWidget(Command1, 0, Qt::AlignRight);
    resize(360, height());
    checkLabelLayoutBox(*this, txtlabel);
}

bool frmPrintTag::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Enter moves on as Tab does while a text box has the focus. Elsewhere, as on the Print
    // button, the key goes to the base form.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
        common::enterAsTab(runtime(), 13);
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

// ---- Show Tag ----

frmGenrateTag::frmGenrateTag(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmGenrateTag"));
    setWindowTitle(QStringLiteral("Show Tag"));
    auto* v = new QVBoxLayout(this);
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* h = new QHBoxLayout(frame);
    auto* lbl = new QLabel(QStringLiteral("GRN &Number"), frame);
    txtBillNo = new QLineEdit(frame);
    txtBillNo->setObjectName(QStringLiteral("txtBillNo"));
    lbl->setBuddy(txtBillNo);
    cmdShow = new QPushButton(QStringLiteral("&Show"), frame);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    h->addWidget(lbl);
    h->addWidget(txtBillNo);
    h->addWidget(cmdShow);
    h->addStretch();
    v->addWidget(frame);
    // The headers stand in the order in which Report() and tagShow() fill the columns by their
    // constants, so a column moved here must move there too. The -1 leaves Generate Tag at its
    // default width.
    fg1 = makeGrid(this, "fg1",
                   {QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Batch No"), QStringLiteral("QTY"),
                    QStringLiteral("Generate Tag"), QStringLiteral("Show")},
                   {1200, 2300, 1300, 1200, -1, 800});
    v->addWidget(fg1, 1);
    resize(720, 420);
    onValidate(txtBillNo, [this](bool&) {
        common::LookupArgs a;
        a.type = QStringLiteral("S");
        a.value = txtBillNo->text();
        a.codeColumn = QStringLiteral("billno");
        a.table = QStringLiteral("StoreBill");
        // The store group is written into the condition as text, so it is escaped. The same
        // condition serves the check and the search list, so both look among the same bills.
        const QString store = QStringLiteral("tc='PU' AND gcode='") + common::sqlEscape(gStoreGroup) + QLatin1Char('\'');
        a.extraCondition = store;
        a.listQuery = QStringLiteral("select * from StoreBill WHERE ") + store;
        a.order = QStringLiteral("BillNo");
        a.caption = QStringLiteral("Choose The GRN");
        txtBillNo->setText(common::lookupCode(a));
    });
    connect(cmdShow, &QPushButton::clicked, this, &frmGenrateTag::cmdShow_Click);
    connect(fg1, &QTableWidget::cellDoubleClicked, this, &frmGenrateTag::openDetails);
}

// clearContents() empties the cells but keeps the rows, so the count is set back to the single
// blank row that Report() starts writing into.
void frmGenrateTag::gridcolumn()
{
    fg1->clearContents();
    fg1->setRowCount(1);
}

void frmGenrateTag::cmdShow_Click()
{
    gridcolumn();
    try {
        // Report() must run first, since tagShow() marks rows that are already in the grid. An
        // error in either is shown, and the rows loaded up to then stay.
        Report();
        tagShow();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
}

bool frmGenrateTag::GenrateTag(int& row)
{
    try {
        // A line that has its tags already is left as it is, without a word.
        const QString billNo = txtBillNo->text().trimmed();
        // Makes the tags for one grid line from its code, batch and quantity. A negative result
        // ends quietly with false; zero or more is reported as saved. A database error is shown
        // with its number and also gives false.
        if (first::createListedLineTags(cell(fg1, row, Code).trimmed(), billNo, cell(fg1, row, BatchNo),
                                        common::toDouble(cell(fg1, row, QTY)))
            < 0)
            return false;
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("error in saving Data ") + e.description() + QLatin1Char('[')
                                 + QString::number(e.number()) + QLatin1Char(']'),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
    ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
    return true;
}

void frmGenrateTag::Report()
{
    // Lists the bill's lines whose item has reqtag set. Since that test is on the joined medimast
    // row, a line whose item is not in medimast drops out in spite of the outer join.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select storebilltr.Icode, medimast.name, storebilltr.codefld1, storebilltr.qty from StoreBillTr "
                       "left outer join MediMast on storebilltr.icode = medimast.code where storebilltr.billno = ? and "
                       "storebilltr.tc = 'PU' and storebilltr.gcode = ? and medimast.reqtag = 1"),
        db::CursorType::Static, db::LockType::ReadOnly, {txtBillNo->text(), gStoreGroup});
    int n = 0;
    for (; !rs.eof(); rs.moveNext(), ++n) {
        setCell(fg1, n, Code, common::toText(rs.value(0)));
        setCell(fg1, n, Description, common::toText(rs.value(1)));
        setCell(fg1, n, BatchNo, common::toText(rs.value(2)));
        setCell(fg1, n, QTY, QString::number(common::toDouble(rs.value(3))));
        // Adds the row for the next record before it is needed: three lines leave four rows, the
        // last one blank. Code that walks the grid has to expect that blank row.
        fg1->setRowCount(fg1->rowCount() + 1);
    }
}

void frmGenrateTag::tagShow()
{
    // Grouping gives one row per item and batch however many tags they have, so each pair is
    // looked for in the grid once.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select icode, batchno from Store_ItemTag where purBillno = ? group by icode, batchno"),
        db::CursorType::Static, db::LockType::ReadOnly, {txtBillNo->text()});
    for (; !rs.eof(); rs.moveNext()) {
        const QString icode = common::toText(rs.value(0)).trimmed().toUpper();
        const QString batch = common::toText(rs.value(1)).trimmed().toUpper();
        for (int r = 0; r < fg1->rowCount(); ++r) {
            const QString code = cell(fg1, r, Code).trimmed().toUpper();
            // Codes and batches match without regard to case or outer blanks. The test for an
            // empty code keeps the grid's trailing blank row from matching a tag stored without a
            // code. The inner loop goes on after a match, as a bill can list the same item and
            // batch on more than one line.
            if (!code.isEmpty() && code == icode && cell(fg1, r, BatchNo).trimmed().toUpper() == batch) {
                setCell(fg1, r, GenerateTag, kTick);
                setCell(fg1, r, Show, QStringLiteral("Show"));
            }
        }
    }
}

void frmGenrateTag::openDetails(int row, int col)
{
    // Opens nothing unless the cell is in the Show column and tagShow() has written its text
    // there, so lines without stored tags do not react.
    if (col != Show || cell(fg1, row, Show).trimmed().toUpper() != QLatin1String("SHOW"))
        return;
    frmTagDetail detail(this);
    // The three keys must be set before the window is shown, because its first showEvent runs the
    // query with them. The bill number is read from the box as it stands now, not as it was when
    // the grid was filled.
    detail.Icode = cell(fg1, row, Code);
    detail.billno = txtBillNo->text();
    detail.batch = cell(fg1, row, BatchNo);
    ui::dialogs().showModal(&detail);
}

bool frmGenrateTag::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    // Enter on a Show cell opens its tags, as a double-click does.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && QApplication::focusWidget() == fg1) {
        // With no current cell both numbers are -1, and openDetails() turns that away as not being
        // the Show column.
        openDetails(fg1->currentRow(), fg1->currentColumn());
        return true;
    }
    // Reached when the focus is not on the grid, so this must stay below the grid's own Enter
    // test. Otherwise Enter on a Show cell would just move the focus.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        common::enterAsTab(runtime(), 13);
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

// ---- tag details ----

frmTagDetail::frmTagDetail(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmTagDetail"));
    setWindowTitle(QStringLiteral("Show Tag Details"));
    auto* v = new QVBoxLayout(this);
    // The first column is hidden by its width of 0, yet it holds the tag codes that
    // cmdPrintTag_Click() collects.
    fg2 = makeGrid(this, "fg2",
                   {QStringLiteral("Code"), QStringLiteral("Icode"), QStringLiteral("Batch No"), QStringLiteral("BillNo"),
                    QStringLiteral("Last Modification"), QStringLiteral("Session ID")},
                   {0, 1200, 1300, 1300, 2000, 1200});
    v->addWidget(fg2, 1);
    auto* h = new QHBoxLayout;
    cmdPrintTag = new QPushButton(QStringLiteral("&Print Tags"), this);
    cmdPrintTag->setObjectName(QStringLiteral("cmdPrintTag"));
    cmdSettings = new QPushButton(QStringLiteral("S&ettings"), this);
    cmdSettings->setObjectName(QStringLiteral("cmdSettings"));
    h->addStretch();
    h->addWidget(cmdPrintTag);
    h->addWidget(cmdSettings);
    v->addLayout(h);
    resize(640, 400);
    connect(cmdPrintTag, &QPushButton::clicked, this, &frmTagDetail::cmdPrintTag_Click);
    connect(cmdSettings, &QPushButton::clicked, this, [this] {
        frmLabelSttings settings(this);
        ui::dialogs().showModal(&settings);
    });
}

void frmTagDetail::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    // The query waits for the first show because the caller sets Icode, billno and batch after
    // construction. Later shows keep the rows that are there.
    if (m_loaded)
        return;
    m_loaded = true;
    Report();
}

// Can be called again at any time: it empties the grid and reads the tags anew. The select list is
// in the order of the grid's columns, so the result's index is also the column number.
void frmTagDetail::Report()
{
    fg2->clearContents();
    fg2->setRowCount(1);
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select code, icode, Batchno, purBillno, lastmod, sessionID from Store_ItemTag where icode = ? and "
                       "purBillno = ? and Batchno = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {Icode, billno, batch});
    int r = 0;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        for (int c = 0; c < 4; ++c)
            setCell(fg2, r, c, common::toText(rs.value(c)));
        const QVariant mod = rs.value(4);
        // A tag with no modification time gets an empty cell.
        setCell(fg2, r, 4, mod.isNull() ? QString() : mod.toDateTime().toString(QStringLiteral("dd/MMM/yyyy h:mm:ss")));
        setCell(fg2, r, 5, common::toText(rs.value(5)));
        fg2->setRowCount(fg2->rowCount() + 1);
    }
}

void frmTagDetail::cmdPrintTag_Click()
{
    QStringList codes;
    // Takes each tag in the list, whatever is selected. The test for a blank code skips the spare
    // last row, and an empty list is left for printItemTags() to report.
    for (int r = 0; r < fg2->rowCount(); ++r)
        if (!cell(fg2, r, 0).trimmed().isEmpty())
            codes << cell(fg2, r, 0);
    // The window stays up while its tags print: hiding a modal window ends it.
    first::printItemTags(false, common::getTuningValue(QStringLiteral("sytaglblco")), codes);
    // Reads the list again whether or not the tags were printed, so it shows what the table holds
    // after the attempt.
    Report();
}

bool frmTagDetail::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

// ---- tag label setting ----

frmLabelSttings::frmLabelSttings(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmLabelSttings"));
    setWindowTitle(QStringLiteral("Setting"));
    auto* g = new QGridLayout(this);
    auto* lbl = new QLabel(QStringLiteral("&Tag Label Code"), this);
    txtlabel = new QLineEdit(this);
    txtlabel->setObjectName(QStringLiteral("txtlabel"));
    txtlabel->setProperty("vqTag", QStringLiteral("sytaglblco"));
    lbl->setBuddy(txtlabel);
    cmdSave = new QPushButton(QStringLiteral("&Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    g->addWidget(lbl, 0, 0);
    g->addWidget(txtlabel, 0, 1);
    g->addWidget(cmdSave, 1, 1);
    resize(380, height());
    // A setting missing from the store's tuning is not offered.
    if (common::isTuningKey(QStringLiteral("sytaglblco")))
        txtlabel->setText(common::getTuningValue(QStringLiteral("sytaglblco")));
    else
        txtlabel->hide();
    checkLabelLayoutBox(*this, txtlabel);
    connect(cmdSave, &QPushButton::clicked, this, &frmLabelSttings::cmdSave_Click);
}

void frmLabelSttings::cmdSave_Click()
{
    try {
        // The box is hidden when the tuning has no such key, and then nothing is written. The
        // reload comes after the save so that it picks up the new value, and the form stays open
        // afterwards.
        if (txtlabel->isVisible())
            first::saveTuningValue(QStringLiteral("sytaglblco"), txtlabel->text());
        first::reloadSystemTuning();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("The setting was not saved: ") + e.description(), ui::MsgButtons::OK,
                             ui::MsgIcon::Critical);
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("Entries Saved"));
}

bool frmLabelSttings::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // On the Save button Enter is not turned into Tab; it falls through to the base form.
        if (qobject_cast<QLineEdit*>(QApplication::focusWidget())) {
            common::enterAsTab(runtime(), 13);
            return true;
        }
    }
    return ui::VqForm::formKeyDown(e);
}

// ---- printer choice ----

frmSelectPrinter::frmSelectPrinter(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmSelectPrinter"));
    setWindowTitle(QStringLiteral("Select Printer"));
    auto* g = new QGridLayout(this);
    auto* lbl = new QLabel(QStringLiteral("Select &Printer"), this);
    cboPrinter = new QComboBox(this);
    cboPrinter->setObjectName(QStringLiteral("cboPrinter"));
    lbl->setBuddy(cboPrinter);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    g->addWidget(lbl, 0, 0);
    g->addWidget(cboPrinter, 0, 1);
    g->addWidget(cmdOK, 1, 1);
    cboPrinter->addItems(labelPrinters());
    if (cboPrinter->count() > 0)
        cboPrinter->setCurrentIndex(0);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // With no printer in the list the index is -1, and OK does nothing.
        if (cboPrinter->currentIndex() < 0)
            return;
        clsPrinter p;
        p.printerName = cboPrinter->currentText();
        const QPrinterInfo info = QPrinterInfo::printerInfo(p.printerName);
        p.DriverName = info.makeAndModel();
        // clsprn is filled here and nowhere else in this form. Closing it another way leaves
        // clsprn empty, which printItemTags() takes as no printer chosen.
        clsprn = p;
        accept();
    });
}

// Creates the view that the tag label query selects from if the database does not have it yet.
// Without a connection it does nothing.
void ensureTagView()
{
    if (gDbConnection && !first::itemTagViewExists())
        first::createItemTagView(false);
}

} // namespace labels

namespace first {

// Prints or previews the labels of the given tags. The checks that can end the call early, for the
// label code, the tag list and the printer, come before the claim, so giving up there leaves no
// tag claimed. The result is 0 on every path, so a caller can't tell success from failure by it;
// the user is told by message boxes.
int printItemTags(bool forPreview, const QString& labelCode, const QStringList& tagCodes)
{
    if (labelCode.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please first set the label code"));
        return 0;
    }
    if (tagCodes.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("There are no tags to print"));
        return 0;
    }
    const QString file = sys::besideProgram(QStringLiteral("tagPrint.txt"));
    // The printer is asked for once and kept in this file beside the program. Later prints read
    // the name from there without asking, so a different printer is offered only when the file is
    // gone.
    if (!QFile::exists(file)) {
        labels::frmSelectPrinter choose;
        ui::dialogs().showModal(&choose);
        if (!choose.clsprn) {
            ui::dialogs().msgBox(QStringLiteral("No printer was chosen: the tags were not printed"));
            return 0;
        }
        // The file object ends with this block, which closes the file and writes out its buffer
        // before the name is read back below. The name is written and read in the same local 8-bit
        // encoding.
        QFile out(file);
        if (!sys::openPrivate(out, QIODevice::WriteOnly) || out.write(choose.clsprn->printerName.toLocal8Bit()) < 0) {
            ui::dialogs().msgBox(QStringLiteral("The printer file ") + file + QStringLiteral(" cannot be written"));
            return 0;
        }
    }
    QString printerName;
    {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly)) {
            ui::dialogs().msgBox(QStringLiteral("The printer file ") + file + QStringLiteral(" cannot be read"));
            return 0;
        }
        printerName = QString::fromLocal8Bit(in.readAll());
    }
    // Must come before the print, because the query below reads from this view.
    labels::ensureTagView();
    // The print request carries its query as one string with no bound values, so the codes are
    // written into the text.
    const QString inList = common::buildInCondition(tagCodes);
    const QString query = QStringLiteral("Select * from ViewStoreItemTag  where code in ") + inList;
    // A print claims its tags before it starts, so two desks never print
    // one tag; a preview only looks.
    try {
        // An empty refusal means go ahead; any other text is shown and ends the call. The preview
        // uses a check of its own, so it has no claim to give back later.
        const QString refusal = forPreview ? first::printedTagRefusal(tagCodes) : first::claimTagsForPrint(tagCodes);
        if (!refusal.isEmpty()) {
            ui::dialogs().msgBox(refusal);
            return 0;
        }
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return 0;
    }
    // The text printer takes the tag printer for its raw jobs; the one that
    // was current comes back afterwards.
    const QString before = reports::chosenPrinterName();
    common::selectPrinter(printerName);
    labels::PrintRequest req;
    req.forPreview = forPreview;
    req.labname = labelCode;
    req.printerName = printerName;
    req.labquery = query;
    // Tags start at the first position of the sheet with one label each, so five codes found in
    // the view give five labels.
    req.strow = 1;
    req.stcol = 1;
    req.labelqty = 1;
    const labels::PrintOutcome out = labels::printLabels(req);
    // The former printer is put back before the outcome is looked at, so it returns after a failed
    // print too and before any message is shown.
    reports::setCurrentPrinterName(before);
    // Only a real print has a claim to undo. Giving it back lets the tags be printed again.
    if (!out.printed && !forPreview) {
        QString said = out.message.isEmpty() ? QStringLiteral("The tags were not printed") : out.message;
        try {
            first::releaseTagClaim(tagCodes);
            said += QStringLiteral("\nThe tags are not marked printed.");
        } catch (const vb::Error& e) {
            // Giving the claim back can fail as well. The print's own message is kept and this
            // line added to it, so the user learns both that the print failed and that the tags
            // still count as printed.
            said += QStringLiteral("\nThe tags stay marked printed: ") + e.description();
        }
        ui::dialogs().msgBox(said);
    }
    return 0;
}

} // namespace first
