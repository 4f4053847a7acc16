#pragma once
// ADO-style criteria for Filter and Find ("qty > 3 AND (name = 'a''b' OR
// code LIKE 'A*')", dates as #12/31/2024#) and sort orders ("name ASC, qty DESC"),
// evaluated over recordset rows in memory with the databases' text rules.
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

namespace db::detail {

struct Criteria {
    enum class Op { Eq, Ne, Lt, Gt, Le, Ge, Like, IsNull, NotNull };
    enum class Kind { Leaf, And, Or };
    Kind kind = Kind::Leaf;
    int field = -1;
    Op op = Op::Eq;
    QVariant value;      // literal as written: QString, double or QDateTime
    bool dateLiteral = false;
    bool negate = false;  // NOT LIKE
    std::unique_ptr<Criteria> left, right;

    bool matches(const QVector<QVariant>& row, const QVector<FieldInfo>& fields) const;
};

// fieldIndex returns -1 for unknown names (which throw err::ItemNotFound).
using FieldLookup = std::function<int(const QString&)>;

// Throws vb::Error 3001 on a syntax error.
std::unique_ptr<Criteria> parseCriteria(const QString& text, const FieldLookup& fieldIndex);

struct SortKey {
    int field = -1;
    bool descending = false;
};
QVector<SortKey> parseSort(const QString& order, const FieldLookup& fieldIndex);

// Compares two values of a field: nulls first, text without regard to case
// and trailing blanks, numbers and dates by value.
int compareValues(const QVariant& a, const QVariant& b, FieldType type);

} // namespace db::detail
