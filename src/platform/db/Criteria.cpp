/*
 * Turns filter text into a tree of Criteria nodes and sort text into a list of keys, and supplies
 * the comparisons used on rows held in memory. The Parser descends recursively through OR, AND and
 * single terms, pulling one token at a time from the Lexer. Field names become column indexes
 * while parsing, so syntax errors and unknown fields are thrown before a row is looked at.
 * Criteria::matches then walks the finished tree for a row and reads its cells by those indexes,
 * so row and field list must keep the order the lookup used.
 */
#include "platform/db/Criteria.h"

#include "platform/db/DbInternal.h"
#include "platform/db/TextCompare.h"
#include "platform/vb/VbError.h"

#include <QDateTime>
#include <QLocale>

namespace db::detail {

namespace {

constexpr long kBadArguments = 3001;

// The rejected text goes into the third argument, after the recordset's name, so the message
// itself stays the same for each syntax error.
vb::Error badCriteria(const QString& text)
{
    return vb::Error(kBadArguments,
                     QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in conflict with one another."),
                     QStringLiteral("db::Recordset ") + text);
}

vb::Error unknownField()
{
    return vb::Error(vb::err::ItemNotFound,
                     QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                     QStringLiteral("db::Recordset"));
}

// The text is held without its quotes, hashes or brackets; parentheses, commas and the end leave
// it empty. A fresh token is already End, which is what the lexer returns when the input runs out.
struct Token {
    enum Type { End, LParen, RParen, Name, Op, String, Date, Number, Comma } type = End;
    QString text;
};

class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) {}

    // Each branch must move m_i past what it consumed before returning, or the parser would be
    // handed the same token again. At the end of the text further calls keep returning End.
    Token next()
    {
        while (m_i < m_s.size() && m_s[m_i].isSpace())
            ++m_i;
        Token t;
        if (m_i >= m_s.size())
            return t;
        const QChar c = m_s[m_i];
        if (c == QLatin1Char('(')) { ++m_i; t.type = Token::LParen; return t; }
        if (c == QLatin1Char(')')) { ++m_i; t.type = Token::RParen; return t; }
        if (c == QLatin1Char(',')) { ++m_i; t.type = Token::Comma; return t; }
        // Either quote may open a string and only the same one closes it, so the other kind can
        // stand inside freely. A doubled quote stands for one: 'a''b' gives a'b. Text that ends
        // before the closing quote is an error.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            ++m_i;
            t.type = Token::String;
            for (;;) {
                if (m_i >= m_s.size())
                    throw badCriteria(m_s);
                if (m_s[m_i] == c) {
                    if (m_i + 1 < m_s.size() && m_s[m_i + 1] == c) {
                        t.text += c;
                        m_i += 2;
                        continue;
                    }
                    ++m_i;
                    break;
                }
                t.text += m_s[m_i++];
            }
            return t;
        }
        // Only the closing hash is looked for here; whether the text between is a date is decided
        // by parseFilterDate.
        if (c == QLatin1Char('#')) {
            const qsizetype end = m_s.indexOf(QLatin1Char('#'), m_i + 1);
            if (end < 0)
                throw badCriteria(m_s);
            t.type = Token::Date;
            t.text = m_s.mid(m_i + 1, end - m_i - 1).trimmed();
            m_i = end + 1;
            return t;
        }
        // Brackets allow names with blanks or other characters a bare name cannot hold. The text
        // up to the first closing bracket is taken as it stands, untrimmed.
        if (c == QLatin1Char('[')) {
            const qsizetype end = m_s.indexOf(QLatin1Char(']'), m_i + 1);
            if (end < 0)
                throw badCriteria(m_s);
            t.type = Token::Name;
            t.text = m_s.mid(m_i + 1, end - m_i - 1);
            m_i = end + 1;
            return t;
        }
        // Two characters are joined only when they touch, so "> =" becomes two tokens and fails in
        // parseTerm. A double equals sign is read here as one operator and refused there too.
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('=')) {
            t.type = Token::Op;
            t.text = c;
            ++m_i;
            if (m_i < m_s.size() && (m_s[m_i] == QLatin1Char('=') || (c == QLatin1Char('<') && m_s[m_i] == QLatin1Char('>')))) {
                t.text += m_s[m_i];
                ++m_i;
            }
            return t;
        }
        // A sign belongs to the number only when a digit or point follows directly, as in qty>-3.
        // The scan is loose: 1.2.3 passes as one token and is refused when parseTerm converts it.
        if (c.isDigit() || c == QLatin1Char('.')
            || ((c == QLatin1Char('-') || c == QLatin1Char('+')) && m_i + 1 < m_s.size()
                && (m_s[m_i + 1].isDigit() || m_s[m_i + 1] == QLatin1Char('.')))) {
            const qsizetype start = m_i++;
            while (m_i < m_s.size() && (m_s[m_i].isDigit() || m_s[m_i] == QLatin1Char('.') || m_s[m_i] == QLatin1Char('e')
                                        || m_s[m_i] == QLatin1Char('E')))
                ++m_i;
            t.type = Token::Number;
            t.text = m_s.mid(start, m_i - start);
            return t;
        }
        // A point may follow the first character, so a qualified name such as t.qty stays one
        // token and reaches the lookup whole.
        if (c.isLetter() || c == QLatin1Char('_') || c == QLatin1Char('$')) {
            const qsizetype start = m_i;
            while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == QLatin1Char('_')
                                        || m_s[m_i] == QLatin1Char('$') || m_s[m_i] == QLatin1Char('.')))
                ++m_i;
            t.type = Token::Name;
            t.text = m_s.mid(start, m_i - start);
            return t;
        }
        throw badCriteria(m_s);
    }

private:
    QString m_s;
    qsizetype m_i = 0;
};

class Parser {
public:
    // The first token is read at once, so an unreadable start already throws from the constructor.
    // The lookup is held by reference and must outlive the parser.
    Parser(const QString& text, const FieldLookup& lookup) : m_text(text), m_lex(text), m_lookup(lookup) { advance(); }

    // A token left over is an error: in "a = 1 b = 2" parseOr stops at b. Empty text fails as
    // well, since a term must begin with a name or a parenthesis.
    std::unique_ptr<Criteria> parseAll()
    {
        auto c = parseOr();
        if (m_tok.type != Token::End)
            throw badCriteria(m_text);
        return c;
    }

private:
    void advance() { m_tok = m_lex.next(); }
    // Keywords have no token type of their own; they are names compared without regard to case. A
    // quoted 'and' is a String and so stays a value.
    bool isWord(const char* w) const
    {
        return m_tok.type == Token::Name && m_tok.text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    // Taking each side from parseAnd makes AND bind tighter: "a=1 OR b=2 AND c=3" becomes Or(a,
    // And(b, c)).
    std::unique_ptr<Criteria> parseOr()
    {
        auto l = parseAnd();
        while (isWord("OR")) {
            advance();
            auto n = std::make_unique<Criteria>();
            n->kind = Criteria::Kind::Or;
            n->left = std::move(l);
            n->right = parseAnd();
            l = std::move(n);
        }
        return l;
    }

    // Each further AND wraps the tree built so far as its left side, so a AND b AND c becomes
    // And(And(a, b), c) and is tested from left to right.
    std::unique_ptr<Criteria> parseAnd()
    {
        auto l = parseTerm();
        while (isWord("AND")) {
            advance();
            auto n = std::make_unique<Criteria>();
            n->kind = Criteria::Kind::And;
            n->left = std::move(l);
            n->right = parseTerm();
            l = std::move(n);
        }
        return l;
    }

    // Reads a parenthesised expression or one comparison, and leaves the current token just behind
    // it, where the AND and OR loops look for their word. The field stands on the left and the
    // right side is a literal, not another field.
    std::unique_ptr<Criteria> parseTerm()
    {
        if (m_tok.type == Token::LParen) {
            advance();
            auto c = parseOr();
            if (m_tok.type != Token::RParen)
                throw badCriteria(m_text);
            advance();
            return c;
        }
        if (m_tok.type != Token::Name)
            throw badCriteria(m_text);
        auto c = std::make_unique<Criteria>();
        c->field = m_lookup(m_tok.text);
        if (c->field < 0)
            throw unknownField();
        advance();
        bool notLike = false;
        if (isWord("IS")) {
            advance();
            bool neg = false;
            if (isWord("NOT")) {
                neg = true;
                advance();
            }
            if (!isWord("NULL"))
                throw badCriteria(m_text);
            advance();
            c->op = neg ? Criteria::Op::NotNull : Criteria::Op::IsNull;
            return c;
        }
        // NOT is accepted here only in front of LIKE; before any other operator it is a syntax
        // error.
        if (isWord("NOT")) {
            notLike = true;
            advance();
        }
        if (isWord("LIKE")) {
            c->op = Criteria::Op::Like;
        } else if (notLike || m_tok.type != Token::Op) {
            throw badCriteria(m_text);
        } else {
            const QString& o = m_tok.text;
            if (o == QLatin1String("=")) c->op = Criteria::Op::Eq;
            else if (o == QLatin1String("<>")) c->op = Criteria::Op::Ne;
            else if (o == QLatin1String("<")) c->op = Criteria::Op::Lt;
            else if (o == QLatin1String(">")) c->op = Criteria::Op::Gt;
            else if (o == QLatin1String("<=")) c->op = Criteria::Op::Le;
            else if (o == QLatin1String(">=")) c->op = Criteria::Op::Ge;
            else throw badCriteria(m_text);
        }
        advance();
        switch (m_tok.type) {
        case Token::String:
            c->value = m_tok.text;
            break;
        case Token::Number: {
            bool ok = false;
            const double d = m_tok.text.toDouble(&ok);
            if (!ok)
                throw badCriteria(m_text);
            c->value = d;
            break;
        }
        case Token::Date: {
            c->value = parseFilterDate(m_tok.text);
            c->dateLiteral = true;
            break;
        }
        // A bare NULL after = or <> turns the operator into the null test, because matches lets a
        // null cell fail ordinary comparisons. With <, > or LIKE it is an error. TRUE and FALSE
        // are stored as the numbers 1.0 and 0.0.
        case Token::Name:
            if (isWord("NULL")) {
                if (c->op == Criteria::Op::Eq) c->op = Criteria::Op::IsNull;
                else if (c->op == Criteria::Op::Ne) c->op = Criteria::Op::NotNull;
                else throw badCriteria(m_text);
                break;
            }
            if (isWord("TRUE") || isWord("FALSE")) {
                c->value = isWord("TRUE") ? 1.0 : 0.0;
                break;
            }
            throw badCriteria(m_text);
        default:
            throw badCriteria(m_text);
        }
        // LIKE works on text, so a number or date literal becomes its text here: LIKE 12 uses the
        // pattern 12.
        if (c->op == Criteria::Op::Like && c->value.metaType().id() != QMetaType::QString)
            c->value = c->value.toString();
        advance();
        if (notLike) {
            c->negate = true;
        }
        return c;
    }

    // The formats are tried in order and the first valid one wins. Slashed dates with a numeric
    // month are month first, so 3/4/2024 is 4 March and 31/12/2024 throws. The C locale keeps
    // month names English whatever the user's settings, and a date without a time means midnight.
    QDateTime parseFilterDate(const QString& s) const
    {
        static const char* const formats[] = {"M/d/yyyy", "M/d/yyyy H:mm:ss", "M/d/yyyy h:mm:ss AP", "M/d/yyyy H:mm",
                                              "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
                                              "d-MMM-yyyy", "d/MMM/yyyy", "d MMM yyyy", "d-MMM-yyyy HH:mm:ss"};
        const QLocale c = QLocale::c();
        for (const char* f : formats) {
            QDateTime dt = c.toDateTime(s, QString::fromLatin1(f));
            if (dt.isValid())
                return dt;
        }
        throw badCriteria(m_text);
    }

    QString m_text;
    Lexer m_lex;
    const FieldLookup& m_lookup;
    Token m_tok;
};

bool isTextLike(const QVariant& v)
{
    const int id = v.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QChar || id == QMetaType::QByteArray;
}

bool isNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

// The criterion's literal compared with a row value of the given type.
// Returns false in `ok` when the two cannot be compared (e.g. text against a
// number column).
int compareToLiteral(const QVariant& value, const Criteria& c, FieldType type, bool* ok)
{
    *ok = true;
    const QVariant& lit = c.value;
    // A literal in hashes forces a date comparison even on a text column, whose cells are then
    // parsed as dates.
    if (isDateType(type) || c.dateLiteral) {
        QDateTime a = value.metaType().id() == QMetaType::QDateTime ? value.toDateTime() : parseDateTime(value.toString());
        QDateTime b = lit.metaType().id() == QMetaType::QDateTime ? lit.toDateTime() : parseDateTime(lit.toString());
        if (!b.isValid()) {
            // #12/31/2024# written as text
            const QDateTime us = QLocale::c().toDateTime(lit.toString(), QStringLiteral("M/d/yyyy"));
            b = us;
        }
        if (!a.isValid() || !b.isValid()) {
            *ok = false;
            return 0;
        }
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // The column's type decides, not how the literal was written: '12' in quotes still compares as
    // a number with a number column, while 'abc' cannot be compared. A column of type Empty goes
    // by the cell itself.
    if (isNumericType(type) || (type == FieldType::Empty && !isTextLike(value))) {
        bool okA = false, okB = false;
        const double a = value.toDouble(&okA);
        const double b = lit.metaType().id() == QMetaType::QString ? lit.toString().trimmed().toDouble(&okB) : lit.toDouble(&okB);
        if (!okA || !okB) {
            *ok = false;
            return 0;
        }
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // What remains is compared as text, so an unquoted 12 against a text column becomes the text
    // "12".
    QString b = lit.toString();
    if (lit.metaType().id() == QMetaType::Double)
        b = QString::number(lit.toDouble(), 'g', 17);
    return compareText(value.toString(), b);
}

} // namespace

std::unique_ptr<Criteria> parseCriteria(const QString& text, const FieldLookup& fieldIndex)
{
    Parser p(text, fieldIndex);
    return p.parseAll();
}

// Recurses through And and Or, skipping the right side once the left settles the result. Both
// children must be set on those nodes, and on a leaf the field index must lie within row and
// fields.
bool Criteria::matches(const QVector<QVariant>& row, const QVector<FieldInfo>& fields) const
{
    switch (kind) {
    case Kind::And:
        return left->matches(row, fields) && right->matches(row, fields);
    case Kind::Or:
        return left->matches(row, fields) || right->matches(row, fields);
    case Kind::Leaf:
        break;
    }
    const QVariant& v = row.at(field);
    if (op == Op::IsNull)
        return isNull(v);
    if (op == Op::NotNull)
        return !isNull(v);
    // A null cell fails every remaining operator, <> and NOT LIKE included. This must come before
    // LIKE, where a null would otherwise be matched as empty text and negate could turn the miss
    // into a hit.
    if (isNull(v))
        return false;
    if (op == Op::Like) {
        // Date cells get one fixed layout, independent of locale, so a pattern such as 2024-12*
        // can pick out a month.
        QString s = v.toString();
        if (v.metaType().id() == QMetaType::QDateTime)
            s = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const bool m = likeText(s, value.toString());
        return negate ? !m : m;
    }
    bool ok = false;
    const int r = compareToLiteral(v, *this, fields.at(field).type, &ok);
    // A pair that cannot be compared matches under no operator: qty <> 'abc' on a number column
    // selects no rows.
    if (!ok)
        return false;
    switch (op) {
    case Op::Eq: return r == 0;
    case Op::Ne: return r != 0;
    case Op::Lt: return r < 0;
    case Op::Gt: return r > 0;
    case Op::Le: return r <= 0;
    case Op::Ge: return r >= 0;
    default: return false;
    }
}

// Keys keep the order in which they are written. Empty parts are skipped, so blank text gives an
// empty list, while an unknown name throws.
QVector<SortKey> parseSort(const QString& order, const FieldLookup& fieldIndex)
{
    QVector<SortKey> keys;
    for (QString part : order.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        part = part.trimmed();
        if (part.isEmpty())
            continue;
        SortKey k;
        QString name = part;
        const QString upper = part.toUpper();
        // The blank before the word is part of the test, so a field whose name merely ends in
        // "desc" is not cut. For "qty desc" the last 5 of 8 characters go, leaving "qty".
        if (upper.endsWith(QLatin1String(" DESC"))) {
            k.descending = true;
            name = part.left(part.size() - 5).trimmed();
        } else if (upper.endsWith(QLatin1String(" ASC"))) {
            name = part.left(part.size() - 4).trimmed();
        }
        // Brackets come off after the direction, so "[unit price] DESC" looks up "unit price".
        if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
            name = name.mid(1, name.size() - 2);
        k.field = fieldIndex(name);
        if (k.field < 0)
            throw unknownField();
        keys << k;
    }
    return keys;
}

int compareValues(const QVariant& a, const QVariant& b, FieldType type)
{
    // Two nulls count as equal; returning -1 for both orders of such a pair would give a sort
    // contradictory answers.
    const bool na = isNull(a), nb = isNull(b);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    if (isDateType(type) || (a.metaType().id() == QMetaType::QDateTime && b.metaType().id() == QMetaType::QDateTime)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // If either value does not convert to a number, the pair falls through to the text comparison.
    // Unlike compareToLiteral, this function has no way to report failure and must give some order
    // for each pair.
    if (isNumericType(type) || (!isTextLike(a) && !isTextLike(b))) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB)
            return x < y ? -1 : (x > y ? 1 : 0);
    }
    return compareText(a.toString(), b.toString());
}

} // namespace db::detail
