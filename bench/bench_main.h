#pragma once
// The shared start of every benchmark program: the test environment settled
// (the machine's printers and mail out of reach, widgets offscreen unless
// told otherwise), one application object, then the benchmarks asked for.
#include "TestEnv.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vqbench {

// With VQ_BENCH_ROUNDS=n, the benchmarks named here run again in rounds 2
// to n after the others, each round all of them in turn: a report and its
// bare then alternate rather than run their repetitions back to back.
struct Round {
    std::string name;
    std::function<void(benchmark::State&)> run;
    int iterations;
    std::vector<int64_t> args = {};
};
inline void addRounds(const std::vector<Round>& runs)
{
    const int rounds = qEnvironmentVariableIntValue("VQ_BENCH_ROUNDS");
    for (int i = 2; i <= rounds; ++i)
        for (const Round& r : runs) {
            auto* b = benchmark::RegisterBenchmark((r.name + "/round:" + std::to_string(i)).c_str(), r.run)
                          ->Unit(benchmark::kMillisecond)
                          ->Iterations(r.iterations);
            if (!r.args.empty())
                b->Args(r.args);
        }
}

// atEnd runs while the application object still exists.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& atEnd = {})
{
    vqtest::settleEnvironment();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (atEnd)
        atEnd();
    return 0;
}

} // namespace vqbench
