// The ledger look-ups: a bill's lines and transport details, the lock date
// of an account and the party kind of a transaction code.
#include "accounts_fixture.h"

#include "accounts/ledgerlookups.h"
#include "common/dataaccess.h"
#include "posting/sqlwriter.h"
#include "posting/vouchers.h"

using namespace accountstest;

namespace {

using LedgerLookups = AccountsTest;

// Fills billtr, bill and CLIENTLOCK by hand and checks the look-ups that read them. The bill
// number B'1 holds a quote, and the same number also exists under another code, so both number and
// code must match.
TEST_F(LedgerLookups, BillLinesAndTransportDetails)
{
    const QString desc = posting::columnSql("desc");
    conn().execute("insert into billtr (billno, tc, rate, qty, qty2, unit, amt, " + desc +
                   ", disc, discp) values ('B''1', 'SA', 12.5, 4, 1, 'TAB', 50, 'Para', 2, 4)");
    conn().execute("insert into billtr (billno, tc, " + desc + ") values ('B''1', 'SA', null)");
    conn().execute("insert into billtr (billno, tc, qty) values ('B''1', 'PU', 9)");
    conn().execute("insert into bill (billno, tc, girno, girto, girdate, transport, pvtmark) values "
                   "('B''1', 'SA', 'GR7', 'Pune', '12/04/2024', 'Fast Lines', 'PM')");

    // The list starts with one blank entry and the loader appends, so the bill's two lines stand
    // at 1 and 2, making 3. The line with a null description and no numbers loads as empty text
    // and zeros.
    QList<common::salecls> lines(1);
    common::loadBillLines(lines, "B'1", "SA");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1].Name.toStdString(), "Para");
    EXPECT_DOUBLE_EQ(lines[1].amt, 50);
    EXPECT_DOUBLE_EQ(lines[1].discper, 4);
    EXPECT_EQ(lines[2].Name.toStdString(), "");
    EXPECT_DOUBLE_EQ(lines[2].QTY, 0);
    // Taken as plain text this number matches no bill, so the list keeps its 3 entries.
    common::loadBillLines(lines, "x' or '1'='1", "SA");
    EXPECT_EQ(lines.size(), 3);

    QList<common::leddet> details;
    common::loadTransportDetails(details, "B'1", "SA");
    ASSERT_EQ(details.size(), 1);
    EXPECT_EQ(details[0].trans.toStdString(), "Fast Lines");
    // The stored text 12/04/2024 is read day first, as 12 April.
    EXPECT_EQ(details[0].grdate, QDate(2024, 4, 12));
    common::loadTransportDetails(details, "B'1", "PU");
    EXPECT_EQ(details.size(), 1);
}

TEST_F(LedgerLookups, LockDateAndPartyKind)
{
    conn().execute("insert into CLIENTLOCK (acode, lockdt) values ('PARTY', ?), ('PARTY', ?)",
                   {QDateTime(QDate(2024, 3, 10), QTime(9, 0)), QDateTime(QDate(2024, 3, 31), QTime(8, 0))});
    // Of the two locks the later day counts, and its time becomes 23:59, so the whole day is
    // covered. An account without a lock gives 1 January 1800.
    EXPECT_EQ(common::getClientLockDate("PARTY"), QDateTime(QDate(2024, 3, 31), QTime(23, 59)));
    EXPECT_EQ(common::getClientLockDate("CASH").date(), QDate(1800, 1, 1));

    // Blanks around the code and its case do not matter, as " si " and "dr" show; an unknown or
    // empty code gives 2.
    const struct {
        const char* tc;
        int kind;
    } cases[] = {{" si ", 1}, {"RS", 1}, {"DI", 0}, {"dr", 0}, {"IP", 3}, {"VQ", 3}, {"RR", 3},
                 {"OI", 4}, {"PU", 2}, {"XX", 2}, {"", 2}};
    for (const auto& c : cases)
        EXPECT_EQ(vqCOMMON::getTcPartyKind(QString::fromLatin1(c.tc)), c.kind) << c.tc;
}

} // namespace
