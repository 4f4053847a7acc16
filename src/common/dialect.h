#pragma once
// Every piece of SQL that differs between database kinds comes from here.
// One Dialect subclass per kind ("ACCESS", "SQL", "ORACLE", "SQLITE",
// "PGSQL", and a fallback for any other text); the free functions below pick
// the dialect of gDbType and return fragments, blanks included, that callers
// paste into their statements.
//
// On the engines we run (SQLITE, PGSQL) dates are ISO literals
// ('yyyy-MM-dd HH:mm:ss'), which is also the text SQLite stores them as.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace db { class Connection; }

namespace common {

class Dialect {
public:
    virtual ~Dialect() = default;

    // The kind text this dialect serves ("ACCESS", "SQL", ...; "" for others).
    virtual QString kind() const = 0;

    // A date column as text: sortable (no alias) or for display (" as " alias).
    virtual QString formatDate(const QString& expr, const QString& alias, bool sortable) const = 0;
    virtual QString toText(const QString& expr, int width, bool trim) const = 0;
    virtual QString toDouble(const QString& expr) const = 0;
    // hasAlias: the alias is not blank.
    virtual QString formatNumber(const QString& expr, int decimals, const QString& alias, bool hasAlias,
                                 int precision) const = 0;

    // Date literal; withSeconds false drops the seconds.
    virtual QString dateLiteral(const QDateTime& value, bool withSeconds) const = 0;

    virtual QString iif(const QString& condition, const QString& thenExpr, const QString& elseExpr) const;
    virtual QString isNull(const QString& expr, const QString& replacement) const = 0;
    virtual QString trimmedLength(const QString& expr) const = 0;
    virtual QString asKeyword() const;
    virtual QString rtrim(const QString& expr) const;
    virtual QString concatOperator() const = 0;
    // One expression of a concatenation, with NULL replaced by ''.
    virtual QString concatItem(const QString& expr) const;
    // "field IN (...)" over values already escaped and quoted ('a').
    virtual QString inCondition(const QString& field, const QStringList& quotedValues,
                                const QString& list) const;
    // The stock factor of a StoreBillTr line (direction "", "R" or "I") where
    // the kind has a form of its own; empty: the caller builds the product of
    // single conditions.
    virtual QString stockSign(const QString& direction) const;
    // The year, month (1-12) or day of the month (1-31) of a date column as
    // a whole number; part is "year", "month" or "day". Base: year(x) etc.
    virtual QString datePart(const QString& part, const QString& expr) const;

    // --- numbering, indexes and keys (base: the SQL Server texts) ---
    // A column of ccounter or COUNTER as their read and reset statements write it.
    virtual QString counterColumn(const QString& column) const;
    // The statement that stores a value in a COUNTER row (literals quoted already).
    virtual QString counterUpdateSql(const QString& nameLiteral, const QString& valueLiteral) const;
    // A statement that holds the lock of one number series until the open
    // transaction ends; empty where the transaction itself keeps writers apart.
    virtual QString seriesLockSql(const QString& keyLiteral) const;
    // The same for several series in one statement: one bound value, the
    // keys as an array in the order they are taken; empty where not needed.
    virtual QString seriesLocksSql() const;
    // Index upkeep over checked identifiers; columns are the six index columns
    // as given (blank ones included). An empty text: the kind has no such statement.
    virtual QString indexExistsSql(const QString& table, const QString& index) const;
    virtual QString createIndexSql(const QString& index, const QString& table, const QStringList& columns,
                                   const QString& included) const;
    virtual QString rebuildIndexSql(const QString& index, const QString& table) const;
    virtual QString dropIndexSql(const QString& index, const QString& table) const;
    // "pk_" + table + "_" + first column over the given (up to three) columns.
    virtual QString addPrimaryKeySql(const QString& table, const QStringList& columns) const;
    // True when addPrimaryKeySql failed because the table has its key already.
    virtual bool isKeyExistsError(long number, const QString& description) const;

    // The first n rows of a statement: the words that follow its SELECT
    // (base: SQL Server's " Top n  ") and those that end it (base: none).
    virtual QString topRows(int n) const;
    virtual QString limitRows(int n) const;
};

// The dialect of a kind text (without regard to case and blanks); a kind
// that is none of the five gets the fallback dialect. Never null.
const Dialect& dialect(const QString& kind);
// The dialect of gDbType.
const Dialect& dialect();

// Date column expressions of report queries.
QString sqlFormatDate(const QString& expr, const QString& alias, bool sortable);
QString sqlToText(const QString& expr, int width, bool trim);
QString sqlToDouble(const QString& expr);
QString sqlFormatNumber(const QString& expr, int decimals, const QString& alias, int precision);

// Date literals: minutes (sqlDate) or seconds (sqlDateTime). A blank kind
// means gDbType. An invalid date gives NULL.
QString sqlDate(const QDateTime& value, const QString& kind = QString());
QString sqlDate(const QDate& value, const QString& kind = QString());
QString sqlDateTime(const QDateTime& value);
QString sqlDateTime(const QDate& value);

// SQLite: the condition, true of every line, that the lines' date index is
// made with and a statement writes to let the planner take that index
// (`table` qualifies the column; blank in the index itself).
QString sqliteLineDateIndexMark(const QString& table);

// IN list "('a','b')" of escaped values, or with a field the IN condition.
// With a field and no values the condition matches no row.
QString buildInCondition(const QVariantList& values, bool allowEmpty = true, bool withField = false,
                         const QString& field = QString(), bool wrap = true);
QString buildInCondition(const QStringList& values, bool allowEmpty = true, bool withField = false,
                         const QString& field = QString(), bool wrap = true);

QString sqlIif(const QString& condition, const QString& thenExpr, const QString& elseExpr);
QString sqlIsNull(const QString& expr, const QString& replacement);
QString sqlTrimmedLength(const QString& expr);
QString sqlAs();
QString sqlRtrim(const QString& expr);
// NULL-safe concatenation; expressions 3 to 10 are skipped when blank. The
// separator is an SQL expression (a quoted literal), pasted unchanged.
QString sqlConcat(const QString& expr1, const QString& expr2, bool trim = false,
                  const QString& separator = QString(), const QString& expr3 = QString(),
                  const QString& expr4 = QString(), const QString& expr5 = QString(),
                  const QString& expr6 = QString(), const QString& expr7 = QString(),
                  const QString& expr8 = QString(), const QString& expr9 = QString(),
                  const QString& expr10 = QString());
QString sqlConcatOperator();
// Year, month or day of the month of a date expression (see Dialect::datePart).
QString sqlDatePart(const QString& part, const QString& expr);

// --- small queries shared by several subsystems (conn null: gDbConnection) ---

// The code after the greatest value of the field ("M-0000009" -> "M-0000010"),
// or the default when the table has no value. Field, table and where are
// program texts, never user input. Database errors reach the caller.
QString getMaxValue(const QString& field, const QString& table, const QString& defaultValue,
                    const QString& where = QString(), db::Connection* conn = nullptr);
// True when "select count(1) from " + tableAndCondition gives a count above 0;
// any error gives false.
bool countRows(const QString& tableAndCondition);
// True when the table can be selected from on gDbConnection.
bool tableExists(const QString& table);
// The larger of two values read as numbers (Null and blank are 0).
double maxValue(const QVariant& first, const QVariant& second);

} // namespace common
