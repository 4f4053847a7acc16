// The sales tax of the order: the category chosen from the tax master shows
// its percentage and tax forms, while the amount stays the sum of the line
// taxes; the save asks for a category when the order carries tax.
#include "documents/orderedit/frmSapuOr.h"

#include "common/text.h"
#include "platform/ui/Dialogs.h"

#include <QLineEdit>

namespace orderedit {

void frmSapuOr::bindOrderTax()
{
    onValidate(tsaletaxcatg, [this](bool& cancel) {
        tsaletaxcatg_Validate(cancel);
        updtstaxamt(true);
        updtNetAmt();
    });
}

bool frmSapuOr::checkTaxCategory()
{
    if (figureIn(tstaxamt) > 0 && tsaletaxcatg->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter a valid sales tax category "));
        // Back to the field the message is about, so what is typed next
        // lands there and not in the grid.
        setFocusTo(tsaletaxcatg);
        return false;
    }
    return true;
}

} // namespace orderedit
