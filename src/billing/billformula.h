#pragma once
// The bill-head formula language: terms in braces joined by + and -, for
// example {XAMT}-{DISC}+{FRT}. Only the values of named terms are read; a
// formula can never run anything.
#include <QString>

#include <functional>
#include <optional>

namespace billing {

struct FormulaValue {
    double value = 0;
    // A "{" whose term was never closed: that term is left out.
    bool unclosedTerm = false;
};

// Reads the formula one character at a time: "{" starts a term, "}" values
// it and adds or subtracts it by the current sign, "+" and "-" outside
// braces set the sign (it stays until the next one), signs inside braces are
// dropped, text outside braces is dropped at the next "{". A term that
// termValue does not know counts nothing.
FormulaValue evalFormula(const QString& formula, const std::function<std::optional<double>(const QString&)>& termValue);

} // namespace billing
