/*
 * Turns a font family and a style into a filled FontMetricsRecord: the face's name, its descriptor
 * as PDF text and a width for every one-byte code. familyOf reduces a free-form font name to a
 * family; fontMetrics takes that family, picks the face by style number from the constant tables
 * and joins it with a width table of the metrics namespace. The tables are read only and nothing
 * is kept between calls, so the outcome depends on the arguments alone.
 */
#include "prints/pdf/fontmetrics.h"

#include <QString>

namespace pdf {

namespace {

// The tables fill this by position, so a field moved or added here means changing every row. A
// row's index is the style number. Within a family the italic faces add 64 to the regular flags
// and the bold ones 16384: Courier goes 34, 16418, 98, 16482.
struct Descriptor {
    const char* suffix;
    int flags;
    int bbox[4];
    int italicAngle, ascent, descent, leading, capHeight, xHeight, stemV, avgWidth, maxWidth, missingWidth;
};

// Per family, the regular, bold, italic and bold italic faces.
const Descriptor kCourier[4] = {
    {"", 34, {-250, -300, 720, 1000}, 0, 833, -300, 133, 833, 417, 109, 600, 600, 600},
    {",Bold", 16418, {-250, -300, 720, 1000}, 0, 833, -300, 133, 833, 417, 191, 600, 600, 600},
    {",Italic", 98, {-250, -300, 720, 1000}, -11, 833, -300, 133, 833, 417, 109, 600, 600, 600},
    {",BoldItalic", 16482, {-250, -300, 720, 1000}, -11, 833, -300, 133, 833, 417, 191, 600, 600, 600},
};
const Descriptor kTimes[4] = {
    {"", 34, {-250, -216, 1200, 1000}, 0, 891, -216, 149, 891, 446, 73, 401, 1000, 333},
    {",Bold", 16418, {-250, -216, 1201, 1000}, 0, 891, -216, 149, 891, 446, 136, 401, 1001, 333},
    {",Italic", 98, {-250, -216, 1200, 1000}, -11, 891, -216, 149, 891, 446, 73, 402, 1000, 333},
    {",BoldItalic", 16482, {-250, -216, 1200, 1000}, -11, 891, -216, 149, 891, 446, 131, 412, 1000, 333},
};
const Descriptor kSymbolFaces[4] = {
    {"", 6, {-250, -220, 1246, 1005}, 0, 1005, -220, 225, 1005, 503, 109, 601, 1038, 332},
    {",Bold", 16390, {-250, -220, 1246, 1005}, 0, 1005, -220, 225, 1005, 503, 191, 600, 1038, 332},
    {",Italic", 70, {-250, -220, 1246, 1005}, -11, 1005, -220, 225, 1005, 503, 109, 600, 1038, 332},
    {",BoldItalic", 16454, {-250, -220, 1246, 1005}, -11, 1005, -220, 225, 1005, 503, 191, 600, 1038, 332},
};
const Descriptor kArial[4] = {
    {"", 32, {-250, -221, 1190, 1000}, 0, 905, -212, 150, 905, 453, 80, 441, 992, 272},
    {",Bold", 16416, {-250, -212, 1120, 1000}, 0, 905, -212, 150, 905, 453, 153, 479, 933, 311},
    {",Italic", 96, {-250, -212, 1134, 1000}, -11, 905, -212, 150, 905, 453, 80, 441, 945, 259},
    {",BoldItalic", 16480, {-250, -212, 1120, 1000}, -11, 905, -212, 150, 905, 453, 153, 479, 933, 311},
};

// Gives only the keys and values, without the enclosing dictionary brackets. There is one stem
// value per face, so StemV and StemH are both written from it.
QByteArray descriptorText(const Descriptor& d)
{
    return QByteArray("/Flags ") + QByteArray::number(d.flags) + " /FontBBox [" + QByteArray::number(d.bbox[0]) + ' ' +
           QByteArray::number(d.bbox[1]) + ' ' + QByteArray::number(d.bbox[2]) + ' ' + QByteArray::number(d.bbox[3]) +
           "] /MissingWidth " + QByteArray::number(d.missingWidth) + " /StemV " + QByteArray::number(d.stemV) +
           " /StemH " + QByteArray::number(d.stemV) + " /ItalicAngle " + QByteArray::number(d.italicAngle) +
           " /CapHeight " + QByteArray::number(d.capHeight) + " /XHeight " + QByteArray::number(d.xHeight) +
           " /Ascent " + QByteArray::number(d.ascent) + " /Descent " + QByteArray::number(d.descent) + " /Leading " +
           QByteArray::number(d.leading) + " /MaxWidth " + QByteArray::number(d.maxWidth) + " /AvgWidth " +
           QByteArray::number(d.avgWidth);
}

}  // namespace

// The whole name is compared, so the style must travel separately: "Courier New" gives CourierNew,
// but "Courier New,Bold" matches nothing and ends as Arial, as does an empty name.
FontFamily familyOf(const QString& baseFont)
{
    QString n = baseFont;
    n.remove(QLatin1Char(' '));
    n = n.toUpper();
    if (n == QLatin1String("TIMESNEWROMAN"))
        return FontFamily::TimesNewRoman;
    if (n == QLatin1String("COURIERNEW"))
        return FontFamily::CourierNew;
    if (n == QLatin1String("SYMBOL"))
        return FontFamily::Symbol;
    return FontFamily::Arial;
}

bool fontMetrics(FontFamily family, int style, FontMetricsRecord& out)
{
    // Checked before style indexes the four-face arrays; out is left untouched on this path.
    if (style < 0 || style > 3)
        return false;
    const Descriptor* faces = nullptr;
    // Stays null for Courier New, which has one width for all codes and needs no table.
    const int* widths = nullptr;
    const char* name = nullptr;
    int first = 32;
    switch (family) {
    case FontFamily::CourierNew:
        faces = kCourier;
        name = "CourierNew";
        break;
    case FontFamily::TimesNewRoman: {
        static const int* const t[4] = {metrics::kTimesRegular, metrics::kTimesBold, metrics::kTimesItalic,
                                        metrics::kTimesBoldItalic};
        faces = kTimes;
        widths = t[style];
        name = "TimesNewRoman";
        break;
    }
    case FontFamily::Symbol:
        faces = kSymbolFaces;
        widths = metrics::kSymbol;
        name = "Symbol";
        // The Symbol table has 226 entries, for codes 30 to 255; the others have 224, for 32 to
        // 255. A start that doesn't fit the table would shift the widths or read past its end.
        first = 30;
        break;
    case FontFamily::Arial:
        faces = kArial;
        // Italic shares the regular widths, bold italic the bold ones.
        widths = style == 1 || style == 3 ? metrics::kArialBold : metrics::kArialRegular;
        name = "Arial";
        break;
    }
    // Each family must have set faces by now, so a new enumerator needs its own case above.
    const Descriptor& d = faces[style];
    // Clears a reused record, so codes below first keep width 0.
    out = FontMetricsRecord{};
    out.baseFont = QByteArray(name) + d.suffix;
    out.firstChar = first;
    out.lastChar = 255;
    out.descriptorText = descriptorText(d);
    out.missingWidth = d.missingWidth;
    // Code 65 reads entry 33 of an Arial table but entry 35 of Symbol.
    for (int c = first; c <= 255; ++c)
        out.charWidths[size_t(c)] = widths ? widths[c - first] : 600;
    return true;
}

}  // namespace pdf
