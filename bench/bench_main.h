#pragma once
// The shared start of every benchmark program: the test environment settled
// (the machine's printers and mail out of reach, widgets offscreen unless
// told otherwise), one application object, then the benchmarks asked for.
#include "TestEnv.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

namespace vqbench {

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
