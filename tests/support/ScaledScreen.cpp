/*
 * Reruns a single test in a child copy of the same executable and judges the result from outside.
 * An environment variable tells the two processes apart: the child finds it set and goes on with
 * the test body, while the parent sets it, waits for the child to end and checks its exit code and
 * printed output.
 */
#include "ScaledScreen.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace vqtest {

bool onTheScaledScreen(const char* test)
{
    if (qEnvironmentVariableIsSet("VQ_TEST_SCALED_SCREEN"))
        return true;
    // Must outlive the child, which reads the screen file as it starts; the folder goes when the
    // function returns.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile f(config);
    if (!f.open(QIODevice::WriteOnly)) {
        ADD_FAILURE() << "cannot write " << config.toStdString();
        return false;
    }
    f.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                "logicalDpi": 144, "logicalBaseDpi": 96, "dpr": 1.5}]})");
    f.close();
    QProcess inner;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQ_TEST_SCALED_SCREEN"), QStringLiteral("1"));
    // The whole of the one test, whatever shard of the suite runs here.
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_STATUS_FILE"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    inner.setProcessEnvironment(env);
    inner.setProcessChannelMode(QProcess::MergedChannels);
    inner.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(test)});
    EXPECT_TRUE(inner.waitForFinished(600000)) << test;
    const QString said = QString::fromLocal8Bit(inner.readAll());
    EXPECT_EQ(inner.exitCode(), 0) << said.toStdString();
    // A filter that matches no test also ends with exit code 0, so a misspelt name is caught only
    // here.
    EXPECT_TRUE(said.contains(QLatin1String("[  PASSED  ] 1 test"))) << said.toStdString();
    return false;
}

} // namespace vqtest
