// How long the all-patient search takes to find patients by the beginning
// of their name (F2 with "Name Like" filled, the grid filled) over 500,000
// patients, half of them with a bill. 40 first names by 250 surnames make
// 10,000 names of 50 patients each. Runs on the engine of VQ_TEST_DB like
// the tests (SQLite unless told otherwise).
#include "TestEnv.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "patient/search/frmSrchPatient.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "startup/schema_build.h"
#include "startup/schema_hospital.h"
#include "startup/schema_standalone.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>
#include "bench_main.h"
#include "bench_session.h"

#include <memory>

namespace {

// Patients are numbered 0 to 499999, and the same number makes the patient's code, name, phone and
// bill. A count that is a multiple of 10,000 keeps the names evenly shared.
constexpr int kPatients = 500000;

const char* const kFirst[] = {"Ramesh", "Suresh", "Sita",   "Gita",   "Mohan",  "Sohan",  "Anita", "Sunita",
                              "Rahul",  "Rohit",  "Amit",   "Sumit",  "Priya",  "Riya",   "Kavita", "Savita",
                              "Ajay",   "Vijay",  "Sanjay", "Manoj",  "Pooja",  "Neha",   "Deepak", "Ashok",
                              "Vinod",  "Kamal",  "Meena",  "Reena",  "Usha",   "Asha",   "Ravi",   "Kiran",
                              "Arun",   "Varun",  "Nisha",  "Lata",   "Gopal",  "Harish", "Naresh", "Dinesh"};

// A CASE over n picking one of the words, as SQL.
QString pick(const QString& n, const QStringList& words)
{
    // There is no else branch, so an n past the last word gives null, and null joined with ||
    // makes the whole name null. Each caller's modulus must therefore equal its list's length: 40,
    // 25 and 10. The words go between quotes unescaped, so none may hold an apostrophe.
    QString sql = QStringLiteral("case ") + n;
    for (int i = 0; i < words.size(); ++i)
        sql += QStringLiteral(" when %1 then '%2'").arg(i).arg(words[i]);
    return sql + QStringLiteral(" end");
}

void fill(db::Connection& c)
{
    for (const first::StandaloneTable& t : first::hospitalTables())
        common::createOrAlterTable(t.columns, t.name);
    // Of the standalone tables only these six are made, matched whatever the case of their names.
    for (const first::StandaloneTable& t : first::standaloneTables())
        for (const char* n : {"bills", "patient", "Consmast", "sourcemast", "vq_patientclass", "Current_Card"})
            if (t.name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                common::createOrAlterTable(t.columns, t.name);
    // This local hides the namespace of the same name in plain use, but before :: C++ looks only
    // for namespaces and types, so the first:: call further down still compiles.
    QStringList first;
    for (const char* f : kFirst)
        first << QString::fromLatin1(f);
    // 250 surnames: two syllables of 25 and 10.
    const QStringList a{QStringLiteral("Sh"), QStringLiteral("Gu"), QStringLiteral("Ve"), QStringLiteral("Ka"),
                        QStringLiteral("Ma"), QStringLiteral("Pa"), QStringLiteral("Ra"), QStringLiteral("Si"),
                        QStringLiteral("Jo"), QStringLiteral("Ba"), QStringLiteral("Ch"), QStringLiteral("De"),
                        QStringLiteral("Ag"), QStringLiteral("Na"), QStringLiteral("Ti"), QStringLiteral("Ya"),
                        QStringLiteral("Mi"), QStringLiteral("Ku"), QStringLiteral("Th"), QStringLiteral("Bh"),
                        QStringLiteral("Sa"), QStringLiteral("Ne"), QStringLiteral("Go"), QStringLiteral("Ha"),
                        QStringLiteral("Lo")};
    const QStringList b{QStringLiteral("arma"), QStringLiteral("pta"), QStringLiteral("rma"), QStringLiteral("poor"),
                        QStringLiteral("lik"), QStringLiteral("tel"), QStringLiteral("ngh"), QStringLiteral("shi"),
                        QStringLiteral("dav"), QStringLiteral("wal")};
    // The three divisors step like the digits of a counter, so a name comes round again only after
    // 40 * 25 * 10 = 10,000 patients. Patient 1040 has 1040 % 40 = 0, 26 % 25 = 1 and 1 % 10 = 1,
    // which gives "Ramesh Gupta".
    const QString name = pick(QStringLiteral("(n.i % 40)"), first) + QStringLiteral(" || ' ' || ")
        + pick(QStringLiteral("((n.i / 40) % 25)"), a) + QStringLiteral(" || ")
        + pick(QStringLiteral("((n.i / 1000) % 10)"), b);
    db::Transaction tx(c);
    c.execute(QStringLiteral("with recursive n(i) as (select 0 union all select i + 1 from n where i < %1) "
                             "insert into patient (code, name, age, sex, addr1, city, phone1) "
                             "select 'P' || cast(n.i as varchar(10)), %2, n.i % 90, case when n.i % 2 = 0 then 'M' else 'F' end, "
                             "'House ' || cast(n.i % 500 as varchar(10)), 'Agra', '98' || cast(n.i as varchar(10)) from n")
                  .arg(kPatients - 1)
                  .arg(name));
    // Steps by two from 0 to 499998, so the 250,000 even patients get one bill each. An even
    // number also means an even place in the first names: every Ramesh (0) has a bill and no
    // Dinesh (39) has one.
    c.execute(QStringLiteral("with recursive n(i) as (select 0 union all select i + 2 from n where i < %1) "
                             "insert into bills (patno, pcode, typ, bdate, amt, entrytype) "
                             "select 'OP' || cast(n.i as varchar(10)), 'P' || cast(n.i as varchar(10)), 'O', "
                             "'2026-03-01 09:00:00', 500, 0 from n")
                  .arg(kPatients - 2));
    tx.commit();
    // The indexes the bootstrap makes.
    first::createStockIndexes();
    // Runs after the load and the index build, so that the planner's statistics cover both the
    // rows and the new indexes.
    c.execute(QStringLiteral("analyze"));
}

// The session member is constructed before the constructor's body runs, so the fill may use the
// global connection.
struct World {
    vqbench::BenchSession session;
    World() { fill(*gDbConnection); }
};

// Kept between calls, since the library may call the benchmark function several times while it
// settles the iteration count, and a refill each time would take long.
std::unique_ptr<World> gWorld;

void BM_PatientSearchByNamePrefix(benchmark::State& state)
{
    if (!gWorld)
        gWorld = std::make_unique<World>();
    vqCOMMON::frmSrchPatient d;
    auto* box = d.findChild<QLineEdit*>(QStringLiteral("txtname"));
    // Each is a whole name that 50 patients bear, typed in small letters though stored with
    // capitals. Taking them in turn keeps a search from repeating the one before it.
    static const char* const typed[] = {"ramesh gupta", "sita sharma", "kavita verma", "dinesh lopoor", "pooja malik"};
    int n = 0;
    long rows = 0;
    for (auto _ : state) {
        box->setText(QString::fromLatin1(typed[n++ % 5]));
        d.search();
        // Two of the grid's rows are not counted as patients: a grid of 52 rows adds 50.
        rows += d.grid()->rows() - 2;
    }
    if (rows <= 0)
        state.SkipWithError("no patient was found");
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    state.SetLabel(vqtest::kind().toStdString());
}
BENCHMARK(BM_PatientSearchByNamePrefix)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    // gWorld is still null here. The runner gets the variable itself, which the benchmark fills on
    // its first call.
    return vqbench::runBenchmarksWith(argc, argv, gWorld);
}
