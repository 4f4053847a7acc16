#include "startup/DbConnect.h"

#include "startup/ConnectionFile.h"
#include "startup/DbPassword.h"
#include "startup/frmConnectionStrSettings.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "common/secrets.h"

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <memory>

namespace first {

namespace {

const QStringList kKnownKinds{QStringLiteral("ACCESS"), QStringLiteral("SQL"), QStringLiteral("ORACLE"),
                              QStringLiteral("SQLITE"), QStringLiteral("PGSQL")};

void checkConnectionText(const QString& kind, const QString& attrs)
{
    if (!kKnownKinds.contains(kind))
        throw vb::Error(1122,
                        kind.isEmpty() ? QStringLiteral(": the file names no database kind")
                                       : QStringLiteral(": unknown database kind \"%1\"").arg(kind),
                        QStringLiteral("connectDatabase"));
    // An SQLite connection without a file would open a throw-away database
    // in memory and lose everything written to it.
    if (kind == QLatin1String("SQLITE")
        && db::ConnectParams::fromAttributes(kind, attrs).database.trimmed().isEmpty())
        throw vb::Error(1122, QStringLiteral(": the file names no SQLite database file"),
                        QStringLiteral("connectDatabase"));
}

// The error as it may be logged or shown: no password in its description.
vb::Error scrubbed(const vb::Error& e)
{
    return vb::Error(e.number(), common::scrubSecrets(e.description()), e.source());
}

void connectionFailed(const vb::Error& e)
{
    const vb::Error clean = scrubbed(e);
    common::logCaughtError(clean, 1, QString(), false);
    ui::dialogs().msgBox(QStringLiteral("No connection can be made based on entry in VQCONN.txt") + clean.description(),
                         ui::MsgButtons::OK);
}

} // namespace

void showConnectionSettings()
{
    frmConnectionStrSettings form;
    form.FILNM = QStringLiteral("vqconn.TXT");
    ui::dialogs().showModal(&form);
}

bool connectDatabase()
{
    if (!connectionFileExists())
        showConnectionSettings();
    const ConnectionFileFields fields = readConnectionFile();
    gDbType = fields.kind;

    try {
        checkConnectionText(gDbType, fields.connection);
        QString text = fields.connection + QStringLiteral(";uid=VQ;pwd=");
        text += vqCOMMON::getDbPassword(text);

        auto conn = std::make_shared<db::Connection>();
        gDbConnection = conn;
        conn->open(db::ConnectParams::fromAttributes(gDbType, text));
        if (gDbType == QLatin1String("ORACLE")) {
            // Date texts in statements are read day first. (Cursor location is
            // an ADO notion; our recordsets are client-side snapshots anyway.)
            conn->execute(QStringLiteral("alter session set nls_date_format = 'DD/MM/YYYY HH24:MI:SS'"));
        }
        return true;
    } catch (const vb::Error& e) {
        connectionFailed(e);
    } catch (const std::exception& e) {
        connectionFailed(vb::Error(vb::err::DbFailure, QString::fromLocal8Bit(e.what()), QStringLiteral("connectDatabase")));
    }
    return false;
}

bool reconnectDatabase()
{
    try {
        if (!connectDatabase()) {
            ui::dialogs().msgBox(QStringLiteral("CONNECTION WITH vq FAILED"), ui::MsgButtons::OK);
            return false;
        }
        return true;
    } catch (const vb::Error& e) {
        common::logCaughtError(scrubbed(e), 1, QStringLiteral("IN CONNECT"), false);
    } catch (const std::exception& e) {
        common::logCaughtError(scrubbed(vb::Error(vb::err::DbFailure, QString::fromLocal8Bit(e.what()))), 1,
                               QStringLiteral("IN CONNECT"), false);
    }
    return false;
}

} // namespace first

namespace vqCOMMON {

QString getDbPassword(const QString& connection)
{
    // The embedded database has no users: nothing to choose.
    if (gDbType == QLatin1String("SQLITE"))
        return QString();
    const first::DbPasswords passwords = first::loadDbPasswords();
    if (!gDbPasswordKind.trimmed().isEmpty())
        return gDbPasswordKind.trimmed().compare(QLatin1String("OLD"), Qt::CaseInsensitive) == 0 ? passwords.previous
                                                                                               : passwords.current;
    try {
        db::Connection trial;
        trial.open(db::ConnectParams::fromAttributes(gDbType, connection + passwords.current));
        trial.close();
        gDbPasswordKind = QStringLiteral("NEW");
        return passwords.current;
    } catch (...) {
        gDbPasswordKind = QStringLiteral("OLD");
        return passwords.previous;
    }
}

} // namespace vqCOMMON
