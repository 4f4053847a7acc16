// The first start's connection window comes up in front with the keys in
// the box of the chosen database kind, so a user can type at once.
#include "StartupFixture.h"

#include "startup/frmConnectionStrSettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

TEST_F(StartupTest, ConnectionFormTakesTheKeysWhenShown)
{
    frmConnectionStrSettings f;
    f.FILNM = QStringLiteral("vqconn.txt");
    f.optPgSQL->click();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
    EXPECT_EQ(QApplication::focusWidget(), f.txtPgServer);
    f.txtPgServer->clear();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("db1"));
    EXPECT_EQ(f.txtPgServer->text(), QStringLiteral("db1"));
}
