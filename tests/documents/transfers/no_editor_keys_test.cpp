// Issue to store and receive from store by keys: a letter typed on a column
// that opens no editor (Description, Unit, Amount, Group) does nothing, on
// a typed line, on the new line and on the lines a receipt takes over from
// its issue; on the code of such a line the code editor opens with the
// letter, and Esc leaves the line as the issue gave it.
#include "transfers_fixture.h"
#include "BatchChooser.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "documents/transfers/transferforms.h"
#include "documents/transfers/ucIssueStore.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace transfertest;
using transfers::ucIssueStore;
using vqtest::Keyboard;
using vqtest::clerkPause;
using vqtest::gridCells;
using vqtest::lettersLandNowhere;

namespace {

// Right presses from the code cell to col: the shown columns passed.
int rightsTo(ui::FlexGrid* g, int col)
{
    int n = 0;
    for (int c = ucIssueStore::cCode + 1; c <= col; ++c)
        n += g->colWidth(c) > 0 ? 1 : 0;
    return n;
}

void lettersChangeNothing(ui::FlexGrid* g, int row)
{
    const QStringList before = gridCells(g);
    for (int col : {ucIssueStore::cDesc, ucIssueStore::cUnit, ucIssueStore::cAmt, ucIssueStore::cGroup}) {
        SCOPED_TRACE(col);
        const int rights = rightsTo(g, col);
        g->setRowCol(row, ucIssueStore::cCode);
        Keyboard::press(Qt::Key_Home);
        for (int i = 0; i < rights; ++i)
            Keyboard::press(Qt::Key_Right);
        ASSERT_EQ(g->col(), col);
        lettersLandNowhere(g, {"S", "G", "n"});
        EXPECT_EQ(gridCells(g), before);
    }
}

} // namespace

TEST_F(TransferTest, IssueLetterOnAColumnWithoutAnEditorDoesNothing)
{
    transfers::frmIssueStoreHost form(false);
    ui::FlexGrid* g = startNewTransfer(form, "S2");
    clerkPause();
    vqtest::answerBatchChooser(script(), "B1");
    Keyboard::typeEnter("I1");
    g->setRowCol(1, ucIssueStore::cQty);
    Keyboard::typeEnter("1");
    g->setRowCol(2, ucIssueStore::cCode);
    clerkPause();
    Keyboard::typeEnter("N1");
    g->setRowCol(2, ucIssueStore::cQty);
    Keyboard::typeEnter("1");
    ASSERT_EQ(g->textMatrix(1, ucIssueStore::cCode), "I1");
    ASSERT_EQ(g->textMatrix(2, ucIssueStore::cCode), "N1");
    if (g->rows() < 4)
        g->setRows(4);
    for (int row : {3, 1, 2}) {
        SCOPED_TRACE(row);
        lettersChangeNothing(g, row);
    }
}

TEST_F(TransferTest, ReceiptLinesTakenFromTheIssue)
{
    transfers::frmIssueStoreHost receive(true);
    QString issueNo;
    ASSERT_NO_FATAL_FAILURE(receiveFromIssueByKeys(receive, &issueNo));
    ui::FlexGrid* g = receive.control()->grid();
    ASSERT_EQ(g->textMatrix(1, ucIssueStore::cCode), "I1");
    ASSERT_EQ(g->textMatrix(2, ucIssueStore::cCode), "N1");
    ASSERT_EQ(g->textMatrix(2, ucIssueStore::cIndent), issueNo);
    Keyboard::focusOn(g);
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        lettersChangeNothing(g, row);
    }
    // The lines stay editable: a letter on a line's filled code starts
    // nothing; Enter opens the code editor on the code, Esc puts it away and
    // the line is the issue's.
    const QStringList before = gridCells(g);
    g->setRowCol(2, ucIssueStore::cCode);
    clerkPause();
    Keyboard::type("X");
    EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(gridCells(g), before);
    Keyboard::enter();
    auto* text1 = receive.findChild<QLineEdit*>("Text1");
    ASSERT_NE(text1, nullptr);
    EXPECT_EQ(Keyboard::focused(), text1) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(text1->text(), "N1");
    Keyboard::esc();
    EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(gridCells(g), before);
    // The line's own code confirmed again leaves it as it was.
    g->setRowCol(2, ucIssueStore::cCode);
    clerkPause();
    Keyboard::enter();
    Keyboard::enter();
    EXPECT_EQ(gridCells(g).mid(0, 3), before.mid(0, 3));
    EXPECT_EQ(g->textMatrix(2, ucIssueStore::cQty), "3");
    EXPECT_EQ(g->textMatrix(2, ucIssueStore::cRate), "2.00");
}

// A letter, a space or Backspace on the Qty and Rate of a filled line, each
// followed by Enter: the figures stay and the issue is saved with them.
TEST_F(TransferTest, IssueKeyThatIsNoFigureKeepsTheLinesFigures)
{
    transfers::frmIssueStoreHost form(false);
    ui::FlexGrid* g = startNewTransfer(form, "S2");
    clerkPause();
    Keyboard::typeEnter("N1");
    vqtest::cellByKeys(g, 1, ucIssueStore::cQty);
    clerkPause();
    Keyboard::typeEnter("3");
    const QString rate = g->textMatrix(1, ucIssueStore::cRate);
    ASSERT_FALSE(rate.trimmed().isEmpty());
    vqtest::figuresStayUnderSlips(g, 1, {ucIssueStore::cQty, ucIssueStore::cRate},
                                  [g](int col) { vqtest::cellByKeys(g, 1, col); });
    Keyboard::pressButton(&form, "cmdSave");
    ASSERT_TRUE(form.control()->saveFlag) << script().messages().join(" | ").toStdString();
    const QString no = form.control()->number();
    EXPECT_DOUBLE_EQ(number("select qty from VQStore_SbillDoctr where billno = ?", {no}), 3);
    EXPECT_NEAR(number("select rate from VQStore_SbillDoctr where billno = ?", {no}), common::toDouble(rate), 0.005);
}
