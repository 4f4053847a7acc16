#pragma once
// Laying a long value into a fixed-width column over several lines. The
// count and the lines follow one rule, so callers ask for the count and
// then for lines 1..count. Word wrap breaks after a blank, comma or
// semicolon; fixed slices cut every `width` characters.
#include <QString>

namespace common {

int countWrappedLines(int length, int width, const QString& text, bool wrap);
// Line n (from 1) padded to exactly `width`; blanks past the last line.
QString getWrappedLine(const QString& text, int lineNo, int width, bool wrap);

}  // namespace common
