#include "autopilot.h"
#include "registration.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "common/unfinishedrestore.h"
#include "platform/db/Connection.h"
#include "platform/db/LocalZone.h"
#include "platform/db/StatementGuard.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "session/GuardedApplication.h"
#include "startup/first.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QPointer>
#include <QWidget>
#include <cstdio>
#include <cstring>

namespace {

// Windows still open when the event loop ends (the main window after File >
// Exit, forms it owns) are deleted while the application and the connection
// they read still exist. No close event runs: leaving by Exit writes no logout.
void deleteRemainingWindows()
{
    QList<QPointer<QWidget>> windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            windows << w;
    for (const QPointer<QWidget>& w : windows)
        delete w.data();
}

// The data folder is made on first start; a store that an older version kept
// in build/home beside this build's program moves there once.
void settleProgramFolder()
{
    if (qEnvironmentVariableIsEmpty("VQSTORE_HOME")) {
        const QString old = QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("../home"));
        const QString moved = sys::adoptOldProgramFolder(old);
        if (!moved.isEmpty()) {
            std::fprintf(stderr, "%s\n", moved.toLocal8Bit().constData());
            ui::dialogs().msgBox(moved, ui::MsgButtons::OK, ui::MsgIcon::Information);
        }
    }
    // The folder holds the store's database and keys: it is its owner's
    // alone, a new one and one an older version left readable by others.
    const QString folder = sys::programFolder();
    if (!QFileInfo::exists(folder))
        sys::makePrivateFolder(folder);
    else
        sys::tightenFolder(folder);
}

} // namespace

int main(int argc, char** argv)
{
    // For scripts/pg-setup: the SQL that makes the PostgreSQL text type, which
    // the database's owner or a superuser may run, written out instead of starting the program.
    if (argc == 2 && std::strcmp(argv[1], "--pg-text-type-sql") == 0) {
        for (const QString& stmt : db::Connection::pgTextTypeStatements())
            std::printf("%s;\n", stmt.toUtf8().constData());
        return 0;
    }
    db::settleLocalZone();
    sys::keepNewFilesPrivate();
    // The stock rules hold where the statements run: a write of the stock
    // tables outside their writer is refused by the engine and logged.
    db::installStatementGuard([](const QString& what) { common::writeErrorLog(nullptr, 0, what, true); });
    int status = 0;
    {
        session::GuardedApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("VQ Store"));
        // The desktop entry's icon, and the one its windows carry.
        QApplication::setDesktopFileName(QStringLiteral("vqstore"));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/vqstore.png")));
        app::registerModules();
        app::Autopilot autopilot;
        settleProgramFolder();
        // A folder half-restored is never opened: its databases may be of
        // different days until scripts/restore settles it.
        const QString unfinished = common::unfinishedRestoreNotice(sys::programFolder());
        if (!unfinished.isEmpty()) {
            std::fprintf(stderr, "%s\n", unfinished.toLocal8Bit().constData());
            ui::dialogs().msgBox(unfinished, ui::MsgButtons::OK, ui::MsgIcon::Critical);
            status = 2;
        } else if (app.arguments().contains(QStringLiteral("--repair-stock-balances")))
            status = first::repairStockBalancesCommand();
        else if (first::Main())
            status = QApplication::exec();
        else if (first::startRefused())
            status = 2;
        deleteRemainingWindows();
        // The connection's driver belongs to the application object: it is
        // closed and released before the application ends.
        common::releaseGlobals();
        if (autopilot.failed())
            status = 3;
    }
    return status;
}
