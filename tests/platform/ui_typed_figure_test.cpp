// The one reader of a typed figure and the refusal a figure box gives.
#include "platform/ui/FigureBox.h"
#include "KeySequences.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace {

struct Typed {
    const char* text;
    std::optional<double> figure;
};

TEST(TypedFigure, OneGrammar)
{
    const Typed rows[] = {
        {"7", 7},
        {"7\n", 7},
        {" \t7\r\n", 7},
        {"-5", -5},
        {"+5", 5},
        {".5", 0.5},
        {"5.", 5},
        {"2500.75", 2500.75},
        {"0012", 12},
        // Grouped as figures are shown: in threes or in lakhs, one grouping.
        {"1,250", 1250},
        {"1,250.50", 1250.5},
        {"-1,250", -1250},
        {"1,250,500", 1250500},
        {"1,250,500.50", 1250500.5},
        {"1,25,000", 125000},
        {"12,50,500", 1250500},
        {"12,50,500.00", 1250500},
        {"12,50", std::nullopt},
        {"1,5", std::nullopt},
        {"1,2,5", std::nullopt},
        {"1,0", std::nullopt},
        {"1,,250", std::nullopt},
        {",250", std::nullopt},
        {"1,00,000,000", std::nullopt},
        {"1,250.5,0", std::nullopt},
        // A point typed as a comma on a figure below one is no grouping.
        {"0,500", std::nullopt},
        {"0,250", std::nullopt},
        {"0,010", std::nullopt},
        {"-0,500", std::nullopt},
        {"00,500", std::nullopt},
        {"01,250", std::nullopt},
        {"0,25,000", std::nullopt},
        {"0.500", 0.5},
        {"-0.500", -0.5},
        // No exponent, no word for a number, no sign after the digits.
        {"1e1", std::nullopt},
        {"1e3", std::nullopt},
        {"5e-1", std::nullopt},
        {"1E1", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"5-", std::nullopt},
        {"1.2.3", std::nullopt},
        {"- 5", std::nullopt},
        {"1 250", std::nullopt},
        {"&H10", std::nullopt},
        {"", std::nullopt},
        {" ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"\u0667", std::nullopt},
        {"5 Dr", std::nullopt},
    };
    for (const Typed& r : rows) {
        SCOPED_TRACE(r.text);
        const auto got = ui::typedFigure(QString::fromUtf8(r.text));
        ASSERT_EQ(got.has_value(), r.figure.has_value()) << (got ? *got : 0.0);
        if (got)
            EXPECT_DOUBLE_EQ(*got, *r.figure);
        EXPECT_EQ(ui::readsAsFigure(QString::fromUtf8(r.text)), r.figure.has_value());
    }
    EXPECT_FALSE(ui::typedFigure(QString(400, QLatin1Char('9'))).has_value());
}

TEST(TypedFigure, Refusals)
{
    struct Row {
        const char* text;
        int decimals;
        bool negative;
        const char* refusal;
    };
    const Row rows[] = {
        {"5-", 2, true, "'5-' is not a number"},
        {"1e3", 2, true, "'1e3' is not a number"},
        {"12,50", 2, true, "'12,50' is not a number"},
        {" 7\n", 0, false, ""},
        {"1,250.50", 2, false, ""},
        {"2.50", 1, true, ""},
        {"2.55", 1, true, "Only one decimal place can be entered here"},
        {"2.5", 0, true, "Only a whole number can be entered here"},
        {"2.125", 2, true, "Only 2 decimal places can be entered here"},
        {"-5", 2, false, "A figure below zero cannot be entered here"},
        {"-0.5", 2, false, "A figure below zero cannot be entered here"},
        {"-0", 2, false, ""},
        {"-5", 2, true, ""},
        // Nothing typed, or no digit: the box keeps its figure.
        {"", 2, false, ""},
        {"-", 2, false, ""},
        {"\u0667", 2, true, "'\u0667' is not a number: figures are typed in the digits 0 to 9"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ui::figureRefusal(QString::fromUtf8(r.text), r.decimals, r.negative).toStdString(), r.refusal);
    }
    // A digit of another script opens the box, to be refused there.
    EXPECT_TRUE(ui::keyStartsFigure(0x0667));
    EXPECT_FALSE(ui::keyStartsFigure('e'));
    // A comma is a figure's key: typed first, it is read with what follows.
    EXPECT_TRUE(ui::keyStartsFigure(','));
}

TEST(TypedFigure, RangesRefuseWhatLiesOutside)
{
    struct Row {
        const char* text;
        ui::FigureRange range;
        const char* refusal;
    };
    const Row rows[] = {
        {"150", ui::kPerCent, "Only a figure from 0 to 100 can be entered here"},
        {"100", ui::kPerCent, ""},
        {"0", ui::kPerCent, ""},
        {"-5", ui::kPerCent, "A figure below zero cannot be entered here"},
        {"-5", ui::kNotBelowZero, "A figure below zero cannot be entered here"},
        {"1,25,000", ui::kNotBelowZero, ""},
        {",500", ui::kNotBelowZero, "',500' is not a number"},
        {"1.575", ui::withDecimals(ui::kNotBelowZero, 2), "Only 2 decimal places can be entered here"},
        {"1.50", ui::withDecimals(ui::kNotBelowZero, 1), ""},
        {"6", ui::withDecimals(ui::kNotBelowZero, 0), ""},
        {"-", ui::kPerCent, ""},   // no figure: the cell keeps its own
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(ui::figureRefusal(QString::fromLatin1(r.text), r.range).toStdString(), r.refusal);
    }
    // The save's side of the same rule reads the figure itself.
    EXPECT_EQ(ui::rangeRefusal(-5, ui::kPerCent).toStdString(), "A figure below zero cannot be entered here");
    EXPECT_TRUE(ui::rangeRefusal(12.5, ui::kPerCent).isEmpty());
    EXPECT_FALSE(ui::rangeRefusal(std::nan(""), ui::kNotBelowZero).isEmpty());
}

// The key-sequence harness reads what a clerk typed by a reader of its own:
// it agrees with the program's on every text both take or refuse, so a
// fault of either shows as a disagreement.
TEST(TypedFigure, TheHarnessReaderAgreesWithTheProgramsOwn)
{
    const char* const texts[] = {"0,500", "1e1", "12,50", "-5", "3", "2.5", "1,250", ",500", ",5", "150", "1.575",
                                 "00,500", "01,250", "0,25,000", "0.500", "1,25,000", "12,50,500.00", "+5", ".5",
                                 "5-", "1.2.3", "1,5", "-", "", "1,250,500.50"};
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        const std::optional<double> program = ui::typedFigure(QString::fromLatin1(t));
        const std::optional<double> harness = vqtest::meantFigure(QString::fromLatin1(t));
        ASSERT_EQ(program.has_value(), harness.has_value());
        if (program)
            EXPECT_NEAR(*program, *harness, 1e-9);
    }
    // Within a rule: past its range or its decimals a text means nothing.
    EXPECT_FALSE(vqtest::meantFigure("150", vqtest::kSeqPerCent));
    EXPECT_FALSE(vqtest::meantFigure("-5", vqtest::kSeqNotBelowZero));
    EXPECT_FALSE(vqtest::meantFigure("1.575", vqtest::SequenceRule{0, 1e300, 2}));
    EXPECT_EQ(vqtest::meantFigure("1.50", vqtest::SequenceRule{0, 1e300, 1}), 1.5);
}

} // namespace
