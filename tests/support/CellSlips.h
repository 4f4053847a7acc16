// Keys that open a cell's editor without changing what the cell holds, on
// every editable cell of a line at a clerk's pace: a space and Backspace
// (the editor opens on the cell's text), a letter on a date (the box cannot
// take it), each followed by Enter (a letter on a figure is refused, then
// Esc); and any key, a letter
// and a digit too, followed by Esc. None of them may change a cell of the
// grid or bring a message; the cursor comes back to the grid.
#pragma once

#include "GridKeys.h"

#include <QTableView>

#include <gtest/gtest.h>

#include <functional>

namespace vqtest {

struct SlipCell {
    int col;
    // A text cell (a code, a batch): a letter types on after its text, so
    // a letter there is followed by Esc only.
    bool text = false;
};

// The grid's rows as they were, and any row added since blank: a commit on
// the last row may add the next empty one, and nothing else.
inline void expectSameLines(ui::FlexGrid* g, const QStringList& before)
{
    const QStringList now = gridCells(g);
    ASSERT_GE(now.size(), before.size());
    for (int r = 0; r < before.size(); ++r)
        EXPECT_EQ(now.at(r), before.at(r)) << "row " << r;
    for (int r = int(before.size()); r < now.size(); ++r)
        EXPECT_TRUE(QString(now.at(r)).remove(QLatin1Char('|')).trimmed().isEmpty()) << "row " << r << ": " << now.at(r).toStdString();
}

// goTo(col) brings the cursor onto the row's cell by keys.
inline void slipsChangeNothing(ui::FlexGrid* g, int row, std::initializer_list<SlipCell> cells,
                               const std::function<void(int col)>& goTo, ui::ScriptedDialogs& script)
{
    struct Key {
        const char* name;
        Qt::Key key;
        bool esc;
    };
    static const Key keys[] = {{"a space, Enter", Qt::Key_Space, false}, {"Backspace, Enter", Qt::Key_Backspace, false},
                               {"a letter, Enter", Qt::Key_Q, false},     {"a letter, Esc", Qt::Key_Q, true},
                               {"a digit, Esc", Qt::Key_7, true}};
    for (const SlipCell& cell : cells) {
        for (const Key& k : keys) {
            if (cell.text && k.key == Qt::Key_Q && !k.esc)
                continue;
            SCOPED_TRACE(k.name);
            SCOPED_TRACE("column " + std::to_string(cell.col) + ", row " + std::to_string(row));
            goTo(cell.col);
            ASSERT_EQ(std::pair(g->row(), g->col()), std::pair(row, cell.col)) << focusPathText();
            const QStringList before = gridCells(g);
            script.clearRecords();
            clerkPause();
            Keyboard::press(k.key);
            // A letter on a figure stands in its box: Enter refuses it with
            // one message, Esc then leaves the cell as it was.
            if (QLineEdit* box = focusedLineEdit(); box && !cell.text && k.key == Qt::Key_Q && !k.esc
                && box->text().trimmed() == QLatin1String("q")) {
                Keyboard::enter();
                EXPECT_EQ(script.messages().size(), 1) << script.messages().join("|").toStdString();
                EXPECT_NE(Keyboard::focused(), g->view()) << focusPathText();
                Keyboard::esc();
                EXPECT_EQ(Keyboard::focused(), g->view()) << focusPathText();
                expectSameLines(g, before);
                continue;
            }
            // Esc with no box open is the window's (it leaves or asks): a
            // key that opened nothing (on a filled code) is followed by none.
            const bool opened = Keyboard::focused() != g->view();
            if (opened || !k.esc)
                Keyboard::press(k.esc ? Qt::Key_Escape : Qt::Key_Return);
            // A key that opened nothing leaves Enter to open the cell's
            // editor on its text: Enter again takes it back.
            if (!k.esc && Keyboard::focused() != g->view())
                Keyboard::enter();
            EXPECT_EQ(Keyboard::focused(), g->view()) << focusPathText();
            EXPECT_EQ(script.messages(), QStringList{}) << script.messages().join("|").toStdString();
            expectSameLines(g, before);
        }
    }
}

} // namespace vqtest
