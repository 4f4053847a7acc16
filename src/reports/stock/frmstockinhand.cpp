/*
 * Lets the user run, browse and print a list of stock balances as on one date. cmdShow_Click reads
 * the controls through params(), runs the report aside, keeps it in m_report and fills the grid;
 * ShowDETAILS and GenReport then work from that kept report. Showing a report locks the parameters
 * and cmdReset_Click unlocks them, which keeps the store box, read again by the drill-down and the
 * print, in step with the rows on screen.
 */
#include "reports/stock/frmstockinhand.h"

#include "reports/LongReport.h"
#include "reports/WindowParts.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/layoutmemory.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "posting/finyears.h"
#include "session/launchers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace stockrep;

using namespace reports::parts;

// Builds the controls first and arranges them afterwards, because the whole content has to end up
// inside one scroll area. The grid and the print frame exist before the layouts that take them in.
frmstockinhand::frmstockinhand(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmstockinhand"));
    setWindowTitle(QStringLiteral("Stock In Hand Report"));

    auto* top = new QGroupBox(this);
    auto* Label1 = new QLabel(QStringLiteral("Stock In Hand Report"), top);
    Label1->setObjectName(QStringLiteral("Label1"));
    // The server's date is asked for only when there is a connection; without one the window still
    // opens, on the local date.
    reportDate = addDate("reportDate", QStringLiteral("Report As On"),
                         gDbConnection ? common::getServerDate().date() : QDate::currentDate());
    const StoreBox store = addStoreBox(this, "txtStore", "lblstore", QStringLiteral("Search form"),
                                       QStringLiteral("Selected Store"), false, QStringLiteral("Code"));
    txtStore = store.code;
    lblstore = store.name;
    chkshwzero = named<QCheckBox>(top, "chkshwzero", QStringLiteral("Show Zero Balance Also"));
    Frame1 = named<QGroupBox>(top, "Frame1", QStringLiteral("Group On"));
    optgroupcode = named<QRadioButton>(Frame1, "optgroupcode", QStringLiteral("Group+Code Wise"));
    optgroupname = named<QRadioButton>(Frame1, "optgroupname", QStringLiteral("Group+Name Wise"));
    optcode = named<QRadioButton>(Frame1, "optcode", QStringLiteral("Code Wise"));
    optname = named<QRadioButton>(Frame1, "optname", QStringLiteral("Name Wise"));
    auto* orders = new QHBoxLayout(Frame1);
    for (QRadioButton* o : {optgroupcode, optgroupname, optcode, optname})
        orders->addWidget(o);
    // The window scrolls on a small screen: its commands stand in its own
    // layout rather than the base's row.
    cmdShow = named<QPushButton>(top, "cmdShow", QStringLiteral("&Show"));
    cmdReset = named<QPushButton>(top, "cmdReset", QStringLiteral("&Reset"));
    cmdExit = named<QPushButton>(top, "cmdExit", QStringLiteral("&Exit"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkshwzero);
    buttons->addWidget(cmdShow);
    buttons->addWidget(cmdReset);
    buttons->addWidget(cmdExit);
    auto* topBox = new QVBoxLayout(top);
    topBox->addWidget(Label1);
    topBox->addWidget(paramStrip());
    topBox->addWidget(Frame1);
    topBox->addLayout(buttons);

    fg1 = addGrid("fg1");

    adjustWidthframe = new QGroupBox(QStringLiteral("Adjust Width"), this);
    adjustWidthframe->setObjectName(QStringLiteral("adjustWidthframe"));
    auto* widths = new QFormLayout(adjustWidthframe);
    // The printed widths start afresh at every opening: never remembered.
    auto box = [&](const char* name, const char* caption, const char* value) {
        auto* b = widthField(adjustWidthframe, widths, name, QString::fromLatin1(caption), QString::fromLatin1(value));
        common::keepOnlyWhileOpen(b);
        return b;
    };
    zucode = box("zucode", "Item Code", "15");
    zuname = box("zuname", "Item Name", "25");
    zuclbal = box("zuclbal", "Closing Bal", "12");
    zuerate = box("zuerate", "EffectiveRate", "12");
    zuvaluation = box("zuvaluation", "Valuation", "15");
    zugrpname = box("zugrpname", "Group Name", "15");
    auto* Hide = new QPushButton(QStringLiteral("Hide"), adjustWidthframe);
    Hide->setObjectName(QStringLiteral("Hide"));
    widths->addRow(Hide);
    adjustWidthframe->hide();

    auto* bottom = new QWidget(this);
    PrintFrame1 = addPrintFrame("PrintFrame1");
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->addWidget(new QLabel(QStringLiteral("Press F5 To Adjust Width For Report"), bottom));
    bottomRow->addWidget(new QLabel(QStringLiteral("Press F3: To Search Column"), bottom));
    bottomRow->addStretch(1);
    bottomRow->addWidget(PrintFrame1);
    // Hidden until cmdShow_Click has a report to print.
    PrintFrame1->hide();

    // On a small or scaled screen (1366x768 at 1.5 leaves 911x512) the
    // window shrinks to the screen and its contents scroll, Output, Print
    // and Close included.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollContents"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // Adding the widgets to this layout moves them under contents, whatever parent they were
    // created with. The window's own layout then holds nothing but the scroll area.
    auto* contents = new QWidget(scroll);
    auto* layout = new QVBoxLayout(contents);
    layout->addWidget(top);
    layout->addWidget(fg1, 1);
    layout->addWidget(adjustWidthframe);
    layout->addWidget(bottom);
    // The contents stretch with the window but never go below this height; in a lower window the
    // scroll bar appears instead of the grid being squeezed away.
    contents->setMinimumHeight(480);
    scroll->setWidget(contents);
    auto* outerLayout = new QVBoxLayout(this);
    outerLayout->setContentsMargins(0, 0, 0, 0);
    outerLayout->addWidget(scroll);
    resize(900, 640);

    fg1->setFixedRows(1);

    connect(cmdShow, &QPushButton::clicked, this, &frmstockinhand::cmdShow_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmstockinhand::cmdReset_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(Hide, &QPushButton::clicked, adjustWidthframe, &QWidget::hide);
    connect(fg1, &ui::FlexGrid::DblClick, this, &frmstockinhand::ShowDETAILS);
    // k is passed by reference: setting it to 0 consumes the Enter key after the ledger has been
    // opened, the same action as a double click.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (k == 13) {
            ShowDETAILS();
            k = 0;
        }
    });
    runtime().setCausesValidation(cmdExit, false);
}

// The first checked button decides the order. If none is checked, the order stays at the default
// of HandParams.
HandParams frmstockinhand::params() const
{
    HandParams p;
    p.store = txtStore->text().trimmed();
    p.asOn = reportDate->date();
    p.showZero = chkshwzero->isChecked();
    if (optgroupcode->isChecked())
        p.order = HandOrder::GroupCode;
    else if (optgroupname->isChecked())
        p.order = HandOrder::GroupName;
    else if (optcode->isChecked())
        p.order = HandOrder::Code;
    else if (optname->isChecked())
        p.order = HandOrder::Name;
    return p;
}

// Works on a local report until the rows are known to exist, so a failed check, a cancelled run or
// an empty result leaves the earlier report and grid as they were.
void frmstockinhand::cmdShow_Click()
{
    const HandParams p = params();
    const QString error = checkHandParams(p);
    if (!error.isEmpty()) {
        ui::dialogs().msgBox(error, ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    HandReport r;
    // A store with years of lines may take longer than the server is given
    // to answer: the report runs aside, with progress and Cancel.
    if (!reports::runReportAside(QStringLiteral("Stock in hand"),
                                 [&r, p](db::Connection& link) { r = runStockInHand(p, &link); }))
        return;
    if (r.rows.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("No Data Found"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    m_report = std::move(r);
    fillGrid();
    PrintFrame1->show();
    // Locks the parameters, cmdShow included, so another run has to go through cmdReset_Click.
    setEnableDisable(false);
}

// Draws m_report from its own headings, widths and order, so nothing depends on the state of the
// controls. Report row i stands in grid row i + 1, below the headings.
void frmstockinhand::fillGrid()
{
    const HandReport& r = m_report;
    startGrid(fg1, kHandCols, int(r.rows.size()));
    for (int c = 0; c < kHandCols; ++c) {
        fg1->setTextMatrix(0, c, r.headings[c]);
        fg1->setColWidth(c, r.widths[c]);
    }
    fg1->setRowHeight(0, 800);
    putCells(fg1, r.rows, kHandCols);
    for (int i = 0; i < r.rows.size(); ++i) {
        const HandRow& row = r.rows[i];
        // A negative colour means none. Rows coloured 65280 are painted from column 0, other
        // coloured rows from column 1, leaving their first cell plain.
        if (row.colour >= 0)
            for (int c = row.colour == 65280 ? 0 : 1; c < kHandCols; ++c)
                fg1->setCellBackColorAt(i + 1, c, colour(row.colour));
    }
    const HandOrder o = r.params.order;
    // Group cells are merged only in the two group orders, where rows of one group stand together.
    // In Code or Name order equal neighbours would be chance meetings.
    if (o != HandOrder::Code && o != HandOrder::Name) {
        fg1->setMergeCells(ui::FlexGrid::flexMergeRestrictColumns);
        fg1->setMergeCol(r.keys.grpCode, true);
        fg1->setMergeCol(r.keys.grpName, true);
    }
    fg1->setRedraw(true);
}

void frmstockinhand::cmdReset_Click()
{
    // The controls are enabled first because Qt gives no focus to a disabled widget, and the date
    // box takes the focus at the end.
    setEnableDisable(true);
    reportDate->setDate(QDate::currentDate());
    txtStore->clear();
    lblstore->clear();
    fg1->clear();
    fg1->setRows(2);
    // An empty report also switches off ShowDETAILS, which tests for rows.
    m_report = HandReport{};
    reportDate->setFocus();
}

void frmstockinhand::setEnableDisable(bool ch)
{
    reports::parts::setEnabled({reportDate, txtStore, lblstore, cmdShow, Frame1}, ch);
}

// Opens the item ledger from the start of the financial year that holds the report's date up to
// the end of that date. In a year that begins on 1 April, a report as on 10 June opens 1 April
// 00:00 to 10 June 23:59:59.
void frmstockinhand::ShowDETAILS()
{
    const int row = fg1->row();
    // After a reset the grid still has a blank row 1 that passes the row test, so the report
    // itself must be seen to have rows before its column keys are used.
    if (row < 1 || row >= fg1->rows() || m_report.rows.isEmpty())
        return;
    // The code's column is taken from the report's keys rather than fixed here. Rows without a
    // code have no ledger to open.
    const QString code = fg1->textMatrix(row, m_report.keys.iCode).trimmed();
    if (code.isEmpty())
        return;
    const QDate asOn = m_report.params.asOn;
    QDateTime from;
    // Finding the year can raise vb::Error; the message is shown and no ledger is opened.
    try {
        from = vqCOMMON::getFinYearStart(vqCOMMON::getFinYearNo(QDateTime(asOn, QTime(0, 0))));
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
        return;
    }
    first::openItemLedger(code, txtStore->text(), QString(), QDateTime(from.date(), QTime(0, 0)),
                          QDateTime(asOn, QTime(23, 59, 59)));
}

void frmstockinhand::printreport(QVector<short>& args)
{
    GenReport(args.isEmpty() ? 3 : args[0]);
}

// The widths are read from the panel at each call, so a changed width takes effect at the next
// print without running the report again.
void frmstockinhand::GenReport(int calltype)
{
    HandPrintWidths w;
    const auto n = widthColumns;
    w.code = n(zucode);
    w.name = n(zuname);
    w.clbal = n(zuclbal);
    w.erate = n(zuerate);
    w.valuation = n(zuvaluation);
    w.grpName = n(zugrpname);
    printStockInHand(calltype, m_report, w, storeName(txtStore->text()));
}

bool frmstockinhand::formKeyDown(QKeyEvent* event)
{
    // The base window sees the key only when closeOrPanelKey has not handled it.
    return closeOrPanelKey(this, event, adjustWidthframe) || reports::ReportWindow::formKeyDown(event);
}
