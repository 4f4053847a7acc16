/*
 * A single left-to-right pass copies a statement and drops blanks only at the end of literals that
 * are compared or listed. The scanner remembers the last significant token and a stack of open
 * parentheses, which together decide each literal as it is met. detail::runOnce sends statement
 * text through it when the connection trims blanks, while Connection::toBindValue calls the plain
 * trimmer for bound text on PostgreSQL.
 */
#include "platform/db/BlankTrim.h"

#include <vector>

namespace db::detail {

// Text made of blanks only becomes empty; text with nothing to trim is returned as it came.
QString trimTrailingBlanks(const QString& text)
{
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return n == text.size() ? text : text.left(n);
}

namespace {

bool isWordStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}
bool isOperatorChar(QChar c)
{
    return QStringView(u"=<>!|+-*/%~&^#@").contains(c);
}
bool isComparison(const QString& op)
{
    return op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("!=") || op == QLatin1String("<")
           || op == QLatin1String("<=") || op == QLatin1String(">") || op == QLatin1String(">=");
}

// The run of operator characters at i when it is a comparison, else empty.
QString comparisonAt(const QString& s, qsizetype i)
{
    // The whole run is taken before it is judged, so <@ or ->> is not mistaken for the < or >
    // inside it.
    qsizetype j = i;
    while (j < s.size() && isOperatorChar(s.at(j)))
        ++j;
    const QString op = s.mid(i, j - i);
    return isComparison(op) ? op : QString();
}

// Length of a dollar quote tag ($$ or $name$) starting at i, or 0.
qsizetype dollarTagAt(const QString& s, qsizetype i)
{
    if (s.at(i) != QLatin1Char('$'))
        return 0;
    // A tag name cannot start with a digit, so the mark $1 gives 0, while $$ gives 2 and $body$
    // gives 6.
    qsizetype j = i + 1;
    if (j < s.size() && isWordStart(s.at(j)))
        while (j < s.size() && (s.at(j).isLetterOrNumber() || s.at(j) == QLatin1Char('_')))
            ++j;
    return j < s.size() && s.at(j) == QLatin1Char('$') ? j - i + 1 : 0;
}

} // namespace

// Everything except the dropped blanks is copied in its order, and an unclosed comment, name or
// quote runs to the end of the statement.
QString trimComparedLiterals(const QString& sql)
{
    if (!sql.contains(QLatin1Char('\'')))
        return sql;
    QString out;
    out.reserve(sql.size());
    enum class Paren { In, Values, Other };
    std::vector<Paren> parens;
    int valuesDepth = -1;       // depth of the VALUES clause being read
    QString last;               // last significant token: a word (lower case), operator or punctuation
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql.at(i);
        if (c.isSpace()) {
            out += c;
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            const qsizetype stop = end < 0 ? n : end;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype stop = end < 0 ? n : end + 2;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
        } else if (c == QLatin1Char('"')) {
            const qsizetype end = sql.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            // A fixed word stands for the quoted name, so a column called "in" is not taken for
            // the keyword.
            last = QStringLiteral("name");
        } else if (const qsizetype tag = dollarTagAt(sql, i); tag > 0) {
            const QString t = sql.mid(i, tag);
            // Only the identical tag closes the text, so a $$ inside $body$ does not end it.
            const qsizetype end = sql.indexOf(t, i + tag);
            const qsizetype stop = end < 0 ? n : end + tag;
            out += QStringView(sql).mid(i, stop - i);
            i = stop;
            last = QStringLiteral("text");
        } else if (c == QLatin1Char('\'')) {
            // The literal runs to the first single quote that is not doubled.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && sql.at(j + 1) == QLatin1Char('\''))
                        j += 2;
                    else
                        break;
                } else {
                    ++j;
                }
            }
            // Doubled quotes stay doubled in body, so it can be written back without escaping
            // again.
            QString body = sql.mid(i + 1, j - i - 1);
            bool compared = isComparison(last);
            // In code in ('A ', 'B ') both texts are trimmed; in coalesce(x, 'B ') the parenthesis
            // is Other and the blank stays.
            if (!compared && (last == QLatin1String("(") || last == QLatin1String(",")) && !parens.empty())
                compared = parens.back() != Paren::Other;
            if (!compared) {
                // The literal may stand on the left, as in 'A ' = code, so the next token is
                // looked at too.
                qsizetype k = j + 1;
                while (k < n && sql.at(k).isSpace())
                    ++k;
                compared = k < n && !comparisonAt(sql, k).isEmpty();
            }
            if (compared)
                body = trimTrailingBlanks(body);
            out += QLatin1Char('\'') + body;
            if (j < n)
                out += QLatin1Char('\'');
            i = j < n ? j + 1 : n;
            last = QStringLiteral("text");
        } else if (isWordStart(c)) {
            qsizetype j = i;
            while (j < n && isWordChar(sql.at(j)))
                ++j;
            last = sql.mid(i, j - i).toLower();
            const int depth = int(parens.size());
            if (last == QLatin1String("values"))
                valuesDepth = depth;
            else if (depth == valuesDepth)
                valuesDepth = -1;
            out += QStringView(sql).mid(i, j - i);
            i = j;
        } else if (c == QLatin1Char('(')) {
            Paren kind = Paren::Other;
            if (last == QLatin1String("in"))
                kind = Paren::In;
            else if (int(parens.size()) == valuesDepth && (last == QLatin1String("values") || last == QLatin1String(",")))
                kind = Paren::Values;
            parens.push_back(kind);
            out += c;
            ++i;
            last = QStringLiteral("(");
        } else if (c == QLatin1Char(')')) {
            // An unmatched closing parenthesis is copied but pops nothing, since popping an empty
            // vector is undefined.
            if (!parens.empty())
                parens.pop_back();
            out += c;
            ++i;
            last = QStringLiteral(")");
        } else if (isOperatorChar(c)) {
            qsizetype j = i;
            while (j < n && isOperatorChar(sql.at(j)))
                ++j;
            last = sql.mid(i, j - i);
            out += last;
            i = j;
        } else {
            out += c;
            ++i;
            // Commas arrive here, and the literal and parenthesis branches test last for them.
            last = QString(c);
        }
    }
    return out;
}

} // namespace db::detail
