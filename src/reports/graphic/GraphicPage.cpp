/*
 * Holds the contents of one page as numbered labels, rules and boxes, and draws them with a
 * QPainter. Labels are added under numbers chosen by the caller, who must not use one twice; rules
 * and boxes number themselves. Once the page is filled, paintPage turns page units into device
 * units with the scale from the options and draws the texts last. Marks in the options refer to
 * labels by the same numbers.
 */
#include "reports/graphic/GraphicPage.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>
#include <stdexcept>

namespace graphic {

// A number already in use throws instead of replacing the label, so a caller that forgets to move
// its counter is noticed at once.
PageLabel& Page::newLabel(int index)
{
    if (labels.count(index))
        throw std::logic_error("report page label " + std::to_string(index) + " exists already");
    return labels[index];
}

PageLabel& Page::label(int index)
{
    auto it = labels.find(index);
    if (it == labels.end())
        throw std::logic_error("report page label " + std::to_string(index) + " does not exist");
    return it->second;
}

// For callers that can go on without the label: a missing one gives null here, where label()
// throws.
const PageLabel* Page::findLabel(int index) const
{
    auto it = labels.find(index);
    return it == labels.end() ? nullptr : &it->second;
}

void Page::loadlabelt(int icount, double w, double h, double left, double top, const QString& caption, int alignment,
                      bool bold)
{
    PageLabel& l = newLabel(icount);
    l.visible = true;
    l.width = w;
    l.caption = caption;
    l.top = top;
    l.left = left;
    l.height = h;
    l.bold = bold;
    l.alignment = alignment;
    // A line with this mark is set in a fixed-width font and to the left, whatever alignment was
    // passed in.
    if (caption.contains(QLatin1String("<DOSFONT>"), Qt::CaseInsensitive)) {
        l.caption.remove(QStringLiteral("<DOSFONT>"));
        l.fontName = QStringLiteral("Courier New");
        l.alignment = AlignLeft;
    }
}

// Visibility, width and left edge come from the label above, but its font and alignment do not.
// With rowHeight 250, a label 12 at top 2000 gives label 13 at 2250.
int Page::createnewlabel(int icnt, double rowHeight, bool bold, int alignment, bool highlight, double w)
{
    const PageLabel above = label(icnt);
    PageLabel& l = newLabel(icnt + 1);
    l.visible = above.visible;
    l.width = above.width;
    l.left = above.left;
    l.top = above.top + rowHeight;
    l.height = rowHeight;
    l.bold = bold;
    if (w > 0)
        l.width = w;
    if (alignment != -1)
        l.alignment = alignment;
    if (highlight)
        l.opaque = true;
    return icnt + 1;
}

void Page::loadnewlabel(int index, const QString& caption, double h, double top, double left, bool bold,
                        double charWidth)
{
    PageLabel& l = newLabel(index);
    l.visible = true;
    l.height = h;
    l.top = top;
    l.bold = bold;
    l.fontSize = 10;
    l.caption = caption;
    // An estimate from the number of characters, not a measured width; the caller uses it to place
    // the next piece.
    l.width = double(caption.size()) * charWidth;
    if (left > 0)
        l.left = left;
}

void Page::createnewline(double x, double top, double h)
{
    crealineControl(x, x, top, top + h);
}

// The counter skips 1, so the first rule is stored under 2.
void Page::crealineControl(double left, double right, double top, double bottom)
{
    if (lineIndex == 0)
        lineIndex = 1;
    ++lineIndex;
    lines[lineIndex] = PageLine{left, top, right, bottom};
}

void Page::createShapeControl(double left, double top, double w, double h)
{
    if (shapeIndex == 0)
        shapeIndex = 1;
    ++shapeIndex;
    shapes[shapeIndex] = PageShape{left, top, w, h};
}

// Only widens the band, so the caller has to reset it first. From 100000 and 0, a label at 500
// with width 1000 gives 500 and 1500. A missing label changes nothing.
void Page::sethighlightvals(long& left, long& right, long& top, long& bottom, int index) const
{
    const PageLabel* l = findLabel(index);
    if (!l)
        return;
    if (left > l->left)
        left = std::lround(l->left);
    if (right < l->right())
        right = std::lround(l->right());
    if (top > l->top)
        top = std::lround(l->top);
    if (bottom < l->bottom())
        bottom = std::lround(l->bottom());
}

QString shownCaption(const QString& caption)
{
    QString s = caption;
    s.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return s;
}

namespace {

// The label's own font and size go before those of the page, and a font given in the options
// overrides both for the whole page.
QFont labelFont(const Page& page, const PageLabel& l, const PaintOptions& o)
{
    QFont f;
    QString name = l.fontName.isEmpty() ? page.fontName : l.fontName;
    int size = l.fontSize > 0 ? l.fontSize : page.fontSize;
    bool bold = l.bold;
    bool underline = l.underline;
    bool italic = false;
    if (o.font) {
        if (!o.font->name.isEmpty())
            name = o.font->name;
        if (o.font->size > 0)
            size = o.font->size;
        bold = o.font->bold;
        underline = o.font->underline;
        italic = o.font->italic && !o.forPrinter;   // italic is not carried to paper
    }
    f.setFamily(name);
    // A point is 20 page units: size 9 at scale 0.1 gives 18 pixels. The minimum of 1 keeps the
    // size valid at very small scales.
    f.setPixelSize(std::max(1, int(std::lround(size * 20.0 * o.scale))));
    f.setBold(bold);
    f.setUnderline(underline);
    f.setItalic(italic);
    return f;
}

QRectF toDevice(double left, double top, double w, double h, double s)
{
    return QRectF(left * s, top * s, w * s, h * s);
}

}  // namespace

// The text is measured in device units and divided by the scale to match width: 3000 wide with a
// text of 100 pixels at scale 0.1 gives 1000. Text wider than the space gives a negative offset.
double centreOffset(double width, const QString& caption, const QFont& font, double scale)
{
    if (scale <= 0)
        return 0;
    const QFontMetricsF fm(font);
    return (width - fm.horizontalAdvance(caption) / scale) / 2;
}

void paintPage(QPainter& p, const Page& page, const PaintOptions& o)
{
    const double s = o.scale;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Lines and boxes first, so that the texts stand over them.
    for (const auto& [i, sh] : page.shapes) {
        // The pen gets the same colour as the brush, so the box has no visible outline.
        p.setPen(o.forPrinter ? QColor(200, 200, 200) : boxColour());
        p.setBrush(o.forPrinter ? QColor(200, 200, 200) : boxColour());
        p.drawRect(toDevice(sh.left, sh.top, sh.width, sh.height, s));
    }
    p.setBrush(Qt::NoBrush);
    // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
    p.setPen(QPen(lineColour(), 0));
    for (const auto& [i, ln] : page.lines)
        p.drawLine(QPointF(ln.x1 * s, ln.y1 * s), QPointF(ln.x2 * s, ln.y2 * s));
    p.setPen(QPen(Qt::black, 0));
    for (const auto* ln : {&page.lineTop, &page.lineLeft, &page.lineRight, &page.lineBottom})
        if (*ln)
            p.drawLine(QPointF((*ln)->x1 * s, (*ln)->y1 * s), QPointF((*ln)->x2 * s, (*ln)->y2 * s));
    for (const auto& [i, l] : page.labels) {
        if (!l.visible)
            continue;
        // widthScale stretches the box but not its left edge, so labels keep their starting
        // points.
        const QRectF r = toDevice(l.left, l.top, l.width * o.widthScale, l.height, s);
        if (l.opaque && !o.forPrinter)
            p.fillRect(r, boxColour());
        QColor colour = o.font && !o.forPrinter ? o.font->colour : QColor(Qt::black);
        const LabelMark* mark = nullptr;
        // Marks are for the screen only; on paper they are left out.
        if (o.marks && !o.forPrinter) {
            auto it = o.marks->find(i);
            if (it != o.marks->end())
                mark = &it->second;
        }
        if (mark && mark->colour)
            colour = *mark->colour;
        if (mark && mark->border) {
            p.setPen(QPen(Qt::black, 0));
            p.drawRect(r);
        }
        p.setFont(labelFont(page, l, o));
        // Set after the border, which leaves the pen black.
        p.setPen(colour);
        const int h = l.alignment == AlignRight ? Qt::AlignRight : l.alignment == AlignCentre ? Qt::AlignHCenter
                                                                                              : Qt::AlignLeft;
        // The text may run past a narrow label, as on paper; it is not cut.
        p.drawText(r, h | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip, shownCaption(l.caption));
    }
    p.restore();
}

}  // namespace graphic
