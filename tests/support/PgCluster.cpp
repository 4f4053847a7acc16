/*
 * Builds a PostgreSQL cluster in a temporary directory with the installed server programs, and
 * freezes and resumes its processes by signal so that tests can see how a save fares when the
 * server goes silent. Every server program is started through one helper that switches to the
 * postgres account under root. A freeze is held by an object whose thread ends it after a limit,
 * and the environment variables are redirected to the cluster only once it runs. The stall helpers
 * use the connection's statement observer to choose the moment of the freeze.
 */
#include "PgCluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QElapsedTimer>
#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vqtest {

namespace {

// The address is zeroed, so bind asks for port 0 and the kernel picks a free one; getsockname then
// reads back which.
int freeLoopbackPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(s);
    return ntohs(a.sin_port);
}

} // namespace

PgCluster::PgCluster(const QString& auth)
{
    // The last match in name order wins: with 15 and 16 both holding pg_ctl, 16 is used.
    for (const QString& v : QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFile::exists(QStringLiteral("/usr/lib/postgresql/%1/bin/pg_ctl").arg(v)))
            m_bin = QStringLiteral("/usr/lib/postgresql/%1/bin/").arg(v);
    if (m_bin.isEmpty() || !m_dir.isValid()) {
        m_problem = QStringLiteral("no PostgreSQL server programs under /usr/lib/postgresql");
        return;
    }
    m_port = freeLoopbackPort();
    const QString pwFile = m_dir.filePath(QStringLiteral("pw"));
    {
        // The inner scope closes the file, and so flushes it, before initdb reads it.
        QFile f(pwFile);
        if (!f.open(QIODevice::WriteOnly)) {
            m_problem = QStringLiteral("cannot write ") + pwFile;
            return;
        }
        f.write(superPassword().toUtf8() + '\n');
    }
    // Under root the server programs run as postgres, so that account must own the directory and
    // the password file before initdb starts.
    if (::geteuid() == 0) {
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("-R"), QStringLiteral("postgres"), m_dir.path()});
        QFile::setPermissions(m_dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data(), QStringLiteral("-A"), auth,
                                        QStringLiteral("--pwfile=") + pwFile, QStringLiteral("-U"), QStringLiteral("postgres"),
                                        QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("-N")})) {
        m_problem = QStringLiteral("initdb failed: ") + m_output;
        return;
    }
    QFile::remove(pwFile);
    if (!run(QStringLiteral("pg_ctl"),
             {QStringLiteral("-D"), data(), QStringLiteral("-l"), logFile(), QStringLiteral("-w"), QStringLiteral("-o"),
              QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(m_port).arg(m_dir.path()),
              QStringLiteral("start")})) {
        m_problem = QStringLiteral("cannot start the cluster: ") + m_output;
        return;
    }
    m_started = true;
}

// The body runs before the members are destroyed, so the server is down before its directory is
// removed. An immediate stop skips the shutdown checkpoint, which is no loss for data about to be
// deleted.
PgCluster::~PgCluster()
{
    if (m_started)
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("immediate"),
                                       QStringLiteral("-w"), QStringLiteral("stop")});
}

bool PgCluster::restart()
{
    return m_started
           && run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-l"), logFile(),
                                             QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w"),
                                             QStringLiteral("restart")});
}

db::ConnectParams PgCluster::superParams(const QString& database) const
{
    db::ConnectParams p;
    p.engine = db::Engine::Postgres;
    p.host = QStringLiteral("127.0.0.1");
    p.port = m_port;
    p.database = database;
    p.user = QStringLiteral("postgres");
    p.password = superPassword();
    return p;
}

void PgCluster::superExecute(const QString& sql, const QString& database) const
{
    db::Connection c;
    c.open(superParams(database));
    c.execute(sql);
    c.close();
}

bool PgCluster::run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (::geteuid() == 0)
        p.start(QStringLiteral("runuser"),
                QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--"), m_bin + program} + args);
    else
        p.start(m_bin + program, args);
    // A program that cannot start, runs beyond two minutes, crashes or returns a nonzero code
    // counts as failed. Its merged output is kept either way, for the problem text.
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    m_output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

int signalServer(const QString& dataDir, int sig)
{
    QFile pidFile(QDir(dataDir).filePath(QStringLiteral("postmaster.pid")));
    if (!pidFile.open(QIODevice::ReadOnly))
        return 0;
    // The first line of postmaster.pid holds the postmaster's process id. Zero or less is refused
    // because kill would take it as a process group or as every process.
    const pid_t postmaster = QString::fromLatin1(pidFile.readLine()).trimmed().toInt();
    if (postmaster <= 0 || ::kill(postmaster, sig) != 0)
        return 0;
    // The postmaster has been signalled already and counts as one. With SIGSTOP, going first keeps
    // it from forking new backends while /proc is walked.
    int n = 1;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isPid = false;
        const pid_t pid = entry.toInt(&isPid);
        if (!isPid || pid == postmaster)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks and parentheses.
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close < 0)
            continue;
        // Skips the parenthesis and the blank after it, leaving the state at index 0 and the
        // parent at 1: "812 (postgres) S 640 1" gives "S", "640", "1", so process 812 is signalled
        // when the postmaster is 640.
        const QList<QByteArray> rest = line.mid(close + 2).split(' ');
        if (rest.size() > 1 && rest.at(1).toInt() == postmaster && ::kill(pid, sig) == 0)
            ++n;
    }
    return n;
}

ServerStop::ServerStop(const QString& dataDir, int limitSeconds)
    : m_dataDir(dataDir)
{
    // More than one means that at least one child was stopped beside the postmaster. Anything less
    // is undone with SIGCONT and counts as not stopped, and no limit thread is started.
    m_stopped = signalServer(dataDir, SIGSTOP) > 1;
    if (!m_stopped) {
        signalServer(dataDir, SIGCONT);
        return;
    }
    m_limit = std::thread([this, limitSeconds] {
        std::unique_lock lock(m_mutex);
        // The predicate covers both a wakeup without cause and an end set before the wait began.
        // False comes back only when the time ran out with m_ended still unset.
        if (!m_done.wait_for(lock, std::chrono::seconds(limitSeconds), [this] { return m_ended; })) {
            m_letGo = true;
            signalServer(m_dataDir, SIGCONT);
        }
    });
}

ServerStop::~ServerStop()
{
    // The thread uses this object's members, so it is woken and joined before they go. The flag is
    // set under the mutex so the wakeup cannot fall between the thread's check and its wait.
    if (m_limit.joinable()) {
        {
            std::lock_guard lock(m_mutex);
            m_ended = true;
        }
        m_done.notify_all();
        m_limit.join();
    }
    // Sent even when the limit has already resumed the server; SIGCONT leaves a running process
    // running.
    if (m_stopped)
        signalServer(m_dataDir, SIGCONT);
}

OwnTestServer::OwnTestServer()
{
    if (!m_cluster.problem().isEmpty())
        return;
    m_cluster.superExecute(QStringLiteral("CREATE DATABASE vqtest"));
    m_cluster.superExecute(QStringLiteral("CREATE ROLE \"VQ\" LOGIN SUPERUSER"));
    m_oldTarget = qgetenv("VQ_TEST_PG");
    qputenv("VQ_TEST_PG", QStringLiteral("server=127.0.0.1;port=%1;Database=vqtest;uid=postgres;")
                              .arg(m_cluster.port())
                              .toUtf8());
    // The suite's site database is on the suite's server, not on this one.
    m_oldSite = qgetenv("VQ_TEST_PG_SITE");
    qunsetenv("VQ_TEST_PG_SITE");
}

OwnTestServer::~OwnTestServer()
{
    // The server must run again before m_cluster's destructor asks it to stop and waits for that.
    thaw();
    // With a problem the constructor returned before touching the environment, so there is nothing
    // to put back.
    if (m_cluster.problem().isEmpty()) {
        qputenv("VQ_TEST_PG", m_oldTarget);
        if (!m_oldSite.isEmpty())
            qputenv("VQ_TEST_PG_SITE", m_oldSite);
    }
}

bool OwnTestServer::freeze()
{
    m_stop = std::make_unique<ServerStop>(m_cluster.dataDir());
    return m_stop->stopped();
}

void OwnTestServer::thaw()
{
    m_stop.reset();
}

StalledSave saveWithStall(db::Connection& conn, OwnTestServer& server, int at, const std::function<void()>& save)
{
    StalledSave out;
    QElapsedTimer clock;
    int n = 0;
    const db::Connection::StatementObserver before = conn.statementObserver();
    conn.setStatementObserver([&](const QString& sql, const QVariantList& binds) {
        if (before)
            before(sql, binds);
        // With at = 3 two statements pass and the freeze comes as the third is observed. If save
        // sends fewer than at, nothing is frozen and seconds stays 0.
        if (++n == at && !out.froze) {
            out.froze = server.freeze();
            clock.start();
        }
    });
    try {
        save();
    } catch (...) {
        // The observer refers to locals of this function, so it must be replaced before the
        // exception leaves.
        conn.setStatementObserver(before);
        server.thaw();
        throw;
    }
    conn.setStatementObserver(before);
    // Read before the thaw, so the time spent resuming the server is not counted.
    if (out.froze)
        out.seconds = double(clock.elapsed()) / 1000.0;
    server.thaw();
    return out;
}

// Gives the upper bound for saveWithStall's at, as long as the save sends the same statements each
// time. An observer already set still sees each statement.
int statementsOf(db::Connection& conn, const std::function<void()>& save)
{
    int n = 0;
    const db::Connection::StatementObserver before = conn.statementObserver();
    conn.setStatementObserver([&](const QString& sql, const QVariantList& binds) {
        if (before)
            before(sql, binds);
        ++n;
    });
    save();
    conn.setStatementObserver(before);
    return n;
}

} // namespace vqtest
