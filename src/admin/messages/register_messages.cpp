/*
 * Adds a factory for each message window to the form registry under its class name. The explicit
 * QWidget* return type gives the three lambdas one signature, and the parent passed in owns the
 * new window.
 */
#include "admin/messages/register_messages.h"

#include "admin/messages/FrmCreateMessage.h"
#include "admin/messages/frminbox.h"
#include "admin/messages/frmvqmsg.h"
#include "platform/ui/Registry.h"

namespace messages {

void registerMessageForms()
{
    ui::formRegistry().add(QStringLiteral("frminbox"), [](QWidget* parent) -> QWidget* { return new frminbox(parent); });
    ui::formRegistry().add(QStringLiteral("frmvqmsg"), [](QWidget* parent) -> QWidget* { return new frmvqmsg(parent); });
    ui::formRegistry().add(QStringLiteral("FrmCreateMessage"),
                           [](QWidget* parent) -> QWidget* { return new FrmCreateMessage(parent); });
}

} // namespace messages
