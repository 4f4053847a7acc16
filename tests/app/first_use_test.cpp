// The first use of a database the program made: the first manager is led to
// make the first store and works in it at once; a new patient takes the
// program's own patient counter.
#include "app_fixture.h"

#include "documents/cashsale/frmpatientSearch.h"
#include "masters/frmStoreMast.h"
#include "session/menus.h"

#include "platform/ui/Registry.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class FirstUse : public AppTest {
protected:
    // Types into a box of the form as a clerk does and leaves it for the next.
    static void typeInto(frmStoreMast* form, QLineEdit* box, const QString& text)
    {
        form->setFocusTo(box);
        QTest::keyClicks(box, text);
        form->focusNext();
    }
};

TEST_F(FirstUse, TheFirstManagerMakesTheFirstStoreAndWorksInItAtOnce)
{
    gUserName = QStringLiteral("BOSS");
    gUserRole = QStringLiteral("MANAGER");
    gStoreGroup.clear();
    auto* main = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
    ASSERT_NE(main, nullptr);
    main->show();
    QApplication::setActiveWindow(main);
    (void)QTest::qWaitForWindowActive(main, 1000);
    QTest::qWait(20);
    ASSERT_FALSE(script().messages().isEmpty());
    EXPECT_TRUE(script().messages().first().startsWith(QStringLiteral("No store exists yet.")));

    frmStoreMast* store = main->findChild<frmStoreMast*>();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->addMode());
    EXPECT_TRUE(store->ChKShowCashSale->isChecked());   // a new store sells at the counter
    typeInto(store, store->txtCode, QStringLiteral("CS"));
    typeInto(store, store->txtName, QStringLiteral("Central Store"));
    // In the tab order: a box left blank keeps the focus.
    for (int p : {13, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 17, 15, 16})
        typeInto(store, store->prefixBox(p), QStringLiteral("C%1X").arg(QChar('A' + p - 1)));
    script().clearRecords();
    store->setFocusTo(store->cmdOK);
    QTest::keyClick(store->cmdOK, Qt::Key_Return);

    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Store CS is chosen for this session.")});
    EXPECT_EQ(gStoreGroup, QStringLiteral("CS"));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("VQ STORE( CENTRAL STORE )"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select ShowCashSale from VqStore where code = 'CS'")).toInt(), 1);
    EXPECT_TRUE(session::isMenuEntryReachable(main, QStringLiteral("mnucashsaleItem")));
    delete main;
}

TEST_F(FirstUse, AStoreThatExistsIsNotMadeAgain)
{
    conn().execute(QStringLiteral("insert into VqStore (code, name) values ('CS', 'Central Store')"));
    gUserRole = QStringLiteral("MANAGER");
    gStoreGroup.clear();
    auto* main = qobject_cast<MDIForm1*>(ui::createForm(QStringLiteral("MDIForm1")));
    ASSERT_NE(main, nullptr);
    main->show();
    QTest::qWait(20);
    EXPECT_TRUE(script().messages().isEmpty());
    EXPECT_EQ(main->findChild<frmStoreMast*>(), nullptr);
    delete main;
}

TEST_F(FirstUse, ANewPatientTakesTheProgramsPatientCounter)
{
    gUserName = QStringLiteral("BOSS");
    const QString first = cashsale::addNewPatient(QStringLiteral("RAVI KUMAR"), 30, QStringLiteral("M"), {}, {});
    const QString second = cashsale::addNewPatient(QStringLiteral("SITA"), 25, QStringLiteral("F"), {}, {});
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join(u'|').toStdString();
    EXPECT_EQ(first, QStringLiteral("P0000001"));
    EXPECT_EQ(second, QStringLiteral("P0000002"));
    EXPECT_EQ(conn().scalar(QStringLiteral("select name from patient where code = ?"), {first}).toString(),
              QStringLiteral("RAVI KUMAR"));
}

} // namespace
