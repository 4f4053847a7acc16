/*
 * Shows the issued and received totals between two dates in a small grid. The constructor builds
 * the parameter boxes and keeps the grid hidden; a preview lays out the columns, asks
 * ledgerrep::movementTotals for the figures and writes them into the first row under the captions.
 * The base window reaches the same preview through showReport().
 */
#include "reports/ledger/frmmovement.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "reports/ledger/StockLists.h"

#include <QKeyEvent>

frmmovement::frmmovement(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmmovement"));
    setWindowTitle(QStringLiteral("Stock Movement"));
    zufrom = addDate("zufrom", QStringLiteral("From Date"), QDate::currentDate());
    zuto = addDate("zuto", QStringLiteral("To Date"), QDate::currentDate());
    // Both party boxes pick from this one source, so a change here affects the start and the end
    // alike.
    const common::PickListSource parties{QStringLiteral("billtr"), QStringLiteral("acode"),
                                         QStringLiteral("select * from billtr"), QStringLiteral("icode"),
                                         QStringLiteral("icode`acode`date`amt"), QStringLiteral("Search form")};
    txtstart = addCode("txtstart", QStringLiteral("Party Start"), parties);
    txtend = addCode("txtend", QStringLiteral("Party End"), parties);
    cmdpreview = addShow("cmdpreview", QStringLiteral("Preview"));
    cmdprint = addCommand("cmdprint", QStringLiteral("Print"));
    cmdexit = addExit("cmdexit", QStringLiteral("Exit"));
    MSHFlexGrid1 = addGrid("MSHFlexGrid1");
    MSHFlexGrid1->hide();
    reportLayout();
}

void frmmovement::cmdpreview_Click()
{
    MSHFlexGrid1->show();
    reports::ReportColumns cols;
    for (const char* caption : {"Issued", "Received", "Current Stock", ""}) {
        reports::ReportColumn c;
        c.caption = QString::fromLatin1(caption);
        c.width = 2000;
        cols << c;
    }
    setColumns(cols);
    MSHFlexGrid1->setRows(5);
    ledgerrep::MovementTotals t;
    try {
        // A vb::Error ends the preview with its description in a message, before any figure is
        // written.
        t = ledgerrep::movementTotals(zufrom->dateTime(), zuto->dateTime());
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    // Without this test, a period with no lines would show as two zeros instead of a message.
    if (!t.any) {
        ui::dialogs().msgBox(QStringLiteral("sorry no data found"));
        return;
    }
    // Format 'g' with 15 digits drops trailing zeros and binary noise: 1250.50 shows as 1250.5,
    // and 0.1 + 0.2 as 0.3.
    MSHFlexGrid1->setTextMatrix(1, 0, QString::number(t.issued, 'g', 15));
    MSHFlexGrid1->setTextMatrix(1, 1, QString::number(t.received, 'g', 15));
}

bool frmmovement::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return reports::ReportWindow::formKeyDown(event);
}
