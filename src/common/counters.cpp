#include "common/counters.h"

#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/dialect.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"

namespace common {

namespace {

const QString kSource = QStringLiteral("common.counters");

QString literal(const QString& text)
{
    return QLatin1Char('\'') + sqlEscape(text) + QLatin1Char('\'');
}

// The first field of the first row; row tells whether there was one.
QVariant readFirst(const QString& sql, db::Connection& c, bool* row)
{
    db::Recordset rs;
    openRecordset(rs, sql, db::CursorType::Static, db::LockType::ReadOnly, &c, false, false);
    *row = !rs.eof();
    const QVariant v = *row ? rs.value(0) : QVariant();
    rs.close();
    return v;
}

// "col=value", or "col is null" for a Null value read.
QString equalsRead(const QString& column, const QVariant& raw)
{
    if (raw.isNull())
        return column + QStringLiteral(" is null");
    return column + QLatin1Char('=') + literal(raw.toString());
}

} // namespace

bool isLastInSeries(const QString& code)
{
    const QString t = code.trimmed();
    if (t.isEmpty() || !t.back().isDigit())
        return false;
    for (qsizetype i = t.size() - 1; i >= 0 && t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9'); --i)
        if (t.at(i) != QLatin1Char('9'))
            return false;
    return true;
}

QString nextInSeries(const QString& code, const QString& /*what*/)
{
    // A tail of nines grows a digit instead of starting the series again;
    // whether the longer number fits is the caller's column's question.
    const QString t = code.trimmed();
    if (!isLastInSeries(t))
        return incrementCode(t);
    qsizetype start = t.size();
    while (start > 0 && t.at(start - 1).isDigit())
        --start;
    return t.left(start) + QLatin1Char('1') + QString(t.size() - start, QLatin1Char('0'));
}

QString nextCounterValue(const QString& code, QString& value)
{
    db::Connection& c = connectionOr(nullptr);
    const QString where = QStringLiteral(" where code=") + literal(code);
    // Read and stored under the row's lock (a write to it first; on SQLite
    // the transaction holds the file's write lock): a second desktop waits
    // here for the first one's value instead of failing after retries.
    // Inside the caller's transaction the lock lasts until that ends.
    db::Transaction tx(c);
    c.execute(QStringLiteral("update ccounter set code=code") + where);
    bool row = false;
    const QVariant raw = readFirst(QStringLiteral("select cvalue from ccounter") + where, c, &row);
    if (!row)
        return nextInSeries(value, code);   // no row: nothing to store
    value = toText(raw).trimmed();
    const QString next = nextInSeries(value, code);
    checkNumberFits(code, next, QStringLiteral("ccounter"), QStringLiteral("cvalue"), &c);
    c.execute(QStringLiteral("update ccounter set cvalue=") + literal(next) + where);
    tx.commit();
    return next;
}

void setCounterValue(const QString& code, const QString& newValue, const QString& expectedValue, bool force)
{
    if (newValue.trimmed().isEmpty()) {
        ui::notice(QStringLiteral("Cannot reset counter to blank for Counter= ") + code);
        return;
    }
    db::Connection& c = connectionOr(nullptr);
    const QString column = dialect().counterColumn(QStringLiteral("cvalue"));
    const QString where = QStringLiteral(" where code=") + literal(code);
    bool row = false;
    const QVariant raw = readFirst(QStringLiteral("select ") + column + QStringLiteral(" from ccounter") + where, c, &row);
    if (!row)
        return;
    if (!force && toText(raw).trimmed() != expectedValue.trimmed())
        return;
    // Unforced: only while the row still holds the value compared.
    QString sql = QStringLiteral("update ccounter set ") + column + QLatin1Char('=') + literal(newValue) + where;
    if (!force)
        sql += QStringLiteral(" and ") + equalsRead(column, raw);
    c.execute(sql);
}

bool setCounter(const QString& name, QString& candidate, const QString& table, const QString& column,
                db::Connection* conn)
{
    db::Connection& c = connectionOr(conn);
    QString probe = candidate;
    if (isValueAbsent(QStringLiteral("S"), probe, column, table, QString(), &c))
        return true;
    for (int i = 0; i < 5; ++i) {
        candidate = nextInSeries(candidate, name);
        probe = candidate;
        if (isValueAbsent(QStringLiteral("S"), probe, column, table, QString(), &c)) {
            c.execute(dialect().counterUpdateSql(literal(name), literal(candidate)));
            return true;
        }
    }
    return false;
}

} // namespace common
