/*
 * Routes a list report to its output. printReport applies the report-wide column flags, filters
 * the columns, then either takes the text path or looks up the driver registered for the output
 * type. The text path copies the definition into a printdos writer, which prints through a
 * printclass. A guard holds the report's work table until the writer takes over its name, so the
 * early exits of the text path are covered as well.
 */
#include "reports/PrintReport.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "reports/ReportServices.h"
#include "reports/printclass.h"
#include "reports/printdos.h"

#include <QHash>

namespace reports {

namespace {

QHash<int, OutputDriver>& drivers()
{
    // Built on first use, so a module may register its driver from a static initialiser whatever
    // the order of the units.
    static QHash<int, OutputDriver> d;
    return d;
}

QString outputName(int calltype)
{
    switch (calltype) {
    case GraphicPrint:
    case GraphicScreen: return QStringLiteral("graphic report");
    case Html: return QStringLiteral("HTML report");
    case Grid: return QStringLiteral("grid viewer");
    default: return QString::number(calltype);
    }
}

}  // namespace

void registerOutputDriver(int calltype, OutputDriver driver)
{
    drivers().insert(calltype, std::move(driver));
}

void unregisterOutputDriver(int calltype)
{
    drivers().remove(calltype);
}

}  // namespace reports

namespace common {

using namespace reports;

void printReport(int calltype, ColumnList& columns, db::Recordset& rs, ReportDefinition& def)
{
    // The flags are written through the pointers and stay on the caller's column objects after the
    // report; a false setting leaves each column's own flag alone.
    if (def.sumOnly)
        for (const ColumnPtr& c : columns)
            c->sumonly = true;
    if (def.newPage)
        for (const ColumnPtr& c : columns)
            c->newpage = true;
    // Lengths of 10, 0 and 5 leave two columns in their old order. The caller's list keeps all
    // three.
    ColumnList kept;
    for (const ColumnPtr& c : columns)
        if (c->Length > 0)
            kept.push_back(c);

    switch (calltype) {
    case TextPrint:
    case TextPreview:
        printReportDos(kept, rs, def, calltype == TextPreview);
        return;
    case GraphicPrint:
    case GraphicScreen:
    case Html:
    case Grid: {
        auto it = drivers().constFind(calltype);
        if (it == drivers().constEnd()) {
            // The output's module is not part of this build: say so, print nothing.
            WorkTableGuard dropAfter(def.DELTABNAME);
            ui::dialogs().msgBox(QStringLiteral("The %1 output is not available in this version.").arg(outputName(calltype)),
                                 ui::MsgButtons::OK, ui::MsgIcon::Information);
            return;
        }
        // No guard is held on this path: the driver receives DELTABNAME still set, and the work
        // table is left to it.
        it.value()(calltype, kept, rs, def);
        return;
    }
    default:
        return;
    }
}

void printReportDos(ColumnList& columns, db::Recordset& rs, ReportDefinition& def, bool preview)
{
    // The work table of the report goes when the report does, whichever way it ends.
    WorkTableGuard dropAfter(def.DELTABNAME);
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("Sorry No data found"), ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    LabelCollection labels = buildRunningTotals(columns);
    printclass pc;
    pc.setpageno(def.startPage);
    printdos writer;
    writer.extralinespace = def.extralinespace;
    writer.group = def.group;
    writer.SUBGRPCAP = def.SUBGRPCAP;
    writer.GRPCAP = def.GRPCAP;
    writer.setdynamicprin = def.setdynamicprin;
    writer.Coll = columns;
    writer.labelcoll = labels;
    writer.Rs = &rs;
    writer.reportID = def.reportID;
    writer.printpageno = def.printpageno;
    rs.moveFirst();
    // A blank entry is skipped rather than copied, so the writer keeps whatever it already holds
    // at that index.
    for (size_t i = 0; i < def.repohd.size(); ++i)
        if (!def.repohd[i].trimmed().isEmpty())
            writer.repohd[i] = def.repohd[i];
    for (size_t i = 0; i < def.repfoot.size(); ++i)
        if (!def.repfoot[i].trimmed().isEmpty())
            writer.repfoot[i] = def.repfoot[i];
    writer.AdditionalHeader = def.AdditionalHeader;
    writer.Additionalfooter = def.Additionalfooter;
    writer.hideRundate = def.hideRundate;
    writer.WRAPREPORT = def.WRAPREPORT;
    writer.showgt = def.showgt;
    writer.CLOSERS = def.CLOSERS;
    if (def.setdynamicprin)
        pc.PRINHEADER = false;
    if (!pc.startReport(true, preview))
        return;   // the user closed the printer-ready dialog
    // The name is handed over only once startReport has succeeded. Before that, a return leaves
    // the drop to the guard; from here the guard must let go, or both would drop the table.
    writer.DELTABNAME = def.DELTABNAME;
    dropAfter.release();   // the writer drops it now
    writer.showreport(pc);
    pc.endrepo();
}

}  // namespace common
