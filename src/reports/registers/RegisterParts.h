#pragma once
// How the store and issue registers cut their statement into parts: the
// first screen, then the rest, never splitting a day, a document or a group.
#include "reports/registers/RegisterCore.h"

#include "common/dialect.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/salereg/PartReading.h"

#include <QDateTime>
#include <QHash>
#include <climits>
#include <functional>
#include <initializer_list>

namespace registers {
namespace partread {

// How a register's statement is cut into parts.
enum class Cut {
    Days,       // ordered by date: a few whole days a part
    ByKey,      // ordered by a key column: the rest from the next key
    ByOffset,   // otherwise: the rest past the rows already read
};

// The parts of a register's statement, in the statement's order. Rows of
// one part key are never split between parts; the key is a prefix of the
// order (the day, the view's group, or a whole document).
class StatementParts {
public:
    using KeyOf = std::function<QString(const db::Recordset&)>;

    // ByKey: keyColumn is the leading order column, keyField its field in
    // the rows, firstKey a statement of the lowest key the rows can have
    // (bound with the statement's first two values, the code and the store).
    StatementParts(const QString& sql, const QVariantList& binds, Cut cut, const RegisterParams& p, KeyOf keyOf = {},
                   QString keyColumn = {}, QString keyField = {}, QString firstKey = {})
        : m_binds(binds)
        , m_cut(cut)
        , m_keyOf(std::move(keyOf))
        , m_keyColumn(std::move(keyColumn))
        , m_keyField(std::move(keyField))
        , m_firstKey(std::move(firstKey))
    {
        if (m_cut == Cut::Days)
            m_keyOf = [](const db::Recordset& rs) {
                return QString::number(common::toDate(rs.value(QStringLiteral("StoreDate")), QDateTime(QDate(1899, 12, 30), QTime(0, 0))).date().toJulianDay());
            };
        const int at = sql.lastIndexOf(QLatin1String("  order by "));
        m_head = sql.left(at);
        m_order = sql.mid(at);
        m_days.next = QDateTime(p.from, QTime(0, 0));
        m_days.end = QDateTime(p.to.addDays(1), QTime(0, 0));
        m_start = m_days.next;
    }

    bool finished() const { return m_finished; }

    // Whether the next part, asked for all the rest, is the whole statement
    // as it stands (nothing read, walked or held yet).
    bool wholeAtOnce() const { return !m_walking && !m_held && m_taken == 0 && !m_finished && m_days.next == m_start; }
    QString wholeSql() const { return m_head + m_order; }
    const QVariantList& binds() const { return m_binds; }
    // The whole statement was read by the caller.
    void finishWhole() { m_finished = true; }

    // The next part, of at least `want` lines where its groups allow
    // (INT_MAX: all the rest): the recordset at the part's first row, and
    // in `last` the position of its last row (0: no rows). The first part
    // is read by a statement of its own: the first whole days, or as many
    // lines as asked for less the rows of the last key, which may go on
    // past them.
    db::Recordset& open(db::Connection& c, int want, int& last, bool first)
    {
        if (m_walking)
            return walkOn(c, want, last);
        if (!first || m_held || m_taken > 0)
            return fromRest(c, want, last);
        if (m_cut == Cut::Days) {
            const QDateTime to = m_days.partEnd(want);
            QString part;
            if (m_days.next > m_start || to < m_days.end) {
                part = QStringLiteral(" and StoreBilltr.storedate >= %1 and StoreBilltr.storedate < %2 ")
                           .arg(common::sqlDateTime(m_days.next), common::sqlDateTime(to));
                // SQLite finds those lines by their date only where asked to.
                if (c.engine() == db::Engine::Sqlite)
                    part += QStringLiteral(" and %1 ").arg(common::sqliteLineDateIndexMark(QStringLiteral("StoreBilltr")));
            }
            m_rs = c.openRecordset(m_head + part + m_order, db::CursorType::Static, db::LockType::ReadOnly, m_binds);
            last = m_rs.recordCount();
            m_days.passed(to, last);
            m_finished = !m_days.more();
            return m_rs;
        }
        const bool limited = want != INT_MAX;
        QString part;
        QVariantList binds = m_binds;
        if (limited && !m_firstKey.isEmpty()) {
            // From the lowest key there is: the rows are then looked up from
            // there in key order, not sorted whole for their first few.
            const QVariant from = c.scalar(m_firstKey, {m_binds.value(0), m_binds.value(1)});
            if (!from.isNull()) {
                part = QStringLiteral(" and %1 >= ? ").arg(m_keyColumn);
                binds << from;
            }
        }
        if (limited && m_walk && startWalk(c, want, last))
            return m_rs;
        if (limited && !m_lead.isEmpty() && firstRuns(c, want, last))
            return m_rs;
        m_rs = c.openRecordset(m_head + part + m_order + (limited ? QStringLiteral(" limit %1").arg(want) : QString()),
                               db::CursorType::Static, db::LockType::ReadOnly, binds);
        const int n = m_rs.recordCount();
        if (!limited || n < want) {
            last = n;
            m_finished = true;
            return m_rs;
        }
        last = keyStart(n) - 1;
        if (last == 0)
            return fromRest(c, want, last);   // one key fills the part: it comes whole with the rest
        m_rs.setAbsolutePosition(last + 1);
        if (m_cut == Cut::ByKey)
            m_from = m_rs.value(m_keyField);
        else
            m_offset = last;
        m_rs.moveFirst();
        return m_rs;
    }

    // ByOffset views whose order begins with columns that name an item:
    // those columns, each with its field name in the rows.
    using Lead = QVector<QPair<QString, QString>>;
    void leadBy(Lead lead) { m_lead = std::move(lead); }

    // True when the first part is read by days: a part of few lines is
    // followed by the next days.
    bool byDays() const { return m_cut == Cut::Days; }

    // The next values of the order's leading columns that lines can have,
    // in the statement's order, at most `n` of them; fewer when there are
    // no more. Each is a list of the lead's values (null where a column is
    // null). Empty at the first call: no walk serves this database.
    using Keys = std::function<QVector<QVariantList>(db::Connection&, int n)>;
    // The first part then comes from the lines of the first keys alone,
    // found through their item, and may stop inside a group.
    void walkBy(Keys keys) { m_walk = std::move(keys); }

    // True when the last part read stopped inside a group, which goes on in
    // the next part.
    bool splitGroup() const { return (m_split || m_walking) && !m_finished; }
    // True while the first part comes a key at a time.
    bool walking() const { return m_walking; }

private:
    // The first part by the runs of rows that share the order's leading
    // columns: their line counts in order (the period is counted, not its
    // rows sorted and read), then the rows of the first runs alone, found
    // through their item. False when those runs do not make whole groups of enough
    // lines; the statement's first rows are read instead.
    bool firstRuns(db::Connection& c, int want, int& last)
    {
        constexpr int kRuns = 50;
        QStringList cols, named;
        for (const auto& l : m_lead) {
            cols << l.first;
            named << l.first + QStringLiteral(" as ") + l.second;
        }
        const QString from = m_head.mid(m_head.indexOf(QLatin1String(" from "), 0, Qt::CaseInsensitive));
        db::Recordset runs = c.openRecordset(QStringLiteral("select %1, count(*) as vqlines%2 group by %3 order by %3 limit %4")
                                                 .arg(named.join(QLatin1Char(',')), from, cols.join(QLatin1Char(',')))
                                                 .arg(kRuns),
                                             db::CursorType::Static, db::LockType::ReadOnly, m_binds);
        QStringList which;
        QVariantList binds = m_binds;
        qint64 lines = 0;
        QString lastKey;
        for (; !runs.eof(); runs.moveNext()) {
            const QString k = m_keyOf(runs);
            if (lines >= want && k != lastKey)
                break;   // enough lines, and the last group is whole
            QStringList terms;
            for (int i = 0; i < m_lead.size(); ++i) {
                const QVariant v = runs.value(i);
                terms << m_lead[i].first + (v.isNull() ? QStringLiteral(" is null") : QStringLiteral(" = ?"));
                if (!v.isNull())
                    binds << v;
            }
            which << QLatin1Char('(') + terms.join(QStringLiteral(" and ")) + QLatin1Char(')');
            lines += runs.value(m_lead.size()).toLongLong();
            lastKey = k;
        }
        const bool all = runs.eof() && runs.recordCount() < kRuns;
        if (which.isEmpty() || (runs.eof() && !all))
            return false;
        m_rs = c.openRecordset(m_head + QStringLiteral(" and (") + which.join(QStringLiteral(" or ")) + QStringLiteral(") ")
                                   + m_order,
                               db::CursorType::Static, db::LockType::ReadOnly, binds);
        last = m_rs.recordCount();
        if (all)
            m_finished = true;
        else
            m_offset = last;
        return true;
    }

    // The first part from the lines of the first keys, a statement per key
    // in order: each reads its lines in the order after the lead (through
    // an index that holds that order, it stops at the lines the part still
    // needs, and one more to see whether the last group goes on). False when
    // no key was found; the statement's first rows are read instead.
    // The order of the rows that share the first n order columns.
    QString afterLead(int n) const
    {
        const QStringList cols = m_order.mid(m_order.indexOf(QLatin1String("order by")) + 8).split(QLatin1Char(','));
        return QStringLiteral("  order by ") + cols.mid(n).join(QLatin1Char(','));
    }

    bool startWalk(db::Connection& c, int want, int& last)
    {
        m_walking = true;
        m_taken = 0;
        walkOn(c, want, last);
        if (m_taken > 0)
            return true;
        m_walking = false;
        return false;
    }

    db::Recordset& walkOn(db::Connection& c, int want, int& last)
    {
        last = 0;
        for (;;) {
            if (m_probes == kWalkProbes) {
                // Keys of few lines here: the rest's statement brings the others.
                m_walking = false;
                m_split = true;
                if (m_rs.isOpen() && m_rs.recordCount() > 0) {
                    m_rs.moveLast();
                    m_rs.moveNext();
                }
                return m_rs;
            }
            if (m_keys.isEmpty()) {
                m_keys = m_walk(c, m_keyChunk);
                m_keyChunk = std::min(m_keyChunk * 4, 256);
            }
            if (m_keys.isEmpty()) {
                // No keys left: the register ends with the lines read.
                m_walking = false;
                m_finished = m_taken > 0;
                if (m_rs.isOpen() && m_rs.recordCount() > 0) {
                    m_rs.moveLast();
                    m_rs.moveNext();
                }
                return m_rs;
            }
            const QVariantList k = m_keys.takeFirst();
            ++m_probes;
            QStringList terms;
            QVariantList binds = m_binds;
            for (int i = 0; i < m_lead.size() && i < k.size(); ++i) {
                terms << m_lead[i].first + (k[i].isNull() ? QStringLiteral(" is null") : QStringLiteral(" = ?"));
                if (!k[i].isNull())
                    binds << k[i];
            }
            m_rs = c.openRecordset(m_head + QStringLiteral(" and ") + terms.join(QStringLiteral(" and ")) + afterLead(int(terms.size()))
                                       + QStringLiteral(" limit %1").arg(want + 1),
                                   db::CursorType::Static, db::LockType::ReadOnly, binds);
            const int n = m_rs.recordCount();
            if (n == 0)
                continue;
            last = std::min(n, want);
            m_taken += last;
            m_offset = m_taken;
            if (n >= want) {
                // The part is full: the rest goes on past its lines. Without
                // the next line its group may go on.
                m_walking = false;
                m_split = true;
                if (n > want) {
                    m_rs.setAbsolutePosition(want + 1);
                    const QString next = m_keyOf(m_rs);
                    m_rs.setAbsolutePosition(want);
                    m_split = m_keyOf(m_rs) == next;
                }
            }
            m_rs.moveFirst();
            return m_rs;
        }
    }

    // The first row of the run of rows with the key of row `row`.
    int keyStart(int row)
    {
        m_rs.setAbsolutePosition(row);
        const QString k = m_keyOf(m_rs);
        for (; row > 1; --row) {
            m_rs.setAbsolutePosition(row - 1);
            if (m_keyOf(m_rs) != k)
                break;
        }
        return row;
    }

public:
    bool restToRead() const { return !m_finished && !m_held; }

    // The rows after the first part come in one statement, held and handed
    // out a part at a time (whole keys each): read again for every part,
    // the statement would walk the store's documents or sort the rest of
    // the period every time. Where the order begins with the date or a key
    // column the rest goes on from the first day or key not yet shown;
    // otherwise past the rows already read.
    void readRest(db::Connection& c)
    {
        if (m_held)
            return;
        QString part, tail;
        QVariantList binds = m_binds;
        if (m_cut == Cut::Days) {
            if (m_days.next > m_start)
                part = QStringLiteral(" and StoreBilltr.storedate >= %1 ").arg(common::sqlDateTime(m_days.next));
        } else if (m_cut == Cut::ByKey && m_from.isValid()) {
            part = QStringLiteral(" and %1 >= ? ").arg(m_keyColumn);
            binds << m_from;
        } else if (m_offset > 0) {
            tail = (c.engine() == db::Engine::Postgres ? QStringLiteral(" offset %1")
                                                       : QStringLiteral(" limit -1 offset %1"))
                       .arg(m_offset);
        }
        m_rs = c.openRecordset(m_head + part + m_order + tail, db::CursorType::Static, db::LockType::ReadOnly, binds);
        m_held = true;
        m_next = 1;
    }

private:
    db::Recordset& fromRest(db::Connection& c, int want, int& last)
    {
        readRest(c);
        m_split = false;
        const int n = m_rs.recordCount();
        last = want == INT_MAX ? n : int(std::min<qint64>(n, qint64(m_next) + want - 1));
        if (last < n) {
            // On to the end of the last row's key.
            m_rs.setAbsolutePosition(last);
            const QString k = m_keyOf(m_rs);
            while (last < n) {
                m_rs.setAbsolutePosition(last + 1);
                if (m_keyOf(m_rs) != k)
                    break;
                ++last;
            }
        }
        m_finished = last >= n;
        if (m_next <= n)
            m_rs.setAbsolutePosition(m_next);
        m_next = last + 1;
        return m_rs;
    }

    db::Recordset m_rs;
    QString m_head, m_order;
    QVariantList m_binds;
    Cut m_cut;
    KeyOf m_keyOf;
    QString m_keyColumn, m_keyField, m_firstKey;
    Lead m_lead;
    Keys m_walk;
    QVector<QVariantList> m_keys;   // keys walked, not yet read
    int m_keyChunk = 4;
    // A first part reads at most this many keys' lines, so that a store or
    // period with few of the keys' lines is not probed key by key.
    static constexpr int kWalkProbes = 64;
    int m_probes = 0;
    bool m_walking = false;
    qint64 m_taken = 0;             // lines the walk has handed out
    bool m_split = false;
    reports::DayParts m_days;
    QDateTime m_start;
    QVariant m_from;
    qint64 m_offset = 0;
    bool m_held = false;   // the rest is read and held
    int m_next = 1;        // its next row
    bool m_finished = false;
};

// Field `name` of the current row, as the groups compare it.
inline QString keyField(const db::Recordset& rs, const char* name)
{
    return common::toText(rs.value(QString::fromLatin1(name)), QString()).trimmed().toUpper();
}

inline StatementParts::KeyOf keyOfFields(std::initializer_list<const char*> names)
{
    QVector<const char*> fields(names);
    return [fields](const db::Recordset& rs) {
        QString k;
        for (const char* f : fields)
            k += keyField(rs, f) + QLatin1Char('|');
        return k;
    };
}

// Parts of a view whose order begins with `lead` (columns and their fields).
// With `keys`, the first part comes from a walk of the lead's values.
inline StatementParts byLead(StatementParts parts, StatementParts::Lead lead, StatementParts::Keys keys = {})
{
    parts.leadBy(std::move(lead));
    if (keys)
        parts.walkBy(std::move(keys));
    return parts;
}

}  // namespace partread

}  // namespace registers
