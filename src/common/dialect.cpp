/*
 * Writes the pieces of SQL that differ between database kinds: date literals, casts, row caps, IN
 * lists, index and key statements. Each kind is a stateless subclass of Dialect that overrides
 * just what departs from the defaults further down. The free sql... functions ask dialect() for
 * the object that fits gDbType and pass their arguments on, so the kind is looked up again at each
 * call. Expressions and names are pasted in as they come; only the values given to
 * buildInCondition are escaped here. The last functions run small queries on the connection, and
 * two of them turn a failure into false.
 */
#include "common/dialect.h"

#include "common/globals.h"
#include "common/dataaccess.h"
#include "common/querylog.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QLocale>

namespace common {

namespace {

// Writes plain digits without group separators, so the result can stand inside a type such as
// varchar(1200).
QString num(int n)
{
    return QString::number(n);
}

// Blanks count as nothing here, so an alias or column of spaces is treated as not given.
bool isBlank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// The date texts of the server kinds use English month names whatever
// the machine's language: Oracle reads them through the session's date format.
QString englishDate(const QDateTime& value, bool withSeconds)
{
    // The C locale supplies the English names. 5 March 2024 at 09:07:30 becomes 05/Mar/2024
    // 9:07:30, or 05/Mar/2024 9:07 without seconds; the hour has no leading zero.
    return QLocale::c().toString(value, withSeconds ? QStringLiteral("dd/MMM/yyyy H:mm:ss")
                                                    : QStringLiteral("dd/MMM/yyyy H:mm"));
}

QString isoDate(const QDateTime& value, bool withSeconds)
{
    // Minutes precision still writes ":00" so that text comparison against
    // stored 'yyyy-MM-dd HH:mm:ss' values stays right on SQLite.
    QDateTime v = value;
    // 14:35:47 becomes 14:35:00, so the text keeps its full length and two literals of the same
    // minute are equal.
    if (!withSeconds)
        v.setTime(QTime(value.time().hour(), value.time().minute(), 0));
    return QLatin1Char('\'') + QLocale::c().toString(v, QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
}

// Index columns: the first one, then every later one that is not blank.
QString indexColumns(const QStringList& columns, QString (*write)(const QString&))
{
    // value(0) yields an empty string for an empty list instead of reading out of range, so the
    // caller has to supply at least one column for the statement to be valid.
    QString out = write(columns.value(0));
    for (qsizetype i = 1; i < columns.size(); ++i)
        if (!isBlank(columns.at(i)))
            out += QLatin1Char(',') + write(columns.at(i));
    return out;
}
// The writer for kinds that take column names unchanged; it has the signature that indexColumns
// expects.
QString asGiven(const QString& c)
{
    return c;
}
// The stock sign as one CASE of plain comparisons, the same factor as the
// product of conditions. Every text comparison goes through the engine's
// case-blind rule (a collation callback on SQLite, the text type's
// functions on PostgreSQL), and the product repeats the test of RI six
// times and an IN list more: a stock sum took several times as long with it.
// Most lines are issues, so I is tested first.
QString caseStockSign(const QString& d)
{
    // The cancel test comes first in each form, so a cancelled line counts 0 whatever its RI. A
    // Null cancel does not equal 'Y' and falls through to the RI tests.
    const QString cancelled = QStringLiteral("( CASE WHEN StoreBillTr.cancel = 'Y' THEN 0 ");
    // An empty d gives the signed factor: an issue of 5 adds -5 to a sum, a line with RI of R or S
    // adds 5, and other lines add 0.
    if (d.isEmpty())
        return cancelled + QStringLiteral("WHEN StoreBillTr.RI = 'I' THEN -1 "
                                          "WHEN StoreBillTr.RI = 'R' OR StoreBillTr.RI = 'S' THEN 1 ELSE 0 END ) ");
    if (d == QLatin1String("R"))
        return cancelled + QStringLiteral("WHEN StoreBillTr.RI = 'S' OR StoreBillTr.RI = 'R' THEN 1 ELSE 0 END ) ");
    // Issues alone are counted as a positive quantity here, not as -1 as in the signed form.
    if (d == QLatin1String("I"))
        return cancelled + QStringLiteral("WHEN StoreBillTr.RI = 'I' THEN 1 ELSE 0 END ) ");
    // For a d other than empty, "R" or "I" there is no factor, and the caller gets an empty
    // string. The match is exact, so "r" ends here too.
    return QString();
}

// The same sign on PostgreSQL's citext, whose every = lowers both sides in
// the database's locale: the flags are compared as plain text in either
// case instead. citext keeps no trailing blanks (they go on the way in), so
// this is the same rule for every one-letter flag.
QString plainTextStockSign(const QString& d)
{
    // Both cases are listed because the cast to text makes the comparison case-sensitive. The
    // three forms must stay in step with those of caseStockSign, since PostgreSQL can be given
    // either one.
    const QString cancelled = QStringLiteral("( CASE WHEN StoreBillTr.cancel::text IN ('Y','y') THEN 0 ");
    const QString in = QStringLiteral("StoreBillTr.RI::text IN ('R','r','S','s')");
    const QString out = QStringLiteral("StoreBillTr.RI::text IN ('I','i')");
    if (d.isEmpty())
        return cancelled + QStringLiteral("WHEN ") + out + QStringLiteral(" THEN -1 WHEN ") + in
               + QStringLiteral(" THEN 1 ELSE 0 END ) ");
    if (d == QLatin1String("R"))
        return cancelled + QStringLiteral("WHEN ") + in + QStringLiteral(" THEN 1 ELSE 0 END ) ");
    if (d == QLatin1String("I"))
        return cancelled + QStringLiteral("WHEN ") + out + QStringLiteral(" THEN 1 ELSE 0 END ) ");
    return QString();
}

// The caller's head must end in a blank, as the index name follows directly. Head "CREATE INDEX ",
// index ix, table T and columns a, blank, c give "CREATE INDEX ix on T(a,c) ".
QString createIndexText(const QString& head, const QString& index, const QString& table, const QStringList& columns)
{
    return head + index + QStringLiteral(" on ") + table + QLatin1Char('(') + indexColumns(columns, asGiven)
           + QStringLiteral(") ");
}

// ---------------------------------------------------------------- ACCESS
class AccessDialect final : public Dialect {
public:
    QString kind() const override { return QStringLiteral("ACCESS"); }

    // The sortable form takes no alias, so it can stand in an ORDER BY or a comparison; year first
    // makes text order equal date order. The other form always ends in "as" and the alias, so the
    // alias must not be empty.
    QString formatDate(const QString& x, const QString& a, bool sortable) const override
    {
        if (sortable)
            return QStringLiteral(" format(") + x + QStringLiteral(",'yyyy/MM/dd') ");
        return QStringLiteral(" format(") + x + QStringLiteral(",'dd/MMM/yyyy') as ") + a;
    }
    // Access's cstr has no length, so the width and the trim flag have no effect for this kind.
    QString toText(const QString& x, int, bool) const override
    {
        return QStringLiteral(" cstr( ") + x + QStringLiteral(")");
    }
    QString toDouble(const QString& x) const override
    {
        return QStringLiteral(" cdbl( ") + x + QStringLiteral(")");
    }
    QString formatNumber(const QString& x, int d, const QString& a, bool hasAlias, int) const override
    {
        // Builds a format mask: 18 optional digits and one forced digit, so zero shows as 0 and
        // not as nothing.
        QString pattern = replicate(QStringLiteral("#"), 18) + QStringLiteral("0");
        if (d >= 1)
            pattern += QStringLiteral(".");
        // One decimal gives ".#". From two on, the last place is forced and the ones before it are
        // optional: d = 3 gives ".##0". With d of 0 or less there is no point at all.
        if (d == 1)
            pattern += QStringLiteral("#");
        else if (d >= 2)
            pattern += replicate(QStringLiteral("#"), d - 1) + QStringLiteral("0");
        QString s = QStringLiteral(" format(") + x + QStringLiteral(",'") + pattern + QStringLiteral("')");
        if (hasAlias)
            s += QStringLiteral(" as ") + a;
        return s;
    }
    QString dateLiteral(const QDateTime& v, bool withSeconds) const override
    {
        // Access delimits dates with # instead of quotes. The month name leaves no doubt about
        // which number is the day.
        return QLatin1Char('#') + englishDate(v, withSeconds) + QLatin1Char('#');
    }
    QString iif(const QString& c, const QString& t, const QString& x) const override
    {
        // Access has no CASE; a missing else branch gives Null as CASE would.
        const QString e = isBlank(x) ? QStringLiteral("Null") : x;
        return QStringLiteral(" iif(") + c + QLatin1Char(',') + t + QLatin1Char(',') + e + QStringLiteral(" ) ");
    }
    QString isNull(const QString& e, const QString& r) const override
    {
        // Goes through iif because Access's isnull takes one argument and only tests; the
        // replacement is the branch taken when the test is true.
        return iif(QStringLiteral(" isnull(") + e + QStringLiteral(") "), r, e);
    }
    QString trimmedLength(const QString& e) const override
    {
        // Null is answered with 0 before len is reached, since the length of Null would itself be
        // Null.
        return iif(QStringLiteral(" isnull(") + e + QStringLiteral(") "), QStringLiteral("0"),
                   QStringLiteral(" len(rtrim(") + e + QStringLiteral("))"));
    }
    QString concatOperator() const override { return QStringLiteral(" + "); }

    QString counterColumn(const QString& c) const override { return QLatin1Char('[') + c + QLatin1Char(']'); }
    QString counterUpdateSql(const QString& n, const QString& v) const override
    {
        // n and v go in as finished SQL, so a text must arrive already quoted. The brackets around
        // value match those of counterColumn.
        return QStringLiteral("update COUNTER set [value]=") + v + QStringLiteral(" where name=") + n;
    }
    // Access answers index questions from its catalog, not from a statement.
    QString indexExistsSql(const QString&, const QString&) const override { return QString(); }
    // Upper-cased columns in brackets; the list ends at the first blank of
    // columns 2 to 4 and never takes columns 5 and 6.
    QString createIndexSql(const QString& i, const QString& t, const QStringList& cols, const QString&) const override
    {
        // The first column is written even when blank; the blank test applies from the second one
        // on.
        QStringList list{QLatin1Char('[') + cols.value(0).trimmed().toUpper() + QLatin1Char(']')};
        // value(k) gives an empty string past the end, so a shorter list stops the loop as well.
        // Columns a, b, blank, d give [A], [B].
        for (int k = 1; k <= 3 && !isBlank(cols.value(k)); ++k)
            list << QLatin1Char('[') + cols.value(k).trimmed().toUpper() + QLatin1Char(']');
        return QStringLiteral("CREATE INDEX ") + i + QStringLiteral(" on ") + t + QLatin1Char('(')
               + list.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    // An existing index is dropped and made again.
    QString rebuildIndexSql(const QString&, const QString&) const override { return QString(); }
    // The counterpart of the empty rebuildIndexSql: this is the kind with a drop statement, while
    // the default for dropIndexSql is empty.
    QString dropIndexSql(const QString& i, const QString& t) const override
    {
        return QStringLiteral("DROP INDEX  ") + i + QStringLiteral(" on ") + t;
    }
    // The number alone decides; the description is not looked at.
    bool isKeyExistsError(long number, const QString&) const override { return number == -2147467259L; }
};

// ---------------------------------------------------------------- SQL Server
class SqlServerDialect final : public Dialect {
public:
    // Whatever this class leaves out, such as Top n, CASE, sysindexes and ALTER INDEX, comes from
    // the Dialect defaults, which are written in this server's syntax. Changing one of those
    // defaults therefore changes SQL Server first.
    QString kind() const override { return QStringLiteral("SQL"); }

    QString formatDate(const QString& x, const QString& a, bool sortable) const override
    {
        // Style 102 puts the year first (2024.03.05) and so sorts as text; style 106 is for
        // display (05 Mar 2024) and just fills the 11 characters.
        if (sortable)
            return QStringLiteral(" convert( varchar(11),") + x + QStringLiteral(",102) ");
        return QStringLiteral(" convert( varchar(11),") + x + QStringLiteral(",106) as ") + a;
    }
    QString toText(const QString& x, int w, bool trim) const override
    {
        // The width is not clamped here, so it must be at least 1: the server refuses varchar(0).
        // Longer text is cut to the width by the cast.
        const QString s = QStringLiteral(" cast( ") + x + QStringLiteral(" as varchar(") + num(w) + QStringLiteral("))");
        return trim ? rtrim(s) : s;
    }
    QString toDouble(const QString& x) const override
    {
        return QStringLiteral(" cast( ") + x + QStringLiteral(" as float)");
    }
    QString formatNumber(const QString& x, int d, const QString& a, bool hasAlias, int p) const override
    {
        // p is the total number of digits and d those after the point, so d must lie between 0 and
        // p. With p = 18 and d = 2 the cast is decimal(18,2), which rounds 3.14159 to 3.14.
        const QString s = QStringLiteral(" cast( ") + x + QStringLiteral(" as decimal(") + num(p) + QLatin1Char(',')
                          + num(d) + QStringLiteral("))");
        return hasAlias ? s + QStringLiteral(" as ") + a : s + QStringLiteral(" ");
    }
    QString dateLiteral(const QDateTime& v, bool withSeconds) const override
    {
        return QLatin1Char('\'') + englishDate(v, withSeconds) + QLatin1Char('\'');
    }
    QString isNull(const QString& e, const QString& r) const override
    {
        return QStringLiteral(" isnull( ") + e + QLatin1Char(',') + r + QStringLiteral(") ");
    }
    QString trimmedLength(const QString& e) const override
    {
        // Null becomes '' first, so the length is 0 and not Null.
        return QStringLiteral(" len(rtrim(isnull(") + e + QStringLiteral(",''))) ");
    }
    QString concatOperator() const override { return QStringLiteral(" + "); }
};

// ---------------------------------------------------------------- Oracle
class OracleDialect final : public Dialect {
public:
    // Row caps, CASE and the key statement are inherited from Dialect; the overrides below cover
    // dates, casts, the Null functions, IN lists and indexes.
    QString kind() const override { return QStringLiteral("ORACLE"); }
    QString datePart(const QString& part, const QString& x) const override
    {
        return QStringLiteral(" extract(") + part + QStringLiteral(" from ") + x + QStringLiteral(") ");
    }

    QString formatDate(const QString& x, const QString& a, bool sortable) const override
    {
        if (sortable)
            return QStringLiteral(" to_char(") + x + QStringLiteral(",'YYYY-MM-DD') ");
        return QStringLiteral(" to_char(") + x + QStringLiteral(",'DD-MON-YYYY') as ") + a;
    }
    // The trim flag is ignored for this kind: both settings give the same cast.
    QString toText(const QString& x, int w, bool) const override
    {
        return QStringLiteral(" cast( ") + x + QStringLiteral(" as varchar(") + num(w) + QStringLiteral("))");
    }
    QString toDouble(const QString& x) const override
    {
        return QStringLiteral(" cast( ") + x + QStringLiteral(" as float)");
    }
    QString formatNumber(const QString& x, int, const QString& a, bool hasAlias, int) const override
    {
        // The number is left as it is, with neither decimals nor precision applied; only the alias
        // is added.
        return hasAlias ? x + QStringLiteral(" as ") + a : x;
    }
    QString dateLiteral(const QDateTime& v, bool withSeconds) const override
    {
        return QLatin1Char('\'') + englishDate(v, withSeconds) + QLatin1Char('\'');
    }
    QString isNull(const QString& e, const QString& r) const override
    {
        return QStringLiteral(" NVL( ") + e + QLatin1Char(',') + r + QStringLiteral(") ");
    }
    QString trimmedLength(const QString& e) const override
    {
        // Oracle treats '' as Null, so the inner NVL cannot prevent a Null length for an empty
        // text. The outer NVL is the one that turns it into 0.
        return QStringLiteral(" NVL(length(Trim(NVL(") + e + QStringLiteral(",''))),0) ");
    }
    // Oracle does not accept AS before a table alias, so only blanks separate the name from its
    // alias.
    QString asKeyword() const override { return QStringLiteral("  "); }
    QString concatOperator() const override { return QStringLiteral(" || "); }

    // Oracle refuses IN lists over 1000 items: groups of at most 900 joined by " or ".
    QString inCondition(const QString& field, const QStringList& quoted, const QString& list) const override
    {
        // Without values the loop would open no group and the closing brackets would stand alone;
        // the default answers with a condition that matches nothing.
        if (quoted.isEmpty())
            return Dialect::inCondition(field, quoted, list);
        constexpr int groupSize = 900;
        QString s;
        int count = 0;
        for (int i = 0; i < quoted.size(); ++i) {
            // count is 0 at the start of each group: a new "(field in (" is opened, and joined by
            // " or " unless it is the first.
            if (count == 0) {
                if (i > 0)
                    s += QStringLiteral(" or ");
                s += QLatin1Char('(') + field + QStringLiteral(" in ( ") + quoted[i];
            } else {
                s += QStringLiteral(" , ") + quoted[i];
            }
            ++count;
            // A group is closed here only if another item follows. 901 items give one group of 900
            // and one of 1; exactly 900 give one group, which is left for the line after the loop
            // to close. Without the second test it would be closed twice.
            if (count == groupSize && i + 1 < quoted.size()) {
                s += QStringLiteral("))");
                count = 0;
            }
        }
        s += QStringLiteral(") )");
        // The outer brackets hold the "or" groups together, so a condition joined with "and"
        // applies to them all.
        return QLatin1Char('(') + s + QLatin1Char(')');
    }

    QString indexExistsSql(const QString&, const QString& i) const override
    {
        // Oracle stores unquoted names in upper case, hence toUpper. This gives one row per index
        // found and none otherwise, whereas the count(1) statements of other kinds always give a
        // row; the reader has to allow for both.
        return QStringLiteral("SELECT index_name, index_type FROM user_indexes WHERE INDEX_NAME='") + i.toUpper()
               + QLatin1Char('\'');
    }
    QString createIndexSql(const QString& i, const QString& t, const QStringList& cols, const QString&) const override
    {
        // A quoted name is case-sensitive in Oracle, so the upper case is needed to hit columns
        // that were created without quotes.
        auto quoted = [](const QString& c) { return QLatin1Char('"') + c.trimmed().toUpper() + QLatin1Char('"'); };
        QString list = quoted(cols.value(0));
        for (qsizetype k = 1; k < cols.size(); ++k)
            if (!isBlank(cols.at(k)))
                list += QLatin1Char(',') + quoted(cols.at(k));
        return QStringLiteral("CREATE INDEX ") + i + QStringLiteral(" on ") + t + QLatin1Char('(') + list
               + QStringLiteral(") ");
    }
    QString rebuildIndexSql(const QString& i, const QString&) const override
    {
        return QStringLiteral(" ALTER INDEX ") + i + QStringLiteral(" REBUILD ");
    }
    // ORA-02260: table can have only one primary key.
    bool isKeyExistsError(long number, const QString& description) const override
    {
        // Either sign is enough. The text is searched from "A-02260" on, which ORA-02260 contains.
        return number == -2147217900L || description.contains(QLatin1String("A-02260"), Qt::CaseInsensitive);
    }
};

// ---------------------------------------------------------------- SQLite
// Dates are stored as text 'yyyy-MM-dd HH:mm:ss'; strftime reads that form.
class SqliteDialect final : public Dialect {
public:
    QString kind() const override { return QStringLiteral("SQLITE"); }
    // SQLite caps rows with a limit clause at the end of the statement, so the Top text is empty
    // and limitRows carries the number. A statement that uses both functions fits either style.
    QString topRows(int) const override { return QString(); }
    QString limitRows(int n) const override { return QStringLiteral(" limit %1").arg(n); }
    QString datePart(const QString& part, const QString& x) const override
    {
        // Day and year are recognised in any case; every other part is read as the month.
        const QString f = part.compare(QLatin1String("day"), Qt::CaseInsensitive) == 0    ? QStringLiteral("%d")
                          : part.compare(QLatin1String("year"), Qt::CaseInsensitive) == 0 ? QStringLiteral("%Y")
                                                                                          : QStringLiteral("%m");
        // strftime returns text such as '03'; the cast makes it the number 3, comparable with the
        // result of the other kinds.
        return QStringLiteral(" cast(strftime('") + f + QStringLiteral("',") + x + QStringLiteral(") as integer) ");
    }

    QString formatDate(const QString& x, const QString& a, bool sortable) const override
    {
        if (sortable)
            return QStringLiteral(" strftime('%Y-%m-%d',") + x + QStringLiteral(") ");
        // SQLite has no month names, so they are cut from one string of three-letter names. March
        // is 3*3-2 = 7, and characters 7 to 9 are "Mar".
        return QStringLiteral(" (strftime('%d',") + x
               + QStringLiteral(")||'/'||substr('JanFebMarAprMayJunJulAugSepOctNovDec',strftime('%m',") + x
               + QStringLiteral(")*3-2,3)||'/'||strftime('%Y',") + x + QStringLiteral(")) as ") + a;
    }
    QString toText(const QString& x, int w, bool trim) const override
    {
        // SQLite ignores the length in a varchar(n) cast, so substr does the cutting. The clamp
        // matters because a negative length would make substr return characters before the start
        // position.
        const QString s = QStringLiteral(" substr(cast( ") + x + QStringLiteral(" as text),1,") + num(qMax(w, 0))
                          + QStringLiteral(")");
        return trim ? rtrim(s) : s;
    }
    QString toDouble(const QString& x) const override
    {
        return QStringLiteral(" cast( ") + x + QStringLiteral(" as real)");
    }
    QString formatNumber(const QString& x, int d, const QString& a, bool hasAlias, int) const override
    {
        // No decimal type: the fixed decimals are written as text; Null stays Null.
        const QString s = QStringLiteral(" (CASE WHEN (") + x + QStringLiteral(") IS NULL THEN NULL ELSE printf('%.")
                          + num(qMax(d, 0)) + QStringLiteral("f',") + x + QStringLiteral(") END)");
        return hasAlias ? s + QStringLiteral(" as ") + a : s + QStringLiteral(" ");
    }
    QString dateLiteral(const QDateTime& v, bool withSeconds) const override { return isoDate(v, withSeconds); }
    QString isNull(const QString& e, const QString& r) const override
    {
        return QStringLiteral(" coalesce( ") + e + QLatin1Char(',') + r + QStringLiteral(") ");
    }
    QString trimmedLength(const QString& e) const override
    {
        // Null is replaced by '' before trimming, so it measures 0.
        return QStringLiteral(" length(rtrim(coalesce(") + e + QStringLiteral(",''))) ");
    }
    QString concatOperator() const override { return QStringLiteral(" || "); }

    QString counterUpdateSql(const QString& n, const QString& v) const override
    {
        // Here value needs no quoting, unlike in the default statement.
        return QStringLiteral("update COUNTER set value=") + v + QStringLiteral(" where name=") + n;
    }
    // BEGIN IMMEDIATE already makes a second writer wait: no series lock.
    QString indexExistsSql(const QString&, const QString& i) const override
    {
        // SQLite finds index names without regard to case, so both sides are lowered. The table is
        // not part of the test.
        return QStringLiteral("select count(1) from sqlite_master where type='index' and lower(name)=lower('") + i
               + QStringLiteral("')");
    }
    QString createIndexSql(const QString& i, const QString& t, const QStringList& cols, const QString&) const override
    {
        // IF NOT EXISTS makes a second call harmless when the name is taken. The included columns
        // are dropped, as SQLite has no include clause.
        return createIndexText(QStringLiteral("CREATE INDEX IF NOT EXISTS "), i, t, cols);
    }
    QString rebuildIndexSql(const QString& i, const QString&) const override { return QStringLiteral("REINDEX ") + i; }
    QString stockSign(const QString& d) const override { return caseStockSign(d); }
    // A key cannot be added to an existing SQLite table: a unique index of the
    // key's name stands in for it.
    QString addPrimaryKeySql(const QString& t, const QStringList& cols) const override
    {
        // Table T with columns a and b gives pk_T_a on T (a,b). There is no IF NOT EXISTS, so a
        // repeat fails with "already exists", the very text isKeyExistsError looks for.
        return QStringLiteral("CREATE UNIQUE INDEX pk_") + t + QLatin1Char('_') + cols.value(0) + QStringLiteral(" on ")
               + t + QStringLiteral(" (") + indexColumns(cols, asGiven) + QLatin1Char(')');
    }
    bool isKeyExistsError(long, const QString& description) const override
    {
        return description.contains(QLatin1String("already exists"), Qt::CaseInsensitive);
    }
};

// ---------------------------------------------------------------- PostgreSQL
class PgsqlDialect final : public Dialect {
public:
    QString kind() const override { return QStringLiteral("PGSQL"); }
    // As on SQLite, the row cap is written by limitRows at the end and not after SELECT.
    QString topRows(int) const override { return QString(); }
    QString limitRows(int n) const override { return QStringLiteral(" limit %1").arg(n); }
    QString datePart(const QString& part, const QString& x) const override
    {
        // extract gives a number that is not of integer type; the cast makes it a whole number
        // like that of the other kinds.
        return QStringLiteral(" cast(extract(") + part + QStringLiteral(" from ") + x
               + QStringLiteral(") as integer) ");
    }

    QString formatDate(const QString& x, const QString& a, bool sortable) const override
    {
        // The cast lets the same text serve date, timestamp and ISO text columns.
        if (sortable)
            return QStringLiteral(" to_char(cast(") + x + QStringLiteral(" as timestamp),'YYYY-MM-DD') ");
        return QStringLiteral(" to_char(cast(") + x + QStringLiteral(" as timestamp),'DD/Mon/YYYY') as ") + a;
    }
    QString toText(const QString& x, int w, bool trim) const override
    {
        // PostgreSQL refuses varchar(0), so widths below 1 become 1. An explicit cast cuts longer
        // text without raising an error.
        const QString s = QStringLiteral(" cast( ") + x + QStringLiteral(" as varchar(") + num(qMax(w, 1))
                          + QStringLiteral("))");
        return trim ? rtrim(s) : s;
    }
    QString toDouble(const QString& x) const override
    {
        return QStringLiteral(" cast( ") + x + QStringLiteral(" as double precision)");
    }
    QString formatNumber(const QString& x, int d, const QString& a, bool hasAlias, int p) const override
    {
        // p must cover all digits, those before the point included: numeric(5,2) holds up to
        // 999.99 and raises an error beyond that.
        const QString s = QStringLiteral(" cast( ") + x + QStringLiteral(" as numeric(") + num(p) + QLatin1Char(',')
                          + num(d) + QStringLiteral("))");
        return hasAlias ? s + QStringLiteral(" as ") + a : s + QStringLiteral(" ");
    }
    QString dateLiteral(const QDateTime& v, bool withSeconds) const override { return isoDate(v, withSeconds); }
    QString isNull(const QString& e, const QString& r) const override
    {
        return QStringLiteral(" coalesce( ") + e + QLatin1Char(',') + r + QStringLiteral(") ");
    }
    QString trimmedLength(const QString& e) const override
    {
        // The cast lets numbers and dates be measured as SQL Server does.
        return QStringLiteral(" length(rtrim(coalesce(cast(") + e + QStringLiteral(" as text),''))) ");
    }
    QString concatOperator() const override { return QStringLiteral(" || "); }
    // A number or date must become text before '' can replace its NULL.
    QString concatItem(const QString& e) const override
    {
        return isNull(QStringLiteral("cast(") + e + QStringLiteral(" as text)"), QStringLiteral("''"));
    }

    QString counterUpdateSql(const QString& n, const QString& v) const override
    {
        return QStringLiteral("update COUNTER set value=") + v + QStringLiteral(" where name=") + n;
    }
    // Held until commit or rollback, so a second taker waits for the first save.
    QString seriesLockSql(const QString& key) const override
    {
        // The lock belongs to the transaction, so this must run inside one; on its own the
        // statement would release it at once. key is an SQL expression, a quoted text or a bind
        // mark. Two keys with the same hash share a lock, which costs some waiting but never lets
        // two takers of one key pass together.
        return QStringLiteral("select pg_advisory_xact_lock(hashtext(") + key + QStringLiteral("))");
    }
    // The function scan hands the keys over in the array's order.
    QString seriesLocksSql() const override
    {
        // Takes one bind, the text array of all keys. The order counts: sessions that lock the
        // same keys in different orders can block each other, so callers should pass them in one
        // common order. The outer count reduces the result to a single row.
        return QStringLiteral("select count(*) from (select pg_advisory_xact_lock(hashtext(k)) from "
                              "unnest(cast(? as text[])) as u(k)) s");
    }
    QString indexExistsSql(const QString&, const QString& i) const override
    {
        // Only the current schema is searched, so an index of the same name in another schema does
        // not count.
        return QStringLiteral("select count(1) from pg_indexes where schemaname = current_schema() and "
                              "lower(indexname)=lower('")
               + i + QStringLiteral("')");
    }
    QString createIndexSql(const QString& i, const QString& t, const QStringList& cols,
                           const QString& included) const override
    {
        QString s = createIndexText(QStringLiteral("CREATE INDEX IF NOT EXISTS "), i, t, cols);
        // The extra columns are stored in the index but are not part of its key; the text is a
        // ready comma list and is used as given.
        if (!isBlank(included))
            s += QStringLiteral(" include (") + included + QLatin1Char(')');
        return s;
    }
    QString rebuildIndexSql(const QString& i, const QString&) const override
    {
        return QStringLiteral("REINDEX INDEX ") + i;
    }
    QString stockSign(const QString& d) const override
    {
        // The older SQL-function text type is blind to trailing blanks: its
        // own comparison keeps that rule.
        if (gDbConnection && gDbConnection->engine() == db::Engine::Postgres && !gDbConnection->pgTextKeyed())
            return plainTextStockSign(d);
        return caseStockSign(d);
    }
    // 42P16: multiple primary keys for table are not allowed.
    bool isKeyExistsError(long, const QString& description) const override
    {
        // The key statement for this kind is the default one, and this is the message it raises
        // when the table already has a key.
        return description.contains(QLatin1String("multiple primary keys"), Qt::CaseInsensitive);
    }
};

// ---------------------------------------------------------------- any other kind
class OtherDialect final : public Dialect {
public:
    // The fallback for an unknown or empty kind. An empty string stands for an expression this
    // class cannot write, and nothing is raised, so an unset gDbType shows up only in the finished
    // statement.
    QString kind() const override { return QString(); }
    QString formatDate(const QString&, const QString&, bool) const override { return QString(); }
    QString toText(const QString&, int, bool) const override { return QString(); }
    QString toDouble(const QString&) const override { return QString(); }
    QString formatNumber(const QString&, int, const QString&, bool, int) const override { return QString(); }
    // Dates are still written, in the quoted English form that SQL Server and Oracle use.
    QString dateLiteral(const QDateTime& v, bool withSeconds) const override
    {
        return QLatin1Char('\'') + englishDate(v, withSeconds) + QLatin1Char('\'');
    }
    QString isNull(const QString&, const QString&) const override { return QString(); }
    QString trimmedLength(const QString&) const override { return QString(); }
    QString concatOperator() const override { return QStringLiteral(" + "); }
    // No IN condition of its own: the list as it stands.
    QString inCondition(const QString&, const QStringList&, const QString& list) const override { return list; }
    // No index or key statements for an unknown kind.
    QString indexExistsSql(const QString&, const QString&) const override { return QString(); }
    QString createIndexSql(const QString&, const QString&, const QStringList&, const QString&) const override
    {
        return QString();
    }
    QString rebuildIndexSql(const QString&, const QString&) const override { return QString(); }
    QString addPrimaryKeySql(const QString&, const QStringList&) const override { return QString(); }
};

// Stands outside the classes, where toText means the free function taking a QVariant and not the
// Dialect member of that name.
QString valueText(const QVariant& v)
{
    return toText(v, QString());
}

} // namespace

// ---------------------------------------------------------------- Dialect defaults

QString Dialect::datePart(const QString& part, const QString& x) const
{
    // Uses the part as a function name: "year" and x give " year(x) ". Access and SQL Server rely
    // on this form.
    return QLatin1Char(' ') + part + QLatin1Char('(') + x + QStringLiteral(") ");
}

QString Dialect::iif(const QString& c, const QString& t, const QString& x) const
{
    // A CASE without ELSE yields Null for rows that fail the condition, so a blank x leaves the
    // branch out instead of writing an empty one.
    if (isBlank(x))
        return QStringLiteral(" CASE WHEN ") + c + QStringLiteral(" THEN ") + t + QStringLiteral(" END ");
    return QStringLiteral(" CASE WHEN ") + c + QStringLiteral(" THEN ") + t + QStringLiteral(" ELSE ") + x
           + QStringLiteral(" END ");
}

// Makes one operand of a concatenation Null-proof: a single Null operand would otherwise make the
// whole text Null on engines that follow the standard.
QString Dialect::concatItem(const QString& e) const
{
    return isNull(e, QStringLiteral("''"));
}

QString Dialect::topRows(int n) const
{
    return QStringLiteral(" Top %1  ").arg(n);
}

QString Dialect::limitRows(int) const
{
    return QString();
}

QString Dialect::asKeyword() const
{
    return QStringLiteral("  as ");
}

QString Dialect::rtrim(const QString& e) const
{
    return QStringLiteral("  rtrim (") + e + QStringLiteral(") ");
}

QString Dialect::inCondition(const QString& field, const QStringList& quoted, const QString& list) const
{
    // quoted serves only for the empty test here. The text comes from list, which must already
    // carry its brackets: field f with ('a','b') gives " ( f in ('a','b')) ".
    if (quoted.isEmpty())
        return QStringLiteral(" (1=0) ");  // "field in ()" is no statement; nothing matches
    return QStringLiteral(" ( ") + field + QStringLiteral(" in ") + list + QStringLiteral(")");
}

QString Dialect::stockSign(const QString&) const
{
    // Empty for the kinds that do not override it; only the SQLite and PostgreSQL classes supply a
    // CASE.
    return QString();
}

QString Dialect::counterColumn(const QString& column) const
{
    return column;
}

QString Dialect::counterUpdateSql(const QString& n, const QString& v) const
{
    // The quoted upper-case name matches Oracle's stored form of an unquoted column. n and v are
    // inserted as SQL text, so the caller does the quoting.
    return QStringLiteral("update COUNTER set \"VALUE\"=") + v + QStringLiteral(" where NAME=") + n;
}

QString Dialect::seriesLockSql(const QString&) const
{
    // Empty means there is no lock statement to run for the kind; PostgreSQL is the one that
    // overrides this.
    return QString();
}

QString Dialect::seriesLocksSql() const
{
    return QString();
}

QString Dialect::indexExistsSql(const QString&, const QString& i) const
{
    // The table is ignored and the name alone is looked up, so the answer holds only where index
    // names are unique across tables.
    return QStringLiteral("Select count(1) from sysindexes where name ='") + i + QLatin1Char('\'');
}

QString Dialect::createIndexSql(const QString& i, const QString& t, const QStringList& cols,
                                const QString& included) const
{
    QString s = createIndexText(QStringLiteral("CREATE INDEX "), i, t, cols);
    if (!isBlank(included))
        s += QStringLiteral(" include (") + included + QLatin1Char(')');
    return s;
}

QString Dialect::rebuildIndexSql(const QString& i, const QString& t) const
{
    return QStringLiteral("Alter INDEX  ") + i + QStringLiteral(" on ") + t + QStringLiteral(" REBUILD ");
}

QString Dialect::dropIndexSql(const QString&, const QString&) const
{
    // Kinds with a rebuild statement need no drop. Access, whose rebuildIndexSql is empty,
    // overrides this one.
    return QString();
}

QString Dialect::addPrimaryKeySql(const QString& t, const QStringList& cols) const
{
    // The constraint is named after the table and the first column only, while the key takes all
    // non-blank columns: T with a and b gives pk_T_a on (a,b).
    return QStringLiteral("alter table ") + t + QStringLiteral(" add constraint pk_") + t + QLatin1Char('_')
           + cols.value(0) + QStringLiteral("  primary key (") + indexColumns(cols, asGiven) + QLatin1Char(')');
}

bool Dialect::isKeyExistsError(long number, const QString&) const
{
    return number == -2147217900L;
}

// The objects are built once, on the first call, and live until the program ends, so the returned
// reference can be kept. They hold no state and are const, so callers can share them.
const Dialect& dialect(const QString& kind)
{
    static const AccessDialect access;
    static const SqlServerDialect sqlServer;
    static const OracleDialect oracle;
    static const SqliteDialect sqlite;
    static const PgsqlDialect pgsql;
    static const OtherDialect other;
    // " sqlite " and "SQLite" both find the SQLite class; text that matches none of the five names
    // gets the fallback and no error.
    const QString k = kind.trimmed().toUpper();
    if (k == QLatin1String("ACCESS"))
        return access;
    if (k == QLatin1String("SQL"))
        return sqlServer;
    if (k == QLatin1String("ORACLE"))
        return oracle;
    if (k == QLatin1String("SQLITE"))
        return sqlite;
    if (k == QLatin1String("PGSQL"))
        return pgsql;
    return other;
}

const Dialect& dialect()
{
    // gDbType is read on each call, so a change of database kind takes effect with the next
    // expression.
    return dialect(gDbType);
}

// ---------------------------------------------------------------- column expressions

QString sqlFormatDate(const QString& expr, const QString& alias, bool sortable)
{
    // The alias is passed on untested, so the display form needs a real one; the sortable form
    // drops it.
    return dialect().formatDate(expr, alias, sortable);
}

QString sqlToText(const QString& expr, int width, bool trim)
{
    return dialect().toText(expr, width, trim);
}

QString sqlToDouble(const QString& expr)
{
    return dialect().toDouble(expr);
}

QString sqlFormatNumber(const QString& expr, int decimals, const QString& alias, int precision)
{
    // A blank alias is reported as absent, so no dangling "as" is written. How far decimals and
    // precision are honoured depends on the kind.
    return dialect().formatNumber(expr, decimals, alias, !isBlank(alias), precision);
}

// ---------------------------------------------------------------- builders

QString sqlDate(const QDateTime& value, const QString& kind)
{
    // An invalid date becomes the bare word NULL, without quotes. That suits an assignment or an
    // insert; in a comparison, = NULL matches no row.
    if (!value.isValid())
        return QStringLiteral("NULL");
    // A blank kind means the current database; a named one lets a caller write a literal for
    // another kind.
    const Dialect& d = isBlank(kind) ? dialect() : dialect(kind);
    // Seconds are left out: 14:35:47 is written as 14:35, or as 14:35:00 in the ISO form.
    // sqlDateTime keeps them.
    return d.dateLiteral(value, false);
}

QString sqlDate(const QDate& value, const QString& kind)
{
    // An invalid QDate is turned into an invalid QDateTime, not into midnight of some day, so the
    // overload above answers NULL.
    return sqlDate(value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime(), kind);
}

QString sqlDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return QStringLiteral("NULL");
    return dialect().dateLiteral(value, true);
}

QString sqlDateTime(const QDate& value)
{
    return sqlDateTime(value.isValid() ? QDateTime(value, QTime(0, 0)) : QDateTime());
}

QString sqliteLineDateIndexMark(const QString& table)
{
    const QString col = table.isEmpty() ? QStringLiteral("sno") : table + QStringLiteral(".sno");
    // The condition is true for every row, Null or not, so adding it leaves a result unchanged.
    // The one arg call fills both places: table T gives (T.sno is null or T.sno is not null).
    return QStringLiteral("(%1 is null or %1 is not null)").arg(col);
}

QString buildInCondition(const QStringList& values, bool allowEmpty, bool withField, const QString& field, bool wrap)
{
    QStringList quoted;
    quoted.reserve(values.size());
    // Each value is escaped before it is quoted, so an apostrophe inside it cannot end the
    // literal.
    for (const QString& v : values)
        quoted << QLatin1Char('\'') + sqlEscape(v) + QLatin1Char('\'');

    QString list = quoted.join(QLatin1Char(','));
    // With no values and allowEmpty off, a one-blank literal keeps the bare list usable inside the
    // caller's own "in (...)". A single empty value gives '' and is not taken for an empty list.
    if (isBlank(list) && !allowEmpty)
        list = QStringLiteral("' '");
    // Asking for the field form without naming a field falls back to the plain list.
    const bool fieldForm = withField && !isBlank(field);
    // The field form needs the brackets even when wrap is off, because the default inCondition
    // adds none around the list. An empty list is left without them.
    if (!isBlank(list) && (wrap || fieldForm))
        list = QLatin1Char('(') + list + QLatin1Char(')');
    if (!fieldForm)
        return list;
    return dialect().inCondition(field, quoted, list);
}

QString buildInCondition(const QVariantList& values, bool allowEmpty, bool withField, const QString& field, bool wrap)
{
    QStringList texts;
    texts.reserve(values.size());
    for (const QVariant& v : values)
        texts << valueText(v);
    // Numbers and dates are turned to text first and so end up as quoted literals like any other
    // value.
    return buildInCondition(texts, allowEmpty, withField, field, wrap);
}

QString sqlDatePart(const QString& part, const QString& expr)
{
    return dialect().datePart(part, expr);
}

QString sqlIif(const QString& condition, const QString& thenExpr, const QString& elseExpr)
{
    return dialect().iif(condition, thenExpr, elseExpr);
}

QString sqlIsNull(const QString& expr, const QString& replacement)
{
    return dialect().isNull(expr, replacement);
}

QString sqlTrimmedLength(const QString& expr)
{
    return dialect().trimmedLength(expr);
}

QString sqlAs()
{
    return dialect().asKeyword();
}

QString sqlRtrim(const QString& expr)
{
    return dialect().rtrim(expr);
}

QString sqlConcatOperator()
{
    return dialect().concatOperator();
}

QString sqlConcat(const QString& expr1, const QString& expr2, bool trim, const QString& separator,
                  const QString& expr3, const QString& expr4, const QString& expr5, const QString& expr6,
                  const QString& expr7, const QString& expr8, const QString& expr9, const QString& expr10)
{
    // The dialect is fetched once, so all operands and operators of one expression belong to the
    // same kind.
    const Dialect& d = dialect();
    auto safe = [&](const QString& e) {
        // Null is replaced first and trimming comes after; on PostgreSQL the replacement also
        // casts the operand to text.
        const QString s = d.concatItem(e);
        return trim ? d.rtrim(s) : s;
    };
    const QString op = d.concatOperator();
    QString s = safe(expr1);
    // separator is an SQL expression, so a dash has to be passed with its quotes, as '-'. An empty
    // one writes no extra operator.
    if (!separator.isEmpty())
        s += op + separator;
    s += op + safe(expr2);
    for (const QString* e : {&expr3, &expr4, &expr5, &expr6, &expr7, &expr8, &expr9, &expr10}) {
        // A blank expression is skipped together with its separator, so gaps in the arguments
        // leave no doubled separators. An expression that is Null in a row still keeps its
        // separator. The first two expressions are not tested and must be given.
        if (isBlank(*e))
            continue;
        if (!separator.isEmpty())
            s += op + separator;
        s += op + safe(*e);
    }
    return s;
}

// ---------------------------------------------------------------- small queries

QString getMaxValue(const QString& field, const QString& table, const QString& defaultValue, const QString& where,
                    db::Connection* conn)
{
    // field, table and where are pasted in unchecked, and where comes without the word itself. A
    // failure is raised to the caller, unlike in countRows and tableExists.
    QString sql = QStringLiteral("sELECT MAX(") + field + QStringLiteral(")AS MAXNO FROM ") + table;
    if (!isBlank(where))
        sql += QStringLiteral(" Where ") + where;
    logQuery(sql, QString());
    db::Recordset rs = connectionOr(conn).openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly);
    QString result = defaultValue;
    if (!rs.eof()) {
        // MAX without grouping returns one row even for an empty table, holding Null. The text
        // test, not eof, is therefore what detects "no codes yet" and leaves the default in place.
        const QString top = toText(rs.value(QStringLiteral("MAXNO")), QString()).trimmed();
        // Despite the function's name, the highest code is passed through incrementCode before it
        // is returned, while the default is returned exactly as given.
        if (!top.isEmpty())
            result = incrementCode(top);
    }
    rs.close();
    return result;
}

// Runs a statement that may fail. Inside a transaction it runs under a
// savepoint, so that a failure (a missing table) does not leave the caller's
// transaction aborted on PostgreSQL.
template <class Fn>
static bool probe(db::Connection& conn, Fn fn)
{
    // Outside a transaction there is nothing to protect, so no begin is issued. The level is read
    // once, before beginTrans changes it, so that begin and end stay paired.
    const bool nested = conn.transactionLevel() > 0;
    try {
        if (nested)
            conn.beginTrans();
        const bool answer = fn();
        // Reached for a false answer as well: only an exception leads to the rollback.
        if (nested)
            conn.commitTrans();
        return answer;
    } catch (...) {
        if (nested) {
            // A rollback that fails in turn is swallowed, so the caller gets false in every
            // failing case and never an exception.
            try {
                conn.rollbackTrans();
            } catch (...) {
            }
        }
        return false;
    }
}

bool countRows(const QString& tableAndCondition)
{
    // The outer try is there for connectionOr, which raises when there is no connection at all,
    // before probe can catch anything.
    try {
        db::Connection& conn = connectionOr(nullptr);
        return probe(conn, [&] {
            db::Recordset rs;
            // Opened on the default connection, the same one probe holds its savepoint on. The
            // argument may carry a condition, such as "T where a=1".
            openRecordset(rs, QStringLiteral("select count(1) from ") + tableAndCondition);
            // Only whether any row exists is returned, not the number. A missing table gives false
            // too, just like an empty one.
            const bool any = !rs.eof() && toDouble(rs.value(0)) > 0;
            rs.close();
            return any;
        });
    } catch (...) {
        return false;
    }
}

bool tableExists(const QString& table)
{
    try {
        db::Connection& conn = connectionOr(nullptr);
        return probe(conn, [&] {
            // The condition is never true, so no rows are fetched; success of the statement is the
            // answer. It opens on the connection itself, because openRecordset would write each
            // missing table to the error log.
            db::Recordset rs = conn.openRecordset(QStringLiteral("select * from ") + table
                                                  + QStringLiteral(" where 1=2 "));
            rs.close();
            return true;
        });
    } catch (...) {
        // False means the table could not be read, which includes having no connection.
        return false;
    }
}

double maxValue(const QVariant& first, const QVariant& second)
{
    // Both values are compared as numbers, so the texts "9" and "10" give 10, where a comparison
    // as text would pick 9.
    const double a = toDouble(first);
    const double b = toDouble(second);
    return a > b ? a : b;
}

} // namespace common
