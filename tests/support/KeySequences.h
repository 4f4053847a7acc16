#pragma once
// Sequences of a clerk's keys and clicks over a window's figure grid, drawn
// from a seed: figures good and bad, the keys that commit, move and cancel,
// a click on another line's cell, a code typed over a filled line's code and
// the list it opens answered, Delete; then the save key. What the grid and
// the total boxes show before the save must be what the save keeps: no
// refused text saved, no line changed that no key touched. A failing seed
// names itself and its steps, so it can be kept as a case.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class QWidget;
namespace ui { class FlexGrid; }
namespace db { class Connection; }

namespace vqtest {

enum class StepKind { Figure, Enter, Tab, ShiftTab, Esc, Down, Home, Click, CodeOver, Delete, SaveCodeOpen };

struct Step {
    StepKind kind = StepKind::Enter;
    QString text;          // the figure typed; the text typed over a code
    int line = -1;         // the line clicked or typed over (0 the first)
    int col = -1;          // the grid column clicked
    bool listEnter = false;   // Enter in the list a code opens (else Esc)
};

// The figures a clerk may type: taken and refused alike.
inline const QStringList& sequenceFigures()
{
    static const QStringList figures = {"0,500", "1e1", "12,50", "-5", "3", "2.5", "1,250"};
    return figures;
}

// A step in the words of a kept case ("\"-5\"", "click line 2 col 9", ...).
QString stepText(const Step& s);
QString stepsText(const QList<Step>& steps);

// One line of a document, shown or saved.
struct SequenceLine {
    QString code;
    double qty = 0;
    double rate = 0;
    double amount = 0;
};

// A document as the screen shows it or the save keeps it.
struct SequenceDocument {
    QList<SequenceLine> lines;
    QMap<QString, double> totals;   // by the name the window's adapter gives
};

// What the harness needs of a window with a figure grid.
struct SequenceWindow {
    ui::FlexGrid* grid = nullptr;
    int codeCol = -1;
    int qtyCol = -1;
    int rateCol = -1;
    int amountCol = -1;
    // The columns a click may land on (another line's cell).
    QList<int> clickCols;
    // The grid rows of the document's lines, in order (a line's first row).
    std::function<QList<int>()> lineRows;
    // Every cell of the line that starts on row (all its rows), for comparing.
    std::function<QString(int row)> lineCells;
    // The total boxes, read from the widget tree.
    std::function<QMap<QString, double>()> shownTotals;
    // A new document with its lines typed in by keys; the focus on the grid.
    std::function<void()> start;
    // The list that a code typed over a line opens is answered next: Enter
    // (choose an item no line holds) or Esc. A list answer queued for a list
    // that never opened answers the next one: answers read listEnter when
    // the list is up, not when they are queued.
    std::function<void(bool enter)> answerNextList;
    bool listEnter = false;
    // The texts typed over a code (a prefix of an item, a text that is none).
    QStringList codeTexts = {"N", "ZZ"};
    // Presses the save key and reads what was saved; nullopt when the save
    // was refused (and then nothing of the document may be stored).
    std::function<std::optional<SequenceDocument>()> save;
    // Whether a refused save stored nothing (called after a refusal).
    std::function<bool()> storedNothing;
    // Extra widgets that count as the grid's open box (besides marked cell editors).
    std::function<bool(QWidget*)> isBox;
    // Whether a line shown is one the save keeps (by default: a quantity).
    std::function<bool(const SequenceLine&)> saves;
    // The save key may be drawn as the last step while a code box is open,
    // its list then left with Esc: the save stops there, nothing is stored
    // and the line is shown as it was. Only where the window's code box is
    // opened by Enter with its text selected.
    bool saveWithCodeOpen = false;
    // Each figure is checked on the cell it was typed on: taken there, or
    // refused with a message and the cell as it was.
    bool checkFigureCells = true;
};

// The shown cells (columns of a width) of rows first.. first+count-1, joined.
QString shownCells(ui::FlexGrid* g, int first, int count = 1);

// The messages the scripted dialogs showed so far .
QStringList scriptedMessages();

// The steps of a seed, count of them, over a document of lines lines.
QList<Step> drawSteps(unsigned seed, const SequenceWindow& w, int lines, int count = 8);

// Runs steps on the window (after w.start()) and checks the save; the
// faults found, empty when none.
QStringList runSequence(SequenceWindow& w, const QList<Step>& steps);

// The saves runSequence reached and those refused, since runSeeds began.
std::pair<int, int>& sequenceCounts();
// The last message of each refused save since runSeeds began, with how often.
QMap<QString, int>& refusalTexts();

// Draws and runs each seed; each failing seed is reported with its steps.
// The seeds in keptElsewhere are left to the named cases that keep them (a
// fault another change mends). Returns the seeds that failed.
QList<unsigned> runSeeds(SequenceWindow& w, unsigned firstSeed, int seeds, int lines,
                         const QList<unsigned>& keptElsewhere = {}, int count = 8);

// The steps of a kept case from their words (stepText's form, joined by " ; ").
QList<Step> parseSteps(const QString& text);

// Runs a kept case's steps on a new document of the window (w.start()) and
// expects no fault.
void expectKeptCase(SequenceWindow& w, const QString& steps);

// The stock lines a store document of kind tc and number no saved, in order.
QList<SequenceLine> savedStockLines(db::Connection& c, const QString& tc, const QString& no);

} // namespace vqtest
