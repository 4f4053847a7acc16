#pragma once
// The rule of a figure box laid over a grid cell, whichever grid lays it:
// a digit typed on the cell replaces the figure, and so does a point, a
// sign or a comma, which starts one (".5", "-2", ",5" refused whole), where
// the box takes it; any other key opens the box on the cell's figure. A
// box left holding a lone point or sign writes nothing: the cell keeps its
// figure, with no message.
#include <QString>

#include <optional>

class QValidator;
class QWidget;

namespace ui {

// Whether keyAscii, typed on a figure cell, starts the box's text in place
// of the figure: a digit, a point, a sign or a comma (a figure's own keys,
// read by typedFigure with what follows: ",500" is refused, never 500); a
// validator, when the box has one, has the last word on all but a digit.
bool keyStartsFigure(int keyAscii, const QValidator* validator = nullptr);

// True for a box's text that holds no figure to write: a point or a sign
// with no digit (blanks aside). Left so, the cell keeps the figure it had.
bool holdsNoFigure(const QString& text);

// The one reader of a figure a clerk types into a box or a cell: blanks
// around it aside (a paste from a spreadsheet brings a line break: "7\n" is
// 7), an optional leading sign, the digits 0 to 9 with at most one point,
// and a comma only where figures as they are shown put one: the whole part
// grouped in threes ("1,250,500.50") or in lakhs ("12,50,500.00"), all of
// it in one grouping. No exponent ("1e3"), no stray comma ("12,50", "1,5"),
// no sign after the digits ("5-"): nullopt for anything that is no figure.
std::optional<double> typedFigure(const QString& text);

// True for a text that reads whole as one figure (typedFigure).
bool readsAsFigure(const QString& text);

// Why a figure box refuses its text on commit; empty when it takes it, and
// for a blank text or one holding no figure (the cell keeps its own).
// decimals below 0 takes any number of decimals; a figure below zero is
// refused unless negativeAllowed. A figure in other digits than 0 to 9 is
// refused saying so.
QString figureRefusal(const QString& text, int decimals = -1, bool negativeAllowed = true);

// The range a figure of a box or a cell keeps: lowest and highest, and the
// decimals it takes (below 0: as typed). One range serves the cell that
// refuses a figure and the save that refuses it again.
struct FigureRange {
    double low = -1e300;
    double high = 1e300;
    int decimals = -1;
};
// A quantity, a rate or an amount: nothing below zero.
inline constexpr FigureRange kNotBelowZero{0, 1e300, -1};
// A per cent of a discount or a tax: 0 to 100.
inline constexpr FigureRange kPerCent{0, 100, -1};
inline constexpr FigureRange withDecimals(FigureRange r, int decimals)
{
    r.decimals = decimals;
    return r;
}

// Why figure v lies outside range (its decimals aside); empty when inside.
QString rangeRefusal(double v, const FigureRange& range);
// Why a box with range refuses text on commit (figureRefusal, then the
// range); empty when it takes it.
QString figureRefusal(const QString& text, const FigureRange& range);

// A box marked as holding a figure: what is kept of it (a setting) is the
// figure read, not the text as typed ("7\n", "1,250").
void setFigureBox(QWidget* box, bool on);
bool isFigureBox(const QWidget* box);

} // namespace ui
