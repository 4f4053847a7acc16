// The one cell-editing model, typed as a clerk types: keys go to whatever
// holds the focus.
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/TypedDate.h"
#include "platform/ui/VqForm.h"
#include "Keyboard.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

using ui::FlexGrid;
using vqtest::Keyboard;

// A small document: a code column (text), a quantity (number, refusing
// negatives), an expiry (date); Enter runs code, qty, expiry, next line.
class frmLines : public ui::VqForm {
public:
    // Column 0 is fixed and save() starts at row 1, so the 4 by 4 grid leaves three lines of three
    // cells: rows 1 to 3, columns 1 to 3.
    frmLines()
    {
        auto* lay = new QVBoxLayout(this);
        txtParty = new QLineEdit(this);
        txtParty->setObjectName(QStringLiteral("txtParty"));
        lay->addWidget(txtParty);
        fg = new FlexGrid(this);
        fg->setObjectName(QStringLiteral("fg"));
        fg->setCols(4);
        fg->setRows(4);
        fg->setFixedCols(1);
        // Dates are stored in this form however they were typed, so the tests enter 31/12/2028 and
        // expect 31/Dec/2028 back.
        fg->setDateFormat(QStringLiteral("dd/MMM/yyyy"));
        lay->addWidget(fg);
        // The ampersand makes Alt+S the button's shortcut, which the refusal test relies on.
        cmdSave = new QPushButton(QStringLiteral("&Save"), this);
        cmdSave->setObjectName(QStringLiteral("cmdSave"));
        lay->addWidget(cmdSave);
        // The kind of editor depends on the column alone. An empty optional, as for column 0,
        // names no editor.
        fg->setEditorFor([](int, int col) -> std::optional<FlexGrid::EditorKind> {
            switch (col) {
            case 1: return FlexGrid::EditorKind::Text;
            case 2: return FlexGrid::EditorKind::Number;
            case 3: return FlexGrid::EditorKind::Date;
            default: return std::nullopt;
            }
        });
        connect(fg, &FlexGrid::ValidateEdit, this, [](int, int col, QString& text, bool& cancel) {
            if (col == 2 && text.toDouble() < 0) {
                ui::dialogs().msgBox(QStringLiteral("Quantity cannot be negative"));
                cancel = true;
            }
        });
        connect(cmdSave, &QPushButton::clicked, this, [this] { save(); });
        resize(500, 300);
    }
    // Rebuilds the list on each call. section() from field 1 drops the fixed column, and a blank
    // line still adds an entry of two tabs. One run therefore leaves three entries in the starting
    // grid, and an empty list proves that save() did not run.
    void save()
    {
        saved.clear();
        for (int r = 1; r < fg->rows(); ++r)
            saved << fg->rowText(r).section(QLatin1Char('\t'), 1);
    }
    // F11 reaches save() without the focus leaving the cell, so text in an open editor is saved
    // only if it is committed before this runs.
    bool formKeyDown(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F11) {
            save();
            return true;
        }
        return false;
    }
    // The widgets are children of the form, which deletes them; these pointers do not own them.
    QLineEdit* txtParty;
    FlexGrid* fg;
    QPushButton* cmdSave;
    QStringList saved;
};

class UiCellEditing : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<frmLines>();
        // The form is activated before the grid asks for the focus, because typed keys go to the
        // focused widget. Each test then starts at row 1, column 1 with no editor open.
        Keyboard::activate(form.get());
        form->fg->setRowCol(1, 1);
        form->fg->setFocus();
    }
    // Declared before the form and so destroyed after it: a message raised while the form is torn
    // down still finds the scripted dialogs in place.
    ui::ScriptedDialogsScope dialogs;
    std::unique_ptr<frmLines> form;
};

TEST_F(UiCellEditing, TypedLinesAreWhatIsSavedAndEnterWalksTheCells)
{
    // The first key opens the editor with that key; Enter commits and moves on.
    form->fg->setTextMatrix(1, 2, QStringLiteral("0"));
    Keyboard::typeEnter(QStringLiteral("A1"));
    EXPECT_EQ(form->fg->col(), 2);
    Keyboard::typeEnter(QStringLiteral("5"));          // over "0": "5", not "05"
    // Enter in the last column wraps to the first editable cell of the next line, from (1, 3) to
    // (2, 1).
    Keyboard::typeEnter(QStringLiteral("31/12/2028"));
    EXPECT_EQ(form->fg->row(), 2);
    EXPECT_EQ(form->fg->col(), 1);
    Keyboard::typeEnter(QStringLiteral("B2"));
    Keyboard::typeEnter(QStringLiteral("2.5"));
    Keyboard::typeEnter(QStringLiteral("31-Dec-2028"));
    Keyboard::type(QStringLiteral("C3"));
    EXPECT_EQ(Keyboard::focusPath(), "fg/flexGridEditor");
    Keyboard::press(Qt::Key_Tab);                      // Tab commits and moves on too
    EXPECT_EQ(form->fg->col(), 2);
    Keyboard::typeEnter(QStringLiteral("0.75"));
    // Eight digits without separators read as day, month, year: 25, 06, 2029.
    Keyboard::type(QStringLiteral("25062029"));
    Keyboard::press(Qt::Key_F11);                      // saved with the editor still open
    EXPECT_EQ(form->saved, (QStringList{"A1\t5\t31/Dec/2028", "B2\t2.5\t31/Dec/2028", "C3\t0.75\t25/Jun/2029"}));
    EXPECT_TRUE(dialogs->messages().isEmpty()) << dialogs->messages().join('\n').toStdString();
}

TEST_F(UiCellEditing, InvalidDateIsRefusedWithTheMessageNeverChanged)
{
    form->fg->setRowCol(1, 3);
    form->fg->setTextMatrix(1, 3, QStringLiteral("01/Dec/2028"));
    // February has no 31st day, so the text matches the typed pattern but names no real date.
    Keyboard::typeEnter(QStringLiteral("31/02/2027"));
    EXPECT_EQ(dialogs->messages(), QStringList{ui::invalidDateMessage()});
    EXPECT_EQ(form->fg->textMatrix(1, 3), QStringLiteral("01/Dec/2028"));
    // Checked first, since a null editor would equal a null focus and let the next comparison
    // pass.
    ASSERT_NE(form->fg->activeEditor(), nullptr);
    EXPECT_EQ(Keyboard::focused(), form->fg->activeEditor());
    // A save while the refused text stands is refused too, and saves nothing.
    Keyboard::press(Qt::Key_F11);
    EXPECT_TRUE(form->saved.isEmpty());
    Keyboard::esc();                                   // Esc cancels the edit
    EXPECT_EQ(form->fg->activeEditor(), nullptr);
    EXPECT_EQ(form->fg->textMatrix(1, 3), QStringLiteral("01/Dec/2028"));
    // Esc is used up by the editor and must not close the form as well.
    EXPECT_TRUE(form->isVisible());
}

TEST_F(UiCellEditing, CheckRefusalKeepsTheEditorAndTheCommand)
{
    Keyboard::press(Qt::Key_Right);
    Keyboard::type(QStringLiteral("-4"));
    Keyboard::press(Qt::Key_S, Qt::AltModifier);       // the Save button's shortcut
    EXPECT_TRUE(form->saved.isEmpty());
    EXPECT_EQ(dialogs->messages(), QStringList{QStringLiteral("Quantity cannot be negative")});
    EXPECT_EQ(form->fg->textMatrix(1, 2), QString());
    // Corrected, the same command saves the typed value.
    Keyboard::press(Qt::Key_Backspace);
    // Two presses, one for each character of the refused "-4", which is still in the editor.
    Keyboard::press(Qt::Key_Backspace);
    Keyboard::type(QStringLiteral("4"));
    Keyboard::press(Qt::Key_S, Qt::AltModifier);
    // Code and expiry are blank, leaving a tab on each side of the 4. value(0) returns an empty
    // string if nothing was saved, so the test fails rather than crashes.
    EXPECT_EQ(form->saved.value(0), QStringLiteral("\t4\t"));
}

TEST_F(UiCellEditing, CloseCommitsTheOpenEditorFirst)
{
    Keyboard::type(QStringLiteral("Z9"));
    form->close();
    EXPECT_EQ(form->fg->textMatrix(1, 1), QStringLiteral("Z9"));
}

TEST_F(UiCellEditing, EnterInAGridEditorNeverMovesTheFormFocus)
{
    Keyboard::type(QStringLiteral("A"));
    ASSERT_TRUE(ui::isCellEditor(Keyboard::focused()));
    EXPECT_FALSE(ui::enterMovesFrom(Keyboard::focused()));
    Keyboard::enter();
    EXPECT_EQ(Keyboard::focused(), form->fg->view());
    // Tab on the grid itself leaves the grid.
    Keyboard::tab();
    // With no editor open, Tab follows the form's order, and the button was created right after
    // the grid. Inside an editor the same key moves to the next cell.
    EXPECT_EQ(Keyboard::focused(), form->cmdSave);
}

TEST_F(UiCellEditing, RowsAddedByTheFormKeepTheCursorOnItsLine)
{
    // As an item code fills a line, the form adds a blank one at the end.
    QObject::connect(form->fg, &FlexGrid::CellEdited, form.get(), [this](int row, int col) {
        // Only a code on the last line adds a row: row 3 of 4 makes it 5, while the quantity typed
        // next adds none.
        if (col == 1 && row == form->fg->rows() - 1)
            form->fg->setRows(form->fg->rows() + 1);
    });
    form->fg->setRowCol(3, 1);
    Keyboard::typeEnter(QStringLiteral("X1"));
    EXPECT_EQ(form->fg->rows(), 5);
    EXPECT_EQ(form->fg->row(), 3);
    Keyboard::typeEnter(QStringLiteral("7"));
    // Down commits the open editor too, then moves to the added row 4.
    Keyboard::press(Qt::Key_Down);
    EXPECT_EQ(form->fg->row(), 4);
    EXPECT_EQ(form->fg->textMatrix(3, 2), QStringLiteral("7"));
    EXPECT_EQ(form->fg->textMatrix(1, 2), QString());
}

TEST_F(UiCellEditing, TheFormsOwnMoveAfterACommitIsKept)
{
    // A form that sends the cursor on itself as the cell is written (code to expiry).
    QObject::connect(form->fg, &FlexGrid::CellEdited, form.get(), [this](int row, int col) {
        // This runs during the commit, before Enter's own step. If the grid still advanced
        // afterwards, the cursor would go on from column 3 to the next line.
        if (col == 1)
            form->fg->setRowCol(row, 3);
    });
    Keyboard::typeEnter(QStringLiteral("K1"));
    EXPECT_EQ(form->fg->row(), 1);
    EXPECT_EQ(form->fg->col(), 3);
    Keyboard::typeEnter(QStringLiteral("01/01/2030"));
    EXPECT_EQ(form->fg->textMatrix(1, 3), QStringLiteral("01/Jan/2030"));
}

TEST(UiTypedDate, ReadsDatesWithAndWithoutSeparatorsAndRefusesOthers)
{
    // A null QDate marks text that must be refused. Two-digit years land in this century, so
    // 311228 is 31 December 2028.
    const struct {
        const char* text;
        QDate want;
    } cases[] = {
        {"31/12/2028", QDate(2028, 12, 31)}, {"31-Dec-2028", QDate(2028, 12, 31)}, {"31122028", QDate(2028, 12, 31)},
        {"25/06/2029", QDate(2029, 6, 25)},  {"311228", QDate(2028, 12, 31)},      {"31.12.28", QDate(2028, 12, 31)},
        {"31/02/2027", QDate()},             {"abc", QDate()},                     {"32122028", QDate()},
        {"12:30", QDate()},
    };
    for (const auto& c : cases) {
        const auto d = ui::readTypedDate(QString::fromLatin1(c.text));
        // value_or turns a refusal into a null date, so one comparison covers both outcomes.
        EXPECT_EQ(d.value_or(QDate()), c.want) << c.text;
    }
}

TEST(UiDateBox, TabLeavesADateBox)
{
    ui::VqForm f;
    auto* lay = new QVBoxLayout(&f);
    auto* de = new QDateEdit(&f);
    auto* next = new QLineEdit(&f);
    lay->addWidget(de);
    lay->addWidget(next);
    Keyboard::activate(&f);
    de->setFocus();
    // A plain QDateEdit uses Tab to step through its day, month and year sections; here one press
    // must leave the box.
    Keyboard::tab();
    EXPECT_EQ(Keyboard::focused(), next);
}

} // namespace
