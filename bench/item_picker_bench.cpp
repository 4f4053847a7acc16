// The item picker over a large item master: the time from asking the picker
// for an unknown code to the search list showing its first page, and the
// time of one typed jump in the open list; and the same typed jump in the
// search list of another master (the parties and accounts, as many names),
// as a code lookup opens it; and single keys with their painting at the
// start, middle and end of the list and for a key that begins no name.
// Runs on the engine of VQ_TEST_DB.
// The names are shaped like a pharmacy's (brand, drug, strength, form, made
// with a fixed seed), so the first typed key already moves the list.
#include "TestEnv.h"

#include "common/globals.h"
#include "controls/lISTfORM.h"
#include "controls/lookupdialogs.h"
#include "masters/clsMediMast.h"
#include "platform/ui/ScriptedDialogs.h"
#include "startup/first.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <random>
#include "bench_main.h"

namespace {

constexpr int kItems = 100000;

const char* const kSyllables[] = {"Do", "Cro", "Ami", "Zy", "Pan", "Mox", "Ta", "Ve", "Lo", "Ri", "Sal", "Gly",
                                  "Neu", "Qui", "Bro", "Fe", "Hep", "Ki", "Oxa", "Ul"};
const char* const kStems[] = {"Paracetamol", "Amoxicillin", "Metformin", "Atorvastatin", "Omeprazole", "Cefixime",
                              "Azithromycin", "Pantoprazole", "Ibuprofen", "Diclofenac", "Ceftriaxone", "Insulin",
                              "Amlodipine", "Losartan", "Metronidazole", "Ondansetron", "Ranitidine", "Cetirizine",
                              "Dexamethasone", "Furosemide", "Heparin", "Gauze Roll", "Syringe", "IV Cannula"};
const char* const kForms[] = {"Tab", "Cap", "Inj", "Syr", "Susp", "Oint", "Drops", "Pcs"};
const int kStrengths[] = {5, 10, 20, 25, 40, 50, 100, 250, 500, 650, 1000};

QStringList& itemNames()
{
    static QStringList names;
    if (names.isEmpty()) {
        std::mt19937 rng(20261217);
        auto pick = [&](int n) { return int(rng() % unsigned(n)); };
        for (int i = 0; i < kItems; ++i)
            names << QStringLiteral("%1%2 %3 %4 %5 %6")
                         .arg(QLatin1String(kSyllables[pick(20)]), QString(QLatin1String(kSyllables[pick(20)])).toLower(),
                              QLatin1String(kStems[pick(24)]))
                         .arg(kStrengths[pick(11)])
                         .arg(QLatin1String(kForms[pick(8)]))
                         .arg(i);
    }
    return names;
}

struct World {
    vqtest::TempHome home;
    ui::ScriptedDialogsScope dialogs;
    vqtest::TestDatabase db;
    World()
    {
        common::resetGlobals();
        gDbConnection = db.connect();
        gDbType = vqtest::kind();
        gErrorLogFile = home.file(QStringLiteral("Error.txt"));
        first::bootstrapDatabase();
        controls::registerLookupDialogs();
        gStoreGroup = QStringLiteral("S01");
        db::Connection& c = *gDbConnection;
        db::Transaction tx(c);
        for (int i = 0; i < kItems; ++i) {
            c.execute(QStringLiteral("insert into MediMast (code, name, igrp, NotInUse) values (?, ?, 'G1', 0)"),
                      {QStringLiteral("I%1").arg(i, 6, 10, QLatin1Char('0')), itemNames().at(i)});
        }
        for (int i = 0; i < kItems; ++i) {
            c.execute(QStringLiteral("insert into CLIENT (code, name, balance) values (?, ?, 0)"),
                      {QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0')), itemNames().at(i)});
        }
        tx.commit();
        if (c.engine() == db::Engine::Postgres) {
            // as autovacuum leaves a settled table
            c.execute(QStringLiteral("vacuum analyze MediMast"));
            c.execute(QStringLiteral("vacuum analyze CLIENT"));
        }
    }
    ~World()
    {
        if (gDbConnection)
            gDbConnection->close();
        common::resetGlobals();
    }
};

World& world()
{
    static World w;
    return w;
}

void BM_ItemPickerFirstPage(benchmark::State& state)
{
    World& w = world();
    masters::clsMediMast picker;
    for (auto _ : state) {
        QElapsedTimer t;
        qint64 shownNs = 0;
        w.dialogs.script().onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
            auto* lf = static_cast<controls::lISTfORM*>(d);
            d->show();
            (void)lf->model().value(0, 0);
            QCoreApplication::processEvents();
            shownNs = t.nsecsElapsed();
            lf->reject();
            return int(QDialog::Rejected);
        });
        QString typed = QStringLiteral("NOSUCH");
        t.start();
        picker.GetStoreItemByGroup(typed);
        state.SetIterationTime(double(shownNs) / 1e9);
    }
}
BENCHMARK(BM_ItemPickerFirstPage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_ItemPickerTypedJump(benchmark::State& state)
{
    World& w = world();
    masters::clsMediMast picker;
    bool jumped = true;
    w.dialogs.script().onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        auto* lf = static_cast<controls::lISTfORM*>(d);
        d->show();
        QCoreApplication::processEvents();
        QWidget* target = lf->focusWidget() ? lf->focusWidget() : lf;
        int step = 0;
        for (auto _ : state) {
            // The first characters of a name in the list; the prefix restarts every four characters.
            if (lf->typedPrefix().size() >= 4) {
                state.PauseTiming();
                while (!lf->typedPrefix().isEmpty())
                    QTest::keyClick(target, Qt::Key_Backspace);
                state.ResumeTiming();
            }
            if (lf->typedPrefix().isEmpty())
                ++step;
            const QString want = itemNames().at((step * 4099) % kItems);
            const QChar c = want.at(lf->typedPrefix().size());
            QTest::keyClick(target, c.toLatin1());
            if (lf->currentRow() < 0)
                jumped = false;
        }
        lf->reject();
        return int(QDialog::Rejected);
    });
    QString typed = QStringLiteral("NOSUCH");
    picker.GetStoreItemByGroup(typed);
    if (!jumped)
        state.SkipWithError("a typed jump found no row");
}
BENCHMARK(BM_ItemPickerTypedJump)->Unit(benchmark::kMillisecond)->Iterations(50);

// Names at one place of the list's order (0 its start, 1 its middle, 2 its
// end): sixteen neighbours there, taken in turn.
QStringList namesAt(int place)
{
    QStringList sorted = itemNames();
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    const int centre = place == 0 ? 200 : place == 1 ? kItems / 2 : kItems - 400;
    QStringList out;
    for (int i = 0; i < 16; ++i)
        out << sorted.at(centre + i * 13);
    return out;
}

// One typed key in the search list of the parties, ordered by name, as the
// code lookup of a party field opens it, at the start, the middle and the
// end of the list (the argument): a jump costs the same anywhere.
void BM_GenericListTypedJump(benchmark::State& state)
{
    World& w = world();
    const QStringList targets = namesAt(int(state.range(0)));
    controls::lISTfORM lf;
    lf.setRows(*gDbConnection, QStringLiteral("select code, name from CLIENT"), QStringLiteral("name ASC"));
    lf.ordstr = QStringLiteral("code`name");
    lf.corder = QStringLiteral("name");
    lf.sqlquery = QStringLiteral("select code, name from CLIENT");
    lf.formloadx();
    lf.show();
    QCoreApplication::processEvents();
    QWidget* target = lf.focusWidget() ? lf.focusWidget() : &lf;
    bool jumped = true;
    int step = -1;
    for (auto _ : state) {
        if (lf.typedPrefix().size() >= 6) {
            state.PauseTiming();
            while (!lf.typedPrefix().isEmpty())
                QTest::keyClick(target, Qt::Key_Backspace);
            state.ResumeTiming();
        }
        if (lf.typedPrefix().isEmpty())
            ++step;
        const QString want = targets.at(step % targets.size());
        QTest::keyClick(target, want.at(lf.typedPrefix().size()).toLatin1());
        if (lf.currentRow() < 0)
            jumped = false;
    }
    (void)w;
    if (!jumped)
        state.SkipWithError("a typed jump found no row");
}
BENCHMARK(BM_GenericListTypedJump)->ArgName("place")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(48);

// One typed key in the item picker, painting included, timed key by key:
// from an empty prefix with the list at its other end, the key that brings
// the list to its start (place 0), its middle (1) or its end (2), and a key
// that begins no name (3). Each timed key is a jump across the list; the
// list is sent back untimed between keys.
void BM_ItemPickerKeyPainted(benchmark::State& state)
{
    World& w = world();
    const int place = int(state.range(0));
    QStringList sorted = itemNames();
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QChar key;
    if (place == 3) {
        for (char c = 'A'; c <= 'Z' && key.isNull(); ++c)
            if (std::none_of(sorted.cbegin(), sorted.cend(), [c](const QString& n) { return n.at(0).toUpper() == QLatin1Char(c); }))
                key = QLatin1Char(c);
    } else {
        key = sorted.at(place == 0 ? 0 : place == 1 ? kItems / 2 : kItems - 1).at(0);
    }
    // Where the list waits before each key: away from where the key takes it.
    const Qt::Key away = place == 0 ? Qt::Key_End : Qt::Key_Home;
    masters::clsMediMast picker;
    bool painted = true;
    w.dialogs.script().onModal(QStringLiteral("lISTfORM"), [&](QDialog* d) {
        auto* lf = static_cast<controls::lISTfORM*>(d);
        d->show();
        QCoreApplication::processEvents();
        QWidget* target = lf->focusWidget() ? lf->focusWidget() : lf;
        for (auto _ : state) {
            while (!lf->typedPrefix().isEmpty())
                QTest::keyClick(target, Qt::Key_Backspace);
            QTest::keyClick(target, away, Qt::ControlModifier);
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            QTest::keyClick(target, key.toLatin1());
            lf->repaint();
            state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
            if (place != 3 && lf->currentRow() < 0)
                painted = false;
        }
        lf->reject();
        return int(QDialog::Rejected);
    });
    QString typed = QStringLiteral("NOSUCH");
    picker.GetStoreItemByGroup(typed);
    state.SetLabel(QString(key).toStdString());
    if (!painted)
        state.SkipWithError("a typed jump found no row");
}
BENCHMARK(BM_ItemPickerKeyPainted)->ArgName("place")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv);
}
