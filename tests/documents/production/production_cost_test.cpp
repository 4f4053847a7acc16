// What a receipt from factory values its new batch at and how long it may
// keep: the issues it closes (one, several, none), the job charges of its
// heads, the earliest expiry of the material batches issued; the refusals
// that leave the database as it was.
#include "production_fixture.h"

#include "common/refusal.h"
#include "documents/production/productioncost.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Rounding.h"

namespace productiontest {
namespace {

QDateTime day(int y, int m, int d)
{
    return QDateTime(QDate(y, m, d), QTime(0, 0));
}

class ProductionCost : public ProductionTest {
protected:
    void SetUp() override
    {
        ProductionTest::SetUp();
        // The fixture's stock: I1 B1 10 and B2 5 at 20, M2 C1 8 at 30.
        vqtest::fixture(conn())->execute("update StoreBillTr set expdt = ? where codefld1 = 'B1'", {day(2026, 5, 31)});
        vqtest::fixture(conn())->execute("update StoreBillTr set expdt = ? where codefld1 = 'B2'", {day(2025, 12, 31)});
        vqtest::fixture(conn())->execute("update StoreBillTr set expdt = ? where codefld1 = 'C1'", {day(2026, 8, 31)});
        conn().execute("update MediMast set prate = 3 where code = 'P1'");
        // Issued with no rate, as the window issues: valued at the batches' receipts.
        issue("FI0001", {{"I1", "B1", 4, 0}});   // 80, expiry 31/05/2026
        issue("FI0002", {{"M2", "C1", 2, 0}});   // 60, expiry 31/08/2026
        issue("FI0003", {{"I1", "B2", 1, 0}});   // 20, expiry 31/12/2025
    }
    void issue(const QString& no, const QList<Line>& lines)
    {
        billing::BillDoc d = doc("FI", no, lines);
        ASSERT_EQ(int(production::saveProduction(d)), int(production::SaveOutcome::Saved));
    }
    // A receipt of P1 closing the issues named, with job charges added and deducted.
    billing::BillDoc receipt(const QString& no, const QString& issues, double qty, double added = 0,
                             double deducted = 0, const QDateTime& expiry = QDateTime())
    {
        billing::BillDoc d = doc("FR", no, {{"P1", "PB1", qty}});
        d.pbillno = issues;
        d.lines[0].ExpiryDt = expiry.isValid() ? expiry : vb::zeroDateTime();
        auto head = [](const char* code, const char* drcr, double amount) {
            billing::BillHeadRow h;
            h.code = QString::fromLatin1(code);
            h.typ = QStringLiteral("N");
            h.drcr = QString::fromLatin1(drcr);
            h.amount = amount;
            h.valueText = QString::number(amount);
            return h;
        };
        d.heads = {head("LAB", "C", added), head("SCRAP", "D", deducted)};
        return d;
    }
};

// Hand-computed: the value of the material the issues sent out, plus the
// charges, over the quantity received; with no issue, the product's own
// purchase rate (3) plus the charges per unit.
TEST_F(ProductionCost, TheNewBatchIsValuedAtWhatWentIntoItAndKeepsTheEarliestExpiry)
{
    struct Case {
        const char* issues;
        double qty, added, deducted;
        double rate;
        QDate expiry;
    } cases[] = {
        {"FI0001", 10, 0, 0, 8, {2026, 5, 31}},                     // 80 / 10
        {"FI0001, FI0002", 10, 20, 10, 15, {2026, 5, 31}},          // (80 + 60 + 20 - 10) / 10
        {"FI0002 FI0003", 4, 0, 0, 20, {2025, 12, 31}},             // (60 + 20) / 4
        {"FI0001,fi0001", 3, 0, 0, 26.6667, {2026, 5, 31}},         // one issue named twice counts once
        {"", 5, 10, 0, 5, {2026, 3, 31}},                           // 3 + 10 / 5; the expiry as typed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.issues);
        const QString issues = QString::fromLatin1(c.issues);
        billing::BillDoc d = receipt("FR0001", issues, c.qty, c.added, c.deducted,
                                     issues.isEmpty() ? day(2026, 3, 31) : QDateTime());
        ASSERT_EQ(int(production::saveProduction(d)), int(production::SaveOutcome::Saved));
        EXPECT_NEAR(number("select rate from StoreBillTr where billno = 'FR0001'"), c.rate, 1e-9);
        EXPECT_NEAR(number("select amt from StoreBillTr where billno = 'FR0001'"), vb::roundHalfUp(c.rate * c.qty, 2), 1e-9);
        EXPECT_EQ(conn().scalar("select expdt from StoreBillTr where billno = 'FR0001'").toDateTime().date(), c.expiry);
        EXPECT_DOUBLE_EQ(batchStock("P1", "PB1"), c.qty);
        ASSERT_TRUE(production::deleteProduction("FR0001", "FR"));
    }
}

// Each refusal names its place and leaves nothing written.
TEST_F(ProductionCost, RefusedReceiptsWriteNothing)
{
    billing::BillDoc first = receipt("FR0001", "FI0001", 4);
    ASSERT_EQ(int(production::saveProduction(first)), int(production::SaveOutcome::Saved));
    conn().execute("insert into StoreBill (billno, tc, RI, gcode, acode) values ('FI0099', 'FI', 'I', 'S2', 'SUPP')");
    struct Case {
        const char* issues;
        QDateTime expiry;
        const char* message;
        const char* field;
    } cases[] = {
        {"FI0001", {}, "Issue to factory FI0001 is closed already by receipt FR0001", "tissue"},
        {"FI0002, FI0001", {}, "Issue to factory FI0001 is closed already by receipt FR0001", "tissue"},
        {"FI0404", {}, "Issue to factory FI0404 is not an issue of this store", "tissue"},
        {"FI0099", {}, "Issue to factory FI0099 is not an issue of this store", "tissue"},
        {"GRA0000001", {}, "Issue to factory GRA0000001 is not an issue of this store", "tissue"},
        {"FI0002", day(2026, 9, 1),
         "Expiry date of item 'P1' cannot be later than 31/08/2026, the earliest expiry of the material issued for it",
         "ExpiryDt"},
        {"FI0002", day(2024, 4, 2), "Expiry date of item 'P1' must be greater than or equals to specified date",
         "ExpiryDt"},
        {"", {}, "Enter the expiry date of item 'P1' batch 'PB1'", "ExpiryDt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.issues);
        billing::BillDoc d = receipt("FR0002", QString::fromLatin1(c.issues), 4, 0, 0, c.expiry);
        try {
            production::saveProduction(d);
            ADD_FAILURE() << "saved";
        } catch (const common::Refusal& e) {
            EXPECT_EQ(e.description(), QString::fromLatin1(c.message));
            EXPECT_EQ(e.field(), QString::fromLatin1(c.field));
            EXPECT_EQ(e.line(), QLatin1String(c.field) == QLatin1String("tissue") ? -1 : 0);
        }
        EXPECT_EQ(count("StoreBill", "billno = 'FR0002'"), 0);
        EXPECT_EQ(count("StoreBillTr", "billno = 'FR0002'"), 0);
    }
    // The receipt that closed the issue is saved again as it was.
    billing::BillDoc back;
    ASSERT_TRUE(production::readProduction("FR0001", "FR", back));
    back.isNew = false;
    ASSERT_EQ(int(production::saveProduction(back)), int(production::SaveOutcome::Saved));
    EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where billno = 'FR0001'"), 20);
}

} // namespace
} // namespace productiontest
