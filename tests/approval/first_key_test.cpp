// The first key on the approval grids: a remark typed on after its text, and
// on the path's approval type a letter types on after the code while a space
// or Enter starts it afresh; Esc leaves the path as it was.
#include "approval_fixture.h"

#include "approval/frmAppDefine.h"
#include "approval/frmApprovedUnapprovedGrn.h"
#include "approval/ucApprovalAuthorization.h"
#include "platform/ui/FlexGrid.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include <QLineEdit>
#include <QPushButton>

using namespace approvaltest;
using vqtest::Keyboard;

// Marks a step, enters the remark "ok", then returns to the cell and types "!". The text must grow
// to "ok!" in the editor, in the grid and in the saved approval row.
TEST_F(ApprovalTest, ARemarkTypesOnAfterItsTextAndIsSavedAsTyped)
{
    conn().execute("insert into Store_Appdefinition (code, description) values ('PU', 'GRN path')");
    addStep("PU", "CHECK", "STORE");
    addMember("STORE", "keeper");
    pendingDoc("GRN6", "PU", {{"I1", "B1", 6, 12.5}});
    gUserName = "keeper";
    approval::frmApprovedUnapprovedGrn form;
    form.tc = "PU";
    Keyboard::activate(&form);
    ui::FlexGrid* list = form.list();
    // Tabs until the list has the focus, but at most 6 times, so a broken tab order fails at the
    // assertion below, with the focus path printed, and does not loop for ever.
    for (int i = 0; i < 6 && Keyboard::focused() != list->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), list->view()) << Keyboard::focusPath().toStdString();
    Keyboard::enter();
    auto* control = form.approvalControl();
    ui::FlexGrid* steps = control->grid();
    for (int i = 0; i < 10 && Keyboard::focused() != steps->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), steps->view()) << Keyboard::focusPath().toStdString();
    // Moves right one column at a time and stops at the Approved column; the limit of 8 again
    // keeps a stuck cursor from hanging the test.
    for (int i = 0; i < 8 && steps->col() < control->colApproved; ++i)
        Keyboard::press(Qt::Key_Right);
    Keyboard::enter();
    ASSERT_EQ(steps->textMatrix(1, control->colApproved), "Y");
    for (int i = 0; i < 8 && steps->col() < control->colDesc; ++i)
        Keyboard::press(Qt::Key_Right);
    ASSERT_EQ(steps->col(), control->colDesc);
    vqtest::clerkTypes("ok");
    Keyboard::enter();
    ASSERT_EQ(steps->textMatrix(1, control->colDesc), "ok");
    // Puts the current cell back on the remark wherever Enter left it, so that the next key is a
    // first key on a cell that already holds text.
    steps->setRowCol(1, control->colDesc);
    vqtest::clerkPause();
    Keyboard::type("!");
    ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << vqtest::focusPathText();
    EXPECT_EQ(vqtest::focusedLineEdit()->text(), "ok!");
    Keyboard::enter();
    EXPECT_EQ(steps->textMatrix(1, control->colDesc), "ok!");
    for (int i = 0; i < 10 && Keyboard::focused() != control->approvedButton(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), control->approvedButton()) << Keyboard::focusPath().toStdString();
    Keyboard::enter();
    EXPECT_EQ(messages(), QStringList{"Saved successfully"});
    EXPECT_EQ(conn().scalar("select Appdesc from Store_Approval where Refno = 'GRN6'").toString().trimmed(), "ok!");
}

// Tries three first keys on two columns of the path and cancels each edit, comparing the whole
// grid with its state before.
TEST_F(ApprovalTest, OnThePathALetterTypesOnAndASpaceOrEnterStartsAfresh)
{
    conn().execute("insert into Store_Appdefinition (code, description) values ('PU', 'GRN path')");
    addStep("PU", "CHECK", "STORE");
    approval::frmAppDefine def;
    Keyboard::activate(&def);
    def.findChild<QPushButton*>("CmdShow")->setFocus();
    Keyboard::enter();
    auto* grid = def.findChild<ui::FlexGrid*>("fg1");
    ASSERT_EQ(grid->textMatrix(1, 0).trimmed(), "CHECK");
    grid->setFocus();
    // Taken once, before any key, and compared after each Esc, so a change left by one case would
    // also show in the later ones.
    const QStringList before = vqtest::gridCells(grid);
    const struct {
        Qt::Key key;
        const char* opens;
    } cases[] = {{Qt::Key_Q, "CHECKq"}, {Qt::Key_Space, ""}, {Qt::Key_Return, ""}};
    for (int col : {0, 2}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(col);
            SCOPED_TRACE(c.opens);
            grid->setRowCol(1, col);
            vqtest::clerkPause();
            Keyboard::press(c.key);
            QLineEdit* ed = vqtest::focusedLineEdit();
            ASSERT_NE(ed, nullptr) << vqtest::focusPathText();
            const QString cell = grid->textMatrix(1, col).trimmed();
            // The expected text is built from the cell itself, as the two columns hold different
            // values: "CHECK" and Q give "CHECKq" in column 0, while Space and Enter open an empty
            // editor. The opens field only labels the trace.
            EXPECT_EQ(ed->text(), c.key == Qt::Key_Q ? cell + "q" : QString());
            Keyboard::esc();
            EXPECT_EQ(vqtest::linesText(vqtest::gridCells(grid)), vqtest::linesText(before));
            // Esc must end the edit and leave the window open; the remaining cases need the same
            // form, so the test stops here if it has closed.
            ASSERT_TRUE(def.isVisible());
        }
    }
}
