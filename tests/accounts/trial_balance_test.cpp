// Balances of the trial balance, the group trial and the outstanding forms.
#include "accounts_fixture.h"

#include "accounts/ledger.h"
#include "startup/schema_build.h"

using namespace accountstest;

namespace {

class TrialBalance : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        conn().execute("update CLIENT set grp = 'DEBT', sgrp = 'CUR' where code in ('PARTY', 'BANK')");
        conn().execute("update CLIENT set grp = 'INC', sgrp = 'PL' where code = 'SALES'");
        conn().execute("insert into pgroup (code, name, subgrp) values ('DEBT', 'Debtors', 'ASSET')");
        conn().execute("insert into pgroup (code, name, subgrp) values ('INC', 'Owner''s income', 'PL')");
        conn().execute("insert into pgroup (code, name, subgrp) values ('EMPTY', 'Nothing', 'ASSET')");
        post("PARTY", "D", 500, at(2014, 3, 31, 23, 59, 30), "V1");
        post("SALES", "C", 500, at(2014, 3, 31), "V1");
        post("PARTY", "C", 200, at(2014, 4, 2), "V2");
        post("BANK", "D", 200, at(2014, 4, 2), "V2");
        post("CASH", "D", 50, at(2014, 4, 3), "V3");
        post("CASH", "C", 50, at(2014, 4, 3), "V4");
        post("GHOST", "D", 10, at(2014, 4, 3), "V5");
    }
    QStringList trial(const QDate& asOn, bool zero, const QString& grp = {}, const QString& sgrp = {},
                      const QString& list = {}, const QString& extra = {})
    {
        db::Recordset rs;
        QString order = QStringLiteral(" GRP ");
        cmnform::openTrialBalanceRecordset(rs, asOn, zero, grp, sgrp, order, QStringLiteral("ASC"), list, extra);
        EXPECT_EQ(order, QStringLiteral("client.grp"));
        rs.setSort("acode ASC");
        return rowsOf(rs, {"acode", "name", "closbal", "GRP"});
    }
};

TEST_F(TrialBalance, ClosingBalanceOfEveryAccount)
{
    // The lines of the as-on date count to its last second; the cash that
    // nets to nothing shows only when zero balances are asked for; an
    // account missing from the master shows without name and group.
    EXPECT_EQ(trial(QDate(2099, 1, 1), false),
              (QStringList{"BANK|Ledger BANK|200|DEBT", "GHOST|<null>|10|<null>", "PARTY|Ledger PARTY|300|DEBT",
                           "SALES|Ledger SALES|-500|INC"}));
    EXPECT_EQ(trial(QDate(2099, 1, 1), true).size(), 5);
    EXPECT_EQ(trial(QDate(2014, 3, 31), false), (QStringList{"PARTY|Ledger PARTY|500|DEBT", "SALES|Ledger SALES|-500|INC"}));
    EXPECT_EQ(trial(QDate(2099, 1, 1), false, "DEBT", "CUR"),
              (QStringList{"BANK|Ledger BANK|200|DEBT", "PARTY|Ledger PARTY|300|DEBT"}));
    EXPECT_EQ(trial(QDate(2099, 1, 1), false, {}, {}, "'SALES','GHOST'"),
              (QStringList{"GHOST|<null>|10|<null>", "SALES|Ledger SALES|-500|INC"}));
    // An extra condition may name the master's columns as well as the lines'.
    EXPECT_EQ(trial(QDate(2099, 1, 1), false, {}, {}, {}, "client.sgrp = 'CUR' and accounts.vcode <> 'V9'"),
              (QStringList{"BANK|Ledger BANK|200|DEBT", "PARTY|Ledger PARTY|300|DEBT"}));
}

// An account's lines spelt in other letters, and a credit side in small
// letters, are one account with one balance in both trial balances.
TEST_F(TrialBalance, AnAccountSpeltInOtherLettersIsOneAccount)
{
    post("party", "c", 50, at(2014, 4, 4), "V6");
    post("Party", "D", 20, at(2014, 4, 4), "V7");
    const QStringList rows = trial(QDate(2099, 1, 1), false);
    EXPECT_EQ(rows.join(';').toUpper(),
              QStringLiteral("BANK|LEDGER BANK|200|DEBT;GHOST|<NULL>|10|<NULL>;PARTY|LEDGER PARTY|270|DEBT;"
                             "SALES|LEDGER SALES|-500|INC"));
    db::Recordset rs;
    cmnform::buildGroupTrialTable(rs, QString(), QDate(2099, 1, 1), false, "code", "ASC", QString());
    EXPECT_EQ(rowsOf(rs, {"code", "balance"}), (QStringList{"DEBT|470", "INC|-500"}));
}

// On SQLite the per-account sums of a whole ledger read the voucher index
// alone; a database made with the older (acode, vdate) index gets the
// covering one at start-up, in its place.
TEST_F(TrialBalance, VoucherSumsReadTheIndexAlone)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "SQLite's covering index";
    db::Connection& c = conn();
    first::createStockIndexes();
    ASSERT_TRUE(first::stockIndexesPresent(c));
    c.execute("drop index accounts_ACode_VDate_Sums");
    c.execute("create index accounts_ACode_VDate on accounts (acode, vdate)");
    EXPECT_FALSE(first::stockIndexesPresent(c));
    first::createStockIndexes();
    EXPECT_TRUE(first::stockIndexesPresent(c));
    EXPECT_EQ(c.scalar("select count(*) from sqlite_master where name = 'accounts_ACode_VDate'").toInt(), 0);
    const QString plan = vqtest::queryPlan(c, "select acode, sum(case when drcr = 'C' then -amt else amt end) from "
                                              "accounts where vdate < '2099-01-02 00:00:00' group by acode");
    EXPECT_TRUE(plan.contains("COVERING INDEX accounts_ACode_VDate_Sums")) << plan.toStdString();
    EXPECT_EQ(trial(QDate(2099, 1, 1), false).size(), 4);
}

TEST_F(TrialBalance, GroupBalanceAndCreditTotal)
{
    EXPECT_DOUBLE_EQ(cmnform::getGroupBalance("DEBT", QDate(2099, 1, 1), QString()), 500);
    EXPECT_DOUBLE_EQ(cmnform::getGroupBalance("DEBT", QDate(2014, 4, 1), QString()), 500);
    EXPECT_DOUBLE_EQ(cmnform::getGroupBalance("DEBT", QDate(2099, 1, 1), "acode = 'BANK'"), 200);
    // Lines of an account missing from the master never count in a group.
    EXPECT_DOUBLE_EQ(cmnform::getGroupBalance("", QDate(2099, 1, 1), QString()), 0);
    EXPECT_DOUBLE_EQ(cmnform::getAccountCreditTotal("PARTY", QDate(2099, 1, 1)), 200);
    EXPECT_DOUBLE_EQ(cmnform::getAccountCreditTotal("BANK", QDate(2099, 1, 1)), 0);
    EXPECT_DOUBLE_EQ(cmnform::getAccountCreditTotal("O'Hara", QDate(2099, 1, 1)), 0);
}

TEST_F(TrialBalance, GroupTrialTable)
{
    db::Recordset rs;
    // An as-on date keeps the groups with nothing in them.
    cmnform::buildGroupTrialTable(rs, QString(), QDate(2014, 3, 31), false, "code", "ASC", QString());
    EXPECT_EQ(rowsOf(rs, {"code", "name", "grp", "balance"}),
              (QStringList{"DEBT|Debtors|ASSET|500", "EMPTY|Nothing|ASSET|0", "INC|Owner's income|PL|-500"}));
    // The open date leaves them out; a group lists the groups under it.
    cmnform::buildGroupTrialTable(rs, "ASSET", QDate(2099, 1, 1), false, "code", "ASC", QString());
    EXPECT_EQ(rowsOf(rs, {"code", "balance"}), QStringList{"DEBT|500"});
    // A group spelt in other letters in the master still gathers its
    // accounts; an extra condition narrows the lines.
    conn().execute("update CLIENT set grp = 'debt ' where code = 'BANK'");
    cmnform::buildGroupTrialTable(rs, QString(), QDate(2099, 1, 1), true, "code", "ASC", "acode <> 'PARTY'");
    EXPECT_EQ(rowsOf(rs, {"code", "balance"}), (QStringList{"DEBT|200", "EMPTY|0", "INC|-500"}));
}

} // namespace
