/*
 * Assembles a PDF file front to back, from the header and the fixed objects through pages and form
 * objects to the cross-reference table and trailer. InitPDFFile has to come first; then
 * BeginPage/EndPage and StartObject/EndObject pairs run one after another without nesting, and
 * ClosePDFFile finishes the document. Bytes outside a stream go to a buffer and advance the file
 * position that openObject records as an object's offset. Bytes inside a page or form collect
 * separately until endStream compresses them. The stream state decides which of the two routes
 * write and putLine take, and the need... checks refuse calls made in the wrong state.
 */
#include "prints/pdf/clsPDFCreator.h"

#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"
#include "prints/pdf/outputname.h"
#include "reports/RptSupport.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pdf {

namespace {

// The buffer goes to the file once it holds at least 262144 bytes. The test follows the append, so
// one large unit may take it past this mark.
constexpr qint64 kFlushAt = 1 << 18;
constexpr long kFileError = 75;   // path/file access error

// Pads an offset to the ten digits a cross-reference entry needs, so 1234 becomes 0000001234. With
// " 00000 n" and the line end added by putLine, an entry has the fixed 20 bytes that readers count
// on.
QByteArray digits10(qint64 offset)
{
    QByteArray n = QByteArray::number(offset);
    return QByteArray(10 - std::min<qsizetype>(10, n.size()), '0') + n.right(10);
}

// Writes the number rounded to three decimals in plain decimal form with at
// most `significant` digits.
QByteArray formatRounded(double value, int significant)
{
    // Infinity and NaN have no form as a PDF number, so they are written as 0.
    if (!std::isfinite(value))
        return QByteArrayLiteral("0");
    // From here the value is a whole number of thousandths, so the digits can be taken with
    // integer arithmetic. 12.34 becomes 12340.
    const double scaled = std::nearbyint(value * 1000.0);   // ties to even
    // This also catches tiny negative values, which would otherwise come out with a minus sign
    // before a zero.
    if (scaled == 0)
        return QByteArrayLiteral("0");
    // Below these limits every thousandth fits in the digits allowed: 1e7 thousandths is 10000, so
    // a smaller value has at most four digits before the point and three after it. Larger values
    // take the snprintf route further down.
    const double limit = significant == 7 ? 1e7 : 1e15;
    if (std::fabs(scaled) < limit) {
        const long long n = static_cast<long long>(scaled);
        unsigned long long a = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
        char buf[32];
        char* end = buf + sizeof buf;
        char* p = end;
        // Digits are written from the end of the buffer backwards, the fraction first. For 12340
        // the fraction 340 loses its trailing zero and leaves 34 with two digits, giving "12.34".
        // For 50 the digit count of two keeps the inner zero, giving "0.05".
        unsigned frac = unsigned(a % 1000);
        a /= 1000;
        if (frac) {
            int digits = 3;
            while (frac % 10 == 0) {
                frac /= 10;
                --digits;
            }
            for (int i = 0; i < digits; ++i) {
                *--p = char('0' + frac % 10);
                frac /= 10;
            }
            *--p = '.';
        }
        // The loop runs at least once, so a value below one still gets its leading zero.
        do {
            *--p = char('0' + a % 10);
            a /= 10;
        } while (a);
        if (n < 0)
            *--p = '-';
        return QByteArray(p, end - p);
    }
    // Here the digit limit cuts decimals: with seven digits 12345.678 becomes 12345.68.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", significant, scaled / 1000.0);
    // PDF numbers have no exponent form. With seven digits 12345678 first prints as 1.234568e+07
    // and is then written out as 12345680.
    if (std::strchr(buf, 'e'))
        std::snprintf(buf, sizeof buf, "%.0f", std::strtod(buf, nullptr));
    return QByteArray(buf);
}

}  // namespace

clsPDFCreator::clsPDFCreator()
{
    // The page width and height have no initial value in the class, so this call is what sets
    // them.
    setPaperSize(0);
}

clsPDFCreator::~clsPDFCreator() = default;

// ---- properties

void clsPDFCreator::setPaperWidth(float value)
{
    // Code 255 stands for a size set by hand. The value is converted with the scale mode in force
    // now; a later change of mode leaves the stored points as they are.
    m_paperSizeCode = 255;
    m_pageWidthPt = toPoints(value);
}

void clsPDFCreator::setPaperHeight(float value)
{
    m_paperSizeCode = 255;
    m_pageHeightPt = toPoints(value);
}

void clsPDFCreator::setPaperSize(int code)
{
    // A code without a case below changes only this field and keeps the width and height already
    // set.
    m_paperSizeCode = code;
    // The ISO sizes from their millimetres, not rounded.
    switch (code) {
    case 0:
        // The page size is held in points, 72 to the inch, so A4 comes to about 595.28 by 841.89.
        m_pageWidthPt = float(210 * 72 / 25.4);
        m_pageHeightPt = float(297 * 72 / 25.4);
        break;
    case 1:
        m_pageWidthPt = float(297 * 72 / 25.4);
        m_pageHeightPt = float(420 * 72 / 25.4);
        break;
    case 2:
        m_pageWidthPt = 612;
        m_pageHeightPt = 792;
        break;
    case 3:
        m_pageWidthPt = 612;
        m_pageHeightPt = 864;
        break;
    default: break;
    }
}

// ---- helpers

float clsPDFCreator::toPoints(float value) const
{
    // The product is formed in double and narrowed once at the end. In mode 2, 25.4 millimetres
    // give 72 points. An unknown mode turns every length into 0.
    switch (m_scaleModeCode) {
    case 0: return value;
    case 1: return float(double(value) * 72);
    case 2: return float(double(value) * 72 / 25.4);
    case 3: return float(double(value) * 72 / 2.54);
    default: return 0;
    }
}

float clsPDFCreator::fromPoints(float value) const
{
    // Inverse of toPoints under the same scale mode, again with 0 for an unknown mode.
    switch (m_scaleModeCode) {
    case 0: return value;
    case 1: return float(double(value) / 72);
    case 2: return float(double(value) / 72 * 25.4);
    case 3: return float(double(value) / 72 * 2.54);
    default: return 0;
    }
}

QByteArray clsPDFCreator::FormatNum(float value)
{
    // The argument's type selects the overload and with it the precision: seven significant digits
    // for float, fifteen for double.
    return formatRounded(double(value), 7);
}

QByteArray clsPDFCreator::FormatNum(double value)
{
    return formatRounded(value, 15);
}

// Puts a backslash before the three characters with a meaning of their own inside a PDF literal
// string, so "a(b)" becomes "a\(b\)". It works on bytes, so text goes through toAnsi first.
QByteArray clsPDFCreator::EscapeText(const QByteArray& ansi)
{
    QByteArray out;
    out.reserve(ansi.size() + 8);
    for (const char c : ansi) {
        if (c == '\\' || c == '(' || c == ')')
            out += '\\';
        out += c;
    }
    return out;
}

namespace {
// Code page 1252 above 127: the characters of 0x80..0x9F; the rest of
// 0xA0..0xFF is Latin-1.
const char16_t kAnsiHigh[32] = {0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};
}  // namespace

char16_t clsPDFCreator::fromAnsi(int code)
{
    // Outside 0x80..0x9F the code page and Unicode agree, so the byte is its own character. Inside
    // that range the table decides, and its gaps give 0.
    if (code < 0x80 || code >= 0xA0)
        return char16_t(code & 0xFF);
    return kAnsiHigh[code - 0x80];
}

QByteArray clsPDFCreator::toAnsi(const QString& text)
{
    const char16_t* high = kAnsiHigh;
    // Each UTF-16 unit yields exactly one byte, which is why the uninitialised array ends up
    // completely filled. A character stored as a surrogate pair therefore becomes two question
    // marks.
    QByteArray out(text.size(), Qt::Uninitialized);
    char* o = out.data();
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            *o++ = char(c);
            continue;
        }
        char b = '?';
        // The position in the table gives the byte: U+2019 stands at index 18 and becomes 0x92.
        for (int i = 0; i < 32; ++i)
            if (high[i] && high[i] == c) {
                b = char(0x80 + i);
                break;
            }
        *o++ = b;
    }
    return out;
}

// ---- output

void clsPDFCreator::needFile(const char* what) const
{
    // The file object stays in place after ClosePDFFile, so the closed flag has to be tested as
    // well as the pointer.
    if (!m_file || m_closed)
        throw vb::Error(vb::err::InvalidProcedureCall,
                        QStringLiteral("The PDF writer has no open file for %1.").arg(QLatin1String(what)),
                        QStringLiteral("clsPDFCreator"));
}

void clsPDFCreator::needStream(const char* what) const
{
    // The file is checked first, so a call before InitPDFFile reports the missing file and not a
    // missing page.
    needFile(what);
    if (m_stream == Stream::None)
        throw vb::Error(vb::err::InvalidProcedureCall,
                        QStringLiteral("%1 needs an open page or form object.").arg(QLatin1String(what)),
                        QStringLiteral("clsPDFCreator"));
}

void clsPDFCreator::needNoStream(const char* what) const
{
    needFile(what);
    // An object opened inside a stream would take the number the stream
    // already names as its length, and be written into the stream.
    if (m_stream != Stream::None)
        throw vb::Error(vb::err::InvalidProcedureCall,
                        QStringLiteral("%1 cannot be written while a page or form object is open.")
                            .arg(QLatin1String(what)),
                        QStringLiteral("clsPDFCreator"));
}

void clsPDFCreator::flush()
{
    if (m_buffer.isEmpty())
        return;
    // A short write counts as a failure too. The buffer is emptied only after the whole of it was
    // accepted.
    if (m_file->write(m_buffer) != m_buffer.size())
        throw vb::Error(kFileError,
                        QStringLiteral("The PDF file %1 could not be written: %2")
                            .arg(QFileInfo(m_outputFileName).absoluteFilePath(), m_file->errorString()),
                        QStringLiteral("clsPDFCreator"));
    m_buffer.clear();
}

void clsPDFCreator::write(const QByteArray& bytes)
{
    // Stream content does not advance the position, because its size in the file is known only
    // after compression.
    if (m_stream != Stream::None) {
        m_streamData += bytes;
        return;
    }
    m_buffer += bytes;
    m_position += bytes.size();
    if (m_buffer.size() >= kFlushAt)
        flush();
}

void clsPDFCreator::putLine(const QByteArray& unit)
{
    if (m_stream != Stream::None) {
        m_streamData += unit;
        m_streamData += "\r\n";
        return;
    }
    m_buffer += unit;
    m_buffer += "\r\n";
    // The position counts bytes as they enter the buffer, not as they reach the file, so flushing
    // has no effect on recorded offsets. The 2 is the line end.
    m_position += unit.size() + 2;
    if (m_buffer.size() >= kFlushAt)
        flush();
}

// Starts an object and records where it begins. Passing 0 takes the next free number; a given
// number fills a reserved place, as ClosePDFFile does with 3 and 4, and leaves the highest number
// alone.
int clsPDFCreator::openObject(int n)
{
    if (n == 0)
        n = m_lastObjectNo + 1;
    if (n > m_lastObjectNo)
        m_lastObjectNo = n;
    // Numbers that were passed over get -1, which ClosePDFFile takes as not yet written.
    if (m_xrefEntries.size() < size_t(m_lastObjectNo))
        m_xrefEntries.resize(size_t(m_lastObjectNo), -1);
    // The offset must be taken before the "obj" line is put out, since it has to point at the
    // start of that line.
    m_xrefEntries[size_t(n - 1)] = m_position;
    putLine(QByteArray::number(n) + " 0 obj");
    return n;
}

void clsPDFCreator::closeObject()
{
    putLine(QByteArrayLiteral("endobj"));
}

// ---- document

void clsPDFCreator::InitPDFFile(const QString& fileName)
{
    // The named copy selects the overload that can write back a generated name. The caller can
    // still read that name through outputFileName.
    QString name = fileName;
    InitPDFFile(name);
}

void clsPDFCreator::InitPDFFile(QString& STRFILENAME)
{
    // A document begun before is dropped unfinished; it never took the place
    // of any file.
    m_file.reset();
    // Only what belongs to one document is reset. Title, paper size, margin, scale mode and
    // orientation survive, so they can be set before this call.
    m_closed = false;
    m_buffer.clear();
    m_position = 0;
    m_pageCount = 0;
    m_pageKids.clear();
    m_fontResources.clear();
    m_fontIndex.clear();
    m_imageResources.clear();
    m_formResources.clear();
    m_formObjects.clear();
    m_fontMetrics.clear();
    m_unicodeFonts.clear();
    m_embeddedFonts.clear();
    m_embeddedIndex.clear();
    m_streamData.clear();
    m_xrefEntries.clear();
    m_stream = Stream::None;

    if (STRFILENAME.isEmpty())
        STRFILENAME = uniqueOutputPath(QStringLiteral("Report"));
    m_outputFileName = STRFILENAME;
    // The file is held locally until it is open. If opening fails, m_file stays null and later
    // output calls are refused by needFile.
    auto file = std::make_unique<QSaveFile>(STRFILENAME);
    if (!sys::openPrivate(*file, QIODevice::WriteOnly))
        throw vb::Error(kFileError,
                        QStringLiteral("The PDF file %1 cannot be written: %2")
                            .arg(QFileInfo(STRFILENAME).absoluteFilePath(), file->errorString()),
                        QStringLiteral("clsPDFCreator"));
    m_file = std::move(file);

    putLine(QByteArrayLiteral("%PDF-1.3"));
    m_lastObjectNo = 0;

    const QDateTime now = reports::svc::now();
    const int offset = now.offsetFromUtc();
    QByteArray zone;
    if (offset == 0) {
        zone = "+";
    } else {
        // Whole minutes without the sign, which is printed separately. An offset of 19800 seconds
        // gives 330 minutes and the zone +05'30'.
        const int a = std::abs(offset) / 60;
        char buf[16];
        std::snprintf(buf, sizeof buf, "%c%02d'%02d'", offset < 0 ? '-' : '+', a / 60, a % 60);
        zone = buf;
    }
    const QByteArray date = now.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + zone;
    openObject(1);
    putLine("<<\r/Title (" + EscapeText(toAnsi(m_documentTitle)) + ")\r/Author (" + EscapeText("VQ Store") +
            ")\r/Creator  (" + EscapeText("VQ Store reports") + ")\r/Producer (" + EscapeText("VQ Store PDF writer") +
            ")\r/CreationDate (D:" + date + ")\r>>");
    closeObject();
    openObject(2);
    putLine(QByteArrayLiteral("<<\r/Type /Catalog\r/Pages 3 0 R\r/PageLayout /OneColumn\r/PageMode /UseNone\r"
                              "/Lang (it) \r/ViewerPreferences << /HideToolbar false /DisplayDocTitle true "
                              "/HideWindowUI false >>\r>>"));
    closeObject();
    // 3 and 4 are kept for the page tree and the resources written at the end.
    m_lastObjectNo = 4;
    // Both reserved slots hold -1 until ClosePDFFile opens them. The next object opened with 0
    // gets number 5.
    m_xrefEntries.resize(4, -1);
}

// A page takes three consecutive numbers: its dictionary p, its content p + 1 and the content's
// length p + 2. The first page of a document with nothing loaded before it uses 5, 6 and 7. The
// length is named before it exists, so no other object may be opened until endStream has written
// it.
int clsPDFCreator::BeginPage()
{
    needNoStream("A page");
    ++m_pageCount;
    const int p = openObject(0);
    putLine("<<\r/Type /Page\r/Parent 3 0 R\r/Contents " + QByteArray::number(p + 1) + " 0 R\r>>");
    closeObject();
    m_pageKids += QByteArray::number(p) + " 0 R ";
    openObject(p + 1);
    putLine("<< /Length " + QByteArray::number(p + 2) + " 0 R /Filter /FlateDecode >>\rstream");
    // The state changes only after the "stream" line, which belongs to the file itself.
    // drawPageObjects in turn needs the stream to be open already.
    m_stream = Stream::Page;
    drawPageObjects();
    // Each page's content starts with the PDF default text state, so the tracked values return to
    // those defaults.
    m_charSpacing = 0;
    m_wordSpacing = 0;
    m_horizontalScaling = 100;
    return m_pageCount;
}

void clsPDFCreator::endStream(Stream kind, const char* refusal)
{
    needFile("the end of a stream");
    if (m_stream != kind)
        throw vb::Error(vb::err::InvalidProcedureCall, QString::fromLatin1(refusal), QStringLiteral("clsPDFCreator"));
    // The state must be cleared before anything is written, or the compressed data would be
    // appended to the stream's own collection again.
    m_stream = Stream::None;
    const QByteArray data = flate(m_streamData);
    m_streamData.clear();
    // The length covers the compressed bytes alone, not the line end put before "endstream".
    const qint64 length = data.size();
    write(data);
    putLine(QByteArray());
    putLine(QByteArrayLiteral("endstream"));
    closeObject();
    // This takes the number that the stream's dictionary already names as its length.
    openObject(0);
    putLine(QByteArray::number(length));
    closeObject();
}

void clsPDFCreator::EndPage()
{
    endStream(Stream::Page, "EndPage without a page begun.");
}

// Opens a form object whose length follows at c + 1. Its bounding box is the page less the margin
// on all four sides, so drawing outside that is clipped.
void clsPDFCreator::StartObject(const QString& Name, int Options)
{
    needNoStream("A form object");
    const int c = openObject(0);
    const float m = m_marginPt;
    putLine("<<\r/Type /XObject\r/Subtype /Form\r/FormType 1\r/Name /" + toAnsi(Name) + "\r/BBox [" + FormatNum(m) + ' ' +
            FormatNum(m) + ' ' + FormatNum(float(m_pageWidthPt - m)) + ' ' + FormatNum(float(m_pageHeightPt - m)) +
            "]\r/Matrix [1 0 0 1 0 0]\r/Length " + QByteArray::number(c + 1) + " 0 R /Filter /FlateDecode >>\rstream");
    m_stream = Stream::Form;
    m_formResources += '/' + toAnsi(Name) + ' ' + QByteArray::number(c) + " 0 R \r";
    // BeginPage consults this list, so a form with placement bits appears by itself only on pages
    // begun after it.
    m_formObjects.push_back({Name, Options});
}

void clsPDFCreator::EndObject()
{
    endStream(Stream::Form, "EndObject without a form object started.");
}

void clsPDFCreator::DrawObject(const QString& Name)
{
    needStream("DrawObject");
    putLine('/' + toAnsi(Name) + " Do");
}

void clsPDFCreator::drawPageObjects()
{
    const int n = m_pageCount;
    // Forms are drawn in the order they were started, ahead of the page's own content, which
    // therefore lies on top. With options 12 a form skips page 1 and appears on pages 3, 5 and so
    // on. With all three low bits set it appears on every page, page 1 included, whatever bit 8
    // says. With 0 it is drawn only by a call to DrawObject.
    for (const FormObjectEntry& f : m_formObjects) {
        const int b = f.placement;
        const bool even = n % 2 == 0;
        if ((even && (b & 2)) || ((b & 7) == 7) || (!even && (b & 4) && !((b & 8) && n == 1)))
            DrawObject(f.formName);
    }
}

void clsPDFCreator::ClosePDFFile()
{
    needNoStream("ClosePDFFile");
    // Embedded fonts wait until now because the glyphs they must contain are known only after the
    // last text is drawn.
    writeEmbeddedFonts();
    writeUnicodeFonts();
    // Pages name no resources of their own; they inherit this object through the page tree, so it
    // has to list every font, image and form of the document.
    m_resourcesObjectNo = openObject(4);
    QByteArray res = "<<\r";
    if (!m_fontResources.isEmpty())
        res += "/Font <<\r" + m_fontResources + ">>\r";
    res += "/ProcSet [/PDF /Text";
    if (!m_imageResources.isEmpty())
        res += " /ImageB /ImageC /ImageI";
    res += " ]\r";
    if (!m_imageResources.isEmpty() || !m_formResources.isEmpty())
        res += "/XObject <<\r" + m_imageResources + '\r' + m_formResources + ">>\r";
    res += ">>";
    putLine(res);
    closeObject();

    m_pagesObjectNo = openObject(3);
    const float m = m_marginPt;
    QByteArray tree = "<<\r/Type /Pages\r/Count " + QByteArray::number(m_pageCount) + "\r/MediaBox [0 0 " +
                      FormatNum(m_pageWidthPt) + ' ' + FormatNum(m_pageHeightPt) + "]\r/CropBox [" + FormatNum(m) + ' ' +
                      FormatNum(m) + ' ' + FormatNum(float(m_pageWidthPt - m)) + ' ' +
                      FormatNum(float(m_pageHeightPt - m)) + "]\r";
    // Set on the root of the page tree, the rotation is inherited by all pages, like the media and
    // crop boxes.
    if (m_orientationCode == 1)
        tree += "/Rotate 90";
    tree += "\r/Kids [" + m_pageKids + " ]\r/Resources " + QByteArray::number(m_resourcesObjectNo) + " 0 R\r>>";
    putLine(tree);
    closeObject();

    // Taken before the "xref" line is written, because startxref must give the offset of that
    // line.
    const qint64 x = m_position;
    putLine(QByteArrayLiteral("xref"));
    // The count is one more than the highest object number, since the table begins with the free
    // entry 0.
    putLine("0 " + QByteArray::number(m_lastObjectNo + 1));
    putLine(QByteArrayLiteral("0000000000 65535 f"));
    for (const qint64 offset : m_xrefEntries) {
        // A slot still at -1 means a reference could lead nowhere, so the document is refused
        // before commit and the old file stays.
        if (offset < 0)
            throw vb::Error(vb::err::InvalidProcedureCall,
                            QStringLiteral("The PDF document has an object number that was never written."),
                            QStringLiteral("clsPDFCreator"));
        putLine(digits10(offset) + " 00000 n");
    }
    putLine("trailer\r<<\r/Size " + QByteArray::number(m_lastObjectNo + 1) + "\r/Info 1 0 R\r/Root 2 0 R\r>>");
    putLine("startxref\r" + QByteArray::number(x));
    putLine(QByteArrayLiteral("%%EOF\r"));
    flush();
    // Only now does the new file take the place of the old one.
    if (!m_file->commit())
        throw vb::Error(kFileError,
                        QStringLiteral("The PDF file %1 could not be written: %2")
                            .arg(QFileInfo(m_outputFileName).absoluteFilePath(), m_file->errorString()),
                        QStringLiteral("clsPDFCreator"));
    // Set only after a successful commit. From here on output calls are refused until InitPDFFile
    // starts another document.
    m_closed = true;
}

}  // namespace pdf
