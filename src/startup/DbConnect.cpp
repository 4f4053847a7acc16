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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <memory>

namespace first {

namespace {

const QStringList kKnownKinds{QStringLiteral("ACCESS"), QStringLiteral("SQL"), QStringLiteral("ORACLE"),
                              QStringLiteral("SQLITE"), QStringLiteral("PGSQL")};

// At most the first line, and no more than 200 characters of it: a
// connection file of garbage must not make a message taller than the screen.
QString shortened(const QString& text)
{
    constexpr qsizetype kMax = 200;
    QString s = text.section(QRegularExpression(QStringLiteral("[\r\n]")), 0, 0, QString::SectionSkipEmpty);
    const bool cut = s.size() > kMax || s.size() < text.trimmed().size();
    if (s.size() > kMax)
        s.truncate(kMax);
    return cut ? s + QStringLiteral(" ...") : s;
}

void checkConnectionText(const QString& kind, const QString& attrs)
{
    if (!kKnownKinds.contains(kind))
        throw vb::Error(1122,
                        kind.isEmpty() ? QStringLiteral("the file names no database kind")
                                       : QStringLiteral("unknown database kind \"%1\"").arg(shortened(kind)),
                        QStringLiteral("connectDatabase"));
    // An SQLite connection without a file would open a throw-away database
    // in memory and lose everything written to it.
    if (kind == QLatin1String("SQLITE")
        && db::ConnectParams::fromAttributes(kind, attrs).database.trimmed().isEmpty())
        throw vb::Error(1122, QStringLiteral("the file names no SQLite database file"),
                        QStringLiteral("connectDatabase"));
}

// What the connection was aimed at, named in front of the engine's reason.
QString targetOf(const QString& kind, const QString& attrs)
{
    try {
        const db::ConnectParams p = db::ConnectParams::fromAttributes(kind, attrs);
        if (kind == QLatin1String("SQLITE"))
            return QStringLiteral("the SQLite database %1 cannot be opened").arg(QDir::toNativeSeparators(p.database));
        if (kind == QLatin1String("PGSQL"))
            return QStringLiteral("the database %1 on server %2 port %3 cannot be opened")
                .arg(p.database, p.host.isEmpty() ? QStringLiteral("(local)") : p.host,
                     p.port > 0 ? QString::number(p.port) : QStringLiteral("5432"));
    } catch (const vb::Error&) {
    }
    return QString();
}

// The error as it may be logged or shown: no password in its description.
vb::Error scrubbed(const vb::Error& e)
{
    return vb::Error(e.number(), common::scrubSecrets(e.description()), e.source());
}

void connectionFailed(const vb::Error& e, const QString& target = QString())
{
    const vb::Error clean = scrubbed(e);
    common::logCaughtError(clean, 1, QString(), false);
    const QString file = QFileInfo(connectionFilePath()).fileName();
    QString text = QStringLiteral("No connection can be made based on entry in %1: ").arg(file);
    if (!target.isEmpty())
        text += common::scrubSecrets(target) + QStringLiteral(": ");
    text += clean.description().trimmed();
    ui::dialogs().msgBox(text, ui::MsgButtons::OK);
}

} // namespace

void showConnectionSettings()
{
    frmConnectionStrSettings form;
    form.FILNM = kConnectionFileName;
    ui::dialogs().showModal(&form);
}

bool editConnectionSettings(const QString& problem)
{
    frmConnectionStrSettings form;
    form.FILNM = kConnectionFileName;
    const QString path = connectionFilePath();
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        form.loadLine(QString::fromLocal8Bit(file.readAll()));
    form.showProblem(problem);
    ui::dialogs().showModal(&form);
    return form.result() == QDialog::Accepted;
}

bool openDatabaseAtStart()
{
    if (!connectionFileExists())
        showConnectionSettings();
    for (;;) {
        try {
            if (connectDatabase())
                return true;
        } catch (const vb::Error& e) {
            // The connection settings were closed twice without saving, or the
            // file cannot be read: there is nothing to connect to.
            ui::dialogs().msgBox(QStringLiteral("VQ Store cannot start because the connection settings were not saved "
                                                "or the connection file cannot be read.\n%1\n"
                                                "Start VQ Store again and save the connection settings.")
                                     .arg(common::scrubSecrets(e.description())),
                                 ui::MsgButtons::OK, ui::MsgIcon::Critical);
            return false;
        }
        // The settings that failed are offered for correction; a new Save
        // tries again, closing the form ends the start.
        if (!editConnectionSettings(QStringLiteral("The database named here cannot be opened. Correct the settings "
                                                   "and press Save, or close this window to quit."))) {
            ui::dialogs().msgBox(QStringLiteral("No connection can be made on the information given in %1")
                                     .arg(QDir::toNativeSeparators(connectionFilePath())),
                                 ui::MsgButtons::OK);
            return false;
        }
    }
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
        connectionFailed(e, e.number() == 1122 ? QString() : targetOf(gDbType, fields.connection));
    } catch (const std::exception& e) {
        connectionFailed(vb::Error(vb::err::DbFailure, QString::fromLocal8Bit(e.what()), QStringLiteral("connectDatabase")),
                         targetOf(gDbType, fields.connection));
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
