#pragma once
// Texts typed whole into a figure box over a grid cell and committed by
// Enter, Tab, a click elsewhere or the window's save key: the figure typed,
// or a refusal on the cell with its figure kept.
#include "GridKeys.h"
#include "Keyboard.h"

#include "common/text.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ScriptedDialogs.h"

#include <QApplication>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace figureboxes {

using vqtest::Keyboard;

constexpr int kTexts = 9;
const char* const kTyped[kTexts] = {"-5", "+5", ".5", "5-", "1.2.3", "1e3", "1000", "2500.75", "1,250"};
constexpr const char* kOld = "3";

// What a box makes of each text: the figure, or nullptr for a refusal.
struct BoxRow {
    const char* box;
    int row;
    int col;
    const char* taken[kTexts];
};

enum class Commit { Enter, Tab, Click, Save };

inline const char* commitName(Commit c)
{
    switch (c) {
    case Commit::Enter: return "Enter";
    case Commit::Tab: return "Tab";
    case Commit::Click: return "click";
    case Commit::Save: return "save";
    }
    return "";
}

// Texts a clerk types into a figure: an exponent, a comma where a grouping
// in threes or in lakhs puts it and where none does, a minus before and after.
constexpr int kClerkTexts = 11;
const char* const kClerkTyped[kClerkTexts] = {"1e1",       "1e3",      "5e-1", "12,50", "1,5", "1,2,5",
                                              "1,250",     "12,50,500", "1,250.50", "-5",    "5-"};

// What a box makes of each of those texts, as BoxRow.
struct ClerkRow {
    const char* box;
    int row;
    int col;
    const char* taken[kClerkTexts];
};

class Boxes {
public:
    explicit Boxes(ui::ScriptedDialogs& s) : m_script(s) {}
    // The cell at its old figure, typed by keys; then text typed whole and
    // committed: read back the figure typed or a refusal with the old kept.
    void typeAndCommit(ui::FlexGrid* g, const BoxRow& b, int i, Commit how, int clickCol)
    {
        typeOne(g, b.box, b.row, b.col, kTyped[i], b.taken[i], how, clickCol, false);
    }
    void everyText(ui::FlexGrid* g, const BoxRow& b, std::initializer_list<Commit> commits, int clickCol)
    {
        for (Commit how : commits)
            for (int i = 0; i < kTexts; ++i)
                typeAndCommit(g, b, i, how, clickCol);
    }
    // The same for a clerk's texts; a refused text is left selected in the
    // box, so the next key replaces it.
    void typeAndCommit(ui::FlexGrid* g, const ClerkRow& b, int i, Commit how, int clickCol)
    {
        typeOne(g, b.box, b.row, b.col, kClerkTyped[i], b.taken[i], how, clickCol, true);
    }
    void everyText(ui::FlexGrid* g, const ClerkRow& b, std::initializer_list<Commit> commits, int clickCol)
    {
        for (Commit how : commits)
            for (int i = 0; i < kClerkTexts; ++i)
                typeAndCommit(g, b, i, how, clickCol);
    }
    static double figure(ui::FlexGrid* g, int row, int col) { return common::toDouble(g->textMatrix(row, col)); }
    static double figure(ui::FlexGrid* g, const BoxRow& b) { return figure(g, b.row, b.col); }

private:
    void typeOne(ui::FlexGrid* g, const char* name, int row, int col, const char* typed, const char* taken, Commit how,
                 int clickCol, bool selected)
    {
        SCOPED_TRACE(std::string(name) + " " + typed + " by " + commitName(how));
        vqtest::cellByKeys(g, row, col);
        Keyboard::typeEnter(kOld);
        ASSERT_EQ(figure(g, row, col), 3) << vqtest::linesText(m_script.messages());
        vqtest::cellByKeys(g, row, col);
        m_script.clearRecords();
        Keyboard::type(QString::fromLatin1(typed));
        switch (how) {
        case Commit::Enter: Keyboard::enter(); break;
        case Commit::Tab: Keyboard::tab(); break;
        case Commit::Click: Keyboard::clickCell(g, row + 1, clickCol); break;
        case Commit::Save: Keyboard::press(Qt::Key_O, Qt::AltModifier); break;
        }
        const QString cell = g->textMatrix(row, col).trimmed();
        if (taken) {
            // The save's own word aside, no message.
            if (how != Commit::Save)
                EXPECT_TRUE(m_script.messages().isEmpty()) << vqtest::linesText(m_script.messages());
            EXPECT_DOUBLE_EQ(common::toDouble(cell), common::toDouble(QString::fromLatin1(taken)))
                << vqtest::linesText(vqtest::gridCells(g)) << "\nat " << Keyboard::focusPath().toStdString();
            return;
        }
        EXPECT_EQ(m_script.messages().size(), 1) << vqtest::linesText(m_script.messages());
        EXPECT_EQ(figure(g, row, col), 3) << cell.toStdString();
        // The box stays open on what was typed; Esc puts it away.
        QLineEdit* box = vqtest::focusedLineEdit();
        ASSERT_NE(box, nullptr) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(box->text().trimmed(), QString::fromLatin1(typed));
        if (selected) {
            QApplication::processEvents();
            EXPECT_EQ(box->selectedText().trimmed(), QString::fromLatin1(typed));
        }
        Keyboard::esc();
        EXPECT_EQ(figure(g, row, col), 3);
    }

private:
    ui::ScriptedDialogs& m_script;
};

} // namespace figureboxes
