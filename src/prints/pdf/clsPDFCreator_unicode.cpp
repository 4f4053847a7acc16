// Text outside code page 1252: drawn in an embedded DejaVu font (Type0,
// CIDFontType2, Identity-H, with a ToUnicode map so the text reads back),
// and the Flate compression of the writer's streams.
#include "prints/pdf/clsPDFCreator.h"

#include <QFile>

namespace pdf {

namespace {

const QString kFontFolder = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// Big-endian fields of the font file.
quint16 be16(const QByteArray& d, qint64 at)
{
    if (at < 0 || at + 2 > d.size())
        return 0;
    return quint16((quint8(d[at]) << 8) | quint8(d[at + 1]));
}

qint16 bes16(const QByteArray& d, qint64 at)
{
    return qint16(be16(d, at));
}

quint32 be32(const QByteArray& d, qint64 at)
{
    return (quint32(be16(d, at)) << 16) | be16(d, at + 2);
}

// The DejaVu file that stands for a family and style of the built-in fonts.
QString dejaVuFile(const QByteArray& baseFont)
{
    const bool bold = baseFont.contains("Bold");
    const bool italic = baseFont.contains("Italic");
    QString family = QStringLiteral("DejaVuSans");
    QString slant = QStringLiteral("Oblique");
    if (baseFont.startsWith("Times")) {
        family = QStringLiteral("DejaVuSerif");
        slant = QStringLiteral("Italic");
    } else if (baseFont.startsWith("Courier")) {
        family = QStringLiteral("DejaVuSansMono");
    }
    QString style;
    if (bold)
        style += QStringLiteral("Bold");
    if (italic)
        style += slant;
    const QString styled = kFontFolder + family + (style.isEmpty() ? QString() : QLatin1Char('-') + style) +
                           QStringLiteral(".ttf");
    if (QFile::exists(styled))
        return styled;
    return kFontFolder + family + QStringLiteral(".ttf");
}

}  // namespace

bool clsPDFCreator::UnicodeFont::read(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    file = f.readAll();
    QHash<QByteArray, qint64> tables;
    const int count = be16(file, 4);
    for (int i = 0; i < count; ++i)
        tables.insert(file.mid(12 + 16 * i, 4), qint64(be32(file, 12 + 16 * i + 8)));
    for (const char* needed : {"head", "hhea", "hmtx", "cmap"})
        if (!tables.contains(needed))
            return false;

    const qint64 head = tables.value("head");
    unitsPerEm = be16(file, head + 18);
    if (unitsPerEm == 0)
        return false;
    for (int i = 0; i < 4; ++i)
        bbox[i] = scaled(bes16(file, head + 36 + 2 * i));
    const qint64 hhea = tables.value("hhea");
    ascent = scaled(bes16(file, hhea + 4));
    descent = scaled(bes16(file, hhea + 6));
    numberOfHMetrics = be16(file, hhea + 34);
    hmtx = tables.value("hmtx");
    readCmap(tables.value("cmap"));
    const int dot = path.lastIndexOf(QLatin1Char('/'));
    baseFont = path.mid(dot + 1).chopped(4).toLatin1();
    return !glyphs.isEmpty();
}

void clsPDFCreator::UnicodeFont::readCmap(qint64 cmap)
{
    qint64 format4 = -1;
    qint64 format12 = -1;
    for (int i = 0; i < be16(file, cmap + 2); ++i) {
        const qint64 rec = cmap + 4 + 8 * i;
        const int platform = be16(file, rec);
        const int encoding = be16(file, rec + 2);
        const qint64 sub = cmap + be32(file, rec + 4);
        if (platform == 3 && encoding == 10 && be16(file, sub) == 12)
            format12 = sub;
        else if (platform == 3 && encoding == 1 && be16(file, sub) == 4)
            format4 = sub;
    }
    if (format12 >= 0) {
        const quint32 groups = be32(file, format12 + 12);
        for (quint32 g = 0; g < groups; ++g) {
            const qint64 at = format12 + 16 + 12 * qint64(g);
            const quint32 first = be32(file, at);
            const quint32 last = be32(file, at + 4);
            const quint32 glyph = be32(file, at + 8);
            for (quint32 c = first; c <= last && c - first < 0x10000; ++c)
                glyphs.insert(char32_t(c), quint16(glyph + (c - first)));
        }
        return;
    }
    if (format4 < 0)
        return;
    const int segments = be16(file, format4 + 6) / 2;
    const qint64 ends = format4 + 14;
    const qint64 starts = ends + 2 * segments + 2;
    const qint64 deltas = starts + 2 * segments;
    const qint64 offsets = deltas + 2 * segments;
    for (int s = 0; s < segments; ++s) {
        const int last = be16(file, ends + 2 * s);
        const int first = be16(file, starts + 2 * s);
        const int delta = bes16(file, deltas + 2 * s);
        const int offset = be16(file, offsets + 2 * s);
        for (int c = first; c <= last && c != 0xFFFF; ++c) {
            int g = 0;
            if (offset == 0)
                g = (c + delta) & 0xFFFF;
            else if (const int raw = be16(file, offsets + 2 * s + offset + 2 * (c - first)); raw != 0)
                g = (raw + delta) & 0xFFFF;
            if (g != 0)
                glyphs.insert(char32_t(c), quint16(g));
        }
    }
}

int clsPDFCreator::UnicodeFont::width(quint16 glyph) const
{
    const int i = glyph < numberOfHMetrics ? glyph : numberOfHMetrics - 1;
    return i < 0 ? 0 : scaled(be16(file, hmtx + 4 * i));
}

QByteArray clsPDFCreator::flate(const QByteArray& data)
{
    // qCompress puts the length in 4 bytes before the zlib stream, and
    // gives nothing for nothing: an empty stream is still a zlib stream.
    if (data.isEmpty())
        return QByteArray::fromHex("789c030000000001");
    return qCompress(data).mid(4);
}

bool clsPDFCreator::isAnsi(const QString& text)
{
    const QByteArray a = toAnsi(text);
    for (qsizetype i = 0; i < text.size(); ++i)
        if (a.at(i) == '?' && text.at(i) != QLatin1Char('?'))
            return false;
    return true;
}

clsPDFCreator::UnicodeFont* clsPDFCreator::unicodeFontFor(const QString& FONTNAME) const
{
    const auto it = m_fontIndex.constFind(FONTNAME.toUpper());
    const QString path = dejaVuFile(it == m_fontIndex.constEnd() ? QByteArray("Arial") : m_fontMetrics[size_t(*it)].baseFont);
    for (const auto& f : m_unicodeFonts)
        if (f->baseFont + ".ttf" == path.mid(path.lastIndexOf(QLatin1Char('/')) + 1).toLatin1())
            return f.get();
    auto font = std::make_unique<UnicodeFont>();
    if (!font->read(path))
        return nullptr;
    font->resourceName = "VQU" + QByteArray::number(qsizetype(m_unicodeFonts.size()));
    m_unicodeFonts.push_back(std::move(font));
    return m_unicodeFonts.back().get();
}

float clsPDFCreator::unicodeLength(UnicodeFont& font, const QString& text, float fontsize) const
{
    qint64 sum = 0;
    int codes = 0;
    for (const char32_t c : text.toUcs4()) {
        sum += font.width(font.glyphs.value(c, 0));
        ++codes;
    }
    const double width = (double(sum) * fontsize / 1000 + double(codes) * m_charSpacing) * m_horizontalScaling / 100;
    return fromPoints(float(width));
}

QByteArray clsPDFCreator::unicodeShow(UnicodeFont& font, const QString& text)
{
    QByteArray hex = "<";
    for (const char32_t c : text.toUcs4()) {
        const quint16 g = font.glyphs.value(c, 0);
        if (g != 0 && !font.used.contains(g))
            font.used.insert(g, QString::fromUcs4(&c, 1));
        hex += QByteArray::number(g, 16).rightJustified(4, '0').toUpper();
    }
    return hex + "> Tj";
}

void clsPDFCreator::writeUnicodeFonts()
{
    for (const auto& f : m_unicodeFonts) {
        const QByteArray file = flate(f->file);
        const int type0 = openObject(0);
        putLine("<< /Type /Font /Subtype /Type0 /BaseFont /" + f->baseFont + " /Encoding /Identity-H /DescendantFonts [" +
                QByteArray::number(type0 + 1) + " 0 R] /ToUnicode " + QByteArray::number(type0 + 4) + " 0 R >>");
        closeObject();
        m_fontResources += '/' + f->resourceName + ' ' + QByteArray::number(type0) + " 0 R \r";

        QByteArray widths;
        for (auto it = f->used.constBegin(); it != f->used.constEnd(); ++it)
            widths += QByteArray::number(it.key()) + " [" + QByteArray::number(f->width(it.key())) + "] ";
        openObject(type0 + 1);
        putLine("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + f->baseFont +
                " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                QByteArray::number(type0 + 2) + " 0 R /DW " + QByteArray::number(f->width(0)) + " /W [" + widths +
                "] /CIDToGIDMap /Identity >>");
        closeObject();

        openObject(type0 + 2);
        putLine("<< /Type /FontDescriptor /FontName /" + f->baseFont + " /Flags 32 /FontBBox [" +
                QByteArray::number(f->bbox[0]) + ' ' + QByteArray::number(f->bbox[1]) + ' ' +
                QByteArray::number(f->bbox[2]) + ' ' + QByteArray::number(f->bbox[3]) + "] /ItalicAngle 0 /Ascent " +
                QByteArray::number(f->ascent) + " /Descent " + QByteArray::number(f->descent) + " /CapHeight " +
                QByteArray::number(f->ascent) + " /StemV 80 /FontFile2 " + QByteArray::number(type0 + 3) + " 0 R >>");
        closeObject();

        openObject(type0 + 3);
        putLine("<< /Length " + QByteArray::number(file.size()) + " /Length1 " + QByteArray::number(f->file.size()) +
                " /Filter /FlateDecode >>\rstream");
        write(file);
        putLine(QByteArray());
        putLine(QByteArrayLiteral("endstream"));
        closeObject();

        QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        QList<quint16> glyphs = f->used.keys();
        for (qsizetype from = 0; from < glyphs.size(); from += 100) {
            const qsizetype n = std::min<qsizetype>(100, glyphs.size() - from);
            cmap += QByteArray::number(n) + " beginbfchar\n";
            for (qsizetype i = from; i < from + n; ++i) {
                QByteArray utf16;
                for (const QChar u : f->used.value(glyphs[i]))
                    utf16 += QByteArray::number(u.unicode(), 16).rightJustified(4, '0').toUpper();
                cmap += '<' + QByteArray::number(glyphs[i], 16).rightJustified(4, '0').toUpper() + "> <" + utf16 + ">\n";
            }
            cmap += "endbfchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        const QByteArray packed = flate(cmap);
        openObject(type0 + 4);
        putLine("<< /Length " + QByteArray::number(packed.size()) + " /Filter /FlateDecode >>\rstream");
        write(packed);
        putLine(QByteArray());
        putLine(QByteArrayLiteral("endstream"));
        closeObject();
    }
}

}  // namespace pdf
