// The layout of one page: page number, company and heading lines, the
// caption row, then one row per record with group headers and footers and
// their totals, and at the end of the data the closing totals, the report
// footer lines and the closing line.
#include "reports/graphic/GraphicReport.h"

#include "common/dates.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"
#include "reports/DYNFUNC.h"
#include "reports/RptSupport.h"
#include "reports/TemplateEval.h"
#include "reports/WordWrap.h"

#include <QLocale>
#include <cmath>

namespace graphic {

using reports::ColumnPtr;
using reports::prnclass;
namespace svc = reports::svc;

namespace {

// Group values are compared in this form, so that padding or letter case alone does not start a
// new group: "north " and "North" both give "NORTH".
QString key(const QVariant& v)
{
    return common::toText(v).trimmed().toUpper();
}

// Text made up of spaces only counts as blank, so a padded but empty setting is treated as not
// set.
bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// Takes off trailing spaces only. Leading ones stay, which keeps the indent of text in ungrouped
// rows.
QString rtrim(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// Halves to the even number, as the page arithmetic rounds.
long roundEven(double x)
{
    // 0.75 * 6 = 4.5 gives 4, and 0.25 * 6 = 1.5 gives 2. nearbyint follows the rounding mode in
    // force, which is halves to even unless it has been changed.
    return long(std::nearbyint(x));
}

}  // namespace

// Why the layout of a page stopped. Only Complete finishes the report; after the others run()
// keeps a start for the next page, unless one is already known.
enum class PageEnd { Full, NewGroup, FooterFull, Complete };

// Lays out a single page. Vertical places are counted in curline, in lines of 250 units, and
// horizontal ones in coloffset, measured from repleft. lblindex is the next free label number and
// has to move past each label made, since Page refuses a number that is in use. What must outlive
// the page goes into st and R.labelcoll.
class PageLayout {
public:
    PageLayout(GraphicReport& r, int index) : R(r), index(index) {}
    Page run();

private:
    GraphicReport& R;
    int index;
    Page page;
    // A working copy of the page's start. Group keys, row number and footer progress change here
    // while the page fills, and the result becomes the start of the next page.
    PageStart st;

    // Lines from the top, with fractions: at 6.25 and a reptop of 0, lineTop gives 1562.5.
    double curline = 0;
    double coloffset = 0;
    // The extremes begin turned inside out, so that the first label measured replaces them.
    long bandleft = 100000, bandright = 0, bandtop = 100000, bandbottom = 0;
    long lastBandLeft = 100000, lastBandRight = 0;   // of the last detail row
    double lastbottom = 0;
    double rowright = 0;
    int maxcaplines = 0;
    double repwidth = 0;
    int lblindex = 1;
    // captionRow sets this for one column after another, so the rows of the page go by the value
    // of the last column. When it is true no cells are made, but the totals are still added up.
    bool issumonly = false;
    double hruleleft = 0, hruleright = 0;
    // Lines a cell takes beyond its first. rowextralines keeps the largest such count in the row
    // and decides how far the next pass moves down.
    double cellextralines = 0;
    int rowextralines = 0;
    double rowbottom = 0;
    // Counts the passes of the record loop, footer passes included; rows on even passes get the
    // stripe.
    long passcount = 0;
    bool firstpass = true;
    // Tells the loop to call groupHeader before the next row. It is cleared only in reports with a
    // subgroup.
    bool hdrpending = true;
    // Whether the header of the main group is due as well, or only that of the subgroup.
    bool mainhdrdue = true;
    // 1 until the main header of the current group has been placed, then 2 or 3.
    int grpvisit = 1;

    db::Recordset& rs() { return *R.Rs; }
    double height() const { return page.height; }
    double lineTop(double line) const { return line * 250 + R.reptop; }
    void resetBand() { bandleft = 100000; bandright = 0; bandtop = 100000; bandbottom = 0; }
    // The last column alone names the main group. If its field is blank the report is ungrouped,
    // and the record loop does not reach footerPass.
    QString mainField() const { return R.Coll.back()->grpfl.trimmed(); }
    bool numericColumn(const prnclass& c)
    {
        return common::isSnoField(c.varname) || db::isNumericType(rs().fieldInfo(c.varname).type);
    }
    QString evalTemplate(const QString& expression, db::Recordset* rows)
    {
        reports::DYNFUNC functions;
        return common::evalPrintFunction(expression, rows, functions, nullptr);
    }

    void pageSetup();
    void headingBlock();
    void captionRow();
    PageEnd records();
    bool groupHeader();
    void detailRow(bool grouped);
    void textCell(const prnclass& c, const QVariant& value, int& last, bool grouped);
    void addTotals(const prnclass& c, const QVariant& value, double colLeft, double colWidth, bool grouped);
    void footerPass();
    void endOfData();
    PageEnd footers();

    // Adds the same trailing spaces as the numeric cells get, so that totals line up with the
    // figures above them.
    QString amount(const prnclass& c, double total) const
    {
        return svc::formatAmount(total, c.numberStyle(), c.showdrcr, true, c.Length, c.showunit, c.DECIMALPLACES, false,
                                 false)
               + common::spaces(R.rtalignchar);
    }
    void ruleUnder(double y) { page.crealineControl(R.repleft - 100, rowright, y, y); }
    int totalLabel(const prnclass& c, double top, double value, const QString& prefix = {});
    int captionLabel(double top, double width, const QString& text);
    void subGroupFooter(double captionWidth);

    // Heading and footer lines.
    void loadHEADlabelt(int icnt, double width, double h, double left, double top, QString caption);
    void printGroupHeaderLabel(const QString& text);
    void placeHeaderLines(const QString& text);
    bool printReportFooter(const QString& line);
};

// Pages have to be reached in order, because the start of a page is known only once the page
// before it has been laid out. An earlier page may be laid out again; it begins from its stored
// start.
Page GraphicReport::layout(int index)
{
    if (index < 0 || index >= pagesKnown())
        throw std::logic_error("report page not reachable");
    PageLayout run(*this, index);
    Page page = run.run();
    m_laidOut = std::max(m_laidOut, index + 1);
    return page;
}

Page PageLayout::run()
{
    st = R.m_starts[size_t(index)];
    // The totals go back to what they were at the top of this page. Otherwise laying it out again
    // would add its rows a second time.
    R.labelcoll = st.totals;
    db::Recordset& r = rs();
    // A start after the last record is stored as row 0. Moving past the end then makes records()
    // skip its loop and go on with the totals and footer lines.
    if (st.row > 0)
        r.setAbsolutePosition(st.row);
    else if (!r.eof()) {
        r.moveLast();
        r.moveNext();
    }
    pageSetup();
    headingBlock();
    captionRow();
    const PageEnd end = records();
    if (end == PageEnd::Complete) {
        R.m_complete = true;
        R.m_last = index;
    } else if (index + 1 == R.pagesKnown()) {
        // Only the last known page adds a start, so repeating an earlier one does not store a
        // second copy. Group keys, row number and footer progress come along in st.
        PageStart next = st;
        next.row = r.eof() ? 0 : r.absolutePosition();
        next.totals = R.labelcoll;
        R.m_starts.push_back(next);
    }
    return page;
}

void PageLayout::pageSetup()
{
    // fntName is filled further down, so this test has to come before that. When page 0 is laid
    // out again the name is set and the style is kept.
    if (index == 0 && R.fntName.isEmpty()) {
        // Read once for the report; every page then uses the same.
        R.style = loadStyle();
    }
    page.width = R.pageWidth;
    page.height = R.pageHeight;
    // captionRow sets reppgwd when the columns are wider than the paper, and this is where the
    // following pages pick up the wider size.
    if (R.reppgwd > 0) {
        page.width = double(R.reppgwd);
        page.height = double(R.reppght);
    }
    if (blank(R.fntName)) {
        R.fntName = svc::tuningValue(QStringLiteral("sydefftrep"), QStringLiteral("arial"));
        R.FNTSIZE = int(common::toDouble(svc::tuningValue(QStringLiteral("sydefftszrp"), QStringLiteral("9"))));
        if (R.FNTSIZE == 0)
            R.FNTSIZE = 9;
    }
    // -1 means the setting has not been read yet. A negative setting becomes 0, so that it is
    // neither read again nor used as a number of spaces.
    if (R.rtalignchar == -1)
        R.rtalignchar = int(common::toDouble(svc::tuningValue(QStringLiteral("syreprtchr"), QStringLiteral("0"))));
    if (R.rtalignchar < 0)
        R.rtalignchar = 0;
    page.fontName = R.fntName;
    page.fontSize = R.FNTSIZE;
    lblindex = 1;
    curline = 0;
    repwidth = 0;
    // The gap of 200 goes between columns only. With wdthmul 100 and columns of 10 and 20
    // characters the width is 1000 + 200 + 2000 = 3200, which puts the page number at 2400 and
    // "Page:" at 1900.
    for (size_t i = 0; i < R.Coll.size(); ++i)
        repwidth += double(R.wdthmul) * R.Coll[i]->Length + (i > 0 ? 200 : 0);
    PageLabel& lab = page.newLabel(kPageNumberLabel);
    lab = PageLabel{QString::number(R.pageNumber(index)), repwidth - 800, 100, 600, 400, AlignCentre, true};
    lab.visible = true;
    PageLabel& lab1 = page.newLabel(kPageCaptionLabel);
    lab1 = PageLabel{QStringLiteral("Page:"), lab.left - 500, 100, 500, 400, AlignLeft, true};
    lab1.visible = true;
}

void PageLayout::headingBlock()
{
    if (!R.def.setdynamicprin && !R.def.isHideStandardHeader) {
        const double tops[3] = {R.reptop + 265, R.reptop + 500, R.reptop + 750};
        for (int i = 0; i < 3; ++i)
            page.loadlabelt(lblindex++, repwidth, i == 0 ? 300 : 250, R.repleft, tops[i], gHeadLines.value(i),
                            AlignCentre, true);
    }
    // These four lines are left free even when the standard heading is not printed, so that what
    // follows starts at the same height.
    curline += 4;
    // The margin counts six lines to the unit: 0.5 moves the heading down by 3 lines, or 750
    // units. A value above 4 is ignored.
    const double extra = R.def.AdditionalTopMargin;
    if (extra > 0 && extra <= 4)
        curline += double(roundEven(extra * 6));
    // The first column with a nonblank addhead names the field whose value, taken from the current
    // record, is joined to the first heading line.
    QString addon;
    for (const ColumnPtr& c : R.Coll)
        if (!blank(c->addhead)) {
            addon = common::toText(rs().value(c->addhead.trimmed()));
            break;
        }
    // loadHEADlabelt moves lblindex itself, since one heading line may become several labels; only
    // curline is left to move here.
    auto place = [this](const QString& text) {
        loadHEADlabelt(lblindex, repwidth, 250, R.repleft, double(std::lround(lineTop(curline))), text);
        curline += 1;
    };
    // Placed even when blank, so it takes up a line. The later heading lines are left out when
    // blank.
    place(R.def.repohd[0] + addon);
    for (size_t i = 1; i < R.def.repohd.size(); ++i)
        if (!blank(R.def.repohd[i]))
            place(R.def.repohd[i]);
    if (R.def.AdditionalHeader)
        for (const QString& h : *R.def.AdditionalHeader)
            if (!blank(h))
                place(h);
}

void PageLayout::captionRow()
{
    maxcaplines = 0;
    resetBand();
    curline += 0.25;
    coloffset = 0;
    for (const ColumnPtr& cp : R.Coll) {
        const prnclass& c = *cp;
        issumonly = c.sumonly;
        const QString caption = c.caption.trimmed();
        const int lines = common::countWrappedLines(int(caption.size()), c.Length, caption, false);
        const QString first = lines == 1 ? caption : common::getWrappedLine(caption, 1, c.Length, false);
        PageLabel& l = page.newLabel(lblindex);
        // A hidden caption still takes its label number and its width, so the columns after it
        // keep their places.
        l.visible = !issumonly || c.gtotal.trimmed().toUpper() == QLatin1String("Y");
        l.bold = true;
        l.width = double(R.wdthmul) * c.Length;
        l.height = double(R.htmultfactor);
        l.top = lineTop(curline);
        l.left = R.repleft + coloffset;
        // Captions of numeric columns are set to the right with the same trailing spaces as the
        // figures, so that they stand over them.
        if (numericColumn(c)) {
            l.caption = common::padR(first, c.Length) + common::spaces(R.rtalignchar);
            l.alignment = AlignRight;
        } else {
            l.caption = common::padL(first, c.Length);
            l.alignment = AlignLeft;
        }
        coloffset = double(std::lround(l.width + coloffset + 200));
        int last = lblindex;
        // A further line is made from the label above it and gets the next number, so last ends as
        // the highest number used and last + 1 is free for the next column.
        for (int k = 2; k <= lines; ++k) {
            const int align = page.label(last).alignment;
            last = page.createnewlabel(last, double(R.htmultfactor), true, align);
            page.label(last).caption = common::getWrappedLine(caption, k, c.Length, false);
        }
        lblindex = last + 1;
        maxcaplines = std::max(maxcaplines, lines);
        lastbottom = page.label(last).bottom();
        page.sethighlightvals(bandleft, bandright, bandtop, bandbottom, last);
    }
    // The first page checks that the report fits the paper.
    if (index == 0 && page.width < coloffset) {
        // Page units are 1440 to the inch, so a row of 14400 units is reported as 10 inches.
        R.m_message = QStringLiteral("Some fields in this report will not be Printed in this paper size. ")
                      + QStringLiteral(" Please increase the paper width by using Printer option in this report ")
                      + QStringLiteral(" and then Page Setting. ")
                      + QStringLiteral(" Please either change Page Orientation to  Landscape to increase width ")
                      + QStringLiteral(" or set the new page with the following width ")
                      + svc::formatAmount(coloffset / 1440, 2, false, true, 0, false, -1, false, false)
                      + QStringLiteral(" inches.");
        page.width = coloffset;
        // The size is stored in the report as well, so that pageSetup gives it to the pages that
        // follow.
        R.reppgwd = long(coloffset);
        R.reppght = std::lround(page.height);
    }
    if (R.style.highlight)
        page.createShapeControl(bandleft, bandtop, bandright - bandleft, bandbottom - bandtop);
    // The frame stands 80 units to the left of the captions, unless that would put it off the
    // page.
    const double xl = bandleft - 80 < 0 ? bandleft : bandleft - 80;
    const double xr = bandright - bandleft + 800;
    const double top = R.reptop + 270;
    const double bottom = page.height - 1000;
    if (R.style.topLine)
        page.lineTop = PageLine{xl, top, xr, top};
    if (R.style.leftLine)
        page.lineLeft = PageLine{xl, top, xl, bottom};
    if (R.style.rightLine)
        page.lineRight = PageLine{xr, top, xr, bottom};
    if (R.style.bottomLine)
        page.lineBottom = PageLine{xl, bottom, xr, bottom};
    rowright = coloffset;
    page.crealineControl(R.repleft, R.repleft + coloffset, lineTop(curline) - 30, lineTop(curline) - 30);
    hruleleft = R.repleft;
    hruleright = R.repleft + coloffset;
    curline += maxcaplines - 1;
    curline += 0.25;
    page.crealineControl(R.repleft, R.repleft + coloffset, lineTop(curline + 1) - 30, lineTop(curline + 1) - 30);
}

// Takes one record or one change of group per pass. A record of a new group is not used up at
// once: the first pass prints the footers of the old group and takes over the new keys, and the
// next pass finds them equal and prints header and row. Groups A, A, B therefore need four passes.
PageEnd PageLayout::records()
{
    db::Recordset& r = rs();
    coloffset = 0;
    const QString mainGroup = mainField();
    if (mainGroup.isEmpty()) {
        st.dbfld.clear();
    } else if (index == 0) {
        // Only the first page takes its keys from the record. Later pages bring theirs in st, so a
        // change of group that falls on the page break is still noticed.
        st.dbfld = key(r.value(mainGroup));
        if (!blank(R.def.group))
            st.tmpgrp = key(r.value(R.def.group.trimmed()));
    }
    cellextralines = 0;
    rowextralines = 0;
    firstpass = true;
    hdrpending = true;
    mainhdrdue = true;
    grpvisit = 1;
    passcount = 0;
    if (issumonly)
        curline += 1;
    while (!r.eof()) {
        resetBand();
        ++passcount;
        if (rowextralines != 0)
            cellextralines = rowextralines;
        // The step is measured from the row before: with htmultfactor 250 and two extra lines in
        // that row, curline moves by 3.04.
        if (!issumonly)
            curline += double(R.htmultfactor) / 250 * cellextralines + 0.04 + 1;
        // Tested before the record is used, so it stays current and becomes the first of the next
        // page. Six lines and 700 units are kept free: with reptop 0 and a height of 15840, the
        // page is full once curline is above 54.56.
        if ((curline + 6) * 250 + R.reptop + 700 > height())
            return PageEnd::Full;
        cellextralines = 0;
        rowextralines = 0;
        bool same = true;
        if (!mainGroup.isEmpty()) {
            // Both keys have to match, because the subgroup can keep its value while the main
            // group changes.
            same = key(r.value(mainGroup)) == st.dbfld
                   && (blank(R.def.group) || key(r.value(R.def.group.trimmed())) == st.tmpgrp.trimmed().toUpper());
        }
        if (!same)
            grpvisit = 1;
        const bool stripe = passcount % 2 == 0 && R.style.difference;
        if (same) {
            if (!mainGroup.isEmpty()) {
                // When the header asks for a new page the record stays current. footerPass has
                // already closed the old group in st, so the next page begins with the header and
                // does not repeat the totals.
                if (hdrpending && !groupHeader())
                    return PageEnd::NewGroup;
                // Counted only after the header has been placed, so a row put off to the next page
                // uses up one number, not two.
                ++st.PSNO;
                detailRow(true);
            } else {
                ++st.PSNO;
                detailRow(false);
            }
            if (stripe)
                page.createShapeControl(bandleft, bandtop, bandright - bandleft, bandbottom - bandtop);
            if (R.style.horizontalLines)
                page.crealineControl(hruleleft, hruleright, rowbottom + 5, rowbottom + 5);
            // resetBand clears the band on the next pass, so the extent of this row is kept for
            // the boxes behind the totals.
            lastBandLeft = bandleft;
            lastBandRight = bandright;
            rowright = R.repleft + coloffset;
            coloffset = 0;
            r.moveNext();
        } else {
            footerPass();
        }
        firstpass = false;
    }
    endOfData();
    return footers();
}

// Places the main header if it is due, then that of the subgroup. It returns false, with nothing
// placed, when the group has to start on a new page. firstpass switches that test off at the top
// of a page; without it the same group would ask for a new page again and again.
bool PageLayout::groupHeader()
{
    db::Recordset& r = rs();
    if (mainhdrdue) {
        for (const ColumnPtr& cp : R.Coll) {
            const prnclass& c = *cp;
            if (blank(c.grpfl))
                continue;
            // Several columns may name the same group field. The count stops the search after two
            // matches, and only the first of them places the header.
            if (grpvisit >= 3 || key(r.value(c.grpfl.trimmed())) != st.dbfld)
                continue;
            // A new group starts a new page; the rows of one group never do.
            if (!firstpass && c.newpage && grpvisit == 1)
                return false;
            QString text = common::toText(r.value(c.grpfl.trimmed())).trimmed();
            if (!R.def.GRPCAP.isEmpty())
                text = evalTemplate(R.def.GRPCAP, &r);
            // Without a subgroup hdrpending stays true and this method runs for every row.
            // grpvisit is then above 1, which holds back both a second header and the page change.
            if (grpvisit == 1)
                placeHeaderLines(text);
            ++grpvisit;
        }
    }
    if (!blank(R.def.group)) {
        st.tmpgrp = key(r.value(R.def.group.trimmed()));
        hdrpending = false;
        QString text = common::toText(r.value(R.def.group.trimmed())).trimmed();
        if (!blank(R.def.SUBGRPCAP))
            text = evalTemplate(R.def.SUBGRPCAP, &r);
        placeHeaderLines(text);
    }
    return true;
}

// Empty lines are dropped, except the first, which takes up a line even without text.
void PageLayout::placeHeaderLines(const QString& text)
{
    const int n = common::countLines(text);
    for (int k = 1; k <= n; ++k) {
        const QString line = common::getLine(text, k).trimmed();
        if (!line.isEmpty() || k == 1)
            printGroupHeaderLabel(line);
    }
}

void PageLayout::printGroupHeaderLabel(const QString& text)
{
    PageLabel& l = page.newLabel(lblindex);
    l.visible = true;
    l.left = R.repleft + coloffset;
    l.width = page.width - l.left;
    l.top = lineTop(curline);
    l.caption = text;
    l.bold = true;
    l.underline = true;
    l.height = double(R.htmultfactor);
    lastbottom = l.bottom();
    ++lblindex;
    curline += 1;
}

// Goes through the columns from left to right, placing cells unless only sums are wanted, and
// feeds the totals. At the end coloffset is the width of the row, which records() reads before
// clearing it.
void PageLayout::detailRow(bool grouped)
{
    db::Recordset& r = rs();
    rowbottom = 0;
    for (const ColumnPtr& cp : R.Coll) {
        const prnclass& c = *cp;
        const double colLeft = R.repleft + coloffset;
        const double colWidth = double(R.wdthmul) * c.Length;
        const bool sno = common::isSnoField(c.varname);
        const QVariant value = sno ? QVariant() : r.value(c.varname);
        // The offset moves even without cells, because the totals take their places from it. In a
        // grouped report the grpfld column gets neither a cell nor any width.
        if (issumonly) {
            coloffset += colWidth + 200;
        } else if (!(grouped && c.varname.compare(QLatin1String("grpfld"), Qt::CaseInsensitive) == 0)) {
            PageLabel& cell = page.newLabel(lblindex);
            int last = lblindex;
            cell.visible = true;
            cell.left = colLeft;
            cell.width = colWidth;
            cell.top = lineTop(curline);
            cell.height = double(R.htmultfactor);
            rowbottom = std::max(rowbottom, cell.bottom());
            if (R.style.verticalLines)
                page.createnewline(cell.left + cell.width + 100, cell.top, cell.height);
            if (sno) {
                cell.caption = svc::formatAmount(double(st.PSNO), 1, false, true, c.Length, false, c.DECIMALPLACES,
                                                 false, false)
                               + common::spaces(R.rtalignchar);
            } else {
                const db::FieldType type = r.fieldInfo(c.varname).type;
                if (db::isNumericType(type)) {
                    const bool decimal = db::isDecimalType(type);
                    cell.alignment = AlignRight;
                    // A null leaves the cell empty, except for a decimal field in an ungrouped
                    // row, which is formatted like an amount.
                    if (!(value.isNull() && (grouped || !decimal))) {
                        const int style = decimal || grouped ? c.numberStyle() : 1;
                        cell.caption = svc::formatAmount(common::toDouble(value), style, decimal && c.showdrcr,
                                                         c.showzero, c.Length, c.showunit, c.DECIMALPLACES, false, false)
                                       + common::spaces(R.rtalignchar);
                    }
                } else if (db::isDateType(type)) {
                    const auto dt = svc::toDate(value);
                    // Dates with a serial below 3 are left empty, just as nulls are.
                    if (!value.isNull() && dt && svc::dateSerial(value) >= 3) {
                        // The time setting goes before the length. Without it, a column of 10
                        // characters gets the short form and one of 11 the long form.
                        const QString pattern = c.showtime     ? common::dateFormatForWidth(true, 11)
                                                : c.Length > 10 ? common::dateFormatForWidth(false, 11)
                                                                : common::dateFormatForWidth(false, 8);
                        cell.caption = QLocale::c().toString(*dt, pattern);
                    }
                } else {
                    textCell(c, value, last, grouped);
                }
            }
            const PageLabel& end = page.label(last);
            // In ungrouped rows the width of the column itself is used, because a continued text
            // line may be wider than its column and would push the next one to the right.
            coloffset = grouped ? double(std::lround(coloffset + end.width + 200)) : coloffset + colWidth + 200;
            page.sethighlightvals(bandleft, bandright, bandtop, bandbottom, last);
            lblindex = last + 1;
        }
        // Called even when no cell was placed, and with the left edge worked out before coloffset
        // moved on.
        addTotals(c, value, colLeft, colWidth, grouped);
    }
}

// The first line that is not blank goes into the cell itself, and the rest hang below it as labels
// of their own. last comes back as the highest number used, from which detailRow gets the next
// free one.
void PageLayout::textCell(const prnclass& c, const QVariant& value, int& last, bool grouped)
{
    const int cellIndex = last;
    QString text = common::toText(value);
    // The value serves as a lookup into the table named by the column, and the text found there is
    // printed in its place.
    if (!blank(c.masttabname))
        text = svc::getFieldWhere(c.mastfldname.trimmed(), text, c.masttabname, c.masteretcoll);
    const QString font = blank(c.repfontname) ? QString() : c.repfontname;
    page.label(cellIndex).fontName = font;
    // Without wrapping only the first line of the text is taken.
    const int lines = R.def.WRAPREPORT ? common::countLines(text) : 1;
    cellextralines = 0;
    const double extendWidth = double(R.wdthmul) * c.extendbeyondlimit;
    for (int k = 1; k <= lines; ++k) {
        QString piece = common::getLine(text, k);
        piece = grouped ? piece.trimmed() : rtrim(piece);
        // In ungrouped rows the lines after the first may be wider than the column: with Length 20
        // and extendbeyondlimit 35 they are split at 35.
        int w = c.Length;
        if (!grouped && k > 1 && c.Length < c.extendbeyondlimit)
            w = c.extendbeyondlimit;
        bool bold = false;
        // Either code makes the whole line bold. Both are taken out before the length is measured,
        // so they cannot cause a split.
        for (const QString* code : {&gPrnSB, &gPrnEB})
            if (!code->isEmpty() && piece.contains(*code, Qt::CaseInsensitive)) {
                piece.remove(*code, Qt::CaseInsensitive);
                bold = true;
            }
        if (!R.def.WRAPREPORT)
            piece = common::padL(piece, w);
        // A blank line gets no label and adds nothing to the height of the row.
        if (blank(piece))
            continue;
        QStringList parts;
        if (piece.size() > w && w > 0) {
            const int n = common::countWrappedLines(int(piece.size()), w, piece, false);
            for (int i = 1; i <= n; ++i)
                parts << common::getWrappedLine(piece, i, w, false);
        } else {
            parts << piece;
        }
        // Hangs a label below the last one, so last has to be updated with each call. The -1
        // leaves the alignment at the label's default.
        auto addLabel = [&](const QString& part) {
            last = page.createnewlabel(last, double(R.htmultfactor), bold, -1, false,
                                       !grouped && c.Length < c.extendbeyondlimit ? extendWidth : 0);
            PageLabel& l = page.label(last);
            l.caption = part;
            l.fontName = font;
            if (R.style.verticalLines)
                page.createnewline(l.left + l.width + 100, l.top, l.height);
            rowbottom = std::max(rowbottom, l.bottom());
        };
        PageLabel& cell = page.label(cellIndex);
        if (cell.caption.isEmpty()) {
            cell.caption = parts.front();
            cell.bold = bold;
            for (int i = 1; i < parts.size(); ++i)
                addLabel(parts[i]);
            cellextralines = parts.size();
        } else {
            for (const QString& part : parts)
                addLabel(part);
            cellextralines += parts.size();
        }
    }
    lastbottom = page.label(last).bottom() + double(R.htmultfactor);
    // The first line stands in the row itself. A text of two lines, the first of which splits in
    // two, counts 3 and leaves 2 extra.
    if (cellextralines > 0)
        cellextralines -= 1;
    if (R.def.extralinespace)
        cellextralines += 1;
    // The tallest cell decides; a shorter one after it must not make the row lower.
    if (std::lround(cellextralines) >= rowextralines)
        rowextralines = int(std::lround(cellextralines));
}

// subtot runs for the main group, SUBTOT1 for the subgroup and gtot for the report, and they are
// cleared at different times. The counts go up for each row, whatever its value.
void PageLayout::addTotals(const prnclass& c, const QVariant& value, double colLeft, double colWidth, bool grouped)
{
    if (!c.isTotalled())
        return;
    reports::labelTot& t = R.labelcoll.item(c.varname);
    const double amount = common::toDouble(value);
    t.cntGtot += 1;
    t.cntSUBTOT += 1;
    t.subtot += amount;
    t.gtot += amount;
    if (grouped) {
        t.cntsubtot1 += 1;
        t.SUBTOT1 += amount;
    }
    // The place of the column is stored with its totals and goes to the next page with them, so a
    // page without rows can still set a total under the right column.
    t.lbleft = std::lround(colLeft);
    t.lbwidth = std::lround(colWidth);
}

// Takes its place from what addTotals stored for the column, and sets lastbottom for the rule
// drawn after it.
int PageLayout::totalLabel(const prnclass& c, double top, double value, const QString& prefix)
{
    const reports::labelTot& t = R.labelcoll.item(c.varname);
    PageLabel& l = page.newLabel(lblindex);
    l.visible = true;
    l.left = double(t.lbleft);
    l.width = double(t.lbwidth);
    l.top = top;
    l.height = double(R.htmultfactor);
    l.bold = true;
    l.alignment = AlignRight;
    l.caption = prefix + amount(c, value);
    lastbottom = l.bottom();
    return lblindex++;
}

// Leaves lastbottom alone, so a rule drawn after a caption and its total follows the figure.
int PageLayout::captionLabel(double top, double width, const QString& text)
{
    PageLabel& l = page.newLabel(lblindex);
    l.visible = true;
    l.left = R.repleft;
    l.top = top;
    l.width = width;
    l.height = double(R.htmultfactor);
    l.bold = true;
    l.caption = text;
    return lblindex++;
}

// curline does not move inside the loop, so the subtotals of the various columns stand on one line
// and the caller has to move on.
void PageLayout::subGroupFooter(double captionWidth)
{
    double y = 0;
    for (const ColumnPtr& cp : R.Coll) {
        const prnclass& c = *cp;
        if (c.subtotal != QLatin1String("Y"))
            continue;
        reports::labelTot& t = R.labelcoll.item(c.varname);
        y = (curline + cellextralines) * 250 + R.reptop;
        ruleUnder(y + 10);
        captionLabel(y, captionWidth, QStringLiteral("Sub Total (") + QString::number(t.cntsubtot1) + QLatin1Char(')'));
        totalLabel(c, y, t.SUBTOT1);
        // Cleared once printed, so that the next subgroup begins at zero while the main and grand
        // totals run on.
        t.SUBTOT1 = 0;
        t.cntsubtot1 = 0;
        ruleUnder(lastbottom + 10);
    }
    if (R.style.highlight)
        page.createShapeControl(R.repleft, (curline + cellextralines) * 250 + R.reptop, lastBandRight - lastBandLeft,
                                double(R.htmultfactor));
}

// Closes the old group while the current record is already the first of the new one. Going from
// group A, subgroup 1 to A, 2 prints only "Sub Total"; going from A, 2 to B, 1 prints "Sub Total"
// and then "Total".
void PageLayout::footerPass()
{
    db::Recordset& r = rs();
    mainhdrdue = true;
    if (issumonly)
        curline += 1;
    // This is zero here: the record loop has already moved past the extra lines of the last row
    // and cleared the count before the call.
    cellextralines = rowextralines;
    if (!blank(R.def.group)) {
        mainhdrdue = false;
        // Taking over the new key lets the next pass treat the record as part of the current
        // group; dbfld is renewed below for the same reason.
        st.tmpgrp = key(r.value(R.def.group.trimmed()));
        subGroupFooter(2000);
        curline += 1;
    }
    if (issumonly)
        curline += 1;
    hdrpending = true;
    const QString newMain = key(r.value(mainField()));
    if (blank(R.def.group) || newMain != st.dbfld) {
        mainhdrdue = true;
        bool first = true;
        for (const ColumnPtr& cp : R.Coll) {
            const prnclass& c = *cp;
            if (c.subtotal != QLatin1String("Y"))
                continue;
            // One step for the whole line of totals, and none when no column has a subtotal.
            if (first)
                curline += 1;
            first = false;
            reports::labelTot& t = R.labelcoll.item(c.varname);
            const double y = (curline + cellextralines) * 250 + R.reptop;
            ruleUnder(y + 10);
            captionLabel(y, 2000, QStringLiteral("Total (") + QString::number(t.cntSUBTOT) + QLatin1Char(')'));
            totalLabel(c, y, t.subtot);
            t.subtot = 0;
            t.cntSUBTOT = 0;
            ruleUnder(lastbottom + 10);
        }
        if (issumonly)
            curline += 1;
        st.dbfld = newMain;
        if (R.def.extraspaceingrp)
            curline += 4;
    }
}

// Prints the closing totals once. The flag set at the end goes with st to the next page, which
// then holds only the remaining footer lines.
void PageLayout::endOfData()
{
    if (!st.isPAgeBreakfromFooter) {
        // Unlike in footerPass, this is still the count of the last row, since the loop ended
        // right after it.
        cellextralines = rowextralines;
        curline += 1;
        ruleUnder((curline + cellextralines) * 250 + R.reptop - 10);
        const double step = double(R.htmultfactor) / 250 * cellextralines + 0.04;
        if (!blank(R.def.group)) {
            subGroupFooter(3000);
            curline += step + 1;
        }
        if (!mainField().isEmpty()) {
            for (const ColumnPtr& cp : R.Coll) {
                const prnclass& c = *cp;
                if (c.subtotal != QLatin1String("Y"))
                    continue;
                reports::labelTot& t = R.labelcoll.item(c.varname);
                const double y = (curline + cellextralines) * 250 + R.reptop;
                captionLabel(y, 3000, QStringLiteral("Total (") + QString::number(t.cntSUBTOT) + QLatin1Char(')'));
                totalLabel(c, y, t.subtot);
                t.subtot = 0;
                t.cntSUBTOT = 0;
            }
        }
        curline += step + 2;
        if (R.def.showgt) {
            // Goes by isTotalled, while the group totals above need subtotal to be "Y", so more
            // columns may appear here.
            for (const ColumnPtr& cp : R.Coll) {
                const prnclass& c = *cp;
                if (!c.isTotalled())
                    continue;
                reports::labelTot& t = R.labelcoll.item(c.varname);
                const double y = lineTop(curline);
                captionLabel(y, 3000,
                             QStringLiteral("Grand Total (")
                                 + svc::formatAmount(t.cntGtot, 1, false, true, 0, false, -1, false, false)
                                 + QStringLiteral("): ->"));
                totalLabel(c, y, t.gtot, QStringLiteral(" "));
                t.subtot = 0;
                t.cntSUBTOT = 0;
            }
            if (R.style.highlight)
                page.createShapeControl(R.repleft, lineTop(curline), lastBandRight - lastBandLeft,
                                        double(R.htmultfactor));
        }
        ruleUnder(lastbottom + 50);
    }
    st.isPAgeBreakfromFooter = true;
    curline += 1.25;
}

PageEnd PageLayout::footers()
{
    const int from = st.intLastFooterPrinted > 0 ? st.intLastFooterPrinted + 1 : 1;
    for (int i = from; i <= R.collRepFooterCollection.size(); ++i) {
        // Set before the result is known, because printReportFooter first places the line and then
        // tells whether there is room for more. On false this line is done and must not be printed
        // again.
        st.intLastFooterPrinted = i;
        if (!printReportFooter(R.collRepFooterCollection.at(i - 1)))
            return PageEnd::FooterFull;
    }
    QString closing;
    if (!blank(R.def.reportID))
        closing = QStringLiteral("Report ID ") + R.def.reportID + common::spaces(5);
    if (svc::isYes(svc::tuningValue(QStringLiteral("syreprundat"), QStringLiteral("N"))) && !R.def.hideRundate)
        closing += QStringLiteral(" Run Date : ")
                   + QLocale::c().toString(svc::serverNow(), common::dateFormatForWidth(true, 11))
                   + QStringLiteral(" Printed by ") + gUserName;
    if (!blank(R.def.countnum)) {
        // The result is not used, so this line and the closing line stay on this page even when it
        // is full.
        printReportFooter(QStringLiteral("Total No. Of Patient ") + R.def.countnum);
        curline += 1.25;
    }
    if (!blank(closing))
        printReportFooter(closing);
    return PageEnd::Complete;
}

// A blank line takes no room and reports success. Otherwise the line is placed first, and the
// limit used for the rows decides whether another may follow.
bool PageLayout::printReportFooter(const QString& line)
{
    if (blank(line))
        return true;
    curline += 1;
    lblindex += 1;
    loadHEADlabelt(lblindex, double(std::lround(repwidth)), 250, R.repleft, double(std::lround(lineTop(curline))), line);
    return !((curline + 6) * 250 + R.reptop + 700 > height());
}

// Without setdynamicprin the line becomes one centred label. With it, the template is evaluated
// and the result is cut at the printer codes into labels set side by side, each plain or bold.
// Either way lblindex ends on a free number.
void PageLayout::loadHEADlabelt(int icnt, double width, double h, double left, double top, QString caption)
{
    QString working;
    // Ampersands are doubled in the working text, and shownCaption turns them back when the page
    // is painted.
    for (const QChar ch : caption)
        working += ch == QLatin1Char('&') ? QStringLiteral("&&") : QString(ch);
    // A line holding just "@#" is emptied but still placed, so it leaves a gap of one line.
    if (caption.trimmed() == QLatin1String("@#")) {
        working.clear();
        caption.clear();
    }
    working = common::removeLineBreaks(working);
    if (!R.def.setdynamicprin) {
        // Shown as typed; a template function that cannot be called is still reported.
        if (working.contains(QLatin1Char('{')))
            evalTemplate(working, nullptr);
        page.loadlabelt(icnt, width, h, left, top, caption, AlignCentre, true);
        lblindex = icnt + 1;
        return;
    }
    working = evalTemplate(working, nullptr);
    lblindex = icnt + 1;
    QString piece;
    double nextLeft = left;
    bool first = true;
    bool lastBold = false;
    // The width of a piece follows from its length: 12 characters with wdthmul 100 put the next
    // piece 1200 units further right.
    auto emitPiece = [&](bool bold) {
        page.loadnewlabel(lblindex, piece, h, top, first ? left : nextLeft, bold, double(R.wdthmul));
        const PageLabel& l = page.label(lblindex);
        nextLeft = double(std::lround(l.left + l.width));
        first = false;
        ++lblindex;
    };
    for (int i = 0; i < working.size();) {
        int skip = 0;
        // This describes the text before the code, as an end code closes a bold run. For AB, start
        // code, CD, end code, EF the pieces come out plain, bold, plain.
        bool boldBefore = false;
        // Codes that are not set are passed over. An empty one would match at every place and hide
        // the codes tested after it.
        if (!gPrnSB.isEmpty() && working.mid(i, gPrnSB.size()) == gPrnSB) {
            skip = int(gPrnSB.size());
        } else if (!gPrnEnlarge.isEmpty() && working.mid(i, 1) == gPrnEnlarge) {
            skip = 1;
        } else if (!gPrnDC4.isEmpty() && working.mid(i, 1) == gPrnDC4) {
            skip = 1;
            boldBefore = true;
        } else if (!gPrnEB.isEmpty() && working.mid(i, gPrnEB.size()) == gPrnEB) {
            skip = int(gPrnEB.size());
            boldBefore = true;
        }
        if (skip == 0) {
            piece += working.at(i);
            ++i;
            continue;
        }
        if (!piece.isEmpty())
            emitPiece(boldBefore);
        lastBold = boldBefore;
        piece.clear();
        i += skip;
    }
    ++lblindex;
    // Places what is left after the last code, even if that is empty, so a heading line makes at
    // least one label.
    emitPiece(lastBold && piece.isEmpty());
    ++lblindex;
}

}  // namespace graphic
