// Keys on an editing grid at a clerk's pace: what a typed letter on a cell
// without an editor must leave alone (the cursor, the focus, every line), and
// what a key that is no figure leaves of a number cell's figure.
#pragma once

#include "Keyboard.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QStringList>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

namespace vqtest {

inline std::string focusPathText() { return Keyboard::focusPath().toStdString(); }

// A pause longer than the keyboard search's interval, so that each key
// stands alone as a clerk's does.
inline void clerkPause()
{
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
}

// The clerk pauses, then types the text key by key.
inline void clerkTypes(const QString& text)
{
    clerkPause();
    Keyboard::type(text);
}

// Every cell of the grid, a line of text per row.
inline QStringList gridCells(ui::FlexGrid* g)
{
    QStringList out;
    for (int r = 0; r < g->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g->cols(); ++c)
            row << g->textMatrix(r, c);
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// Home, then Right over the shown columns after `from` up to `col`.
inline void homeThenRightTo(ui::FlexGrid* g, int from, int col)
{
    Keyboard::press(Qt::Key_Home);
    for (int c = from + 1; c <= col; ++c)
        if (g->colWidth(c) > 0)
            Keyboard::press(Qt::Key_Right);
}

// Each letter typed alone on the current cell leaves the cursor there, the
// focus on the grid and every cell as it was.
inline void lettersLandNowhere(ui::FlexGrid* g, std::initializer_list<const char*> letters)
{
    const int row = g->row();
    const int col = g->col();
    const QStringList before = gridCells(g);
    for (const char* letter : letters) {
        clerkPause();
        Keyboard::type(QString::fromLatin1(letter));
        EXPECT_EQ(g->row(), row) << letter;
        EXPECT_EQ(g->col(), col) << letter;
        EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    }
    EXPECT_EQ(gridCells(g), before);
}

// The cursor onto (row, col) by keys: Up or Down to the row, then Home (the
// first shown column) and Right over the shown columns up to col.
inline void cellByKeys(ui::FlexGrid* g, int row, int col)
{
    for (int i = 0; i < g->rows() && g->row() != row; ++i)
        Keyboard::press(g->row() < row ? Qt::Key_Down : Qt::Key_Up);
    int first = g->fixedCols();
    while (first < g->cols() - 1 && g->colWidth(first) == 0)
        ++first;
    homeThenRightTo(g, first, col);
}

// A quantity typed on line 1 against the store's balance, and the figure the
// clerk types next where the cursor then stands.
struct BalanceQuantity {
    const char* typed;
    bool warned;          // "Qty is greater then balance"
    int nextCol;          // where the cursor is after the message
    const char* retyped;  // typed there next
    const char* qtyAfter;
    const char* rateAfter;
};

inline void quantityAgainstTheBalance(ui::FlexGrid* g, int qtyCol, int rateCol, ui::ScriptedDialogs& script,
                                      const BalanceQuantity& c)
{
    script.clearRecords();
    clerkTypes(QString::fromLatin1(c.typed));
    Keyboard::enter();
    EXPECT_EQ(script.messages(), c.warned ? QStringList{"Qty is greater then balance"} : QStringList{})
        << script.messages().join("|").toStdString();
    EXPECT_EQ(g->textMatrix(1, qtyCol), c.typed);
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(1, c.nextCol));
    EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
    clerkTypes(QString::fromLatin1(c.retyped));
    Keyboard::enter();
    EXPECT_EQ(g->textMatrix(1, qtyCol), c.qtyAfter);
    EXPECT_EQ(g->textMatrix(1, rateCol), c.rateAfter);
}

// A key that is no figure, as a clerk may slip onto a number cell.
struct SlipKey {
    const char* name;
    Qt::Key key;
};
inline constexpr SlipKey kSlipKeys[] = {{"a letter", Qt::Key_Q}, {"a space", Qt::Key_Space}, {"Backspace", Qt::Key_Backspace}};

// On each number cell of the row: a letter, a space and Backspace, each typed
// alone on the cell and followed by Enter, leave the cell's figure as it was
// and the cursor back on the grid. goTo(col) brings the cursor back onto
// the row's cell by keys.
inline void figuresStayUnderSlips(ui::FlexGrid* g, int row, std::initializer_list<int> cols,
                                  const std::function<void(int col)>& goTo)
{
    for (const int col : cols) {
        const QString figure = g->textMatrix(row, col);
        EXPECT_FALSE(figure.trimmed().isEmpty()) << "column " << col;
        for (const SlipKey& slip : kSlipKeys) {
            SCOPED_TRACE(slip.name);
            SCOPED_TRACE(col);
            goTo(col);
            ASSERT_EQ(g->row(), row) << focusPathText();
            ASSERT_EQ(g->col(), col) << focusPathText();
            clerkPause();
            Keyboard::press(slip.key);
            Keyboard::enter();
            // A key that opened nothing leaves Enter to open the cell's
            // editor on its figure: Enter again takes it back.
            if (Keyboard::focused() != g->view())
                Keyboard::enter();
            EXPECT_EQ(g->textMatrix(row, col), figure);
            EXPECT_EQ(Keyboard::focused(), g->view()) << focusPathText();
        }
    }
}

} // namespace vqtest
