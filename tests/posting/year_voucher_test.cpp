// Vouchers in the year-wise accounts tables: first use on a new database,
// replacement, deletion with history, refusals that leave everything as it
// was, and the linked accounting system's tables.
#include "posting_fixture.h"

#include "platform/vb/VbError.h"
#include "posting/finyears.h"
#include "posting/yearvouchers.h"
#include "common/utility.h"

using namespace postingtest;

namespace {

class YearVoucherTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        gSessionId = QStringLiteral("SESS1");
        today = QDateTime(QDate::currentDate(), QTime(0, 0));
        year = vqCOMMON::getFinYearNo(today);
        table = vqCOMMON::getAccountsTableName(year);
        balance = vqCOMMON::getBalanceColumnName(year);
    }

    // A cash sale's voucher: cash against sales, tax and a zero round-off.
    VoucherLines cashSale(const QString& billNo, double rate = 100, double tax = 18)
    {
        VoucherLines v;
        for (auto [side, account, amt] : {std::tuple{"D", "CASH", rate + tax}, std::tuple{"C", "SALES", rate},
                                          std::tuple{"C", "BANK", tax}, std::tuple{"C", "PARTY", 0.0}}) {
            voucher l = vline(QString(), side, account, amt, billNo, "SA");
            l.vdate = today.toString("dd/MM/yyyy");
            l.refno = billNo;
            l.ismod = "A";
            v << l;
        }
        v[0].desc = "Cash sale";
        return v;
    }
    double yearBalance(const QString& account)
    {
        return scalarD("select " + balance + " from CLIENT where code = ?", {account});
    }
    QStringList yearSnapshot()
    {
        QStringList out = snapshot("CLIENT");
        for (const QString& t : {table, vqCOMMON::getAccountsMastTableName(year), vqCOMMON::getHistoryTableName(table)})
            out << t << (conn().tableExists(t) ? snapshot(t) : QStringList{"<missing>"});
        return out;
    }
    // The error a call raises: its number and description.
    template <class F>
    std::pair<long, QString> raised(F f)
    {
        try {
            f();
        } catch (const vb::Error& e) {
            return {e.number(), e.description()};
        }
        return {0, QString()};
    }

    QDateTime today;
    int year = 0;
    QString table, balance;
};

} // namespace

TEST_F(YearVoucherTest, CashSaleSavedAndDeletedOnANewDatabase)
{
    ASSERT_GE(year, 17);
    ASSERT_FALSE(conn().tableExists(table));
    VoucherLines v = cashSale("SA0000001");
    ASSERT_EQ(vqCOMMON::saveVoucher(1, "SA0000001", v), "SA0000001");

    EXPECT_TRUE(conn().tableExists(table));
    EXPECT_TRUE(conn().tableExists(vqCOMMON::getAccountsMastTableName(year)));
    EXPECT_TRUE(conn().tableExists(table + "_history"));
    EXPECT_EQ(count(table, "linkno = ?", {"SA0000001"}), 3);   // the zero round-off has no row
    EXPECT_EQ(count(vqCOMMON::getAccountsMastTableName(year), "code = ? and createSession = 'SESS1'", {"SA0000001"}), 1);
    EXPECT_DOUBLE_EQ(yearBalance("CASH"), 118);
    EXPECT_DOUBLE_EQ(yearBalance("SALES"), -100);
    EXPECT_DOUBLE_EQ(yearBalance("BANK"), -18);
    EXPECT_DOUBLE_EQ(yearBalance("PARTY"), 0);
    EXPECT_DOUBLE_EQ(ledgerBalance("CASH"), 0);   // the billing base's balance is another column
    // Contra accounts, their names with the bill number, the narration of the first line on every row.
    EXPECT_EQ(conn().scalar("select cacode from " + table + " where acode = 'CASH'").toString().trimmed(), "SALES");
    EXPECT_EQ(conn().scalar("select narr2 from " + table + " where acode = 'BANK'").toString().trimmed(),
              "Ledger CASH( SA0000001)");
    EXPECT_EQ(count(table, "narr = 'Cash sale' and vcode = 'SA0000001' and ismod = 'A' and username = 'tester'"), 3);

    ASSERT_TRUE(vqCOMMON::deleteVoucher("SA0000001", today));
    EXPECT_EQ(count(table), 0);
    EXPECT_EQ(count(vqCOMMON::getAccountsMastTableName(year)), 0);
    for (const char* a : {"CASH", "SALES", "BANK", "PARTY"})
        EXPECT_DOUBLE_EQ(yearBalance(a), 0) << a;
    const QString hist = table + "_history";
    EXPECT_EQ(count(hist, "histreason = 'D' and histsession = 'SESS1' and linkno = 'SA0000001'"), 3);
    EXPECT_EQ(conn().scalar("select count(distinct histdate) from " + hist).toInt(), 1);
    EXPECT_EQ(count(hist, "acode = 'CASH' and amt = 118 and drcr = 'D'"), 1);
    EXPECT_TRUE(script().records().empty());
}

// Saving again replaces the rows: the old ones leave the ledger and go to
// history with reason "E", the voucher keeps its code and its master row.
TEST_F(YearVoucherTest, ReplacedVoucherGoesToHistory)
{
    VoucherLines v = cashSale("SA0000002");
    ASSERT_EQ(vqCOMMON::saveVoucher(4, "SA0000002", v), "SA0000002");
    conn().execute("update " + table + " set vcode = 'V77'");
    VoucherLines w = cashSale("SA0000002", 200, 36);
    for (voucher& l : w)
        l.ismod.clear();
    ASSERT_EQ(vqCOMMON::saveVoucher(4, "SA0000002", w), "SA0000002");
    EXPECT_EQ(count(vqCOMMON::getAccountsMastTableName(year)), 1);
    EXPECT_EQ(count(table, "vcode = 'V77' and ismod = 'E'"), 3);
    EXPECT_EQ(count(table + "_history", "histreason = 'E'"), 3);
    EXPECT_DOUBLE_EQ(yearBalance("CASH"), 236);
    EXPECT_DOUBLE_EQ(yearBalance("SALES"), -200);
    // keepExisting adds lines beside the stored ones.
    VoucherLines more = cashSale("SA0000002", 10, 0);
    ASSERT_EQ(vqCOMMON::saveVoucher(4, "SA0000002", more, {}, "CLIENT", false, "", false, 0, true), "SA0000002");
    EXPECT_EQ(count(table), 5);
    EXPECT_DOUBLE_EQ(yearBalance("CASH"), 246);
}

// Every refusal raises 1122 with the voucher's link number and leaves the
// database as it was, also when the save would have created the year's tables.
TEST_F(YearVoucherTest, RefusalsRaiseAndLeaveEverythingAsItWas)
{
    const QStringList empty = yearSnapshot();
    struct Case {
        const char* why;
        int mode;
        std::function<void(VoucherLines&)> change;
        const char* text;
    };
    const Case cases[] = {
        {"unbalanced by a paisa", 1, [](VoucherLines& v) { v[1].amt = 99.99; }, "debit <> credit in voucher"},
        {"dates differ", 1, [](VoucherLines& v) { v[2].vdate = "01/01/2020"; }, "Date not common across Voucher"},
        {"codes differ", 1, [](VoucherLines& v) { v[2].tc = "SR"; }, "TC not common across Voucher"},
        {"changed voucher never saved", 2, [](VoucherLines&) {},
         "Link No doesnot exist in Accounts table. Hence entry cannot be saved"},
        {"extra column the table lacks", 1, [](VoucherLines&) {}, "nosuchcolumn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        VoucherLines v = cashSale("SA0000003");
        c.change(v);
        const QStringList extra = QString(c.why).startsWith("extra") ? QStringList{"nosuchcolumn`x"} : QStringList{};
        // The extra column's case needs an existing table that lacks it.
        if (!extra.isEmpty()) {
            VoucherLines seed = cashSale("SEED");
            ASSERT_EQ(vqCOMMON::saveVoucher(1, "SEED", seed), "SEED");
        }
        const QStringList before = yearSnapshot();
        const auto [number, text] = raised([&] { vqCOMMON::saveVoucher(c.mode, "SA0000003", v, extra); });
        EXPECT_EQ(number, vqCOMMON::errYearVoucher);
        EXPECT_TRUE(text.startsWith("Error in Voucher Posting SA0000003")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.text, Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_EQ(yearSnapshot(), before);
        if (extra.isEmpty()) {
            EXPECT_EQ(yearSnapshot(), empty);   // no table was left behind
        }
    }
    // Mode 1 for a stored link number.
    VoucherLines a = cashSale("SA0000004"), b = cashSale("SA0000004");
    ASSERT_EQ(vqCOMMON::saveVoucher(1, "SA0000004", a), "SA0000004");
    const QStringList before = yearSnapshot();
    const auto [number, text] = raised([&] { vqCOMMON::saveVoucher(1, "SA0000004", b); });
    EXPECT_EQ(number, vqCOMMON::errYearVoucher);
    EXPECT_TRUE(text.contains("Link No not unique in Accounts table. Hence entry cannot be saved"));
    EXPECT_EQ(yearSnapshot(), before);

    // Mixed active status: a message, an empty result, nothing written.
    VoucherLines mixed = cashSale("SA0000005");
    mixed[1].active = "N";
    script().clearRecords();
    EXPECT_EQ(vqCOMMON::saveVoucher(1, "SA0000005", mixed), "");
    EXPECT_EQ(yearSnapshot(), before);
    ASSERT_EQ(script().records().size(), 1u);
    EXPECT_EQ(script().records()[0].text, "Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) ");
}

// Amounts balance when they agree to the paisa: binary noise is no difference.
TEST_F(YearVoucherTest, BalanceComparedInPaise)
{
    VoucherLines v = cashSale("SA0000006", 0.1, 0.2);
    v[0].amt = 0.3;
    EXPECT_EQ(vqCOMMON::saveVoucher(1, "SA0000006", v), "SA0000006");
}

// Deletion options: zeroed rows, forced deletion, no reversal.
TEST_F(YearVoucherTest, DeletionZeroesOrDeletes)
{
    struct Case {
        const char* zeroSetting;
        bool force, reverse;
        long rowsLeft, historyRows;
        double cashBalance;
    };
    const Case cases[] = {
        {"Y", false, true, 3, 3, 0},
        {"Y", true, true, 0, 3, 0},
        {"Y", false, false, 0, 0, 118},
        {"N", false, true, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.zeroSetting << c.force << c.reverse);
        setSetting("syvqacmrdl", c.zeroSetting);
        VoucherLines v = cashSale("SA0000007");
        ASSERT_EQ(vqCOMMON::saveVoucher(1, "SA0000007", v), "SA0000007");
        ASSERT_TRUE(vqCOMMON::deleteVoucher("SA0000007", today, c.force, false, 1, c.reverse));
        EXPECT_EQ(count(table), c.rowsLeft);
        EXPECT_EQ(count(table, "amt <> 0"), 0);
        EXPECT_EQ(count(table, "ismod <> 'E'"), 0);
        EXPECT_EQ(count(vqCOMMON::getAccountsMastTableName(year)), 0);
        EXPECT_EQ(count(table + "_history"), c.historyRows);
        EXPECT_DOUBLE_EQ(yearBalance("CASH"), c.cashBalance);
        conn().execute("delete from " + table);
        conn().execute("delete from " + table + "_history");
        conn().execute("update CLIENT set " + balance + " = 0");
    }
    // A blank link number: the message, false, nothing touched.
    script().clearRecords();
    EXPECT_FALSE(vqCOMMON::deleteVoucher("  ", today));
    ASSERT_EQ(script().records().size(), 1u);
    EXPECT_EQ(script().records()[0].text, "Cannot delete the blank voucher code ");
}

// The hospital's own tables stay as they are; a missing balance column is added.
TEST_F(YearVoucherTest, ExistingYearTablesAreUsedAsTheyAre)
{
    vqCOMMON::ensureYearTables(conn(), year);
    conn().execute("insert into " + table + " (linkno, acode, amt, drcr, vcode) values ('OLD', 'CASH', 5, 'D', 'OLD')");
    QStringList columns;
    for (const db::ColumnInfo& c : conn().columns(table))
        columns << c.name.toLower();
    VoucherLines v = cashSale("SA0000008");
    ASSERT_EQ(vqCOMMON::saveVoucher(1, "SA0000008", v), "SA0000008");
    QStringList after;
    for (const db::ColumnInfo& c : conn().columns(table))
        after << c.name.toLower();
    EXPECT_EQ(after, columns);
    EXPECT_EQ(count(table, "linkno = 'OLD'"), 1);
}

// With the link to the outside accounting system on, its ten tables must be
// there: a missing one stops the deletion, naming it, with nothing changed.
TEST_F(YearVoucherTest, LinkedSystemTablesMustExist)
{
    VoucherLines v = cashSale("SA0000009");
    ASSERT_EQ(vqCOMMON::saveVoucher(1, "SA0000009", v), "SA0000009");
    setSetting("syslinktalvo", "Y");
    const QStringList names = {vqCOMMON::getErpBillByBillDocTableName(year), vqCOMMON::getErpCostCenterDocRefTableName(year),
                               vqCOMMON::getErpAccountsDocTableName(year), vqCOMMON::getErpAccountsDocMastTableName(year),
                               vqCOMMON::getErpBankCashPaymentDocTableName(year), vqCOMMON::getErpBillByBillTableName(year),
                               vqCOMMON::getErpCostCenterRefTableName(year), vqCOMMON::getErpAccountsTableName(year),
                               vqCOMMON::getErpAccountsMastTableName(year), vqCOMMON::getErpBankCashPaymentTableName(year)};
    for (int i = 0; i < names.size() - 1; ++i) {
        const QString keyCol = names[i].contains("DocMast") || names[i].contains("_Mast_") ? "code"
                               : names[i].contains("BankCash")                               ? "CODE"
                                                                                             : "vcode";
        conn().execute("create table " + names[i] + " (" + keyCol + " varchar(20))");
        conn().execute("insert into " + names[i] + " values ('SA0000009')");
        conn().execute("insert into " + names[i] + " values ('OTHER')");
    }
    const QStringList before = yearSnapshot();
    script().clearRecords();
    const auto [number, text] = raised([&] { vqCOMMON::deleteVoucher("SA0000009", today); });
    EXPECT_EQ(number, vqCOMMON::errYearVoucher);
    EXPECT_TRUE(text.contains(names.last())) << text.toStdString();
    EXPECT_EQ(yearSnapshot(), before);
    EXPECT_EQ(count(names.first()), 2);

    conn().execute("create table " + names.last() + " (CODE varchar(20))");
    conn().execute("insert into " + names.last() + " values ('SA0000009')");
    ASSERT_TRUE(vqCOMMON::deleteVoucher("SA0000009", today));
    for (const QString& n : names)
        EXPECT_EQ(count(n), n == names.last() ? 0 : 1) << n.toStdString();
    EXPECT_EQ(count(table), 0);

    // A blank code with the link on is an error from the linked-system step.
    const auto [n2, t2] = raised([&] { vqCOMMON::deleteVoucher("", today); });
    EXPECT_EQ(n2, vqCOMMON::errYearVoucher);
    EXPECT_EQ(t2, "Cannot delete the blank voucher code ");
}

// An opening voucher goes to the year it names, dated 01/01/1900.
TEST_F(YearVoucherTest, OpeningVoucherGoesToItsYear)
{
    VoucherLines v = cashSale("OP0000001");
    ASSERT_EQ(vqCOMMON::saveVoucher(1, "OP0000001", v, {}, "CLIENT", false, "", true, 11), "OP0000001");
    EXPECT_EQ(count("Accounts1415"), 3);
    EXPECT_EQ(common::toDate(conn().scalar("select max(vdate) from Accounts1415"), common::zeroDate()).date(),
              QDate(1900, 1, 1));
    EXPECT_DOUBLE_EQ(scalarD("select Bal1415 from CLIENT where code = 'CASH'"), 118);
}

// Link numbers, account codes and narrations are data, quotes and all.
TEST_F(YearVoucherTest, QuotesAreData)
{
    const QString link = "O'B'; drop table t--";   // the whole width of the voucher code
    VoucherLines v = cashSale(link);
    v[0].desc = "it's paid'); delete from CLIENT; --";
    ASSERT_EQ(vqCOMMON::saveVoucher(1, link, v), link);
    EXPECT_EQ(count(table, "linkno = ?", {link}), 3);
    EXPECT_EQ(count(table, "narr = ?", {v[0].desc}), 3);
    EXPECT_EQ(count("CLIENT"), 4);
    ASSERT_TRUE(vqCOMMON::deleteVoucher(link, today));
    EXPECT_EQ(count(table + "_history", "linkno = ? and histreason = 'D'", {link}), 3);
    EXPECT_EQ(count(table), 0);
    EXPECT_DOUBLE_EQ(yearBalance("CASH"), 0);
}

// A replacement that fails after the old rows went to history leaves the
// stored voucher, the history and the balances as they were; the next save works.
TEST_F(YearVoucherTest, FailedReplacementUndoesTheHistoryCopy)
{
    VoucherLines v = cashSale("SA0000010");
    ASSERT_EQ(vqCOMMON::saveVoucher(1, "SA0000010", v), "SA0000010");
    const QStringList before = yearSnapshot();
    VoucherLines w = cashSale("SA0000010", 50, 9);
    const auto [number, text] = raised([&] { vqCOMMON::saveVoucher(4, "SA0000010", w, {"nosuchcolumn`x"}); });
    EXPECT_EQ(number, vqCOMMON::errYearVoucher);
    EXPECT_EQ(yearSnapshot(), before);
    VoucherLines again = cashSale("SA0000010", 50, 9);
    ASSERT_EQ(vqCOMMON::saveVoucher(4, "SA0000010", again), "SA0000010");
    EXPECT_EQ(count(table + "_history", "histreason = 'E'"), 3);
    EXPECT_DOUBLE_EQ(yearBalance("CASH"), 59);
}
