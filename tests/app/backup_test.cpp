// A backup of the embedded database taken while another desk saves
// documents in a loop is whole and consistent; scripts/restore puts it back,
// but never under a running program.
#include "app_fixture.h"
#include "company_file.h"
#include "road_fixture.h"

#include "admin/company/companyregister.h"
#include "common/backup.h"
#include "common/refusal.h"
#include "platform/vb/VbError.h"
#include "startup/ConnectionFile.h"
#include "platform/db/Recordset.h"

#include "RaceProcess.h"
#include "server_store.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace {

constexpr int kLines = 3;

// One document: its header and its lines in one transaction.
void saveDocument(db::Connection& c, int n)
{
    db::Transaction tx(c);
    const QString no = QStringLiteral("BK%1").arg(n, 8, 10, QLatin1Char('0'));
    c.execute(QStringLiteral("insert into StoreBill (billno, tc, gcode) values (?, 'BK', 'CS')"), {no});
    for (int l = 1; l <= kLines; ++l)
        vqtest::fixture(c)->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, qty) values (?, 'BK', 'I', ?, ?, ?)"),
                  {no, l, QStringLiteral("ITEM%1").arg(l), l});
    tx.commit();
}

struct Counts {
    long long documents = -1;
    long long lines = -1;
    QString check;
};

Counts countsIn(const QString& file)
{
    db::ConnectParams p;
    p.engine = db::Engine::Sqlite;
    p.database = file;
    db::Connection c;
    c.open(p);
    Counts r;
    r.documents = c.scalar(QStringLiteral("select count(*) from StoreBill where tc = 'BK'")).toLongLong();
    r.lines = c.scalar(QStringLiteral("select count(*) from StoreBillTr where tc = 'BK'")).toLongLong();
    r.check = c.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
    c.close();
    return r;
}

struct ScriptRun {
    int status = -1;
    QString log;
};

ScriptRun runScript(const QString& name, const QStringList& args)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VQTEXT_EXTENSION"), QStringLiteral(VQ_TEXT_EXTENSION));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(VQ_SOURCE_DIR "/scripts/") + name, args);
    ScriptRun r;
    if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit)
        r.status = p.exitCode();
    r.log = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    return r;
}

void writeText(const QString& path, const QByteArray& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

QByteArray textOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class Backup : public AppTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        if (vqtest::onPostgres())
            GTEST_SKIP() << "the server's database is backed up with pg_dump";
        AppTest::SetUp();
        writeText(home.file(QStringLiteral("VQCONN.txt")), "DBQ=" + tdb.params().database.toLocal8Bit() + ";||SQLITE||\r\n");
        writeText(home.file(QStringLiteral("vqmailkey.txt")), "mail key\n");
        QFile::setPermissions(home.file(QStringLiteral("vqmailkey.txt")), QFile::ReadOwner | QFile::WriteOwner);
    }

    // The backup folder made by the routine or by scripts/backup.
    QString backUp(const QString& how)
    {
        if (how == QLatin1String("routine"))
            return QFileInfo(common::backupDatabase().database).absolutePath();
        const ScriptRun r = runScript(QStringLiteral("backup"), {QStringLiteral("-f"), home.path()});
        EXPECT_EQ(r.status, 0) << r.log.toStdString();
        const QStringList made = QDir(home.file(QStringLiteral("backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return made.size() == 1 ? home.file(QStringLiteral("backups/") + made.first()) : QString();
    }
};

// The other desk: saves documents until the test leaves a stop file.
TEST(BackupDesk, SavesDocumentsUntilStopped)
{
    const QString stop = qEnvironmentVariable("VQ_BACKUP_STOP");
    if (stop.isEmpty())
        GTEST_SKIP() << "started by the backup test only";
    db::Connection c;
    c.open(vqtest::raceConnectParams());
    vqtest::announceReadyAndWaitForGo();
    int n = 0;
    while (!QFile::exists(stop) && n < 100000)
        saveDocument(c, ++n);
    c.close();
}

TEST_P(Backup, TakenWhileAnotherDeskSavesHoldsEveryCommittedDocumentAndRestores)
{
    // Under an open umask, the backups and a restored folder are still
    // their owner's alone.
    const vqtest::ScopedUmask readableByAll(022);
    const QString how = QString::fromLatin1(GetParam());
    const QString stop = home.file(QStringLiteral("stop"));
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("VQ_BACKUP_STOP"), stop);
    vqtest::RaceProcess desk;
    ASSERT_TRUE(desk.start(tdb.params(), home.file(QStringLiteral("go")), QStringLiteral("BackupDesk.*"), extra));
    ASSERT_TRUE(desk.go());
    // The desk is well into its loop before the backup begins.
    long long committed = 0;
    for (int i = 0; i < 2000 && committed < 50; ++i) {
        QThread::msleep(5);
        committed = conn().scalar(QStringLiteral("select count(*) from StoreBill where tc = 'BK'")).toLongLong();
    }
    ASSERT_GE(committed, 50) << desk.log();
    const QString folder = backUp(how);
    writeText(stop, "stop");
    ASSERT_TRUE(desk.finish());
    ASSERT_FALSE(folder.isEmpty());

    const QString copy = QDir(folder).filePath(QFileInfo(tdb.params().database).fileName());
    const Counts backed = countsIn(copy);
    EXPECT_EQ(backed.check, QStringLiteral("ok"));
    EXPECT_GE(backed.documents, committed);
    EXPECT_EQ(backed.lines, backed.documents * kLines);   // no document cut in half
    EXPECT_EQ(textOf(QDir(folder).filePath(QStringLiteral("vqmailkey.txt"))), "mail key\n");
    EXPECT_EQ(QFile::permissions(copy) & 0x0077, 0);
    EXPECT_EQ(vqtest::sharedEntries(home.file(QStringLiteral("backups"))), QStringList());
    const long long afterDesk = conn().scalar(QStringLiteral("select count(*) from StoreBill where tc = 'BK'")).toLongLong();
    ASSERT_GT(afterDesk, 0);

    // Later work, and a changed key file, that the restore takes back.
    vqtest::fixture(conn())->execute(QStringLiteral("delete from StoreBillTr where tc = 'BK'"));
    writeText(home.file(QStringLiteral("vqmailkey.txt")), "another key\n");

    // Never under a running program: nothing changes.
    ScriptRun r = runScript(QStringLiteral("restore"), {folder, QStringLiteral("-f"), home.path()});
    EXPECT_NE(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("in use"))) << r.log.toStdString();
    EXPECT_EQ(conn().scalar(QStringLiteral("select count(*) from StoreBillTr where tc = 'BK'")).toLongLong(), 0);

    conn().close();
    r = runScript(QStringLiteral("restore"), {folder, QStringLiteral("-f"), home.path()});
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    const Counts restored = countsIn(tdb.params().database);
    EXPECT_EQ(restored.check, QStringLiteral("ok"));
    EXPECT_EQ(restored.documents, backed.documents);
    EXPECT_EQ(restored.lines, backed.lines);
    EXPECT_EQ(textOf(home.file(QStringLiteral("vqmailkey.txt"))), "mail key\n");
    // What it replaced is kept beside it.
    const QFileInfo live(tdb.params().database);
    EXPECT_EQ(live.dir().entryList({live.fileName() + QStringLiteral(".before-restore-*")}, QDir::Files).size(), 1);
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("vqmailkey.txt.before-restore-*")}, QDir::Files).size(), 1);
    EXPECT_TRUE(vqtest::ownersAlone(tdb.params().database));

    // Into a new program folder: made the owner's alone, as all it holds.
    const QString fresh = home.file(QStringLiteral("restored/vqstore"));
    r = runScript(QStringLiteral("restore"), {folder, QStringLiteral("-f"), fresh});
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(QFileInfo::exists(fresh + QStringLiteral("/VQCONN.txt")));
    EXPECT_EQ(vqtest::sharedEntries(home.file(QStringLiteral("restored"))), QStringList());
}

// The company register and a company's database go into the backup beside
// the store's, each checked, and come back with it.
TEST_P(Backup, KeepsTheCompanyRegisterAndEachCompanyAndRestoresThem)
{
    const QString acme = home.file(QStringLiteral("acme.db"));
    {
        db::ConnectParams p;
        p.engine = db::Engine::Sqlite;
        p.database = acme;
        db::Connection c;
        c.open(p);
        c.execute(QStringLiteral("create table COMPANYINFO (name varchar(50))"));
        c.execute(QStringLiteral("insert into COMPANYINFO values ('Acme Hospital')"));
        c.close();
        company::Register reg;
        company::Entry e;
        e.name = QStringLiteral("Acme Hospital");
        e.path = acme;
        e.dsntype = QStringLiteral("SQLITE");
        reg.add(e);
        // A company on a server is a schema of its database: nothing to copy here.
        company::Entry server;
        server.name = QStringLiteral("On the server");
        server.path = QStringLiteral("acme2");
        server.dsntype = QStringLiteral("PGSQL");
        reg.add(server);
    }
    const QString folder = backUp(QString::fromLatin1(GetParam()));
    ASSERT_FALSE(folder.isEmpty());
    const QDir companies(QDir(folder).filePath(QStringLiteral("companies")));
    QStringList kept = companies.entryList(QDir::Files);
    kept.sort();
    EXPECT_EQ(kept, (QStringList{QStringLiteral("ADMIN.db"), QStringLiteral("manifest.json")}));
    EXPECT_EQ(QFile::permissions(companies.filePath(QStringLiteral("1/acme.db"))) & 0x0077, 0);

    {
        db::ConnectParams p;
        p.engine = db::Engine::Sqlite;
        p.database = acme;
        db::Connection c;
        c.open(p);
        c.execute(QStringLiteral("delete from COMPANYINFO"));
        c.close();
    }
    conn().close();
    const ScriptRun r = runScript(QStringLiteral("restore"), {folder, QStringLiteral("-f"), home.path()});
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    db::ConnectParams p;
    p.engine = db::Engine::Sqlite;
    p.database = acme;
    db::Connection c;
    c.open(p);
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from COMPANYINFO")).toInt(), 1);
    c.close();
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("acme.db.before-restore-*")}, QDir::Files).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(ByMenuAndScript, Backup, ::testing::Values("routine", "script"));

using apptest::makeCompany;

QString companyName(const QString& file)
{
    if (!QFileInfo(file).isFile())
        return QStringLiteral("(no file)");
    db::ConnectParams p;
    p.engine = db::Engine::Sqlite;
    p.database = file;
    db::Connection c;
    c.open(p);
    const QString name = c.scalar(QStringLiteral("select name from COMPANYINFO")).toString();
    c.close();
    return name;
}

// VQSTORE_HOME names another program folder while it lives.
class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const QString& folder) : m_old(qgetenv("VQSTORE_HOME"))
    {
        qputenv("VQSTORE_HOME", folder.toLocal8Bit());
    }
    ~ProgramFolderScope() { qputenv("VQSTORE_HOME", m_old); }
    ProgramFolderScope(const ProgramFolderScope&) = delete;
    ProgramFolderScope& operator=(const ProgramFolderScope&) = delete;

private:
    QByteArray m_old;
};

// A store on either engine with a company register of two companies whose
// files share one name, one in the program folder and one elsewhere, a
// company on the server, and the reader's password file.
class BackupCompanies : public AppTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        if (how() == QLatin1String("routine") && vqtest::onPostgres())
            GTEST_SKIP() << "the routine backs up the embedded database; the server's is dumped by the script";
        AppTest::SetUp();
        ASSERT_TRUE(elsewhere.isValid());
        QByteArray line = tdb.attributes().toLocal8Bit() + "||SQLITE||\r\n";
        if (vqtest::onPostgres()) {
            line = server.make(tdb.params());
            dumped = server.name;
        }
        writeText(home.file(QStringLiteral("VQCONN.txt")), line);
        writeText(home.file(QStringLiteral("vqreadpass.txt")), "reader word\n");
        QFile::setPermissions(home.file(QStringLiteral("vqreadpass.txt")), QFile::ReadOwner | QFile::WriteOwner);
        makeCompany(inFolder, QStringLiteral("Acme in the folder"));
        makeCompany(outside, QStringLiteral("Acme elsewhere"));
        company::Register reg;
        reg.add({QString(), QStringLiteral("Acme in the folder"), inFolder, QString(), QString(), QStringLiteral("SQLITE")});
        reg.add({QString(), QStringLiteral("Acme elsewhere"), outside, QString(), QString(), QStringLiteral("SQLITE")});
        reg.add({QString(), QStringLiteral("On the server"), QStringLiteral("acme2"), QString(), QString(),
                 QStringLiteral("PGSQL")});
    }
    QString how() const { return QString::fromLatin1(GetParam()); }
    void registerGone()
    {
        company::Register reg;
        reg.add({QString(), QStringLiteral("Gone Hospital"), gone, QString(), QString(), QStringLiteral("SQLITE")});
    }

    // The backup folder; problems: what the routine or the script said was not kept.
    QString backUp(QString* problems)
    {
        if (how() == QLatin1String("routine")) {
            const common::BackupResult b = common::backupDatabase();
            *problems = b.problems.join(QLatin1Char('\n'));
            return b.folder;
        }
        const ScriptRun r = runScript(QStringLiteral("backup"), {QStringLiteral("-f"), home.path()});
        *problems = r.status == 0 ? QString() : r.log;
        const QStringList made = QDir(home.file(QStringLiteral("backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return made.size() == 1 ? home.file(QStringLiteral("backups/") + made.first()) : QString();
    }
    ScriptRun restore(const QString& folder, const QString& into)
    {
        return runScript(QStringLiteral("restore"), {folder, QStringLiteral("-f"), into});
    }
    // The program's own connection to the store lets go of the file.
    void stopTheProgram()
    {
        if (!vqtest::onPostgres())
            conn().close();
    }

    ServerStore server;
    QString dumped;
    QTemporaryDir elsewhere;
    const QString inFolder = home.file(QStringLiteral("co/acme.db"));
    const QString outside = elsewhere.filePath(QStringLiteral("other/acme.db"));
    const QString gone = home.file(QStringLiteral("gone.db"));
};

// Two companies of one file name are both kept; a company whose file is
// missing is named and the rest is kept; the restore puts each back at the
// path the register names, and not while one of them is open on a desk.
TEST_P(BackupCompanies, KeepsEveryDatabaseAndPutsEachBackWhereTheRegisterNamesIt)
{
    const vqtest::ScopedUmask readableByAll(022);
    registerGone();
    QString problems;
    const QString folder = backUp(&problems);
    ASSERT_FALSE(folder.isEmpty()) << problems.toStdString();
    // The missing one is named, and the status says something was not kept.
    EXPECT_TRUE(problems.contains(QStringLiteral("Gone Hospital")) && problems.contains(gone)) << problems.toStdString();
    const QDir backup(folder);
    if (vqtest::onPostgres())
        EXPECT_TRUE(QFileInfo(backup.filePath(dumped + QStringLiteral(".dump"))).size() > 0);
    else
        EXPECT_EQ(countsIn(backup.filePath(QFileInfo(tdb.params().database).fileName())).check, QStringLiteral("ok"));
    EXPECT_TRUE(QFileInfo::exists(backup.filePath(QStringLiteral("companies/ADMIN.db"))));
    EXPECT_EQ(companyName(backup.filePath(QStringLiteral("companies/1/acme.db"))), QStringLiteral("Acme in the folder"));
    EXPECT_EQ(companyName(backup.filePath(QStringLiteral("companies/2/acme.db"))), QStringLiteral("Acme elsewhere"));
    EXPECT_EQ(textOf(backup.filePath(QStringLiteral("vqreadpass.txt"))), "reader word\n");
    EXPECT_EQ(vqtest::sharedEntries(home.file(QStringLiteral("backups"))), QStringList());

    // Later work in both companies, which the restore takes back.
    makeCompany(inFolder, QStringLiteral("changed"));
    makeCompany(outside, QStringLiteral("changed"));
    stopTheProgram();
    {
        // The company elsewhere open on another desk: refused, nothing changed.
        db::ConnectParams p;
        p.engine = db::Engine::Sqlite;
        p.database = outside;
        db::Connection desk;
        desk.open(p);
        const ScriptRun r = restore(folder, home.path());
        EXPECT_NE(r.status, 0) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains(QStringLiteral("in use")) && r.log.contains(outside)) << r.log.toStdString();
        EXPECT_EQ(companyName(inFolder), QStringLiteral("changed"));
        EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.before-restore-*")}, QDir::Files), QStringList());
        desk.close();
    }
    EXPECT_EQ(companyName(outside), QStringLiteral("changed"));

    const ScriptRun r = restore(folder, home.path());
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_EQ(companyName(inFolder), QStringLiteral("Acme in the folder"));
    EXPECT_EQ(companyName(outside), QStringLiteral("Acme elsewhere"));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("acme.db"))));   // nothing beside the program
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(r.log.contains(QStringLiteral("Gone Hospital"))) << r.log.toStdString();
    EXPECT_EQ(QFileInfo(outside).dir().entryList({QStringLiteral("acme.db.before-restore-*")}, QDir::Files).size(), 1);
    EXPECT_TRUE(vqtest::ownersAlone(inFolder));
    if (vqtest::onPostgres())
        EXPECT_TRUE(r.log.contains(QStringLiteral("pg_restore"))) << r.log.toStdString();
    else
        EXPECT_EQ(countsIn(tdb.params().database).check, QStringLiteral("ok"));
}

// Restored into another folder, the store opens the companies of that
// folder, not those of the folder it was taken from.
TEST_P(BackupCompanies, RestoredIntoAnotherFolderOpensItsOwnCompanies)
{
    QString problems;
    const QString folder = backUp(&problems);
    ASSERT_FALSE(folder.isEmpty());
    EXPECT_EQ(problems, QString());
    makeCompany(inFolder, QStringLiteral("still in the old folder"));
    QTemporaryDir machine;
    const QString fresh = machine.filePath(QStringLiteral("vqstore"));
    const ScriptRun r = restore(folder, fresh);
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_EQ(companyName(fresh + QStringLiteral("/co/acme.db")), QStringLiteral("Acme in the folder"));
    EXPECT_EQ(vqtest::sharedEntries(fresh), QStringList());

    // The program on the new folder: its register's entry opens the new folder's file.
    const ProgramFolderScope moved(fresh);
    company::Register reg;
    company::Entry chosen;
    for (db::Recordset rs = reg.list(); !rs.eof(); rs.moveNext())
        if (rs.value("NAME").toString() == QLatin1String("Acme in the folder"))
            chosen = {rs.value("CODE").toString(), rs.value("NAME").toString(), rs.value("PATH").toString(),
                      QString(), QString(), rs.value("DSNTYPE").toString()};
    EXPECT_EQ(chosen.path, QStringLiteral("co/acme.db"));
    const QString line = company::connectionLineFor(chosen);
    const db::ConnectParams p = db::ConnectParams::fromAttributes(line.section(QStringLiteral("||"), 1, 1),
                                                                  line.section(QStringLiteral("||"), 0, 0));
    EXPECT_EQ(QDir::cleanPath(p.database), QDir::cleanPath(fresh + QStringLiteral("/co/acme.db")));
}

INSTANTIATE_TEST_SUITE_P(ByMenuAndScript, BackupCompanies, ::testing::Values("routine", "script"));

// Every file under the folders, by its path, with the SHA-256 of its bytes,
// read by another process: a read here would close this process's own
// descriptors of a database and so drop the locks of a desk open in it.
QMap<QString, QString> filesUnder(const QStringList& folders)
{
    QStringList files;
    for (const QString& folder : folders)
        for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
    QProcess sum;
    sum.start(QStringLiteral("sha256sum"), QStringList{QStringLiteral("--")} + files);
    EXPECT_TRUE(sum.waitForFinished(60000) && sum.exitCode() == 0) << sum.readAllStandardError().toStdString();
    QMap<QString, QString> all;
    for (const QString& line : QString::fromLocal8Bit(sum.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        all.insert(line.mid(66), line.left(64));
    return all;
}

// A program folder as an IT person finds it: the store's own vqstore.db and
// a register of three companies, 001 in co/, 002 by a full path in another
// folder, 003 beside the program with the same file name as 001. On SQLite
// the desk runs company 001 (the connection file names co/acme.db); on
// PostgreSQL the store is on the server and the SQLite files lie beside it.
// Each database holds a row naming it.
class BackupProgramFolder : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(elsewhere.isValid());
        makeCompany(home.file(QStringLiteral("vqstore.db")), QStringLiteral("the store"));
        for (const auto& [code, file] : companies())
            makeCompany(file, QStringLiteral("company ") + code);
        company::Register reg;
        for (const auto& [code, file] : companies())
            EXPECT_EQ(reg.add({QString(), QStringLiteral("Company ") + code, file, QString(), QString(),
                               QStringLiteral("SQLITE")}),
                      code);
        if (vqtest::onPostgres()) {
            writeText(home.file(QStringLiteral("VQCONN.txt")), server.make(tdb.params()));
            return;
        }
        // The desk ran the store, then Utilities > Company Register > 001 > Run.
        first::writeConnectionFile(home.file(QStringLiteral("VQCONN.txt")), QStringLiteral("DBQ=vqstore.db;||SQLITE||"));
        company::Entry run;
        for (db::Recordset rs = reg.list(); !rs.eof(); rs.moveNext())
            if (rs.value("CODE").toString() == QLatin1String("001"))
                run = {rs.value("CODE").toString(), rs.value("NAME").toString(), rs.value("PATH").toString(),
                       QString(), QString(), rs.value("DSNTYPE").toString()};
        ASSERT_EQ(run.path, QStringLiteral("co/acme.db"));
        company::runCompany(run);
        ASSERT_TRUE(textOf(home.file(QStringLiteral("VQCONN.txt"))).contains("co/acme.db"));
    }

    QList<std::pair<QString, QString>> companies() const
    {
        return {{QStringLiteral("001"), home.file(QStringLiteral("co/acme.db"))},
                {QStringLiteral("002"), outside},
                {QStringLiteral("003"), home.file(QStringLiteral("acme.db"))}};
    }
    QString backUp()
    {
        const ScriptRun r = runScript(QStringLiteral("backup"), {QStringLiteral("-f"), home.path()});
        EXPECT_EQ(r.status, 0) << r.log.toStdString();
        const QStringList made = QDir(home.file(QStringLiteral("backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return made.size() == 1 ? home.file(QStringLiteral("backups/") + made.first()) : QString();
    }
    // The file a restored folder's register names for a code.
    static QString registered(const QString& folder, const QString& code)
    {
        const ProgramFolderScope there(folder);
        company::Register reg;
        for (db::Recordset rs = reg.list(); !rs.eof(); rs.moveNext())
            if (rs.value("CODE").toString() == code)
                return common::companyFileOf(rs.value("PATH").toString());
        return QString();
    }

    ServerStore server;
    QTemporaryDir elsewhere;
    const QString outside = elsewhere.filePath(QStringLiteral("other/acme.db"));
};

// Restored into another folder, every database of the program folder is
// back at its own path there, whichever one the connection file named, and
// the company kept by a full path is put inside the new folder, its live
// file untouched.
TEST_F(BackupProgramFolder, RestoredIntoAnotherFolderEachDatabaseIsAtItsOwnPathThere)
{
    const QString folder = backUp();
    ASSERT_FALSE(folder.isEmpty());
    makeCompany(outside, QStringLiteral("company 002, later work"));
    const QByteArray live = textOf(outside);
    QTemporaryDir machine;
    const QString fresh = machine.filePath(QStringLiteral("vqstore"));
    const ScriptRun r = runScript(QStringLiteral("restore"), {folder, QStringLiteral("-f"), fresh});
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("checked"))) << r.log.toStdString();

    EXPECT_EQ(companyName(fresh + QStringLiteral("/vqstore.db")), QStringLiteral("the store"));
    EXPECT_EQ(companyName(fresh + QStringLiteral("/co/acme.db")), QStringLiteral("company 001"));
    EXPECT_EQ(companyName(fresh + QStringLiteral("/acme.db")), QStringLiteral("company 003"));
    for (const auto& [code, file] : companies()) {
        const QString there = registered(fresh, code);
        EXPECT_TRUE(QDir::cleanPath(there).startsWith(QDir::cleanPath(fresh) + QLatin1Char('/'))) << there.toStdString();
        EXPECT_EQ(companyName(there), QStringLiteral("company ") + code) << there.toStdString();
    }
    // The company kept by its full path: inside the new folder, and said where.
    const QString moved = registered(fresh, QStringLiteral("002"));
    EXPECT_TRUE(r.log.contains(moved)) << r.log.toStdString();
    EXPECT_EQ(textOf(outside), live);
    EXPECT_EQ(QFileInfo(outside).dir().entryList(QDir::Files), QStringList{QStringLiteral("acme.db")});
    if (!vqtest::onPostgres())
        EXPECT_TRUE(textOf(fresh + QStringLiteral("/VQCONN.txt")).contains((fresh + QStringLiteral("/co/acme.db")).toLocal8Bit()));
    EXPECT_EQ(vqtest::sharedEntries(fresh), QStringList());

    // Asked for, the full path is the company's own again.
    makeCompany(outside, QStringLiteral("company 002, later work"));
    const QString second = machine.filePath(QStringLiteral("second"));
    const ScriptRun full = runScript(QStringLiteral("restore"), {folder, QStringLiteral("-f"), second, QStringLiteral("--full-paths")});
    ASSERT_EQ(full.status, 0) << full.log.toStdString();
    EXPECT_EQ(companyName(outside), QStringLiteral("company 002"));
    EXPECT_EQ(registered(second, QStringLiteral("002")), outside);
}

// The menu's backup on a desk running company 001 keeps the store's own
// database as well, and the restore puts each back at its own path.
TEST_F(BackupProgramFolder, TheMenusBackupWhileACompanyIsRunKeepsEveryDatabase)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "the menu's backup is of the embedded database";
    const std::shared_ptr<db::Connection> store = gDbConnection;
    gDbConnection = std::make_shared<db::Connection>();
    db::ConnectParams run;
    run.engine = db::Engine::Sqlite;
    run.database = home.file(QStringLiteral("co/acme.db"));
    gDbConnection->open(run);
    common::BackupResult b;
    try {
        b = common::backupDatabase();
    } catch (const common::Refusal& e) {
        ADD_FAILURE() << e.description().toStdString();
    }
    gDbConnection->close();
    gDbConnection = store;
    ASSERT_FALSE(b.folder.isEmpty());
    EXPECT_EQ(b.problems, QStringList());

    QTemporaryDir machine;
    const QString fresh = machine.filePath(QStringLiteral("vqstore"));
    const ScriptRun r = runScript(QStringLiteral("restore"), {b.folder, QStringLiteral("-f"), fresh});
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_EQ(companyName(fresh + QStringLiteral("/vqstore.db")), QStringLiteral("the store"));
    for (const auto& [code, file] : companies())
        EXPECT_EQ(companyName(registered(fresh, code)), QStringLiteral("company ") + code) << code.toStdString();
    EXPECT_EQ(companyName(fresh + QStringLiteral("/co/acme.db")), QStringLiteral("company 001"));
    EXPECT_EQ(companyName(fresh + QStringLiteral("/acme.db")), QStringLiteral("company 003"));
}

// A restore refused because a desk has a company open changes no byte of
// any file, the free databases in WAL mode included.
TEST_F(BackupProgramFolder, ARefusedRestoreLeavesEveryFileByteForByte)
{
    const QString folder = backUp();
    ASSERT_FALSE(folder.isEmpty());
    for (const auto& [code, file] : companies())
        makeCompany(file, QStringLiteral("later work"));
    db::ConnectParams p;
    p.engine = db::Engine::Sqlite;
    p.database = home.file(QStringLiteral("acme.db"));
    db::Connection desk;
    desk.open(p);
    ASSERT_EQ(desk.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    ASSERT_EQ(textOf(home.file(QStringLiteral("vqstore.db"))).mid(18, 2), QByteArray("\2\2"));   // WAL mode, free
    const QMap<QString, QString> before = filesUnder({home.path(), elsewhere.path()});

    const ScriptRun r = runScript(QStringLiteral("restore"), {folder, QStringLiteral("-f"), home.path()});
    EXPECT_NE(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("in use")) && r.log.contains(QStringLiteral("nothing was changed"))) << r.log.toStdString();
    const QMap<QString, QString> after = filesUnder({home.path(), elsewhere.path()});
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString() << " changed";
    desk.close();

    // Let go, the same restore puts every database back at its place.
    const ScriptRun again = runScript(QStringLiteral("restore"), {folder, QStringLiteral("-f"), home.path()});
    ASSERT_EQ(again.status, 0) << again.log.toStdString();
    EXPECT_EQ(companyName(home.file(QStringLiteral("vqstore.db"))), QStringLiteral("the store"));
    for (const auto& [code, file] : companies())
        EXPECT_EQ(companyName(file), QStringLiteral("company ") + code) << file.toStdString();
}

// Every file and folder under the folders, files with the SHA-256 of their
// bytes, folders with none: what a refused restore must leave as it was.
QMap<QString, QString> treeOf(const QStringList& folders)
{
    QMap<QString, QString> all = filesUnder(folders);
    for (const QString& folder : folders)
        for (QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
             it.hasNext();)
            all.insert(it.next() + QLatin1Char('/'), QString());
    return all;
}

void expectSameTree(const QMap<QString, QString>& before, const QMap<QString, QString>& after)
{
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString() << " changed";
}

// A site's program folder: the store's own database where the case puts it
// (beside the program, in data/ or at a full path in another folder), the
// register of three companies (001 in co/, 002 at a full path outside the
// folder, 003 beside the program under 001's file name), every key file.
// Each database holds a row naming it; company 001 is a whole store the
// program can start on. The desk ran the store first, then either goes on
// with it or runs company 001 (Utilities > Company Register > Run).
class BackupSite : public roadtest::Road {
protected:
    enum class StoreAt { Beside = 1, Data, FullPath, Unrecorded };

    void SetUp() override
    {
        if (vqtest::onPostgres())
            GTEST_SKIP() << "the site's databases here are SQLite files";
        Road::SetUp();
        ASSERT_TRUE(elsewhere.isValid() && storeFolder.isValid());
    }
    QString store() const
    {
        switch (storeAt) {
        case StoreAt::Data: return home.file(QStringLiteral("data/vqstore.db"));
        case StoreAt::FullPath: return storeFolder.filePath(QStringLiteral("store/vqstore.db"));
        default: return home.file(QStringLiteral("vqstore.db"));
        }
    }
    QList<std::pair<QString, QString>> companies() const
    {
        return {{QStringLiteral("001"), home.file(QStringLiteral("co/acme.db"))},
                {QStringLiteral("002"), outside},
                {QStringLiteral("003"), home.file(QStringLiteral("acme.db"))}};
    }
    // Every database of the site by what its row names.
    QMap<QString, QString> databases() const
    {
        QMap<QString, QString> all{{QStringLiteral("the store"), store()}};
        for (const auto& [code, file] : companies())
            all.insert(QStringLiteral("company ") + code, file);
        return all;
    }
    // byFullPath: the connection file names the store by its full path, as
    // the connection form writes it, else relative when it is in the folder.
    void makeSite(StoreAt at, bool runCompany, bool byFullPath = false)
    {
        storeAt = at;
        makeCompany(store(), QStringLiteral("the store"));
        // Company 001 a whole store, for the program to start on.
        QDir().mkpath(home.file(QStringLiteral("co")));
        conn().execute(QStringLiteral("VACUUM INTO ?"), {home.file(QStringLiteral("co/acme.db"))});
        for (const auto& [code, file] : companies())
            makeCompany(file, QStringLiteral("company ") + code);
        {
            company::Register reg;
            for (const auto& [code, file] : companies())
                ASSERT_EQ(reg.add({QString(), QStringLiteral("Company ") + code, file, QString(), QString(),
                                   QStringLiteral("SQLITE")}),
                          code);
        }
        for (const char* key : {"vqdbpass.txt", "vqreadpass.txt", "vqconsolepass.txt", "vqmailkey.txt", "vqadminkey.txt"}) {
            writeText(home.file(QString::fromLatin1(key)), QByteArray(key) + " word\n");
            QFile::setPermissions(home.file(QString::fromLatin1(key)), QFile::ReadOwner | QFile::WriteOwner);
        }
        const QString named = byFullPath ? store() : common::companyRegisterPath(store());
        first::writeConnectionFile(home.file(QStringLiteral("VQCONN.txt")), QStringLiteral("DBQ=%1;||SQLITE||").arg(named));
        if (!runCompany)
            return;
        company::Register reg;
        for (db::Recordset rs = reg.list(); !rs.eof(); rs.moveNext())
            if (rs.value("CODE").toString() == QLatin1String("001"))
                company::runCompany({rs.value("CODE").toString(), rs.value("NAME").toString(), rs.value("PATH").toString(),
                                     QString(), QString(), rs.value("DSNTYPE").toString()});
        ASSERT_EQ(textOf(home.file(QStringLiteral("VQCONN.txt"))), QByteArray("DBQ=co/acme.db;||SQLITE||\r\n"));
        if (at == StoreAt::Unrecorded)
            reg.connection().execute(QStringLiteral("drop table STOREDB"));
    }
    // scripts/backup (the given one: an earlier release's) of the folder.
    QString backUp(ScriptRun* run, const QString& script = QString(), const QStringList& more = {})
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VQTEXT_EXTENSION"), QStringLiteral(VQ_TEXT_EXTENSION));
        p.setProcessEnvironment(env);
        p.start(script.isEmpty() ? QStringLiteral(VQ_SOURCE_DIR "/scripts/backup") : script,
                QStringList{QStringLiteral("-f"), home.path()} + more);
        if (p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit)
            run->status = p.exitCode();
        run->log = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
        const QStringList made = QDir(home.file(QStringLiteral("backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return made.size() == 1 ? home.file(QStringLiteral("backups/") + made.first()) : QString();
    }
    // An earlier release's backup script and what it sources, beside each other.
    QString previousScript(const char* release)
    {
        const QString dir = machine.filePath(QStringLiteral("previous/scripts"));
        QDir().mkpath(dir);
        for (const char* name : {"backup", "folder.sh"}) {
            QProcess git;
            git.start(QStringLiteral("git"), {QStringLiteral("-C"), QStringLiteral(VQ_SOURCE_DIR), QStringLiteral("show"),
                                              QStringLiteral("%1:scripts/%2").arg(QLatin1String(release), QLatin1String(name))});
            if (!git.waitForFinished(30000) || git.exitCode() != 0)
                return QString();
            writeText(dir + QLatin1Char('/') + QLatin1String(name), git.readAllStandardOutput());
        }
        QFile::setPermissions(dir + QStringLiteral("/backup"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return dir + QStringLiteral("/backup");
    }
    ScriptRun restore(const QString& folder, const QString& into)
    {
        return runScript(QStringLiteral("restore"), {folder, QStringLiteral("-f"), into});
    }
    // Later work in every database, which a restore takes back.
    void laterWork()
    {
        const QMap<QString, QString> all = databases();
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            makeCompany(it.value(), it.key() + QStringLiteral(", later work"));
    }
    // The file a restored folder's register names for a code.
    static QString registered(const QString& folder, const QString& code)
    {
        const ProgramFolderScope there(folder);
        company::Register reg;
        for (db::Recordset rs = reg.list(); !rs.eof(); rs.moveNext())
            if (rs.value("CODE").toString() == code)
                return common::companyFileOf(rs.value("PATH").toString());
        return QString();
    }
    QStringList allFolders(const QString& target) const
    {
        QStringList all{target, elsewhere.path(), storeFolder.path()};
        if (target != home.path())
            all << home.path();
        return all;
    }

    StoreAt storeAt = StoreAt::Beside;
    QTemporaryDir elsewhere;
    QTemporaryDir storeFolder;
    QTemporaryDir machine;
    const QString outside = elsewhere.filePath(QStringLiteral("other/acme.db"));
};

// A copy changed after the backup.
struct Tampered {
    const char* name;
    bool intoAnotherFolder;
    // Changes the backup; returns the file the refusal must name.
    QString (*change)(const QString& backup);
    const char* says;
};

// Bytes of one row of a copy changed in place: the copy stays a whole
// database, but not the one the backup holds.
QString changeBytes(const QString& file, const QByteArray& from, const QByteArray& to)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadWrite))
        return QString();
    QByteArray bytes = f.readAll();
    const qsizetype at = bytes.indexOf(from);
    if (at < 0)
        return QString();
    bytes.replace(at, from.size(), to);
    f.seek(0);
    f.write(bytes);
    return file;
}

QString companyOf(const QString& backup, const QString& code)
{
    QFile f(backup + QStringLiteral("/companies/manifest.json"));
    f.open(QIODevice::ReadOnly);
    for (const QJsonValue& e : QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("companies")).toArray())
        if (e.toObject().value(QStringLiteral("code")).toString() == code)
            return backup + QStringLiteral("/companies/") + e.toObject().value(QStringLiteral("file")).toString();
    return QString();
}

void sqlOn(const QString& file, const QString& sql)
{
    db::ConnectParams p;
    p.engine = db::Engine::Sqlite;
    p.database = file;
    db::Connection c;
    c.open(p);
    c.execute(sql);
    c.close();
}

const Tampered kTampered[] = {
    {"ACompanysRow", false,
     [](const QString& b) { return changeBytes(companyOf(b, QStringLiteral("002")), "company 002", "company 00X"); },
     "changed after the backup"},
    {"ACellOfACompany", true,
     [](const QString& b) {
         const QString file = companyOf(b, QStringLiteral("003"));
         sqlOn(file, QStringLiteral("update COMPANYINFO set name = 'company 001'"));
         return file;
     },
     "changed after the backup"},
    {"TheStore", false, [](const QString& b) { return changeBytes(b + QStringLiteral("/vqstore.db"), "the store", "THE STORE"); },
     "changed after the backup"},
    {"TheRegistersName", true,
     [](const QString& b) {
         sqlOn(b + QStringLiteral("/companies/ADMIN.db"), QStringLiteral("update COMPANYS set NAME = 'Company 003' where CODE = '001'"));
         return b + QStringLiteral("/companies/ADMIN.db");
     },
     "changed after the backup"},
    // The register's paths of 001 and 003 swapped, its checksum in the
    // manifest made to match: only each code's file tells.
    {"TheRegistersPaths", false,
     [](const QString& b) {
         const QString reg = b + QStringLiteral("/companies/ADMIN.db");
         sqlOn(reg, QStringLiteral("update COMPANYS set PATH = case CODE when '001' then 'acme.db' else 'co/acme.db' end "
                                   "where CODE in ('001', '003')"));
         QFile f(b + QStringLiteral("/companies/manifest.json"));
         f.open(QIODevice::ReadOnly);
         QJsonObject m = QJsonDocument::fromJson(f.readAll()).object();
         f.close();
         QFile r(reg);
         r.open(QIODevice::ReadOnly);
         m.insert(QStringLiteral("register_sha256"),
                  QString::fromLatin1(QCryptographicHash::hash(r.readAll(), QCryptographicHash::Sha256).toHex()));
         f.open(QIODevice::WriteOnly | QIODevice::Truncate);
         f.write(QJsonDocument(m).toJson());
         return QStringLiteral("001");
     },
     "does not name the file that holds its copy"},
};

class BackupTampered : public BackupSite, public ::testing::WithParamInterface<Tampered> {};

// A backup with one copy changed after it was taken is refused whole, with
// status 1 and the file named, and no byte of the folder restored into (the
// program folder, or another folder with files of its own) changes.
TEST_P(BackupTampered, IsRefusedAndNothingInTheFolderChanges)
{
    makeSite(StoreAt::Data, true);
    ScriptRun b;
    const QString backup = backUp(&b);
    ASSERT_EQ(b.status, 0) << b.log.toStdString();
    laterWork();
    const QString target = GetParam().intoAnotherFolder ? machine.filePath(QStringLiteral("vqstore")) : home.path();
    if (GetParam().intoAnotherFolder) {
        QDir().mkpath(target + QStringLiteral("/co"));
        writeText(target + QStringLiteral("/co/acme.db"), "what the folder had\n");
        writeText(target + QStringLiteral("/note.txt"), "the folder's own\n");
    }
    const QString named = GetParam().change(backup);
    ASSERT_FALSE(named.isEmpty());
    const QMap<QString, QString> before = treeOf(allFolders(target));

    const ScriptRun r = restore(backup, target);
    EXPECT_EQ(r.status, 1) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(named) && r.log.contains(QString::fromLatin1(GetParam().says))
                && r.log.contains(QStringLiteral("nothing was changed")))
        << r.log.toStdString();
    expectSameTree(before, treeOf(allFolders(target)));
}

INSTANTIATE_TEST_SUITE_P(ACopyChangedAfterTheBackup, BackupTampered, ::testing::ValuesIn(kTampered),
                         [](const auto& info) { return std::string(info.param.name); });

// A write that fails half-way (here a folder stands where company 003's file
// goes, so that only putting it in place fails, after the register, the
// store and company 001 are replaced): each is put back and the restore says
// so, every byte as before.
TEST_F(BackupSite, AWriteThatFailsHalfWayPutsBackWhatItReplaced)
{
    makeSite(StoreAt::Data, true);
    ScriptRun b;
    const QString backup = backUp(&b);
    ASSERT_EQ(b.status, 0) << b.log.toStdString();
    laterWork();
    ASSERT_TRUE(QFile::remove(home.file(QStringLiteral("acme.db"))));
    QDir().mkpath(home.file(QStringLiteral("acme.db")));
    writeText(home.file(QStringLiteral("acme.db/kept.txt")), "in the way\n");
    const QMap<QString, QString> before = treeOf(allFolders(home.path()));

    const ScriptRun r = restore(backup, home.path());
    EXPECT_EQ(r.status, 1) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(home.file(QStringLiteral("acme.db"))) && r.log.contains(QStringLiteral("what was replaced is put back")))
        << r.log.toStdString();
    expectSameTree(before, treeOf(allFolders(home.path())));
}

// The store kept while company 001 runs, by the script and by the menu.
struct StoreKept {
    const char* name;
    int at;          // BackupSite::StoreAt
    bool byMenu;
};

class BackupStoreWhileACompanyRuns : public BackupSite, public ::testing::WithParamInterface<StoreKept> {
protected:
    // Utilities > Backup of the Database by keys, on the desk that started on
    // company 001 as the connection file names it; the message it shows.
    QString backUpByMenu()
    {
        auto company = std::make_shared<db::Connection>();
        db::ConnectParams p;
        p.engine = db::Engine::Sqlite;
        p.database = home.file(QStringLiteral("co/acme.db"));
        company->open(p);
        gDbConnection = company;
        openFirstStore();
        script().clearRecords();
        command({QStringLiteral("Utilities"), QStringLiteral("Backup of the Database")});
        const QStringList shown = messages();
        return shown.isEmpty() ? QString() : shown.last();
    }
};

TEST_P(BackupStoreWhileACompanyRuns, KeepsTheStoreWhereverItLivesOrSaysItIsNotComplete)
{
    const StoreAt at = StoreAt(GetParam().at);
    makeSite(at, true);
    ScriptRun b;
    QString backup;
    if (GetParam().byMenu) {
        b.log = backUpByMenu();
        const QStringList made = QDir(home.file(QStringLiteral("backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        backup = made.size() == 1 ? home.file(QStringLiteral("backups/") + made.first()) : QString();
        b.status = b.log.contains(QStringLiteral("checked and complete")) ? 0 : 1;
        if (at == StoreAt::Unrecorded)
            EXPECT_EQ(script().lastMessage().icon, ui::MsgIcon::Exclamation);
        gDbConnection->close();
    } else {
        // The nightly job's line.
        backup = backUp(&b, QString(), {QStringLiteral("--prune")});
    }
    ASSERT_FALSE(backup.isEmpty()) << b.log.toStdString();
    // The company's file is never named as the store's.
    EXPECT_FALSE(b.log.contains(QStringLiteral("the store's database ") + home.file(QStringLiteral("co/acme.db"))))
        << b.log.toStdString();
    EXPECT_EQ(companyName(companyOf(backup, QStringLiteral("001"))), QStringLiteral("company 001"));
    if (at == StoreAt::Unrecorded) {
        // Nothing records where the store is (a company Run by an earlier
        // release): not complete, and said what is kept, what is not, and
        // the step that mends it.
        EXPECT_EQ(b.status, 1) << b.log.toStdString();
        for (const char* says :
             {"no database was kept as the store's own", "records no path of the store's own database",
              "kept as themselves, not as the store's: vqstore.db from beside the program as companies/4/vqstore.db",
              "to mend it, once: make VQCONN.txt name the store's own database, start VQ Store on it, then Run the "
              "company 001 (Company 001) again (Utilities > Company Register > Run)"})
            EXPECT_TRUE(b.log.contains(QString::fromLatin1(says), Qt::CaseInsensitive)) << says << "\n" << b.log.toStdString();
        EXPECT_FALSE(b.log.contains(QStringLiteral("the store's database was not kept"))) << b.log.toStdString();
        EXPECT_FALSE(b.log.contains(QStringLiteral("checked and complete"))) << b.log.toStdString();
        if (!GetParam().byMenu)
            EXPECT_TRUE(b.log.contains(QStringLiteral("no backups were pruned"))) << b.log.toStdString();
        EXPECT_EQ(companyName(backup + QStringLiteral("/companies/4/vqstore.db")), QStringLiteral("the store"));
        EXPECT_FALSE(QFileInfo::exists(backup + QStringLiteral("/acme.db")));
        return;
    }
    EXPECT_EQ(b.status, 0) << b.log.toStdString();
    EXPECT_EQ(companyName(backup + QStringLiteral("/vqstore.db")), QStringLiteral("the store"));
    EXPECT_TRUE(b.log.contains(backup + QStringLiteral("/vqstore.db")) || b.log.contains(store())) << b.log.toStdString();

    // Restored into another folder: each database at its place there.
    laterWork();
    const QString fresh = machine.filePath(QStringLiteral("vqstore"));
    const ScriptRun r = restore(backup, fresh);
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    // A store by a full path outside the folder goes beside the program there.
    const QString storeThere = at == StoreAt::Data ? fresh + QStringLiteral("/data/vqstore.db")
                                                   : fresh + QStringLiteral("/vqstore.db");
    EXPECT_EQ(r.log.contains(store()), at == StoreAt::FullPath) << r.log.toStdString();
    EXPECT_EQ(companyName(storeThere), QStringLiteral("the store")) << r.log.toStdString();
    for (const auto& [code, file] : companies())
        EXPECT_EQ(companyName(registered(fresh, code)), QStringLiteral("company ") + code) << code.toStdString();
    EXPECT_EQ(textOf(fresh + QStringLiteral("/VQCONN.txt")), ("DBQ=" + fresh + "/co/acme.db;||SQLITE||\r\n").toLocal8Bit());
    // The restored register knows the store's place there.
    {
        const ProgramFolderScope there(fresh);
        company::Register reg;
        EXPECT_EQ(common::companyFileOf(reg.storePath()), storeThere);
    }
    EXPECT_EQ(companyName(store()), QStringLiteral("the store, later work"));
}

INSTANTIATE_TEST_SUITE_P(
    StoreInASubFolderOrAtAFullPath, BackupStoreWhileACompanyRuns,
    ::testing::Values(StoreKept{"InDataByScript", 2, false}, StoreKept{"AtAFullPathByScript", 3, false},
                      StoreKept{"InDataByMenu", 2, true}, StoreKept{"AtAFullPathByMenu", 3, true},
                      StoreKept{"NotRecordedByScript", 4, false}, StoreKept{"NotRecordedByMenu", 4, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A backup taken by an earlier release's script (from the history: the
// last two releases), restored by this one.
struct EarlierBackup {
    const char* name;
    const char* release;
    int at;                 // BackupSite::StoreAt
    bool companyRan;
    bool intoAnotherFolder;
    bool withoutItsConnectionFile;
};

class BackupOfThePreviousRelease : public BackupSite, public ::testing::WithParamInterface<EarlierBackup> {};

// Every copy goes back where it came from; what the backup lacks (the store,
// when that release kept the company run in its place) is named and left as
// it is; where the restore cannot tell which database a copy is, it refuses
// and changes nothing.
TEST_P(BackupOfThePreviousRelease, EachCopyGoesBackWhereItCameFromOrItIsRefused)
{
    const EarlierBackup c = GetParam();
    const StoreAt at = StoreAt(c.at);
    makeSite(at, c.companyRan);
    const QString script = previousScript(c.release);
    if (script.isEmpty())
        GTEST_SKIP() << "the release " << c.release << " is not in this clone's history";
    ScriptRun b;
    const QString backup = backUp(&b, script);
    ASSERT_EQ(b.status, 0) << b.log.toStdString();
    if (c.withoutItsConnectionFile)
        ASSERT_TRUE(QFile::remove(backup + QStringLiteral("/VQCONN.txt")));
    laterWork();
    const QString target = c.intoAnotherFolder ? machine.filePath(QStringLiteral("vqstore")) : home.path();
    const QMap<QString, QString> before = treeOf(allFolders(target));

    const ScriptRun r = restore(backup, target);
    if (c.withoutItsConnectionFile) {
        EXPECT_EQ(r.status, 1) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains(QStringLiteral("cannot be told")) && r.log.contains(QStringLiteral("nothing was changed")))
            << r.log.toStdString();
        expectSameTree(before, treeOf(allFolders(target)));
        return;
    }
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    for (const auto& [code, file] : companies()) {
        const QString there = registered(target, code);
        EXPECT_EQ(companyName(there), QStringLiteral("company ") + code) << code.toStdString() << " " << r.log.toStdString();
        // A backup that does not name its folder puts a full path outside
        // the folder inside it, and says where (--full-paths puts it back).
        const bool namesItsFolder = QLatin1String(c.release) != QLatin1String("fe18b523");
        if (!c.intoAnotherFolder && (namesItsFolder || file != outside))
            EXPECT_EQ(there, file);
        else if (file == outside)
            EXPECT_TRUE(there.startsWith(target + QStringLiteral("/outside/")) && r.log.contains(there)) << r.log.toStdString();
    }
    if (c.intoAnotherFolder || QLatin1String(c.release) == QLatin1String("fe18b523"))
        EXPECT_EQ(companyName(outside), QStringLiteral("company 002, later work"));
    // No database holds another's rows: every other file is its own or absent.
    const QString storeHere = c.intoAnotherFolder
                                  ? (at == StoreAt::Data ? target + QStringLiteral("/data/vqstore.db")
                                                         : target + QStringLiteral("/vqstore.db"))
                                  : store();
    if (c.companyRan && at == StoreAt::Data) {
        // That release left the store out: named, and left as it is.
        EXPECT_TRUE(r.log.contains(QStringLiteral("holds no copy of the store's own database"))) << r.log.toStdString();
        EXPECT_EQ(companyName(storeHere), c.intoAnotherFolder ? QStringLiteral("(no file)") : QStringLiteral("the store, later work"));
        EXPECT_EQ(companyName(target + QStringLiteral("/vqstore.db")), QStringLiteral("(no file)"));
        EXPECT_FALSE(r.log.contains(QStringLiteral("is the database of"))) << r.log.toStdString();
    } else {
        EXPECT_EQ(companyName(storeHere), QStringLiteral("the store")) << r.log.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    RestoredByThisRelease, BackupOfThePreviousRelease,
    ::testing::Values(EarlierBackup{"StoreRunIntoItsFolder", "8ba3cb31", 1, false, false, false},
                      EarlierBackup{"StoreRunInDataIntoAnotherFolder", "8ba3cb31", 2, false, true, false},
                      EarlierBackup{"CompanyRunStoreInDataIntoItsFolder", "8ba3cb31", 2, true, false, false},
                      EarlierBackup{"CompanyRunStoreInDataIntoAnotherFolder", "8ba3cb31", 2, true, true, false},
                      EarlierBackup{"CompanyRunStoreBesideIntoAnotherFolder", "8ba3cb31", 1, true, true, false},
                      EarlierBackup{"CompanyRunWithoutItsConnectionFile", "8ba3cb31", 2, true, false, true},
                      EarlierBackup{"OlderStoreRunInDataIntoAnotherFolder", "fe18b523", 2, false, true, false},
                      EarlierBackup{"OlderCompanyRunIntoItsFolder", "fe18b523", 2, true, false, false},
                      EarlierBackup{"OlderCompanyRunIntoAnotherFolder", "fe18b523", 2, true, true, false},
                      EarlierBackup{"OlderCompanyRunWithoutItsConnectionFile", "fe18b523", 2, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Every release's backup, of the store run or of company 001 run, restored
// in place or into another folder, the store named in the connection file
// by a relative path or by its full path, beside the program or in data/.
enum class Release { Fe18b523, Ba3cb31, This };
// ItsFolderNowOnACompany: Run switched the folder to company 001 after the
// backup; AFolderOnAServer: the folder's connection file names a server.
enum class Into { ItsFolder, AnotherFolder, ItsFolderNowOnACompany, AFolderOnAServer };

struct RestoreCase {
    Release release;
    bool companyRan;
    int at;   // BackupSite::StoreAt: Beside or Data
    bool byFullPath;
    Into into;
};

std::string restoreCaseName(const ::testing::TestParamInfo<RestoreCase>& info)
{
    const RestoreCase& c = info.param;
    std::string n = c.release == Release::Fe18b523 ? "Fe18b523" : c.release == Release::Ba3cb31 ? "Ba3cb31" : "ThisRelease";
    n += c.companyRan ? "CompanyRun" : "StoreRun";
    n += c.at == 2 ? "InData" : "Beside";
    n += c.byFullPath ? "ByFullPath" : "Relative";
    n += c.into == Into::ItsFolder                ? "IntoItsFolder"
         : c.into == Into::AnotherFolder          ? "IntoAnotherFolder"
         : c.into == Into::ItsFolderNowOnACompany ? "IntoItsFolderNowOnACompany"
                                                  : "IntoAFolderOnAServer";
    return n;
}

void PrintTo(const RestoreCase& c, std::ostream* os)
{
    *os << restoreCaseName({c, 0});
}

std::vector<RestoreCase> restoreCases()
{
    std::vector<RestoreCase> all;
    for (Release r : {Release::Fe18b523, Release::Ba3cb31, Release::This})
        for (bool ran : {false, true})
            for (int at : {1, 2})
                for (bool full : {false, true})
                    for (Into into : {Into::ItsFolder, Into::AnotherFolder})
                        all.push_back({r, ran, at, full, into});
    // The connection file names another database than the backup's did: it
    // is made to name the restored store; where it names a server, the
    // restored store would not be what the program opens.
    for (Release r : {Release::Fe18b523, Release::Ba3cb31, Release::This})
        for (Into into : {Into::ItsFolderNowOnACompany, Into::AFolderOnAServer})
            all.push_back({r, false, 1, true, into});
    return all;
}

class BackupRestoredByThisRelease : public BackupSite, public ::testing::WithParamInterface<RestoreCase> {};

TEST_P(BackupRestoredByThisRelease, PutsEveryCopyBackWhereItCameFromOrChangesNothing)
{
    const RestoreCase c = GetParam();
    const StoreAt at = StoreAt(c.at);
    makeSite(at, c.companyRan, c.byFullPath);
    QString script;
    if (c.release != Release::This) {
        script = previousScript(c.release == Release::Fe18b523 ? "fe18b523" : "8ba3cb31");
        if (script.isEmpty())
            GTEST_SKIP() << "the earlier release is not in this clone's history";
    }
    ScriptRun b;
    const QString backup = backUp(&b, script);
    ASSERT_EQ(b.status, 0) << b.log.toStdString();
    laterWork();
    const bool inPlace = c.into == Into::ItsFolder || c.into == Into::ItsFolderNowOnACompany;
    const QString target = inPlace ? home.path() : machine.filePath(QStringLiteral("vqstore"));
    const QByteArray running = "DBQ=co/acme.db;||SQLITE||\r\n";
    if (c.into == Into::ItsFolderNowOnACompany)
        writeText(target + QStringLiteral("/VQCONN.txt"), running);
    if (c.into == Into::AFolderOnAServer) {
        QDir().mkpath(target);
        writeText(target + QStringLiteral("/VQCONN.txt"), "server=127.0.0.1;port=5432;Database=vqstore;||PGSQL||\r\n");
    }
    const QMap<QString, QString> before = treeOf(allFolders(target));

    const ScriptRun r = restore(backup, target);
    if (c.into == Into::AFolderOnAServer) {
        EXPECT_EQ(r.status, 1) << r.log.toStdString();
        EXPECT_TRUE(r.log.contains(target + QStringLiteral("/VQCONN.txt")) && r.log.contains(QStringLiteral("PGSQL"))
                    && r.log.contains(QStringLiteral("nothing was changed")))
            << r.log.toStdString();
        expectSameTree(before, treeOf(allFolders(target)));
        return;
    }
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("checked"))) << r.log.toStdString();
    // The store's place: its own path in place, the same place in the other folder.
    const QString storeHere = inPlace ? store()
                                      : target + (at == StoreAt::Data ? QStringLiteral("/data/vqstore.db")
                                                                        : QStringLiteral("/vqstore.db"));
    EXPECT_FALSE(r.log.contains(store() + QStringLiteral(" lies outside"))) << r.log.toStdString();
    // The earlier releases kept the company run in the store's place and the
    // store only when it lay beside the program (8ba3cb31) or not at all.
    const bool storeKept = !c.companyRan || c.release == Release::This
                           || (c.release == Release::Ba3cb31 && at == StoreAt::Beside);
    if (storeKept)
        EXPECT_EQ(companyName(storeHere), QStringLiteral("the store")) << r.log.toStdString();
    else
        EXPECT_EQ(companyName(storeHere), inPlace ? QStringLiteral("the store, later work") : QStringLiteral("(no file)"))
            << r.log.toStdString();
    for (const auto& [code, file] : companies()) {
        const QString there = registered(target, code);
        EXPECT_EQ(companyName(there), QStringLiteral("company ") + code) << code.toStdString() << " " << r.log.toStdString();
        if (file != outside)
            EXPECT_EQ(there, inPlace ? file : target + file.mid(home.path().size())) << r.log.toStdString();
        else if (inPlace && c.release != Release::Fe18b523)
            EXPECT_EQ(there, file);
        else   // said where, the live file left as it is
            EXPECT_TRUE(there.startsWith(target + QStringLiteral("/outside/")) && r.log.contains(there)) << r.log.toStdString();
    }
    // The connection file names the restored copy of the database it named,
    // and the register the store's place.
    const QString connected = c.companyRan ? target + QStringLiteral("/co/acme.db") : storeHere;
    {
        const ProgramFolderScope there(target);
        const first::ConnectionFileFields now = first::readConnectionFile();
        EXPECT_EQ(common::companyFileOf(db::ConnectParams::fromAttributes(now.kind, now.connection).database), connected)
            << textOf(target + QStringLiteral("/VQCONN.txt")).toStdString() << r.log.toStdString();
        company::Register reg;
        EXPECT_EQ(common::companyFileOf(reg.storePath()), storeHere) << r.log.toStdString();
    }
    // The connection file it replaced is kept beside it, and said.
    if (c.into == Into::ItsFolderNowOnACompany) {
        const QStringList kept = QDir(target).entryList({QStringLiteral("VQCONN.txt.before-restore-*")}, QDir::Files);
        ASSERT_EQ(kept.size(), 1) << r.log.toStdString();
        EXPECT_EQ(textOf(target + QLatin1Char('/') + kept.first()), running);
        EXPECT_TRUE(r.log.contains(QStringLiteral("now names ") + storeHere)) << r.log.toStdString();
    }
    // Nothing is left half-written.
    QDirIterator it(target, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        EXPECT_FALSE(it.next().contains(QStringLiteral(".restoring-"))) << it.filePath().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryRelease, BackupRestoredByThisRelease, ::testing::ValuesIn(restoreCases()), restoreCaseName);

// --prune keeps, of the backups it made, the newest of each of the last 7
// days and of each of the last 12 months; nothing it did not make (a backup
// taken by hand, the one before an upgrade) is removed.
TEST(BackupPrune, KeepsSevenDaysAndTwelveMonthsOfItsOwnAndEveryBackupTakenByHand)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "the backup folders are the same on both engines";
    vqtest::TempHome home;
    vqtest::TestDatabase tdb;
    tdb.connect()->execute(QStringLiteral("create table t (a int)"));
    writeText(home.file(QStringLiteral("VQCONN.txt")), "DBQ=" + tdb.params().database.toLocal8Bit() + ";||SQLITE||\r\n");
    const QDir out(home.file(QStringLiteral("backups")));
    QStringList old;
    // Two a day over the last 20 days of a year, then one a month before.
    for (int d = 1; d <= 20; ++d)
        for (const char* t : {"080000", "200000"})
            old << QStringLiteral("vqstore-2025-12-%1-%2").arg(d + 11, 2, 10, QLatin1Char('0')).arg(QLatin1String(t));
    for (int m = 1; m <= 11; ++m)
        old << QStringLiteral("vqstore-2025-%1-15-120000").arg(m, 2, 10, QLatin1Char('0'));
    old << QStringLiteral("vqstore-2024-06-01-120000");
    for (const QString& name : old) {
        ASSERT_TRUE(out.mkpath(name));
        writeText(out.filePath(name + QStringLiteral("/nightly.txt")), "made by --prune\n");
    }
    // Taken by hand: one before an upgrade on a day of nightly ones, an old one.
    const QStringList byHand = {QStringLiteral("vqstore-2025-12-31-120000"), QStringLiteral("vqstore-2025-12-30-200000-2"),
                                QStringLiteral("vqstore-2024-01-01-090000"), QStringLiteral("not-a-backup")};
    for (const QString& name : byHand)
        ASSERT_TRUE(out.mkpath(name));

    const ScriptRun r = runScript(QStringLiteral("backup"), {QStringLiteral("-f"), home.path(), QStringLiteral("--prune")});
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    QStringList left = out.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_TRUE(left.last().startsWith(QStringLiteral("vqstore-2") ) && !old.contains(left.last())) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(QFileInfo(out.filePath(left.last() + QStringLiteral("/nightly.txt"))).isFile());
    left.removeLast();   // today's, just made
    EXPECT_TRUE(r.log.contains(QStringLiteral("3 backup(s)")) && r.log.contains(QStringLiteral("kept until you remove them")))
        << r.log.toStdString();
    // Today's backup is one of the seven days, so six December days are kept,
    // plus the months: today's month, December and ten months before it.
    QStringList want = byHand;
    for (int d = 26; d <= 31; ++d)
        want << QStringLiteral("vqstore-2025-12-%1-200000").arg(d);
    for (int m = 2; m <= 11; ++m)
        want << QStringLiteral("vqstore-2025-%1-15-120000").arg(m, 2, 10, QLatin1Char('0'));
    want.sort();
    EXPECT_EQ(left, want);
}

// A night that ran twice, its second backup incomplete (a company's file
// gone): the prune keeps the night's complete one, the newest that is.
TEST(BackupPrune, ANightsKeeperIsItsNewestCompleteBackup)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "the backup folders are the same on both engines";
    vqtest::TempHome home;
    vqtest::TestDatabase tdb;
    tdb.connect()->execute(QStringLiteral("create table t (a int)"));
    writeText(home.file(QStringLiteral("VQCONN.txt")), "DBQ=" + tdb.params().database.toLocal8Bit() + ";||SQLITE||\r\n");
    const QDir out(home.file(QStringLiteral("backups")));
    const QStringList prune{QStringLiteral("-f"), home.path(), QStringLiteral("--prune")};
    const ScriptRun complete = runScript(QStringLiteral("backup"), prune);
    ASSERT_EQ(complete.status, 0) << complete.log.toStdString();
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {home.file(QStringLiteral("ADMIN.db")),
                  QStringLiteral("create table COMPANYS (CODE CHAR(10) NOT NULL, NAME VARCHAR(100) NULL, PATH VARCHAR(255) NULL, "
                                 "Myword varchar(255) null, DSN varchar(20) null, DSNTYPE varchar(20) null); "
                                 "insert into COMPANYS values ('001', 'Gone', 'co/gone.db', null, null, 'SQLITE')")});
    ASSERT_TRUE(sqlite.waitForFinished(30000) && sqlite.exitCode() == 0) << sqlite.readAllStandardError().toStdString();
    const ScriptRun incomplete = runScript(QStringLiteral("backup"), prune);
    ASSERT_EQ(incomplete.status, 1) << incomplete.log.toStdString();
    ASSERT_TRUE(incomplete.log.contains(QStringLiteral("no backups were pruned"))) << incomplete.log.toStdString();
    QFile::remove(home.file(QStringLiteral("ADMIN.db")));
    // Both of last night, the incomplete one the later.
    const QStringList made = out.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_EQ(made.size(), 2) << made.join(QLatin1Char(' ')).toStdString();
    const QString night = QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
    const QString first = QStringLiteral("vqstore-%1-210000").arg(night), second = QStringLiteral("vqstore-%1-233000").arg(night);
    ASSERT_TRUE(QDir().rename(out.filePath(made[0]), out.filePath(first)));
    ASSERT_TRUE(QDir().rename(out.filePath(made[1]), out.filePath(second)));
    EXPECT_TRUE(textOf(out.filePath(second + QStringLiteral("/incomplete.txt"))).contains("co/gone.db"));
    EXPECT_FALSE(QFileInfo::exists(out.filePath(first + QStringLiteral("/incomplete.txt"))));

    const ScriptRun tonight = runScript(QStringLiteral("backup"), prune);
    ASSERT_EQ(tonight.status, 0) << tonight.log.toStdString();
    QStringList left = out.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    ASSERT_EQ(left.size(), 2) << left.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(left.first().toStdString(), first.toStdString()) << tonight.log.toStdString();
    EXPECT_TRUE(tonight.log.contains(QStringLiteral("pruned ") + second)) << tonight.log.toStdString();
}

// A site's store, laid out by scripts/pg-setup: the nightly backup dumps it
// whole as the desks' role (every object of the set-up's is theirs to
// read), the restore puts the folder back and names the dump, and the dump
// goes back on the server as the README says.
class BackupOnSite : public AppTest {
protected:
    void SetUp() override
    {
        if (!vqtest::onSiteLayout())
            GTEST_SKIP() << "for a store laid out by scripts/pg-setup";
        AppTest::SetUp();
    }
    void deskReadsTheSuitesHeirs()
    {
        // The suite's own tables of the server's superuser beside the
        // store's (VQ_TEST_PG_HEIRS) are no site's: the desks' role reads
        // them, as it reads everything the set-up made.
        if (vqtest::withSiteHeirs()) {
            db::ConnectParams su = vqtest::serverAdminParams();
            su.options.clear();
            su.database = tdb.params().database;
            db::Connection c;
            c.open(su);
            c.execute(QStringLiteral("do $g$ declare t record; begin for t in select c.oid::regclass as name from "
                                     "pg_class c where c.relnamespace = 'public'::regnamespace and c.relkind = 'r' and "
                                     "c.relname like 'zz\\_site\\_%' loop execute format('grant select on %s to \"VQ\"', "
                                     "t.name); end loop; end $g$"));
            c.close();
        }
    }
};

TEST_F(BackupOnSite, TheNightlyBackupKeepsTheStoreAndTheRestorePutsItBack)
{
    saveDocument(conn(), 1);
    deskReadsTheSuitesHeirs();
    const db::ConnectParams desk = tdb.params();
    writeText(home.file(QStringLiteral("VQCONN.txt")), (tdb.attributes() + QStringLiteral("||PGSQL||\r\n")).toLocal8Bit());
    const ScriptRun b = runScript(QStringLiteral("backup"), {QStringLiteral("-f"), home.path(), QStringLiteral("--prune")});
    ASSERT_EQ(b.status, 0) << b.log.toStdString();
    EXPECT_TRUE(b.log.contains(desk.database + QStringLiteral(".dump (pg_dump, custom format)"))) << b.log.toStdString();
    const QStringList made = QDir(home.file(QStringLiteral("backups"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(made.size(), 1);
    const QString folder = home.file(QStringLiteral("backups/") + made.first());
    const QString dump = folder + QLatin1Char('/') + desk.database + QStringLiteral(".dump");
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/incomplete.txt")));

    const ScriptRun r = runScript(QStringLiteral("restore"), {folder, QStringLiteral("-f"), home.path()});
    ASSERT_EQ(r.status, 0) << r.log.toStdString();
    EXPECT_TRUE(r.log.contains(QStringLiteral("restore it on the server with pg_restore"))) << r.log.toStdString();

    // Put back on the server by its superuser, into a new database of the
    // store's owner.
    db::ConnectParams admin = vqtest::serverAdminParams();
    admin.options.clear();
    db::Connection server;
    server.open(admin);
    const QString back = desk.database + QStringLiteral("_back");
    server.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(back));
    server.execute(QStringLiteral("CREATE DATABASE %1 OWNER \"VQ_OWNER\" TEMPLATE template0 ENCODING 'UTF8'").arg(back));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!admin.password.isEmpty())
        env.insert(QStringLiteral("PGPASSWORD"), admin.password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("pg_restore"), {QStringLiteral("-h"), admin.host, QStringLiteral("-p"), QString::number(admin.port),
                                           QStringLiteral("-U"), admin.user, QStringLiteral("-d"), back, dump});
    const bool ended = p.waitForFinished(120000);
    const QString said = QString::fromLocal8Bit(p.readAllStandardOutput() + p.readAllStandardError());
    EXPECT_TRUE(ended && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) << said.toStdString();
    {
        db::ConnectParams there = admin;
        there.database = back;
        db::Connection c;
        c.open(there);
        EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from public.StoreBill where tc = 'BK'")).toLongLong(), 1);
        EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from only public.StoreBillTr where tc = 'BK'")).toLongLong(), kLines);
        EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from vq_count.schema_change_log")).toLongLong() > 0, true);
        c.close();
    }
    server.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(back));
}

TEST(BackupOnServer, TheRoutineSaysHowTheServersDatabaseIsBackedUp)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "for a database on a server";
    vqtest::TempHome home;
    vqtest::TestDatabase tdb;
    gDbConnection = tdb.connect();
    try {
        common::backupDatabase();
        ADD_FAILURE() << "no refusal";
    } catch (const common::Refusal& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("pg_dump"))) << e.description().toStdString();
    }
    gDbConnection.reset();
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("backups"))));
}

} // namespace
