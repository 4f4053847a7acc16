/*
 * Shows the balance of each ledger group as on a date, and charts and prints it. loadTrial sums
 * the balances on a separate link and fills a sorted work table, from which refreshform writes the
 * grid and graphClick builds a chart. The sort order and direction live in m_params: a double
 * click changes them and the next loadTrial applies them. The text print reads the finished grid,
 * so it depends on a refresh having run, while the other print modes go through printTrial.
 */
#include "accounts/reports/grpledger.h"

#include "accounts/fgraph.h"
#include "accounts/ledger.h"
#include "accounts/openers.h"
#include "accounts/reports/trialgrid.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "reports/LongReport.h"
#include "reports/PagePrinter.h"
#include "reports/PrintReport.h"
#include "reports/printclass.h"
#include "session/launchers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cmnform {

namespace {
// One width per grid column, in the order code, name, debit, credit, subgroup. The cell indexes 0
// to 4 used below follow the same order.
const int kGroupWidths[5] = {1500, 3800, 2000, 2000, 1500};

QString orderColumn(GroupTrialOrder order)
{
    switch (order) {
    case GroupTrialOrder::Code: return QStringLiteral("CODE");
    case GroupTrialOrder::Balance: return QStringLiteral("BALANCE");
    case GroupTrialOrder::SubGroup: return QStringLiteral("GRP");
    case GroupTrialOrder::Name: break;
    }
    // Name leaves the switch by break, so a value outside the enum also ends in a valid sort
    // column.
    return QStringLiteral("NAME");
}
} // namespace

grpledger::grpledger(QWidget* parent)
    : TrialWindow(parent, kGroupWidths, QStringLiteral("Automaticalliy Refresh this form"))
{
    setObjectName(QStringLiteral("grpledger"));
    setWindowTitle(QStringLiteral("GroupWise  Trial"));
    Command1 = addCommand("Command1", QStringLiteral("Show &Graph"));
    reportLayout();
    resetGrid();
    // Room for the five columns and the totals under them.
    resize(800, 560);
    connect(Command1, &QPushButton::clicked, this, [this] { graphClick(); });
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& k) { gridKeyPress(k); });
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] { gridDblClick(); });
}

grpledger::~grpledger() = default;

void grpledger::firstShown()
{
    setWindowTitle(m_params.caption.trimmed().isEmpty() ? QStringLiteral("Group Wise Trial Balance")
                                                        : m_params.caption);
    CHKREFRESHFORM->setChecked(m_params.autoRefresh);
    refreshform();
    MSHFlexGrid1->setFocus();
}

// Works in two steps: the sums go into a local hash on the separate link, then the work table is
// filled from it and rs is handed back for reading. When the first step fails the table is not
// touched and rs stays as the caller passed it, so callers test the result before using rs.
bool grpledger::loadTrial(db::Recordset& rs)
{
    const bool showZero = Check1->isChecked();
    // Without a valid date on the form, openEndDate stands in for it.
    const QDate date = asOn().isValid() ? asOn() : openEndDate();
    // The balances may take long over a large ledger: they are summed on a
    // link of their own, with progress and Cancel; the session's work table
    // is filled on its own link.
    QHash<QString, double> balances;
    // balances is captured by reference and read right after the call, so the work must be
    // finished when runReportAside returns. The date is captured by value.
    if (!reports::runReportAside(windowTitle(), [&balances, date](db::Connection& link) {
            balances = groupTrialBalances(date, QString(), &link);
        }))
        return false;
    fillGroupTrialTable(rs, balances, grp, date, showZero, orderColumn(m_params.order),
                        m_params.descending ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    return true;
}

void grpledger::refreshform()
{
    // A failed load does not return early: the grid is still reset and endRefresh still runs. An
    // early return added in between would leave the refresh begun here open.
    beginRefresh();
    db::Recordset rs;
    const bool loaded = loadTrial(rs);
    resetGrid();
    if (loaded && rs.recordCount() > 0) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // The group goes into the present last row, and a new row is added below it before the
            // cells are written. With 2 rows, r is 1 and the grid grows to 3, so the next group
            // lands in row 2 and one spare row remains at the end.
            const int r = MSHFlexGrid1->rows() - 1;
            MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
            MSHFlexGrid1->setTextMatrix(r, 0, common::toText(rs.value(QStringLiteral("code"))));
            MSHFlexGrid1->setTextMatrix(r, 1, common::toText(rs.value(QStringLiteral("name"))));
            writeTrialSides(*MSHFlexGrid1, r, common::toDouble(rs.value(QStringLiteral("balance"))), true);
            MSHFlexGrid1->setTextMatrix(r, 4, common::toText(rs.value(QStringLiteral("grp"))));
        }
        showGridTotals();
    }
    // Row 1 is where a double click picks the sort order, so a grid of more than 3 rows starts
    // with the cursor on row 2.
    MSHFlexGrid1->setRowCol(MSHFlexGrid1->rows() > 3 ? 2 : 1, 0);
    endRefresh();
}

void grpledger::gridKeyPress(int& keyAscii)
{
    if (keyAscii != 13)
        return;
    // The key arrives by reference; setting it to 0 tells the grid that Enter has been used up.
    keyAscii = 0;
    const int r = MSHFlexGrid1->row();
    TrialParams p;
    // Code and subgroup are read back from the grid text, so columns 0 and 4 must keep holding
    // them. The other parameters keep their defaults.
    p.group = MSHFlexGrid1->textMatrix(r, 0);
    p.subGroup = MSHFlexGrid1->textMatrix(r, 4);
    showTrialBalance(p);
}

void grpledger::gridDblClick()
{
    const int r = MSHFlexGrid1->row();
    // A double click outside row 1 opens the group of that row as on the shown date; in row 1 the
    // column chooses the sort order.
    if (r != 1) {
        showGroupList(MSHFlexGrid1->textMatrix(r, 0), asOn(), m_params.activeOnly);
        return;
    }
    // Indexed by grid column. Debit and Credit are two sides of one balance, so columns 2 and 3
    // share an order, and qBound keeps the index within the five entries.
    static const GroupTrialOrder kOrders[] = {GroupTrialOrder::Code, GroupTrialOrder::Name, GroupTrialOrder::Balance,
                                              GroupTrialOrder::Balance, GroupTrialOrder::SubGroup};
    const GroupTrialOrder chosen = kOrders[qBound(0, MSHFlexGrid1->col(), 4)];
    // The new order applies at the next refresh.
    if (m_sorted && chosen == m_lastSort) {
        // A repeated choice flips the direction and another column starts ascending again. Name,
        // Name, Code gives ascending, descending, ascending. m_sorted keeps the very first choice
        // of Name from counting as a repeat, since m_lastSort starts as Name.
        m_params.descending = !m_params.descending;
    } else {
        m_params.descending = false;
        m_lastSort = chosen;
        m_sorted = true;
    }
    m_params.order = chosen;
}

void grpledger::graphClick()
{
    // The chart reads the balances anew instead of taking the grid, so it follows the date, the
    // zero setting and the sort order as they are now.
    db::Recordset rs;
    if (!loadTrial(rs) || rs.recordCount() == 0)
        return;
    auto* g = new fgraph(nullptr);
    // The rows are copied into the graph's own in-memory recordset, because rs ends with this
    // method while the graph window stays open. The fields must be defined before openInMemory.
    g->Rs.appendField(QStringLiteral("name"), db::FieldType::VarChar, 50);
    g->Rs.appendField(QStringLiteral("balance"), db::FieldType::Double);
    g->Rs.openInMemory();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        g->Rs.addNew();
        g->Rs.setValue(QStringLiteral("name"), common::toText(rs.value(QStringLiteral("name"))));
        g->Rs.setValue(QStringLiteral("balance"), common::toDouble(rs.value(QStringLiteral("balance"))));
        g->Rs.update();
    }
    g->varxaxis = QStringLiteral("name");
    g->varyaxis = QStringLiteral("balance");
    g->ccount = g->Rs.recordCount();
    g->vcharttype = 3;
    session::showScreen(g);
}

void grpledger::printreport(QVector<short>& args)
{
    // No arguments count as mode 1. Modes 1 and 3 use the text report, 3 with the preview window;
    // any other mode is passed on to showgrpledger.
    const int mode = args.isEmpty() ? 1 : args.at(0);
    // The text outputs are the window's own 72-column print.
    if (mode == 1 || mode == 3)
        showtbalance(mode == 3);
    else
        showgrpledger(mode);
}

QString grpledger::printTitle() const
{
    return QStringLiteral("Group Wise Trial Balance As On ") + asOnPrintText();
}

bool grpledger::showtbalance(bool prev)
{
    using common::padL;
    using common::padR;
    std::unique_ptr<reports::PagePrinter> pp;
    try {
        if (prev)
            pp = reports::createReportWindow();
        // The text printer serves a plain print and also a preview for which no report window was
        // created.
        if (!pp)
            pp = std::make_unique<reports::printclass>();
        pp->PRINHEADER = true;
        // The columns add up to the rule: 10 + 1 + 25 + 1 + 17 + 1 + 17 = 72. The total line
        // centres its label over the first 37, which are 10 + 1 + 25 + 1, so the sums stand under
        // their columns.
        const QString rule(72, QLatin1Char('-'));
        pp->setrepheader({printTitle(), rule,
                          padL(QStringLiteral("ACCOUNT"), 10) + QLatin1Char(' ') + padL(QStringLiteral("NAME"), 25)
                              + QLatin1Char(' ') + padR(QStringLiteral("Debit"), 17) + QLatin1Char(' ')
                              + padR(QStringLiteral("Credit"), 17),
                          rule});
        if (!pp->startReport())
            return false;
        const ui::FlexGrid& g = *MSHFlexGrid1;
        for (int r = 1; r < g.rows(); ++r)
            pp->printline(padL(g.textMatrix(r, 0), 10) + QLatin1Char(' ') + padL(g.textMatrix(r, 1), 25)
                          + QLatin1Char(' ') + padR(g.textMatrix(r, 2), 17) + QLatin1Char(' ')
                          + padR(g.textMatrix(r, 3), 17));
        pp->printline(QString());
        pp->printline(common::padC(QStringLiteral("Total "), 37) + padR(dtotal->text(), 17) + QLatin1Char(' ')
                      + padR(ctotal->text(), 17));
        pp->endrepo();
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 1, QStringLiteral("Inside Print Ledger"), false);
        ui::dialogs().msgBox(QStringLiteral("Error while printing , pls try again") + e.description());
        return false;
    }
    // The report window stays on screen for the user and closes itself.
    if (auto* window = dynamic_cast<QWidget*>(pp.get())) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        // Ownership passes to Qt's delete on close; without the release, pp would destroy the
        // window on return. A printer that is not a widget stays in pp and is destroyed here.
        pp.release();
    }
    return true;
}

void grpledger::showgrpledger(int calltype)
{
    reports::ReportDefinition def;
    def.repohd[0] = printTitle();
    printTrial(QStringLiteral("tmpgledger"), calltype, def);
}

} // namespace cmnform
