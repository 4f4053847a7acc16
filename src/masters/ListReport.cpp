/*
 * Keeps one installed printer for the program and passes reports to it without their zero-length
 * columns, or shows a message while none is installed.
 */
#include "masters/ListReport.h"

#include "platform/ui/Dialogs.h"
#include "session/launchers.h"

namespace masters {

namespace {
ListReportPrinter& printer()
{
    // Built on first use, so start-up code can install a printer at any point.
    static ListReportPrinter p;
    return p;
}
} // namespace

void setListReportPrinter(ListReportPrinter p)
{
    printer() = std::move(p);
}

void printListReport(ListReport report)
{
    QList<ListReport::Column> kept;
    for (const auto& c : report.columns)
        if (c.length > 0)
            kept << c;
    report.columns = kept;
    if (!printer()) {
        ui::dialogs().msgBox(session::placeholderText(QStringLiteral("common.printReport")));
        return;
    }
    printer()(report);
}

} // namespace masters
