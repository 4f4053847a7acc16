#include "reports/valuation/rangedate.h"

#include "platform/ui/Dialogs.h"

#include <QDateEdit>
#include <QFormLayout>

namespace valrep {

RangeDialog::RangeDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("drange"));
    setWindowTitle(QStringLiteral("Enter Range"));
    DTPicker1 = new QDateEdit(QDate::currentDate(), this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    DTPicker1->setCalendarPopup(true);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("To:"), DTPicker1);
}

std::optional<QDate> askRangeDate(QWidget* parent)
{
    RangeDialog d(parent);
    if (ui::dialogs().showModal(&d) != QDialog::Accepted)
        return std::nullopt;
    return d.DTPicker1->date();
}

} // namespace valrep
