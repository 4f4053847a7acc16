/*
 * Sorts the type codes into numeric, decimal, date and text families by fixed lists; a code on no
 * list, such as Binary or Variant, gets false from every test.
 */
#include "platform/db/FieldType.h"

namespace db {

bool isNumericType(FieldType t)
{
    switch (t) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::Single: case FieldType::Double:
    case FieldType::Currency: case FieldType::Decimal: case FieldType::TinyInt: case FieldType::BigInt:
    case FieldType::Numeric: case FieldType::Boolean:
        return true;
    default:
        return false;
    }
}

// A subset of isNumericType(), the codes that can hold a fraction: Integer and Boolean pass that
// test but not this one.
bool isDecimalType(FieldType t)
{
    switch (t) {
    case FieldType::Single: case FieldType::Double: case FieldType::Currency:
    case FieldType::Decimal: case FieldType::Numeric:
        return true;
    default:
        return false;
    }
}

bool isDateType(FieldType t)
{
    return t == FieldType::Date || t == FieldType::DBDate || t == FieldType::DBTime || t == FieldType::DBTimeStamp;
}

bool isTextType(FieldType t)
{
    switch (t) {
    case FieldType::Char: case FieldType::WChar: case FieldType::VarChar: case FieldType::LongVarChar:
    case FieldType::VarWChar: case FieldType::LongVarWChar:
        return true;
    default:
        return false;
    }
}

} // namespace db
