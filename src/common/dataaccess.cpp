/*
 * Runs SQL on a given connection, or on gDbConnection when none is given, and builds single-value
 * reads, existence tests and row searches on top. openRecordset and openCursor pass through
 * openLogged, which refuses anything but a select unless told otherwise, times the read and logs a
 * failure before passing it on; executeSql does the like for writes. The lookups check table and
 * column names with checkIdentifier before joining them into a statement. The SQL dialect follows
 * gDbType, even when another connection is passed.
 */
#include "common/dataaccess.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "common/querylog.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTime>
#include <QWidget>
#include <cmath>

namespace common {

// --- dialect texts of these services ----------------------------------------
// Kind-dependent SQL that the shared dialect file does not carry (yet).
namespace dialect_da {

// getServerDate reads the result by this alias, so each form has to keep it; an empty text sends
// it to the local clock.
QString serverDateQuery(const QString& kind)
{
    if (isOracle(kind))
        return QStringLiteral("SELECT SYSDATE AS MYDATE FROM DUAL");
    if (isSqlServer(kind))
        return QStringLiteral("SELECT getDATE() AS MYDATE ");
    if (isPgsql(kind))
        return QStringLiteral("SELECT LOCALTIMESTAMP(0) AS MYDATE ");
    // SQLite's now is UTC; the localtime modifier turns it into local time.
    if (isSqlite(kind))
        return QStringLiteral("SELECT datetime('now','localtime') AS MYDATE ");
    return {};   // Access: the local clock
}

QString quoteName(const QString& name, const QString& kind)
{
    if (isAccess(kind) || isSqlServer(kind))
        return QLatin1Char('[') + name + QLatin1Char(']');
    // Oracle keeps unquoted names in capitals, so the quoted form needs capitals to mean the same
    // object: item gives "ITEM".
    if (isOracle(kind))
        return QLatin1Char('"') + name.trimmed().toUpper() + QLatin1Char('"');
    return name;
}

} // namespace dialect_da

namespace {

const QString kSource = QStringLiteral("common");

double elapsedSeconds(const QElapsedTimer& t)
{
    return double(t.nsecsElapsed()) / 1e9;
}

QString fieldText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return {};
    // Floating values go through plainNumber, so a numeric key comes out without an exponent.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return plainNumber(v.toDouble());
    return v.toString();
}

// " = ?" with the text bound as typed, or " = number" (checked to read as
// one), and the extra condition, as the lookups write it.
QString keyCondition(const QString& type, const QString& value, const QString& extra, QVariantList& binds)
{
    // A number is written into the statement itself, so callers must have passed it through
    // isNumberText. Text A1 with the extra "closed=0" gives " = ? and closed=0" and puts A1 in
    // binds. An extra with an or at its top level needs its own brackets, as it is joined by a
    // bare and.
    QString s = QStringLiteral(" = ") + value.trimmed();
    if (type == QLatin1String("S")) {
        s = QStringLiteral(" = ?");
        binds << value;
    }
    s += extra.trimmed().isEmpty() ? QStringLiteral(" ") : QStringLiteral(" and ") + extra;
    return s;
}

// Reads the first field of the first row; a null QVariant when no row.
QVariant firstValue(const QString& sql, db::Connection* conn, bool* hadRow = nullptr, const QVariantList& binds = {})
{
    // A Null field and a missing row both give a null variant; hadRow tells them apart.
    db::Recordset rs;
    openRecordset(rs, sql, binds, conn);
    QVariant v;
    const bool row = !rs.eof();
    if (row)
        v = rs.value(0);
    rs.close();
    if (hadRow)
        *hadRow = row;
    return v;
}

} // namespace

db::Connection& connectionOr(db::Connection* conn)
{
    if (conn)
        return *conn;
    if (!gDbConnection)
        throw vb::Error(91, QStringLiteral("Object variable or With block variable not set"), kSource);
    return *gDbConnection;
}

bool executeSql(const QString& sql, db::Connection* conn, bool silent)
{
    QElapsedTimer clock;
    clock.start();
    // Remembered before it runs, so a failing statement is remembered too.
    rememberQuery(sql);
    try {
        connectionOr(conn).execute(sql);
        const double secs = elapsedSeconds(clock);
        logQuery(sql, QStringLiteral(" Time Taken ") + plainNumber(secs));
        logQueryTiming(sql, secs, 0);
        return true;
    } catch (const vb::Error& e) {
        // The database's own error is kept as the pending one, because the exception thrown below
        // carries only a general text. silent holds back the notice alone; the failure is thrown
        // either way, so false is never returned.
        setPendingError(e);
        if (!silent)
            ui::notice(e.description());
        throw vb::Error(errQuery, QStringLiteral("Error has ocurred in execution query "), kSource);
    }
}

namespace {

// Runs open (which reads the rows of sql) with the checks and logs every
// read of the program shares.
template <typename Open>
void openLogged(const QString& sql, bool allowOther, bool record, Open open)
{
    QElapsedTimer clock;
    clock.start();
    // The first word ends at a space: "select * from item" passes, while a statement starting with
    // "with" is refused unless allowOther is set.
    const QString firstWord = sql.trimmed().section(QLatin1Char(' '), 0, 0);
    if (!allowOther && firstWord.trimmed().toUpper() != QLatin1String("SELECT")) {
        ui::notice(QStringLiteral("Only Select commands are allowed in open recordset"));
        throw vb::Error(errQuery, QStringLiteral("Error in open Recordset. Only select commands are allowed"), kSource);
    }
    if (record)
        rememberQuery(sql);
    if (gQueryAnalysisOn)
        logQuery(QStringLiteral("Query to RUN ") + sql, QString());
    try {
        open();
    } catch (const vb::Error& e) {
        // The traces of a failed statement must not hide its error.
        try {
            logCaughtError(e, 1, e.description() + QLatin1Char('\n') + QStringLiteral("Query ") + sql, true);
            logSqlError(sql, e.description());
            logQueryTiming(sql, 333333, 0);
        } catch (...) {
        }
        // The inner handler has ended here, so this rethrows the database's error with its type
        // and text unchanged.
        throw;
    }
    const double secs = elapsedSeconds(clock);
    logQuery(sql, QStringLiteral(" Time Taken ") + plainNumber(secs));
    if (record)
        logQueryTiming(sql, secs, 0);
}

} // namespace

void openRecordset(db::Recordset& rs, const QString& sql, db::CursorType cursor, db::LockType lock,
                   db::Connection* conn, bool allowOther, bool record)
{
    // The connection is resolved inside the callback, so a missing one is logged with its query
    // like a failed statement.
    openLogged(sql, allowOther, record, [&] { rs.open(sql, connectionOr(conn), cursor, lock); });
}

void openRecordset(db::Recordset& rs, const QString& sql, const QVariantList& binds, db::Connection* conn)
{
    openLogged(sql, false, true, [&] {
        rs.open(sql, connectionOr(conn), db::CursorType::Static, db::LockType::ReadOnly, binds);
    });
}

std::unique_ptr<db::Cursor> openCursor(const QString& sql, const QVariantList& binds, db::Connection* conn)
{
    std::unique_ptr<db::Cursor> cursor;
    openLogged(sql, false, true, [&] { cursor = std::make_unique<db::Cursor>(connectionOr(conn), sql, binds); });
    return cursor;
}

bool isValueAbsent(const QString& type, const QString& value, const QString& column, const QString& table,
                   const QString& extraCondition, db::Connection* conn)
{
    checkIdentifier(column);
    checkIdentifier(table);
    if (type != QLatin1String("S") && !isNumberText(value))
        return true;   // a numeric column never holds a text that is no number
    QVariantList binds;
    const QString sql = QStringLiteral("Select count(1) from ") + table.trimmed() + QStringLiteral(" where ")
                        + column.trimmed() + keyCondition(type, value, extraCondition, binds);
    bool row = false;
    const QVariant v = firstValue(sql, conn, &row, binds);
    if (!row)
        return true;
    const double n = v.isNull() ? 0 : v.toString().trimmed().toDouble();
    return !(n > 0);
}

QString getFieldValue(const QString& type, const QString& value, const QString& column, const QString& table,
                      const QString& extraCondition, db::Connection* conn)
{
    db::Connection& c = connectionOr(conn);
    checkIdentifier(column);
    checkIdentifier(table);
    if (type != QLatin1String("S") && !isNumberText(value))
        return value;
    QVariantList binds;
    const QString sql = QStringLiteral("Select ") + column.trimmed() + QStringLiteral(" from ") + table.trimmed()
                        + QStringLiteral(" where ") + column.trimmed() + keyCondition(type, value, extraCondition, binds);
    bool row = false;
    const QVariant v = firstValue(sql, &c, &row, binds);
    // The stored form comes back: 007 typed against a numeric column holding 7 gives "7". Without
    // a match the typed value itself returns, so an unchanged result does not prove that the row
    // exists; isValueAbsent tells that.
    return row ? fieldText(v) : value;
}

QString getFieldByCode(const QString& value, const QString& table, db::Connection* conn, const QString& field)
{
    checkIdentifier(field);
    checkIdentifier(table);
    const QString sql = QStringLiteral("select ") + field.trimmed() + QStringLiteral(" from ") + table.trimmed()
                        + QStringLiteral(" where code='") + sqlEscape(value) + QLatin1Char('\'');
    bool row = false;
    const QVariant v = firstValue(sql, &connectionOr(conn), &row);
    // An unknown code returns itself, while a known one with a Null field returns empty text.
    return row ? fieldText(v) : value;
}

QString getFieldWhere(const QString& keyField, const QString& keyValue, const QString& table, const QString& field,
                      const QString& keyField2, const QString& keyValue2, db::Connection* conn,
                      const QString& keyField3, const QString& keyValue3, const QString& extraCondition)
{
    checkIdentifier(field);
    checkIdentifier(table);
    checkIdentifier(keyField);
    QString sql = QStringLiteral("select ") + field.trimmed() + QStringLiteral("  from ") + table.trimmed()
                  + QStringLiteral(" where ") + QLatin1Char(' ') + keyField.trimmed() + QStringLiteral(" = '")
                  + sqlEscape(keyValue) + QLatin1Char('\'');
    const std::pair<QString, QString> more[] = {{keyField2, keyValue2}, {keyField3, keyValue3}};
    // Blank key names are skipped one by one, so a third key works without a second. The first is
    // required, since checkIdentifier refuses a blank name.
    for (const auto& [f, v] : more) {
        if (f.trimmed().isEmpty())
            continue;
        checkIdentifier(f);
        sql += QStringLiteral("  and  ") + f.trimmed() + QStringLiteral(" = '") + sqlEscape(v) + QLatin1Char('\'');
    }
    if (!extraCondition.trimmed().isEmpty())
        sql += QStringLiteral(" and ") + extraCondition;
    // No row gives empty text here, the same as a Null field.
    return fieldText(firstValue(sql, conn));
}

QDateTime getServerDate(db::Connection* conn)
{
    // The statement is chosen by gDbType, so conn has to be a database of that kind.
    const QString sql = dialect_da::serverDateQuery(gDbType);
    QDateTime dt;
    if (sql.isEmpty()) {
        dt = QDateTime::currentDateTime();
    } else {
        db::Recordset rs;
        openRecordset(rs, sql, db::CursorType::Static, db::LockType::ReadOnly, &connectionOr(conn), false, false);
        if (!rs.eof())
            dt = toDate(rs.value(QStringLiteral("MyDate")), zeroDate());
        rs.close();
        if (!dt.isValid())
            return zeroDate();
    }
    // Whole seconds, as the text form it passes through carries them.
    return QDateTime(dt.date(), QTime(dt.time().hour(), dt.time().minute(), dt.time().second()));
}

int fieldIndex(const db::Recordset& rs, const QString& name)
{
    return rs.fieldIndex(name) + 1;
}

bool ordersTextByBytes(db::Connection& c, const QString& collation)
{
    // pg_catalog."C" loses its schema, then its quotes, and is compared as C. An empty name or
    // default means the database's own collation, which has to be asked for; en_US.UTF-8 gives
    // false.
    QString coll = collation.trimmed();
    if (coll.startsWith(QLatin1String("pg_catalog.")))
        coll = coll.mid(11);
    if (coll.size() >= 2 && coll.startsWith(QLatin1Char('"')) && coll.endsWith(QLatin1Char('"')))
        coll = coll.mid(1, coll.size() - 2);
    if (coll.isEmpty() || coll == QLatin1String("default"))
        coll = toText(c.scalar(QStringLiteral("select current_setting('lc_collate')")));
    static const QStringList kByBytes{QStringLiteral("C"), QStringLiteral("POSIX"), QStringLiteral("C.UTF-8"),
                                      QStringLiteral("C.utf8")};
    return kByBytes.contains(coll);
}

bool isNumericType(int fieldType)
{
    createUtilityObject();
    return gUtility->isNumericType(fieldType);
}

bool isDecimalType(int fieldType)
{
    createUtilityObject();
    return gUtility->isDecimalType(fieldType);
}

bool isDateType(int fieldType)
{
    if (fieldType == 7 || fieldType == 133 || fieldType == 134)
        return true;
    createUtilityObject();
    return gUtility->isDateType(fieldType);
}

bool seekInRecordset(const QString& column, QString& prefix, double& position, db::Recordset& rs,
                     const QString& order, bool forceBisection)
{
    rs.moveFirst();
    // Access and Oracle use the recordset's own find unless bisection is forced. A date column is
    // not searched: the cursor stays on the first row and the answer is true.
    if (!forceBisection && (isAccess(gDbType) || isOracle(gDbType))) {
        if (isDateType(int(rs.fieldInfo(column).type)))
            return true;
        return rs.find(column + QStringLiteral(" LIKE '") + prefix + QStringLiteral("%'"), 0, true) && !rs.eof();
    }

    // Only the exact text ASC means ascending; any other, spaces or small letters included, is
    // treated as descending.
    const bool asc = order == QLatin1String("ASC");
    // This changes the caller's prefix too. Bisection relies on the rows being sorted by this
    // column in the order its small-letter texts compare in.
    prefix = prefix.toLower();
    const int n = int(prefix.size());
    auto head = [&]() { return fieldText(rs.value(column)).left(n).toLower(); };
    auto onRow = [&]() { return !rs.eof() && !rs.bof(); };
    auto matches = [&]() { return onRow() && head() == prefix; };
    auto place = [&](long long row) {
        rs.moveFirst();
        if (row > 0)
            rs.move(int(row - 1));
    };
    // position comes in as the highest row to search, counted from 1, and goes out as the row
    // found.
    long long ub = std::llround(std::nearbyint(position));
    long long lb = 1;
    long long a = std::llround(std::nearbyint(position / 2));
    // On a match: true when the neighbour towards the smaller values does not
    // match too; otherwise the search goes on from the match.
    auto neighbourEnds = [&]() {
        // Steps one row and back, so the cursor is on row a again whatever the answer. Stepping
        // off either end counts as no match.
        if (asc)
            rs.movePrevious();
        else
            rs.moveNext();
        const bool more = matches();
        if (asc)
            rs.moveNext();
        else
            rs.movePrevious();
        if (!more)
            position = double(a);
        return !more;
    };

    place(a);
    // Ascending rows a, b, c1, c2, c3, d, e, f with prefix c and position 8: row 4 matches but so
    // does row 3, so ub becomes 4 and a moves back by (4 - 1) / 2 = 1 to row 3, whose neighbour b
    // ends the search with position 3. Twenty halvings take about a million rows down to one.
    for (int probe = 0; probe < 20; ++probe) {
        if (!onRow())
            return false;
        if (matches() && neighbourEnds())
            return true;
        const QString cur = head();
        const bool before = asc ? cur >= prefix : cur < prefix;
        if (before) {
            ub = a;
            const long long half = (a - lb) / 2;
            // Moves by at least one row, or a span of one would probe the same row until the
            // passes ran out.
            a -= half > 0 ? half : 1;
        } else {
            lb = a;
            const long long half = (ub - a) / 2;
            a += half > 0 ? half : 1;
        }
        place(a);
        if (rs.eof())
            return false;
        if (matches() && neighbourEnds())
            return true;
        if (lb > ub)
            return false;
    }
    return matches();
}

QString collectionToInList(const QStringList& items, const QString& type)
{
    QStringList parts;
    parts.reserve(items.size());
    // A1 and B2 with type S give ('A1','B2'). Other types are joined as they stand, so the items
    // must be numbers already; an empty list gives ().
    for (const QString& item : items)
        parts << (type == QLatin1String("S") ? QLatin1Char('\'') + sqlEscape(item) + QLatin1Char('\'') : item);
    return QLatin1Char('(') + parts.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString quoteName(const QString& name)
{
    return dialect_da::quoteName(name, gDbType);
}

bool isIdentifier(const QString& name)
{
    // item and dbo.item pass; a blank name, 1item, a name with a space and one already in brackets
    // or quotes do not, so quoteName has to come after this check.
    static const QRegularExpression re(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_$#]*(\.[A-Za-z_][A-Za-z0-9_$#]*)*$)"));
    return re.match(name.trimmed()).hasMatch();
}

void checkIdentifier(const QString& name)
{
    if (!isIdentifier(name))
        throw vb::Error(vb::err::InvalidProcedureCall, QStringLiteral("Invalid table or column name: ") + name, kSource);
}

QString plainNumber(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(qint64(value));
    // Fifteen digits hide binary rounding: 0.1 + 0.2 gives 0.3. An exponent form is written out
    // with 15 decimals and its end zeros cut, so 1e-05 gives 0.00001 and 1e-20 gives 0.
    QString s = QString::number(value, 'g', 15);
    if (s.contains(QLatin1Char('e'))) {
        s = QString::number(value, 'f', 15);
        if (s.contains(QLatin1Char('.'))) {
            while (s.endsWith(QLatin1Char('0')))
                s.chop(1);
            if (s.endsWith(QLatin1Char('.')))
                s.chop(1);
        }
    }
    return s;
}

bool isNumberText(const QString& text)
{
    // 12, -.5, 3. and 1e5 pass; an empty text, a lone point and 1,200 do not.
    static const QRegularExpression re(QStringLiteral(R"(^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$)"));
    return re.match(text.trimmed()).hasMatch();
}

void setStatus(QWidget* form, const QString& text)
{
    QObject* label = form ? form->findChild<QObject*>(QStringLiteral("statuslabel")) : nullptr;
    // setProperty returns false when the label's class declares no text property, so that case
    // raises the same error as a missing label or form.
    if (!label || !label->setProperty("text", text))
        throw vb::Error(438, QStringLiteral("Object doesn't support this property or method"), kSource);
}

QString makeTempName(const QString& prefix, const QString& text)
{
    QString digits;
    // Prefix s and text PC-07 at 14:05:09 give xts14050907; the same arguments within one second
    // give the same name.
    for (const QChar ch : text.trimmed())
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9'))
            digits += ch;
    return QStringLiteral("xt") + prefix + QTime::currentTime().toString(QStringLiteral("hhmmss")) + digits;
}

} // namespace common
