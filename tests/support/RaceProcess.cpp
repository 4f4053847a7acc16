/*
 * Starts copies of the test program and releases them together through a file. start() passes the
 * connection and the go file's path in VQ_RACE_ variables and waits for READY on the copy's
 * standard output; in the copy, raceConnectParams() reads them back and
 * announceReadyAndWaitForGo() prints READY and polls for the file. go() creates that file and
 * finish() collects the remaining output, so the calls belong in the order start, go, finish.
 * RaceGroup does the same for several copies sharing one file.
 */
#include "RaceProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <cstdio>

namespace vqtest {

::testing::AssertionResult RaceProcess::start(const db::ConnectParams& p, const QString& goFile,
                                              const QString& testFilter, const QProcessEnvironment& extra)
{
    // Kept for go(). The file must not exist yet: a copy that finds it does not wait at all.
    m_goFile = goFile;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The copy runs the one test it is given, whatever share its parent ran.
    env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    // raceConnectParams() reverses this mapping, so a new engine or field has to be added in both
    // places.
    env.insert(QStringLiteral("VQ_RACE_ENGINE"), p.engine == db::Engine::Postgres ? QStringLiteral("pgsql") : QStringLiteral("sqlite"));
    env.insert(QStringLiteral("VQ_RACE_DB"), p.database);
    env.insert(QStringLiteral("VQ_RACE_HOST"), p.host);
    env.insert(QStringLiteral("VQ_RACE_PORT"), QString::number(p.port));
    env.insert(QStringLiteral("VQ_RACE_USER"), p.user);
    env.insert(QStringLiteral("VQ_RACE_OPTIONS"), p.options);
    env.insert(QStringLiteral("VQ_RACE_GO"), goFile);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Inserted last, so the caller's values win over those set above, the platform plugin
    // included.
    env.insert(extra);
    m_process.setProcessEnvironment(env);
    // Kept apart so that warnings on standard error cannot land inside the READY line or the
    // result lines.
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // VQ_RACE_PROGRAM in extra: a copy of another build of this program.
    const QString program = extra.value(QStringLiteral("VQ_RACE_PROGRAM"), QCoreApplication::applicationFilePath());
    m_process.start(program, {QStringLiteral("--gtest_filter=") + testFilter});
    if (!m_process.waitForStarted(10000))
        return ::testing::AssertionFailure() << "the other program did not start";
    QElapsedTimer wait;
    wait.start();
    // Output is gathered in m_out because READY may arrive in pieces, and whatever comes along
    // with it is still wanted by linesAfter().
    while (!m_out.contains("READY\n") && wait.elapsed() < 30000) {
        m_process.waitForReadyRead(100);
        m_out += m_process.readAllStandardOutput();
    }
    if (!m_out.contains("READY\n")) {
        m_err += m_process.readAllStandardError();
        return ::testing::AssertionFailure() << "the other program is not ready: " << log();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RaceProcess::go()
{
    QFile go(m_goFile);
    // Creating the file is the whole signal; the copies test only that it exists, so nothing is
    // written.
    if (!go.open(QIODevice::WriteOnly))
        return ::testing::AssertionFailure() << "cannot write " << m_goFile.toStdString();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RaceProcess::finish()
{
    const bool ended = m_process.waitForFinished(60000);
    // Read even after a timeout, so that log() shows how far the copy got. Success here means only
    // that it ended; its exit code is for the caller to check.
    m_out += m_process.readAllStandardOutput();
    m_err += m_process.readAllStandardError();
    if (!ended)
        return ::testing::AssertionFailure() << "the other program did not end: " << log();
    return ::testing::AssertionSuccess();
}

QStringList RaceProcess::linesAfter(const QByteArray& prefix) const
{
    QStringList found;
    // With prefix "GOT " the line "GOT 7\r" gives "7". Before finish() this sees only the output
    // read so far.
    for (const QByteArray& line : m_out.split('\n'))
        if (line.startsWith(prefix))
            found << QString::fromLatin1(line.mid(prefix.size())).trimmed();
    return found;
}

::testing::AssertionResult RaceGroup::start(int copies, const db::ConnectParams& p, const QString& goFile,
                                            const QString& testFilter,
                                            const std::function<QProcessEnvironment(int)>& extra)
{
    // Each copy must be ready before the next is started. The first one's 30 seconds of waiting
    // for the go file run meanwhile, so the others have to come up within them.
    for (int i = 0; i < copies; ++i) {
        QProcessEnvironment env = extra ? extra(i) : QProcessEnvironment();
        // Set after extra(i), so the index holds even if the caller's environment has one.
        env.insert(QStringLiteral("VQ_RACE_INDEX"), QString::number(i));
        // Held by pointer because a QProcess can be neither copied nor moved when the vector
        // grows.
        m_copies.push_back(std::make_unique<RaceProcess>());
        const auto started = m_copies.back()->start(p, goFile, testFilter, env);
        if (!started)
            return ::testing::AssertionFailure() << "copy " << i << ": " << started.message();
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult RaceGroup::go()
{
    // All copies watch the same file, so the first one's go() releases them all.
    return m_copies.empty() ? ::testing::AssertionFailure() << "no copies started" : m_copies.front()->go();
}

::testing::AssertionResult RaceGroup::finish()
{
    ::testing::AssertionResult all = ::testing::AssertionSuccess();
    // Goes on after a failure so that every copy is waited for; if several fail, the last one's
    // message is returned.
    for (std::size_t i = 0; i < m_copies.size(); ++i) {
        const auto ended = m_copies[i]->finish();
        if (!ended)
            all = ::testing::AssertionFailure() << "copy " << i << ": " << ended.message();
        else if (m_copies[i]->exitCode() != 0)
            all = ::testing::AssertionFailure() << "copy " << i << " ended with " << m_copies[i]->exitCode() << ": "
                                                << m_copies[i]->log();
    }
    return all;
}

QStringList RaceGroup::linesAfter(const QByteArray& prefix) const
{
    QStringList all;
    for (const auto& c : m_copies)
        all << c->linesAfter(prefix);
    return all;
}

db::ConnectParams raceConnectParams()
{
    db::ConnectParams p;
    // Anything but "pgsql" means SQLite, an unset variable included. An unset port becomes 0.
    p.engine = qEnvironmentVariable("VQ_RACE_ENGINE") == QStringLiteral("pgsql") ? db::Engine::Postgres : db::Engine::Sqlite;
    p.database = qEnvironmentVariable("VQ_RACE_DB");
    p.host = qEnvironmentVariable("VQ_RACE_HOST");
    p.port = qEnvironmentVariable("VQ_RACE_PORT").toInt();
    p.user = qEnvironmentVariable("VQ_RACE_USER");
    p.options = qEnvironmentVariable("VQ_RACE_OPTIONS");
    return p;
}

void announceReadyAndWaitForGo()
{
    std::printf("READY\n");
    // Standard output to a pipe is buffered in full, so without the flush READY would stay here
    // while start() waits for it.
    std::fflush(stdout);
    const QString go = qEnvironmentVariable("VQ_RACE_GO");
    QElapsedTimer wait;
    wait.start();
    // The 1 ms poll keeps the copies' starts close together. After 30 seconds without the file the
    // function returns all the same, so a copy does not hang when its parent is gone.
    while (!QFile::exists(go) && wait.elapsed() < 30000)
        QThread::msleep(1);
}

} // namespace vqtest
