#include "platform/db/OwnRows.h"

namespace db {

namespace {

QStringList& ownRowsTables()
{
    static QStringList tables;
    return tables;
}

bool ownRowsWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool ownRowsWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Length of a dollar quote tag ($$ or $name$) at i, or 0.
qsizetype ownRowsDollarTag(const QString& s, qsizetype i)
{
    qsizetype j = i + 1;
    if (j < s.size() && ownRowsWordStart(s.at(j)))
        while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')))
            ++j;
    return j < s.size() && s.at(j) == QLatin1Char('$') ? j - i + 1 : 0;
}

} // namespace

void setOwnRowsOnlyTables(const QStringList& tables)
{
    QStringList lower;
    for (const QString& t : tables)
        lower << t.toLower();
    ownRowsTables() = lower;
}

const QStringList& ownRowsOnlyTables()
{
    return ownRowsTables();
}

QString detail::ownRowsOnly(const QString& sql, const QStringList& tables)
{
    bool named = false;
    for (const QString& t : tables)
        named = named || sql.contains(t, Qt::CaseInsensitive);
    if (!named)
        return sql;
    QString out;
    out.reserve(sql.size() + 16);
    // The last word read (lower case), and whether a comma follows a FROM
    // list's table (depth of parentheses where that FROM was read).
    QString last, beforeLast;
    int depth = 0, fromDepth = -1;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        qsizetype stop = i + 1;
        if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            stop = end < 0 ? n : end;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            stop = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == c) {
                    if (j + 1 < n && sql.at(j + 1) == c)
                        j += 2;
                    else
                        break;
                } else {
                    ++j;
                }
            }
            stop = j < n ? j + 1 : n;
            last = QStringLiteral("'");
        } else if (const qsizetype tag = c == QLatin1Char('$') ? ownRowsDollarTag(sql, i) : 0; tag > 0) {
            const qsizetype end = sql.indexOf(QStringView(sql).mid(i, tag), i + tag);
            stop = end < 0 ? n : end + tag;
            last = QStringLiteral("'");
        } else if (ownRowsWordStart(c)) {
            qsizetype j = i;
            while (j < n && ownRowsWordChar(sql.at(j)))
                ++j;
            const QString word = sql.mid(i, j - i).toLower();
            qsizetype k = j;
            while (k < n && sql.at(k).isSpace())
                ++k;
            const bool qualified = k < n && (sql.at(k) == QLatin1Char('.') || sql.at(k) == QLatin1Char('('));
            // LOCK takes the heirs' locks too, and needs rights on them.
            const bool locked = last == QLatin1String("lock")
                                || (last == QLatin1String("table") && beforeLast == QLatin1String("lock"));
            const bool placed = last == QLatin1String("from") || last == QLatin1String("join")
                                || last == QLatin1String("update") || last == QLatin1String("using") || locked
                                || (last == QLatin1String(",") && fromDepth == depth);
            if (placed && !qualified && tables.contains(word))
                out += QStringLiteral("only ");
            if (word == QLatin1String("from"))
                fromDepth = depth;
            else if (fromDepth == depth
                     && (word == QLatin1String("where") || word == QLatin1String("group") || word == QLatin1String("order")
                         || word == QLatin1String("having") || word == QLatin1String("limit")
                         || word == QLatin1String("union") || word == QLatin1String("set")
                         || word == QLatin1String("returning") || word == QLatin1String("on")))
                fromDepth = -1;
            beforeLast = last;
            last = qualified ? QStringLiteral(".") : word;
            stop = j;
        } else if (!c.isSpace()) {
            if (c == QLatin1Char('('))
                ++depth;
            else if (c == QLatin1Char(')')) {
                if (fromDepth == depth)
                    fromDepth = -1;
                --depth;
            }
            beforeLast = last;
            last = QString(c);
        }
        out += QStringView(sql).mid(i, stop - i);
        i = stop;
    }
    return out;
}

} // namespace db
