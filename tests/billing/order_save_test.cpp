// The order writer on its own: an order is written whole or not at all, a
// party's text is data, and two desks numbering orders from one series at
// the same moment get distinct numbers.
#include "order_fixture.h"

#include "billing/orderwriter.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/vb/VbError.h"
#include "posting/stockguard.h"

#include "RaceProcess.h"

#include <cstdio>
#include <functional>
#include <limits>

using namespace billtest;

namespace {

// Calls the order writer without a form and checks the stored rows after a save, a refusal or a
// delete. order builds a sound document that the tests then spoil in one place, and orderRows
// captures the order tables, so comparing its result before and after shows that a refused write
// left no trace. For the race, the last test starts OrderRaceDesk in a second process and both run
// saveSeriesOrders on one database. They share this constant, so the totals expected at the end
// are twice its value.
constexpr int kOrders = 12;

// Three lines give amounts of 10, 20 and 30, a gross of 60 and a discount row of 10 per cent,
// which is 6. The billno may be empty here when the caller fills it in before writing, as
// saveSeriesOrders does.
billing::BillDoc order(const QString& tc, const QString& billno, int lines = 3)
{
    billing::BillDoc d;
    d.tc = tc;
    d.billno = billno;
    d.acode = QStringLiteral("PARTY");
    d.name = QStringLiteral("Ledger PARTY");
    d.saleac = QStringLiteral("SALES");
    d.date = QDate(2026, 4, 1);
    for (int i = 0; i < lines; ++i) {
        itemtr l;
        // The codes cycle through I1, I2 and I3, so a five-line order uses I1 and I2 twice.
        l.Icode = QStringLiteral("I%1").arg(i % 3 + 1);
        l.QTY = i + 1;
        l.Rate = 10;
        l.amt = 10.0 * (i + 1);
        d.lines << l;
        d.gtot += l.amt;
    }
    d.amt = d.ramt = d.gtot;
    billing::BillHeadRow disc;
    disc.code = QStringLiteral("DISC");
    disc.typ = QStringLiteral("N");
    disc.drcr = QStringLiteral("D");
    disc.perc = true;
    disc.percent = 10;
    disc.amount = d.gtot / 10;
    disc.valueText = QString::number(disc.amount);
    d.heads << disc;
    return d;
}

void saveSeriesOrders()
{
    for (int i = 0; i < kOrders; ++i) {
        billing::BillDoc d = order(QStringLiteral("SO"), QString(), 1);
        d.series = QStringLiteral("SO");
        d.billno = billing::nextBillNumber(d.tc, d.series);
        // With no number to follow, the series starts here. Both desks can fall back to this same
        // text, which is one of the clashes the race is meant to provoke.
        if (d.billno.isEmpty())
            d.billno = QStringLiteral("SO000001");
        // Tells the writer that the number came from the series and was not typed. A typed number
        // that exists is refused with NumberTaken, whereas the race test needs all orders of both
        // desks stored.
        d.numberFromSeries = true;
        billing::writeBill(d);
    }
}

class OrderWriter : public OrderTest {
protected:
    // Takes all three tables together, since an order written in part might show in only one of
    // them.
    QStringList orderRows() { return snapshot("orderm") + snapshot("ordertr") + snapshot("orderhd"); }
};

} // namespace

TEST_F(OrderWriter, AFailedStepLeavesTheOrderAsItWas)
{
    billing::BillDoc first = order(QStringLiteral("SO"), QStringLiteral("SO1"));
    billing::writeBill(first);
    const QStringList saved = orderRows();

    // A line the table cannot hold: nothing of the new order is written.
    billing::BillDoc bad = order(QStringLiteral("SO"), QStringLiteral("SO2"));
    // Only the third line is spoiled. A writer that stored rows one by one without rolling back
    // would leave the two good lines behind, and the comparison would show them.
    bad.lines[2].Icode = QString(200, QLatin1Char('X'));
    EXPECT_THROW(billing::writeBill(bad), vb::Error);
    EXPECT_EQ(orderRows(), saved);

    // The same on an edit: the stored order stays whole.
    billing::BillDoc edit = first;
    // The edit starts from the document already saved. A fresh one numbered SO1 would count as a
    // new order with a taken number, as the last step of this test shows.
    edit.lines[1].Icode = QString(200, QLatin1Char('X'));
    EXPECT_THROW(billing::writeBill(edit), vb::Error);
    EXPECT_EQ(orderRows(), saved);

    // No order without its party.
    billing::BillDoc noParty = order(QStringLiteral("PE"), QStringLiteral("PE1"));
    noParty.acode.clear();
    EXPECT_THROW(billing::writeBill(noParty), vb::Error);
    EXPECT_EQ(orderRows(), saved);

    // A typed number already saved, by either order kind, is refused whole.
    billing::BillDoc again = order(QStringLiteral("PE"), QStringLiteral("SO1"));
    // The stored SO1 is a sale order and this one is a PE, so a number is unique across both
    // kinds. A taken number comes back as a result, while a missing party or a line that does not
    // fit throws.
    EXPECT_EQ(billing::writeBill(again), billing::SaveResult::NumberTaken);
    EXPECT_EQ(orderRows(), saved);
}

// Rates, quantities, amounts, per cents and MRPs of an order are held to the
// posting core's number rule: a refused order leaves nothing, the stored one
// stays whole.
TEST_F(OrderWriter, NumbersOutsideTheRuleAreRefusedWhole)
{
    billing::BillDoc first = order(QStringLiteral("PE"), QStringLiteral("PE1"));
    ASSERT_EQ(billing::writeBill(first), billing::SaveResult::Saved);
    const QStringList saved = orderRows();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(billing::BillDoc&)> spoil;
    };
    const Case cases[] = {
        {"rate not a number", [&](billing::BillDoc& d) { d.lines[0].Rate = nan; }},
        {"rate below zero", [](billing::BillDoc& d) { d.lines[0].Rate = -1; }},
        {"rate of 1e12", [](billing::BillDoc& d) { d.lines[0].Rate = 1e12; }},
        {"quantity of 1e12", [](billing::BillDoc& d) { d.lines[1].QTY = 1e12; }},
        {"quantity below zero", [](billing::BillDoc& d) { d.lines[1].QTY = -2; }},
        {"quantity with more decimals than set", [](billing::BillDoc& d) { d.lines[1].QTY = 1.1234567; }},
        {"amount not a number", [&](billing::BillDoc& d) { d.lines[2].amt = nan; }},
        {"total not a number", [&](billing::BillDoc& d) { d.ramt = nan; }},
        {"discount past 100", [](billing::BillDoc& d) { d.lines[0].Discp = 150; }},
        {"tax below zero", [](billing::BillDoc& d) { d.lines[1].TaxP = -5; }},
        {"MRP below zero", [](billing::BillDoc& d) { d.lines[2].MRP = -5; }},
        {"quantity per packet below zero", [](billing::BillDoc& d) { d.lines[0].QtyPerPack = -1; }},
    };
    for (const char* tc : {"PE", "SO"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(tc) + ": " + c.name);
            billing::BillDoc fresh = order(QString::fromLatin1(tc), QStringLiteral("N1"));
            c.spoil(fresh);
            EXPECT_THROW(billing::writeBill(fresh), posting::StockRefused);
            // Spoils a copy, so first stays sound for the next case.
            billing::BillDoc edit = first;
            c.spoil(edit);
            EXPECT_THROW(billing::writeBill(edit), posting::StockRefused);
            EXPECT_EQ(orderRows(), saved);
        }
    }
}

TEST_F(OrderWriter, QuotesInTextsAreDataAndLinesShrinkOnResave)
{
    // The doubled quote is SQL's way of writing one quote, so the stored code is O'N, the party
    // the order names below.
    conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('O''N', 'x', 'GR', 'DEBTOR', 0)");
    billing::BillDoc d = order(QStringLiteral("SO"), QStringLiteral("S'1"), 5);
    d.acode = QStringLiteral("O'N");
    d.name = QStringLiteral("a'; drop table ordertr; --");
    ASSERT_EQ(billing::writeBill(d), billing::SaveResult::Saved);
    billing::BillDoc back;
    ASSERT_TRUE(billing::readBill(QStringLiteral("S'1"), QStringLiteral("SO"), back));
    EXPECT_EQ(back.name, d.name);
    EXPECT_EQ(back.lines.size(), 5);
    EXPECT_EQ(back.heads.size(), 1);
    // value(0) gives a default row when the list is empty, so a missing head fails the check and
    // does not index out of range.
    EXPECT_DOUBLE_EQ(back.heads.value(0).percent, 10);

    // Keeps three of the five lines. The sno check below then finds 1, 2, 3 only if rows 4 and 5
    // of the first save are gone.
    back.lines = back.lines.mid(0, 3);
    ASSERT_EQ(billing::writeBill(back), billing::SaveResult::Saved);
    EXPECT_EQ(rows("select sno from ordertr where billno = ? order by sno", {QStringLiteral("S'1")}),
              (QStringList{"1", "2", "3"}));
    EXPECT_EQ(rows("select acode, name from orderm where billno = ?", {QStringLiteral("S'1")}),
              QStringList{QStringLiteral("O'N|a'; drop table ordertr; --")});

    EXPECT_TRUE(billing::deleteOrder(QStringLiteral("S'1"), QStringLiteral("SO")));
    // The second delete finds no order left and says so by returning false, without throwing.
    EXPECT_FALSE(billing::deleteOrder(QStringLiteral("S'1"), QStringLiteral("SO")));
    EXPECT_EQ(count("ordertr"), 0);
    EXPECT_EQ(count("orderhd"), 0);
}

// The other desk; runs only when the race test starts it.
TEST(OrderRaceDesk, SavesWhenStartedByTheRaceTest)
{
    // An ordinary run of the whole suite also reaches this test. Without the variable there is no
    // race database to join, so it skips.
    if (qEnvironmentVariable("VQ_ORDER_RACE").isEmpty())
        GTEST_SKIP() << "started by the order race test only";
    common::resetGlobals();
    // This test has no fixture, so it sets up the connection and the globals that the writer needs
    // by itself, and does so before any order is saved.
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(vqtest::raceConnectParams());
    gDbType = vqtest::kind();
    gUserName = QStringLiteral("other");
    ui::ScriptedDialogsScope dialogs;
    // Connecting is finished before ready is announced, so the two desks start saving at about the
    // same moment and one is not still logging in.
    vqtest::announceReadyAndWaitForGo();
    saveSeriesOrders();
    std::printf("DONE\n");
    // Flushed at once, so the line reaches the parent's log even if closing the connection fails.
    std::fflush(stdout);
    gDbConnection->close();
    common::resetGlobals();
}

TEST_F(OrderWriter, TwoDesksSavingOrdersGetDistinctNumbers)
{
    QProcessEnvironment extra;
    extra.insert("VQ_ORDER_RACE", "1");
    vqtest::RaceProcess other;
    ASSERT_TRUE(other.start(tdb.params(), home.file("go"), "OrderRaceDesk.SavesWhenStartedByTheRaceTest", extra));
    // Releases the other desk just before this one starts its own loop, so that the two overlap.
    ASSERT_TRUE(other.go());
    saveSeriesOrders();
    // The rows are counted only after the other desk has ended, or its last orders could be
    // missing.
    ASSERT_TRUE(other.finish());
    EXPECT_EQ(other.exitCode(), 0) << other.log();
    // A skipped test also exits with 0, so the exit code alone does not prove that the other desk
    // saved anything. The DONE line does.
    EXPECT_EQ(other.linesAfter("DONE").size(), 1) << other.log();
    EXPECT_EQ(count("orderm"), 2 * kOrders);
    // 24 rows with 24 different numbers: the first count shows that no order was lost, this one
    // that no number was used twice. Each order has one line and one head, so the other two tables
    // must hold 24 rows as well.
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(distinct billno) from orderm")).toLongLong(), 2 * kOrders);
    EXPECT_EQ(count("ordertr"), 2 * kOrders);
    EXPECT_EQ(count("orderhd"), 2 * kOrders);
}
