#pragma once
// The built-in metrics of the PDF writer's four font families (Courier New,
// Times New Roman, Symbol, Arial) in four styles each: widths in 1/1000 em
// per one-byte code and the font descriptor's values.
#include <QByteArray>
#include <array>

namespace pdf {

struct FontMetricsRecord {
    QByteArray baseFont;               // "Arial,Bold"
    int firstChar = 0;
    int lastChar = 0;
    QByteArray descriptorText;         // "/Flags 34 /FontBBox [...] ..."
    std::array<int, 256> charWidths{}; // by code; 0 outside firstChar..lastChar
    int missingWidth = 0;
};

enum class FontFamily { CourierNew, TimesNewRoman, Symbol, Arial };

// The family a LoadFont name selects: blanks removed, case ignored;
// anything not Times New Roman, Courier New or Symbol is Arial.
FontFamily familyOf(const QString& baseFont);
// The metrics of a family in a style (0 regular, 1 bold, 2 italic, 3 bold
// italic); false for another style.
bool fontMetrics(FontFamily family, int style, FontMetricsRecord& out);

namespace metrics {
extern const int kTimesRegular[224];
extern const int kTimesBold[224];
extern const int kTimesItalic[224];
extern const int kTimesBoldItalic[224];
extern const int kArialRegular[224];
extern const int kArialBold[224];
extern const int kSymbol[226];
}  // namespace metrics

}  // namespace pdf
