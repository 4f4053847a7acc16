#pragma once
// Draft-mode labels: each label is the layout's draft template, one print
// expression per line, evaluated on one data row; the labels of one row
// across the sheet are joined side by side into text lines for a text
// printer (or its preview).
#include "labels/layout.h"

namespace reports { class PagePrinter; }

namespace labels {

struct DraftGeometry {
    int lines = 0;      // lines per label: height x 6
    int chars = 0;      // characters per label: width x 10 x the pitch factor
    int fontCode = 0;   // draftmodefont
};
DraftGeometry draftGeometry(const LabelSheet& sheet);
// The printer code in front of every line of a pitch.
QString draftLineCode(int fontCode);
// One label's line in maxwid columns: bold codes take no room on paper.
QString makeinLength(const QString& line, int maxwid);

struct DraftOptions {
    int strow = 1;
    int stcol = 1;
    int perRecord = 1;
};

// Sends the labels of the data rows from the current row on to printer
// (already started); returns the number of labels made. The printer is
// ended by the caller.
int runDraft(const LabelSheet& sheet, db::Recordset& data, const DraftOptions& options, reports::PagePrinter& printer);

} // namespace labels
