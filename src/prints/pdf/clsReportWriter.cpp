// The walk of a tabular report into PDF rows: page size, headings,
// captions, detail rows, footers and the closing line.
#include "prints/pdf/clsReportWriter.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/amounts.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"
#include "reports/RptSupport.h"

namespace pdf {

namespace {

// Widths of the layout: a page's layout area and the space between columns.
constexpr double kPortraitWidth = 20;
// Matches the width clsReportPdf::setPapersize gives page size 1. The page choice in
// generateReport compares the table's right edge with it, so the two must change together.
constexpr double kWideWidth = 27.5;
constexpr double kColumnGap = 0.5;
// Formatted amounts a column keeps for the rows that follow.
constexpr qsizetype kFormattedKept = 4096;

// An empty code leaves the text as it is.
void removeAll(QString& text, const QString& code)
{
    if (!code.isEmpty())
        text.remove(code);
}

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// A company line that holds no letter or digit (a new database's address
// line is ".") stands for nothing and prints no line.
bool placeholder(const QString& text)
{
    for (const QChar c : text)
        if (c.isLetterOrNumber())
            return false;
    // Empty text ends here too, so an unset company line prints no row.
    return true;
}

}  // namespace

// lft and wid are centimetres, noofchar is characters and counts only when wrp is set. The font
// size stays at the cell's default.
clsPDFcaptionDefinition clsReportWriter::createPdfCaption(double lft, const QString& txt, double wid, int noofchar,
                                                          int algn, bool isbold, bool wrp)
{
    clsPDFcaptionDefinition c;
    c.m_text = txt;
    c.m_align = algn;
    c.m_isbold = isbold;
    c.m_left = lft;
    c.m_lengthinchar = noofchar;
    c.m_width = wid;
    c.m_wrap = wrp;
    return c;
}

// Changes the caller's string as well as returning it; the calls in generateReport use only the
// change in place.
QString clsReportWriter::replacesplchar(QString& strcaption)
{
    removeAll(strcaption, QStringLiteral("@#"));
    for (const QString& code : {gPrnSB, gPrnEB, gPrnCompress, gPrnEnlarge, gPrnNormal, gPrnCancelEnlarge})
        removeAll(strcaption, code);
    return strcaption;
}

// Throws on an unknown name. generateReport calls it for the data columns before startReport, so a
// wrong column name stops the run before a file is begun.
int clsReportWriter::fieldType(const QString& name) const
{
    const int i = Rs->fieldIndex(name.trimmed());
    if (i < 0)
        throw vb::Error(vb::err::ItemNotFound,
                        QStringLiteral("The report's data has no field %1.").arg(name.trimmed()),
                        QStringLiteral("clsReportWriter"));
    return int(Rs->fieldInfo(i).type);
}

QString clsReportWriter::fieldText(const QString& name) const
{
    // Called only for its throw on an unknown name; the type is dropped.
    fieldType(name);
    return common::toText(Rs->value(name.trimmed()));
}

clsPDFcaptionDefinition clsReportWriter::detailCell(const reports::prnclass& c, ColumnRun& run)
{
    const double left = c.leftofCaption, width = c.widthofCaption;
    // Must come before the field is read: a serial number column keeps field at -1. PSNO was
    // already raised for this row by the walk.
    if (run.sno)
        return createPdfCaption(left,
                                common::formatAmount(double(PSNO), 1, false, true, c.Length, false, true,
                                                     c.DECIMALPLACES, false, false),
                                width, c.Length, 1);
    const int type = run.type;
    const QVariant v = Rs->value(run.field);
    if (common::isNumericType(type)) {
        // A null amount leaves the cell empty instead of showing a formatted zero.
        if (v.isNull())
            return createPdfCaption(left, QString(), width, c.Length, 1);
        const double d = common::toDouble(v);
        // The number alone can be the key because the other formatting arguments are fixed for the
        // column and each ColumnRun has its own store.
        auto it = run.formatted.constFind(d);
        if (it == run.formatted.constEnd()) {
            const bool drcr = common::isDecimalType(type) && c.showdrcr;
            const QString text = common::formatAmount(d, c.numberStyle(), drcr, c.showzero, c.Length, c.showunit, true,
                                                      c.DECIMALPLACES, false, false);
            // Once full, the store keeps what it has; further new amounts are formatted afresh and
            // not kept.
            if (run.formatted.size() >= kFormattedKept)
                return createPdfCaption(left, text, width, c.Length, 1);
            it = run.formatted.insert(d, text);
        }
        return createPdfCaption(left, *it, width, c.Length, 1);
    }
    if (common::isDateType(type)) {
        QString text;
        // A null date, or one whose serial is below 3, prints as an empty cell.
        if (!v.isNull() && reports::svc::dateSerial(v) >= 3) {
            // The column length picks the form: from 11 characters up 05/Mar/2024 fits, below that
            // 05/03/24 is used. showtime overrides the length.
            if (const auto d = reports::svc::toDate(v))
                text = reports::svc::formatDate(*d, c.showtime        ? QStringLiteral("dd/MMM/yyyy h:mm")
                                                    : c.Length >= 11 ? QStringLiteral("dd/MMM/yyyy")
                                                                     : QStringLiteral("dd/MM/yy"));
        }
        return createPdfCaption(left, text, width, c.Length, 0);
    }
    QString text;
    // With a table named in masttabname the field's text is looked up there and the result is
    // printed in its place. A null skips the lookup.
    if (!v.isNull())
        text = blank(c.masttabname) ? common::toText(v)
                                    : reports::svc::getFieldWhere(c.mastfldname.trimmed(), common::toText(v),
                                                                  c.masttabname, c.masteretcoll);
    // Has to be worked out before the codes are removed below. One code anywhere makes the whole
    // cell bold.
    const bool bold = (!gPrnSB.isEmpty() && text.contains(gPrnSB)) ||
                      (!gPrnEnlarge.isEmpty() && text.contains(gPrnEnlarge));
    for (const QString& code : {gPrnSB, gPrnEB, gPrnEnlarge, gPrnNormal, gPrnCompress})
        removeAll(text, code);
    return createPdfCaption(left, text, width, c.Length, 0, bold, WRAPREPORT);
}

PdfRow clsReportWriter::detailRow()
{
    PdfRow row;
    row.reserve(Coll.size());
    for (size_t i = 0; i < Coll.size(); ++i) {
        // columnRuns runs parallel to Coll, so the same index gives a column's definition and its
        // run state.
        ColumnRun& run = columnRuns[i];
        row.push_back(detailCell(*Coll[i], run));
        if (run.totals) {
            reports::labelTot& t = *run.totals;
            const double d = common::toDouble(Rs->value(run.field));
            // One row feeds all three levels at once, so totalRow can clear the lower levels
            // without losing the higher sums. The counts rise by one per row whatever the value.
            t.cntsubtot1 += 1;
            t.SUBTOT1 += d;
            t.cntSUBTOT += 1;
            t.subtot += d;
            t.cntGtot += 1;
            t.gtot += d;
        }
    }
    return row;
}

void clsReportWriter::generateReport()
{
    // Step 1: the footer lines.
    if (!collRepFooterCollection) {
        // Built only when the caller set no collection of its own. The result stays in the member,
        // so a second run on this object uses it again.
        QStringList footers(repfoot.begin(), repfoot.end());
        if (Additionalfooter)
            footers += *Additionalfooter;
        collRepFooterCollection = footers;
    }
    // Set afresh at the start, so a value given by the caller has no effect.
    wdthmul = 0.18;
    // Replaces the page layer of an earlier run; a pointer taken from pageLayer() before this no
    // longer holds.
    reportPdf = std::make_unique<clsReportPdf>();
    reportPdf->outputFile = outputFile;
    const float top = float(common::toDouble(reports::svc::tuningValue(QStringLiteral("sytop"))));
    // The left margin setting is in characters, so 10 gives 1.8 cm. The top margin is used in
    // centimetres as it stands.
    const float left = float(common::toDouble(reports::svc::tuningValue(QStringLiteral("syleft"))) * 0.18);
    reportPdf->topmargin = top;
    reportPdf->leftMargin = left;
    reportPdf->reportPageSize = 0;

    // Step 2 and 4: the page is chosen by where the table really ends, its
    // gaps and the left margin included, so no column runs off the sheet.
    double tableRight = left;
    // Columns of 10, 40 and 20 characters with no margin end at 1.8 + 7.2 + 3.6 + two gaps of 0.5
    // = 13.6 cm, which stays on the portrait page.
    for (size_t i = 0; i < Coll.size(); ++i)
        tableRight += Coll[i]->Length * wdthmul + (i > 0 ? kColumnGap : 0);
    if (tableRight > kWideWidth + 1e-9) {
        // Size 2 takes the custom branch of setPapersize, which reads the width and height set
        // here. A table ending at 40.5 cm gets a sheet 43.5 wide and 27.5 high.
        reportPdf->reportPageSize = 2;
        reportPdf->setPagewidth(tableRight + 3);
        reportPdf->setStandardPageHeight(0);
    } else if (tableRight > kPortraitWidth + 1e-9) {
        reportPdf->reportPageSize = 1;
    }

    // Step 5: company and heading rows.
    PdfHeaderBlock companyRows, captionRows, pageHeaderRows;
    if (!SETDYNAMICPRINtest)
        for (int i = 0; i <= 2; ++i)
            if (!placeholder(gHeadLines[i]))
                companyRows.push_back({createPdfCaption(0, gHeadLines[i], 20, 75, 2, true, false)});
    const int headingAlign = SETDYNAMICPRINtest ? 0 : 2;
    auto heading = [&](QString& text) {
        if (blank(text))
            return;
        replacesplchar(text);
        pageHeaderRows.push_back({createPdfCaption(0, text, 20, 75, headingAlign, true, false)});
    };
    for (QString& h : repohd)
        heading(h);
    if (AdditionalHeader)
        for (QString& h : *AdditionalHeader)
            heading(h);

    // Step 6: the caption row and the column geometry.
    ruleLine = clsPDFcaptionDefinition{};
    // Worked out anew for the run. If several columns carry a group field, the last one decides.
    hasGroup = false;
    PdfRow captions;
    double x = 0;
    for (size_t i = 0; i < Coll.size(); ++i) {
        reports::prnclass& c = *Coll[i];
        // Written back to the column because detailCell and totalRow take their positions from it.
        c.leftofCaption = x;
        c.widthofCaption = c.Length * wdthmul;
        if (!blank(c.grpfl)) {
            groupField = c.grpfl;
            hasGroup = true;
        }
        // The serial number test comes first so that such a column needs no field in the data.
        // Captions over numbers are right-aligned like the amounts below them.
        const int align = common::isSnoField(c.varname) || common::isNumericType(fieldType(c.varname)) ? 1 : 0;
        captions.push_back(createPdfCaption(c.leftofCaption, c.caption, c.widthofCaption, c.Length, align, true, true));
        // Widths of 1.8 and 7.2 put the first three columns at 0, 2.3 and 10.0.
        x = c.widthofCaption + x + kColumnGap;
        if (i == 0)
            ruleLine.m_lineleft = float(c.leftofCaption);
        if (i + 1 == Coll.size()) {
            // The rule ends at the last column's right edge, without the gap that x already
            // includes.
            ruleLine.m_lineWidth = float(c.leftofCaption + c.widthofCaption);
            ruleRight = ruleLine.m_lineWidth;
        }
    }
    captionRows.push_back(captions);
    columnRuns.clear();
    for (const reports::ColumnPtr& c : Coll) {
        ColumnRun run;
        run.sno = common::isSnoField(c->varname);
        if (!run.sno) {
            run.type = fieldType(c->varname);
            run.field = Rs->fieldIndex(c->varname.trimmed());
        }
        if (c->isTotalled()) {
            // A totalled serial number column sums nothing the data holds.
            if (run.sno)
                fieldType(c->varname);
            // Held through the whole walk, so the entry must stay in place in labelcoll until the
            // last row is added.
            run.totals = &labelcoll.item(c->varname);
        }
        columnRuns.push_back(run);
    }

    // Step 7: the first page.
    reportPdf->collPageHeader = pageHeaderRows;
    reportPdf->collcompanyHeader = companyRows;
    reportPdf->collCaptionheader = captionRows;
    reportPdf->standLine = ruleLine;
    // Prints the first page's header at once, so the header blocks and the rule have to be set by
    // now.
    reportPdf->startReport();
    PSNO = 0;

    // Step 8: the walk, block by block.
    while (!Rs->eof()) {
        // Runs before dbfld is refreshed: with sub-groups it compares the new row with the
        // previous block's value to decide whether the group heading is due.
        PrintGroupHeader();
        if (hasGroup) {
            dbfld = fieldText(groupField);
            if (!blank(group))
                subGroupValue = fieldText(group);
        }
        // dbfld and subGroupValue were just read from this row, so the first test holds and the
        // block takes at least one row. Without groups one block takes the whole recordset.
        while (chkGrpCondition()) {
            ++PSNO;
            PdfRow row = detailRow();
            reportPdf->printReportRow(row, false);
            Rs->moveNext();
            // Leaves before chkGrpCondition would read a field past the last row.
            if (Rs->eof())
                break;
        }
        // Rs now stands on the next block's first row, or at the end, while dbfld still holds the
        // finished block's value.
        PrintGroupFooter();
    }

    // Step 9: the grand total.
    reportPdf->DrawLine(ruleLine);
    printReportFooter();

    // Step 10: the footer lines.
    for (QString text : *collRepFooterCollection) {
        // Removed before the blank test, so a footer holding only this mark prints no row. text is
        // a copy; the stored footer is unchanged.
        text.remove(QStringLiteral("<DOSFONT>"));
        if (blank(text))
            continue;
        replacesplchar(text);
        PdfRow row{createPdfCaption(0, text, 20, 75, headingAlign, true, false)};
        reportPdf->printReportRow(row, false);
    }

    // Step 11: the closing line.
    QString closing;
    if (!blank(reportID))
        closing = QStringLiteral("Report ID ") + reportID + QStringLiteral("    ");
    if (reports::svc::isYes(reports::svc::tuningValue(QStringLiteral("syreprundat"), QStringLiteral("N"))))
        closing += QStringLiteral("Run Date : ") +
                   reports::svc::formatDate(reports::svc::serverNow(), QStringLiteral("dd/MMM/yyyy H:mm"));
    // Without a report ID and with the run date switched off there is no closing row.
    if (!blank(closing)) {
        PdfRow row{createPdfCaption(0, closing, 20, 75, 2, true, false)};
        reportPdf->printReportRow(row, false);
    }

    // Step 12.
    reportPdf->isforemail = isformail;
    // Both ways close the file. The final name is left in the page layer's outputFile, not in this
    // object's.
    if (deliver)
        reportPdf->endReport();
    else
        reportPdf->finishReport();
}

}  // namespace pdf
