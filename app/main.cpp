#include "common/msgform.h"
#include "controls/lookupdialogs.h"
#include "reports/ReportServices.h"
#include "startup/first.h"

#include <QApplication>

// Folders higher up reach lower ones through registries; fill them before the
// start sequence runs.
static void registerModules()
{
    common::registerMsgForm();
    controls::registerLookupDialogs();
    reports::initReportWriter();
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
