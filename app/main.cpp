#include "common/msgform.h"
#include "controls/lookupdialogs.h"
#include "masters/register_masters.h"
#include "platform/ui/Registry.h"
#include "reports/ReportServices.h"
#include "session/register.h"
#include "startup/first.h"
#include "startup/keys_triggers.h"
#include "startup/tuning.h"

#include <QApplication>

// Folders higher up reach lower ones, and the session reaches the start-up's
// routines, through registries; fill them before the start sequence runs.
static void registerModules()
{
    common::registerMsgForm();
    controls::registerLookupDialogs();
    reports::initReportWriter();
    session::registerForms();
    masters::registerMasters();
    ui::callbackRegistry().add(QStringLiteral("first.reloadSystemTuning"), [](const QVariantList&) {
        first::reloadSystemTuning();
        return QVariant();
    });
    ui::callbackRegistry().add(QStringLiteral("first.rebuildIndexes"), [](const QVariantList&) {
        first::rebuildIndexes();
        return QVariant();
    });
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VQ Store"));
    registerModules();
    if (!first::Main())
        return 0;
    return QApplication::exec();
}
