// The print of an order: the approved order through the store's laid-out
// order print, or its pending copy while it awaits approval; then, when the
// store asks for it, the report of the indents within the order.
#include "documents/orderedit/frmSapuOr.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "reports/DocPrintOpeners.h"

#include <QLineEdit>

namespace orderedit {

void frmSapuOr::printSavedBill(const QString& billno, const QString& t)
{
    reports::DocPrintRequest r;
    r.docNo = billno;
    r.tc = t;
    r.preview = true;
    const QString print = m_savedApproved ? QStringLiteral("first.printOrderDocument")
                                          : QStringLiteral("ucPurchaseOrder.printbill");
    if (!reports::openDocPrint(print, r)) {
        ui::dialogs().msgBox(QStringLiteral("The order print is not available"));
        return;
    }
    if (!common::isYes(common::getTuningValue(QStringLiteral("syiporeqind"), QStringLiteral("N"))))
        return;
    if (ui::dialogs().msgBox(QStringLiteral("Are you sure you want to Print Purchase Order Report "),
                             ui::MsgButtons::YesNo, ui::MsgIcon::None, QString(), 2)
        != ui::MsgResult::Yes)
        return;
    if (const auto report = ui::callbackRegistry().find(QStringLiteral("frmPOreport.start")))
        (*report)({billno, gStoreGroup});
}

} // namespace orderedit
