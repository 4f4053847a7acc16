// A plain ctest on a desk whose CUPS has a default printer: the test program
// settles its own printer environment, so the receipt print's job reaches no
// printer of the desk's. The desk's CUPS is one of the test's own here,
// named by CUPS_SERVER (and PRINTER, LPDEST) as a desk's environment may.
#include "PrivateCups.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

TEST(DeskPrinter, APlainRunOfTheReceiptPrintSendsTheDesksDefaultPrinterNothing)
{
    vqtest::PrivateCups cups;
    ASSERT_TRUE(cups.running()) << cups.error().toStdString();
    ASSERT_TRUE(cups.addQueue(QStringLiteral("desk")));
    ASSERT_TRUE(cups.setDefault(QStringLiteral("desk")));

    // The environment ctest gives a test: the user's own, with the widgets
    // offscreen; none of the suite's printer variables.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("VQ_TEST_CUPS_SERVER"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_STATUS_FILE"));
    env.insert(QStringLiteral("CUPS_SERVER"), qEnvironmentVariable("CUPS_SERVER"));
    env.insert(QStringLiteral("PRINTER"), QStringLiteral("desk"));
    env.insert(QStringLiteral("LPDEST"), QStringLiteral("desk"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    const QString test = QStringLiteral("BillPrintHookTest.GoodsReceiptPrintAndPreviewReachTheReceiptPrint");
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    ASSERT_TRUE(run.waitForFinished(240000));
    const QString said = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("[       OK ] ") + test)) << said.toStdString();

    // The server took no job at all, printed or waiting.
    EXPECT_EQ(cups.allJobs(), QStringList());
    EXPECT_TRUE(cups.received(QStringLiteral("desk")).isEmpty());
}

} // namespace
