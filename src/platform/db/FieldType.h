#pragma once
// Field type codes, numbered as the stored layouts and settings number
// them, so routines that test "numeric", "decimal" or "date" types keep their
// meaning.
namespace db {

enum class FieldType : int {
    Empty = 0,
    SmallInt = 2,
    Integer = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    Boolean = 11,
    Variant = 12,
    Decimal = 14,
    TinyInt = 16,
    BigInt = 20,
    Numeric = 131,
    DBDate = 133,
    DBTime = 134,
    DBTimeStamp = 135,
    Char = 129,
    WChar = 130,
    VarChar = 200,
    LongVarChar = 201,
    VarWChar = 202,
    LongVarWChar = 203,
    Binary = 128,
    VarBinary = 204,
    LongVarBinary = 205,
};

bool isNumericType(FieldType t);
bool isDecimalType(FieldType t);
bool isDateType(FieldType t);
bool isTextType(FieldType t);

} // namespace db
