/*
 * Lists ledger accounts with their closing balances as on a date and lets the user sort, search,
 * print and open an account's ledger. setParams stores the choices, and firstShown puts them into
 * the controls before the first refreshform reads them. A sort by double-click just changes
 * m_params and refreshes again, so the ordering is done by the query and not in the grid. The
 * totals m_dtot and m_ctot are shared by the net figure on screen and the printed footer. Typed
 * searches work on the grid's current column and keep their text in srchstr.
 */
#include "accounts/reports/tbalance.h"

#include "accounts/ledger.h"
#include "accounts/openers.h"
#include "accounts/reports/trialgrid.h"
#include "common/globals.h"
#include "controls/formservices.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "reports/LongReport.h"
#include "reports/PrintReport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace cmnform {

namespace {
const QColor kHighlight(249, 187, 119);
const int kTrialWidths[5] = {1500, 3800, 1950, 1950, 1950};

// Name has no return of its own: it leaves the switch and shares the final return, which also
// serves as the fallback.
QString orderColumn(TrialOrder order)
{
    switch (order) {
    case TrialOrder::Code: return QStringLiteral("ACODE");
    case TrialOrder::Group: return QStringLiteral("GRP");
    case TrialOrder::Name: break;
    }
    return QStringLiteral("NAME");
}

// The chosen accounts as the statement's list of quoted codes.
QString codeList(const QStringList& accounts)
{
    QStringList quoted;
    for (const QString& code : accounts)
        quoted << QLatin1Char('\'') + common::sqlEscape(code) + QLatin1Char('\'');
    return quoted.join(QLatin1Char(','));
}
} // namespace

tbalance::tbalance(QWidget* parent)
    : TrialWindow(parent, kTrialWidths, QStringLiteral("Automaticalliy Refresh balance"))
{
    setObjectName(QStringLiteral("tbalance"));
    setWindowTitle(QStringLiteral("Trial Balance"));
    setF3Search(false);   // F3 repeats the find typed on the grid
    Label5 = new QLabel(QStringLiteral("Trial Balance"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    lblSrchCol = new QLabel(QStringLiteral("Search for "), this);
    lblSrchCol->setObjectName(QStringLiteral("lblSrchCol"));
    nettotal = new QLabel(this);
    nettotal->setObjectName(QStringLiteral("nettotal"));
    footRow()->addWidget(new QLabel(QStringLiteral("Net"), this));
    footRow()->addWidget(nettotal);
    footRow()->addWidget(lblSrchCol, 1);
    footRow()->addWidget(new QLabel(QStringLiteral("F3 Repeat Last Find"), this));
    reportLayout()->insertWidget(0, Label5);
    // The grid is laid out before its signals are connected, so cell changes made here do not
    // reach enterCell or leaveCell.
    resetGrid();
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& k) { gridKeyPress(k); });
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyDown, this, [this](int& k, int) { gridKeyDown(k); });
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] { gridDblClick(); });
    connect(MSHFlexGrid1, &ui::FlexGrid::EnterCell, this, [this] { enterCell(); });
    connect(MSHFlexGrid1, &ui::FlexGrid::LeaveCell, this, [this] { leaveCell(); });
}

tbalance::~tbalance() = default;

void tbalance::setParams(const TrialParams& p)
{
    m_params = p;
    grp = p.group;
}

void tbalance::firstShown()
{
    // A caption from the parameters wins over the active-only title, and that over the plain one.
    // Label5 changes just for a caption.
    const QString title = !m_params.caption.trimmed().isEmpty() ? m_params.caption
                          : m_params.activeOnly                 ? QStringLiteral("Active Trial Balance")
                                                                : QStringLiteral("Trial Balance");
    setWindowTitle(title);
    if (!m_params.caption.trimmed().isEmpty())
        Label5->setText(m_params.caption);
    setAsOn(m_params.asOn);
    CHKREFRESHFORM->setChecked(m_params.autoRefresh);
    refreshform();
    MSHFlexGrid1->setFocus();
}

void tbalance::refreshform()
{
    beginRefresh();
    // Without a valid date in the window the balances run to openEndDate.
    const QDate date = asOn().isValid() ? asOn() : openEndDate();
    db::Recordset rs;
    // Every line up to the date is summed: on a year of vouchers that can
    // take longer than the server is given to answer.
    const bool showZero = Check1->isChecked();
    QString order = orderColumn(m_params.order);
    const QString direction = m_params.descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    const QString codes = codeList(m_params.accounts);
    // On failure the method leaves before resetGrid, so the previous list stays on screen;
    // endRefresh still has to be called to match beginRefresh.
    if (!reports::runReportAside(windowTitle(), [&](db::Connection& link) {
            openTrialBalanceRecordset(rs, date, showZero, grp, m_params.subGroup, order, direction, codes, QString(),
                                      &link);
        })) {
        endRefresh();
        return;
    }
    resetGrid();
    if (rs.recordCount() > 0) {
        // Three rows more than accounts: headings in row 0, the sort row 1 and a blank last row.
        // Ten accounts make 13 rows, filled from 2 to 11.
        MSHFlexGrid1->setRows(rs.recordCount() + 3);
        int r = 2;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
            MSHFlexGrid1->setTextMatrix(r, 0, common::toText(rs.value(QStringLiteral("acode"))));
            MSHFlexGrid1->setTextMatrix(r, 1, common::toText(rs.value(QStringLiteral("name"))));
            writeTrialSides(*MSHFlexGrid1, r, common::toDouble(rs.value(QStringLiteral("closbal"))), false);
            MSHFlexGrid1->setTextMatrix(r, 4, common::toText(rs.value(QStringLiteral("GRP"))));
        }
        CALCULATETOTALS();
        common::shadeGridRows(*MSHFlexGrid1, false);
    }
    // The cursor moves one row down: onto the first account.
    MSHFlexGrid1->setRowCol(MSHFlexGrid1->rows() > 2 ? 2 : 1, 0);
    endRefresh();
}

void tbalance::CALCULATETOTALS()
{
    showGridTotals();
    // Totals are already rounded to the paisa, so the test is exact.
    const double diff = std::round((m_dtot - m_ctot) * 100.0) / 100.0;
    if (diff > 0.5) {
        nettotal->setText(trialAmountText(diff));
        netdiff = diff;
    }
}

void tbalance::reloadSrchstr()
{
    const int col = MSHFlexGrid1->col();
    lblSrchCol->setText(QStringLiteral("Search for ") + MSHFlexGrid1->textMatrix(0, col) + QStringLiteral("=")
                        + srchstr);
}

void tbalance::enterCell()
{
    // The typed text belongs to one column, so moving to another drops it. lastcol starts at -1,
    // which makes the first cell entered set the label as well.
    if (MSHFlexGrid1->col() != lastcol) {
        srchstr.clear();
        lastcol = MSHFlexGrid1->col();
        reloadSrchstr();
    }
    if (MSHFlexGrid1->row() >= 1)
        MSHFlexGrid1->setCellBackColor(kHighlight);
}

void tbalance::leaveCell()
{
    const int r = MSHFlexGrid1->row();
    if (r < 1 || MSHFlexGrid1->textMatrix(r, 0).isEmpty())
        return;
    // The highlight is removed by copying the colour of another cell in the same row: column 0, or
    // column 1 when column 0 itself is being left.
    const int from = MSHFlexGrid1->col() == 0 ? 1 : 0;
    MSHFlexGrid1->setCellBackColor(MSHFlexGrid1->cellBackColorAt(r, from));
}

void tbalance::gridKeyPress(int& keyAscii)
{
    // Setting the key to 0 marks it as handled here. Enter opens the ledger, Backspace shortens
    // the search without moving the cursor, and other control characters pass through unchanged.
    if (keyAscii == 13) {
        keyAscii = 0;
        openLedger(true);
        return;
    }
    if (keyAscii == 8) {
        keyAscii = 0;
        if (!srchstr.isEmpty())
            srchstr.chop(1);
        reloadSrchstr();
        return;
    }
    if (keyAscii < 32)
        return;
    // The new character is kept just when some cell matches. With "ra" typed, "m" looks for "ram"
    // from the current row on, so a row that still fits stays current; if none is found the search
    // remains "ra".
    const QString candidate = srchstr + QChar(keyAscii);
    keyAscii = 0;
    // The highlight has to come off before the search moves the current row, and is put on again
    // afterwards whether or not a match was found.
    leaveCell();
    if (findTrialText(*MSHFlexGrid1, candidate, false)) {
        srchstr = candidate;
        reloadSrchstr();
    }
    MSHFlexGrid1->setCellBackColor(kHighlight);
}

void tbalance::gridKeyDown(int& keyCode)
{
    if (keyCode != Qt::Key_F3 && keyCode != 114)
        return;
    keyCode = 0;
    leaveCell();
    // Starts below the current row, so a repeated F3 steps through the matches and comes round to
    // the top after the last one.
    if (findTrialText(*MSHFlexGrid1, srchstr, true))
        reloadSrchstr();
    MSHFlexGrid1->setCellBackColor(kHighlight);
}

void tbalance::gridDblClick()
{
    // Row 1 is the sort row; a double-click on any other row opens a ledger.
    if (MSHFlexGrid1->row() != 1) {
        openLedger(false);
        return;
    }
    // Columns without a sort of their own, such as Debit and Credit, keep the present order, so
    // clicking them can still turn its direction round.
    TrialOrder chosen = m_params.order;
    switch (MSHFlexGrid1->col()) {
    case 0: chosen = TrialOrder::Code; break;
    case 1: chosen = TrialOrder::Name; break;
    case 4: chosen = TrialOrder::Group; break;
    default: break;
    }
    // The same column again turns the order round.
    if (m_sorted && chosen == m_lastSort) {
        m_params.descending = !m_params.descending;
    } else {
        m_params.descending = false;
        m_lastSort = chosen;
        m_sorted = true;
    }
    m_params.order = chosen;
    refreshform();
}

void tbalance::openLedger(bool byEnter)
{
    const QString code = MSHFlexGrid1->textMatrix(MSHFlexGrid1->row(), 0);
    QDate to = asOn();
    // With no date in the window, Enter takes the ledger to openEndDate, while a double-click
    // takes it to the latest voucher date, or to today when there are no vouchers.
    if (!to.isValid()) {
        if (byEnter) {
            to = openEndDate();
        } else {
            const QDate latest = latestVoucherDate();
            to = latest.isValid() ? latest : QDate::currentDate();
        }
    }
    LedgerParams p;
    p.account = code;
    p.name = code;
    p.to = to;
    // The active-only choice is carried into the ledger by a double-click, not by Enter.
    p.active = byEnter ? false : m_params.activeOnly;
    p.caption = QStringLiteral("Ledger Account of ") + code;
    showAccountLedger(p);
}

void tbalance::printreport(QVector<short>& args)
{
    // The first argument is the call type; an empty list counts as 1.
    showbalance(args.isEmpty() ? 1 : args.at(0));
}

void tbalance::showbalance(int calltype)
{
    reports::ReportDefinition def;
    // Credit less debit, the reverse of CALCULATETOTALS: debits of 1500 and credits of 1200 give
    // -300 here. Rounding keeps a tiny floating-point remainder from printing a net line when the
    // sides agree.
    const double net = std::round((m_ctot - m_dtot) * 100.0) / 100.0;
    if (net != 0) {
        def.repfoot[0] = QStringLiteral("@#");
        def.repfoot[1] = common::padR(QStringLiteral("Net: "), 60) + trialAmountText(net);
    }
    const QString standard = asOn().isValid() ? QStringLiteral(" Trial Balance As On ")
                                              : QStringLiteral("  Trial Balance As On ");
    // A header from the parameters replaces just the standard wording; the date text follows
    // either one.
    def.repohd[0] = (!m_params.header.trimmed().isEmpty() ? m_params.header : standard) + asOnPrintText();
    tmptable = printTrial(QStringLiteral("tmptbal"), calltype, def);
}

} // namespace cmnform
