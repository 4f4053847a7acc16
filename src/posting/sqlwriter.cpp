/*
 * Turns rows into insert statements for the posting writers and runs them, with helpers for
 * amounts, document stamps and balance moves beside them. A RowInserter learns its table's column
 * types when it is made; each row then goes from its column list, whose lower-case form is the key
 * of the caches, to statement text, to shaped values, to a bound run. SQLite rows go through
 * one-row statements the inserter keeps, other engines' through queries leased from the
 * connection, one row or many at a time. The inserter holds its connection by reference, so the
 * connection must outlive it. An edit is guarded by a stamp taken when it begins and compared
 * again under a lock in the save.
 */
#include "posting/sqlwriter.h"

#include <algorithm>

#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Conflicts.h"
#include "platform/db/StatementGuard.h"
#include "platform/vb/VbError.h"

#include "common/dataaccess.h"
#include "common/docnumbers.h"

#include <QCryptographicHash>
#include <QSet>
#include "common/errorlog.h"

#include <QSqlError>
#include <cmath>

namespace posting {

namespace {

const QString kSource = QStringLiteral("posting");

// Ends every path by throwing, so callers need no return after it. The conflict is noted first,
// before the link test can leave with an error of its own.
[[noreturn]] void raise(db::Connection& conn, const QSqlError& e, const QString& sql)
{
    db::detail::noteConflict(e);
    // A link lost under the statement (a stalled or restarted server) is
    // reported as such, as every other statement reports it.
    if (conn.noteFailure())
        conn.throwLinkLost(QString(), conn.stalled() && conn.transactionLevel() == 0);
    // The database's own words come first; an error raised by the driver alone has none, and its
    // general text stands in.
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.text().trimmed();
    db::detail::guardFailed(text);
    // The statement is for the error log; the clerk reads the database's words.
    common::writeErrorLog(nullptr, 1, text + QLatin1Char(' ') + sql, false);
    throw vb::Error(vb::err::DbFailure, text, kSource);
}

} // namespace

// The quoted form is in lower case because PostgreSQL folds bare names to lower case but takes
// quoted ones as written: " Desc" gives "desc" in quotes, while "Qty " gives a bare Qty.
QString columnSql(const QString& name)
{
    static const QSet<QString> reserved = {QStringLiteral("desc"), QStringLiteral("date"), QStringLiteral("form"),
                                           QStringLiteral("order"), QStringLiteral("user"), QStringLiteral("group")};
    const QString lower = name.trimmed().toLower();
    if (reserved.contains(lower))
        return QLatin1Char('"') + lower + QLatin1Char('"');
    return name.trimmed();
}

// Zero or less gives an empty text, without a mark.
QString placeholders(int n)
{
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// The marks stand in plain left-to-right order however the halves nest, so the caller binds its n
// values as one flat list.
QString equalsAny(const QString& column, int n)
{
    // Halves grouped in parentheses: a plain chain of a document's thousand
    // items nests a thousand deep, past what SQLite takes of an expression
    // ("Expression tree is too large"); halving nests a few dozen at most.
    if (n <= 8) {
        QStringList terms;
        for (int i = 0; i < n; ++i)
            terms << column + QStringLiteral(" = ?");
        return QLatin1Char('(') + terms.join(QStringLiteral(" or ")) + QLatin1Char(')');
    }
    // The second half takes the odd one: 17 splits into 8 and 9, and 9, being over eight, again
    // into 4 and 5.
    const int half = n / 2;
    return QLatin1Char('(') + equalsAny(column, half) + QStringLiteral(" or ") + equalsAny(column, n - half)
           + QLatin1Char(')');
}

RowInserter::RowInserter(db::Connection& conn, const QString& table)
    : m_conn(conn)
    , m_table(table)
{
    // The connection's own copy of the catalog types the columns as a result
    // of the table would be typed: on a server without a round trip, on
    // SQLite without compiling a statement of every column at every save.
    if (conn.engine() == db::Engine::Postgres || conn.engine() == db::Engine::Sqlite) {
        // Keyed in lower case, as the lookups lower the name they are given; a row may spell its
        // columns in any case.
        for (const db::ColumnInfo& ci : conn.knownColumns(table))
            m_columns.insert(ci.name.toLower(), Column{ci.type, ci.definedSize});
        if (!m_columns.isEmpty())
            return;
    }
    // Other engines, and a table the catalog copy gave no columns for, are asked with a select
    // that matches no row but still describes its fields.
    db::Recordset rs;
    rs.open(QStringLiteral("select * from ") + table + QStringLiteral(" where 1=2"), conn);
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const db::FieldInfo& f = rs.fieldInfo(i);
        m_columns.insert(f.name.toLower(), Column{f.type, f.definedSize});
    }
}

// A column the table lacks stops the save here by name, before the row's statement is run.
QVariant RowInserter::shaped(const QString& column, const QVariant& v, bool clip) const
{
    const auto it = m_columns.constFind(column.toLower());
    if (it == m_columns.constEnd())
        throw vb::Error(vb::err::ItemNotFound,
                        QStringLiteral("Column ") + column + QStringLiteral(" does not exist in ") + m_table, kSource);
    return shapedAs(*it, column, v, clip);
}

// The column's type decides, not the value's: numbers and booleans go as doubles, dates with the
// zero date for none, and everything else as text.
QVariant RowInserter::shapedAs(const Column& c, const QString& column, const QVariant& v, bool clip) const
{
    if (db::isNumericType(c.type) || c.type == db::FieldType::Boolean)
        return common::toDouble(v);
    if (db::isDateType(c.type))
        return common::toDate(v, common::zeroDate());
    const QString text = common::toText(v, QString());
    // Trimmed before the cut, so leading blanks use up no width: "  abcdefg" in a column of 5
    // becomes "abcde". A column without a known size is not cut.
    if (clip && c.size > 0)
        return text.trimmed().left(c.size);
    return common::fittedText(text, c.size, column);
}

// The result is read by position, so the key must be the lower-case column list of this very row.
// The reference stays good while other lists are added, since a std::map does not move its
// entries.
const std::vector<RowInserter::Column>& RowInserter::columnsOf(const QString& key, const Row& first)
{
    auto found = m_listTypes.find(key);
    if (found != m_listTypes.end())
        return found->second;
    std::vector<Column> types;
    types.reserve(std::size_t(first.columns().size()));
    for (const QString& column : first.columns()) {
        const auto it = m_columns.constFind(column.toLower());
        if (it == m_columns.constEnd())
            throw vb::Error(vb::err::ItemNotFound,
                            QStringLiteral("Column ") + column + QStringLiteral(" does not exist in ") + m_table, kSource);
        types.push_back(*it);
    }
    // Stored only once complete: an unknown column throws above and leaves no half-filled list
    // behind.
    return m_listTypes.emplace(key, std::move(types)).first->second;
}

// Order counts as well as names, because values are bound by position: (gcode, qty) and (qty,
// gcode) do not share a statement.
bool RowInserter::sameColumns(const Row& a, const Row& b)
{
    const QStringList& x = a.columns();
    const QStringList& y = b.columns();
    if (x.size() != y.size())
        return false;
    for (qsizetype i = 0; i < x.size(); ++i)
        if (x.at(i).compare(y.at(i), Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

// Only the table's columns are filtered here; Row::keep then passes over Nulls and columns the row
// already writes.
void RowInserter::keepInto(Row& row, const QVariantMap& stored) const
{
    QVariantMap own;
    for (auto it = stored.cbegin(); it != stored.cend(); ++it)
        if (m_columns.contains(it.key().toLower()))
            own.insert(it.key(), it.value());
    row.keep(own);
}

// The query returned lives inside lease, so the caller must keep lease until the statement has
// run. The sql callback is called only when the key has no text yet.
QSqlQuery& RowInserter::prepared(const QString& key, const std::function<QString()>& sql, int binds,
                                 std::optional<db::Connection::PreparedQuery>& lease)
{
    // On a server the connection keeps the statement prepared from one save
    // to the next.
    auto text = m_sql.find(key);
    if (text == m_sql.end())
        text = m_sql.insert(key, sql());
    lease.emplace(m_conn, *text, binds);
    QSqlQuery& q = lease->query();
    if (!lease->prepared()) {
        m_conn.checkLink();
        if (!q.prepare(*text)) {
            // Marked before raise, which throws and would skip anything after it.
            lease->setFailed();
            raise(m_conn, q.lastError(), *text);
        }
        lease->setPrepared();
    }
    return q;
}

// The names come from the first row alone, so all n rows must share its column list. Two rows of
// gcode and qty give "(gcode,qty) values (?,?),(?,?)".
QString RowInserter::insertSql(const Row& first, qsizetype n) const
{
    QStringList names;
    for (const QString& c : first.columns())
        names << columnSql(c);
    const QString one = QLatin1Char('(') + placeholders(int(first.columns().size())) + QLatin1Char(')');
    QStringList values;
    for (qsizetype k = 0; k < n; ++k)
        values << one;
    return QStringLiteral("insert into ") + m_table + QStringLiteral(" (") + names.join(QLatin1Char(','))
           + QStringLiteral(") values ") + values.join(QLatin1Char(','));
}

// The rows from..from+n-1 must share one column list, which insertAll sees to. The statement holds
// one row whatever n is, so its key needs no row count.
void RowInserter::insertSqlite(const QList<Row>& rows, qsizetype from, qsizetype n)
{
    const Row& first = rows.at(from);
    const QString key = first.columns().join(QLatin1Char(',')).toLower();
    auto it = m_sqlite.find(key);
    m_conn.checkLink();
    try {
        if (it == m_sqlite.end())
            it = m_sqlite.emplace(key, std::make_unique<db::SqliteStatement>(m_conn, insertSql(first, 1))).first;
        // The rows of a block stand or fall together, inside a caller's
        // transaction or not.
        std::optional<db::Transaction> block;
        // A single row is one statement, which SQLite already keeps or drops whole.
        if (n > 1)
            block.emplace(m_conn);
        const std::vector<Column>& types = columnsOf(key, first);
        QVariantList values;
        values.reserve(first.columns().size());
        for (qsizetype k = from; k < from + n; ++k) {
            const Row& r = rows.at(k);
            values.clear();
            for (int c = 0; c < r.values().size(); ++c) {
                const QString& column = r.columns().at(c);
                values << m_conn.toBindValue(shapedAs(types[std::size_t(c)], column, r.values().at(c), r.clipped(column)));
            }
            it->second->run(values);
        }
        if (block)
            block->commit();
    } catch (const vb::Error& e) {
        // Only a database failure is logged with its statement and thrown anew under this source;
        // others, such as an unknown column's ItemNotFound, pass on unchanged.
        if (e.number() != vb::err::DbFailure)
            throw;
        common::writeErrorLog(nullptr, 1, e.description() + QLatin1Char(' ') + insertSql(first, 1), false);
        throw vb::Error(vb::err::DbFailure, e.description(), kSource);
    }
}

void RowInserter::run(QSqlQuery& q, std::optional<db::Connection::PreparedQuery>& lease)
{
    m_conn.checkLink();
    if (!q.exec()) {
        if (lease)
            lease->setFailed();
        raise(m_conn, q.lastError(), q.lastQuery());
    }
}

void RowInserter::insert(const Row& row)
{
    if (m_conn.engine() == db::Engine::Sqlite) {
        insertSqlite({row}, 0, 1);
        return;
    }
    // The bare column list is the key of the one-row statement; insertAll adds "#" and a count for
    // its larger ones.
    const QString key = row.columns().join(QLatin1Char(',')).toLower();
    std::optional<db::Connection::PreparedQuery> lease;
    QSqlQuery& q = prepared(key, [&] { return insertSql(row, 1); }, int(row.columns().size()), lease);
    for (int i = 0; i < row.values().size(); ++i)
        q.bindValue(i, m_conn.toBindValue(shaped(row.columns().at(i), row.values().at(i),
                                                 row.clipped(row.columns().at(i)))));
    run(q, lease);
}

void RowInserter::insertAll(const QList<Row>& rows)
{
    // PostgreSQL takes up to 65,535 bound values a statement, so a document
    // goes in one; SQLite takes what its limit says (999 in its oldest
    // versions); other servers stay well below that oldest limit.
    const db::Engine engine = m_conn.engine();
    // With 12 columns, 30000 allows 2500 rows a statement and 900 allows 75.
    const int kMaxValues = engine == db::Engine::Postgres ? 30000
                           : engine == db::Engine::Sqlite ? std::min(30000, db::SqliteStatement::maxBinds(m_conn))
                                                          : 900;
    qsizetype i = 0;
    while (i < rows.size()) {
        const Row& first = rows.at(i);
        const qsizetype width = first.columns().size();
        const QString key = first.columns().join(QLatin1Char(',')).toLower();
        // At least one row, so a row wider than the limit still goes alone; a row without columns
        // must not be divided by.
        const qsizetype room = width > 0 ? std::max<qsizetype>(1, kMaxValues / width) : 1;
        qsizetype n = 1;
        // Only neighbours are joined, which keeps the rows in the order given: column lists A, A,
        // B, A make three statements.
        while (n < room && i + n < rows.size() && sameColumns(rows.at(i + n), first))
            ++n;
        if (engine == db::Engine::Sqlite) {
            insertSqlite(rows, i, n);
            i += n;
            continue;
        }
        if (n == 1) {
            insert(first);
            ++i;
            continue;
        }
        // The row count is part of the statement's text, hence of its key: 200 rows at 75 a
        // statement run as 75, 75 and 50, from two texts.
        const QString batchKey = key + QLatin1Char('#') + QString::number(n);
        std::optional<db::Connection::PreparedQuery> lease;
        QSqlQuery& q = prepared(batchKey, [&] { return insertSql(first, n); }, int(width * n), lease);
        // Runs on across the rows, as the marks do: with 12 columns the second row starts at 12.
        int pos = 0;
        for (qsizetype k = 0; k < n; ++k) {
            const Row& r = rows.at(i + k);
            for (int c = 0; c < r.values().size(); ++c)
                q.bindValue(pos++, m_conn.toBindValue(shaped(r.columns().at(c), r.values().at(c),
                                                             r.clipped(r.columns().at(c)))));
        }
        run(q, lease);
        i += n;
    }
}

db::Recordset query(db::Connection& conn, const QString& sql, const QVariantList& binds)
{
    db::Recordset rs;
    rs.open(sql, conn, db::CursorType::Static, db::LockType::ReadOnly, binds);
    return rs;
}

int currencyDecimals()
{
    bool ok = false;
    const int d = common::getTuningValue(QStringLiteral("sycurrdec"), QStringLiteral("2")).trimmed().toInt(&ok);
    // A text that is no number converts to 0, which is within range, so ok must be asked too: "3"
    // gives 3, while "7", "-1" and "two" give 2.
    return ok && d >= 0 && d <= 6 ? d : 2;
}

qint64 toMinorUnits(double amount, int decimals)
{
    // The powers a register asks for on every cell, without a pow() each.
    static constexpr double kTens[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double scaled = amount * (decimals >= 0 && decimals < 10 ? kTens[decimals] : std::pow(10.0, decimals));
    // A nudge far below one unit and far above double noise at these sizes.
    const double nudge = scaled >= 0 ? 1e-6 : -1e-6;
    return qint64(std::llround(scaled + nudge));
}

// The recordset must stand on a row. Where two fields share a name the later one's value stays, so
// a joined column of the same name would replace the line's own.
QVariantMap storedRow(const db::Recordset& rs, const QStringList& leaveOut)
{
    QVariantMap out;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString name = rs.fieldInfo(i).name.toLower();
        if (!leaveOut.contains(name, Qt::CaseInsensitive))
            out.insert(name, rs.value(i));
    }
    return out;
}

// A document without rows still gives a stamp, from the table marks alone, so one deleted since
// the edit began no longer matches.
QString documentStamp(db::Connection& conn, const QString& billNo, const QString& tc, const QString& headerTable,
                      const QString& linesTable)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString& table : {headerTable, linesTable}) {
        // Without an order the database may return unchanged lines in another sequence, and the
        // stamp would differ.
        const QString order = table == linesTable ? QStringLiteral(" order by sno") : QString();
        db::Recordset rs = query(conn,
                                 QStringLiteral("select * from ") + table
                                     + QStringLiteral(" where billno = ? and tc = ?") + order,
                                 {billNo.trimmed(), tc.trimmed()});
        for (; !rs.eof(); rs.moveNext()) {
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                // A Null gets a mark of its own, so a change between Null and blank shows. The
                // mark after each value keeps "ab", "c" apart from "a", "bc".
                hash.addData((v.isNull() ? QStringLiteral("\x1e") : common::toText(v)).toUtf8());
                hash.addData(QByteArrayView("\x1f"));
            }
            hash.addData(QByteArrayView("\x1d"));
        }
        hash.addData(QByteArrayView("\x1c"));
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString changedByAnotherUser(const QString& billNo)
{
    return QStringLiteral("Transaction ") + billNo.trimmed()
           + QStringLiteral(" has been changed by another user, reload it and make the change again");
}

QString staleEditRefusal(db::Connection& conn, const QString& billNo, const QString& tc, const QString& stamp,
                         const QString& headerTable, const QString& linesTable)
{
    // Returns before the lock, so a save without a stamp does not take it here.
    if (stamp.isEmpty())
        return QString();
    // Locked before the stamp is read again: otherwise another desk could save between the
    // comparison and this save's own writes. Trimmed capitals make "ab1 " and "AB1" one lock.
    common::lockNumberSeries(QStringLiteral("DOCEDIT|") + tc.trimmed().toUpper() + QLatin1Char('|')
                                 + billNo.trimmed().toUpper(),
                             &conn);
    if (documentStamp(conn, billNo, tc, headerTable, linesTable) != stamp)
        return changedByAnotherUser(billNo);
    return QString();
}

QList<std::pair<QString, QString>> extraColumnValues(const QStringList& texts)
{
    QList<std::pair<QString, QString>> out;
    for (const QString& e : texts) {
        // Only the first backquote divides, so a value may hold more of them: "remark`a`b" gives
        // remark and "a`b".
        const int at = e.indexOf(QLatin1Char('`'));
        const QString name = (at < 0 ? e : e.left(at)).trimmed();
        // A column name cannot be bound as a value the way its text can, so it is checked before
        // it is handed on.
        common::checkIdentifier(name);
        out.append({name, at < 0 ? QString() : e.mid(at + 1).trimmed()});
    }
    return out;
}

void BalanceMoves::add(const QString& code, double amount)
{
    // Adding "ab1" 100 and then "AB1 " -40 leaves one move of 60, written to the row of "ab1".
    auto& x = m_moves[code.trimmed().toUpper()];
    if (x.first.isEmpty())
        x.first = code;
    x.second += amount;
}

// The moves stay in the object afterwards, so a second call would add them again.
void BalanceMoves::apply(db::Connection& c, const QString& table, const QString& keyColumn,
                         const QString& balanceColumn) const
{
    for (auto it = m_moves.cbegin(); it != m_moves.cend(); ++it) {
        // Moves that cancel out exactly touch no row and so take no lock on it.
        if (it.value().second == 0)
            continue;
        // A Null balance counts as zero; Null plus an amount would stay Null and lose the move.
        // Adding in the database, not to a figure read earlier, keeps what other savers added
        // meanwhile.
        c.execute(QStringLiteral("update ") + table + QStringLiteral(" set ") + balanceColumn + QStringLiteral(" = coalesce(")
                      + balanceColumn + QStringLiteral(",0) + ? where ") + keyColumn + QStringLiteral(" = ?"),
                  {it.value().second, it.value().first});
    }
}

} // namespace posting
