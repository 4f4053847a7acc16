// Text state, text, colours, line style and paths of the PDF writer.
#include "prints/pdf/clsPDFCreator.h"

#include "platform/vb/VbError.h"

#include <cmath>

namespace pdf {

// The value is written as given, without the scale mode conversion that coordinates get, so it
// counts in text space units. The same holds for character spacing.
void clsPDFCreator::SetWordSpacing(float W)
{
    needStream("SetWordSpacing");
    m_wordSpacing = W;
    putLine(FormatNum(W) + " Tw");
}

void clsPDFCreator::SetCharSpacing(float W)
{
    needStream("SetCharSpacing");
    m_charSpacing = W;
    putLine(FormatNum(W) + " Tc");
}

// A percentage, with 100 as the normal width, which is also the value BeginPage restores.
void clsPDFCreator::SetTextHorizontalScaling(float W)
{
    needStream("SetTextHorizontalScaling");
    m_horizontalScaling = W;
    putLine(FormatNum(W) + " Tz");
}

void clsPDFCreator::SetTextRenderingMode(float W)
{
    needStream("SetTextRenderingMode");
    // A mode outside 0 to 2 is ignored without an error, and the mode in force stays.
    if (W >= 0 && W <= 2)
        putLine(FormatNum(W) + " Tr");
}

void clsPDFCreator::DrawText(float X, float Y, const QString& strTemp, const QString& FONTNAME, float fontsize,
                             int align, float Rotate)
{
    needStream("DrawText");
    // PDF places text by its starting point, so the other alignments move X back by the measured
    // width. With X at 100 and a width of 40, align 1 starts at 60 and align 2 at 80.
    if (align == 1)
        X = X - Length(strTemp, FONTNAME, fontsize);
    else if (align == 2)
        X = X - Length(strTemp, FONTNAME, fontsize) / 2;
    QByteArray unit;
    unit.reserve(64 + strTemp.size());
    // Only text with a character outside the code page looks for a Unicode font. If none is
    // installed, the text still goes out in the named font, with "?" for those characters.
    UnicodeFont* wide = isAnsi(strTemp) ? nullptr : unicodeFontFor(FONTNAME);
    unit += "BT\r\n/";
    unit += wide ? wide->resourceName : toAnsi(FONTNAME);
    unit += ' ';
    unit += FormatNum(fontsize);
    unit += " Tf\r\n";
    if (Rotate != 0) {
        // Rotate is in degrees, counterclockwise. The Tm matrix carries both rotation and
        // position; 90 degrees gives "0 1 -1 0" followed by the point.
        const float a = 3.141592f / 180;
        const float s = std::sin(a * Rotate);
        const float c = std::cos(a * Rotate);
        unit += FormatNum(c) + ' ' + FormatNum(s) + ' ' + FormatNum(-s) + ' ' + FormatNum(c) + ' ' + pt(X) + ' ' +
                pt(Y) + " Tm";
    } else {
        unit += pt(X) + ' ' + pt(Y) + " Td";
    }
    if (wide) {
        unit += "\r\n";
        unit += unicodeShow(*wide, strTemp);
        unit += "\r\nET";
    } else {
        const QByteArray codes = toAnsi(strTemp);
        // For an embedded font the codes drawn are recorded, because its program is written at
        // close with just the glyphs its text used.
        if (const auto e = m_embeddedIndex.constFind(FONTNAME.toUpper()); e != m_embeddedIndex.constEnd()) {
            EmbeddedFont& font = m_embeddedFonts[size_t(*e)];
            font.drawn = true;
            // The cast to quint8 below matters where char is signed: a byte such as 0xE0 would
            // otherwise be a negative index.
            for (const char c : codes)
                font.used[quint8(c)] = true;
        }
        unit += "\r\n(";
        // Escaping follows the recording above, so the added backslashes are not counted as
        // characters drawn.
        unit += EscapeText(codes);
        unit += ") Tj\r\nET";
    }
    // Six units of one line each, written at once.
    putLine(unit);
}

// Shared by stroke and fill, which differ only in the operators they pass. Zero and negative
// values give a grey level, positive ones a colour.
void clsPDFCreator::setColor(int rgb, const char* grey, const char* colour)
{
    needStream("A colour");
    if (rgb < -255)
        throw vb::Error(vb::err::Overflow, QStringLiteral("%1 is no colour: grey levels run from -255 to 0.").arg(rgb),
                        QStringLiteral("clsPDFCreator"));
    if (rgb <= 0) {
        // The sign is dropped and the level scaled to 0..1: 0 is black, -51 gives 0.2 and -255
        // gives 1, white.
        putLine(FormatNum(double(-rgb) / 255) + grey);
        return;
    }
    // Red sits in the lowest byte. 33023 splits into 255, 128 and 0 and is written as "1 0.502 0".
    const int r = rgb % 256, g = (rgb / 256) % 256, b = (rgb / 65536) % 256;
    putLine(FormatNum(double(r) / 255) + ' ' + FormatNum(double(g) / 255) + ' ' + FormatNum(double(b) / 255) + colour);
}

void clsPDFCreator::SetColorStroke(int rgb)
{
    setColor(rgb, " G", " RG");
}

void clsPDFCreator::SetColorFill(int rgb)
{
    setColor(rgb, " g", " rg");
}

void clsPDFCreator::SetDash(float dash_on, float dash_off)
{
    needStream("SetDash");
    // An empty array is the PDF form of a solid line, so two zeros switch dashing off.
    if (dash_on == 0 && dash_off == 0)
        putLine(QByteArrayLiteral("[ ] 0 d"));
    else
        putLine('[' + pt(dash_on) + ' ' + pt(dash_off) + "] 0 d");
}

void clsPDFCreator::SetLineWidth(float W)
{
    needStream("SetLineWidth");
    putLine(pt(W) + " w");
}

void clsPDFCreator::SetLineCap(int W)
{
    needStream("SetLineCap");
    // Values outside the three PDF cap styles are dropped silently, as SetLineJoin does for joins.
    if (W >= 0 && W <= 2)
        putLine(QByteArray::number(W) + " J");
}

void clsPDFCreator::SetLineJoin(int W)
{
    needStream("SetLineJoin");
    if (W >= 0 && W <= 2)
        putLine(QByteArray::number(W) + " j");
}

void clsPDFCreator::SetMiterLimit(float W)
{
    needStream("SetMiterLimit");
    // The limit is a ratio, not a length, so it is not converted; PDF takes none below 1.
    if (W >= 1)
        putLine(FormatNum(W) + " M");
}

// Turns the option bits into PDF painting operators. A value of 7 gives "b", 5 gives "B" and 3
// gives "h" then "S". With 0 nothing is written, and later calls can extend the same path.
void clsPDFCreator::paintPath(int options)
{
    const bool stroke = options & 1, close = options & 2, fill = options & 4;
    if (stroke && close && fill)
        putLine(QByteArrayLiteral("b"));
    else if (stroke && fill)
        putLine(QByteArrayLiteral("B"));
    else if (fill)
        putLine(QByteArrayLiteral("f"));
    else if (close) {
        // On its own this closes the subpath but paints nothing, so the path remains current.
        putLine(QByteArrayLiteral("h"));
        if (stroke)
            putLine(QByteArrayLiteral("S"));
    } else if (stroke)
        putLine(QByteArrayLiteral("S"));
}

void clsPDFCreator::MoveTo(float X, float Y)
{
    needStream("MoveTo");
    putLine(pt(X) + ' ' + pt(Y) + " m");
}

// The default option strokes at once, which ends the path. To chain segments, pass 0 for all but
// the last; after a painted one, MoveTo must start a new path.
void clsPDFCreator::LineTo(float X, float Y, int Options)
{
    needStream("LineTo");
    putLine(pt(X) + ' ' + pt(Y) + " l");
    paintPath(Options);
}

void clsPDFCreator::Curve(float x1, float y1, float x2, float y2, float X3, float Y3, int Options)
{
    needStream("Curve");
    putLine(pt(x1) + ' ' + pt(y1) + ' ' + pt(x2) + ' ' + pt(y2) + ' ' + pt(X3) + ' ' + pt(Y3) + " c");
    paintPath(Options);
}

void clsPDFCreator::Rectangle(float X, float Y, float xdim, float ydim, int Options, float Ray)
{
    needStream("Rectangle");
    // Ends any path left open without painting it, so it cannot be painted along with the
    // rectangle.
    putLine(QByteArrayLiteral("n"));
    if (Ray <= 0) {
        putLine(pt(X) + ' ' + pt(Y) + ' ' + pt(xdim) + ' ' + pt(ydim) + " re");
    } else {
        // The radius is held to half the shorter side, or the corners would overlap: a 100 by 40
        // box with radius 30 gets 20.
        if (xdim / 2 < Ray)
            Ray = xdim / 2;
        if (ydim / 2 < Ray)
            Ray = ydim / 2;
        // Distance of the control points from the tangent points that makes a Bezier curve come
        // close to a quarter circle. The outline runs counterclockwise from the bottom edge, with
        // option 0 throughout so that it stays one path until paintPath.
        const float e = Ray * 0.55f;
        MoveTo(X + Ray, Y);
        LineTo(X + xdim - Ray, Y, 0);
        Curve(X + xdim - Ray + e, Y, X + xdim, Y + Ray - e, X + xdim, Y + Ray, 0);
        LineTo(X + xdim, Y + ydim - Ray, 0);
        Curve(X + xdim, Y + ydim - Ray + e, X + xdim - Ray + e, Y + ydim, X + xdim - Ray, Y + ydim, 0);
        LineTo(X + Ray, Y + ydim, 0);
        Curve(X + Ray - e, Y + ydim, X, Y + ydim - Ray + e, X, Y + ydim - Ray, 0);
        LineTo(X, Y + Ray, 0);
        Curve(X, Y + Ray - e, X + Ray - e, Y, X + Ray, Y, 0);
    }
    paintPath(Options);
}

void clsPDFCreator::DrawCircle(float X, float Y, float Ray, int Options)
{
    needStream("DrawCircle");
    const double r = Ray, k = 0.55, x = X, y = Y;
    const float kr = float(k * r);
    // Four quarter curves run counterclockwise from the lowest point. With radius 10 the control
    // points lie 5.5 from the ends of each quarter.
    MoveTo(X, float(y - r));
    Curve(float(x + kr), float(y - r), float(x + r), float(y - kr), float(x + r), Y, 0);
    Curve(float(x + r), float(y + kr), float(x + kr), float(y + r), X, float(y + r), 0);
    Curve(float(x - kr), float(y + r), float(x - r), float(y + kr), float(x - r), Y, 0);
    Curve(float(x - r), float(y - kr), float(x - kr), float(y - r), X, float(y - r), 0);
    paintPath(Options);
}

// Approximates the arc by straight segments, one point for every Quality degrees. Ratio scales the
// vertical half axis before the whole figure is turned by Rotate degrees.
void clsPDFCreator::Arc(float X, float Y, float Ray, float StartAngle, float EndAngle, float Ratio, bool Pie,
                        float Rotate, int Quality, int Options)
{
    needStream("Arc");
    // A step of nothing would never reach the end angle.
    if (Quality <= 0)
        throw vb::Error(vb::err::InvalidProcedureCall,
                        QStringLiteral("An arc needs a step of at least one degree (%1 given).").arg(Quality),
                        QStringLiteral("clsPDFCreator"));
    putLine(QByteArrayLiteral("n"));
    // For a pie the outline starts here at the centre. Otherwise the move to the first arc point
    // replaces this one.
    MoveTo(X, Y);
    // A filled arc is treated as a pie, so the filled area reaches the centre.
    if (Options & 4)
        Pie = true;
    const float r = 3.141592f / 180;
    // The negated angle and the signs used for vx and vy combine into a counterclockwise turn.
    const float sR = std::sin(-r * Rotate), cR = std::cos(-r * Rotate);
    // Points lie at StartAngle plus whole steps, so 0 to 90 in steps of 20 ends at 80. If
    // StartAngle exceeds EndAngle, no arc point is drawn.
    for (float t = StartAngle; t <= EndAngle; t += float(Quality)) {
        const float m = r * t;
        const float px = Ray * std::cos(m);
        const float py = Ratio * Ray * std::sin(m);
        const float vx = cR * px + sR * py;
        const float vy = cR * py - sR * px;
        if (!Pie && t == StartAngle)
            MoveTo(vx + X, vy + Y);
        LineTo(vx + X, vy + Y, 0);
    }
    if (Pie)
        LineTo(X, Y, 0);
    paintPath(Options);
}

}  // namespace pdf
