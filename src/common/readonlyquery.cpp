#include "common/readonlyquery.h"

#include "common/secrets.h"
#include "common/serversetup.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/OwnRows.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <libpq-fe.h>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace common {

[[noreturn]] void failQuery(const QSqlError& e, const QString& source)
{
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    throw vb::Error(vb::err::DbFailure, text, source);
}

namespace {

db::FieldType typeOf(const QMetaType& t)
{
    switch (t.id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return db::FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return db::FieldType::BigInt;
    case QMetaType::Double:
    case QMetaType::Float:
        return db::FieldType::Double;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return db::FieldType::Date;
    case QMetaType::Bool:
        return db::FieldType::Boolean;
    case QMetaType::QByteArray:
        return db::FieldType::LongVarBinary;
    default:
        return db::FieldType::VarChar;
    }
}

qint64 valueBytes(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return 16 + 2 * qint64(v.toString().size());
    case QMetaType::QByteArray:
        return 16 + qint64(v.toByteArray().size());
    default:
        return 16;
    }
}

QString rowsCutText(int rows)
{
    return QStringLiteral("The result has more than %1 rows; only the first %1 are shown").arg(rows);
}

QString bytesCutText(qint64 bytes, int rows)
{
    return QStringLiteral("The result is larger than %1 MB; only the first %2 rows are shown")
        .arg(bytes / (1024 * 1024))
        .arg(rows);
}

} // namespace

void collectRows(QSqlQuery& q, db::Recordset& rows, const ReadOnlyLimits* limits, QString* cut)
{
    rows.close();
    if (cut)
        cut->clear();
    if (!q.isSelect())
        return;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) {
        QString name = rec.fieldName(i);
        if (name.isEmpty())
            name = QStringLiteral("Expr%1").arg(i + 1);
        rows.appendField(name, typeOf(rec.field(i).metaType()));
    }
    rows.openInMemory();
    int count = 0;
    qint64 bytes = 0;
    while (q.next()) {
        if (limits && count >= limits->rows) {
            if (cut)
                *cut = rowsCutText(limits->rows);
            break;
        }
        qint64 size = 0;
        for (int i = 0; i < rec.count(); ++i)
            size += valueBytes(q.value(i));
        if (limits && bytes + size > limits->bytes) {
            if (cut)
                *cut = bytesCutText(limits->bytes, count);
            break;
        }
        bytes += size;
        ++count;
        rows.addNew();
        for (int i = 0; i < rec.count(); ++i)
            rows.setValue(i, q.value(i));
        rows.update();
    }
    // A step that fails (a busy file, say) ends next() like the last row:
    // half a result must not pass for the whole one.
    if (q.lastError().type() != QSqlError::NoError)
        failQuery(q.lastError(), QStringLiteral("collectRows"));
    if (rows.recordCount() > 0)
        rows.moveFirst();
}

namespace {

const QString kOneStatement = QStringLiteral("Only one statement can run here: the text holds more than one");
const QString kRowsOnly = QStringLiteral("Only a statement that returns rows can run here");
const QString kReadOnly = QStringLiteral("Only reading is allowed here: the statement would change the database or the "
                                         "connection");
// The server's "cannot execute ... in a read-only transaction" (25006): a
// write planted inside a reading statement.
const QString kWritesInside = QStringLiteral("Only reading is allowed here: the statement writes inside its reading (a "
                                             "WITH that deletes, inserts or updates, or a function that writes or takes "
                                             "a sequence's next number), and nothing that writes runs here. Nothing was "
                                             "changed.");

bool writesInside(const PGresult* r)
{
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    return state && qstrcmp(state, "25006") == 0;
}

// The server's "permission denied for function" (42501) to the reader: a
// function the set-up keeps from typed SQL (the advisory locks, the server's
// large objects and files), told in the program's words.
QString deniedFunctionText(const PGresult* r)
{
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    if (!state || qstrcmp(state, "42501") != 0 || !primary)
        return QString();
    static const QRegularExpression denied(QStringLiteral("^permission denied for function (\\S+)$"));
    const QRegularExpressionMatch m = denied.match(QString::fromUtf8(primary).trimmed());
    if (!m.hasMatch())
        return QString();
    return QStringLiteral("Only reading is allowed here: typed SQL may not call %1 (it takes no lock and reaches no "
                          "large object, file or session of the server). Nothing was changed.")
        .arg(m.captured(1));
}

[[noreturn]] void refuse(const QString& text, const QString& source)
{
    throw TypedSqlRefusal(text, source);
}

// The server's failure of a statement, in its words.
[[noreturn]] void serverFailed(const QString& text, const QString& source)
{
    throw vb::Error(vb::err::DbFailure, text, source);
}

// --- SQLite ----------------------------------------------------------------

// Pragmas that only describe the schema or the file, whatever their argument.
bool describingPragma(const QByteArray& name)
{
    static const QList<QByteArray> names{"table_info", "table_xinfo", "index_list", "index_info", "index_xinfo",
                                         "foreign_key_list", "database_list", "collation_list", "function_list",
                                         "pragma_list", "module_list", "compile_options"};
    return names.contains(name);
}

// Pragmas that read a value when given no argument (and set it when given one).
bool readingPragma(const QByteArray& name)
{
    static const QList<QByteArray> names{"user_version", "schema_version", "application_id", "encoding", "page_size",
                                         "page_count", "freelist_count", "journal_mode", "data_version"};
    return names.contains(name);
}

int onlyReading(void*, int action, const char* a3, const char* a4, const char*, const char*)
{
    switch (action) {
    case SQLITE_FUNCTION: {
        // Functions that reach past the rows: the engine's memory and files.
        static const QList<QByteArray> denied{"fts3_tokenizer", "load_extension", "readfile", "writefile", "edit",
                                              "fts5", "sqlite_offset"};
        return denied.contains(QByteArray(a4 ? a4 : "").toLower()) ? SQLITE_DENY : SQLITE_OK;
    }
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_PRAGMA: {
        const QByteArray name = QByteArray(a3 ? a3 : "").toLower();
        return describingPragma(name) || (!a4 && readingPragma(name)) ? SQLITE_OK : SQLITE_DENY;
    }
    default:
        // Writes, schema changes, ATTACH, transactions, savepoints, ANALYZE...
        return SQLITE_DENY;
    }
}

// Stops the statement once its time is up (SQLite has no statement timeout).
int pastDeadline(void* deadline)
{
    return QDateTime::currentMSecsSinceEpoch() > *static_cast<const qint64*>(deadline) ? 1 : 0;
}

QString timeUpText(int seconds)
{
    return QStringLiteral("The statement ran longer than %1 seconds and was stopped").arg(seconds);
}

void runSqlite(const QString& sql, db::Connection& conn, db::Recordset& rows, const QVariantList& binds,
               const QString& source, QString* cut, const ReadOnlyLimits& limits)
{
    db::ConnectParams p = conn.params();
    // Read-only and never created: a missing file is an error, not a new one.
    p.options = p.options.trimmed().isEmpty() ? QStringLiteral("QSQLITE_OPEN_READONLY")
                                              : p.options + QStringLiteral(";QSQLITE_OPEN_READONLY");
    db::Connection own;
    own.open(p);
    sqlite3* h = own.sqliteHandle();
    if (!h || sqlite3_set_authorizer(h, onlyReading, nullptr) != SQLITE_OK)
        refuse(QStringLiteral("The read-only connection could not be set up"), source);
    // No one value larger than the whole result may be; none runs past its time.
    sqlite3_limit(h, SQLITE_LIMIT_LENGTH, int(qMin<qint64>(limits.bytes, 1000000000)));
    qint64 deadline = QDateTime::currentMSecsSinceEpoch() + qint64(limits.seconds) * 1000;
    sqlite3_progress_handler(h, 1000, pastDeadline, &deadline);
    struct Unhook {
        sqlite3* h;
        ~Unhook() { sqlite3_progress_handler(h, 0, nullptr, nullptr); }
    } unhook{h};
    auto failed = [&](const QSqlError& e) {
        if (e.nativeErrorCode() == QString::number(SQLITE_INTERRUPT))
            refuse(timeUpText(limits.seconds), source);
        failQuery(e, source);
    };
    // Named as itself: the engine refuses it as the attach it makes.
    static const QRegularExpression vacuum(QStringLiteral("^\\s*vacuum\\b"), QRegularExpression::CaseInsensitiveOption);
    if (vacuum.match(sql).hasMatch())
        refuse(vacuumText(), source);
    QSqlQuery q(own.database());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        const QSqlError e = q.lastError();
        if (e.nativeErrorCode() == QString::number(SQLITE_AUTH))
            refuse(kReadOnly, source);
        if (e.nativeErrorCode() == QString::number(SQLITE_MISUSE))
            refuse(kOneStatement, source);
        failQuery(e, source);
    }
    const QVariant hv = q.result()->handle();
    sqlite3_stmt* stmt = hv.isValid() && qstrcmp(hv.typeName(), "sqlite3_stmt*") == 0
                             ? *static_cast<sqlite3_stmt* const*>(hv.constData())
                             : nullptr;
    if (!stmt)
        refuse(QStringLiteral("The statement could not be read"), source);
    if (!sqlite3_stmt_readonly(stmt))
        refuse(kReadOnly, source);
    if (sqlite3_column_count(stmt) == 0)
        refuse(kRowsOnly, source);
    for (const QVariant& v : binds)
        q.addBindValue(conn.toBindValue(v));
    if (!q.exec())
        failed(q.lastError());
    try {
        collectRows(q, rows, &limits, cut);
    } catch (const vb::Error&) {
        if (q.lastError().nativeErrorCode() == QString::number(SQLITE_INTERRUPT))
            refuse(timeUpText(limits.seconds), source);
        throw;
    }
}

// --- PostgreSQL ------------------------------------------------------------

// The caller's driver options with the server settings of a read-only
// session added to its options text (kept: the search path of the caller).
QString readOnlyOptions(const QString& options)
{
    const QString settings = QStringLiteral("-c default_transaction_read_only=on -c lock_timeout=%1 "
                                            "-c idle_in_transaction_session_timeout=%2")
                                 .arg(kReadOnlyLockSeconds * 1000)
                                 .arg(kReadOnlyStatementSeconds * 1000);
    QStringList parts;
    bool merged = false;
    for (const QString& raw : options.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString part = raw.trimmed();
        if (part.section(QLatin1Char('='), 0, 0).trimmed().compare(QLatin1String("options"), Qt::CaseInsensitive) == 0) {
            QString value = part.section(QLatin1Char('='), 1).trimmed();
            if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\'')))
                value = value.mid(1, value.size() - 2);
            part = QStringLiteral("options='%1 %2'").arg(value.trimmed(), settings);
            merged = true;
        }
        if (!part.isEmpty())
            parts << part;
    }
    if (!merged)
        parts << QStringLiteral("options='%1'").arg(settings);
    return parts.join(QLatin1Char(';'));
}

// "?" placeholders as "$1", "$2"... outside quoted texts, quoted names and comments.
QString numberedPlaceholders(const QString& sql)
{
    QString out;
    out.reserve(sql.size() + 8);
    int n = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? sql.size() : end + 1;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('-') && sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? sql.size() : end;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('/') && sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? sql.size() : end + 2;
            out += sql.mid(i, stop - i);
            i = stop - 1;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
        } else {
            out += c;
        }
    }
    return out;
}

// A bound value as the text the server reads for its parameter.
std::optional<QByteArray> parameterText(const db::Connection& conn, const QVariant& value)
{
    const QVariant v = conn.toBindValue(value);
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::Bool:
        return QByteArray(v.toBool() ? "true" : "false");
    case QMetaType::Double:
    case QMetaType::Float:
        return QByteArray::number(v.toDouble(), 'g', 17);
    case QMetaType::QByteArray:
        return v.toByteArray();
    default: {
        QString text = v.toString();
        // The program's text is blind to trailing blanks; the server's case-blind type is not.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text.toUtf8();
    }
    }
}

db::FieldType pgFieldType(Oid type)
{
    switch (type) {
    case 16: return db::FieldType::Boolean;
    case 20: return db::FieldType::BigInt;
    case 21: case 23: case 26: return db::FieldType::Integer;
    case 700: case 701: case 1700: return db::FieldType::Double;
    case 1082: case 1114: case 1184: return db::FieldType::Date;
    case 17: return db::FieldType::LongVarBinary;
    default: return db::FieldType::VarChar;
    }
}

QDateTime pgTimestamp(QString text, bool zoned)
{
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    // The server writes a whole-hour zone as "+05"; the reader wants "+05:00".
    static const QRegularExpression shortZone(QStringLiteral("[+-]\\d\\d$"));
    if (zoned && shortZone.match(text).hasMatch())
        text += QStringLiteral(":00");
    QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
    return zoned ? dt.toLocalTime() : dt;
}

QVariant pgValue(Oid type, const char* text, int size)
{
    const QByteArray raw(text, size);
    switch (type) {
    case 16: return QVariant(raw == "t");
    case 20: return QVariant(raw.toLongLong());
    case 21: case 23: case 26: return QVariant(raw.toInt());
    case 700: case 701: case 1700: return QVariant(raw.toDouble());
    case 1082: return QVariant(QDate::fromString(QString::fromLatin1(raw), Qt::ISODate));
    case 1114: return QVariant(pgTimestamp(QString::fromLatin1(raw), false));
    case 1184: return QVariant(pgTimestamp(QString::fromLatin1(raw), true));
    case 17: {
        size_t n = 0;
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(raw.constData()), &n);
        QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(n));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default: return QVariant(QString::fromUtf8(raw));
    }
}

struct PgResult {
    PGresult* r = nullptr;
    explicit PgResult(PGresult* res) : r(res) {}
    ~PgResult() { PQclear(r); }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;
};

QString pgErrorText(PGconn* pg, const PGresult* r)
{
    const char* primary = r ? PQresultErrorField(r, PG_DIAG_MESSAGE_PRIMARY) : nullptr;
    return QString::fromUtf8(primary ? primary : PQerrorMessage(pg)).trimmed();
}

PGconn* pgHandle(db::Connection& own, const QString& source)
{
    const QVariant hv = own.database().driver()->handle();
    // Qt 6 names the type as the compiler spells it (the struct's own name).
    const bool isConn = hv.isValid() && (qstrcmp(hv.typeName(), "PGconn*") == 0 || qstrcmp(hv.typeName(), "pg_conn*") == 0);
    PGconn* pg = isConn ? *static_cast<PGconn* const*>(hv.constData()) : nullptr;
    if (!pg)
        refuse(QStringLiteral("The read-only connection could not be set up"), source);
    return pg;
}

void cancelOn(PGconn* pg)
{
    if (PGcancel* cancel = PQgetCancel(pg)) {
        char err[256];
        PQcancel(cancel, err, int(sizeof err));
        PQfreeCancel(cancel);
    }
}

const QString kNoCopy = QStringLiteral("A copy's data is neither sent nor read here: the copy was ended");

// The one statement sql on pg, rows as they come (no more than limits
// allow); with rowsOnly a statement that returns none is refused, without
// it rows stay closed for one.
void runPgStatement(PGconn* pg, const db::Connection& conn, const QString& sql, const QVariantList& binds,
                    db::Recordset& rows, const QString& source, QString* cut, const ReadOnlyLimits& limits, bool rowsOnly)
{
    // Typed and stored text reads the program's own rows of the stock
    // tables, as every statement of its own does: never a site's heir's.
    const QString own = db::withOwnRowsOnly(sql);
    const QByteArray text = (binds.isEmpty() ? own : numberedPlaceholders(own)).toUtf8();
    // The extended protocol takes exactly one statement: a "; commit; ..."
    // after it is refused by the server before anything runs.
    PgResult prepared(PQprepare(pg, "", text.constData(), int(binds.size()), nullptr));
    if (PQresultStatus(prepared.r) != PGRES_COMMAND_OK) {
        const char* state = PQresultErrorField(prepared.r, PG_DIAG_SQLSTATE);
        // 42601 syntax error: the server's text for more than one command.
        if (state && qstrcmp(state, "42601") == 0
            && pgErrorText(pg, prepared.r).contains(QLatin1String("multiple commands")))
            refuse(kOneStatement, source);
        const QString denied = rowsOnly ? deniedFunctionText(prepared.r) : QString();
        if (writesInside(prepared.r))
            refuse(kWritesInside, source);
        if (!denied.isEmpty())
            refuse(denied, source);
        serverFailed(pgErrorText(pg, prepared.r), source);
    }
    PgResult described(PQdescribePrepared(pg, ""));
    if (PQresultStatus(described.r) != PGRES_COMMAND_OK)
        serverFailed(pgErrorText(pg, described.r), source);
    if (rowsOnly && PQnfields(described.r) == 0)
        refuse(kRowsOnly, source);

    std::vector<std::optional<QByteArray>> values;
    std::vector<const char*> pointers;
    for (const QVariant& v : binds)
        values.push_back(parameterText(conn, v));
    for (const auto& v : values)
        pointers.push_back(v ? v->constData() : nullptr);
    // Row by row, so that a result larger than the limits is never held
    // whole: reading stops at a limit and the rest is cancelled.
    if (!PQsendQueryPrepared(pg, "", int(pointers.size()), pointers.data(), nullptr, nullptr, 0))
        serverFailed(pgErrorText(pg, nullptr), source);
    PQsetSingleRowMode(pg);

    const int fields = PQnfields(described.r);
    std::vector<Oid> types;
    for (int i = 0; i < fields; ++i) {
        QString name = QString::fromUtf8(PQfname(described.r, i));
        if (name.isEmpty() || name == QLatin1String("?column?"))
            name = QStringLiteral("Expr%1").arg(i + 1);
        types.push_back(PQftype(described.r, i));
        rows.appendField(name, pgFieldType(types.back()));
    }
    if (fields > 0)
        rows.openInMemory();
    int count = 0;
    qint64 bytes = 0;
    QString failure;
    bool serversFailure = false;   // failure holds the server's words
    bool stopped = false;
    while (PGresult* raw = PQgetResult(pg)) {
        PgResult part(raw);
        const ExecStatusType status = PQresultStatus(part.r);
        // A copy's data is neither sent nor read here: the copy is ended at
        // once (waiting, it would hold its locks for ever) and fails.
        if (status == PGRES_COPY_IN || status == PGRES_COPY_OUT || status == PGRES_COPY_BOTH) {
            if (failure.isEmpty())
                failure = kNoCopy;
            if (status == PGRES_COPY_OUT)
                cancelOn(pg);
            if (status != PGRES_COPY_OUT)
                PQputCopyEnd(pg, "no data is sent from here");
            if (status != PGRES_COPY_IN) {
                char* data = nullptr;
                while (PQgetCopyData(pg, &data, 0) > 0)
                    PQfreemem(data);
            }
            continue;
        }
        if (status != PGRES_SINGLE_TUPLE) {
            if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK && !stopped && failure.isEmpty()) {
                const char* state = PQresultErrorField(part.r, PG_DIAG_SQLSTATE);
                const QString denied = rowsOnly ? deniedFunctionText(part.r) : QString();
                if (state && qstrcmp(state, "57014") == 0)
                    failure = timeUpText(limits.seconds);
                else if (writesInside(part.r))
                    failure = kWritesInside;
                else if (!denied.isEmpty())
                    failure = denied;
                else {
                    failure = pgErrorText(pg, part.r);
                    serversFailure = true;
                }
            }
            continue;
        }
        if (stopped)
            continue;
        qint64 size = 0;
        for (int i = 0; i < fields; ++i)
            size += 16 + PQgetlength(part.r, 0, i);
        QString limit;
        if (count >= limits.rows)
            limit = rowsCutText(limits.rows);
        else if (bytes + size > limits.bytes)
            limit = bytesCutText(limits.bytes, count);
        if (!limit.isEmpty()) {
            if (cut)
                *cut = limit;
            stopped = true;
            cancelOn(pg);
            continue;
        }
        bytes += size;
        ++count;
        rows.addNew();
        for (int i = 0; i < fields; ++i)
            rows.setValue(i, PQgetisnull(part.r, 0, i)
                                 ? QVariant()
                                 : pgValue(types[size_t(i)], PQgetvalue(part.r, 0, i), PQgetlength(part.r, 0, i)));
        rows.update();
    }
    if (!failure.isEmpty()) {
        rows.close();
        if (serversFailure)
            serverFailed(failure, source);
        refuse(failure, source);
    }
    if (rows.isOpen() && rows.recordCount() > 0)
        rows.moveFirst();
}

void runPostgres(const QString& sql, db::Connection& conn, db::Recordset& rows, const QVariantList& binds,
                 const QString& source, QString* cut, const ReadOnlyLimits& limits)
{
    // Only ever as the reader: the desk's own role may end or cancel the
    // other desks' sessions, which are its own.
    const QString reader = readerPassword();
    if (reader.isNull())
        refuse(readerMissingText(QStringLiteral("this desk has no %1 in its program folder (%2)")
                                     .arg(kReaderPasswordFile, QDir::toNativeSeparators(sys::programFolder())),
                                 setUpStep(conn, kReaderRole, kReaderPasswordFile)),
               source);
    const QString desk = conn.scalar(QStringLiteral("select session_user")).toString();
    db::ConnectParams p = conn.params();
    p.options = readOnlyOptions(p.options);
    p.user = kReaderRole;
    p.password = reader;
    db::Connection own;
    try {
        own.open(p);
    } catch (const vb::Error& e) {
        refuse(readerMissingText(QStringLiteral("it cannot log in (%1)").arg(scrubSecrets(e.description()).trimmed()),
                                 setUpStep(conn, kReaderRole, kReaderPasswordFile)),
               source);
    }
    // A reader that could signal a desk's session (a superuser, a member of
    // pg_signal_backend or of the desks' role) is no reader.
    // Nor is one that may call the functions that end or cancel a session:
    // any role may signal the sessions of its own, the other desks' typed SQL.
    db::Cursor might(own, QStringLiteral("select r.rolsuper or pg_has_role(current_user, 'pg_signal_backend', "
                                         "'USAGE') or pg_has_role(current_user, ?::name, 'USAGE'), "
                                         "exists (select 1 from pg_proc p where p.pronamespace = "
                                         "'pg_catalog'::regnamespace and p.proname in "
                                         "('pg_terminate_backend', 'pg_cancel_backend') and "
                                         "has_function_privilege(current_user, p.oid, 'EXECUTE')), "
                                         "has_function_privilege(current_user, 'pg_catalog.pg_advisory_unlock_all()', "
                                         "'EXECUTE') "
                                         "from pg_roles r where r.rolname = current_user"),
                     {desk});
    const bool given = might.next() && might.value(0).toBool(), calls = might.value(1).toBool();
    // A reader the set-up keeps from the advisory locks takes none: it is
    // not asked to let go of any (each asking is an error in the server's log).
    const bool locks = might.value(2).toBool();
    // The functions are the set-up's to take from PUBLIC (an earlier
    // release's did not); a role or membership given is someone's to take back.
    if (given || calls)
        refuse(readerMissingText(QStringLiteral("it could end or cancel the desks' sessions or its own other "
                                                "statements (it is a superuser, holds the rights of pg_signal_backend "
                                                "or of \"%1\", or may call pg_terminate_backend or pg_cancel_backend)")
                                     .arg(desk),
                                 given ? QStringLiteral("Take the superuser's, pg_signal_backend's and \"%1\"'s rights "
                                                        "from \"%2\" on the server, then run scripts/pg-setup on the "
                                                        "server again (README: \"Upgrades\").")
                                             .arg(desk, kReaderRole)
                                       : setUpAgainStep()),
               source);
    // Nor does it run on a set-up an earlier release left, until the set-up
    // is run again (the start names what it lacks).
    refuseOnOlderSetUp(conn, QStringLiteral("Typed and stored SQL (the SQL console, label data, report queries)"),
                       source);
    own.setCommandTimeout(limits.seconds);
    PGconn* pg = pgHandle(own, source);

    // What a statement may still do in a read-only transaction (a large
    // object, a setting) is undone with it; one statement cannot end it.
    // Session locks are let go before the connection closes, so that none
    // is held a moment longer while the server ends the session.
    struct Undo {
        PGconn* pg;
        bool locks;
        ~Undo()
        {
            PQclear(PQexec(pg, "ROLLBACK"));
            if (locks)
                PQclear(PQexec(pg, "SELECT pg_advisory_unlock_all()"));
        }
    } undo{pg, locks};
    try {
        PgResult begun(PQexec(pg, "BEGIN TRANSACTION READ ONLY"));
        if (PQresultStatus(begun.r) != PGRES_COMMAND_OK)
            serverFailed(pgErrorText(pg, begun.r), source);
        runPgStatement(pg, conn, sql, binds, rows, source, cut, limits, true);
    } catch (const vb::Error&) {
        // Cut under the statement (the server restarted, say): told as a
        // lost link, in the program's words; the next statement opens a link
        // of its own.
        if (PQstatus(pg) == CONNECTION_BAD)
            own.throwLinkLost();
        throw;
    }
    // Leaving undoes the transaction and closes the connection.
}

} // namespace

namespace {

// A role's password: from the environment variable env when set, else line
// 1 of file beside the program (readable by its owner only); a null text
// when neither is there.
QString rolePassword(const char* env, const QString& fileName)
{
    if (qEnvironmentVariableIsSet(env)) {
        const QString pw = qEnvironmentVariable(env);
        registerSecret(pw);
        return pw;
    }
    const QString path = sys::findBesideProgram(fileName);
    QFile file(path);
    if (path.isEmpty() || !file.exists())
        return QString();
    if (file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther))
        throw vb::Error(1122,
                        QStringLiteral("The password file %1 can be read by other users and is not used. Allow only "
                                       "its owner to read it (chmod 600 %1).")
                            .arg(path),
                        QStringLiteral("rolePassword"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QString pw = QString::fromLocal8Bit(file.readLine());
    while (pw.endsWith(QLatin1Char('\n')) || pw.endsWith(QLatin1Char('\r')))
        pw.chop(1);
    registerSecret(pw);
    return pw;
}

} // namespace

QString readerPassword()
{
    return rolePassword("VQSTORE_READER_PASSWORD", kReaderPasswordFile);
}

QString consolePassword()
{
    return rolePassword("VQSTORE_CONSOLE_PASSWORD", kConsolePasswordFile);
}

void runOneStatement(db::Connection& own, const QString& sql, db::Recordset& rows, const QString& source,
                     QString* cut)
{
    rows.close();
    if (cut)
        cut->clear();
    if (own.engine() != db::Engine::Postgres)
        refuse(QStringLiteral("One statement by the extended protocol is PostgreSQL's"), source);
    // Stopped at own's statement timeout, and told so.
    ReadOnlyLimits limits;
    if (own.commandTimeout() > 0)
        limits.seconds = own.commandTimeout();
    runPgStatement(pgHandle(own, source), own, sql, {}, rows, source, cut, limits, false);
}

QString statementTimeUpText(int seconds)
{
    return timeUpText(seconds);
}

QString oneStatementText()
{
    return kOneStatement;
}

QString vacuumText()
{
    return QStringLiteral("VACUUM cannot run here: typed SQL neither rewrites the database file nor writes a copy of it "
                          "(VACUUM INTO). Nothing was run.");
}

namespace {

QString copyStep(const QString& file)
{
    return QStringLiteral("Run scripts/pg-setup on the server (README: \"Many workstations on PostgreSQL\") and copy "
                          "%1 from its program folder to this desk's.")
        .arg(file);
}

} // namespace

QString setUpAgainStep()
{
    return QStringLiteral("The server's set-up is older than this release: run scripts/pg-setup on the server again "
                          "(README: \"Upgrades\").");
}

QString setUpStep(db::Connection& conn, const QString& role, const QString& file)
{
    bool there = true;
    try {
        there = conn.scalar(QStringLiteral("select exists (select 1 from pg_roles where rolname = ?)"), {role}).toBool();
    } catch (const vb::Error&) {
        // Unread: the copy is the likelier step.
    }
    if (there)
        return copyStep(file);
    return setUpAgainStep() + QStringLiteral(" It makes the role \"%1\" and writes %2, to be copied to each desk's "
                                             "program folder.")
                                  .arg(role, file);
}

QString readerMissingText(const QString& reason, const QString& step)
{
    return QStringLiteral("Typed and stored SQL (the SQL console, label data, report queries) runs on PostgreSQL "
                          "only as the reader role \"%1\", and that role is not ready for this desk: %2. Nothing "
                          "was run. %3")
        .arg(kReaderRole, reason, step.isNull() ? copyStep(kReaderPasswordFile) : step);
}

void runReadOnly(const QString& sql, db::Connection& conn, db::Recordset& rows, const QVariantList& binds,
                 const QString& source, QString* cut, const ReadOnlyLimits& limits)
{
    rows.close();
    if (cut)
        cut->clear();
    if (conn.transactionLevel() > 0)
        throw vb::Error(vb::err::DbFailure, QStringLiteral("A transaction is open on this connection"), source);
    if (sql.trimmed().isEmpty())
        refuse(kRowsOnly, source);
    switch (conn.engine()) {
    case db::Engine::Postgres:
        runPostgres(sql, conn, rows, binds, source, cut, limits);
        break;
    case db::Engine::Sqlite:
        runSqlite(sql, conn, rows, binds, source, cut, limits);
        break;
    default:
        refuse(QStringLiteral("Read-only statements are not available on this database"), source);
    }
}

} // namespace common
