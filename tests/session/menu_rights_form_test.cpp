// The form that chooses the menu entries hidden from a user.
#include "menu_fixture.h"

#include "GridKeys.h"
#include "Keyboard.h"

#include "session/frmUserRightSetting.h"
#include "session/menu_rights.h"
#include "session/menus.h"

#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace menutest;

namespace {

class UserRightForm : public SessionTest {
protected:
    void SetUp() override
    {
        SessionTest::SetUp();
        common::createOrAlterTable({QStringLiteral("username,username varchar(20) null"),
                                    QStringLiteral("Role,Role varchar(20) null")},
                                   QStringLiteral("userrole"));
        exec(QStringLiteral("insert into userrole values ('clerk', 'USER')"));
        exec(QStringLiteral("insert into userrole values ('nurse', 'USER')"));
        form = std::make_unique<frmUserRightSetting>();
        form->show();
        grid = form->findChild<ui::FlexGrid*>(QStringLiteral("fg1"));
        user = form->findChild<QLineEdit*>(QStringLiteral("txtUserCode"));
    }
    void TearDown() override
    {
        form.reset();
        SessionTest::TearDown();
    }
    int rowOf(const QString& name) const
    {
        for (int r = 2; r < grid->rows(); ++r)
            if (grid->textMatrix(r, 1) == name)
                return r;
        return -1;
    }
    void enterUser(const QString& name)
    {
        user->setText(name);
        form->loadUserRows();
    }
    QStringList storedFor(const QString& code)
    {
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select name from StoreMenuItem where code = '%1' order by name").arg(code));
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << rs.value(0).toString().trimmed();
        return out;
    }

    std::unique_ptr<frmUserRightSetting> form;
    ui::FlexGrid* grid = nullptr;
    QLineEdit* user = nullptr;
};

TEST_F(UserRightForm, ListsEveryMenuEntry)
{
    ASSERT_TRUE(grid && user);
    EXPECT_EQ(grid->rows(), 2 + int(session::menuEntries().size()));
    EXPECT_EQ(grid->textMatrix(0, 0), QStringLiteral("Caption"));
    EXPECT_EQ(grid->textMatrix(0, 2), QStringLiteral("Hide"));
    EXPECT_EQ(grid->rowHeight(1), 0);
    EXPECT_EQ(grid->textMatrix(2, 1), QStringLiteral("mnumaster"));
    // Entries the layout hides are listed too.
    EXPECT_GT(rowOf(QStringLiteral("mnuUser")), 0);
    EXPECT_EQ(grid->textMatrix(rowOf(QStringLiteral("mnuUserRightSetting")), 0), QStringLiteral("User Right Setting"));
}

// Only Y, y or y with blanks hides; each save replaces the user's rows.
TEST_F(UserRightForm, SaveWritesMarkedEntries)
{
    const QList<QPair<const char*, const char*>> marks = {
        {"mnuimast", "Y"}, {"mnuigrpmast", " y "}, {"mnuclientmast", "Yes"},
        {"mnucgrpmast", "Yy"}, {"mnudeptmast", "N"}, {"mnuStoreGroup", "y"}};
    hideFor(QStringLiteral("clerk"), {QStringLiteral("mnuabout")});
    enterUser(QStringLiteral("clerk"));
    EXPECT_EQ(grid->textMatrix(rowOf(QStringLiteral("mnuabout")), 2), QStringLiteral("Y"));
    grid->setTextMatrix(rowOf(QStringLiteral("mnuabout")), 2, QString());
    for (const auto& m : marks)
        grid->setTextMatrix(rowOf(QString::fromLatin1(m.first)), 2, QString::fromLatin1(m.second));
    ASSERT_TRUE(form->save());
    EXPECT_EQ(storedFor(QStringLiteral("clerk")),
              QStringList({QStringLiteral("mnuigrpmast"), QStringLiteral("mnuimast"), QStringLiteral("mnuStoreGroup")}));
    // The form starts afresh.
    EXPECT_TRUE(user->text().isEmpty());
    EXPECT_TRUE(grid->textMatrix(rowOf(QStringLiteral("mnuimast")), 2).isEmpty());

    // Saving without marks deletes the rows: the whole menu at the next login.
    enterUser(QStringLiteral("clerk"));
    for (int r = 2; r < grid->rows(); ++r)
        grid->setTextMatrix(r, 2, QString());
    ASSERT_TRUE(form->save());
    EXPECT_TRUE(storedFor(QStringLiteral("clerk")).isEmpty());

    // The rows take effect at the next main window.
    hideFor(QStringLiteral("clerk"), {QStringLiteral("mnustkmv")});
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("X"));
    MDIForm1* w = openMain();
    EXPECT_FALSE(session::isMenuEntryReachable(w, QStringLiteral("mnustkmv")));
    delete w;
}

TEST_F(UserRightForm, EmptyUserIsRefused)
{
    hideFor(QString(), {QStringLiteral("mnuimast")});
    user->setText(QStringLiteral("   "));
    EXPECT_FALSE(form->save());
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Enter User Code"));
    EXPECT_EQ(storedFor(QString()).size(), 1);
}

// Marks loaded for one user stay when another is entered, and go to him.
TEST_F(UserRightForm, MarksCarryOverToTheNextUser)
{
    hideFor(QStringLiteral("clerk"), {QStringLiteral("mnuimast")});
    hideFor(QStringLiteral("nurse"), {QStringLiteral("mnuabout")});
    enterUser(QStringLiteral("clerk"));
    enterUser(QStringLiteral("nurse"));
    ASSERT_TRUE(form->save());
    EXPECT_EQ(storedFor(QStringLiteral("nurse")), QStringList({QStringLiteral("mnuabout"), QStringLiteral("mnuimast")}));
}

// The Hide cell by keys, in the grid's own editor: a typed key replaces the
// cell, Enter on a filled cell shows it selected so typing replaces it, End
// then typing adds; OK commits an editor still open.
TEST_F(UserRightForm, HideCellIsTypedByKeys)
{
    using vqtest::Keyboard;
    const int r = rowOf(QStringLiteral("mnuimast"));
    Keyboard::activate(form.get());
    grid->setFocus();
    grid->setRowCol(r, 2);
    Keyboard::typeEnter(QStringLiteral("n"));
    EXPECT_EQ(grid->textMatrix(r, 2), QStringLiteral("n"));
    grid->setRowCol(r, 2);
    Keyboard::enter();
    Keyboard::typeEnter(QStringLiteral("y"));
    EXPECT_EQ(grid->textMatrix(r, 2), QStringLiteral("y"));
    grid->setRowCol(r, 2);
    Keyboard::enter();
    Keyboard::press(Qt::Key_End);
    Keyboard::typeEnter(QStringLiteral("y"));
    EXPECT_EQ(grid->textMatrix(r, 2), QStringLiteral("yy"));
    // The caption column takes no typing.
    const QString caption = grid->textMatrix(r, 0);
    grid->setRowCol(r, 0);
    Keyboard::type(QStringLiteral("x"));
    Keyboard::enter();
    EXPECT_EQ(grid->textMatrix(r, 0), caption);
    EXPECT_EQ(grid->textMatrix(r, 1), QStringLiteral("mnuimast"));

    user->setText(QStringLiteral("clerk"));
    grid->setRowCol(rowOf(QStringLiteral("mnuabout")), 2);
    Keyboard::type(QStringLiteral("Y"));                  // still in the editor
    form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->animateClick();
    QTest::qWait(300);
    EXPECT_EQ(storedFor(QStringLiteral("clerk")), QStringList{QStringLiteral("mnuabout")});
}

// By keys: the first key on a marked "Hide" cell and on an empty one types
// on after the cell's trimmed text (y on Y gives Yy, which hides nothing; y
// on an empty cell gives y); Esc leaves the grid as it was.
TEST_F(UserRightForm, FirstKeyOnAHideCellTypesOnAfterItsMark)
{
    using vqtest::Keyboard;
    exec(QStringLiteral("insert into StoreMenuItem (code, name) values ('clerk', 'mnuimast')"));
    Keyboard::activate(form.get());
    Keyboard::fill(user, QStringLiteral("clerk"));
    const int marked = rowOf(QStringLiteral("mnuimast"));
    const int empty = rowOf(QStringLiteral("mnuabout"));
    ASSERT_EQ(grid->textMatrix(marked, 2), QStringLiteral("Y"));
    for (int i = 0; i < 4 && Keyboard::focused() != grid->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), grid->view()) << vqtest::focusPathText();
    for (int row : {marked, empty}) {
        SCOPED_TRACE(row);
        grid->setRowCol(row, 2);
        vqtest::firstKeysOpenByTheRule(grid, row, {{2, vqtest::CellKind::Text}},
                                       [&](int col) { grid->setRowCol(row, col); }, script());
    }
    grid->setRowCol(marked, 2);
    vqtest::clerkTypes(QStringLiteral("y"));
    ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << vqtest::focusPathText();
    EXPECT_EQ(vqtest::focusedLineEdit()->text(), QStringLiteral("Yy")) << grid->row() << " " << marked;
    Keyboard::enter();
    EXPECT_EQ(grid->textMatrix(marked, 2), QStringLiteral("Yy"));
    grid->setRowCol(empty, 2);
    vqtest::clerkTypes(QStringLiteral("y"));
    Keyboard::enter();
    EXPECT_EQ(grid->textMatrix(empty, 2), QStringLiteral("y"));
    form->findChild<QPushButton*>(QStringLiteral("cmdOK"))->animateClick();
    QTest::qWait(300);
    EXPECT_EQ(storedFor(QStringLiteral("clerk")), QStringList{QStringLiteral("mnuabout")});
}

// The user code is data in the statements.
TEST_F(UserRightForm, QuoteInUserCode)
{
    user->setText(QStringLiteral("o'x"));
    grid->setTextMatrix(rowOf(QStringLiteral("mnuimast")), 2, QStringLiteral("Y"));
    ASSERT_TRUE(form->save());
    EXPECT_EQ(storedFor(QStringLiteral("o''x")), QStringList{QStringLiteral("mnuimast")});
    enterUser(QStringLiteral("o'x"));
    EXPECT_EQ(grid->textMatrix(rowOf(QStringLiteral("mnuimast")), 2), QStringLiteral("Y"));
}

} // namespace
