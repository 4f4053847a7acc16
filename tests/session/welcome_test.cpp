/*
 * Checks the welcome window and the about box as a user sees them: texts, the flashing store line,
 * credits hidden by marker files, closing by key and opening inboxes. The fixture sets the
 * version, user and one store. Each test then sets gStoreGroup or creates marker files before it
 * builds a window, because the expectations concern the state found at construction.
 */
#include "login_fixture.h"

#include "session/frmabout.h"
#include "session/frmwelcome.h"
#include "session/launchers.h"

#include <QApplication>
#include <QPushButton>

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

class WelcomeTest : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        gVersion = QStringLiteral("11.3");
        gUserName = QStringLiteral("clerk");
        // The blanks around the name are deliberate: the window is expected to show it trimmed and
        // in capitals, as MAIN STORE.
        addStore(QStringLiteral("S1"), QStringLiteral(" Main Store "));
    }
    // Creates an empty file in the test's home folder; the temporary QFile closes it at once. Only
    // the file's presence matters.
    void touch(const QString& name) { QFile(home.file(name)).open(QIODevice::WriteOnly); }
};

TEST_F(WelcomeTest, ShowsVersionUserAndStore)
{
    struct Case {
        QString store, line;
        bool flashes;
    } cases[] = {
        {QStringLiteral("S1"), QStringLiteral("Current Store : MAIN STORE"), false},
        {QStringLiteral("s9"), QStringLiteral("Current Store : S9"), false},   // no row: the code stands in
        {QStringLiteral("  "), QStringLiteral("No Store Group selected"), true},
    };
    // A code without a store row is shown in capitals, s9 as S9. A code of blanks counts as no
    // store, and only then does the timer run.
    for (const auto& c : cases) {
        gStoreGroup = c.store;
        frmwelcome w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Welcome"));
        EXPECT_EQ(w.Label3->text(), QStringLiteral("Version 11.3"));
        EXPECT_EQ(w.lblUser->text(), QStringLiteral("clerk"));
        EXPECT_EQ(w.lblCurrentStore->text(), c.line);
        EXPECT_EQ(w.Timer1->isActive(), c.flashes);
        EXPECT_EQ(w.Timer1->interval(), 1000);
    }
}

// Calls the timer's handler directly, so no real second has to pass. The third call shows that the
// colours alternate instead of stopping at blue.
TEST_F(WelcomeTest, StoreLineFlashesRedThenBlue)
{
    gStoreGroup.clear();
    frmwelcome w;
    EXPECT_FALSE(w.flashState());
    w.Timer1_Timer();
    EXPECT_EQ(w.lblCurrentStore->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    w.Timer1_Timer();
    EXPECT_EQ(w.lblCurrentStore->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    w.Timer1_Timer();
    EXPECT_EQ(w.lblCurrentStore->palette().color(QPalette::WindowText), QColor(255, 0, 0));
}

TEST_F(WelcomeTest, MarkerFilesHideOnlyTheirOwnWindowsCredit)
{
    // Dealer.ini concerns the welcome window and dealer.inf the about box. The second about box is
    // built anew after its file exists.
    touch(QStringLiteral("Dealer.ini"));
    {
        frmwelcome w;
        frmabout a;
        EXPECT_TRUE(w.lblCredit1->isHidden());
        EXPECT_FALSE(a.lblCredit1->isHidden());
    }
    touch(QStringLiteral("dealer.inf"));
    frmabout a;
    EXPECT_TRUE(a.lblCredit1->isHidden());
    EXPECT_TRUE(a.lblCredit2->isHidden());
}

TEST_F(WelcomeTest, AboutBoxListsFactsAndAnyKeyClosesIt)
{
    frmabout a;
    EXPECT_EQ(a.windowTitle(), QStringLiteral("Software Information"));
    EXPECT_EQ(a.Label7->text(), QStringLiteral("DATABASE TYPE"));
    EXPECT_EQ(a.Label8->text(), vqtest::kind());
    EXPECT_EQ(a.Label1->text(), QStringLiteral("DSN NAME"));
    EXPECT_EQ(a.Label2->text(), QString());
    EXPECT_EQ(a.Label3->text(), QStringLiteral("EXE PATH"));
    EXPECT_FALSE(a.Label4->text().isEmpty());
    EXPECT_EQ(a.Label6->text(), gDbConnection->params().database);
    // One dialog is shown again for each key, so closing must hide it without destroying it. Shift
    // is included because a modifier alone must close it too.
    for (Qt::Key key : {Qt::Key_Shift, Qt::Key_F5, Qt::Key_Escape, Qt::Key_A}) {
        a.setResult(-1);
        a.show();
        QTest::keyClick(&a, key);
        EXPECT_FALSE(a.isVisible()) << key;
    }
}

TEST_F(WelcomeTest, EachMessagesClickOpensAnotherInbox)
{
    frmwelcome w;
    // Counts visible windows only, so an inbox closed earlier but not yet deleted is left out.
    auto inboxes = [] {
        int n = 0;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (session::isPlaceholder(t) && t->isVisible() && t->windowTitle().contains(QStringLiteral("frminbox")))
                ++n;
        return n;
    };
    // The count is compared with this starting value, so inboxes already open do not disturb the
    // result. Two clicks must add two windows, not raise the first again.
    const int before = inboxes();
    QTest::mouseClick(w.cmdmessage, Qt::LeftButton);
    QTest::mouseClick(w.cmdmessage, Qt::LeftButton);
    EXPECT_EQ(inboxes(), before + 2);
    // Closes the placeholders so that they do not stay open into later tests.
    for (QWidget* t : QApplication::topLevelWidgets())
        if (session::isPlaceholder(t))
            t->close();
}

} // namespace
