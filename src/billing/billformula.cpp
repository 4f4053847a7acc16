/*
 * Sums the named terms of a bill-head formula in one left-to-right pass, asking the caller's
 * termValue for each number.
 */
#include "billing/billformula.h"

namespace billing {

FormulaValue evalFormula(const QString& formula, const std::function<std::optional<double>(const QString&)>& termValue)
{
    FormulaValue out;
    bool subtract = false;
    bool inside = false;
    QString term;
    for (const QChar ch : formula) {
        if (ch == QLatin1Char('{')) {
            inside = true;
            term.clear();
        } else if (ch == QLatin1Char('+') || ch == QLatin1Char('-')) {
            if (!inside)
                subtract = ch == QLatin1Char('-');
        } else if (ch == QLatin1Char('}')) {
            inside = false;
            // With XAMT 100 and DISC 10, {XAMT}-{DISC} gives 0 + 100 - 10 = 90; an unknown term
            // leaves the sum as it was.
            if (const std::optional<double> v = termValue(term))
                out.value += subtract ? -*v : *v;
            term.clear();
        } else {
            term += ch;
        }
    }
    out.unclosedTerm = inside;
    return out;
}

} // namespace billing
