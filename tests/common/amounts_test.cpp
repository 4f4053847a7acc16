// Amounts in words on both scales and the formatted amount texts, with the
// read-back of every formatted text to the number it shows.
#include "common/amounts.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"

#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <cmath>

namespace {

// Globals and settings are cleared before and after each test, because settings added by a test
// change the words and would otherwise alter the texts of whichever test runs next.
class AmountsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        common::resetGlobals();
        gSettings.clear();
    }
    void TearDown() override
    {
        gSettings.clear();
        common::resetGlobals();
    }
    void setSetting(const QString& code, const QString& value)
    {
        common::syprop p;
        p.varname = code;
        p.varval = value;
        ASSERT_TRUE(gSettings.add(p));
    }
    // The unit is taken by value because amountInWords can write the resolved name back into it.
    // The scale flag is dropped here, so tests that need it call amountInWords themselves.
    static QString words(double amount, QString unit = QStringLiteral("Paise"), bool useCallerName = false)
    {
        bool indian = false;
        return common::amountInWords(amount, unit, indian, useCallerName);
    }
};

// The blanks in the expected words count: a text that ends in a scale word or in the sub-unit
// closes with a blank, one that ends in a plain number word does not.
struct WordCase {
    double amount;
    const char* expected;
};

TEST_F(AmountsTest, WordsOnTheIndianScale)
{
    // The whole part splits from the right into three digits, then pairs: 1234567 is 12 lakh, 34
    // thousand, 567. The fraction is cut after two digits, not rounded, so 7.999 gives Ninety Nine
    // Paise and 12.349 gives Thirty Four. Zero is a word only for an exact 0: 0.5 has no whole
    // words and starts with the joining "and", while 0.001 has neither a whole part nor paise and
    // gives an empty text.
    const WordCase cases[] = {
        {1234.50, "One Thousand Two Hundred Thirty Four and Fifty Paise "},
        {1234567, "Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven"},
        {1050000000, "One Arab Five Crore "},
        {1000, "One Thousand "},
        {1000.25, "One Thousand  and Twenty Five Paise "},
        {0, " Zero "},
        {-5, "Neg. Five"},
        {0.5, " and Fifty Paise "},
        {0.001, ""},
        {7.999, "Seven and Ninety Nine Paise "},
        {14, "Forteen"},
        {20.05, "Twenty and Five Paise "},
        {99, "Ninety Nine"},
        {100, "One Hundred "},
        {123456789012.0, "Twenty Three Arab Forty Five Crore Sixty Seven Lakh Eighty Nine Thousand Twelve"},
        {99999999999.0, "Ninety Nine Arab Ninety Nine Crore Ninety Nine Lakh Ninety Nine Thousand Nine Hundred Ninety Nine"},
        {12.349, "Twelve and Thirty Four Paise "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words(c.amount).toStdString(), std::string(c.expected)) << c.amount;

    QString unit = QStringLiteral("Paise");
    // Starts as the opposite of the expected answer, so the check passes only if amountInWords
    // sets the flag itself.
    bool indian = false;
    common::amountInWords(1, unit, indian, false);
    EXPECT_TRUE(indian);
}

TEST_F(AmountsTest, WordsOnTheInternationalScale)
{
    setSetting(QStringLiteral("SYCURRCOMM"), QStringLiteral("N"));
    const WordCase cases[] = {
        {100000, "Hundred Thousand "},
        {100, "One Hundred "},
        {1000000, "One Million "},
        {105000, "One Hundred Five Thousand "},
        {115000, "One Hundred Fifteen Thousand "},
        {1234567891.23,
         "One Billion Two Hundred Thirty Four Million Five Hundred Sixty Seven Thousand Eight Hundred Ninety One"
         " and Twenty Three Paise "},
        {999999999999.0,
         "Nine Hundred Ninety Nine Billion Nine Hundred Ninety Nine Million Nine Hundred Ninety Nine Thousand"
         " Nine Hundred Ninety Nine"},
        {1234567, "One Million Two Hundred Thirty Four Thousand Five Hundred Sixty Seven"},
        {-0.75, "Neg.  and Seventy Five Paise "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(words(c.amount).toStdString(), std::string(c.expected)) << c.amount;

    QString unit = QStringLiteral("Paise");
    bool indian = true;
    common::amountInWords(1, unit, indian, false);
    EXPECT_FALSE(indian);
}

TEST_F(AmountsTest, SubUnitName)
{
    QString unit = QStringLiteral("  ");
    bool indian = false;
    // A blank name from the caller is replaced by the fallback "in Decimal", which is also written
    // back to unit.
    EXPECT_EQ(common::amountInWords(1.5, unit, indian, true), QStringLiteral("One and Fifty in Decimal "));
    EXPECT_EQ(unit, QStringLiteral("in Decimal"));

    unit = QStringLiteral(" Cents ");
    EXPECT_EQ(common::amountInWords(1.5, unit, indian, true), QStringLiteral("One and Fifty Cents "));

    // With useCallerName false the setting wins over the name passed in: Paise goes in, the words
    // say Fils and unit holds Fils afterwards.
    setSetting(QStringLiteral("sycurrcent"), QStringLiteral("Fils"));
    unit = QStringLiteral("Paise");
    EXPECT_EQ(common::amountInWords(2.01, unit, indian, false), QStringLiteral("Two and One Fils "));
    EXPECT_EQ(unit, QStringLiteral("Fils"));
    // with the caller's name asked for, the setting does not replace it
    unit = QStringLiteral("Paise");
    EXPECT_EQ(common::amountInWords(2.01, unit, indian, true), QStringLiteral("Two and One Paise "));
    // no fraction: the name is left alone
    unit = QStringLiteral("Paise");
    // The Fils setting is still in force, so an unchanged Paise shows that the name is resolved
    // only when there is a fraction to say.
    common::amountInWords(2, unit, indian, false);
    EXPECT_EQ(unit, QStringLiteral("Paise"));
}

TEST_F(AmountsTest, NumberWordTable)
{
    EXPECT_EQ(common::getNumberWord(common::kNumberWords, "*7"), QStringLiteral("Seven"));
    EXPECT_EQ(common::getNumberWord(common::kNumberWords, "*40"), QStringLiteral("Forty"));
    EXPECT_EQ(common::getNumberWord(common::kNumberWords, "*100"), QStringLiteral("Hundred"));
    EXPECT_EQ(common::getNumberWord(common::kNumberWords, "*1"), QStringLiteral("One"));
}

// The members stand in the order of formatAmount's arguments, except for the seventh argument,
// which has no member and is passed as true in the loop. The amount is a QVariant so that null,
// empty and unreadable texts can be tried beside numbers; they show as 0.00.
struct FormatCase {
    QVariant amount;
    int style;
    bool drCr;
    bool showZero;
    // 0 sets no width. Otherwise the text is right-aligned, shortened if it is too long and
    // replaced by stars if it still cannot fit: at 8, 1234567.5 loses its grouping and paise and
    // becomes 1234568 after one blank, while the nine digits of 123456789 give eight stars. With
    // drCr the mark is given up first: 1,234.50 Dr needs 11, so at 10 only the number stays, and a
    // credit gets its minus sign back.
    int width;
    bool unit;
    // -1 takes the default of two places, or three when unit is set, so 1.5 then shows 1.500. An
    // explicit 0 also drops the grouping, as in 1235, unless keepStyle is set, which gives
    // 12,34,568.
    int decimals;
    bool noGrouping;
    bool keepStyle;
    const char* expected;
};

// The usual call: style 2, no Dr/Cr, zero shown, no width, default decimals.
FormatCase usual(QVariant amount, const char* expected)
{
    return {amount, 2, false, true, 0, false, -1, false, false, expected};
}

TEST_F(AmountsTest, FormatTable)
{
    // Styles 1 and 3 give ungrouped whole numbers; in style 1 a half goes away from zero, so 2.5
    // is 3 and -2.5 is -3. Style 4 takes the amount as months and shows years and months without a
    // sign: 18 is 1.6 plus a blank that matches two-digit months such as 1.11 for 23. There 23.6
    // counts as 24, but 18.5 as 18. 1300 months are 108 years and 4 months; 108.4 fits width 5
    // because the closing blank is not counted, while width 4 gives stars.
    const FormatCase cases[] = {
        usual(1234567.5, "12,34,567.50"),
        usual(123456, "1,23,456.00"),
        usual(999.999, "1,000.00"),
        usual(0.5, "0.50"),
        usual(2.675, "2.68"),
        usual(-1234.5, "-1,234.50"),
        usual(1e9, "1,00,00,00,000.00"),
        usual(12345678901.5, "12,34,56,78,901.50"),
        usual(0, "0.00"),
        usual(0.004, "0.00"),
        usual(-0.001, "-0.00"),
        usual(QVariant(), "0.00"),
        usual(QStringLiteral(""), "0.00"),
        usual(QStringLiteral("abc"), "0.00"),
        usual(QStringLiteral("12,34,567.50"), "12,34,567.50"),
        {-1234.5, 2, true, true, 0, false, -1, false, false, "1,234.50 Cr"},
        {1234.5, 2, true, true, 0, false, -1, false, false, "1,234.50 Dr"},
        {0, 2, true, true, 0, false, -1, false, false, "0.00"},
        {0, 2, false, false, 0, false, -1, false, false, ""},
        {0.001, 2, true, true, 0, false, -1, false, false, "0.00 Dr"},
        // whole numbers
        {1234.5, 1, false, true, 0, false, -1, false, false, "1235"},
        {-1234.5, 1, false, true, 0, false, -1, false, false, "-1235"},
        {2.5, 1, false, true, 0, false, -1, false, false, "3"},
        {-2.5, 1, false, true, 0, false, -1, false, false, "-3"},
        {0, 1, false, true, 0, false, -1, false, false, "0"},
        {0, 1, false, false, 0, false, -1, false, false, ""},
        {-0.3, 1, false, true, 0, false, -1, false, false, "-0"},
        {-0.3, 1, true, true, 0, false, -1, false, false, "0 Cr"},
        {1234.5, 3, false, true, 0, false, -1, false, false, "1235"},
        // decimals
        {1.5, 2, false, true, 0, true, -1, false, false, "1.500"},
        {1234.5, 2, false, true, 0, false, 0, false, false, "1235"},
        {1.2345, 2, false, true, 0, false, 3, false, false, "1.235"},
        {1234567.5, 2, false, true, 0, false, 0, false, true, "12,34,568"},
        {1234567.5, 2, false, true, 0, false, -1, true, false, "1234567.50"},
        // widths
        {1234567.5, 2, false, true, 8, false, -1, false, false, " 1234568"},
        {123456789, 2, false, true, 8, false, -1, false, false, "********"},
        {1234.5, 2, true, true, 12, false, -1, false, false, " 1,234.50 Dr"},
        {1234.5, 2, true, true, 10, false, -1, false, false, "  1,234.50"},
        {-1234.5, 2, true, true, 10, false, -1, false, false, " -1,234.50"},
        {1234.5, 2, false, true, 12, false, -1, false, false, "    1,234.50"},
        {0, 2, false, false, 6, false, -1, false, false, "      "},
        // months
        {18, 4, false, true, 0, false, -1, false, false, "1.6 "},
        {12, 4, false, true, 0, false, -1, false, false, "1.0 "},
        {-18, 4, false, true, 0, false, -1, false, false, "1.6 "},
        {23, 4, false, true, 0, false, -1, false, false, "1.11"},
        {0, 4, false, true, 0, false, -1, false, false, "0.0 "},
        {23.6, 4, false, true, 0, false, -1, false, false, "2.0 "},
        {18.5, 4, false, true, 0, false, -1, false, false, "1.6 "},
        {18, 4, false, true, 6, false, -1, false, false, "  1.6 "},
        {1300, 4, false, true, 5, false, -1, false, false, "108.4 "},
        {1300, 4, false, true, 4, false, -1, false, false, "****"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::formatAmount(c.amount, c.style, c.drCr, c.showZero, c.width, c.unit, true, c.decimals,
                                       c.noGrouping, c.keepStyle)
                      .toStdString(),
                  std::string(c.expected))
            << c.amount.toString().toStdString() << " style " << c.style << " width " << c.width;
}

TEST_F(AmountsTest, FormattedAmountsReadBackToTheSameNumber)
{
    const double amounts[] = {0, 0.5, 2.675, -2.675, 999.999, 1234567.5, -1234567.5, 12345678901.25, -0.004, 100000};
    for (double a : amounts) {
        // The text holds two places only, so the number read back is compared with the rounded
        // amount and not with a: 2.675 shows and reads as 2.68.
        const double shown = vb::roundHalfUp(a, 2);
        bool ok = false;
        EXPECT_DOUBLE_EQ(common::amountFromText(common::formatAmount(a), &ok), shown) << a;
        EXPECT_TRUE(ok);
        // Width 16 brings in padded and shortened texts. 1,00,000.00 Dr gets two blanks in front,
        // while 12,34,56,78,901.25 Dr would need 21 characters, and its shorter text must still
        // read back with the paise.
        const QString drCr = common::formatAmount(a, 2, true, true, 16);
        EXPECT_DOUBLE_EQ(common::amountFromText(drCr, &ok), shown) << drCr.toStdString();
        EXPECT_TRUE(ok);
        // formatting the read-back value again gives the same text
        if (shown != 0)
            EXPECT_EQ(common::formatAmount(common::amountFromText(common::formatAmount(a))), common::formatAmount(a));
    }
    // Stars carry no number: they read as 0, and only ok tells that from a real zero. A blank text
    // is a valid 0. The expected flag changes with each call, so the reader has to write it both
    // times.
    bool ok = true;
    EXPECT_EQ(common::amountFromText(QStringLiteral("********"), &ok), 0.0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(common::amountFromText(QStringLiteral("  "), &ok), 0.0);
    EXPECT_TRUE(ok);
    EXPECT_EQ(common::amountFromText(QStringLiteral("1,234.50 cr")), -1234.5);
}

// The plain texts formatAmount writes are read by a short road; it must give
// the number the general reader gives, and leave every other text to it.
TEST_F(AmountsTest, PlainAmountTextsReadAsTheGeneralReaderReads)
{
    QList<double> values{-0.004, 0.01, 12345678.9, 99999999999.99, 999999999999.99, -1e13 / 7, 2.675};
    quint64 seed = 4242;
    for (int i = 0; i < 20000; ++i) {
        // The fixed seed and unsigned arithmetic, which wraps by definition, give the same values
        // in every run, so a failure can be repeated. The top 40 bits less 2 to the 39 spread the
        // numerator over both signs.
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        // rates times quantities: no whole number of paise, rounded by the text
        values << double(qint64(seed >> 24) - (qint64(1) << 39)) / double(1 + (seed >> 8) % 977) / 7.0;
    }
    for (double v : values) {
        const QString t = common::formatAmount(v);
        QString digits = t;
        const bool negative = digits.startsWith(QLatin1Char('-'));
        digits = digits.mid(negative ? 1 : 0).remove(QLatin1Char(','));
        const double general = QLocale::c().toDouble(digits);
        const double read = common::amountFromText(t);
        EXPECT_EQ(read, negative ? -general : general) << t.toStdString();
        // -0.0 equals 0.0, so the comparison above cannot see a lost sign. An amount written as
        // -0.00 has to read back as negative zero.
        EXPECT_EQ(std::signbit(read), negative) << t.toStdString();
        EXPECT_EQ(read, common::toDouble(t)) << t.toStdString();
    }
    // texts of another shape go the general way
    const std::tuple<const char*, double, bool> odd[] = {
        {".50", 0.5, true},          {"1,234.5", 1234.5, true}, {"12,.00", 0, false},
        {",123.00", 0, false},      {"1.2.34", 0, false},      {"--1.00", 0, false},
        {"1,234.5x", 0, false},      {" 7.25 ", 7.25, true},
        {"12,50.00", 0, false},      {"1,250,500.00", 1250500, true}, {"5.00 Cr", -5, true},    {"123456789012345.00", 123456789012345.0, true}};
    for (const auto& [text, value, good] : odd) {
        // Set to the wrong answer first, so a reader that leaves the flag alone fails. Grouping of
        // either scale is read, but 12,50.00 is refused because only two digits stand between its
        // comma and the point. A refused text gives 0.
        bool ok = !good;
        EXPECT_EQ(common::amountFromText(QString::fromLatin1(text), &ok), value) << text;
        EXPECT_EQ(ok, good) << text;
    }
}

// Whole numbers of paise take a short road to their text; it must give what
// the decimal rounding gives (which a width makes the routine take).
TEST_F(AmountsTest, PaiseTextsMatchTheDecimalRounding)
{
    QList<double> values{0.01, -0.05, 0.5, 2500.5, 99999.99, 100000, -1234567.8, 12345678.9, 99999999999.99,
                         0.1 + 0.2, -0.004, 2.675, 1e11, 0};
    quint64 seed = 12345;
    for (int i = 0; i < 2000; ++i) {
        seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
        const qint64 k = qint64(seed >> 20) % 10000000000000LL - 5000000000000LL;
        // k lies between -5e12 and 5e12 paise. Shifting it right by 0 to 39 places gives amounts
        // of many sizes, down to about ten paise, and the division by 100 makes each one the
        // double nearest to a whole number of paise.
        values << double(k >> (i % 40)) / 100.0;
    }
    for (double v : values) {
        for (bool drCr : {false, true}) {
            const QString slow = common::formatAmount(v, 2, drCr, true, 40).trimmed();
            EXPECT_EQ(common::formatAmount(v, 2, drCr), slow) << v;
        }
        EXPECT_EQ(common::formatAmount(v, 2, false, true, 0, false, true, -1, true),
                  common::formatAmount(v, 2, false, true, 40, false, true, -1, true).trimmed())
            << v;
    }
}

// A shown figure rounds half away from zero on the decimal value the clerk
// sees: 4.725 is a half although its double is a hair below, so it goes up;
// the rounding, the amount texts, the rate text and the patterns agree.
TEST_F(AmountsTest, AShownFigureRoundsAHalfAwayFromZero)
{
    const struct {
        double value;
        int places;
        double rounded;
        const char* text;
        const char* grouped = nullptr;   // with the digit grouping, where it differs
    } cases[] = {
        {4.725, 2, 4.73, "4.73"},
        {3 * 1.575, 2, 4.73, "4.73"},
        {0.625, 2, 0.63, "0.63"},
        {0.5 * 1.25, 2, 0.63, "0.63"},
        {0.125, 2, 0.13, "0.13"},
        {1 * 0.125, 2, 0.13, "0.13"},
        {5 * 1.575, 2, 7.88, "7.88"},
        {2.25, 2, 2.25, "2.25"},
        {15.00, 2, 15, "15.00"},
        {318.263, 2, 318.26, "318.26"},
        {-4.725, 2, -4.73, "-4.73"},
        {-0.125, 2, -0.13, "-0.13"},
        {4.724999, 2, 4.72, "4.72"},
        {1.005, 2, 1.01, "1.01"},
        {1.0049, 2, 1.0, "1.00"},
        {-0.004, 2, 0, "0.00"},
        {120 * 11.6813, 2, 1401.76, "1401.76", "1,401.76"},
        {11.68125, 4, 11.6813, "11.6813"},
        {11.68124, 4, 11.6812, "11.6812"},
        {-11.68125, 4, -11.6813, "-11.6813"},
        {2.5, 0, 3, "3"},
        {0.0005, 3, 0.001, "0.001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.places);
        // The comparison is exact: the rounding has to return the very double that the literal
        // 4.73 stands for, not one beside it.
        EXPECT_EQ(vb::roundHalfUp(c.value, c.places), c.rounded);
        EXPECT_EQ(vb::fixedText(c.value, c.places).toStdString(), c.text);
        if (c.places == 2) {
            const std::string text = std::string(c.text);
            EXPECT_EQ(vb::format(c.value, QStringLiteral("0.00")).toStdString(), text);
            const std::string grouped = c.grouped ? c.grouped : c.text;
            EXPECT_EQ(vb::format(c.value, QStringLiteral("#,##0.00")).toStdString(), grouped);
            // A result of zero is left out because formatAmount keeps the minus of a tiny
            // negative, as -0.00, where the patterns show 0.00.
            if (c.rounded != 0)
                EXPECT_EQ(common::formatAmount(c.value).toStdString(), grouped);
        }
    }
    // The pattern without a leading zero, and with the grouping.
    EXPECT_EQ(vb::format(0.125, QStringLiteral("#########.#0")), ".13");
    EXPECT_EQ(vb::format(1234.565, QStringLiteral("#,##0.00")), "1,234.57");
    EXPECT_EQ(common::formatAmount(123456.785), "1,23,456.79");

    // A rate shows up to four places, as it is worked.
    EXPECT_EQ(common::rateAsShown(11.68125), 11.6813);
    EXPECT_EQ(common::formatRate(11.68125), "11.6813");
    // Trailing zeros are left off, unlike in the amounts, so 1.575 stays at three places. A half
    // in the fifth place goes away from zero on both signs: 0.00005 becomes 0.0001 and -2.00005
    // becomes -2.0001.
    EXPECT_EQ(common::formatRate(1.575), "1.575");
    EXPECT_EQ(common::formatRate(0.00005), "0.0001");
    EXPECT_EQ(common::formatRate(-2.00005), "-2.0001");
}

} // namespace
