#include "reports/htmlexport.h"

namespace reports {

void registerReportOutputs()
{
    registerOutputDriver(Html, [](int, ColumnList& columns, db::Recordset& rs, ReportDefinition& def) {
        common::printReportHtml(columns, rs, def);
    });
}

}  // namespace reports
