// The SQL texts of the kinds we do not run (ACCESS, SQL, ORACLE), compared
// as text, and the kind-independent rules of the builders.
#include "common/dialect.h"
#include "common/globals.h"

#include <gtest/gtest.h>

namespace {

// The builders read the kind from the global gDbType when they are called, so a test picks a
// dialect by writing that global. TearDown puts the globals back even when an assertion fails, so
// no kind leaks into the next test.
class DialectText : public ::testing::Test {
protected:
    void TearDown() override { common::resetGlobals(); }
    void use(const char* kind) { gDbType = QString::fromLatin1(kind); }
};

// The builder is held as a callable, not as a finished text: a QString in the table would be built
// while the table is filled, before runCases has set the row's kind.
struct TextCase {
    const char* kind;
    std::function<QString()> build;
    // Compared character by character, so leading, trailing and doubled blanks in the builders'
    // output are part of what is pinned.
    const char* expected;
};

void runCases(const std::vector<TextCase>& cases)
{
    for (const auto& c : cases) {
        // Must come before c.build(), which reads the kind.
        gDbType = QString::fromLatin1(c.kind);
        // All rows fail on this same line, so the kind is added to the message to tell them apart.
        EXPECT_EQ(c.build().toStdString(), std::string(c.expected)) << "kind " << c.kind;
    }
    // Assertions that follow in the same test start from the reset globals, not from the kind of
    // the last row.
    common::resetGlobals();
}

// The last argument of sqlFormatDate picks between a form without alias (true) and a display form
// with one (false). For ACCESS, sqlFormatNumber turns the decimals into a mask: 1 gives 0.#, 2
// gives 0.#0, 3 gives 0.##0, and -1 counts as 0. SQL puts width and decimals into decimal(18,2),
// while ORACLE uses neither. A blank alias drops the "as" part of a number.
TEST_F(DialectText, ColumnExpressionsPerKind)
{
    using namespace common;
    const QString x = QStringLiteral("max(expdt)");
    const QString a = QStringLiteral("maxExpdate");
    // The lambdas capture x and a by reference, which holds because runCases calls them before it
    // returns.
    runCases({
        {"ACCESS", [&] { return sqlFormatDate(x, a, true); }, " format(max(expdt),'yyyy/MM/dd') "},
        {"ACCESS", [&] { return sqlFormatDate(x, a, false); }, " format(max(expdt),'dd/MMM/yyyy') as maxExpdate"},
        {"SQL", [&] { return sqlFormatDate(x, a, true); }, " convert( varchar(11),max(expdt),102) "},
        {"SQL", [&] { return sqlFormatDate(x, a, false); }, " convert( varchar(11),max(expdt),106) as maxExpdate"},
        {"ORACLE", [&] { return sqlFormatDate(x, a, true); }, " to_char(max(expdt),'YYYY-MM-DD') "},
        {"ORACLE", [&] { return sqlFormatDate(x, a, false); }, " to_char(max(expdt),'DD-MON-YYYY') as maxExpdate"},
        // display form keeps " as " even with an empty alias
        {"SQL", [&] { return sqlFormatDate(x, QString(), false); }, " convert( varchar(11),max(expdt),106) as "},

        {"ACCESS", [] { return sqlToText("qty", 10, true); }, " cstr( qty)"},
        {"SQL", [] { return sqlToText("qty", 10, false); }, " cast( qty as varchar(10))"},
        {"SQL", [] { return sqlToText("qty", 10, true); }, "  rtrim ( cast( qty as varchar(10))) "},
        {"ORACLE", [] { return sqlToText("qty", 10, true); }, " cast( qty as varchar(10))"},

        {"ACCESS", [] { return sqlToDouble("qty"); }, " cdbl( qty)"},
        {"SQL", [] { return sqlToDouble("qty"); }, " cast( qty as float)"},
        {"ORACLE", [] { return sqlToDouble("qty"); }, " cast( qty as float)"},

        {"ACCESS", [] { return sqlFormatNumber("amt", 0, "a", 18); }, " format(amt,'##################0') as a"},
        {"ACCESS", [] { return sqlFormatNumber("amt", 1, "a", 18); }, " format(amt,'##################0.#') as a"},
        {"ACCESS", [] { return sqlFormatNumber("amt", 2, "", 18); }, " format(amt,'##################0.#0')"},
        {"ACCESS", [] { return sqlFormatNumber("amt", 3, "a", 18); }, " format(amt,'##################0.##0') as a"},
        {"ACCESS", [] { return sqlFormatNumber("amt", -1, "a", 18); }, " format(amt,'##################0') as a"},
        {"SQL", [] { return sqlFormatNumber("amt", 2, "a", 18); }, " cast( amt as decimal(18,2)) as a"},
        {"SQL", [] { return sqlFormatNumber("amt", 2, "  ", 18); }, " cast( amt as decimal(18,2)) "},
        {"ORACLE", [] { return sqlFormatNumber("amt", 2, "a", 18); }, "amt as a"},
        {"ORACLE", [] { return sqlFormatNumber("amt", 2, "   ", 18); }, "amt"},
    });
}

// Two groups of builders behave differently for a kind they do not know: the column expressions
// give an empty text, while alias, concatenation, in-list and date literal fall back to a default
// form.
TEST_F(DialectText, OtherKindGivesEmptyExpressions)
{
    using namespace common;
    // An unknown name and an empty kind must take the same path.
    for (const char* kind : {"MYSQL", ""}) {
        use(kind);
        // A null and an empty QString compare equal, so these lines accept either.
        EXPECT_EQ(sqlFormatDate("d", "a", false), QString());
        EXPECT_EQ(sqlFormatDate("d", "a", true), QString());
        EXPECT_EQ(sqlToText("d", 5, true), QString());
        EXPECT_EQ(sqlToDouble("d"), QString());
        EXPECT_EQ(sqlFormatNumber("d", 2, "a", 18), QString());
        EXPECT_EQ(sqlIsNull("e", "0"), QString());
        EXPECT_EQ(sqlTrimmedLength("e"), QString());
        EXPECT_EQ(sqlAs(), QStringLiteral("  as "));
        EXPECT_EQ(sqlConcatOperator(), QStringLiteral(" + "));
        // The field name is dropped here: the result is the bare list in parentheses, with no "f
        // in", although the field flag is set and wrapping is off.
        EXPECT_EQ(buildInCondition(QStringList{"a"}, true, true, QStringLiteral("f"), false), QStringLiteral("('a')"));
        EXPECT_EQ(sqlDateTime(QDateTime(QDate(2014, 3, 5), QTime(9, 7, 30))), QStringLiteral("'05/Mar/2014 9:07:30'"));
    }
}

// Where the dialects part: ACCESS encloses dates in # and needs an explicit Null for a blank else
// branch, while CASE simply leaves ELSE out. In sqlConcat each operand is guarded against null,
// and the separator is itself an SQL expression, so it arrives already quoted as '-'; an empty one
// leaves a single operator between the operands.
TEST_F(DialectText, BuildersPerKind)
{
    using namespace common;
    // The single-digit hour shows which kinds pad it (9:07 against 09:07), and the 30 seconds show
    // that sqlDate cuts to the minute where sqlDateTime keeps them.
    const QDateTime t(QDate(2014, 3, 5), QTime(9, 7, 30));
    // A kind passed to sqlDate wins over gDbType, as the row with SQL set and ACCESS passed shows.
    // An invalid date becomes NULL without quotes.
    runCases({
        {"ACCESS", [&] { return sqlDate(t); }, "#05/Mar/2014 9:07#"},
        {"ACCESS", [&] { return sqlDateTime(t); }, "#05/Mar/2014 9:07:30#"},
        {"SQL", [&] { return sqlDate(t); }, "'05/Mar/2014 9:07'"},
        {"SQL", [&] { return sqlDateTime(t); }, "'05/Mar/2014 9:07:30'"},
        {"ORACLE", [&] { return sqlDateTime(t); }, "'05/Mar/2014 9:07:30'"},
        {"SQL", [&] { return sqlDate(t, "ACCESS"); }, "#05/Mar/2014 9:07#"},
        {"SQLITE", [&] { return sqlDate(t); }, "'2014-03-05 09:07:00'"},
        {"PGSQL", [&] { return sqlDateTime(t); }, "'2014-03-05 09:07:30'"},
        {"SQL", [&] { return sqlDate(QDateTime()); }, "NULL"},

        {"ACCESS", [] { return sqlIif("a=1", "'x'", "'y'"); }, " iif(a=1,'x','y' ) "},
        {"ACCESS", [] { return sqlIif("a=1", "'x'", " "); }, " iif(a=1,'x',Null ) "},
        {"SQL", [] { return sqlIif("a=1", "'x'", "'y'"); }, " CASE WHEN a=1 THEN 'x' ELSE 'y' END "},
        {"SQL", [] { return sqlIif("a=1", "'x'", ""); }, " CASE WHEN a=1 THEN 'x' END "},
        {"ORACLE", [] { return sqlIif("a=1", "'x'", "'y'"); }, " CASE WHEN a=1 THEN 'x' ELSE 'y' END "},

        {"ACCESS", [] { return sqlIsNull("e", "0"); }, " iif( isnull(e) ,0,e ) "},
        {"SQL", [] { return sqlIsNull("e", "0"); }, " isnull( e,0) "},
        {"ORACLE", [] { return sqlIsNull("e", "0"); }, " NVL( e,0) "},

        {"ACCESS", [] { return sqlTrimmedLength("e"); }, " iif( isnull(e) ,0, len(rtrim(e)) ) "},
        {"SQL", [] { return sqlTrimmedLength("e"); }, " len(rtrim(isnull(e,''))) "},
        {"ORACLE", [] { return sqlTrimmedLength("e"); }, " NVL(length(Trim(NVL(e,''))),0) "},

        {"ACCESS", [] { return sqlAs(); }, "  as "},
        {"SQL", [] { return sqlAs(); }, "  as "},
        {"ORACLE", [] { return sqlAs(); }, "  "},
        {"ORACLE", [] { return sqlRtrim("e"); }, "  rtrim (e) "},
        {"ACCESS", [] { return sqlConcatOperator(); }, " + "},
        {"ORACLE", [] { return sqlConcatOperator(); }, " || "},

        {"SQL", [] { return sqlConcat("a", "b", false, "'-'"); }, " isnull( a,'')  + '-' +  isnull( b,'') "},
        {"SQL", [] { return sqlConcat("a", "b", false, ""); }, " isnull( a,'')  +  isnull( b,'') "},
        {"SQL", [] { return sqlConcat("a", "b", true); }, "  rtrim ( isnull( a,'') )  +   rtrim ( isnull( b,'') ) "},
        {"ORACLE", [] { return sqlConcat("a", "b", false, "' '", " ", "d"); },
         " NVL( a,'')  || ' ' ||  NVL( b,'')  || ' ' ||  NVL( d,'') "},
    });
}

// The second argument decides what an empty list gives, the third asks for the "field in" form,
// the fourth names the field and the fifth sets the outer parentheses.
TEST_F(DialectText, InListEscapesAndWraps)
{
    using namespace common;
    use("SQL");
    const QStringList oneil{QStringLiteral("O'Neil"), QStringLiteral("X")};
    EXPECT_EQ(buildInCondition(oneil), QStringLiteral("('O''Neil','X')"));
    EXPECT_EQ(buildInCondition(oneil, true, false, QString(), false), QStringLiteral("'O''Neil','X'"));
    // By default an empty list yields no text at all, so a caller that pastes the result after
    // "in" has to handle this case.
    EXPECT_EQ(buildInCondition(QStringList{}), QString());
    // With the second argument false an empty list becomes one blank literal, which still forms a
    // valid in-list.
    EXPECT_EQ(buildInCondition(QStringList{}, false, false, QString(), true), QStringLiteral("(' ')"));
    EXPECT_EQ(buildInCondition(QStringList{}, false, false, QString(), false), QStringLiteral("' '"));
    // numbers are quoted like texts
    EXPECT_EQ(buildInCondition(QVariantList{1, 2}, true, true, QStringLiteral("code")),
              QStringLiteral(" ( code in ('1','2'))"));
    // the field form puts the list in parentheses even without wrap
    EXPECT_EQ(buildInCondition(QStringList{"a"}, true, true, QStringLiteral("code"), false),
              QStringLiteral(" ( code in ('a'))"));
    // with field flag but a blank field: the plain list
    EXPECT_EQ(buildInCondition(QStringList{"a"}, true, true, QStringLiteral(" "), false), QStringLiteral("'a'"));
    // The quote in the value is doubled, so everything after it stays inside the literal instead
    // of ending it.
    use("ACCESS");
    EXPECT_EQ(buildInCondition(QStringList{"a'; drop table t; --"}, true, true, QStringLiteral("f")),
              QStringLiteral(" ( f in ('a''; drop table t; --'))"));
}

// Oracle refuses an in-list of more than 1000 expressions, so the values are split into groups of
// 900 joined with "or", all inside one outer pair of parentheses.
TEST_F(DialectText, OracleInListGroupsOf900)
{
    using namespace common;
    use("ORACLE");
    EXPECT_EQ(buildInCondition(QStringList{"a", "b"}, true, true, QStringLiteral("f")),
              QStringLiteral("((f in ( 'a' , 'b') ))"));
    EXPECT_EQ(buildInCondition(QStringList{"O'Neil"}, true, true, QStringLiteral("f")),
              QStringLiteral("((f in ( 'O''Neil') ))"));

    // Entry number i has the text i, so the values at a group's edges show where the split fell.
    auto values = [](int n) {
        QStringList v;
        for (int i = 1; i <= n; ++i)
            v << QString::number(i);
        return v;
    };
    const QString g900 = buildInCondition(values(900), true, true, QStringLiteral("f"));
    // Each group brings its own " in ( ", so counting that text counts the groups.
    EXPECT_EQ(g900.count(QStringLiteral(" in ( ")), 1);
    EXPECT_TRUE(g900.endsWith(QStringLiteral(" , '900') ))")));
    EXPECT_FALSE(g900.contains(QStringLiteral(" or ")));

    // One value over the limit: the first group closes after '900' and '901' stands alone in the
    // second.
    const QString g901 = buildInCondition(values(901), true, true, QStringLiteral("f"));
    EXPECT_EQ(g901.count(QStringLiteral(" in ( ")), 2);
    EXPECT_TRUE(g901.contains(QStringLiteral(" , '900')) or (f in ( '901') ))")));
    EXPECT_TRUE(g901.startsWith(QStringLiteral("((f in ( '1' , '2'")));

    // An exact multiple of 900 must not open an empty third group: two groups, hence a single
    // "or".
    const QString g1800 = buildInCondition(values(1800), true, true, QStringLiteral("f"));
    EXPECT_EQ(g1800.count(QStringLiteral(" or ")), 1);
    EXPECT_TRUE(g1800.contains(QStringLiteral("'900')) or (f in ( '901' ,")));
    EXPECT_TRUE(g1800.endsWith(QStringLiteral(" , '1800') ))")));
}

// The text goes straight to dialect(), so gDbType plays no part. It is trimmed and put in capitals
// before the match, and an unknown kind reports an empty name.
TEST_F(DialectText, KindTextIsReadWithoutCaseAndBlanks)
{
    EXPECT_EQ(common::dialect(QStringLiteral(" sql ")).kind(), QStringLiteral("SQL"));
    EXPECT_EQ(common::dialect(QStringLiteral("Pgsql")).kind(), QStringLiteral("PGSQL"));
    EXPECT_EQ(common::dialect(QStringLiteral("MYSQL")).kind(), QString());
}

TEST_F(DialectText, MaxValueReadsNumbers)
{
    EXPECT_EQ(common::maxValue(QVariant(), 5), 5.0);
    EXPECT_EQ(common::maxValue(3, 3), 3.0);
    // Compared as texts, "9" would win over "12"; the result 12 shows that both are turned into
    // numbers first.
    EXPECT_EQ(common::maxValue(QStringLiteral("12"), QStringLiteral("9")), 12.0);
    // A blank text counts as 0, which is greater than -2.
    EXPECT_EQ(common::maxValue(QStringLiteral(" "), -2), 0.0);
}

} // namespace
