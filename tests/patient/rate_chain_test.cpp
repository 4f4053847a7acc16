#include "patient_fixture.h"

#include <functional>
#include <vector>

#include "patient/rates/panelrates.h"
#include "patient/rates/roompackage.h"
#include "patient/rates/servicerate.h"
#include "patient/rates/slabrate.h"

using namespace patienttest;
using vqCOMMON::ServiceRateArgs;

namespace {

class RateChainTest : public PatientTest {
protected:
    void SetUp() override
    {
        PatientTest::SetUp();
        vqCOMMON::rateSteps() = {};
        vqCOMMON::installRateChain();
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('OXY', 'Oxygen', 'WARD', 0, 0, '1', 0)");
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('XRAY', 'X-ray chest', 'RAD', 400, 0, '1', 0)");
        // Out-patient visits: no panel, and panels PN2 (rates), PN3 (dollars),
        // PN5 (rates only in its fall-back list PL1).
        exec("insert into bills (patno, pcode, typ, discharge, panel) values ('OP1', 'P2', 'O', 'N', '')");
        exec("insert into bills (patno, pcode, typ, discharge, panel) values ('OP2', 'P2', 'O', 'N', 'PN2')");
        exec("insert into bills (patno, pcode, typ, discharge, panel) values ('OP3', 'P2', 'O', 'N', 'PN3')");
        exec("insert into bills (patno, pcode, typ, discharge, panel) values ('OP5', 'P2', 'O', 'N', 'PN5')");
        exec("insert into bills (patno, pcode, typ, discharge, panel, admission) "
             "values ('IP5', 'P3', 'I', 'N', 'PN4', '2026-03-01 08:00:00')");
        exec("insert into panel (code, name) values ('PN2', 'Works')");
        exec("insert into panel (code, name, currencycode) values ('PN3', 'Overseas', 'USD')");
        exec("insert into panel (code, name, currencycode) values ('PN4', 'Gulf', 'AED')");
        exec("insert into panel (code, name, alterratelist1) values ('PN5', 'Small', 'PL1')");
        exec("insert into vq_currencytr (currname, FROMDATE, excrate) values ('USD', '2026-01-01 00:00:00', 83.5)");
        exec("insert into vq_currencytr (currname, FROMDATE, excrate) values ('AED', '2026-01-01 00:00:00', 2)");
        exec("insert into panelservrate (panel, icode, RType, Rate) values ('PN2', 'CBC', '', 300)");
        exec("insert into panelservrate (panel, icode, RType, Rate) values ('PN3', 'CBC', '', 10)");
        exec("insert into panelservrate (panel, icode, RType, Rate) values ('PN4', 'CBC', 'IPDRATE', 37.25)");
        exec("insert into panelservrate (panel, icode, RType, Rate) values ('PL1', 'CBC', '', 180)");
        exec("insert into panelservrate (panel, icode, RType, Rate) values ('PN1', 'BED', 'GEN', 1500)");
        exec("insert into Panelwise_Consultant_Rate (panel, conscode, patclass, OPD_Charge, IPD_Charge, Night_Charge, "
             "Emergency_Charge, OPD_Revisit_Charge, HalfVisit_Charge) values ('PN2', 'DRX', 'OPD Rate', 400, 600, 0, -1, 250, -1)");
        exec("insert into PANELSERVRATE_consWISE (ConsCode, icode, RType, Rate) values ('DRX', 'CBC', '', 220)");
        // Oxygen: a fixed first hour of 100, then 50 an hour started.
        exec("insert into vq_slabratelist (icode, fromhr, tohr, units, rateperhr, DayMaxRate, isFix) "
             "values ('OXY', 0, 60, 0, 100, 0, 'Y')");
        exec("insert into vq_slabratelist (icode, fromhr, tohr, units, rateperhr, DayMaxRate, isFix) "
             "values ('OXY', 60, 1440, 60, 50, 0, 'N')");
        exec("insert into VQ_AREA_RATES (icode, areacode, PANEL, Rate) values ('CBC', 'NORTH', null, 260)");
        exec("insert into VQ_EMERGENCYRATE (dcode, emergencyper) values ('LAB', 10)");
        // The laboratory's night band and its early-morning fixed addition.
        exec("insert into TimeRates (dcode, OPDIPD, ftime, ttime, perc, AddFixAmount) "
             "values ('LAB', 'O', '1899-12-30 20:00:00', '1899-12-30 23:59:00', 150, 0)");
        exec("insert into TimeRates (dcode, OPDIPD, ftime, ttime, perc, AddFixAmount) "
             "values ('LAB', 'O', '1899-12-30 00:00:00', '1899-12-30 06:00:00', 150, 50)");
        // IP1 (panel PN1) lies in room R101 of class GEN and holds package
        // PK1: the laboratory, and one free X-ray.
        exec("insert into ROOMMAST (code, name, rtype) values ('R101', 'Room 101', 'GEN')");
        exec("insert into billtr (patno, icode, power, fromdate, Adate, patclass) "
             "values ('IP1', 'R101', 'R101', '2026-03-01 09:30:00', 'N', 'GEN')");
        exec("insert into billtr (patno, icode, PackCode, fromdate, todate) "
             "values ('IP1', 'PK1', 'PK1', '2026-03-01 00:00:00', '2026-03-10 00:00:00')");
        exec("insert into PACKmast (CODE, name, isForAllservices) values ('PK1', 'Delivery', 0)");
        exec("insert into PACKTR (PACKCODE, dcode, TYP, freeqty) values ('PK1', 'LAB', 'D', 0)");
        exec("insert into PACKTR (PACKCODE, dcode, TYP, freeqty) values ('PK1', 'XRAY', 'S', 1)");
        // IP2 (no panel) lies in a DLX room, where one blood count is free.
        exec("insert into billtr (patno, icode, power, fromdate, Adate, patclass) "
             "values ('IP2', 'R102', 'R102', '2026-03-02 10:00:00', 'N', 'DLX')");
        exec("insert into Vq_PatClassInclusion (icode, patclass, Panel, formula, Qty) values ('CBC', 'DLX', null, 2, 1)");
        // X-rays are always free there by name; a rule by name without a name frees nothing.
        exec("insert into Vq_PatClassInclusion (icode, servname, patclass, Panel, formula, Qty) values ('', 'X-ray', 'DLX', null, 0, 0)");
        exec("insert into Vq_PatClassInclusion (icode, servname, patclass, Panel, formula, Qty) values ('', null, 'GEN', 'PN1', 0, 0)");
        // The general chain. R102 is a DLX room; ECG has undated and dated
        // class rates there, KFT an undated one; the radiology department
        // charges 75 % in DLX rooms; the laboratory's indoor night band.
        exec("insert into ROOMMAST (code, name, rtype) values ('R102', 'Room 102', 'DLX')");
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('ECG', 'ECG', 'CARD', 300, 0, '1', 0)");
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('USG', 'Ultrasound', 'RAD', 800, 0, '1', 0)");
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('LFT', 'Liver test', 'LAB', 400, 0, '1', 0)");
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('KFT', 'Kidney test', 'LAB', 400, 0, '1', 0)");
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp, pdcode, perc) "
             "values ('NCH', 'Nursing share', 'WARD', 0, 0, '1', 0, 'RAD', 10)");
        exec("insert into SRTWISE (icode, rcode, effdate, vistyp, Rate) values ('ECG', 'DLX', null, null, 350)");
        exec("insert into SRTWISE (icode, rcode, effdate, vistyp, Rate) values ('ECG', 'DLX', '2026-03-01 00:00:00', 'G', 380)");
        exec("insert into SRTWISE (icode, rcode, effdate, vistyp, Rate) values ('ECG', 'DLX', '2026-03-06 00:00:00', null, 999)");
        exec("insert into SRTWISE (icode, rcode, effdate, vistyp, Rate) values ('KFT', 'DLX', null, 'G', 500)");
        exec("insert into DPTRTYPEPERC (DCODE, rtype, PERC) values ('RAD', 'DLX', 75)");
        exec("insert into TimeRates (dcode, OPDIPD, ftime, ttime, perc, AddFixAmount) "
             "values ('LAB', 'I', '1899-12-30 20:00:00', '1899-12-30 23:59:00', 150, 0)");
        // Dressings: the ward's night band runs across midnight.
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('DRS', 'Dressing', 'WARD', 400, 0, '1', 0)");
        exec("insert into TimeRates (dcode, OPDIPD, ftime, ttime, perc, AddFixAmount) "
             "values ('WARD', 'O', '1899-12-30 22:00:00', '1899-12-30 06:00:00', 150, 0)");
        // An out-patient type whose class has its own blood-count rate.
        exec("insert into opdtype (code, name, patientclass) values ('GENOPD', 'General OPD', 'OPDGEN')");
        exec("insert into SRTWISE (icode, rcode, effdate, vistyp, Rate) values ('CBC', 'OPDGEN', null, null, 180)");
        // Dr X is a senior (SR): room-type rates in DLX rooms, and night
        // visit rates by visit type for PN5 (nothing), its list PL1 and in general.
        exec("update Consmast set dtype = 'SR' where code = 'DRX'");
        exec("insert into consspltr (splcode, RTYPE, vtype, Rate) values ('SR', 'DLX', 'G', 700)");
        exec("insert into consspltr (splcode, RTYPE, vtype, Rate) values ('SR', 'DLX', 'E', 900)");
        exec("insert into consspltr (splcode, RTYPE, vtype, Rate) values ('SR', 'DLX', 'X', 5000)");
        exec("insert into visittypeconsultantrate (visittype, patientclass, panelcode, Rate) values ('NIGHT', 'OPD Rate', 'PN5', 0)");
        exec("insert into visittypeconsultantrate (visittype, patientclass, panelcode, Rate) values ('NIGHT', 'OPD Rate', 'PL1', 300)");
        exec("insert into visittypeconsultantrate (visittype, patientclass, panelcode, Rate) values ('NIGHT', 'OPD Rate', '', 200)");
        exec("insert into visittypeconsultantrate (visittype, patientclass, panelcode, Rate) values ('HALF', 'OPD Rate', 'PN5', 400)");
        // His night visits in DLX rooms, undated and from the 2nd; a DLX bed
        // day under ventilation costs nothing.
        exec("insert into SRTWISE (icode, rcode, effdate, vistyp, Rate) values ('DRX', 'DLX', null, 'N', 600)");
        exec("insert into SRTWISE (icode, rcode, effdate, vistyp, Rate) values ('DRX', 'DLX', '2026-03-02 00:00:00', 'N', 650)");
        exec("insert into Critical_RateList (Roomcode, Critical, panelCode, patclass, Rate) values ('BED', 'VENT', '', 'DLX', 0)");
        // A newborn on its own bill; its mother IP2 was billed radiology
        // (400, and 800 less 50 %).
        exec("insert into bills (patno, pcode, typ, discharge, vqbilltype, parentpatno) values ('BB1', 'P2', 'I', 'N', 'BABY', 'IP2')");
        exec("insert into billtr (patno, icode, amt, consp) values ('IP2', 'XRAY', 400, 0)");
        exec("insert into billtr (patno, icode, amt, consp) values ('IP2', 'USG', 800, 50)");
    }
    void TearDown() override
    {
        vqCOMMON::rateSteps() = {};
        PatientTest::TearDown();
    }
};

// A sale form's service grid: radiology 200 and 300, laboratory 1000.
class SaleGrid : public vqCOMMON::SaleRateHost {
public:
    QList<vqCOMMON::IpdRateHost::ServiceLine> serviceLines() const override
    {
        return {{QStringLiteral("XRAY"), QStringLiteral("200")},
                {QStringLiteral("USG"), QStringLiteral("300")},
                {QStringLiteral(""), QStringLiteral("700")},
                {QStringLiteral("CBC"), QStringLiteral("1000")}};
    }
};

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute));
}

ServiceRateArgs ask(const char* service, const char* patient, const QDateTime& when = at(5, 10))
{
    ServiceRateArgs a;
    a.serviceCode = QString::fromLatin1(service);
    a.patientNo = QString::fromLatin1(patient);
    a.rateDate = when;
    return a;
}

} // namespace

TEST_F(RateChainTest, RatesOfTheChainWorkedByHand)
{
    struct Case {
        const char* what;
        const char* service;
        const char* patient;
        QDateTime when;
        double rate;
        const char* trail;   // what the trail holds (a part of it)
        std::function<void(ServiceRateArgs&)> more = {};
        std::vector<std::pair<const char*, const char*>> settings = {};
        double packageRate = -1;
    } cases[] = {
        {"own rate", "CBC", "OP1", at(5, 10), 200, ""},
        // 09:00 to 11:30 is 150 minutes: 100 for the first hour, 2 hours started at 50.
        {"slab by duration", "OXY", "OP1", at(5, 10), 200, "Slab wise Rates",
         [](ServiceRateArgs& a) { a.slabStart = at(5, 9); a.slabEnd = at(5, 11, 30); }},
        // Checkout at 12: spans of 1620, 1440 and 180 minutes give 100 + 100 + 200.
        {"slab by billing days", "OXY", "OP1", at(5, 10), 400, "Slab wise Rates",
         [](ServiceRateArgs& a) { a.slabStart = at(5, 9); a.slabEnd = at(7, 15); }, {{"sychkouttm", "12"}}},
        // Without the daily limit the 3240 minutes are one span: 100.
        {"slab without days", "OXY", "OP1", at(5, 10), 100, "Slab wise Rates",
         [](ServiceRateArgs& a) { a.slabStart = at(5, 9); a.slabEnd = at(7, 15); }, {{"sydylimit", "N"}}},
        {"area rate", "CBC", "OP1", at(5, 10), 260, "Area Wise Rate",
         [](ServiceRateArgs& a) { a.areaCode = QStringLiteral("NORTH"); }},
        // 200 at 150 % at night, once.
        {"night time", "CBC", "OP1", at(5, 21), 300, " || Time"},
        // The band 20:00-23:59 holds its last minute.
        {"last minute of the night band", "CBC", "OP1", at(5, 23, 59), 300, " || Time"},
        // 22:00-06:00 across midnight: 400 at 150 % on both sides of it and
        // in its last minute, the day rate a minute later.
        {"across midnight, before it", "DRS", "OP1", at(5, 23), 600, " || Time"},
        {"across midnight, after it", "DRS", "OP1", at(6, 2), 600, " || Time"},
        {"across midnight, last minute", "DRS", "OP1", at(6, 6), 600, " || Time"},
        {"across midnight, day time", "DRS", "OP1", at(6, 6, 1), 400, ""},
        // The early band adds its 50 and leaves its percentage alone.
        {"early fixed addition", "CBC", "OP1", at(5, 5), 250, " || Fixed rate add for Time"},
        {"out-patient panel", "CBC", "OP2", at(5, 10), 300, "Rate for OPD Panel PN2OPD || OPD Rate"},
        // 300 at 150 % for the night, then 10 % for the emergency: 495.
        {"night-time emergency on a panel", "CBC", "OP2", at(5, 21), 495,
         "Rate for OPD Panel PN2OPD || OPD Rate Time Wise  Emergency ",
         [](ServiceRateArgs& a) { a.isEmergency = true; }, {{"syrcpntwise", "Y"}}},
        {"panel's fall-back list", "CBC", "OP5", at(5, 10), 180, "Rate for OPD Panel PL1OPD || OPD Rate"},
        // 10 dollars at 83.5.
        {"panel in dollars", "CBC", "OP3", at(5, 10), 835, "Rate for OPD Panel PN3"},
        // 37.25 at 2 is 74.5: whole rupees, the half to the even 74.
        {"indoor panel in dirhams", "CBC", "IP5", at(5, 10), 74, "Rate for IPD Panel PN4"},
        {"consultant's panel revisit charge", "DRX", "OP2", at(5, 10), 250, "Rate for OPD Panel PN2",
         [](ServiceRateArgs& a) { a.visitType = QStringLiteral("REVISIT"); }},
        {"consultant-wise rate without a panel", "CBC", "OP1", at(5, 10), 220, "Panel Consoltant Wise Rates",
         [](ServiceRateArgs& a) { a.consultantInCharge = QStringLiteral("DRX"); }},
        // Panel with package: the laboratory is inside PK1 (its value 200
        // handed back), the bed day outside it at the panel's GEN rate.
        {"panel with package, inside", "CBC", "IP1", at(5, 10), 0, " || Department In Package", {}, {}, 200},
        {"panel with package, outside", "BED", "IP1", at(5, 10), 1500, "Rate for IPD Panel PN1"},
        {"free service of the package", "XRAY", "IP1", at(5, 10), 0, " || Service In Package", {}, {}, 400},
        {"billed outside the package", "CBC", "IP1", at(5, 10), 200, "",
         [](ServiceRateArgs& a) { a.billOutsidePackage = true; }},
        {"free in the patient class", "CBC", "IP2", at(5, 10), 0, " Service CBC  free in patient class DLX for Panel  upto  1"},
        {"always free by name", "XRAY", "IP2", at(5, 10), 0, " Service XRAY always free in patient class DLX for Panel "},
        // The general chain: the dated class rate of the 1st beats the undated one.
        {"general class rate", "ECG", "IP2", at(5, 10), 380,
         "General Service Rate for Class DLX From Effective date General Service Rate for Class DLX"},
        {"department room-type percentage", "USG", "IP2", at(5, 10), 600, " Departwise Room type Discount 75"},
        {"out-patient class rate", "CBC", "OP1", at(5, 10), 180, " For OPD Type OPDGEN",
         [](ServiceRateArgs& a) { a.opdTypeCode = QStringLiteral("GENOPD"); }},
        // PN5 has no night rate (0), its list PL1 has 300.
        {"visit-type consultant rate of the fall-back list", "DRX", "OP5", at(5, 10), 300, "",
         [](ServiceRateArgs& a) { a.visitType = QStringLiteral("NIGHT"); }},
        {"visit-type consultant rate of the panel", "DRX", "OP5", at(5, 10), 400, " Visit Type wise Rate ",
         [](ServiceRateArgs& a) { a.visitType = QStringLiteral("HALF"); }},
        // Emergency in a DLX room: the E rate over the G one; X is ignored.
        {"designation room-type rate", "DRX", "IP2", at(5, 10), 900,
         "Designation || Room Type || General || Designation || Room Type || Emergency",
         [](ServiceRateArgs& a) { a.visitType = QStringLiteral("EMERGENCY"); }},
        // The dated night rate of the class over the undated one and the room-type rate 700.
        {"consultant's class rate for the visit", "DRX", "IP2", at(5, 10), 650,
         " || Consultant Patient Class DLX || Consultant Patient Class DLX",
         [](ServiceRateArgs& a) { a.visitType = QStringLiteral("NIGHT"); }},
        {"critical rate of nothing", "BED", "IP2", at(5, 10), 0, "Rates Based On Critical VENT and Panel  and Patientclass DLX",
         [](ServiceRateArgs& a) { a.criticalCode = QStringLiteral("VENT"); }},
        // 400 at 150 % at night, once, though the room's class has no rate.
        {"night time indoors, no class rate", "LFT", "IP2", at(5, 21), 600, " || Time"},
        // The class rate 500 replaces the adjusted 600 and is adjusted itself: 750.
        {"night time indoors on a class rate", "KFT", "IP2", at(5, 21), 750, "General Service Rate for Class DLX Time Wise "},
        // 10 % of the mother's radiology: 400 + 800 x 50 %.
        {"percentage of the mother's department", "NCH", "BB1", at(5, 10), 80, " || Department || Percentage"},
        // 10 % of the sale grid's radiology lines, 200 and 300.
        {"percentage of the grid's department", "NCH", "OP1", at(5, 10), 50, " || Department || Percentage",
         [](ServiceRateArgs& a) { static SaleGrid grid; a.saleHostForm = &grid; }},
        // 200, then the laboratory's 10 % emergency percentage at the last step.
        {"emergency at the last step", "CBC", "OP1", at(5, 10), 220, " Emergency ",
         [](ServiceRateArgs& a) { a.isEmergency = true; }},
    };
    for (const Case& c : cases) {
        for (const auto& [key, value] : c.settings)
            setSetting(QString::fromLatin1(key), QString::fromLatin1(value));
        ServiceRateArgs a = ask(c.service, c.patient, c.when);
        if (c.more)
            c.more(a);
        EXPECT_DOUBLE_EQ(vqCOMMON::getRoundedServiceRate(a), c.rate) << c.what << " trail: " << a.rateTrail.toStdString();
        EXPECT_TRUE(a.rateTrail.contains(QString::fromLatin1(c.trail))) << c.what << " trail: " << a.rateTrail.toStdString();
        if (c.packageRate >= 0)
            EXPECT_DOUBLE_EQ(a.packageRate, c.packageRate) << c.what;
        for (const auto& [key, value] : c.settings)
            setSetting(QString::fromLatin1(key), QString());
    }
    EXPECT_EQ(script().records().size(), 0u);
}

TEST_F(RateChainTest, AForeignPanelRateIsConvertedToWholeRupeesHalfToEven)
{
    // The out-patient OP3 (panel PN3) and the indoor patient IP5 (panel
    // PN4): each case gives both panels its currency and blood-count rate,
    // and the dollar its exchange rate; the rate engine answers in rupees.
    exec("insert into vq_currencytr (currname, FROMDATE, excrate) values ('EUR', '2026-01-01 00:00:00', 0)");
    struct Case {
        double panelRate;
        const char* currency;   // of both panels; EUR has the exchange rate 0, GBP no rows
        double exchange;
        double rate;
    } cases[] = {
        {0.5, "USD", 25, 12},       // 12.5: the even neighbour
        {0.7, "USD", 5, 4},         // 3.5
        {1.15, "USD", 50, 58},      // 57.5 as the figures read, a hair below in binary
        {0.15, "USD", 83.5, 13},    // 12.525
        {37.25, "USD", 2, 74},      // 74.5
        {10, "USD", 83.5, 835},
        {37.25, "EUR", 0, 37.25},   // an exchange rate of 0 leaves the rate as it was
        {37.25, "GBP", 0, 37.25},   // so does a currency without rows
    };
    for (const Case& c : cases) {
        exec("update vq_currencytr set excrate = ? where currname = 'USD'", {c.exchange});
        exec("update panel set currencycode = ? where code in ('PN3', 'PN4')", {QString::fromLatin1(c.currency)});
        exec("update panelservrate set Rate = ? where panel in ('PN3', 'PN4') and icode = 'CBC'", {c.panelRate});
        for (const char* patient : {"OP3", "IP5"}) {
            ServiceRateArgs a = ask("CBC", patient);
            EXPECT_DOUBLE_EQ(vqCOMMON::getRoundedServiceRate(a), c.rate)
                << patient << ": " << QString::number(c.panelRate).toStdString() << " " << c.currency << " at "
                << c.exchange
                << " trail: " << a.rateTrail.toStdString();
        }
    }
}

TEST_F(RateChainTest, FreeUsesAreCountedAndThenCharged)
{
    // One X-ray of the package is free; a saved free use spends it.
    exec("insert into billtr (patno, icode, PackCode, rate, qty) values ('IP1', 'XRAY', 'PK1', 0, 1)");
    ServiceRateArgs saved = ask("XRAY", "IP1");
    EXPECT_EQ(vqCOMMON::getServiceRate(saved), 400);
    EXPECT_TRUE(saved.packageCode.isEmpty());

    // On a bill being entered the list counts the uses.
    QList<vqCOMMON::clsdpt> list{{QStringLiteral("PK1"), QStringLiteral("XRAY"), 1, 0, 0}};
    exec("delete from billtr where icode = 'XRAY'");
    for (double expected : {0.0, 400.0}) {
        ServiceRateArgs a = ask("XRAY", "IP1");
        a.packageServiceList = &list;
        EXPECT_EQ(vqCOMMON::getServiceRate(a), expected);
    }
    EXPECT_EQ(list.first().val, 1);

    // The class's one free blood count is spent by a saved line.
    exec("insert into billtr (patno, icode, qty, bdate) values ('IP2', 'CBC', 1, '2026-03-04 10:00:00')");
    ServiceRateArgs cbc = ask("CBC", "IP2");
    EXPECT_EQ(vqCOMMON::getServiceRate(cbc), 200);
}

TEST_F(RateChainTest, SlabCapWarnsOnceAndCaps)
{
    exec("update vq_slabratelist set DayMaxRate = 150 where icode = 'OXY'");
    qint16 kind = 0;
    EXPECT_EQ(vqCOMMON::getSlabRate(QStringLiteral("OXY"), 150, QString(), kind, true), 150);
    EXPECT_EQ(kind, 1);
    ASSERT_EQ(script().records().size(), 1u);
    EXPECT_EQ(script().records().front().text, QStringLiteral("Calculated Rate( 200 ) Is Greater Than Max Rate ( 150 ) In a Day"));
    EXPECT_EQ(vqCOMMON::getSlabRate(QStringLiteral("OXY"), 150, QString(), kind, false), 200);
    // A duration on a bound: the fixed hour is passed, the hourly slab starts.
    EXPECT_EQ(vqCOMMON::getSlabRate(QStringLiteral("OXY"), 60, QString(), kind, false), 100);
    EXPECT_EQ(vqCOMMON::getSlabRate(QStringLiteral("OXY"), 0, QString(), kind, false), 0);
    // A panel without slabs falls back on the general list.
    EXPECT_EQ(vqCOMMON::getSlabRate(QStringLiteral("OXY"), 61, QStringLiteral("PN2"), kind, false), 150);
}

TEST_F(RateChainTest, CodesWithQuotesAreData)
{
    for (const char* bad : {"O'X", "x'; drop table SERVICE; --"}) {
        ServiceRateArgs a = ask("CBC", bad);
        a.panelCode = QString::fromLatin1(bad);
        a.areaCode = QString::fromLatin1(bad);
        a.packageCode = QString::fromLatin1(bad);
        a.consultantInCharge = QString::fromLatin1(bad);
        a.opdTypeCode = QString::fromLatin1(bad);
        a.isEmergency = true;
        // 200 and the laboratory's 10 % for an emergency.
        EXPECT_DOUBLE_EQ(vqCOMMON::getServiceRate(a), 220) << bad;
    }
    EXPECT_EQ(number(QStringLiteral("select count(*) from SERVICE where code = 'CBC'")), 1);
}

TEST_F(RateChainTest, PanelLookupsReadDatedRowsAndUnusableRates)
{
    // PN6: an undated class row beaten by a dated general row; a row dated
    // after the rate day is never read; -1 is no rate, 0 a free one.
    exec("insert into panelservrate (panel, icode, RType, Rate, EffDate) values ('PN6', 'CBC', 'GEN', 500, null)");
    exec("insert into panelservrate (panel, icode, RType, Rate, EffDate) values ('PN6', 'CBC', '', 450, '2026-02-01 00:00:00')");
    exec("insert into panelservrate (panel, icode, RType, Rate, EffDate) values ('PN6', 'CBC', '', 999, '2026-03-06 00:00:00')");
    exec("insert into panelservrate (panel, icode, RType, Rate) values ('PN6', 'XRAY', '', -1)");
    exec("insert into panelservrate (panel, icode, RType, Rate) values ('PN6', 'BED', '', 0)");
    exec("insert into VQ_EMER_RATES (panel, icode, patclass, Rate) values ('PN6', 'OXY', 'OPD RATE', 100)");
    exec("insert into VQ_EMER_RATES (panel, icode, patclass, Rate) values ('PN6', 'OXY', 'GEN', 150)");
    struct Case {
        const char* service;
        const char* cls;
        bool emergency;
        double rate;
        bool found;
    } cases[] = {
        {"CBC", "GEN", false, 450, true}, {"XRAY", "", false, 0, false}, {"BED", "", false, 0, true},
        {"OXY", "GEN", true, 150, true},  {"OXY", "", true, 100, true},
    };
    for (const Case& c : cases) {
        QString cls = QString::fromLatin1(c.cls);
        bool found = false;
        EXPECT_EQ(vqCOMMON::getPanelServiceRate(QStringLiteral("PN6"), QString::fromLatin1(c.service), cls, found, 1, 0,
                                                c.emergency, QString(), at(5, 10)),
                  c.rate)
            << c.service << c.cls;
        EXPECT_EQ(found, c.found) << c.service << c.cls;
    }

    // Indoor: a class row of -1 is kept but names nothing; a later 0 is free.
    exec("insert into panelservrate (panel, icode, RType, Rate) values ('PN7', 'CBC', 'DLX', -1)");
    double general = -1, ipd = -1, cls = -1;
    QString trail;
    vqCOMMON::getPanelIpdServiceRates(QStringLiteral("PN7"), QStringLiteral("CBC"), QStringLiteral("DLX"), general, ipd,
                                      cls, trail, 1, 0, false, QString(), at(5, 10));
    EXPECT_EQ(cls, -1);
    EXPECT_TRUE(trail.isEmpty());
    exec("insert into panelservrate (panel, icode, RType, Rate, EffDate) values ('PN7', 'CBC', 'DLX', 0, '2026-03-01 00:00:00')");
    vqCOMMON::getPanelIpdServiceRates(QStringLiteral("PN7"), QStringLiteral("CBC"), QStringLiteral("DLX"), general, ipd,
                                      cls, trail, 1, 0, false, QString(), at(5, 10));
    EXPECT_EQ(cls, 0);
    EXPECT_EQ(trail, QStringLiteral("IPD || Patient Class"));
    EXPECT_EQ(general, -1);

    // A night visit with no night charge takes the ordinary charge; an
    // indoor class without a row takes the "IPD Rate" row's out-patient charge.
    exec("insert into Panelwise_Consultant_Rate (panel, conscode, patclass, OPD_Charge, IPD_Charge, Night_Charge) "
         "values ('PN2', 'DRX', 'IPD Rate', 700, 900, 0)");
    QString opd;
    EXPECT_EQ(vqCOMMON::getPanelConsultantRate(QStringLiteral("DRX"), 1, QStringLiteral("PN2"), opd, 2), 400);
    EXPECT_EQ(opd, QStringLiteral("OPD Rate"));
    QString dlx = QStringLiteral("DLX");
    EXPECT_EQ(vqCOMMON::getPanelConsultantRate(QStringLiteral("DRX"), 0, QStringLiteral("PN2"), dlx, 1), 700);
    EXPECT_EQ(dlx, QStringLiteral("DLX"));
}

TEST_F(RateChainTest, RoomAndPackageOnTheDate)
{
    // IP2's closed line of 1 to 5 March holds on the 5th at 10:00; a later
    // open line does not hold before its start.
    exec("delete from billtr where patno = 'IP2'");
    exec("insert into billtr (patno, icode, power, fromdate, todate, Adate, patclass) "
         "values ('IP2', 'R201', 'R201', '2026-03-01 10:00:00', '2026-03-05 10:00:00', 'Y', 'GEN')");
    exec("insert into billtr (patno, icode, power, fromdate, Adate, patclass) "
         "values ('IP2', 'R202', 'R202', '2026-03-06 10:00:00', 'N', 'DLX')");
    db::Connection* conn = nullptr;
    QString cls;
    EXPECT_EQ(vqCOMMON::getPatientRoomOnDate(QStringLiteral("IP2"), at(5, 10), conn, cls), QStringLiteral("R201"));
    EXPECT_EQ(cls, QStringLiteral("GEN"));
    EXPECT_EQ(conn, gDbConnection.get());
    EXPECT_EQ(vqCOMMON::getPatientRoomOnDate(QStringLiteral("IP2"), at(7, 10), conn, cls), QStringLiteral("R202"));
    // Before every line: the newest room, the class left as it was.
    cls = QStringLiteral("kept");
    EXPECT_EQ(vqCOMMON::getPatientRoomOnDate(QStringLiteral("IP2"), QDateTime(QDate(2026, 2, 1), QTime(9, 0)), conn, cls)
                  .trimmed(),
              QStringLiteral("R202"));
    EXPECT_EQ(cls, QStringLiteral("kept"));

    // A package line outside the date counts when its package takes services on any date.
    QDateTime start, end;
    EXPECT_TRUE(vqCOMMON::getPatientPackageOnDate(QStringLiteral("IP1"), at(20, 10), start, end).isEmpty());
    exec("update PACKmast set allowservdate = 1 where CODE = 'PK1'");
    EXPECT_EQ(vqCOMMON::getPatientPackageOnDate(QStringLiteral("IP1"), at(20, 10), start, end), QStringLiteral("PK1"));
}
