/*
 * Runs first::Main() and the settings loaders against a scripted desktop, and reads the results
 * from the program's globals. A start goes from the connection file to the database bootstrap,
 * then the login form if one is registered, then the lock dates and the main window; the tests
 * stop it at different points along that path. Dialogs are answered by handlers set through
 * script() before the start, and what was shown is read back from its records. Because the state
 * is global, a test that starts twice calls resetGlobals() in between.
 */
#include "StartupFixture.h"

#include "startup/first.h"
#include "startup/frmConnectionStrSettings.h"

#include "common/settings.h"
#include "platform/db/Connection.h"
#include "platform/sys/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QEvent>
#include <QLineEdit>
#include "platform/ui/Registry.h"
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>

using ui::DialogKind;
using ui::MsgResult;

namespace {

// Puts the record straight into the settings cache, so applyLockDates() and loadPageSettings() can
// be tested without a database or a start.
void addSetting(const QString& code, const QString& value)
{
    common::syprop rec;
    rec.varname = code;
    rec.varval = value;
    gSettings.add(rec);
}

} // namespace

TEST_F(StartupTest, FirstStartAsksForTheConnectionThenOpensTheMainWindow)
{
    vqtest::TestDatabase db;
    int formsShown = 0;
    script().onModal(QStringLiteral("frmConnectionStrSettings"), [&](QDialog* d) {
        ++formsShown;
        auto* form = qobject_cast<frmConnectionStrSettings*>(d);
        // The handler must return an int, and ASSERT_NE would return nothing, so the check is an
        // EXPECT followed by an explicit return before the form is used.
        EXPECT_NE(form, nullptr);
        if (!form)
            return int(QDialog::Rejected);
        EXPECT_EQ(form->FILNM, QStringLiteral("VQCONN.txt"));
        EXPECT_TRUE(form->optSQLite->isChecked());
        if (vqtest::onPostgres()) {
            // The test database lives in its own schema: name it in the advanced text.
            form->optPgSQL->click();
            form->txtconnstr->setText(db.attributes() + QStringLiteral("||PGSQL||"));
            script().answerMsg(MsgResult::Yes);
        }
        // The click runs the save, and on PostgreSQL the question about advanced settings, before
        // it returns. The Yes must therefore be scripted beforehand, and result() is already final
        // on the next line.
        form->Command1->click();   // the defaults are enough on SQLite
        return form->result();
    });

    ASSERT_TRUE(first::Main()) << script().messages().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(formsShown, 1);
    if (vqtest::onPostgres())
        EXPECT_EQ(script().messages(), QStringList{QStringLiteral(
                                           "Are you sure you want to keep advanced setting as your database connection string")});
    else
        EXPECT_TRUE(script().messages().isEmpty());

    // Start state.
    EXPECT_EQ(gVersion, QStringLiteral("11.3"));
    EXPECT_EQ(gUserRole, QStringLiteral("MANAGER"));
    EXPECT_EQ(gUserName, QString());
    EXPECT_EQ(gMaxDocDate, QDate(2060, 12, 15));
    EXPECT_EQ(gAppTitle, QStringLiteral("VQ Store"));
    EXPECT_EQ(gQueryLogFile, QStringLiteral("query.txt"));
    EXPECT_EQ(gErrorLogFile, home->file(QStringLiteral("Error.txt")));
    EXPECT_EQ(gBillNoLength, 10);

    // Connected to the database the form named, bootstrapped, timeout raised.
    EXPECT_EQ(gDbType, vqtest::kind());
    // Asserted rather than expected, since the next line dereferences the connection.
    ASSERT_TRUE(gDbConnection && gDbConnection->isOpen());
    EXPECT_EQ(gDbConnection->commandTimeout(), 600);
    EXPECT_TRUE(first::connectionFileExists());
    if (!vqtest::onPostgres())
        EXPECT_TRUE(QFile::exists(home->file(QStringLiteral("vqstore.db"))));
    EXPECT_EQ(gPrnSB, QStringLiteral("\x1bG"));   // the last bootstrap step ran

    // The main window is open, and the lock dates have their defaults.
    QMainWindow* w = first::mainWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("VQ Store"));
    EXPECT_NE(w->findChild<QMdiArea*>(), nullptr);
    EXPECT_EQ(gLockDateFrom.toDate(), QDate(1900, 1, 1));
    EXPECT_EQ(gLockDateTo, QDate(2099, 1, 1));
    w->close();
    // No event loop runs here, so the window's deferred deletion has to be delivered by hand.
    // Without this, mainWindow() would still return the closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(first::mainWindow(), nullptr);

    // A second start finds the file and asks nothing.
    common::resetGlobals();
    // Drops the first start's form and messages, so the empty record list below speaks for the
    // second start alone.
    script().clearRecords();
    ASSERT_TRUE(first::Main());
    EXPECT_TRUE(script().records().empty());
    EXPECT_EQ(gDbType, vqtest::kind());
    first::mainWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// No connection file is written and no handler is set for the form. The start offers the form a
// second time after the first is closed, then gives up with one message: three records in that
// order.
TEST_F(StartupTest, ConnectionFormClosedTwiceEndsWithAMessage)
{
    ASSERT_FALSE(first::Main());
    const auto& recs = script().records();
    ASSERT_EQ(recs.size(), 3u);
    EXPECT_EQ(recs[0].kind, DialogKind::Modal);
    EXPECT_EQ(recs[1].kind, DialogKind::Modal);
    EXPECT_EQ(recs[2].kind, DialogKind::Message);
    EXPECT_TRUE(recs[2].text.startsWith(QStringLiteral("VQ Store cannot start because the connection settings were not saved")))
        << recs[2].text.toStdString();
    EXPECT_EQ(first::mainWindow(), nullptr);
    EXPECT_FALSE(gDbConnection);
}

TEST_F(StartupTest, FailedConnectionEndsTheStartWithBothMessages)
{
    // The file exists, so the connection form is not shown, but its single blank line names no
    // database kind. The start reports the reason first and the file's full path second.
    writeConnFile("\r\n");
    ASSERT_FALSE(first::Main());
    EXPECT_EQ(script().messages(),
              QStringList({QStringLiteral("No connection can be made based on entry in VQCONN.txt: the file names no "
                                          "database kind"),
                           QStringLiteral("No connection can be made on the information given in ")
                               + QDir::toNativeSeparators(home->file(QStringLiteral("VQCONN.txt")))}));
    EXPECT_EQ(first::mainWindow(), nullptr);
    EXPECT_EQ(gDbType, QString());
}

TEST_F(StartupTest, LockDatesComeFromValidSettingsOnly)
{
    // A null pointer means the setting is absent, while an empty or blank string means it is
    // present without a usable date. Both must give the default.
    struct Case {
        const char* from;
        const char* to;
        QDate expectFrom;
        QDate expectTo;
    };
    // Dates are read day first: 01/04/2024 is 1 April. The two ends are judged separately, so in
    // the second row the bad start falls back to 1900 while 31-Mar-2025 still counts. 32/13/2024
    // has no such day or month and gives 2099.
    const Case cases[] = {
        {"01/04/2024", "", QDate(2024, 4, 1), QDate(2099, 1, 1)},
        {"not a date", "31-Mar-2025", QDate(1900, 1, 1), QDate(2025, 3, 31)},
        {nullptr, nullptr, QDate(1900, 1, 1), QDate(2099, 1, 1)},
        {"  ", "32/13/2024", QDate(1900, 1, 1), QDate(2099, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from ? c.from : "(missing)");
        // Settings left from the previous row would otherwise stand in for the missing ones of the
        // third.
        gSettings.clear();
        if (c.from)
            addSetting(QStringLiteral("sylmlockdtb"), QString::fromLatin1(c.from));
        if (c.to)
            addSetting(QStringLiteral("SYLMLOCKDTA"), QString::fromLatin1(c.to));
        first::applyLockDates();
        EXPECT_EQ(gLockDateFrom.toDate(), c.expectFrom);
        EXPECT_EQ(gLockDateTo, c.expectTo);
    }
}

TEST_F(StartupTest, PageSettingsComeFromTheSettingsCache)
{
    addSetting(QStringLiteral("sytop"), QStringLiteral("3"));
    addSetting(QStringLiteral("syhead1"), QStringLiteral("  City Hospital  "));
    addSetting(QStringLiteral("syhead3"), QStringLiteral("Stores"));
    addSetting(QStringLiteral("syleft"), QStringLiteral("5"));
    addSetting(QStringLiteral("synolpp"), QStringLiteral("66"));
    common::loadPageSettings();
    EXPECT_EQ(gTopMargin, 3);
    // Headings are trimmed and keep their position: with only the first and third set, the second
    // and fourth stay as empty entries, so the list has four.
    EXPECT_EQ(gHeadLines, QStringList({QStringLiteral("City Hospital"), QString(), QStringLiteral("Stores"), QString()}));
    EXPECT_EQ(gLeftMargin, 5);
    EXPECT_EQ(gLinesPerPage, 66);
}

namespace {

// A stand-in login form with the fields the start reads.
QDialog* makeLogin(QWidget* parent)
{
    // The start finds these by name, so the object and property names are part of the contract.
    // The defaults stand for a login neither quit nor given a store.
    auto* d = new QDialog(parent);
    d->setObjectName(QStringLiteral("LoginFrm"));
    auto* user = new QLineEdit(d);
    user->setObjectName(QStringLiteral("Text1"));
    d->setProperty("quit", false);
    d->setProperty("gcode", QString());
    return d;
}

// Registers the login for one test's scope. The destructor removes it even when an assertion ends
// the test early, so later starts do not meet a login they have not scripted.
struct RegisteredLogin {
    RegisteredLogin() { ui::formRegistry().add(QStringLiteral("LoginFrm"), [](QWidget* p) { return makeLogin(p); }); }
    ~RegisteredLogin() { ui::formRegistry().remove(QStringLiteral("LoginFrm")); }
};

} // namespace

TEST_F(StartupTest, LoginDecidesWhetherTheMainWindowOpens)
{
    vqtest::TestDatabase db;
    writeConnFile(connLineFor(db));
    RegisteredLogin registered;

    // Quit at the login: the bootstrap has run, no window opens.
    script().onModal(QStringLiteral("LoginFrm"), [](QDialog* d) {
        d->setProperty("quit", true);
        return int(QDialog::Rejected);
    });
    EXPECT_FALSE(first::Main());
    EXPECT_EQ(first::mainWindow(), nullptr);
    // Set by the last bootstrap step, which shows that the database work is finished before the
    // login is asked.
    EXPECT_EQ(gPrnSB, QStringLiteral("\x1bG"));
    EXPECT_EQ(gUserName, QString());
    EXPECT_TRUE(script().messages().isEmpty());

    // A login: the user name as typed and the chosen store.
    common::resetGlobals();
    // The start loads the settings from the database.
    db.connect()->execute(QStringLiteral("update storesystun set value = '01/Apr/2024' where code = 'sylmlockdtb'"));
    script().onModal(QStringLiteral("LoginFrm"), [](QDialog* d) {
        d->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral(" admin "));
        d->setProperty("gcode", QStringLiteral("MS"));
        return int(QDialog::Accepted);
    });
    ASSERT_TRUE(first::Main());
    EXPECT_EQ(gUserName, QStringLiteral(" admin "));
    EXPECT_EQ(gStoreGroup, QStringLiteral("MS"));
    ASSERT_NE(first::mainWindow(), nullptr);
    EXPECT_TRUE(first::mainWindow()->isVisible());
    // The value travelled from the storesystun table through the settings cache to the lock date,
    // in a third accepted spelling, 01/Apr/2024.
    EXPECT_EQ(gLockDateFrom.toDate(), QDate(2024, 4, 1));
    first::mainWindow()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(StartupTest, AReadOnlyDatabaseFileIsNamedInTheStartMessage)
{
    if (vqtest::onPostgres())
        GTEST_SKIP() << "a database file exists on SQLite only";
    const QString file = home->file(QStringLiteral("ro.db"));
    {
        // The inner block closes the file before it is made immutable. It must exist by then, as
        // the flag is set on a file.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Root writes through file modes; the immutable flag stops it too.
    if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), file}) != 0)
        GTEST_SKIP() << "chattr cannot make the file read-only here";
    // An immutable file cannot be deleted, so the flag is cleared on every way out of the test. It
    // is declared only once chattr has succeeded.
    struct Unlock {
        QString f;
        ~Unlock() { QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), f}); }
    } unlock{file};
    writeConnFile(("DBQ=" + file + "||SQLITE||").toUtf8());

    EXPECT_FALSE(first::Main());
    const QString shown = script().messages().join(QLatin1Char('\n'));
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(file))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("cannot be written"))) << shown.toStdString();
    EXPECT_EQ(first::mainWindow(), nullptr);
}
