#pragma once
// The laid-out prints of bills, issue and receipt documents, indents and
// job-work documents, built at run time as report documents from the
// document's print layout: page header with the rich-text head, logo and
// header block, the column headings and rules, one detail line a document
// line, the totals with the amount in words, the closing block and the foot.
#include "prints/laid/LaidData.h"

#include "platform/reportdoc/ReportDocument.h"

namespace laidprints {

struct BuildOutcome {
    reportdoc::ReportDocument doc;
    bool built = false;   // false: no such document; the report stays empty
    LayoutRow layout;
};

BuildOutcome buildLaidPrint(PrintKind kind, const QString& billNo, const QString& tc);

}  // namespace laidprints
