#pragma once
// Sequences of a clerk's keys and clicks over a window's figure grid, drawn
// from a seed: figures good and bad, the keys that commit, move and cancel,
// a click on another line's cell (on whatever is topmost there, an open box
// too), a code typed over a filled line's code, its box left by Enter, Tab, a
// click or the save key and the list it opens answered with Enter or Esc,
// Delete on a line and in a box; then the save key. What the grid and
// the total boxes show before the save must be what the save keeps: no
// refused text saved, no line changed that no key touched. The figure
// columns a window names are read, shown and saved, against what the steps
// typed, by a reader of the harness's own: a figure misread the same way on
// the screen and in the save is caught there. A failing seed names itself
// and its steps, so it can be kept as a case.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cmath>
#include <functional>
#include <optional>
#include <utility>

class QLineEdit;
class QWidget;
namespace ui { class FlexGrid; }
namespace db { class Connection; }

namespace vqtest {

enum class StepKind { Figure, Enter, Tab, ShiftTab, Esc, Down, Home, Click, CodeOver, Delete, SaveCodeOpen, DeleteInBox };

// How a code box typed over is left: Enter, Tab, or a click on another cell
// of its line (Step::col).
enum class LeaveBy { Enter, Tab, Click };

struct Step {
    StepKind kind = StepKind::Enter;
    QString text;          // the figure typed; the text typed over a code
    int line = -1;         // the line clicked or typed over (0 the first)
    int col = -1;          // the grid column clicked (a code box left by a click: the cell clicked)
    bool listEnter = false;   // Enter in the list a code opens (else Esc)
    LeaveBy leave = LeaveBy::Enter;
};

// The figures a clerk may type: taken and refused alike; a comma first, a
// per cent past 100 and a rate past two decimals among them.
inline const QStringList& sequenceFigures()
{
    static const QStringList figures = {"0,500", "1e1", "12,50", "-5", "3", "2.5", "1,250", ",500", ",5", "150", "1.575"};
    return figures;
}

// An amount to paise as a clerk works it out, half up on the figure as it
// is written (3 x 1.575 is 4.73, though the double below 4.725 rounds down).
inline double paise(double v)
{
    const double a = std::floor(std::fabs(v) * 100 + 0.5 + 1e-7) / 100;
    return v < 0 ? -a : a;
}

// What a figure column may hold: its lowest and highest figure and the
// decimals it takes (below 0: any).
struct SequenceRule {
    double low = -1e300;
    double high = 1e300;
    int decimals = -1;
};
inline constexpr SequenceRule kSeqNotBelowZero{0, 1e300, -1};
inline constexpr SequenceRule kSeqPerCent{0, 100, -1};

// The figure a clerk means by text, read by the harness itself and never by
// the program's reader: digits with at most one point, a sign first, commas
// only as figures are shown (threes, or lakhs, a first group with no leading
// 0). nullopt for a text that means no figure. Within rule: a figure outside
// it, or with more decimals than it takes, means nothing either.
std::optional<double> meantFigure(const QString& text);
std::optional<double> meantFigure(const QString& text, const SequenceRule& rule);

// A step in the words of a kept case ("\"-5\"", "click line 2 col 9", ...).
QString stepText(const Step& s);
QString stepsText(const QList<Step>& steps);

// One line of a document, shown or saved.
struct SequenceLine {
    QString code;
    double qty = 0;
    double rate = 0;
    double amount = 0;
    // The line's other figures by the grid column that shows them (the
    // discount, the tax); compared where both the screen and the save give one.
    QMap<int, double> figures;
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
    // Drops every list answer still queued: called at each document's end,
    // so an answer for a list that never opened answers no later one (the
    // item lists' answers queued with the scripted dialogs are dropped too).
    std::function<void()> dropListAnswers;
    // The texts typed over a code (a prefix of an item, a text that is none).
    QStringList codeTexts = {"N", "ZZ"};
    // Whether steps type a code over a line (false: Enter stands for them).
    bool codeOver = true;
    // Presses the save key and reads what was saved; nullopt when the save
    // was refused (and then nothing of the document may be stored).
    std::function<std::optional<SequenceDocument>()> save;
    // Whether a refused save stored nothing (called after a refusal).
    std::function<bool()> storedNothing;
    // Extra widgets that count as the grid's open box (besides marked cell editors).
    std::function<bool(QWidget*)> isBox;
    // Whether a line shown is one the save keeps (by default: a quantity).
    std::function<bool(const SequenceLine&)> saves;
    // The figure columns read by what the steps typed: each holds, shown
    // and saved, only a figure it started with, one an item chosen over a
    // code brings (brought), 0, or one a box on it held when it was left,
    // as meantFigure reads it within the column's rule. Columns named here
    // beside the quantity and rate are read into SequenceLine::figures.
    QMap<int, SequenceRule> rules;
    // The row within a line's rows of a rule column (a second row's tax: 1).
    QMap<int, int> ruleRow;
    QMap<int, QList<double>> brought;
    // The line's amount as the window works it out from the figures shown
    // (quantity, rate, figures by column); checked against the amount shown.
    std::function<double(const SequenceLine&)> amountOf;
    // The save key may be drawn as the last step while a code box is open,
    // its list then left with Esc: the save stops there, nothing is stored
    // and the line is shown as it was (or gone, where the list's Esc empties
    // the line's code); the save after it keeps the lines shown.
    bool saveWithCodeOpen = true;
    // A test-only reader fault put back where the window reads a box: when
    // the box's text is a key here as the key that leaves it is pressed, the
    // box is given the value first (what a reader misreading it would take).
    // The oracle must then flag the figure shown and saved. Empty: none.
    QMap<QString, QString> misread;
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

// The seeds runSeeds draws from firstSeed: seeds, or VQ_SEQ_SEEDS when set
// (then once per test, from VQ_SEQ_FIRST or 1; its other ranges are within).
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

// Puts back the reader fault that takes typed as misread, types typed on
// line 1's column col of a new document, and expects the oracle to flag it.
void expectMisreadFlagged(SequenceWindow& w, const char* typed, const char* misread, int col);

// The stock lines a store document of kind tc and number no saved, in order;
// the discount and the tax per cent under the columns given (-1: not read).
QList<SequenceLine> savedStockLines(db::Connection& c, const QString& tc, const QString& no, int discCol = -1,
                                    int taxCol = -1);

// A figure box of a window with no line grid (a charge, a bill head, a
// print width) under the texts of sequenceFigures(): each typed whole over
// the box's figure and left by a key is, as meantFigure reads it within the
// box's rule, the figure the box shows and the window works with; or it is
// refused with a message, the figure held before kept.
struct SequenceBox {
    QString name;
    QLineEdit* box = nullptr;
    SequenceRule rule;
    // The figure the window works with for the box, read from what it shows
    // elsewhere (a total, by meantFigure); empty where nothing shows it.
    std::function<double()> held;
};
enum class BoxLeave { Enter, Tab, Click };

// Every text of sequenceFigures() over the box at the figure start (typed
// by keys first), left by each of leaves (Click: a click on elsewhere); the
// faults, empty when none. The box is left at start.
QStringList runBoxFigures(const SequenceBox& b, const QString& start, QWidget* elsewhere,
                          const QList<BoxLeave>& leaves = {BoxLeave::Enter, BoxLeave::Tab, BoxLeave::Click});

} // namespace vqtest
