#pragma once
// Small text, code, number and variant helpers used everywhere: fields of
// delimited texts, lines, numeric tails of codes, fixed-width filling and the
// conversions of variant values (a null QVariant is Null).
#include "platform/vb/VbError.h"

#include <QString>
#include <optional>
#include <QVariant>

namespace common {

// n-th field (1-based) of `text` split at a one-character delimiter; past the
// last field (or n <= 0) the last field. A delimiter that is not exactly one
// character never matches.
QString getToken(int n, const QString& text, const QString& delimiter);
// Same with a delimiter of any length.
QString getTokenBy(int n, const QString& text, const QString& delimiter);
// n-th field only when a delimiter follows it; otherwise the empty text.
QString getTokenExact(int n, const QString& text, const QString& delimiter);

// n-th line (1-based, lines end in CR LF); empty when there are fewer lines.
QString getLine(const QVariant& text, int n, bool unused = false);
// 1 plus the number of CR characters. Throws vb::Error 6 past 16 bits.
int countLines(const QVariant& text);
// Removes every CR LF pair; a lone CR or LF stays.
QString removeLineBreaks(const QString& text);

// Raises the numeric tail of a code by one, keeping prefix and width
// ("GRN0000009" -> "GRN0000010"). A tail of all nines wraps to all zeros
// and the carry is dropped ("A999" -> "A000"): the voucher code generator
// detects the wrap by comparing the result with the old code. A code that
// does not end in a digit comes back unchanged.
QString incrementCode(const QString& code);

QString replicate(const QString& text, int count);
QString spaces(int count);
// Fixed-width fields of text prints. padL (left-aligned) and padC (centred;
// the odd blank goes to the right) cut a longer text to the width, keeping
// its start. padR (right-aligned, used for amounts) never cuts: a wider
// number pushes the column rather than being shown wrong.
QString padL(const QVariant& value, int width);
QString padR(const QVariant& value, int width);
QString padC(const QVariant& value, int width);
// The condition text " LIKE '<prefix>%' ESCAPE '\'" matching the texts that
// begin with prefix: quotes doubled, and %, _ and the backslash in prefix
// taken as themselves. For prefixes that come from stored or typed text.
QString likePrefixCondition(const QString& prefix);
// Every single quote becomes a backquote.
QString escapeQuotes(const QString& text);
// Length of the value's text without leading and trailing blanks.
int textLength(const QVariant& value);

// Ceiling and truncation toward zero as 32-bit integers; outside that range
// they throw vb::Error 6 "Overflow".
qint32 roundUp(double x);
qint32 truncate(double x);

// The value as text; `defaultValue` (as text) when the value is Null or
// Empty. Otherwise the text vb::cstr gives: whole numbers their plain digits
// ("5"), dates "dd/MM/yyyy" (with " HH:mm:ss" when there is a time of day),
// Booleans "True"/"False".
QString toText(const QVariant& value, const QVariant& defaultValue = QString());
// The value as a number: 0 for Null, empty, blank or a text that does not
// read as one. Group separators (",") in texts are allowed; Booleans give
// -1/0 and dates their serial number.
double toDouble(const QVariant& value);
// The figure a cell or box shows, read as toDouble reads it ("1,250.00" is
// 1250), so a check of a figure and the figure saved agree; nullopt when the
// text is blank, no number or beyond any double.
std::optional<double> figureOf(const QString& text);
inline bool isFigureText(const QString& text) { return figureOf(text).has_value(); }
// Booleans as they are; numbers are True when not zero; texts "True", "Yes",
// "Y" (any case) or a non-zero number are True; everything else False.
bool toBool(const QVariant& value);

// True when the collection holds an item under the key. Works with any
// collection that answers contains(key).
template <class Collection>
bool collectionHasKey(const Collection& collection, const QString& key)
{
    return collection.contains(key);
}

// The same answer, found by reading the item: a missing key is False; any
// other failure (no collection at all) throws vb::Error 1025 carrying the
// cause's description. Collections with item(key) (vb::CollectionOf) are
// read through it; others are asked contains(key).
template <class Collection>
bool hasCollectionItem(const Collection* collection, const QString& key)
{
    if (!collection)
        throw vb::Error(1025, QStringLiteral("Object variable not set"), QStringLiteral("hasCollectionItem"));
    try {
        if constexpr (requires { collection->item(key); }) {
            (void)collection->item(key);
            return true;
        } else {
            return collection->contains(key);
        }
    } catch (const vb::Error& e) {
        if (e.number() == vb::err::InvalidProcedureCall || e.number() == vb::err::SubscriptOutOfRange)
            return false;
        throw vb::Error(1025, e.description(), QStringLiteral("hasCollectionItem"));
    }
}

} // namespace common

namespace common {

// Source of the error fittedText raises; its description is meant for the
// user as it stands.
inline const QString kTextFitSource = QStringLiteral("common.fittedText");

// The text that a column of `size` characters (0: unbounded) stores:
// trailing and then leading blanks are dropped when that makes it fit. A
// longer text raises error 1122 naming the column, its size and the text's
// length, and so does a NUL character, which no column keeps: nothing is
// ever cut without a word.
QString fittedText(const QString& text, int size, const QString& column);

} // namespace common
