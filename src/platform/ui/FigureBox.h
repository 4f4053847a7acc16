#pragma once
// The rule of a figure box laid over a grid cell, whichever grid lays it:
// a digit typed on the cell replaces the figure, and so does a point or a
// sign, which starts one (".5", "-2"), where the box takes it; any other
// key opens the box on the cell's figure. A box left holding a lone point
// or sign writes nothing: the cell keeps its figure, with no message.
#include <QString>

class QValidator;

namespace ui {

// Whether keyAscii, typed on a figure cell, starts the box's text in place
// of the figure: a digit, a point or a sign; a validator, when the box has
// one, has the last word on a point or a sign.
bool keyStartsFigure(int keyAscii, const QValidator* validator = nullptr);

// True for a box's text that holds no figure to write: a point or a sign
// with no digit (blanks aside). Left so, the cell keeps the figure it had.
bool holdsNoFigure(const QString& text);

// True for a text that reads whole as one figure: digits with at most one
// point, a sign only before them ("-5", "+5", ".5", "2500.75"), the whole
// part perhaps grouped as figures are shown ("1,250.00"); "5-",
// "1.2.3" and "1e3" are no figure. Blanks around it aside.
bool readsAsFigure(const QString& text);

// Why a figure box refuses its text on commit; empty when it takes it, and
// for a blank text or one holding no figure (the cell keeps its own).
// decimals below 0 takes any number of decimals; a figure below zero is
// refused unless negativeAllowed.
QString figureRefusal(const QString& text, int decimals = -1, bool negativeAllowed = true);

} // namespace ui
