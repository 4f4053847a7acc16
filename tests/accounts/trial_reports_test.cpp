// The trial balance, the group-wise trial balance, the outstanding report
// and the voucher-error list over vouchers written by the voucher writer,
// against totals worked out by hand.
#include "accounts_fixture.h"

#include "Keyboard.h"
#include "accounts/ledgerview.h"
#include "accounts/openers.h"
#include "accounts/reports/frmrefdetails.h"
#include "accounts/reports/getgrp.h"
#include "accounts/reports/grpledger.h"
#include "accounts/reports/impvouch.h"
#include "accounts/reports/outshow.h"
#include "accounts/reports/outstanding.h"
#include "accounts/reports/register_trial.h"
#include "accounts/reports/tbalance.h"
#include "billing/frmbilladjust.h"
#include "common/codelookup.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QTableView>
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"
#include "posting/vouchers.h"
#include "prints/text/repwin.h"
#include "reports/LongReport.h"
#include "reports/PrintReport.h"
#include "reports/printclass.h"
#include "session/launchers.h"

#include <QApplication>
#include <QFile>
#include <QStringDecoder>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace accountstest;
using vqtest::Keyboard;

namespace {

struct Line {
    const char* acode;
    const char* drcr;
    double amt;
};

class TrialReports : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        cmnform::registerTrialReports();
        ui::formRegistry().add(QStringLiteral("Ledger"), [this](QWidget*) -> QWidget* {
            auto* w = new cmnform::Ledger;
            ledgers << w;
            return w;
        });
        conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('PURCH', 'Ledger PURCH', 'EXP', 'PL', 0)");
        conn().execute("update CLIENT set grp = 'DEBT', sgrp = 'ASSET' where code in ('PARTY', 'BANK')");
        conn().execute("update CLIENT set grp = 'CASHG', sgrp = 'ASSET' where code = 'CASH'");
        conn().execute("update CLIENT set grp = 'INC', sgrp = 'PL' where code = 'SALES'");
        conn().execute("insert into pgroup (code, name, subgrp) values ('DEBT', 'Debtors', 'ASSET')");
        conn().execute("insert into pgroup (code, name, subgrp) values ('CASHG', 'Cash in hand', 'ASSET')");
        conn().execute("insert into pgroup (code, name, subgrp) values ('EXP', 'Expenses', 'PL')");
        conn().execute("insert into pgroup (code, name, subgrp) values ('INC', 'Income', 'PL')");
        conn().execute("insert into pgroup (code, name, subgrp) values ('NONE', 'Unused', 'PL')");
        // Two sale bills, a receipt, a cash sale and a cash purchase.
        save("V1", "SA", "01/04/2014", {{"PARTY", "D", 1000.10}, {"SALES", "C", 1000.10}});
        save("V2", "SA", "03/04/2014", {{"PARTY", "D", 500.25}, {"SALES", "C", 500.25}});
        save("V3", "RC", "05/04/2014", {{"BANK", "D", 700.00}, {"PARTY", "C", 700.00}});
        save("V4", "CS", "06/04/2014", {{"CASH", "D", 99.99}, {"SALES", "C", 99.99}});
        save("V5", "PU", "07/04/2014", {{"PURCH", "D", 250.33}, {"CASH", "C", 250.33}});
    }
    void TearDown() override
    {
        for (auto& w : ledgers)
            delete w.data();
        // Windows of the reports; deleting one deletes its prompt too.
        QList<QPointer<QWidget>> windows;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<cmnform::tbalance*>(w) || qobject_cast<cmnform::grpledger*>(w)
                || qobject_cast<cmnform::outshow*>(w) || qobject_cast<cmnform::Impvouch*>(w))
                windows << w;
        for (auto& w : windows)
            delete w.data();
        ui::formRegistry().remove(QStringLiteral("Ledger"));
        AccountsTest::TearDown();
    }
    void save(const QString& vcode, const QString& tc, const QString& date, const QList<Line>& lines)
    {
        VoucherLines v;
        for (const Line& l : lines) {
            voucher x;
            x.acode = QString::fromLatin1(l.acode);
            x.drcr = QString::fromLatin1(l.drcr);
            x.amt = l.amt;
            x.vcode = vcode;
            x.tc = tc;
            x.vdate = date;
            x.billno = vcode;
            x.refno = vcode;
            x.desc = QStringLiteral("Narr ") + vcode;
            v << x;
        }
        ASSERT_TRUE(common::saveVouchers(v, {}, vcode, tc));
    }
    static QStringList gridRows(const ui::FlexGrid& g, int cols)
    {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < cols; ++c)
                cells << g.textMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    }
    template <class T>
    T* open(const QString& name, const session::Fields& fields = {})
    {
        auto* f = qobject_cast<T*>(session::openScreen(name, fields));
        // Twice: a refresh's wait window takes the activation with it.
        if (f)
            Keyboard::activate(f);
        if (f)
            Keyboard::activate(f);
        return f;
    }
    QList<QPointer<cmnform::Ledger>> ledgers;
};

TEST_F(TrialReports, TrialBalanceOfEveryAccountBalancesToThePaisa)
{
    auto* f = open<cmnform::tbalance>("tbalance");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Trial Balance");
    // Blank sort row, the accounts by name, blank last row.
    EXPECT_EQ(gridRows(*f->MSHFlexGrid1, 5),
              (QStringList{"||||", "BANK|Ledger BANK|700.00|0.00|DEBT", "CASH|Ledger CASH|0.00|150.34|CASHG",
                           "PARTY|Ledger PARTY|800.35|0.00|DEBT", "PURCH|Ledger PURCH|250.33|0.00|EXP",
                           "SALES|Ledger SALES|0.00|1,600.34|INC", "||||"}));
    EXPECT_DOUBLE_EQ(f->debitTotal(), 1750.68);
    EXPECT_DOUBLE_EQ(f->creditTotal(), 1750.68);
    EXPECT_EQ(f->dtotal->text(), "1,750.68");
    EXPECT_EQ(f->ctotal->text(), "1,750.68");
    EXPECT_TRUE(f->nettotal->text().isEmpty());
    EXPECT_DOUBLE_EQ(f->netdiff, 0);
    // Loading only reads: no opening voucher was written.
    EXPECT_EQ(count("accounts", "tc = 'OP'"), 0);
}

// The trial balance runs as a long report: when it takes longer than the
// wait, its progress shows, and Cancel stops the statement on the server
// and leaves the grid empty with a message. A statement of ten minutes
// stands in front of the report's own.
TEST_F(TrialReports, TrialBalanceCanBeCancelled)
{
    reports::setLongReportDelay(0);
    reports::setLongReportPrelude([](db::Connection& link) {
        link.scalar(link.engine() == db::Engine::Postgres
                        ? QStringLiteral("select pg_sleep(600)")
                        : QStringLiteral("with recursive n(i) as (select 1 union all select i + 1 from n where i < "
                                         "2400000000) select count(*) from n"));
    });
    bool cancelled = false;
    script().onModal(QStringLiteral("frmLongReport"), [&cancelled](QDialog* d) {
        QCoreApplication::processEvents();
        if (auto* cancel = d->findChild<QPushButton*>()) {
            cancel->click();
            cancelled = true;
        }
        return d->result();
    });
    auto* f = open<cmnform::tbalance>("tbalance");
    reports::setLongReportPrelude({});
    ASSERT_TRUE(f);
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(script().messages().contains(QStringLiteral("The report was cancelled")))
        << script().messages().join('|').toStdString();
    for (int r = 0; r < f->MSHFlexGrid1->rows(); ++r)
        EXPECT_NE(f->MSHFlexGrid1->textMatrix(r, 0), QStringLiteral("BANK"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select 1")).toInt(), 1);
}

TEST_F(TrialReports, TrialBalanceKeysSearchAndOpenTheLedger)
{
    auto* f = open<cmnform::tbalance>("tbalance");
    ASSERT_TRUE(f);
    f->MSHFlexGrid1->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(f->MSHFlexGrid1->row(), 2);
    Keyboard::press(Qt::Key_Right);
    ASSERT_EQ(f->MSHFlexGrid1->col(), 1);
    // Typed letters find the first name below that begins with them, any case.
    Keyboard::type("ledger p");
    EXPECT_EQ(f->MSHFlexGrid1->row(), 4);
    EXPECT_EQ(f->lblSrchCol->text(), "Search for Name=ledger p");
    Keyboard::press(Qt::Key_F3);
    EXPECT_EQ(f->MSHFlexGrid1->row(), 5);
    // A letter that matches nothing keeps the search text and the row.
    Keyboard::type("z");
    EXPECT_EQ(f->MSHFlexGrid1->row(), 5);
    EXPECT_EQ(f->lblSrchCol->text(), "Search for Name=ledger p");
    Keyboard::press(Qt::Key_Backspace);
    EXPECT_EQ(f->lblSrchCol->text(), "Search for Name=ledger ");
    // Enter opens the ledger of the account up to the open date.
    Keyboard::enter();
    ASSERT_EQ(ledgers.size(), 1);
    EXPECT_EQ(ledgers[0]->params().account, "PURCH");
    EXPECT_EQ(ledgers[0]->params().to, QDate(2099, 1, 1));
    EXPECT_EQ(ledgers[0]->params().caption, "Ledger Account of PURCH");
    // Esc closes the window.
    QPointer<QWidget> alive(f);
    Keyboard::activate(f);
    Keyboard::esc();
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

TEST_F(TrialReports, TrialBalanceAsOnADateWithZeroBalancesAndSort)
{
    // The as-on date takes the whole of its day; the cash that nets to
    // nothing shows with zero balances asked for.
    save("V6", "JV", "04/04/2014", {{"CASH", "D", 10}, {"BANK", "C", 10}});
    save("V7", "JV", "04/04/2014", {{"BANK", "D", 10}, {"CASH", "C", 10}});
    auto* f = open<cmnform::tbalance>("tbalance");
    ASSERT_TRUE(f);
    // Range: the date picked, the dialog left with Esc.
    Keyboard::answerByKeys(script(), "drange", [] {
        auto* picker = QApplication::activeWindow()->findChild<QDateEdit*>("DTPicker1");
        ASSERT_TRUE(picker);
        picker->setDate(QDate(2014, 4, 4));
        Keyboard::esc();
    });
    f->range->setFocus();
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(f->tdate->text(), "04/Apr/2014");
    EXPECT_EQ(gridRows(*f->MSHFlexGrid1, 4),
              (QStringList{"|||", "PARTY|Ledger PARTY|1,500.35|0.00", "SALES|Ledger SALES|0.00|1,500.35", "|||"}));
    f->Check1->setFocus();
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(gridRows(*f->MSHFlexGrid1, 4).size(), 6);
    EXPECT_TRUE(gridRows(*f->MSHFlexGrid1, 4).contains("CASH|Ledger CASH|0.00|0.00"));
    // The sort row: Account ascending, then descending.
    Keyboard::doubleClickCell(f->MSHFlexGrid1, 1, 0);
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(2, 0), "BANK");
    Keyboard::doubleClickCell(f->MSHFlexGrid1, 1, 0);
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(2, 0), "SALES");
}

TEST_F(TrialReports, TrialBalancePrintsItsRowsAndNetDifference)
{
    // A voucher written around the writer: debit exceeds credit by 0.51.
    post("PARTY", "D", 0.51, at(2014, 4, 8), "V9");
    int rowsSeen = -1;
    QString title, foot;
    QStringList fields;
    reports::registerOutputDriver(reports::Html, [&](int, reports::ColumnList& c, db::Recordset& rs,
                                                     reports::ReportDefinition& def) {
        rowsSeen = rs.recordCount();
        title = def.repohd[0];
        foot = def.repfoot[1];
        for (const auto& col : c)
            fields << col->varname;
    });
    auto* f = open<cmnform::tbalance>("tbalance");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->nettotal->text(), "0.51");
    EXPECT_DOUBLE_EQ(f->netdiff, 0.51);
    f->PrintFrame1->setOutputType(reports::Html);
    f->PrintFrame1->requestOutput();
    reports::unregisterOutputDriver(reports::Html);
    // The five accounts; the blank sort and last rows are no accounts.
    EXPECT_EQ(rowsSeen, 5);
    EXPECT_EQ(fields, (QStringList{"code", "name", "debit", "credit", "grp"}));
    EXPECT_EQ(title, "  Trial Balance As On 08/Apr/2014");
    EXPECT_TRUE(foot.startsWith("Net: ") || foot.trimmed().startsWith("Net: "));
    EXPECT_TRUE(foot.endsWith("-0.51"));
}

TEST_F(TrialReports, GroupWiseTrialBalanceAndItsDrillDown)
{
    auto* f = open<cmnform::grpledger>("grpledger");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "Group Wise Trial Balance");
    // The empty group is left out while no date is chosen.
    EXPECT_EQ(gridRows(*f->MSHFlexGrid1, 5),
              (QStringList{"||||", "CASHG|Cash in hand|0.00|150.34|ASSET", "DEBT|Debtors|1,500.35|0.00|ASSET",
                           "EXP|Expenses|250.33|0.00|PL", "INC|Income|0.00|1,600.34|PL", "||||"}));
    EXPECT_DOUBLE_EQ(f->debitTotal(), 1750.68);
    EXPECT_DOUBLE_EQ(f->creditTotal(), 1750.68);
    EXPECT_EQ(f->dtotal->text(), "1,750.68");
    // Enter on Debtors opens the trial balance of that group.
    f->MSHFlexGrid1->setFocus();
    f->MSHFlexGrid1->setRowCol(3, 0);
    Keyboard::enter();
    cmnform::tbalance* t = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<cmnform::tbalance*>(w))
            t = x;
    ASSERT_TRUE(t);
    Keyboard::activate(t);
    EXPECT_EQ(gridRows(*t->MSHFlexGrid1, 4),
              (QStringList{"|||", "BANK|Ledger BANK|700.00|0.00", "PARTY|Ledger PARTY|800.35|0.00", "|||"}));
    EXPECT_DOUBLE_EQ(t->debitTotal(), 1500.35);
    // A double click on a group lists its accounts under the group's name.
    delete t;
    Keyboard::doubleClickCell(f->MSHFlexGrid1, 5, 0);
    t = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* x = qobject_cast<cmnform::tbalance*>(w))
            t = x;
    ASSERT_TRUE(t);
    Keyboard::activate(t);
    EXPECT_EQ(t->windowTitle(), "Income Wise List ");
    EXPECT_EQ(gridRows(*t->MSHFlexGrid1, 4), (QStringList{"|||", "SALES|Ledger SALES|0.00|1,600.34", "|||"}));
}

TEST_F(TrialReports, GroupPromptFiltersAndCancels)
{
    auto* f = open<cmnform::grpledger>("grpledger");
    ASSERT_TRUE(f);
    // The group column's prompt (a right click on it): a sub-group typed narrows the list.
    Keyboard::answerByKeys(script(), "getgrp", [] {
        auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
        ASSERT_TRUE(box);
        box->clear();
        Keyboard::typeEnter("PL");
    });
    conn().execute("insert into pgroup (code, name, subgrp) values ('PL', 'Profit and loss', '')");
    Keyboard::rightClickCell(f->MSHFlexGrid1, 2, 4);
    EXPECT_EQ(f->grp, "PL");
    EXPECT_EQ(gridRows(*f->MSHFlexGrid1, 1), (QStringList{"", "EXP", "INC", ""}));
    // Cancelled: every group again.
    Keyboard::answerByKeys(script(), "getgrp", [] { Keyboard::esc(); });
    Keyboard::rightClickCell(f->MSHFlexGrid1, 2, 4);
    EXPECT_EQ(f->grp, "");
    EXPECT_EQ(gridRows(*f->MSHFlexGrid1, 1).size(), 6);
    // A text that is no group code goes to the group list first; left
    // with Esc, the answer is empty.
    QStringList lists;
    common::setPickListHook([&](const common::PickRequest& r) {
        lists << r.caption;
        return common::PickResult{};
    });
    Keyboard::answerByKeys(script(), "getgrp", [] {
        auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
        ASSERT_TRUE(box);
        box->clear();
        Keyboard::typeEnter("nosuch");
    });
    Keyboard::rightClickCell(f->MSHFlexGrid1, 2, 4);
    common::setPickListHook({});
    EXPECT_EQ(lists, QStringList{"Search form"});
    EXPECT_EQ(f->grp, "");
    // A name prompt takes its text as typed and moves to the match.
    Keyboard::answerByKeys(script(), "getgrp", [] {
        auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
        ASSERT_TRUE(box);
        box->clear();
        Keyboard::typeEnter("exp");
    });
    Keyboard::rightClickCell(f->MSHFlexGrid1, 2, 1);
    EXPECT_EQ(f->MSHFlexGrid1->row(), 4);
    // A searched name is no group: the next refresh still lists every group.
    EXPECT_EQ(f->grp, "");
    f->Check1->setFocus();
    Keyboard::press(Qt::Key_Space);
    const QStringList codes = gridRows(*f->MSHFlexGrid1, 1);
    EXPECT_TRUE(codes.contains("DEBT") && codes.contains("EXP")) << codes.join('|').toStdString();
}

// A trial balance of chosen accounts: the codes reach the statement as
// quoted values, so a code with a quote in it lists nothing more or less.
TEST_F(TrialReports, TrialBalanceOfChosenAccounts)
{
    struct Case {
        QStringList accounts;
        QStringList rows;
    } cases[] = {
        {{"PARTY"}, {"|||", "PARTY|Ledger PARTY|800.35|0.00", "|||"}},
        {{"PARTY", "O'NEIL", "x') or ('1'='1"}, {"|||", "PARTY|Ledger PARTY|800.35|0.00", "|||"}},
        {{"BANK", "SALES"}, {"|||", "BANK|Ledger BANK|700.00|0.00", "SALES|Ledger SALES|0.00|1,600.34", "|||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accounts.join(',').toStdString());
        auto* t = qobject_cast<cmnform::tbalance*>(cmnform::showGroupList("DEBT", QDate(), false, c.accounts));
        ASSERT_TRUE(t);
        Keyboard::activate(t);
        EXPECT_EQ(t->windowTitle(), "Debtors Wise List ");
        EXPECT_EQ(gridRows(*t->MSHFlexGrid1, 4), c.rows);
        delete t;
    }
}

TEST_F(TrialReports, OutstandingSetsCreditsOffOnceOldestFirst)
{
    // A sale whose voucher also credits the party (a discount) is a bill of
    // its net amount; its credit line is not counted again.
    save("V6", "SA", "10/04/2014", {{"PARTY", "D", 100}, {"PARTY", "C", 10}, {"SALES", "C", 90}});
    const QList<cmnform::OutstandingBill> bills = cmnform::outstandingBills("PARTY");
    ASSERT_EQ(bills.size(), 3);
    QStringList got;
    double open = 0;
    for (const auto& b : bills) {
        got << QStringLiteral("%1|%2|%3").arg(b.billno, QString::number(b.amount), QString::number(b.balance));
        open += b.balance;
    }
    EXPECT_EQ(got, (QStringList{"V1|1000.1|300.1", "V2|500.25|500.25", "V6|90|90"}));
    // What the bills leave open is the party's balance.
    EXPECT_NEAR(open, 890.35, 0.001);
}

TEST_F(TrialReports, OutstandingCases)
{
    struct Case {
        double paid;
        QStringList balances;
    } cases[] = {
        {0, {"1000.1", "500.25"}},
        {1000.10, {"0", "500.25"}},
        {1200, {"0", "300.35"}},
        {1500.35, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.paid);
        conn().execute("delete from accounts where vcode = 'V3'");
        if (c.paid > 0)
            save("V3", "RC", "05/04/2014", {{"BANK", "D", c.paid}, {"PARTY", "C", c.paid}});
        QStringList got;
        for (const auto& b : cmnform::outstandingBills("PARTY"))
            got << QString::number(b.balance);
        EXPECT_EQ(got, c.balances);
    }
}

TEST_F(TrialReports, OutstandingFormFillsGridAndItsOwnWorkTable)
{
    auto* f = cmnform::showOutstandingBills({"PARTY", "Main road", QDate(2014, 4, 3)});
    ASSERT_TRUE(f);
    // Twice: a refresh's wait window takes the activation with it.
    Keyboard::activate(f);
    Keyboard::activate(f);
    EXPECT_EQ(f->Label2->text(), "Ledger PARTY(PARTY)");
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(2, 0), "01/04/2014");
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(2, 1), "1000.1");
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(2, 3), "300.1");
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(3, 3), "500.25");
    EXPECT_EQ(f->MSHFlexGrid1->textMatrix(3, 8), "V2");
    db::Recordset rs = conn().openRecordset("select * from " + f->ttable + " order by debit desc");
    EXPECT_EQ(rowsOf(rs, {"odate", "addr", "code", "name", "debit", "balance", "vcode"}).size(), 2);
    rs.moveFirst();
    // A bill before the year's start is reported at the start.
    EXPECT_EQ(rs.value("odate").toDate(), QDate(2014, 4, 3));
    EXPECT_EQ(rs.value("addr").toString(), "Main road");
    EXPECT_DOUBLE_EQ(rs.value("balance").toDouble(), 300.1);
    rs.moveNext();
    EXPECT_TRUE(rs.value("addr").isNull() || rs.value("addr").toString().isEmpty());
    QPointer<QWidget> alive(f);
    Keyboard::esc();
    QApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}

// The outstanding window opens wide enough for its columns: every column
// of the grid shows whole, from Date to BILLNO, without scrolling across.
TEST_F(TrialReports, OutstandingWindowShowsEveryColumnWhole)
{
    auto* f = cmnform::showOutstandingBills({"PARTY", "Main road", QDate(2014, 4, 3)});
    ASSERT_TRUE(f);
    Keyboard::activate(f);
    Keyboard::activate(f);
    QApplication::processEvents();
    ui::FlexGrid* g = f->MSHFlexGrid1;
    int columns = 0;
    for (int c = 0; c < g->cols(); ++c)
        columns += ui::FlexGrid::twipsToPixels(g->colWidth(c));
    QTableView* view = g->view();
    ASSERT_TRUE(view);
    EXPECT_GE(view->viewport()->width(), columns) << "the window is " << f->width() << " wide";
    EXPECT_LE(f->frameGeometry().width(), 1366);
    delete f;
}

TEST_F(TrialReports, VoucherErrorListShowsOnlyUnbalancedVouchers)
{
    post("PARTY", "D", 100, at(2014, 4, 9), "BAD1", "JV", QString(), "B9");
    post("SALES", "C", 99.99, at(2014, 4, 9), "BAD1", "JV", QString(), "B9");
    // Sums that differ only in floating-point noise are balanced.
    post("PARTY", "D", 0.1, at(2014, 4, 9), "OK1");
    post("PARTY", "D", 0.2, at(2014, 4, 9), "OK1");
    post("SALES", "C", 0.3, at(2014, 4, 9), "OK1");
    cmnform::Impvouch* f = cmnform::showVoucherErrors();
    Keyboard::activate(f);
    EXPECT_EQ(gridRows(*f->MSHFlexGrid1, 4), (QStringList{"BAD1|JV|Debit 100.00 <> Credit 99.99|B9"}));
    EXPECT_EQ(f->windowTitle(), "VocherError");
}

TEST_F(TrialReports, F7InTheBillAdjustmentShowsTheLinesOfTheReference)
{
    // A receipt set against the first bill.
    save("V8", "RC", "09/04/2014", {{"BANK", "D", 400}, {"PARTY", "C", 400}});
    conn().execute("update accounts set refno = 'V1' where vcode = 'V8'");
    common::createOrAlterTable({"BILLNO,BILLNO varchar(15) null", "BALANCE,BALANCE float null",
                                "AMTBILL,AMTBILL float null", "PARTYBILLNO,PARTYBILLNO varchar(20) null",
                                "PARTYBILLAMT,PARTYBILLAMT float null", "PARTYBILLDATE,PARTYBILLDATE datetime null"},
                               "TMPBILLTRL");
    billing::frmbilladjust f;
    f.acode = "PARTY";
    f.FRMOPT = "PREVBILL";
    f.TYPEADJUST = "RCPT";
    f.loaddat();
    Keyboard::activate(&f);
    int row = -1;
    for (int r = 1; r < f.MSHFlexGrid1->rows(); ++r)
        if (f.MSHFlexGrid1->textMatrix(r, 1).trimmed() == "V1")
            row = r;
    ASSERT_GT(row, 0);
    f.MSHFlexGrid1->setFocus();
    f.MSHFlexGrid1->setRowCol(row, 1);
    QStringList shown;
    Keyboard::answerByKeys(script(), "frmrefdetails", [&] {
        auto* d = qobject_cast<cmnform::frmrefdetails*>(QApplication::activeWindow());
        ASSERT_TRUE(d);
        for (int r = 1; r < d->grid->rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < 7; ++c)
                cells << d->grid->textMatrix(r, c);
            shown << cells.join('|');
        }
        Keyboard::esc();
    });
    Keyboard::press(Qt::Key_F7);
    EXPECT_EQ(shown, (QStringList{"01/Apr/2014|V1|SA|V1|1,000.10||1,000.10", "09/Apr/2014|V8|RC|V8||400.00|600.10"}));
}

} // namespace

namespace {
// A page printer that fails at its first line, as a printer that goes away.
class FailingPrinter : public reports::printclass {
public:
    bool startReport(bool, bool) override { return true; }
    void printline(const QString&, const reports::PrintLineOptions&) override
    {
        throw vb::Error(1122, QStringLiteral("The printer went away"), QStringLiteral("test"));
    }
};
} // namespace

// The group trial balance as a 72-column text report: the text output
// through the text page printer, the text preview in the report window, and
// a failing print told.
TEST_F(TrialReports, GroupTrialBalancePrintsAs72ColumnText)
{
    auto* f = open<cmnform::grpledger>("grpledger");
    ASSERT_TRUE(f);
    // The window opens large enough for its five columns.
    EXPECT_GE(f->width(), 760);
    EXPECT_GE(f->height(), 500);
    const QString file = home.file(QStringLiteral("grouptrial.txt"));
    script().onModal(QStringLiteral("fileName"), [file](QDialog* d) {
        d->findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(file);
        d->findChild<QPushButton*>(QStringLiteral("Command3"))->click();
        return d->result();
    });
    f->PrintFrame1->setOutputType(1);
    Keyboard::pressButton(f->PrintFrame1->findChild<QPushButton*>(QStringLiteral("cmdPrint")));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly)) << script().messages().join('|').toStdString();
    QStringDecoder cp1252("windows-1252");
    QStringList lines = QString(cp1252(out.readAll())).split(QStringLiteral("\r\n"));
    for (QString& l : lines)
        while (l.endsWith(' '))
            l.chop(1);
    const QString rule(72, '-');
    const QStringList expected{
        "Group Wise Trial Balance As On 07/Apr/2014",
        rule,
        "ACCOUNT    NAME                                  Debit            Credit",
        rule,
        "",
        "CASHG      Cash in hand                           0.00            150.34",
        "DEBT       Debtors                            1,500.35              0.00",
        "EXP        Expenses                             250.33              0.00",
        "INC        Income                                 0.00          1,600.34",
        "",
        "",
        "               Total                          1,750.68          1,750.68",
    };
    const int at = int(lines.indexOf(expected.first()));
    ASSERT_GE(at, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(at, expected.size()), expected) << lines.join('\n').toStdString();
    EXPECT_EQ(lines[at + 2].size(), 72);

    // Text preview: the same lines on the report window's page.
    textprint::registerReportWindow();
    f->PrintFrame1->setOutputType(3);
    Keyboard::activate(f);
    Keyboard::pressButton(f->PrintFrame1->findChild<QPushButton*>(QStringLiteral("cmdPrint")));
    textprint::repwin* w = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* r = dynamic_cast<textprint::repwin*>(top))
            w = r;
    ASSERT_TRUE(w);
    QStringList shown;
    for (int r = 1; r <= w->pages()[0].currline; ++r)
        shown << w->pages()[0].rowText(r).trimmed();
    EXPECT_TRUE(shown.contains("CASHG      Cash in hand                           0.00            150.34"))
        << shown.join('\n').toStdString();
    EXPECT_TRUE(shown.contains("Total                          1,750.68          1,750.68")) << shown.join('\n').toStdString();
    delete w;

    // A print that fails is told and abandoned.
    reports::registerReportWindow([]() -> std::unique_ptr<reports::PagePrinter> { return std::make_unique<FailingPrinter>(); });
    script().clearRecords();
    EXPECT_FALSE(f->showtbalance(true));
    EXPECT_EQ(script().messages(), QStringList{"Error while printing , pls try againThe printer went away"});
    reports::registerReportWindow({});
}

namespace {
} // namespace
