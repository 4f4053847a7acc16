#pragma once
// The shared start of every benchmark program: widgets offscreen unless told
// otherwise, one application object, then the benchmarks asked for.
#include "platform/db/LocalZone.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <functional>

namespace vqbench {

// atEnd runs while the application object still exists.
inline int runBenchmarks(int argc, char** argv, const std::function<void()>& atEnd = {})
{
    db::settleLocalZone();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
