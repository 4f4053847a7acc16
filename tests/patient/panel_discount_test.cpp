/*
 * Checks how a panel's discounts turn a service's base rate into the rate charged. Each test
 * inserts discount rows, fills a PanelDiscountArgs and calls applyPanelDiscount, which returns the
 * rate and writes discountApplied, discountPercent and rateTrail back into the same struct. The
 * trail text matters as much as the rate, since different rules can reach the same figure. The
 * last test covers the panel's departments and the warning for a missing panel rate.
 */
#include "patient_fixture.h"

#include "patient/rates/paneldiscount.h"

using namespace patienttest;
using vqCOMMON::PanelDiscountArgs;

namespace {

class PanelDiscountTest : public PatientTest {
protected:
    void SetUp() override
    {
        PatientTest::SetUp();
        exec("update SERVICE set RATE = 500 where code = 'CBC'");
        exec("insert into panel (code, name, GenDiscountPer) values ('MAIN', 'Main', 10)");
    }
    // Builds a fresh struct on each call, because applyPanelDiscount writes its results into the
    // one it is given.
    static PanelDiscountArgs args(double base = 500, long kind = vqCOMMON::IndoorPatient)
    {
        PanelDiscountArgs a;
        a.serviceCode = QStringLiteral("CBC");
        a.ratePanelCode = QStringLiteral("PN1");
        a.baseRate = base;
        a.patientKind = kind;
        a.mainPanelCode = QStringLiteral("MAIN");
        return a;
    }
};

} // namespace

TEST_F(PanelDiscountTest, AmountGoesFirstAndMainPanelOnlyWithoutPercentage)
{
    exec("insert into paneltr (pcode, icode, perc, discamt) values ('PN1', 'CBC', 10, 50)");
    PanelDiscountArgs a = args();
    EXPECT_EQ(vqCOMMON::applyPanelDiscount(a), 450);
    EXPECT_TRUE(a.discountApplied);
    // Both 50 off and 10 % off make 450 of 500, so the rate alone cannot tell which was used. The
    // empty trail can, as a service percentage leaves a text there.
    EXPECT_EQ(a.rateTrail, "");
    exec("update paneltr set perc = 0");
    PanelDiscountArgs b = args();
    // The amount goes first: 500 - 50 = 450, then the main panel's 10 % leaves 405. The other
    // order would give 400.
    EXPECT_EQ(vqCOMMON::applyPanelDiscount(b), 405);
    EXPECT_EQ(b.rateTrail, " After Main Panel , Effective Panel and Department Cut 10");
    PanelDiscountArgs noMain = args();
    noMain.mainPanelCode.clear();
    EXPECT_EQ(vqCOMMON::applyPanelDiscount(noMain), 450);
}

TEST_F(PanelDiscountTest, ServiceLevelByKindGradeAndClass)
{
    exec("insert into paneltr (pcode, icode, perc, ipdperc, opdperc) values ('PN1', 'CBC', 10, 15, 0)");
    // All cases start from 500. Indoor takes ipdperc 15, giving 425; the out-patient's opdperc is
    // 0, so perc 10 applies, giving 450. The class row's 4 % replaces the larger 15 %, so the more
    // specific row wins, not the higher percentage.
    struct Case {
        long kind;
        const char* grade;
        const char* cls;
        double rate;
    } cases[] = {
        {vqCOMMON::IndoorPatient, "", "", 425},
        {vqCOMMON::OutPatient, "", "", 450},
        {vqCOMMON::IndoorPatient, "", "GEN", 480},   // class-wise 4 %
        {vqCOMMON::IndoorPatient, "G1", "GEN", 400}, // grade-wise 20 % wins
    };
    exec("insert into vq_serv_wise_disc (icode, pnlcode, clscode, gper) values ('CBC', 'PN1', 'GEN', 4)");
    exec("insert into paneltrGradewise (pcode, icode, patgrade, perc) values ('PN1', 'CBC', 'G1', 20)");
    for (const Case& c : cases) {
        PanelDiscountArgs a = args(500, c.kind);
        a.employeeGrade = QString::fromLatin1(c.grade);
        a.patientClass = QString::fromLatin1(c.cls);
        EXPECT_EQ(vqCOMMON::applyPanelDiscount(a), c.rate) << c.kind << c.grade << c.cls;
        EXPECT_TRUE(a.rateTrail.startsWith(" Panel Service after discount ")) << qPrintable(a.rateTrail);
    }
    // Handed back instead of cut.
    setSetting(QStringLiteral("syvqrtdirat"), QStringLiteral("Y"));
    PanelDiscountArgs a = args(500, vqCOMMON::OutPatient);
    EXPECT_EQ(vqCOMMON::applyPanelDiscount(a), 500);
    EXPECT_EQ(a.discountPercent, 10);
    EXPECT_EQ(a.rateTrail, " Panel Service Discount 10");
}

TEST_F(PanelDiscountTest, DepartmentLevelAndMasterRate)
{
    exec("insert into panelddisc (dcode, pcode, disc) values ('LAB', 'PN1', 25)");
    // A base rate of -1 has the rate read from SERVICE: 500 less 25 % is 375. No paneltr row
    // exists here, so the department's discount is reached.
    PanelDiscountArgs a = args(-1);
    EXPECT_EQ(vqCOMMON::applyPanelDiscount(a), 375);
    EXPECT_EQ(a.rateTrail, " After Panel Department Cut 25");
    exec("delete from panelddisc");
    exec("insert into vq_dept_wise_disc (dcode, clscode, pnlcode, patgrade, gper) values ('LAB', 'GEN', 'PN1', null, 12.5)");
    // A base rate that is given is used as it stands: 200 less 12.5 % is 175, not a cut from the
    // 500 in SERVICE.
    PanelDiscountArgs b = args(200);
    b.patientClass = QStringLiteral("GEN");
    EXPECT_EQ(vqCOMMON::applyPanelDiscount(b), 175);
    EXPECT_EQ(b.rateTrail, " After Panel Department Cut 12.5");
}

TEST_F(PanelDiscountTest, PanelDepartmentsAndWarning)
{
    // Stored with blanks and in small letters to show that neither stops the match with LAB.
    exec("insert into vq_paneleffpaneldept (panelcode, dept) values ('PN1', ' lab ')");
    EXPECT_TRUE(vqCOMMON::isPanelDepartment(QStringLiteral("PN1"), QStringLiteral("LAB")));
    EXPECT_FALSE(vqCOMMON::isPanelDepartment(QStringLiteral("PN1"), QStringLiteral("WARD")));
    // A last argument of 1 stays silent; 0 brings up exactly one message.
    vqCOMMON::warnPanelRate(QStringLiteral("CBC"), QStringLiteral("PN1"), 1);
    EXPECT_TRUE(script().records().empty());
    vqCOMMON::warnPanelRate(QStringLiteral("CBC"), QStringLiteral("PN1"), 0);
    ASSERT_EQ(script().records().size(), 1u);
    EXPECT_EQ(script().records().front().text,
              "Following Rates for CBC  Blood count is General rate. Rates are not defined for the selected Panel PN1");
}
