#pragma once
// Rounding of amounts. Both kinds work on the decimal value of a double as
// it is shown (15 significant digits), not on its binary
// expansion: 2.675 is taken as exactly 2.675 although the double is a hair
// below it. So round(2.675, 2) is a tie and goes to the even 2.68, and
// roundHalfUp(2.675, 2) is 2.68 too, as Format shows it.
#include <QString>

namespace vb {

// Round: half to even ("banker's"): round(2.5) = 2, round(3.5) = 4,
// round(-2.5) = -2, round(0.125, 2) = 0.12. decimals < 0 raises
// InvalidProcedureCall (5).
double round(double x, int decimals = 0);
// Half away from zero, as Format rounds: roundHalfUp(2.5) = 3,
// roundHalfUp(-2.5) = -3, roundHalfUp(0.125, 2) = 0.13. Every figure shown
// to its places (amounts, rates, quantities) rounds by this one.
double roundHalfUp(double x, int decimals = 0);
// x with exactly `decimals` places (none below 0), rounded as roundHalfUp,
// without grouping: fixedText(4.725, 2) = "4.73", fixedText(-0.001, 2) =
// "0.00", fixedText(2.5, 0) = "3".
QString fixedText(double x, int decimals);
// Fix: toward zero (fix(-2.7) = -2). Int: toward minus infinity
// (intFloor(-2.7) = -3).
double fix(double x);
double intFloor(double x);

namespace detail {
// x rounded to `decimals` places as fixed-point digits: whole part without
// leading zeros ("" for zero) and exactly `decimals` fraction digits.
struct FixedDigits {
    bool negative = false;
    QString whole;
    QString fraction;
    bool isZero() const;
};
FixedDigits fixedDigits(double x, int decimals, bool halfEven);
} // namespace detail

} // namespace vb
