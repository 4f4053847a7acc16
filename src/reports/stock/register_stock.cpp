#include "reports/stock/register_stock.h"

#include "platform/ui/Registry.h"
#include "reports/stock/frmSumm.h"
#include "reports/stock/frmstockinhand.h"
#include "reports/stock/StoreLookupForms.h"
#include "reports/ledger/register_ledger.h"

namespace reports {

namespace {

template <class Form>
void addForm(const char* name)
{
    ui::formRegistry().add(QString::fromLatin1(name), [](QWidget* parent) -> QWidget* { return new Form(parent); });
}

} // namespace

void registerStockReports()
{
    addForm<frmSumm>("frmSumm");
    addForm<frmstockinhand>("frmstockinhand");
    addForm<frmstorsearch>("frmstorsearch");
    addForm<frmGodwiseStock>("frmGodwiseStock");
    addForm<frmcancelationReport>("frmcancelationReport");
    addForm<frmPOreport>("frmPOreport");
    // The order form's report of the indents within an order it printed:
    // shown on the screen, then the form goes.
    ui::callbackRegistry().add(QStringLiteral("frmPOreport.start"), [](const QVariantList& a) -> QVariant {
        auto* f = new frmPOreport;
        f->start(a.value(1).toString(), a.value(0).toString());
        f->close();
        return {};
    });
    registerLedgerReports();
}

} // namespace reports
