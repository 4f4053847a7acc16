#include "startup/sql_reading.h"

#include <QVector>

namespace first::sqlread {

namespace {

struct Token {
    QString text;        // a name in lower case; a symbol as written
    bool name = false;   // a word or a quoted name
    bool quoted = false;
};

bool wordStart(QChar ch)
{
    return ch.isLetter() || ch == QLatin1Char('_') || ch.unicode() > 127;
}

bool wordPart(QChar ch, Dialect d)
{
    return wordStart(ch) || ch.isDigit() || (d == Dialect::Postgres && ch == QLatin1Char('$'));
}

// The end of a quoted run starting at i (its opening mark), `close` doubled
// inside it; with `backslash`, a backslash escapes the next character.
qsizetype quotedEnd(const QString& s, qsizetype i, QChar close, bool backslash)
{
    const qsizetype n = s.size();
    for (qsizetype j = i + 1; j < n; ++j) {
        if (backslash && s[j] == QLatin1Char('\\')) {
            ++j;
            continue;
        }
        if (s[j] == close) {
            if (j + 1 < n && s[j + 1] == close) {
                ++j;
                continue;
            }
            return j + 1;
        }
    }
    return n;
}

QVector<Token> tokens(const QString& s, Dialect d)
{
    QVector<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    const auto literal = [&] { out.append(Token{QStringLiteral("'"), false, false}); };
    while (i < n) {
        const QChar ch = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        if (ch.isSpace()) {
            ++i;
        } else if (ch == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && s[i] != QLatin1Char('\n'))
                ++i;
        } else if (ch == QLatin1Char('/') && next == QLatin1Char('*')) {
            // PostgreSQL's comments nest; SQLite's end at the first close.
            int depth = 0;
            while (i < n) {
                if (s[i] == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (s[i] == QLatin1Char('*') && i + 1 < n && s[i + 1] == QLatin1Char('/')) {
                    i += 2;
                    if (--depth == 0 || d == Dialect::Sqlite)
                        break;
                } else {
                    ++i;
                }
            }
        } else if (ch == QLatin1Char('\'')) {
            i = quotedEnd(s, i, ch, false);
            literal();
        } else if (ch == QLatin1Char('"') || (d == Dialect::Sqlite && ch == QLatin1Char('`'))) {
            const qsizetype end = quotedEnd(s, i, ch, false);
            QString name = s.mid(i + 1, qMax<qsizetype>(0, end - i - 2));
            name.replace(QString(2, ch), QString(ch));
            out.append(Token{name.toLower(), true, true});
            i = end;
        } else if (d == Dialect::Sqlite && ch == QLatin1Char('[')) {
            qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
            end = end < 0 ? n : end + 1;
            out.append(Token{s.mid(i + 1, qMax<qsizetype>(0, end - i - 2)).toLower(), true, true});
            i = end;
        } else if (d == Dialect::Postgres && ch == QLatin1Char('$') && !next.isDigit()) {
            // A dollar-quoted literal: $tag$ ... $tag$.
            qsizetype j = i + 1;
            while (j < n && (wordStart(s[j]) || (j > i + 1 && s[j].isDigit())))
                ++j;
            if (j < n && s[j] == QLatin1Char('$')) {
                const QString tag = s.mid(i, j - i + 1);
                const qsizetype end = s.indexOf(tag, j + 1);
                i = end < 0 ? n : end + tag.size();
                literal();
            } else {
                out.append(Token{QStringLiteral("$"), false, false});
                ++i;
            }
        } else if (wordStart(ch)) {
            qsizetype j = i;
            while (j < n && wordPart(s[j], d))
                ++j;
            const QString word = s.mid(i, j - i).toLower();
            // E'...' (backslashes escape), and the other prefixed literals.
            if (j < n && s[j] == QLatin1Char('\'')
                && (word == QLatin1String("e") || word == QLatin1String("x") || word == QLatin1String("b")
                    || word == QLatin1String("n"))) {
                i = quotedEnd(s, j, QLatin1Char('\''), d == Dialect::Postgres && word == QLatin1String("e"));
                literal();
            } else if (d == Dialect::Postgres && word == QLatin1String("u") && j + 1 < n && s[j] == QLatin1Char('&')
                       && (s[j + 1] == QLatin1Char('\'') || s[j + 1] == QLatin1Char('"'))) {
                i = j + 1;   // the literal or the quoted name follows
            } else {
                out.append(Token{word, true, false});
                i = j;
            }
        } else if (ch.isDigit()) {
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('.') || s[j] == QLatin1Char('_')))
                ++j;
            out.append(Token{QStringLiteral("0"), false, false});
            i = j;
        } else if ((ch == QLatin1Char(':') && (next == QLatin1Char('=') || next == QLatin1Char(':')))
                   || (ch == QLatin1Char('>') && next == QLatin1Char('>'))) {
            out.append(Token{s.mid(i, 2), false, false});
            i += 2;
        } else {
            out.append(Token{QString(ch), false, false});
            ++i;
        }
    }
    return out;
}

bool word(const QVector<Token>& v, qsizetype i, const char* w)
{
    return i >= 0 && i < v.size() && v[i].name && !v[i].quoted && v[i].text == QLatin1String(w);
}

bool symbol(const QVector<Token>& v, qsizetype i, const char* s)
{
    return i >= 0 && i < v.size() && !v[i].name && v[i].text == QLatin1String(s);
}

// The first token of the qualified name ending at i (schema.table).
qsizetype nameStart(const QVector<Token>& v, qsizetype i)
{
    while (i >= 2 && symbol(v, i - 1, ".") && v[i - 2].name)
        i -= 2;
    return i;
}

// Whether a list's comma before a name belongs to a TRUNCATE or a LOCK
// (each of its names written) rather than a FROM (each read).
bool listWrites(const QVector<Token>& v, qsizetype comma)
{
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
    const QVector<Token> v = tokens(sql, dialect);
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
            if (statementStart(v, i - 1) && (symbol(v, i + 3, ":=") || symbol(v, i + 3, "=")))
                r.rowAssigned = true;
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
        if (word(v, p, "into") || word(v, p, "update")) {
            writes = true;
        } else if (word(v, p, "from") && word(v, p - 1, "delete")) {
            writes = wholeRows = true;
        } else if (word(v, p, "table") || word(v, p, "truncate") || word(v, p, "lock") || word(v, p, "copy")) {
            writes = wholeRows = true;
        } else if (word(v, p - 1, "or")
                   && (word(v, p, "replace") || word(v, p, "ignore") || word(v, p, "abort") || word(v, p, "fail")
                       || word(v, p, "rollback"))) {
            writes = true;
        } else if (symbol(v, p, ",")) {
            writes = wholeRows = listWrites(v, p);
        }
        if (!writes)
            continue;
        r.written << t.text;
        if (wholeRows || statementNames(v, i, columns))
            r.writtenOverColumns << t.text;
    }
    return r;
}

} // namespace first::sqlread
