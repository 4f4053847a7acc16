/*
 * Works the connection settings form through its own widgets and checks the line it saves. A radio
 * button picks the database kind, and the line comes from that kind's boxes unless the advanced
 * box holds text, which is then saved as typed after a confirmation. Command1 saves to FILNM and
 * accepts the form; a refusal or a failed write leaves it unaccepted. Questions and file dialogs
 * take their answers from the queue in script(), so an answer has to be queued before the click
 * that needs it.
 */
#include "StartupFixture.h"

#include "startup/frmConnectionStrSettings.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using ui::MsgResult;

namespace {

// One way of filling the form. The file must hold expected plus CR LF, and parsing it must give
// kind, which can differ from the text in the line: "sql" is read as SQL.
struct FormCase {
    const char* name;
    // Gets the dialogs too, because it queues answers both for its own clicks and for the save
    // that the loop does afterwards.
    std::function<void(frmConnectionStrSettings&, ui::ScriptedDialogs&)> fill;
    QString expected;   // the line, without CR LF
    QString kind;       // field 2 as the connection reads it
};

} // namespace

TEST_F(StartupTest, ConnectionFormWritesEveryKind)
{
    const QString sqlitePath = home->file(QStringLiteral("vqstore.db"));
    const FormCase cases[] = {
        {"sql defaults",
         [](auto& f, auto&) {
             f.optSQL->click();
             // The outer blanks are dropped, giving server=SRV1.
             f.txtSQLServerName->setText(QStringLiteral(" SRV1 "));
             f.txtSQLDatabaseName->setText(QStringLiteral("STORE"));
             // A box of a kind that is not chosen must not reach the line.
             f.tOracleUser->setText(QStringLiteral("ignored"));
         },
         QStringLiteral("Driver={SQL Server};server=SRV1;Database=STORE;||SQL||"), QStringLiteral("SQL")},
        {"sql net bios",
         [](auto& f, auto&) {
             f.optSQL->click();
             f.txtSQLServerName->setText(QStringLiteral("SRV1"));
             f.txtSQLDatabaseName->setText(QStringLiteral("STORE"));
             // Adds Network=DBNMPNTW between the server and the database.
             f.optNetBios->click();
         },
         QStringLiteral("Driver={SQL Server};server=SRV1;Network=DBNMPNTW;Database=STORE;||SQL||"), QStringLiteral("SQL")},
        {"sql empty boxes", [](auto& f, auto&) { f.optSQL->click(); },
         QStringLiteral("Driver={SQL Server};server=;Database=;||SQL||"), QStringLiteral("SQL")},
        {"oracle orahome",
         [](auto& f, auto&) {
             f.optOracle->click();
             f.txtServiceName->setText(QStringLiteral("ORCL"));
         },
         QStringLiteral("Driver={Oracle in OraHome92};DBQ=ORCL;||ORACLE||"), QStringLiteral("ORACLE")},
        {"oracle microsoft driver",
         [](auto& f, auto&) {
             f.optOracle->click();
             // With this driver the service name goes into server=, where the default Oracle
             // driver has it in DBQ=.
             f.Combo1->setCurrentIndex(2);
             f.txtServiceName->setText(QStringLiteral("ORCL"));
         },
         QStringLiteral("Driver={Microsoft ODBC for Oracle};server=ORCL;||ORACLE||"), QStringLiteral("ORACLE")},
        {"oracle schema user",
         [](auto& f, auto& s) {
             f.optOracle->click();
             f.txtServiceName->setText(QStringLiteral("ORCL"));
             // Command2 shows a notice and then a question; the answers are used in this order,
             // and only Yes opens the user box.
             s.answerMsg(MsgResult::OK);
             s.answerMsg(MsgResult::Yes);
             f.Command2->click();
             EXPECT_TRUE(f.tOracleUser->isEnabled());
             // Saved as a third field with its trailing blank, unlike the server name above, which
             // is trimmed.
             f.tOracleUser->setText(QStringLiteral("Scott "));
         },
         QStringLiteral("Driver={Oracle in OraHome92};DBQ=ORCL;||ORACLE||Scott ||"), QStringLiteral("ORACLE")},
        {"access",
         [](auto& f, auto& s) {
             f.optaccess->click();
             s.answerFile(QStringLiteral("/data/VQ.MDB"));
             f.cmdAccessPath->click();
         },
         QStringLiteral("Driver={Microsoft Access Driver (*.mdb)};DBQ=/data/VQ.MDB;||ACCESS||"), QStringLiteral("ACCESS")},
        {"sqlite default", [](auto&, auto&) {}, QStringLiteral("DBQ=%1;||SQLITE||").arg(sqlitePath),
         QStringLiteral("SQLITE")},
        {"postgresql",
         [](auto& f, auto&) {
             f.optPgSQL->click();
             f.txtPgServer->setText(QStringLiteral("db.local"));
             f.txtPgPort->setText(QStringLiteral("55432"));
             f.txtPgDatabase->setText(QStringLiteral("store"));
         },
         QStringLiteral("server=db.local;port=55432;Database=store;||PGSQL||"), QStringLiteral("PGSQL")},
        {"advanced, kind in lower case",
         [](auto& f, auto& s) {
             f.CMDADVANCED->click();
             f.txtconnstr->setText(QStringLiteral("DSN=x; ||sql||"));
             f.cmdHide->click();   // hidden text still counts
             // Meant for the save in the loop below, not for a click in this function.
             s.answerMsg(MsgResult::Yes);
         },
         QStringLiteral("DSN=x; ||sql||"), QStringLiteral("SQL")},
        {"advanced without separator",
         [](auto& f, auto& s) {
             // Text without "||" is saved unchanged, and reading it back takes all of it as the
             // kind.
             f.txtconnstr->setText(QStringLiteral("pgsql"));
             s.answerMsg(MsgResult::Yes);
         },
         QStringLiteral("pgsql"), QStringLiteral("PGSQL")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a save that wrote nothing could be judged by the file of the case before.
        QFile::remove(home->file(QStringLiteral("vqconn.TXT")));
        frmConnectionStrSettings form;
        form.FILNM = QStringLiteral("vqconn.TXT");
        c.fill(form, script());
        form.Command1->click();
        EXPECT_EQ(form.result(), QDialog::Accepted);
        const QByteArray bytes = readFile(QStringLiteral("vqconn.TXT"));
        EXPECT_EQ(bytes, (c.expected + QStringLiteral("\r\n")).toLocal8Bit());
        // Read with the program's own parser, so the form and the connection are held to the same
        // format.
        const auto fields = first::parseConnectionText(QString::fromLocal8Bit(bytes));
        EXPECT_EQ(fields.kind, c.kind);
        // An answer left over would be used by a dialog of the next case.
        EXPECT_EQ(script().pendingAnswers(), 0);

        // Opened again on that file, the form gives back the same line: from
        // its boxes, or from the advanced box for a line typed there.
        frmConnectionStrSettings again;
        // The text still has its CR LF here, and the line given back must not.
        again.loadLine(QString::fromLocal8Bit(bytes));
        EXPECT_EQ(again.txtconnstr->text().isEmpty() ? again.buildLine() : again.txtconnstr->text(), c.expected);
    }
}

TEST_F(StartupTest, ConnectionFormStartsOnSQLiteBesideTheProgram)
{
    frmConnectionStrSettings form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Connection to VQ Settings"));
    EXPECT_TRUE(form.optSQLite->isChecked());
    EXPECT_EQ(form.txtSQLitePath->text(), home->file(QStringLiteral("vqstore.db")));
    // isHidden() and not isVisible(): the form is not shown in this test, so isVisible() would be
    // false for its widgets whatever kind is chosen.
    EXPECT_FALSE(form.frmSQLite->isHidden());
    EXPECT_TRUE(form.frmSQL->isHidden());
    EXPECT_TRUE(form.frmAccess->isHidden());
    EXPECT_TRUE(form.frmOracle->isHidden());
    EXPECT_TRUE(form.frameadvanced->isHidden());
    EXPECT_FALSE(form.tOracleUser->isEnabled());
    EXPECT_TRUE(form.optTCP->isChecked());
    // No driver is shown for the kinds that need none.
    EXPECT_TRUE(form.Combo1->isHidden());
    EXPECT_TRUE(form.Label1->isHidden());
    EXPECT_TRUE(form.lblProblem->isHidden());

    form.optSQL->click();
    EXPECT_FALSE(form.Combo1->isHidden());
    // The driver follows the chosen kind, so each click has to replace the entry of the kind
    // before.
    EXPECT_EQ(form.Combo1->currentText(), QStringLiteral("{SQL Server}"));
    EXPECT_FALSE(form.frmSQL->isHidden());
    EXPECT_TRUE(form.frmSQLite->isHidden());
    form.optaccess->click();
    EXPECT_EQ(form.Combo1->currentText(), QStringLiteral("{Microsoft Access Driver (*.mdb)}"));
    form.optOracle->click();
    EXPECT_EQ(form.Combo1->currentText(), QStringLiteral("{Oracle in OraHome92}"));
    EXPECT_FALSE(form.frmOracle->isHidden());
    form.optPgSQL->click();
    EXPECT_TRUE(form.Combo1->isHidden());
    // Back to Oracle, the kind that the user box belongs to, before trying to change the user.
    form.optOracle->click();

    // "Change" answered No keeps the user box closed.
    script().answerMsg(MsgResult::OK);
    script().answerMsg(MsgResult::No);
    form.Command2->click();
    EXPECT_FALSE(form.tOracleUser->isEnabled());
    const auto& recs = script().records();
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_EQ(recs[1].text, QStringLiteral("Do you still want to change it"));
    EXPECT_EQ(recs[1].buttons, ui::MsgButtons::YesNo);
    // The second button is No, so pressing Enter without reading leaves the user box closed.
    EXPECT_EQ(recs[1].defaultButton, 2);

    // Advanced turns over; Hide hides without clearing.
    form.CMDADVANCED->click();
    EXPECT_FALSE(form.frameadvanced->isHidden());
    form.CMDADVANCED->click();
    EXPECT_TRUE(form.frameadvanced->isHidden());
}

TEST_F(StartupTest, ConnectionFormRefusedAdvancedTextWritesNothing)
{
    frmConnectionStrSettings form;
    form.FILNM = QStringLiteral("vqconn.TXT");
    form.txtconnstr->setText(QStringLiteral("DSN=x;||SQL||"));
    // The answer to whether the advanced text should be kept; No stops the save before the file is
    // written.
    script().answerMsg(MsgResult::No);
    form.Command1->click();
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(home->file(QStringLiteral("vqconn.TXT"))));
    EXPECT_EQ(script().messages(),
              QStringList({QStringLiteral("Are you sure you want to keep advanced setting as your database connection string"),
                           QStringLiteral("Please remove advanced settings to proceed")}));
    // The refused text stays in its box, so the user can correct or clear it.
    EXPECT_EQ(form.txtconnstr->text(), QStringLiteral("DSN=x;||SQL||"));
}

TEST_F(StartupTest, ConnectionFormSaveReplacesFileOfAnyCase)
{
    writeConnFile("old||SQL||\r\n", QStringLiteral("VQCONN.txt"));
    frmConnectionStrSettings form;
    form.FILNM = QStringLiteral("vqconn.TXT");
    form.Command1->click();
    // On a file system that tells case apart, writing plainly to vqconn.TXT would leave two files.
    // The existing file must be replaced under its own spelling.
    EXPECT_EQ(QDir(home->path()).entryList(QDir::Files), QStringList{QStringLiteral("VQCONN.txt")});
    // No kind was chosen, so the SQLite default is what replaces the old SQL line.
    EXPECT_TRUE(readFile(QStringLiteral("VQCONN.txt")).endsWith("||SQLITE||\r\n"));
}

TEST_F(StartupTest, ConnectionFormUnwritableFileStaysOpenWithReason)
{
    // A folder where the file should be: the file cannot be written.
    ASSERT_TRUE(QDir(home->path()).mkdir(QStringLiteral("vqconn.TXT")));
    frmConnectionStrSettings form;
    form.FILNM = QStringLiteral("vqconn.TXT");
    form.Command1->click();
    // The form must not be accepted, or the caller would go on as if the settings were on disk.
    EXPECT_NE(form.result(), QDialog::Accepted);
    ASSERT_EQ(script().messages().size(), 1);
    // Only the beginning is compared, as the path and the system's reason differ between machines.
    EXPECT_TRUE(script().messages().at(0).startsWith(QStringLiteral("The connection settings could not be saved to ")))
        << script().messages().at(0).toStdString();
}
