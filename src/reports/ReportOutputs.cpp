/*
 * Connects the report outputs to the places that look them up: the graphic report, the Html and
 * Grid drivers and the search window by name. Both drivers ignore their first argument and pass
 * columns, recordset and definition on. It has to run before a report asks for one of these
 * outputs.
 */
#include "platform/ui/Registry.h"
#include "reports/frmQYnReportingGrid.h"
#include "reports/frmSearchonGrid.h"
#include "reports/htmlexport.h"
#include "reports/graphic/testform.h"

namespace reports {

void registerReportOutputs()
{
    graphic::registerGraphicReport();
    registerOutputDriver(Html, [](int, ColumnList& columns, db::Recordset& rs, ReportDefinition& def) {
        common::printReportHtml(columns, rs, def);
    });
    registerOutputDriver(Grid, [](int, ColumnList& columns, db::Recordset& rs, ReportDefinition& def) {
        common::printReportGrid(columns, rs, def);
    });
    // Opened by name over any grid; the grid comes as the property "fg".
    ui::formRegistry().add(QStringLiteral("frmSearchonGrid"), [](QWidget* parent) -> QWidget* {
        // It starts without a table; the cast gives the null pointer a type, so the constructor
        // for a table is chosen.
        auto* f = new frmSearchonGrid(static_cast<QTableWidget*>(nullptr), parent);
        f->setAttribute(Qt::WA_DeleteOnClose);
        return f;
    });
}

}  // namespace reports
