// Embedded fonts: text outside code page 1252 drawn in a DejaVu font
// (Type0, CIDFontType2, Identity-H, with a ToUnicode map so the text reads
// back); with setEmbedFonts, every declared font as a simple TrueType font
// of the same DejaVu programs. Each program is cut to the glyphs the text
// used. And the Flate compression of the writer's streams.
#include "prints/pdf/clsPDFCreator.h"

#include <QFile>
#include <algorithm>

namespace pdf {

namespace {

// Where this folder lacks a font, reading fails and the callers go on without it: declareEmbedded
// returns false and unicodeFontFor a null pointer.
const QString kFontFolder = QStringLiteral("/usr/share/fonts/truetype/dejavu/");

// Big-endian fields of the font file.
quint16 be16(const QByteArray& d, qint64 at)
{
    // A read past either end gives 0, so a cut-off font file shows up as zero fields and not as an
    // access outside the array.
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
    // Both halves are checked on their own; one that lies past the end counts as 0.
    return (quint32(be16(d, at)) << 16) | be16(d, at + 2);
}

void putBe16(QByteArray& d, quint32 v)
{
    d += char((v >> 8) & 0xFF);
    d += char(v & 0xFF);
}

void putBe32(QByteArray& d, quint32 v)
{
    putBe16(d, v >> 16);
    putBe16(d, v & 0xFFFF);
}

// Overwrites four bytes in place, so they must exist already; putBe32 is the one that appends.
void setBe32(QByteArray& d, qint64 at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        d[at + i] = char((v >> (24 - 8 * i)) & 0xFF);
}

quint32 tableSum(const QByteArray& d)
{
    // The sum is taken over whole four-byte words, modulo 2^32, with zeros added at the end: 5
    // bytes get 3 more. The outer remainder keeps a length that already fits from getting 4.
    const QByteArray padded = d + QByteArray((4 - d.size() % 4) % 4, '\0');
    quint32 sum = 0;
    for (qint64 i = 0; i < padded.size(); i += 4)
        sum += be32(padded, i);
    return sum;
}

// The tables a PDF viewer reads of an embedded TrueType program, in the
// order of their tags.
const char* const kProgramTables[] = {"OS/2", "cmap", "cvt ", "fpgm", "gasp", "glyf", "head",
                                      "hhea", "hmtx", "loca", "maxp", "name", "post", "prep"};

// The program with the outlines of every glyph but those given (and the
// glyphs they are built of) taken out; the glyph numbers stay, so the
// font's maps and widths hold as they are. A program without TrueType
// outlines comes back whole.
QByteArray cutProgram(const QByteArray& file, QSet<quint16> keep)
{
    struct Table {
        qint64 offset = 0;
        qint64 length = 0;
    };
    QHash<QByteArray, Table> tables;
    // The table directory starts at byte 12 with 16 bytes per table: tag, check sum, offset and
    // length.
    const int count = be16(file, 4);
    for (int i = 0; i < count; ++i) {
        const qint64 rec = 12 + 16 * qint64(i);
        const Table t{qint64(be32(file, rec + 8)), qint64(be32(file, rec + 12))};
        if (t.offset + t.length > file.size())
            return file;
        tables.insert(file.mid(rec, 4), t);
    }
    for (const char* needed : {"head", "maxp", "loca", "glyf"})
        if (!tables.contains(needed))
            return file;
    const qint64 head = tables.value("head").offset;
    // This field of head tells how loca stores its offsets: 1 means four bytes each, otherwise two
    // bytes holding half the offset, so a short entry of 50 means byte 100.
    const bool longLoca = bes16(file, head + 50) == 1;
    const int glyphs = be16(file, tables.value("maxp").offset + 4);
    const qint64 loca = tables.value("loca").offset;
    const qint64 glyf = tables.value("glyf").offset;
    // Glyph g occupies the bytes from at(g) up to at(g + 1), so loca has one entry more than there
    // are glyphs.
    const auto at = [&](int g) {
        return longLoca ? qint64(be32(file, loca + 4 * qint64(g))) : 2 * qint64(be16(file, loca + 2 * qint64(g)));
    };
    // A composite glyph's parts.
    QList<quint16> todo(keep.cbegin(), keep.cend());
    while (!todo.isEmpty()) {
        const quint16 g = todo.takeLast();
        if (g >= glyphs)
            continue;
        const qint64 start = glyf + at(g);
        const qint64 end = glyf + at(g + 1);
        // A glyph with an outline starts with a 10-byte header whose first field is the number of
        // contours; a negative number marks a composite. Empty and simple glyphs have no parts.
        if (end - start < 10 || bes16(file, start) >= 0)
            continue;
        for (qint64 p = start + 10; p + 4 <= end;) {
            const int flags = be16(file, p);
            const quint16 part = be16(file, p + 2);
            if (!keep.contains(part)) {
                keep.insert(part);
                todo << part;
            }
            // Each part has flags and a glyph number, then a placement of two words or two bytes,
            // then an optional scale of 2, 4 or 8 bytes. Flags 0x23 make a record of 8 bytes, and
            // their bit 0x20 says that another follows.
            p += 4 + ((flags & 0x1) ? 4 : 2);
            p += (flags & 0x8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
            if (!(flags & 0x20))
                break;
        }
    }
    QByteArray outlines, offsets;
    for (int g = 0; g < glyphs; ++g) {
        // The offset is noted before the outline is added. A glyph left out thus starts where the
        // next one starts, and a length of zero is how the format marks an empty glyph.
        putBe32(offsets, quint32(outlines.size()));
        if (keep.contains(quint16(g)) && at(g + 1) > at(g)) {
            outlines += file.mid(glyf + at(g), at(g + 1) - at(g));
            outlines += QByteArray((4 - outlines.size() % 4) % 4, '\0');
        }
    }
    // The extra entry at the end gives the last glyph its length.
    putBe32(offsets, quint32(outlines.size()));

    QList<QPair<QByteArray, QByteArray>> out;
    for (const char* tag : kProgramTables) {
        QByteArray data;
        if (qstrcmp(tag, "glyf") == 0)
            data = outlines;
        else if (qstrcmp(tag, "loca") == 0)
            data = offsets;
        else if (tables.contains(tag))
            data = file.mid(tables.value(tag).offset, tables.value(tag).length);
        else
            continue;
        // The new loca has four-byte offsets whatever the file had, so head must say so. The check
        // sum field must be zero while the sums below are taken.
        if (qstrcmp(tag, "head") == 0 && data.size() >= 54) {
            setBe32(data, 8, 0);   // the file's check sum, set below
            data[50] = 0;
            data[51] = 1;   // long offsets
        }
        // Glyph names are not needed: the text finds its glyphs by the map.
        if (qstrcmp(tag, "post") == 0 && data.size() >= 32) {
            // Version 3 of this table is the header alone, so the cut and the version number must
            // change together.
            data.truncate(32);
            setBe32(data, 0, 0x00030000);
        }
        out.append({QByteArray(tag), data});
    }
    const int n = int(out.size());
    // The directory header wants the largest power of two within the table count, for binary
    // search. With 14 tables that is 8 with logarithm 3, and the fields become 128, 3 and 224 -
    // 128 = 96.
    int power = 1, log = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log;
    }
    QByteArray font = file.left(4);
    putBe16(font, quint32(n));
    putBe16(font, quint32(power * 16));
    putBe16(font, quint32(log));
    putBe16(font, quint32(n * 16 - power * 16));
    // The first table follows the directory: with 14 tables at byte 12 + 224 = 236.
    qint64 offset = 12 + 16 * qint64(n);
    QByteArray body;
    qint64 headAt = -1;
    for (const auto& [tag, data] : out) {
        font += tag;
        putBe32(font, tableSum(data));
        putBe32(font, quint32(offset));
        // The directory gets the true length, while the next offset moves on by the padded one, so
        // that every table starts on a multiple of four.
        putBe32(font, quint32(data.size()));
        if (tag == "head")
            headAt = offset;
        const QByteArray padded = data + QByteArray((4 - data.size() % 4) % 4, '\0');
        body += padded;
        offset += padded.size();
    }
    font += body;
    if (headAt >= 0)
        setBe32(font, headAt + 8, 0xB1B0AFBA - tableSum(font));
    return font;
}

// The six capital letters that name a cut of a program: the same glyphs,
// the same name.
QByteArray subsetTag(const QSet<quint16>& glyphs)
{
    // A QSet has no fixed order, so without sorting the same glyphs could give different names.
    QList<quint16> sorted(glyphs.cbegin(), glyphs.cend());
    std::sort(sorted.begin(), sorted.end());
    quint32 h = 2166136261u;
    for (const quint16 g : sorted)
        h = (h ^ g) * 16777619u;
    QByteArray tag;
    // The hash is spelled in base 26, lowest digit first: a value of 27 would give BBAAAA.
    for (int i = 0; i < 6; ++i) {
        tag += char('A' + h % 26);
        h /= 26;
    }
    return tag;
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

// Keeps the whole file in memory, since width and cutProgram read from it later by offset. After
// false the object may be half filled and must be thrown away, as both callers do.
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
    // Checked before the first call of scaled, because the values are converted from units of this
    // size.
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
    // Cuts the folder and the four characters of .ttf: the file DejaVuSans-Bold.ttf gives
    // DejaVuSans-Bold. The same name serves unicodeFontFor to recognise a font it has loaded.
    baseFont = path.mid(dot + 1).chopped(4).toLatin1();
    return !glyphs.isEmpty();
}

// Fills glyphs with the character map of the font. A format 12 table wins because it also reaches
// characters above 0xFFFF; format 4 is read only without one. If neither is there the map stays
// empty and read returns false.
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
            // Within a group the glyph numbers run along with the characters: from 65 at glyph 36,
            // character 67 is glyph 38. The limit of 65536 characters keeps a damaged group from
            // running on and the counter from wrapping round.
            for (quint32 c = first; c <= last && c - first < 0x10000; ++c)
                glyphs.insert(char32_t(c), quint16(glyph + (c - first)));
        }
        return;
    }
    if (format4 < 0)
        return;
    // The table stores twice the number of segments.
    const int segments = be16(file, format4 + 6) / 2;
    const qint64 ends = format4 + 14;
    // Two unused bytes stand between the list of ends and the list of starts.
    const qint64 starts = ends + 2 * segments + 2;
    const qint64 deltas = starts + 2 * segments;
    const qint64 offsets = deltas + 2 * segments;
    for (int s = 0; s < segments; ++s) {
        const int last = be16(file, ends + 2 * s);
        const int first = be16(file, starts + 2 * s);
        const int delta = bes16(file, deltas + 2 * s);
        const int offset = be16(file, offsets + 2 * s);
        // The closing segment of the table ends at 0xFFFF, which is no character.
        for (int c = first; c <= last && c != 0xFFFF; ++c) {
            int g = 0;
            if (offset == 0)
                g = (c + delta) & 0xFFFF;
            else if (const int raw = be16(file, offsets + 2 * s + offset + 2 * (c - first)); raw != 0)
                g = (raw + delta) & 0xFFFF;
            // Missing characters stay out of the map; the lookups elsewhere ask for 0 as the
            // default.
            if (g != 0)
                glyphs.insert(char32_t(c), quint16(g));
        }
    }
}

int clsPDFCreator::UnicodeFont::width(quint16 glyph) const
{
    // Glyphs from numberOfHMetrics on share the last advance: with 3 entries glyph 10 takes entry
    // 2. Without entries the index is -1 and the width 0.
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
    // Compares text and bytes position by position, which relies on toAnsi giving one byte per
    // QChar. A question mark that was not in the text stands for a character the code page lacks;
    // an empty text passes.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (a.at(i) == '?' && text.at(i) != QLatin1Char('?'))
            return false;
    return true;
}

// Finds or loads the DejaVu font that matches a declared font, with Arial standing in for an
// unknown name. Fonts are compared after the file was chosen, so two styles that fall back to the
// same file share one entry. The pointer stays good while the list grows, as each font is held by
// its own unique_ptr.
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
    // Taken before the font is added, so the names count from VQU0.
    font->resourceName = "VQU" + QByteArray::number(qsizetype(m_unicodeFonts.size()));
    m_unicodeFonts.push_back(std::move(font));
    return m_unicodeFonts.back().get();
}

float clsPDFCreator::unicodeLength(UnicodeFont& font, const QString& text, float fontsize) const
{
    qint64 sum = 0;
    int codes = 0;
    // Counts whole characters, so a surrogate pair is one code, just as unicodeShow writes it.
    for (const char32_t c : text.toUcs4()) {
        sum += font.width(font.glyphs.value(c, 0));
        ++codes;
    }
    // Word spacing is left out on purpose of the format: a PDF applies it only to the single-byte
    // code 32, and these codes have two bytes.
    const double width = (double(sum) * fontsize / 1000 + double(codes) * m_charSpacing) * m_horizontalScaling / 100;
    return fromPoints(float(width));
}

// Writes the text as glyph numbers of four hex digits, so glyph 36 becomes 0024, and notes each
// glyph for writeUnicodeFonts. A glyph shown without being noted would lose its outline in the
// cut.
QByteArray clsPDFCreator::unicodeShow(UnicodeFont& font, const QString& text)
{
    QByteArray hex = "<";
    for (const char32_t c : text.toUcs4()) {
        const quint16 g = font.glyphs.value(c, 0);
        // When two characters share a glyph the first one is kept, and the text reads back as that
        // one.
        if (g != 0 && !font.used.contains(g))
            font.used.insert(g, QString::fromUcs4(&c, 1));
        hex += QByteArray::number(g, 16).rightJustified(4, '0').toUpper();
    }
    return hex + "> Tj";
}

// Must run after the last text was shown, since the cut, the widths and the map all come from the
// glyphs noted by then. Each font takes five objects in a row: Type0 font, descendant font,
// descriptor, program and ToUnicode map, referred to by number before they are written.
void clsPDFCreator::writeUnicodeFonts()
{
    for (const auto& f : m_unicodeFonts) {
        // Glyph 0 is always kept, as it is drawn for characters the font lacks.
        QSet<quint16> kept{0};
        for (auto it = f->used.constBegin(); it != f->used.constEnd(); ++it)
            kept.insert(it.key());
        const QByteArray name = subsetTag(kept) + '+' + f->baseFont;
        const int type0 = openObject(0);
        putLine("<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" +
                QByteArray::number(type0 + 1) + " 0 R] /ToUnicode " + QByteArray::number(type0 + 4) + " 0 R >>");
        closeObject();
        m_fontResources += '/' + f->resourceName + ' ' + QByteArray::number(type0) + " 0 R \r";

        QByteArray widths;
        // One entry per used glyph, such as 36 [684]; the others fall under DW, the width of glyph
        // 0.
        for (auto it = f->used.constBegin(); it != f->used.constEnd(); ++it)
            widths += QByteArray::number(it.key()) + " [" + QByteArray::number(f->width(it.key())) + "] ";
        openObject(type0 + 1);
        putLine("<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                QByteArray::number(type0 + 2) + " 0 R /DW " + QByteArray::number(f->width(0)) + " /W [" + widths +
                "] /CIDToGIDMap /Identity >>");
        closeObject();

        // Takes two numbers, type0 + 2 and type0 + 3, which is why the map comes at type0 + 4.
        writeFontProgram(type0 + 2, *f, name, kept);

        QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        QList<quint16> glyphs = f->used.keys();
        // A bfchar block may hold at most 100 entries, so 250 glyphs are split into 100, 100 and
        // 50.
        for (qsizetype from = 0; from < glyphs.size(); from += 100) {
            const qsizetype n = std::min<qsizetype>(100, glyphs.size() - from);
            cmap += QByteArray::number(n) + " beginbfchar\n";
            for (qsizetype i = from; i < from + n; ++i) {
                QByteArray utf16;
                // Characters above 0xFFFF come out as two units, so U+1F600 is written as
                // D83DDE00.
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
        // Ends the line after the packed bytes; this line end is not counted in Length.
        putLine(QByteArray());
        putLine(QByteArrayLiteral("endstream"));
        closeObject();
    }
}

// Writes the descriptor as object n and the program as n + 1, for both kinds of embedded fonts.
// The caller has already referred to n and must not have used either number.
void clsPDFCreator::writeFontProgram(int n, const UnicodeFont& font, const QByteArray& name, const QSet<quint16>& glyphs)
{
    openObject(n);
    putLine("<< /Type /FontDescriptor /FontName /" + name + " /Flags 32 /FontBBox [" + QByteArray::number(font.bbox[0]) +
            ' ' + QByteArray::number(font.bbox[1]) + ' ' + QByteArray::number(font.bbox[2]) + ' ' +
            QByteArray::number(font.bbox[3]) + "] /ItalicAngle 0 /Ascent " + QByteArray::number(font.ascent) +
            " /Descent " + QByteArray::number(font.descent) + " /CapHeight " + QByteArray::number(font.ascent) +
            " /StemV 80 /FontFile2 " + QByteArray::number(n + 1) + " 0 R >>");
    closeObject();

    const QByteArray program = cutProgram(font.file, glyphs);
    const QByteArray packed = flate(program);
    openObject(n + 1);
    // Length is the packed size in the file and Length1 the size of the program once unpacked.
    putLine("<< /Length " + QByteArray::number(packed.size()) + " /Length1 " + QByteArray::number(program.size()) +
            " /Filter /FlateDecode >>\rstream");
    write(packed);
    putLine(QByteArray());
    putLine(QByteArrayLiteral("endstream"));
    closeObject();
}

bool clsPDFCreator::declareEmbedded(const QString& Name, const FontMetricsRecord& builtIn, bool measured)
{
    auto program = std::make_unique<UnicodeFont>();
    // Fails before any member is changed, so the caller can still declare the font without
    // embedding it.
    if (!program->read(dejaVuFile(builtIn.baseFont)))
        return false;
    EmbeddedFont e;
    e.resourceName = toAnsi(Name);
    // Measured in the program's own widths; the built-in name still picks
    // the font of text outside the code page.
    e.metrics = builtIn;
    e.metrics.firstChar = 32;
    e.metrics.lastChar = 255;
    e.metrics.missingWidth = program->width(0);
    e.metrics.charWidths.fill(0);
    // The way goes from code to character to glyph: code 128 is the euro sign, U+20AC, and gets
    // the width of that glyph. Codes without a glyph get the width of glyph 0.
    for (int c = 32; c <= 255; ++c)
        e.metrics.charWidths[size_t(c)] = program->width(program->glyphs.value(fromAnsi(c), 0));
    e.program = std::move(program);
    const QString key = Name.toUpper();
    // LoadFontStandard passes false, so its name stays out of the index that Length searches.
    if (measured) {
        m_fontMetrics.push_back(e.metrics);
        if (!m_fontIndex.contains(key))
            m_fontIndex.insert(key, int(m_fontMetrics.size()) - 1);
    }
    // The index is taken before the font is added, so it is the size itself here, and the size
    // less one for the metrics above.
    if (!m_embeddedIndex.contains(key))
        m_embeddedIndex.insert(key, int(m_embeddedFonts.size()));
    m_embeddedFonts.push_back(std::move(e));
    return true;
}

void clsPDFCreator::writeEmbeddedFonts()
{
    for (const EmbeddedFont& e : m_embeddedFonts) {
        // A font that was declared but not used for drawing gets neither objects nor a resource
        // entry.
        if (!e.drawn)
            continue;
        // Collects the glyphs behind the codes that were used. Codes the font lacks all lead to
        // glyph 0, which is in the set anyway.
        QSet<quint16> glyphs{0};
        for (int c = 32; c <= 255; ++c)
            if (e.used[size_t(c)])
                glyphs.insert(e.program->glyphs.value(fromAnsi(c), 0));
        const QByteArray name = subsetTag(glyphs) + '+' + e.program->baseFont;
        const int n = openObject(0);
        putLine("<< /Type /Font \r/Subtype /TrueType\r/Name /" + e.resourceName + "\r/BaseFont /" + name +
                "\r/FirstChar 32\r/LastChar 255\r/FontDescriptor " + QByteArray::number(n + 1) +
                " 0 R\r/Encoding /WinAnsiEncoding\r/Widths [");
        // These are the widths Length measures with, so the measured and the drawn text agree.
        putWidths(e.metrics);
        closeObject();
        // Fills n + 1, the descriptor named above, and n + 2, so it must follow the font object
        // directly.
        writeFontProgram(n + 1, *e.program, name, glyphs);
        m_fontResources += '/' + e.resourceName + ' ' + QByteArray::number(n) + " 0 R \r";
    }
}

}  // namespace pdf
