/*
 * Adds the mail forms to the form registry, each under its class name with a factory that makes a
 * new form for the given parent, so registering builds no window.
 */
#include "admin/mail/register_mail.h"

#include "admin/mail/Frmmail.h"
#include "admin/mail/frmEmailCommonReport.h"
#include "admin/mail/frmmailsettings.h"
#include "platform/ui/Registry.h"

namespace mail {

void registerMailForms()
{
    ui::formRegistry().add(QStringLiteral("frmEmailCommonReport"),
                           [](QWidget* parent) -> QWidget* { return new frmEmailCommonReport(parent); });
    ui::formRegistry().add(QStringLiteral("Frmmail"), [](QWidget* parent) -> QWidget* { return new Frmmail(parent); });
    ui::formRegistry().add(QStringLiteral("frmmailsettings"),
                           [](QWidget* parent) -> QWidget* { return new frmmailsettings(parent); });
}

} // namespace mail
