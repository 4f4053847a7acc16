#pragma once
// The entry into the PDF report: a tabular report (columns, recordset,
// definition) laid out through clsReportWriter into a PDF file, which is
// then opened in the system's viewer or handed to the e-mail form.
#include "reports/PrintReport.h"

#include <QString>

namespace common {

// fileName: the file the user chose; empty gives a new name of this run in
// the output folder. Returns the file written, or empty when nothing was
// (no data, or a failure the user has been told of).
QString printReportWriter(reports::ColumnList& columns, db::Recordset& rs, reports::ReportDefinition& def,
                          bool isformail, const QString& fileName = {});

}  // namespace common

namespace pdf {

// Makes the PDF report the one the report outputs reach ("Acrobat PDF" and
// "Mail" of the export dialog). Called once at start-up.
void registerPdfReports();

}  // namespace pdf
