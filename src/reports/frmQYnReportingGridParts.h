#pragma once
// What the grid viewer's files share: the total rows' colours and the key of a text.
#include <QString>

namespace reports::gridview {

constexpr long kTotalColour = 0x00FFFF;     // yellow
constexpr long kGrandColour = 0x00FF00;     // green

inline QString keyOf(const QString& s)
{
    return s.trimmed().toUpper();
}

} // namespace reports::gridview
