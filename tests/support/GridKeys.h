// Keys on an editing grid at a clerk's pace: what a typed letter on a cell
// without an editor must leave alone (the cursor, the focus, every line).
#pragma once

#include "Keyboard.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>

namespace vqtest {

// A pause longer than the keyboard search's interval, so that each key
// stands alone as a clerk's does.
inline void clerkPause()
{
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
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

} // namespace vqtest
