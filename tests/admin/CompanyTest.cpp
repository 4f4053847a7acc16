// The company register: a new company's database is made by the program's
// own bootstrap, whole or not at all, registered, chosen, and opened by the
// program's start from the connection file the choice writes.
#include "admin_fixture.h"
#include "Keyboard.h"

#include "admin/company/FRMCOMPANYINFO.h"
#include "admin/company/Frmadmin.h"
#include "admin/company/companyregister.h"
#include "admin/company/frmcreatedsninfo.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"

#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QRandomGenerator>

using vqtest::Keyboard;

namespace {

class CompanyTest : public AdminTest {
protected:
    void TearDown() override
    {
        if (vqtest::onPostgres() && gDbConnection && !disk.isEmpty())
            gDbConnection->execute(QStringLiteral("drop schema if exists %1 cascade").arg(disk.toLower()));
        AdminTest::TearDown();
    }
    // A disk name no other run uses (a schema of the shared test server).
    QString disk = QStringLiteral("n") + QString::number(QRandomGenerator::global()->bounded(10000000, 99999999));

    void typeCompany(const QString& name, const QString& shortName)
    {
        Keyboard::type(name);
        Keyboard::tab();
        Keyboard::type(shortName);
        Keyboard::tab();   // the disk name follows the short name
    }
    QStringList leftovers() const
    {
        return QDir(home.path()).entryList({QStringLiteral("*.part-*")}, QDir::Files);
    }
};

TEST_F(CompanyTest, CreatedRegisteredChosenAndOpened)
{
    Keyboard::answerByKeysOn(script(), QStringLiteral("Frmadmin"), [&](QDialog* d) {
        auto* reg = qobject_cast<Frmadmin*>(d);
        Keyboard::answerByKeysOn(script(), QStringLiteral("FRMCOMPANYINFO"), [&](QDialog* f) {
            auto* info = qobject_cast<FRMCOMPANYINFO*>(f);
            typeCompany(QStringLiteral("North `Wing"), disk);
            EXPECT_EQ(info->tName->text(), QStringLiteral("North  Wing"));
            EXPECT_EQ(info->tdiskname->text(), disk);
            Keyboard::type(QStringLiteral("12 Ring Road"));
            Keyboard::pressButton(info, "Command1");
        });
        Keyboard::pressButton(reg, "Command2");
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
    const QString where = company::companyLocation(disk);
    EXPECT_TRUE(company::companyExists(disk));

    // The program's start on the connection file the choice wrote.
    const first::ConnectionFileFields file = first::readConnectionFile();
    EXPECT_EQ(file.kind, vqtest::kind());
    db::ConnectParams p = db::ConnectParams::fromAttributes(file.kind, file.connection);
    if (vqtest::onPostgres()) {
        EXPECT_TRUE(file.connection.contains(QStringLiteral("schema=") + where));
        p.user = tdb.params().user;
        p.password = tdb.params().password;
    } else {
        EXPECT_EQ(QDir::cleanPath(p.database), QDir::cleanPath(where));
    }
    auto running = gDbConnection;
    gDbConnection = std::make_shared<db::Connection>();
    gDbConnection->open(p);
    ASSERT_TRUE(first::databaseComplete(*gDbConnection));
    ASSERT_TRUE(first::bootstrapDatabase());
    EXPECT_EQ(gSettings.find(QStringLiteral("syhead1"))->varval.trimmed(), QStringLiteral("North  Wing"));
    const QDate yearStart = FRMCOMPANYINFO::currentFinancialYearStart(QDate::currentDate());
    EXPECT_EQ(gSettings.find(QStringLiteral("sylmfnyrst"))->varval, yearStart.toString(QStringLiteral("dd/MMM/yyyy")));
    EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select value from systun where code = 'syhead2'")).toString().trimmed(),
              QStringLiteral("12 Ring Road"));
    db::Recordset info = gDbConnection->openRecordset(QStringLiteral("select * from COMPANYINFO"));
    ASSERT_EQ(info.recordCount(), 1);
    EXPECT_EQ(info.value("sname").toString(), disk);
    EXPECT_EQ(info.value("tdate").toDateTime().date(), yearStart.addYears(1).addDays(-1));
    gDbConnection = running;
}

TEST_F(CompanyTest, ANewCompanyIsOfferedTheCurrentFinancialYear)
{
    const struct {
        QDate today, start;
    } cases[] = {{QDate(2026, 12, 19), QDate(2026, 4, 1)},
                 {QDate(2027, 3, 31), QDate(2026, 4, 1)},
                 {QDate(2027, 4, 1), QDate(2027, 4, 1)},
                 {QDate(2028, 1, 1), QDate(2027, 4, 1)}};
    for (const auto& c : cases)
        EXPECT_EQ(FRMCOMPANYINFO::currentFinancialYearStart(c.today), c.start) << c.today.toString().toStdString();
    FRMCOMPANYINFO info;
    const QDate today = QDate::currentDate();
    EXPECT_EQ(info.zuDate1->date(), FRMCOMPANYINFO::currentFinancialYearStart(today));
    EXPECT_EQ(info.tto->date(), info.zuDate1->date().addYears(1).addDays(-1));
    EXPECT_TRUE(info.zuDate1->date() <= today && today <= info.tto->date());
}

TEST_F(CompanyTest, RefusedNamesMakeNothingAndKeepTheForm)
{
    company::Register reg;
    FRMCOMPANYINFO info;
    info.adminformconn = &reg;
    Keyboard::activate(&info);
    // Dates the wrong way round: both messages, nothing made.
    typeCompany(QStringLiteral("South"), disk);
    info.zuDate1->setDate(info.tto->date().addDays(1));
    Keyboard::pressButton(&info, "Command1");
    EXPECT_EQ(script().messages(),
              (QStringList{QStringLiteral("Please enter the financial year ending date greater than starting date"),
                           QStringLiteral("Please Fill in all the required details. Fields marked with (*) are mandatory")}));
    info.zuDate1->setDate(info.tto->date());   // equal dates pass

    const struct {
        QString name;
        const char* says;
    } cases[] = {{QStringLiteral("../evil"), "may hold only letters"},
                 {QStringLiteral("a;drop"), "may hold only letters"},
                 {disk, "Sorry a company already exist"}};
    if (vqtest::onPostgres())
        gDbConnection->execute(QStringLiteral("create schema ") + disk.toLower());
    else
        QFile(company::companyLocation(disk)).open(QIODevice::WriteOnly);
    for (const auto& c : cases) {
        script().clearRecords();
        info.tdiskname->setText(c.name);
        Keyboard::pressButton(&info, "Command1");
        ASSERT_EQ(script().messages().size(), 1);
        EXPECT_TRUE(script().messages().at(0).contains(QString::fromLatin1(c.says))) << script().messages().at(0).toStdString();
        EXPECT_TRUE(info.isVisible());
    }
    EXPECT_EQ(reg.list().recordCount(), 0);
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_FALSE(QFile::exists(sys::besideProgram(QStringLiteral("evil.db"))));
}

TEST_F(CompanyTest, CancelInTheDsnDialogChangesNothing)
{
    const QString kind = gDbType;
    Frmadmin reg;
    Keyboard::activate(&reg);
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
    EXPECT_EQ(reg.registerFile()->nextCode(), QStringLiteral("002"));
    script().answerInput(QStringLiteral("001"));
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::pressButton(&reg, "Command3");
    EXPECT_EQ(reg.registerFile()->list().recordCount(), 0);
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
    EXPECT_THROW(company::createCompany(info), vb::Error);
    EXPECT_FALSE(company::companyExists(disk));
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(QLatin1Char(' ')).toStdString();
    if (vqtest::onPostgres())
        EXPECT_EQ(gDbConnection->scalar(QStringLiteral("select count(1) from information_schema.schemata "
                                                       "where schema_name like 'vqnew\\_%1\\_%'")
                                            .arg(disk.toLower()))
                      .toInt(),
                  0);
    // The running company is as it was, its settings too.
    EXPECT_EQ(gDbConnection->params().database, tdb.params().database);
    EXPECT_TRUE(gDbConnection->tableExists(QStringLiteral("storesystun")));
    EXPECT_FALSE(gDbConnection->tableExists(QStringLiteral("COMPANYINFO")));
    EXPECT_EQ(gSettings.find(QStringLiteral("syhead1"))->varval, QStringLiteral("VQ Store"));
}

TEST_F(CompanyTest, ImportTakesTheNameFromTheFileOnce)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "Import reads company files of the embedded engine";
    company::CompanyInfo info{QStringLiteral("West Wing"), disk, {}, {}, {}, {}, {}, {},
                              QDate(2004, 4, 1), QDate(2005, 3, 31), disk};
    const QString file = company::createCompany(info);
    QFile(home.file(QStringLiteral("notes.db"))).open(QIODevice::WriteOnly);
    QFile junk(home.file(QStringLiteral("junk.db")));
    junk.open(QIODevice::WriteOnly);
    junk.write("this is no database at all, only text that fills more than a header's worth of bytes......");
    junk.close();

    Frmadmin reg;
    Keyboard::activate(&reg);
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
        for (const QString& a : c.answers)
            script().answerInput(a);
        script().answerMsg(c.yes ? ui::MsgResult::Yes : ui::MsgResult::No);
        Keyboard::pressButton(&reg, "Command1");
        EXPECT_EQ(script().messages(), c.shown);
        EXPECT_EQ(reg.FG1->rows(), c.rows);
    }
    EXPECT_EQ(reg.FG1->textMatrix(1, 1), QStringLiteral("West Wing"));
    EXPECT_EQ(reg.FG1->textMatrix(1, 3), QStringLiteral("west"));
    EXPECT_EQ(reg.FG1->textMatrix(2, 1), QStringLiteral("Notes"));

    script().clearRecords();
    script().answerFile(junk.fileName());
    Keyboard::pressButton(&reg, "Command1");
    ASSERT_FALSE(script().messages().isEmpty());
    EXPECT_TRUE(script().messages().last().startsWith(QStringLiteral("FILE CONTAIN AN INVALID FILE FORMAT ")));
    EXPECT_EQ(reg.FG1->rows(), 3);
}

} // namespace
