#pragma once
// The text a line editor that takes a typed key in place of the cell starts
// with (a date, the bill's line editors): a typed character (keyAscii > 32
// or < 0) replaces the cell's text;
// Enter, F2, a double click or moving into the cell (0 to 32) show the
// cell's text selected, so typing replaces it and End then typing adds.
#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

void startEditorText(QLineEdit* editor, const QString& cellText, int keyAscii);

// A grid whose text cells start afresh with the typed key, where the form's
// own rule has it so (the production lines, the master's detail grid, the
// data grids over a table, the bill adjustment): by default a typed key types
// on after the text cell's trimmed text.
void setTypedKeyReplaces(QWidget* grid, bool on);
bool typedKeyReplaces(const QWidget* grid);

} // namespace ui
