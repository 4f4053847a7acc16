#include "admin/console/consolerun.h"

#include "common/dataaccess.h"
#include "common/readonlyquery.h"
#include "common/secrets.h"
#include "common/serversetup.h"
#include "platform/db/Connection.h"
#include "platform/db/StatementGuard.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"
#include "platform/vb/Variant.h"

#include <QDateTime>
#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sqlite3.h>

namespace console {

namespace {

const QString kSource = QStringLiteral("runcmd");

} // namespace

namespace {

[[noreturn]] void refuse(const QString& text)
{
    throw common::TypedSqlRefusal(text, kSource);
}

QString consoleMissingText(db::Connection& conn, const QString& reason)
{
    return QStringLiteral("On PostgreSQL the unlocked console runs its statements only as the role \"%1\", which "
                          "cannot reach the stock rules, and that role is not ready for this desk: %2. Nothing was "
                          "run. %3")
        .arg(common::kConsoleRole, reason,
             common::setUpStep(conn, common::kConsoleRole, common::kConsolePasswordFile));
}

std::unique_ptr<db::Connection> openPostgresWriter(db::Connection& conn)
{
    const QString password = common::consolePassword();
    if (password.isNull())
        refuse(consoleMissingText(conn, QStringLiteral("this desk has no %1 in its program folder (%2)")
                                      .arg(common::kConsolePasswordFile, QDir::toNativeSeparators(sys::programFolder()))));
    // Nor on a set-up an earlier release left: the rights it gave may not
    // be this release's, and the desks' role cannot mend them.
    common::refuseOnOlderSetUp(conn, QStringLiteral("The unlocked console"), kSource);
    // The role's rights follow the schema's tables (the desks' role makes
    // them and so gives the rights); one desk at a time changes them.
    try {
        if (!db::typedWriterGrants(conn, common::kConsoleRole).isEmpty()) {
            db::Transaction tx(conn);
            conn.execute(QStringLiteral("select pg_advisory_xact_lock(hashtext('runcmd rights'))"));
            for (const QString& grant : db::typedWriterGrants(conn, common::kConsoleRole))
                conn.execute(grant);
            tx.commit();
        }
    } catch (const vb::Error& e) {
        // A lost link is told as one: the role is as ready as it was.
        if (db::Connection::linkLostError(e))
            throw;
        refuse(consoleMissingText(conn, QStringLiteral("its rights could not be given (%1)").arg(e.description().trimmed())));
    }
    const QString problem = db::typedWriterProblem(conn, common::kConsoleRole);
    if (!problem.isEmpty())
        refuse(consoleMissingText(conn, problem));
    db::ConnectParams p = conn.params();
    p.user = common::kConsoleRole;
    p.password = password;
    auto own = std::make_unique<db::Connection>();
    try {
        own->open(p);
    } catch (const vb::Error& e) {
        // A server that went away since (a restart under way) is no role's
        // fault: the desk's own link says so.
        conn.scalar(QStringLiteral("select 1"));
        refuse(consoleMissingText(
            conn, QStringLiteral("it cannot log in (%1)").arg(common::scrubSecrets(e.description()).trimmed())));
    }
    return own;
}

// The console's own link broke under its statement (the server restarted,
// say): told as a lost link, as the desk's own statements are, and not as
// the statement's failure.
void failOnLostLink(db::Connection& own)
{
    if (own.noteFailure())
        own.throwLinkLost(QString(), own.stalled());
}

} // namespace

std::unique_ptr<db::Connection> openWriterConnection(db::Connection& conn)
{
    if (conn.transactionLevel() > 0)
        refuse(QStringLiteral("A transaction is open on this connection"));
    if (conn.engine() == db::Engine::Postgres)
        return openPostgresWriter(conn);
    if (conn.engine() != db::Engine::Sqlite)
        refuse(QStringLiteral("The console cannot change this database"));
    auto own = std::make_unique<db::Connection>();
    own->open(conn.params());
    db::guardTypedWrites(*own);
    return own;
}

namespace {

const QString kOneStatement = QStringLiteral("Only one statement at a time can run here: the text holds more than "
                                             "one, and none of them was run");

// The words a text starts with, lower case, after blanks and comments, and
// whether a second statement follows its first one's end (a semicolon
// outside texts, quoted names and comments; an empty statement, which the
// server drops, counts for none).
struct Lead {
    QStringList words;
    bool several = false;
};

Lead leadOf(const QString& sql, bool postgres)
{
    Lead lead;
    bool ended = false;
    bool begun = false;   // the statement being read holds more than blanks and comments
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto at = [&](qsizetype k) { return k < n ? sql.at(k) : QChar(); };
    auto skipQuoted = [&](QChar close, bool backslash) {
        for (++i; i < n; ++i) {
            if (backslash && sql.at(i) == QLatin1Char('\\')) {
                ++i;
                continue;
            }
            if (sql.at(i) == close) {
                if (at(i + 1) == close) {
                    ++i;
                    continue;
                }
                ++i;
                return;
            }
        }
    };
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && at(i + 1) == QLatin1Char('-')) {
            // PostgreSQL ends a line comment at a carriage return too.
            while (i < n && sql.at(i) != QLatin1Char('\n') && !(postgres && sql.at(i) == QLatin1Char('\r')))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && at(i + 1) == QLatin1Char('*')) {
            // PostgreSQL's comments nest; SQLite's do not.
            int depth = 0;
            while (i < n) {
                if (sql.at(i) == QLatin1Char('/') && at(i + 1) == QLatin1Char('*') && (postgres || depth == 0)) {
                    ++depth;
                    i += 2;
                } else if (sql.at(i) == QLatin1Char('*') && at(i + 1) == QLatin1Char('/')) {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
            continue;
        }
        if (c == QLatin1Char(';')) {
            ended = ended || begun;
            ++i;
            continue;
        }
        if (ended) {
            lead.several = true;
            return lead;
        }
        begun = true;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            skipQuoted(c, false);
            continue;
        }
        if (!postgres && (c == QLatin1Char('`') || c == QLatin1Char('['))) {
            skipQuoted(c == QLatin1Char('[') ? QLatin1Char(']') : c, false);
            continue;
        }
        if (postgres && c == QLatin1Char('$')) {
            // A dollar-quoted text: $tag$ ... $tag$ (a tag never starts with a digit).
            qsizetype k = i + 1;
            while (k < n && (sql.at(k).isLetterOrNumber() || sql.at(k) == QLatin1Char('_')))
                ++k;
            if (k < n && sql.at(k) == QLatin1Char('$') && !at(i + 1).isDigit()) {
                const QString tag = sql.mid(i, k - i + 1);
                const qsizetype close = sql.indexOf(tag, k + 1);
                i = close < 0 ? n : close + tag.size();
                continue;
            }
            ++i;
            continue;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            qsizetype k = i;
            while (k < n && (sql.at(k).isLetterOrNumber() || sql.at(k) == QLatin1Char('_') || sql.at(k) == QLatin1Char('$')))
                ++k;
            // An escape text: E'...' takes backslashes.
            if (postgres && k == i + 1 && (c == QLatin1Char('e') || c == QLatin1Char('E')) && at(k) == QLatin1Char('\'')) {
                i = k;
                skipQuoted(QLatin1Char('\''), true);
                continue;
            }
            if (lead.words.size() < 3)
                lead.words << sql.mid(i, k - i).toLower();
            i = k;
            continue;
        }
        ++i;
    }
    return lead;
}

} // namespace

namespace {

// COPY moves its rows as data of its own, which the console neither sends
// nor reads: from the desk it would wait for ever, holding its locks; from
// or to a file or a program it is the server's machine that it reaches.
QString copyRefusal(const Lead& lead)
{
    if (lead.words.value(0) != QLatin1String("copy"))
        return QString();
    return QStringLiteral("COPY cannot run here: the console neither sends nor reads a copy's data, and the server's "
                          "files and programs are not the console's to reach. Insert or select the rows with a "
                          "statement of their own. Nothing was run.");
}

// SQLite's VACUUM rewrites the whole file through a database it attaches
// (VACUUM INTO writes a copy elsewhere): the console does neither, and the
// engine's refusal of the attach would name the wrong thing.
QString vacuumRefusal(const Lead& lead, bool postgres)
{
    if (postgres || lead.words.value(0) != QLatin1String("vacuum"))
        return QString();
    return common::vacuumText();
}

} // namespace

QString statementRefusal(const QString& sql, bool postgres)
{
    const Lead lead = leadOf(sql, postgres);
    if (lead.several)
        return kOneStatement;
    if (const QString vacuum = vacuumRefusal(lead, postgres); !vacuum.isEmpty())
        return vacuum;
    if (!postgres)
        return QString();
    if (const QString copy = copyRefusal(lead); !copy.isEmpty())
        return copy;
    const QString first = lead.words.value(0), second = lead.words.value(1), third = lead.words.value(2);
    static const QStringList roleWords{QStringLiteral("role"), QStringLiteral("user"), QStringLiteral("group")};
    const bool sessionWord = second == QLatin1String("session") || second == QLatin1String("local");
    const bool changesRole =
        ((first == QLatin1String("alter") || first == QLatin1String("create") || first == QLatin1String("drop"))
         && roleWords.contains(second))
        || ((first == QLatin1String("drop") || first == QLatin1String("reassign")) && second == QLatin1String("owned"))
        || first == QLatin1String("grant") || first == QLatin1String("revoke")
        || ((first == QLatin1String("set") || first == QLatin1String("reset"))
            && (second == QLatin1String("role") || (sessionWord && third == QLatin1String("role"))
                || (second == QLatin1String("session") && third == QLatin1String("authorization"))));
    if (changesRole)
        return QStringLiteral("A console statement changes no role, no password and no rights, and takes no other "
                              "role (ALTER, CREATE or DROP ROLE, SET ROLE, SET SESSION AUTHORIZATION, GRANT, REVOKE): "
                              "the server's roles are set up by scripts/pg-setup. Nothing was run.");
    if (first == QLatin1String("do"))
        return QStringLiteral("A DO block cannot run here: the statements it would run are not seen before they "
                              "run. Type each statement as it is. Nothing was run.");
    return QString();
}

namespace {

int pastDeadline(void* deadline)
{
    return QDateTime::currentMSecsSinceEpoch() > *static_cast<const qint64*>(deadline) ? 1 : 0;
}

bool interrupted(const QSqlError& e)
{
    return e.nativeErrorCode() == QString::number(SQLITE_INTERRUPT);
}

// The time a console statement may take on own, from now: on PostgreSQL
// the server's statement timeout; on SQLite, which has none, the wait for
// another writer ends at it, and while this lives a statement that runs on
// past it is stopped. No console statement holds the other desks' saves
// longer.
class Limit {
public:
    Limit(db::Connection& own, int seconds)
        : m_seconds(seconds)
        , m_deadline(QDateTime::currentMSecsSinceEpoch() + qint64(seconds) * 1000)
    {
        if (seconds <= 0)
            return;
        own.setCommandTimeout(seconds);
        if (own.engine() == db::Engine::Sqlite) {
            m_sqlite = own.sqliteHandle();
            if (m_sqlite)
                sqlite3_progress_handler(m_sqlite, 1000, pastDeadline, &m_deadline);
        }
    }
    ~Limit()
    {
        if (m_sqlite)
            sqlite3_progress_handler(m_sqlite, 0, nullptr, nullptr);
    }
    Limit(const Limit&) = delete;
    Limit& operator=(const Limit&) = delete;

    // True when a statement that failed was stopped at the limit: it was
    // interrupted, or its time was up when it gave up.
    bool stopped(const QSqlError& e) const { return interrupted(e) || passed(); }
    bool passed() const { return m_seconds > 0 && QDateTime::currentMSecsSinceEpoch() >= m_deadline; }
    QString text() const { return common::statementTimeUpText(m_seconds); }

private:
    int m_seconds = 0;
    qint64 m_deadline = 0;
    sqlite3* m_sqlite = nullptr;
};

} // namespace

void runStatement(const QString& sql, bool readOnly, db::Connection& conn, db::Recordset& rows, QString* cut,
                  int seconds)
{
    rows.close();
    if (cut)
        cut->clear();
    const bool postgres = conn.engine() == db::Engine::Postgres;
    if (readOnly) {
        // Refused before anything reaches the server, as unlocked.
        const Lead lead = leadOf(sql, postgres);
        if (lead.several)
            refuse(common::oneStatementText());
        if (const QString copy = postgres ? copyRefusal(lead) : QString(); !copy.isEmpty())
            refuse(copy);
        common::ReadOnlyLimits limits;
        limits.seconds = seconds;
        common::runReadOnly(sql, conn, rows, {}, kSource, cut, limits);
        return;
    }
    if (const QString refused = statementRefusal(sql, postgres); !refused.isEmpty())
        refuse(refused);
    const std::unique_ptr<db::Connection> own = openWriterConnection(conn);
    const Limit limit(*own, seconds);
    if (own->engine() == db::Engine::Postgres) {
        // One statement, whose failure is the run's: a text of several
        // would be told a success when only its first one ran.
        try {
            common::runOneStatement(*own, sql, rows, kSource, cut);
        } catch (const vb::Error& e) {
            conn.forgetColumns();
            failOnLostLink(*own);
            if (const QString refused = writeRefusal(e); !refused.isEmpty())
                refuse(refused);
            throw;
        }
        conn.forgetColumns();
        return;
    }
    QSqlQuery q(own->database());
    const bool prepared = q.prepare(sql);
    const bool ok = prepared && q.exec();
    // A statement of the console may have changed any table.
    conn.forgetColumns();
    if (!ok) {
        if (const QString refused = db::typedWriteRefusal(); !refused.isEmpty())
            refuse(refused);
        const QSqlError e = q.lastError();
        if (!prepared && e.nativeErrorCode() == QString::number(SQLITE_MISUSE))
            refuse(kOneStatement);
        if (limit.stopped(e))
            refuse(limit.text());
        common::failQuery(e, kSource);
    }
    const common::ReadOnlyLimits limits;
    try {
        common::collectRows(q, rows, &limits, cut);
    } catch (const vb::Error&) {
        if (limit.stopped(q.lastError()))
            refuse(limit.text());
        throw;
    }
}

QString writeRefusal(const vb::Error& e)
{
    // SQLite: the guard's own words, kept when it denied the statement.
    if (e.description().contains(QLatin1String("not authorized"), Qt::CaseInsensitive))
        return db::typedWriteRefusal();
    static const QRegularExpression denied(QStringLiteral("permission denied for table (\\w+)"));
    const QRegularExpressionMatch m = denied.match(e.description());
    if (!m.hasMatch())
        return QString();
    const QString table = m.captured(1).toLower();
    QString why;
    if (db::isStockTable(table))
        why = QStringLiteral("the console writes neither the stock ledger nor its balances nor an item's balances, and "
                             "takes out no item: the stock writer alone writes them");
    else if (db::isBalanceCheckRecord(table))
        why = QStringLiteral("the console writes neither record of the balances' check (the start's record that the "
                             "kept balances hold their lines, and the check the desks share): the program alone "
                             "writes them");
    else if (db::isStoreVersionRecord(table))
        why = QStringLiteral("the console does not write the store's version: each start reads it to tell which "
                             "release may open the store, and the program alone writes it");
    else
        return QString();
    return QStringLiteral("This statement may not write %1: %2").arg(table, why);
}

std::unique_ptr<db::Connection> openForUpdate(const QString& sql, db::Connection& conn, db::Recordset& rows,
                                              int seconds)
{
    rows.close();
    if (const QString refused = statementRefusal(sql, conn.engine() == db::Engine::Postgres); !refused.isEmpty())
        refuse(refused);
    std::unique_ptr<db::Connection> own = openWriterConnection(conn);
    {
        const Limit limit(*own, seconds);
        try {
            common::openRecordset(rows, sql, db::CursorType::Keyset, db::LockType::Optimistic, own.get(), false, true);
        } catch (const vb::Error&) {
            rows.close();
            conn.forgetColumns();
            if (limit.passed())
                refuse(limit.text());
            throw;
        }
    }
    conn.forgetColumns();
    return own;
}

namespace {

void checkName(const QString& name, const QString& what)
{
    if (!common::isIdentifier(name))
        throw vb::Error(vb::err::InvalidProcedureCall,
                        QStringLiteral("\"") + name + QStringLiteral("\" is not a ") + what + QStringLiteral(" name"),
                        kSource);
}

} // namespace

void duplicateValues(const QString& table, const QString& column, db::Connection& conn, db::Recordset& rows)
{
    const QString t = table.trimmed();
    const QString c = column.trimmed();
    checkName(t, QStringLiteral("table"));
    checkName(c, QStringLiteral("column"));
    if (!conn.tableExists(t))
        throw vb::Error(vb::err::InvalidProcedureCall, QStringLiteral("There is no table ") + t, kSource);
    db::Recordset groups;
    common::openRecordset(groups,
                          QStringLiteral("select ") + c + QStringLiteral(",count(*) as cntfld from ") + t
                              + QStringLiteral(" group by ") + c + QStringLiteral(" having count(*) > 1"),
                          db::CursorType::Static, db::LockType::ReadOnly, &conn);
    QMultiMap<QString, double> found;
    for (; !groups.eof(); groups.moveNext())
        found.insert(vb::textOf(groups.value(0)), groups.value(1).toDouble());
    rows.close();
    rows.appendField(QStringLiteral("codefld"), db::FieldType::VarChar);
    rows.appendField(QStringLiteral("cnt"), db::FieldType::Double);
    rows.openInMemory();
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        rows.addNew();
        rows.setValue(0, it.key());
        rows.setValue(1, it.value());
        rows.update();
    }
    if (rows.recordCount() > 0)
        rows.moveFirst();
}

QString missingMasterStatement(const QString& masterTable, const QString& masterField, const QString& childTable,
                               const QString& childField)
{
    checkName(masterTable.trimmed(), QStringLiteral("table"));
    checkName(masterField.trimmed(), QStringLiteral("column"));
    checkName(childTable.trimmed(), QStringLiteral("table"));
    checkName(childField.trimmed(), QStringLiteral("column"));
    return QStringLiteral("select ") + childField.trimmed() + QStringLiteral(" from ") + childTable.trimmed()
           + QStringLiteral(" where ") + childField.trimmed() + QStringLiteral(" not in (select ")
           + masterField.trimmed() + QStringLiteral(" from ") + masterTable.trimmed() + QStringLiteral(" ) ");
}

} // namespace console
