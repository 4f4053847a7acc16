/*
 * Reads SQL text as a row of tokens and tells from each name's neighbours what the statements
 * write, call or assign. read() makes one pass over the names and gathers its findings in a
 * Reading. The helpers before it look backwards or forwards from a token's index, and word() and
 * symbol() answer false for an index outside the row, so those looks need no bounds check of their
 * own. No grammar is parsed: a doubtful name may be counted as written.
 */
#include "startup/sql_reading.h"

#include "platform/db/SqlTokens.h"

#include <QVector>

namespace first::sqlread {

namespace {

using db::sqltext::Token;

bool word(const QVector<Token>& v, qsizetype i, const char* w)
{
    // A quoted name is never a keyword: "update" in quotes may be a column.
    return i >= 0 && i < v.size() && v[i].name && !v[i].quoted && v[i].text == QLatin1String(w);
}

bool symbol(const QVector<Token>& v, qsizetype i, const char* s)
{
    return i >= 0 && i < v.size() && !v[i].name && v[i].text == QLatin1String(s);
}

// The first token of the qualified name ending at i (schema.table).
qsizetype nameStart(const QVector<Token>& v, qsizetype i)
{
    // For main.items with i on items (2), the result is 0, the index of main.
    while (i >= 2 && symbol(v, i - 1, ".") && v[i - 2].name)
        i -= 2;
    return i;
}

// Whether a list's comma before a name belongs to a TRUNCATE or a LOCK
// (each of its names written) rather than a FROM (each read).
bool listWrites(const QVector<Token>& v, qsizetype comma)
{
    // Counts the parentheses passed on the way back, so that words inside a closed group don't
    // decide. An opening one met at depth 0 means the comma stands inside a group, such as a
    // call's arguments.
    int depth = 0;
    for (qsizetype j = comma - 1; j >= 0; --j) {
        if (symbol(v, j, ")")) {
            ++depth;
        } else if (symbol(v, j, "(")) {
            if (depth-- == 0)
                return false;
        } else if (depth == 0) {
            if (symbol(v, j, ";"))
                return false;
            if (word(v, j, "truncate") || word(v, j, "lock"))
                return true;
            // TABLE is not among these words, so LOCK TABLE a, b is still followed back to its
            // LOCK.
            for (const char* w : {"from", "using", "join", "select", "set", "values", "where", "into", "update", "on",
                                  "returning", "by", "with", "as"})
                if (word(v, j, w))
                    return false;
        }
    }
    return false;
}

// Whether the statement holding token i (to its `;`) names one of columns.
bool statementNames(const QVector<Token>& v, qsizetype i, const QSet<QString>& columns)
{
    for (qsizetype j = i + 1; j < v.size() && !symbol(v, j, ";"); ++j)
        if (v[j].name && columns.contains(v[j].text))
            return true;
    return false;
}

bool statementStart(const QVector<Token>& v, qsizetype i)
{
    // Here i is the token before the candidate: -1 at the text's start, >> after a block's label.
    if (i < 0 || symbol(v, i, ";") || symbol(v, i, ">>"))
        return true;
    for (const char* w : {"begin", "then", "else", "loop", "declare"})
        if (word(v, i, w))
            return true;
    return false;
}

// Functions that run a statement given to them as text.
const char* const kRunsText[] = {"query_to_xml", "query_to_xmlschema", "query_to_xml_and_xmlschema", "ts_stat",
                                 "dblink", "dblink_exec", "dblink_open", "dblink_send_query"};

} // namespace

Reading read(const QString& sql, Dialect dialect, const QStringList& columnList)
{
    const QVector<Token> v = db::sqltext::tokens(sql, dialect);
    QSet<QString> columns;
    for (const QString& c : columnList)
        columns << c.toLower();
    Reading r;
    for (qsizetype i = 0; i < v.size(); ++i) {
        const Token& t = v[i];
        if (!t.name)
            continue;
        r.names << t.text;
        if (!t.quoted && t.text == QLatin1String("execute") && dialect == Dialect::Postgres)
            r.dynamic = true;
        // A table with its column list, as in INSERT INTO items (qty), lands here too.
        if (symbol(v, i + 1, "(")) {
            r.called << t.text;
            for (const char* f : kRunsText)
                if (t.text == QLatin1String(f))
                    r.dynamic = true;
            if (!t.quoted && t.text == QLatin1String("raise") && word(v, i + 2, "ignore"))
                r.skipsRow = true;
        }
        // A row's column assigned: NEW.column := ..., or SELECT ... INTO NEW.column.
        if (word(v, i, "new") && symbol(v, i + 1, ".") && i + 2 < v.size() && v[i + 2].name
            && columns.contains(v[i + 2].text)) {
            // The start tells an assignment from a comparison: THEN new.qty = 0 assigns, IF
            // new.qty = 0 does not.
            if (statementStart(v, i - 1) && (symbol(v, i + 3, ":=") || symbol(v, i + 3, "=")))
                r.rowAssigned = true;
            // Steps back over the earlier targets: in INTO a, new.qty it passes the comma and a,
            // and stops on INTO.
            qsizetype j = i - 1;
            while (symbol(v, j, ",")) {
                j = nameStart(v, j - 1) - 1;
            }
            if (word(v, j, "strict"))
                --j;
            if (word(v, j, "into"))
                r.rowAssigned = true;
        }
        // A table's name: its last part, not a column's qualifier or a type.
        if (symbol(v, i + 1, ".") || symbol(v, i + 1, "%"))
            continue;
        qsizetype p = nameStart(v, i) - 1;
        while (word(v, p, "only"))
            --p;
        bool writes = false, wholeRows = false;
        // A variable filled by SELECT ... INTO counts as written as well.
        if (word(v, p, "into") || word(v, p, "update")) {
            writes = true;
        } else if (word(v, p, "from") && word(v, p - 1, "delete")) {
            writes = wholeRows = true;
        } else if (word(v, p, "table") || word(v, p, "truncate") || word(v, p, "lock") || word(v, p, "copy")) {
            writes = wholeRows = true;
        } else if (word(v, p - 1, "or")
                   && (word(v, p, "replace") || word(v, p, "ignore") || word(v, p, "abort") || word(v, p, "fail")
                       || word(v, p, "rollback"))) {
            // UPDATE OR REPLACE items has the conflict word right before the table; INSERT OR
            // REPLACE INTO is met by the INTO case.
            writes = true;
        } else if (symbol(v, p, ",")) {
            writes = wholeRows = listWrites(v, p);
        }
        if (!writes)
            continue;
        r.written << t.text;
        // With qty in columns, UPDATE items SET name = 'x' adds items to written alone; SET qty =
        // 1 adds it to both.
        if (wholeRows || statementNames(v, i, columns))
            r.writtenOverColumns << t.text;
    }
    return r;
}

} // namespace first::sqlread
