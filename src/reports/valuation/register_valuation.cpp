#include "reports/valuation/register_valuation.h"

#include "platform/ui/Registry.h"
#include "reports/valuation/frmTransForms.h"
#include "reports/valuation/frmStockInHandViews.h"
#include "reports/valuation/frmValuationForms.h"
#include "reports/valuation/frmexpire.h"

namespace reports {

namespace {

template <class Form>
void addForm(const char* name)
{
    ui::formRegistry().add(QString::fromLatin1(name), [](QWidget* parent) -> QWidget* { return new Form(parent); });
}

} // namespace

void registerValuationReports()
{
    addForm<frmtransSummary>("frmtransSummary");
    addForm<frmexpire>("frmexpire");
    addForm<sinformval>("sinformval");
    addForm<sihandSTORE>("sihandSTORE");
    addForm<sihand>("sihand");
}

} // namespace reports
