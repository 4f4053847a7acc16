#pragma once
// A trigger's, a rule's or a function's statements read as the engine reads
// them, to tell what they write: comments and string literals are no part
// of them, a quoted name is the name it quotes, a name's schema is passed
// over. What is not plainly a read of a table (after FROM, JOIN or USING, a
// column's qualifier, a type's name) counts as a write of it.
#include "platform/db/SqlTokens.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace first::sqlread {

using Dialect = db::sqltext::Dialect;

struct Reading {
    // The tables and views the statements may write (lower case), with
    // whether a write of that name meets a column in `columns` (set
    // wherever the statement names one, or deletes or truncates rows).
    QSet<QString> written;
    QSet<QString> writtenOverColumns;
    // The functions called (lower case).
    QSet<QString> called;
    // EXECUTE, or a function that runs a statement built as it runs.
    bool dynamic = false;
    // A trigger row's column in `columns` assigned (NEW.column := ...), or
    // SQLite's RAISE(IGNORE), which skips the row.
    bool rowAssigned = false;
    bool skipsRow = false;
    // Every name it has, in any place (lower case).
    QSet<QString> names;
};

// columns: the names whose writes count (an item's balance columns).
Reading read(const QString& sql, Dialect dialect, const QStringList& columns);

} // namespace first::sqlread
