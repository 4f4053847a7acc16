// Fonts of the PDF writer: declarations and text measuring.
#include "prints/pdf/clsPDFCreator.h"

#include "platform/vb/VbError.h"

namespace pdf {

namespace {

// Gives the part of a font name that carries the style, so option 3 turns Arial into
// Arial,BoldItalic. Numbers outside 1 to 3 count as regular.
const char* styleSuffix(int options)
{
    switch (options) {
    case 1: return ",Bold";
    case 2: return ",Italic";
    case 3: return ",BoldItalic";
    default: return "";
    }
}

}  // namespace

void clsPDFCreator::LoadFontStandard(const QString& Name, const QString& BaseFont, int Options)
{
    needNoStream("A font");
    // Embedded, it draws as its TrueType twin would, yet is not measured.
    FontMetricsRecord twin;
    // If the DejaVu program cannot be read, declareEmbedded returns false and the plain Type1
    // declaration below is written instead.
    if (m_embedFonts && familyOf(BaseFont) != FontFamily::Symbol && fontMetrics(familyOf(BaseFont), Options, twin)
        && declareEmbedded(Name, twin, false))
        return;
    QString base = BaseFont;
    // A space would end a PDF name, so Times New Roman with option 1 is written as
    // TimesNewRoman,Bold.
    base.remove(QLatin1Char(' '));
    const int n = openObject(0);
    putLine("<< /Type /Font /Subtype /Type1 /Name /" + toAnsi(Name) + " /BaseFont /" + toAnsi(base) +
            styleSuffix(Options) + " /Encoding /WinAnsiEncoding >>");
    closeObject();
    m_fontResources += '/' + toAnsi(Name) + ' ' + QByteArray::number(n) + " 0 R \r";
}

void clsPDFCreator::LoadFont(const QString& Name, const QString& BaseFont, int Options)
{
    needNoStream("A font");
    FontMetricsRecord rec;
    if (!fontMetrics(familyOf(BaseFont), Options, rec))
        throw vb::Error(vb::err::SubscriptOutOfRange,
                        QStringLiteral("Font style %1 does not exist (0 regular, 1 bold, 2 italic, 3 bold italic).")
                            .arg(Options),
                        QStringLiteral("clsPDFCreator"));
    if (m_embedFonts && familyOf(BaseFont) != FontFamily::Symbol && declareEmbedded(Name, rec, true))
        return;
    const int n = openObject(0);
    // The descriptor is named as n + 1 before it exists, so it must be the next object opened
    // after this one.
    putLine("<< /Type /Font \r/Subtype /TrueType\r/Name /" + toAnsi(Name) + "\r/BaseFont /" + rec.baseFont +
            "\r/FirstChar " + QByteArray::number(rec.firstChar) + "\r/LastChar " + QByteArray::number(rec.lastChar) +
            "\r/FontDescriptor " + QByteArray::number(n + 1) + " 0 R\r/Encoding /WinAnsiEncoding\r/Widths [");
    putWidths(rec);
    closeObject();
    m_fontResources += '/' + toAnsi(Name) + ' ' + QByteArray::number(n) + " 0 R \r";
    m_fontMetrics.push_back(rec);
    // The first declaration of a name is the one measured.
    const QString key = Name.toUpper();
    if (!m_fontIndex.contains(key))
        m_fontIndex.insert(key, int(m_fontMetrics.size()) - 1);
    openObject(0);
    putLine("<<\r/Type /FontDescriptor\r/FontName /" + rec.baseFont + '\r' + rec.descriptorText + "\r>>");
    closeObject();
}

void clsPDFCreator::putWidths(const FontMetricsRecord& rec)
{
    QByteArray line;
    for (int c = rec.firstChar; c <= rec.lastChar; ++c) {
        line += FormatNum(float(rec.charWidths[size_t(c)])) + ' ';
        // Sixteen widths go on a line and the last code flushes a shorter rest: codes 32 to 255
        // make 224 widths on 14 lines.
        if ((c - rec.firstChar + 1) % 16 == 0 || c == rec.lastChar) {
            putLine(line);
            line.clear();
        }
    }
    // Closes the array and the dictionary that the caller left open.
    putLine(QByteArrayLiteral("] >>"));
}

float clsPDFCreator::Length(const QString& Phrase, const QString& FONTNAME, float fontsize) const
{
    const auto it = m_fontIndex.constFind(FONTNAME.toUpper());
    // Only measured declarations are indexed, so a name known through LoadFontStandard alone gives
    // 0.
    if (it == m_fontIndex.constEnd())
        return 0;
    // Without a readable DejaVu font the text is measured below by its code page bytes.
    if (!isAnsi(Phrase))
        if (UnicodeFont* wide = unicodeFontFor(FONTNAME))
            return unicodeLength(*wide, Phrase, fontsize);
    const FontMetricsRecord& m = m_fontMetrics[size_t(*it)];
    const QByteArray codes = toAnsi(Phrase);
    qint64 sum = 0;
    int spaces = 0;
    for (const char ch : codes) {
        const int c = quint8(ch);
        sum += c >= m.firstChar && c <= m.lastChar ? m.charWidths[size_t(c)] : m.missingWidth;
        if (c == 32)
            ++spaces;
    }
    // Glyph widths are thousandths of the font size; the spacings are added before the scaling. A
    // sum of 5000 at size 12 is 60 points, two spaces at word spacing 1 make it 62, and a scaling
    // of 50 halves that to 31.
    const double width = (double(sum) * fontsize / 1000 + spaces * double(m_wordSpacing) +
                          double(codes.size()) * m_charSpacing) * m_horizontalScaling / 100;
    return fromPoints(float(width));
}

}  // namespace pdf
