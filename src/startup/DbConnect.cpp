#include "startup/DbConnect.h"

#include "startup/ConnectionFile.h"
#include "startup/DbPassword.h"
#include "startup/frmConnectionStrSettings.h"

#include "common/asidelink.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/secrets.h"

#include "platform/db/Connection.h"
#include "platform/sys/ProgramFolder.h"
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

// The command that prepares a PostgreSQL server for the program, with the
// server, port and database of the connection file.
QString setupCommandFor(const db::ConnectParams& p)
{
    QString cmd = QStringLiteral("scripts/pg-setup");
    if (!p.host.isEmpty())
        cmd += QStringLiteral(" -h ") + p.host;
    if (p.port > 0)
        cmd += QStringLiteral(" -p ") + QString::number(p.port);
    if (!p.database.isEmpty())
        cmd += QStringLiteral(" -d ") + p.database;
    return cmd;
}

// What a PostgreSQL server's refusal means to the person at the workstation.
// The server does not tell a missing role from a wrong password when it asks
// for one; it does tell them apart when it trusts the workstation.
QString pgFailureCause(const QString& attrs, const QString& serverText)
{
    db::ConnectParams p;
    try {
        p = db::ConnectParams::fromAttributes(QStringLiteral("PGSQL"), attrs);
    } catch (const vb::Error&) {
    }
    const QString cmd = setupCommandFor(p);
    const QString passFile = QDir::toNativeSeparators(sys::besideProgram(kPasswordFileName));
    const QString t = serverText.toLower();
    auto has = [&t](const char* s) { return t.contains(QLatin1String(s)); };
    if (has("no password supplied"))
        return QStringLiteral("the server asks for the password of the database user \"VQ\" and none is set up on this "
                              "workstation: put it in line 1 of %1 (readable by its owner only) or in "
                              "VQSTORE_DB_PASSWORD; %2 writes that file")
            .arg(passFile, cmd);
    if (has("password authentication failed"))
        return QStringLiteral("the server refused the database user \"VQ\" with the password set up on this "
                              "workstation: either the role \"VQ\" does not exist on the server or the password in "
                              "%1 (or VQSTORE_DB_PASSWORD) is not its password; %2 creates the role and writes "
                              "that file")
            .arg(passFile, cmd);
    if (has("role \"") && has("does not exist"))
        return QStringLiteral("the role \"VQ\" that the program logs in as does not exist on the server; %1 creates "
                              "it")
            .arg(cmd);
    if (has("database") && has("does not exist"))
        return QStringLiteral("the database %1 does not exist on the server; %2 creates it")
            .arg(p.database.isEmpty() ? QStringLiteral("named in the connection file") : p.database, cmd);
    if (has("no pg_hba.conf entry"))
        return QStringLiteral("the server does not admit this workstation: its administrator adds a line for it to "
                              "pg_hba.conf");
    if (has("permission denied for database") || has("not have connect privilege"))
        return QStringLiteral("the database user \"VQ\" may not connect to this database; %1 grants it").arg(cmd);
    if (has("connection refused") || has("could not connect") || has("could not translate host name")
        || has("timeout expired") || has("no route to host") || has("network is unreachable")
        || has("name or service not known") || has("temporary failure in name resolution"))
        return QStringLiteral("the server cannot be reached: check the server name and port, that PostgreSQL runs "
                              "there and accepts connections from the network (listen_addresses in "
                              "postgresql.conf), and that no firewall is in the way");
    return QString();
}

// The error as it may be logged or shown: no password in its description.
vb::Error scrubbed(const vb::Error& e)
{
    return vb::Error(e.number(), common::scrubSecrets(e.description()), e.source());
}

// Why the last connection at start failed, in words for the connection
// form; empty when nothing more is known than the server's own text.
QString g_lastFailureCause;

void connectionFailed(const vb::Error& e, const QString& target = QString(), const QString& cause = QString())
{
    const vb::Error clean = scrubbed(e);
    common::logCaughtError(clean, 1, QString(), false);
    const QString file = QFileInfo(connectionFilePath()).fileName();
    QString text = QStringLiteral("No connection can be made based on entry in %1: ").arg(file);
    if (!target.isEmpty())
        text += common::scrubSecrets(target) + QStringLiteral(": ");
    if (!cause.isEmpty())
        text += common::scrubSecrets(cause) + QStringLiteral(".\nThe server said: ");
    text += clean.description().trimmed();
    g_lastFailureCause = common::scrubSecrets(cause);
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

void requireTextType()
{
    if (!gDbConnection || gDbConnection->engine() != db::Engine::Postgres)
        return;
    try {
        gDbConnection->ensurePgTextType();
    } catch (const vb::Error& e) {
        if (!db::Connection::textTypeNeedsSuperuserError(e))
            throw;
        throw vb::Error(e.number(),
                        e.description()
                            + QStringLiteral(". The server's administrator prepares the database once with %1 "
                                             "(run as a superuser of the server); the program then needs no "
                                             "superuser.")
                                  .arg(setupCommandFor(gDbConnection->params())),
                        e.source());
    }
}

bool openDatabaseAtStart()
{
    if (!connectionFileExists())
        showConnectionSettings();
    for (;;) {
        QString problem;
        try {
            if (connectDatabase()) {
                try {
                    requireTextType();
                    return true;
                } catch (const vb::Error& e) {
                    // The connection is open but the database is not ready
                    // for the program: said, and offered again like a failure.
                    QString text = common::scrubSecrets(e.description()).trimmed();
                    if (!db::Connection::textTypeNeedsSuperuserError(e))
                        text = QStringLiteral("The program's text type cannot be made in the database: ") + text;
                    ui::dialogs().msgBox(text, ui::MsgButtons::OK, ui::MsgIcon::Critical);
                    gDbConnection->close();
                    problem = text + QStringLiteral(" Press Save to try again, or close this window to quit.");
                }
            }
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
        // A choice of password made by a failed attempt is not kept: the next
        // try reads the password again and tries it afresh.
        gDbPasswordKind.clear();
        if (problem.isEmpty())
            problem = g_lastFailureCause.isEmpty()
                          ? QStringLiteral("The database named here cannot be opened. Correct the settings and press "
                                           "Save, or close this window to quit.")
                          : QStringLiteral("The database named here cannot be opened: %1. Correct the settings or "
                                           "the server and press Save, or close this window to quit.")
                                .arg(g_lastFailureCause);
        // The settings that failed are offered for correction; a new Save
        // tries again, closing the form ends the start.
        if (!editConnectionSettings(problem)) {
            ui::dialogs().msgBox(QStringLiteral("No connection can be made on the information given in %1")
                                     .arg(QDir::toNativeSeparators(connectionFilePath())),
                                 ui::MsgButtons::OK);
            return false;
        }
    }
}

bool connectDatabase()
{
    g_lastFailureCause.clear();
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
        // The reports' link aside is opened now, so no first screen waits for it.
        if (conn->engine() != db::Engine::Odbc)
            common::keepAsideLinkReady(conn->params());
        return true;
    } catch (const vb::Error& e) {
        const bool pg = gDbType == QLatin1String("PGSQL") && e.number() != 1122;
        connectionFailed(e, e.number() == 1122 ? QString() : targetOf(gDbType, fields.connection),
                         pg ? pgFailureCause(fields.connection, e.description()) : QString());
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
        // Without a previous password there is nothing to fall back on: the
        // connection goes on with the current one, so that its failure names
        // the real cause, and the choice is made again next time.
        if (passwords.previous.isEmpty())
            return passwords.current;
        gDbPasswordKind = QStringLiteral("OLD");
        return passwords.previous;
    }
}

} // namespace vqCOMMON
