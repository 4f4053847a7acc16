#pragma once
// Report documents built at run time: areas of sections (report, page and
// group headers and footers, details) holding text, field, formula, special,
// summary and running-total objects, lines, boxes, pictures and rich-text
// fields. A document is bound to rows, laid out into pages of placed items
// (twips, top-left of the paper), and those pages are rendered with QPainter
// to a viewer, a printer or PDF. dump() writes the laid-out pages as text.
//
// Text is measured with fixed metrics (a character is 0.6 of the point size
// wide, a line 1.2 of it high), so the layout is the same on every machine;
// the painter draws with real fonts inside the measured boxes. A one-line
// text wider than its box is placed in a smaller size (down to 6 points);
// a text that does not fit even then is cut at a word, a number is kept whole.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <vector>

class QPainter;
class QPrinter;
namespace db { class Recordset; }

namespace reportdoc {

enum class Area { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
enum class Align { Left = 1, Center = 2, Right = 3 };
enum class ObjectKind { Text, Field, Formula, Special, Summary, RunningTotal, Line, Box, Picture, RichText };
enum class Special { PageNumber, TotalPages, PageNofM, RecordNumber, GroupNumber, PrintDate };
enum class SummaryKind { Sum, Count, Average, Minimum, Maximum };

struct FontSpec {
    QString name = QStringLiteral("DejaVu Sans");
    double size = 10;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// The rows a document reads: field names and values.
struct DataTable {
    QStringList names;
    std::vector<QVariantList> rows;
    int column(const QString& name) const;   // without regard to case; -1 when missing
    // Copies the rows of rs from its current position to its end, leaving it there.
    static DataTable fromRecordset(db::Recordset& rs);
};

// What formulas and suppress conditions see: the current row of the data.
class RowView {
public:
    RowView(const DataTable* data, int row, int recordNumber) : m_data(data), m_row(row), m_record(recordNumber) {}
    QVariant value(const QString& field) const;   // null when missing or no row
    int recordNumber() const { return m_record; }
    bool valid() const { return m_data && m_row >= 0 && m_row < int(m_data->rows.size()); }

private:
    const DataTable* m_data;
    int m_row;
    int m_record;
};

using Formula = std::function<QVariant(const RowView&)>;
using Condition = std::function<bool(const RowView&)>;
// Turns a value into the text shown; the default writes numbers with the
// object's decimals and dates as dd/MMM/yyyy.
using ValueFormat = std::function<QString(const QVariant&)>;

struct ReportObject {
    ObjectKind kind = ObjectKind::Text;
    QString text;            // Text: the text; RichText: HTML
    QString field;           // Field, Summary, RunningTotal: the field summed or shown
    Formula formula;         // Formula: the value
    Special special = Special::PageNumber;
    SummaryKind summary = SummaryKind::Sum;
    int summaryGroup = -1;   // Summary: the group level it resets at, -1 the whole report
    int left = 0, top = 0, width = 0, height = 0;   // twips inside the section
    int right = 0, bottom = 0;                      // Line: end point inside the section
    int lineWidth = 10;
    FontSpec font;
    Align align = Align::Left;
    int decimals = -1;       // numbers: -1 as they come, else fixed places with grouping
    ValueFormat format;
    bool canGrow = false;
    bool suppress = false;
    Condition suppressIf;
    bool suppressIfZero = false;
    QColor color = Qt::black;
    QColor fill;             // Box: filled with this colour when valid
    QImage picture;
    QString name;            // optional, for tests and callers that look objects up
    // Line and Box: the object ends in a later section (a box round a whole
    // group, a rule from the page header down to the page footer). The end
    // is endBottom twips below the top of the first section of endArea (and
    // endGroup for group areas) placed after this one. Across a page break
    // the part on each page runs from the top of the body (below the page
    // headers) to its bottom (above the page footers).
    bool spansSections = false;
    Area endArea = Area::Detail;
    int endGroup = 0;
    int endBottom = 0;
    int endIndex = 0;        // 1-based section of endArea the span ends in; 0 the first met
};

struct Section {
    Area area = Area::Detail;
    int group = 0;           // group level of group headers and footers
    int height = 300;
    bool suppress = false;
    Condition suppressIf;
    bool newPageBefore = false;
    bool newPageAfter = false;
    bool keepTogether = true;
    QColor background;       // invalid: none
    bool printAtBottomOfPage = false;   // placed as low as the page allows
    std::vector<ReportObject> objects;

    // The height the section takes before can-grow objects stretch it: its
    // own height, or more when objects reach below it.
    int extent() const;

    ReportObject& add(ReportObject o);
    ReportObject& addText(const QString& text, int left, int top, int width, int height = 0);
    ReportObject& addField(const QString& field, int left, int top, int width, int height = 0);
    ReportObject& addFormula(Formula f, int left, int top, int width, int height = 0);
    ReportObject& addSpecial(Special s, int left, int top, int width, int height = 0);
    ReportObject& addSummary(const QString& field, SummaryKind k, int group, int left, int top, int width, int height = 0);
    ReportObject& addRunningTotal(const QString& field, int left, int top, int width, int height = 0);
    ReportObject& addLine(int left, int top, int right, int bottom);
    ReportObject& addBox(int left, int top, int width, int height);
    // A box or a line (vertical when right == left) that ends in a later section.
    ReportObject& addSpanningBox(int left, int top, int width, Area endArea, int endGroup, int endBottom);
    ReportObject& addSpanningLine(int left, int top, int right, Area endArea, int endGroup, int endBottom);
    ReportObject& addPicture(const QImage& image, int left, int top, int width, int height);
    ReportObject& addRichText(const QString& html, int left, int top, int width, int height = 0);
};

struct Group {
    QString field;
    bool byDay = false;          // dates group by their day
    bool newPageOnChange = false;
    bool repeatHeaderOnNewPage = false;
};

// One item placed on a page.
struct PlacedItem {
    ObjectKind kind = ObjectKind::Text;
    int left = 0, top = 0, width = 0, height = 0;   // Line: width/height are dx/dy
    QString text;            // the text shown; RichText: HTML (plain text in dumps)
    FontSpec font;
    Align align = Align::Left;
    QColor color = Qt::black;
    int lineWidth = 10;
    QImage picture;
    QString section;         // "PH", "GH1", "D", "GF1", "PF", "RH", "RF"
    QColor background;       // a section's shading, placed as a Box item
    bool fitted = false;     // placed smaller (or cut) to stay inside its width
};

struct Page {
    std::vector<PlacedItem> items;
};

class ReportDocument {
public:
    // Paper in twips (A4 portrait by default) and margins.
    int pageWidth = 11906;
    int pageHeight = 16838;
    int marginLeft = 567, marginTop = 567, marginRight = 567, marginBottom = 567;
    QString title;

    Section& addSection(Area area, int group = 0, int height = 300);

    // Designer operations by area code ("RH", "PH", "D", "PF", "RF"):
    // a new report has one section of each, of height 0; sections are
    // counted from 1 in print order. An unknown code or a missing section
    // throws std::out_of_range naming it.
    static ReportDocument blankReport();
    static Area areaFromCode(const QString& code);
    Section& section(const QString& areaCode, int index);
    int sectionCount(const QString& areaCode);
    Section& addSection(const QString& areaCode);
    // Paper: A5 portrait (code 11) or A4 portrait, in twips.
    void setPaperA5();
    // The sections of an area in print order (group areas: of that group).
    std::vector<Section*> sections(Area area, int group = 0);
    int addGroup(const Group& g);    // returns its level, 0 outermost
    const std::vector<Group>& groups() const { return m_groups; }
    int printableWidth() const { return pageWidth - marginLeft - marginRight; }

    void setData(DataTable data) { m_data = std::move(data); }
    void bind(db::Recordset& rs) { m_data = DataTable::fromRecordset(rs); }
    const DataTable& data() const { return m_data; }

    // Lays out the bound rows into pages. Every call starts afresh.
    std::vector<Page> layout() const;
    // The laid-out pages as text: one line a page break, one line an item
    // ("T x,y wxh 'text'" etc.).
    QString dump() const;
    static QString dump(const std::vector<Page>& pages);

    // Renders one page; the painter's device is scaled from twips.
    static void render(QPainter& p, const Page& page, double pixelsPerTwip);
    // Writes every page as PDF through a temporary file renamed into place.
    // False with errorText (naming the file) when it cannot be written.
    bool writePdf(const QString& path, QString* errorText = nullptr) const;
    void print(QPrinter& printer) const;

    // The fixed text metrics of the layout.
    static int textWidth(const QString& text, const FontSpec& f);
    static int lineHeight(const FontSpec& f);
    static QStringList wrap(const QString& text, const FontSpec& f, int width);
    // Keeps a one-line text item inside its width: smaller type, down to
    // 6 points, then a cut at the last word that fits (numbers stay whole).
    static void fitToWidth(PlacedItem& item);

private:
    std::deque<Section> m_sections;   // references stay valid as sections are added
    std::vector<Group> m_groups;
    DataTable m_data;
    friend class Layouter;
};

QString defaultFormat(const QVariant& v, int decimals);

}  // namespace reportdoc
