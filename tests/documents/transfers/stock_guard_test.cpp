// The stock and quantity rules that hold inside every save and approval of
// a transfer: lines of one stock added up, a receipt held to its issue,
// quantities refused rather than rounded. A refused document leaves nothing.
#include "transfers_fixture.h"

#include "posting/approval/approval.h"
#include "posting/approval/posting.h"
#include "platform/db/Connection.h"
#include "posting/stockguard.h"

#include <cmath>
#include <limits>

using namespace transfertest;

namespace {

bool approveAll(const QString& tc, const QString& number)
{
    QList<approval::Step> steps = approval::loadSteps(tc, number);
    for (auto& s : steps)
        s.approved = true;
    return approval::saveApprovals(tc, number, 0, steps) == approval::SaveOutcome::Saved;
}

} // namespace

// Two lines of one stock that each fit but together do not: refused on the
// pending save and on the approved-issue form, and an issue that got into
// the pending table anyway is refused when its approval posts it.
TEST_F(TransferTest, LinesOfOneStockAreAddedUpOnSaveAndApproval)
{
    struct Case {
        const char* name;
        QList<transfers::TransferLine> lines;
        const char* item;
        double held;
    };
    const QList<Case> cases = {
        {"batch 6+6 of 10", {line("I1", 6, 5, "B1"), line("I1", 6, 5, "B1")}, "I1", 10},
        {"item 15+15 of 20", {line("N1", 15, 2), line("N1", 15, 2)}, "N1", 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const long before = count("VQStore_SBillDoc") + count("StoreBill");
        const auto pending = transfers::savePendingTransfer(header("SI", "S2"), c.lines, true);
        EXPECT_FALSE(pending.ok);
        EXPECT_TRUE(pending.message.contains("Available Qty")) << pending.message.toStdString();
        const auto direct = transfers::saveApprovedIssue(header("SI", "S2"), c.lines, true);
        EXPECT_FALSE(direct.ok);
        EXPECT_TRUE(direct.message.contains("Available Qty")) << direct.message.toStdString();
        EXPECT_EQ(count("VQStore_SBillDoc") + count("StoreBill"), before);
        EXPECT_DOUBLE_EQ(stock("S1", c.item), c.held);
    }

    // Written into the pending table by a path with no check of its own: the
    // approval refuses to post it.
    conn().execute("insert into VQStore_SBillDoc (billno, gcode, acode, storedate, tc, status, billcancel, RI) values "
                   "('SIA0000009', 'S1', 'S2', ?, 'SI', 0, 0, 'I')",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 10), QTime(0, 0)))});
    for (int sno : {1, 2})
        conn().execute("insert into VQStore_SbillDoctr (billno, sno, tc, RI, icode, codefld1, qty, rate, amt, gcode, "
                       "storedate) values ('SIA0000009', ?, 'SI', 'I', 'I1', 'B1', 6, 5, 30, 'S1', ?)",
                       {sno, conn().toBindValue(QDateTime(QDate(2024, 4, 10), QTime(0, 0)))});
    login("S1", "approver", "USER");
    EXPECT_FALSE(approveAll("SI", "SIA0000009"));
    EXPECT_EQ(count("StoreBill", "billno = 'SIA0000009'"), 0);
    EXPECT_EQ(text("select status from VQStore_SBillDoc where billno = 'SIA0000009'"), "0");
    EXPECT_DOUBLE_EQ(stock("S1", "I1"), 10);
}

// A receipt from store needs its issue and takes no more than it sent, pending
// receipts counted; the posted ledger is untouched by a refusal.
TEST_F(TransferTest, ReceiptFromStoreIsHeldToItsIssue)
{
    const auto issue = transfers::saveApprovedIssue(header("SI", "S2"), {line("N1", 5, 2)}, true);
    ASSERT_TRUE(issue.ok) << issue.message.toStdString();
    login("S2", "keeper", "MANAGER");

    struct Case {
        const char* name;
        QString reference;
        double qty;
        const char* says;
    };
    const QList<Case> cases = {
        {"no issue named", QString(), 7, "Issue No"},
        {"an issue that does not exist", "SIA0000077", 7, "not a posted issue"},
        {"50 against an issue of 5", issue.billNo, 50, "cannot be received more"},
        {"an item the issue did not send", issue.billNo, 1, "cannot be received more"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto l = QString(c.name).contains("item the issue") ? line("I1", c.qty, 5, "B1") : line("N1", c.qty, 2);
        const auto r = transfers::savePendingTransfer(header("RS", "S1", c.reference), {l}, true);
        EXPECT_FALSE(r.ok);
        EXPECT_TRUE(r.message.contains(c.says)) << r.message.toStdString();
        EXPECT_EQ(count("VQStore_SBillDoc", "tc = 'RS'"), 0);
        EXPECT_DOUBLE_EQ(stock("S2", "N1"), 0);
    }
    const auto part = transfers::savePendingTransfer(header("RS", "S1", issue.billNo),
                                                     {line("N1", 3, 2), line("N1", 2, 2)}, true);
    ASSERT_TRUE(part.ok) << part.message.toStdString();
    EXPECT_DOUBLE_EQ(stock("S2", "N1"), 5);
    // Posted at once, its stock lines are numbered in order.
    EXPECT_EQ(text("select min(sno) from StoreBillTr where billno = ?", {part.billNo}), "1");
    EXPECT_EQ(text("select max(sno) from StoreBillTr where billno = ?", {part.billNo}), "2");
    EXPECT_EQ(count("StoreBillTr", "billno = ? and sno is null", {part.billNo}), 0);
}

// Zero, negative, too many decimals, not a number, absurd: refused on every
// transfer save with a message, nothing rounded and nothing written.
TEST_F(TransferTest, QuantitiesAreRefusedNotRounded)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double qty;
        const char* says;
    };
    const QList<Case> cases = {{-3, "greater than zero"}, {0, "greater than zero"},  {2.5, "whole number"},
                               {nan, "not a number"},     {inf, "not a number"},     {1e13, "too large"}};
    const auto issue = transfers::saveApprovedIssue(header("SI", "S2"), {line("N1", 5, 2)}, true);
    ASSERT_TRUE(issue.ok);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.qty);
        login("S1", "keeper", "MANAGER");
        for (bool direct : {false, true}) {
            const auto r = direct ? transfers::saveApprovedIssue(header("SI", "S2"), {line("N1", c.qty, 2)}, true)
                                  : transfers::savePendingTransfer(header("SI", "S2"), {line("N1", c.qty, 2)}, true);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.message.contains(c.says)) << r.message.toStdString();
        }
        login("S2", "keeper", "MANAGER");
        const auto rs = transfers::savePendingTransfer(header("RS", "S1", issue.billNo), {line("N1", c.qty, 2)}, true);
        EXPECT_FALSE(rs.ok);
        EXPECT_TRUE(rs.message.contains(c.says)) << rs.message.toStdString();
    }
    EXPECT_EQ(count("VQStore_SBillDoc"), 0);
    EXPECT_EQ(count("StoreBill"), 1);
    EXPECT_DOUBLE_EQ(stock("S1", "N1"), 15);
    EXPECT_DOUBLE_EQ(stock("S2", "N1"), 0);

    // With two decimals allowed, 2.5 passes and is kept as typed.
    setSetting("syimdecimal", "2");
    login("S2", "keeper", "MANAGER");
    const auto ok = transfers::savePendingTransfer(header("RS", "S1", issue.billNo), {line("N1", 2.5, 2)}, true);
    ASSERT_TRUE(ok.ok) << ok.message.toStdString();
    EXPECT_DOUBLE_EQ(stock("S2", "N1"), 2.5);
    const auto third = transfers::savePendingTransfer(header("RS", "S1", issue.billNo), {line("N1", 0.125, 2)}, true);
    EXPECT_FALSE(third.ok);
    EXPECT_TRUE(third.message.contains("at most 2 decimal")) << third.message.toStdString();
}

// The core rule on its own: a ledger write that leaves a stock below zero
// raises its refusal naming item, batch, the day and what was there.
TEST_F(TransferTest, StockWriterRefusesANegativeBalance)
{
    ItemLines lines;
    itemtr t;
    t.billno = "X1";
    t.tc = "SI";
    t.ri = "I";
    t.gcode = "S1";
    t.Icode = "I1";
    t.codefld1 = "B1";
    t.QTY = 11;
    t.idate = QDateTime(QDate(2024, 4, 10), QTime(0, 0));
    lines << t;
    QString tc;
    try {
        db::Transaction tx(conn());
        vqCOMMON::postItemVoucher(lines, tc, &conn());
        ADD_FAILURE() << "saved";
    } catch (const posting::StockRefused& e) {
        EXPECT_EQ(e.description(), "Item Code = 'I1' \rBatch No = 'B1'\rmust be less than or equals to the available "
                                   "Quantity \rAvailable Qty = 10 on 10/04/2024\r(the stock would go below zero on that "
                                   "date)");
    }
    EXPECT_EQ(count("StoreBillTr", "billno = 'X1'"), 0);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("|").toStdString();
}

// A rate that is no price (negative, not a number, absurdly large) is refused
// by the stock writer whatever window or routine hands it over.
TEST_F(TransferTest, StockWriterRefusesRatesThatAreNoPrice)
{
    for (const double rate : {-10.0, std::nan(""), std::numeric_limits<double>::infinity(), 1e12}) {
        ItemLines lines;
        itemtr t;
        t.billno = "X2";
        t.tc = "SI";
        t.ri = "I";
        t.gcode = "S1";
        t.Icode = "I1";
        t.codefld1 = "B1";
        t.QTY = 1;
        t.Rate = rate;
        t.idate = QDateTime(QDate(2024, 4, 10), QTime(0, 0));
        lines << t;
        QString tc;
        try {
            db::Transaction tx(conn());
            vqCOMMON::postItemVoucher(lines, tc, &conn());
            ADD_FAILURE() << "saved at rate " << rate;
        } catch (const posting::StockRefused& e) {
            EXPECT_EQ(e.description(), "Rate of item 'I1' must be a number not below zero") << rate;
        }
        EXPECT_EQ(count("StoreBillTr", "billno = 'X2'"), 0) << rate;
    }
}
