#pragma once
// The rule of a figure box laid over a grid cell, whichever grid lays it:
// a digit typed on the cell replaces the figure; a point or a sign starts a
// figure only in a box that takes one as its start; any other key opens the
// box on the cell's figure. A box left holding no digit (a lone point or
// sign, a letter) writes nothing: the cell keeps its figure, with no message.
#include <QString>

class QValidator;

namespace ui {

enum class FigureStart {
    Digit,          // only a digit starts a figure
    DigitPointSign, // a point or a sign starts one too, as far as the box's validator takes it
};

// Whether keyAscii, typed on a figure cell, starts the box's text (in place
// of the figure). A validator, when given, has the last word on a point or a sign.
bool keyStartsFigure(int keyAscii, FigureStart start, const QValidator* validator = nullptr);

// True for a box's text that holds no figure to write: not blank, and no
// digit in it. Left so, the cell keeps the figure it had.
bool holdsNoFigure(const QString& text);

} // namespace ui
