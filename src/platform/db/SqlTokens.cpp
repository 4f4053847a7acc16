/*
 * Cuts SQL text into tokens in one pass from left to right: the character at i, sometimes with the
 * one after it, picks a branch, which finds the end of its piece, adds at most one token and moves
 * i past it. White space and comments add nothing, and literals and numbers are reduced to a
 * marker. The helpers find where quoted runs end and decode U& names. Nothing is reported as an
 * error: a quote or comment left open runs to the end of the text.
 */
#include "platform/db/SqlTokens.h"

namespace db::sqltext {

namespace {

// Anything beyond ASCII counts as a letter. That takes in both halves of a surrogate pair, so a
// character outside the basic plane never splits a word.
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
        // Tested before the closing mark, so that in E'a\'b' the escaped quote does not end the
        // literal.
        if (backslash && s[j] == QLatin1Char('\\')) {
            ++j;
            continue;
        }
        if (s[j] == close) {
            // In 'it''s' the pair at 3 and 4 is stepped over, the mark at 6 closes, and 7 is
            // returned.
            if (j + 1 < n && s[j + 1] == close) {
                ++j;
                continue;
            }
            return j + 1;
        }
    }
    return n;
}

// After a U& literal or name ending at i: the end of its UESCAPE 'c'
// clause, with c in escape; i when none follows.
qsizetype uescapeEnd(const QString& s, qsizetype i, QChar& escape)
{
    const qsizetype n = s.size();
    const auto blank = [&](qsizetype j) {
        while (j < n && s[j].isSpace())
            ++j;
        return j;
    };
    qsizetype j = blank(i);
    // The character after the seven letters is checked too, so a longer word such as uescapes is
    // not taken for the clause.
    if (QStringView(s).mid(j, 7).compare(QLatin1String("uescape"), Qt::CaseInsensitive) != 0
        || (j + 7 < n && wordPart(s[j + 7], Dialect::Postgres)))
        return i;
    j = blank(j + 7);
    // Exactly one character must stand between the quotes. Otherwise escape keeps the caller's
    // value and the word is read again as an ordinary token.
    if (j + 2 < n && s[j] == QLatin1Char('\'') && s[j + 2] == QLatin1Char('\'')) {
        escape = s[j + 1];
        return j + 3;
    }
    return i;
}

// A U&"..." name's text with its escapes (\XXXX, \+XXXXXX, and the escape
// doubled) read as the characters they stand for.
QString unicodeEscaped(const QString& raw, QChar escape)
{
    QString out;
    const qsizetype n = raw.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (raw[i] != escape) {
            out += raw[i];
            continue;
        }
        if (i + 1 < n && raw[i + 1] == escape) {
            out += escape;
            ++i;
            continue;
        }
        // For \0041 at 0 the digits run from 1 to 4; for \+01F600 they run from 2 to 7.
        const bool wide = i + 1 < n && raw[i + 1] == QLatin1Char('+');
        const qsizetype digits = wide ? 6 : 4, from = i + (wide ? 2 : 1);
        bool ok = from + digits <= n;
        const uint code = ok ? raw.mid(from, digits).toUInt(&ok, 16) : 0;
        // Too few digits, or digits that are not hexadecimal: the escape character stays as plain
        // text and reading goes on right after it.
        if (!ok) {
            out += raw[i];
            continue;
        }
        // Six digits may name a character that needs two UTF-16 units. The short form adds one
        // unit, so a surrogate pair written as two escapes joins up in out.
        if (wide) {
            const char32_t c = char32_t(code);
            out += QString::fromUcs4(&c, 1);
        }
        else
            out += QChar(char16_t(code));
        // Left on the last digit, as the loop's own step moves past it.
        i = from + digits - 1;
    }
    return out;
}

} // namespace

QList<Token> tokens(const QString& s, Dialect d)
{
    QList<Token> out;
    const qsizetype n = s.size();
    qsizetype i = 0;
    // Where a U& prefix began: the literal or name after it starts there.
    qsizetype prefix = -1;
    // A pending U& prefix widens the token to begin at the U and is used up here, so a branch that
    // asks about prefix must do so before calling this.
    const auto add = [&](const QString& text, bool name, bool quoted, qsizetype begin, qsizetype end) {
        out.append(Token{text, name, quoted, prefix >= 0 ? prefix : begin, end});
        prefix = -1;
    };
    while (i < n) {
        const QChar ch = s[i];
        const QChar next = i + 1 < n ? s[i + 1] : QChar();
        const qsizetype start = i;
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
            QChar escape;
            // The clause is only stepped over, so that it falls inside the literal's token; the
            // escape character is not needed, since a literal's text is not kept.
            if (prefix >= 0)
                i = uescapeEnd(s, i, escape);
            add(QStringLiteral("'"), false, false, start, i);
        } else if (ch == QLatin1Char('"') || (d == Dialect::Sqlite && ch == QLatin1Char('`'))) {
            qsizetype end = quotedEnd(s, i, ch, false);
            QString name = s.mid(i + 1, qMax<qsizetype>(0, end - i - 2));
            // Doubled marks are folded before the escapes are decoded: two quotes written as
            // \0022\0022 must both stay in the name.
            name.replace(QString(2, ch), QString(ch));
            if (prefix >= 0) {
                QChar escape = QLatin1Char('\\');
                end = uescapeEnd(s, end, escape);
                name = unicodeEscaped(name, escape);
            }
            // Quoted names are lowered as well, so "Ab" and ab have the same text and only the
            // quoted flag tells them apart.
            add(name.toLower(), true, true, start, end);
            i = end;
        } else if (d == Dialect::Sqlite && ch == QLatin1Char('[')) {
            // Brackets have no doubling: the first ] ends the name.
            qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
            end = end < 0 ? n : end + 1;
            add(s.mid(i + 1, qMax<qsizetype>(0, end - i - 2)).toLower(), true, true, start, end);
            i = end;
        } else if (d == Dialect::Postgres && ch == QLatin1Char('$') && !next.isDigit()) {
            // A dollar-quoted literal: $tag$ ... $tag$.
            qsizetype j = i + 1;
            // A tag cannot start with a digit, and it may be empty, as in $$.
            while (j < n && (wordStart(s[j]) || (j > i + 1 && s[j].isDigit())))
                ++j;
            if (j < n && s[j] == QLatin1Char('$')) {
                const QString tag = s.mid(i, j - i + 1);
                // The search starts after the opening tag, so that it does not find itself. In $q$
                // a $q$ the closing tag is found at 6 and i becomes 9.
                const qsizetype end = s.indexOf(tag, j + 1);
                i = end < 0 ? n : end + tag.size();
                add(QStringLiteral("'"), false, false, start, i);
            } else {
                ++i;
                add(QStringLiteral("$"), false, false, start, i);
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
                // The run is measured from the quote at j, but the token starts at the prefix
                // letter.
                i = quotedEnd(s, j, QLatin1Char('\''), d == Dialect::Postgres && word == QLatin1String("e"));
                add(QStringLiteral("'"), false, false, start, i);
            } else if (d == Dialect::Postgres && word == QLatin1String("u") && j + 1 < n && s[j] == QLatin1Char('&')
                       && (s[j + 1] == QLatin1Char('\'') || s[j + 1] == QLatin1Char('"'))) {
                // No token yet: i is put on the quote just checked, so the next round takes a
                // quote branch and uses the prefix.
                prefix = start;
                i = j + 1;   // the literal or the quoted name follows
            } else {
                add(word, true, false, start, j);
                i = j;
            }
        } else if (ch.isDigit()) {
            // 1.5, 0xFF and 1_000 are one token each; 1e-5 gives a number, the symbol - and
            // another number.
            qsizetype j = i;
            while (j < n && (s[j].isLetterOrNumber() || s[j] == QLatin1Char('.') || s[j] == QLatin1Char('_')))
                ++j;
            add(QStringLiteral("0"), false, false, start, j);
            i = j;
        } else if ((ch == QLatin1Char(':') && (next == QLatin1Char('=') || next == QLatin1Char(':')))
                   || (ch == QLatin1Char('>') && next == QLatin1Char('>'))) {
            // These pairs stay whole, so x::text holds one :: symbol and no lone colon. Other
            // operators come apart: <= is < and then =.
            add(s.mid(i, 2), false, false, start, i + 2);
            i += 2;
        } else {
            add(QString(ch), false, false, start, i + 1);
            ++i;
        }
    }
    return out;
}

} // namespace db::sqltext
