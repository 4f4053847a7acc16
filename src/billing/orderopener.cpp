#include "billing/orderopener.h"

#include "billing/Bills.h"
#include "billing/orderprint.h"
#include "platform/reportdoc/ReportViewer.h"
#include "platform/ui/Dialogs.h"
#include "session/launchers.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace billing {

Bills* openSaleOrder(const QString& tc, const QString& billno, bool fromLedger, const OrderCarry& carry)
{
    auto* form = new Bills();
    form->lastsup = carry.supplier;
    form->lastacode = carry.account;
    form->lastsaleac = carry.saleAccount;
    form->lastbdate = carry.date;
    form->ftype = QStringLiteral("SALEORDER");
    form->fromledger = fromLedger;
    form->tc = tc.trimmed().toUpper();
    form->chkrec = true;
    form->lastseries = carry.series;
    form->billno = billno;
    form->open();
    session::showScreen(form);
    if (form->bno->isEnabled())
        form->setFocusTo(form->bno);
    // A new order starts from what the previous one carried over.
    if (billno.trimmed().isEmpty()) {
        if (!carry.account.trimmed().isEmpty())
            form->cno->setText(carry.account);
        if (!carry.saleAccount.trimmed().isEmpty())
            form->sac->setText(carry.saleAccount);
        if (carry.date > QDate(1900, 1, 2))
            form->zuDate1->setDate(carry.date);
    } else {
        session::sendTab(form);
        // Leaving the number box loads the order; when the Tab found the
        // window inactive, leave it here.
        if (form->bno->isEnabled())
            form->bno_LostFocus();
    }
    if (form->tab1)
        form->tab1->setVisible(true);
    return form;
}

void Bills::previewOrder()
{
    reportdoc::ReportDocument doc = buildOrderReport(bno->text(), tc.trimmed());
    if (doc.title.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Order ") + bno->text().trimmed() + QStringLiteral(" is not saved yet"));
        return;
    }
    auto* viewer = new reportdoc::ReportViewer(doc);
    viewer->setObjectName(QStringLiteral("orderPreview"));
    viewer->setWindowTitle(QStringLiteral("Order Bill"));
    session::showScreen(viewer);
}

void Bills::previewHint()
{
    for (QLabel* l : Label8)
        if (l->text().startsWith(QLatin1String("F4:")))
            l->setText(QStringLiteral("F4:Preview"));
}

void Bills::Cmdlabels_Click()
{
    // Label printing is not part of this version; the order stays as it is.
    ui::dialogs().msgBox(QStringLiteral("Order labels are not available in this version"));
}

} // namespace billing
