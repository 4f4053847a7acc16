#pragma once
// Texts typed whole into a figure box over a grid cell and committed by
// Enter, Tab, a click elsewhere or the window's save key: the figure typed,
// or a refusal on the cell with its figure kept.
#include "GridKeys.h"
#include "Keyboard.h"

#include "common/text.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>

#include <functional>

namespace figureboxes {

using vqtest::Keyboard;

// The texts a row gives an answer for; the rest follow from those answers.
constexpr int kGiven = 9;
constexpr int kTexts = 17;
const char* const kTyped[kTexts] = {"-5", "+5", ".5", "5-", "1.2.3", "1e3", "1000", "2500.75", "1,250",
                                    // no exponent, a comma only where figures are grouped
                                    "1e1", "5e-1", "12,50", "1,5", "1,2,5", "12,50,500", "1,250.50",
                                    // pasted from a spreadsheet (Ctrl+V): the figure and a line break
                                    "7\n"};
constexpr const char* kOld = "3";

inline bool pasted(int i) { return QString::fromLatin1(kTyped[i]).contains(QLatin1Char('\n')); }

// What a box makes of each text: the figure, or nullptr for a refusal.
struct BoxRow {
    const char* box;
    int row;
    int col;
    const char* taken[kGiven];
};

// A row's answer for any text: an exponent or a comma out of place is
// refused by every box; a grouped figure is taken where its plain figure is
// ("1000", a decimal), the pasted "7" where a whole figure is.
inline const char* takenOf(const char* const* taken, int i)
{
    if (i < kGiven)
        return taken[i];
    const QString t = QString::fromLatin1(kTyped[i]);
    if (t == QLatin1String("12,50,500"))
        return taken[6] ? "1250500" : nullptr;
    if (t == QLatin1String("1,250.50"))
        return taken[2] && taken[8] ? "1250.5" : nullptr;
    if (pasted(i))
        return taken[1] ? "7" : nullptr;
    return nullptr;
}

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

class Boxes {
public:
    explicit Boxes(ui::ScriptedDialogs& s) : m_script(s) {}
    // The cell at its old figure, typed by keys; then text typed whole and
    // committed: read back the figure typed or a refusal with the old kept.
    void typeAndCommit(ui::FlexGrid* g, const BoxRow& b, int i, Commit how, int clickCol)
    {
        const QString typed = QString::fromLatin1(kTyped[i]);
        SCOPED_TRACE(std::string(b.box) + " " + typed.trimmed().toStdString() + (pasted(i) ? " pasted" : "") + " by "
                     + commitName(how));
        vqtest::cellByKeys(g, b.row, b.col);
        Keyboard::typeEnter(kOld);
        ASSERT_EQ(figure(g, b), 3) << vqtest::linesText(m_script.messages());
        vqtest::cellByKeys(g, b.row, b.col);
        m_script.clearRecords();
        if (pasted(i)) {
            // Ctrl+V on the closed cell opens its box with what is pasted in it.
            Keyboard::paste(typed);
        } else {
            Keyboard::type(typed);
        }
        switch (how) {
        case Commit::Enter: Keyboard::enter(); break;
        case Commit::Tab: Keyboard::tab(); break;
        case Commit::Click: Keyboard::clickCell(g, b.row + 1, clickCol); break;
        case Commit::Save: Keyboard::press(Qt::Key_O, Qt::AltModifier); break;
        }
        const QString cell = g->textMatrix(b.row, b.col).trimmed();
        const char* taken = takenOf(b.taken, i);
        if (taken) {
            // The save's own word aside, no message.
            if (how != Commit::Save)
                EXPECT_TRUE(m_script.messages().isEmpty()) << vqtest::linesText(m_script.messages());
            EXPECT_DOUBLE_EQ(common::toDouble(cell), common::toDouble(QString::fromLatin1(taken)))
                << vqtest::linesText(vqtest::gridCells(g)) << "\nat " << Keyboard::focusPath().toStdString();
            return;
        }
        EXPECT_EQ(m_script.messages().size(), 1) << vqtest::linesText(m_script.messages());
        EXPECT_EQ(figure(g, b), 3) << cell.toStdString();
        // The box stays open on what was typed, selected: the next key
        // replaces it. Esc puts it away.
        QLineEdit* box = vqtest::focusedLineEdit();
        ASSERT_NE(box, nullptr) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(box->text().trimmed(), typed.trimmed());
        EXPECT_EQ(box->selectedText(), box->text());
        Keyboard::type(QStringLiteral("4"));
        EXPECT_EQ(box->text(), QStringLiteral("4"));
        Keyboard::esc();
        EXPECT_EQ(figure(g, b), 3);
    }
    static double figure(ui::FlexGrid* g, const BoxRow& b) { return common::toDouble(g->textMatrix(b.row, b.col)); }
    void everyText(ui::FlexGrid* g, const BoxRow& b, std::initializer_list<Commit> commits, int clickCol)
    {
        for (Commit how : commits)
            for (int i = 0; i < kTexts; ++i)
                typeAndCommit(g, b, i, how, clickCol);
    }

private:
    ui::ScriptedDialogs& m_script;
};

// The texts of the one table typed whole into a figure box of a window's
// own (a bill head, a charge), not laid over a cell. The answers of a box
// of two decimals that takes no figure below zero, as BoxRow's.
constexpr const char* kTwoDecimalsNoMinus[kGiven] = {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75",
                                                     "1250"};

struct FieldRow {
    const char* name;
    QLineEdit* box;
    // The figure the window works with for the box (what its totals and its
    // save read), not the box's text.
    std::function<double()> held;
    // The answers of the kGiven texts, as BoxRow's.
    const char* const* taken;
};

class Fields {
public:
    // elsewhere: the control a click moves to; save: presses the window's save key.
    Fields(ui::ScriptedDialogs& s, QWidget* elsewhere, std::function<void()> save)
        : m_script(s), m_elsewhere(elsewhere), m_save(std::move(save))
    {
    }
    // The box at its old figure by keys; then the text typed whole over it
    // and committed: the figure typed, held and shown, or one refusal on
    // the box with the old figure held and the text kept as typed, refused
    // again when left again as it stands.
    void typeAndCommit(const FieldRow& f, int i, Commit how)
    {
        const QString typed = QString::fromLatin1(kTyped[i]).trimmed();
        SCOPED_TRACE(std::string(f.name) + " " + typed.toStdString() + (pasted(i) ? " pasted" : "") + " by "
                     + commitName(how));
        Keyboard::focusOn(f.box);
        Keyboard::retype(QString::fromLatin1(kOld));
        Keyboard::tab();
        ASSERT_NEAR(f.held(), 3, 1e-9) << vqtest::linesText(m_script.messages());
        Keyboard::focusOn(f.box);
        ASSERT_EQ(Keyboard::focused(), f.box) << Keyboard::focusPath().toStdString();
        m_script.clearRecords();
        if (pasted(i)) {
            Keyboard::retype(QString());
            Keyboard::paste(QString::fromLatin1(kTyped[i]));
        } else {
            Keyboard::retype(typed);
        }
        const QPointer<QLineEdit> box(f.box);
        commit(how);
        // A save that went through ends the window.
        ASSERT_TRUE(box) << "the window closed: " << vqtest::linesText(m_script.messages());
        if (const char* taken = takenOf(f.taken, i)) {
            EXPECT_TRUE(m_script.messages().isEmpty()) << vqtest::linesText(m_script.messages());
            const double figure = common::toDouble(QString::fromLatin1(taken));
            EXPECT_NEAR(f.held(), figure, 1e-6);
            // What the box shows is the figure held.
            EXPECT_NEAR(common::toDouble(f.box->text()), figure, 1e-6) << f.box->text().toStdString();
            return;
        }
        EXPECT_EQ(m_script.messages().size(), 1) << vqtest::linesText(m_script.messages());
        EXPECT_EQ(Keyboard::focused(), f.box) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(f.box->text().trimmed(), typed);
        EXPECT_NEAR(f.held(), 3, 1e-9);
        // Selected: the next key replaces it.
        EXPECT_EQ(f.box->selectedText().trimmed(), typed);
        // Left again as it stands, it is refused again.
        m_script.clearRecords();
        commit(how);
        ASSERT_TRUE(box) << "the window closed: " << vqtest::linesText(m_script.messages());
        EXPECT_EQ(m_script.messages().size(), 1) << vqtest::linesText(m_script.messages());
        EXPECT_EQ(Keyboard::focused(), f.box) << Keyboard::focusPath().toStdString();
        EXPECT_NEAR(f.held(), 3, 1e-9);
        m_script.clearRecords();
        Keyboard::retype(QString::fromLatin1(kOld));
        Keyboard::tab();
        EXPECT_TRUE(m_script.messages().isEmpty()) << vqtest::linesText(m_script.messages());
    }
    // Every text by each commit; the save key only over the texts the box
    // refuses (a save taken ends the window).
    void everyText(const FieldRow& f, std::initializer_list<Commit> commits)
    {
        for (Commit how : commits)
            for (int i = 0; i < kTexts; ++i)
                if (how != Commit::Save || !takenOf(f.taken, i)) {
                    typeAndCommit(f, i, how);
                    if (::testing::Test::HasFatalFailure())
                        return;
                }
    }

private:
    void commit(Commit how)
    {
        switch (how) {
        case Commit::Enter: Keyboard::enter(); break;
        case Commit::Tab: Keyboard::tab(); break;
        case Commit::Click: Keyboard::focusOn(m_elsewhere); break;
        case Commit::Save: m_save(); break;
        }
    }
    ui::ScriptedDialogs& m_script;
    QWidget* m_elsewhere;
    std::function<void()> m_save;
};

// The same texts on a figure box of a window's own (a master's rate, a
// setting): the figure typed, or one refusal with the cursor kept in the
// box and the refused text selected, so the figure typed next replaces it.
struct PlainBox {
    const char* box;
    QLineEdit* edit;
    const char* taken[kGiven];
};

class PlainBoxes {
public:
    explicit PlainBoxes(ui::ScriptedDialogs& s) : m_script(s) {}
    // elsewhere: the control a click lands on.
    void typeAndLeave(const PlainBox& b, int i, Commit how, QWidget* elsewhere)
    {
        const QString typed = QString::fromLatin1(kTyped[i]);
        SCOPED_TRACE(std::string(b.box) + " " + typed.trimmed().toStdString() + (pasted(i) ? " pasted" : "") + " by "
                     + commitName(how));
        Keyboard::focusOn(b.edit);
        Keyboard::retype(QString::fromLatin1(kOld));
        leave(how, elsewhere);
        ASSERT_NE(Keyboard::focused(), b.edit) << vqtest::linesText(m_script.messages());
        Keyboard::focusOn(b.edit);
        m_script.clearRecords();
        if (pasted(i)) {
            Keyboard::retype(QString());
            Keyboard::paste(typed);
        } else {
            Keyboard::retype(typed);
        }
        leave(how, elsewhere);
        if (const char* taken = takenOf(b.taken, i)) {
            EXPECT_TRUE(m_script.messages().isEmpty()) << vqtest::linesText(m_script.messages());
            EXPECT_NE(Keyboard::focused(), b.edit);
            EXPECT_DOUBLE_EQ(common::toDouble(b.edit->text()), common::toDouble(QString::fromLatin1(taken)));
            return;
        }
        EXPECT_EQ(m_script.messages().size(), 1) << vqtest::linesText(m_script.messages());
        ASSERT_EQ(Keyboard::focused(), b.edit) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(b.edit->text().trimmed(), typed.trimmed());
        EXPECT_EQ(b.edit->selectedText(), b.edit->text());
        // The old figure typed over it is taken, with no further word.
        m_script.clearRecords();
        Keyboard::type(QString::fromLatin1(kOld));
        leave(how, elsewhere);
        EXPECT_TRUE(m_script.messages().isEmpty()) << vqtest::linesText(m_script.messages());
        EXPECT_EQ(b.edit->text(), QString::fromLatin1(kOld));
    }
    void everyText(const PlainBox& b, std::initializer_list<Commit> commits, QWidget* elsewhere)
    {
        for (Commit how : commits)
            for (int i = 0; i < kTexts; ++i)
                typeAndLeave(b, i, how, elsewhere);
    }

private:
    static void leave(Commit how, QWidget* elsewhere)
    {
        switch (how) {
        case Commit::Enter: Keyboard::enter(); break;
        case Commit::Tab: Keyboard::tab(); break;
        case Commit::Click: Keyboard::focusOn(elsewhere); break;
        case Commit::Save: break;   // a window's own save is its own test
        }
    }
    ui::ScriptedDialogs& m_script;
};

} // namespace figureboxes
