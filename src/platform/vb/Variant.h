#pragma once
// QVariant as the program's general value: Empty, Null or a value.
//
//   Empty  an invalid QVariant(): a variable never assigned.
//   Null   a valid QVariant that holds no value: QVariant::fromValue(nullptr),
//          or a typed null as the database hands it back
//          (QVariant(QMetaType(QMetaType::QString)) is Null, QVariant(QString()) is not).
//
// Regional settings: this folder uses one fixed convention everywhere,
// whatever the machine's locale:
// day-first dates (dd/MM/yyyy), English month and day names, "." as the
// decimal point and "," as the grouping separator.
#include <QVariant>

namespace vb {

QVariant Null();
bool isNull(const QVariant& v);
bool isEmpty(const QVariant& v);
inline bool isNullOrEmpty(const QVariant& v) { return isNull(v) || isEmpty(v); }

// Holds a number (a Boolean counts as a number) / a date or time value.
bool isNumberType(const QVariant& v);
bool isDateType(const QVariant& v);

// IsNumeric: numbers, Empty, and texts that read as a number (blanks around,
// "1,234.5", "1e3", "&H1F"). Null, dates and "" are not numeric.
bool isNumeric(const QVariant& v);
// IsDate: date values and texts that cdate() accepts.
bool isDate(const QVariant& v);

// Text of a value: "" for Null and Empty, cstr(v) otherwise.
QString textOf(const QVariant& v);

} // namespace vb
