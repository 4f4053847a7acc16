// The ledger's tables are read and written without a table inheriting
// them: ONLY goes before each where a statement reads or writes it, and
// nowhere else.
#include "platform/db/OwnRows.h"

#include <gtest/gtest.h>

TEST(DbOwnRows, TheLedgersTablesAreNamedWithOnlyWhereAStatementReadsOrWritesThem)
{
    const QStringList tables{QStringLiteral("storebilltr"), QStringLiteral("stockbalance")};
    const struct { const char* in; const char* out; } cases[] = {
        {"select sum(qty) from StoreBillTr where icode = ?", "select sum(qty) from only StoreBillTr where icode = ?"},
        {"select * from StockBalance b join StoreBillTr t on t.icode = b.icode",
         "select * from only StockBalance b join only StoreBillTr t on t.icode = b.icode"},
        {"select 1 from MediMast m, StoreBillTr t where m.code = t.icode",
         "select 1 from MediMast m, only StoreBillTr t where m.code = t.icode"},
        {"update StoreBillTr set qty = 0 where billno = ?", "update only StoreBillTr set qty = 0 where billno = ?"},
        {"delete from StockBalance b using StoreBillTr t where 1 = 0",
         "delete from only StockBalance b using only StoreBillTr t where 1 = 0"},
        {"select (select max(qty) from storebilltr) from x", "select (select max(qty) from only storebilltr) from x"},
        {"lock table StoreBillTr in share row exclusive mode", "lock table only StoreBillTr in share row exclusive mode"},
        // As written: already ONLY, a qualified column, a write's target
        // that takes no ONLY, DDL, quoted texts, bodies and comments.
        {"select * from only StoreBillTr", "select * from only StoreBillTr"},
        {"select extract(year from StoreBillTr.storedate) from x", "select extract(year from StoreBillTr.storedate) from x"},
        {"insert into StoreBillTr (qty) select qty from t", "insert into StoreBillTr (qty) select qty from t"},
        {"create trigger g after update on StoreBillTr for each statement execute function g()",
         "create trigger g after update on StoreBillTr for each statement execute function g()"},
        {"grant select, update on StoreBillTr to x", "grant select, update on StoreBillTr to x"},
        {"select 'from StoreBillTr' from t -- from StoreBillTr\n", "select 'from StoreBillTr' from t -- from StoreBillTr\n"},
        {"create function f() returns int as $vq$ select 1 from StoreBillTr $vq$ language sql",
         "create function f() returns int as $vq$ select 1 from StoreBillTr $vq$ language sql"},
        {"select * from \"StoreBillTr\"", "select * from \"StoreBillTr\""},
        {"select * from StoreBillTrKept", "select * from StoreBillTrKept"},
        {"select a, StockBalance from t", "select a, StockBalance from t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::detail::ownRowsOnly(QString::fromUtf8(c.in), tables).toStdString(), c.out) << c.in;
}
