// The ledger of one account: every line, one netted row per voucher, and
// monthly and daily sums, on both engines.
#include "accounts_fixture.h"

#include "accounts/ledger.h"
#include "common/dataaccess.h"

using namespace accountstest;

namespace {

class LedgerTable : public AccountsTest {
protected:
    db::Recordset build(bool monthly, bool daily, bool showAll, const QString& dir = QStringLiteral("ASC"),
                        long orderMode = 0, const QDate& from = QDate(1900, 1, 1), const QDate& to = QDate(2099, 1, 1))
    {
        db::Recordset rs;
        cmnform::buildLedgerTable(rs, QStringLiteral("PARTY"), from, to, dir, QString(), monthly, daily, showAll,
                                  orderMode);
        return rs;
    }
};

TEST_F(LedgerTable, NetsTheLinesOfEachVoucher)
{
    // A purchase of three lines to the supplier, a voucher that nets to
    // nothing, and two equal lines whose later narration is kept.
    post("PARTY", "C", 100, at(2014, 4, 5), "PU4D5001", "PU", "first");
    post("PARTY", "C", 250, at(2014, 4, 5), "PU4D5001", "PU", "largest");
    post("PARTY", "C", 40, at(2014, 4, 5), "PU4D5001", "PU", "last");
    post("PARTY", "D", 500, at(2014, 4, 6), "JV0001", "JV", "out");
    post("PARTY", "C", 500, at(2014, 4, 6), "JV0001", "JV", "back");
    post("PARTY", "D", 70, at(2014, 4, 7), "JV0002", "JV", "one");
    post("PARTY", "D", 70, at(2014, 4, 7), "JV0002", "JV", "two");
    post("CASH", "D", 999, at(2014, 4, 5), "PU4D5001", "PU", "other account");

    db::Recordset rs = build(false, false, false);
    EXPECT_EQ(rowsOf(rs, {"vcode", "drcr", "amt", "narr", "narr2"}),
              (QStringList{"PU4D5001|C|390|largest|largest-2", "JV0001|D|0|back|back-2", "JV0002|D|140|two|two-2"}));
    // The detail rows carry the columns the ledger form fills.
    EXPECT_TRUE(rs.hasField("vamtd") && rs.hasField("vbillno") && rs.hasField("vchqdt"));

    db::Recordset all = build(false, false, true);
    EXPECT_EQ(all.recordCount(), 7);
}

TEST_F(LedgerTable, OrderModeAndDirection)
{
    post("PARTY", "D", 1, at(2014, 4, 5), "V2", "JV", "", "B2");
    post("PARTY", "D", 2, at(2014, 4, 5), "V1", "JV", "", "B3");
    post("PARTY", "D", 3, at(2014, 4, 5), "V3", "AA", "", "B1");
    // Bill number first, then voucher code; the direction applies to tc only.
    db::Recordset rs = build(false, false, true, "DESC", 1);
    EXPECT_EQ(rowsOf(rs, {"billno"}), (QStringList{"B1", "B2", "B3"}));
    db::Recordset byCode = build(false, false, true, "DESC", 0);
    EXPECT_EQ(rowsOf(byCode, {"vcode"}), (QStringList{"V1", "V2", "V3"}));
}

TEST_F(LedgerTable, MonthlyAndDailySumsOnEveryEngine)
{
    post("PARTY", "D", 100, at(2013, 1, 10), "V1");
    post("PARTY", "C", 30, at(2014, 1, 10), "V2");
    post("PARTY", "D", 5, at(2014, 3, 31, 23, 59, 30), "V3");
    post("PARTY", "D", 7, at(2014, 3, 10), "V4");

    db::Recordset m = build(true, false, false);
    m.setSort("date1 ASC");
    // January of both years falls into one row.
    EXPECT_EQ(rowsOf(m, {"date1", "balance", "debit", "Credit"}), (QStringList{"1|70|100|30", "3|12|12|0"}));

    db::Recordset d = build(false, true, false);
    d.setSort("date1 ASC");
    EXPECT_EQ(rowsOf(d, {"date1", "balance"}), (QStringList{"10|77", "31|5"}));
}

TEST_F(LedgerTable, ToDateTakesItsWholeDay)
{
    post("PARTY", "D", 5, at(2014, 3, 31, 23, 59, 30), "V3");
    post("PARTY", "D", 1, at(2014, 4, 1, 0, 0, 0), "V4");
    db::Recordset rs = build(false, false, true, "ASC", 0, QDate(2014, 3, 31), QDate(2014, 3, 31));
    EXPECT_EQ(rowsOf(rs, {"vcode"}), QStringList{"V3"});
}

TEST_F(LedgerTable, AnAccountWithoutLinesGivesNoRows)
{
    post("CASH", "D", 5, at(2014, 3, 1), "V1");
    EXPECT_EQ(build(false, false, false).recordCount(), 0);
    EXPECT_EQ(build(true, false, false).recordCount(), 0);
    EXPECT_EQ(build(false, true, false).recordCount(), 0);
}

TEST_F(LedgerTable, NettedRowsArePrivateToTheSession)
{
    post("PARTY", "C", 100, at(2014, 4, 5), "V1");
    post("CASH", "D", 100, at(2014, 4, 5), "V1");
    db::Recordset mine = build(false, false, false);
    ASSERT_EQ(mine.recordCount(), 1);

    // A second user builds the ledger of another account meanwhile.
    auto other = tdb.connect();
    db::Recordset theirs;
    cmnform::buildLedgerTable(theirs, QStringLiteral("CASH"), QDate(1900, 1, 1), QDate(2099, 1, 1),
                              QStringLiteral("ASC"), QString(), false, false, false, 0, other.get());
    EXPECT_EQ(rowsOf(theirs, {"acode"}), QStringList{"CASH"});
    // Their build left this session's netted rows alone.
    EXPECT_EQ(rowsOf(mine, {"acode"}), QStringList{"PARTY"});
    other->close();
}

} // namespace
