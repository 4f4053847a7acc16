// A letter typed in a grid: where the clerk edits cells it opens the cell's
// editor or does nothing; in a list it finds the row starting with it.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/VqForm.h"
#include "Keyboard.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using ui::FlexGrid;
using vqtest::Keyboard;

enum class Opens { FormHandler, EditorFor, ListOnly, ListWithOneTypedColumn };

// Three lines (code, name, unit); only the code column takes typing.
class frmGrid : public ui::VqForm {
public:
    explicit frmGrid(Opens how)
    {
        auto* lay = new QVBoxLayout(this);
        fg = new FlexGrid(this);
        fg->setObjectName(QStringLiteral("fg"));
        fg->setCols(3);
        fg->setRows(5);
        fg->setFixedCols(0);
        const char* lines[] = {"PCM500\tPARACETAMOL\tNOS", "AMX250\tAMOXYCILLIN\tNOS", "GLV\tGLOVES\tPAIR"};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                fg->setTextMatrix(r + 1, c, QString::fromLatin1(lines[r]).section('\t', c, c));
        lay->addWidget(fg);
        const auto codeOnly = [](int, int col) -> std::optional<FlexGrid::EditorKind> {
            if (col == 0)
                return FlexGrid::EditorKind::Text;
            return std::nullopt;
        };
        switch (how) {
        case Opens::FormHandler:
            // The form opens its editor from the key, as the entry forms do.
            fg->setEditsCells(true);
            connect(fg, &FlexGrid::KeyPress, this, [this](int& key) {
                if (fg->col() == 0)
                    fg->editCell(FlexGrid::EditorKind::Text, key);
            });
            break;
        case Opens::EditorFor: fg->setEditorFor(codeOnly); break;
        case Opens::ListOnly: break;
        case Opens::ListWithOneTypedColumn:
            fg->setEditsCells(false);
            fg->setEditorFor(codeOnly);
            break;
        }
        resize(500, 300);
    }
    FlexGrid* fg;
};

} // namespace

TEST(UiGridTyping, ALetterWhereNoEditorOpensMovesNothingInAGridOfEditedCells)
{
    ui::ScriptedDialogsScope dialogs;
    for (Opens how : {Opens::FormHandler, Opens::EditorFor}) {
        SCOPED_TRACE(int(how));
        frmGrid f(how);
        Keyboard::activate(&f);
        f.fg->setRowCol(4, 1);
        f.fg->setFocus();
        for (int col : {1, 2}) {
            f.fg->setRowCol(4, col);
            for (const char* letter : {"P", "A", "g", " "}) {
                vqtest::clerkPause();
                Keyboard::type(QString::fromLatin1(letter));
                EXPECT_EQ(f.fg->row(), 4) << letter;
                EXPECT_EQ(f.fg->col(), col) << letter;
                EXPECT_EQ(Keyboard::focused(), f.fg->view()) << Keyboard::focusPath().toStdString();
            }
        }
        // Home, a code and Enter: the code is the new line's, line 1 keeps its own.
        Keyboard::press(Qt::Key_Home);
        vqtest::clerkPause();
        Keyboard::typeEnter(QStringLiteral("GLV"));
        EXPECT_EQ(f.fg->textMatrix(4, 0), "GLV");
        EXPECT_EQ(f.fg->textMatrix(1, 0), "PCM500");
        EXPECT_EQ(f.fg->textMatrix(3, 0), "GLV");
    }
}

TEST(UiGridTyping, ALetterInAListFindsTheRowStartingWithIt)
{
    ui::ScriptedDialogsScope dialogs;
    for (Opens how : {Opens::ListOnly, Opens::ListWithOneTypedColumn}) {
        SCOPED_TRACE(int(how));
        frmGrid f(how);
        Keyboard::activate(&f);
        f.fg->setRowCol(4, 1);
        f.fg->setFocus();
        vqtest::clerkPause();
        Keyboard::type(QStringLiteral("A"));
        EXPECT_EQ(f.fg->row(), 2);
        EXPECT_EQ(f.fg->col(), 1);
    }
}
