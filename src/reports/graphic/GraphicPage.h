#pragma once
// One laid-out page of a graphic report: numbered labels, grid lines and
// grey boxes at twip positions (1440 to the inch, y downwards from the top
// left corner), the four frame lines and the page-number labels. The
// builders keep the numbering rules of the page elements; painting draws a
// page on any QPainter (screen or printer).
#include <QColor>
#include <QFont>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class QPainter;

namespace graphic {

enum Align { AlignLeft = 0, AlignRight = 1, AlignCentre = 2 };

struct PageLabel {
    QString caption;
    double left = 480;
    double top = 2160;
    double width = 1095;
    double height = 255;
    int alignment = AlignLeft;
    bool bold = false;
    bool underline = false;
    QString fontName{};   // empty: the report font
    int fontSize = 0;     // 0: the report font size
    bool visible = false;
    bool opaque = false;  // background &HE0E0E0 drawn
    double right() const { return left + width; }
    double bottom() const { return top + height; }
};

struct PageLine {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

struct PageShape {
    double left = 0, top = 0, width = 0, height = 0;
};

// Grid lines RGB(200, 200, 200); boxes and highlighted labels &HE0E0E0.
inline QColor lineColour() { return QColor(200, 200, 200); }
inline QColor boxColour() { return QColor(224, 224, 224); }

// Index of the page-number label and of its caption among the labels.
constexpr int kPageNumberLabel = -1;
constexpr int kPageCaptionLabel = -2;

class Page {
public:
    double width = 11520;
    double height = 15840;
    QString fontName = QStringLiteral("arial");   // the report font of the template label
    int fontSize = 9;
    std::map<int, PageLabel> labels;
    std::map<int, PageLine> lines;
    std::map<int, PageShape> shapes;
    std::optional<PageLine> lineTop, lineLeft, lineRight, lineBottom;
    int lineIndex = 0;
    int shapeIndex = 0;

    // A new label at index, a copy of the hidden template; an index that
    // exists already is a fault of the layout (std::logic_error).
    PageLabel& newLabel(int index);
    PageLabel& label(int index);
    const PageLabel* findLabel(int index) const;

    // Places label icount; "<DOSFONT>" in any case gives Courier New, left aligned.
    void loadlabelt(int icount, double width, double height, double left, double top, const QString& caption,
                    int alignment = AlignLeft, bool bold = false);
    // A label one row (rowHeight) below label icnt; returns its index.
    int createnewlabel(int icnt, double rowHeight, bool bold = false, int alignment = AlignLeft,
                       bool highlight = false, double width = 0);
    // A 10-point label as wide as its text (chars x charWidth); left kept when not above 0.
    void loadnewlabel(int index, const QString& caption, double height, double top, double left, bool bold,
                      double charWidth);
    void createnewline(double x, double top, double height);
    void crealineControl(double left, double right, double top, double bottom);
    void createShapeControl(double left, double top, double width, double height);
    // Widens the bounds so that they cover label index.
    void sethighlightvals(long& left, long& right, long& top, long& bottom, int index) const;
};

// How a label looks beyond the page: marks of search and clicks, and the
// restyling of the Fonts command.
struct LabelMark {
    std::optional<QColor> colour;
    bool border = false;
};

struct FontOverride {
    QString name;
    int size = 0;
    QColor colour = Qt::black;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

struct PaintOptions {
    double scale = 1.0 / 15;                   // device units per twip
    const std::map<int, LabelMark>* marks = nullptr;
    const FontOverride* font = nullptr;
    double widthScale = 1.0;                   // the width factor command
    bool forPrinter = false;                   // every box light grey, no marks
};

// The caption as shown: "&&" stands for one "&".
QString shownCaption(const QString& caption);
// (width - text width of caption) / 2 in twips, measured in font at scale; 0 when unmeasurable.
double centreOffset(double width, const QString& caption, const QFont& font, double scale);
void paintPage(QPainter& p, const Page& page, const PaintOptions& options);

}  // namespace graphic
