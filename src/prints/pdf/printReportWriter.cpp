/*
 * Runs one tabular report into a PDF: it refuses an empty recordset or clashing totals, copies the
 * report definition into a clsReportWriter and lets generateReport do the layout. Refusals and
 * caught failures show a message and return an empty string; success returns the path held by the
 * writer's page layer. registerPdfReports installs the same function as the callback of the
 * reports module.
 */
#include "prints/pdf/printReportWriter.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"
#include "prints/pdf/clsReportWriter.h"
#include "reports/htmlexport.h"

#include <QSet>
#include <exception>

namespace common {

QString printReportWriter(reports::ColumnList& columns, db::Recordset& rs, reports::ReportDefinition& def,
                          bool isformail, const QString& fileName)
{
    using namespace reports;
    // Looks at the current position, so the recordset must not stand at its end when handed in;
    // the rewind comes only later.
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("Sorry No data found"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return {};
    }
    // One totals record per totalled column; two such columns of one name
    // would add into the same record.
    pdf::clsReportWriter writer;
    QSet<QString> names;
    for (const ColumnPtr& c : columns) {
        if (!c->isTotalled())
            continue;
        // Upper case makes "Net" and "NET" the same field.
        const QString key = c->varname.toUpper();
        if (names.contains(key)) {
            ui::dialogs().msgBox(QStringLiteral("The PDF report cannot be made: two totalled columns show the "
                                                "field %1.")
                                     .arg(c->varname),
                                 ui::MsgButtons::OK, ui::MsgIcon::Critical);
            return {};
        }
        names.insert(key);
        writer.labelcoll.add(c->varname);
    }
    writer.Coll = columns;
    // The writer borrows the caller's recordset, which must stay open until generateReport
    // returns.
    writer.Rs = &rs;
    writer.reportID = def.reportID;
    writer.isformail = isformail;
    writer.group = def.group;
    writer.SUBGRPCAP = def.SUBGRPCAP;
    writer.GRPCAP = def.GRPCAP;
    writer.extralinespace = def.extralinespace;
    writer.outputFile = fileName;
    rs.moveFirst();
    // A blank line is skipped, not copied, so the writer keeps its own value at that index and
    // later lines hold their places.
    for (size_t i = 0; i < def.repohd.size(); ++i)
        if (!def.repohd[i].trimmed().isEmpty())
            writer.repohd[i] = def.repohd[i];
    if (def.AdditionalHeader)
        writer.AdditionalHeader = def.AdditionalHeader;
    for (size_t i = 0; i < def.repfoot.size(); ++i)
        if (!def.repfoot[i].trimmed().isEmpty())
            writer.repfoot[i] = def.repfoot[i];
    if (def.Additionalfooter)
        writer.Additionalfooter = def.Additionalfooter;
    writer.WRAPREPORT = def.WRAPREPORT;
    writer.SETDYNAMICPRINtest = def.setdynamicprin;
    try {
        writer.generateReport();
    } catch (const vb::Error& e) {
        // The file was not finished, so it took no one's place.
        ui::dialogs().msgBox(QStringLiteral("The PDF report could not be made. ") + e.description(),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return {};
    } catch (const std::exception& e) {
        // what() gives bytes in the local code page, hence the conversion.
        ui::dialogs().msgBox(QStringLiteral("The PDF report could not be made. ") + QString::fromLocal8Bit(e.what()),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return {};
    }
    // Taken from the page layer because fileName may be empty, with the real name chosen later.
    return writer.pageLayer() ? writer.pageLayer()->outputFile : QString();
}

}  // namespace common

namespace pdf {

void registerPdfReports()
{
    reports::setPdfReportEntry([](reports::ColumnList& columns, db::Recordset& rs, reports::ReportDefinition& def,
                                  bool forMail, const QString& fileName) {
        // The returned path is dropped here; failures have already been shown to the user.
        common::printReportWriter(columns, rs, def, forMail, fileName);
    });
}

}  // namespace pdf
