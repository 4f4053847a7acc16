#pragma once
// Rows of a query for the pick list grids, read a page at a time so that a
// list of any length opens at once: only the count and the pages in view are
// read. A list ordered by one of its columns keeps one window of rows and
// reads its neighbours by key (the rows after its last or before its first),
// so a typed jump costs the same anywhere in the list: it reads the rows at
// the key and around it, and numbers them from the rows counted before the
// key when there are few, from the end when few follow, and else by an
// estimate that a later read corrects. Can also show the rows of a caller's
// recordset.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QMap>
#include <QVector>

namespace controls {

class QueryPageModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QueryPageModel(QObject* parent = nullptr);
    ~QueryPageModel() override;

    // Lists the rows of query (a select without order clause) ordered by orderBy ("col ASC").
    void openQuery(db::Connection& conn, const QString& query, const QString& orderBy, int pageSize = 250);
    // Lists the rows of a recordset (the caller keeps it).
    void openRecordset(db::Recordset& rs);
    // The query (without order clause) whose rows the recordset holds, so
    // that typed jumps ask the database; set after openRecordset.
    void setSeekQuery(db::Connection& conn, const QString& query);

    // First row (0-based) whose field begins with prefix, without regard to
    // case and trailing blanks, in the list's order on that field (ascending
    // or not); -1 when none. Over a query the database answers it with the
    // typed text bound, in its own collation, reading one page at most: the
    // row number is the count of rows before the least (greatest) value that
    // starts with the prefix.
    int seekPrefix(int field, const QString& prefix, bool ascending) const;
    // The row whose field holds value whole, or with prefix the row of the
    // least value that begins with it (a code typed into a list sorted by
    // another field, orderField, ascending or not); -1 when none. Over a
    // query the database finds the row's orderField, then the list's own
    // seek finds the row.
    int seekOther(int field, const QString& value, int orderField, bool ascending, bool prefix = false) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    int rows() const { return m_rowCount; }
    int fieldCount() const { return int(m_fields.size()); }
    const db::FieldInfo& fieldInfo(int field) const { return m_fields.at(field); }
    QString fieldName(int field) const { return m_fields.at(field).name; }
    QStringList fieldNames() const;
    // Index of the field (without regard to case); -1 when missing.
    int fieldIndex(const QString& name) const;
    // The value of one field of one row (0-based), reading its page when needed.
    QVariant value(int row, int field) const;
    QVariantList rowValues(int row) const;
    // The field as the grid shows it.
    QString text(int row, int field) const;
    // Gives the rows their true numbers when a jump estimated them (one
    // count), so that a walk over the rows meets each row once.
    void makeExact();
    // True while the rows carry their true numbers.
    bool exact() const { return !m_keyset || m_exact; }
    // Pages read from the database since the last open.
    int pagesRead() const { return m_pagesRead; }
    // The full statement of the list (query and order).
    QString statement() const;

private:
    // The row when a run read holds it, else null.
    const QVector<QVariant>* cachedRow(int row) const;
    // The cached row, reading its page when needed; null past the rows read.
    const QVector<QVariant>* rowAt(int row) const;
    int seekInDatabase(int field, const QString& prefix, bool ascending) const;
    int seekInMemory(int field, const QString& prefix, bool ascending) const;
    // The field is PostgreSQL's citext (or a domain over it): case-blind, in
    // the order lower() of its text gives. Asked once per field.
    bool caseBlindOnPostgres(int field) const;
    // The field is case-blind text on PostgreSQL in a collation that orders
    // by bytes, so that a prefix seek can stop at the next prefix. Asked
    // once per field.
    bool boundedOnPostgres(int field) const;
    // The text a seek of values beginning with p may stop before, in the
    // field's own order (SQLite's collation, or boundedOnPostgres); empty
    // where no stop is sure: a field that is not text, or another order.
    QString nextPrefixStop(int field, const QString& p) const;
    QString pagedStatement(int page) const;

    // The window of a list read by key.
    using Row = QVector<QVariant>;
    struct Part {
        QString where;
        QVariantList binds;
        QString order;
    };
    // The parts of the list's order after (or before) a row, nearest first;
    // a null row stands for the start (the end).
    QVector<Part> partsAfter(const Row* row) const;
    QVector<Part> partsBefore(const Row* row) const;
    QVector<Part> partsFrom(const Row* row, bool forward) const;
    QVector<Row> readParts(const QVector<Part>& parts, int n) const;
    // Rows before the row in the list's order, at most limit (0: all).
    int countBefore(const Row& row, int limit) const;
    const Row* windowRow(int row) const;
    void extendWindow(bool forward, int n) const;
    // Puts the window at its true place after a read met an end of the list
    // or ran past the rows counted.
    void settleWindow(bool metStart, bool metEnd) const;
    void renumber(int delta) const;
    void placeWindow(QVector<Row> rows, int base, bool exact) const;
    void chooseKeyset();
    // After a typed jump: the window at the key's first row.
    void placeAtKey(const QVariant& key, int row, bool exact) const;
    double keyFraction(const QVariant& key) const;
    // On PostgreSQL, the case-blind key of a text field as SQL over alias:
    // the value lower(rtrim()) gives, in the order the text type compares.
    // Empty when the field sorts as it is.
    QString keyExpression(int field, const QString& alias) const;
    void chooseOrder(db::Connection& conn);

    db::Connection* m_conn = nullptr;
    db::Recordset* m_rs = nullptr;
    QString m_query;
    QString m_orderBy;
    // The select and order clause pages are read with: the query and its
    // order as given, or on PostgreSQL the query wrapped so that a text
    // field sorts by its case-blind key, which an index can give.
    QString m_pageQuery;
    QString m_pageOrder;
    bool m_keyedText = false;   // text fields compare by keyExpression()
    db::Connection* m_seekConn = nullptr;
    QString m_seekQuery;
    mutable QHash<int, bool> m_caseBlind;   // by field, for m_seekQuery
    mutable QHash<int, bool> m_byteOrdered; // by field, for m_seekQuery
    int m_pageSize = 250;
    int m_rowCount = 0;
    bool m_paged = true;
    QVector<db::FieldInfo> m_fields;
    // Runs of rows read, by their first row: whole pages, or the rows from
    // a typed jump on.
    mutable QMap<int, QVector<QVector<QVariant>>> m_pages;
    mutable int m_pagesRead = 0;
    // Read by key: the list's order column, its SQL over vqlist and the
    // bound form of a value, the first column that breaks ties.
    bool m_keyset = false;
    int m_keyField = -1;
    bool m_ascending = true;
    bool m_nullsBefore = false;
    QString m_keySql, m_keyBound, m_rawSql, m_tieSql;
    mutable QVector<Row> m_win;
    mutable int m_base = 0;
    mutable bool m_exact = true;
    mutable QVariant m_firstKey, m_lastKey;   // the list's least and greatest keys, for estimates
    mutable bool m_endsRead = false;
};

// model.seekPrefix(field, prefix, ascending).
int seekPrefix(const QueryPageModel& model, int field, const QString& prefix, bool ascending);

// The row that keys typed into a list sorted on field find: a code (in
// codeField) typed whole first, whatever the list is sorted by; then the
// sorted field's first value that begins with them; then the least code that
// does, while the rest of a code is being typed. -1 when none.
int seekTyped(const QueryPageModel& model, int field, int codeField, const QString& typed, bool ascending);

// Twips to pixels of the screen (15 twips a pixel at 96 dpi).
inline int twipsToPixels(int twips) { return twips / 15; }
inline int pixelsToTwips(int px) { return px * 15; }

} // namespace controls
