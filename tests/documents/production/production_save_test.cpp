// The save routines of the production documents: a receipt from job work
// posts its voucher and the delete takes it away again; numbers follow the
// kind and its series and a number saved already is never written twice;
// a line that names no item never reaches the stock ledger.
#include "production_fixture.h"

#include "billing/billwriter.h"
#include "common/refusal.h"

namespace productiontest {
namespace {

class ProductionSave : public ProductionTest {
protected:
    // A receipt from job work of 3 x 12.34 with a 10% discount and a
    // freight head on ledger CASH.
    billing::BillDoc jobReceipt(const QString& no)
    {
        billing::BillDoc d = doc("JR", no, {{"P1", "PJ1", 3, 12.34}});
        d.saleac = QStringLiteral("JOB");
        d.narration = QStringLiteral("April work");
        d.gtot = 37.02;
        billing::BillHeadRow disc;
        disc.code = QStringLiteral("DISC");
        disc.typ = QStringLiteral("N");
        disc.drcr = QStringLiteral("C");
        disc.perc = true;
        disc.percent = 10;
        disc.amount = 3.70;
        disc.valueText = QStringLiteral("3.7");
        billing::BillHeadRow frt;
        frt.code = QStringLiteral("FRT");
        frt.typ = QStringLiteral("N");
        frt.drcr = QStringLiteral("D");
        frt.vcode = QStringLiteral("CASH");
        frt.amount = 5;
        frt.valueText = QStringLiteral("5");
        d.heads = {disc, frt};
        d.amt = 33.32;       // after discount
        d.ramt = 38.32;      // net: less the discount, plus the freight
        return d;
    }
};

TEST_F(ProductionSave, JobWorkReceiptPostsItsVoucherAndDeleteRemovesIt)
{
    billing::BillDoc d = jobReceipt("JR0001");
    ASSERT_EQ(int(production::saveProduction(d)), int(production::SaveOutcome::Saved));
    EXPECT_DOUBLE_EQ(batchStock("P1", "PJ1"), 3);
    EXPECT_EQ(count("accounts", "billno = 'JR0001' and tc = 'JR' and acode = 'SUPP' and drcr = 'C' and amt = 38.32 "
                                "and CACODE = 'JOB'"),
              1);
    EXPECT_EQ(count("accounts", "billno = 'JR0001' and tc = 'JR' and acode = 'JOB' and drcr = 'D' and amt = 33.32"), 1);
    EXPECT_EQ(count("accounts", "billno = 'JR0001' and tc = 'JR' and acode = 'CASH' and drcr = 'D' and amt = 5"), 1);
    EXPECT_EQ(count("StoreBillHd", "billno = 'JR0001' and tc = 'JR'"), 2);
    const QString vcode = value("select max(vcode) from accounts where billno = 'JR0001'").toString();
    EXPECT_DOUBLE_EQ(number("select balance from CLIENT where code = 'SUPP'"), -38.32);

    // Saved again with another freight: the same voucher code, its rows replaced.
    d.isNew = false;
    d.heads[1].amount = 7;
    d.ramt = 40.32;
    ASSERT_EQ(int(production::saveProduction(d)), int(production::SaveOutcome::Saved));
    EXPECT_EQ(count("accounts", "billno = 'JR0001'"), 3);
    EXPECT_EQ(count("accounts", "billno = 'JR0001' and vcode = ?", {vcode}), 3);
    EXPECT_DOUBLE_EQ(number("select balance from CLIENT where code = 'SUPP'"), -40.32);
    EXPECT_EQ(count("StoreBillHd", "billno = 'JR0001'"), 2);
    EXPECT_EQ(count("StoreBillTr", "billno = 'JR0001'"), 1);

    // A voucher that does not balance is refused and nothing is written.
    billing::BillDoc bad = jobReceipt("JR0002");
    bad.heads[1].vcode.clear();
    EXPECT_THROW(production::saveProduction(bad), vb::Error);
    EXPECT_EQ(count("StoreBill", "billno = 'JR0002'"), 0);
    EXPECT_EQ(count("StoreBillTr", "billno = 'JR0002'"), 0);
    EXPECT_EQ(count("accounts", "billno = 'JR0002'"), 0);

    ASSERT_TRUE(production::deleteProduction("JR0001", "JR"));
    for (const char* t : {"StoreBill", "StoreBillTr", "StoreBillHd", "accounts"})
        EXPECT_EQ(count(QString::fromLatin1(t), "billno = 'JR0001'"), 0) << t;
    EXPECT_DOUBLE_EQ(number("select balance from CLIENT where code = 'SUPP'"), 0);
    EXPECT_DOUBLE_EQ(batchStock("P1", "PJ1"), 0);
}

TEST_F(ProductionSave, DeletingAReceiptWhoseProductWasIssuedSinceIsRefused)
{
    billing::BillDoc in = doc("FR", "FR0001", {{"P1", "PB1", 4}});
    ASSERT_EQ(int(production::saveProduction(in)), int(production::SaveOutcome::Saved));
    billing::BillDoc out = doc("FI", "FI0001", {{"P1", "PB1", 3}});
    ASSERT_EQ(int(production::saveProduction(out)), int(production::SaveOutcome::Saved));
    EXPECT_FALSE(production::deleteProduction("FR0001", "FR"));
    EXPECT_EQ(count("StoreBillTr", "billno = 'FR0001'"), 1);
    EXPECT_DOUBLE_EQ(batchStock("P1", "PB1"), 1);
}

TEST_F(ProductionSave, NumbersFollowTheKindAndASavedNumberIsNeverWrittenTwice)
{
    EXPECT_EQ(production::nextProductionNumber("FI"), "");
    billing::BillDoc a = doc("FI", "FI0009", {{"I1", "B1", 1}});
    ASSERT_EQ(int(production::saveProduction(a)), int(production::SaveOutcome::Saved));
    billing::BillDoc b = doc("FI", "X0100", {{"I1", "B1", 1}});
    ASSERT_EQ(int(production::saveProduction(b)), int(production::SaveOutcome::Saved));
    // Numbers compare as text; a series narrows them.
    EXPECT_EQ(production::nextProductionNumber("FI"), "X0101");
    EXPECT_EQ(production::nextProductionNumber("FI", "FI"), "FI0010");
    EXPECT_EQ(production::nextProductionNumber("FI", "F_"), "");
    EXPECT_EQ(production::nextProductionNumber("FR"), "");
    // Another kind numbering in the same series: the number it holds is
    // not offered again (the offer would be refused, and offered again).
    billing::BillDoc other = doc("IA", "FI0010", {{"I1", "B1", 1}});
    ASSERT_EQ(int(production::saveProduction(other)), int(production::SaveOutcome::Saved));
    EXPECT_EQ(production::nextProductionNumber("FI", "FI"), "FI0011");
    // A new document under a number the kind has saved writes nothing.
    billing::BillDoc again = doc("FI", "FI0009", {{"I1", "B2", 2}});
    EXPECT_EQ(int(production::saveProduction(again)), int(production::SaveOutcome::NumberTaken));
    EXPECT_EQ(count("StoreBillTr", "billno = 'FI0009'"), 1);
    EXPECT_DOUBLE_EQ(batchStock("I1", "B2"), 5);
    // The store keeps one number per document, whatever its kind.
    billing::BillDoc receipt = doc("FR", "FI0009", {{"P1", "PB1", 2}});
    EXPECT_EQ(int(production::saveProduction(receipt)), int(production::SaveOutcome::NumberTaken));
    EXPECT_EQ(count("StoreBill", "billno = 'FI0009'"), 1);
    // Without a login store nothing can be moved.
    gStoreGroup.clear();
    billing::BillDoc none = doc("FR", "FR0100", {{"P1", "PB1", 2}});
    EXPECT_THROW(production::saveProduction(none), common::Refusal);
    EXPECT_EQ(count("StoreBill", "billno = 'FR0100'"), 0);
}

// A line's description is kept by the stock ledger and comes back on a read,
// and a document read and saved again keeps it.
TEST_F(ProductionSave, ALinesDescriptionIsReadBackAsWritten)
{
    billing::BillDoc d = doc("FR", "FR0001", {{"P1", "PB1", 4}, {"P1", "PB2", 1}});
    d.lines[0].desc = QStringLiteral("ORS sachet, orange");
    ASSERT_EQ(int(production::saveProduction(d)), int(production::SaveOutcome::Saved));
    EXPECT_EQ(count("StoreBillTr", "billno = 'FR0001' and sno = 1 and descr = 'ORS sachet, orange'"), 1);

    billing::BillDoc back;
    back.storeTables = true;
    ASSERT_TRUE(billing::readBill("FR0001", "FR", back));
    ASSERT_EQ(back.lines.size(), 2);
    EXPECT_EQ(back.lines[0].desc.trimmed(), "ORS sachet, orange");
    EXPECT_EQ(back.lines[1].desc.trimmed(), "");

    ASSERT_EQ(int(production::saveProduction(back)), int(production::SaveOutcome::Saved));
    EXPECT_EQ(count("StoreBillTr", "billno = 'FR0001' and sno = 1 and descr = 'ORS sachet, orange'"), 1);
}

} // namespace
} // namespace productiontest
