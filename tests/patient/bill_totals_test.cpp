/*
 * Checks the arithmetic of vqCOMMON::updateBillTotals, which adds up a patient's lines in billtr,
 * may rewrite the service-charge line first, and stores gross, concession, tax and amount in bills
 * and the balance in vq_patno_balance. Settings choose whether the charge is computed, how it is
 * rounded, where the tax comes from and whether the final amount is made whole. They must
 * therefore be in place before the call.
 */
#include "patient_fixture.h"

#include "patient/bills/billtotals.h"

using namespace patienttest;

namespace {

class BillTotalsTest : public PatientTest {
protected:
    // The power is fixed, as these tests do not depend on a room. An empty QVariant stores a Null
    // status, and scEntry 1 marks the line that carries the service charge.
    void addLine(const char* icode, double amt, double consp, double tax, double scPercent, const QVariant& status,
                 int scEntry = 0)
    {
        conn().execute(QStringLiteral("insert into billtr (patno, icode, power, amt, consp, taxamount, servicechargeper, "
                                      "isservicechargeEntry, status) values ('IP1', ?, 'X', ?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(icode), amt, consp, tax, scPercent, scEntry, status});
    }
    double bill(const char* column)
    {
        return number(QStringLiteral("select %1 from bills where patno = 'IP1'").arg(QLatin1String(column)));
    }
};

} // namespace

TEST(ServiceChargeOfALine, ConcessionAndRounding)
{
    // The concession comes off first: 200 less 10 % is 180, and 5 % of that is 9.
    EXPECT_EQ(vqCOMMON::lineServiceCharge(200, 10, 5, true), 9);
    EXPECT_EQ(vqCOMMON::lineServiceCharge(50, 0, 5, true), 2);   // 2.5: half to even
    EXPECT_EQ(vqCOMMON::lineServiceCharge(50, 0, 5, false), 2.5);
    EXPECT_EQ(vqCOMMON::lineServiceCharge(70, 0, 5, true), 4);   // 3.5
}

// Lines: 200 (10 % off, 5 % service charge, tax 12), 50 (5 % charge), a
// cancelled 1000, a line with a blank status, and the service-charge line.
TEST_F(BillTotalsTest, TotalsAndServiceChargeBySettings)
{
    // The first four fields are settings, the rest the expected results. The amount is gross -
    // concession + tax, for example 287 - 20 + 12 = 279.
    struct Case {
        const char* ipussrchpc;
        const char* SysRndsvch;
        const char* sytxcmpbl;
        const char* syrndoff;
        double serviceCharge;   // the amount of the service-charge line afterwards
        double gross, concession, tax, amount;
    } cases[] = {
        // Charge line kept at its stored 7: gross 200+50+30+7, concession 20, tax 12.
        {"N", "Y", "N", "N", 7, 287, 20, 12, 279},
        // 9 + 2 (2.5 to even) = 11.
        {"Y", "Y", "N", "N", 11, 291, 20, 12, 283},
        {"Y", "N", "N", "N", 11.5, 291.5, 20, 12, 283.5},
        // The whole bill taxed at 10 % of the net (271.5), then rounded whole: 298.65 -> 299.
        {"Y", "N", "Y", "Y", 11.5, 291.5, 20, 27.15, 299},
    };
    // The tax percentage is present in all cases but counts only in the last, where sytxcmpbl is Y
    // and 27.15 replaces the line's own 12.
    exec("update bills set taxp = 10, consa = 0 where patno = 'IP1'");
    for (const Case& c : cases) {
        // The lines are built anew because the update overwrites the charge line's 7, which would
        // carry over into the next case.
        exec("delete from billtr");
        addLine("CBC", 200, 10, 12, 5, QVariant());
        addLine("CBC", 50, 0, 0, 5, QStringLiteral(""));
        addLine("BED", 1000, 0, 100, 5, QStringLiteral("C"));
        addLine("CBC", 30, 0, 0, 0, QStringLiteral(" "));
        addLine("SCH", 7, 0, 0, 0, QVariant(), 1);
        setSetting(QStringLiteral("ipussrchpc"), QString::fromLatin1(c.ipussrchpc));
        setSetting(QStringLiteral("SysRndsvch"), QString::fromLatin1(c.SysRndsvch));
        setSetting(QStringLiteral("sytxcmpbl"), QString::fromLatin1(c.sytxcmpbl));
        // This switch is read from systun; the old row is removed first so that only one value
        // exists.
        exec("delete from systun where code = 'syrndoff'");
        exec("insert into systun (code, value) values ('syrndoff', ?)", {QString::fromLatin1(c.syrndoff)});
        vqCOMMON::updateBillTotals(QStringLiteral("IP1"));
        const QString at = QString::fromLatin1(c.ipussrchpc) + c.SysRndsvch + c.sytxcmpbl + c.syrndoff;
        EXPECT_DOUBLE_EQ(number("select amt from billtr where icode = 'SCH'"), c.serviceCharge) << qPrintable(at);
        EXPECT_DOUBLE_EQ(bill("totalamt"), c.gross) << qPrintable(at);
        EXPECT_DOUBLE_EQ(bill("dptcons"), c.concession) << qPrintable(at);
        // 27.15 has no exact binary form, so a small tolerance is allowed.
        EXPECT_NEAR(bill("taxamount"), c.tax, 1e-9) << qPrintable(at);
        EXPECT_DOUBLE_EQ(bill("amt"), c.amount) << qPrintable(at);
        // No receipts or linked bills are entered here, so the balance equals the bill's amount.
        EXPECT_DOUBLE_EQ(number("select balance from vq_patno_balance where patno = 'IP1'"), c.amount);
    }
}

TEST_F(BillTotalsTest, CancelledChargeLineIsStillUpdatedAndHalfRoundsToEven)
{
    setSetting(QStringLiteral("ipussrchpc"), QStringLiteral("Y"));
    addLine("CBC", 1000, 0, 0, 5, QVariant());
    addLine("SCH", 0, 0, 0, 0, QStringLiteral("C"), 1);
    addLine("SCH", 0, 0, 0, 0, QVariant(), 1);
    // The blanks and the lower case are deliberate: the switch must still count as on.
    exec("insert into systun (code, value) values ('syrndoff', ' y ')");
    exec("update bills set consa = 49.5 where patno = 'IP1'");
    vqCOMMON::updateBillTotals(QStringLiteral("IP1"));
    // 5 % of 1000 is written to both charge lines, yet only the one not cancelled enters the total
    // below.
    EXPECT_EQ(scalar("select count(*) from billtr where icode = 'SCH' and amt = 50").toInt(), 2);
    // 1000 + 50 - 49.5 = 1000.5, to even: 1000.
    EXPECT_EQ(bill("amt"), 1000);
}

TEST_F(BillTotalsTest, DischargedPatientIsLeftAlone)
{
    // The stored 5 differs from the 200 a recomputation would give, so an unwanted update would
    // show. The flag is matched in lower case too.
    exec("update bills set discharge = 'y', totalamt = 5 where patno = 'IP1'");
    addLine("CBC", 200, 0, 0, 0, QVariant());
    vqCOMMON::updateBillTotals(QStringLiteral("IP1"));
    EXPECT_EQ(bill("totalamt"), 5);
    // The balance is skipped along with the totals, so no row is created.
    EXPECT_EQ(scalar("select count(*) from vq_patno_balance").toInt(), 0);
}
