#pragma once
// A static snapshot of rows held in memory, navigated row by row (first,
// next, previous, last, EOF/BOF). Opened on one table with a lock type other than ReadOnly it is
// updatable: AddNew/Update/Delete are written back by key. A recordset made
// with appendField()+openInMemory() lives only in memory.
#include "platform/db/Connection.h"
#include "platform/db/FieldType.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace db {

enum class EditMode { None = 0, InProgress = 1, Add = 2 };

struct FieldInfo {
    QString name;
    FieldType type = FieldType::Empty;
    int definedSize = 0;   // characters for text columns, 0 when unbounded
    int precision = 0;
    int scale = 0;
    QString baseTable;     // table the column comes from, when known
};

class Recordset {
public:
    Recordset();
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;

    // Runs a query and keeps its rows. Throws vb::Error on failure.
    void open(const QString& sql, Connection& conn, CursorType cursor = CursorType::Static,
              LockType lock = LockType::ReadOnly, const QVariantList& binds = {});
    // In-memory recordset: append fields first, then openInMemory().
    void appendField(const QString& name, FieldType type, int definedSize = 0);
    void openInMemory();
    void close();
    bool isOpen() const;
    void requery();

    const QString& source() const;
    CursorType cursorType() const;
    LockType lockType() const;
    bool isUpdatable() const;

    // Navigation over the visible rows (after Filter and Sort).
    bool eof() const;
    bool bof() const;
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int rows);
    int recordCount() const;
    int absolutePosition() const;       // 1-based; 0 when at BOF/EOF or empty
    void setAbsolutePosition(int pos);  // 1-based

    // Fields; names compare without regard to case.
    int fieldCount() const;
    const FieldInfo& fieldInfo(int index) const;
    const FieldInfo& fieldInfo(const QString& name) const;  // throws err::ItemNotFound
    int fieldIndex(const QString& name) const;               // -1 when missing
    bool hasField(const QString& name) const;
    QVariant value(const QString& name) const;   // current row; throws at BOF/EOF
    QVariant value(int index) const;
    QVariant operator[](const QString& name) const { return value(name); }
    void setValue(const QString& name, const QVariant& v);  // starts an edit
    void setValue(int index, const QVariant& v);

    // ADO-style criteria: "name = 'x' AND qty > 3 OR code LIKE 'A*'".
    void setFilter(const QString& criteria);   // empty clears
    const QString& filter() const;
    void setSort(const QString& order);         // "name ASC, qty DESC"; empty clears
    const QString& sort() const;
    // Searches "field op value" from the current row (plus skip) onward or
    // backward; leaves the cursor on the match or at EOF/BOF. True if found.
    bool find(const QString& criterion, int skipRows = 0, bool forward = true);

    // Editing.
    void addNew();
    void update();          // writes the pending edit back (or into memory)
    // An in-memory recordset's new last row, field by field (as addNew(), a
    // setValue() of each field and update(), without an edit's bookkeeping).
    void appendRecord(const QVector<QVariant>& values);
    void cancelUpdate();
    void deleteRecord();    // deletes the current row
    EditMode editMode() const;

    // All visible rows, in order, for code that wants plain data.
    QVector<QVector<QVariant>> rows() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace db
