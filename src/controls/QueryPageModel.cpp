#include "controls/QueryPageModel.h"

#include "common/dataaccess.h"
#include "platform/db/TextCompare.h"
#include "platform/vb/Variant.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <algorithm>
#include <climits>

namespace controls {

namespace {
// Pages kept in memory before the cache starts over.
constexpr int kMaxCachedPages = 64;
// A typed jump counts the rows before its key (or after it) up to this
// many: within it of either end of the list the row gets its true number,
// further in an estimate; either count costs the same anywhere.
constexpr int kExactReach = 1000;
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
    m_byteOrdered.clear();
    m_pageSize = qMax(1, pageSize);
    m_keyset = false;
    m_win.clear();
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
        ++m_pagesRead;
        if (m_paged)
            chooseKeyset();
        if (m_keyset)
            placeWindow(first.rows(), 0, true);
        else
            m_pages.insert(0, first.rows());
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
    m_byteOrdered.clear();
    m_paged = false;
    m_keyset = false;
    m_win.clear();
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
    m_byteOrdered.clear();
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

// An order by one column of the list, by name: "[t.]col [ASC|DESC]".
bool orderByOneColumn(const QString& orderBy, QString* name, bool* descending)
{
    static const QRegularExpression one(QStringLiteral(R"(^\s*(?:[A-Za-z_]\w*\.)?([A-Za-z_]\w*)\s*(ASC|DESC)?\s*$)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = one.match(orderBy);
    if (!m.hasMatch())
        return false;
    *name = m.captured(1);
    *descending = m.captured(2).compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0;
    return true;
}

// The one column of that name, or -1: with two of that name the outer
// select cannot name one.
int uniqueField(const QVector<db::FieldInfo>& fields, const QString& name)
{
    int field = -1;
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (field >= 0)
            return -1;
        field = i;
    }
    return field;
}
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
    // Only an order by one column of the list.
    QString name;
    bool descending = false;
    if (!orderByOneColumn(m_orderBy, &name, &descending))
        return;
    db::Recordset probe = conn.openRecordset(m_query + QStringLiteral(" LIMIT 0"));
    m_fields.clear();
    for (int i = 0; i < probe.fieldCount(); ++i)
        m_fields << probe.fieldInfo(i);
    const QString key = keyExpression(uniqueField(m_fields, name), QStringLiteral("vqlist"));
    if (key.isEmpty())
        return;
    m_pageQuery = QStringLiteral("select * from (") + m_query + QStringLiteral(") vqlist");
    m_pageOrder = key + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")) + QStringLiteral(", 1");
}

QString QueryPageModel::pagedStatement(int page) const
{
    return m_pageQuery + QStringLiteral(" order by ") + m_pageOrder
           + QStringLiteral(" LIMIT %1 OFFSET %2").arg(m_pageSize).arg(qint64(page) * m_pageSize);
}

void QueryPageModel::chooseKeyset()
{
    m_keyset = false;
    m_win.clear();
    m_base = 0;
    m_exact = true;
    m_endsRead = false;
    // A list ordered by one of its columns.
    QString name;
    bool descending = false;
    if (!m_conn || m_fields.isEmpty() || !orderByOneColumn(m_orderBy, &name, &descending))
        return;
    const int field = uniqueField(m_fields, name);
    if (field < 0)
        return;
    m_keyField = field;
    m_ascending = !descending;
    m_nullsBefore = (m_conn->engine() == db::Engine::Sqlite) == m_ascending;
    m_rawSql = QStringLiteral("vqlist.") + quotedName(fieldName(field));
    const QString keyExpr = textIsKeyed(*m_conn) ? keyExpression(field, QStringLiteral("vqlist")) : QString();
    m_keySql = keyExpr.isEmpty() ? m_rawSql : keyExpr;
    m_keyBound = keyExpr.isEmpty() ? QStringLiteral("?") : kBoundKey;
    m_tieSql = QStringLiteral("vqlist.") + quotedName(fieldName(0));
    m_keyset = true;
}

// The list's order is: the rows with a null key on one side (first on
// SQLite ascending, last on PostgreSQL), the others by key, ties by the
// first column. A row's neighbours are read from these parts in turn.
QVector<QueryPageModel::Part> QueryPageModel::partsAfter(const Row* row) const
{
    return partsFrom(row, true);
}

QVector<QueryPageModel::Part> QueryPageModel::partsBefore(const Row* row) const
{
    return partsFrom(row, false);
}

// One walk from a row, forward or back: going back turns every order and
// comparison round, and the null-key part comes on the other side.
QVector<QueryPageModel::Part> QueryPageModel::partsFrom(const Row* row, bool forward) const
{
    const bool up = forward == m_ascending;   // the key's order in this walk
    const QString tieDir = forward ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    const QString tiePast = forward ? QStringLiteral(" > ?") : QStringLiteral(" < ?");
    const QString keyOrder = m_keySql + (up ? QStringLiteral(" ASC, ") : QStringLiteral(" DESC, ")) + m_tieSql + tieDir;
    const QString tieOrder = m_tieSql + tieDir;
    const Part keyed{m_rawSql + QStringLiteral(" is not null"), {}, keyOrder};
    const Part nulls{m_rawSql + QStringLiteral(" is null"), {}, tieOrder};
    // Whether this walk meets the null keys before the others.
    const bool nullsFirst = m_nullsBefore == forward;
    if (!row)
        return nullsFirst ? QVector<Part>{nulls, keyed} : QVector<Part>{keyed, nulls};
    const QVariant key = row->value(m_keyField), tie = row->value(0);
    if (vb::isNull(key)) {
        const Part rest{m_rawSql + QStringLiteral(" is null and ") + m_tieSql + tiePast, {tie}, tieOrder};
        return nullsFirst ? QVector<Part>{rest, keyed} : QVector<Part>{rest};
    }
    const QString past = up ? QStringLiteral(" > ") : QStringLiteral(" < ");
    const QString from = up ? QStringLiteral(" >= ") : QStringLiteral(" <= ");
    const Part rest{m_keySql + from + m_keyBound + QStringLiteral(" and (") + m_keySql + past + m_keyBound
                        + QStringLiteral(" or ") + m_tieSql + tiePast + QStringLiteral(")"),
                    {key, key, tie}, keyOrder};
    return nullsFirst ? QVector<Part>{rest} : QVector<Part>{rest, nulls};
}

QVector<QueryPageModel::Row> QueryPageModel::readParts(const QVector<Part>& parts, int n) const
{
    QVector<Row> out;
    for (const Part& part : parts) {
        if (out.size() >= n)
            break;
        const QString sql = QStringLiteral("select * from (") + m_query + QStringLiteral(") vqlist where ") + part.where
                            + QStringLiteral(" order by ") + part.order + QStringLiteral(" LIMIT %1").arg(n - out.size());
        db::Recordset rs = m_conn->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, part.binds);
        ++m_pagesRead;
        out += rs.rows();
    }
    return out;
}

int QueryPageModel::countBefore(const Row& row, int limit) const
{
    int total = 0;
    for (const Part& part : partsBefore(&row)) {
        QString inner = QStringLiteral("select 1 from (") + m_query + QStringLiteral(") vqlist where ") + part.where;
        if (limit > 0)
            inner += QStringLiteral(" LIMIT %1").arg(limit - total);
        total += m_conn->scalar(QStringLiteral("select count(*) from (") + inner + QStringLiteral(") vqcount"), part.binds).toInt();
        if (limit > 0 && total >= limit)
            break;
    }
    return total;
}

void QueryPageModel::placeWindow(QVector<Row> rows, int base, bool exact) const
{
    m_win = std::move(rows);
    m_base = base;
    m_exact = exact;
}

void QueryPageModel::renumber(int delta) const
{
    // The rows keep their places in the list; their numbers move, and so do
    // the current row and the selection that stand on them.
    auto* self = const_cast<QueryPageModel*>(this);
    emit self->layoutAboutToBeChanged();
    m_base += delta;
    const QModelIndexList from = self->persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex& i : from)
        to << self->index(qBound(0, i.row() + delta, qMax(0, m_rowCount - 1)), i.column());
    self->changePersistentIndexList(from, to);
    emit self->layoutChanged();
}

void QueryPageModel::settleWindow(bool metStart, bool metEnd) const
{
    if (m_win.isEmpty())
        return;
    int base = m_base;
    if (metStart)
        base = 0;
    else if (metEnd)
        base = qMax(0, m_rowCount - int(m_win.size()));
    else if (m_base < 0 || m_base + m_win.size() > m_rowCount)
        base = countBefore(m_win.first(), 0);   // an estimate ran out of room: count once
    else
        return;
    m_exact = true;
    if (base != m_base)
        renumber(base - m_base);
}

void QueryPageModel::makeExact()
{
    if (!m_keyset || m_exact || m_win.isEmpty())
        return;
    const int base = countBefore(m_win.first(), 0);
    m_exact = true;
    if (base != m_base)
        renumber(base - m_base);
}

void QueryPageModel::extendWindow(bool forward, int n) const
{
    const int maxRows = kMaxCachedPages * m_pageSize;
    if (forward) {
        const QVector<Row> rows = readParts(partsAfter(&m_win.last()), n);
        m_win += rows;
        if (m_win.size() > maxRows) {
            const int drop = int(m_win.size()) - maxRows;
            m_win.remove(0, drop);
            m_base += drop;
        }
        settleWindow(false, rows.size() < n);
    } else {
        QVector<Row> rows = readParts(partsBefore(&m_win.first()), n);
        std::reverse(rows.begin(), rows.end());
        const bool metStart = rows.size() < n;
        m_base -= int(rows.size());
        rows += m_win;
        m_win = std::move(rows);
        if (m_win.size() > maxRows)
            m_win.resize(maxRows);
        settleWindow(metStart, false);
    }
}

const QVector<QVariant>* QueryPageModel::windowRow(int row) const
{
    auto inWindow = [&]() -> const Row* {
        return row >= m_base && row - m_base < m_win.size() ? &m_win.at(row - m_base) : nullptr;
    };
    if (const Row* hit = inWindow())
        return hit;
    if (!m_conn)
        return nullptr;
    const int end = m_base + int(m_win.size());
    const int reach = 2 * m_pageSize;
    if (!m_win.isEmpty() && row >= end && row - end < reach) {
        extendWindow(true, qMax(m_pageSize, row - end + 1));
    } else if (!m_win.isEmpty() && row < m_base && m_base - row <= reach) {
        extendWindow(false, qMax(m_pageSize, m_base - row));
    } else {
        // Far from the window (the scroll bar, Home, End): the rows at that
        // place, read from the nearer end; the window gets its true numbers
        // first, so the rows already shown keep theirs.
        const_cast<QueryPageModel*>(this)->makeExact();
        if (row < reach) {
            const int n = row + m_pageSize;
            QVector<Row> rows = readParts(partsAfter(nullptr), n);
            placeWindow(std::move(rows), 0, true);
        } else if (row >= m_rowCount - reach) {
            QVector<Row> rows = readParts(partsBefore(nullptr), m_rowCount - row + m_pageSize);
            std::reverse(rows.begin(), rows.end());
            const int base = m_rowCount - int(rows.size());
            placeWindow(std::move(rows), base, true);
        } else {
            const int page = row / m_pageSize;
            db::Recordset rs = m_conn->openRecordset(pagedStatement(page));
            ++m_pagesRead;
            placeWindow(rs.rows(), page * m_pageSize, true);
        }
    }
    return inWindow();
}

void QueryPageModel::placeAtKey(const QVariant& key, int row, bool exact) const
{
    // The first row of the key and the rows after it, then a page before.
    const QString keyOrder = m_keySql + (m_ascending ? QStringLiteral(" ASC, ") : QStringLiteral(" DESC, ")) + m_tieSql
                             + QStringLiteral(" ASC");
    QVector<Part> parts{{m_keySql + (m_ascending ? QStringLiteral(" >= ") : QStringLiteral(" <= ")) + m_keyBound, {key}, keyOrder}};
    if (!m_nullsBefore)
        parts << Part{m_rawSql + QStringLiteral(" is null"), {}, m_tieSql + QStringLiteral(" ASC")};
    QVector<Row> rows = readParts(parts, m_pageSize);
    if (rows.isEmpty())
        return;
    const bool metEnd = rows.size() < m_pageSize;
    placeWindow(std::move(rows), row, exact);
    if (metEnd)
        settleWindow(false, true);
    if (m_base > 0)
        extendWindow(false, m_pageSize);
    auto* self = const_cast<QueryPageModel*>(this);
    if (m_rowCount > 0 && columnCount() > 0)
        emit self->dataChanged(self->index(0, 0), self->index(m_rowCount - 1, columnCount() - 1));
}

namespace {
// A key as a number for the estimate: numbers and dates as they are, texts
// by their first characters after the part every key shares.
double keyNumber(const QVariant& v, int type, int shared)
{
    if (common::isNumericType(type))
        return v.toDouble();
    if (common::isDateType(type))
        return double(v.toDateTime().toMSecsSinceEpoch());
    const QString t = v.toString().toLower();
    double x = 0, scale = 1;
    for (int i = shared; i < shared + 4; ++i) {
        scale /= 65536.0;
        x += (i < t.size() ? double(t.at(i).unicode()) : 0.0) * scale;
    }
    return x;
}
} // namespace

double QueryPageModel::keyFraction(const QVariant& key) const
{
    if (!m_endsRead) {
        m_endsRead = true;
        // The parts of rows with a key, from the start and from the end.
        QVector<Part> keyedFirst, keyedLast;
        for (const Part& part : partsAfter(nullptr))
            if (part.where.endsWith(QLatin1String("is not null")))
                keyedFirst << part;
        for (const Part& part : partsBefore(nullptr))
            if (part.where.endsWith(QLatin1String("is not null")))
                keyedLast << part;
        const QVector<Row> a = readParts(keyedFirst, 1), b = readParts(keyedLast, 1);
        m_firstKey = a.isEmpty() ? QVariant() : a.first().value(m_keyField);
        m_lastKey = b.isEmpty() ? QVariant() : b.first().value(m_keyField);
    }
    const int type = int(m_fields.at(m_keyField).type);
    int shared = 0;
    if (!common::isNumericType(type) && !common::isDateType(type)) {
        const QString a = m_firstKey.toString().toLower(), b = m_lastKey.toString().toLower();
        while (shared < a.size() && shared < b.size() && a.at(shared) == b.at(shared))
            ++shared;
    }
    const double lo = keyNumber(m_firstKey, type, shared), hi = keyNumber(m_lastKey, type, shared);
    if (hi == lo)
        return 0.5;
    return qBound(0.0, (keyNumber(key, type, shared) - lo) / (hi - lo), 1.0);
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
    if (m_keyset)
        return windowRow(row);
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

namespace {
// A text past every text that begins with p and before none that follows
// them, in a case-blind order of code points (SQLite's collation, citext in
// a collation that orders by bytes): p with its last character, folded,
// stepped on. Empty where no such text is sure: a last character outside
// ASCII or one whose step is a blank (blind to trailing blanks); with
// asciiOnly any character outside ASCII, since PostgreSQL may lower those
// in another collation than the column's.
QString nextPrefix(const QString& p, bool asciiOnly)
{
    if (p.isEmpty())
        return {};
    if (asciiOnly)
        for (const QChar ch : p)
            if (ch.unicode() >= 0x80)
                return {};
    ushort last = p.back().unicode();
    if (last >= 'A' && last <= 'Z')
        last = ushort(last + 32);
    if (last <= ' ' || last >= 0x7f)
        return {};
    ushort step = ushort(last + 1);
    if (step >= 'A' && step <= 'Z')
        step = ushort(step + 32);
    return p.left(p.size() - 1) + QChar(step);
}
} // namespace

int QueryPageModel::seekOther(int field, const QString& value, int orderField, bool ascending, bool prefix) const
{
    const QString v = value.trimmed();
    if (v.isEmpty() || field < 0 || field >= fieldCount() || orderField < 0 || orderField >= fieldCount()
        || m_rowCount == 0)
        return -1;
    auto holds = [&](int row, const QString& want, bool head) {
        const QString t = withoutTrailingBlanks(text(row, field));
        return db::compareText(head ? t.left(want.size()) : t, want) == 0;
    };
    const bool byQuery = m_seekConn && !m_seekQuery.trimmed().isEmpty()
                         && (m_seekConn->engine() == db::Engine::Sqlite || m_seekConn->engine() == db::Engine::Postgres);
    if (!byQuery) {
        for (int r = 0; r < m_rowCount; ++r)
            if (holds(r, v, prefix))
                return r;
        return -1;
    }
    QString key, found;
    try {
        const QString col = QStringLiteral("vqother.") + quotedName(fieldName(field));
        QString like = v;
        like.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('%'), QStringLiteral("\\%"))
            .replace(QLatin1Char('_'), QStringLiteral("\\_"));
        QString where = prefix ? QStringLiteral("lower(cast(%1 as text)) like lower(?) escape '\\' order by %1").arg(col)
                               : col + QStringLiteral(" = ?");
        QVariantList binds{prefix ? like + QLatin1Char('%') : v};
        if (prefix) {
            // Every code that begins with v lies between v and the next
            // prefix in the column's case-blind order: the range lets the
            // code's index stop there, where the like alone reads every
            // code when none begins with v.
            const QString next = nextPrefixStop(field, v);
            if (!next.isEmpty()) {
                const QString collate = m_seekConn->engine() == db::Engine::Sqlite
                                            ? QStringLiteral(" collate ") + QLatin1String(db::kTextCollation)
                                            : QString();
                where = col + QStringLiteral(" >= ?") + collate + QStringLiteral(" and ") + col + QStringLiteral(" < ?") + collate
                        + QStringLiteral(" and ") + where;
                binds = QVariantList{v, next} + binds;
            }
        }
        db::Recordset rs = m_seekConn->openRecordset(
            QStringLiteral("select vqother.%1, %2 from (%3) vqother where %4 limit 1")
                .arg(quotedName(fieldName(orderField)), col, m_seekQuery, where),
            db::CursorType::ForwardOnly, db::LockType::ReadOnly, binds);
        if (rs.eof() || rs.value(0).isNull())
            return -1;
        key = withoutTrailingBlanks(rs.value(0).toString());
        found = withoutTrailingBlanks(rs.value(1).toString());
    } catch (const vb::Error&) {
        return -1;   // a field the outer select cannot name, or of another type than a code
    }
    // Rows of the same sort key: the one that holds the value, a few rows on at most.
    const int from = seekPrefix(orderField, key, ascending);
    for (int r = from; r >= 0 && r < m_rowCount && r < from + 200; ++r) {
        if (holds(r, found, false))
            return r;
        if (db::compareText(withoutTrailingBlanks(text(r, orderField)).left(key.size()), key) != 0)
            break;
    }
    return -1;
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
    const QString from_ = QStringLiteral(" from (") + m_seekQuery + QStringLiteral(") vqseek where ");

    // Rows before a value in the list's order (with from: the rows from it
    // on), at most limit when one is given; SQLite puts nulls first when
    // ascending, PostgreSQL last.
    const bool nullsBefore = sqlite == ascending;
    auto rowsCounted = [&](const QVariant& value, bool from, int limit) {
        const QString op = from ? (ascending ? QStringLiteral(" >= ") : QStringLiteral(" <= "))
                                : (ascending ? QStringLiteral(" < ") : QStringLiteral(" > "));
        const bool withNulls = from != nullsBefore;
        const QString cap = limit > 0 ? QStringLiteral(" LIMIT %1").arg(limit) : QString();
        if (keyExpr.isEmpty() && textual && caseBlindOnPostgres(field)) {
            // citext compares each entry it walks through SQL-level lowering:
            // counting half of 100,000 names took 25-85 ms. Its order is that
            // of lower() of the text in the column's collation, which an
            // index on that expression holds (see the item list's); counted
            // in that order, the planner walks the index alone instead of
            // reading the table.
            const QString key = QStringLiteral("lower(cast(%1 as text))").arg(raw);
            QString sql = QStringLiteral("select count(*) from (select 1") + from_ + key + op
                          + QStringLiteral("lower(cast(? as text)) order by ") + key + cap + QStringLiteral(") vqbefore");
            if (withNulls)
                sql = QStringLiteral("select (") + sql + QStringLiteral(") + (select count(*)") + from_ + key
                      + QStringLiteral(" is null)");
            return c.scalar(sql, {value}).toInt();
        }
        QString cond = col + op + bound;
        if (withNulls)
            cond = QLatin1Char('(') + cond + QStringLiteral(" or ") + raw + QStringLiteral(" is null)");
        if (limit > 0)
            return c.scalar(QStringLiteral("select count(*) from (select 1") + from_ + cond + cap + QStringLiteral(") vqbefore"),
                            {value})
                .toInt();
        return c.scalar(QStringLiteral("select count(*)") + from_ + cond, {value}).toInt();
    };

    // The least (descending: greatest) value that starts with the prefix, as
    // the database compares; an index finds it without counting anything.
    const QString n = QString::number(p.size());
    QString begins = sqlite ? QStringLiteral("substr(%1, 1, %2) = ? collate %3").arg(col, n, QLatin1String(db::kTextCollation))
                     : !keyExpr.isEmpty() ? QStringLiteral("substr(%1, 1, %2) = %3").arg(col, n, kBoundKey)
                                      : QStringLiteral("lower(substr(cast(%1 as text), 1, %2)) = lower(?)").arg(col, n);
    QVariantList binds{p};
    if (textual) {
        // Lets an index start at the prefix, and stop at the next one where
        // the order allows: without the stop a prefix that begins no name
        // walks the index to the end of the list.
        const QString next = keyExpr.isEmpty() ? nextPrefixStop(field, p) : QString();
        if (!next.isEmpty()) {
            begins = col + QStringLiteral(" < ?") + (sqlite ? QStringLiteral(" collate ") + QLatin1String(db::kTextCollation) : QString())
                     + QStringLiteral(" and ") + begins;
            binds.prepend(next);
        }
        begins = col + QStringLiteral(" >= ") + bound + QStringLiteral(" and ") + begins;
        binds.prepend(p);
    }
    const QVariant key = c.scalar(QStringLiteral("select ") + (ascending ? QStringLiteral("min(") : QStringLiteral("max(")) + col
                                      + QLatin1Char(')') + from_ + begins,
                                  binds);
    if (vb::isNull(key) || !key.isValid())
        return -1;
    const bool byKey = m_keyset && m_conn == m_seekConn && m_query == m_seekQuery && field == m_keyField
                       && ascending == m_ascending;
    if (!byKey) {
        // rows held elsewhere (a caller's recordset): the true row number
        const int row = rowsCounted(key, false, 0);
        return row >= m_rowCount ? -1 : row;
    }
    // Near either end the true number, in the middle an estimate: both
    // counts stop at kExactReach rows.
    int row = rowsCounted(key, false, kExactReach);
    bool exact = row < kExactReach;
    if (!exact) {
        const int after = rowsCounted(key, true, kExactReach);
        exact = after < kExactReach;
        row = exact ? m_rowCount - after
                    : kExactReach + int(keyFraction(key) * double(qMax(0, m_rowCount - 2 * kExactReach - 1)));
    }
    if (row < 0 || row >= m_rowCount)
        return -1;
    placeAtKey(key, row, exact);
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

QString QueryPageModel::nextPrefixStop(int field, const QString& p) const
{
    const bool sqlite = m_seekConn->engine() == db::Engine::Sqlite;
    const int type = int(m_fields.at(field).type);
    if (common::isNumericType(type) || common::isDateType(type) || !(sqlite || boundedOnPostgres(field)))
        return {};
    return nextPrefix(p, !sqlite);
}

bool QueryPageModel::boundedOnPostgres(int field) const
{
    if (!caseBlindOnPostgres(field))
        return false;
    const auto known = m_byteOrdered.constFind(field);
    if (known != m_byteOrdered.constEnd())
        return *known;
    // The column's own collation: a list has one per column, "default" for
    // the database's.
    const QVariant coll = m_seekConn->scalar(QStringLiteral("select pg_collation_for(vqseek.%1) from (%2) vqseek limit 1")
                                                 .arg(quotedName(fieldName(field)), m_seekQuery));
    const bool byBytes = !vb::isNull(coll) && coll.isValid() && common::ordersTextByBytes(*m_seekConn, coll.toString());
    m_byteOrdered.insert(field, byBytes);
    return byBytes;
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

int seekTyped(const QueryPageModel& model, int field, int codeField, const QString& typed, bool ascending)
{
    const bool byOther = codeField >= 0 && codeField != field;
    int row = byOther ? model.seekOther(codeField, typed, field, ascending) : -1;
    if (row < 0)
        row = model.seekPrefix(field, typed, ascending);
    if (row < 0 && byOther)
        row = model.seekOther(codeField, typed, field, ascending, true);
    return row;
}

} // namespace controls
