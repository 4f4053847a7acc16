/*
 * Hooks the graphic report into the report dispatcher and the window registry. Nothing is
 * registered until registerGraphicReport() is called.
 */
#include "reports/graphic/register_graphic.h"

#include "reports/PrintReport.h"
#include "reports/graphic/frmcustrep.h"
#include "reports/graphic/testform.h"

namespace graphic {

namespace {

// The styles form goes with its window.
QWidget* makeStyles(QWidget* parent)
{
    auto* f = new frmcustrep(parent);
    f->setAttribute(Qt::WA_DeleteOnClose);
    return f;
}

} // namespace

const QList<session::WindowName>& graphicWindows()
{
    // Opened from the graphic preview, not from the menu.
    static const QList<session::WindowName> rows = {
        {"", "", "", "frmcustrep", "", "graphic::frmcustrep", &makeStyles},
    };
    // The list is built on the first call and lives as long as the program, so the reference stays
    // valid.
    return rows;
}

void registerGraphicReport()
{
    // Both types share one driver; printReportPreview looks at calltype and prints all pages at
    // once only for GraphicPrint.
    for (int type : {int(reports::GraphicPrint), int(reports::GraphicScreen)})
        reports::registerOutputDriver(type, [](int calltype, reports::ColumnList& columns, db::Recordset& rs,
                                               reports::ReportDefinition& def) {
            printReportPreview(calltype, columns, rs, def);
        });
    session::registerWindows(graphicWindows());
}

} // namespace graphic
