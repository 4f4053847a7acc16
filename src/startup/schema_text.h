#pragma once
// Small helpers of the column lists: the "name,definition" text and the
// definitions that differ by database kind.
#include "common/globals.h"
#include "common/tablebuilder.h"

#include <QString>
#include <QStringList>

namespace first::schema::listtext {

// The kind of the current database, read once per list.
struct Kind {
    bool access = common::isAccess(gDbType);
    bool sqlServer = common::isSqlServer(gDbType);
    bool oracle = common::isOracle(gDbType);

    // Document and master dates: date on Oracle, datetime elsewhere.
    QString dateType() const { return oracle ? QStringLiteral("date") : QStringLiteral("datetime"); }
};

// "name,name definition".
inline QString colText(const QString& name, const QString& definition)
{
    return name + QLatin1Char(',') + name + QLatin1Char(' ') + definition;
}

// A reserved word as a column name: the definition writes it in square
// brackets where the kind needs them; the name the builder looks up stays
// plain so that an existing column is found. Our engines take the plain name
// (PostgreSQL has no bracket quoting; neither needs it for these words).
inline QString colTextAs(const QString& name, bool bracketed, const QString& definition)
{
    const QString written = bracketed ? QLatin1Char('[') + name + QLatin1Char(']') : name;
    return name + QLatin1Char(',') + written + QLatin1Char(' ') + definition;
}

// Document numbers declared with the bill-number width.
inline QString billNoType()
{
    return QStringLiteral("char(%1)").arg(gBillNoLength);
}

} // namespace first::schema::listtext
