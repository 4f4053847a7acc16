#pragma once
// Small services the entry forms share: the floating cell editor over a flex
// grid, focus only where it can go, shading every second grid row, scaling a
// form's controls when it grows, the underline fix of edited rich text, and
// the openers of the grid search, rich-text editor and register forms (made
// by name through the form registry).
#include "common/managercheck.h"   // safeSetFocus
#include "common/refusal.h"
#include "platform/ui/Dialogs.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

class QWidget;

namespace ui { class FlexGrid; }

namespace common {

// The grid a window shows its document lines in, for putting the cursor on
// the line a refusal names.
struct LineGrid {
    ui::FlexGrid* grid = nullptr;
    int codeCol = -1;    // the item code
    int batchCol = -1;   // the batch; -1 when the grid has none
    int focusCol = -1;   // where the cursor goes on the line; the code when -1
    // The grid row of a 0-based document line; none: the row after the heading rows.
    std::function<int(int line)> rowOfLine;
    // The cell (row, column) of the named cell of the line whose first row is
    // row; {-1, -1} or none: the line's row in focusCol.
    std::function<std::pair<int, int>(int row, const QString& column)> cellOf;
    // rowOfLine for a grid of one row a line: line n is the n-th row below
    // the heading that holds a code.
    static std::function<int(int line)> rowsWithCode(ui::FlexGrid* grid, int codeCol);
};

// Tells what a failed save says (before, then the text) once, after its
// transaction has ended, and puts the cursor where the place names: on the
// window's control of that name, else on the line in lines (the document
// line whose item and batch the place names, checked against its number),
// in the cell of the line the place names. True when the cursor was placed.
bool showFailure(QWidget* window, const QString& text, const RefusalPlace& place, const LineGrid& lines = {},
                 ui::MsgIcon icon = ui::MsgIcon::Information);
// Puts the cursor on the grid's cell (row, col) whatever page shows: the
// grid's page comes forward, then the cell becomes current and the grid
// takes the focus when it can.
void placeGridCursor(ui::FlexGrid* grid, int row, int col);
// The same for an error: failureText and, for a refusal, its place.
void tellFailure(QWidget* window, const vb::Error& e, const QString& before = QString(), const LineGrid& lines = {},
                 ui::MsgIcon icon = ui::MsgIcon::Information);

// The question before a window drops an entry that is not saved.
QString leaveEntryQuestion();
// Asks it (or the window's own words) while an entry is open, No the default;
// true when the window may go.
bool mayLeaveEntry(bool entryOpen, const QString& question = QString());
// What the entry under root shows, as one text: every box, choice, tick and
// grid cell (a closed cell editor left out). An entry whose text is what it
// was when it opened holds nothing typed, and goes without a question.
QString shownEntry(const QWidget* root);

// While work goes on elsewhere (a thread of its own): a window with the text
// and Cancel, named objectName, until done() says the work has ended. True
// when it ended; false when the clerk cancelled first.
bool waitWithCancel(const QString& objectName, const QString& title, const QString& text,
                    const std::function<bool()>& done);

// Design size of forms scaled by resizeForm, in twips.
inline constexpr int kDesignWidth = 11940;
inline constexpr int kDesignHeight = 7950;

// Floats the form's own editor control over the grid's current cell and fills
// it: a date box (kinds D/P) gets the cell's date, or the server's date for a
// blank cell; a combo box (C) the cell's text; a plain line edit (T) the
// trimmed text, plus the typed character when keyAscii is one (> 32 or < 0);
// any other control (A, the figure boxes) the text, or the typed character
// alone; a character the figure box cannot take (a letter) opens it on the
// cell's text, as Enter does; left holding a lone point or sign, the figure
// box takes the cell's text back, so the cell keeps its figure.
// The editor's tag receives the column. The
// editor must share the grid's parent or sit anywhere in its window.
// Failures reach the caller.
void editGridCell(ui::FlexGrid& grid, QWidget* editor, int keyAscii);
// A key typed on a line's filled code starts nothing: joined to the old code
// it would name another item, be looked up in its place and leave the line
// beside a text that is no item's. Enter (13) opens the code, for another item
// to be typed over it. A filled batch (one the batch list gave) is held the
// same way, its column given. True when the key is to start nothing.
bool keyOnFilledCode(const ui::FlexGrid& grid, int codeCol, int keyAscii);
// True when the figure box floated by editGridCell was left holding a lone
// point or sign and took the cell's text back: the cell is to stay as it was.
bool figureKeptOnCell(const QWidget* editor);

// While a form takes the value of an editor that editGridCell floated, the
// key leaving it (Qt::Key_Return, Key_Tab, Key_Up, Key_Down ...): an arrow
// goes up or down from the cell, never on as Enter does. 0 otherwise.
int gridEditorLeaveKey();

// Light grey (240, 240, 240) on every second body row, all columns; rows past
// 400 only when allRows.
void shadeGridRows(ui::FlexGrid& grid, bool allRows);

// Scales the positions and sizes of the form's freely placed controls by the
// form's size over the design size, when both ratios are at least 1.
void resizeForm(QWidget* form);

// Encloses each underlined run (\ul ... \ulnone) of rich text in a group.
QString fixRtfUnderline(const QString& rtf);

// Opens frmSearchonGrid over the grid (properties fg, parentForm).
void showGridSearch(ui::FlexGrid* grid, QWidget* parentForm, bool modal);
// Opens frmRichtxt modally and returns its rich text (txtrtf) after the
// underline fix; the text unchanged when no such form is registered.
QString showRichTextEditor(const QString& text, const QString& caption, bool showDetails,
                           const QStringList& details = {}, const QString& testCode = {},
                           const QStringList& detailCaptions = {});
// Opens the register book SREG for the transaction code under the caption, modeless.
void showRegister(const QString& tc, const QString& caption);

} // namespace common
