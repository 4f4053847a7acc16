// What the graphic report hands on (PDF, text, the work table) and the
// output driver that opens it from a report's print.
#include "reports/graphic/testform.h"

#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "controls/frmShortList.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"
#include "reports/RptSupport.h"
#include "reports/ReportServices.h"
#include "reports/htmlexport.h"
#include "reports/graphic/frmcustrep.h"
#include "reports/graphic/frmwaitcap.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace graphic {

void testform::handOver(const std::function<void(reports::ColumnList&, db::Recordset&, reports::ReportDefinition&)>& output)
{
    if (!m_report->Rs || !m_report->Rs->isOpen())
        return;
    m_report->Rs->moveFirst();
    // The other output prints from the first row with its own page numbers;
    // the work table stays this window's to drop.
    reports::ReportDefinition def = m_report->def;
    def.DELTABNAME.clear();
    def.printpageno = false;
    def.CLOSERS = true;
    def.startPage = 1;
    output(m_report->Coll, *m_report->Rs, def);
    exitReport();
}

void testform::toPdf()
{
    handOver([](reports::ColumnList& c, db::Recordset& rs, reports::ReportDefinition& d) {
        reports::printPdfReport(c, rs, d);
    });
}

void testform::toText()
{
    handOver([](reports::ColumnList& c, db::Recordset& rs, reports::ReportDefinition& d) {
        common::printReportDos(c, rs, d, false);
    });
}

void testform::dropWorkTable()
{
    const QString name = m_report->def.DELTABNAME;
    m_report->def.DELTABNAME.clear();
    if (name.trimmed().isEmpty() || name.left(2).toUpper() != QLatin1String("XT"))
        return;
    try {
        reports::svc::executeSql(QStringLiteral("DROP TABLE ") + name);
    } catch (const vb::Error&) {
        // executeSql has shown the failure; the report is closed all the same.
    }
}

// ---- the dispatcher's graphic outputs ----

void printReportPreview(int calltype, reports::ColumnList& columns, db::Recordset& rs, reports::ReportDefinition& def)
{
    if (rs.eof()) {
        reports::WorkTableGuard dropAfter(def.DELTABNAME);
        ui::dialogs().msgBox(QStringLiteral("Sorry No data found"), ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    if (columns.empty()) {
        reports::WorkTableGuard dropAfter(def.DELTABNAME);
        ui::dialogs().msgBox(QStringLiteral("Sorry No columns selected. Possible causes Please press F5 and adjust widths"),
                             ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    // The window outlives the caller's recordset: it takes the rows with it.
    auto owned = std::make_shared<db::Recordset>(std::move(rs));
    rs = db::Recordset();
    auto report = std::make_shared<GraphicReport>(columns, owned, def);
    auto* form = new testform(report);
    form->show();
    try {
        form->start();
    } catch (...) {
        form->close();
        throw;
    }
    def.lastReportForm = form;
    if (calltype == reports::GraphicPrint)
        form->PrintAllPages();
}

}  // namespace graphic
