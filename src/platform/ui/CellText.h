#pragma once
// The text a line editor over a grid cell starts with, the same in every
// grid: a typed character (keyAscii > 32 or < 0) replaces the cell's text;
// Enter, F2, a double click or moving into the cell (0 to 32) show the
// cell's text selected, so typing replaces it and End then typing adds.
#include <QString>

class QLineEdit;

namespace ui {

void startEditorText(QLineEdit* editor, const QString& cellText, int keyAscii);

} // namespace ui
