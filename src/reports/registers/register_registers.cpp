/*
 * Makes the purchase, store and issue registers reachable by name: a table ties menu entries to a
 * caption, a transaction code and a window class, and two callbacks open a register for the code
 * they are given. Both callbacks take the same path: create the screen by its key, give it the
 * code, show it. registerRegisters has to run before a menu command looks up either name.
 */
#include "reports/registers/register_registers.h"

#include "platform/ui/Registry.h"
#include "reports/registers/ISSUEREG.h"
#include "reports/registers/salreg.h"
#include "session/launchers.h"

namespace registers {

using session::makeWindow;

const QList<session::WindowName>& registerReportWindows()
{
    // Built at the first call and kept, so the returned reference stays valid for later callers.
    static const QList<session::WindowName> rows = {
        {"mnupurreg", "Purchase Register", "cmnform.showRegister", "salreg", "PU", "salreg", &makeWindow<salreg>},
        {"mnupurretreg", "Purchase Return Register", "cmnform.showRegister", "salreg", "PR", "salreg",
         &makeWindow<salreg>},
        {"mnureceivedfromjob", "received from Job Work", "cmnform.showRegister", "salreg", "JR", "salreg",
         &makeWindow<salreg>},
        {"mnureceivestore", "received from Store", "cmnform.showRegister", "salreg", "RS", "salreg",
         &makeWindow<salreg>},
        {"mnuits", "Issue to Store", "cmnform.showRegister", "salreg", "SI", "salreg", &makeWindow<salreg>},
        {"mnuissuetojob", "Issue to Job Work", "cmnform.showRegister", "salreg", "FI", "salreg", &makeWindow<salreg>},
        {"mnuissuetoindoorPatient", "Issue to Indoor Patient", "cmnform.showRegister", "salreg", "IP", "salreg",
         &makeWindow<salreg>},
        {"mnureceivedfromdep", "Received from Department", "first::openIssueRegister", "ISSUEREG", "DR", "ISSUEREG",
         &makeWindow<ISSUEREG>},
        {"mnuIdepartmeant", "Issue to Department", "first::openIssueRegister", "ISSUEREG", "DI", "ISSUEREG",
         &makeWindow<ISSUEREG>},
    };
    return rows;
}

namespace {

// The register of the key, of that kind, shown in the main window.
template <class W>
QWidget* openOfKind(const char* key, const QString& tc)
{
    // The kind is set between creating and showing, because salreg picks its title and column
    // layout by it when it loads. If the key gives a window of another class, or none, the cast is
    // null and no kind is set.
    QWidget* w = session::createScreen(QString::fromLatin1(key));
    if (auto* reg = qobject_cast<W*>(w))
        reg->setKind(tc);
    session::showScreen(w);
    return w;
}

} // namespace

QWidget* openStoreRegister(const QString& tc)
{
    return openOfKind<salreg>("salreg", tc);
}

QWidget* openIssueRegister(const QString& tc)
{
    return openOfKind<ISSUEREG>("ISSUEREG", tc);
}

void registerRegisters()
{
    session::registerWindows(registerReportWindows());
    ui::callbackRegistry().add(QStringLiteral("cmnform.showRegister"), [](const QVariantList& args) -> QVariant {
        // With no argument value(0) is an empty variant, so the code becomes an empty string. The
        // cast fixes the stored type: a caller has to unpack a QObject*, not a QWidget*.
        return QVariant::fromValue(static_cast<QObject*>(openStoreRegister(args.value(0).toString())));
    });
    ui::callbackRegistry().add(QStringLiteral("first.openIssueRegister"), [](const QVariantList& args) -> QVariant {
        return QVariant::fromValue(static_cast<QObject*>(openIssueRegister(args.value(0).toString())));
    });
}

}  // namespace registers
