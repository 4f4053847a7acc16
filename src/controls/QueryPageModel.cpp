#include "controls/QueryPageModel.h"

#include "common/dataaccess.h"
#include "platform/db/TextCompare.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <climits>

namespace controls {

namespace {
// Pages kept in memory before the cache starts over.
constexpr int kMaxCachedPages = 64;
}

QueryPageModel::QueryPageModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

QueryPageModel::~QueryPageModel() = default;

void QueryPageModel::openQuery(db::Connection& conn, const QString& query, const QString& orderBy, int pageSize)
{
    beginResetModel();
    m_conn = &conn;
    m_rs = nullptr;
    m_query = query;
    m_orderBy = orderBy;
    m_seekConn = &conn;
    m_seekQuery = query;
    m_caseBlind.clear();
    m_pageSize = qMax(1, pageSize);
    m_pages.clear();
    m_pagesRead = 0;
    m_fields.clear();
    // Only the engines we run page with LIMIT/OFFSET; others read the list whole.
    m_paged = conn.engine() == db::Engine::Sqlite || conn.engine() == db::Engine::Postgres;
    try {
        if (m_paged) {
            const QVariant n = conn.scalar(QStringLiteral("select count(*) from (") + query + QStringLiteral(") vqlist"));
            m_rowCount = n.toInt();
            chooseOrder(conn);
        } else {
            m_pageSize = INT_MAX;
        }
        db::Recordset first = conn.openRecordset(m_paged ? pagedStatement(0) : statement());
        m_fields.clear();
        for (int i = 0; i < first.fieldCount(); ++i)
            m_fields << first.fieldInfo(i);
        m_pages.insert(0, first.rows());
        ++m_pagesRead;
        if (!m_paged)
            m_rowCount = first.recordCount();
    } catch (...) {
        m_rowCount = 0;
        endResetModel();
        throw;
    }
    endResetModel();
}

void QueryPageModel::openRecordset(db::Recordset& rs)
{
    beginResetModel();
    m_conn = nullptr;
    m_rs = &rs;
    m_seekConn = nullptr;
    m_seekQuery.clear();
    m_caseBlind.clear();
    m_paged = false;
    m_pages.clear();
    m_pagesRead = 0;
    m_fields.clear();
    for (int i = 0; i < rs.fieldCount(); ++i)
        m_fields << rs.fieldInfo(i);
    m_pageSize = INT_MAX;
    m_pages.insert(0, rs.rows());
    m_rowCount = int(m_pages.value(0).size());
    endResetModel();
}

void QueryPageModel::setSeekQuery(db::Connection& conn, const QString& query)
{
    m_seekConn = &conn;
    m_seekQuery = query;
    m_caseBlind.clear();
}

QString QueryPageModel::statement() const
{
    if (m_rs)
        return m_rs->source();
    return m_orderBy.trimmed().isEmpty() ? m_query : m_query + QStringLiteral(" order by ") + m_orderBy;
}

namespace {
QString quotedName(const QString& name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// On PostgreSQL's older case-blind text type (vqtext) comparisons go through SQL functions: a
// sort by it calls them for every comparison, and a typed jump cannot use an
// index on its own key. Its order is that of lower(rtrim(text)) in the
// database's collation, so lists sort and seek by that expression instead,
// which an expression index (see the item list's) walks without sorting.
bool textIsKeyed(db::Connection& c)
{
    return c.pgTextKeyed();
}

// The key of a bound text value, as keyExpression() gives it of a field.
const QString kBoundKey = QStringLiteral("lower(rtrim(cast(? as text), ' '))");
} // namespace

QString QueryPageModel::keyExpression(int field, const QString& alias) const
{
    if (field < 0 || field >= fieldCount())
        return {};
    const int type = int(m_fields.at(field).type);
    if (common::isNumericType(type) || common::isDateType(type))
        return {};
    return QStringLiteral("lower(rtrim(cast(%1.%2 as text), ' '))").arg(alias, quotedName(fieldName(field)));
}

void QueryPageModel::chooseOrder(db::Connection& conn)
{
    // The first column breaks ties, so that pages read apart still fit together.
    m_pageQuery = m_query;
    m_pageOrder = m_orderBy.trimmed().isEmpty() ? QStringLiteral("1") : m_orderBy + QStringLiteral(", 1");
    if (!textIsKeyed(conn))
        return;
    // Only an order by one column of the list, by name: "[t.]col [ASC|DESC]".
    static const QRegularExpression one(QStringLiteral(R"(^\s*(?:[A-Za-z_]\w*\.)?([A-Za-z_]\w*)\s*(ASC|DESC)?\s*$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = one.match(m_orderBy);
    if (!m.hasMatch())
        return;
    db::Recordset probe = conn.openRecordset(m_query + QStringLiteral(" LIMIT 0"));
    m_fields.clear();
    for (int i = 0; i < probe.fieldCount(); ++i)
        m_fields << probe.fieldInfo(i);
    int field = -1;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields.at(i).name.compare(m.captured(1), Qt::CaseInsensitive) != 0)
            continue;
        if (field >= 0)
            return;   // two columns of that name: the outer select cannot name one
        field = i;
    }
    const QString key = keyExpression(field, QStringLiteral("vqlist"));
    if (key.isEmpty())
        return;
    m_pageQuery = QStringLiteral("select * from (") + m_query + QStringLiteral(") vqlist");
    m_pageOrder = key + QLatin1Char(' ') + (m.captured(2).isEmpty() ? QStringLiteral("ASC") : m.captured(2).toUpper())
                  + QStringLiteral(", 1");
}

QString QueryPageModel::pagedStatement(int page) const
{
    return m_pageQuery + QStringLiteral(" order by ") + m_pageOrder
           + QStringLiteral(" LIMIT %1 OFFSET %2").arg(m_pageSize).arg(qint64(page) * m_pageSize);
}

const QVector<QVariant>* QueryPageModel::cachedRow(int row) const
{
    // Runs hold a page at most, and may overlap: a jump's run can start
    // inside a page and end short of the row a page before it holds.
    for (auto it = m_pages.upperBound(row); it != m_pages.constBegin();) {
        --it;
        if (row - it.key() >= m_pageSize)
            break;
        if (row - it.key() < it->size())
            return &it->at(row - it.key());
    }
    return nullptr;
}

const QVector<QVariant>* QueryPageModel::rowAt(int row) const
{
    auto found = [&] { return cachedRow(row); };
    if (const auto* hit = found())
        return hit;
    if (!m_conn || !m_paged)
        return nullptr;
    if (m_pages.size() >= kMaxCachedPages)
        m_pages.clear();
    const int index = row / m_pageSize;
    db::Recordset rs = m_conn->openRecordset(pagedStatement(index));
    ++m_pagesRead;
    m_pages.insert(index * m_pageSize, rs.rows());
    return found();
}

void QueryPageModel::readFromKey(int row, int field, const QVariant& key, bool ascending) const
{
    // Only a list ordered by that one field, read with the connection and
    // query the jump asked, so that the rows read are the rows counted.
    if (!m_conn || !m_paged || m_conn != m_seekConn || m_query != m_seekQuery)
        return;
    static const QRegularExpression one(QStringLiteral(R"(^\s*([A-Za-z_]\w*)\s*(ASC|DESC)?\s*$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = one.match(m_orderBy);
    if (!m.hasMatch() || m.captured(1).compare(fieldName(field), Qt::CaseInsensitive) != 0
        || (m.captured(2).compare(QStringLiteral("DESC"), Qt::CaseInsensitive) != 0) != ascending)
        return;
    if (cachedRow(row))
        return;   // read already
    const QString alias = QStringLiteral("vqlist");
    const QString keyExpr = textIsKeyed(*m_conn) ? keyExpression(field, alias) : QString();
    const QString col = keyExpr.isEmpty() ? alias + QLatin1Char('.') + quotedName(fieldName(field)) : keyExpr;
    const QString bound = keyExpr.isEmpty() ? QStringLiteral("?") : kBoundKey;
    const QString dir = ascending ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    // Nulls fall outside the range: before the found row, or after the rows read.
    const QString sql = QStringLiteral("select * from (") + m_query + QStringLiteral(") vqlist where ") + col
                        + (ascending ? QStringLiteral(" >= ") : QStringLiteral(" <= ")) + bound + QStringLiteral(" order by ")
                        + col + dir + QStringLiteral(", 1 LIMIT %1").arg(m_pageSize);
    if (m_pages.size() >= kMaxCachedPages)
        m_pages.clear();
    db::Recordset rs = m_conn->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, {key});
    ++m_pagesRead;
    auto rows = rs.rows();
    if (row + rows.size() > m_rowCount)
        rows.resize(qMax(0, m_rowCount - row));
    m_pages.insert(row, rows);
}

int QueryPageModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int QueryPageModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : fieldCount();
}

QStringList QueryPageModel::fieldNames() const
{
    QStringList out;
    for (const auto& f : m_fields)
        out << f.name;
    return out;
}

int QueryPageModel::fieldIndex(const QString& name) const
{
    const QString want = name.trimmed();
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields.at(i).name.trimmed().compare(want, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant QueryPageModel::value(int row, int field) const
{
    if (row < 0 || row >= m_rowCount || field < 0 || field >= fieldCount())
        return {};
    const QVector<QVariant>* r = rowAt(row);
    if (!r || field >= r->size())
        return {};
    return r->at(field);
}

QVariantList QueryPageModel::rowValues(int row) const
{
    QVariantList out;
    for (int f = 0; f < fieldCount(); ++f)
        out << value(row, f);
    return out;
}

QString QueryPageModel::text(int row, int field) const
{
    const QVariant v = value(row, field);
    return vb::isNull(v) ? QString() : vb::textOf(v);
}

QVariant QueryPageModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return text(index.row(), index.column());
}

QVariant QueryPageModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < fieldCount() ? QVariant(fieldName(section)) : QVariant();
    return section + 1;
}

namespace {
QString withoutTrailingBlanks(QString t)
{
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}
} // namespace

int QueryPageModel::seekPrefix(int field, const QString& prefix, bool ascending) const
{
    if (field < 0 || field >= fieldCount() || m_rowCount == 0)
        return -1;
    const QString p = prefix.trimmed();
    if (p.isEmpty())
        return 0;
    const bool byQuery = m_seekConn && !m_seekQuery.trimmed().isEmpty()
                         && (m_seekConn->engine() == db::Engine::Sqlite || m_seekConn->engine() == db::Engine::Postgres);
    if (byQuery) {
        try {
            return seekInDatabase(field, p, ascending);
        } catch (const vb::Error&) {
            // a query the outer select cannot name the field of (two columns
            // of one name): the rows read in page by page still find it
        }
    }
    return seekInMemory(field, p, ascending);
}

int QueryPageModel::seekInDatabase(int field, const QString& p, bool ascending) const
{
    db::Connection& c = *m_seekConn;
    const bool sqlite = c.engine() == db::Engine::Sqlite;
    const int type = int(m_fields.at(field).type);
    const bool textual = !common::isNumericType(type) && !common::isDateType(type);
    const QString raw = QStringLiteral("vqseek.") + quotedName(fieldName(field));
    // The same key the pages are ordered by, so the row counted is the row shown.
    const QString keyExpr = textIsKeyed(c) ? keyExpression(field, QStringLiteral("vqseek")) : QString();
    const QString col = keyExpr.isEmpty() ? raw : keyExpr;
    const QString bound = keyExpr.isEmpty() ? QStringLiteral("?") : kBoundKey;
    const QString from = QStringLiteral(" from (") + m_seekQuery + QStringLiteral(") vqseek where ");

    // Rows before a value in the list's order; SQLite puts nulls first when
    // ascending, PostgreSQL last.
    const bool nullsBefore = sqlite == ascending;
    const QString lt = ascending ? QStringLiteral(" < ") : QStringLiteral(" > ");
    auto rowsBefore = [&](const QVariant& value) {
        if (keyExpr.isEmpty() && textual && caseBlindOnPostgres(field)) {
            // citext compares each entry it walks through SQL-level lowering:
            // counting half of 100,000 names took 25-85 ms. Its order is that
            // of lower() of the text in the column's collation, which an
            // index on that expression holds (see the item list's); counted
            // in that order, the planner walks the index alone instead of
            // reading the table.
            const QString key = QStringLiteral("lower(cast(%1 as text))").arg(raw);
            QString sql = QStringLiteral("select count(*) from (select 1") + from + key + lt
                          + QStringLiteral("lower(cast(? as text)) order by ") + key + QStringLiteral(") vqbefore");
            if (nullsBefore)
                sql = QStringLiteral("select (") + sql + QStringLiteral(") + (select count(*)") + from + key
                      + QStringLiteral(" is null)");
            return c.scalar(sql, {value}).toInt();
        }
        QString cond = col + lt + bound;
        if (nullsBefore)
            cond = QLatin1Char('(') + cond + QStringLiteral(" or ") + raw + QStringLiteral(" is null)");
        return c.scalar(QStringLiteral("select count(*)") + from + cond, {value}).toInt();
    };

    // The least (descending: greatest) value that starts with the prefix, as
    // the database compares; an index finds it without counting anything.
    const QString n = QString::number(p.size());
    QString begins = sqlite ? QStringLiteral("substr(%1, 1, %2) = ? collate %3").arg(col, n, QLatin1String(db::kTextCollation))
                     : !keyExpr.isEmpty() ? QStringLiteral("substr(%1, 1, %2) = %3").arg(col, n, kBoundKey)
                                      : QStringLiteral("lower(substr(cast(%1 as text), 1, %2)) = lower(?)").arg(col, n);
    QVariantList binds{p};
    if (textual) {
        begins = col + QStringLiteral(" >= ") + bound + QStringLiteral(" and ") + begins;   // lets an index start at the prefix
        binds.prepend(p);
    }
    const QVariant key = c.scalar(QStringLiteral("select ") + (ascending ? QStringLiteral("min(") : QStringLiteral("max(")) + col
                                      + QLatin1Char(')') + from + begins,
                                  binds);
    if (vb::isNull(key) || !key.isValid())
        return -1;
    const int row = rowsBefore(key);
    if (row >= m_rowCount)
        return -1;
    readFromKey(row, field, key, ascending);
    return row;
}

bool QueryPageModel::caseBlindOnPostgres(int field) const
{
    if (!m_seekConn || m_seekConn->engine() != db::Engine::Postgres)
        return false;
    const auto known = m_caseBlind.constFind(field);
    if (known != m_caseBlind.constEnd())
        return *known;
    // The column's type, or the type its domain stands on.
    const QVariant v = m_seekConn->scalar(
        QStringLiteral("select coalesce(nullif(t.typbasetype, 0), t.oid) = to_regtype('public.citext')::oid from "
                       "pg_catalog.pg_type t where t.oid = (select pg_typeof(vqseek.%1)::oid from (%2) vqseek limit 1)")
            .arg(quotedName(fieldName(field)), m_seekQuery));
    const bool blind = v.toBool();
    m_caseBlind.insert(field, blind);
    return blind;
}

int QueryPageModel::seekInMemory(int field, const QString& p, bool ascending) const
{
    const int n = int(p.size());
    auto head = [&](int row) { return withoutTrailingBlanks(text(row, field)).left(n); };
    // Lower bound: the first row whose head is not before the prefix in the list's order.
    int lo = 0;
    int hi = m_rowCount;
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        const int cmp = db::compareText(head(mid), p);
        if (ascending ? cmp < 0 : cmp > 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo < m_rowCount && db::compareText(head(lo), p) == 0)
        return lo;
    return -1;
}

int seekPrefix(const QueryPageModel& model, int field, const QString& prefix, bool ascending)
{
    return model.seekPrefix(field, prefix, ascending);
}

} // namespace controls
