/*
 * Shows the quantity ledger of one item with one consignee in a grid and prints it from a session
 * work table. The parameters are stored as plain fields and take effect when the window is first
 * shown, which runs calldirect1 to fill the grid and then calbal to work out the running balance;
 * Recalculate repeats that pair for the chosen dates. calbal depends on the opening figure and the
 * rows that calldirect1 leaves behind, so the order matters. The grid is the working data from
 * then on: the balance and the report are both computed from its cell texts, not from the
 * recordset.
 */
#include "accounts/consigneeledger.h"

#include "accounts/balances.h"
#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/layoutmemory.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "reports/PrintReport.h"
#include "reports/WindowParts.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace cmnform {

namespace {

// The C locale keeps the month name English on any desktop, for example 05/Mar/2024. These texts
// are parsed again later, by conDate and when the report rows are written, so the format must stay
// one that common::toDate can read.
QString conDay(const QDate& d)
{
    return QLocale::c().toString(d, QStringLiteral("dd/MMM/yyyy"));
}

// Gives the caller's fallback both for blank text and for text that ends up as an invalid date, so
// the result is as valid as the fallback itself.
QDate conDate(const QString& text, const QDate& blank)
{
    if (text.trimmed().isEmpty())
        return blank;
    const QDate d = common::toDate(text, common::zeroDate()).date();
    return d.isValid() ? d : blank;
}

// Work table for the report. sdate, receive, issue and billno must accept null because the opening
// row has none of them; sno carries the print order, since dates repeat and the opening row has no
// date.
QStringList conLedgerColumns()
{
    return {QStringLiteral("sdate,sdate date  null  "),        QStringLiteral("name,name memo  null  "),
            QStringLiteral("balance,balance  FLOAT null  "),   QStringLiteral("receive,receive  FLOAT null  "),
            QStringLiteral("issue,issue  FLOAT null  "),       QStringLiteral("billno,billno char(10) null "),
            QStringLiteral("sno,sno integer null")};
}

} // namespace

showconledger::showconledger(QWidget* parent) : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("showconledger"));
    setWindowTitle(QStringLiteral("Consigne Ledger"));
    auto* lay = new QVBoxLayout(this);
    auto* head = new QHBoxLayout;
    // Writes the new label through the reference into the member passed in. A null caption means
    // the value stands alone without a text before it.
    auto label = [&](QLabel*& target, const char* name, const char* caption, QHBoxLayout* l) {
        if (caption)
            l->addWidget(new QLabel(QString::fromLatin1(caption), this));
        target = new QLabel(this);
        target->setObjectName(QString::fromLatin1(name));
        l->addWidget(target);
    };
    label(icode, "icode", nullptr, head);
    label(iname, "iname", nullptr, head);
    label(consname, "consname", nullptr, head);
    label(fdatl, "fdatl", "From:", head);
    label(tdatl, "tdatl", "To:", head);
    lay->addLayout(head);
    auto* range = new QHBoxLayout;
    // The range is created without dates here; firstShown sets both ends once the parameters are
    // known.
    const DateRange period = addDateRange("frdal", "todal", QString(), QDate(), QDate());
    frdal = period.from;
    todal = period.to;
    setDateFormat(QStringLiteral("dd/MM/yyyy"));
    for (QDateEdit* d : {frdal, todal})
        d->setMinimumDate(QDate(1753, 1, 1));
    range->addWidget(paramStrip());
    rcal = new QPushButton(QStringLiteral("&Recalculate"), this);
    rcal->setObjectName(QStringLiteral("rcal"));
    range->addWidget(rcal);
    range->addStretch(1);
    lay->addLayout(range);
    auto* ob = new QHBoxLayout;
    label(obal, "obal", "Opening Balance:", ob);
    label(cbal, "cbal", "Closing Balance:", ob);
    lay->addLayout(ob);
    MSHFlexGrid1 = addGrid("MSHFlexGrid1");
    lay->addWidget(MSHFlexGrid1, 1);

    Frame2 = new QGroupBox(QStringLiteral("Adjust The Width Of Columns"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* wl = new QGridLayout(Frame2);
    int row = 0;
    // The row counter is captured by reference, so the order of the calls below is the order on
    // screen. The object names begin with "zul", the prefix firstShown gives to loadFormTags, so a
    // box named otherwise would fall outside that prefix.
    auto box = [&](QLineEdit*& target, const char* name, const char* caption) {
        target = new QLineEdit(Frame2);
        target->setObjectName(QString::fromLatin1(name));
        wl->addWidget(new QLabel(QString::fromLatin1(caption), Frame2), row, 0);
        wl->addWidget(target, row++, 1);
    };
    box(zuldate, "zuldate", "Date");
    box(zulbillno, "zulbillno", "Billno");
    box(zulreceive, "zulreceive", "Receive");
    box(zulname, "zulname", "Name");
    box(zulissue, "zulissue", "Issue");
    box(zulbalance, "zulbalance", "Balance");
    Frame2->hide();
    lay->addWidget(Frame2);

    auto* buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("&Dosprint"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("Preview"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    exitcomm = new QPushButton(QStringLiteral("Exit"), this);
    exitcomm->setObjectName(QStringLiteral("exitcomm"));
    for (QPushButton* b : {Command1, Command2, exitcomm})
        buttons->addWidget(b);
    lay->addLayout(buttons);

    connect(rcal, &QPushButton::clicked, this, [this] { rcal_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { showconled(false); });
    connect(Command2, &QPushButton::clicked, this, [this] { showconled(true); });
    connect(exitcomm, &QPushButton::clicked, this, [this] { close(); });
    // Balance is the last width box, so leaving it ends the width entry and folds the frame away.
    // F5 opens the frame again.
    onLostFocus(zulbalance, [this] { Frame2->hide(); });
}

// Stores the request without refreshing anything, because firstShown is what reads these fields.
// An invalid end date becomes an empty tDate, which firstShown turns into 01/01/2099, in effect an
// open end.
void showconledger::setParams(const ConsigneeLedgerParams& p)
{
    ANAME = p.consignee;
    iACCNO = p.item;
    na = p.itemName;
    salegrp = p.saleAccount;
    tDate = p.to.isValid() ? p.to.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QWidget* showConsigneeLedger(const ConsigneeLedgerParams& params)
{
    QWidget* f = ui::createForm(QStringLiteral("showconledger"));
    if (!f) {
        ui::dialogs().msgBox(QStringLiteral("The consignee ledger is not available in this version"));
        return nullptr;
    }
    // The form is made by name, so its class is checked before the parameters are handed over.
    // This must come before show(), as the first showing already loads the ledger.
    if (auto* l = qobject_cast<showconledger*>(f))
        l->setParams(params);
    // The heading is found by object name and thus also works on a form of another class.
    // calldirect1 fills the from heading but not this one, so the end date has to be set here.
    if (auto* label = f->findChild<QLabel*>(QStringLiteral("tdatl")))
        label->setText(params.to.isValid() ? reports::parts::dayText(params.to) : QString());
    f->show();
    return f;
}

// Prepares everything calldirect1 reads, then loads the ledger. The end date box must be set first
// because calldirect1 takes the end of the period from it, and m_unit must be settled before any
// quantity is formatted.
void showconledger::firstShown()
{
    m_unit = false;
    consname->setText(ANAME);
    icode->setText(iACCNO);
    iname->setText(na);
    common::loadFormTags(this, QStringLiteral("zul"));
    if (tDate.trimmed().isEmpty())
        tDate = QStringLiteral("01/01/2099");
    // The from box merely starts at today. The first listing begins at the tuning date instead,
    // because m_fromText is still empty; the box counts once Recalculate copies it.
    frdal->setDate(QDate::currentDate());
    todal->setDate(conDate(tDate, QDate(2099, 1, 1)));
    // A missing setting leaves m_unit false. A value of 3 switches it on, while 2 does not.
    const common::syprop* unit = gSettings.find(QStringLiteral("syisbunit"));
    m_unit = unit && common::toDouble(unit->varval) > 2;
    calldirect1();
    calbal();
}

// The one place where quantities become text for this window. The same texts are read back by
// calbal and showconled, so a change of format here also changes the figures they calculate with.
QString showconledger::quantityText(double q) const
{
    return common::formatAmount(q, 2, false, true, 0, m_unit);
}

// The order of this list fixes the column numbers used elsewhere as bare indexes: calldirect1
// writes 0 to 8, calbal reads 1 and 2 and writes 3, and showconled reads the date, quantities,
// party, bill number and description. Moving a column means changing all three.
void showconledger::mshflexgridLoad()
{
    const struct { const char* caption; int width; } cols[] = {
        {"Date", 1200},       {"Received", 2000}, {"Issued", 2000}, {"Balance", 2000},     {"Party Name", 3500},
        {"Icode", 500},       {"Billno", 2000},   {"TC", 500},      {"Description", 3500}};
    reports::ReportColumns columns;
    for (const auto& c : cols) {
        reports::ReportColumn col;
        col.caption = QString::fromLatin1(c.caption);
        col.width = c.width;
        columns << col;
    }
    setColumns(columns);
}

void showconledger::cileger(db::Recordset& rs, const QString& account, const QDate& from, const QDate& to)
{
    // The same recordset member is passed in on each recalculation, so the previous result is
    // closed before it is replaced.
    if (rs.isOpen())
        rs.close();
    // The column name date is a keyword in SQL, so it is quoted wherever the statement uses it.
    const QString d = common::quoteName(QStringLiteral("date"));
    // The upper bound is exclusive and bound to midnight of the day after `to`. With an end of 31
    // March the test is before 1 April 00:00, so a bill stamped 31 March 17:30 is still listed.
    // Bill and line are joined on both number and tc, because a number alone need not identify a
    // bill.
    const QString sql =
        QStringLiteral("select bill.") + d
        + QStringLiteral(" as vdate, billtr.qty, billtr.RI, billtr.acode, billtr.icode, billtr.billno, billtr.tc, "
                         "billtr.narr from billtr, bill where billtr.active <> 'N' and billtr.icode = ? and "
                         "bill.saleac = ? and bill.")
        + d + QStringLiteral(" >= ? and bill.") + d
        + QStringLiteral(" < ? and billtr.billno = bill.billno and bill.tc = billtr.tc order by bill.") + d
        + QStringLiteral(", bill.billno");
    rs = gDbConnection->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly,
                                      {iACCNO, account, QDateTime(from, QTime(0, 0)),
                                       QDateTime(to.addDays(1), QTime(0, 0))});
}

// Loads the period into the grid in three steps: settle the dates, work out the opening balance,
// then write one row for each bill line. The balance column is only provisional afterwards, so
// calbal has to follow.
void showconledger::calldirect1()
{
    // Without a chosen start the period begins at the sylmfnyrst tuning value. The text is kept in
    // m_fromText, so this lookup is not repeated until the field is blank again.
    if (m_fromText.trimmed().isEmpty())
        m_fromText = conDay(common::toDate(common::getTuningValue(QStringLiteral("sylmfnyrst")), common::zeroDate()).date());
    tDate = conDay(todal->date());
    const QDate from = conDate(m_fromText, QDate(1900, 1, 1));
    const QDate to = conDate(tDate, QDate(2099, 1, 1));
    // 1900 stands for "no usable start date", and the heading is then left empty instead of
    // showing that day.
    fdatl->setText(from == QDate(1900, 1, 1) ? QString() : conDay(from));
    // The stock figure is asked for with the day before the period, so that movements on the first
    // day are left to the listed rows.
    const double before =
        getItemQtyBefore(iACCNO, QDateTime(from.addDays(-1), QTime(0, 0)), false, salegrp, true, true);
    // The sign is turned round for the consignee's side: a stock figure of -12 opens this ledger
    // at 12.
    obal->setText(quantityText(-before));
    // The balance carries the decimals shown.
    m_opening = common::amountFromText(obal->text());
    cileger(m_rs, salegrp, from, to);
    if (m_rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("No data found"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    mshflexgridLoad();
    ui::FlexGrid* g = MSHFlexGrid1;
    const int n = m_rs.recordCount();
    // One heading row, n lines and one blank row at the end. Five lines give seven rows, with data
    // in rows 1 to 5; calbal counts on exactly this layout.
    g->setRows(n + 2);
    int row = 1;
    for (m_rs.moveFirst(); !m_rs.eof(); m_rs.moveNext(), ++row) {
        const QString ri = common::toText(m_rs.value(QStringLiteral("RI"))).trimmed().toUpper();
        const QString qty = quantityText(common::toDouble(m_rs.value(QStringLiteral("qty"))));
        const bool issued = ri == QLatin1String("R") || ri == QLatin1String("X");
        const bool received = ri == QLatin1String("I") || ri == QLatin1String("O");
        QString party = common::toText(gDbConnection->scalar(QStringLiteral("select name from client where code = ?"),
                                                             {common::toText(m_rs.value(QStringLiteral("acode")))}));
        if (party.isEmpty())
            party = QStringLiteral("  ");
        g->setTextMatrix(row, 0, conDay(common::toDate(m_rs.value(QStringLiteral("vdate")), common::zeroDate()).date()));
        g->setTextMatrix(row, 1, received ? qty : QString());
        g->setTextMatrix(row, 2, issued ? qty : QString());
        // A placeholder: calbal replaces the line's own quantity with the running balance.
        g->setTextMatrix(row, 3, qty);
        g->setTextMatrix(row, 4, party);
        g->setTextMatrix(row, 5, common::toText(m_rs.value(QStringLiteral("icode"))));
        g->setTextMatrix(row, 6, common::toText(m_rs.value(QStringLiteral("billno"))));
        g->setTextMatrix(row, 7, common::toText(m_rs.value(QStringLiteral("tc"))));
        g->setTextMatrix(row, 8, common::toText(m_rs.value(QStringLiteral("narr"))));
    }
}

// Carries the balance down the grid from m_opening, adding received and subtracting issued
// quantities. With an opening of 10, a receipt of 5 and then an issue of 3, column 3 shows 15 and
// 12, and the closing balance is 12.
void showconledger::calbal()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    double running = m_opening;
    const int last = g->rows() - 2;   // the trailing blank row stays blank
    for (int r = 1; r <= last; ++r) {
        if (!g->textMatrix(r, 1).trimmed().isEmpty())
            running += common::amountFromText(g->textMatrix(r, 1));
        if (!g->textMatrix(r, 2).trimmed().isEmpty())
            running -= common::amountFromText(g->textMatrix(r, 2));
        // The running sum stays in a double and only its text goes to the grid, so formatting one
        // row does not feed rounding into the next.
        g->setTextMatrix(r, 3, quantityText(running));
    }
    // With no data rows the closing balance equals the opening one.
    cbal->setText(last >= 1 ? g->textMatrix(last, 3) : quantityText(m_opening));
}

void showconledger::rcal_Click()
{
    // Once set here, m_fromText overrides the tuning date for the later loads of this window.
    m_fromText = conDay(frdal->date());
    tDate = conDay(todal->date());
    fdatl->setText(conDay(frdal->date()));
    tdatl->setText(conDay(todal->date()));
    // Equal dates are accepted and give a ledger of one day. The reload and the balance belong
    // together, since the reload leaves provisional figures in the balance column.
    if (todal->date() >= frdal->date()) {
        calldirect1();
        calbal();
    } else {
        ui::dialogs().msgBox(QStringLiteral("Wrong Range"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
}

// Copies the ledger as it stands in the grid to tmpconled and prints from there, so the report
// matches the last calculation even if the date boxes have been changed since. `prev` chooses
// between preview and direct print.
void showconledger::showconled(bool prev)
{
    db::Connection& c = *gDbConnection;
    // A work table of this session only: another user's print never
    // empties or shows these rows.
    common::createSessionTable(conLedgerColumns(), QStringLiteral("tmpconled"), &c);
    {
        db::Transaction tx(c);
        c.execute(QStringLiteral("delete from tmpconled"));
        const QString insert = QStringLiteral(
            "insert into tmpconled (sno, sdate, name, balance, receive, issue, billno) values (?,?,?,?,?,?,?)");
        int sno = 0;
        // The opening balance takes sno 0 and so sorts above the lines, which count on from 1. It
        // has no date, bill or quantities.
        c.execute(insert, {sno++, QVariant(), QStringLiteral("OPENING BALANCE"), common::amountFromText(obal->text()),
                           QVariant(), QVariant(), QVariant()});
        const ui::FlexGrid* g = MSHFlexGrid1;
        for (int r = 1; r < g->rows(); ++r) {
            // A blank date marks a row that holds no bill line, such as the last row of the grid.
            if (g->textMatrix(r, 0).trimmed().isEmpty())
                continue;
            // Party and description share the name column, divided by a line break. The date is
            // converted back from the grid text so that the table holds a real date.
            c.execute(insert, {sno++, common::toDate(g->textMatrix(r, 0), common::zeroDate()),
                               g->textMatrix(r, 4) + QStringLiteral("\r\n") + g->textMatrix(r, 8),
                               common::amountFromText(g->textMatrix(r, 3)), common::amountFromText(g->textMatrix(r, 1)),
                               common::amountFromText(g->textMatrix(r, 2)), g->textMatrix(r, 6)});
        }
        tx.commit();
    }
    db::Recordset rs;
    common::openRecordset(rs,
                          QStringLiteral("select sdate, billno, name, receive, issue, balance from tmpconled order by sno"),
                          db::CursorType::Static, db::LockType::ReadOnly);
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral(" Sorry!!!!  No Data Found "));
        return;
    }
    reports::ColumnList cols;
    // Caps a column at 50: an entry of 80 gives 50, while 12 stays 12.
    auto width = [](QLineEdit* b) { return QVariant(std::min(50.0, common::toDouble(b->text()))); };
    reports::PrintColumnOptions plain;
    // Receive and Issue are summed at the foot. Balance is not, because adding up running balances
    // has no meaning; it has options of its own just to get three decimals when m_unit is on.
    reports::PrintColumnOptions total;
    total.total = true;
    total.showzero = false;
    if (m_unit)
        total.DECIMALPLACES = 3;
    reports::PrintColumnOptions balance;
    if (m_unit)
        balance.DECIMALPLACES = 3;
    common::addPrintColumn(cols, QStringLiteral("Date"), QStringLiteral("sdate"), width(zuldate), plain);
    common::addPrintColumn(cols, QStringLiteral("Billno"), QStringLiteral("billno"), width(zulbillno), plain);
    common::addPrintColumn(cols, QStringLiteral("Name"), QStringLiteral("name"), width(zulname), plain);
    common::addPrintColumn(cols, QStringLiteral("Receive"), QStringLiteral("receive"), width(zulreceive), total);
    common::addPrintColumn(cols, QStringLiteral("Issue"), QStringLiteral("issue"), width(zulissue), total);
    common::addPrintColumn(cols, QStringLiteral("Balance"), QStringLiteral("balance"), width(zulbalance), balance);
    reports::ReportDefinition def;
    // The heading is built from the labels on screen, so it repeats the period the window states.
    def.repohd[0] = QStringLiteral("  Consignee Ledger of ") + ANAME.trimmed() + QStringLiteral("  For ")
                    + iname->text() + QStringLiteral("   ") + fdatl->text() + QStringLiteral("To") + tdatl->text();
    def.showgt = true;
    common::printReportDos(cols, rs, def, prev);
}

bool showconledger::formKeyDown(QKeyEvent* e)
{
    // F5 opens and closes the width boxes. Focus goes to the first box, so that tabbing through to
    // Balance and out of it closes the frame as well.
    if (e->key() == Qt::Key_F5) {
        if (Frame2->isVisible()) {
            Frame2->hide();
        } else {
            Frame2->show();
            zuldate->setFocus();
        }
        return true;
    }
    // Enter moves on (in the grid too), macros expand, Esc closes; F3 searches the grid.
    return common::readingWindowKey(this, e) || reports::ReportWindow::formKeyDown(e);
}

} // namespace cmnform
