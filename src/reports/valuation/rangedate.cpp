/*
 * Asks for one date in a small modal dialog and returns it, or nothing when the dialog is not
 * accepted.
 */
#include "reports/valuation/rangedate.h"

#include "platform/ui/Dialogs.h"
#include "reports/WindowParts.h"

#include <QDateEdit>
#include <QFormLayout>

namespace valrep {

RangeDialog::RangeDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("drange"));
    setWindowTitle(QStringLiteral("Enter Range"));
    DTPicker1 = reports::parts::dateField(this, "DTPicker1");
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("To:"), DTPicker1);
}

std::optional<QDate> askRangeDate(QWidget* parent)
{
    // Lives on the stack, so the date must be copied out before the function returns.
    RangeDialog d(parent);
    if (ui::dialogs().showModal(&d) != QDialog::Accepted)
        return std::nullopt;
    return d.DTPicker1->date();
}

} // namespace valrep
