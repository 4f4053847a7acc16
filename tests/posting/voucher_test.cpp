// Vouchers in accounts with the ledger balances in CLIENT.
#include "posting_fixture.h"

#include "platform/vb/VbError.h"
#include "posting/vouchers.h"

using namespace postingtest;

namespace {

struct BalanceCase {
    double debit1, debit2, credit;
    bool saved;
};

// Debits against a credit: rounded to paise, binary noise balances and a
// real paisa does not.
const BalanceCase kBalanceCases[] = {
    {0.1, 0.2, 0.3, true},
    {100, 0, 99.995, true},    // half a paisa rounds up to the debit
    {100, 0, 99.99, false},
    {0.3, 0, 0.29, false},     // a difference that a 0.01 threshold would miss
    {1e9 + 0.1, 0.2, 1e9 + 0.3, true},
};

} // namespace

TEST_F(PostingTest, VoucherBalanceComparedInPaise)
{
    for (const BalanceCase& c : kBalanceCases) {
        SCOPED_TRACE(testing::Message() << c.debit1 << "+" << c.debit2 << " vs " << c.credit);
        conn().execute("delete from accounts");
        conn().execute("update CLIENT set balance = 0");
        VoucherLines v{vline("SA001", "D", "CASH", c.debit1), vline("SA001", "D", "BANK", c.debit2),
                       vline("SA001", "C", "SALES", c.credit)};
        if (c.saved) {
            ASSERT_TRUE(common::saveVouchers(v, {}, "B1", "SA"));
            EXPECT_EQ(count("accounts"), c.debit2 != 0 ? 3 : 2);
            EXPECT_NEAR(ledgerBalance("SALES"), -c.credit, 1e-3);
        } else {
            script().clearRecords();
            try {
                common::saveVouchers(v, {}, "B1", "SA");
                ADD_FAILURE() << "an unbalanced voucher was saved";
            } catch (const vb::Error& e) {
                // The refusal carries the listing; the window shows it.
                EXPECT_EQ(e.number(), common::errVoucher);
                EXPECT_TRUE(e.description().startsWith("Voucher not saved (Debit <> Credit) "));
                EXPECT_TRUE(e.description().contains("Debit Total = "));
            }
            EXPECT_EQ(count("accounts"), 0);
            EXPECT_DOUBLE_EQ(ledgerBalance("CASH"), 0);
            EXPECT_TRUE(script().records().empty());
        }
    }
}

// A refusal of any check is an error the caller sees, with nothing written.
TEST_F(PostingTest, VoucherRefusalsRaiseAndWriteNothing)
{
    VoucherLines seed{vline("SA001", "D", "CASH", 50), vline("SA001", "C", "SALES", 50)};
    ASSERT_TRUE(common::saveVouchers(seed, {}, "B1", "SA"));
    const QStringList before = snapshotAll();

    struct Refusal {
        const char* why;
        VoucherLines lines;
        const char* message;
    };
    VoucherLines mixedActive{vline("SA001", "D", "CASH", 10), vline("SA001", "C", "SALES", 10)};
    mixedActive[1].active = "N";
    VoucherLines unknown{vline("SA001", "D", "nobody", 10), vline("SA001", "C", "SALES", 10)};
    VoucherLines side{vline("SA001", "X", "CASH", 10), vline("SA001", "C", "SALES", 10)};
    VoucherLines code{vline("SA001", "D", "CASH", 10), vline("SA002", "C", "SALES", 10)};
    VoucherLines blankAccount{vline("SA001", "D", "", 10), vline("SA001", "C", "SALES", 10)};
    const Refusal refusals[] = {
        {"mixed active", mixedActive, "Voucher not saved (ALL ENTRIES DONT HAVE SAME ACTIVE STATUS) "},
        {"unknown ledger", unknown, "The ledger code NOBODY  does not exist in ledgers"},
        {"side", side, "Cannot save voucher since DRCR is X for CASH for amt 10"},
        {"voucher code", code, "Voucher code is not common across voucher so cannot save this entry Vcode SA001 other SA002"},
        {"blank account", blankAccount, "Cannot save voucher Because Acode can not left blank."},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.why);
        script().clearRecords();
        VoucherLines lines = r.lines;
        try {
            common::saveVouchers(lines, {}, "B1", "SA");
            ADD_FAILURE() << "refused voucher saved";
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.description(), QString::fromLatin1(r.message));
        }
        // The routine shows nothing: the window that asked tells the clerk.
        EXPECT_TRUE(script().records().empty());
        EXPECT_EQ(snapshotAll(), before);
    }

    // An account code with a quote is refused as unknown, like any other.
    script().clearRecords();
    VoucherLines quoted{vline("SA001", "D", "a'; drop table accounts; --", 10), vline("SA001", "C", "SALES", 10)};
    EXPECT_THROW(common::saveVouchers(quoted, {}, "B1", "SA"), vb::Error);
    EXPECT_EQ(snapshotAll(), before);

    // Without a document number a blank voucher code answers false, nothing written.
    VoucherLines blank{vline("  ", "D", "CASH", 10, ""), vline("", "C", "SALES", 10, "")};
    EXPECT_FALSE(common::saveVouchers(blank, {}, "", "SA"));
    EXPECT_EQ(snapshotAll(), before);
}

// Saving replaces the stored voucher and keeps the balances; contra accounts
// default to the first account of the other side; deletion moves back.
TEST_F(PostingTest, VoucherReplaceContraAndDelete)
{
    conn().execute("update CLIENT set balance = 250 where code = 'CASH'");
    VoucherLines v{vline("SA001", " d ", "CASH", 60), vline("SA001", "d", "BANK", 40), vline("SA001", "c", "SALES", 100),
                   vline("SA001", "C", "", 0)};
    v[2].desc = "Sale of the day";
    ASSERT_TRUE(common::saveVouchers(v, {"VCHRREF`R1"}, "B1", "SA"));
    EXPECT_EQ(v[0].drcr, "D");
    EXPECT_EQ(count("accounts", "vchrref = 'R1'"), 3);
    EXPECT_EQ(count("accounts"), 3);   // the zero line is not written
    EXPECT_DOUBLE_EQ(ledgerBalance("CASH"), 310);
    EXPECT_DOUBLE_EQ(ledgerBalance("SALES"), -100);
    EXPECT_EQ(conn().scalar("select cacode from accounts where acode = 'BANK'").toString().trimmed(), "SALES");
    EXPECT_EQ(conn().scalar("select narr2 from accounts where acode = 'SALES'").toString(), "Ledger CASH");
    EXPECT_EQ(conn().scalar("select narr from accounts where acode = 'CASH'").toString(), "Sale of the day");
    EXPECT_EQ(conn().scalar("select grp from accounts where acode = 'CASH'").toString().trimmed(), "GR");

    // Saved again with other amounts: the old rows leave the balances first.
    VoucherLines again{vline("SA001", "D", "CASH", 30), vline("SA001", "C", "SALES", 30)};
    setSetting("SYLMCACODE", "N");
    ASSERT_TRUE(common::saveVouchers(again, {}, "B1", "SA"));
    EXPECT_EQ(count("accounts"), 2);
    EXPECT_DOUBLE_EQ(ledgerBalance("CASH"), 280);
    EXPECT_DOUBLE_EQ(ledgerBalance("BANK"), 0);
    EXPECT_DOUBLE_EQ(ledgerBalance("SALES"), -30);
    EXPECT_EQ(conn().scalar("select cacode from accounts where acode = 'CASH'").toString().trimmed(), "");

    script().clearRecords();
    EXPECT_FALSE(common::deleteVoucher("  ", "", ""));
    EXPECT_EQ(script().records().at(0).text, "Cannot delete the blank voucher code ");
    EXPECT_TRUE(common::deleteVoucher("", "SA", "NOBILL"));
    EXPECT_TRUE(common::deleteVoucher("SA001", "SA", "B1"));
    EXPECT_EQ(count("accounts"), 0);
    EXPECT_DOUBLE_EQ(ledgerBalance("CASH"), 250);
    EXPECT_DOUBLE_EQ(ledgerBalance("SALES"), 0);

    // An empty voucher with a document number removes the stored one.
    ASSERT_TRUE(common::saveVouchers(again, {}, "B1", "SA"));
    VoucherLines none;
    EXPECT_TRUE(common::saveVouchers(none, {}, "B1", "SA"));
    EXPECT_EQ(count("accounts"), 0);
    EXPECT_DOUBLE_EQ(ledgerBalance("CASH"), 250);
}

// With lock dates on, a locked account refuses the save and the deletion.
TEST_F(PostingTest, LockDatesRefuseVoucher)
{
    VoucherLines v{vline("SA001", "D", "CASH", 10), vline("SA001", "C", "SALES", 10)};
    ASSERT_TRUE(common::saveVouchers(v, {}, "B1", "SA"));
    setSetting("sylmclosing", "Y");
    conn().execute("insert into CLIENTLOCK (acode, lockdt) values ('CASH', ?)", {QDateTime(QDate(2024, 4, 1), QTime(0, 0))});
    const QStringList before = snapshotAll();
    EXPECT_THROW(common::saveVouchers(v, {}, "B1", "SA"), vb::Error);
    EXPECT_EQ(snapshotAll(), before);
    EXPECT_FALSE(common::deleteVoucher("SA001", "SA", "B1"));
    EXPECT_EQ(snapshotAll(), before);
    v[0].vdate = v[1].vdate = "02/04/2024";
    conn().execute("update accounts set vdate = ?", {QDateTime(QDate(2024, 4, 2), QTime(0, 0))});
    EXPECT_TRUE(common::saveVouchers(v, {}, "B1", "SA"));
}

TEST_F(PostingTest, OpeningCodesAndLastVoucherDate)
{
    const QString today = QLocale(QLocale::English).toString(QDate::currentDate(), "dd/MMM/yyyy");
    EXPECT_EQ(common::lastVoucherDate(), today);
    EXPECT_EQ(common::newOpeningVoucherCode(), "OP000001");
    VoucherLines op{vline("OP000041", "D", "CASH", 5, "", "OP"), vline("OP000041", "C", "SALES", 5, "", "OP")};
    op[0].vdate = op[1].vdate = "01/01/1900";
    ASSERT_TRUE(common::saveVouchers(op, {}, "", "OP"));
    EXPECT_EQ(common::lastVoucherDate(), today);
    EXPECT_EQ(common::newOpeningVoucherCode(), "OP000042");
    VoucherLines v{vline("SA001", "D", "CASH", 10), vline("SA001", "C", "SALES", 10)};
    v[0].vdate = v[1].vdate = "15/03/2024";
    ASSERT_TRUE(common::saveVouchers(v, {}, "B1", "SA"));
    EXPECT_EQ(common::lastVoucherDate(), "15/Mar/2024");
}
