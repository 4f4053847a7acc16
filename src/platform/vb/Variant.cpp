/*
 * Sorts a QVariant into Empty, Null, number, date or text. The tests for Empty and Null come first
 * in isNumeric, isDate and textOf, because the type tests look only at the type id, which a typed
 * null also carries. Texts are judged by the parsers parseNumber and parseDate.
 */
#include "platform/vb/Variant.h"

#include "platform/vb/Conversion.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace vb {

QVariant Null()
{
    return QVariant::fromValue(nullptr);
}

bool isEmpty(const QVariant& v)
{
    return !v.isValid();
}

// Validity is tested first because QVariant::isNull is also true for an invalid variant, which is
// Empty here.
bool isNull(const QVariant& v)
{
    return v.isValid() && (v.isNull() || v.metaType().id() == QMetaType::Nullptr);
}

bool isNumberType(const QVariant& v)
{
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool isDateType(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QDate || id == QMetaType::QDateTime || id == QMetaType::QTime;
}

bool isNumeric(const QVariant& v)
{
    if (isEmpty(v))
        return true;
    // Dates are ruled out before the text test below, since Qt can convert them to a string.
    if (isNull(v) || isDateType(v))
        return false;
    if (isNumberType(v))
        return true;
    if (v.canConvert<QString>())
        return parseNumber(v.toString()).has_value();
    return false;
}

bool isDate(const QVariant& v)
{
    if (isNull(v) || isEmpty(v))
        return false;
    if (isDateType(v))
        return true;
    // Only texts are parsed, so a plain number is not a date.
    if (v.metaType().id() == QMetaType::QString || v.metaType().id() == QMetaType::QByteArray)
        return parseDate(v.toString()).has_value();
    return false;
}

QString textOf(const QVariant& v)
{
    if (isNullOrEmpty(v))
        return QString();
    return cstr(v);
}

} // namespace vb
