#pragma once
// The rows of a query read once, front to back, one at a time, without a
// snapshot: for fills that copy each row elsewhere (a grid, a total) and
// never come back to it. Values are typed as a Recordset types them, except
// that a SQLite expression column with no declared type is typed value by
// value (a number as the engine gives it, a date text as a date), where a
// Recordset settles one type from all its rows.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {

class Cursor {
public:
    // Runs the query; throws vb::Error on failure.
    Cursor(Connection& conn, const QString& sql, const QVariantList& binds = {});
    ~Cursor();
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;

    // Moves to the next row (the first on the first call); false past the last.
    bool next();

    // The number of rows when the engine hands the whole result at once
    // (PostgreSQL), else -1.
    int size() const;

    int fieldCount() const;
    const FieldInfo& fieldInfo(int index) const;
    int fieldIndex(const QString& name) const;   // -1 when missing; names compare without regard to case
    // A value of the current row; an invalid QVariant for a field index out of range.
    const QVariant& value(int index) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
