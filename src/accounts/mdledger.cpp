/*
 * Sums an account's ledger by month or day, or lists weekly amounts, in one grid, from which a
 * period's ledger or a chart can be opened. Months and days come from a record set given by the
 * opener or, without one, from a grouped query; both ways carry each closing balance into the next
 * opening. The opener sets the fields before the window is first shown, because firstShown() loads
 * only once. load() keeps the periods for the chart and writes their dates into the last two
 * columns, where the double click reads them.
 */
#include "accounts/mdledger.h"

#include "accounts/fgraph.h"
#include "accounts/openers.h"
#include "accounts/weeklyledger.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/dialect.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "session/launchers.h"

#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace cmnform {

namespace {

// flexAlignLeftTop 0, flexAlignRightTop 6.
constexpr int kLeftTop = 0;
constexpr int kRightTop = 6;

} // namespace

// The length of the key decides: "202404" gives the name of month 4 and 2024, and "20240415" puts
// 15 in front of that.
QString periodCaption(const QString& key)
{
    const int month = key.mid(4, 2).toInt();
    QString caption = monthName(month);
    caption += QLatin1Char(' ') + key.left(4);
    if (key.trimmed().size() > 6)
        caption = key.mid(6, 2) + QLatin1Char(' ') + caption;
    return caption;
}

// Goes through the entries once and starts a new period whenever the key changes. The rows must
// therefore be in date order, or one month would come out as several periods. A closed or empty
// record set gives an empty list.
QList<LedgerPeriod> ledgerPeriods(db::Recordset& rs, bool monthly, double openingBalance)
{
    QList<LedgerPeriod> out;
    if (!rs.isOpen() || rs.recordCount() == 0)
        return out;
    const QString format = monthly ? QStringLiteral("yyyyMM") : QStringLiteral("yyyyMMdd");
    const int dateCol = rs.fieldIndex(QStringLiteral("vdate"));
    const int amtCol = rs.fieldIndex(QStringLiteral("amt"));
    const int sideCol = rs.fieldIndex(QStringLiteral("drcr"));
    auto keyOf = [&] { return common::toDate(rs.value(dateCol), common::zeroDate()).date().toString(format); };
    double running = openingBalance;
    rs.moveFirst();
    while (!rs.eof()) {
        LedgerPeriod p;
        p.key = keyOf();
        p.opening = running;
        // The end is tested first, since keyOf() reads the current row and past the last one there
        // is none.
        while (!rs.eof() && keyOf() == p.key) {
            const double amt = common::toDouble(rs.value(amtCol));
            // Any side other than exactly "D" is added to the credits.
            if (common::toText(rs.value(sideCol)) == QLatin1String("D"))
                p.debit += amt;
            else
                p.credit += amt;
            rs.moveNext();
        }
        // An opening of 100 with debits of 50 and credits of 30 closes at 120, which is the next
        // period's opening.
        p.closing = running + p.debit - p.credit;
        p.caption = periodCaption(p.key);
        // A monthly key has no day, so "01" is added to make it a full date: "202402" is read as
        // 20240201.
        const QDate first = QDate::fromString(p.key + (monthly ? QStringLiteral("01") : QString()),
                                              QStringLiteral("yyyyMMdd"));
        p.from = first;
        // One month on and one day back gives the last day whatever the month's length: from 1
        // February 2024 to 1 March and back to 29 February.
        p.to = monthly ? first.addMonths(1).addDays(-1) : first;
        running = p.closing;
        out << p;
    }
    return out;
}

// Gives the same kind of list as ledgerPeriods(), but the database does the sums and returns one
// row for each period. Periods without entries have no row in either list.
QList<LedgerPeriod> ledgerPeriodsOf(const QString& acode, const QDate& from, const QDate& to,
                                    const TypeFilter& types, bool monthly, double openingBalance)
{
    const QString y = common::sqlDatePart(QStringLiteral("year"), QStringLiteral("vdate"));
    const QString m = common::sqlDatePart(QStringLiteral("month"), QStringLiteral("vdate"));
    // A monthly query still selects a day, always 1, so the sums stay in columns 3 and 4 and the
    // sort by three columns holds. It is left out of the grouping below.
    const QString d = monthly ? QStringLiteral("1") : common::sqlDatePart(QStringLiteral("day"), QStringLiteral("vdate"));
    QString sql = QStringLiteral("select ") + y + QStringLiteral(" as y, ") + m + QStringLiteral(" as m, ") + d
                  + QStringLiteral(" as d, sum(") + common::sqlIif(QStringLiteral("drcr='D'"), QStringLiteral("amt"),
                                                                   QStringLiteral("0"))
                  + QStringLiteral("), sum(") + common::sqlIif(QStringLiteral("drcr='D'"), QStringLiteral("0"),
                                                               common::sqlIsNull(QStringLiteral("amt"), QStringLiteral("0")))
                  + QStringLiteral(") from accounts where acode = ? and vdate >= ? and vdate < ?");
    if (types.narrowed)
        sql += QStringLiteral(" and ") + types.condition();
    sql += QStringLiteral(" group by ") + y + QStringLiteral(", ") + m + (monthly ? QString() : QStringLiteral(", ") + d)
           + QStringLiteral(" order by 1, 2, 3");
    // The end is the midnight after the last day, not included: a period to 31 March takes all
    // before 1 April, so entries with a time on the 31st still count.
    db::Recordset rs = gDbConnection->openRecordset(
        sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
        {acode, QDateTime(from, QTime(0, 0)), QDateTime(to.addDays(1), QTime(0, 0))});
    QList<LedgerPeriod> out;
    double running = openingBalance;
    for (; !rs.eof(); rs.moveNext()) {
        LedgerPeriod p;
        const QDate first(rs.value(0).toInt(), rs.value(1).toInt(), monthly ? 1 : rs.value(2).toInt());
        p.key = first.toString(monthly ? QStringLiteral("yyyyMM") : QStringLiteral("yyyyMMdd"));
        p.caption = periodCaption(p.key);
        p.opening = running;
        p.debit = common::toDouble(rs.value(3));
        p.credit = common::toDouble(rs.value(4));
        p.closing = running + p.debit - p.credit;
        p.from = first;
        p.to = monthly ? first.addMonths(1).addDays(-1) : first;
        running = p.closing;
        out << p;
    }
    return out;
}

// Builds only the controls; the figures wait for load(), since the opener fills in the fields
// after this.
mdledger::mdledger(QWidget* parent) : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("mdledger"));
    setWindowTitle(QStringLiteral("Ledger"));
    pgrid = addGrid("pgrid");
    sgraph = addCommand("sgraph", QStringLiteral("Show Graph"));
    Exit = addExit("Exit", QStringLiteral("Exit"));
    // The title and the column heads over the grid, the commands under it.
    QVBoxLayout* lay = reportLayout();
    // The grid is taken out and put back at the top with all the spare height. The title and then
    // the heads are inserted above it, which gives title, heads, grid.
    lay->removeWidget(pgrid);
    lay->insertWidget(0, pgrid, 1);
    Label1 = new QLabel(QStringLiteral("          Monthly     Ledger"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lay->insertWidget(0, Label1);
    auto* heads = new QHBoxLayout;
    // loadWeeks() finds these labels by their object names, so a name changed here must be changed
    // there too.
    const char* const labels[][2] = {{"Label2", "       MONTH"},
                                     {"Label6", "OPENING BALANCE"},
                                     {"Label4", "      DEBIT"},
                                     {"Label5", "       CREDIT"},
                                     {"Label3", "CLOSING BALANCE"}};
    for (const auto& l : labels) {
        auto* w = new QLabel(QString::fromLatin1(l[1]), this);
        w->setObjectName(QString::fromLatin1(l[0]));
        heads->addWidget(w);
    }
    lay->insertLayout(1, heads);
    connect(pgrid, &ui::FlexGrid::DblClick, this, [this] { pgrid_DblClick(); });
    connect(sgraph, &QPushButton::clicked, this, [this] { sgraph_Click(); });
    // Its opener or the session's frame owns it.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

// Leaves a header row and one empty row; load() and loadWeeks() add their data from row 2 on.
void mdledger::pgridload()
{
    if (pgrid->rows() > 1)
        pgrid->clear();
    pgrid->setRows(2);
    pgrid->setFixedCols(1);
    pgrid->setCols(7);
    for (int c = 0; c <= 4; ++c) {
        pgrid->setRowCol(0, c);
        pgrid->setCellFontBold(true);
        pgrid->setCellAlignment(c == 0 ? kLeftTop : kRightTop);
    }
    const int widths[] = {1800, 1900, 1600, 1600, 2000, 2000, 2000};
    for (int c = 0; c < 7; ++c)
        pgrid->setColWidth(c, widths[c]);
}

void mdledger::load()
{
    m_loaded = true;
    pgridload();
    if (weekly) {
        loadWeeks();
        return;
    }
    Label1->setText(monthly ? QStringLiteral("Monthly Ledger") : daily ? QStringLiteral("Daily Ledger") : QString());
    // An opener's record set comes before the query. With no account either, the closed record set
    // gives an empty list and the grid stays without periods.
    m_periods = Rs.isOpen() || ACCNO.isEmpty() ? ledgerPeriods(Rs, monthly, OpenBAL)
                                               : ledgerPeriodsOf(ACCNO, fDate, tDate, types, monthly, OpenBAL);
    // Raised before each use, so the first period goes to row 2, the lowest row that
    // pgrid_DblClick() accepts.
    int row = 1;
    for (const LedgerPeriod& p : m_periods) {
        ++row;
        if (pgrid->rows() <= row)
            pgrid->setRows(row + 1);
        pgrid->setTextMatrix(row, 0, p.caption);
        pgrid->setTextMatrix(row, 1, common::plainNumber(p.opening));
        pgrid->setTextMatrix(row, 2, common::plainNumber(p.debit));
        pgrid->setTextMatrix(row, 3, common::plainNumber(p.credit));
        pgrid->setTextMatrix(row, 4, common::plainNumber(p.closing));
        // The double click reads these two cells back as dates. A daily row holds its caption in
        // both, so the caption must stay a text that common::toDate() can read.
        pgrid->setTextMatrix(row, 5, monthly ? ledgerDateText(p.from) : p.caption);
        pgrid->setTextMatrix(row, 6, monthly ? ledgerDateText(p.to) : p.caption);
    }
}

// Takes its rows from the opener's record set alone; there is no query to fall back on. m_periods
// is not filled here, so a window loaded by weeks has nothing to chart.
void mdledger::loadWeeks()
{
    // Week rows have a caption and an amount, no dates: they open nothing.
    for (const char* name : {"Label6", "Label4", "Label5", "Label3"})
        if (auto* l = findChild<QLabel*>(QString::fromLatin1(name)))
            l->hide();
    if (!Rs.isOpen() || Rs.recordCount() == 0)
        return;
    int row = 1;
    for (Rs.moveFirst(); !Rs.eof(); Rs.moveNext()) {
        ++row;
        if (pgrid->rows() <= row)
            pgrid->setRows(row + 1);
        // Only the first two columns are filled. The empty third one is what makes
        // pgrid_DblClick() pass over these rows.
        pgrid->setTextMatrix(row, 0, common::toText(Rs.value(QStringLiteral("wtype"))));
        pgrid->setTextMatrix(row, 1, common::plainNumber(common::toDouble(Rs.value(QStringLiteral("amt")))));
    }
}

// An opener may have called load() already; the flag keeps the first showing from reading it all
// again.
void mdledger::firstShown()
{
    if (!m_loaded)
        load();
}

// Opens the ledger for the dates of the row under the cursor, with the same account and type
// filter, so its lines are those behind the row's sums.
void mdledger::pgrid_DblClick()
{
    const int row = pgrid->row();
    // Leaves out the header, the empty row below it, and rows without a debit text, such as weeks.
    if (row < 2 || row >= pgrid->rows() || pgrid->textMatrix(row, 2).isEmpty())
        return;
    const QDate from = common::toDate(pgrid->textMatrix(row, 5), common::zeroDate()).date();
    const QDate to = common::toDate(pgrid->textMatrix(row, 6), common::zeroDate()).date();
    LedgerParams p;
    p.account = ACCNO;
    p.from = from;
    p.to = to;
    p.types = types;
    p.active = active;
    p.caption = cCap + ACCNO;
    showAccountLedger(p);
}

void mdledger::sgraph_Click()
{
    // The chart shows this window's own periods: their closing balances.
    if (m_periods.isEmpty())
        return;
    auto* g = new fgraph(nullptr);
    // The field is text here, not a date, because the points are labelled with the period
    // captions, and a month has no single day.
    g->Rs.appendField(QStringLiteral("vdate"), db::FieldType::VarChar, 30);
    g->Rs.appendField(QStringLiteral("amt"), db::FieldType::Double);
    g->Rs.openInMemory();
    for (const LedgerPeriod& p : m_periods) {
        g->Rs.addNew();
        g->Rs.setValue(QStringLiteral("vdate"), p.caption);
        g->Rs.setValue(QStringLiteral("amt"), p.closing);
        g->Rs.update();
    }
    g->varxaxis = QStringLiteral("vdate");
    g->varyaxis = QStringLiteral("amt");
    g->ccount = g->Rs.recordCount();
    g->vcharttype = 3;
    session::showScreen(g);
}

// Adds no keys of its own; the handler shared with other windows decides, and its answer is passed
// back.
bool mdledger::formKeyDown(QKeyEvent* e)
{
    return common::readingWindowKey(this, e);
}

} // namespace cmnform
