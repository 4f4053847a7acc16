#include "startup/schema_coldefs.h"

#include "common/globals.h"
#include "common/tablebuilder.h"

namespace first::schema::coldef {

QString col(const QString& name, const QString& definition)
{
    return name + QLatin1Char(',') + name + QLatin1Char(' ') + definition;
}

QString colReserved(const QString& name, const QString& definition, bool onSqlServer)
{
    const bool bracket = common::isAccess(gDbType) || (onSqlServer && common::isSqlServer(gDbType));
    const QString declared = bracket ? QLatin1Char('[') + name + QLatin1Char(']') : name;
    return name + QLatin1Char(',') + declared + QLatin1Char(' ') + definition;
}

QString docDate()
{
    return common::isOracle(gDbType) ? QStringLiteral("date null") : QStringLiteral("datetime null");
}

QString longText()
{
    return common::isAccess(gDbType) ? QStringLiteral("memo null") : QStringLiteral("varchar(4000) null");
}

QString billNoNull()
{
    return QStringLiteral("char(%1) null").arg(gBillNoLength);
}

QString serverOnly(const QString& serverDefinition, const QString& otherDefinition)
{
    return common::takesServerBranch(gDbType) ? serverDefinition : otherDefinition;
}

} // namespace first::schema::coldef
