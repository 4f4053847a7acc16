// A plain run of the mail tests on a desk whose environment names a proxy
// for libcurl: the test program settles its own mail environment, so the
// mails go to the test's own SMTP server and nothing reaches the proxy (a
// listener of the test's own here, standing for the desk's way out).
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

namespace {

TEST(MailEnvironment, ADesksProxyVariablesGetNoMailFromAPlainRun)
{
    QTcpServer proxy;
    ASSERT_TRUE(proxy.listen(QHostAddress::LocalHost));
    const QString url = QStringLiteral("http://127.0.0.1:%1").arg(proxy.serverPort());

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_STATUS_FILE"));
    for (const char* name : {"all_proxy", "ALL_PROXY", "smtp_proxy", "SMTP_PROXY"})
        env.insert(QString::fromLatin1(name), url);
    env.remove(QStringLiteral("no_proxy"));
    env.remove(QStringLiteral("NO_PROXY"));
    env.insert(QStringLiteral("VQSTORE_MAIL_KEY"), QStringLiteral("the desk's own key"));
    QProcess run;
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    const QString test = QStringLiteral("MailTest.F11MailsReportPdfToTheRecipientsTyped");
    run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    ASSERT_TRUE(run.waitForStarted());
    // A connection to the proxy is taken and dropped at once, so a run that
    // goes that way fails quickly instead of waiting on it.
    int reached = 0;
    const QDeadlineTimer deadline(240000);
    while (!run.waitForFinished(50)) {
        ASSERT_FALSE(deadline.hasExpired()) << "the run did not end";
        if (proxy.waitForNewConnection(0)) {
            ++reached;
            proxy.nextPendingConnection()->abort();
        }
    }
    while (proxy.hasPendingConnections()) {
        ++reached;
        proxy.nextPendingConnection()->abort();
    }
    const QString said = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(reached, 0) << said.toStdString();
    EXPECT_EQ(run.exitCode(), 0) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("[       OK ] ") + test)) << said.toStdString();
}

} // namespace
