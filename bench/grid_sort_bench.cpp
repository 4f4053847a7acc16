// A 100,000-row grid sorted by a figure column, beside the same texts with
// each figure read once and the indices sorted (the bare).
#include "bench_main.h"

#include "platform/ui/FlexGrid.h"
#include "platform/vb/Conversion.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <algorithm>
#include <numeric>

namespace {

constexpr int kRows = 100000;

// Shown amounts as a list shows them: grouped, two places, some negative.
QStringList amounts()
{
    QRandomGenerator rng(4711);
    QStringList out;
    out.reserve(kRows);
    const QLocale india(QLocale::English, QLocale::India);
    for (int i = 0; i < kRows; ++i) {
        const double v = (rng.bounded(20000000) - 1000000) / 100.0;
        out << india.toString(v, 'f', 2);
    }
    return out;
}

// Each row: a shuffled key that puts the rows back in one order, the amount.
void fill(ui::FlexGrid& g, const QStringList& texts)
{
    g.setCols(2);
    g.setFixedCols(0);
    g.setRows(1 + kRows);
    for (int i = 0; i < kRows; ++i) {
        g.setTextMatrix(1 + i, 0, QStringLiteral("%1").arg((i * 7919) % kRows, 6, 10, QLatin1Char('0')));
        g.setTextMatrix(1 + i, 1, texts.at(i));
    }
}

double bareSortMs(const QStringList& texts)
{
    QElapsedTimer t;
    t.start();
    std::vector<double> v(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i)
        v[size_t(i)] = vb::parseNumber(texts.at(i)).value_or(0);
    std::vector<int> order(texts.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return v[size_t(a)] < v[size_t(b)]; });
    benchmark::DoNotOptimize(order.data());
    return t.nsecsElapsed() / 1e6;
}

void BM_GridSortByFigureColumn(benchmark::State& state)
{
    const QStringList texts = amounts();
    ui::FlexGrid g;
    fill(g, texts);
    const int setting = int(state.range(0));
    double bare = 0, sorted = 0;
    for (auto _ : state) {
        g.sort(ui::FlexGrid::flexSortStringAscending, 0);   // the same order before every sort
        QStringList shown;
        shown.reserve(kRows);
        for (int r = 1; r <= kRows; ++r)
            shown << g.textMatrix(r, 1);
        const double b = bareSortMs(shown);
        QElapsedTimer t;
        t.start();
        g.sort(setting, 1);
        const double ms = t.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1000);
        bare += b;
        sorted += ms;
    }
    state.counters["bare_ms"] = bare / double(state.iterations());
    state.counters["ratio"] = bare > 0 ? sorted / bare : 0;
}

} // namespace

BENCHMARK(BM_GridSortByFigureColumn)
    ->Arg(ui::FlexGrid::flexSortNumericAscending)
    ->Arg(ui::FlexGrid::flexSortGenericDescending)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

int main(int argc, char** argv)
{
    return vqbench::runBenchmarks(argc, argv);
}
