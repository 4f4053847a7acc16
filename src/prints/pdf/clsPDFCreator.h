#pragma once
// The PDF 1.3 writer: one document per object, written strictly forwards
// as the caller drives it (fonts, images and form objects loaded outside
// pages, then page after page), with built-in font metrics. Coordinates are
// in the unit of ScaleMode with the origin at the page's bottom left.
//
// The file is written under a temporary name and takes its place only when
// ClosePDFFile has written the whole document, so a failure never leaves a
// half-written file where a good one stood. Every failure (the file cannot
// be written, a call out of order, an argument the writer cannot take)
// throws vb::Error with a description the user can read.
#include "prints/pdf/fontmetrics.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVector>
#include <memory>
#include <vector>

class QSaveFile;

namespace pdf {

class clsPDFCreator {
public:
    clsPDFCreator();
    ~clsPDFCreator();
    clsPDFCreator(const clsPDFCreator&) = delete;
    clsPDFCreator& operator=(const clsPDFCreator&) = delete;

    // ---- properties (set ScaleMode first: sizes are converted as they are set)
    void setEncodeASCII85(bool on) { m_useASCII85 = on; }
    // Set before the fonts are declared: each LoadFont and LoadFontStandard
    // font then draws with an installed TrueType font embedded in the file
    // (the glyphs its text used), measured in that font's own widths; a
    // font no text drew with is left out. Symbol, and a family with no
    // installed font, stay declared by name only.
    void setEmbedFonts(bool on) { m_embedFonts = on; }
    void setMargin(float value) { m_marginPt = toPoints(value); }
    void setPaperWidth(float value);
    void setPaperHeight(float value);
    int Pages() const { return m_pageCount; }
    // 0 points, 1 inches, 2 millimetres, 3 centimetres.
    void setScaleMode(int code) { m_scaleModeCode = code; }
    // 0 A4, 1 A3, 2 8.5 x 11 in, 3 8.5 x 12 in; 255 (or any other) keeps the size.
    void setPaperSize(int code);
    void setOrientation(int code) { m_orientationCode = code; }
    void setTitle(const QString& title) { m_documentTitle = title; }
    float pageWidthPt() const { return m_pageWidthPt; }
    float pageHeightPt() const { return m_pageHeightPt; }

    // ---- document, pages and form objects
    // An empty name becomes a new, unique one in the output folder; the name
    // used is written back.
    void InitPDFFile(QString& STRFILENAME);
    void InitPDFFile(const QString& fileName);
    void ClosePDFFile();
    QString outputFileName() const { return m_outputFileName; }
    int BeginPage();
    void EndPage();
    // Options: placement bits (2 even pages, 4 odd pages, 8 with 4: not page 1).
    void StartObject(const QString& Name, int Options = 0);
    void EndObject();
    void DrawObject(const QString& Name);

    // ---- text state and text
    void SetWordSpacing(float W);
    void SetCharSpacing(float W);
    void SetTextHorizontalScaling(float W);
    void SetTextRenderingMode(float W);
    // align 0: the baseline starts at X; 1 ends at X; 2 is centred on X.
    void DrawText(float X, float Y, const QString& strTemp, const QString& FONTNAME, float fontsize, int align = 0,
                  float Rotate = 0);

    // ---- colours, line style, paths. Colours: 1..16777215 red + 256 green +
    // 65536 blue; -255..0 a grey level (-255 white).
    void SetColorStroke(int rgb);
    void SetColorFill(int rgb);
    void SetDash(float dash_on, float dash_off = 0);
    void SetLineWidth(float W);
    void SetLineCap(int W);
    void SetLineJoin(int W);
    void SetMiterLimit(float W);
    void MoveTo(float X, float Y);
    // Options: 1 stroke, 2 close, 4 fill; 0 leaves the path open.
    void LineTo(float X, float Y, int Options = 1);
    void Rectangle(float X, float Y, float xdim, float ydim, int Options = 1, float Ray = 0);
    void Curve(float x1, float y1, float x2, float y2, float X3, float Y3, int Options = 1);
    void DrawCircle(float X, float Y, float Ray, int Options = 1);
    void Arc(float X, float Y, float Ray, float StartAngle = 0, float EndAngle = 360, float Ratio = 1, bool Pie = false,
             float Rotate = 0, int Quality = 1, int Options = 1);

    // ---- images. Samples bottom row first; 24 bits: RGB (or one grey byte),
    // 8/4/1 bits: palette indices, leftmost pixel in the high bits.
    bool LoadImgFromBMPFile(const QString& Name, const QString& fileName, int ColorSpace = 0);
    void LoadImgFromArray(const QString& Name, const QByteArray& ImgBuf, const QByteArray& ImgColor, int ImgWidth,
                          int ImgHeight, int ImgBPP, int ColorSpace = 0);
    // (DestX, DestY) is the image's upper left corner.
    void DrawImg(const QString& Name, float DestX, float DestY, float ImgWidth, float ImgHeight);

    // A BMP file read into the sample array and colour table; false when it
    // is missing, not a BMP file, or of a kind this reader does not take.
    struct BmpImage {
        QByteArray samples;
        QByteArray colors;
        int width = 0;
        int height = 0;
        int bpp = 0;
    };
    static bool ReadBMPFile(const QString& path, int ColorSpace, BmpImage& out);
    static QByteArray ASCII85Encode(const QByteArray& data);
    // The grey level of a colour: 0.33 R + 0.59 G + 0.11 B, at most 255.
    static int greyLevel(int r, int g, int b);

    // ---- fonts
    void LoadFontStandard(const QString& Name, const QString& BaseFont, int Options = 0);
    void LoadFont(const QString& Name, const QString& BaseFont, int Options = 0);
    // Width of the text in the font declared with LoadFont under FONTNAME
    // (case ignored), in the current unit; 0 for any other name.
    float Length(const QString& Phrase, const QString& FONTNAME, float fontsize) const;

    // ---- shared helpers, public for the report layer and the tests
    float toPoints(float value) const;
    float fromPoints(float value) const;
    static QByteArray FormatNum(float value);
    static QByteArray FormatNum(double value);
    static QByteArray EscapeText(const QByteArray& ansi);
    // Each character as one byte of code page 1252; "?" where it has none.
    static QByteArray toAnsi(const QString& text);
    // The character of one byte of code page 1252 (0 where it has none).
    static char16_t fromAnsi(int code);
    // Whether every character has a byte in code page 1252.
    static bool isAnsi(const QString& text);
    // The zlib stream of a FlateDecode filter.
    static QByteArray flate(const QByteArray& data);

private:
    // An embedded TrueType font, the glyphs its text used.
    struct UnicodeFont {
        QByteArray resourceName;
        QByteArray baseFont;
        QByteArray file;
        int unitsPerEm = 1000;
        int numberOfHMetrics = 0;
        qint64 hmtx = -1;
        int bbox[4] = {0, 0, 0, 0};
        int ascent = 0;
        int descent = 0;
        QHash<char32_t, quint16> glyphs;
        QMap<quint16, QString> used;   // glyph -> the text it stands for

        // Reads the tables the writer needs; false when the file is no TrueType font.
        bool read(const QString& path);
        void readCmap(qint64 cmap);
        int scaled(int fontUnits) const { return int(qint64(fontUnits) * 1000 / unitsPerEm); }
        // Advance of a glyph in 1/1000 em.
        int width(quint16 glyph) const;
    };
    // The embedded font that draws text of FONTNAME outside the code page;
    // null when no such font is installed.
    UnicodeFont* unicodeFontFor(const QString& FONTNAME) const;
    float unicodeLength(UnicodeFont& font, const QString& text, float fontsize) const;
    QByteArray unicodeShow(UnicodeFont& font, const QString& text);
    void writeUnicodeFonts();
    // The descriptor of an embedded font at object n and its program, cut
    // to the glyphs given, at n + 1.
    void writeFontProgram(int n, const UnicodeFont& font, const QByteArray& name, const QSet<quint16>& glyphs);

    // A font declared while fonts are embedded (setEmbedFonts): a simple
    // TrueType font in code page 1252 whose program is written when the
    // document closes, with the glyphs of the codes its text used.
    struct EmbeddedFont {
        QByteArray resourceName;
        FontMetricsRecord metrics;   // the program's widths
        std::unique_ptr<UnicodeFont> program;
        std::array<bool, 256> used{};
        bool drawn = false;
    };
    // Declares Name as an embedded font standing in for the built-in one;
    // false when no installed font stands for it.
    bool declareEmbedded(const QString& Name, const FontMetricsRecord& builtIn, bool measured);
    void writeEmbeddedFonts();
    // A line of /Widths entries for firstChar..lastChar, sixteen a line.
    void putWidths(const FontMetricsRecord& rec);

    struct FormObjectEntry {
        QString formName;
        int placement = 0;
    };
    enum class Stream { None, Page, Form };

    void putLine(const QByteArray& unit);
    void write(const QByteArray& bytes);
    int openObject(int n);
    void closeObject();
    void drawPageObjects();
    // Ends the open stream of that kind, with its length object.
    void endStream(Stream kind, const char* refusal);
    void paintPath(int options);
    void setColor(int rgb, const char* grey, const char* colour);
    void needFile(const char* what) const;
    void needStream(const char* what) const;
    void needNoStream(const char* what) const;
    QByteArray pt(float value) const { return FormatNum(toPoints(value)); }
    void flush();

    std::unique_ptr<QSaveFile> m_file;
    bool m_closed = false;
    QByteArray m_buffer;
    qint64 m_position = 0;

    QString m_documentTitle = QStringLiteral("Report");
    int m_paperSizeCode = 0;
    float m_pageWidthPt;
    float m_pageHeightPt;
    int m_scaleModeCode = 0;
    int m_orientationCode = 0;
    int m_pageCount = 0;
    float m_marginPt = 0;
    QString m_outputFileName;
    bool m_useASCII85 = false;
    QByteArray m_pageKids;
    QByteArray m_fontResources;
    QHash<QString, int> m_fontIndex;   // upper-cased resource name -> fontMetrics index
    QByteArray m_imageResources;
    QByteArray m_formResources;
    int m_resourcesObjectNo = 0;
    int m_pagesObjectNo = 0;
    int m_lastObjectNo = 0;
    Stream m_stream = Stream::None;
    float m_charSpacing = 0;
    float m_wordSpacing = 0;
    float m_horizontalScaling = 100;
    std::vector<qint64> m_xrefEntries;   // offset of object n at n - 1
    std::vector<FormObjectEntry> m_formObjects;
    std::vector<FontMetricsRecord> m_fontMetrics;
    mutable std::vector<std::unique_ptr<UnicodeFont>> m_unicodeFonts;
    bool m_embedFonts = false;
    std::vector<EmbeddedFont> m_embeddedFonts;
    QHash<QString, int> m_embeddedIndex;   // upper-cased resource name -> m_embeddedFonts
    // The open stream's content, compressed when it ends.
    QByteArray m_streamData;
};

}  // namespace pdf
