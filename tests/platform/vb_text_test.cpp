/*
 * Checks the string helpers: cutting, searching, replacing, splitting, the Windows-1252
 * conversions and Like matching. Positions count from 1 and a search that finds nothing gives 0.
 * Arguments out of range are expected to throw vb::Error, while a start beyond the end of the text
 * is not an error. The tests are independent, sharing just the literal-to-QString helper.
 */
#include "platform/vb/Strings.h"
#include "platform/vb/VbError.h"

#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

// Decodes as UTF-8, which the literals with é, € and curly quotes depend on.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

TEST(VbText, CuttingAndSearching)
{
    EXPECT_EQ(vb::left(s("Hospital"), 4), s("Hosp"));
    EXPECT_EQ(vb::left(s("Hi"), 10), s("Hi"));
    EXPECT_EQ(vb::right(s("Hospital"), 3), s("tal"));
    EXPECT_EQ(vb::mid(s("Hospital"), 3, 2), s("sp"));
    EXPECT_EQ(vb::mid(s("Hospital"), 5), s("ital"));
    // A start past the end yields empty text, whereas a start of 0, below the first position,
    // throws.
    EXPECT_EQ(vb::mid(s("Hospital"), 20), QString());
    EXPECT_THROW(vb::mid(s("abc"), 0), vb::Error);
    EXPECT_THROW(vb::left(s("abc"), -1), vb::Error);

    EXPECT_EQ(vb::instr(s("a,b,c"), s(",")), 2);
    EXPECT_EQ(vb::instr(3, s("a,b,c"), s(",")), 4);
    EXPECT_EQ(vb::instr(s("Paracetamol"), s("CET")), 0);
    // The last argument turns off case sensitivity: "cet" begins at the fifth letter of
    // Paracetamol. The call above, without it, finds nothing.
    EXPECT_EQ(vb::instr(1, s("Paracetamol"), s("CET"), true), 5);
    // An empty search text is found at once, so the start position itself comes back.
    EXPECT_EQ(vb::instr(2, s("abc"), QString()), 2);
    EXPECT_EQ(vb::instr(9, s("abc"), s("a")), 0);
    EXPECT_EQ(vb::instrRev(s("a\\b\\c"), s("\\")), 4);
    // The backward search begins at position 3, so the separator at 4 is out of reach and the one
    // at 2 is found.
    EXPECT_EQ(vb::instrRev(s("a\\b\\c"), s("\\"), 3), 2);

    // Only spaces are stripped. The tab stays, and stops the trimming at the right end.
    EXPECT_EQ(vb::trim(s("  a b \t ")), s("a b \t"));
    EXPECT_EQ(vb::ltrim(s("  x ")), s("x "));
    EXPECT_EQ(vb::rtrim(s("  x ")), s("  x"));
    EXPECT_EQ(vb::ucase(s("abc")), s("ABC"));
    EXPECT_EQ(vb::lcase(s("ABC")), s("abc"));
    EXPECT_EQ(vb::space(3), s("   "));
    EXPECT_EQ(vb::stringOf(4, QChar('-')), s("----"));
    EXPECT_EQ(vb::stringOf(2, s("xyz")), s("xx"));
    EXPECT_EQ(vb::strReverse(s("abc")), s("cba"));
}

TEST(VbText, ReplaceSplitJoin)
{
    EXPECT_EQ(vb::replace(s("a'b'c"), s("'"), s("''")), s("a''b''c"));
    // Text before the start is dropped, not kept: from position 3 only "cabc" remains, which
    // becomes "cxbc".
    EXPECT_EQ(vb::replace(s("abcabc"), s("a"), s("x"), 3), s("cxbc")); // starts at `start`
    EXPECT_EQ(vb::replace(s("aaaa"), s("a"), s("b"), 1, 2), s("bbaa"));
    // A count of -1 sets no limit, which lets the case flag after it be given.
    EXPECT_EQ(vb::replace(s("ABab"), s("a"), s("x"), 1, -1, true), s("xBxb"));
    EXPECT_EQ(vb::replace(s("abc"), QString(), s("x")), s("abc"));

    EXPECT_EQ(vb::split(s("a,b,,c"), s(",")), (QStringList{s("a"), s("b"), QString(), s("c")}));
    // Empty text splits into no parts at all, not into one empty part; an empty separator leaves
    // the text whole.
    EXPECT_EQ(vb::split(QString(), s(",")), QStringList());
    EXPECT_EQ(vb::split(s("a b"), QString()), QStringList{s("a b")});
    // The limit caps the number of parts, and the last one keeps the rest with its separators.
    EXPECT_EQ(vb::split(s("a,b,c"), s(","), 2), (QStringList{s("a"), s("b,c")}));
    EXPECT_EQ(vb::split(s("1AND2and3"), s("and"), -1, true), (QStringList{s("1"), s("2"), s("3")}));
    EXPECT_EQ(vb::join({s("a"), s("b")}, s("|")), s("a|b"));
}

TEST(VbText, Windows1252)
{
    EXPECT_EQ(vb::chr(128), QString(QChar(0x20AC)));
    EXPECT_EQ(vb::asc(QString(QChar(0x20AC))), 128);
    EXPECT_EQ(vb::chr(65), s("A"));
    EXPECT_EQ(vb::asc(s("Apple")), 65);
    EXPECT_EQ(vb::chr(233), s("é"));
    EXPECT_EQ(vb::asc(s("é")), 233);
    EXPECT_EQ(vb::asc(QString(QChar(0x0905))), 63); // outside the code page reads as "?"
    EXPECT_THROW(vb::asc(QString()), vb::Error);
    EXPECT_THROW(vb::chr(256), vb::Error);
    EXPECT_EQ(vb::chrW(0x0905), QString(QChar(0x0905)));
    EXPECT_EQ(vb::ascW(QString(QChar(0x0905))), 0x0905);

    // every byte goes through chr and back through asc
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(vb::asc(vb::chr(b)), b) << b;

    // our table agrees with the system's code page where it assigns a character
    QStringDecoder dec("windows-1252");
    // A Qt build may lack this decoder, so the comparison is made only where it exists. The round
    // trip above does not depend on it.
    if (dec.isValid()) {
        for (int b = 128; b < 160; ++b) {
            // Windows-1252 assigns no character to these five bytes, so decoders may differ on
            // them; the round trip above still covers them.
            if (b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D)
                continue;
            const QByteArray one(1, char(b));
            EXPECT_EQ(QString(dec.decode(one)), vb::chr(b)) << b;
        }
    }
    const QString text = s("Rs € 5 — “ok”");
    EXPECT_EQ(vb::fromWindows1252(vb::toWindows1252(text)), text);
    EXPECT_EQ(vb::toWindows1252(QString(QChar(0x0905))), QByteArray("?"));
}

TEST(VbText, Like)
{
    // Each row holds the expected answer twice, for matching with and without regard to case.
    struct Case {
        const char* text;
        const char* pattern;
        bool sensitive;
        bool insensitive;
    };
    // Brackets around a star make it literal, so "a[*]b" matches "a*b" but not "axb". Empty
    // brackets stand for no character, which is why "a[]b" matches "ab". In "abcabd" the star must
    // give up its first try at "ab" and go on to the later one.
    const Case cases[] = {
        {"aBBBa", "a*a", true, true},
        {"abc", "a?c", true, true},
        {"ac", "a?c", false, false},
        {"a2c", "a#c", true, true},
        {"abc", "a#c", false, false},
        {"F", "[A-Z]", true, true},
        {"f", "[A-Z]", false, true},
        {"a", "[!a-z]", false, false},
        {"1", "[!a-z]", true, true},
        {"a*b", "a[*]b", true, true},
        {"axb", "a[*]b", false, false},
        {"PARA500", "para*", false, true},
        {"", "*", true, true},
        {"", "?", false, false},
        {"abcabd", "*abd", true, true},
        {"abcab", "*abd", false, false},
        {"x.txt", "*.txt", true, true},
        {"ITEM-01", "ITEM-##", true, true},
        {"ab", "a[]b", true, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::like(s(c.text), s(c.pattern)), c.sensitive) << c.text << " Like " << c.pattern;
        EXPECT_EQ(vb::like(s(c.text), s(c.pattern), true), c.insensitive) << c.text << " Like " << c.pattern;
    }
    // A plain EXPECT_THROW would check the type alone; catching the error lets its number be
    // compared too.
    try {
        vb::like(s("a"), s("[a-"));
        ADD_FAILURE() << "no error for an open bracket";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), vb::err::InvalidPatternString);
    }
}

} // namespace
