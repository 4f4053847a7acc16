/*
 * Turns a description of sections and objects plus a table of rows into pages of placed items,
 * then dumps, paints, prints or saves those pages. A document is built first from sections,
 * objects and groups; layout() then makes one pass over the rows, and dump, writePdf and print all
 * start from its result. Positions are in twips, 1440 to the inch, and object coordinates are
 * relative to their section until the pass adds the margin and the running y. The pass compares
 * each row only with the one before it, so rows must already be ordered by the group fields.
 */
#include "platform/reportdoc/ReportDocument.h"

#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/vb/Rounding.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QFont>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace reportdoc {

// Returns the first column whose name matches, ignoring case and blanks around the requested name,
// or -1 when there is none. Callers must test for -1 before indexing a row.
int DataTable::column(const QString& name) const
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Copies the rows into memory because layout needs random access: footers look back at the
// previous row and summaries rescan a whole group. Reading starts at the recordset's current
// position and leaves it at the end, so rows already passed are not included.
DataTable DataTable::fromRecordset(db::Recordset& rs)
{
    DataTable t;
    for (int i = 0; i < rs.fieldCount(); ++i)
        t.names << rs.fieldInfo(i).name;
    while (!rs.eof()) {
        QVariantList row;
        for (int i = 0; i < rs.fieldCount(); ++i)
            row << rs.value(i);
        t.rows.push_back(row);
        rs.moveNext();
    }
    return t;
}

// An invalid row or an unknown field gives a null value, which the default format prints as blank.
// A misspelt field name therefore shows up as an empty space in the report and not as an error.
QVariant RowView::value(const QString& field) const
{
    if (!valid())
        return {};
    const int c = m_data->column(field);
    return c < 0 ? QVariant() : m_data->rows[m_row][c];
}

// Hands back the stored object, not the argument, so the caller can go on to set font, format or
// suppression on what will really be printed.
ReportObject& Section::add(ReportObject o)
{
    objects.push_back(std::move(o));
    return objects.back();
}

namespace {
ReportObject make(ObjectKind k, int left, int top, int width, int height)
{
    ReportObject o;
    o.kind = k;
    o.left = left;
    o.top = top;
    o.width = width;
    o.height = height;
    return o;
}
}  // namespace

ReportObject& Section::addText(const QString& text, int left, int top, int width, int height)
{
    ReportObject o = make(ObjectKind::Text, left, top, width, height);
    o.text = text;
    return add(std::move(o));
}

ReportObject& Section::addField(const QString& field, int left, int top, int width, int height)
{
    ReportObject o = make(ObjectKind::Field, left, top, width, height);
    o.field = field;
    return add(std::move(o));
}

ReportObject& Section::addFormula(Formula f, int left, int top, int width, int height)
{
    ReportObject o = make(ObjectKind::Formula, left, top, width, height);
    o.formula = std::move(f);
    return add(std::move(o));
}

ReportObject& Section::addSpecial(Special s, int left, int top, int width, int height)
{
    ReportObject o = make(ObjectKind::Special, left, top, width, height);
    o.special = s;
    return add(std::move(o));
}

// grp is the group level whose rows are summed, 0 being the outermost. A value outside the
// existing levels, such as -1, makes the summary start at the first row of the report.
ReportObject& Section::addSummary(const QString& field, SummaryKind k, int grp, int left, int top, int width, int height)
{
    ReportObject o = make(ObjectKind::Summary, left, top, width, height);
    o.field = field;
    o.summary = k;
    o.summaryGroup = grp;
    o.align = Align::Right;
    return add(std::move(o));
}

// The total itself is kept by the layout pass, keyed by field name without regard to case, so two
// objects on the same field show the same figure.
ReportObject& Section::addRunningTotal(const QString& field, int left, int top, int width, int height)
{
    ReportObject o = make(ObjectKind::RunningTotal, left, top, width, height);
    o.field = field;
    o.align = Align::Right;
    return add(std::move(o));
}

// Lines are stored as two end points within the section, so width and height stay 0 here. The
// layout pass turns them into differences when the line is placed.
ReportObject& Section::addLine(int left, int top, int right, int bottom)
{
    ReportObject o = make(ObjectKind::Line, left, top, 0, 0);
    o.right = right;
    o.bottom = bottom;
    return add(std::move(o));
}

ReportObject& Section::addBox(int left, int top, int width, int height)
{
    return add(make(ObjectKind::Box, left, top, width, height));
}

// The box has no height of its own: it closes endBottom twips below the top of the section where
// it ends. endGroup matters only when endArea is a group header or footer.
ReportObject& Section::addSpanningBox(int left, int top, int width, Area endArea, int endGroup, int endBottom)
{
    ReportObject o = make(ObjectKind::Box, left, top, width, 0);
    o.spansSections = true;
    o.endArea = endArea;
    o.endGroup = endGroup;
    o.endBottom = endBottom;
    return add(std::move(o));
}

ReportObject& Section::addSpanningLine(int left, int top, int right, Area endArea, int endGroup, int endBottom)
{
    ReportObject o = make(ObjectKind::Line, left, top, 0, 0);
    o.right = right;
    o.spansSections = true;
    o.endArea = endArea;
    o.endGroup = endGroup;
    o.endBottom = endBottom;
    return add(std::move(o));
}

ReportObject& Section::addPicture(const QImage& image, int left, int top, int width, int height)
{
    ReportObject o = make(ObjectKind::Picture, left, top, width, height);
    o.picture = image;
    return add(std::move(o));
}

ReportObject& Section::addRichText(const QString& html, int left, int top, int width, int height)
{
    ReportObject o = make(ObjectKind::RichText, left, top, width, height);
    o.text = html;
    return add(std::move(o));
}

// Sections of the same area print in the order they were added, and endIndex of a spanning object
// counts in that order too.
Section& ReportDocument::addSection(Area area, int group, int height)
{
    Section s;
    s.area = area;
    s.group = group;
    s.height = height;
    m_sections.push_back(std::move(s));
    return m_sections.back();
}

// The declared height, or the lowest edge of an unsuppressed object if that is further down. With
// height 300 and an object at top 280 that is 240 high, the extent is 520. A spanning object
// counts only by its top, since the rest of it lies over later sections.
int Section::extent() const
{
    int h = height;
    for (const ReportObject& o : objects) {
        if (o.suppress)
            continue;
        if (o.spansSections)
            h = std::max(h, o.top);
        else if (o.kind == ObjectKind::Line)
            h = std::max(h, std::max(o.top, o.bottom));
        else
            h = std::max(h, o.top + std::max(o.height, 0));
    }
    return h;
}

// The sections start with height 0 and are stretched by their objects when placed, so an area left
// empty takes no room.
ReportDocument ReportDocument::blankReport()
{
    ReportDocument d;
    for (Area a : {Area::ReportHeader, Area::PageHeader, Area::Detail, Area::PageFooter, Area::ReportFooter})
        d.addSection(a, 0, 0);
    return d;
}

// Blanks and case are ignored. Group headers and footers have no code here because a code alone
// could not tell which group is meant; they go through the overload that takes a group number.
Area ReportDocument::areaFromCode(const QString& code)
{
    const QString c = code.trimmed().toUpper();
    if (c == QLatin1String("RH")) return Area::ReportHeader;
    if (c == QLatin1String("PH")) return Area::PageHeader;
    if (c == QLatin1String("D")) return Area::Detail;
    if (c == QLatin1String("PF")) return Area::PageFooter;
    if (c == QLatin1String("RF")) return Area::ReportFooter;
    throw std::out_of_range("no report area " + code.toStdString());
}

// The index counts from 1 within the area, so ("D", 1) is the first detail section. An unknown
// code or an index out of range throws std::out_of_range.
Section& ReportDocument::section(const QString& areaCode, int index)
{
    const std::vector<Section*> list = sections(areaFromCode(areaCode));
    if (index < 1 || index > int(list.size()))
        throw std::out_of_range("no section " + std::to_string(index) + " in report area " + areaCode.toStdString());
    return *list[index - 1];
}

int ReportDocument::sectionCount(const QString& areaCode)
{
    return int(sections(areaFromCode(areaCode)).size());
}

Section& ReportDocument::addSection(const QString& areaCode)
{
    return addSection(areaFromCode(areaCode), 0, 0);
}

// Millimetres become twips as mm / 25.4 * 1440: 148 gives 8390.6 and 210 gives 11905.5, both
// rounded up.
void ReportDocument::setPaperA5()
{
    pageWidth = 8391;    // 148 mm
    pageHeight = 11906;  // 210 mm
}

// The group number is compared only for group headers and footers; for other areas it is ignored.
// The pointers refer to the document's own sections, so changes made through them stay.
std::vector<Section*> ReportDocument::sections(Area area, int group)
{
    std::vector<Section*> out;
    for (Section& s : m_sections)
        if (s.area == area && ((area != Area::GroupHeader && area != Area::GroupFooter) || s.group == group))
            out.push_back(&s);
    return out;
}

// Returns the new group's level. Groups nest in the order they are added: level 0 is the
// outermost, and a change there also restarts the levels inside it.
int ReportDocument::addGroup(const Group& g)
{
    m_groups.push_back(g);
    return int(m_groups.size()) - 1;
}

// Estimates the width without font metrics, taking each character as 0.6 of the font size and 20
// twips to the point. Ten characters at size 10 come to 10 * 10 * 20 * 0.6 = 1200 twips. Layout
// thus gives the same result whatever fonts are installed.
int ReportDocument::textWidth(const QString& text, const FontSpec& f)
{
    return int(std::lround(text.size() * f.size * 20 * 0.6));
}

// One line is 1.2 times the font size, so size 10 gives 240 twips.
int ReportDocument::lineHeight(const FontSpec& f)
{
    return int(std::lround(f.size * 20 * 1.2));
}

// Shrinks the font until the widest line fits, and shortens the text only if the smallest size is
// still too wide. Twenty characters at size 10 need 2400 twips; in a width of 1800, sizes 9 (2160)
// and 8 (1920) fail and 7 (1680) fits. Because only Text items are handled, the caller must have
// changed fields and totals to that kind first.
void ReportDocument::fitToWidth(PlacedItem& it)
{
    if (it.kind != ObjectKind::Text || it.width <= 0 || it.text.isEmpty())
        return;
    const auto widest = [&it](const FontSpec& f) {
        int w = 0;
        for (const QString& line : it.text.split(QLatin1Char('\n')))
            w = std::max(w, textWidth(line, f));
        return w;
    };
    if (widest(it.font) <= it.width)
        return;
    constexpr double kSmallest = 6;
    FontSpec f = it.font;
    // Steps through whole sizes below the given one: 10 goes to 9, and 9.5 also goes to 9.
    for (double size = std::ceil(f.size) - 1; size >= kSmallest; --size) {
        f.size = size;
        if (widest(f) <= it.width)
            break;
    }
    f.size = std::max(f.size, kSmallest);
    it.font = f;
    it.fitted = true;
    if (widest(f) <= it.width)
        return;
    // A number cut short would print a wrong value: it stays whole.
    static const QRegularExpression number(QStringLiteral("^[-+(]?[0-9][0-9,.]*\\)?( ?(Dr|Cr))?$"));
    // Amounts such as "1,250.00 Dr" or "(300)" match and keep all their digits even if they run
    // past the width. "Invoice 12" does not match and may be shortened.
    if (number.match(it.text.trimmed()).hasMatch())
        return;
    const int perLine = std::max(1, int(it.width / (f.size * 20 * 0.6)));
    QStringList lines = it.text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        if (line.size() <= perLine)
            continue;
        // Cuts at a space only if that keeps more than half the line, otherwise in mid-word. With
        // 10 characters per line, "Wholesale customers" has its space at position 9 and becomes
        // "Wholesale".
        const int space = line.lastIndexOf(QLatin1Char(' '), perLine);
        line = (space > perLine / 2 ? line.left(space) : line.left(perLine)).trimmed();
    }
    it.text = lines.join(QLatin1Char('\n'));
}

// Breaks text into lines using the same estimated character width as textWidth, keeping existing
// line breaks and empty lines. The number of lines returned decides how far a can-grow object
// stretches its section.
QStringList ReportDocument::wrap(const QString& text, const FontSpec& f, int width)
{
    QStringList out;
    const int perLine = std::max(1, int(width / (f.size * 20 * 0.6)));
    for (const QString& para : text.split(QLatin1Char('\n'))) {
        QString rest = para;
        if (rest.isEmpty()) {
            out << QString();
            continue;
        }
        while (rest.size() > perLine) {
            // The search starts at perLine itself, so a space right after a full line still counts
            // as a break.
            int cut = rest.lastIndexOf(QLatin1Char(' '), perLine);
            // No space, or only one at the very start, would leave rest as long as before and the
            // loop would not end, so the word is cut at the full width.
            if (cut <= 0)
                cut = perLine;
            out << rest.left(cut).trimmed();
            rest = rest.mid(cut).trimmed();
        }
        out << rest;
    }
    return out;
}

QString defaultFormat(const QVariant& v, int decimals)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MMM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MMM/yyyy"));
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: {
        if (decimals < 0)
            return v.toString();
        // Rounded first as the amounts are; grouped in thousands.
        QLocale c = QLocale::c();
        // The C locale leaves out group separators by default; resetting the options brings them
        // back, so 1234567.891 with two decimals prints as "1,234,567.89".
        c.setNumberOptions(QLocale::DefaultNumberOptions);
        const double r = vb::roundHalfUp(v.toDouble(), decimals);
        // A result of minus zero is replaced by plain zero, so a tiny negative amount does not
        // print as "-0.00".
        return c.toString(r == 0 ? 0.0 : r, 'f', decimals);
    }
    default:
        return v.toString();
    }
}

// The pass that turns sections and rows into pages.
class Layouter {
public:
    explicit Layouter(const ReportDocument& d) : doc(d), data(d.m_data) {}

    std::vector<Page> run()
    {
        const int n = int(data.rows.size());
        const int levels = int(doc.m_groups.size());
        groupStart.assign(levels, 0);
        startPage(0);
        for (const Section& s : doc.m_sections)
            if (s.area == Area::ReportHeader)
                place(s, 0, 0);
        for (int i = 0; i < n; ++i) {
            // changed is the outermost level whose key differs from the previous row, and all
            // levels from there inwards restart. With customer and day as levels, a new customer
            // on the same day gives 0, so both groups close and reopen. If nothing differs it
            // equals levels, and neither loop below runs.
            int changed = i == 0 ? 0 : levels;
            if (i > 0)
                for (int l = 0; l < levels; ++l)
                    if (key(l, i) != key(l, i - 1)) {
                        changed = l;
                        break;
                    }
            // Closing groups print innermost first and with the previous row. This must happen
            // before groupStart is moved on, because the footer summaries still need the start of
            // the old group.
            if (i > 0)
                for (int l = levels - 1; l >= changed; --l)
                    placeGroup(Area::GroupFooter, l, i - 1, i - 1);
            for (int l = changed; l < levels; ++l) {
                if (l == 0)
                    ++groupNumber;
                groupStart[l] = i;
                // The first group never forces a break, nor does a page that has only its page
                // headers, so no empty page is produced.
                if (doc.m_groups[l].newPageOnChange && i > 0 && bodyOnPage)
                    breakPage(i);
                placeGroup(Area::GroupHeader, l, i, i);
            }
            ++record;
            // Totals grow after the group headers and before the detail sections, so a detail line
            // includes its own row while a header above it does not.
            for (auto it = running.begin(); it != running.end(); ++it)
                it->second += number(RowView(&data, i, record).value(it->first));
            for (const Section& s : doc.m_sections)
                if (s.area == Area::Detail)
                    place(s, i, i);
        }
        // The loop closes a group only when a later row differs, so the groups of the last row
        // have to be closed here. Without rows no group was opened.
        if (n > 0)
            for (int l = levels - 1; l >= 0; --l)
                placeGroup(Area::GroupFooter, l, n - 1, n - 1);
        for (const Section& s : doc.m_sections)
            if (s.area == Area::ReportFooter)
                place(s, n - 1, n - 1);
        // A span whose end section never came ends where the report does.
        for (auto it = spans.begin(); it != spans.end();) {
            // Spans that end in a page footer stay open here; they close when finishPage places
            // that footer.
            if (it->o->endArea == Area::PageFooter) {
                ++it;
                continue;
            }
            emitSpan(*it, y);
            it = spans.erase(it);
        }
        finishPage(n - 1);
        // Totals known only now.
        const int total = int(pages.size());
        for (const auto& [page, item, kind] : deferred) {
            PlacedItem& it = pages[page].items[item];
            it.text = kind == Special::TotalPages ? QString::number(total)
                                                  : QStringLiteral("Page %1 of %2").arg(page + 1).arg(total);
            // Fitting waits until now because the width depends on the number of digits in the
            // total.
            ReportDocument::fitToWidth(it);
        }
        return pages;
    }

private:
    const ReportDocument& doc;
    const DataTable& data;
    std::vector<Page> pages;
    std::vector<int> groupStart;
    // Page index, item index and kind of each text that needs the page count. Indexes are kept
    // because pointers would break as the item lists grow.
    std::vector<std::tuple<int, int, Special>> deferred;
    // Running totals by upper-case field name.
    std::map<QString, double> running;
    // Top of the next section on the current page, in twips from the page's upper edge.
    int y = 0;
    int record = 0;
    int groupNumber = 0;
    // True once something other than a page header or footer stands on the page. Page breaks are
    // tied to it, which keeps a section too tall for any page from breaking again and again.
    bool bodyOnPage = false;
    // Row of the last body section placed, used for the footer of the page being closed; -1 until
    // there is one.
    int lastRow = -1;

    // A line or box that started in one section and ends in a later one.
    struct OpenSpan {
        const ReportObject* o;
        QString section;
        int top;        // where its part on the current page starts
    };
    std::vector<OpenSpan> spans;

    // Adds the part of a span that lies on the current page, from its top to the given bottom. A
    // box crossing two pages thus becomes two items, one on each page.
    void emitSpan(const OpenSpan& sp, int bottom)
    {
        const ReportObject& o = *sp.o;
        PlacedItem it;
        it.kind = o.kind;
        it.left = doc.marginLeft + o.left;
        it.top = sp.top;
        it.width = o.kind == ObjectKind::Line ? o.right - o.left : o.width;
        it.height = std::max(0, bottom - sp.top);
        it.color = o.color;
        it.lineWidth = o.lineWidth;
        it.section = sp.section;
        pages.back().items.push_back(it);
    }

    // Tells whether a span closes in this section. endIndex counts the sections of the area from 1
    // in document order, so 2 means the second detail section; with 0 the first one placed closes
    // it. For group areas the level must match as well.
    bool endsIn(const OpenSpan& sp, const Section& s) const
    {
        if (sp.o->endArea != s.area)
            return false;
        if (sp.o->endIndex > 0) {
            int index = 0;
            for (const Section& other : doc.m_sections) {
                if (other.area == s.area)
                    ++index;
                if (&other == &s)
                    break;
            }
            if (index != sp.o->endIndex)
                return false;
        }
        return (s.area != Area::GroupHeader && s.area != Area::GroupFooter) || sp.o->endGroup == s.group;
    }

    // Makes the text by which rows are grouped. Case and outer blanks do not separate groups, so
    // "abc " and "ABC" stay together, and a null value falls in with blank ones. With byDay, times
    // on the same date give the same key.
    QString key(int level, int row) const
    {
        const Group& g = doc.m_groups[level];
        const QVariant v = RowView(&data, row, 0).value(g.field);
        if (g.byDay && (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate))
            return v.toDate().toString(Qt::ISODate);
        return v.toString().trimmed().toUpper();
    }

    static double number(const QVariant& v)
    {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? d : 0.0;
    }

    // Uses declared extents and not the current row, so the room kept for footers is the same on
    // each page and the body can be measured before they are placed.
    int footerHeight() const
    {
        int h = 0;
        for (const Section& s : doc.m_sections)
            if (s.area == Area::PageFooter && !s.suppress)
                h += s.extent();
        return h;
    }
    int bodyBottom() const { return doc.pageHeight - doc.marginBottom - footerHeight(); }

    // Begins a page with its headers. y and bodyOnPage must be reset first, since place() stacks
    // from y and would otherwise see the old page's state and break again. Repeated group headers
    // come only from the second page on.
    void startPage(int row)
    {
        pages.emplace_back();
        y = doc.marginTop;
        bodyOnPage = false;
        for (const Section& s : doc.m_sections)
            if (s.area == Area::PageHeader)
                place(s, row, row);
        // Group headers marked to repeat, for the groups still open.
        if (row > 0 || !pages.empty())
            for (int l = 0; l < int(doc.m_groups.size()); ++l)
                if (doc.m_groups[l].repeatHeaderOnNewPage && pages.size() > 1)
                    placeGroup(Area::GroupHeader, l, row, row);
        // Carried-over spans resume below the headers just placed, which is why this comes last.
        for (OpenSpan& sp : spans)
            if (sp.top < 0)
                sp.top = y;
    }

    void finishPage(int row)
    {
        // Footers sit at the bottom margin however short the body is. With a page height of 11906,
        // a margin of 500 and footers of 400 they start at 11006.
        y = doc.pageHeight - doc.marginBottom - footerHeight();
        // Spans still open stop at the bottom of the body and go on overleaf.
        for (OpenSpan& sp : spans)
            if (sp.o->endArea != Area::PageFooter) {
                emitSpan(sp, y);
                // A negative top marks the span as waiting for startPage to give it a position on
                // the next page.
                sp.top = -1;
            }
        for (const Section& s : doc.m_sections)
            if (s.area == Area::PageFooter)
                place(s, row, row, true);
    }

    // The old page's footer shows the last row printed there, while the new page's header shows
    // the row about to be printed.
    void breakPage(int row)
    {
        finishPage(lastRow >= 0 ? lastRow : row);
        startPage(row);
    }

    void placeGroup(Area area, int level, int row, int)
    {
        for (const Section& s : doc.m_sections)
            if (s.area == area && s.group == level)
                place(s, row, row, false, level);
    }

    QString sectionTag(const Section& s) const
    {
        switch (s.area) {
        case Area::ReportHeader: return QStringLiteral("RH");
        case Area::PageHeader: return QStringLiteral("PH");
        case Area::GroupHeader: return QStringLiteral("GH%1").arg(s.group + 1);
        case Area::Detail: return QStringLiteral("D");
        case Area::GroupFooter: return QStringLiteral("GF%1").arg(s.group + 1);
        case Area::PageFooter: return QStringLiteral("PF");
        case Area::ReportFooter: return QStringLiteral("RF");
        }
        return {};
    }

    // Rescans the rows from the start of the group up to and including row. Count takes non-null
    // values only; the other kinds treat a null or non-numeric value as 0 and still count it, so
    // 10, null and 20 average to 10. No rows give 0.
    double summary(const ReportObject& o, int row) const
    {
        const int from = o.summaryGroup >= 0 && o.summaryGroup < int(groupStart.size()) ? groupStart[o.summaryGroup] : 0;
        const int c = data.column(o.field);
        double sum = 0, mn = 0, mx = 0;
        int count = 0;
        for (int r = from; r <= row && r < int(data.rows.size()); ++r) {
            const QVariant v = c < 0 ? QVariant() : data.rows[r][c];
            if (o.summary == SummaryKind::Count) {
                if (!v.isNull())
                    ++count;
                continue;
            }
            const double d = number(v);
            sum += d;
            mn = count == 0 ? d : std::min(mn, d);
            mx = count == 0 ? d : std::max(mx, d);
            ++count;
        }
        switch (o.summary) {
        case SummaryKind::Sum: return sum;
        case SummaryKind::Count: return count;
        case SummaryKind::Average: return count ? sum / count : 0;
        case SummaryKind::Minimum: return mn;
        case SummaryKind::Maximum: return mx;
        }
        return 0;
    }

    QString format(const ReportObject& o, const QVariant& v) const
    {
        return o.format ? o.format(v) : defaultFormat(v, o.decimals);
    }

    // The text of an object; deferKind set for totals of pages.
    QString textOf(const ReportObject& o, const RowView& rv, int row, bool* deferred) const
    {
        switch (o.kind) {
        case ObjectKind::Text: return o.text;
        case ObjectKind::RichText: return o.text;
        case ObjectKind::Field: return format(o, rv.value(o.field));
        case ObjectKind::Formula: return format(o, o.formula ? o.formula(rv) : QVariant());
        case ObjectKind::Summary: return format(o, summary(o, row));
        case ObjectKind::RunningTotal: {
            const auto it = running.find(o.field.toUpper());
            return format(o, it == running.end() ? 0.0 : it->second);
        }
        case ObjectKind::Special:
            switch (o.special) {
            case Special::PageNumber: return QString::number(pages.size());
            case Special::RecordNumber: return QString::number(record);
            case Special::GroupNumber: return QString::number(groupNumber);
            case Special::PrintDate: return QDate::currentDate().toString(QStringLiteral("dd/MMM/yyyy"));
            case Special::TotalPages:
            case Special::PageNofM: *deferred = true; return {};
            }
            return {};
        default: return {};
        }
    }

    // Works in two passes: the first collects text and measures the section, the second adds the
    // items. The height must be known before anything is added, because it decides whether the
    // section moves to a new page as a whole.
    void place(const Section& s, int row, int, bool pageFooter = false, int = 0)
    {
        const RowView rv(&data, row, record);
        if (s.suppress || (s.suppressIf && s.suppressIf(rv)))
            return;
        // Heights first: can-grow objects stretch the section.
        struct Pending {
            const ReportObject* o;
            QString text;
            QStringList lines;
            int height;
            bool deferred;
        };
        std::vector<Pending> pend;
        int h = s.height;
        for (const ReportObject& o : s.objects) {
            if (o.suppress || (o.suppressIf && o.suppressIf(rv)))
                continue;
            Pending p{&o, {}, {}, o.height, false};
            p.text = textOf(o, rv, row, &p.deferred);
            if (o.suppressIfZero && (o.kind == ObjectKind::Summary || o.kind == ObjectKind::RunningTotal ||
                                     o.kind == ObjectKind::Field || o.kind == ObjectKind::Formula)) {
                bool ok = false;
                // Tests the formatted text, not the value: 0.004 shown as "0.00" counts as zero
                // and is left out. Blank text is not a number and stays. An object dropped here
                // does not stretch the section either.
                if (p.text.toDouble(&ok) == 0 && ok)
                    continue;
            }
            const int lh = ReportDocument::lineHeight(o.font);
            if (o.kind == ObjectKind::Text || o.kind == ObjectKind::Field || o.kind == ObjectKind::Formula ||
                o.kind == ObjectKind::Summary || o.kind == ObjectKind::RunningTotal || o.kind == ObjectKind::Special ||
                o.kind == ObjectKind::RichText) {
                QString plain = p.text;
                if (o.kind == ObjectKind::RichText) {
                    QTextDocument td;
                    td.setHtml(p.text);
                    plain = td.toPlainText();
                }
                if (p.height <= 0)
                    p.height = lh;
                if (o.canGrow) {
                    // Three wrapped lines at size 10 need 3 * 240 = 720 twips; a larger declared
                    // height is kept. For rich text the plain text serves only to estimate the
                    // height.
                    p.lines = ReportDocument::wrap(plain, o.font, o.width);
                    p.height = std::max(p.height, int(p.lines.size()) * lh);
                }
            }
            if (o.spansSections)
                h = std::max(h, o.top);
            else if (o.kind == ObjectKind::Line)
                h = std::max(h, std::max(o.top, o.bottom));
            else
                h = std::max(h, o.top + p.height);
            pend.push_back(std::move(p));
        }
        if (!pageFooter) {
            if (s.newPageBefore && bodyOnPage)
                breakPage(row);
            // A section that does not fit moves over whole: at y 10000 with height 1200 and a body
            // bottom of 11006 it goes to the next page. On a page without body it is placed even
            // if too tall.
            if (y + h > bodyBottom() && bodyOnPage)
                breakPage(row);
            if (s.printAtBottomOfPage && y + h < bodyBottom())
                y = bodyBottom() - h;
        }
        // Spans that end in this section close on this page.
        for (auto it = spans.begin(); it != spans.end();) {
            if (endsIn(*it, s)) {
                emitSpan(*it, y + it->o->endBottom);
                it = spans.erase(it);
            } else {
                ++it;
            }
        }
        // Taken only now because breakPage adds to pages, which can move the existing ones and
        // leave an earlier reference dangling.
        Page& page = pages.back();
        // Added before the objects because items are painted in list order, so the fill lies
        // underneath them.
        if (s.background.isValid()) {
            PlacedItem b;
            b.kind = ObjectKind::Box;
            b.left = doc.marginLeft;
            b.top = y;
            b.width = doc.printableWidth();
            b.height = h;
            b.background = s.background;
            b.section = sectionTag(s);
            page.items.push_back(b);
        }
        for (const Pending& p : pend) {
            const ReportObject& o = *p.o;
            if (o.spansSections) {
                // A page header placed again on a new page starts its spans
                // afresh; the part carried over from the last page is dropped.
                spans.erase(std::remove_if(spans.begin(), spans.end(),
                                           [&o](const OpenSpan& sp) { return sp.o == &o; }),
                            spans.end());
                spans.push_back({&o, sectionTag(s), y + o.top});
                continue;
            }
            PlacedItem it;
            it.kind = o.kind;
            it.left = doc.marginLeft + o.left;
            it.top = y + o.top;
            it.width = o.width;
            it.height = p.height;
            it.font = o.font;
            it.align = o.align;
            it.color = o.color;
            it.lineWidth = o.lineWidth;
            it.section = sectionTag(s);
            it.text = p.text;
            if (o.kind == ObjectKind::Line) {
                // Stored as the offset from start to end, which render adds back to the left and
                // top.
                it.width = o.right - o.left;
                it.height = o.bottom - o.top;
                it.text.clear();
            } else if (o.kind == ObjectKind::Box) {
                it.height = o.height;
                it.background = o.fill;
            } else if (o.kind == ObjectKind::Picture) {
                it.picture = o.picture;
                it.height = o.height;
            }
            // Rich text keeps its HTML, as it is wrapped when painted.
            if (!p.lines.isEmpty() && o.kind != ObjectKind::RichText)
                it.text = p.lines.join(QLatin1Char('\n'));
            if (o.kind == ObjectKind::Special || o.kind == ObjectKind::Field || o.kind == ObjectKind::Formula ||
                o.kind == ObjectKind::Summary || o.kind == ObjectKind::RunningTotal)
                it.kind = ObjectKind::Text;   // placed as its text
            // Grown text is already wrapped, and deferred text is still empty and is fitted at the
            // end of run().
            if (it.kind == ObjectKind::Text && p.lines.isEmpty() && !p.deferred)
                ReportDocument::fitToWidth(it);
            page.items.push_back(it);
            if (p.deferred)
                deferred.emplace_back(int(pages.size()) - 1, int(page.items.size()) - 1, o.special);
        }
        y += h;
        // Headers and footers do not count as body, so a page holding only those is still treated
        // as empty by the break tests.
        if (!pageFooter && s.area != Area::PageHeader) {
            bodyOnPage = true;
            lastRow = row;
        }
        // Comes last so that the footer of the closing page uses this section's row. Page footers
        // are excluded because breakPage places them itself and would call back here without end.
        if (s.newPageAfter && !pageFooter)
            breakPage(row);
    }

public:
    // Enters each running total field once with 0, so a field used by several objects is still
    // added only once per row.
    void trackRunning()
    {
        for (const Section& s : doc.m_sections)
            for (const ReportObject& o : s.objects)
                if (o.kind == ObjectKind::RunningTotal)
                    running[o.field.toUpper()] = 0;
    }
};

std::vector<Page> ReportDocument::layout() const
{
    Layouter l(*this);
    l.trackRunning();
    return l.run();
}

QString ReportDocument::dump() const
{
    return dump(layout());
}

// Writes one line per item: section tag, kind letter, position, size and, for text, the content
// and style. A bold, right-aligned total in a report footer might read: RF T 720,1440 2000x240
// '15.00' b>. Line breaks appear as | to keep each item on its line, and s7 marks text shrunk to
// size 7.
QString ReportDocument::dump(const std::vector<Page>& pages)
{
    QString out;
    QTextStream ts(&out);
    for (size_t i = 0; i < pages.size(); ++i) {
        ts << "== page " << (i + 1) << "\n";
        for (const PlacedItem& it : pages[i].items) {
            ts << it.section << ' ';
            switch (it.kind) {
            case ObjectKind::Line: ts << "L "; break;
            case ObjectKind::Box: ts << "B "; break;
            case ObjectKind::Picture: ts << "P "; break;
            case ObjectKind::RichText: ts << "R "; break;
            default: ts << "T "; break;
            }
            ts << it.left << ',' << it.top << ' ' << it.width << 'x' << it.height;
            if (it.kind == ObjectKind::Text || it.kind == ObjectKind::RichText) {
                QString text = it.text;
                if (it.kind == ObjectKind::RichText) {
                    QTextDocument td;
                    td.setHtml(text);
                    text = td.toPlainText();
                }
                ts << " '" << QString(text).replace(QLatin1Char('\n'), QLatin1Char('|')) << '\'';
                QString style;
                if (it.font.bold) style += QLatin1Char('b');
                if (it.font.italic) style += QLatin1Char('i');
                if (it.font.underline) style += QLatin1Char('u');
                if (it.align == Align::Right) style += QLatin1Char('>');
                if (it.align == Align::Center) style += QLatin1Char('^');
                if (!style.isEmpty())
                    ts << ' ' << style;
                if (it.fitted)
                    ts << " s" << it.font.size;
            }
            if (it.background.isValid())
                ts << " fill " << it.background.name();
            ts << '\n';
        }
    }
    return out;
}

// Scales the painter so that items can be drawn in twips on any device. Items are drawn in list
// order, later ones over earlier ones, and the painter's state is restored at the end.
void ReportDocument::render(QPainter& p, const Page& page, double pixelsPerTwip)
{
    p.save();
    p.scale(pixelsPerTwip, pixelsPerTwip);
    for (const PlacedItem& it : page.items) {
        const QRect r(it.left, it.top, it.width, it.height);
        switch (it.kind) {
        case ObjectKind::Line:
            p.setPen(QPen(it.color, it.lineWidth));
            p.drawLine(it.left, it.top, it.left + it.width, it.top + it.height);
            break;
        case ObjectKind::Box:
            // A filled box is painted without an outline.
            if (it.background.isValid())
                p.fillRect(r, it.background);
            else {
                p.setPen(QPen(it.color, it.lineWidth));
                p.setBrush(Qt::NoBrush);
                p.drawRect(r);
            }
            break;
        case ObjectKind::Picture:
            p.drawImage(r, it.picture);
            break;
        case ObjectKind::RichText: {
            QTextDocument td;
            QFont f(it.font.name);
            // One painter unit is one twip here, so size 10 becomes 200 units; a point size would
            // be scaled by the device resolution a second time.
            f.setPixelSize(std::max(1, int(std::lround(it.font.size * 20))));
            td.setDefaultFont(f);
            td.setHtml(it.text);
            td.setTextWidth(it.width);
            p.save();
            p.translate(it.left, it.top);
            td.drawContents(&p, QRectF(0, 0, it.width, it.height));
            p.restore();
            break;
        }
        default: {
            QFont f(it.font.name);
            f.setPixelSize(std::max(1, int(std::lround(it.font.size * 20))));
            f.setBold(it.font.bold);
            f.setItalic(it.font.italic);
            f.setUnderline(it.font.underline);
            p.setFont(f);
            p.setPen(it.color);
            const int h = it.align == Align::Right ? Qt::AlignRight : it.align == Align::Center ? Qt::AlignHCenter : Qt::AlignLeft;
            p.drawText(r, h | Qt::AlignTop | Qt::TextWordWrap, it.text);
        }
        }
    }
    p.restore();
}

// Lays out first, then paints into a QSaveFile, which replaces the target only on commit, so a
// failed write leaves an existing file as it was. Returns false on failure, with the reason in
// errorText if one was passed.
bool ReportDocument::writePdf(const QString& path, QString* errorText) const
{
    const std::vector<Page> pages = layout();
    QSaveFile file(path);
    if (!sys::openPrivate(file, QIODevice::WriteOnly)) {
        if (errorText)
            *errorText = QStringLiteral("Cannot write %1: %2").arg(QFileInfo(path).absoluteFilePath(), file.errorString());
        return false;
    }
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(1440);   // one device pixel is one twip
        pdf.setTitle(title);
        pdf.setCreator(QStringLiteral("VQ Store"));
        pdf.setPageSize(QPageSize(QSizeF(pageWidth / 1440.0, pageHeight / 1440.0), QPageSize::Inch));
        // The margins are already part of the item positions; a page margin here would shift
        // everything a second time.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter p(&pdf);
        for (size_t i = 0; i < pages.size(); ++i) {
            // The writer starts with a page already open, so a new one is needed only between
            // pages.
            if (i > 0)
                pdf.newPage();
            render(p, pages[i], 1.0);
        }
        p.end();
    }
    if (!file.commit()) {
        if (errorText)
            *errorText = QStringLiteral("Cannot write %1: %2").arg(QFileInfo(path).absoluteFilePath(), file.errorString());
        return false;
    }
    return true;
}

// Paints on the printer as the caller set it up; paper size is not changed here.
void ReportDocument::print(QPrinter& printer) const
{
    const std::vector<Page> pages = layout();
    // The job carries the report's name in the queue.
    if (printer.docName().isEmpty())
        printer.setDocName(title.trimmed().isEmpty() ? QStringLiteral("VQ Store report") : title.trimmed());
    QPainter p(&printer);
    // Device pixels per twip: at 600 dots per inch it is about 0.417, so an inch of 1440 twips
    // covers 600 pixels.
    const double scale = printer.resolution() / 1440.0;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        render(p, pages[i], scale);
    }
}

}  // namespace reportdoc
