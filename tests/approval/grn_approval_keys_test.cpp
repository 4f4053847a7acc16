// Approval of a pending goods receipt typed from the keyboard only: the
// receipt chosen from the list, the step marked and approved by keys, and the
// posted rows read back from the database.
#include "approval_fixture.h"

#include "approval/frmApprovedUnapprovedGrn.h"
#include "approval/ucApprovalAuthorization.h"
#include "platform/ui/FlexGrid.h"
#include "Keyboard.h"

#include <QApplication>
#include <QPushButton>

using namespace approvaltest;
using vqtest::Keyboard;

// Approves the second of two pending receipts with keys alone and compares the posted lines one by
// one with what was entered. The first receipt is there to show that only the chosen one is
// posted.
TEST_F(ApprovalTest, GrnApprovalTypedFromTheKeyboardPostsWhatWasApproved)
{
    conn().execute("insert into Store_Appdefinition (code, description) values ('PU', 'GRN path')");
    addStep("PU", "CHECK", "STORE");
    addMember("STORE", "keeper");
    pendingDoc("GRN5", "PU", {{"N1", "", 1}});
    // The lines cover the cases that could get mixed up: I1 twice in different batches and at
    // different rates, and between them N1, which has no batch.
    pendingDoc("GRN6", "PU", {{"I1", "B1", 6, 12.5}, {"N1", "", 2, 4}, {"I1", "B2", 3, 12}});
    gUserName = "keeper";

    approval::frmApprovedUnapprovedGrn form;
    form.tc = "PU";
    Keyboard::activate(&form);
    ui::FlexGrid* list = form.list();
    // Row 0 is the heading, so GRN5 stands in row 1 and GRN6 in row 2. One press of Down from the
    // first receipt relies on this order.
    ASSERT_EQ(list->textMatrix(2, 0), "GRN6");
    for (int i = 0; i < 6 && Keyboard::focused() != list->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), list->view()) << Keyboard::focusPath().toStdString();

    // Down to the second receipt, Enter shows it and its path.
    Keyboard::press(Qt::Key_Down);
    Keyboard::enter();
    // The third line of GRN6 is I1, whereas GRN5 has a single line, so this shows that the chosen
    // receipt was loaded.
    EXPECT_EQ(form.document()->grid()->textMatrix(3, 0), "I1");
    auto* control = form.approvalControl();
    ui::FlexGrid* steps = control->grid();
    ASSERT_EQ(steps->textMatrix(1, control->colType).toUpper(), "CHECK");

    // On into the steps, right to the Approved column, Enter marks it.
    for (int i = 0; i < 10 && Keyboard::focused() != steps->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), steps->view()) << Keyboard::focusPath().toStdString();
    // The eye finds the grid the keys go to: only its current cell wears the selection colour.
    const QColor selection = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    // Compares the highlight colour of the three grids with the application's own: the focused one
    // must match it and the other two must differ.
    EXPECT_EQ(steps->view()->palette().color(QPalette::Active, QPalette::Highlight), selection);
    EXPECT_NE(list->view()->palette().color(QPalette::Active, QPalette::Highlight), selection);
    EXPECT_NE(form.document()->grid()->view()->palette().color(QPalette::Active, QPalette::Highlight), selection);
    for (int i = 0; i < 8 && steps->col() < control->colApproved; ++i)
        Keyboard::press(Qt::Key_Right);
    ASSERT_EQ(steps->col(), control->colApproved);
    Keyboard::enter();
    EXPECT_EQ(steps->textMatrix(1, control->colApproved), "Y");
    for (int i = 0; i < 10 && Keyboard::focused() != control->approvedButton(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), control->approvedButton()) << Keyboard::focusPath().toStdString();
    Keyboard::enter();

    // Comparing the whole list also rules out a second message, such as an error shown along with
    // the success.
    EXPECT_EQ(messages(), QStringList{"Saved successfully"});
    EXPECT_EQ(status("GRN6", "PU"), 1);
    EXPECT_EQ(status("GRN5", "PU"), 0);
    QStringList posted;
    // Sorted by sno because the rows are joined into one text below and would otherwise have no
    // fixed order.
    db::Recordset rs = conn().openRecordset(
        "select icode, codefld1, qty, rate, tc, RI, gcode from StoreBillTr where billno = 'GRN6' order by sno",
        db::CursorType::Static, db::LockType::ReadOnly);
    for (; !rs.eof(); rs.moveNext())
        posted << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                      .arg(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed(),
                           QString::number(common::toDouble(rs.value(2))), QString::number(common::toDouble(rs.value(3))),
                           common::toText(rs.value(4)).trimmed(), common::toText(rs.value(5)).trimmed(),
                           common::toText(rs.value(6)).trimmed());
    // An empty batch leaves nothing between the bars, hence "N1||2". Numbers are turned to text
    // without trailing zeros, so 6 and 12.5 compare alike on both engines.
    EXPECT_EQ(posted.join('\n').toStdString(), "I1|B1|6|12.5|PU|R|S1\nN1||2|4|PU|R|S1\nI1|B2|3|12|PU|R|S1");
    EXPECT_EQ(count("StoreBill", "billno = 'GRN6' and tc = 'PU'"), 1);
    // Both batches count, 6 + 3 = 9; the 2 of N1 belong to another item.
    EXPECT_DOUBLE_EQ(stock("I1"), 9);
    EXPECT_EQ(count("StoreBillTr", "billno = 'GRN5'"), 0);
}

// Esc closes the approval window wherever the cursor stands: the list of
// pending receipts, the receipt shown, its steps.
TEST_F(ApprovalTest, EscClosesTheGrnApprovalWindowFromEachOfItsGrids)
{
    conn().execute("insert into Store_Appdefinition (code, description) values ('PU', 'GRN path')");
    addStep("PU", "CHECK", "STORE");
    addMember("STORE", "keeper");
    pendingDoc("GRN6", "PU", {{"I1", "B1", 6, 12.5}});
    gUserName = "keeper";
    for (int where = 0; where < 3; ++where) {
        SCOPED_TRACE(where);
        // A new window is made for every round because the last one was closed by Esc. Nothing is
        // approved in between, so GRN6 is still in the list each time.
        approval::frmApprovedUnapprovedGrn form;
        form.tc = "PU";
        Keyboard::activate(&form);
        ui::FlexGrid* list = form.list();
        for (int i = 0; i < 6 && Keyboard::focused() != list->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), list->view()) << Keyboard::focusPath().toStdString();
        Keyboard::enter();   // the receipt and its steps shown
        // Round 0 goes back to the list, round 1 to the receipt's lines and round 2 to the
        // approval steps. The receipt has to be shown first, so that the last two grids have
        // content.
        ui::FlexGrid* target = where == 0 ? list : where == 1 ? form.document()->grid() : form.approvalControl()->grid();
        for (int i = 0; i < 12 && Keyboard::focused() != target->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), target->view()) << Keyboard::focusPath().toStdString();
        Keyboard::esc();
        EXPECT_FALSE(form.isVisible()) << Keyboard::focusPath().toStdString();
    }
}

// Two receipts approved one after the other in the same window, by keys:
// the second is approved as the first was.
TEST_F(ApprovalTest, ASecondReceiptPickedInTheSameWindowIsApproved)
{
    conn().execute("insert into Store_Appdefinition (code, description) values ('PU', 'GRN path')");
    addStep("PU", "CHECK", "STORE");
    addMember("STORE", "keeper");
    pendingDoc("GRN5", "PU", {{"N1", "", 1}});
    pendingDoc("GRN6", "PU", {{"I1", "B1", 6, 12.5}});
    gUserName = "keeper";

    approval::frmApprovedUnapprovedGrn form;
    form.tc = "PU";
    Keyboard::activate(&form);
    ui::FlexGrid* list = form.list();
    auto* control = form.approvalControl();
    ui::FlexGrid* steps = control->grid();
    // Picks one receipt and approves it from start to finish by keys. The assertions inside return
    // from the lambda alone, so the checks after each call still run when one of them fails.
    auto approveRow = [&](int down) {
        for (int i = 0; i < 12 && Keyboard::focused() != list->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), list->view()) << Keyboard::focusPath().toStdString();
        // Ctrl+Home brings the cursor to the first receipt whatever the last approval left
        // selected, so down counts from there: 0 is the first receipt, 1 the second.
        Keyboard::press(Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < down; ++i)
            Keyboard::press(Qt::Key_Down);
        Keyboard::enter();
        for (int i = 0; i < 10 && Keyboard::focused() != steps->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), steps->view()) << Keyboard::focusPath().toStdString();
        for (int i = 0; i < 8 && steps->col() < control->colApproved; ++i)
            Keyboard::press(Qt::Key_Right);
        ASSERT_EQ(steps->col(), control->colApproved);
        Keyboard::enter();
        // Checked for the second receipt as well, where it shows that the steps were loaded afresh
        // and could be marked again in the same control.
        ASSERT_EQ(steps->textMatrix(1, control->colApproved), "Y");
        for (int i = 0; i < 10 && Keyboard::focused() != control->approvedButton(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), control->approvedButton()) << Keyboard::focusPath().toStdString();
        // Cleared right before the key that saves, so the message compared after each call belongs
        // to that approval and not to the one before.
        script().clearRecords();
        Keyboard::enter();
    };
    // The lower receipt goes first, so GRN5 is at the top for the second call whether or not the
    // approved GRN6 leaves the list.
    approveRow(1);   // GRN6, the second listed
    EXPECT_EQ(messages(), QStringList{"Saved successfully"});
    EXPECT_EQ(status("GRN6", "PU"), 1);
    approveRow(0);   // then GRN5
    EXPECT_EQ(messages(), QStringList{"Saved successfully"});
    EXPECT_EQ(status("GRN5", "PU"), 1);
}
