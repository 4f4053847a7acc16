#pragma once
// Reading helpers shared by the steps and look-ups of the service-rate chain:
// every statement is bound, every recordset static and read-only on the main
// connection.
#include "common/dataaccess.h"
#include "common/text.h"
#include "platform/db/Recordset.h"

namespace vqCOMMON::detail {

inline db::Recordset rateQuery(const QString& sql, const QVariantList& binds)
{
    return common::connectionOr(nullptr).openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
}

inline bool isBlank(const QString& s)
{
    return s.trimmed().isEmpty();
}

inline QString upperText(const QVariant& v)
{
    return common::toText(v).trimmed().toUpper();
}

inline double numberOf(const db::Recordset& rs, const char* field)
{
    return common::toDouble(rs.value(QString::fromLatin1(field)));
}

inline QString textOf(const db::Recordset& rs, const char* field)
{
    return common::toText(rs.value(QString::fromLatin1(field)));
}

// Codes compared as the rate tables compare them: trimmed, any case.
inline bool sameCode(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace vqCOMMON::detail
