/*
 * Shows one party's outstanding bills in a grid and prints those still open through a session work
 * table. showOutstandingBills hands the window its party before showing it, because the first show
 * runs load, which queries with ACCNO. load fills the grid from outstandingBills, and writeRows
 * then copies the open bills out of the grid's cells, not the bill list, into the table named by
 * ttable. prvoutrep builds that table afresh before each print, unless multent is set, when the
 * table is used as it stands.
 */
#include "accounts/reports/outshow.h"

#include "accounts/reports/outstanding.h"
#include "accounts/reports/trialgrid.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "reports/PrintReport.h"
#include "session/launchers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

namespace cmnform {

namespace {
// Up to 15 significant digits, without trailing zeros or digit grouping: 1250.50 gives "1250.5".
// writeRows turns the cell text back into a number, so it has to stay plain.
QString plainNumberText(double v)
{
    return QString::number(v, 'g', 15);
}
} // namespace

outshow::outshow(QWidget* parent) : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("outshow"));
    setWindowTitle(QStringLiteral("Outstanding report "));
    setReadingKeys(true);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Out standings for Account no: "), this));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    top->addWidget(Label2, 1);
    MSHFlexGrid1 = addGrid("MSHFlexGrid1");
    prntcomm = addCommand("prntcomm", QStringLiteral("&Print"));
    prevcomm = addCommand("prevcomm", QStringLiteral("Pre&view"));
    exitbutt = addExit("exitbutt", QStringLiteral("E&xit"));
    // The grid first, its commands under it.
    QVBoxLayout* lay = reportLayout();
    // The heading goes in at position 0; the grid is taken out and put back at 1 with a stretch of
    // 1, so it gets the spare height and the commands end up below it.
    lay->insertLayout(0, top);
    lay->removeWidget(MSHFlexGrid1);
    lay->insertWidget(1, MSHFlexGrid1, 1);
    // Wide enough for every column of the grid, a vertical scroll bar
    // beside them; a smaller screen makes it smaller.
    mshflexgridLoad();
    int columns = 0;
    for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
        columns += ui::FlexGrid::twipsToPixels(MSHFlexGrid1->colWidth(c));
    const QMargins m = lay->contentsMargins();
    // The grid and the table view inside it each have a frame on the left and on the right, hence
    // the doubling.
    const int frames = 2 * (MSHFlexGrid1->frameWidth() + MSHFlexGrid1->view()->frameWidth());
    resize(columns + frames + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + m.left() + m.right() + 4, 480);
    connect(prntcomm, &QPushButton::clicked, this, [this] { prvoutrep(false); });
    connect(prevcomm, &QPushButton::clicked, this, [this] { prvoutrep(true); });
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] {
        // Columns 7 and 6 are where showoutreport puts the bill's tc and vcode; both are needed to
        // open its document.
        const int r = MSHFlexGrid1->row();
        first::openLedgerDocument(MSHFlexGrid1->textMatrix(r, 7), MSHFlexGrid1->textMatrix(r, 6));
    });
}

void outshow::setParams(const OutstandingParams& params)
{
    ACCNO = params.account;
    paddress = params.address;
    finanstartdate = params.yearStart;
}

outshow* showOutstandingBills(const OutstandingParams& params)
{
    // The cast gives null when no screen was created or it is not an outshow; nothing is shown
    // then and the caller receives null.
    auto* w = qobject_cast<outshow*>(session::createScreen(QStringLiteral("outshow")));
    if (!w)
        return nullptr;
    w->setParams(params);
    session::showScreen(w);
    return w;
}

void outshow::load()
{
    mshflexgridLoad();
    showoutreport();
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select name from CLIENT where code=?"),
                                                    db::CursorType::Static, db::LockType::ReadOnly, {ACCNO});
    if (!rs.eof()) {
        cname = common::toText(rs.value(0));
        Label2->setText(cname + QStringLiteral("(") + ACCNO.trimmed() + QStringLiteral(")"));
    } else {
        // An account that is not in CLIENT still gets its window: the name becomes one blank and
        // the label shows the code alone, as " (A01)".
        cname = QStringLiteral(" ");
        Label2->setText(QStringLiteral(" (") + ACCNO.trimmed() + QStringLiteral(")"));
    }
    // With VIEWREPORT false the grid has still been filled; just the window is hidden again.
    if (!VIEWREPORT)
        hide();
}

void outshow::mshflexgridLoad()
{
    using reports::reportColumn;
    // Other methods address these columns by number, so a change of order must be carried into
    // showoutreport, writeRows and the double-click handler. Credit has width 0 and no bill is
    // written to it, but it keeps Balance at index 3.
    setColumns({reportColumn(QStringLiteral("Date"), 1200), reportColumn(QStringLiteral("Debit"), 1500),
                reportColumn(QStringLiteral("Credit"), 0), reportColumn(QStringLiteral("Balance"), 1500),
                reportColumn(QStringLiteral("Particular"), 3000), reportColumn(QStringLiteral("Narration"), 3000),
                reportColumn(QStringLiteral("vcode"), 200), reportColumn(QStringLiteral("TC"), 100),
                reportColumn(QStringLiteral("BILLNO"), 2000)});
    MSHFlexGrid1->setRow(0);
}

void outshow::showoutreport()
{
    const QList<OutstandingBill> bills = outstandingBills(ACCNO);
    m_positive = !bills.isEmpty();
    // Bills start at row 2, below the headings in row 0 and a row left blank; writeRows starts
    // reading at the same row. The grid grows by one row whenever a bill finds no room.
    int r = 2;
    for (const OutstandingBill& b : bills) {
        if (r >= MSHFlexGrid1->rows())
            MSHFlexGrid1->setRows(r + 1);
        MSHFlexGrid1->setTextMatrix(r, 0, b.date.toString(QStringLiteral("dd/MM/yyyy")));
        MSHFlexGrid1->setTextMatrix(r, 1, plainNumberText(b.amount));
        MSHFlexGrid1->setTextMatrix(r, 8, b.billno);
        if (!b.particular.trimmed().isEmpty())
            MSHFlexGrid1->setTextMatrix(r, 4, b.particular);
        MSHFlexGrid1->setTextMatrix(r, 7, b.tc);
        MSHFlexGrid1->setTextMatrix(r, 6, b.vcode);
        if (!b.narration.isEmpty())
            MSHFlexGrid1->setTextMatrix(r, 5, b.narration);
        MSHFlexGrid1->setTextMatrix(r, 3, plainNumberText(b.balance));
        ++r;
    }
    // With multent set, ttable is not replaced here, so the rows below are added to the table it
    // already names.
    if (!multent)
        outtab();
    writeRows();
}

// Puts a new name into ttable on each call, so it has to run before writeRows, which builds its
// insert from that name.
void outshow::outtab()
{
    // The table belongs to this session and has a name no other load took.
    ttable = uniqueTempName(QStringLiteral("outfrm"));
    common::createSessionTable(outstandingTableColumns(), ttable);
    gDbConnection->execute(QStringLiteral("delete  from  ") + ttable);
}

void outshow::writeRows()
{
    // Set by showoutreport; without bills the work table stays empty and prvoutrep reports that no
    // data was found.
    if (!m_positive)
        return;
    const QDate start = finanstartdate;
    const QString sql = QStringLiteral("insert into ") + ttable
                        + QStringLiteral(" (odate, addr, narr, Pnarr, code, name, debit, balance, vcode) "
                                         "values (?,?,?,?,?,?,?,?,?)");
    bool first = true;
    for (int g = 2; g < MSHFlexGrid1->rows(); ++g) {
        // Bills fully paid stay visible in the grid but do not reach the report.
        if (common::toDouble(MSHFlexGrid1->textMatrix(g, 3)) <= 0)
            continue;
        const QDate billDate = QDate::fromString(MSHFlexGrid1->textMatrix(g, 0).trimmed(), QStringLiteral("dd/MM/yyyy"));
        // The later of the year start and the bill date: with a start of 01/04/2024, a bill of
        // 15/02/2024 is written as 01/04/2024 and one of 10/05/2024 keeps its date. A null start
        // leaves each date alone.
        const QDate odate = start.isValid() && start > billDate ? start : billDate;
        // Just the first row written carries the address, the others null. The last value is grid
        // column 8, the bill number, which goes into the table's vcode.
        gDbConnection->execute(sql, {QDateTime(odate, QTime(0, 0)), first ? QVariant(paddress) : QVariant(),
                                     MSHFlexGrid1->textMatrix(g, 5), MSHFlexGrid1->textMatrix(g, 4), ACCNO, cname,
                                     common::toDouble(MSHFlexGrid1->textMatrix(g, 1)),
                                     common::toDouble(MSHFlexGrid1->textMatrix(g, 3)), MSHFlexGrid1->textMatrix(g, 8)});
        first = false;
    }
}

void outshow::prvoutrep(bool prev)
{
    // The report drops its table when done: a later print makes it again.
    if (!multent) {
        outtab();
        writeRows();
    }
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from ") + ttable, db::CursorType::Static,
                                                    db::LockType::ReadOnly);
    // Reached when there are no bills as well as when every bill is settled, since writeRows skips
    // both.
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral(" Sorry!!!!  No Data Found "));
        return;
    }
    rs.moveFirst();
    reports::ColumnList cols;
    reports::PrintColumnOptions plain;
    plain.grpfl = QStringLiteral("name");
    // Copied after grpfl is set, so the amount columns keep the grouping by name and add a total
    // to it.
    reports::PrintColumnOptions amount = plain;
    amount.total = true;
    common::addPrintColumn(cols, QStringLiteral("Date"), QStringLiteral("odate"), 12, plain);
    common::addPrintColumn(cols, QStringLiteral("Debit"), QStringLiteral("debit"), 18, amount);
    common::addPrintColumn(cols, QStringLiteral("Balance"), QStringLiteral("balance"), 18, amount);
    common::addPrintColumn(cols, QStringLiteral("Particular"), QStringLiteral("pnarr"), 25, plain);
    common::addPrintColumn(cols, QStringLiteral("Narration"), QStringLiteral("narr"), 15, plain);
    common::addPrintColumn(cols, QStringLiteral("Vcode"), QStringLiteral("vcode"), 10, plain);
    reports::ReportDefinition def;
    def.repohd[0] = QStringLiteral("  Outstanding Report ");
    // A table made by outtab is handed over to be dropped after the report; with multent the name
    // is left empty, so the shared table is kept.
    def.DELTABNAME = multent ? QString() : ttable;
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    def.startPage = 1;
    common::printReportDos(cols, rs, def, prev);
}

} // namespace cmnform
