#include "PgCluster.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace vqtest {

namespace {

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
        QFile f(pwFile);
        if (!f.open(QIODevice::WriteOnly)) {
            m_problem = QStringLiteral("cannot write ") + pwFile;
            return;
        }
        f.write(superPassword().toUtf8() + '\n');
    }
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
             {QStringLiteral("-D"), data(), QStringLiteral("-l"), m_dir.filePath(QStringLiteral("log")), QStringLiteral("-w"),
              QStringLiteral("-o"),
              QStringLiteral("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off").arg(m_port).arg(m_dir.path()),
              QStringLiteral("start")})) {
        m_problem = QStringLiteral("cannot start the cluster: ") + m_output;
        return;
    }
    m_started = true;
}

PgCluster::~PgCluster()
{
    if (m_started)
        run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-m"), QStringLiteral("immediate"),
                                       QStringLiteral("-w"), QStringLiteral("stop")});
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
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    m_output = QString::fromLocal8Bit(p.readAll());
    return ok;
}

} // namespace vqtest
