/*
 * Counts transactions by type for a store, a date range and a choice of users, then opens a line
 * listing for the type clicked. The summary window alternates between two states, criteria open or
 * grid shown, so the operator cannot edit the criteria while a result is on view. Control values
 * travel in parameter structs to the run routines, whose results come back as rows for the grid.
 * The listing window keeps its own copy of the parameters, loads while it is being built and
 * prints from the result it holds.
 */
#include "reports/valuation/frmTransForms.h"
#include "reports/WindowParts.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/layoutmemory.h"
#include "common/globals.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace valrep;

using namespace reports::parts;

frmtransSummary::frmtransSummary(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmtransSummary"));
    setWindowTitle(QStringLiteral("Transaction Summary report"));
    const StoreBox store = addStoreBox(this, "txtstore", "lblstore", QStringLiteral("Search form"));
    txtstore = store.code;
    lblstore = store.name;
    zuFdate = addDate("zuFdate", QStringLiteral("from Date"), QDate::currentDate());
    zuTdate = addDate("zuTdate", QStringLiteral("To"), QDate::currentDate());
    auto* users = new QGroupBox(paramStrip());
    optAllUser = named<QRadioButton>(users, "optAllUser", QStringLiteral("All User"));
    optSelectiveuser = named<QRadioButton>(users, "optSelectiveuser", QStringLiteral("Selective User"));
    cmdSelectUser = named<QPushButton>(users, "cmdSelectUser", QStringLiteral("Select User"));
    auto* ul = new QHBoxLayout(users);
    ul->addWidget(optAllUser);
    ul->addWidget(optSelectiveuser);
    ul->addWidget(cmdSelectUser);
    stripRows(this)->addRow(users);
    CmdShow = addShow("CmdShow", QStringLiteral("Show"));
    cmdClear = addReset("cmdClear", QStringLiteral("Clear"));
    fg1 = addGrid("fg1");
    holdSpareHeight(reportLayout());
    resize(640, 560);

    common::loadFormTags(this);
    // Ticked after loadFormTags, so the window opens on all users whatever that call puts in the
    // controls. setChecked does not emit clicked, hence the direct call to SelectUserenabled
    // below.
    optAllUser->setChecked(true);
    loadHeading();
    Enableddisabled(true);
    SelectUserenabled();

    connect(cmdSelectUser, &QPushButton::clicked, this, &frmtransSummary::cmdSelectUser_Click);
    connect(optAllUser, &QRadioButton::clicked, this, &frmtransSummary::SelectUserenabled);
    connect(optSelectiveuser, &QRadioButton::clicked, this, &frmtransSummary::SelectUserenabled);
    connect(fg1, &ui::FlexGrid::Click, this, &frmtransSummary::ShowTransDetrail);
}

// The third column has no caption and no width: it carries the transaction code of each row, which
// ShowTransDetrail reads back from the current line. Dropping or moving it breaks the drill-down.
void frmtransSummary::loadHeading()
{
    setColumns({gridColumn(QStringLiteral("Transaction Name"), 3000),
                gridColumn(QStringLiteral("Number Of Transaction"), 1500), gridColumn(QString(), 0)});
    fg1->setWordWrap(true);
    fg1->setRowHeight(0, 750);
}

TransSummaryParams frmtransSummary::params() const
{
    TransSummaryParams p;
    p.store = txtstore->text().trimmed();
    p.from = zuFdate->date();
    p.to = zuTdate->date();
    p.allUsers = optAllUser->isChecked();
    p.users = colluser;
    return p;
}

void frmtransSummary::Report()
{
    const TransSummaryParams p = params();
    m_from = p.from;
    m_to = p.to;
    const QString error = checkTransSummary(p);
    // An empty string means the criteria passed. A refused check and a failed query both show
    // their message and return before the grid is touched.
    if (!error.isEmpty()) {
        ui::dialogs().msgBox(error);
        return;
    }
    QVector<TransSummaryRow> rows;
    try {
        rows = runTransSummary(p);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
        return;
    }
    QVector<reports::ReportRow> lines;
    for (const TransSummaryRow& row : rows)
        lines << reports::ReportRow{row.name, row.count, row.tc};
    fillGrid(lines);
    // An empty row closes the list.
    fg1->setRows(fg1->rows() + 1);
}

void frmtransSummary::CmdShow_Click()
{
    Report();
    Enableddisabled(false);
}

void frmtransSummary::cmdClear_Click()
{
    // The order matters: Enableddisabled switches Select User on whatever the radio buttons say,
    // and SelectUserenabled then corrects it, reading the CmdShow state that the first call has
    // just set.
    Enableddisabled(true);
    loadHeading();
    SelectUserenabled();
    common::safeSetFocus(zuFdate);
}

void frmtransSummary::cmdSelectUser_Click()
{
    colluser.clear();
    usersChosen = true;
    common::LookupArgs a;
    a.value = QStringLiteral("xx");
    a.codeColumn = QStringLiteral("username");
    a.table = QStringLiteral("userrole");
    a.listQuery = QStringLiteral("select username,role from userrole");
    a.order = QStringLiteral("UserName");
    a.orders = QStringLiteral("username`role");
    a.caption = QStringLiteral("Search form");
    a.multiSelect = true;
    const QString first = common::lookupCode(a);
    // Results count from 1. Blanks and repeats are dropped, and the returned code is added only if
    // the list lacks it: results U1, blank, U2, U1 with U1 returned give U1, U2. The comparison
    // uses the untrimmed text, so "U1" and "U1 " count as two users.
    if (a.results)
        for (qsizetype i = 1; i <= a.results->count(); ++i)
            if (!a.results->item(i).trimmed().isEmpty() && !colluser.contains(a.results->item(i)))
                colluser << a.results->item(i);
    if (!first.trimmed().isEmpty() && !colluser.contains(first))
        colluser << first;
}

// True opens the criteria and hides the grid; false locks them and shows it. Clear is enabled the
// opposite way round, as it leads back from the result to the criteria.
void frmtransSummary::Enableddisabled(bool en)
{
    reports::parts::setEnabled({zuFdate, zuTdate, txtstore, optAllUser, optSelectiveuser, CmdShow, cmdSelectUser}, en);
    cmdClear->setEnabled(!en);
    fg1->setVisible(!en);
}

void frmtransSummary::SelectUserenabled()
{
    cmdSelectUser->setEnabled(optSelectiveuser->isChecked() && CmdShow->isEnabled());
}

void frmtransSummary::ShowTransDetrail()
{
    TransDetailParams p;
    const int r = fg1->row();
    p.tName = fg1->textMatrix(r, 0);
    p.tc = fg1->textMatrix(r, 2);
    // Store and users come from controls that Enableddisabled locks while the grid is visible, so
    // the operator cannot have changed them since Show.
    p.store = txtstore->text().trimmed();
    p.from = m_from;
    p.to = m_to;
    p.allUsers = optAllUser->isChecked();
    p.users = colluser;
    auto* d = new frmTransactionDetails(p, parentWidget());
    d->show();
}

bool frmtransSummary::formKeyDown(QKeyEvent* event)
{
    // Esc closes; the window keeps its store and dates as it goes.
    return closeOrPanelKey(this, event, nullptr) || reports::ReportWindow::formKeyDown(event);
}

frmTransactionDetails::frmTransactionDetails(const TransDetailParams& p, QWidget* parent)
    : reports::ReportWindow(parent), m_params(p)
{
    setObjectName(QStringLiteral("frmTransactionDetails"));
    setWindowTitle(QStringLiteral("Transaction Detail"));
    Label1 = named<QLabel>(this, "Label1");
    Label2 = named<QLabel>(this, "Label2");
    fg1 = addGrid("fg1");
    frmAdjust = named<QGroupBox>(this, "frmAdjust", QStringLiteral("Adjust Width"));
    auto* widths = new QFormLayout(frmAdjust);
    // Going through QByteArray compares the text of the name; two plain char pointers would
    // compare addresses. Item Name starts at 25, the other boxes at 10.
    auto box = [&](const char* name, const char* caption) {
        return widthField(frmAdjust, widths, name, QString::fromLatin1(caption),
                          name == QByteArray("zuItemName") ? QStringLiteral("25") : QStringLiteral("10"));
    };
    zuItemCode = box("zuItemCode", "Item Code");
    zuItemName = box("zuItemName", "Item Name");
    zuQTY = box("zuQTY", "QTY");
    zuRate = box("zuRate", "Rate");
    zuAmount = box("zuAmount", "Amount");
    zutxttaxamt = box("zutxttaxamt", "Tax Amt");
    frmAdjust->hide();
    PrintFrame1 = addPrintFrame("PrintFrame1");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("F5: Adjust Width"), this));
    bottom->addStretch(1);
    bottom->addWidget(PrintFrame1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(fg1, 1);
    layout->addWidget(frmAdjust);
    layout->addLayout(bottom);
    resize(1000, 640);

    Label1->setText(QStringLiteral("From Date ") + vb::format(QDateTime(p.from, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"))
                    + QStringLiteral(" To ") + vb::format(QDateTime(p.to, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy")));
    Label2->setText(p.tName + QLatin1Char('(') + p.tc.trimmed() + QLatin1Char(')'));
    Report();
}

void frmTransactionDetails::Report()
{
    static const char* kHeads[kDetailCols] = {"Sno", "Bill No", "Date", "Client", "Net Amt", "Item Code",
                                              "Item Name", "QTY", "Rate", "Amount", "", "Tax Amt"};
    static const int kWidths[kDetailCols] = {700, 1300, 1300, 2000, 1300, 1300, 2000, 1200, 1200, 1200, 0, 2000};
    const bool pu = m_params.tc == QLatin1String("PU");
    try {
        m_detail = runTransDetail(m_params);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
        // A failed load leaves an empty result that still carries the parameters, so a later print
        // cannot pick up rows from an earlier load.
        m_detail = TransDetail{};
        m_detail.params = m_params;
    }
    // The tax column shows for purchases only.
    reports::ReportColumns columns;
    // A hidden column stays in place with no caption and no width, so cell and heading indexes
    // still agree. Tax Amt gets width 2000 for code PU and 0 otherwise; the column before it has
    // width 0 for every code.
    for (int c = 0; c < kDetailCols; ++c) {
        const bool hidden = c == dTaxAmt && !pu;
        columns << gridColumn(hidden ? QString() : QString::fromLatin1(kHeads[c]), hidden ? 0 : kWidths[c]);
    }
    setColumns(columns);
    fg1->setWordWrap(true);
    fg1->setRowHeight(0, 750);
    QVector<reports::ReportRow> rows;
    for (const DetailRow& row : m_detail.rows)
        rows << reports::ReportRow(row.cells.begin(), row.cells.end());
    fillGrid(rows);
    fg1->setRedraw(false);
    // One heading row, one row for each detail line and one empty closing row: 3 lines make 5
    // rows.
    fg1->setRows(int(m_detail.rows.size()) + 2);
    fg1->setMergeCells(ui::FlexGrid::flexMergeRestrictColumns);
    // Merging is switched on only up to the net amount, so the repeated bill cells can show as one
    // while the item columns keep a cell for each line.
    for (int c = 0; c <= dNetAmt; ++c)
        fg1->setMergeCol(c, true);
    // A negative colour leaves the line on the grid's own background. The grid row is i + 1
    // because row 0 is the heading.
    for (int i = 0; i < m_detail.rows.size(); ++i)
        if (m_detail.rows[i].colour >= 0)
            for (int c = 0; c < kDetailCols; ++c)
                fg1->setCellBackColorAt(i + 1, c, colour(m_detail.rows[i].colour));
    fg1->setRedraw(true);
}

void frmTransactionDetails::printreport(QVector<short>& args)
{
    GenReport(args.isEmpty() ? 3 : args[0]);
}

// The widths are read from their boxes at each call, so a change in the F5 panel counts for the
// next print without a reload. The lines come from m_detail, not from a new query.
void frmTransactionDetails::GenReport(int calltype)
{
    const auto n = widthColumns;
    DetailPrintWidths w;
    w.itemCode = n(zuItemCode);
    w.itemName = n(zuItemName);
    w.qty = n(zuQTY);
    w.rate = n(zuRate);
    w.amount = n(zuAmount);
    w.taxAmt = n(zutxttaxamt);
    try {
        printTransDetail(calltype, m_detail, w);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
}

bool frmTransactionDetails::formKeyDown(QKeyEvent* event)
{
    return closeOrPanelKey(this, event, frmAdjust) || reports::ReportWindow::formKeyDown(event);
}
