#include "platform/db/Cursor.h"

#include "platform/db/DbInternal.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlResult>
#include <charconv>
#include <cmath>
#include <cstring>
#include <libpq-fe.h>
#include <limits>
#include <sqlite3.h>

namespace db {

// How a PostgreSQL column's text becomes the value Qt's driver makes of it.
// Types the driver reads in ways of its own stay with the driver.
enum class PgRead : quint8 { Driver, Bool, Int, BigInt, Real, Date, Stamp, Text };

namespace {

[[noreturn]] void throwSqlite(sqlite3* h)
{
    detail::throwDb(QString::fromUtf8(sqlite3_errmsg(h)));
}

PgRead pgReadOf(Oid type, QSql::NumericalPrecisionPolicy policy)
{
    switch (type) {
    case 16: return PgRead::Bool;
    case 20: return PgRead::BigInt;
    case 21: case 23: return PgRead::Int;
    case 700: case 701: return PgRead::Real;
    case 1700: return policy == QSql::LowPrecisionDouble ? PgRead::Real : PgRead::Driver;
    case 1082: return PgRead::Date;
    case 1114: return PgRead::Stamp;
    // bytea, regproc, xid, cid, abstime, reltime, time, timestamptz, timetz, void
    case 17: case 24: case 28: case 29: case 702: case 703: case 1083: case 1184: case 1266: case 2278:
        return PgRead::Driver;
    default:
        return PgRead::Text;   // text, varchar, char, name, citext and every other type the driver gives as text
    }
}

// Digits at s[0..n), -1 when any is not a digit.
int pgDigits(const char* s, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9')
            return -1;
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// "yyyy-mm-dd" as the server writes a date; invalid for any other form.
QDate pgDate(const char* s, int len)
{
    if (len < 10 || s[4] != '-' || s[7] != '-')
        return {};
    const int y = pgDigits(s, 4), m = pgDigits(s + 5, 2), d = pgDigits(s + 8, 2);
    return y < 0 || m < 0 || d < 0 ? QDate() : QDate(y, m, d);
}

// "yyyy-mm-dd hh:mm:ss", a timestamp without fraction or zone, as a local
// time; invalid for any other form, which the driver reads.
QDateTime pgStamp(const char* s, int len)
{
    if (len != 19 || s[10] != ' ' || s[13] != ':' || s[16] != ':')
        return {};
    const QDate date = pgDate(s, 10);
    const int h = pgDigits(s + 11, 2), mi = pgDigits(s + 14, 2), sec = pgDigits(s + 17, 2);
    if (!date.isValid() || h < 0 || mi < 0 || sec < 0)
        return {};
    const QTime time(h, mi, sec);
    return time.isValid() ? QDateTime(date, time) : QDateTime();
}

} // namespace

struct Cursor::Impl {
    QVector<FieldInfo> fields;
    QVector<QVariant> row;
    // SQLite is read through its own statement: the rows come as UTF-8 and
    // become each value once, without the driver's row cache between.
    sqlite3* handle = nullptr;
    sqlite3_stmt* stmt = nullptr;
    bool done = false;              // a step past the end would run the statement again
    // The text of each column in the row before: a value that repeats down a
    // column (an account, a code, a side) is kept, not made again, so the
    // rows share it.
    QVector<QByteArray> lastText;
    QVector<bool> lastIsText;
    QVector<QVariant> lastRaw;   // the same, from other engines' driver
    std::unique_ptr<QSqlQuery> q;   // other engines
    Connection* conn = nullptr;     // q's, while its transaction may be spoilt
    // PostgreSQL: the driver holds the whole result; its texts are read
    // straight from it, and a value equal to the row before is kept.
    PGresult* pg = nullptr;
    QVector<PgRead> pgRead;
    QVector<int> pgMeta;   // the metatype each field's type promises
    struct PgCell {
        const char* text = nullptr;
        int size = 0;
        bool isNull = false;
    };
    QVector<PgCell> pgLast;   // the row read before, as the result holds it
    int pgLastRow = -1;

    void openPostgres()
    {
        // Qt 6 names the type as the compiler spells it (the struct's own name).
        const QVariant h = q->result()->handle();
        if (!h.isValid() || (qstrcmp(h.typeName(), "PGresult*") != 0 && qstrcmp(h.typeName(), "pg_result*") != 0))
            return;
        PGresult* res = *static_cast<PGresult* const*>(h.constData());
        if (!res || PQnfields(res) != fields.size())
            return;
        pg = res;
        pgRead.resize(fields.size());
        pgMeta.resize(fields.size());
        pgLast.resize(fields.size());
        for (int i = 0; i < fields.size(); ++i) {
            pgRead[i] = pgReadOf(PQftype(res, i), q->numericalPrecisionPolicy());
            pgMeta[i] = detail::metaTypeFor(fields[i].type).id();
        }
    }

    void nextPostgres()
    {
        const int r = q->at();
        const bool follows = r > 0 && pgLastRow == r - 1;
        pgLastRow = r;
        for (int i = 0; i < fields.size(); ++i) {
            const bool isNull = PQgetisnull(pg, r, i);
            const char* text = PQgetvalue(pg, r, i);
            const int size = PQgetlength(pg, r, i);
            PgCell& last = pgLast[i];
            const bool same = follows && isNull == last.isNull
                              && (isNull || (size == last.size && std::memcmp(text, last.text, size_t(size)) == 0));
            last = {text, size, isNull};
            if (same)
                continue;   // as the row before: its value is shared
            const FieldType type = fields[i].type;
            if (isNull) {
                row[i] = detail::typedValue(QVariant(), type);
                continue;
            }
            QVariant raw;
            switch (pgRead[i]) {
            case PgRead::Bool:
                raw = QVariant(text[0] == 't');
                break;
            case PgRead::Int: {
                int n = 0;
                const auto [end, ec] = std::from_chars(text, text + size, n);
                raw = ec == std::errc() && end == text + size ? QVariant(n) : q->value(i);
                break;
            }
            case PgRead::BigInt: {
                // The driver gives an unsigned number unless it is negative.
                bool done = false;
                if (text[0] == '-') {
                    qlonglong n = 0;
                    const auto [end, ec] = std::from_chars(text, text + size, n);
                    if ((done = ec == std::errc() && end == text + size))
                        raw = QVariant(n);
                } else {
                    qulonglong n = 0;
                    const auto [end, ec] = std::from_chars(text, text + size, n);
                    if ((done = ec == std::errc() && end == text + size))
                        raw = QVariant(n);
                }
                if (!done)
                    raw = q->value(i);
                break;
            }
            case PgRead::Real: {
                double n = 0;
                const auto [end, ec] = std::from_chars(text, text + size, n);
                if (ec == std::errc() && end == text + size && std::isfinite(n)) {
                    row[i] = pgMeta[i] == QMetaType::Double ? QVariant(n) : detail::typedValue(QVariant(n), type);
                    continue;
                }
                raw = q->value(i);   // NaN, infinities
                break;
            }
            case PgRead::Date: {
                const QDate d = size == 10 ? pgDate(text, size) : QDate();
                raw = d.isValid() ? QVariant(d) : q->value(i);
                break;
            }
            case PgRead::Stamp: {
                const QDateTime dt = pgStamp(text, size);
                if (dt.isValid() && pgMeta[i] == QMetaType::QDateTime) {
                    row[i] = QVariant(dt);
                    continue;
                }
                raw = dt.isValid() ? QVariant(dt) : q->value(i);
                break;
            }
            case PgRead::Text: {
                QString value = QString::fromUtf8(text, size);
                row[i] = pgMeta[i] == QMetaType::QString ? QVariant(std::move(value))
                                                              : detail::typedValue(QVariant(std::move(value)), type);
                continue;
            }
            case PgRead::Driver:
                raw = q->value(i);
                break;
            }
            row[i] = detail::typedValue(raw, type);
        }
    }

    ~Impl()
    {
        if (stmt)
            sqlite3_finalize(stmt);
    }

    void openSqlite(Connection& conn, const QString& sql, const QVariantList& binds)
    {
        if (const auto& observe = conn.statementObserver())
            observe(sql, binds);
        handle = detail::sqliteHandle(conn.database());
        const QByteArray text = sql.toUtf8();
        if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK)
            throwSqlite(handle);
        if (!stmt || sqlite3_stmt_readonly(stmt) == 0 || sqlite3_column_count(stmt) == 0)
            detail::throwDb(QStringLiteral("The statement returns no rows: %1").arg(sql.left(200)));
        for (int i = 0; i < binds.size(); ++i) {
            const QVariant v = conn.toBindValue(binds[i]);
            int rc;
            if (!v.isValid() || v.isNull())
                rc = sqlite3_bind_null(stmt, i + 1);
            else if (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::Float)
                rc = sqlite3_bind_double(stmt, i + 1, v.toDouble());
            else if (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong
                     || v.metaType().id() == QMetaType::UInt || v.metaType().id() == QMetaType::Short)
                rc = sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
            else if (v.metaType().id() == QMetaType::QByteArray) {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            } else {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt, i + 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            if (rc != SQLITE_OK)
                throwSqlite(handle);
        }
        const int n = sqlite3_column_count(stmt);
        fields.resize(n);
        for (int i = 0; i < n; ++i) {
            FieldInfo& f = fields[i];
            f.name = QString::fromUtf8(sqlite3_column_name(stmt, i));
            f.type = detail::fieldTypeFromDecl(QString::fromUtf8(sqlite3_column_decltype(stmt, i)), &f.definedSize,
                                              &f.precision, &f.scale);
            f.baseTable = QString::fromUtf8(sqlite3_column_table_name(stmt, i));
        }
    }

    bool nextSqlite()
    {
        if (done)
            return false;
        const int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) {
            done = true;
            return false;
        }
        if (rc != SQLITE_ROW)
            throwSqlite(handle);
        for (int i = 0; i < fields.size(); ++i) {
            QVariant raw;
            switch (sqlite3_column_type(stmt, i)) {
            case SQLITE_INTEGER: {
                const qlonglong n = sqlite3_column_int64(stmt, i);
                // Undeclared: a whole number is an integer while it fits one.
                if (fields[i].type == FieldType::Empty && n >= std::numeric_limits<int>::min()
                    && n <= std::numeric_limits<int>::max())
                    raw = QVariant(int(n));
                else
                    raw = QVariant(n);
                break;
            }
            case SQLITE_FLOAT:
                raw = QVariant(sqlite3_column_double(stmt, i));
                break;
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
                const int size = sqlite3_column_bytes(stmt, i);
                QByteArray& last = lastText[i];
                if (lastIsText[i] && last.size() == size && std::memcmp(last.constData(), text, size_t(size)) == 0)
                    continue;
                last.resize(size);
                std::memcpy(last.data(), text, size_t(size));
                lastIsText[i] = true;
                QString value = QString::fromUtf8(text, size);
                // An expression has no declared type: a date in its stored
                // form comes as a date, as a recordset gives it.
                const FieldType type = fields[i].type == FieldType::Empty && detail::looksLikeDateText(value)
                                           ? FieldType::DBTimeStamp
                                           : fields[i].type;
                row[i] = detail::typedValue(QVariant(std::move(value)), type);
                continue;
            }
            case SQLITE_BLOB:
                raw = QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt, i)),
                                          sqlite3_column_bytes(stmt, i)));
                break;
            default:
                break;
            }
            lastIsText[i] = false;
            row[i] = detail::typedValue(raw, fields[i].type);
        }
        return true;
    }
};

Cursor::Cursor(Connection& conn, const QString& sql, const QVariantList& binds) : d(std::make_unique<Impl>())
{
    if (!conn.isOpen())
        throw vb::Error(3704, QStringLiteral("Operation is not allowed when the object is closed."),
                        QStringLiteral("db::Cursor"));
    if (conn.engine() == Engine::Sqlite && detail::sqliteHandle(conn.database())) {
        d->openSqlite(conn, sql, binds);
    } else {
        // Refused before it runs: a statement that is no query must not
        // change anything on its way to the error.
        static const QRegularExpression query(QStringLiteral("^\\s*\\(*\\s*(select|with)\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
        if (!query.match(sql).hasMatch())
            detail::throwDb(QStringLiteral("The statement returns no rows: %1").arg(sql.left(200)));
        d->q = std::make_unique<QSqlQuery>(conn.database());
        d->conn = &conn;
        // PostgreSQL names the tables of non-forward results only, and reads
        // its rows from the result it already holds either way.
        d->q->setForwardOnly(conn.engine() != Engine::Postgres);
        detail::runQuery(conn, *d->q, sql, binds);
        if (!d->q->isSelect())
            detail::throwDb(QStringLiteral("The statement returns no rows: %1").arg(sql.left(200)));
        QVector<QString> origin;
        detail::describeFields(conn, *d->q, sql, d->fields, origin);
        if (conn.engine() == Engine::Postgres)
            d->openPostgres();
    }
    d->row.resize(d->fields.size());
    d->lastText.resize(d->fields.size());
    d->lastIsText.fill(false, d->fields.size());
    d->lastRaw.resize(d->fields.size());
}

Cursor::~Cursor()
{
    // A prepared statement is freed after the rollback of a spoilt
    // transaction: the server refuses to free it before.
    if (d && d->q && d->conn && detail::pgTransactionSpoilt(d->q->driver()))
        d->conn->releaseQuery(std::move(d->q));
}

bool Cursor::next()
{
    const bool more = d->stmt ? d->nextSqlite() : d->q->next();
    if (!more) {
        d->row.fill(QVariant());
        return false;
    }
    if (d->pg && d->q->at() >= 0 && d->q->at() < PQntuples(d->pg))
        d->nextPostgres();
    else if (!d->stmt)
        for (int i = 0; i < d->fields.size(); ++i) {
            QVariant raw = d->q->value(i);
            QVariant& last = d->lastRaw[i];
            if (raw.metaType().id() == QMetaType::QString && last.metaType().id() == QMetaType::QString
                && !raw.isNull() && !last.isNull() && raw.toString() == last.toString())
                continue;   // as the row before: its value is shared
            d->row[i] = detail::typedValue(raw, d->fields[i].type);
            last = std::move(raw);
        }
    return true;
}

int Cursor::size() const
{
    if (d->pg)
        return PQntuples(d->pg);
    return d->q ? d->q->size() : -1;
}

int Cursor::fieldCount() const { return int(d->fields.size()); }

const FieldInfo& Cursor::fieldInfo(int index) const { return d->fields.at(index); }

int Cursor::fieldIndex(const QString& name) const
{
    const QString n = name.trimmed();
    for (int i = 0; i < d->fields.size(); ++i)
        if (d->fields[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const QVariant& Cursor::value(int index) const
{
    static const QVariant none;
    return index >= 0 && index < d->row.size() ? d->row[index] : none;
}

} // namespace db
