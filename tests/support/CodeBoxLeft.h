#pragma once
// A line's code box left by a click on the line's quantity, over a window's
// key-sequence adapter: Enter opens the code (its text selected), a text is
// typed over it, the click leaves the box and the item list it opens is
// answered with Enter (its first item). The grid then shows the line with no
// box open, and the save keeps the lines the grid shows, item for item.
#include "KeySequences.h"

#include <QStringList>

namespace vqtest {

// Runs the steps on a new document of w (w.start()) over its line (0 the
// first) with text typed; the faults, empty when none.
QStringList codeLeftByClick(SequenceWindow& w, int line, const QString& text);

// The same for each text of w.codeTexts over each line in lines, each on a
// new document; expects no fault.
void expectCodeLeftByClick(SequenceWindow& w, const QList<int>& lines);

} // namespace vqtest
