// F6 over a line of the approved order: after the question answered Yes the
// line is blanked and the cursor is on the next line's item code, where the
// next key opens its editor; on the last line the cursor stays.
#include "orderedit_fixture.h"

#include <QLineEdit>
#include <QPointer>

namespace {

using ordereditest::OrderEdit;
using orderedit::frmSapuOr;
using vqtest::Keyboard;

TEST_F(OrderEdit, F6AnsweredYesPutsTheCursorOnTheNextLinesItem)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    QPointer<frmSapuOr> f = openForm(no);
    ASSERT_TRUE(f);
    ui::FlexGrid* g = f->MSHFlexGrid1;
    const int last = g->rows() - 1;
    struct Case {
        int row;
        int nextRow;   // where the cursor is after Yes
        bool nextCodeColumn;
    } cases[] = {{1, 2, true}, {last, last, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        g->setRowCol(c.row, f->gridCol("qty"));
        f->runtime().setFocusUnchecked(g);
        script().clearRecords();
        script().answerMsg(ui::MsgResult::Yes);
        Keyboard::press(Qt::Key_F6);
        ASSERT_FALSE(script().messages().isEmpty());
        EXPECT_TRUE(script().messages().first().startsWith("Are you sure you want to delete the entry "));
        EXPECT_TRUE(f->cellText(c.row, "icode").trimmed().isEmpty());
        EXPECT_EQ(g->row(), c.nextRow);
        if (c.nextCodeColumn) {
            EXPECT_EQ(g->col(), 0);
            EXPECT_TRUE(g->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
            // The next key opens the item editor over that cell.
            Keyboard::type("N");
            auto* editor = f->findChild<QLineEdit*>("Text1");
            ASSERT_NE(editor, nullptr);
            EXPECT_EQ(Keyboard::focused(), editor) << Keyboard::focusPath().toStdString();
            EXPECT_TRUE(editor->isVisible());
            EXPECT_EQ(editor->text(), "N");
            EXPECT_EQ(g->row(), c.nextRow);
            EXPECT_EQ(g->col(), 0);
            Keyboard::esc();
        }
    }
}

} // namespace
