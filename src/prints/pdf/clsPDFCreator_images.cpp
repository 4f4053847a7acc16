// Images of the PDF writer: BMP files, sample arrays and their placement.
#include "prints/pdf/clsPDFCreator.h"

#include "platform/vb/VbError.h"

#include <QFile>
#include <cmath>

namespace pdf {

namespace {

// Reads four bytes, lowest first: 36 04 00 00 gives 1078. The caller must make sure that at + 3
// lies inside the array; ReadBMPFile does so by asking for the full 54 bytes first.
quint32 u32(const QByteArray& b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16 |
           quint32(quint8(b[at + 3])) << 24;
}

quint16 u16(const QByteArray& b, int at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

}  // namespace

int clsPDFCreator::greyLevel(int r, int g, int b)
{
    // The weights add up to 1.03, so light colours can pass the top of the range: white comes to
    // 262.65 and is held at 255.
    const double v = std::nearbyint(0.33 * r + 0.59 * g + 0.11 * b);   // ties to even
    return v > 255 ? 255 : int(v);
}

// Reads the headers, the palette and the pixel rows, and fills out only when all of them were
// read; on false it is left as it was. The rows keep the bottom-up order of the file, which
// DrawImg turns round with its negative height.
bool clsPDFCreator::ReadBMPFile(const QString& path, int ColorSpace, BmpImage& out)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(54);
    if (head.size() < 2 || head[0] != 'B' || head[1] != 'M')
        return false;
    if (head.size() < 54)
        return false;
    const quint32 pixelOffset = u32(head, 10);
    const quint32 infoSize = u32(head, 14);
    const qint32 width = qint32(u32(head, 18));
    const qint32 height = qint32(u32(head, 22));
    const int bits = u16(head, 28);
    const quint32 compression = u32(head, 30);
    // Only what this reader can read faithfully: uncompressed, bottom-up,
    // 1, 4, 8 or 24 bits, the 40-byte header; anything else would give a
    // wrong picture.
    if (infoSize != 40 || compression != 0 || width <= 0 || height <= 0 ||
        (bits != 1 && bits != 4 && bits != 8 && bits != 24))
        return false;
    BmpImage img;
    if (bits <= 8) {
        const int entries = 1 << bits;
        // The palette follows the 54 header bytes directly, because only the 40-byte header is
        // accepted. Each entry takes four bytes: blue, green, red and one that is skipped.
        const QByteArray pal = f.read(4 * entries);
        if (pal.size() != 4 * entries)
            return false;
        img.colors.reserve(entries * (ColorSpace == 0 ? 3 : 1));
        for (int k = 0; k < entries; ++k) {
            const int b = quint8(pal[4 * k]), g = quint8(pal[4 * k + 1]), r = quint8(pal[4 * k + 2]);
            if (ColorSpace == 0) {
                img.colors += char(r);
                img.colors += char(g);
                img.colors += char(b);
            } else {
                img.colors += char(greyLevel(r, g, b));
            }
        }
    }
    // File rows are padded to a multiple of four bytes, while the samples take only whole bytes of
    // data. At 1 bit a width of 10 gives rows of 4 bytes with 2 of data. The sums are 64-bit
    // because the width comes from the file.
    const qint64 rowLength = (qint64(width) * bits + 31) / 32 * 4;
    const qint64 dataBytes = (qint64(width) * bits + 7) / 8;
    // The size rests on header fields alone, so it is limited before any memory is asked for.
    if (rowLength * height > (qint64(1) << 31))
        return false;
    // The pixels need not follow the palette directly; the header says where they start.
    if (!f.seek(pixelOffset))
        return false;
    const QByteArray rows = f.read(rowLength * height);
    if (rows.size() != rowLength * height)
        return false;
    img.width = width;
    img.height = height;
    img.bpp = bits;
    if (bits <= 8) {
        img.samples.reserve(dataBytes * height);
        for (qint64 y = 0; y < height; ++y)
            img.samples += rows.mid(y * rowLength, dataBytes);
    } else if (ColorSpace == 0) {
        img.samples = QByteArray(rowLength * height, '\0');
        char* o = img.samples.data();
        for (qint64 y = 0; y < height; ++y) {
            const char* row = rows.constData() + y * rowLength;
            // BMP stores a pixel as blue, green, red, and the PDF wants red first.
            for (qint32 x = 0; x < width; ++x) {
                *o++ = row[3 * x + 2];
                *o++ = row[3 * x + 1];
                *o++ = row[3 * x];
            }
        }
    } else {
        img.samples.reserve(qint64(width) * height);
        for (qint64 y = 0; y < height; ++y) {
            const char* row = rows.constData() + y * rowLength;
            for (qint32 x = 0; x < width; ++x)
                img.samples += char(greyLevel(quint8(row[3 * x + 2]), quint8(row[3 * x + 1]), quint8(row[3 * x])));
        }
    }
    out = std::move(img);
    return true;
}

// Turns each four bytes into five base-85 digits, written as characters from 33 up. Empty data
// gives just the end mark.
QByteArray clsPDFCreator::ASCII85Encode(const QByteArray& data)
{
    QByteArray out;
    out.reserve(data.size() * 5 / 4 + 8);
    const qsizetype n = data.size();
    for (qsizetype i = 0; i < n; i += 4) {
        const qsizetype k = std::min<qsizetype>(4, n - i);
        quint32 v = 0;
        for (qsizetype j = 0; j < 4; ++j)
            v = v << 8 | (j < k ? quint8(data[i + j]) : 0u);
        // Only a full group of zeros has the short form z; a shorter zero rest must be spelled
        // out, or it would decode to four bytes.
        if (k == 4 && v == 0) {
            out += 'z';
            continue;
        }
        char d[5];
        for (int j = 4; j >= 0; --j) {
            d[j] = char(v % 85 + 33);
            v /= 85;
        }
        // A rest of k bytes, filled up with zeros, is written as k + 1 digits, from which a reader
        // can tell its length. The single byte 1 gives the digits 0 and 27, so it comes out as !<.
        out.append(d, k + 1);
    }
    out += "~>";
    return out;
}

bool clsPDFCreator::LoadImgFromBMPFile(const QString& Name, const QString& fileName, int ColorSpace)
{
    BmpImage img;
    // When the file is refused, nothing has been written to the PDF yet.
    if (!ReadBMPFile(fileName, ColorSpace, img))
        return false;
    LoadImgFromArray(Name, img.samples, img.colors, img.width, img.height, img.bpp, ColorSpace);
    return true;
}

void clsPDFCreator::LoadImgFromArray(const QString& Name, const QByteArray& ImgBuf, const QByteArray& ImgColor,
                                     int ImgWidth, int ImgHeight, int ImgBPP, int ColorSpace)
{
    needNoStream("An image");
    if (ImgBPP != 1 && ImgBPP != 4 && ImgBPP != 8 && ImgBPP != 24)
        throw vb::Error(vb::err::InvalidProcedureCall,
                        QStringLiteral("An image of %1 bits per pixel cannot be written (1, 4, 8 or 24).").arg(ImgBPP),
                        QStringLiteral("clsPDFCreator"));
    const QByteArray cs = ColorSpace == 0 ? QByteArrayLiteral("DeviceRGB") : QByteArrayLiteral("DeviceGray");
    // The image is object i and names two objects still to come: i + 1 for its length and, up to 8
    // bits, i + 2 for its palette. They must be opened in that order with no other object between
    // them.
    const int i = openObject(0);
    QByteArray head = "<<\r/Type /XObject\r/Subtype /Image\r/Name /" + toAnsi(Name) + "\r/Width " +
                      QByteArray::number(ImgWidth) + "\r/Height " + QByteArray::number(ImgHeight);
    if (m_useASCII85)
        head += "\r/Filter /ASCII85Decode";
    putLine(head);
    // At 24 bits the samples are colour values of 8 bits per channel. Below that they are palette
    // indexes, and the Indexed space wants the highest one: 15 for 4 bits, so the RGB table must
    // hold 16 entries, or 48 bytes.
    if (ImgBPP == 24)
        putLine("/BitsPerComponent 8\r/ColorSpace /" + cs + "\r/Length " + QByteArray::number(i + 1) + " 0 R");
    else
        putLine("/BitsPerComponent " + QByteArray::number(ImgBPP) + "\r/ColorSpace [/Indexed /" + cs + ' ' +
                QByteArray::number((1 << ImgBPP) - 1) + ' ' + QByteArray::number(i + 2) + " 0 R]\r/Length " +
                QByteArray::number(i + 1) + " 0 R");
    // The stream keyword ends its line with CR LF, and the length counts
    // every byte of the data, the end mark of ASCII85 included: readers
    // take exactly that many bytes.
    const QByteArray data = m_useASCII85 ? ASCII85Encode(ImgBuf) : ImgBuf;
    write(">>\r\nstream\r\n");
    write(data);
    // The line end before endstream is not part of the data and is not counted in the length.
    putLine("\rendstream");
    closeObject();
    m_imageResources += '/' + toAnsi(Name) + ' ' + QByteArray::number(i) + " 0 R \r";
    openObject(0);
    putLine(QByteArray::number(data.size()));
    closeObject();
    if (ImgBPP <= 8) {
        openObject(0);
        const QByteArray table = m_useASCII85 ? ASCII85Encode(ImgColor) : ImgColor;
        QByteArray dict = "<<";
        if (m_useASCII85)
            dict += "/Filter /ASCII85Decode\r";
        dict += "/Length " + QByteArray::number(table.size()) + " >>\r\nstream\r\n";
        write(dict);
        write(table);
        putLine("\rendstream");
        closeObject();
    }
}

void clsPDFCreator::DrawImg(const QString& Name, float DestX, float DestY, float ImgWidth, float ImgHeight)
{
    needStream("DrawImg");
    // The matrix stretches the unit square of an image to the size asked for, and its minus sign
    // mirrors it upside down, so the first row of samples lands at DestY - ImgHeight. The q and Q
    // keep the change away from what is drawn next.
    putLine("q\r" + pt(ImgWidth) + "  0 0 -" + pt(ImgHeight) + ' ' + pt(DestX) + ' ' + pt(DestY) + " cm\r/" +
            toAnsi(Name) + " Do\rQ");
}

}  // namespace pdf
