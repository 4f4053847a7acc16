// Group blocks, their heading rows and the sub-group, group and grand total
// rows of a PDF report.
#include "prints/pdf/clsReportWriter.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "reports/DYNFUNC.h"
#include "reports/ReportServices.h"
#include "reports/TemplateEval.h"

namespace pdf {

// Tells whether the current row still belongs to the block. Values are compared trimmed and in
// upper case, so "North " and "NORTH" are one group. Rs must be on a row when there are groups.
bool clsReportWriter::chkGrpCondition()
{
    if (!hasGroup)
        return true;
    if (keyOf(groupField) != dbfld.trimmed().toUpper())
        return false;
    return !hasSubGroups() || keyOf(group) == subGroupValue.trimmed().toUpper();
}

void clsReportWriter::PrintGroupHeader()
{
    if (!hasGroup)
        return;
    // Without sub-groups a new block means a new group, so the heading needs no comparison.
    if (!hasSubGroups()) {
        printGrp();
        return;
    }
    if (keyOf(groupField) != dbfld.trimmed().toUpper())
        printGrp();
    printSubGrp();
}

QString clsReportWriter::headingText(const QString& captionExpression, const QString& field)
{
    // With no caption expression the heading is the field's own value.
    if (captionExpression.trimmed().isEmpty())
        return fieldText(field);
    reports::DYNFUNC library;
    return reports::stripLiteralMarks(common::evalPrintFunction(captionExpression, Rs, library, nullptr));
}

void clsReportWriter::printGrp()
{
    // The row stays in the page layer, which repeats it in the header of later pages. Alignment 3
    // draws as left.
    reportPdf->collGrpHeader = PdfRow{createPdfCaption(0, headingText(GRPCAP, groupField), ruleRight, 75, 3, true, true)};
    reportPdf->PrintGroupHeader();
}

void clsReportWriter::printSubGrp()
{
    reportPdf->collSubGrpHeader = PdfRow{createPdfCaption(0, headingText(SUBGRPCAP, group), ruleRight, 75, 3, true, true)};
    reportPdf->PrintSubGroupHeader();
}

void clsReportWriter::totalRow(TotalLevel level)
{
    PdfRow row;
    bool first = true;
    for (const reports::ColumnPtr& c : Coll) {
        if (!c->isTotalled())
            continue;
        reports::labelTot& t = labelcoll.item(c->varname);
        const double count = level == TotalLevel::SubGroup ? t.cntsubtot1 : level == TotalLevel::Group ? t.cntSUBTOT : t.cntGtot;
        const double sum = level == TotalLevel::SubGroup ? t.SUBTOT1 : level == TotalLevel::Group ? t.subtot : t.gtot;
        // The label takes its row count from the first totalled column.
        if (first) {
            const QString label = (level == TotalLevel::Report ? QStringLiteral("G. Total (") : QStringLiteral("Total (")) +
                                  QString::number(count, 'g', 15) + QStringLiteral(")");
            row.push_back(createPdfCaption(0, label, 4, int(label.size()), 0, true, false));
            first = false;
        }
        const int type = fieldType(c->varname);
        const QString amount = common::formatAmount(sum, c->numberStyle(), common::isDecimalType(type) && c->showdrcr,
                                                    c->showzero, c->Length, c->showunit, true, c->DECIMALPLACES, false,
                                                    false);
        row.push_back(createPdfCaption(c->leftofCaption, amount, c->widthofCaption, c->Length, 1, true, false));
        // Sub-group figures are cleared at every level, group figures only with the group.
        // Sub-groups of 3 and 2 rows print Total (3) and Total (2), then the group prints Total
        // (5).
        t.cntsubtot1 = 0;
        t.SUBTOT1 = 0;
        if (level == TotalLevel::Group) {
            t.cntSUBTOT = 0;
            t.subtot = 0;
        }
    }
    reportPdf->DrawLine(ruleLine);
    // With no totalled column the row is empty and only moves down one line between the rules.
    reportPdf->printReportRow(row, false);
    reportPdf->DrawLine(ruleLine);
}

void clsReportWriter::PrintGroupFooter()
{
    if (!hasGroup)
        return;
    if (hasSubGroups())
        totalRow(TotalLevel::SubGroup);
    // With sub-groups the group total waits until the next row has another group value. The end
    // test must precede keyOf, which reads the current row.
    if (!hasSubGroups() || Rs->eof() || keyOf(groupField) != dbfld.trimmed().toUpper())
        totalRow(TotalLevel::Group);
}

void clsReportWriter::printReportFooter()
{
    // Relies on gtot and cntGtot, which the group and sub-group rows leave untouched.
    totalRow(TotalLevel::Report);
}

}  // namespace pdf
