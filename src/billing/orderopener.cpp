/*
 * Opens the sale order screen and supplies its preview and label export. openSaleOrder() shows the
 * window first and then either fills in the carried values or, for a given billno, has the number
 * box load the order. Cmdlabels_Click() works from the grid as it stands, previewOrder() from a
 * report built by order number.
 */
#include "billing/orderopener.h"

#include "billing/Bills.h"
#include "billing/frmlabel.h"
#include "billing/orderlabels.h"
#include "billing/orderprint.h"
#include "platform/reportdoc/ReportViewer.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Dialogs.h"
#include "session/launchers.h"

#include <QDateEdit>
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
    // Called after the members above are set, so that it starts with them in place.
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
        // A null QDate and dates up to 2 January 1900 count as no date carried; zuDate1 then keeps
        // its own.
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
    // An empty title is taken as the sign that no saved order was found.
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
    // The grid's lines and the header become label rows, then the label
    // window; the order itself is not saved.
    if (!commitOpenEditor())
        return;
    LabelOrder o;
    o.billNo = bno->text();
    o.date = zuDate1->date();
    o.acode = cno->text();
    // Row 0 holds the headings. Rows without an item code are passed on too, as
    // exportOrderLabels() skips them.
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        o.lines << LabelLine{cellText(r, QStringLiteral("icode")), cellText(r, QStringLiteral("igrp")),
                             cellValue(r, QStringLiteral("qty")), cellValue(r, QStringLiteral("rate"))};
    // The export has already told the user of a failure. Zero rows do not stop here: the label
    // window still opens.
    if (exportOrderLabels(o) < 0)
        return;
    frmlabel labels(this);
    labels.ORDERNO = bno->text();
    ui::dialogs().showModal(&labels);
}

} // namespace billing
