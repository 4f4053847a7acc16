#pragma once
// What the posting writers share: inserts prepared once per save and bound
// per row, values shaped by the column types, IN lists of bound values, and
// the rounding of amounts to the currency's decimals.
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqliteStatement.h"

#include <QHash>
#include <QMap>
#include <QSqlQuery>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <utility>

namespace posting {

// A column name as a statement writes it: words the engines reserve
// ("desc", "date") quoted, everything else bare.
QString columnSql(const QString& name);

// "?,?,?" for n values.
QString placeholders(int n);

// "(column = ? or column = ? ...)" for n bound values (n > 0): the rows of
// an IN list. On PostgreSQL's case-blind text each = becomes a comparison of
// keys that the key index serves, where an IN list calls the type's
// comparison function for every value and row.
QString equalsAny(const QString& column, int n);

// One row to insert: column names and values, in the order they are written.
class Row {
public:
    void add(const QString& column, const QVariant& value)
    {
        m_columns << column;
        m_values << value;
    }
    // A text column's value: an unset (null) text is written blank.
    void addText(const QString& column, const QString& value)
    {
        add(column, value.isNull() ? QString(QLatin1String("")) : value);
    }
    // A text the program makes itself, not one typed (the login name): kept
    // to the column's width where a typed text would be refused.
    void addClipped(const QString& column, const QString& value)
    {
        m_clipped << column.toLower();
        add(column, value);
    }
    // Sets a column's value, adding the column when the row has none yet.
    void set(const QString& column, const QVariant& value)
    {
        for (qsizetype i = 0; i < m_columns.size(); ++i)
            if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0) {
                m_values[i] = value;
                return;
            }
        add(column, value);
    }
    bool clipped(const QString& column) const { return m_clipped.contains(column, Qt::CaseInsensitive); }
    // Adds each column of stored (a row as it was loaded) that the row does
    // not write yet, with its loaded value; a Null stays Null by not being
    // written.
    void keep(const QVariantMap& stored)
    {
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            if (!it.value().isNull() && !m_columns.contains(it.key(), Qt::CaseInsensitive))
                add(it.key(), it.value());
    }
    const QStringList& columns() const { return m_columns; }
    const QVariantList& values() const { return m_values; }

private:
    QStringList m_columns;
    QVariantList m_values;
    QStringList m_clipped;
};

// Inserts rows into one table. The table's column types are read once; each
// distinct column list is prepared once and then only bound and run, so a
// document of many lines costs one round trip per line. Values are shaped by
// the column's type as the insert builder shapes them (numbers from text,
// dates from text with the zero date for none, a text longer than its
// column refused naming the column). A failing insert raises vb::Error with the database's description.
class RowInserter {
public:
    RowInserter(db::Connection& conn, const QString& table);
    // Row::keep limited to the columns this table has: a line loaded from
    // another table keeps only what this one can hold.
    void keepInto(Row& row, const QVariantMap& stored) const;
    void insert(const Row& row);
    // The same rows, in order, in as few statements as the engine's limit on
    // bound values allows: on a server a document of many lines costs one
    // round trip per statement rather than per line.
    void insertAll(const QList<Row>& rows);

private:
    struct Column {
        db::FieldType type = db::FieldType::Empty;
        int size = 0;
    };
    QVariant shaped(const QString& column, const QVariant& v, bool clip = false) const;
    QVariant shapedAs(const Column& c, const QString& column, const QVariant& v, bool clip) const;
    // The types of a column list's columns, in its order, looked up once per
    // list (key: the list in lower case) rather than once per value.
    const std::vector<Column>& columnsOf(const QString& key, const Row& first);
    // Rows of one column list (as the key compares them) go in one block.
    static bool sameColumns(const Row& a, const Row& b);
    QSqlQuery& prepared(const QString& key, const std::function<QString()>& sql, int binds,
                        std::optional<db::Connection::PreparedQuery>& lease);
    void run(QSqlQuery& q, std::optional<db::Connection::PreparedQuery>& lease);
    // SQLite: a one-row statement per column list, prepared once per inserter
    // on the connection's own handle and run for each row. A statement of many
    // rows cost more to compile than its rows cost to write: nothing goes over
    // a network to be saved.
    void insertSqlite(const QList<Row>& rows, qsizetype from, qsizetype n);
    QString insertSql(const Row& first, qsizetype n) const;
    db::Connection& m_conn;
    QString m_table;
    QHash<QString, Column> m_columns;   // by lower-case name
    std::map<QString, std::unique_ptr<db::SqliteStatement>> m_sqlite;
    QHash<QString, QString> m_sql;   // server: statement text by key
    std::map<QString, std::vector<Column>> m_listTypes;   // by key
};

// Opens a read-only snapshot with bound values.
db::Recordset query(db::Connection& conn, const QString& sql, const QVariantList& binds = {});

// The current row of a recordset by lower-case column name, leaving out the
// names given (columns a query joined in from other tables): what a line
// record carries so that a writer keeps what no window holds.
QVariantMap storedRow(const db::Recordset& rs, const QStringList& leaveOut = {});

// A digest of a document's stored header and lines (every column of every
// row, the lines in order): taken when an edit begins and again inside its
// save, under the document's lock, it tells whether another desk changed the
// document in between.
QString documentStamp(db::Connection& conn, const QString& billNo, const QString& tc,
                      const QString& headerTable = QStringLiteral("StoreBill"),
                      const QString& linesTable = QStringLiteral("StoreBillTr"));
// Takes the document's edit lock (held to the end of the transaction) and
// gives the message of a document another desk has changed when its stamp
// is no longer the one given; empty when it is. An empty stamp (a routine
// that read nothing) is not compared.
QString staleEditRefusal(db::Connection& conn, const QString& billNo, const QString& tc, const QString& stamp,
                         const QString& headerTable = QStringLiteral("StoreBill"),
                         const QString& linesTable = QStringLiteral("StoreBillTr"));
// The message of that refusal.
QString changedByAnotherUser(const QString& billNo);

// Decimals of the currency: the setting "sycurrdec" when it holds a number
// from 0 to 6, else 2.
int currencyDecimals();
// The amount rounded to the currency's decimals, as a whole number of the
// smallest unit (paise), with halves going away from zero. Binary noise
// (0.1 + 0.2) does not move it.
qint64 toMinorUnits(double amount, int decimals);

// "column`value" texts as (column, value) pairs; a text without a backquote
// gives an empty value. Each column must be a plain name (common::checkIdentifier).
QList<std::pair<QString, QString>> extraColumnValues(const QStringList& texts);

// Balance moves per account, applied in code order so that two savers take
// the ledger rows in the same order. Codes match trimmed and in capitals;
// the first spelling given is the one written.
class BalanceMoves {
public:
    void add(const QString& code, double amount);
    // Adds each move that is not zero to balanceColumn of the row of table
    // whose keyColumn holds the code.
    void apply(db::Connection& c, const QString& table, const QString& keyColumn, const QString& balanceColumn) const;

private:
    QMap<QString, std::pair<QString, double>> m_moves;
};

} // namespace posting
