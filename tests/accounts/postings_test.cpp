// Credit notes, opening-balance vouchers and the balances the refresh
// recomputes, against vouchers and stock lines whose sums are known.
#include "accounts_fixture.h"

#include "accounts/balances.h"
#include "common/dataaccess.h"
#include "billing/billposting.h"
#include "posting/billbase.h"
#include "posting/vouchers.h"

using namespace accountstest;

namespace {

// Credit notes, the opening-balance refresh and the item stock refresh are run against a small
// database and their results read back as rows, balances or whole-table snapshots. SetUp adds the
// two master accounts the vouchers need on top of the base fixture: CNOTE for the debit side of a
// note and DIFFOPBA for the other side of each opening voucher. A debit counts as positive in a
// ledger balance and a credit as negative. Failure tests compare a snapshot taken before the call
// with one taken after it.
class Postings : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('CNOTE', 'Credit notes', 'EXP', 'PL', 0)");
        conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values ('DIFFOPBA', 'Difference', 'CAP', '', 0)");
    }
    // The sort on drcr puts the credit line before the debit line, so the expected lists always
    // name the party first and CNOTE second. The result is empty once the note is gone.
    QStringList noteLines(const QString& number)
    {
        db::Recordset rs = conn().openRecordset(
            "select acode, drcr, amt, refno, tc from accounts where billno = ? and tc = 'CN' order by drcr",
            db::CursorType::Static, db::LockType::ReadOnly, {number});
        return rowsOf(rs, {"acode", "drcr", "amt", "refno", "tc"});
    }
};

TEST_F(Postings, CreditNotePostedReplacedAndReversed)
{
    db::Transaction tx(conn());
    // A blank number asks for a new note, and the number given comes back as the result.
    const QString first = billing::postCreditNote("", "PARTY", 120, "B1", QDate(2014, 3, 15), "CNOTE", conn());
    tx.commit();
    EXPECT_EQ(first, "C0001");
    EXPECT_EQ(noteLines(first), (QStringList{"PARTY|C|120|B1|CN", "CNOTE|D|120|B1|CN"}));
    // The party is credited with 120, hence the minus sign.
    EXPECT_DOUBLE_EQ(ledgerBalance("PARTY"), -120);

    // The bill saved again replaces its own note; the balances move by the difference.
    db::Transaction again(conn());
    // Passing the number already given replaces the note. PARTY goes from -120 to -150; adding a
    // second note on top would give -270.
    EXPECT_EQ(billing::postCreditNote(first, "PARTY", 150, "B1", QDate(2014, 3, 16), "CNOTE", conn()), "C0001");
    again.commit();
    EXPECT_EQ(noteLines(first), (QStringList{"PARTY|C|150|B1|CN", "CNOTE|D|150|B1|CN"}));
    EXPECT_DOUBLE_EQ(ledgerBalance("PARTY"), -150);
    EXPECT_DOUBLE_EQ(ledgerBalance("CNOTE"), 150);

    // A new note takes the next number; reversing it restores the balances.
    db::Transaction third(conn());
    const QString second = billing::postCreditNote("", "PARTY", 30, "B2", QDate(2014, 3, 16), "CNOTE", conn());
    third.commit();
    EXPECT_EQ(second, "C0002");
    // The voucher code is left blank, so the note is found by its type CN and its bill number.
    // PARTY stood at -180 with the second note and returns to -150.
    EXPECT_TRUE(common::deleteVoucher(QString(), "CN", second));
    EXPECT_TRUE(noteLines(second).isEmpty());
    EXPECT_DOUBLE_EQ(ledgerBalance("PARTY"), -150);
    EXPECT_DOUBLE_EQ(ledgerBalance("CNOTE"), 150);
}

// NOSUCH is not in CLIENT, so the posting must raise errVoucher. The throw skips the commit, and
// the transaction ends as the try block is left. The snapshots then prove that nothing stayed
// behind, neither a single line nor a used number in the tables they cover.
TEST_F(Postings, ACreditNoteThatCannotBeSavedIsNotReportedAsSaved)
{
    const QStringList before = snapshotAll();
    bool raised = false;
    try {
        db::Transaction tx(conn());
        billing::postCreditNote("", "PARTY", 120, "B1", QDate(2014, 3, 15), "NOSUCH", conn());
        tx.commit();
    } catch (const vb::Error& e) {
        raised = e.number() == common::errVoucher;
    }
    EXPECT_TRUE(raised);
    EXPECT_EQ(snapshotAll(), before);
}

TEST_F(Postings, OpeningBalancesAndMasterRefresh)
{
    conn().execute("insert into pgroup (code, name, subgrp) values ('GR', 'Group', 'TOP')");
    conn().execute("update CLIENT set opbal = 1500, opbaldc = 'C' where code = 'PARTY'");
    conn().execute("update CLIENT set opbal = 700 where code = 'BANK'");
    // A negative opening balance gets no voucher: CASH is absent from the OP rows expected below.
    conn().execute("update CLIENT set opbal = -5 where code = 'CASH'");
    // An old opening voucher goes; lines of one account in two cases are one account.
    post("CASH", "D", 99, at(1900, 1, 1, 0, 0), "OP000009", "OP");
    post("SALES", "C", 40, at(2014, 3, 1), "V1");
    post("sales", "C", 2, at(2014, 3, 1), "V1");
    post("PARTY", "D", 42, at(2014, 3, 1), "V1");
    post("NOBODY", "D", 1, at(2014, 3, 2), "V2");
    // Every stored balance is made wrong first, so the figures checked later can only come from a
    // full recompute.
    conn().execute("update CLIENT set balance = 12345");

    cmnform::refreshOpeningBalances("CLIENT", false);

    db::Recordset op = conn().openRecordset(
        "select acode, drcr, amt, narr, billno from accounts where tc = 'OP' order by acode, drcr");
    // Each opening voucher has two lines, the account's own and the opposite one on DIFFOPBA.
    // PARTY's credit of 1500 gives DIFFOPBA a debit of 1500, and BANK's debit of 700 gives it a
    // credit of 700.
    EXPECT_EQ(rowsOf(op, {"acode", "drcr", "amt", "narr", "billno"}),
              (QStringList{"BANK|D|700|Opening Balance|", "DIFFOPBA|C|700|Opening Balance|",
                           "DIFFOPBA|D|1500|Opening Balance|", "PARTY|C|1500|Opening Balance|"}));
    // Opening credit 1500 less the debit of 42 in V1: -1500 + 42 = -1458.
    EXPECT_DOUBLE_EQ(ledgerBalance("PARTY"), -1458);
    EXPECT_DOUBLE_EQ(ledgerBalance("BANK"), 700);
    // The lines for SALES and sales are summed together: 40 + 2 = 42 on the credit side.
    EXPECT_DOUBLE_EQ(ledgerBalance("SALES"), -42);
    // 1500 debit less 700 credit.
    EXPECT_DOUBLE_EQ(ledgerBalance("DIFFOPBA"), 800);
    // The old opening debit of 99 was CASH's only line, so its removal brings the balance to zero.
    EXPECT_DOUBLE_EQ(ledgerBalance("CASH"), 0);
    EXPECT_EQ(common::toText(conn().scalar("select sgrp from CLIENT where code = 'PARTY'")).trimmed(), "TOP");
    // The missing account is reported once.
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().endsWith("\r\nNOBODY"));
}

TEST_F(Postings, AFailedOpeningRefreshLeavesTheOldVouchers)
{
    conn().execute("update CLIENT set opbal = 10 where code in ('PARTY', 'BANK')");
    post("CASH", "D", 99, at(1900, 1, 1, 0, 0), "OP000009", "OP");
    // The difference account is not in the master: the second voucher is refused.
    setSetting("sygnopbalac", "NOSUCH");
    // The snapshot holds the old voucher OP000009. The refresh must therefore undo its removal,
    // and any voucher already written, when a later one fails.
    const QStringList before = snapshot("accounts");
    EXPECT_THROW(cmnform::refreshOpeningBalances("CLIENT", false), vb::Error);
    EXPECT_EQ(snapshot("accounts"), before);
}

TEST_F(Postings, ItemBalancesEqualTheStockLedgersSums)
{
    // The second and third quantities are two and three times the first, so a sum taken from the
    // wrong column shows up as a wrong figure.
    auto line = [&](const char* item, const char* ri, double qty, const QDate& d, const char* cancel = "N") {
        conn().execute("insert into billtr (billno, tc, icode, qty, qty2, qty3, RI, cancel, " +
                           common::quoteName("date") + ") values ('B', 'PU', ?, ?, ?, ?, ?, ?, ?)",
                       {QString::fromLatin1(item), qty, qty * 2, qty * 3, QString::fromLatin1(ri),
                        QString::fromLatin1(cancel), QDateTime(d, QTime(12, 0))});
    };
    line("I1", "R", 10, QDate(2014, 1, 5));
    line("I1", "I", 4, QDate(2014, 1, 10));
    // A cancelled line: were it counted, I1 would come to 3 instead of 6.
    line("I1", "I", 3, QDate(2014, 1, 10), "Y");
    line("I2", "X", 8, QDate(2014, 1, 5));
    line("I2", "O", 8, QDate(2014, 1, 5));
    // Stale figures in both columns show that items are reset as well as summed; I3 has no lines
    // and must still drop from 77 to 0.
    vqtest::fixture(conn())->execute("update item set balance = 77, tmpbal = 77");

    cmnform::updateItemClosingBalances(true, QDate(2099, 1, 1));
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 6);
    // The third quantity: 30 received less 12 issued.
    EXPECT_DOUBLE_EQ(itemBalance("I1", 3), 18);
    EXPECT_DOUBLE_EQ(itemBalance("I2"), 0);
    EXPECT_DOUBLE_EQ(itemBalance("I3"), 0);
    // The same figures as the stock ledger's own sum.
    double q2 = 0, q3 = 0;
    EXPECT_DOUBLE_EQ(itemBalance("I1"), common::getStockQty("I1", QDateTime(QDate(2099, 1, 1), QTime(0, 0)), q2, q3));

    // With false the result goes to tmpbal and balance keeps its 6. The date falls between the
    // receipt on the 5th and the issue on the 10th, so only the 10 received counts.
    cmnform::updateItemClosingBalances(false, QDate(2014, 1, 7));
    EXPECT_DOUBLE_EQ(scalarD("select tmpbal from item where code = 'I1'"), 10);
    EXPECT_DOUBLE_EQ(itemBalance("I1"), 6);
}

} // namespace
