// Every primary and unique key of a database the program builds serves an
// equality lookup on PostgreSQL: its text columns compare in the engine, so
// finding one document by its number reads the key, not the table.
#include "tuning_fixture.h"

#include "startup/schema_build.h"

namespace {

class KeyLookupTest : public BootstrapTest {};

TEST_F(KeyLookupTest, EveryPrimaryAndUniqueKeyServesEquality)
{
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "SQLite's keys compare with the columns' own collation";
    bootstrap();
    first::createStockIndexes();
    // One equality per key column, with a value of the column's kind.
    const QStringList keys = rows(QStringLiteral(
        "select quote_ident(t.relname), i.relname, string_agg(quote_ident(a.attname) || ' = ' || "
        "case ty.typcategory when 'N' then '1' when 'D' then '''2024-01-01''' when 'B' then 'true' else '''ab''' end, "
        "' and ' order by k.ord) "
        "from pg_index x join pg_class i on i.oid = x.indexrelid join pg_class t on t.oid = x.indrelid "
        "join pg_namespace n on n.oid = t.relnamespace "
        "cross join lateral unnest(x.indkey) with ordinality k(attnum, ord) "
        "join pg_attribute a on a.attrelid = t.oid and a.attnum = k.attnum "
        "join pg_type ty on ty.oid = a.atttypid "
        "where x.indisunique and x.indexprs is null and x.indpred is null and n.nspname = current_schema() "
        "group by t.relname, i.relname order by 1, 2"));
    ASSERT_GT(keys.size(), 10);
    int textKeys = 0;
    conn().execute(QStringLiteral("set enable_seqscan = off"));
    for (const QString& k : keys) {
        const QStringList f = k.split(QLatin1Char('|'));
        ASSERT_EQ(f.size(), 3) << k.toStdString();
        if (f[2].contains(QLatin1String("'ab'")))
            ++textKeys;
        const QString sql = QStringLiteral("select * from %1 where %2").arg(f[0], f[2]);
        QString plan;
        db::Recordset rs = conn().openRecordset(QStringLiteral("explain ") + sql);
        for (; !rs.eof(); rs.moveNext())
            plan += rs.value(0).toString() + QLatin1Char('\n');
        EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan"))) << f[1].toStdString() << ": " << sql.toStdString() << "\n"
                                                                << plan.toStdString();
    }
    conn().execute(QStringLiteral("reset enable_seqscan"));
    EXPECT_GT(textKeys, 5);
}

} // namespace
