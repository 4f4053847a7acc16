/*
 * Reads the whole result of a query into memory and serves cursor moves, filters, sorting,
 * searches and edits from there. open() runs load(), which types the values and works out whether
 * rows can be written back, and then applyView(), which lists the visible rows. The position cur
 * is an index into view, and view holds indices into rows, so a deleted row is flagged and not
 * erased. An edit collects in pending until update() writes it and brings the row in memory in
 * line. Moves, filters and searches save a pending edit first, while close() and requery() drop
 * it.
 */
#include "platform/db/Recordset.h"

#include "platform/db/Criteria.h"
#include "platform/db/DbInternal.h"
#include "platform/db/TextCompare.h"
#include "platform/vb/VbError.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace db {

using detail::throwDb;

namespace {

const QString kSource = QStringLiteral("db::Recordset");

vb::Error noCurrentRecord()
{
    return vb::Error(vb::err::EofOrBof,
                     QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested operation requires a current record."),
                     kSource);
}

vb::Error itemNotFound()
{
    return vb::Error(vb::err::ItemNotFound,
                     QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                     kSource);
}

vb::Error readOnly()
{
    return vb::Error(vb::err::ReadOnlyRecordset,
                     QStringLiteral("Current Recordset does not support updating. This may be a limitation of the provider, or of the selected locktype."),
                     kSource);
}

vb::Error rowNotFound()
{
    return vb::Error(vb::err::RowNotFound,
                     QStringLiteral("Row cannot be located for updating. Some values may have been changed since it was last read."),
                     kSource);
}

vb::Error closedError()
{
    return vb::Error(3704, QStringLiteral("Operation is not allowed when the object is closed."), kSource);
}

// The single table a SELECT reads, or empty when it reads several tables,
// groups, or is no plain SELECT: only then can its rows be written back.
QString singleTableOf(const QString& sqlIn)
{
    // The text is cut into its words outside parentheses, lower-cased and with their positions.
    // Quoted parts are passed over, so a literal 'group' does not count as a keyword, and a
    // subquery's own FROM or UNION is left out because it stands at a greater depth.
    QString sql = sqlIn.trimmed();
    while (sql.endsWith(QLatin1Char(';')))
        sql.chop(1);
    struct Word { QString lower; qsizetype pos; qsizetype end; };
    QVector<Word> words;
    int depth = 0;
    for (qsizetype i = 0; i < sql.size();) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            while (i < sql.size()) {
                if (sql[i] == close) {
                    if (close != QLatin1Char(']') && i + 1 < sql.size() && sql[i + 1] == close) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                ++i;
            }
            ++i;
            continue;
        }
        if (c == QLatin1Char('(')) { ++depth; ++i; continue; }
        if (c == QLatin1Char(')')) { --depth; ++i; continue; }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i;
            while (i < sql.size() && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_') || sql[i] == QLatin1Char('$')))
                ++i;
            if (depth == 0)
                words.push_back({sql.mid(start, i - start).toLower(), start, i});
            continue;
        }
        ++i;
    }
    if (words.isEmpty() || words[0].lower != QLatin1String("select"))
        return {};
    // A row of a DISTINCT result may stand for several rows of the table, so no single one could
    // be written back.
    if (words.size() > 1 && (words[1].lower == QLatin1String("distinct")))
        return {};
    static const QStringList stoppers = {QStringLiteral("where"), QStringLiteral("order"), QStringLiteral("limit"),
                                         QStringLiteral("offset"), QStringLiteral("for"), QStringLiteral("fetch")};
    static const QStringList refusers = {QStringLiteral("group"), QStringLiteral("having"), QStringLiteral("union"),
                                         QStringLiteral("intersect"), QStringLiteral("except"), QStringLiteral("join"),
                                         QStringLiteral("window"), QStringLiteral("into")};
    // clauseEnd stays at the end of the text when no clause follows the table. In "select a from t
    // x where b = 1" the part between is "t x", and the pattern below takes t as the table and x
    // as its alias.
    qsizetype fromEnd = -1, clauseEnd = sql.size();
    for (int k = 0; k < words.size(); ++k) {
        if (refusers.contains(words[k].lower))
            return {};
        if (fromEnd < 0 && words[k].lower == QLatin1String("from")) {
            fromEnd = words[k].end;
            for (int j = k + 1; j < words.size(); ++j) {
                if (stoppers.contains(words[j].lower)) {
                    clauseEnd = words[j].pos;
                    break;
                }
            }
        }
    }
    if (fromEnd < 0)
        return {};
    const QString from = sql.mid(fromEnd, clauseEnd - fromEnd).trimmed();
    // One plain, double-quoted or bracketed name with an optional alias. A comma list or a
    // schema-qualified name does not match, and the recordset then cannot be updated.
    static const QRegularExpression re(QStringLiteral(
        "^(?:([A-Za-z_][A-Za-z0-9_$]*)|\"([^\"]+)\"|\\[([^\\]]+)\\])(?:\\s+(?:as\\s+)?[A-Za-z_][A-Za-z0-9_]*)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(from);
    if (!m.hasMatch())
        return {};
    for (int g = 1; g <= 3; ++g)
        if (!m.captured(g).isEmpty())
            return m.captured(g);
    return {};
}

} // namespace

struct Row {
    QVector<QVariant> v;     // values typed by their fields
    QVector<QVariant> raw;   // as the engine gave them, to find the row again
};

struct Recordset::Impl {
    bool open = false;
    bool inMemory = false;
    QString sql;
    QVariantList binds;
    Connection* conn = nullptr;
    CursorType cursor = CursorType::Static;
    LockType lock = LockType::ReadOnly;

    QVector<FieldInfo> fields;
    QHash<QString, int> byName;     // lower-case name -> first field of that name
    std::vector<Row> rows;          // every row read or added, deleted ones included
    std::vector<bool> deleted;
    QVector<int> view;              // visible rows in order (indices into rows)
    int cur = 0;                    // -1 BOF, view.size() EOF
    bool onDeleted = false;         // the current row was just deleted

    QString filterText, sortText;
    std::unique_ptr<detail::Criteria> filter;
    QVector<detail::SortKey> sortKeys;

    EditMode mode = EditMode::None;
    // Filled while mode is not None: the edited row's values and, for each field, whether the
    // program assigned it. Fields not assigned are left out of the statement.
    QVector<QVariant> pending;
    QVector<bool> changed;

    // write-back
    bool updatable = false;
    QString table;                  // real name of the base table
    QVector<QString> columnOf;      // field -> column of `table`, empty when none
    QVector<int> keyFields;         // fields holding the primary key; empty: match all values

    int count() const { return int(view.size()); }
    // False on a just deleted row, although cur may then point at a valid entry of view, the row
    // that followed.
    bool hasCurrent() const { return !onDeleted && cur >= 0 && cur < count(); }
    Row& currentRow() { return rows[size_t(view[cur])]; }

    void requireOpen() const
    {
        if (!open)
            throw closedError();
    }

    // Gives -1 for an unknown name. Case and blanks around the name do not matter, and of two
    // fields with the same name the first is found.
    int lookup(const QString& name) const
    {
        const auto it = byName.find(name.trimmed().toLower());
        return it == byName.end() ? -1 : it.value();
    }

    void rebuildIndex()
    {
        byName.clear();
        for (int i = 0; i < fields.size(); ++i) {
            const QString k = fields[i].name.toLower();
            if (!byName.contains(k))
                byName.insert(k, i);
        }
    }

    // Parses both texts afresh, since a reload may have changed the fields they refer to, then
    // rebuilds view and goes to the first row. Filtering and sorting happen here alone: update()
    // and appendRecord() put a new row at the end of view whether or not it matches.
    void applyView()
    {
        const detail::FieldLookup fl = [this](const QString& n) { return lookup(n); };
        filter = filterText.trimmed().isEmpty() ? nullptr : detail::parseCriteria(filterText, fl);
        sortKeys = sortText.trimmed().isEmpty() ? QVector<detail::SortKey>{} : detail::parseSort(sortText, fl);
        view.clear();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (deleted[i])
                continue;
            if (filter && !filter->matches(rows[i].v, fields))
                continue;
            view << int(i);
        }
        if (!sortKeys.isEmpty()) {
            // The sort is stable, so rows equal in each key keep the order they were read in. With
            // keys a and b descending, (1,2), (1,5), (0,9) becomes (0,9), (1,5), (1,2).
            std::stable_sort(view.begin(), view.end(), [this](int a, int b) {
                for (const auto& k : sortKeys) {
                    int r = detail::compareValues(rows[size_t(a)].v[k.field], rows[size_t(b)].v[k.field], fields[k.field].type);
                    if (k.descending)
                        r = -r;
                    if (r != 0)
                        return r < 0;
                }
                return false;
            });
        }
        cur = 0;
        onDeleted = false;
    }

    void load();
    void writeUpdate();
    void writeInsert(Row& row);
    void writeDelete(const Row& row);
    QString whereForRow(const Row& row, QVariantList& binds) const;
    int runChecked(const QString& sql, const QVariantList& binds);
};

// ---- loading ----

void Recordset::Impl::load()
{
    Connection& c = *conn;
    if (!c.isOpen())
        throw closedError();
    const Engine engine = c.engine();
    QSqlQuery plain(c.database());
    plain.setForwardOnly(engine != Engine::Postgres);   // PostgreSQL names the tables of non-forward results
    // Must live as long as q, which may refer to the query lent in it.
    std::optional<Connection::PreparedQuery> kept;
    detail::runQuery(c, plain, sql, binds, &kept);
    QSqlQuery& q = kept ? kept->query() : plain;
    if (!q.isSelect())
        throwDb(QStringLiteral("The statement returns no rows: %1").arg(sql.left(200)));

    QVector<QString> origin;   // base column name, when known
    detail::describeFields(c, q, sql, fields, origin);
    rebuildIndex();

    std::vector<Row> raws;
    while (q.next()) {
        Row r;
        r.raw.resize(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            r.raw[i] = q.value(i);
        raws.push_back(std::move(r));
    }
    q.finish();

    // Expressions have no declared type on SQLite: take it from their values.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].type != FieldType::Empty)
            continue;
        // Nulls have no say, and a field with nothing but nulls stays Empty. Integers count as
        // numbers too, so allInt is asked first: 1 and 2 give Integer, 1 and 2.5 give Double, 1
        // and 'x' give LongVarChar. Text becomes a timestamp only if each value looks like a date.
        bool any = false, allInt = true, allNum = true, allDate = true;
        for (const Row& r : raws) {
            const QVariant& v = r.raw[i];
            if (v.isNull())
                continue;
            any = true;
            const int id = v.metaType().id();
            const bool isInt = id == QMetaType::LongLong || id == QMetaType::Int;
            const bool isNum = isInt || id == QMetaType::Double;
            allInt = allInt && isInt;
            allNum = allNum && isNum;
            allDate = allDate && id == QMetaType::QString && detail::looksLikeDateText(v.toString());
        }
        if (!any)
            continue;
        if (allInt)
            fields[i].type = FieldType::Integer;
        else if (allNum)
            fields[i].type = FieldType::Double;
        else if (allDate)
            fields[i].type = FieldType::DBTimeStamp;
        else
            fields[i].type = FieldType::LongVarChar;
    }
    // Covers declared and inferred integers alike, and must come before the values are typed. One
    // value such as 3000000000, above 2147483647, turns the whole field into BigInt.
    for (int i = 0; i < fields.size(); ++i) {
        if (fields[i].type != FieldType::Integer)
            continue;
        for (const Row& r : raws) {
            // an integer column may hold values past 32 bits
            const qlonglong n = r.raw[i].toLongLong();
            if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min()) {
                fields[i].type = FieldType::BigInt;
                break;
            }
        }
    }

    rows.clear();
    deleted.clear();
    rows.reserve(raws.size());
    deleted.reserve(raws.size());
    for (Row& r : raws) {
        if (lock == LockType::ReadOnly) {
            // A read-only row is never found again to be written: its values
            // are typed in place instead of kept twice.
            for (int i = 0; i < fields.size(); ++i)
                r.raw[i] = detail::typedValue(r.raw[i], fields[i].type);
            r.v = std::move(r.raw);
            r.raw = QVector<QVariant>();
        } else {
            r.v.resize(fields.size());
            for (int i = 0; i < fields.size(); ++i)
                r.v[i] = detail::typedValue(r.raw[i], fields[i].type);
        }
        rows.push_back(std::move(r));
        deleted.push_back(false);
    }

    // Can the rows be written back?
    updatable = false;
    // Each return below leaves updatable false, and the editing methods then refuse with
    // readOnly().
    table.clear();
    columnOf = QVector<QString>(fields.size());
    keyFields.clear();
    if (lock == LockType::ReadOnly)
        return;
    const QString t = singleTableOf(sql);
    if (t.isEmpty())
        return;
    const QList<ColumnInfo> cols = c.columns(t);
    if (cols.isEmpty())
        return;
    // the table's real name, as the catalog spells it
    table = t;
    // The statement may spell the name in another case than the catalog. Only ordinary and
    // partitioned tables count (relkind r and p), so a view cannot be updated; among names that
    // differ in case alone, the exact spelling wins.
    if (engine == Engine::Postgres) {
        const QVariant real = c.scalar(
            QStringLiteral("SELECT c.relname FROM pg_class c WHERE lower(c.relname) = lower(?) AND c.relkind IN ('r','p') "
                           "AND pg_table_is_visible(c.oid) AND ")
                + QLatin1String(kPgOwnRelation) + QStringLiteral(" ORDER BY (c.relname = ?) DESC LIMIT 1"),
            {t, t});
        if (!real.isValid())
            return;
        table = real.toString();
    }
    bool anyColumn = false;
    for (int i = 0; i < fields.size(); ++i) {
        QString name;
        // Here the column comes from describeFields(), so SELECT a AS x maps field x to column a.
        // A field of unknown origin, such as an expression, gets no column and setValue() refuses
        // it.
        if (engine == Engine::Sqlite || engine == Engine::Postgres) {
            if (origin[i].isEmpty())
                continue;
            if (engine == Engine::Sqlite && fields[i].baseTable.compare(t, Qt::CaseInsensitive) != 0)
                continue;
            name = origin[i];
        } else {
            name = fields[i].name;
        }
        for (const ColumnInfo& ci : cols) {
            if (ci.name.compare(name, Qt::CaseInsensitive) == 0) {
                columnOf[i] = ci.name;
                anyColumn = true;
                break;
            }
        }
    }
    if (!anyColumn)
        return;
    const QStringList key = c.primaryKey(table);
    for (const QString& k : key) {
        int found = -1;
        for (int i = 0; i < fields.size(); ++i)
            if (columnOf[i].compare(k, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        // A key is of use only when whole: with key (a, b) and just a selected, a alone could
        // match several rows.
        if (found < 0) {
            keyFields.clear();   // key not selected: find rows by all their values
            break;
        }
        keyFields << found;
    }
    updatable = true;
}

// ---- write-back ----

QString Recordset::Impl::whereForRow(const Row& row, QVariantList& b) const
{
    QStringList parts;
    const auto add = [&](int i) {
        const QString col = detail::quoteIdent(columnOf[i]);
        const QVariant& v = row.raw[i];
        // In SQL a comparison with NULL is never true, so a null needs IS NULL and takes no bind:
        // the row (5, null) gives a = ? AND b IS NULL with the one bind 5.
        if (!v.isValid() || v.isNull()) {
            parts << col + QStringLiteral(" IS NULL");
        } else {
            parts << col + QStringLiteral(" = ?");
            b << v;
        }
    };
    if (!keyFields.isEmpty()) {
        for (int i : keyFields)
            add(i);
    } else {
        for (int i = 0; i < fields.size(); ++i) {
            // long binary values cannot be compared on every engine
            if (!columnOf[i].isEmpty() && fields[i].type != FieldType::LongVarBinary)
                add(i);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

// Runs one write in its own (nested) transaction; anything but exactly one
// row touched is undone and reported.
int Recordset::Impl::runChecked(const QString& stmt, const QVariantList& b)
{
    Transaction t(*conn);
    const long n = conn->execute(stmt, b);
    // Zero means the row is gone or its compared values have changed since they were read. More
    // than one can occur without a key, when rows are equal in the compared columns.
    if (n != 1) {
        t.rollback();
        throw rowNotFound();
    }
    t.commit();
    return int(n);
}

// Writes the assigned fields of the current row, then updates its copy in memory. When the
// statement throws, the copy keeps its old values and the edit stays pending.
void Recordset::Impl::writeUpdate()
{
    Row& row = currentRow();
    QStringList sets;
    QVariantList b;
    for (int i = 0; i < fields.size(); ++i) {
        if (!changed[i] || columnOf[i].isEmpty())
            continue;
        sets << detail::quoteIdent(columnOf[i]) + QStringLiteral(" = ?");
        b << pending[i];
    }
    if (!sets.isEmpty()) {
        // The binds follow the order of the marks, new values first. Setting a to 2 in the row
        // with id 7 gives UPDATE t SET a = ? WHERE id = ? with binds 2, 7. A single arg() call
        // fills the three places at once, so a percent sign in a name is not taken for a place.
        const QString stmt = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                 .arg(detail::quoteIdent(table), sets.join(QStringLiteral(", ")), whereForRow(row, b));
        runChecked(stmt, b);
    }
    for (int i = 0; i < fields.size(); ++i) {
        if (!changed[i])
            continue;
        row.v[i] = pending[i];
        // raw has to follow, or the next update or delete of this row would search for its old
        // values and not find it.
        row.raw[i] = conn->toBindValue(pending[i]);
    }
}

// Inserts the pending values and fills row, which update() appends only once this returns.
// Unassigned columns are not named in the statement, so the database gives them their defaults.
void Recordset::Impl::writeInsert(Row& row)
{
    QStringList cols, marks;
    QVariantList b;
    for (int i = 0; i < fields.size(); ++i) {
        if (!changed[i] || columnOf[i].isEmpty())
            continue;
        cols << detail::quoteIdent(columnOf[i]);
        marks << QStringLiteral("?");
        b << conn->toBindValue(pending[i]);
    }
    QString stmt = cols.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(detail::quoteIdent(table))
                                  : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                        .arg(detail::quoteIdent(table), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    // The two lists run in step: the k-th column read back belongs to field allFields[k].
    QStringList all;
    QVector<int> allFields;
    for (int i = 0; i < fields.size(); ++i)
        if (!columnOf[i].isEmpty()) {
            all << detail::quoteIdent(columnOf[i]);
            allFields << i;
        }
    // What the program assigned stands in for the row until it is read back, and remains when that
    // is not possible.
    row.v = pending;
    row.raw.resize(fields.size());
    for (int i = 0; i < fields.size(); ++i)
        row.raw[i] = conn->toBindValue(pending[i]);

    const Engine engine = conn->engine();
    Transaction t(*conn);
    QSqlQuery q(conn->database());
    if (engine == Engine::Postgres)
        stmt += QStringLiteral(" RETURNING ") + all.join(QStringLiteral(", "));
    if (!q.prepare(stmt))
        throwDb(q.lastError());
    for (const QVariant& v : b)
        q.addBindValue(v);
    if (!q.exec())
        throwDb(q.lastError());
    // Read back what the database made of the row (defaults, serial keys).
    QVector<QVariant> back;
    if (engine == Engine::Postgres) {
        if (q.next())
            for (int k = 0; k < allFields.size(); ++k)
                back << q.value(k);
    } else if (engine == Engine::Sqlite) {
        // SQLite tells the new row's rowid, and a second query reads the row by it. If that finds
        // nothing, back stays empty and the insert still stands.
        const QVariant rowid = q.lastInsertId();
        q.finish();
        if (rowid.isValid()) {
            QSqlQuery r(conn->database());
            r.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(all.join(QStringLiteral(", ")), detail::quoteIdent(table)));
            r.addBindValue(rowid);
            if (r.exec() && r.next())
                for (int k = 0; k < allFields.size(); ++k)
                    back << r.value(k);
        }
    } else if (q.numRowsAffected() != 1) {
        throw rowNotFound();
    }
    q.finish();
    t.commit();
    // Taken only when complete. raw then holds the stored values, so a later write finds the row
    // by its serial key, for instance, and not by the null that was pending.
    if (back.size() == allFields.size()) {
        for (int k = 0; k < allFields.size(); ++k) {
            const int i = allFields[k];
            row.raw[i] = back[k];
            row.v[i] = detail::typedValue(back[k], fields[i].type);
        }
    }
}

void Recordset::Impl::writeDelete(const Row& row)
{
    QVariantList b;
    const QString stmt = QStringLiteral("DELETE FROM %1 WHERE %2").arg(detail::quoteIdent(table), whereForRow(row, b));
    runChecked(stmt, b);
}

// ---- Recordset ----

Recordset::Recordset()
    : d(std::make_unique<Impl>())
{
}

Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

void Recordset::open(const QString& sql, Connection& conn, CursorType cursor, LockType lock, const QVariantList& binds)
{
    // The former rows, filter and sort are gone even if the new statement fails, and a pending
    // edit is not saved.
    close();
    QString text = sql.trimmed();
    // A bare table name opens the whole table.
    if (detail::isIdentifier(text))
        text = QStringLiteral("SELECT * FROM ") + text;
    d->sql = text;
    d->binds = binds;
    // Kept as a pointer for requery() and for each write, so the connection must outlive the use
    // of this recordset.
    d->conn = &conn;
    d->cursor = cursor;
    d->lock = lock;
    d->inMemory = false;
    // open is set after load(), so a statement that throws leaves the recordset closed.
    d->load();
    d->open = true;
    d->applyView();
}

void Recordset::appendField(const QString& name, FieldType type, int definedSize)
{
    // Adding fields only while closed keeps each row as long as the list of fields.
    if (d->open)
        throw vb::Error(vb::err::OperationNotAllowed, QStringLiteral("Operation is not allowed when the object is open."), kSource);
    FieldInfo f;
    f.name = name;
    f.type = type;
    f.definedSize = definedSize;
    d->fields << f;
    d->rebuildIndex();
}

void Recordset::openInMemory()
{
    d->inMemory = true;
    d->conn = nullptr;
    d->sql.clear();
    d->rows.clear();
    d->deleted.clear();
    d->lock = LockType::BatchOptimistic;
    d->open = true;
    d->applyView();
}

void Recordset::close()
{
    const QVector<FieldInfo> memFields = d->inMemory ? d->fields : QVector<FieldInfo>{};
    const bool mem = d->inMemory;
    d = std::make_unique<Impl>();
    if (mem) {
        // an in-memory recordset keeps its fields and can be opened again
        d->fields = memFields;
        d->rebuildIndex();
    }
}

bool Recordset::isOpen() const
{
    return d && d->open;
}

void Recordset::requery()
{
    d->requireOpen();
    // A pending edit is dropped, not saved. Filter and sort stay in force, as applyView() works
    // from their texts; in memory that is all a requery does.
    d->mode = EditMode::None;
    if (!d->inMemory)
        d->load();
    d->applyView();
}

const QString& Recordset::source() const { return d->sql; }
CursorType Recordset::cursorType() const { return d->cursor; }
LockType Recordset::lockType() const { return d->lock; }
bool Recordset::isUpdatable() const { return d->open && (d->inMemory || d->updatable); }

// ---- navigation ----

bool Recordset::eof() const
{
    d->requireOpen();
    // After a delete the position still counts as a row, even when the last one went; the
    // following moveNext() then reaches EOF.
    if (d->onDeleted)
        return false;
    return d->count() == 0 || d->cur >= d->count();
}

bool Recordset::bof() const
{
    d->requireOpen();
    if (d->onDeleted)
        return false;
    return d->count() == 0 || d->cur < 0;
}

// Leaving a row with a pending edit saves it, so no typed change is lost.
static void leaveRow(Recordset& rs)
{
    // If the save throws, the move that called this does not take place and the edit stays
    // pending.
    if (rs.editMode() != EditMode::None)
        rs.update();
}

void Recordset::moveFirst()
{
    d->requireOpen();
    leaveRow(*this);
    d->onDeleted = false;
    d->cur = 0;
}

void Recordset::moveLast()
{
    d->requireOpen();
    leaveRow(*this);
    d->onDeleted = false;
    d->cur = d->count() == 0 ? 0 : d->count() - 1;
}

void Recordset::moveNext()
{
    d->requireOpen();
    leaveRow(*this);
    if (d->onDeleted) {
        // the row after the deleted one now sits at its place
        d->onDeleted = false;
        // With rows A, B, C and A deleted, view holds B, C and cur is 0, so staying there is the
        // step to B. After deleting the last row cur equals count(), which is EOF.
        d->cur = std::min(d->cur, d->count());
        return;
    }
    if (eof())
        throw noCurrentRecord();
    ++d->cur;
}

void Recordset::movePrevious()
{
    d->requireOpen();
    leaveRow(*this);
    if (d->onDeleted) {
        d->onDeleted = false;
        // The row before the deleted one kept its index, so this is a plain step back, to BOF at
        // -1 when the first row was deleted.
        d->cur = std::max(-1, d->cur - 1);
        return;
    }
    if (bof())
        throw noCurrentRecord();
    --d->cur;
}

void Recordset::move(int n)
{
    d->requireOpen();
    leaveRow(*this);
    int target;
    if (d->onDeleted) {
        d->onDeleted = false;
        // cur already names the row after the deleted one, so a forward move is one shorter:
        // deleted at index 2, move(1) stays at 2 and move(-1) goes to 1.
        target = n > 0 ? d->cur + n - 1 : d->cur + n;
    } else {
        if ((n > 0 || n == 0) && eof())
            throw noCurrentRecord();
        if ((n < 0 || n == 0) && bof())
            throw noCurrentRecord();
        target = d->cur + n;
    }
    // A move too far ends at BOF or EOF without an error: from index 3 of 5 rows, move(10) gives
    // 5.
    d->cur = std::clamp(target, -1, d->count());
}

int Recordset::recordCount() const
{
    d->requireOpen();
    // Counts the rows that passed the filter, without a new row not yet saved.
    return d->count();
}

int Recordset::absolutePosition() const
{
    d->requireOpen();
    return d->hasCurrent() ? d->cur + 1 : 0;
}

void Recordset::setAbsolutePosition(int pos)
{
    d->requireOpen();
    // Checked before the pending edit is saved, so a refused position changes nothing, and a new
    // row still pending is not counted.
    if (pos < 1 || pos > d->count())
        throw vb::Error(3001, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."), kSource);
    leaveRow(*this);
    d->onDeleted = false;
    d->cur = pos - 1;
}

// ---- fields ----

int Recordset::fieldCount() const
{
    return int(d->fields.size());
}

const FieldInfo& Recordset::fieldInfo(int index) const
{
    if (index < 0 || index >= d->fields.size())
        throw itemNotFound();
    return d->fields[index];
}

const FieldInfo& Recordset::fieldInfo(const QString& name) const
{
    return fieldInfo(fieldIndex(name) < 0 ? -1 : fieldIndex(name));
}

int Recordset::fieldIndex(const QString& name) const
{
    return d->lookup(name);
}

bool Recordset::hasField(const QString& name) const
{
    return d->lookup(name) >= 0;
}

QVariant Recordset::value(const QString& name) const
{
    const int i = d->lookup(name);
    if (i < 0)
        throw itemNotFound();
    return value(i);
}

QVariant Recordset::value(int index) const
{
    d->requireOpen();
    if (index < 0 || index >= d->fields.size())
        throw itemNotFound();
    // During an edit the program reads back what it has assigned so far. After addNew() this is
    // also the only source, as the new row is not in rows yet.
    if (d->mode != EditMode::None)
        return d->pending[index];
    if (!d->hasCurrent())
        throw noCurrentRecord();
    return d->rows[size_t(d->view[d->cur])].v[index];
}

void Recordset::setValue(const QString& name, const QVariant& v)
{
    const int i = d->lookup(name);
    if (i < 0)
        throw itemNotFound();
    setValue(i, v);
}

void Recordset::setValue(int index, const QVariant& v)
{
    d->requireOpen();
    if (index < 0 || index >= d->fields.size())
        throw itemNotFound();
    if (!isUpdatable())
        throw readOnly();
    if (!d->inMemory && d->columnOf[index].isEmpty())
        throw vb::Error(vb::err::OperationNotAllowed, QStringLiteral("Field '%1' cannot be updated.").arg(d->fields[index].name), kSource);
    // Converted before the edit begins, so a value that does not fit the type throws without
    // starting an edit or changing one.
    const QVariant val = detail::assignedValue(v, d->fields[index].type);
    if (d->mode == EditMode::None) {
        if (!d->hasCurrent())
            throw noCurrentRecord();
        // The first assignment copies the whole row, so that value() can answer for the untouched
        // fields as well.
        d->pending = d->currentRow().v;
        d->changed = QVector<bool>(d->fields.size(), false);
        d->mode = EditMode::InProgress;
    }
    d->pending[index] = val;
    d->changed[index] = true;
}

// ---- Filter, Sort, Find ----

void Recordset::setFilter(const QString& criteria)
{
    d->requireOpen();
    leaveRow(*this);
    const QString old = d->filterText;
    d->filterText = criteria;
    try {
        d->applyView();
    } catch (...) {
        // Rebuilds the view from the text that was in force before and passes the error on. The
        // cursor goes to the first row all the same.
        d->filterText = old;
        d->applyView();
        throw;
    }
}

const QString& Recordset::filter() const
{
    return d->filterText;
}

void Recordset::setSort(const QString& order)
{
    d->requireOpen();
    leaveRow(*this);
    const QString old = d->sortText;
    d->sortText = order;
    try {
        d->applyView();
    } catch (...) {
        d->sortText = old;
        d->applyView();
        throw;
    }
}

const QString& Recordset::sort() const
{
    return d->sortText;
}

bool Recordset::find(const QString& criterion, int skipRows, bool forward)
{
    d->requireOpen();
    leaveRow(*this);
    const auto c = detail::parseCriteria(criterion, [this](const QString& n) { return d->lookup(n); });
    if (c->kind != detail::Criteria::Kind::Leaf)
        throw vb::Error(3001, QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."), kSource);
    const int n = d->count();
    // The current row is searched too unless skipRows leaves it out: at index 4 a forward search
    // starts at 4 with skipRows 0 and at 5 with 1. After a delete at index 3 the next row sits at
    // 3, so forward both 0 and 1 start there, and backward 0 starts at 2.
    int start;
    if (d->onDeleted)
        start = forward ? d->cur + std::max(0, skipRows - 1) : d->cur - 1 - skipRows;
    else if (forward)
        start = (d->cur < 0 && skipRows == 0) ? 0 : d->cur + skipRows;
    else
        start = (d->cur >= n && skipRows == 0) ? n - 1 : d->cur - skipRows;
    d->onDeleted = false;
    if (forward) {
        for (int i = std::max(0, start); i < n; ++i)
            if (c->matches(d->rows[size_t(d->view[i])].v, d->fields)) {
                d->cur = i;
                return true;
            }
        // Nothing found: the cursor ends at EOF, or at BOF after a backward search, and does not
        // return to where it was.
        d->cur = n;
    } else {
        for (int i = std::min(n - 1, start); i >= 0; --i)
            if (c->matches(d->rows[size_t(d->view[i])].v, d->fields)) {
                d->cur = i;
                return true;
            }
        d->cur = -1;
    }
    return false;
}

// ---- editing ----

void Recordset::addNew()
{
    d->requireOpen();
    if (!isUpdatable())
        throw readOnly();
    leaveRow(*this);
    // The new row lives in pending alone until update(); rows, view and cur stay as they are, so
    // cancelUpdate() leads back to the former position. Each field starts as a null of its type.
    d->pending.clear();
    for (const FieldInfo& f : d->fields)
        d->pending << detail::typedValue(QVariant(), f.type);
    d->changed = QVector<bool>(d->fields.size(), false);
    d->mode = EditMode::Add;
}

void Recordset::update()
{
    d->requireOpen();
    if (d->mode == EditMode::None)
        return;
    if (!isUpdatable())
        throw readOnly();
    if (d->mode == EditMode::Add) {
        Row row;
        if (d->inMemory) {
            row.v = d->pending;
            row.raw = d->pending;
        } else {
            d->writeInsert(row);   // throws and keeps the edit pending on failure
        }
        d->rows.push_back(std::move(row));
        d->deleted.push_back(false);
        d->view << int(d->rows.size() - 1);
        d->cur = d->count() - 1;
        d->onDeleted = false;
    } else {
        if (!d->hasCurrent())
            throw noCurrentRecord();
        if (d->inMemory)
            d->currentRow().v = d->pending;
        else
            d->writeUpdate();
    }
    // Reached only when the write went through; a failed UPDATE, like a failed insert, leaves the
    // edit pending to be corrected or cancelled.
    d->mode = EditMode::None;
    d->pending.clear();
    d->changed.clear();
}

void Recordset::appendRecord(const QVector<QVariant>& values)
{
    d->requireOpen();
    // With a database behind it the record goes through addNew() and update(), one INSERT for each
    // call.
    if (!d->inMemory) {
        addNew();
        for (int i = 0; i < values.size(); ++i)
            setValue(i, values[i]);
        update();
        return;
    }
    if (values.size() > d->fields.size())
        throw itemNotFound();
    leaveRow(*this);
    // Values already of their fields' types (a cursor's, mostly) are kept
    // as they are: the row shares them, nothing converted or copied.
    Row row;
    row.v = values;
    // Missing values become nulls of their fields' types in the loop below: with three fields and
    // two values, the third is filled in. Too many values were refused above.
    if (row.v.size() != d->fields.size())
        row.v.resize(d->fields.size());
    for (int i = 0; i < d->fields.size(); ++i) {
        // Read through as_const, since the plain operator[] would detach the shared list and copy
        // it.
        const QVariant& given = std::as_const(row.v)[i];
        const QMetaType type = detail::metaTypeFor(d->fields[i].type);
        // (a null of the field's type is the field's null)
        if (i < values.size() && (type.isValid() ? given.metaType() == type : given.isValid() && !given.isNull()))
            continue;
        row.v[i] = i < values.size() ? detail::assignedValue(values[i], d->fields[i].type)
                                     : detail::typedValue(QVariant(), d->fields[i].type);
    }
    row.raw = row.v;
    d->rows.push_back(std::move(row));
    d->deleted.push_back(false);
    d->view << int(d->rows.size() - 1);
    d->cur = d->count() - 1;
    d->onDeleted = false;
}

void Recordset::cancelUpdate()
{
    d->requireOpen();
    d->mode = EditMode::None;
    d->pending.clear();
    d->changed.clear();
}

void Recordset::deleteRecord()
{
    d->requireOpen();
    if (!isUpdatable())
        throw readOnly();
    // A new row is not in the table or in rows yet, so cancelling it is enough; the row that was
    // current before stays.
    if (d->mode == EditMode::Add) {
        cancelUpdate();
        return;
    }
    if (!d->hasCurrent())
        throw noCurrentRecord();
    const int rowIndex = d->view[d->cur];
    // The database goes first: if it throws, the row stays visible and a pending edit is kept. The
    // row is found by raw, so unsaved changes play no part.
    if (!d->inMemory)
        d->writeDelete(d->rows[size_t(rowIndex)]);
    d->mode = EditMode::None;
    d->pending.clear();
    d->changed.clear();
    // Erasing the row would shift the indices view holds, so it is only flagged. cur is left alone
    // and now points at the row that followed, which onDeleted tells the moves.
    d->deleted[size_t(rowIndex)] = true;
    d->view.remove(d->cur);
    d->onDeleted = true;
}

EditMode Recordset::editMode() const
{
    return d->mode;
}

QVector<QVector<QVariant>> Recordset::rows() const
{
    d->requireOpen();
    QVector<QVector<QVariant>> out;
    out.reserve(d->count());
    // Gives the typed values in view order, with filter and sort applied; an edit not yet saved
    // does not show.
    for (int i : d->view)
        out << d->rows[size_t(i)].v;
    return out;
}

} // namespace db
