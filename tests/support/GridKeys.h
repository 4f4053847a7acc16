// Keys on an editing grid at a clerk's pace: what a typed letter on a cell
// without an editor must leave alone (the cursor, the focus, every line), and
// what a key that is no figure leaves of a number cell's figure.
#pragma once

#include "Keyboard.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QStringList>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vqtest {

inline std::string focusPathText() { return Keyboard::focusPath().toStdString(); }

inline std::string linesText(const QStringList& lines) { return lines.join(QLatin1Char('\n')).toStdString(); }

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
// The slips of a figure cell: those, and a point or a sign that starts no
// number by itself.
inline constexpr SlipKey kFigureSlips[] = {{"a letter", Qt::Key_Q}, {"a point", Qt::Key_Period},
                                           {"a minus", Qt::Key_Minus}, {"a plus", Qt::Key_Plus},
                                           {"a space", Qt::Key_Space}, {"Backspace", Qt::Key_Backspace}};

// The messages shown so far through the scripted dialogs (none when the
// test runs on another backend).
inline QStringList shownMessages()
{
    auto* scripted = dynamic_cast<ui::ScriptedDialogs*>(&ui::dialogs().backend());
    return scripted ? scripted->messages() : QStringList{};
}

// A figure cell of a filled line, or of the new line (blank or "0").
enum class LineKind { Filled, New };

// How a letter typed first on a figure cell is taken: it stands in the box,
// to be refused when the box is left (the grid windows); or it is dropped and
// the box opens on the figure (the bill engine's number box, the production
// forms). A test of a window of the second kind holds a FigureLetterRule.
enum class FigureLetter { Stands, Dropped };
inline FigureLetter& figureLetterRule()
{
    static FigureLetter rule = FigureLetter::Stands;
    return rule;
}
struct FigureLetterRule {
    explicit FigureLetterRule(FigureLetter rule) : old(figureLetterRule()) { figureLetterRule() = rule; }
    ~FigureLetterRule() { figureLetterRule() = old; }
    FigureLetterRule(const FigureLetterRule&) = delete;
    FigureLetterRule& operator=(const FigureLetterRule&) = delete;
    FigureLetter old;
};
inline bool letterStandsOnFigure() { return figureLetterRule() == FigureLetter::Stands; }

// A letter on a figure cell opens its box holding the letter, as any first
// key does; Enter refuses it with one message, the box kept open on it, and
// Esc leaves the cell's figure as it was and the cursor on the grid.
inline void letterOnFigureIsRefused(ui::FlexGrid* g, int row, int col)
{
    const QString figure = g->textMatrix(row, col);
    const qsizetype shown = shownMessages().size();
    clerkPause();
    Keyboard::press(Qt::Key_Q);
    QLineEdit* ed = qobject_cast<QLineEdit*>(Keyboard::focused());
    if (!ed && Keyboard::focused())
        ed = Keyboard::focused()->findChild<QLineEdit*>();
    ASSERT_NE(ed, nullptr) << focusPathText();
    EXPECT_EQ(ed->text().trimmed(), QStringLiteral("q"));
    Keyboard::enter();
    EXPECT_EQ(shownMessages().mid(shown).size(), 1) << shownMessages().join('|').toStdString();
    EXPECT_NE(Keyboard::focused(), g->view()) << focusPathText();
    EXPECT_EQ(g->textMatrix(row, col), figure);
    Keyboard::esc();
    EXPECT_EQ(g->textMatrix(row, col), figure);
    EXPECT_EQ(Keyboard::focused(), g->view()) << focusPathText();
}

// On each number cell of the row: a letter that stands in the box is
// refused (above); each other figure slip (a dropped letter too) typed alone
// on the cell and followed by Enter (a point also by Tab and by Esc) leaves
// the cell's figure as it was, shows no message and leaves the cursor back on the grid
// (or, from the line's last cell, on handsOnTo). goTo(col) brings the cursor
// back onto the row's cell by keys.
inline void figuresStayUnderSlips(ui::FlexGrid* g, int row, std::initializer_list<int> cols,
                                  const std::function<void(int col)>& goTo, LineKind line = LineKind::Filled,
                                  QWidget* handsOnTo = nullptr)
{
    struct Try {
        const SlipKey& slip;
        Qt::Key commit;
    };
    std::vector<Try> tries;
    for (const SlipKey& slip : kFigureSlips)
        tries.push_back({slip, Qt::Key_Return});
    tries.push_back({kFigureSlips[1], Qt::Key_Tab});
    tries.push_back({kFigureSlips[1], Qt::Key_Escape});
    tries.push_back({kFigureSlips[2], Qt::Key_Tab});
    for (const int col : cols) {
        const QString figure = g->textMatrix(row, col);
        if (line == LineKind::Filled)
            EXPECT_FALSE(figure.trimmed().isEmpty()) << "column " << col;
        else
            EXPECT_TRUE(figure.trimmed().isEmpty() || figure.trimmed() == QLatin1String("0")) << "column " << col;
        for (const Try& t : tries) {
            SCOPED_TRACE(t.commit == Qt::Key_Tab ? "then Tab" : t.commit == Qt::Key_Escape ? "then Esc" : "then Enter");
            SCOPED_TRACE(t.slip.name);
            SCOPED_TRACE(col);
            goTo(col);
            ASSERT_EQ(g->row(), row) << focusPathText();
            ASSERT_EQ(g->col(), col) << focusPathText();
            if (t.slip.key == Qt::Key_Q && letterStandsOnFigure()) {
                letterOnFigureIsRefused(g, row, col);
                continue;
            }
            const qsizetype shown = shownMessages().size();
            clerkPause();
            Keyboard::press(t.slip.key);
            const bool opened = Keyboard::focused() != g->view();
            if (opened || t.commit == Qt::Key_Return)
                Keyboard::press(t.commit);
            // A key that opened nothing leaves Enter to open the cell's
            // editor on its figure: Enter again takes it back.
            if (!opened && t.commit == Qt::Key_Return && ui::isCellEditor(Keyboard::focused()))
                Keyboard::enter();
            EXPECT_EQ(g->textMatrix(row, col), figure);
            EXPECT_EQ(shownMessages().mid(shown), QStringList{}) << shownMessages().join('|').toStdString();
            const bool handedOn = handsOnTo && Keyboard::focused() == handsOnTo;
            if (t.commit == Qt::Key_Escape || (t.commit == Qt::Key_Return && !handedOn)) {
                EXPECT_EQ(Keyboard::focused(), g->view()) << focusPathText();
            } else if (Keyboard::focused() != g->view()) {
                // Past the line's last cell the cursor goes on to the form's
                // next control; no editor stays open, and a click brings it back.
                EXPECT_FALSE(g->isAncestorOf(Keyboard::focused()) || ui::isCellEditor(Keyboard::focused()))
                    << focusPathText();
                QTest::mouseClick(g->view()->viewport(), Qt::LeftButton, {},
                                  g->view()->viewport()->mapFrom(g, g->cellRect(row, col).center()));
            }
        }
    }
}

} // namespace vqtest

namespace vqtest {

// The first key on a cell, one rule in every grid whichever editor floats
// over it: a text cell types on after its trimmed text; a figure takes a
// key typed (a digit, a point, a letter) alone in place of the figure, and a
// space or Backspace opens it on its figure, selected, with no message. A space or Backspace opens a text cell
// on its text, selected (or opens nothing). A filled line's code takes no
// first key at all (Enter opens it): joined to the old code a key would name
// another item.
enum class CellKind { Text, Figure, FilledCode };
struct KeyCell {
    int col;
    CellKind kind;
};
struct FirstKey {
    const char* name;
    Qt::Key key;
    const char* text;   // the character it types, empty for Backspace
};
inline constexpr FirstKey kFirstKeys[] = {{"a letter", Qt::Key_Q, "q"},
                                           {"a digit", Qt::Key_7, "7"},
                                           {"a point", Qt::Key_Period, "."},
                                           {"a comma", Qt::Key_Comma, ","},
                                           {"a space", Qt::Key_Space, " "},
                                           {"Backspace", Qt::Key_Backspace, ""}};

// The cell as the clerk sees it: wholly inside the grid's window, its text
// not cut short.
inline bool cellShownWhole(ui::FlexGrid* g, int row, int col)
{
    QTableView* v = g->view();
    const QRect r = v->visualRect(v->model()->index(row, col));
    if (r.width() <= 0 || r.left() < 0 || r.right() >= v->viewport()->width())
        return false;
    const QString t = g->textMatrix(row, col);
    const int margin = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
    return v->fontMetrics().elidedText(t, Qt::ElideRight, r.width() - margin) == t;
}

// The line edit that holds the focus (a cell editor, or the box inside one).
inline QLineEdit* focusedLineEdit()
{
    QWidget* f = Keyboard::focused();
    if (auto* le = qobject_cast<QLineEdit*>(f))
        return le;
    return f ? f->findChild<QLineEdit*>() : nullptr;
}

inline double figureOf(const QString& s)
{
    QString t = s.trimmed();
    t.remove(QLatin1Char(','));
    return t.toDouble();
}

// What the editor must hold after the first key on a cell that held cell.
// Empty optional: the key may open no editor at all.
inline std::optional<QString> editorAfterFirstKey(CellKind kind, const FirstKey& k, const QString& cell)
{
    const QString trimmed = cell.trimmed();
    const bool character = QString::fromLatin1(k.text).trimmed().size() == 1;
    if (kind == CellKind::FilledCode)
        return std::nullopt;
    if (kind == CellKind::Text)
        return character ? trimmed + QString::fromLatin1(k.text) : trimmed;
    // A typed key stands alone in the box: a digit, a point or a comma that
    // starts a figure, a letter refused when the box is left (where the
    // letter is dropped, the box opens on the figure).
    if (character && (k.key != Qt::Key_Q || letterStandsOnFigure()))
        return QString::fromLatin1(k.text);
    return trimmed;
}

// On each figure cell of the row: a comma typed first starts the figure and
// is read with the keys after it, as inside an open box: ",500" and ",5"
// then Enter are refused with one message naming the text, the box stays
// open on the cell, and Esc leaves the cell's figure as it was.
inline void commaFirstIsRefused(ui::FlexGrid* g, int row, std::initializer_list<int> cols,
                                const std::function<void(int col)>& goTo)
{
    for (const int col : cols)
        for (const char* typed : {",500", ",5"}) {
            SCOPED_TRACE(typed);
            SCOPED_TRACE(col);
            goTo(col);
            ASSERT_EQ(std::pair(g->row(), g->col()), std::pair(row, col)) << focusPathText();
            const QString figure = g->textMatrix(row, col);
            const qsizetype shown = shownMessages().size();
            clerkTypes(QString::fromLatin1(typed));
            Keyboard::enter();
            const QStringList said = shownMessages().mid(shown);
            ASSERT_EQ(said.size(), 1) << said.join('|').toStdString();
            EXPECT_TRUE(said.first().contains(QString::fromLatin1(typed))) << said.first().toStdString();
            EXPECT_NE(Keyboard::focused(), g->view()) << focusPathText();
            EXPECT_EQ(g->textMatrix(row, col), figure);
            Keyboard::esc();
            EXPECT_EQ(g->textMatrix(row, col), figure);
            EXPECT_EQ(Keyboard::focused(), g->view()) << focusPathText();
        }
}

// On each cell of the row: each first key typed alone at a clerk's pace opens
// the editor as the rule gives, with no message; Esc then leaves every cell
// of the grid as it was and the focus on the grid. goTo(col) brings the
// cursor back onto the row's cell by keys.
inline void firstKeysOpenByTheRule(ui::FlexGrid* g, int row, std::initializer_list<KeyCell> cells,
                                   const std::function<void(int col)>& goTo, ui::ScriptedDialogs& script)
{
    for (const KeyCell& kc : cells) {
        for (const FirstKey& k : kFirstKeys) {
            SCOPED_TRACE(k.name);
            SCOPED_TRACE(kc.col);
            goTo(kc.col);
            ASSERT_EQ(g->row(), row) << focusPathText();
            ASSERT_EQ(g->col(), kc.col) << focusPathText();
            const QStringList before = gridCells(g);
            const QString cell = g->textMatrix(row, kc.col);
            script.clearRecords();
            clerkPause();
            Keyboard::press(k.key);
            EXPECT_EQ(script.messages(), QStringList{}) << script.messages().join('|').toStdString();
            const std::optional<QString> want = editorAfterFirstKey(kc.kind, k, cell);
            QLineEdit* ed = focusedLineEdit();
            const bool openedNothing = Keyboard::focused() == g->view();
            if (kc.kind == CellKind::FilledCode)
                EXPECT_TRUE(openedNothing) << focusPathText();
            if (!openedNothing) {
                ASSERT_NE(ed, nullptr) << focusPathText();
                if (kc.kind == CellKind::Figure && want->trimmed() != QLatin1String("7")
                    && want->trimmed() != QLatin1String(".") && want->trimmed() != QLatin1String(",")
                    && want->trimmed() != QLatin1String("q"))
                    EXPECT_EQ(figureOf(ed->text()), figureOf(*want)) << ed->text().toStdString();
                else
                    EXPECT_EQ(ed->text().trimmed(), *want) << focusPathText();
                // A key that did not start the text leaves it selected: the next key replaces it.
                if (!want->isEmpty() && *want == cell.trimmed())
                    EXPECT_EQ(ed->selectedText().trimmed(), ed->text().trimmed()) << ed->text().toStdString();
                Keyboard::esc();
            } else {
                // Opening nothing is right only for a key that leaves the cell as it was.
                EXPECT_TRUE(k.key == Qt::Key_Space || k.key == Qt::Key_Backspace || kc.kind == CellKind::FilledCode)
                    << focusPathText();
            }
            EXPECT_EQ(Keyboard::focused(), g->view()) << focusPathText();
            EXPECT_EQ(linesText(gridCells(g)), linesText(before));
        }
    }
}

// The rows that hold any text: a grid that keeps a blank row below the
// cursor may append one on every commit.
inline QStringList filledRows(ui::FlexGrid* g)
{
    QStringList out;
    for (const QString& row : gridCells(g))
        if (!QString(row).remove(QLatin1Char('|')).trimmed().isEmpty())
            out << row;
    return out;
}

// On each cell of the row, a key that leaves the cell as it was (a space and
// Backspace anywhere; a point or a sign on a figure), then Enter, changes no
// cell of the grid and shows no message (a letter on a figure is refused); a digit then Enter on a
// figure gives that digit. restore(col) puts the figure back by keys.
inline void keysThatLeaveTheCellChangeNothing(ui::FlexGrid* g, int row, std::initializer_list<KeyCell> cells,
                                              const std::function<void(int col)>& goTo, ui::ScriptedDialogs& script)
{
    for (const KeyCell& kc : cells) {
        for (const SlipKey& k : kFigureSlips) {
            const bool leaves = k.key == Qt::Key_Space || k.key == Qt::Key_Backspace || kc.kind == CellKind::Figure;
            if (!leaves)
                continue;
            SCOPED_TRACE(k.name);
            SCOPED_TRACE(kc.col);
            goTo(kc.col);
            ASSERT_EQ(g->row(), row) << focusPathText();
            ASSERT_EQ(g->col(), kc.col) << focusPathText();
            if (k.key == Qt::Key_Q && kc.kind == CellKind::Figure && letterStandsOnFigure()) {
                letterOnFigureIsRefused(g, row, kc.col);
                continue;
            }
            const QStringList before = filledRows(g);
            script.clearRecords();
            clerkPause();
            Keyboard::press(k.key);
            const bool opened = Keyboard::focused() != g->view();
            Keyboard::enter();
            // A key that opened nothing leaves Enter to open the editor on the
            // cell's text: Enter again takes it back.
            if (!opened && Keyboard::focused() != g->view())
                Keyboard::enter();
            EXPECT_EQ(script.messages(), QStringList{}) << script.messages().join('|').toStdString();
            EXPECT_EQ(linesText(filledRows(g)), linesText(before));
            EXPECT_EQ(Keyboard::focused(), g->view()) << focusPathText();
        }
    }
}

} // namespace vqtest
