// Trailing blanks go from the texts a statement compares or writes, and
// from nothing else.
#include "platform/db/BlankTrim.h"

#include <gtest/gtest.h>

TEST(DbBlankTrim, ComparedAndWrittenTextsLoseTrailingBlanks)
{
    // Each pair gives a statement and its expected result. A literal loses its blanks beside a
    // comparison operator, in an IN list or in a VALUES row. A doubled quote does not end a
    // literal: ''' ' holds a quote and a blank, and becomes ''''. Text inside dollar quotes,
    // double quotes or a comment is passed over, even where it looks like a comparison.
    const struct { const char* in; const char* out; } cases[] = {
        {"select * from t where a = 'apple   '", "select * from t where a = 'apple'"},
        {"select * from t where a<>'x ' and b >= 'y  '", "select * from t where a<>'x' and b >= 'y'"},
        {"select * from t where 'BANANA ' = a", "select * from t where 'BANANA' = a"},
        {"select * from t where a IN ('banana  ', 'DATE ')", "select * from t where a IN ('banana', 'DATE')"},
        {"insert into t (a, b) values ('A1 ', 'x  '), ('B2 ', 3)", "insert into t (a, b) values ('A1', 'x'), ('B2', 3)"},
        {"update t set a = 'it''s  ' where b = ''' '", "update t set a = 'it''s' where b = ''''"},
        {"select * from t where a = ' '", "select * from t where a = ''"},
        // Not compared: kept as written.
        {"select a || ' - ' || b from t", "select a || ' - ' || b from t"},
        {"select coalesce(a, ' ') , 'x ' as y from t where c like 'ab %'", "select coalesce(a, ' ') , 'x ' as y from t where c like 'ab %'"},
        {"insert into t (a) select 'x ' from u", "insert into t (a) select 'x ' from u"},
        {"create function f() returns int as $$ select 1 where 'a ' = 'b ' $$ language sql",
         "create function f() returns int as $$ select 1 where 'a ' = 'b ' $$ language sql"},
        {"select \"a = 'x '\" from t -- a = 'y '\n", "select \"a = 'x '\" from t -- a = 'y '\n"},
        {"insert into t (a) values ('a ') returning 'b '", "insert into t (a) values ('a') returning 'b '"},
    };
    // The input is printed on failure, since the cases carry no names.
    for (const auto& c : cases)
        EXPECT_EQ(db::detail::trimComparedLiterals(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
    // Only spaces count as blanks: the two after the tab go, then the tab stops the trimming and
    // keeps the space before it.
    EXPECT_EQ(db::detail::trimTrailingBlanks(QStringLiteral("ab \t  ")), QStringLiteral("ab \t"));
}
