/*
 * Runs a throwaway cupsd in a temporary folder: the constructor writes its two configuration files
 * and a shell backend, points CUPS_SERVER at the socket, starts the daemon and polls until it
 * answers. Queue commands and job listings go through run(), which launches the CUPS command-line
 * tools; they inherit CUPS_SERVER and so reach that socket. Printed data comes back through plain
 * files, which the backend appends to and received(), titles() and waitForBytes() read. A failed
 * set-up leaves its reason in m_error, so check error() before adding queues.
 */
#include "PrivateCups.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vqtest {

namespace {

// A short write counts as a failure. The mode is set explicitly at the end, so the umask does not
// decide it: the backend script must end up executable.
bool writeFile(const QString& path, const QByteArray& text, QFileDevice::Permissions mode)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(text) != text.size())
        return false;
    f.close();
    return f.setPermissions(mode);
}

// The backend of the test queues: "vqfile:/path" appends each job to /path
// and its title to /path.titles.
const char* kBackend = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'direct vqfile "Unknown" "Test printer"'; exit 0; }
out="${DEVICE_URI#vqfile:}"
printf '%s\n' "$3" >> "$out.titles"
if [ -n "$6" ]; then cat "$6"; else cat; fi >> "$out"
)";

}  // namespace

// Failures are reported through m_error and not thrown, so the object is complete and its
// destructor still gives CUPS_SERVER back.
PrivateCups::PrivateCups()
{
    // Saved before the first early return, because the destructor restores from both members
    // however the constructor ends. The flag is needed since qgetenv returns an empty value for an
    // unset variable and for an empty one.
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_oldServer = qgetenv("CUPS_SERVER");
    const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
    if (!QFileInfo(cupsd).isExecutable()) {
        m_error = QStringLiteral("cupsd is not installed (the cups package)");
        return;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    const QDir d(m_dir.path());
    for (const char* sub : {"spool", "cache", "state", "tmp", "log", "out", "bin/backend"})
        d.mkpath(QString::fromLatin1(sub));
    // cupsd refuses to run its jobs as root: as root they run as lp, which
    // must reach the backend and write the printers' files.
    QString userName;
    QString groupName;
    if (geteuid() == 0) {
        userName = groupName = QStringLiteral("lp");
        // lp's numeric ids are needed to hand it the out folder. QTemporaryDir makes its folder
        // for the owner alone, so it is opened to 0755 below; otherwise lp could not pass through
        // it.
        const passwd* pw = getpwnam("lp");
        if (!pw) {
            m_error = QStringLiteral("no user lp for the print jobs");
            return;
        }
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        ::chown(QFile::encodeName(d.filePath(QStringLiteral("out"))).constData(), pw->pw_uid, pw->pw_gid);
    } else {
        const passwd* pw = getpwuid(geteuid());
        const struct group* gr = getgrgid(getegid());
        // An id without an entry in the user database, as in some containers, is written as its
        // number.
        userName = pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(geteuid());
        groupName = gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(getegid());
    }
    // ServerBin points at our bin folder, so cupsd looks there for its helpers too. Filters and
    // daemons are the system's own, linked in; the backend folder is real and holds just vqfile.
    QFile::link(QStringLiteral("/usr/lib/cups/filter"), d.filePath(QStringLiteral("bin/filter")));
    QFile::link(QStringLiteral("/usr/lib/cups/daemon"), d.filePath(QStringLiteral("bin/daemon")));
    // This is 0755. cupsd runs a backend that grants others nothing as root; with these bits it
    // runs as the User of cups-files.conf.
    const auto all = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                     | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
    const QString root = m_dir.path();
    const QString sock = d.filePath(QStringLiteral("cups.sock"));
    // Every operation is allowed without authentication, so lpadmin and cupsenable never stop to
    // ask for a password. The socket is the one address listened on.
    const QByteArray conf = QStringLiteral(
                                "Listen %1\n"
                                "LogLevel info\n"
                                "WebInterface No\n"
                                "Browsing No\n"
                                "DefaultAuthType None\n"
                                "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n"
                                "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n")
                                .arg(sock)
                                .toLocal8Bit();
    const QByteArray files = QStringLiteral(
                                 "ServerRoot %1\nServerBin %1/bin\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                 "StateDir %1/state\nTempDir %1/tmp\nErrorLog %1/log/error_log\n"
                                 "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nUser %2\nGroup %3\n")
                                 .arg(root, userName, groupName)
                                 .toLocal8Bit();
    if (!writeFile(d.filePath(QStringLiteral("cupsd.conf")), conf, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || !writeFile(d.filePath(QStringLiteral("cups-files.conf")), files,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || !writeFile(d.filePath(QStringLiteral("bin/backend/vqfile")), kBackend, all)) {
        m_error = QStringLiteral("the server's configuration cannot be written in ") + root;
        return;
    }
    // Must come before the lpstat poll below, which finds the new server through this variable.
    qputenv("CUPS_SERVER", QFile::encodeName(sock));
    QProcess server;
    server.setProgram(cupsd);
    // With -f cupsd stays in the foreground, so m_pid is the daemon itself and not a parent that
    // forks and exits; the destructor signals that pid.
    server.setArguments({QStringLiteral("-f"), QStringLiteral("-c"), d.filePath(QStringLiteral("cupsd.conf")),
                         QStringLiteral("-s"), d.filePath(QStringLiteral("cups-files.conf"))});
    server.setStandardOutputFile(d.filePath(QStringLiteral("log/cupsd.out")));
    server.setStandardErrorFile(d.filePath(QStringLiteral("log/cupsd.out")));
    // Detached, because the QProcess is local and would otherwise kill the daemon when the
    // constructor returns.
    if (!server.startDetached(&m_pid)) {
        m_error = QStringLiteral("cupsd does not start: ") + server.errorString();
        return;
    }
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        QString out;
        // The socket test avoids launching lpstat before there is anything to ask. The text is
        // checked as well as the exit code: "scheduler is not running" does not contain "is
        // running".
        if (QFileInfo::exists(sock) && run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &out)
            && out.contains(QLatin1String("is running")))
            return;
        QThread::msleep(50);
    }
    // The log goes into the message because the folder disappears with the object. m_pid stays
    // set, so the destructor still stops a daemon that came up too slowly.
    QFile log(d.filePath(QStringLiteral("log/error_log")));
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(log.readAll());
}

PrivateCups::~PrivateCups()
{
    // Zero means that no daemon was started; kill() with pid 0 would signal the test's own process
    // group.
    if (m_pid > 0) {
        ::kill(pid_t(m_pid), SIGTERM);
        // Signal 0 only asks whether the process exists. The daemon gets up to 100 rounds of 50
        // ms, about 5 seconds, to end by itself before SIGKILL. m_dir is deleted after this body,
        // so the daemon is stopped before its folder goes.
        for (int i = 0; i < 100 && ::kill(pid_t(m_pid), 0) == 0; ++i) {
            ::waitpid(pid_t(m_pid), nullptr, WNOHANG);
            QThread::msleep(50);
        }
        ::kill(pid_t(m_pid), SIGKILL);
    }
    if (m_hadServer)
        qputenv("CUPS_SERVER", m_oldServer);
    else
        qunsetenv("CUPS_SERVER");
}

bool PrivateCups::run(const QString& program, const QStringList& args, QString* out) const
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // Also false when the program cannot be started. On this path out is left untouched, while a
    // non-zero exit code still fills it.
    if (!p.waitForFinished(15000))
        return false;
    if (out)
        *out = QString::fromLocal8Bit(p.readAll());
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QString PrivateCups::outputFile(const QString& name) const
{
    // Queue "a" writes to out/a.prn and its titles to out/a.prn.titles. addQueue() puts this same
    // path into the device URI, so writer and readers agree.
    return QDir(m_dir.path()).filePath(QStringLiteral("out/") + name + QStringLiteral(".prn"));
}

bool PrivateCups::addQueue(const QString& name)
{
    // -E has to follow -p: there it enables the queue and accepts jobs, while before it the option
    // asks for encryption.
    return run(QStringLiteral("/usr/sbin/lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("vqfile:") + outputFile(name),
                QStringLiteral("-E")});
}

bool PrivateCups::setEnabled(const QString& name, bool enabled)
{
    return run(enabled ? QStringLiteral("/usr/sbin/cupsenable") : QStringLiteral("/usr/sbin/cupsdisable"), {name});
}

bool PrivateCups::setDefault(const QString& name)
{
    return run(QStringLiteral("/usr/sbin/lpadmin"), {QStringLiteral("-d"), name});
}

QByteArray PrivateCups::received(const QString& name) const
{
    QFile f(outputFile(name));
    // The file first appears with the first job, so an empty result is normal before that.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList PrivateCups::titles(const QString& name) const
{
    QFile f(outputFile(name) + QStringLiteral(".titles"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // A job with an empty title leaves a blank line, which is skipped, so the list can be shorter
    // than the number of jobs.
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

bool PrivateCups::waitForBytes(const QString& name, qsizetype bytes, int ms) const
{
    const QDeadlineTimer deadline(ms);
    // The count covers all jobs of the queue: after one of 100 bytes, waiting for a second of 40
    // means asking for 140. The size is tested before the deadline, so even ms = 0 looks once. The
    // backend writes the title before the data, so it is there once the job's bytes are.
    while (received(name).size() < bytes) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

QStringList PrivateCups::pendingJobs() const
{
    QString out;
    // The result of run() is not looked at: an lpstat that times out gives an empty list, just as
    // no jobs do.
    run(QStringLiteral("lpstat"), {QStringLiteral("-o")}, &out);
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList PrivateCups::allJobs() const
{
    QString out;
    // Without "-W all" lpstat lists just the jobs not yet completed.
    run(QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o")}, &out);
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

}  // namespace vqtest
