// The menu tree each role, user and store sees, against dumps written by
// hand; the caption and the cash-sale switch of the store; the layout.
#include "menu_fixture.h"

#include "session/menu_rights.h"
#include "session/menus.h"

#include <QAction>
#include <QFileInfo>
#include <QMap>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QTest>

using namespace menutest;

namespace {

QString golden(const QString& name)
{
    const QDir dir = QDir(QStringLiteral(VQ_TEST_SOURCE_DIR));
    return readText(dir.filePath(QStringLiteral("golden/") + name));
}

struct DumpCase {
    const char* golden;
    const char* user;
    const char* role;
    const char* store;
    QStringList hidden;
};

class MenuTree : public SessionTest {};

TEST_F(MenuTree, EntriesFormTheWholeTree)
{
    const auto& entries = session::menuEntries();
    EXPECT_EQ(entries.size(), 148);   // with the simple issue, the bills by type, the admission, the purchase return register, the company register, the three production documents, the accounts reports and the backup
    int top = 0, layoutHidden = 0;
    for (const auto& e : entries) {
        top += e.depth == 0;
        layoutHidden += e.layoutHidden;
    }
    EXPECT_EQ(top, 8);
    EXPECT_EQ(layoutHidden, 6);   // Work Order and Stock Position are shown: their windows are built
    EXPECT_EQ(session::parentEntry(QStringLiteral("mnuits")), QStringLiteral("mnuissueregister"));
    EXPECT_EQ(session::parentEntry(QStringLiteral("mnuissueregister")), QStringLiteral("mnustockreg"));
    EXPECT_TRUE(session::isSubmenu(QStringLiteral("mnubillsetup")));
    EXPECT_FALSE(session::isSubmenu(QStringLiteral("mnusalereturn")));
}

TEST_F(MenuTree, DumpsMatchTheHandWrittenTrees)
{
    const QStringList hideSome = {QStringLiteral("mnuimast"), QStringLiteral("MNUUTIL"),
                                  QStringLiteral("mnuUserRightSetting"), QStringLiteral("mnuNoSuch")};
    const DumpCase cases[] = {
        {"manager.txt", "boss", "MANAGER", "CS", hideSome},
        {"admin.txt", "root", "ADMIN", "CS", hideSome},
        {"user.txt", "clerk", "USER", "CS",
         {QStringLiteral("mnuApproval"), QStringLiteral("mnustockreg"), QStringLiteral("MNUOPBAL"),
          QStringLiteral(" mnuUserRightSetting ")}},
        {"nocash.txt", "clerk2", "USER", "NC", {}},
    };
    addStore(QStringLiteral("CS"), QStringLiteral("Central Store"), QStringLiteral("1"));
    addStore(QStringLiteral("NC"), QStringLiteral("Ward Store"), QStringLiteral("0"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        hideFor(QString::fromLatin1(c.user), c.hidden);
        login(QString::fromLatin1(c.user), QString::fromLatin1(c.role), QString::fromLatin1(c.store));
        MDIForm1* w = openMain();
        if (qEnvironmentVariableIntValue("VQ_UPDATE_GOLDEN") == 1) {
            QFile out(QDir(QStringLiteral(VQ_TEST_SOURCE_DIR)).filePath(QStringLiteral("golden/") + c.golden));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(session::dumpMenuTree(w).toUtf8());
        }
        const QString expected = golden(QString::fromLatin1(c.golden));
        ASSERT_FALSE(expected.isEmpty());
        EXPECT_EQ(session::dumpMenuTree(w).toStdString(), expected.toStdString());
        delete w;
    }
}

// The caption and the three cash-sale entries by the store's row.
TEST_F(MenuTree, CaptionAndCashSaleFollowTheStore)
{
    addStore(QStringLiteral("CS"), QStringLiteral("  Central Store "), QStringLiteral("1"));
    addStore(QStringLiteral("NUL"), QStringLiteral("Null Store"), QStringLiteral("null"));
    addStore(QStringLiteral("ZERO"), QStringLiteral("Zero Store"), QStringLiteral("0"));
    addStore(QStringLiteral("TWO"), QStringLiteral("Two Store"), QStringLiteral("2"));
    addStore(QStringLiteral("O'K"), QStringLiteral("Quote Store"), QStringLiteral("0"));
    struct Case {
        const char* store;
        const char* caption;
        bool cashSale;
    } cases[] = {
        {"CS", "VQ STORE( CENTRAL STORE )", true},
        {"cs", "VQ STORE( CENTRAL STORE )", true},
        {"NUL", "VQ STORE( NULL STORE )", true},   // never set: shown
        {"ZERO", "VQ STORE( ZERO STORE )", false},
        {"TWO", "VQ STORE( TWO STORE )", true},
        {"gone", "VQ STORE( GONE )", true},
        {"", "VQ STORE(  )", true},
        {"O'K", "VQ STORE( QUOTE STORE )", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.store);
        login(QStringLiteral("clerk"), QStringLiteral("USER"), QString::fromLatin1(c.store));
        MDIForm1* w = openMain();
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(c.caption));
        for (const char* name : {"mnucashsaleItem", "mnuReturnCashSale", "mnusalereg"})
            EXPECT_EQ(session::isMenuEntryReachable(w, QString::fromLatin1(name)), c.cashSale) << name;
        // The page settings of the sale stay reachable.
        EXPECT_TRUE(session::isMenuEntryReachable(w, QStringLiteral("mnucashsale")));
        delete w;
    }
}

// Only the role MANAGER, exactly, gets the security and utility entries back.
TEST_F(MenuTree, OnlyExactManagerGetsSecurityEntriesBack)
{
    struct Case {
        const char* role;
        bool shown;
    } cases[] = {{"MANAGER", true}, {"Manager", false}, {"ADMIN", false}, {" MANAGER", false}, {"USER", false}};
    hideFor(QStringLiteral("u1"), {QStringLiteral("mnusecuritySetting"), QStringLiteral("mnuUPermission"),
                                   QStringLiteral("MNUUTIL"), QStringLiteral("MNURUN")});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        login(QStringLiteral("u1"), QString::fromLatin1(c.role), QStringLiteral("X"));
        MDIForm1* w = openMain();
        for (const char* name : {"MNUUTIL", "mnusecuritySetting", "mnuUPermission", "mnuUserRightSetting"})
            EXPECT_EQ(session::isMenuEntryReachable(w, QString::fromLatin1(name)), c.shown) << name;
        // An entry the manager rule does not name stays hidden.
        EXPECT_FALSE(session::isMenuEntryReachable(w, QStringLiteral("MNURUN")));
        delete w;
    }
}

// The production documents' entries: each hidden by a user's row as its
// neighbours are, and each with an Alt letter no other Transactions entry has.
TEST_F(MenuTree, ProductionEntriesFollowTheRightsAndHaveLettersOfTheirOwn)
{
    const QStringList production = {QStringLiteral("mnuissuefactory"), QStringLiteral("mnurecfactory"),
                                    QStringLiteral("mnuissueassembling")};
    hideFor(QStringLiteral("clerk"), {QStringLiteral("mnurecfactory")});
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("X"));
    MDIForm1* w = openMain();
    for (const QString& name : production)
        EXPECT_EQ(session::isMenuEntryReachable(w, name), name != QLatin1String("mnurecfactory")) << name.toStdString();
    QMap<QChar, QString> letters;
    for (const auto& e : session::menuEntries()) {
        if (e.depth != 1 || session::parentEntry(QString::fromLatin1(e.name)) != QLatin1String("mnutransaction"))
            continue;
        const QString caption = QString::fromLatin1(e.caption);
        const int amp = caption.indexOf(QLatin1Char('&'));
        if (amp < 0)
            continue;
        const QChar letter = caption.at(amp + 1).toUpper();
        EXPECT_FALSE(letters.contains(letter)) << caption.toStdString() << " and " << letters.value(letter).toStdString();
        letters.insert(letter, caption);
    }
    for (const QString& name : production)
        EXPECT_TRUE(QString::fromLatin1(session::findMenuEntry(name)->caption).contains(u'&')) << name.toStdString();
    delete w;
}

// A row naming no entry is logged (while logging is on) and the rest apply.
TEST_F(MenuTree, UnknownEntryIsLoggedAndSkipped)
{
    gSettings.add({QStringLiteral("Enable log"), QStringLiteral("Y"), QStringLiteral("syenablelog")});
    hideFor(QStringLiteral("clerk"), {QStringLiteral("mnuGhost"), QStringLiteral("mnustkmv")});
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("X"));
    MDIForm1* w = openMain();
    EXPECT_FALSE(session::isMenuEntryReachable(w, QStringLiteral("mnustkmv")));
    EXPECT_TRUE(readText(gErrorLogFile).contains(QStringLiteral("Menu item mnuGhost not found ")));
    EXPECT_TRUE(script().messages().isEmpty());
    delete w;
}

// Without the table of hidden entries the window still opens with the layout's menus.
TEST_F(MenuTree, MissingTableLeavesTheLayout)
{
    exec(QStringLiteral("drop table StoreMenuItem"));
    login(QStringLiteral("clerk"), QStringLiteral("MANAGER"), QStringLiteral("X"));
    MDIForm1* w = openMain();
    EXPECT_TRUE(session::isMenuEntryReachable(w, QStringLiteral("mnuimast")));
    EXPECT_TRUE(session::isMenuEntryReachable(w, QStringLiteral("mnuUserRightSetting")));
    EXPECT_FALSE(session::isMenuEntryReachable(w, QStringLiteral("mnuUser")));
    delete w;
}

// A user's name is data: a quote in it neither breaks nor widens the read.
TEST_F(MenuTree, QuoteInUserNameIsData)
{
    hideFor(QStringLiteral("o''brien"), {QStringLiteral("mnustkmv")});
    hideFor(QStringLiteral("x"), {QStringLiteral("mnuimast")});
    login(QStringLiteral("o'brien"), QStringLiteral("USER"), QStringLiteral("X"));
    MDIForm1* w = openMain();
    EXPECT_FALSE(session::isMenuEntryReachable(w, QStringLiteral("mnustkmv")));
    EXPECT_TRUE(session::isMenuEntryReachable(w, QStringLiteral("mnuimast")));
    delete w;
    login(QStringLiteral("x' or '1'='1"), QStringLiteral("USER"), QStringLiteral("X"));
    w = openMain();
    EXPECT_TRUE(session::isMenuEntryReachable(w, QStringLiteral("mnuimast")));
    delete w;
}

// Shortcut keys work while their entry can be reached, and not inside a hidden group.
TEST_F(MenuTree, ShortcutFollowsReach)
{
    registerFake(QStringLiteral("frmstorsearch"));
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("X"));
    MDIForm1* w = openMain();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_TRUE(newWindowNames().contains(QStringLiteral("frmstorsearch")));
    closeScreens();
    delete w;

    hideFor(QStringLiteral("clerk"), {QStringLiteral("MNUUTIL")});
    w = openMain();
    QApplication::setActiveWindow(w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    QTest::keyClick(w, Qt::Key_F3, Qt::ControlModifier);
    EXPECT_FALSE(newWindowNames().contains(QStringLiteral("frmstorsearch")));
    delete w;
}

// The window list names the open child windows under its two items.
TEST_F(MenuTree, WindowListListsChildWindows)
{
    registerFake(QStringLiteral("frmSumm"));
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("X"));
    MDIForm1* w = openMain();
    session::runMenuCommand(QStringLiteral("mnustkmv"));
    auto* list = w->findChild<QMenu*>(QStringLiteral("mnuwindow"));
    ASSERT_TRUE(list);
    emit list->aboutToShow();
    QStringList texts;
    for (QAction* a : list->actions())
        if (!a->isSeparator())
            texts << a->text();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("&Cascade"));
    EXPECT_EQ(texts[1], QStringLiteral("&Tile Vertically"));
    EXPECT_TRUE(texts[2].endsWith(QStringLiteral("frmSumm")));
    // The dump leaves the window list's own lines out.
    EXPECT_FALSE(session::dumpMenuTree(w).contains(QStringLiteral("frmSumm")));
    delete w;
}

} // namespace
