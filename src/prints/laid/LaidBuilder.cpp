/*
 * Builds the report document of a bill, issue or receipt, indent or job-work paper from a stored
 * layout row, the document's header and its lines. One Builder serves one print, and its run()
 * calls the steps in a fixed order because they pass positions to each other through members. The
 * header block fixes where the column headings start, the headings fix the right edge of the
 * table, the line fields fix where the totals stand, and the closing block continues at the height
 * the totals reached. An optional last step lays the finished document out once and moves the
 * totals to the foot of the last page. The caller gets the document and the layout back in a
 * BuildOutcome.
 */
#include "prints/laid/LaidBuilder.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/rtf/Rtf.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "posting/billbase.h"

#include <QFileInfo>
#include <algorithm>
#include <QImage>
#include <QTextDocument>

namespace laidprints {

using reportdoc::Align;
using reportdoc::Area;
using reportdoc::ReportObject;
using reportdoc::Section;

namespace {

const QColor kRuleColour(2, 0, 0);
const QColor kShade(200, 200, 200);
const QColor kWordsRule(200, 0, 0);

// Used mainly as the test for an empty rich text: markup without visible characters comes out
// blank, so no object is placed for it.
QString plainOf(const QString& richText)
{
    return rtf::toPlainText(richText).trimmed();
}

// Goes through a QTextDocument, which reads the stored rich text and writes the HTML that
// addRichText is given here.
QString htmlOf(const QString& richText)
{
    QTextDocument d;
    rtf::read(richText, d);
    return d.toHtml();
}

QString dateText(const QDateTime& d)
{
    // An invalid date is handed on as a Null value, not as a date.
    return common::formatDateOrBlank(d.isValid() ? QVariant(d) : QVariant(), QStringLiteral("dd/MMM/yyyy"));
}

// For one run() only: the run adds sections to doc, shifts captionLeft and finally moves doc out,
// so a second run would start from leftovers.
class Builder {
public:
    Builder(PrintKind kind, const QString& billNo, const QString& tc) : kind(kind), billNo(billNo), tc(tc) {}

    BuildOutcome run()
    {
        BuildOutcome out;
        const QString code = layoutCodeFor(kind, tc);
        layout = readLayout(code, kind);
        out.layout = layout;
        // Moves the "Total" caption from 6500 to 6000 to make room for the quantity total. It has
        // to happen before totals(), since captions and the width left for the remark are both
        // measured from captionLeft.
        if (layout.showqtytot != 0)
            captionLeft -= 500;
        header = kind == PrintKind::Indent ? readIndent(billNo, tc) : readStoreBill(billNo, tc);
        // An unknown document returns the layout and a document without sections; built is not set
        // on this path, so callers can tell it from a finished print.
        if (!header.found) {
            out.doc = std::move(doc);
            return out;
        }
        // Only a bill's header block prints this name, so the other kinds skip the query.
        if (kind == PrintKind::Bill)
            partyName = common::toText(gDbConnection->scalar(QStringLiteral("select name from client where code = ?"),
                                                             {header.acode}))
                            .trimmed()
                            .toUpper();
        // The placeholder is replaced in the stored text before that is converted to HTML, so it
        // must stand there in one piece, with no markup inside it.
        repFoot = QString(layout.cryrepfoot).replace(QStringLiteral("[XUSER]"), header.userName);
        doc.setData(kind == PrintKind::Indent ? readIndentLines(billNo, tc, header)
                                              : readStoreLines(billNo, tc, layout.reptype == QLatin1String("S")));
        // frame() must come first, because it creates the sections all later steps write into.
        frame();
        headerBlock();
        // Widths and visibility have to be settled before headings() and lineFields(), which both
        // walk the same columns and must agree on their places.
        fields = settleWidths(layout, kind);
        headings();
        lineFields();
        totals();
        closing();
        // Has to be last: it measures a complete layout, so anything added afterwards would not be
        // counted.
        if (layout.showTotal == 1)
            totalsToPageBottom();
        out.built = true;
        out.doc = std::move(doc);
        return out;
    }

private:
    PrintKind kind;
    QString billNo, tc;
    LayoutRow layout;
    DocHeader header;
    QString partyName, repFoot;
    reportdoc::ReportDocument doc;
    std::array<ColumnField, int(Col::Count)> fields{};
    // These pointers lead into doc and stay in use while closing() adds further sections, so
    // adding a section must not move the earlier ones. They are of no use once doc has been moved
    // into the outcome.
    Section* ph = nullptr;
    Section* detail = nullptr;
    Section* rf = nullptr;
    // Three sections come from frame() and a fourth from closing(); totalsToPageBottom() adds up
    // their heights.
    std::vector<Section*> pf;
    // Left edge of the captions in the totals block, lowered by run() when a quantity total is
    // printed.
    int captionLeft = 6500;
    int headTop = 0;       // H: top of the header block
    int shadedTop = 0;     // G: the header row whose right half is shaded
    int bandTop = 0;       // T: top of the heading band
    int right = 0;         // R: the table's right edge
    // Set by lineFields() and read by the totals, so that the amounts stand under their column.
    int amountLeft = 0;
    bool amountPlaced = false;
    // Top of the next free row. The header block counts it within the page header; totals() starts
    // it again at 20 within the report foot, and closing() carries on from there.
    int running = 0;
    // Top of the amount in words, kept because the outer frame ends there when the totals are not
    // moved to the page foot.
    int wordsTop = 0;

    static reportdoc::FontSpec font(bool bold = false, double size = 10, bool underline = false)
    {
        reportdoc::FontSpec f;
        f.name = QStringLiteral("arial");
        f.size = size;
        f.bold = bold;
        f.underline = underline;
        return f;
    }

    ReportObject& text(Section& s, const QString& t, int left, int top, int width, bool bold = false,
                       Align align = Align::Left, int height = 260)
    {
        ReportObject& o = s.addText(t, left, top, width, height);
        o.font = font(bold);
        o.align = align;
        return o;
    }

    ReportObject& line(Section& s, int left, int top, int r, int bottom, const QColor& colour = Qt::black)
    {
        ReportObject& o = s.addLine(left, top, r, bottom);
        o.color = colour;
        return o;
    }

    ReportObject& shadeBox(Section& s, int left, int top, int r, int bottom)
    {
        // Callers give the right and bottom edges as for a line, while addBox takes width and
        // height: from 20 to 11200 the width is 11180.
        ReportObject& o = s.addBox(left, top, r - left, bottom - top);
        o.color = kShade;
        return o;
    }

    bool isSale() const
    {
        return kind == PrintKind::Bill && (tc == QLatin1String("SA") || tc == QLatin1String("CS") || tc == QLatin1String("SR"));
    }

    // ------------------------------------------------------------ frame
    void frame()
    {
        // Report files of another designer cannot be read here: every print
        // is built on a blank report, so the closing block is the report foot.
        doc.title = layout.invoiceAs.trimmed().isEmpty() ? billNo : layout.invoiceAs.trimmed() + QLatin1Char(' ') + billNo;
        // The margins are also part of the sum in totalsToPageBottom(), which takes the bottom
        // margin off the page height.
        doc.marginTop = layout.tmargin;
        doc.marginLeft = layout.lmargin;
        doc.marginBottom = layout.bottommargin;
        doc.addSection(Area::ReportHeader, 0, 0);
        ph = &doc.addSection(Area::PageHeader, 0, 0);
        detail = &doc.addSection(Area::Detail, 0, 0);
        // Only the third of these receives content, in closing().
        for (int i = 0; i < 3; ++i)
            pf.push_back(&doc.addSection(Area::PageFooter, 0, 0));
        rf = &doc.addSection(Area::ReportFooter, 0, 0);

        // The head needs both visible text and a positive height. The height counts even without
        // text, since headerBlock() starts below it in either case.
        if (!plainOf(layout.cryhead).isEmpty() && layout.headHT > 0) {
            ReportObject& head = ph->addRichText(htmlOf(layout.cryhead), 70, 50, 11000, layout.headHT);
            head.font = font();
            head.name = QStringLiteral("head");
        }
        if (!layout.picfile.trimmed().isEmpty()) {
            const QString path = sys::besideProgram(layout.picfile.trimmed());
            QImage logo;
            // A logo file that is missing or cannot be read is left out without a message, and the
            // print goes on.
            if (QFileInfo::exists(path) && logo.load(path))
                ph->addPicture(logo, layout.logoLeft, layout.logoTop, layout.logoWd, layout.logoHt);
        }
    }

    // ------------------------------------------------------------ header block
    struct Cell {
        QString text;
        int left, width;
        bool bold;
        // Last and defaulted, so most rows can leave it out; the order numbers of a purchase set
        // it.
        bool grow = false;
    };

    void headerBlock()
    {
        // The rows are collected first and placed afterwards, 290 apart. With a head height of
        // 1000 the block starts at 1050, and four rows put the heading band at 1050 + 4 * 290 =
        // 2210.
        headTop = layout.headHT + 50;
        std::vector<std::vector<Cell>> rows;
        auto captionRow = [](const QString& caption, const QString& value) {
            return std::vector<Cell>{{caption, 70, 1500, true}, {value, 1570, 4500, true}};
        };
        const QString first = layout.invoiceAs;
        switch (kind) {
        case PrintKind::Bill:
            if (isSale()) {
                // A sale is dated and named as a sale: no goods-receipt rows.
                rows.push_back({{first, 70, 1500, true}, {billNo, 1570, 1300, true}, {QStringLiteral("Date"), 6070, 1500, true},
                                {dateText(header.storeDate), 8070, 1300, false}});
                rows.push_back(captionRow(QStringLiteral("Name"), partyName));
                shadedTop = headTop;
            } else {
                // A goods receipt carries its own date, then the number and date of the party's
                // bill, then those of the gate entry, with the dates in the right half.
                rows.push_back({{first, 70, 1500, true}, {billNo, 1570, 1300, true}, {QStringLiteral("GRN Date"), 6070, 1500, true},
                                {dateText(header.storeDate), 8070, 1300, false}});
                rows.push_back(captionRow(QStringLiteral("Name"), partyName));
                rows.push_back({{QStringLiteral("Bill No"), 70, 1500, true}, {header.pbillno, 1570, 1200, true},
                                {QStringLiteral("Bill Date"), 6070, 2000, true}, {dateText(header.bdate), 8070, 1300, false}});
                rows.push_back({{QStringLiteral("Gate Entry No"), 70, 1500, true}, {header.gateno, 1570, 1200, true},
                                {QStringLiteral("Gate Entry Date"), 6070, 1500, true},
                                {dateText(header.gentrydt), 8070, 1300, false}});
                // 870 is three rows of 290, so the shaded half row falls on the gate entry date. A
                // row added or removed above it needs this offset changed too.
                shadedTop = headTop + 870;
                if (tc == QLatin1String("PU")) {
                    // Receives the number of commas in the list, so any value above 0 means at
                    // least two orders and selects the plural caption.
                    int more = 0;
                    const QString orders = orderNumbers(more);
                    if (!orders.trimmed().isEmpty())
                        rows.push_back({{more > 0 ? QStringLiteral("PO Nos.") : QStringLiteral("PO No."), 70, 1500, true},
                                        {orders, 1570, 7500, true, true}});
                }
            }
            break;
        case PrintKind::IssueReceipt:
            rows.push_back({{first, 70, 1500, true}, {billNo, 1570, 1200, true}, {QStringLiteral("Date"), 6070, 1500, true},
                            {dateText(header.storeDate), 8070, 1300, false}});
            if (!header.acode.trimmed().isEmpty())
                rows.push_back(captionRow(QStringLiteral("Department"),
                                          common::getFieldByCode(header.acode, QStringLiteral("department"))));
            // The header field that holds the party's bill number on a goods receipt prints here
            // as the person who indented.
            if (!header.pbillno.trimmed().isEmpty())
                rows.push_back(captionRow(QStringLiteral("Indented By"), header.pbillno));
            shadedTop = headTop;
            break;
        case PrintKind::Indent: {
            rows.push_back({{first, 70, 1500, true}, {billNo, 1570, 1200, true}, {QStringLiteral("Date"), 6070, 1500, true},
                            {dateText(header.bdate), 8070, 1300, false}});
            // The code of the layout, not tc, decides where a name is looked up: ID takes the
            // department, IR takes the store and can add the sending store as well.
            const QString code = layout.code;
            if (!header.indTo.trimmed().isEmpty() && code == QLatin1String("ID"))
                rows.push_back(captionRow(QStringLiteral("Name"), common::getFieldByCode(header.indTo, QStringLiteral("department"))));
            if (!header.indTo.trimmed().isEmpty() && code == QLatin1String("IR"))
                rows.push_back(captionRow(QStringLiteral("Name"), common::getFieldByCode(header.indTo, QStringLiteral("VqStore"))));
            if (!header.gcode.trimmed().isEmpty() && code == QLatin1String("IR"))
                rows.push_back(captionRow(QStringLiteral("From Store"), common::getFieldByCode(header.gcode, QStringLiteral("VqStore"))));
            if (!header.indBy.trimmed().isEmpty())
                rows.push_back(captionRow(QStringLiteral("Indented By"), header.indBy));
            // The number follows the name in brackets, so the row still identifies the patient
            // when the name lookup finds nothing.
            if (!header.patno.trimmed().isEmpty())
                rows.push_back(captionRow(QStringLiteral("Patient Name"),
                                          patientName(header.patno) + QStringLiteral(" (") + header.patno.trimmed() +
                                              QStringLiteral(") ")));
            shadedTop = headTop;
            break;
        }
        case PrintKind::JobWork: {
            rows.push_back({{first, 70, 1500, true}, {billNo, 1570, 1200, true}, {QStringLiteral("Date"), 6070, 1500, true},
                            {dateText(header.storeDate), 8070, 1300, false}});
            QString name = header.name;
            // A name stored with the document goes before the name of the store that acode stands
            // for.
            if (name.trimmed().isEmpty())
                name = common::getFieldByCode(header.acode, QStringLiteral("VqStore"));
            rows.push_back(captionRow(QStringLiteral("Name"), name));
            if (tc == QLatin1String("RS") && !header.issueNo.trimmed().isEmpty())
                rows.push_back(captionRow(QStringLiteral("Issue No"), header.issueNo));
            // A receipt from factory keeps there the issues it closes.
            if (!header.pbillno.trimmed().isEmpty())
                rows.push_back(captionRow(tc == QLatin1String("FR") ? QStringLiteral("Issue No") : QStringLiteral("Indented By"),
                                          header.pbillno));
            shadedTop = headTop;
            break;
        }
        }
        running = headTop;
        // Tops are fixed here, before any text has been measured, so a growing cell does not shift
        // later rows. The one cell that grows is in the last row.
        for (const auto& row : rows) {
            for (const Cell& c : row)
                text(*ph, c.text, c.left, running, c.width, c.bold).canGrow = c.grow;
            running += 290;
        }
        // The heading band starts where the next row would have been; headings() takes all its
        // heights from this.
        bandTop = running;
    }

    // The distinct order numbers of a purchase's lines, joined by ",".
    QString orderNumbers(int& more) const
    {
        QString list;
        more = 0;
        // Sorted the way the lines are grouped: by serial number alone for report type S,
        // otherwise by item group first.
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select orderno from storebilltr where billno = ? and tc = ? order by ") +
                (layout.reptype == QLatin1String("S") ? QStringLiteral("sno") : QStringLiteral("igrp, sno")),
            db::CursorType::Static, db::LockType::ReadOnly, {billNo, tc});
        for (; !rs.eof(); rs.moveNext()) {
            const QString no = common::toText(rs.value(0)).trimmed();
            // Lines without an order number add nothing, so a purchase made without orders gives
            // an empty list and prints no order row.
            if (no.isEmpty() || list.contains(no, Qt::CaseInsensitive))
                continue;
            if (!list.trimmed().isEmpty()) {
                list += QLatin1Char(',');
                // Counted along with the comma, so the first order leaves it at 0.
                ++more;
            }
            list += no;
        }
        return list;
    }

    QString patientName(const QString& patno) const
    {
        return common::toText(gDbConnection->scalar(
            QStringLiteral("select patient.name from bills inner join patient on bills.pcode = patient.code "
                           "where bills.typ = 'I' and bills.patno = ?"),
            {patno}));
    }

    // ------------------------------------------------------------ headings
    QString headingOf(Col c) const
    {
        // Most captions come from the layout, so each user site can word them; the rest are fixed.
        // There is no default branch, which lets the compiler warn when a new column lacks a
        // heading.
        switch (c) {
        case Col::Group: return layout.groupas;
        case Col::Sno: return QStringLiteral("SNo");
        case Col::Icode: return layout.showcodeas;
        case Col::Unit: return layout.showunitas;
        case Col::Disc: return QStringLiteral("Disc %");
        case Col::Mrp: return QStringLiteral("MRP");
        case Col::Tax: return layout.taxpas;
        case Col::Balance: return QStringLiteral("Balance");
        case Col::LastIndent: return layout.lastindentdate;
        case Col::Batch: return layout.batchas;
        case Col::Expiry: return layout.expiryas;
        case Col::Rate: return layout.showrateas;
        case Col::Qty: return layout.showqtyas;
        case Col::Amount: return QStringLiteral("Amount");
        case Col::Desc: return layout.showdescas;
        case Col::Count: break;
        }
        return {};
    }

    static bool rightAligned(Col c)
    {
        return c == Col::Sno || c == Col::Disc || c == Col::Mrp || c == Col::Tax || c == Col::Rate || c == Col::Qty ||
               c == Col::Amount;
    }

    void headings()
    {
        const QStringList list = columnList(layout.code);
        // Without vertical rules the table has a fixed right edge. With them it starts at 0 and is
        // moved out by each visible column, so the last one decides.
        right = layout.vline == 0 ? 11200 : 0;
        int x = 60;
        const int top = bandTop + 20;
        for (const QString& code : list) {
            // Codes that stand for no column of this kind, and hidden columns, take no space.
            // lineFields() skips the same ones, which keeps headings and values in step.
            const std::optional<Col> c = columnOfCode(code, kind);
            if (!c || !fields[int(*c)].visible)
                continue;
            const ColumnField& f = fields[int(*c)];
            text(*ph, headingOf(*c), x, top, f.length, false, rightAligned(*c) ? Align::Right : Align::Left);
            // A column at 60 with length 1000 ends at 1100. The next heading starts at 1140 when a
            // rule is drawn between them, or at 1100 without one.
            const int l = x + f.length + 40;
            if (layout.vline == 1) {
                // The rule starts in the page header and ends at the top of the report foot, so it
                // runs past all the lines between. Because it ends in the report foot,
                // totalsToPageBottom() lengthens it when the totals move down.
                ReportObject& v = ph->addSpanningLine(l, top, l, Area::ReportFooter, 0, 0);
                v.color = kRuleColour;
                right = l + columnSpec(*c).edgeOffset;
                x = *c == Col::Amount ? l : l + 40;
            } else {
                x = l;
            }
        }
        if (layout.shadeeff == 1)
            shadeBox(*ph, 20, bandTop + 10, right, bandTop + 310);
        // The horizontal rules can only be drawn after the loop, when the right edge is known.
        line(*ph, 20, headTop, right, headTop);
        // Wide enough for "Page 10 of 12"; it ends at the table's right edge.
        ReportObject& page = ph->addSpecial(reportdoc::Special::PageNofM, right - 2000, headTop - 260, 2000, 260);
        page.name = QStringLiteral("PageHeaderValue");
        page.align = Align::Right;
        page.font = font();
        // The object stays in the document and is only suppressed, so it can still be found by its
        // name.
        page.suppress = layout.hidepageno != 0;
        ReportObject& total = ph->addSpecial(reportdoc::Special::TotalPages, right - 2000, headTop - 260, 2000, 260);
        total.name = QStringLiteral("PageTotalValue");
        total.suppress = true;
        // Divides the header block between the cells on the left and those that start at 6070.
        line(*ph, 6050, headTop, 6050, bandTop);
        line(*ph, 20, bandTop, right, bandTop);
        line(*ph, 20, bandTop + 300, right, bandTop + 300);
        // Shades the right half of the row headerBlock() chose; the rule 250 below its top
        // underlines it whether or not shading is on.
        if (layout.shadeeff == 1)
            shadeBox(*ph, 6070, shadedTop, right, shadedTop + 260);
        line(*ph, 6070, shadedTop + 250, right, shadedTop + 250);
    }

    // ------------------------------------------------------------ line fields
    QString fieldOf(Col c) const
    {
        // These names must match the fields of the line data that run() gives to the document.
        switch (c) {
        case Col::Sno: return QStringLiteral("sno");
        case Col::Batch: return QStringLiteral("batch");
        case Col::Expiry: return QStringLiteral("expirydate");
        case Col::Mrp: return QStringLiteral("mrp");
        case Col::Tax: return QStringLiteral("tax");
        // The layout chooses between the code of the item group and its name.
        case Col::Group: return layout.showgroupfmt == 0 ? QStringLiteral("igrp") : QStringLiteral("grpname");
        case Col::Icode: return QStringLiteral("icode");
        case Col::Desc: return QStringLiteral("desc");
        case Col::Qty: return QStringLiteral("qty");
        case Col::Unit: return QStringLiteral("unit");
        // The layout chooses between the rate as entered and the effective rate.
        case Col::Rate: return layout.showratefmt == 0 ? QStringLiteral("rate") : QStringLiteral("effrate");
        case Col::Disc: return QStringLiteral("disc");
        case Col::Amount: return QStringLiteral("amt");
        case Col::Balance: return QStringLiteral("balance");
        case Col::LastIndent: return QStringLiteral("LastIndentDate");
        case Col::Count: break;
        }
        return {};
    }

    void lineFields()
    {
        // Each value starts 10 to the right of its heading, which starts at 60. Both loops then
        // advance by the same amount, length + 80 with rules or length + 40 without, so a change
        // to one spacing must be made in both.
        int x = 70;
        for (const QString& code : columnList(layout.code)) {
            const std::optional<Col> c = columnOfCode(code, kind);
            if (!c || !fields[int(*c)].visible)
                continue;
            ColumnField& f = fields[int(*c)];
            // Noted here because the totals block has no column walk of its own.
            if (*c == Col::Amount) {
                amountLeft = x;
                amountPlaced = true;
            }
            ReportObject& o = detail->addField(fieldOf(*c), x, 40, f.length, 260);
            // A squeezed description is set in size 7 instead of 10, which fits more text in the
            // same width.
            o.font = font(false, *c == Col::Desc && layout.squeezedesc == 1 ? 7 : 10);
            // Numbers without a format of their own show two decimals.
            switch (*c) {
            // The quantity total uses the same number of decimals, so the sum lines up in form
            // with its column.
            case Col::Qty: o.decimals = layout.qtyDecimals; break;
            case Col::Rate: o.decimals = layout.rateDecimals; break;
            case Col::Mrp: case Col::Tax: case Col::Disc: case Col::Amount: case Col::Balance: o.decimals = 2; break;
            default: break;
            }
            if (*c == Col::Qty || *c == Col::Rate || *c == Col::Mrp || *c == Col::Tax || *c == Col::Disc ||
                *c == Col::Amount || *c == Col::Balance || *c == Col::Sno)
                o.align = Align::Right;
            // With wrapping on, a long description takes more lines and makes its row higher
            // instead of being held to one line.
            if (*c == Col::Desc)
                o.canGrow = layout.wrap != 0;
            // Replaces the left position for the quantity total, which starts 150 before the
            // column: a column at 8000 puts it at 7850. totals() reads it, so this loop must run
            // first.
            if (*c == Col::Qty)
                f.leftpos = x - 150;
            x += f.length + (layout.vline != 0 ? 80 : 40);
        }
    }

    // The totals and closing block stand at the bottom of the last page:
    // a first layout finds how far above the page foot they end, and the
    // report foot's objects, with the rules that run down to them, move
    // down by that much.
    void totalsToPageBottom()
    {
        const std::vector<reportdoc::Page> pages = doc.layout();
        if (pages.empty())
            return;
        // A top of -1 means that no report foot item has been found on the last page; in that case
        // nothing is moved.
        int top = -1, bottom = 0;
        for (const reportdoc::PlacedItem& it : pages.back().items) {
            if (it.section != QLatin1String("RF"))
                continue;
            top = top < 0 ? it.top : std::min(top, it.top);
            // A negative height is taken as 0, so the bottom cannot end up above the item's own
            // top.
            bottom = std::max(bottom, it.top + std::max(0, it.height));
        }
        if (top < 0)
            return;
        int footer = 0;
        for (const Section* s : pf)
            footer += s->height;
        // With a page height of 16000, a bottom margin of 500, page feet of 1000 and a block
        // ending at 9000, the shift is 5500. A block that already reaches the page foot gives 0 or
        // less and stays where it is.
        const int shift = doc.pageHeight - doc.marginBottom - footer - bottom;
        if (shift <= 0)
            return;
        for (ReportObject& o : rf->objects) {
            o.top += shift;
            // A line stores its lower end as a position of its own, so both ends must move or it
            // would be stretched. Other objects keep their height and need only a new top.
            if (o.kind == reportdoc::ObjectKind::Line)
                o.bottom += shift;
        }
        // The vertical rules belong to the page header but end in the report foot, so their lower
        // ends have to follow the totals. Rules that end in the page foot already reach far
        // enough.
        for (ReportObject& o : ph->objects)
            if (o.spansSections && o.endArea == Area::ReportFooter)
                o.endBottom += shift;
    }

    // ------------------------------------------------------------ totals
    ReportObject& caption(const QString& t, int width = 1800, Align align = Align::Left)
    {
        return text(*rf, t, captionLeft, running, width, true, align);
    }

    void amountText(double v)
    {
        // Prints on the current row without advancing it, so a caption and its amount share one
        // row and the caller moves on afterwards.
        text(*rf, common::formatAmount(v, 2, false, true, 0, false, true, -1), amountLeft, running,
             fields[int(Col::Amount)].length, true, Align::Right);
    }

    void totals()
    {
        line(*rf, 20, 0, right, 0);
        // From here on the heights count from the top of the report foot, no longer from the page
        // header.
        running = 20;
        const bool bill = kind == PrintKind::Bill;
        if (kind != PrintKind::Indent)
            remark();
        caption(QStringLiteral("Total"), 1800, bill ? Align::Left : Align::Right);
        const ColumnField& q = fields[int(Col::Qty)];
        // The quantity total needs a visible quantity column as well as the layout's wish for it,
        // because its place and width come from that column.
        if ((bill || kind == PrintKind::Indent) && q.visible && layout.showqtytot != 0) {
            ReportObject& s = rf->addSummary(QStringLiteral("QTY"), reportdoc::SummaryKind::Sum, -1, q.leftpos, running,
                                             q.length, 260);
            s.font = font(true);
            s.align = Align::Right;
            s.decimals = layout.qtyDecimals;
        }
        // A bill shows its gross total here and the net amount below the charges. The other kinds
        // have no charges block and print one figure.
        amountText(bill ? header.gtot : kind == PrintKind::Indent ? header.ramt : header.amt);
        if (bill) {
            // Tax and cartage are printed for any amount but 0, so a deduction shows too; the
            // other charges print only above 0.
            running += 280;
            const QString taxName = taxNameOf();
            const struct {
                QString caption;
                int width;
                double amount;
                bool show;
            } charges[] = {
                {QStringLiteral("Excise"), 1800, header.exduty, header.exduty > 0},
                {QStringLiteral("Cess"), 1800, header.educess, header.educess > 0},
                {taxName, 1800, header.staxamt, header.staxamt != 0},
                {QStringLiteral("Packing and forwarding"), 2500, header.packgood, header.packgood > 0},
                {QStringLiteral("Cartage"), 1800, header.cartage, header.cartage != 0},
                {QStringLiteral("Misc. Charges"), 1800, header.mischarge, header.mischarge > 0},
            };
            // Only printed charges use up a row. With tax 90 and cartage -20 as the only charges,
            // the rows stand at 300 and 580, and the net amount follows at 860.
            for (const auto& ch : charges) {
                if (!ch.show)
                    continue;
                caption(ch.caption, ch.width);
                amountText(ch.amount);
                running += 280;
            }
            line(*rf, 20, running, right, running, kRuleColour);
            caption(QStringLiteral("Net Amount"));
            amountText(header.ramt);
        }
        // The words begin 330 below the last amount row: at 350 for a print without charges, or at
        // 1190 in the example with two charges.
        running += 330;
        QString subUnit = QStringLiteral("Paise");
        bool indian = true;
        const QString words = common::amountInWords(header.ramt, subUnit, indian, false);
        // A long amount in words wraps within its width instead of being cut.
        text(*rf, QStringLiteral("Rupees ") + words + QStringLiteral(" only"), 70, running, 7300, true).canGrow = true;
        wordsTop = running;
        line(*rf, 20, running, right, running, kWordsRule);
        if (layout.shadeeff == 1)
            shadeBox(*rf, 20, running, right, running + 280);
        running += 280;
    }

    QString taxNameOf() const
    {
        return common::getFieldWhere(QStringLiteral("code"), header.taxhead, QStringLiteral("STAX"), QStringLiteral("name"));
    }

    void remark()
    {
        const QString f = header.form.trimmed();
        if (f.isEmpty())
            return;
        QString r;
        // A tax head with a rate of 0 means the form is given in place of that tax, so the remark
        // names it: tax "T" and form "C" print "T Against form C". In other cases the text is just
        // "Against form C".
        if (!header.taxhead.trimmed().isEmpty() && header.staxp == 0)
            r = taxNameOf() + QStringLiteral(" Against form ") + f;
        else
            r = QStringLiteral("Against form ") + f;
        ReportObject& o = text(*rf, r, 70, running, 7000);
        // The remark shares its row with the "Total" caption: a remark long
        // enough to run into the caption wraps before it instead.
        const int room = captionLeft - 70 - 40;
        // The room is 6390 with the caption at 6500 and 5890 with it at 6000. A remark that fits
        // keeps its width of 7000, since its text ends before the caption.
        if (reportdoc::ReportDocument::textWidth(r, o.font) > room) {
            o.width = room;
            o.canGrow = true;
        }
    }

    // ------------------------------------------------------------ closing
    void closing()
    {
        // Lower edge of the transport values; it stays 0 when no details are printed, and
        // clearTransport then changes nothing.
        int transportBottom = 0;
        if (kind != PrintKind::Indent && layout.showtransdet == 1 && layout.transtp == -1) {
            // With running at 1000 the captions stand at 1150 and the values from 1430 to 1690,
            // while running moves on by 560 to 1560. clearTransport makes up the missing 130
            // before the next text is placed.
            const int y = running + 150;
            int x = 40;
            bool grown = false;
            auto capt = [&](const QString& t, int left) { text(*rf, t, left, y, 1500).font.underline = true; };
            if (!header.girno.trimmed().isEmpty()) {
                capt(layout.lrpas, 40);
                text(*rf, header.girno, 40, y + 280, 1500);
                // Leaves the first place to the receipt number; without one, the transport columns
                // start at 40.
                x = 2000;
                running += 560;
                grown = true;
                transportBottom = y + 540;
            }
            // Either a transport name or a private mark brings out all three columns; a weight
            // alone does not.
            if (!header.transport.trimmed().isEmpty() || !header.pvtmark.trimmed().isEmpty()) {
                capt(layout.tpas, x);
                capt(layout.wtas, x + 2000);
                capt(QStringLiteral("P.Mark "), x + 4000);
                text(*rf, header.transport, x, y + 280, 1500);
                text(*rf, header.wt, x + 2000, y + 280, 1500);
                text(*rf, header.pvtmark, x + 4000, y + 280, 1500);
                // Both groups share the same two rows, so the space is added once only.
                if (!grown)
                    running += 560;
                transportBottom = y + 540;
            }
        }
        // Nothing that follows may start on the values' row of the details.
        auto clearTransport = [&] {
            // Only raises the position, so it can be called before each text without adding space
            // twice.
            if (running < transportBottom)
                running = transportBottom;
        };
        if (layout.showprvbal == 1) {
            // This space is taken before the balance is known, so it remains when no balance is
            // printed.
            running += 280;
            // The balance is asked for up to 23:59 of the bill's day, whatever time is stored with
            // the date.
            const QDateTime upTo(header.bdate.date(), QTime(23, 59));
            const QString account = kind == PrintKind::Indent ? header.indTo : header.acode;
            // Only a balance above 0 is printed as outstanding; zero and negative balances print
            // nothing.
            const double b = common::getLedgerBalance(account, upTo, true);
            if (b > 0) {
                clearTransport();
                text(*rf, QStringLiteral("Outstanding Balance: Rs. ") + common::formatAmount(b, 2, false, true, 0, false, true, -1),
                     40, running, 11000);
                running += 280;
            }
        }
        if (layout.narr == 1) {
            clearTransport();
            // The row is used up even when the description is blank.
            text(*rf, header.billdesc, 40, running, 11000).canGrow = true;
            running += 280;
        }
        bool commentPlaced = false;
        // The comment grows to a height known only at layout time, so running is not advanced past
        // it; commentPlaced tells the report foot below to allow for that.
        if (kind != PrintKind::Indent && layout.printbillcomm == 1 && !plainOf(header.billcomm).isEmpty()) {
            clearTransport();
            ReportObject& o = rf->addRichText(htmlOf(header.billcomm), 40, running, 11000, 200);
            o.canGrow = true;
            o.font = font();
            o.name = QStringLiteral("billcomm");
            commentPlaced = true;
        }
        if (!plainOf(repFoot).isEmpty()) {
            // A footer text with a height under 100 is not placed; the user is told while the
            // document is being built, and the rest of the print is still made.
            if (layout.repFootHT >= 100) {
                clearTransport();
                // Below a comment the report foot starts a section of its own,
                // so a long comment pushes it down instead of printing over it.
                Section& s = commentPlaced ? doc.addSection(Area::ReportFooter, 0, 0) : *rf;
                // In a section of its own the text starts at 0; otherwise it follows at the
                // current row of the shared report foot.
                ReportObject& o = s.addRichText(htmlOf(repFoot), 40, commentPlaced ? 0 : running, 11000, layout.repFootHT);
                o.font = font();
                o.name = QStringLiteral("repfoot");
            } else {
                ui::dialogs().msgBox(QStringLiteral("Please set the report Footer height to print report footer"));
            }
        }

        // Page foot.
        Section& foot = *pf[2];
        if (layout.hideborder == 0)
            line(foot, 20, 0, right, 0);
        // The text starts 40 below the border, which is why the section's height is the text
        // height plus 40.
        if (layout.footHT > 0) {
            ReportObject& o = foot.addRichText(htmlOf(layout.cryfoot), 0, 40, 11000, layout.footHT);
            o.font = font();
            o.name = QStringLiteral("foot");
        }
        // Set outright because both the frame below and totalsToPageBottom() read it; a layout
        // without foot text gives the section no height.
        foot.height = layout.footHT > 0 ? layout.footHT + 40 : 0;
        // Added to pf so that its height counts in totalsToPageBottom(). The foot reference stays
        // good when the vector grows, since the vector holds pointers and not the sections
        // themselves.
        pf.push_back(&doc.addSection(Area::PageFooter, 0, 0));
        if (layout.hideborder == 0) {
            const int h = layout.footHT > 0 ? layout.footHT : 0;
            line(foot, 20, h, right, h);
        }

        // The frame of the page, from the header block down to the page foot
        // or to the amount in words.
        if (layout.vline == 1) {
            // Draws the left and right edges. With the totals at the page bottom they run on to
            // the end of the third page foot section; otherwise they stop at the rule above the
            // amount in words.
            for (int x : {20, right}) {
                ReportObject& v = layout.showTotal == 1
                                      ? ph->addSpanningLine(x, headTop, x, Area::PageFooter, 0, foot.height)
                                      : ph->addSpanningLine(x, headTop, x, Area::ReportFooter, 0, wordsTop);
                v.color = kRuleColour;
            }
        }
    }
};

}  // namespace

// A new Builder for each call, so no positions or sections carry over from one print to the next.
BuildOutcome buildLaidPrint(PrintKind kind, const QString& billNo, const QString& tc)
{
    return Builder(kind, billNo, tc).run();
}

}  // namespace laidprints
