#include "platform/db/Cursor.h"

#include "platform/db/DbInternal.h"
#include "platform/vb/VbError.h"

#include <QSqlQuery>

namespace db {

struct Cursor::Impl {
    explicit Impl(Connection& c) : q(c.database()) {}
    QSqlQuery q;
    QVector<FieldInfo> fields;
    QVector<QVariant> row;
};

Cursor::Cursor(Connection& conn, const QString& sql, const QVariantList& binds)
{
    if (!conn.isOpen())
        throw vb::Error(3704, QStringLiteral("Operation is not allowed when the object is closed."),
                        QStringLiteral("db::Cursor"));
    d = std::make_unique<Impl>(conn);
    // PostgreSQL names the tables of non-forward results only, and reads
    // its rows from the result it already holds either way.
    d->q.setForwardOnly(conn.engine() != Engine::Postgres);
    detail::runQuery(conn, d->q, sql, binds);
    if (!d->q.isSelect())
        detail::throwDb(QStringLiteral("The statement returns no rows: %1").arg(sql.left(200)));
    QVector<QString> origin;
    detail::describeFields(conn, d->q, sql, d->fields, origin);
    d->row.resize(d->fields.size());
}

Cursor::~Cursor() = default;

bool Cursor::next()
{
    if (!d->q.next()) {
        d->row.fill(QVariant());
        return false;
    }
    for (int i = 0; i < d->fields.size(); ++i)
        d->row[i] = detail::typedValue(d->q.value(i), d->fields[i].type);
    return true;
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
