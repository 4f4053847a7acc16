/*
 * Checks how payment type codes are grouped into lists and how a patient's balance is built from
 * his bill, his receipts and the bills linked to him. The list test needs no database and only
 * records dialogs. The balance tests insert rows directly, call writePatientBalance or
 * updatePatientBalance, and read the stored row of vq_patno_balance back, since inserting a
 * receipt here does not by itself change that row.
 */
#include "patient_fixture.h"

#include "patient/bills/balance.h"

using namespace patienttest;

TEST(PaymentTypeList, ByKindAndType)
{
    ui::ScriptedDialogsScope dialogs;
    // The fields stand in another order than the arguments of getPaymentTypeList, which takes
    // parentheses before type. The expected text is compared exactly, blanks included. Kinds 2 and
    // 5 keep their quotes even with withoutQuotes set, and a type without codes, such as 7 of kind
    // 0, gives an empty pair of parentheses.
    struct Case {
        long kind;
        long type;
        bool parentheses;
        bool withoutQuotes;
        const char* list;
    } cases[] = {
        {0, 0, true, false, " ('PA','FI','AD','FS','BD','PV','AO') "},
        {3, 14, false, true, "CB"},
        {2, 18, false, true, "'CN'"},
        {2, 9, false, true, "'BK','BO'"},
        {1, 0, false, true, "RF,RX,RR "},
        {1, 0, false, false, "'RF','RX','RR' "},
        {0, 7, true, false, " () "},
        {5, 3, false, true, "'PA','FI','AD','FS','BD','PV','AO','CR','BK','CA','PD','CT','BO','CX','CN','RF','RX','DB','DK','CB','DR','DT','RR'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(vqCOMMON::getPaymentTypeList(c.kind, c.parentheses, c.type, c.withoutQuotes), c.list)
            << c.kind << "/" << c.type;
    // Checked before the next call, so that the single message counted below must come from kind
    // 4.
    EXPECT_TRUE(dialogs.script().records().empty());
    EXPECT_EQ(vqCOMMON::getPaymentTypeList(4, false, 0, false), "'xx'");
    ASSERT_EQ(dialogs.script().records().size(), 1u);
    EXPECT_EQ(dialogs.script().records().front().text, "You Have Selected A Wrong payment Type, Plz Contact Vendor");
}

TEST_F(PatientTest, BalanceSumsReceiptsByWholeTypeAndLinkedBills)
{
    exec("update bills set amt = 1000 where patno = 'IP1'");
    // The lower-case ad counts as AD, so paid is 300 + 200 = 500.
    const char* receipts[][2] = {{"PA", "300"}, {"ad", "200"}, {"RF", "50"}, {"CN", "100"}, {"CB", "30"},
                                 // Neither a blank type, nor a part of a listed code, nor an unknown one counts.
                                 {"", "11"}, {"A", "12"}, {"ZZ", "13"}};
    for (const auto& r : receipts)
        exec("insert into Payment (patno, ptype, amt) values ('IP1', ?, ?)",
             {QString::fromLatin1(r[0]), QString::fromLatin1(r[1]).toDouble()});
    exec("insert into Payment (patno, ptype, amt) values ('IP1', null, 14)");
    // Linked bills: 100 and 40 count, one with entrytype 0 and one Null do not.
    exec("insert into bills (patno, linktopatno, entrytype, amt) values ('L1', 'IP1', 1, 100)");
    exec("insert into bills (patno, linktopatno, entrytype, amt) values ('L2', 'IP1', 1, 40)");
    exec("insert into bills (patno, linktopatno, entrytype, amt) values ('L3', 'IP1', 0, 500)");
    exec("insert into bills (patno, linktopatno, entrytype, amt) values ('L4', 'IP1', null, 500)");
    vqCOMMON::writePatientBalance(QStringLiteral("IP1"));
    // A column name cannot be bound as a parameter, so it is put into the SQL text; the callers
    // pass literals only.
    auto col = [&](const char* c) {
        return number(QStringLiteral("select %1 from vq_patno_balance where patno = 'IP1'").arg(QLatin1String(c)));
    };
    EXPECT_EQ(col("paid"), 500);
    EXPECT_EQ(col("refund"), 50);
    EXPECT_EQ(col("creditnote"), 100);
    EXPECT_EQ(col("debitnote"), 30);
    EXPECT_EQ(col("deduction"), 140);
    // 1000 + 140 + 50 + 30 - 500 - 100 = 620: linked bills, refunds and debit notes raise what he
    // owes, payments and credit notes lower it.
    EXPECT_EQ(col("balance"), 1000 + 140 + 50 + 30 - 500 - 100);
    // A later balance updates the one row.
    exec("insert into Payment (patno, ptype, amt) values ('IP1', 'FS', 20)");
    vqCOMMON::updatePatientBalance(QStringLiteral("IP1"));
    EXPECT_EQ(col("paid"), 520);
    EXPECT_EQ(scalar("select count(*) from vq_patno_balance").toInt(), 1);
}

TEST_F(PatientTest, PatientNumberIsDataNotSql)
{
    const QString quoted = QStringLiteral("IP'5; --");
    exec("insert into bills (patno, typ, amt) values (?, 'I', 300)", {quoted});
    exec("insert into Payment (patno, ptype, amt) values (?, 'PA', 100)", {quoted});
    vqCOMMON::writePatientBalance(quoted);
    // 300 billed less 100 paid; the number is found again only if its quote and semicolon were
    // stored unchanged.
    EXPECT_EQ(number("select balance from vq_patno_balance where patno = ?", {quoted}), 200);
    EXPECT_EQ(scalar("select count(*) from vq_patno_balance").toInt(), 1);
}
