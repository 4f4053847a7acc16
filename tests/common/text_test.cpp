/*
 * Pins down the results of the shared text, number and collection helpers, mostly as pairs of
 * input and expected output, edge cases included. The tests need no database fixture, and all but
 * the last work only on values they build themselves. The token cases are the only ones that go
 * through a helper, which picks the routine by a name held in the row. The last test writes
 * process-wide globals, so it resets them before and after.
 */
#include "common/globals.h"
#include "common/text.h"

#include "platform/vb/Collection.h"

#include <QDate>
#include <QHash>
#include <gtest/gtest.h>

using namespace common;

namespace {

// One row of the token table. The routine text decides which function runs, n is the field number
// counted from 1, and the rows also try 0 and negative values.
struct TokenCase {
    const char* routine;   // "token", "by", "exact"
    int n;
    const char* text;
    const char* delimiter;
    const char* expected;
};

// Only "token" and "by" are compared; every other name ends at getTokenExact, so the spelling in a
// row decides what is really tested.
QString runToken(const TokenCase& c)
{
    const QString text = QString::fromUtf8(c.text);
    const QString d = QString::fromUtf8(c.delimiter);
    // As a std::string the name is compared by its characters; two const char pointers would be
    // compared by address.
    const std::string r = c.routine;
    if (r == "token")
        return getToken(c.n, text, d);
    if (r == "by")
        return getTokenBy(c.n, text, d);
    return getTokenExact(c.n, text, d);
}

} // namespace

TEST(TextFields, TableOfCases)
{
    // The routines differ most where a field is missing or not closed. For field 5 of "a,b,c",
    // getToken gives the last field, "c". For field 2 of "ab", getTokenBy gives the whole text.
    // getTokenExact wants a delimiter after the field: field 2 of "a,b" is empty, while in "a,b,"
    // it is "b".
    const TokenCase cases[] = {
        {"token", 2, "a,b,c", ",", "b"},
        {"token", 5, "a,b,c", ",", "c"},
        {"token", 0, "a,b,c", ",", "c"},
        {"token", -1, "a,b,c", ",", "c"},
        {"token", 2, "a,,b", ",", ""},
        {"token", 3, "a,b,", ",", ""},
        {"token", 1, "abc", ",", "abc"},
        {"token", 1, "", ",", ""},
        {"token", 1, "x||SQL||", "||", "x||SQL||"},   // a two-character delimiter never matches
        {"token", 3, "x||SQL||", "||", "x||SQL||"},
        {"token", 2, "a`b`c", "`", "b"},
        {"by", 2, "x||ORACLE||", "||", "ORACLE"},
        {"by", 1, "x||ORACLE||", "||", "x"},
        {"by", 3, "x||ORACLE||user||", "||", "user"},
        {"by", 1, "ab", "||", "ab"},
        {"by", 2, "ab", "||", "ab"},
        {"by", 2, "a||b\r\n", "||", "b\r\n"},          // no second delimiter: the rest, line end included
        {"by", 2, "a|||b", "||", "|b"},
        {"by", 2, "ab|", "||", "ab|"},                  // a partial delimiter at the end never matches
        {"exact", 2, "a,b", ",", ""},
        {"exact", 2, "a,b,", ",", "b"},
        {"exact", 1, "abc", ",", ""},
        {"exact", 1, "one\r\ntwo\r\n", "\r\n", "one"},
        {"exact", 0, "a,b,", ",", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(runToken(c), QString::fromUtf8(c.expected))
            << c.routine << " n=" << c.n << " text=" << c.text << " delim=" << c.delimiter;
}

TEST(TextLines, GetLineCountLinesRemoveLineBreaks)
{
    const QString two = QStringLiteral("one\r\ntwo");
    EXPECT_EQ(getLine(two, 1), QStringLiteral("one"));
    EXPECT_EQ(getLine(two, 2), QStringLiteral("two"));
    // A line past the end gives an empty text and no error, so a caller cannot tell it from an
    // empty line.
    EXPECT_EQ(getLine(two, 3), QString());
    EXPECT_EQ(getLine(QString(), 1), QString());
    EXPECT_EQ(getLine(QVariant(), 1), QString());
    EXPECT_EQ(getLine(QStringLiteral("a\r\n"), 2), QString());   // trailing break adds an empty last line
    EXPECT_EQ(getLine(QStringLiteral("a\r\n"), 3), QString());

    // The count is one more than the line breaks, so empty and Null texts still count as one line.
    EXPECT_EQ(countLines(QString()), 1);
    EXPECT_EQ(countLines(QStringLiteral("a\r\nb")), 2);
    EXPECT_EQ(countLines(QStringLiteral("a\r\n")), 2);
    EXPECT_EQ(countLines(QVariant()), 1);
    // This text has 40000 carriage returns and no line feed. It must raise an error instead of
    // giving a count; 40000 is more than a signed 16-bit integer holds (32767).
    EXPECT_THROW(countLines(QString(40000, QLatin1Char('\r'))), vb::Error);

    // Only the pair of carriage return and line feed is removed; either character standing alone
    // stays in the text.
    EXPECT_EQ(removeLineBreaks(QStringLiteral("a\r\nb\rc\nd\r\n")), QStringLiteral("ab\rc\nd"));
}

TEST(TextCodes, IncrementCode)
{
    // Only the digits at the end count up, and anything else stops the carry: "V1.9" becomes
    // "V1.0" because the point ends the tail. A tail of nines wraps to zeros, and a code without
    // digits at its end comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        {"GRN0000009", "GRN0000010"}, {"XX9999999", "XX0000000"}, {"", ""},          {"B00001", "B00002"},
        {"S0000001", "S0000002"},     {"A0009", "A0010"},         {"A0099", "A0100"}, {"A999", "A000"},
        {"9", "0"},                   {"000", "001"},             {"AB-12", "AB-13"}, {"ABC", "ABC"},
        {"IS000001", "IS000002"},     {"TG00000001", "TG00000002"}, {"V1.9", "V1.0"}, {"A1B", "A1B"},
        {"X12345678901234567899", "X12345678901234567900"},   // long tails are carried digit by digit
    };
    for (const auto& [in, out] : cases) {
        const QString r = incrementCode(QString::fromLatin1(in));
        EXPECT_EQ(r, QString::fromLatin1(out)) << in;
        // The width must survive the wrap as well: "A999" becomes "A000", still four characters.
        // strlen fits here because the inputs are plain ASCII, one byte to a character.
        EXPECT_EQ(r.size(), qsizetype(strlen(in))) << in;
    }
}

TEST(TextFilling, ReplicateSpacesPadsQuotesLength)
{
    EXPECT_EQ(replicate(QStringLiteral("*"), 0), QString());
    EXPECT_EQ(replicate(QStringLiteral("*"), -3), QString());
    EXPECT_EQ(replicate(QStringLiteral("ab"), 3), QStringLiteral("ababab"));
    EXPECT_EQ(spaces(3), QStringLiteral("   "));
    EXPECT_EQ(spaces(-1), QString());

    // The letter names the side the text stands on, not the side that is filled: padL puts the
    // blanks on the right, padR on the left.
    EXPECT_EQ(padL(QStringLiteral("ab"), 5), QStringLiteral("ab   "));
    EXPECT_EQ(padR(QStringLiteral("ab"), 5), QStringLiteral("   ab"));
    // Three blanks are left over, and the odd one goes to the right: one before the text, two
    // after it.
    EXPECT_EQ(padC(QStringLiteral("ab"), 5), QStringLiteral(" ab  "));
    EXPECT_EQ(padC(QStringLiteral("ab"), 6), QStringLiteral("  ab  "));
    EXPECT_EQ(padR(5, 4), QStringLiteral("   5"));
    EXPECT_EQ(padR(QVariant(), 3), QStringLiteral("   "));
    // Too long: text columns are cut, amounts are never cut.
    EXPECT_EQ(padL(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    EXPECT_EQ(padC(QStringLiteral("abcdef"), 3), QStringLiteral("abc"));
    // Width 5 gives back all eight characters, so a column can become wider than asked. Cut to
    // five, the amount would read as a different figure.
    EXPECT_EQ(padR(QStringLiteral("12345.50"), 5), QStringLiteral("12345.50"));

    EXPECT_EQ(escapeQuotes(QStringLiteral("D'Souza's")), QStringLiteral("D`Souza`s"));
    EXPECT_EQ(escapeQuotes(QStringLiteral("plain")), QStringLiteral("plain"));

    EXPECT_EQ(textLength(QVariant()), 0);
    // Blanks at both ends are not counted: five characters, length 2.
    EXPECT_EQ(textLength(QStringLiteral("  ab ")), 2);
    EXPECT_EQ(textLength(QVariant(QMetaType(QMetaType::QString))), 0);
}

TEST(TextNumbers, RoundUpAndTruncate)
{
    // The result is the next whole number towards positive infinity: 2.1 gives 3, while -2.6 gives
    // -2, where rounding to the nearest would give -3.
    const std::pair<double, int> up[] = {{2.1, 3}, {2.5, 3}, {2.6, 3}, {3.0, 3}, {-2.4, -2}, {-2.6, -2},
                                         {-2.5, -2}, {0.5, 1}, {1.5, 2}, {-0.5, 0}, {0.0, 0}};
    for (const auto& [x, r] : up)
        EXPECT_EQ(roundUp(x), r) << x;
    EXPECT_EQ(truncate(-2.7), -2);
    EXPECT_EQ(truncate(2.7), 2);
    // The fraction is dropped before the range matters, so this value still fits the largest
    // 32-bit integer.
    EXPECT_EQ(truncate(2147483647.9), 2147483647);

    for (double bad : {2147483648.5, -2147483649.0, 1e300}) {
        try {
            roundUp(bad);
            ADD_FAILURE() << "no overflow for " << bad;
        } catch (const vb::Error& e) {
            // The error number is part of the contract, which is why the error is caught here and
            // not just expected.
            EXPECT_EQ(e.number(), 6);
        }
    }
    EXPECT_THROW(truncate(3e9), vb::Error);
    EXPECT_THROW(truncate(-3e9), vb::Error);
}

TEST(TextConversions, ToTextToDoubleToBool)
{
    const QVariant null = QVariant(QMetaType(QMetaType::QString));   // as the database hands a Null back
    EXPECT_EQ(toText(null, QStringLiteral("dflt")), QStringLiteral("dflt"));
    EXPECT_EQ(toText(QVariant(), QString()), QString());
    EXPECT_EQ(toText(5, QString()), QStringLiteral("5"));
    EXPECT_EQ(toText(5.0, QString()), QStringLiteral("5"));
    EXPECT_EQ(toText(2.5, QString()), QStringLiteral("2.5"));
    EXPECT_EQ(toText(QStringLiteral(" x "), QString()), QStringLiteral(" x "));
    // The fallback may be a number too; it comes back as its text.
    EXPECT_EQ(toText(null, 0), QStringLiteral("0"));

    EXPECT_EQ(toDouble(null), 0.0);
    EXPECT_EQ(toDouble(QVariant()), 0.0);
    EXPECT_EQ(toDouble(QString()), 0.0);
    EXPECT_EQ(toDouble(QStringLiteral("   ")), 0.0);
    EXPECT_EQ(toDouble(QStringLiteral("abc")), 0.0);
    // The whole text must be a number; leading digits alone do not count. Unreadable text gives 0
    // without an error, so the result alone cannot tell it from a real zero.
    EXPECT_EQ(toDouble(QStringLiteral("12abc")), 0.0);
    EXPECT_EQ(toDouble(QStringLiteral(" 12.5 ")), 12.5);
    EXPECT_EQ(toDouble(QStringLiteral("12,34,567.50")), 1234567.5);
    EXPECT_EQ(toDouble(QStringLiteral("-3")), -3.0);
    // A comma out of place is no figure; the program's own texts of a large
    // or small number still read, a typed exponent does not.
    EXPECT_EQ(toDouble(QStringLiteral("12,50")), 0.0);
    EXPECT_EQ(toDouble(QStringLiteral("1e+06")), 1e6);
    EXPECT_EQ(toDouble(QStringLiteral("1E-05")), 1e-5);
    EXPECT_EQ(toDouble(QStringLiteral("1e3")), 0.0);
    EXPECT_EQ(toDouble(7), 7.0);

    EXPECT_TRUE(toBool(true));
    EXPECT_FALSE(toBool(false));
    EXPECT_FALSE(toBool(null));
    EXPECT_TRUE(toBool(-1));
    EXPECT_FALSE(toBool(0));
    EXPECT_TRUE(toBool(QStringLiteral("True")));
    EXPECT_FALSE(toBool(QStringLiteral("nonsense")));
}

// A figure's check and its reading agree: what a cell shows with its group
// separators is the number toDouble reads from it; no number is nullopt.
TEST(TextConversions, FigureOfReadsWhatToDoubleReads)
{
    for (const char* text : {"1,250.00", "2,500.75", "1000", " 12.5 ", "-3", "0", ".5", "12,34,567.50", "7\n"}) {
        SCOPED_TRACE(text);
        const auto v = figureOf(QString::fromLatin1(text));
        // An assertion, not an expectation: it leaves the test before an empty optional is
        // dereferenced below.
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ(*v, toDouble(QString::fromLatin1(text)));
        EXPECT_TRUE(isFigureText(QString::fromLatin1(text)));
    }
    for (const char* text : {"", "   ", "abc", "12abc", "1.2.3", "5-", "-", ".", "1e3", "1e400", "12,50"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(figureOf(QString::fromLatin1(text)).has_value());
    }
    // The loop above only compares the two functions with each other; this fixes the actual value.
    EXPECT_EQ(*figureOf(QStringLiteral("1,250.00")), 1250.0);
}

TEST(TextCollections, BothKeyTestsAgree)
{
    QHash<QString, int> items{{QStringLiteral("A"), 1}, {QStringLiteral("b"), 2}};
    for (const QString& key : {QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c"), QString()})
        EXPECT_EQ(collectionHasKey(items, key), hasCollectionItem(&items, key)) << key.toStdString();
    // Agreement alone would also hold if both functions gave one constant answer, so one present
    // and one absent key are checked outright.
    EXPECT_TRUE(hasCollectionItem(&items, QStringLiteral("A")));
    EXPECT_FALSE(hasCollectionItem(&items, QStringLiteral("c")));

    vb::CollectionOf<int> coll;
    coll.add(1, QStringLiteral("Key"));
    coll.add(2);
    for (const QString& key : {QStringLiteral("Key"), QStringLiteral("KEY"), QStringLiteral("other"), QString()})
        EXPECT_EQ(collectionHasKey(coll, key), hasCollectionItem(&coll, key)) << key.toStdString();
    // Keys of this collection ignore case, unlike those of the QHash above.
    EXPECT_TRUE(hasCollectionItem(&coll, QStringLiteral("key")));

    // The typed pointer says which kind of collection is absent; the call must raise an error, not
    // answer false.
    const QHash<QString, int>* none = nullptr;
    try {
        hasCollectionItem(none, QStringLiteral("A"));
        ADD_FAILURE() << "no error for an absent collection";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 1025);
    }
}

TEST(StartGlobals, InitGlobalsAndPrinterCodes)
{
    // Clears what an earlier test in the same process may have left, so the values below come from
    // initGlobals.
    common::resetGlobals();
    commonvars::initGlobals();
    EXPECT_EQ(gAmountStyle, 0);
    EXPECT_EQ(gBillNoLength, 10);
    EXPECT_EQ(gBoldOn, QStringLiteral("\x1bG"));
    EXPECT_EQ(gBoldOff, QStringLiteral("\x1bH"));
    EXPECT_TRUE(gErrorLogFile.endsWith(QStringLiteral("/Error.txt")));

    common::initPrinterCodes();
    auto bytes = [](const QString& s) { return s.toLatin1(); };
    EXPECT_EQ(bytes(gPrnSB), QByteArray("\x1bG"));
    EXPECT_EQ(bytes(gPrnEB), QByteArray("\x1bH"));
    // The literal is split because E is a hex digit and would otherwise be read as part of the
    // escape.
    EXPECT_EQ(bytes(gPrnEXSB), QByteArray("\x1b" "E"));
    EXPECT_EQ(bytes(gPrnEXEB), QByteArray("\x1b" "F"));
    EXPECT_EQ(bytes(gPrnCompress), QByteArray("\x0f"));
    EXPECT_EQ(bytes(gPrnEnlarge), QByteArray("\x0e"));
    EXPECT_EQ(bytes(gPrnNormal), QByteArray("\x12"));
    EXPECT_EQ(bytes(gPrnCancelEnlarge), QByteArray("\x14"));
    EXPECT_EQ(bytes(gPrnDC4), QByteArray("\x14"));
    EXPECT_EQ(bytes(gPrnCPI96), QByteArray("\x1bM"));
    EXPECT_EQ(bytes(gPrnULStart), QByteArray("\x1b-1"));
    EXPECT_EQ(bytes(gPrnULEnd), QByteArray("\x1b-0"));
    EXPECT_EQ(bytes(gPrnBigOn), QByteArray("\x1bG\x1b" "E\x1bw\x01\x0e", 8));
    // The explicit length is needed for the zero byte inside: without it the array would end after
    // five bytes.
    EXPECT_EQ(bytes(gPrnBigOff), QByteArray("\x14\x1b" "F\x1bw\x00\x1bH", 8));
    EXPECT_EQ(bytes(gPrnBigBoldOn), QByteArray("\x1b" "E") + bytes(gPrnBigOn));
    EXPECT_EQ(bytes(gPrnBigBoldOff), bytes(gPrnBigOff) + QByteArray("\x1b" "F"));
    common::resetGlobals();
}
