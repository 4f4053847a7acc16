/*
 * Runs service rate lookups against real rows in the test database and checks three results
 * together: the returned rate, the fields written back into the arguments, and the trail text that
 * names the rules used. Each case stores rows and settings first, builds its arguments with ask(),
 * adjusts them, and then calls getServiceRate. Rates are chosen to differ between sources where
 * possible, so the number alone tells which row was read; where two sources agree, the trail
 * decides. The hooks in rateSteps() are shared by all cases and are therefore emptied around each
 * one. The last cases check rounding and the smaller lookup functions directly.
 */
#include "patient_fixture.h"

#include "patient/rates/ratelookups.h"
#include "patient/rates/servicerate.h"

using namespace patienttest;
using vqCOMMON::ServiceRateArgs;

namespace {

// The fixed rate date of the cases. Dated rows and periods below are placed before, on or around
// it, so moving it changes which of them apply.
const QDateTime kWhen(QDate(2026, 3, 5), QTime(10, 0));

// Adds to the patient fixture an out-patient bill OP1 without a panel and the charges of
// consultant DRX. Cases use OP1 against the fixture's indoor patient IP1 to tell the two rate
// paths apart.
class ServiceRateTest : public PatientTest {
protected:
    void SetUp() override
    {
        PatientTest::SetUp();
        // The stages are shared state outside the fixture, so a case must start with none
        // installed; a leftover stage could end the chain with its own rate.
        vqCOMMON::rateSteps() = {};
        // An out-patient visit and a consultant with his charges.
        exec("insert into bills (patno, pcode, typ, discharge, panel) values ('OP1', 'P2', 'O', 'N', '')");
        // Only the emergency (500) and half visit (150) charges are above zero. The zeros let
        // other visits fall through to the speciality row stored next.
        exec("update Consmast set dtype = 'GEN', ncharge = 0, EVISIT = 500, revisitrate = 0, halfVisit = 150, "
             "taxp = 3 where code = 'DRX'");
        // Distinct amounts identify the column read: 100 is out-patient, 250 night, 300 indoor.
        // Both emergency columns start at 0, so an emergency result of 500 can only be the
        // consultant's own charge.
        exec("insert into conssplmast (code, opdrate, opdemer, opdnight, ipdrate, ipdemer) values ('GEN', 100, 0, 250, 300, 0)");
    }
    void TearDown() override
    {
        // Stages installed by a case capture its local variables by reference. Those are gone once
        // the case ends, so the stages must not survive it.
        vqCOMMON::rateSteps() = {};
        PatientTest::TearDown();
    }
    // Builds arguments with just service, patient, date and visit type; panel, room type and the
    // rest keep their defaults. It returns by value, because getServiceRate writes into the
    // arguments and each lookup should start from a clean set.
    static ServiceRateArgs ask(const char* service, const char* patient, const char* visit = "")
    {
        ServiceRateArgs a;
        a.serviceCode = QString::fromLatin1(service);
        a.patientNo = QString::fromLatin1(patient);
        a.rateDate = kWhen;
        a.visitType = QString::fromLatin1(visit);
        return a;
    }
    int messages() { return int(script().records().size()); }
};

} // namespace

TEST_F(ServiceRateTest, ServiceRowIndoorCriticalAndDateWiseRates)
{
    exec("update SERVICE set ipdrate = 150 where code = 'CBC'");
    // The indoor row on the service says 150 and this dated row says 180. IP1 must get 180, and
    // his trail names both steps because the dated rate replaces the first one.
    exec("insert into srtwise (icode, rcode, effdate, Rate) values ('CBC', 'IPDRate', '2026-01-01 00:00:00', 180)");
    exec("insert into srtwise (icode, rcode, effdate, Rate) values ('CBC', 'OPDRate', '2026-03-05 10:00:00', 999)");
    // The critical rate is stored as 0 on purpose: BED costs 1000 otherwise, so a result of 0
    // shows that the row was found and not taken for a missing rate. CCU has no row and keeps
    // 1000.
    exec("insert into Critical_RateList (Critical, panelCode, Roomcode, patclass, Rate) values ('ICU', null, 'BED', 'IPD Rate', 0)");
    struct Case {
        const char* service;
        const char* patient;
        const char* critical;
        double rate;
        bool isOpd;
        const char* trail;
    } cases[] = {
        // The out-patient keeps the general rate: the indoor rates are not his,
        // and the row dated 10:00 on the rate day is not read.
        {"CBC", "OP1", "", 200, true, ""},
        {"CBC", "IP1", "", 180, false, " IPD Rates  Date wise IPD Rates "},
        // A critical rate of 0 is a rate.
        {"BED", "IP1", "ICU", 0, false, " IPD  Rates Based On Critical ICU"},
        {"BED", "IP1", "CCU", 1000, false, ""},
        // No patient: out-patient rates.
        {"CBC", "", "", 200, true, ""},
    };
    for (const Case& c : cases) {
        ServiceRateArgs a = ask(c.service, c.patient);
        a.criticalCode = QString::fromLatin1(c.critical);
        EXPECT_EQ(vqCOMMON::getServiceRate(a), c.rate) << c.service << c.patient << c.critical;
        EXPECT_EQ(a.isOpd, c.isOpd) << c.service << c.patient;
        EXPECT_EQ(a.rateTrail, c.trail) << c.service << c.patient << c.critical;
        EXPECT_EQ(a.taxPercent, 0);   // neither tax setting is on
    }
    // Switched on only after the loop, since the loop expects a tax of 0 for each case. The same
    // out-patient CBC request then carries 5.
    setSetting(QStringLiteral("sysrqstsetx"), QStringLiteral("Y"));
    ServiceRateArgs a = ask("CBC", "OP1");
    vqCOMMON::getServiceRate(a);
    EXPECT_EQ(a.taxPercent, 5);
}

TEST_F(ServiceRateTest, SetUpDecidesOutPatientFlagAndRateDate)
{
    // The date lies between the early rate date of 15 January and the admission on 1 March. That
    // makes the rate show which date was used: 200 before this row applies, 240 after.
    exec("insert into srtwise (icode, rcode, effdate, Rate) values ('CBC', 'IPDRate', '2026-02-15 00:00:00', 240)");
    // The spaces and lower case check that the visit type is trimmed and compared without regard
    // to case. A free visit also replaces the trail, so the text "earlier" must be gone.
    ServiceRateArgs free = ask("CBC", "IP1", "  free ");
    free.rateTrail = QStringLiteral("earlier");
    EXPECT_EQ(vqCOMMON::getServiceRate(free), 0);
    EXPECT_EQ(free.rateTrail, "Visit Type || Free");

    // A room type or treatAsIpd makes an out-patient bill indoor.
    ServiceRateArgs room = ask("CBC", "OP1");
    room.roomTypeCode = QStringLiteral("GEN");
    EXPECT_EQ(vqCOMMON::getServiceRate(room), 240);
    EXPECT_FALSE(room.isOpd);

    // An empty date is now; admission moves the rate date of an indoor bill.
    ServiceRateArgs early = ask("CBC", "IP1");
    early.rateDate = QDateTime(QDate(2026, 1, 15), QTime(9, 0));
    EXPECT_EQ(vqCOMMON::getServiceRate(early), 200);
    setSetting(QStringLiteral("admdtinipr"), QStringLiteral("Y"));
    early.rateTrail.clear();
    EXPECT_EQ(vqCOMMON::getServiceRate(early), 240);   // admitted 1 March
    ServiceRateArgs now = ask("CBC", "IP1");
    now.rateDate = QDateTime();
    EXPECT_EQ(vqCOMMON::getServiceRate(now), 240);

    // Grade and OPD type go into the trail; use-rate-for only when switched on.
    exec("insert into Bills_Additional (code, CollEmpGrade) values ('OP1', 'G2')");
    exec("insert into opdtype (code, name, patientclass) values ('T1', 'Staff', 'STAFF')");
    // The row names BED as the service to take rates from but has the switch at 0, so CBC keeps
    // its 200. Once the switch is 1, the same request returns BED's 1000.
    exec("insert into Consmast (code, name, isUseratefor, useRateFor) values ('CBC', 'lab', 0, 'BED')");
    ServiceRateArgs opd = ask("CBC", "OP1");
    opd.opdTypeCode = QStringLiteral("T1");
    EXPECT_EQ(vqCOMMON::getServiceRate(opd), 200);
    EXPECT_EQ(opd.rateTrail, " For Grade G2 For OPD Type STAFF");
    exec("update Consmast set isUseratefor = 1 where code = 'CBC'");
    ServiceRateArgs used = ask("CBC", "OP1");
    EXPECT_EQ(vqCOMMON::getServiceRate(used), 1000);
    // The grade comes from the stored row of the bill and so appears again, while the OPD type
    // comes from the arguments and was left blank this time.
    EXPECT_EQ(used.rateTrail, " For Grade G2 Using rate for BED  ");
}

TEST_F(ServiceRateTest, ConsultantVisitAndSpecialityRates)
{
    struct Case {
        const char* patient;
        const char* visit;
        // Decides where an emergency rate comes from. Both emergency cases give 500, so only the
        // trail shows whether the visit charge (N) or the general list (Y) was used.
        const char* syempref;
        double rate;
        const char* trail;
    } cases[] = {
        {"IP1", "", "N", 300, " Speciality Wise Rates "},            // ordinary indoor: speciality ipdrate
        {"OP1", "", "N", 100, " Speciality Wise Rates "},
        {"OP1", "HALF", "N", 150, " Visit Type Rate "},
        {"IP1", "NIGHT", "N", 250, " Speciality Wise Rates "},       // no indoor night column
        {"IP1", "EMERGENCY", "N", 500, " Visit Type Rate "},
        {"IP1", "EMERGENCY", "Y", 500, "General Rate List Emergency Rate "},
    };
    for (const Case& c : cases) {
        setSetting(QStringLiteral("syempref"), QString::fromLatin1(c.syempref));
        ServiceRateArgs a = ask("DRX", c.patient, c.visit);
        // A starting text separates steps that append to the trail from those that restart it:
        // with N the "x" stays in front, with Y it is dropped.
        a.rateTrail = QStringLiteral("x");
        EXPECT_EQ(vqCOMMON::getServiceRate(a), c.rate) << c.patient << c.visit << c.syempref;
        EXPECT_EQ(a.rateTrail, (c.syempref[0] == 'Y' ? QString() : QStringLiteral("x")) + c.trail) << c.visit;
    }
    // Indoor emergency without a visit rate: the speciality's emergency rate.
    exec("update Consmast set EVISIT = 0 where code = 'DRX'");
    exec("update conssplmast set ipdemer = 450");
    // The setting is still Y from the last case of the loop. With the consultant's charge now 0,
    // the lookup moves on to the speciality's 450, and the lower-case visit type is accepted as
    // well.
    ServiceRateArgs a = ask("DRX", "IP1", "emergency");
    EXPECT_EQ(vqCOMMON::getServiceRate(a), 450);
    // A visit read sets the consultant's tax when a tax setting is on.
    setSetting(QStringLiteral("sysreqtax"), QStringLiteral("Y"));
    ServiceRateArgs taxed = ask("DRX", "OP1", "HALF");
    vqCOMMON::getServiceRate(taxed);
    EXPECT_EQ(taxed.taxPercent, 3);
}

// The working panel each case leaves for the panel stage, seen through that hook.
TEST_F(ServiceRateTest, PanelApplyRateForRules)
{
    QString seen;
    // Neither 0 nor 1, so a stage that was never called cannot pass for a panel with tax or
    // without it.
    int taxFree = -1;
    // Records the working panel and its tax flag at the moment the panel stage is reached.
    // Returning no value lets the chain go on; returning a number would end it with that rate.
    vqCOMMON::rateSteps().panelStage = [&](ServiceRateArgs& a, vqCOMMON::RateWork& w) -> std::optional<double> {
        seen = w.workingPanel;
        taxFree = w.panelTaxFree;
        return std::nullopt;
    };
    exec("insert into panel (code, name, taxfree) values ('PN2', 'Other', 1)");
    exec("insert into panel (code, name) values ('PN3', 'Indoor list')");
    // The department is stored with spaces and in lower case, yet it has to match CBC's
    // department. BED belongs to another one, so with applyratefordept on it stays with PN1 while
    // CBC moves to PN2.
    exec("insert into vq_paneleffpaneldept (panelcode, dept) values ('PN1', ' lab ')");
    struct Case {
        const char* setup;
        const char* patient;
        const char* service;
        // Treating OP1 as indoor does not give him the indoor list PN3: with applyratefor blank
        // his working panel ends up empty, whereas IP1 gets PN3 from the same settings.
        bool treatAsIpd;
        const char* panel;
    } cases[] = {
        {"hasapplyratefor = 1, applyratefor = 'PN2'", "IP1", "CBC", false, "PN2"},
        {"hasapplyratefor = 2, applyratefor = 'PN2'", "IP1", "CBC", false, "PN1"},
        {"hasapplyratefor = 1, applyratefor = '', applyrateforIPD = 'PN3'", "IP1", "CBC", false, "PN3"},
        {"hasapplyratefor = 1, applyratefor = '', applyrateforIPD = 'PN3'", "OP1", "CBC", true, ""},
        {"hasapplyratefor = 1, applyratefor = 'PN2', applyratefordept = 1", "IP1", "BED", false, "PN1"},
        {"hasapplyratefor = 1, applyratefor = 'PN2', applyratefordept = 1", "IP1", "CBC", false, "PN2"},
    };
    for (const Case& c : cases) {
        // Clears all four columns because each case sets only some of them; otherwise a department
        // limit or an indoor list would carry over into the next case.
        exec("update panel set hasapplyratefor = null, applyratefor = null, applyrateforIPD = null, applyratefordept = null "
             "where code = 'PN1'");
        conn().execute(QStringLiteral("update panel set ") + QLatin1String(c.setup) + QStringLiteral(" where code = 'PN1'"));
        ServiceRateArgs a = ask(c.service, c.patient);
        a.panelCode = QStringLiteral("PN1");
        a.treatAsIpd = c.treatAsIpd;
        vqCOMMON::getServiceRate(a);
        EXPECT_EQ(seen, c.panel) << c.setup << " " << c.patient;
        // The tax flag must follow the working panel, not the one passed in: PN1 is passed each
        // time, but the flag is 1 only when the lookup has moved to PN2.
        EXPECT_EQ(taxFree, QString::fromLatin1(c.panel) == QLatin1String("PN2") ? 1 : 0) << c.setup;
    }
    // The bill's panel stands in for a blank one, unless an indoor host form asks.
    exec("update panel set hasapplyratefor = 0 where code = 'PN1'");
    ServiceRateArgs fromBill = ask("CBC", "IP1");
    vqCOMMON::getServiceRate(fromBill);
    EXPECT_EQ(seen, "PN1");
    vqCOMMON::IpdRateHost host;
    ServiceRateArgs hosted = ask("CBC", "IP1");
    // The arguments hold only the address of the host, so it has to outlive the call. Its presence
    // alone keeps the bill's PN1 from filling the blank panel.
    hosted.ipdHostForm = &host;
    vqCOMMON::getServiceRate(hosted);
    EXPECT_EQ(seen, "");
}

TEST_F(ServiceRateTest, LaterStepsEndTheChainAndForcedPackage)
{
    ServiceRateArgs a = ask("CBC", "IP1");
    a.forcedInPackage = true;
    a.packageCode = QStringLiteral("PK1");
    EXPECT_EQ(vqCOMMON::getServiceRate(a), 0);
    // A forced package service is charged at 0, but its ordinary rate of 200 is kept here so that
    // the package can still account for it.
    EXPECT_EQ(a.packageRate, 200);
    EXPECT_EQ(a.rateTrail, " || Forced in Package Service In Package");
    // A service without a row goes straight to the last stages.
    bool lastRan = false;
    // Marks whether a service row was found: a known service gets its rate plus 1, an unknown one
    // -5. NOSUCH must therefore return -5.
    vqCOMMON::rateSteps().lastStages = [&](ServiceRateArgs&, vqCOMMON::RateWork& w) -> std::optional<double> {
        lastRan = true;
        return w.hasService ? w.rate + 1 : -5;
    };
    ServiceRateArgs none = ask("NOSUCH", "IP1");
    EXPECT_EQ(vqCOMMON::getServiceRate(none), -5);
    EXPECT_TRUE(lastRan);
    // The last stage stays installed and would turn CBC's 200 into 201. Getting 77 shows that a
    // value from the panel stage ends the chain before it.
    vqCOMMON::rateSteps().panelStage = [](ServiceRateArgs&, vqCOMMON::RateWork&) -> std::optional<double> { return 77; };
    ServiceRateArgs panel = ask("CBC", "IP1");
    EXPECT_EQ(vqCOMMON::getServiceRate(panel), 77);
}

TEST_F(ServiceRateTest, ApplicableRateListOfThePeriod)
{
    setSetting(QStringLiteral("vqprtlist"), QStringLiteral("Y"));
    exec("insert into vq_applicableListDate (panel, fromdate, todate, effpanel) values (null, '2026-01-01 00:00:00', '2026-12-31 00:00:00', 'RL1')");
    exec("insert into panelservrate (panel, icode, RType, Rate) values ('RL1', 'CBC', null, 220)");
    exec("insert into panelservrate (panel, icode, RType, Rate) values ('RL1', 'CBC', 'IPDRATE', 260)");
    // A row for the type GEN that neither request should pick up: the out-patient takes the row
    // without a type (220) and the indoor patient the IPDRATE row (260).
    exec("insert into panelservrate (panel, icode, RType, Rate) values ('RL1', 'CBC', 'GEN', 900)");
    ServiceRateArgs opd = ask("CBC", "OP1");
    EXPECT_EQ(vqCOMMON::getServiceRate(opd), 220);
    EXPECT_EQ(opd.rateTrail, " Using effective rate list RL1 OPD Rates ");
    ServiceRateArgs ipd = ask("CBC", "IP1");
    EXPECT_EQ(vqCOMMON::getServiceRate(ipd), 260);
    EXPECT_EQ(messages(), 0);
    // This period lies inside the first one, so two rows cover 5 March. The lookup reports it once
    // but still returns 220 from the list.
    exec("insert into vq_applicableListDate (panel, fromdate, todate, effpanel) values (null, '2026-03-01 00:00:00', '2026-03-31 00:00:00', 'RL1')");
    ServiceRateArgs twice = ask("CBC", "OP1");
    EXPECT_EQ(vqCOMMON::getServiceRate(twice), 220);
    // Stops the case when the count is wrong, because front() on an empty list is undefined.
    ASSERT_EQ(messages(), 1);
    EXPECT_EQ(script().records().front().text, "Rate list not properly defined in the period 05/Mar/2026");
}

TEST_F(ServiceRateTest, RoundedRate)
{
    // Whole rounding sends halves to the even number, so 10.5 gives 10 and 11.5 gives 12. With
    // sydisrndoff on, or syrndoff off, two decimals remain: 10.567 gives 10.57, and the written
    // half in 123456.785 goes up to 123456.79.
    struct Case {
        double stored;
        const char* syrndoff;
        const char* sydisrndoff;
        double rate;
    } cases[] = {
        {10.5, "Y", "N", 10}, {11.5, "Y", "N", 12}, {10.567, "Y", "Y", 10.57}, {10.567, "N", "N", 10.57},
        {1234.567, "N", "N", 1234.57}, {123456.785, "N", "N", 123456.79},
    };
    for (const Case& c : cases) {
        exec("update SERVICE set RATE = ? where code = 'CBC'", {c.stored});
        setSetting(QStringLiteral("syrndoff"), QString::fromLatin1(c.syrndoff));
        setSetting(QStringLiteral("sydisrndoff"), QString::fromLatin1(c.sydisrndoff));
        ServiceRateArgs a = ask("CBC", "OP1");
        EXPECT_DOUBLE_EQ(vqCOMMON::getRoundedServiceRate(a), c.rate) << c.stored;
    }
}

TEST_F(ServiceRateTest, LookupTables)
{
    exec("insert into TimeRates (dcode, OPDIPD, ftime, ttime, perc, AddFixAmount) values ('LAB', 'O', '1899-12-30 08:00:00', '1899-12-30 12:00:00', 110, 0)");
    exec("insert into TimeRates (dcode, OPDIPD, ftime, ttime, perc, AddFixAmount) values ('LAB', 'O', '1899-12-30 22:00:00', '1899-12-30 06:00:00', 150, 0)");
    // Starts at 12:00, the minute in which the out-patient band ends. Asking for 12:00 as an
    // out-patient must give 110, not this band's 120.
    exec("insert into TimeRates (dcode, OPDIPD, ftime, ttime, perc, AddFixAmount) values ('LAB', 'I', '1899-12-30 12:00:00', '1899-12-30 18:00:00', 120, 40)");
    struct Case {
        const char* time;
        bool opd;
        double perc;
        double fixed;
    } times[] = {// a band holds its last minute; 22:00-06:00 runs across midnight
                 {"08:00", true, 110, 0}, {"12:00", true, 110, 0},   {"12:01", true, 0, 0},
                 {"23:00", true, 150, 0}, {"06:00", true, 150, 0},   {"06:01", true, 0, 0},
                 {"12:30", false, 120, 40}, {"18:00", false, 120, 40}, {"18:01", false, 0, 0}};
    for (const Case& c : times) {
        // Starts at 0 for each time, so a time outside the bands reads 0 and not the 40 of an
        // earlier case.
        double fixed = 0;
        EXPECT_EQ(vqCOMMON::getTimeWiseRate(QStringLiteral("LAB"), QTime::fromString(QString::fromLatin1(c.time), "hh:mm"),
                                            c.opd, fixed),
                  c.perc)
            << c.time;
        EXPECT_EQ(fixed, c.fixed) << c.time;
    }
    exec("insert into VQ_EMER_RATES (panel, icode, patclass, Rate) values (null, 'CBC', 'OPD RATE', 300)");
    // Null, empty and blank panels all count as no panel. A rate of 0 here means not set, so
    // DELUXE falls back to the OPD RATE row's 300; PRIVATE does too, as its 900 belongs to PN1.
    exec("insert into VQ_EMER_RATES (panel, icode, patclass, Rate) values ('', 'CBC', 'DELUXE', 0)");
    exec("insert into VQ_EMER_RATES (panel, icode, patclass, Rate) values (' ', 'CBC', 'GENERAL', 350)");
    exec("insert into VQ_EMER_RATES (panel, icode, patclass, Rate) values ('PN1', 'CBC', 'PRIVATE', 900)");
    EXPECT_EQ(vqCOMMON::getEmergencyRate(QStringLiteral("general"), QStringLiteral("CBC")), 350);
    EXPECT_EQ(vqCOMMON::getEmergencyRate(QStringLiteral("DELUXE"), QStringLiteral("CBC")), 300);
    EXPECT_EQ(vqCOMMON::getEmergencyRate(QStringLiteral("PRIVATE"), QStringLiteral("CBC")), 300);
    EXPECT_EQ(vqCOMMON::getEmergencyRate(QStringLiteral("GENERAL"), QStringLiteral("BED")), 0);
    exec("insert into Critical_RateList (Critical, panelCode, Roomcode, patclass, Rate) values ('ICU', 'PN1', 'BED', 'GEN', 700)");
    EXPECT_EQ(vqCOMMON::getCriticalRate(QStringLiteral("BED"), QStringLiteral("ICU"), QStringLiteral("PN1"), QStringLiteral("GEN")), 700);
    // The only GEN row belongs to PN1, so without a panel nothing is found. The answer is -1
    // because 0 is a valid critical rate.
    EXPECT_EQ(vqCOMMON::getCriticalRate(QStringLiteral("BED"), QStringLiteral("ICU"), QString(), QStringLiteral("GEN")), -1);
    exec("insert into panelservrate (panel, icode, RType, Rate) values ('PN1', 'BED', 'DLX', 1800)");
    // A negative stored rate comes back as 0, the same answer as for a room type without a row.
    exec("insert into panelservrate (panel, icode, RType, Rate) values ('PN1', 'BED', 'GEN', -3)");
    EXPECT_EQ(vqCOMMON::getPanelRoomTypeRate(QStringLiteral("BED"), QStringLiteral("DLX"), QStringLiteral("PN1")), 1800);
    EXPECT_EQ(vqCOMMON::getPanelRoomTypeRate(QStringLiteral("BED"), QStringLiteral("GEN"), QStringLiteral("PN1")), 0);
    // The quote is part of the value compared, so the text matches no room type and gives 0.
    EXPECT_EQ(vqCOMMON::getPanelRoomTypeRate(QStringLiteral("BED"), QStringLiteral("X'; drop table panel; --"), QStringLiteral("PN1")), 0);
    // Numbers without a caption give an empty text, at both ends and in the gaps between.
    for (int n : {0, 11, 12, 13, 15, 30})
        EXPECT_EQ(vqCOMMON::getRateSourceCaption(n), "") << n;
    EXPECT_EQ(vqCOMMON::getRateSourceCaption(5), "IPD ");
    EXPECT_EQ(vqCOMMON::getRateSourceCaption(29), "Panel Consoltant Wise Rates");
}
