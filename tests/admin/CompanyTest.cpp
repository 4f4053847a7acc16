// The company register: a new company's database is made by the program's
// own bootstrap, whole or not at all, registered, chosen, and opened by the
// program's start from the connection file the choice writes.
#include "admin_fixture.h"
#include "Keyboard.h"

#include "admin/company/FRMCOMPANYINFO.h"
#include "admin/company/Frmadmin.h"
#include "admin/company/companyregister.h"
#include "admin/company/frmcreatedsninfo.h"
#include "admin/company/frmdsnlogin.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>

using vqtest::Keyboard;

namespace {

// Gives each test a disk name of its own, used as the new company's short name and as its file or
// schema name. Tests that build a company check both the result and that no partly built file
// stays in the home folder.
class CompanyTest : public AdminTest {
protected:
    void TearDown() override
    {
        // The schema is dropped before the base's teardown, while gDbConnection can still be used.
        // The checks cover a set-up that stopped before there was a connection, and "if exists"
        // covers tests that made no schema.
        if (vqtest::onPostgres() && gDbConnection && !disk.isEmpty())
            gDbConnection->execute(QStringLiteral("drop schema if exists %1 cascade").arg(disk.toLower()));
        AdminTest::TearDown();
    }
    // A disk name no other run uses (a schema of the shared test server).
    QString disk = QStringLiteral("n") + QString::number(QRandomGenerator::global()->bounded(10000000, 99999999));

    // Works by focus alone, so the cursor must be in the company name when it is called.
    // Afterwards the focus is on the field behind the short name, where the first test types the
    // address later found as syhead2.
    void typeCompany(const QString& name, const QString& shortName)
    {
        Keyboard::type(name);
        Keyboard::tab();
        Keyboard::type(shortName);
        Keyboard::tab();   // the disk name follows the short name
    }
    // Lists files directly in the home folder whose names contain .part-, the mark of a company
    // file still being built. Subfolders are not searched.
    QStringList leftovers() const
    {
        return QDir(home.path()).entryList({QStringLiteral("*.part-*")}, QDir::Files);
    }
};

TEST_F(CompanyTest, CreatedRegisteredChosenAndOpened)
{
    // The desk runs the store, as the set-up's connection file names it.
    first::writeConnectionFile(first::connectionFilePath(),
                               tdb.attributes() + QStringLiteral("||") + vqtest::kind() + QStringLiteral("||"));
    // The answers are set up before the register opens, because the dialog is modal and the
    // handler runs while openCompanyRegister is still waiting. The handler for FRMCOMPANYINFO is
    // set inside it for the same reason, before Command2 opens that form.
    Keyboard::answerByKeysOn(script(), QStringLiteral("Frmadmin"), [&](QDialog* d) {
        auto* reg = qobject_cast<Frmadmin*>(d);
        Keyboard::answerByKeysOn(script(), QStringLiteral("FRMCOMPANYINFO"), [&](QDialog* f) {
            auto* info = qobject_cast<FRMCOMPANYINFO*>(f);
            typeCompany(QStringLiteral("North `Wing"), disk);
            // The backquote typed in the name becomes a space. With the space already there the
            // name has two, and it is kept that way in the grid, the message and the new database.
            EXPECT_EQ(info->tName->text(), QStringLiteral("North  Wing"));
            EXPECT_EQ(info->tdiskname->text(), disk);
            Keyboard::type(QStringLiteral("12 Ring Road"));
            Keyboard::pressButton(info, "Command1");
        });
        Keyboard::pressButton(reg, "Command2");
        // One row is the caption, so 2 rows mean one company.
        ASSERT_EQ(reg->FG1->rows(), 2);
        EXPECT_EQ(reg->FG1->textMatrix(1, 0).trimmed(), QStringLiteral("001"));
        EXPECT_EQ(reg->FG1->textMatrix(1, 1), QStringLiteral("North  Wing"));
        EXPECT_EQ(reg->FG1->textMatrix(1, 3), disk);
        Keyboard::focusOn(reg->FG1->view());
        Keyboard::enter();   // Run
    });
    company::openCompanyRegister();
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("VQ Store opens the company North  Wing at its next start.")});
    EXPECT_TRUE(leftovers().isEmpty());
    // Run kept the store's own file in the register, for the backups; a
    // store on a server is backed up with its companies.
    EXPECT_EQ(company::Register().storePath(), vqtest::onPostgres() ? QString() : tdb.params().database);
    const QString where = company::companyLocation(disk);
    EXPECT_TRUE(company::companyExists(disk));

    // The program's start on the connection file the choice wrote.
    const first::ConnectionFileFields file = first::readConnectionFile();
    // From here on the test follows the program's start: it reads the kind and connection back
    // from the file and opens what they name, instead of using the path it already knows.
    EXPECT_EQ(file.kind, vqtest::kind());
    db::ConnectParams p = db::ConnectParams::fromAttributes(file.kind, file.connection);
    if (vqtest::onPostgres()) {
        EXPECT_TRUE(file.connection.contains(QStringLiteral("schema=") + where));
        // For a server the login comes from the test's own parameters; the file is checked for the
        // schema.
        p.user = tdb.params().user;
        p.password = tdb.params().password;
    } else {
        EXPECT_EQ(QDir::cleanPath(p.database), QDir::cleanPath(where));
    }
    // Keeps the store's connection alive while the new company takes its place in gDbConnection.
    // It is put back at the end, since the teardown works through gDbConnection and must find the
    // store there.
    auto running = gDbConnection;
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(p);
    // Completeness is asked before the bootstrap runs. The bootstrap makes databases itself, so
    // asking afterwards would not show that the creation had already finished the job.
    ASSERT_TRUE(first::databaseComplete(*gDbConnection));
    ASSERT_TRUE(first::bootstrapDatabase());
    // The bootstrap has loaded gSettings from the new company, so the cached heading is now the
    // company's name and no longer the store's.
    EXPECT_EQ(gSettings.find(QStringLiteral("syhead1"))->varval.trimmed(), QStringLiteral("North  Wing"));
    const QDate yearStart = FRMCOMPANYINFO::currentFinancialYearStart(QDate::currentDate());
    EXPECT_EQ(gSettings.find(QStringLiteral("sylmfnyrst"))->varval, yearStart.toString(QStringLiteral("dd/MMM/yyyy")));
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select value from systun where code = 'syhead2'")).toString().trimmed(),
              QStringLiteral("12 Ring Road"));
    db::Recordset info = gDbConnection->openRecordset(QStringLiteral("select * from COMPANYINFO"));
    ASSERT_EQ(info.recordCount(), 1);
    EXPECT_EQ(info.value("sname").toString(), disk);
    // The year ends one day before its next start: from 1 April 2026 it runs to 31 March 2027.
    EXPECT_EQ(info.value("tdate").toDateTime().date(), yearStart.addYears(1).addDays(-1));
    gDbConnection = running;
}

TEST_F(CompanyTest, ANewCompanyIsOfferedTheCurrentFinancialYear)
{
    // The year starts on 1 April, so January to March belong to the year begun in the calendar
    // year before. 31 March 2027 still gives 1 April 2026, and one day later the start moves to 1
    // April 2027.
    const struct {
        QDate today, start;
    } cases[] = {{QDate(2026, 12, 19), QDate(2026, 4, 1)},
                 {QDate(2027, 3, 31), QDate(2026, 4, 1)},
                 {QDate(2027, 4, 1), QDate(2027, 4, 1)},
                 {QDate(2028, 1, 1), QDate(2027, 4, 1)}};
    for (const auto& c : cases)
        EXPECT_EQ(FRMCOMPANYINFO::currentFinancialYearStart(c.today), c.start) << c.today.toString().toStdString();
    // The form is never shown here: its dates must be filled in by the constructor alone.
    FRMCOMPANYINFO info;
    const QDate today = QDate::currentDate();
    EXPECT_EQ(info.zuDate1->date(), FRMCOMPANYINFO::currentFinancialYearStart(today));
    EXPECT_EQ(info.tto->date(), info.zuDate1->date().addYears(1).addDays(-1));
    // Both ends belong to the year, so the check also holds on its first and last day.
    EXPECT_TRUE(info.zuDate1->date() <= today && today <= info.tto->date());
}

TEST_F(CompanyTest, RefusedNamesMakeNothingAndKeepTheForm)
{
    company::Register reg;
    FRMCOMPANYINFO info;
    // The form is opened without Frmadmin, so the test hands it the register. The register is
    // declared first and therefore outlives the form.
    info.adminformconn = &reg;
    Keyboard::activate(&info);
    // Dates the wrong way round: both messages, nothing made.
    typeCompany(QStringLiteral("South"), disk);
    // One day past the end is the smallest wrong order. A single press then gives two messages,
    // the one about the dates and the general one about required details.
    info.zuDate1->setDate(info.tto->date().addDays(1));
    Keyboard::pressButton(&info, "Command1");
    EXPECT_EQ(script().messages(),
              (QStringList{QStringLiteral("Please enter the financial year ending date greater than starting date"),
                           QStringLiteral("Please Fill in all the required details. Fields marked with (*) are mandatory")}));
    info.zuDate1->setDate(info.tto->date());   // equal dates pass

    // With the dates in order again, the disk name alone decides. The texts are fragments, looked
    // for anywhere in the message shown.
    const struct {
        QString name;
        const char* says;
    } cases[] = {{QStringLiteral("../evil"), "may hold only letters"},
                 {QStringLiteral("a;drop"), "may hold only letters"},
                 {disk, "Sorry a company already exist"}};
    // Makes the third name taken before the form tries it. An empty schema or an empty file is
    // enough, since the name's existence is what counts and not whether it holds a company.
    if (vqtest::onPostgres())
        gDbConnection->execute(QStringLiteral("create schema ") + disk.toLower());
    else
        QFile(company::companyLocation(disk)).open(QIODevice::WriteOnly);
    for (const auto& c : cases) {
        script().clearRecords();
        // Set directly, replacing the disk name that had followed the short name.
        info.tdiskname->setText(c.name);
        Keyboard::pressButton(&info, "Command1");
        // Just one message per press: a refused name does not also bring the general message about
        // required details.
        ASSERT_EQ(script().messages().size(), 1);
        EXPECT_TRUE(script().messages().at(0).contains(QString::fromLatin1(c.says))) << script().messages().at(0).toStdString();
        EXPECT_TRUE(info.isVisible());
    }
    // A refusal must also come before the register is written, so the list is still empty after
    // all the presses.
    EXPECT_EQ(reg.list().recordCount(), 0);
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_FALSE(QFile::exists(sys::besideProgram(QStringLiteral("evil.db"))));
}

TEST_F(CompanyTest, CancelInTheDsnDialogChangesNothing)
{
    const QString kind = gDbType;
    Frmadmin reg;
    Keyboard::activate(&reg);
    // Fills in both names and chooses Oracle before leaving with Esc, so there are choices that
    // could have leaked. Neither gDbType nor the register may show them afterwards.
    Keyboard::answerByKeysOn(script(), QStringLiteral("frmcreatedsninfo"), [](QDialog* d) {
        auto* dlg = qobject_cast<frmcreatedsninfo*>(d);
        Keyboard::type(QStringLiteral("HOSP"));
        Keyboard::tab();
        Keyboard::type(QStringLiteral("Hospital"));
        Keyboard::pressButton(dlg->optoracle);
        EXPECT_TRUE(dlg->optoracle->isChecked());
        Keyboard::esc();
    });
    Keyboard::pressButton(&reg, "cmdDSN");
    EXPECT_EQ(gDbType, kind);
    EXPECT_EQ(reg.registerFile()->list().recordCount(), 0);
    EXPECT_TRUE(script().messages().isEmpty());
    // The register numbers its entries; Delete asks and drops only the entry.
    reg.registerFile()->add({{}, QStringLiteral("A"), QStringLiteral("/x/a.db"), {}, {}, QStringLiteral("SQLITE")});
    // The entry was added with an empty code and got 001, so the next is 002.
    EXPECT_EQ(reg.registerFile()->nextCode(), QStringLiteral("002"));
    // Both answers are queued before the press: the code for the input box, then Yes to the
    // question.
    script().answerInput(QStringLiteral("001"));
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::pressButton(&reg, "Command3");
    EXPECT_EQ(reg.registerFile()->list().recordCount(), 0);
    // Only the caption row is left, so the grid was brought up to date with the register.
    EXPECT_EQ(reg.FG1->rows(), 1);
}

} // namespace

namespace {

TEST_F(CompanyTest, ABuildThatFailsLeavesNothingBehind)
{
    company::CompanyInfo info;
    info.name = QString(150, QLatin1Char('N'));   // longer than COMPANYINFO holds: the build fails late
    info.sname = disk;
    info.namedisk = disk;
    info.fdate = QDate(2004, 4, 1);
    info.tdate = QDate(2005, 3, 31);
    // createCompany reports the failure by throwing. The checks that follow show that it cleaned
    // up before the error reached the caller.
    EXPECT_THROW(company::createCompany(info), vb::Error);
    EXPECT_FALSE(company::companyExists(disk));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
    // On a server the half-built company would be a schema named vqnew_, the disk name, another
    // underscore and a rest. The backslashes make the underscores literal, as a plain one in LIKE
    // matches any character.
    if (vqtest::onPostgres())
        EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(1) from information_schema.schemata "
                                                       "where schema_name like 'vqnew\\_%1\\_%'")
                                            .arg(disk.toLower()))
                      .toInt(),
                  0);
    // The running company is as it was, its settings too.
    EXPECT_EQ(gDbConnection->params().database, tdb.params().database);
    // These two tables tell the databases apart: the store has storesystun, and COMPANYINFO
    // belongs to a company. Together they show that gDbConnection is back on the store and that
    // nothing of the build was written into it.
    EXPECT_TRUE(gDbConnection->tableExists(QStringLiteral("storesystun")));
    EXPECT_FALSE(gDbConnection->tableExists(QStringLiteral("COMPANYINFO")));
    // The cached heading must be the store's too, not the long name of the failed company.
    EXPECT_EQ(gSettings.find(QStringLiteral("syhead1"))->varval, QStringLiteral("VQ Store"));
}

TEST_F(CompanyTest, ImportTakesTheNameFromTheFileOnce)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "Import reads company files of the embedded engine";
    company::CompanyInfo info{QStringLiteral("West Wing"), disk, {}, {}, {}, {}, {}, {},
                              QDate(2004, 4, 1), QDate(2005, 3, 31), disk};
    // Makes a real company file without registering it, so the register is still empty when the
    // import first sees it.
    const QString file = company::createCompany(info);
    // SQLite opens a file of no bytes as an empty database. This one therefore passes as a
    // database but has no company name to offer.
    QFile(home.file(QStringLiteral("notes.db"))).open(QIODevice::WriteOnly);
    QFile junk(home.file(QStringLiteral("junk.db")));
    junk.open(QIODevice::WriteOnly);
    // Text instead of no bytes: SQLite refuses it as not a database, which is the case tried last.
    junk.write("this is no database at all, only text that fills more than a header's worth of bytes......");
    junk.close();

    Frmadmin reg;
    Keyboard::activate(&reg);
    // The cases run in order on one register, and rows is the running total with the caption row.
    // The first real file makes 2, the same file again stays at 2, and the empty database adds its
    // row only when answered with Yes, making 3. Moving a case changes the totals expected after
    // it.
    const struct {
        std::optional<QString> file;
        QStringList answers;   // input boxes, in order
        bool yes;
        QStringList shown;
        int rows;
    } cases[] = {
        {std::nullopt, {}, false, {QStringLiteral("NO, FILE WAS SELECTED")}, 1},
        {file, {QStringLiteral("west")}, false, {}, 2},
        {file, {QStringLiteral("again")}, false, {QStringLiteral("THE MDB IS ALREADY IN THE DATABASE")}, 2},
        // An empty database names no company: No adds nothing.
        {home.file(QStringLiteral("notes.db")), {QString()}, false,
         {QStringLiteral("You have entered Nothing"),
          QStringLiteral("NO NAME WITH THE COMPANY EXISTS, WANT TO CREATE A NEW COMPANY")},
         2},
        {home.file(QStringLiteral("notes.db")), {QStringLiteral("n"), QStringLiteral("Notes")}, true,
         {QStringLiteral("NO NAME WITH THE COMPANY EXISTS, WANT TO CREATE A NEW COMPANY")}, 3},
    };
    for (const auto& c : cases) {
        script().clearRecords();
        if (c.file)
            script().answerFile(*c.file);
        else
            script().cancelFile();
        // The first answer is the short name. A second is needed only where the file names no
        // company and a new one is agreed to, as with n and then Notes.
        for (const QString& a : c.answers)
            script().answerInput(a);
        // An answer is queued for each case, also where the expected messages hold no question.
        script().answerMsg(c.yes ? ui::MsgResult::Yes : ui::MsgResult::No);
        Keyboard::pressButton(&reg, "Command1");
        EXPECT_EQ(script().messages(), c.shown);
        EXPECT_EQ(reg.FG1->rows(), c.rows);
    }
    // West Wing was never typed during the import: it comes from the file, while the short name
    // west in column 3 is the answer given.
    EXPECT_EQ(reg.FG1->textMatrix(1, 1), QStringLiteral("West Wing"));
    EXPECT_EQ(reg.FG1->textMatrix(1, 3), QStringLiteral("west"));
    EXPECT_EQ(reg.FG1->textMatrix(2, 1), QStringLiteral("Notes"));

    script().clearRecords();
    script().answerFile(junk.fileName());
    Keyboard::pressButton(&reg, "Command1");
    ASSERT_FALSE(script().messages().isEmpty());
    // Only the start of the message is fixed here; what follows it is not compared.
    EXPECT_TRUE(script().messages().last().startsWith(QStringLiteral("FILE CONTAIN AN INVALID FILE FORMAT ")));
    EXPECT_EQ(reg.FG1->rows(), 3);
}

// A file in the program folder is registered relative to it, an older
// register's full path in the folder becomes relative at the next opening,
// and a relative path opens the file in the program folder.
TEST_F(CompanyTest, FilesInTheProgramFolderAreRegisteredRelativeToIt)
{
    const QString inFolder = home.file(QStringLiteral("co/acme.db"));
    const QString outside = QStringLiteral("/srv/other/acme.db");
    {
        // The inner block closes this register, so the one made after it is a real second opening,
        // the moment at which stored full paths are converted.
        company::Register reg;
        reg.add({QString(), QStringLiteral("In the folder"), inFolder, QString(), QString(), QStringLiteral("SQLITE")});
        reg.add({QString(), QStringLiteral("Elsewhere"), outside, QString(), QString(), QStringLiteral("SQLITE")});
        // A schema name is not a file path, and it must come back as acme2 unchanged.
        reg.add({QString(), QStringLiteral("Schema"), QStringLiteral("acme2"), QString(), QString(), QStringLiteral("PGSQL")});
        // As an older release wrote it.
        reg.connection().execute(QStringLiteral("INSERT INTO COMPANYS (CODE,NAME,PATH,DSNTYPE) VALUES ('009','Old',?,'SQLITE')"),
                                 {home.file(QStringLiteral("old.db"))});
    }
    company::Register reg;
    QStringList paths;
    for (db::Recordset rs = reg.list(); !rs.eof(); rs.moveNext())
        paths << rs.value("PATH").toString().trimmed();
    EXPECT_EQ(paths, (QStringList{QStringLiteral("co/acme.db"), outside, QStringLiteral("acme2"), QStringLiteral("old.db")}));
    // The full and the relative form find the same entry. The file name alone is not enough:
    // acme.db directly in the folder is another file than co/acme.db.
    EXPECT_TRUE(reg.hasPath(inFolder));
    EXPECT_TRUE(reg.hasPath(QStringLiteral("co/acme.db")));
    EXPECT_FALSE(reg.hasPath(home.file(QStringLiteral("acme.db"))));

    const QString line = company::connectionLineFor(
        {QStringLiteral("001"), QString(), QStringLiteral("co/acme.db"), QString(), QString(), QStringLiteral("SQLITE")});
    // The line's fields are separated by ||, and the first holds the connection attributes. They
    // must lead back to the full path in the folder, though the entry holds only the relative one.
    const db::ConnectParams p = db::ConnectParams::fromAttributes(QStringLiteral("SQLITE"), line.section(QStringLiteral("||"), 0, 0));
    EXPECT_EQ(QDir::cleanPath(p.database), QDir::cleanPath(inFolder));
}

} // namespace

namespace {

// Data sources of the test's own: a private odbcinst.ini and odbc.ini in a
// temporary folder, named to unixODBC through ODBCSYSINI and ODBCINI.
class DsnImportTest : public CompanyTest {
protected:
    void SetUp() override
    {
        // The base comes first, because the folder and files below are placed in its home folder.
        CompanyTest::SetUp();
        m_oldSys = qgetenv("ODBCSYSINI");
        m_oldIni = qgetenv("ODBCINI");
        const QString dir = home.file(QStringLiteral("odbc"));
        QDir().mkpath(dir);
        writeText(dir + QStringLiteral("/odbcinst.ini"),
                  QStringLiteral("[VQ SQLite3]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so\n\n"
                                 "[VQ PostgreSQL]\nDriver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so\n"));
        QString ini = QStringLiteral("[VQLITE]\nDriver=VQ SQLite3\nDatabase=%1\n\n").arg(liteFile());
        // The company tables are written over a direct connection, closed again before any import
        // reaches the file through ODBC.
        db::Connection lite;
        db::ConnectParams lp;
        lp.database = liteFile();
        lite.open(lp);
        fillCompanyTables(lite);
        lite.close();
        const QString pg = qEnvironmentVariable("VQ_TEST_PG");
        // The PostgreSQL source exists only when the environment names a server. From then on a
        // filled m_pgDb is the sign of it: the teardown drops that database and the test adds VQPG
        // to its sources.
        if (!pg.isEmpty()) {
            // A database of its own on the test's server, dropped at the end.
            m_server = db::ConnectParams::fromAttributes(QStringLiteral("PGSQL"), pg);
            m_pgDb = QStringLiteral("vqodbc_") + disk;
            // Made by a role that may make databases, owned by the desks' role the suite runs as.
            db::Connection admin;
            admin.open(vqtest::serverAdminParams());
            admin.execute(QStringLiteral("CREATE DATABASE %1 OWNER \"%2\"").arg(m_pgDb, m_server.user));
            admin.close();
            db::ConnectParams p = m_server;
            p.database = m_pgDb;
            db::Connection c;
            c.open(p);
            fillCompanyTables(c);
            c.close();
            ini += QStringLiteral("[VQPG]\nDriver=VQ PostgreSQL\nServername=%1\nPort=%2\nDatabase=%3\nUsername=%4\n")
                       .arg(m_server.host)
                       .arg(m_server.port)
                       .arg(m_pgDb, m_server.user);
        }
        writeText(dir + QStringLiteral("/odbc.ini"), ini);
        // unixODBC takes ODBCSYSINI as the folder holding odbcinst.ini but ODBCINI as the file
        // itself, hence the two different values. Both files are complete before the variables
        // point to them.
        qputenv("ODBCSYSINI", dir.toLocal8Bit());
        qputenv("ODBCINI", (dir + QStringLiteral("/odbc.ini")).toLocal8Bit());
    }
    void TearDown() override
    {
        restore("ODBCSYSINI", m_oldSys);
        restore("ODBCINI", m_oldIni);
        if (!m_pgDb.isEmpty()) {
            db::Connection admin;
            admin.open(vqtest::serverAdminParams());
            // FORCE ends sessions still connected to the database; without it an open one would
            // make the drop fail.
            admin.execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_pgDb + QStringLiteral(" WITH (FORCE)"));
        }
        CompanyTest::TearDown();
    }
    QString liteFile() const { return home.file(QStringLiteral("odbccompany.db")); }
    static void restore(const char* name, const QByteArray& old)
    {
        // A null array means the variable was not set, so it is removed again; one that was set
        // but empty is put back as empty.
        if (old.isNull())
            qunsetenv(name);
        else
            qputenv(name, old);
    }
    static void writeText(const QString& path, const QString& text)
    {
        QFile f(path);
        // ASSERT_TRUE can stand only in a function returning void, and on failure it leaves just
        // this helper while the caller goes on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }
    // Gives the source only a heading, the name a later import must find as Lake Hospital. There
    // is no vqinfo yet, so the first import has to ask for the login.
    static void fillCompanyTables(db::Connection& c)
    {
        c.execute(QStringLiteral("create table SYSTUN (code varchar(20), value varchar(100))"));
        c.execute(QStringLiteral("insert into SYSTUN (code, value) values ('SYHEAD1', 'Lake Hospital')"));
    }
    // The data source's database itself, opened directly.
    std::unique_ptr<db::Connection> behind(const QString& dsn)
    {
        // Goes round ODBC, so the checks read what the import really stored. The caller owns the
        // connection; used within one expression, it is gone at the end of the statement and holds
        // nothing open during the next import.
        auto c = std::make_unique<db::Connection>();
        db::ConnectParams p = m_server;
        if (dsn == QLatin1String("VQLITE")) {
            p = {};
            p.database = liteFile();
        } else {
            p.database = m_pgDb;
        }
        c->open(p);
        return c;
    }
    QStringList shownForms()
    {
        // Names of the modal forms in the order they were shown. Messages are other records and
        // are left out, so a test can tell whether the login was asked.
        QStringList out;
        for (const ui::DialogRecord& r : script().records())
            if (r.kind == ui::DialogKind::Modal)
                out << r.text;
        return out;
    }
    // Dsn Import by keys: the data source, the company name and an option.
    void dsnImport(Frmadmin& reg, const QString& dsn, const QString& company, const char* option)
    {
        // The handler is in place before cmdDSN is pressed, as that press returns only when the
        // dialog has closed. A login dialog needs a handler of its own, set by the test before
        // this call.
        Keyboard::answerByKeysOn(script(), QStringLiteral("frmcreatedsninfo"), [=](QDialog* d) {
            Keyboard::type(dsn);
            Keyboard::tab();
            Keyboard::type(company);
            auto* dlg = qobject_cast<frmcreatedsninfo*>(d);
            EXPECT_EQ(dlg->txtdsnname->text(), dsn);
            EXPECT_EQ(dlg->txtcompanename->text(), company);
            Keyboard::pressButton(d, option);
            Keyboard::pressButton(d, "Cmdok");
        });
        Keyboard::pressButton(&reg, "cmdDSN");
    }
    QByteArray m_oldSys, m_oldIni;
    db::ConnectParams m_server;
    QString m_pgDb;
};

TEST_F(DsnImportTest, ADataSourceGetsItsLoginOnceAndIsRegisteredOnce)
{
    QStringList dsns{QStringLiteral("VQLITE")};
    if (!m_pgDb.isEmpty())
        dsns << QStringLiteral("VQPG");
    const QString kind = gDbType;
    Frmadmin reg;
    Keyboard::activate(&reg);
    for (const QString& dsn : dsns) {
        SCOPED_TRACE(dsn.toStdString());
        // Each source starts with an empty register, so the row counts below hold for both. The
        // delete goes past the form, which is why the grid is loaded again.
        reg.registerFile()->connection().execute(QStringLiteral("delete from COMPANYS"));
        reg.mshflexgridLoad();
        // Cancel in the login: nothing is written, on either side.
        script().clearRecords();
        // Leaving the login with Esc must stop the import before vqinfo is even created in the
        // source.
        Keyboard::answerByKeysOn(script(), QStringLiteral("frmdsnlogin"), [](QDialog*) { Keyboard::esc(); });
        dsnImport(reg, dsn, QStringLiteral("Lake"), "optsql");
        EXPECT_EQ(shownForms(), QStringList({QStringLiteral("frmcreatedsninfo"), QStringLiteral("frmdsnlogin")}));
        EXPECT_FALSE(behind(dsn)->tableExists(QStringLiteral("vqinfo")));
        EXPECT_EQ(reg.FG1->rows(), 1);

        // The first import asks the login (the kind chosen comes first) and keeps it.
        script().clearRecords();
        Keyboard::answerByKeysOn(script(), QStringLiteral("frmdsnlogin"), [](QDialog* d) {
            auto* login = qobject_cast<frmdsnlogin*>(d);
            EXPECT_EQ(login->Combo1->currentText(), QStringLiteral("SQL"));
            Keyboard::pressButton(d, "cmdOk");   // no user yet: told, and the dialog stays
            // One step down from SQL reaches ORACLE, so the kind saved differs from the option
            // chosen. The later checks can then tell which of the two was used.
            Keyboard::focusOn(login->Combo1);
            Keyboard::press(Qt::Key_Down);       // ORACLE
            Keyboard::tab();
            Keyboard::type(QStringLiteral("store"));
            Keyboard::tab();
            Keyboard::type(QStringLiteral("secret"));
            Keyboard::pressButton(d, "cmdOk");
        });
        dsnImport(reg, dsn, QStringLiteral("Lake"), "optsql");
        EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Please Enter The User Name")});
        ASSERT_EQ(reg.FG1->rows(), 2);
        // A data source that had no login names no company.
        EXPECT_EQ(reg.FG1->textMatrix(1, 1), QString());
        EXPECT_EQ(reg.FG1->textMatrix(1, 3), QStringLiteral("Lake"));
        EXPECT_EQ(reg.FG1->textMatrix(1, 4), dsn);
        EXPECT_EQ(reg.FG1->textMatrix(1, 5), QStringLiteral("ORACLE"));
        {
            auto c = behind(dsn);
            db::Recordset rs = c->openRecordset(QStringLiteral("select dbtype, luser, lpass from vqinfo"));
            ASSERT_EQ(rs.recordCount(), 1);
            EXPECT_EQ(rs.value(QStringLiteral("dbtype")).toString().trimmed(), QStringLiteral("ORACLE"));
            EXPECT_EQ(rs.value(QStringLiteral("luser")).toString().trimmed(), QStringLiteral("store"));
            // Read without trimming, since the full length counts: 20 characters are stored for
            // the 6 typed, and the typed text does not appear among them.
            const QString pass = rs.value(QStringLiteral("lpass")).toString();
            EXPECT_EQ(pass.size(), 20);
            EXPECT_FALSE(pass.contains(QStringLiteral("secret"), Qt::CaseInsensitive));
        }

        // Again: no login asked, the entry is there already.
        script().clearRecords();
        // The login kept in vqinfo is used now, so only the first dialog appears, and the import
        // ends at the entry already registered.
        dsnImport(reg, dsn, QStringLiteral("Lake"), "optsql");
        EXPECT_EQ(shownForms(), QStringList{QStringLiteral("frmcreatedsninfo")});
        EXPECT_EQ(script().messages(), QStringList{QStringLiteral("THE Database IS ALREADY IN THE DATABASE")});
        EXPECT_EQ(reg.FG1->rows(), 2);

        // Registered anew: the kind is the login's, whatever option was
        // chosen, and the company names itself.
        reg.registerFile()->connection().execute(QStringLiteral("delete from COMPANYS"));
        script().clearRecords();
        // Optaccess is chosen, yet the entry gets ORACLE from vqinfo. The name now comes from
        // SYSTUN in the source, unlike at the first import.
        dsnImport(reg, dsn, QStringLiteral("Lake again"), "Optaccess");
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(reg.FG1->rows(), 2);
        EXPECT_EQ(reg.FG1->textMatrix(1, 1), QStringLiteral("Lake Hospital"));
        EXPECT_EQ(reg.FG1->textMatrix(1, 5), QStringLiteral("ORACLE"));
        // Using the kept login again must not add a second row to vqinfo.
        EXPECT_EQ(behind(dsn)->scalar(QStringLiteral("select count(*) from vqinfo")).toInt(), 1);
    }
    // The running program's kind stays its own.
    EXPECT_EQ(gDbType, kind);

    // A data source nobody defined: told, nothing added.
    script().clearRecords();
    dsnImport(reg, QStringLiteral("NOSUCH"), QStringLiteral("None"), "optsql");
    ASSERT_EQ(script().messages().size(), 1);
    EXPECT_TRUE(script().messages().first().startsWith(QStringLiteral("FILE CONTAIN AN INVALID FILE FORMAT ")));
    // The 2 rows are the caption and the entry left by the last source in the loop.
    EXPECT_EQ(reg.FG1->rows(), 2);
}

} // namespace
