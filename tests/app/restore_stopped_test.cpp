// A restore in place stopped at each of its file steps (killed, or by
// Ctrl-C, a hang-up or a TERM): a start refuses the half-restored folder and names the step, the
// next restore settles it (finished whole, or everything put back, said in
// words) and no staged copy is left. On a folder of the embedded store, and
// on one whose connection file names a PostgreSQL server (the register, the
// companies and the key files are the restore's own there).
#include "app_fixture.h"
#include "company_file.h"
#include "server_store.h"

#include "admin/company/companyregister.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QDateTime>

#include <csignal>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

namespace restore_stopped {

struct Outcome {
    int status = -1;   // -1: ended by a signal
    QString log;
};

Outcome run(const QString& program, const QStringList& args, const QMap<QString, QString>& more = {})
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQTEXT_EXTENSION"), QStringLiteral(VQ_TEXT_EXTENSION));
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        env.insert(it.key(), it.value());
    p.setProcessEnvironment(env);
    p.start(program, args);
    Outcome r;
    if (!p.waitForFinished(180000))
        p.kill();
    else if (p.exitStatus() == QProcess::NormalExit)
        r.status = p.exitCode();
    r.log = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return r;
}

Outcome scriptRun(const QString& name, const QStringList& args, const QMap<QString, QString>& more = {})
{
    return run(QStringLiteral(VQ_SOURCE_DIR "/scripts/") + name, args, more);
}

void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
    f.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Every file under the folder but its backups, by its path, with its bytes.
QMap<QString, QByteArray> filesOf(const QString& folder)
{
    QMap<QString, QByteArray> all;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        const QString rel = QDir(folder).relativeFilePath(path);
        if (!rel.startsWith(QStringLiteral("backups/")))
            all.insert(rel, bytesOf(path));
    }
    return all;
}

// The names that differ between two snapshots: the folder said in words.
QString differences(const QMap<QString, QByteArray>& want, const QMap<QString, QByteArray>& have)
{
    QStringList out;
    for (auto it = want.cbegin(); it != want.cend(); ++it)
        if (!have.contains(it.key()))
            out << it.key() + QStringLiteral(" is missing");
        else if (have.value(it.key()) != it.value())
            out << it.key() + QStringLiteral(" differs");
    for (auto it = have.cbegin(); it != have.cend(); ++it)
        if (!want.contains(it.key()))
            out << it.key() + QStringLiteral(" is new");
    return out.join(QStringLiteral("; "));
}

struct Case {
    const char* name;
    const char* signal;
    int status;   // the restore's exit status when so stopped (-1: ended by the signal)
};

class RestoreStoppedBackup : public AppTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // The store: on SQLite a whole store beside the program, for a
        // start to open; on PostgreSQL a database of its own, dumped.
        if (vqtest::onPostgres()) {
            serverLine = server.make(tdb.params());
            write(home.file(QStringLiteral("VQCONN.txt")), serverLine);
        } else {
            conn().execute(QStringLiteral("VACUUM INTO ?"), {home.file(QStringLiteral("vqstore.db"))});
            apptest::makeCompany(home.file(QStringLiteral("vqstore.db")), QStringLiteral("vqstore.db, day 1"));
            databases << QStringLiteral("vqstore.db");
            write(home.file(QStringLiteral("VQCONN.txt")), "DBQ=vqstore.db;||SQLITE||\r\n");
        }
        for (const char* c : {"co/a.db", "co/b.db"}) {
            apptest::makeCompany(home.file(QLatin1String(c)), QStringLiteral("%1, day 1").arg(QLatin1String(c)));
            company::Register reg;
            reg.add({QString(), QLatin1String(c), home.file(QLatin1String(c)), QString(), QString(), QStringLiteral("SQLITE")});
            databases << QLatin1String(c);
        }
        write(home.file(QStringLiteral("vqmailkey.txt")), "mail key, day 1\n");
        const Outcome b = scriptRun(QStringLiteral("backup"), {QStringLiteral("-f"), home.path()});
        ASSERT_EQ(b.status, 0) << b.log.toStdString();
        const QStringList made = QDir(home.file(QStringLiteral("backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        ASSERT_EQ(made.size(), 1);
        backup = home.file(QStringLiteral("backups/") + made.first());

        // Today: later work in every database and a new mail key.
        for (const QString& d : std::as_const(databases))
            apptest::makeCompany(home.file(d), d + QStringLiteral(", day 2"));
        write(home.file(QStringLiteral("vqmailkey.txt")), "mail key, day 2\n");
        // A start opens the test's own store on the server.
        if (vqtest::onPostgres())
            write(home.file(QStringLiteral("VQCONN.txt")), (tdb.attributes() + QStringLiteral("||PGSQL||\r\n")).toLocal8Bit());
        today = filesOf(home.path());
    }

    void toToday()
    {
        QDir top(home.path());
        for (const QString& e : top.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            if (e != QLatin1String("backups")) {
                const QString path = top.filePath(e);
                QFileInfo(path).isDir() && !QFileInfo(path).isSymLink() ? (void)QDir(path).removeRecursively()
                                                                        : (void)QFile::remove(path);
            }
        for (auto it = today.cbegin(); it != today.cend(); ++it)
            write(home.file(it.key()), it.value());
    }

    // The day a database holds, read without writing a byte of it.
    QString companyName(const QString& rel)
    {
        const Outcome r = run(QStringLiteral("sqlite3"),
                          {QStringLiteral("-readonly"), QStringLiteral("-cmd"),
                           QStringLiteral(".load '%1'").arg(QStringLiteral(VQ_TEXT_EXTENSION)),
                           QStringLiteral("file:%1?immutable=1").arg(home.file(rel)),
                           QStringLiteral("select name from COMPANYINFO")});
        return r.log.trimmed();
    }

    // Whole: every database and the key as the backup holds them, the
    // connection file as it was.
    QString notWhole()
    {
        QStringList out;
        for (const QString& d : std::as_const(databases))
            if (const QString held = companyName(d); held != d + QStringLiteral(", day 1"))
                out << QStringLiteral("%1 (%2)").arg(d, held);
        if (bytesOf(home.file(QStringLiteral("vqmailkey.txt"))) != "mail key, day 1\n")
            out << QStringLiteral("vqmailkey.txt");
        if (bytesOf(home.file(QStringLiteral("VQCONN.txt"))) != today.value(QStringLiteral("VQCONN.txt")))
            out << QStringLiteral("VQCONN.txt");
        return out.join(QStringLiteral(", "));
    }

    // What a restore must not leave: staged copies, its journal.
    QStringList leftOver()
    {
        QStringList out;
        for (const QString& f : filesOf(home.path()).keys())
            if (f.contains(QStringLiteral(".restoring-")) || f.startsWith(QStringLiteral("restore.journal")))
                out << f;
        return out;
    }

    // The real program, started as a user does on the folder.
    Outcome start()
    {
        return run(QStringLiteral(VQ_PROGRAM_PATH), {},
                   {{QStringLiteral("VQSTORE_HOME"), home.path()},
                    {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                    {QStringLiteral("VQSTORE_TEST_AUTOPILOT"), QStringLiteral("quit-at-login")},
                    {QStringLiteral("VQSTORE_TEST_USER"), QStringLiteral("Admin")},
                    {QStringLiteral("VQSTORE_TEST_PASSWORD"), QStringLiteral("Start 123")}});
    }

    ServerStore server;
    QByteArray serverLine;   // the connection file's line for the store's own database (PostgreSQL)
    QStringList databases;
    QString backup;
    QMap<QString, QByteArray> today;
};

TEST_P(RestoreStoppedBackup, AtEachFileStepTheNextStepLeavesTheFolderAsItWasOrWhole)
{
    const QString signal = QString::fromLatin1(GetParam().signal);
    const QString journal = home.file(QStringLiteral("restore.journal"));
    int point = 1;
    for (;; ++point) {
        SCOPED_TRACE(QStringLiteral("stopped by SIG%1 before file step %2").arg(signal).arg(point).toStdString());
        toToday();
        const Outcome stopped = scriptRun(QStringLiteral("restore"), {backup, QStringLiteral("-f"), home.path()},
                                   {{QStringLiteral("VQRESTORE_TEST_STOP_AT"), QString::number(point)},
                                    {QStringLiteral("VQRESTORE_TEST_STOP_SIGNAL"), signal}});
        if (stopped.status == 0) {
            // Past its last file step: a restore that ran through.
            EXPECT_EQ(notWhole().toStdString(), "") << stopped.log.toStdString();
            EXPECT_EQ(leftOver(), QStringList());
            break;
        }
        ASSERT_TRUE(stopped.log.contains(QStringLiteral("stopped for the test before step %1:").arg(point)))
            << stopped.log.toStdString();
        if (signal != QLatin1String("KILL")) {
            // A Ctrl-C, a hang-up or a TERM puts back what was replaced at
            // once; one that comes once every file is in place is let end.
            // Either is told by its name, with its status.
            EXPECT_EQ(stopped.status, GetParam().status) << stopped.log.toStdString();
            EXPECT_TRUE(stopped.log.contains(QStringLiteral("restore: stopped by SIG%1 ").arg(signal))) << stopped.log.toStdString();
            if (stopped.log.contains(QStringLiteral("that was let end"))) {
                EXPECT_EQ(notWhole().toStdString(), "") << stopped.log.toStdString();
            } else {
                EXPECT_TRUE(stopped.log.contains(QStringLiteral("what was replaced is put back"))) << stopped.log.toStdString();
                EXPECT_EQ(differences(today, filesOf(home.path())).toStdString(), "");
            }
            for (const char* other : {"SIGINT", "SIGTERM", "SIGHUP"})
                if (QLatin1String(other) != QStringLiteral("SIG") + signal)
                    EXPECT_FALSE(stopped.log.contains(QLatin1String(other))) << stopped.log.toStdString();
            EXPECT_EQ(leftOver(), QStringList()) << stopped.log.toStdString();
            // A hang-up and a TERM take the road a Ctrl-C takes: what
            // follows a stop is walked once, after the Ctrl-C.
            if (signal != QLatin1String("INT"))
                continue;
        } else {
            EXPECT_EQ(stopped.status, -1) << stopped.log.toStdString();
        }

        const bool unfinished = QFileInfo::exists(journal);
        const QMap<QString, QByteArray> afterStop = filesOf(home.path());
        QMap<QString, QByteArray> written = afterStop;
        written.remove(QStringLiteral("restore.journal.new"));   // a journal begun: nothing else changed
        if (!unfinished && !differences(today, written).isEmpty())
            EXPECT_EQ(notWhole().toStdString(), "") << "no journal, yet the folder is neither as it was nor whole";
        if (unfinished) {
            // Neither a start nor a backup opens a folder half-restored.
            const Outcome refused = start();
            EXPECT_EQ(refused.status, 2) << refused.log.toStdString();
            EXPECT_TRUE(refused.log.contains(QStringLiteral("was stopped before it finished"))
                        && refused.log.contains(QStringLiteral("Run scripts/restore -f %1").arg(home.path())))
                << refused.log.toStdString();
            const Outcome backedUp = scriptRun(QStringLiteral("backup"), {QStringLiteral("-f"), home.path()});
            EXPECT_EQ(backedUp.status, 1) << backedUp.log.toStdString();
            EXPECT_TRUE(backedUp.log.contains(QStringLiteral("stopped before it finished"))) << backedUp.log.toStdString();
            EXPECT_EQ(differences(afterStop, filesOf(home.path())).toStdString(), "") << "the refused start changed the folder";
        }
        if (unfinished || QFileInfo::exists(journal + QStringLiteral(".new"))) {
            // The restore's own next step, alone: finished or undone, said so.
            const Outcome settled = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), home.path()});
            ASSERT_EQ(settled.status, 0) << settled.log.toStdString();
            EXPECT_EQ(leftOver(), QStringList()) << settled.log.toStdString();
            if (settled.log.contains(QStringLiteral("so it is finished"))) {
                EXPECT_EQ(notWhole().toStdString(), "") << settled.log.toStdString();
                EXPECT_TRUE(settled.log.contains(QStringLiteral("holds the backup %1 whole").arg(backup)))
                    << settled.log.toStdString();
            } else {
                EXPECT_TRUE(settled.log.contains(QStringLiteral("is as it was"))) << settled.log.toStdString();
                EXPECT_EQ(differences(today, filesOf(home.path())).toStdString(), "") << settled.log.toStdString();
            }
        }
        // Not refused once settled.
        {
            const Outcome started = start();
            EXPECT_FALSE(started.log.contains(QStringLiteral("was stopped before it finished"))) << started.log.toStdString();
            EXPECT_EQ(started.status, 0) << started.log.toStdString();
        }

        // The next restore: whole, no staged copy, and of each file it
        // replaced only copies that hold something else than what is in
        // place: what it held today or just before.
        const QMap<QString, QByteArray> beforeNext = filesOf(home.path());
        const Outcome next = scriptRun(QStringLiteral("restore"), {backup, QStringLiteral("-f"), home.path()});
        ASSERT_EQ(next.status, 0) << next.log.toStdString();
        EXPECT_TRUE(next.log.contains(QStringLiteral("checked"))) << next.log.toStdString();
        EXPECT_EQ(notWhole().toStdString(), "") << next.log.toStdString();
        EXPECT_EQ(leftOver(), QStringList()) << next.log.toStdString();
        const QMap<QString, QByteArray> now = filesOf(home.path());
        for (auto it = today.cbegin(); it != today.cend(); ++it) {
            QList<QByteArray> kept;
            for (auto f = now.cbegin(); f != now.cend(); ++f)
                if (f.key().startsWith(it.key() + QStringLiteral(".before-restore-")) && !f.key().endsWith(QStringLiteral("-wal"))) {
                    EXPECT_TRUE(f.value() == it.value() || f.value() == beforeNext.value(it.key())) << f.key().toStdString();
                    EXPECT_NE(f.value(), now.value(it.key())) << f.key().toStdString() << " holds what is in place";
                    EXPECT_FALSE(kept.contains(f.value())) << f.key().toStdString() << " is kept twice";
                    kept << f.value();
                }
        }
    }
    // The hook stopped it at least once: the table is not empty.
    EXPECT_GT(point, 1);
}

// Ctrl-C after two files are replaced, then a kill at each step of putting
// them back: the next step puts back the rest (or, killed before it had
// decided so on disk, finishes the restore), and says which.
TEST_F(RestoreStoppedBackup, KilledWhilePuttingBackAfterCtrlCTheNextStepLeavesTheFolderAsItWasOrWhole)
{
    // Where the second file is put in place.
    toToday();
    const Outcome listed = scriptRun(QStringLiteral("restore"), {backup, QStringLiteral("-f"), home.path()},
                                     {{QStringLiteral("VQRESTORE_TEST_LIST"), QStringLiteral("1")}});
    ASSERT_EQ(listed.status, 0) << listed.log.toStdString();
    int second = 0, renames = 0;
    for (const QString& line : listed.log.split(QLatin1Char('\n')))
        if (line.contains(QStringLiteral(": rename ")) && line.contains(QStringLiteral(".restoring-")) && ++renames == 2)
            second = line.section(QLatin1Char(' '), 2, 2).chopped(1).toInt();
    ASSERT_GT(second, 0) << listed.log.toStdString();

    int putBack = 0;
    for (int kill = second + 1;; ++kill) {
        SCOPED_TRACE(QStringLiteral("Ctrl-C before step %1, killed before step %2").arg(second).arg(kill).toStdString());
        toToday();
        const Outcome stopped = scriptRun(QStringLiteral("restore"), {backup, QStringLiteral("-f"), home.path()},
                                          {{QStringLiteral("VQRESTORE_TEST_STOP_AT"), QString::number(second)},
                                           {QStringLiteral("VQRESTORE_TEST_STOP_SIGNAL"), QStringLiteral("INT")},
                                           {QStringLiteral("VQRESTORE_TEST_KILL_AT"), QString::number(kill)}});
        if (stopped.status == 130) {
            // Past the last step of putting back.
            EXPECT_EQ(differences(today, filesOf(home.path())).toStdString(), "") << stopped.log.toStdString();
            EXPECT_GT(putBack, 0) << "no kill fell while it was putting back";
            break;
        }
        ASSERT_EQ(stopped.status, -1) << stopped.log.toStdString();
        if (QFileInfo::exists(home.file(QStringLiteral("restore.journal")))) {
            EXPECT_EQ(start().status, 2);
            const Outcome settled = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), home.path()});
            ASSERT_EQ(settled.status, 0) << settled.log.toStdString();
            EXPECT_EQ(leftOver(), QStringList()) << settled.log.toStdString();
            // Killed before its decision to put back was on disk, it is
            // finished instead; once decided, it is put back.
            if (settled.log.contains(QStringLiteral("it was putting back what it had replaced"))) {
                ++putBack;
                EXPECT_TRUE(settled.log.contains(QStringLiteral("is as it was before that restore"))) << settled.log.toStdString();
            }
            if (settled.log.contains(QStringLiteral("so it is finished"))) {
                EXPECT_EQ(notWhole().toStdString(), "") << settled.log.toStdString();
                continue;
            }
        }
        EXPECT_EQ(differences(today, filesOf(home.path())).toStdString(), "");
        EXPECT_EQ(leftOver(), QStringList());
    }
}

QMap<QString, QByteArray> treeOf(const QString& root);

// A Ctrl-C, a hang-up or a TERM at any moment of a restore, from its first,
// sent to the script alone or to its whole process group (as a terminal or
// a service manager sends it): told in the restore's own words by its own
// name (stopped before anything was written, what was replaced put back,
// let end, or come after the end), with its status, never a traceback; the
// folder as it was, whole, or settled so.
TEST_F(RestoreStoppedBackup, AStopAtAnyMomentIsToldByItsNameInTheRestoresWords)
{
    struct Stop {
        int number;
        const char* name;
    };
    const Stop stops[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
    int stopped = 0, moment = 0;
    for (int ms = 0; ms <= 240; ms += 10, ++moment)
        for (const Stop& stop : stops) {
            const bool group = moment % 2 == 1;
            SCOPED_TRACE(QStringLiteral("%1 %2 ms after the start, to %3")
                             .arg(QLatin1String(stop.name))
                             .arg(ms)
                             .arg(group ? QStringLiteral("its process group") : QStringLiteral("the script"))
                             .toStdString());
            toToday();
            QProcess p;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("VQTEXT_EXTENSION"), QStringLiteral(VQ_TEXT_EXTENSION));
            p.setProcessEnvironment(env);
            p.setChildProcessModifier([] { ::setpgid(0, 0); });
            p.start(QStringLiteral(VQ_SOURCE_DIR "/scripts/restore"), {backup, QStringLiteral("-f"), home.path()});
            ASSERT_TRUE(p.waitForStarted());
            QThread::msleep(ms);
            ::kill(group ? -pid_t(p.processId()) : pid_t(p.processId()), stop.number);
            ASSERT_TRUE(p.waitForFinished(180000));
            const QString log = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
            EXPECT_FALSE(log.contains(QStringLiteral("Traceback")) || log.contains(QStringLiteral("KeyboardInterrupt"))) << log.toStdString();
            if (p.exitStatus() == QProcess::CrashExit) {
                // Before the script's first line the shell ends as any program
                // does, having run nothing.
                EXPECT_EQ(p.exitCode(), stop.number);
                EXPECT_EQ(log.toStdString(), "");
            } else if (p.exitCode() != 0) {
                ++stopped;
                EXPECT_EQ(p.exitCode(), 128 + stop.number) << log.toStdString();
                EXPECT_TRUE(log.contains(QStringLiteral("restore: stopped by %1 ").arg(QLatin1String(stop.name)))) << log.toStdString();
                for (const Stop& other : stops)
                    if (other.number != stop.number)
                        EXPECT_FALSE(log.contains(QLatin1String(other.name))) << log.toStdString();
            }
            if (QFileInfo::exists(home.file(QStringLiteral("restore.journal")))
                || QFileInfo::exists(home.file(QStringLiteral("restore.journal.new")))) {
                const Outcome settled = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), home.path()});
                ASSERT_EQ(settled.status, 0) << settled.log.toStdString();
            }
            EXPECT_TRUE(differences(today, filesOf(home.path())).isEmpty() || notWhole().isEmpty()) << log.toStdString();
            EXPECT_EQ(leftOver(), QStringList());
        }
    EXPECT_GT(stopped, 0);
}

// The day a database at a full path holds, read without writing a byte of it.
QString dayAt(const QString& path)
{
    return run(QStringLiteral("sqlite3"),
               {QStringLiteral("-readonly"), QStringLiteral("-cmd"),
                QStringLiteral(".load '%1'").arg(QStringLiteral(VQ_TEXT_EXTENSION)),
                QStringLiteral("file:%1?immutable=1").arg(path), QStringLiteral("select name from COMPANYINFO")})
        .log.trimmed();
}

// An in-place restore of a folder whose register names a company by a full
// path outside it, killed at each step (each file call, its copies' writes
// among them): the start and the backup name the command that settles it
// (with --full-paths), and that command leaves the folder and the outside
// company as they were or whole, no copy of the restore's anywhere, and
// says exactly what it left.
TEST_F(RestoreStoppedBackup, KilledWithAFileOutsideTheFolderTheNamedCommandSettlesIt)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString company = elsewhere.filePath(QStringLiteral("c.db"));
    apptest::makeCompany(company, QStringLiteral("outside, day 1"));
    {
        company::Register reg;
        reg.add({QString(), QStringLiteral("out"), company, QString(), QString(), QStringLiteral("SQLITE")});
    }
    // On PostgreSQL the backup dumps the store's own database: the shared
    // test database changes under the other tests while pg_dump reads it.
    if (vqtest::onPostgres())
        write(home.file(QStringLiteral("VQCONN.txt")), serverLine);
    const QStringList had = QDir(home.file(QStringLiteral("backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const Outcome b = scriptRun(QStringLiteral("backup"), {QStringLiteral("-f"), home.path()});
    ASSERT_EQ(b.status, 0) << b.log.toStdString();
    QString withOutside;
    for (const QString& d : QDir(home.file(QStringLiteral("backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!had.contains(d))
            withOutside = home.file(QStringLiteral("backups/") + d);
    ASSERT_FALSE(withOutside.isEmpty());
    apptest::makeCompany(company, QStringLiteral("outside, day 2"));
    today = filesOf(home.path());
    const QByteArray outsideToday = bytesOf(company);
    const QString command = QStringLiteral("scripts/restore -f %1 --full-paths").arg(home.path());
    // Beside the outside company: only what the restore says it kept (or,
    // killed once it had ended, kept without a word).
    const auto besideCompany = [&](const QString& log, bool ended = false) {
        QStringList out;
        for (const QString& e : QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                 | QDir::NoDotAndDotDot)) {
            const QString path = elsewhere.filePath(e);
            if (e == QLatin1String("c.db"))
                continue;
            if (e.startsWith(QStringLiteral("c.db.before-restore-"))
                && (ended || log.contains(QStringLiteral("kept the file it replaced as %1").arg(path)))
                && bytesOf(path) == outsideToday)
                continue;
            out << e;
        }
        return out;
    };
    int settledHere = 0;
    for (int point = 1;; ++point) {
        SCOPED_TRACE(QStringLiteral("killed before file step %1").arg(point).toStdString());
        toToday();
        for (const QString& e : QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(elsewhere.filePath(e));
        write(company, outsideToday);
        const Outcome stopped = scriptRun(QStringLiteral("restore"), {withOutside, QStringLiteral("-f"), home.path()},
                                          {{QStringLiteral("VQRESTORE_TEST_STOP_AT"), QString::number(point)}});
        if (stopped.status == 0) {
            EXPECT_EQ(dayAt(company).toStdString(), "outside, day 1");
            break;
        }
        ASSERT_EQ(stopped.status, -1) << stopped.log.toStdString();
        if (!QFileInfo::exists(home.file(QStringLiteral("restore.journal")))) {
            // Stopped before its journal was, or once it was gone: the
            // outside company as it was, or whole and its day 2 kept.
            const bool ended = bytesOf(company) != outsideToday;
            EXPECT_EQ(besideCompany(QString(), ended), QStringList()) << stopped.log.toStdString();
            if (ended)
                EXPECT_EQ(dayAt(company).toStdString(), "outside, day 1") << stopped.log.toStdString();
            continue;
        }
        const Outcome refused = start();
        EXPECT_EQ(refused.status, 2) << refused.log.toStdString();
        EXPECT_TRUE(refused.log.contains(QStringLiteral("Run %1:").arg(command))) << refused.log.toStdString();
        const Outcome backedUp = scriptRun(QStringLiteral("backup"), {QStringLiteral("-f"), home.path()});
        EXPECT_EQ(backedUp.status, 1) << backedUp.log.toStdString();
        EXPECT_TRUE(backedUp.log.contains(QStringLiteral("run %1 (").arg(command))) << backedUp.log.toStdString();
        const Outcome alone = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), home.path()});
        EXPECT_EQ(alone.status, 1) << alone.log.toStdString();
        EXPECT_TRUE(alone.log.contains(QStringLiteral("run %1 to settle it").arg(command))) << alone.log.toStdString();
        EXPECT_FALSE(alone.log.contains(QStringLiteral("remove it"))) << alone.log.toStdString();
        const Outcome settled = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), home.path(), QStringLiteral("--full-paths")});
        const std::string log = settled.log.toStdString();
        ASSERT_EQ(settled.status, 0) << log;
        EXPECT_EQ(leftOver(), QStringList()) << log;
        // The restore's own copies are known as its own, outside too: none
        // is set aside, none is left, and the words say so.
        EXPECT_EQ(besideCompany(settled.log), QStringList()) << log;
        EXPECT_FALSE(settled.log.contains(QStringLiteral("set aside"))) << log;
        EXPECT_FALSE(settled.log.contains(QStringLiteral("[Errno"))) << log;
        EXPECT_TRUE(settled.log.contains(QStringLiteral("no staged copy is left"))) << log;
        if (settled.log.contains(QStringLiteral("so it is finished"))) {
            // This backup was taken on day 2, the outside company's day 1.
            for (const QString& d : std::as_const(databases))
                EXPECT_EQ(companyName(d), d + QStringLiteral(", day 2")) << log;
            EXPECT_EQ(dayAt(company).toStdString(), "outside, day 1") << log;
        } else {
            EXPECT_TRUE(settled.log.contains(QStringLiteral("is as it was"))) << log;
            EXPECT_EQ(differences(today, filesOf(home.path())).toStdString(), "") << log;
            EXPECT_EQ(bytesOf(company), outsideToday) << log;
        }
        ++settledHere;
    }
    EXPECT_GT(settledHere, 0);
}

// Where the file system makes no unnamed files each staged copy is made at
// its name before the journal records it: killed just then, or once the
// disk has been mounted again under another device number, the settle
// still knows its copies by the journal's mark in their names and removes
// them, beside the outside company too, and leaves the folder as it was.
TEST_F(RestoreStoppedBackup, CopiesMadeAtTheirNamesAreKnownWhateverTheirDevice)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString company = elsewhere.filePath(QStringLiteral("c.db"));
    apptest::makeCompany(company, QStringLiteral("outside, day 1"));
    {
        company::Register reg;
        reg.add({QString(), QStringLiteral("out"), company, QString(), QString(), QStringLiteral("SQLITE")});
    }
    if (vqtest::onPostgres())
        write(home.file(QStringLiteral("VQCONN.txt")), serverLine);
    const QStringList had = QDir(home.file(QStringLiteral("backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    const Outcome b = scriptRun(QStringLiteral("backup"), {QStringLiteral("-f"), home.path()});
    ASSERT_EQ(b.status, 0) << b.log.toStdString();
    QString withOutside;
    for (const QString& d : QDir(home.file(QStringLiteral("backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (!had.contains(d))
            withOutside = home.file(QStringLiteral("backups/") + d);
    ASSERT_FALSE(withOutside.isEmpty());
    apptest::makeCompany(company, QStringLiteral("outside, day 2"));
    today = filesOf(home.path());
    const QByteArray outsideToday = bytesOf(company);
    const auto besideCompany = [&] {
        QStringList out = QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        out.removeAll(QStringLiteral("c.db"));
        return out;
    };
    const auto reset = [&] {
        toToday();
        for (const QString& e : besideCompany())
            QFile::remove(elsewhere.filePath(e));
        write(company, outsideToday);
    };
    const QMap<QString, QString> named{{QStringLiteral("VQRESTORE_TEST_NAMED_COPIES"), QStringLiteral("1")}};

    // Its steps: the journal's second write records the copies made.
    QMap<QString, QString> listed = named;
    listed.insert(QStringLiteral("VQRESTORE_TEST_LIST"), QStringLiteral("1"));
    const Outcome whole = scriptRun(QStringLiteral("restore"), {withOutside, QStringLiteral("-f"), home.path()}, listed);
    ASSERT_EQ(whole.status, 0) << whole.log.toStdString();
    int recording = 0, firstCopySynced = 0, journalWrites = 0;
    const QRegularExpression stepLine(QStringLiteral("^restore: step (\\d+): (.*)$"), QRegularExpression::MultilineOption);
    for (auto it = stepLine.globalMatch(whole.log); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString what = m.captured(2);
        if (what == QStringLiteral("fsync %1/restore.journal.new").arg(home.path()) && ++journalWrites == 2)
            recording = m.captured(1).toInt();
        if (!firstCopySynced && what.startsWith(QStringLiteral("fsync ")) && what.contains(QStringLiteral(".restoring-")))
            firstCopySynced = m.captured(1).toInt();
    }
    ASSERT_GT(recording, 0) << whole.log.toStdString();
    ASSERT_GT(firstCopySynced, recording) << whole.log.toStdString();

    struct Case {
        const char* name;
        int point;
        bool remounted;
        bool planted;   // one copy cut short (its first bytes), another's bytes at the name of a second
    };
    for (const Case& c : {Case{"killed as its journal records the copies made", recording, false, false},
                          Case{"killed while writing them, the disk mounted again", firstCopySynced, true, false},
                          Case{"the disk mounted again, a copy cut short and another's file at a copy's name",
                               firstCopySynced, true, true}}) {
        SCOPED_TRACE(c.name);
        reset();
        const QMap<QString, QString> stop{{QStringLiteral("VQRESTORE_TEST_NAMED_COPIES"), QStringLiteral("1")},
                                          {QStringLiteral("VQRESTORE_TEST_KILL_AT"), QString::number(c.point)}};
        const Outcome stopped = scriptRun(QStringLiteral("restore"), {withOutside, QStringLiteral("-f"), home.path()}, stop);
        ASSERT_EQ(stopped.status, -1) << stopped.log.toStdString();
        ASSERT_FALSE(leftOver().isEmpty());
        ASSERT_FALSE(besideCompany().isEmpty()) << "a staged copy beside the outside company";
        if (c.remounted) {
            const QString path = home.file(QStringLiteral("restore.journal"));
            QJsonObject j = QJsonDocument::fromJson(bytesOf(path)).object();
            QJsonArray files;
            for (const QJsonValue& v : j.value(QStringLiteral("files")).toArray()) {
                QJsonObject e = v.toObject();
                const QJsonArray made = e.value(QStringLiteral("made")).toArray();
                ASSERT_EQ(made.size(), 2) << "the copies made are recorded";
                e.insert(QStringLiteral("made"), QJsonArray{made.at(0).toDouble() + 1, made.at(1)});
                files << e;
            }
            j.insert(QStringLiteral("files"), files);
            write(path, QJsonDocument(j).toJson());
        }
        // What the restore did not write is named and left; its own first
        // bytes are its own.
        QString foreign;
        if (c.planted) {
            QStringList staged = leftOver().filter(QStringLiteral(".restoring-"));
            staged.sort();
            QString written, empty;
            for (const QString& f : std::as_const(staged))
                (QFileInfo(home.file(f)).size() > 100 ? written : empty) = home.file(f);
            ASSERT_FALSE(written.isEmpty() || empty.isEmpty()) << staged.join(QLatin1Char(' ')).toStdString();
            QFile cut(written);
            ASSERT_TRUE(cut.resize(cut.size() / 2));
            foreign = empty;
            write(foreign, "not the restore's\n");
        }
        const Outcome settled = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), home.path(), QStringLiteral("--full-paths")});
        const std::string log = settled.log.toStdString();
        ASSERT_EQ(settled.status, 0) << log;
        if (c.planted) {
            EXPECT_EQ(leftOver(), QStringList{QDir(home.path()).relativeFilePath(foreign)}) << log;
            EXPECT_EQ(bytesOf(foreign), QByteArray("not the restore's\n")) << log;
            EXPECT_TRUE(settled.log.contains(
                QStringLiteral("%1 is a file other than the one its journal records it made there").arg(foreign)))
                << log;
            EXPECT_EQ(besideCompany(), QStringList()) << log;
            QFile::remove(foreign);
            EXPECT_EQ(differences(today, filesOf(home.path())).toStdString(), "") << log;
            continue;
        }
        EXPECT_EQ(leftOver(), QStringList()) << log;
        EXPECT_EQ(besideCompany(), QStringList()) << log;
        EXPECT_TRUE(settled.log.contains(QStringLiteral("no staged copy is left"))) << log;
        EXPECT_EQ(differences(today, filesOf(home.path())).toStdString(), "") << log;
        EXPECT_EQ(bytesOf(company), outsideToday) << log;
    }
}

// A disk that fills as the copies are written: the restore names the file
// that could not be written, puts back what it replaced and changes
// nothing. (A small file system of its own, mounted where no other process
// sees it.)
TEST_F(RestoreStoppedBackup, AFullDiskIsToldNamingTheFile)
{
    if (run(QStringLiteral("unshare"), {QStringLiteral("-Urm"), QStringLiteral("true")}).status != 0)
        GTEST_SKIP() << "no mount namespace for a small file system of the test's own";
    QTemporaryDir mount;
    ASSERT_TRUE(mount.isValid());
    const QString at = QFileInfo(mount.path()).canonicalFilePath();
    // Room for half of what the restore writes (a server's dump stays).
    qint64 copies = 0;
    for (QDirIterator it(backup, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        if (!it.next().endsWith(QStringLiteral(".dump")))
            copies += it.fileInfo().size();
    const qint64 room = std::max<qint64>(16384, copies / 2 / 4096 * 4096);
    const Outcome full = run(QStringLiteral("unshare"),
                             {QStringLiteral("-Urm"), QStringLiteral("sh"), QStringLiteral("-c"),
                              QStringLiteral("mount -t tmpfs -o size=%1 vqfull \"$1\" && exec \"$2\" \"$3\" -f \"$1/F\"").arg(room),
                              QStringLiteral("sh"), at, QStringLiteral(VQ_SOURCE_DIR "/scripts/restore"), backup});
    const std::string log = full.log.toStdString();
    EXPECT_EQ(full.status, 1) << log;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\((\\S+) cannot be written: the disk is full\\)")).match(full.log);
    ASSERT_TRUE(m.hasMatch()) << log;
    EXPECT_TRUE(m.captured(1).startsWith(at + QStringLiteral("/F/"))) << log;
    EXPECT_TRUE(full.log.contains(QStringLiteral("nothing was changed"))) << log;
}

// A disk that fails under one call of the restore's (an fsync, SQLite's
// fdatasync as the register's copy is written, a write: each in its turn,
// full or failing): the restore says in its own words which file failed
// and that the folder is as it was and nothing is left staged, or, failing
// only its own words after a restore that finished, that the folder holds
// the backup whole. Never the system's bare words.
TEST_F(RestoreStoppedBackup, EachFailingCallIsToldInTheRestoresWordsNamingTheFile)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "the restore's own file steps are the same beside a server's store; the table runs once";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString note = scratch.filePath(QStringLiteral("fell"));
    const QRegularExpression named(QStringLiteral("(/[^\\s(),]+)(, [^;(]*)? (cannot be written|could not be read or "
                                                  "written|could not be written)"));
    int failed = 0;
    for (const char* call : {"fdatasync", "fsync", "write"})
        for (int at = 1;; ++at) {
            const char* why = at % 2 ? "28" : "5";   // ENOSPC, EIO
            SCOPED_TRACE(QStringLiteral("%1 call %2 fails with errno %3").arg(QLatin1String(call)).arg(at).arg(QLatin1String(why)).toStdString());
            toToday();
            QFile::remove(note);
            const Outcome r = scriptRun(QStringLiteral("restore"), {backup, QStringLiteral("-f"), home.path()},
                                        {{QStringLiteral("LD_PRELOAD"), QStringLiteral(VQ_FAILING_CALLS)},
                                         {QStringLiteral("VQFAIL_CALL"), QLatin1String(call)},
                                         {QStringLiteral("VQFAIL_AT"), QString::number(at)},
                                         {QStringLiteral("VQFAIL_ERRNO"), QLatin1String(why)},
                                         {QStringLiteral("VQFAIL_ONLY"), QStringLiteral("python")},
                                         {QStringLiteral("VQFAIL_NOTE"), note}});
            const std::string log = r.log.toStdString();
            for (const char* bare : {"Traceback", "[Errno", "sqlite3.", "Error:"})
                EXPECT_FALSE(r.log.contains(QLatin1String(bare))) << log;
            EXPECT_EQ(leftOver(), QStringList()) << log;
            if (!QFileInfo::exists(note)) {
                // Past its last such call: a restore that ran through.
                EXPECT_EQ(r.status, 0) << log;
                EXPECT_EQ(notWhole().toStdString(), "") << log;
                EXPECT_GT(at, 1) << "no " << call << " fell";
                break;
            }
            if (r.status == 0) {
                EXPECT_EQ(notWhole().toStdString(), "") << log;
                EXPECT_TRUE(r.log.contains(QStringLiteral("restore: checked:"))
                            || r.log.contains(QStringLiteral("%1 holds the backup %2 whole and checked").arg(home.path(), backup)))
                    << log;
                continue;
            }
            ++failed;
            EXPECT_EQ(r.status, 1) << log;
            EXPECT_EQ(differences(today, filesOf(home.path())).toStdString(), "") << log;
            EXPECT_TRUE(named.match(r.log).hasMatch()) << log;
            EXPECT_TRUE(r.log.contains(QStringLiteral("nothing was changed"))) << log;
            EXPECT_TRUE(r.log.contains(QStringLiteral("is as it was before, and no staged copy is left"))
                        || r.log.contains(QStringLiteral("no copy was staged in %1").arg(home.path())))
                << log;
        }
    EXPECT_GT(failed, 0);
}

// A restore writes through no link and puts none in place: a file it would
// replace, or one beside a database that goes with it, that is a link is
// refused, naming it, and nothing inside or outside the folder changes.
TEST_F(RestoreStoppedBackup, APlaceOrAFileBesideItThatIsALinkIsRefused)
{
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString x = elsewhere.filePath(QStringLiteral("x"));
    for (const char* planted : {"co/a.db", "co/a.db-wal", "co/a.db-journal", "vqmailkey.txt"}) {
        SCOPED_TRACE(planted);
        toToday();
        write(x, "outside, not the restore's\n");
        const QString at = home.file(QLatin1String(planted));
        QFile::remove(at);
        ASSERT_TRUE(QFile::link(x, at));
        const QMap<QString, QByteArray> before = treeOf(home.path()), outside = treeOf(elsewhere.path());
        const Outcome refused = scriptRun(QStringLiteral("restore"), {backup, QStringLiteral("-f"), home.path()});
        EXPECT_EQ(refused.status, 1) << refused.log.toStdString();
        EXPECT_TRUE(refused.log.contains(QStringLiteral("%1 is a link (to %2)").arg(at, x))
                    && refused.log.contains(QStringLiteral("nothing was changed")))
            << refused.log.toStdString();
        EXPECT_EQ(differences(before, treeOf(home.path())).toStdString(), "");
        EXPECT_EQ(differences(outside, treeOf(elsewhere.path())).toStdString(), "");
    }
}

// A link where the program keeps its own file beside the store (the lock
// of the check going on): neither locked nor waited for through, and named.
TEST_F(RestoreStoppedBackup, ALinkWhereTheChecksLockGoesIsNamedAndHoldsNoStart)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "the check's lock is a file beside an SQLite store";
    const QString lock = tdb.params().database + QStringLiteral("-vqcheck"), target = home.file(QStringLiteral("elsewhere.txt"));
    write(target, "not the program's\n");
    QFile::remove(lock);
    ASSERT_TRUE(QFile::link(target, lock));
    // A fresh mark of a check going on, the last check a day's work.
    conn().execute(QStringLiteral("update StockBalanceCheck set checking = ?, took = ?"),
                   {QDateTime::currentMSecsSinceEpoch(), qint64(24) * 3600 * 1000});
    int reads = 0;
    conn().setStatementObserver([&](const QString& sql, const QVariantList&) {
        if (sql.startsWith(QLatin1String("select writes, checking")) && ++reads > 2)
            throw std::runtime_error("the start waits for a check seen through a link");
    });
    ASSERT_TRUE(first::bootstrapDatabase());
    conn().setStatementObserver({});
    const QString notice = vqtest::withoutSiteHeirs(first::stockBalanceNotice());
    EXPECT_TRUE(notice.contains(QStringLiteral("%1 is a link (to %2)").arg(lock, target))) << notice.toStdString();
    EXPECT_TRUE(QFileInfo(lock).isSymLink());
    EXPECT_EQ(bytesOf(target), QByteArray("not the program's\n"));
}

// A journal edited by hand: whoever may write the program folder may write
// it, so the settle follows it only where it names what a restore of the
// folder writes. Each path it names that leads outside the folder (a full
// path elsewhere, "..", a link of its own or of a directory) is refused,
// naming the entry, and nothing inside or outside the folder is touched.
struct JournalCase {
    const char* name;
    const char* phase;
    // The entry's place, staged copy and kept copy, given the folder F, the
    // outside file X by way of the case and the run's date S.
    std::function<QStringList(const QString& f, const QString& x, const QString& s)> entry;
    const char* way;   // how X is named: "full", "dotdot", "link"
};

// Every entry under root, links not followed: a file by its bytes, a link by
// where it leads, a directory by its name.
QMap<QString, QByteArray> treeOf(const QString& root)
{
    QMap<QString, QByteArray> all;
    for (QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo info(it.next());
        const QString rel = QDir(root).relativeFilePath(info.filePath());
        all.insert(rel, info.isSymLink() ? "link to " + info.symLinkTarget().toLocal8Bit()
                        : info.isDir()   ? QByteArray("a directory")
                                         : bytesOf(info.filePath()));
    }
    return all;
}

TEST(RestoreJournal, APathLeadingOutOfTheFolderIsRefusedAndNothingIsTouched)
{
    const QString s = QStringLiteral("2026-01-01-000000");
    const auto placeIsK = [](const QString& f, const QString& x, const QString& s) {
        return QStringList{f + QStringLiteral("/k.txt"), x, f + QStringLiteral("/k.txt.before-restore-") + s};
    };
    const auto placeIsX = [](const QString& f, const QString& x, const QString& s) {
        return QStringList{x, f + QStringLiteral("/k.txt.restoring-") + s, f + QStringLiteral("/k.txt.before-restore-") + s};
    };
    const auto inFolder = [](const QString& f, const QString&, const QString& s) {
        return QStringList{f + QStringLiteral("/k.txt"), f + QStringLiteral("/k.txt.restoring-") + s,
                           f + QStringLiteral("/k.txt.before-restore-") + s};
    };
    const auto keptIsX = [](const QString& f, const QString& x, const QString& s) {
        return QStringList{f + QStringLiteral("/k.txt"), f + QStringLiteral("/k.txt.restoring-") + s, x};
    };
    const JournalCase cases[] = {
        // Put back, the staged copy is removed.
        {"staged copy by a full path", "staging", placeIsK, "full"},
        {"staged copy by ..", "staging", placeIsK, "dotdot"},
        {"staged copy through a linked directory", "staging", placeIsK, "link"},
        // Finished, the staged copy (whole, in the folder) is put over the place.
        {"place by a full path", "replacing", placeIsX, "full"},
        {"place by ..", "replacing", placeIsX, "dotdot"},
        {"place through a linked directory", "replacing", placeIsX, "link"},
        // Put back, the kept copy is moved over the place.
        {"kept copy by a full path", "undoing", keptIsX, "full"},
        {"kept copy by ..", "undoing", keptIsX, "dotdot"},
        {"kept copy through a linked directory", "undoing", keptIsX, "link"},
        {"kept copy a link leading out", "undoing", inFolder, "kept link"},
        // A directory it made, removed when empty.
        {"directory it made outside", "staging", inFolder, "dir"},
    };
    const QByteArray staged = "the backup's copy\n";
    for (const JournalCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString f = root.filePath(QStringLiteral("F")), out = root.filePath(QStringLiteral("OUT"));
        write(out + QStringLiteral("/x"), "outside, not the restore's\n");
        QDir().mkpath(out + QStringLiteral("/empty"));
        write(f + QStringLiteral("/k.txt"), "in the folder\n");
        write(f + QStringLiteral("/k.txt.restoring-") + s, staged);
        ASSERT_TRUE(QFile::link(out, f + QStringLiteral("/lnk")));
        const QString way = QString::fromLatin1(c.way);
        const QString x = way == QLatin1String("dotdot") ? f + QStringLiteral("/../OUT/x")
                          : way == QLatin1String("link") ? f + QStringLiteral("/lnk/x")
                                                         : out + QStringLiteral("/x");
        const QStringList e = c.entry(f, x, s);
        if (way == QLatin1String("kept link"))
            ASSERT_TRUE(QFile::link(out + QStringLiteral("/x"), e[2]));
        QJsonObject file{{QStringLiteral("dest"), e[0]},
                         {QStringLiteral("staged"), e[1]},
                         {QStringLiteral("before"), e[2]},
                         {QStringLiteral("sha"), QString::fromLatin1(QCryptographicHash::hash(staged, QCryptographicHash::Sha256).toHex())},
                         {QStringLiteral("database"), false},
                         {QStringLiteral("existed"), true},
                         {QStringLiteral("what"), QStringLiteral("key")}};
        QJsonArray dirs;
        if (way == QLatin1String("dir"))
            dirs << out + QStringLiteral("/empty");
        const QJsonObject journal{{QStringLiteral("version"), 1},
                                  {QStringLiteral("folder"), f},
                                  {QStringLiteral("backup"), root.filePath(QStringLiteral("backup"))},
                                  {QStringLiteral("begun"), QStringLiteral("2026-01-01 00:00:00")},
                                  {QStringLiteral("phase"), QLatin1String(c.phase)},
                                  {QStringLiteral("dirs"), dirs},
                                  {QStringLiteral("files"), QJsonArray{file}}};
        write(f + QStringLiteral("/restore.journal"), QJsonDocument(journal).toJson());
        const QMap<QString, QByteArray> before = treeOf(root.path());

        const Outcome settled = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), f});
        EXPECT_EQ(settled.status, 1) << settled.log.toStdString();
        EXPECT_TRUE(settled.log.contains(way == QLatin1String("dir") ? QStringLiteral("the directories it made")
                                                                     : QStringLiteral("its entry 1 (%1)").arg(e[0])))
            << settled.log.toStdString();
        EXPECT_TRUE(settled.log.contains(QStringLiteral("Nothing was changed"))) << settled.log.toStdString();
        EXPECT_EQ(differences(before, treeOf(root.path())).toStdString(), "") << settled.log.toStdString();
    }
}

// A restore that wrote outside the folder (into the folder its backup was
// taken from, or with --full-paths) is settled there only when asked so.
TEST(RestoreJournal, AFileOutsideTheFolderIsSettledOnlyWithFullPaths)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString f = root.filePath(QStringLiteral("F")), x = root.filePath(QStringLiteral("OUT/co.db"));
    const QString s = QStringLiteral("2026-01-01-000000");
    const QByteArray staged = "the backup's copy\n";
    write(x, "today's\n");
    write(x + QStringLiteral(".restoring-") + s, staged);
    const QJsonObject file{{QStringLiteral("dest"), x},
                           {QStringLiteral("staged"), x + QStringLiteral(".restoring-") + s},
                           {QStringLiteral("before"), x + QStringLiteral(".before-restore-") + s},
                           {QStringLiteral("sha"), QString::fromLatin1(QCryptographicHash::hash(staged, QCryptographicHash::Sha256).toHex())},
                           {QStringLiteral("database"), false},
                           {QStringLiteral("existed"), true},
                           {QStringLiteral("what"), QStringLiteral("company")}};
    write(f + QStringLiteral("/restore.journal"),
          QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                    {QStringLiteral("folder"), f},
                                    {QStringLiteral("phase"), QStringLiteral("replacing")},
                                    {QStringLiteral("dirs"), QJsonArray{}},
                                    {QStringLiteral("files"), QJsonArray{file}}})
              .toJson());
    const QMap<QString, QByteArray> before = treeOf(root.path());
    const Outcome refused = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), f});
    EXPECT_EQ(refused.status, 1) << refused.log.toStdString();
    EXPECT_TRUE(refused.log.contains(QStringLiteral("its entry 1 (%1): the place %1 lies outside").arg(x))
                && refused.log.contains(QStringLiteral("run scripts/restore -f %1 --full-paths").arg(f)))
        << refused.log.toStdString();
    EXPECT_EQ(differences(before, treeOf(root.path())).toStdString(), "");
    // The start and the backup send the administrator to the same command.
    const Outcome started = run(QStringLiteral(VQ_PROGRAM_PATH), {},
                                {{QStringLiteral("VQSTORE_HOME"), f},
                                 {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                                 {QStringLiteral("VQSTORE_TEST_AUTOPILOT"), QStringLiteral("quit-at-login")}});
    EXPECT_EQ(started.status, 2) << started.log.toStdString();
    EXPECT_TRUE(started.log.contains(QStringLiteral("Run scripts/restore -f %1 --full-paths:").arg(f))) << started.log.toStdString();
    const Outcome backedUp = scriptRun(QStringLiteral("backup"), {QStringLiteral("-f"), f});
    EXPECT_EQ(backedUp.status, 1) << backedUp.log.toStdString();
    EXPECT_TRUE(backedUp.log.contains(QStringLiteral("run scripts/restore -f %1 --full-paths (").arg(f))) << backedUp.log.toStdString();
    EXPECT_EQ(differences(before, treeOf(root.path())).toStdString(), "");

    const Outcome settled = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), f, QStringLiteral("--full-paths")});
    EXPECT_EQ(settled.status, 0) << settled.log.toStdString();
    EXPECT_TRUE(settled.log.contains(QStringLiteral("so it is finished"))) << settled.log.toStdString();
    EXPECT_EQ(bytesOf(x), staged);
    EXPECT_EQ(bytesOf(x + QStringLiteral(".before-restore-") + s), QByteArray("today's\n"));
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("/restore.journal")));
}

// A journal that is a link is not followed, but the command it needs is
// named at once: the start, the settle's refusal and the backup all name
// --full-paths when what it leads to names a file outside the folder, and
// that command settles it once the journal is put back as a file.
TEST(RestoreJournal, ALinkedJournalIsRefusedNamingTheCommandThatSettlesIt)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString f = root.filePath(QStringLiteral("F")), x = root.filePath(QStringLiteral("OUT/co.db"));
    const QString s = QStringLiteral("2026-01-01-000000"), held = root.filePath(QStringLiteral("elsewhere/journal"));
    const QByteArray staged = "the backup's copy\n";
    write(x, "today's\n");
    write(x + QStringLiteral(".restoring-") + s, staged);
    const QJsonObject file{{QStringLiteral("dest"), x},
                           {QStringLiteral("staged"), x + QStringLiteral(".restoring-") + s},
                           {QStringLiteral("before"), x + QStringLiteral(".before-restore-") + s},
                           {QStringLiteral("sha"), QString::fromLatin1(QCryptographicHash::hash(staged, QCryptographicHash::Sha256).toHex())},
                           {QStringLiteral("database"), false},
                           {QStringLiteral("existed"), true},
                           {QStringLiteral("what"), QStringLiteral("company")}};
    write(held, QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                          {QStringLiteral("folder"), f},
                                          {QStringLiteral("phase"), QStringLiteral("replacing")},
                                          {QStringLiteral("dirs"), QJsonArray{}},
                                          {QStringLiteral("files"), QJsonArray{file}}})
                    .toJson());
    QDir().mkpath(f);
    ASSERT_TRUE(QFile::link(held, f + QStringLiteral("/restore.journal")));
    const QString command = QStringLiteral("scripts/restore -f %1 --full-paths").arg(f);
    const QMap<QString, QByteArray> before = treeOf(root.path());

    const Outcome started = run(QStringLiteral(VQ_PROGRAM_PATH), {},
                                {{QStringLiteral("VQSTORE_HOME"), f},
                                 {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                                 {QStringLiteral("VQSTORE_TEST_AUTOPILOT"), QStringLiteral("quit-at-login")}});
    EXPECT_EQ(started.status, 2) << started.log.toStdString();
    EXPECT_TRUE(started.log.contains(QStringLiteral("Run %1:").arg(command))) << started.log.toStdString();
    const Outcome refused = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), f});
    EXPECT_EQ(refused.status, 1) << refused.log.toStdString();
    EXPECT_TRUE(refused.log.contains(QStringLiteral("it is a link (to %1)").arg(held))
                && refused.log.contains(QStringLiteral("run %1 to settle it").arg(command)))
        << refused.log.toStdString();
    const Outcome backedUp = scriptRun(QStringLiteral("backup"), {QStringLiteral("-f"), f});
    EXPECT_EQ(backedUp.status, 1) << backedUp.log.toStdString();
    EXPECT_TRUE(backedUp.log.contains(QStringLiteral("run %1 (").arg(command))) << backedUp.log.toStdString();
    EXPECT_EQ(differences(before, treeOf(root.path())).toStdString(), "");

    // Put back as a file, as the refusal asks: the command it named settles it.
    QFile::remove(f + QStringLiteral("/restore.journal"));
    write(f + QStringLiteral("/restore.journal"), bytesOf(held));
    const Outcome settled = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), f, QStringLiteral("--full-paths")});
    EXPECT_EQ(settled.status, 0) << settled.log.toStdString();
    EXPECT_TRUE(settled.log.contains(QStringLiteral("so it is finished"))) << settled.log.toStdString();
    EXPECT_EQ(bytesOf(x), staged);

    // A journal that leads to a pipe holds neither the start nor the settle.
    const QString pipe = root.filePath(QStringLiteral("elsewhere/pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, f + QStringLiteral("/restore.journal")));
    const Outcome piped = run(QStringLiteral(VQ_PROGRAM_PATH), {},
                              {{QStringLiteral("VQSTORE_HOME"), f},
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")},
                               {QStringLiteral("VQSTORE_TEST_AUTOPILOT"), QStringLiteral("quit-at-login")}});
    EXPECT_EQ(piped.status, 2) << piped.log.toStdString();
    EXPECT_TRUE(piped.log.contains(QStringLiteral("Run scripts/restore -f %1:").arg(f))) << piped.log.toStdString();
    EXPECT_EQ(scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), f}).status, 1);
    EXPECT_EQ(scriptRun(QStringLiteral("backup"), {QStringLiteral("-f"), f}).status, 1);
}

// Links planted beside a journal as a real restore writes it, and entries
// forged by hand: the settle follows no link it did not make and removes or
// replaces outside the folder only the copies its restore wrote there. Each
// is refused naming the file, with nothing changed, or settled without
// touching anything outside the folder; the store's place is never made a
// link, and the way out named is the settle, never removing the journal.
struct PlantedCase {
    const char* name;
    const char* phase;
    // Given the folder F, the outside file X and the run's date S: what is
    // planted, the entry's fields as a test of the journal sets them.
    std::function<void(const QString& f, const QString& x, const QString& s, QJsonObject& entry)> plant;
    bool fullPaths;
    const char* said;   // in the settle's words; "" for a settle that goes through
};

TEST(RestoreJournal, ALinkOrAForgedEntryIsNeverFollowedAndNothingOutsideChanges)
{
    const QString s = QStringLiteral("2026-01-01-000000");
    const QByteArray today = "the store today\n", backedUp = "the store of the backup\n";
    const auto sha = [](const QByteArray& b) {
        return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
    };
    const auto link = [](const QString& target, const QString& at) { ASSERT_TRUE(QFile::link(target, at)) << at.toStdString(); };
    const PlantedCase cases[] = {
        {"the journal's own .new a link out", "replacing",
         [&](const QString& f, const QString& x, const QString& s, QJsonObject& e) {
             // A wrong SHA-256: the settle puts back, writing the journal first.
             write(f + QStringLiteral("/vq.db.restoring-") + s, backedUp);
             e[QStringLiteral("sha")] = sha("another copy\n");
             link(x, f + QStringLiteral("/restore.journal.new"));
         },
         false, ""},
        {"a kept copy linked inside", "undoing",
         [&](const QString& f, const QString&, const QString& s, QJsonObject&) {
             link(f + QStringLiteral("/other.txt"), f + QStringLiteral("/vq.db.before-restore-") + s);
         },
         false, "the kept copy %F/vq.db.before-restore-%S is a link (to %F/other.txt)"},
        {"a kept copy linked out", "undoing",
         [&](const QString& f, const QString& x, const QString& s, QJsonObject&) {
             link(x, f + QStringLiteral("/vq.db.before-restore-") + s);
         },
         false, "the kept copy %F/vq.db.before-restore-%S leads out of %F through a link"},
        {"a staged copy linked to another database of the folder", "replacing",
         [&](const QString& f, const QString&, const QString& s, QJsonObject& e) {
             write(f + QStringLiteral("/co/c1.db"), backedUp);
             link(f + QStringLiteral("/co/c1.db"), f + QStringLiteral("/vq.db.restoring-") + s);
             e[QStringLiteral("sha")] = sha(backedUp);
         },
         false, "the staged copy %F/vq.db.restoring-%S is a link (to %F/co/c1.db)"},
        {"a staged copy linked out", "replacing",
         [&](const QString& f, const QString& x, const QString& s, QJsonObject& e) {
             link(x, f + QStringLiteral("/vq.db.restoring-") + s);
             e[QStringLiteral("sha")] = sha("outside, not the restore's\n");
         },
         false, "the staged copy %F/vq.db.restoring-%S leads out of %F through a link"},
        {"the place a link", "undoing",
         [&](const QString& f, const QString&, const QString& s, QJsonObject&) {
             QFile::remove(f + QStringLiteral("/vq.db"));
             link(f + QStringLiteral("/other.txt"), f + QStringLiteral("/vq.db"));
             write(f + QStringLiteral("/vq.db.before-restore-") + s, today);
         },
         false, "the place %F/vq.db is a link (to %F/other.txt)"},
        {"a -wal beside a kept copy linking out", "undoing",
         [&](const QString& f, const QString& x, const QString& s, QJsonObject&) {
             write(f + QStringLiteral("/vq.db.before-restore-") + s, "the store before\n");
             link(x, f + QStringLiteral("/vq.db.before-restore-") + s + QStringLiteral("-wal"));
         },
         false, "the kept copy's -wal file %F/vq.db.before-restore-%S-wal is a link (to %X)"},
        {"--full-paths with a forged entry not there before naming an outside file", "undoing",
         [&](const QString&, const QString& x, const QString& s, QJsonObject& e) {
             e[QStringLiteral("dest")] = x;
             e[QStringLiteral("staged")] = x + QStringLiteral(".restoring-") + s;
             e[QStringLiteral("before")] = x + QStringLiteral(".before-restore-") + s;
             e[QStringLiteral("existed")] = false;
         },
         true, "%X lies outside %F and is not the copy its restore wrote there"},
        {"an entry without \"existed\"", "replacing",
         [&](const QString&, const QString&, const QString&, QJsonObject& e) { e.remove(QStringLiteral("existed")); },
         false, "an entry without its \"existed\""},
    };
    for (const PlantedCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString f = root.filePath(QStringLiteral("F")), out = root.filePath(QStringLiteral("OUT"));
        const QString x = out + QStringLiteral("/x");
        write(x, "outside, not the restore's\n");
        write(f + QStringLiteral("/vq.db"), today);
        write(f + QStringLiteral("/other.txt"), "another file of the folder\n");
        QJsonObject file{{QStringLiteral("dest"), f + QStringLiteral("/vq.db")},
                         {QStringLiteral("staged"), f + QStringLiteral("/vq.db.restoring-") + s},
                         {QStringLiteral("before"), f + QStringLiteral("/vq.db.before-restore-") + s},
                         {QStringLiteral("sha"), sha(backedUp)},
                         {QStringLiteral("database"), true},
                         {QStringLiteral("existed"), true},
                         {QStringLiteral("what"), QStringLiteral("store")}};
        c.plant(f, x, s, file);
        const QJsonObject journal{{QStringLiteral("version"), 1},
                                  {QStringLiteral("folder"), f},
                                  {QStringLiteral("backup"), root.filePath(QStringLiteral("backup"))},
                                  {QStringLiteral("begun"), QStringLiteral("2026-01-01 00:00:00")},
                                  {QStringLiteral("phase"), QLatin1String(c.phase)},
                                  {QStringLiteral("dirs"), QJsonArray{}},
                                  {QStringLiteral("files"), QJsonArray{file}}};
        write(f + QStringLiteral("/restore.journal"), QJsonDocument(journal).toJson());
        const QMap<QString, QByteArray> before = treeOf(root.path()), outside = treeOf(out);

        QStringList args{QStringLiteral("-f"), f};
        if (c.fullPaths)
            args << QStringLiteral("--full-paths");
        const Outcome settled = scriptRun(QStringLiteral("restore"), args);
        const std::string log = settled.log.toStdString();
        EXPECT_FALSE(settled.log.contains(QStringLiteral("Traceback"))) << log;
        EXPECT_EQ(differences(outside, treeOf(out)).toStdString(), "") << log;
        EXPECT_FALSE(QFileInfo(f + QStringLiteral("/vq.db")).isSymLink() && QLatin1String(c.name) != QLatin1String("the place a link"))
            << log;
        const QString said = QString::fromUtf8(c.said).replace(QStringLiteral("%F"), f).replace(QStringLiteral("%S"), s).replace(QStringLiteral("%X"), x);
        // The command that settles this journal: with --full-paths where it
        // names a file outside the folder.
        const bool outsideNamed = c.fullPaths || said.contains(QStringLiteral("leads out"));
        const QString settle = QStringLiteral("scripts/restore -f %1%2").arg(f, outsideNamed ? QStringLiteral(" --full-paths") : QString());
        if (said.isEmpty()) {
            EXPECT_EQ(settled.status, 0) << log;
            EXPECT_TRUE(settled.log.contains(QStringLiteral("is as it was before that restore"))) << log;
            EXPECT_EQ(bytesOf(f + QStringLiteral("/vq.db")), today);
            EXPECT_FALSE(QFileInfo(f + QStringLiteral("/vq.db")).isSymLink());
            EXPECT_FALSE(QFileInfo(f + QStringLiteral("/restore.journal")).isSymLink() || QFileInfo::exists(f + QStringLiteral("/restore.journal")));
            continue;
        }
        EXPECT_EQ(settled.status, 1) << log;
        EXPECT_TRUE(settled.log.contains(said)) << said.toStdString() << "\n" << log;
        EXPECT_TRUE(settled.log.contains(QStringLiteral("Nothing was changed"), Qt::CaseInsensitive)) << log;
        EXPECT_TRUE(settled.log.contains(QStringLiteral("run %1 to settle it").arg(settle))) << log;
        EXPECT_FALSE(settled.log.contains(QStringLiteral("remove it"))) << log;
        EXPECT_EQ(differences(before, treeOf(root.path())).toStdString(), "") << log;
    }
}

// A journal written by hand that names files outside the folder, each with
// the SHA-256 its file has (anyone who can read a file can compute it): the
// settle is refused without --full-paths, naming that command, and with it
// loses nothing outside the folder in any phase. What it would remove or
// write over there is set aside beside itself and named; an outside
// directory the journal says it made is left.
struct ForgedCase {
    const char* name;
    const char* phase;
    const char* dest;     // by way of O (the outside folder) or L (a link in the folder to it)
    const char* staged;   // "" when the outside folder holds no such file
    const char* before;   // ""  likewise
    bool existed;
    bool database;
    const char* wal;      // a -wal file beside the place and beside the kept copy, when "wal"
    const char* sha;      // whose SHA-256 the journal gives: "dest", "staged", or "none"
    const char* dirOut;   // an empty outside directory the journal says it made, when "dir"
};

TEST(RestoreJournal, AForgedJournalLosesNothingOutsideTheFolder)
{
    const QString s = QStringLiteral("2026-01-01-000000");
    const auto sha = [](const QByteArray& b) {
        return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
    };
    const ForgedCase cases[] = {
        {"a file not there before, to be removed", "undoing", "O/x", "", "", false, false, "", "dest", ""},
        {"a staged copy to be removed", "staging", "O/x", "O/x.restoring-", "", true, false, "", "staged", ""},
        {"a staged copy behind a linked folder, the SHA-256 wrong", "replacing", "L/x", "L/x.restoring-", "", true,
         false, "", "none", ""},
        {"a file not there before behind a linked folder", "undoing", "L/x", "", "", false, false, "", "dest", ""},
        {"a kept copy to be put over the place", "undoing", "O/x", "", "O/x.before-restore-", true, false, "", "dest", ""},
        {"a staged copy to be put in place over a kept copy's WAL", "replacing", "O/x", "O/x.restoring-", "", true,
         true, "wal", "staged", ""},
        {"a staged copy to be put in place over another kept copy", "replacing", "O/x", "O/x.restoring-",
         "O/x.before-restore-", true, false, "", "staged", ""},
        {"an outside directory it made", "undoing", "O/x", "", "", true, false, "", "dest", "dir"},
    };
    for (const ForgedCase& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString top = QFileInfo(root.path()).canonicalFilePath();
        const QString f = top + QStringLiteral("/F"), out = top + QStringLiteral("/OUT");
        write(f + QStringLiteral("/other.txt"), "a file of the folder\n");
        QDir().mkpath(out);
        ASSERT_TRUE(QFile::link(out, f + QStringLiteral("/lnk")));
        const auto at = [&](const char* p) {
            QString path = QString::fromLatin1(p);
            if (path.isEmpty())
                return path;
            path = (path.startsWith(QLatin1Char('L')) ? f + QStringLiteral("/lnk") : out) + path.mid(1);
            return path.endsWith(QLatin1Char('-')) ? path + s : path;
        };
        const QString dest = at(c.dest);
        const QString staged = *c.staged ? at(c.staged) : dest + QStringLiteral(".restoring-") + s;
        const QString before = *c.before ? at(c.before) : dest + QStringLiteral(".before-restore-") + s;
        write(dest, "outside, not the restore's\n");
        if (*c.staged)
            write(staged, "the owner's file of a staged copy's name\n");
        if (*c.before)
            write(before, "the owner's file of a kept copy's name\n");
        if (*c.wal) {
            write(dest + QStringLiteral("-wal"), "the owner's WAL\n");
            write(before + QStringLiteral("-wal"), "the owner's other WAL\n");
        }
        QJsonArray dirs;
        if (*c.dirOut) {
            QDir().mkpath(out + QStringLiteral("/empty"));
            dirs << out + QStringLiteral("/empty");
        }
        const QString whose = QString::fromLatin1(c.sha);
        const QJsonObject file{{QStringLiteral("dest"), dest},
                               {QStringLiteral("staged"), staged},
                               {QStringLiteral("before"), before},
                               {QStringLiteral("sha"), whose == QLatin1String("dest")     ? sha(bytesOf(dest))
                                                       : whose == QLatin1String("staged") ? sha(bytesOf(staged))
                                                                                          : sha("no file\n")},
                               {QStringLiteral("database"), c.database},
                               {QStringLiteral("existed"), c.existed},
                               {QStringLiteral("what"), QStringLiteral("company")}};
        write(f + QStringLiteral("/restore.journal"),
              QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                        {QStringLiteral("folder"), f},
                                        {QStringLiteral("backup"), top + QStringLiteral("/backup")},
                                        {QStringLiteral("begun"), QStringLiteral("2026-01-01 00:00:00")},
                                        {QStringLiteral("phase"), QLatin1String(c.phase)},
                                        {QStringLiteral("dirs"), dirs},
                                        {QStringLiteral("files"), QJsonArray{file}}})
                  .toJson());
        const QMap<QString, QByteArray> before0 = treeOf(top), outside = treeOf(out);
        const QString command = QStringLiteral("scripts/restore -f %1 --full-paths").arg(f);

        const Outcome refused = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), f});
        EXPECT_EQ(refused.status, 1) << refused.log.toStdString();
        EXPECT_TRUE(refused.log.contains(QStringLiteral("run %1 to settle it").arg(command))) << refused.log.toStdString();
        EXPECT_EQ(differences(before0, treeOf(top)).toStdString(), "") << refused.log.toStdString();

        const Outcome settled = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), f, QStringLiteral("--full-paths")});
        const std::string log = settled.log.toStdString();
        EXPECT_EQ(settled.status, 0) << log;
        EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("/restore.journal"))) << log;
        // Each outside file's bytes are still there, in a file of their own:
        // at its name, at another of the entry's names (put in place or
        // back, kept), or where the settle says it set it aside.
        const QMap<QString, QByteArray> now = treeOf(out);
        QList<QFileInfo> named;
        for (const QString& p : {dest, staged, before})
            named << QFileInfo(p) << QFileInfo(p + QStringLiteral("-wal"));
        for (auto it = outside.cbegin(); it != outside.cend(); ++it) {
            if (now.value(it.key()) == it.value())
                continue;
            QStringList found;
            for (auto n = now.cbegin(); n != now.cend(); ++n) {
                const QString path = out + QLatin1Char('/') + n.key();
                if (n.value() == it.value() && !QFileInfo(path).isSymLink()
                    && (settled.log.contains(QStringLiteral("set aside as %1 (").arg(path)) || named.contains(QFileInfo(path))))
                    found << n.key();
            }
            EXPECT_EQ(found.size(), 1) << it.key().toStdString() << " is not where the settle says\n" << log;
        }
        EXPECT_EQ(bytesOf(f + QStringLiteral("/other.txt")), QByteArray("a file of the folder\n"));
        if (*c.dirOut)
            EXPECT_TRUE(QFileInfo(out + QStringLiteral("/empty")).isDir()) << log;
    }
}

// The rows a database holds (its WAL read too), or -1 when it cannot be read.
int rowsIn(const QString& path)
{
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "select count(*) from t", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// The settle sets an outside database aside whole: with the WAL that holds
// its committed rows, its index and its rollback journal, under one name,
// said so. A file it cannot move is named with what is wrong about it, in
// the restore's words.
TEST(RestoreJournal, ADatabaseIsSetAsideWholeAndEveryFailureIsSaidInTheRestoresWords)
{
    const QString s = QStringLiteral("2026-01-01-000000");
    const auto sha = [](const QByteArray& b) {
        return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
    };
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString top = QFileInfo(root.path()).canonicalFilePath();
    const QString f = top + QStringLiteral("/F"), g = top + QStringLiteral("/G"), out = top + QStringLiteral("/OUT");
    write(f + QStringLiteral("/other.txt"), "a file of the folder\n");
    write(g + QStringLiteral("/other.txt"), "a file of the folder\n");
    QDir().mkpath(out);
    QDir().mkpath(top + QStringLiteral("/src"));

    // ward.db: six rows committed in its WAL, none yet in the file itself.
    const QString ward = out + QStringLiteral("/ward.db");
    {
        const QString src = top + QStringLiteral("/src/w.db");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(src).constData(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, "pragma journal_mode=wal; pragma wal_autocheckpoint=0; create table t(x)", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        for (int i = 1; i <= 6; ++i)
            ASSERT_EQ(sqlite3_exec(db, QStringLiteral("insert into t values (%1)").arg(i).toLatin1().constData(), nullptr,
                                   nullptr, nullptr),
                      SQLITE_OK);
        ASSERT_TRUE(QFile::copy(src, ward));
        ASSERT_TRUE(QFile::copy(src + QStringLiteral("-wal"), ward + QStringLiteral("-wal")));
        sqlite3_close(db);
        ASSERT_TRUE(QFile::copy(ward, top + QStringLiteral("/alone.db")));
        ASSERT_EQ(rowsIn(top + QStringLiteral("/alone.db")), -1) << "the rows are not in the WAL alone";
    }
    // j.db: an index and a rollback journal beside it.
    const QString other = out + QStringLiteral("/j.db");
    write(other, "a database of the owner's\n");
    write(other + QStringLiteral("-journal"), "its rollback journal\n");
    write(other + QStringLiteral("-shm"), "its index\n");

    const auto entry = [&](const QString& dest, bool database) {
        return QJsonObject{{QStringLiteral("dest"), dest},
                           {QStringLiteral("staged"), dest + QStringLiteral(".restoring-") + s},
                           {QStringLiteral("before"), dest + QStringLiteral(".before-restore-") + s},
                           {QStringLiteral("sha"), sha(bytesOf(dest))},
                           {QStringLiteral("database"), database},
                           {QStringLiteral("existed"), false},
                           {QStringLiteral("what"), QStringLiteral("company")}};
    };
    const auto journal = [&](const QString& folder, const QJsonArray& files) {
        write(folder + QStringLiteral("/restore.journal"),
              QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                        {QStringLiteral("folder"), folder},
                                        {QStringLiteral("backup"), top + QStringLiteral("/backup")},
                                        {QStringLiteral("begun"), QStringLiteral("2026-01-01 00:00:00")},
                                        {QStringLiteral("phase"), QStringLiteral("undoing")},
                                        {QStringLiteral("dirs"), QJsonArray{}},
                                        {QStringLiteral("files"), files}})
                  .toJson());
    };
    journal(f, QJsonArray{entry(ward, true), entry(other, true)});
    const Outcome settled = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), f, QStringLiteral("--full-paths")});
    const std::string log = settled.log.toStdString();
    EXPECT_EQ(settled.status, 0) << log;
    for (const QString& db : {ward, other}) {
        SCOPED_TRACE(db.toStdString());
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("%1 lies outside %2: it is not removed but set aside as (\\S+) \\(the "
                                              "database whole, with its ([-a-z ]+) files?, set aside as ")
                                   .arg(QRegularExpression::escape(db), QRegularExpression::escape(f)))
                .match(settled.log);
        ASSERT_TRUE(m.hasMatch()) << log;
        const QString aside = m.captured(1);
        EXPECT_TRUE(aside.startsWith(db + QStringLiteral(".set-aside-by-restore-"))) << log;
        QStringList beside = QDir(out).entryList({QFileInfo(db).fileName() + QStringLiteral("*")}, QDir::Files | QDir::Hidden);
        beside.sort();
        QStringList want;
        const QStringList with = db == ward ? QStringList{QStringLiteral("-wal")}
                                            : QStringList{QStringLiteral("-shm"), QStringLiteral("-journal")};
        want << QFileInfo(aside).fileName();
        for (const QString& x : with)
            want << QFileInfo(aside).fileName() + x;
        want.sort();
        EXPECT_EQ(beside, want) << "nothing of it is left at its old name\n" << log;
        EXPECT_EQ(m.captured(2), with.join(QStringLiteral(" and ")));
        if (db == ward)
            EXPECT_EQ(rowsIn(aside), 6) << "its committed rows are read from the copy set aside";
        else
            EXPECT_EQ(bytesOf(aside + QStringLiteral("-journal")), QByteArray("its rollback journal\n"));
    }
    EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("/restore.journal"))) << log;

    // A directory where the journal has a file to remove: named, and what
    // is wrong about it, never the system's bare text.
    QDir().mkpath(g + QStringLiteral("/4"));
    journal(g, QJsonArray{entry(g + QStringLiteral("/4"), false)});
    const Outcome refused = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), g});
    EXPECT_EQ(refused.status, 1) << refused.log.toStdString();
    EXPECT_TRUE(refused.log.contains(QStringLiteral("%1/4 could not be put back (%1/4 is a directory)").arg(g)))
        << refused.log.toStdString();
    for (const char* python : {"[Errno", "Traceback", "Error:"})
        EXPECT_FALSE(refused.log.contains(QLatin1String(python))) << refused.log.toStdString();
    EXPECT_TRUE(QFileInfo(g + QStringLiteral("/4")).isDir());
    EXPECT_TRUE(QFileInfo::exists(g + QStringLiteral("/restore.journal")));
}

// Whether a database opens clean: its integrity check says "ok".
QString integrityOf(const QString& path)
{
    sqlite3* db = nullptr;
    QString said = QStringLiteral("cannot be opened");
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "pragma integrity_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            said = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else
            said = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return said;
}

// The settle's set-aside of two outside databases (one whose committed rows
// are in its WAL alone, one with a hot rollback journal) killed before each
// of its file steps, then settled again: each database is set aside whole,
// with its file beside it, under one name, and the settle that ends the
// journal names it. Whatever the journal says: one that calls them no
// databases is settled the same way.
TEST(RestoreJournal, ASetAsideStoppedAtEachOfItsStepsIsFinishedUnderOneName)
{
    const QString s = QStringLiteral("2026-01-01-000000");
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString top = QFileInfo(root.path()).canonicalFilePath();
    const QString src = top + QStringLiteral("/src");
    QDir().mkpath(src);
    const auto exec = [](sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
    {
        // w.db: six rows committed in its WAL, none yet in the file itself.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(src + QStringLiteral("/w.db")).constData(), &db), SQLITE_OK);
        ASSERT_EQ(exec(db, "pragma journal_mode=wal; pragma wal_autocheckpoint=0; create table t(x)"), SQLITE_OK);
        for (int i = 1; i <= 6; ++i)
            ASSERT_EQ(exec(db, "insert into t values (randomblob(3000))"), SQLITE_OK);
        ASSERT_TRUE(QFile::copy(src + QStringLiteral("/w.db"), src + QStringLiteral("/ward.db")));
        ASSERT_TRUE(QFile::copy(src + QStringLiteral("/w.db-wal"), src + QStringLiteral("/ward.db-wal")));
        sqlite3_close(db);
    }
    {
        // j.db: six rows committed, a transaction that rewrote them spilled
        // into the file, its rollback journal hot beside it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(src + QStringLiteral("/h.db")).constData(), &db), SQLITE_OK);
        ASSERT_EQ(exec(db, "pragma journal_mode=delete; create table t(x)"), SQLITE_OK);
        for (int i = 1; i <= 6; ++i)
            ASSERT_EQ(exec(db, "insert into t values (randomblob(3000))"), SQLITE_OK);
        ASSERT_EQ(exec(db, "pragma cache_size=2; begin; delete from t"), SQLITE_OK);
        for (int i = 1; i <= 50; ++i)
            ASSERT_EQ(exec(db, "insert into t values (randomblob(3000))"), SQLITE_OK);
        ASSERT_TRUE(QFile::copy(src + QStringLiteral("/h.db"), src + QStringLiteral("/j.db")));
        ASSERT_TRUE(QFile::copy(src + QStringLiteral("/h.db-journal"), src + QStringLiteral("/j.db-journal")));
        sqlite3_close(db);
        ASSERT_TRUE(QFile::copy(src + QStringLiteral("/j.db"), src + QStringLiteral("/alone.db")));
        ASSERT_NE(integrityOf(src + QStringLiteral("/alone.db")), QStringLiteral("ok")) << "the file alone is not whole";
    }
    const QStringList names{QStringLiteral("ward.db"), QStringLiteral("j.db")};
    const QMap<QString, QString> besideOf{{QStringLiteral("ward.db"), QStringLiteral("-wal")},
                                          {QStringLiteral("j.db"), QStringLiteral("-journal")}};
    // Point 0: not stopped (a journal that calls them no databases is
    // settled unstopped only).
    for (bool database : {true, false})
        for (int point = database ? 1 : 0;; ++point) {
            SCOPED_TRACE(QStringLiteral("\"database\": %1, killed before step %2")
                             .arg(database ? QStringLiteral("true") : QStringLiteral("false"))
                             .arg(point)
                             .toStdString());
            const QString at = top + QStringLiteral("/%1-%2").arg(int(database)).arg(point);
            const QString f = at + QStringLiteral("/F"), out = at + QStringLiteral("/OUT");
            QDir().mkpath(out);
            write(f + QStringLiteral("/other.txt"), "a file of the folder\n");
            QJsonArray files;
            for (const QString& n : names) {
                const QString dest = out + QLatin1Char('/') + n;
                ASSERT_TRUE(QFile::copy(src + QLatin1Char('/') + n, dest));
                ASSERT_TRUE(QFile::copy(src + QLatin1Char('/') + n + besideOf[n], dest + besideOf[n]));
                files << QJsonObject{{QStringLiteral("dest"), dest},
                                     {QStringLiteral("staged"), dest + QStringLiteral(".restoring-") + s},
                                     {QStringLiteral("before"), dest + QStringLiteral(".before-restore-") + s},
                                     {QStringLiteral("sha"), QString::fromLatin1(QCryptographicHash::hash(
                                                                 bytesOf(dest), QCryptographicHash::Sha256).toHex())},
                                     {QStringLiteral("database"), database},
                                     {QStringLiteral("existed"), false},
                                     {QStringLiteral("what"), QStringLiteral("company")}};
            }
            write(f + QStringLiteral("/restore.journal"),
                  QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                            {QStringLiteral("folder"), f},
                                            {QStringLiteral("backup"), top + QStringLiteral("/backup")},
                                            {QStringLiteral("begun"), QStringLiteral("2026-01-01 00:00:00")},
                                            {QStringLiteral("phase"), QStringLiteral("undoing")},
                                            {QStringLiteral("dirs"), QJsonArray{}},
                                            {QStringLiteral("files"), files}})
                      .toJson());
            const QStringList settle{QStringLiteral("-f"), f, QStringLiteral("--full-paths")};
            const Outcome stopped = scriptRun(QStringLiteral("restore"), settle,
                                              {{QStringLiteral("VQRESTORE_TEST_KILL_AT"), QString::number(point)}});
            // The settle that ends the journal says where each database is.
            Outcome last = stopped;
            if (stopped.status != 0) {
                ASSERT_EQ(stopped.status, -1) << stopped.log.toStdString();
                if (QFileInfo::exists(f + QStringLiteral("/restore.journal"))) {
                    last = scriptRun(QStringLiteral("restore"), settle);
                    ASSERT_EQ(last.status, 0) << stopped.log.toStdString() << last.log.toStdString();
                }
            }
            const std::string log = (stopped.log + QStringLiteral("\n---\n") + last.log).toStdString();
            EXPECT_FALSE(QFileInfo::exists(f + QStringLiteral("/restore.journal"))) << log;
            for (const QString& n : names) {
                SCOPED_TRACE(n.toStdString());
                QStringList asides = QDir(out).entryList({n + QStringLiteral(".set-aside-by-restore-*")}, QDir::Files);
                asides.removeIf([](const QString& a) {
                    return a.endsWith(QStringLiteral("-wal")) || a.endsWith(QStringLiteral("-journal"))
                        || a.endsWith(QStringLiteral("-shm"));
                });
                ASSERT_EQ(asides.size(), 1) << "one name: " << asides.join(QLatin1Char(' ')).toStdString() << "\n" << log;
                const QString aside = out + QLatin1Char('/') + asides.first();
                QStringList all = QDir(out).entryList({n + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
                all.sort();
                EXPECT_EQ(all, (QStringList{asides.first(), asides.first() + besideOf[n]}))
                    << "nothing of it is left at its old name\n" << log;
                EXPECT_EQ(rowsIn(aside), 6) << log;
                EXPECT_EQ(integrityOf(aside).toStdString(), "ok") << log;
                EXPECT_TRUE(last.log.contains(QStringLiteral("set aside as %1 ").arg(aside))
                            && last.log.contains(QStringLiteral("set aside as %1%2)").arg(aside, besideOf[n])))
                    << log;
            }
            if (stopped.status == 0)
                break;
        }
}

// A restore finished by its settle where the place holds another file
// than its kept copy: the WAL at the place belongs to the file written over,
// so it is never moved beside the kept copy, nor left to be read into the
// copy put in its place.
TEST(RestoreJournal, AWalGoesOnlyWithTheFileItBelongsTo)
{
    const QString s = QStringLiteral("2026-01-01-000000");
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString f = QFileInfo(root.path()).canonicalFilePath() + QStringLiteral("/F");
    const QString dest = f + QStringLiteral("/c.db"), staged = dest + QStringLiteral(".restoring-") + s,
                  before = dest + QStringLiteral(".before-restore-") + s;
    write(dest, "the file at the place\n");
    write(dest + QStringLiteral("-wal"), "the WAL of the file at the place\n");
    write(before, "the kept copy\n");
    write(staged, "the restored copy\n");
    const QJsonObject e{{QStringLiteral("dest"), dest},
                        {QStringLiteral("staged"), staged},
                        {QStringLiteral("before"), before},
                        {QStringLiteral("sha"), QString::fromLatin1(QCryptographicHash::hash(bytesOf(staged),
                                                                                             QCryptographicHash::Sha256)
                                                                        .toHex())},
                        {QStringLiteral("database"), true},
                        {QStringLiteral("existed"), true},
                        {QStringLiteral("what"), QStringLiteral("company")}};
    write(f + QStringLiteral("/restore.journal"),
          QJsonDocument(QJsonObject{{QStringLiteral("version"), 1},
                                    {QStringLiteral("folder"), f},
                                    {QStringLiteral("backup"), f + QStringLiteral("/../backup")},
                                    {QStringLiteral("begun"), QStringLiteral("2026-01-01 00:00:00")},
                                    {QStringLiteral("phase"), QStringLiteral("replacing")},
                                    {QStringLiteral("dirs"), QJsonArray{}},
                                    {QStringLiteral("files"), QJsonArray{e}}})
              .toJson());
    const Outcome settled = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), f});
    const std::string log = settled.log.toStdString();
    EXPECT_EQ(settled.status, 0) << log;
    EXPECT_EQ(bytesOf(dest), QByteArray("the restored copy\n")) << log;
    EXPECT_FALSE(QFileInfo::exists(dest + QStringLiteral("-wal"))) << "no other file's WAL beside the copy put there";
    EXPECT_FALSE(QFileInfo::exists(before + QStringLiteral("-wal"))) << "no other file's WAL beside the kept copy";
}

// A stopped restore put back by its settle, where a database it had put in
// a place of the folder that held none has files beside it: the database
// and its WAL, index and rollback journal go together. Holding only the
// restore's copy they are removed together; holding more (rows committed
// in its WAL alone, a hot rollback journal) they are set aside whole under
// one name, said so. Nothing of it is left at its name for the next
// database made there.
TEST_F(RestoreStoppedBackup, ASettleRemovesOrSetsAsideADatabaseInTheFolderWholeWithItsFiles)
{
    const QString b = home.file(QStringLiteral("co/b.db"));
    toToday();
    QFile::remove(b);
    const QMap<QString, QByteArray> without = filesOf(home.path());
    // The step after co/b.db is put in place.
    const Outcome listed = scriptRun(QStringLiteral("restore"), {backup, QStringLiteral("-f"), home.path()},
                                     {{QStringLiteral("VQRESTORE_TEST_LIST"), QStringLiteral("1")}});
    ASSERT_EQ(listed.status, 0) << listed.log.toStdString();
    int placed = 0;
    const QRegularExpression stepLine(QStringLiteral("^restore: step (\\d+): rename (\\S+)$"), QRegularExpression::MultilineOption);
    for (auto it = stepLine.globalMatch(listed.log); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(2).startsWith(b + QStringLiteral(".restoring-")))
            placed = m.captured(1).toInt();
    }
    ASSERT_GT(placed, 0) << listed.log.toStdString();

    const auto exec = [](sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); };
    struct Case {
        const char* name;
        std::function<void()> beside;   // what is done to co/b.db while the restore is stopped
        const char* with;                // the file that shows it holds more; nullptr: it holds only the copy
    };
    const Case cases[] = {
        {"an index and an empty WAL beside the copy",
         [&] {
             write(b + QStringLiteral("-shm"), "its index\n");
             write(b + QStringLiteral("-wal"), "");
         },
         nullptr},
        {"six rows committed in its WAL alone",
         [&] {
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(QFile::encodeName(b).constData(), &db), SQLITE_OK);
             ASSERT_EQ(exec(db, "pragma journal_mode=wal; pragma wal_autocheckpoint=0; create table t(x)"), SQLITE_OK);
             for (int i = 1; i <= 6; ++i)
                 ASSERT_EQ(exec(db, "insert into t values (randomblob(3000))"), SQLITE_OK);
             sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
             sqlite3_close(db);
             ASSERT_TRUE(QFileInfo(b + QStringLiteral("-wal")).size() > 0);
         },
         "-wal"},
        {"a hot rollback journal",
         [&] {
             // Six rows committed, a transaction that rewrote them spilled
             // into the file, its journal hot beside it.
             const QString h = home.file(QStringLiteral("h.db"));
             ASSERT_TRUE(QFile::copy(b, h));
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(QFile::encodeName(h).constData(), &db), SQLITE_OK);
             ASSERT_EQ(exec(db, "pragma journal_mode=delete; create table t(x)"), SQLITE_OK);
             for (int i = 1; i <= 6; ++i)
                 ASSERT_EQ(exec(db, "insert into t values (randomblob(3000))"), SQLITE_OK);
             ASSERT_EQ(exec(db, "pragma cache_size=2; begin; delete from t"), SQLITE_OK);
             for (int i = 1; i <= 50; ++i)
                 ASSERT_EQ(exec(db, "insert into t values (randomblob(3000))"), SQLITE_OK);
             QFile::remove(b);
             ASSERT_TRUE(QFile::copy(h, b));
             ASSERT_TRUE(QFile::copy(h + QStringLiteral("-journal"), b + QStringLiteral("-journal")));
             sqlite3_close(db);
             QFile::remove(h);
         },
         "-journal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        toToday();
        QFile::remove(b);
        const Outcome stopped = scriptRun(QStringLiteral("restore"), {backup, QStringLiteral("-f"), home.path()},
                                          {{QStringLiteral("VQRESTORE_TEST_KILL_AT"), QString::number(placed + 1)}});
        ASSERT_EQ(stopped.status, -1) << stopped.log.toStdString();
        ASSERT_TRUE(QFileInfo::exists(b));
        c.beside();
        // A copy cut short: the settle puts everything back.
        QStringList staged = leftOver().filter(QStringLiteral(".restoring-"));
        ASSERT_FALSE(staged.isEmpty()) << "a copy still staged after co/b.db";
        write(home.file(staged.first()), "");
        const Outcome settled = scriptRun(QStringLiteral("restore"), {QStringLiteral("-f"), home.path()});
        const std::string log = settled.log.toStdString();
        ASSERT_EQ(settled.status, 0) << log;
        EXPECT_EQ(leftOver(), QStringList()) << log;
        EXPECT_TRUE(settled.log.contains(QStringLiteral("is as it was before that restore"))) << log;
        QMap<QString, QByteArray> now = filesOf(home.path());
        QStringList asides;
        for (const QString& f : now.keys())
            if (f.startsWith(QStringLiteral("co/b.db.set-aside-by-restore-")))
                asides << f;
        if (!c.with) {
            EXPECT_EQ(asides, QStringList()) << log;
        } else {
            asides.sort();
            ASSERT_FALSE(asides.isEmpty()) << log;
            const QString aside = home.file(asides.first());
            EXPECT_TRUE(asides.contains(asides.first() + QLatin1String(c.with))) << asides.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(settled.log.contains(QStringLiteral("%1 holds more than the copy its restore wrote there").arg(b))
                        && settled.log.contains(QStringLiteral("set aside as %1 ").arg(aside))
                        && settled.log.contains(QStringLiteral("set aside as %1%2").arg(aside, QLatin1String(c.with))))
                << log;
            EXPECT_EQ(rowsIn(aside), 6) << "its committed rows are read from the copy set aside";
            EXPECT_EQ(integrityOf(aside).toStdString(), "ok");
            for (const QString& a : std::as_const(asides))
                now.remove(a);
        }
        // Nothing of it at its name: the folder as it was before the restore.
        EXPECT_EQ(differences(without, now).toStdString(), "") << log;
    }
}

INSTANTIATE_TEST_SUITE_P(KilledOrStopped, RestoreStoppedBackup,
                         ::testing::Values(Case{"Killed", "KILL", -1}, Case{"CtrlC", "INT", 130},
                                           Case{"Terminated", "TERM", 143}, Case{"HungUp", "HUP", 129}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace restore_stopped
