/*
 * Makes the two register windows known by name and lets other code open the register book through
 * a callback. registerSaleRegisters has to run before either route works.
 */
#include "reports/salereg/register_salereg.h"

#include "platform/ui/Registry.h"
#include "reports/salereg/SREG.h"
#include "reports/salereg/frmSaleRegister.h"
#include "session/launchers.h"

namespace reports {

using session::makeWindow;

const QList<session::WindowName>& saleRegisterWindows()
{
    static const QList<session::WindowName> rows = {
        {"mnumrnreg", "MRN Register", "common::showRegister", "SREG", "PU", "SREG", &makeWindow<SREG>},
        {"mnusalereg", "Sale Register", "openScreen", "frmSaleRegister", "SA,SR", "frmSaleRegister",
         &makeWindow<frmSaleRegister>},
    };
    return rows;
}

QWidget* openRegisterBook(const RegisterBookRequest& request)
{
    QWidget* w = session::createScreen(QStringLiteral("SREG"));
    // The request is handed over before the window is shown; a window of another type is shown
    // without it.
    if (auto* book = qobject_cast<SREG*>(w))
        book->setRequest(request);
    session::showScreen(w);
    return w;
}

void registerSaleRegisters()
{
    session::registerWindows(saleRegisterWindows());
    // QVariantList::value gives an empty QVariant past the end, so missing arguments become empty
    // strings.
    ui::callbackRegistry().add(QStringLiteral("reports.openRegisterBook"), [](const QVariantList& args) -> QVariant {
        return QVariant::fromValue(static_cast<QObject*>(
            openRegisterBook({args.value(0).toString(), args.value(1).toString()})));
    });
}

} // namespace reports
