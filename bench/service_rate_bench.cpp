// How long the rate of one service for one patient takes through the whole
// rate chain (service row, panel, adjustments, room and package, package
// contents, class inclusions, the panel's indoor and out-patient rates), on
// rate tables of a hospital's size: 2,000 services, 40 panels with rates for
// every service, 5,000 admissions with room, package and service lines.
// Runs on the engine of VQ_TEST_DB like the tests (SQLite unless told
// otherwise).
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "startup/schema_services.h"
#include "patient/rates/servicerate.h"
#include "platform/db/Connection.h"
#include "startup/schema_build.h"
#include "startup/schema_hospital.h"
#include "startup/schema_standalone.h"

#include <benchmark/benchmark.h>
#include "bench_main.h"
#include "bench_session.h"

#include <memory>

namespace {

// The sizes multiply in fill: 2,000 services times 40 panels make 80,000 panelservrate rows, and
// 5,000 admissions make 46,250 billtr lines (5,000 room, 1,250 package, 40,000 service).
constexpr int kServices = 2000;
constexpr int kPanels = 40;
constexpr int kAdmissions = 5000;

// Pads the number to five digits, so code("S", 37) gives "S00037". The fill and the timed loop
// both build their keys here, which is what makes the looked-up codes match the stored ones.
QString code(const char* prefix, int n)
{
    return QString::fromLatin1(prefix) + QString::number(n).rightJustified(5, QLatin1Char('0'));
}

void fill(db::Connection& c)
{
    for (const first::StandaloneTable& t : first::hospitalTables())
        common::createOrAlterTable(t.columns, t.name);
    // Of the standalone tables only these seven are made; the names are compared without regard to
    // case.
    for (const first::StandaloneTable& t : first::standaloneTables())
        for (const char* n : {"bills", "billtr", "Consmast", "opdtype", "Critical_RateList", "ROOMMAST", "RTYPE"})
            if (t.name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                common::createOrAlterTable(t.columns, t.name);
    vqCOMMON::createServiceTable();
    // One transaction spans all the inserts, over 130,000 of them, so they don't each pay for a
    // commit.
    db::Transaction tx(c);
    static const char* const groups[] = {"LAB", "RAD", "WARD", "OT", "CONS"};
    for (int s = 0; s < kServices; ++s)
        c.execute(QStringLiteral("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values (?, ?, ?, ?, 0, '1', 5)"),
                  {code("S", s), QStringLiteral("Service %1").arg(s), QString::fromLatin1(groups[s % 5]), 100 + s % 300});
    for (int p = 0; p < kPanels; ++p) {
        c.execute(QStringLiteral("insert into panel (code, name, alterratelist1) values (?, ?, ?)"),
                  {code("PN", p), QStringLiteral("Panel %1").arg(p), code("PL", p)});
        // Odd services get their panel rate under room type GEN, the type of every room below;
        // even ones get a null RType.
        for (int s = 0; s < kServices; ++s)
            c.execute(QStringLiteral("insert into panelservrate (panel, icode, RType, Rate) values (?, ?, ?, ?)"),
                      {code("PN", p), code("S", s), s % 2 ? QStringLiteral("GEN") : QString(), 90 + s % 250});
    }
    for (int r = 0; r < 200; ++r)
        c.execute(QStringLiteral("insert into ROOMMAST (code, name, rtype) values (?, ?, 'GEN')"),
                  {code("R", r), QStringLiteral("Room %1").arg(r)});
    c.execute(QStringLiteral("insert into PACKmast (CODE, name, isForAllservices) values ('PK1', 'Delivery', 0)"));
    c.execute(QStringLiteral("insert into PACKTR (PACKCODE, dcode, TYP, freeqty) values ('PK1', 'OT', 'D', 0)"));
    for (int a = 0; a < kAdmissions; ++a) {
        const QString patno = code("IP", a);
        // Admissions whose number divides by 3 have no panel; the others take panel a % 40, so
        // IP00004 is on PN00004.
        c.execute(QStringLiteral("insert into bills (patno, pcode, typ, discharge, panel, admission) "
                                 "values (?, ?, 'I', 'N', ?, '2026-03-01 09:00:00')"),
                  {patno, code("P", a), a % 3 ? code("PN", a % kPanels) : QString()});
        c.execute(QStringLiteral("insert into billtr (patno, icode, power, fromdate, Adate, patclass) "
                                 "values (?, ?, ?, '2026-03-01 09:00:00', 'N', 'GEN')"),
                  {patno, code("R", a % 200), code("R", a % 200)});
        // Every fourth admission also holds the package, from 1 to 10 March, a span that covers
        // the rate date the benchmark asks for.
        if (a % 4 == 0)
            c.execute(QStringLiteral("insert into billtr (patno, icode, PackCode, fromdate, todate) "
                                     "values (?, 'PK1', 'PK1', '2026-03-01 00:00:00', '2026-03-10 00:00:00')"),
                      {patno});
        // The steps of 131 stay below 2,000 in total (7 * 131 = 917), so the eight services of an
        // admission are all different: IP00001 gets S00007, S00138 and so on.
        for (int l = 0; l < 8; ++l)
            c.execute(QStringLiteral("insert into billtr (patno, icode, qty, rate, bdate) values (?, ?, 1, 100, "
                                     "'2026-03-02 10:00:00')"),
                      {patno, code("S", (a * 7 + l * 131) % kServices)});
    }
    tx.commit();
    // The indexes the bootstrap makes.
    first::createStockIndexes();
    // Comes after the rows and the indexes, so that the planner's statistics describe both.
    c.execute(QStringLiteral("analyze"));
}

// The session member is constructed before the constructor's body runs, and the body needs the
// open gDbConnection.
struct World {
    vqbench::BenchSession session;
    World()
    {
        fill(*gDbConnection);
        vqCOMMON::installRateChain();
    }
};

std::unique_ptr<World> gWorld;

void BM_ServiceRateThroughTheChain(benchmark::State& state)
{
    // The library may call this function several times with growing iteration counts; the tables
    // are filled on the first call only, outside the timed loop.
    if (!gWorld)
        gWorld = std::make_unique<World>();
    int n = 0;
    double total = 0;
    for (auto _ : state) {
        // An indoor panel patient, a service of the general rate list.
        vqCOMMON::ServiceRateArgs a;
        // 37 shares no factor with 2,000, so every service comes up once before one repeats.
        a.serviceCode = code("S", (n * 37) % kServices);
        // The remainder runs from 0 to 4,998, so the picks stay within IP00001 to IP04999.
        a.patientNo = code("IP", 1 + (n * 3) % (kAdmissions - 1));
        a.rateDate = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
        total += vqCOMMON::getRoundedServiceRate(a);
        ++n;
    }
    if (total <= 0)
        state.SkipWithError("no rate was found");
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_ServiceRateThroughTheChain)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    // gWorld is still null here; the benchmark fills it during the run.
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
