// The first key on a cell of the grid's own editor, by keys at a clerk's
// pace, whichever way the editor is opened (the form's key handler or the
// grid's own list of editable cells): a code types on after its trimmed
// text, a figure takes a digit alone and keeps its figure, selected and with
// no message, on any other key; after a refusal the editor's text is
// selected, so the next key replaces it.
#include "platform/ui/CellText.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/VqForm.h"
#include "GridKeys.h"
#include "Keyboard.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using ui::FlexGrid;
using vqtest::CellKind;
using vqtest::Keyboard;

enum class Road { FormHandler, EditorFor };

// A filled line (code, name, quantity) and a new one; the code and the
// quantity take typing. A code ending in "X" is refused.
class frmFirstKeyLines : public ui::VqForm {
public:
    explicit frmFirstKeyLines(Road how)
    {
        auto* lay = new QVBoxLayout(this);
        fg = new FlexGrid(this);
        fg->setObjectName(QStringLiteral("fg"));
        fg->setCols(3);
        fg->setRows(3);
        fg->setFixedCols(0);
        fg->setTextMatrix(1, 0, QStringLiteral("AMX250 "));
        fg->setTextMatrix(1, 1, QStringLiteral("AMOXYCILLIN"));
        fg->setTextMatrix(1, 2, QStringLiteral("12.5"));
        lay->addWidget(fg);
        const auto kind = [](int, int col) -> std::optional<FlexGrid::EditorKind> {
            if (col == 0)
                return FlexGrid::EditorKind::Text;
            if (col == 2)
                return FlexGrid::EditorKind::Number;
            return std::nullopt;
        };
        if (how == Road::FormHandler) {
            fg->setEditsCells(true);
            connect(fg, &FlexGrid::KeyPress, this, [this, kind](int& key) {
                if (const auto k = kind(fg->row(), fg->col())) {
                    fg->editCell(*k, key);
                    key = 0;
                }
            });
        } else {
            fg->setEditorFor(kind);
        }
        connect(fg, &FlexGrid::ValidateEdit, this, [](int, int col, QString& text, bool& cancel) {
            if (col == 0 && text.trimmed().endsWith(QLatin1Char('X'))) {
                ui::dialogs().msgBox(QStringLiteral("No item '") + text.trimmed() + QStringLiteral("'"));
                cancel = true;
            }
        });
        resize(500, 300);
    }
    FlexGrid* fg;
};

} // namespace

TEST(UiFirstKey, EveryFirstKeyFollowsOneRuleOnBothRoads)
{
    ui::ScriptedDialogsScope dialogs;
    for (Road how : {Road::FormHandler, Road::EditorFor}) {
        SCOPED_TRACE(int(how));
        frmFirstKeyLines f(how);
        Keyboard::activate(&f);
        f.fg->setRowCol(1, 0);
        f.fg->setFocus();
        for (int row : {1, 2}) {
            const auto goTo = [&](int col) { vqtest::cellByKeys(f.fg, row, col); };
            vqtest::firstKeysOpenByTheRule(f.fg, row, {{0, CellKind::Text}, {2, CellKind::Figure}}, goTo,
                                           dialogs.script());
            vqtest::keysThatLeaveTheCellChangeNothing(f.fg, row, {{0, CellKind::Text}, {2, CellKind::Figure}}, goTo,
                                                      dialogs.script());
        }
        // A letter on the code types on after it; a digit on the figure replaces it.
        vqtest::cellByKeys(f.fg, 1, 0);
        vqtest::clerkTypes(QStringLiteral("G"));
        Keyboard::enter();
        EXPECT_EQ(f.fg->textMatrix(1, 0), "AMX250G");
        vqtest::cellByKeys(f.fg, 1, 2);
        vqtest::clerkTypes(QStringLiteral("30"));
        Keyboard::enter();
        EXPECT_EQ(f.fg->textMatrix(1, 2), "30");
        EXPECT_EQ(dialogs.script().messages(), QStringList{});
    }
}

TEST(UiFirstKey, AfterARefusalTheNextKeyReplacesWhatWasRefused)
{
    ui::ScriptedDialogsScope dialogs;
    frmFirstKeyLines f(Road::FormHandler);
    Keyboard::activate(&f);
    f.fg->setRowCol(1, 0);
    f.fg->setFocus();
    vqtest::clerkTypes(QStringLiteral("X"));
    Keyboard::enter();
    EXPECT_EQ(dialogs.script().messages(), QStringList{"No item 'AMX250X'"});
    ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << vqtest::focusPathText();
    vqtest::clerkTypes(QStringLiteral("GLV"));
    Keyboard::enter();
    EXPECT_EQ(f.fg->textMatrix(1, 0), "GLV");
    EXPECT_EQ(Keyboard::focused(), f.fg->view());
}

TEST(UiFirstKey, AGridWhoseTypedKeyReplacesTheTextStartsAfresh)
{
    ui::ScriptedDialogsScope dialogs;
    frmFirstKeyLines f(Road::EditorFor);
    ui::setTypedKeyReplaces(f.fg, true);
    Keyboard::activate(&f);
    f.fg->setRowCol(1, 0);
    f.fg->setFocus();
    vqtest::clerkTypes(QStringLiteral("N"));
    ASSERT_NE(vqtest::focusedLineEdit(), nullptr);
    EXPECT_EQ(vqtest::focusedLineEdit()->text(), "N");
    Keyboard::esc();
    EXPECT_EQ(f.fg->textMatrix(1, 0), "AMX250 ");
    // Figures keep the one rule.
    vqtest::cellByKeys(f.fg, 1, 2);
    vqtest::clerkTypes(QStringLiteral("q"));
    ASSERT_NE(vqtest::focusedLineEdit(), nullptr);
    EXPECT_EQ(vqtest::focusedLineEdit()->text(), "q");
    Keyboard::esc();
}

// A digit of another script on a figure cell is not lost without a word:
// the box takes it and is refused saying why; the cell keeps its figure.
TEST(UiFirstKey, ADigitOfAnotherScriptIsRefusedSayingWhy)
{
    ui::ScriptedDialogsScope dialogs;
    for (Road how : {Road::FormHandler, Road::EditorFor}) {
        SCOPED_TRACE(int(how));
        frmFirstKeyLines f(how);
        Keyboard::activate(&f);
        f.fg->setFocus();
        vqtest::cellByKeys(f.fg, 1, 2);
        dialogs.script().clearRecords();
        Keyboard::type(QStringLiteral("\u0667"));
        Keyboard::enter();
        EXPECT_EQ(dialogs.script().messages().join('|').toStdString(),
                  "'\u0667' is not a number: figures are typed in the digits 0 to 9");
        Keyboard::type(QStringLiteral("7"));
        Keyboard::enter();
        EXPECT_EQ(f.fg->textMatrix(1, 2).toStdString(), "7");
    }
}

// A comma typed first starts the figure like any of its keys and is read
// with what follows: ",500" and ",5" are refused whole, as inside an open
// box, and the cell keeps its figure.
TEST(UiFirstKey, ACommaTypedFirstIsReadWithTheFigure)
{
    ui::ScriptedDialogsScope dialogs;
    for (Road how : {Road::FormHandler, Road::EditorFor}) {
        SCOPED_TRACE(int(how));
        frmFirstKeyLines f(how);
        Keyboard::activate(&f);
        f.fg->setFocus();
        for (const char* typed : {",500", ",5"}) {
            SCOPED_TRACE(typed);
            vqtest::cellByKeys(f.fg, 1, 2);
            dialogs.script().clearRecords();
            vqtest::clerkTypes(QString::fromLatin1(typed));
            Keyboard::enter();
            EXPECT_EQ(dialogs.script().messages(), QStringList{QStringLiteral("'%1' is not a number").arg(typed)});
            ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << vqtest::focusPathText();
            EXPECT_EQ(vqtest::focusedLineEdit()->selectedText(), QString::fromLatin1(typed));
            Keyboard::esc();
            EXPECT_EQ(f.fg->textMatrix(1, 2), "12.5");
        }
    }
}

// A cell's range refuses on the cell what lies outside it, its decimals
// too: the message once, the cursor on the cell, the text selected, the
// cell's figure kept; the next figure typed replaces what was refused.
TEST(UiFirstKey, AFigureOutsideItsCellsRangeIsRefusedOnTheCell)
{
    ui::ScriptedDialogsScope dialogs;
    frmFirstKeyLines f(Road::EditorFor);
    f.fg->setFigureRangeFor([](int, int col) -> std::optional<ui::FigureRange> {
        return col == 2 ? std::optional(ui::withDecimals(ui::kPerCent, 2)) : std::nullopt;
    });
    Keyboard::activate(&f);
    f.fg->setFocus();
    struct Case {
        const char* typed;
        const char* refusal;
    };
    const Case cases[] = {{"150", "Only a figure from 0 to 100 can be entered here"},
                          {"-5", "A figure below zero cannot be entered here"},
                          {"1.575", "Only 2 decimal places can be entered here"},
                          {"100.01", "Only a figure from 0 to 100 can be entered here"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        vqtest::cellByKeys(f.fg, 1, 2);
        dialogs.script().clearRecords();
        vqtest::clerkTypes(QString::fromLatin1(c.typed));
        Keyboard::tab();
        EXPECT_EQ(dialogs.script().messages(), QStringList{QString::fromLatin1(c.refusal)});
        ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << vqtest::focusPathText();
        EXPECT_EQ(vqtest::focusedLineEdit()->selectedText(), QString::fromLatin1(c.typed));
        EXPECT_EQ(f.fg->textMatrix(1, 2), "12.5");
        EXPECT_EQ(f.fg->row(), 1);
        EXPECT_EQ(f.fg->col(), 2);
        vqtest::clerkTypes(QStringLiteral("100"));
        Keyboard::enter();
        EXPECT_EQ(f.fg->textMatrix(1, 2), "100");
        f.fg->setTextMatrix(1, 2, QStringLiteral("12.5"));
    }
    // A figure shown and left as it was is the cell's own: nothing refused.
    f.fg->setTextMatrix(1, 2, QStringLiteral("150"));
    vqtest::cellByKeys(f.fg, 1, 2);
    dialogs.script().clearRecords();
    Keyboard::enter();
    Keyboard::enter();
    EXPECT_EQ(dialogs.script().messages(), QStringList{});
    EXPECT_EQ(f.fg->textMatrix(1, 2), "150");
}

// Ctrl+V on a closed cell opens its editor with what is pasted in it, in
// place of the cell's text, on either road.
TEST(UiFirstKey, PasteOnAClosedCellOpensItWithThePastedText)
{
    ui::ScriptedDialogsScope dialogs;
    for (Road how : {Road::FormHandler, Road::EditorFor}) {
        SCOPED_TRACE(int(how));
        frmFirstKeyLines f(how);
        Keyboard::activate(&f);
        f.fg->setFocus();
        vqtest::cellByKeys(f.fg, 1, 2);
        Keyboard::paste(QStringLiteral("7\n"));
        ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << vqtest::focusPathText();
        Keyboard::enter();
        EXPECT_EQ(f.fg->textMatrix(1, 2), "7");
        vqtest::cellByKeys(f.fg, 1, 0);
        Keyboard::paste(QStringLiteral("GLV"));
        Keyboard::enter();
        EXPECT_EQ(f.fg->textMatrix(1, 0), "GLV");
        EXPECT_EQ(dialogs.script().messages(), QStringList{});
    }
}
