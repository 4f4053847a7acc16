// Leaving the program, by Master > Exit or by the main window's close box,
// closes each open window through its own close first: an entry that is not
// saved asks, and No keeps the program, the window and what was typed, with
// nothing saved and no logout recorded.
#include "road_fixture.h"

#include "Keyboard.h"

#include "common/text.h"
#include "documents/jobwork/frmFactRI.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QTest>

using roadtest::Road;
using vqtest::Keyboard;

namespace {

class ExitAsksWindows : public Road {
protected:
    // Transactions > Issued to Job Work by keys, Alt+A, a job worker's code
    // typed and left in its box: an entry not saved.
    QPointer<QWidget> openUnsavedJobIssue()
    {
        command({QStringLiteral("Transactions"), QStringLiteral("Issued to Job Work")});
        QWidget* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->objectName() == QLatin1String("frmFactRI"))
                f = w;
        if (!f)
            return nullptr;
        key(Qt::Key_A, Qt::AltModifier);
        Keyboard::tab();
        if (Keyboard::focusPath().section(QLatin1Char('/'), -1) != QLatin1String("cno"))
            return nullptr;
        Keyboard::type(QStringLiteral("JW1"));
        return f;
    }
    QString party(QWidget* f) { return f->findChild<QLineEdit*>(QStringLiteral("cno"))->text(); }
    int loggedOut()
    {
        return int(common::toDouble(
            conn().scalar(QStringLiteral("select count(*) from progLoginStat where progLoginOut is not null"))));
    }
    int saved() { return int(common::toDouble(conn().scalar(QStringLiteral("select count(*) from StoreBill")))); }
    // Alt+M, then E: Master > Exit by its letter.
    void exitByKeys()
    {
        QMainWindow* main = first::mainWindow();
        Keyboard::activate(main);
        key(Qt::Key_M, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr);
        key(Qt::Key_E);
        QTest::qWait(20);
    }
};

TEST_F(ExitAsksWindows, ExitByTheMenuAsksTheUnsavedEntryFirst)
{
    openFirstStore();
    QPointer<QWidget> f = openUnsavedJobIssue();
    ASSERT_TRUE(f) << Keyboard::focusPath().toStdString();

    // No (the question's default): the program, the window and the entry stay.
    script().clearRecords();
    exitByKeys();
    EXPECT_EQ(messages(), QStringList{jobwork::frmFactRI::leaveQuestion()});
    EXPECT_EQ(exits, 0);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(party(f), QStringLiteral("JW1"));
    EXPECT_TRUE(first::mainWindow()->isVisible());
    EXPECT_EQ(saved(), 0);
    EXPECT_EQ(loggedOut(), 0);

    // Yes: the window lets its entry go and the program ends (Exit writes no logout).
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    exitByKeys();
    EXPECT_EQ(messages(), QStringList{jobwork::frmFactRI::leaveQuestion()});
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(!f || !f->isVisible());
    EXPECT_EQ(saved(), 0);
    EXPECT_EQ(loggedOut(), 0);
}

TEST_F(ExitAsksWindows, TheCloseBoxAsksTheUnsavedEntryFirst)
{
    openFirstStore();
    QPointer<QWidget> f = openUnsavedJobIssue();
    ASSERT_TRUE(f) << Keyboard::focusPath().toStdString();
    QMainWindow* main = first::mainWindow();
    auto* frame = qobject_cast<MDIForm1*>(main);
    ASSERT_NE(frame, nullptr);
    const int childWindows = int(frame->mdiArea()->subWindowList().size());
    ASSERT_GT(childWindows, 0);   // the welcome screen

    script().clearRecords();
    EXPECT_FALSE(main->close());
    EXPECT_EQ(messages(), QStringList{jobwork::frmFactRI::leaveQuestion()});
    EXPECT_TRUE(main->isVisible());
    // The windows after the one that kept its entry were not asked: still open.
    EXPECT_EQ(int(frame->mdiArea()->subWindowList().size()), childWindows);
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(party(f), QStringLiteral("JW1"));
    EXPECT_EQ(saved(), 0);
    EXPECT_EQ(loggedOut(), 0);
    // The window that kept its entry is the one in front, for the clerk to finish.
    EXPECT_EQ(QApplication::activeWindow(), f.data());

    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    EXPECT_TRUE(main->close());
    EXPECT_EQ(messages(), QStringList{jobwork::frmFactRI::leaveQuestion()});
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(!f || !f->isVisible());
    EXPECT_EQ(saved(), 0);
    EXPECT_EQ(loggedOut(), 1);
}

} // namespace
