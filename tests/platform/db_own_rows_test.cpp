// The ledger's tables are read and written without a table inheriting
// them: ONLY goes before each wherever the grammar takes a table, and
// nowhere else.
#include "platform/db/OwnRows.h"

#include "db_fixture.h"
#include "platform/db/StatementGuard.h"

#include <gtest/gtest.h>

namespace {

// Feeds SQL text to db::detail::ownRowsOnly together with the two names below and checks what
// comes back. The first two tests walk lists of statement pairs through rewritten(); the third
// takes longer joins and checks them by counting the insertions and then undoing them. Those three
// work on text alone, while the last one also executes each rewritten statement on a PostgreSQL
// connection. In PostgreSQL a bare table name also reads the rows of tables that inherit from it,
// and the inserted word shuts those out. The names here are in lower case yet have to match
// StoreBillTr and StockBalance as well, quoted or not.
const QStringList kTables{QStringLiteral("storebilltr"), QStringLiteral("stockbalance")};

// The item's stock sign as the statements below carry it.
const char* const kSign = "( CASE WHEN StoreBillTr.cancel = 'Y' THEN 0 WHEN StoreBillTr.RI = 'I' THEN -1 WHEN "
                          "StoreBillTr.RI = 'R' OR StoreBillTr.RI = 'S' THEN 1 ELSE 0 END ) ";

// Returns std::string so that EXPECT_EQ against a const char* compares the characters, not two
// pointers, and so that a failure prints both texts readably.
std::string rewritten(const QString& sql)
{
    // The rewrite gets the statement's text and the table names and nothing else, so it has to
    // tell a table from a column, a literal or a comment by the grammar alone, with no catalogue
    // to ask.
    return db::detail::ownRowsOnly(sql, kTables).toStdString();
}

} // namespace

// Each expected text is compared whole, so a changed blank, a changed letter case or a second
// insertion fails just as a missing one does. Rows whose two texts are equal are the counterpart:
// there the statement must come back untouched.
TEST(DbOwnRows, TheLedgersTablesAreNamedWithOnlyWhereAStatementReadsOrWritesThem)
{
    // What a comma or a FROM means depends on where it stands. In "from a join b on a.x = b.x,
    // storebilltr t" the comma comes after an ON condition but still continues the FROM list, so
    // the name gets the word; in "select a, StockBalance from t" it separates columns, so it does
    // not. The commas in "(1, 2)" belong to a deeper parenthesis and must not end the outer list.
    // For a qualified name the word goes before the schema, as in "only public.storebilltr", not
    // between schema and table.
    const struct { const char* in; const char* out; } cases[] = {
        {"select sum(qty) from StoreBillTr where icode = ?", "select sum(qty) from only StoreBillTr where icode = ?"},
        {"select * from StockBalance b join StoreBillTr t on t.icode = b.icode",
         "select * from only StockBalance b join only StoreBillTr t on t.icode = b.icode"},
        {"select 1 from MediMast m, StoreBillTr t where m.code = t.icode",
         "select 1 from MediMast m, only StoreBillTr t where m.code = t.icode"},
        {"update StoreBillTr set qty = 0 where billno = ?", "update only StoreBillTr set qty = 0 where billno = ?"},
        {"delete from StockBalance b using StoreBillTr t where 1 = 0",
         "delete from only StockBalance b using only StoreBillTr t where 1 = 0"},
        {"delete from x using a, StoreBillTr t where 1 = 0", "delete from x using a, only StoreBillTr t where 1 = 0"},
        {"select (select max(qty) from storebilltr) from x", "select (select max(qty) from only storebilltr) from x"},
        {"lock table StoreBillTr in share row exclusive mode", "lock table only StoreBillTr in share row exclusive mode"},
        {"lock StockBalance, StoreBillTr", "lock only StockBalance, only StoreBillTr"},
        {"truncate table StockBalance", "truncate table only StockBalance"},
        // Inside parentheses, after any comma of a FROM list at its own
        // depth, qualified or quoted.
        {"select * from (storebilltr left outer join r on storebilltr.icode = r.icode) where storebilltr.icode = ?",
         "select * from (only storebilltr left outer join r on storebilltr.icode = r.icode) where storebilltr.icode = ?"},
        {"select 1 from ((StoreBillTr inner join b on b.x = StoreBillTr.x) left join StockBalance s on s.i = b.i)",
         "select 1 from ((only StoreBillTr inner join b on b.x = StoreBillTr.x) left join only StockBalance s on s.i = b.i)"},
        {"select 1 from a join b on a.x = b.x, storebilltr t where t.x = a.x",
         "select 1 from a join b on a.x = b.x, only storebilltr t where t.x = a.x"},
        {"select 1 from a join b using (x), storebilltr t", "select 1 from a join b using (x), only storebilltr t"},
        {"select 1 from (select x from a where a.y in (1, 2)) s, storebilltr t where t.x = s.x",
         "select 1 from (select x from a where a.y in (1, 2)) s, only storebilltr t where t.x = s.x"},
        {"select 1 from generate_series(1, 2) g, StoreBillTr t", "select 1 from generate_series(1, 2) g, only StoreBillTr t"},
        {"select 1 from a cross join lateral (select 1 from StockBalance) s",
         "select 1 from a cross join lateral (select 1 from only StockBalance) s"},
        {"select * from public.storebilltr", "select * from only public.storebilltr"},
        {"select * from \"StoreBillTr\" t, \"public\".\"StockBalance\"",
         "select * from only \"StoreBillTr\" t, only \"public\".\"StockBalance\""},
        {"with s as (select * from StockBalance) update StoreBillTr set qty = 1 from s where s.icode = StoreBillTr.icode",
         "with s as (select * from only StockBalance) update only StoreBillTr set qty = 1 from s where s.icode = "
         "StoreBillTr.icode"},
        {"insert into t (qty) select qty from StoreBillTr union all select 1 from StockBalance",
         "insert into t (qty) select qty from only StoreBillTr union all select 1 from only StockBalance"},
        {"select 1; select 2 from StoreBillTr", "select 1; select 2 from only StoreBillTr"},
        {"select E'it\\'s' from StoreBillTr", "select E'it\\'s' from only StoreBillTr"},
        // As written: already ONLY, a column, a function's FROM, a write's
        // target that takes no ONLY, DDL, rights, quoted texts, bodies,
        // comments and quoted names that are not tables.
        {"select * from only StoreBillTr", "select * from only StoreBillTr"},
        {"select * from only (StoreBillTr) t", "select * from only (StoreBillTr) t"},
        {"select extract(year from StoreBillTr.storedate) from x", "select extract(year from StoreBillTr.storedate) from x"},
        {"select substring(stockbalance from 2) from x", "select substring(stockbalance from 2) from x"},
        {"select 1 from x where a is distinct from stockbalance", "select 1 from x where a is distinct from stockbalance"},
        {"select 1 from x for update of storebilltr", "select 1 from x for update of storebilltr"},
        {"insert into StoreBillTr (qty) select qty from t", "insert into StoreBillTr (qty) select qty from t"},
        {"insert into t (a) values (1) on conflict (a) do update set a = 2", "insert into t (a) values (1) on conflict (a) do update set a = 2"},
        {"create trigger g after update on StoreBillTr for each statement execute function g()",
         "create trigger g after update on StoreBillTr for each statement execute function g()"},
        {"grant select, update on StoreBillTr to x", "grant select, update on StoreBillTr to x"},
        {"revoke delete on StoreBillTr from public", "revoke delete on StoreBillTr from public"},
        {"alter table StoreBillTr add column x int", "alter table StoreBillTr add column x int"},
        {"select 'from StoreBillTr' from t -- from StoreBillTr\n", "select 'from StoreBillTr' from t -- from StoreBillTr\n"},
        {"select 1 from t /* from StoreBillTr /* nested */ from StockBalance */", "select 1 from t /* from StoreBillTr /* nested */ from StockBalance */"},
        {"create function f() returns int as $vq$ select 1 from StoreBillTr $vq$ language sql",
         "create function f() returns int as $vq$ select 1 from StoreBillTr $vq$ language sql"},
        {"select \"from StoreBillTr\" from t", "select \"from StoreBillTr\" from t"},
        {"select * from StoreBillTrKept", "select * from StoreBillTrKept"},
        {"select a, StockBalance from t", "select a, StockBalance from t"},
        {"select StoreBillTr.icode, count(*) from t group by StoreBillTr.icode", "select StoreBillTr.icode, count(*) from t group by StoreBillTr.icode"},
    };
    // EXPECT_EQ does not stop the test, so one run reports every row that differs. The input is
    // streamed as the message because the rows have no names, and the two compared texts alone
    // would not show what was passed in.
    for (const auto& c : cases)
        EXPECT_EQ(rewritten(QString::fromUtf8(c.in)), c.out) << c.in;
}

// The other forms the grammar takes a table in: a U&-quoted name however
// it is spelt, MERGE's target and source, a cursor's query, and the "*"
// that names a table with its heirs (ONLY takes none, so it goes).
TEST(DbOwnRows, EveryFormThatNamesTheLedgerReadsItAlone)
{
    // Escaped names are compared after decoding: \0053 is the hexadecimal code of S, so
    // U&"\0053toreBillTr" is StoreBillTr, and with UESCAPE '!' the same holds for !0053. The whole
    // decoded name has to match, so the one ending in Kept stays as it is. A removed star takes
    // the blank before it along: "storebilltr *, stockbalance * in share mode" becomes "only
    // storebilltr, only stockbalance in share mode". The star in "qty * 2" multiplies and stays.
    // TABLE as a query gets the word after it; CREATE TABLE, RETURNS TABLE and NEW TABLE AS do
    // not.
    const struct { const char* in; const char* out; } cases[] = {
        {"select * from U&\"StoreBillTr\"", "select * from only U&\"StoreBillTr\""},
        {"select * from U&\"\\0053toreBillTr\" t", "select * from only U&\"\\0053toreBillTr\" t"},
        {"select * from u&\"stock\\+000062alance\", StoreBillTr", "select * from only u&\"stock\\+000062alance\", only StoreBillTr"},
        {"select * from U&\"!0053toreBillTr\" UESCAPE '!' t join x on true",
         "select * from only U&\"!0053toreBillTr\" UESCAPE '!' t join x on true"},
        {"select U&'\\0041' uescape '\\' from StoreBillTr", "select U&'\\0041' uescape '\\' from only StoreBillTr"},
        {"merge into StockBalance b using StoreBillTr t on t.icode = b.icode when matched then update set closing = 0 "
         "when not matched then insert (icode) values (t.icode)",
         "merge into only StockBalance b using only StoreBillTr t on t.icode = b.icode when matched then update set "
         "closing = 0 when not matched then insert (icode) values (t.icode)"},
        {"MERGE INTO x USING (select icode from StoreBillTr) s ON s.icode = x.icode WHEN MATCHED THEN DELETE",
         "MERGE INTO x USING (select icode from only StoreBillTr) s ON s.icode = x.icode WHEN MATCHED THEN DELETE"},
        {"with s as (select * from StockBalance) merge into x using s on true when not matched then do nothing",
         "with s as (select * from only StockBalance) merge into x using s on true when not matched then do nothing"},
        {"merge into only StoreBillTr t using public.StockBalance s on true when matched then delete",
         "merge into only StoreBillTr t using only public.StockBalance s on true when matched then delete"},
        {"merge into StoreBillTr * using StockBalance * s on true when matched then delete",
         "merge into only StoreBillTr using only StockBalance s on true when matched then delete"},
        {"declare c cursor for select * from StoreBillTr", "declare c cursor for select * from only StoreBillTr"},
        {"declare c binary insensitive no scroll cursor with hold for select qty from StockBalance b",
         "declare c binary insensitive no scroll cursor with hold for select qty from only StockBalance b"},
        {"DECLARE c CURSOR WITHOUT HOLD FOR TABLE StoreBillTr", "DECLARE c CURSOR WITHOUT HOLD FOR TABLE only StoreBillTr"},
        {"declare c cursor for with s as (select 1 from StoreBillTr) select * from s",
         "declare c cursor for with s as (select 1 from only StoreBillTr) select * from s"},
        {"select * from storebilltr *", "select * from only storebilltr"},
        {"select count(*) from public.storebilltr * t join \"StockBalance\"* b on true",
         "select count(*) from only public.storebilltr t join only \"StockBalance\" b on true"},
        {"update storebilltr * set qty = qty * 2", "update only storebilltr set qty = qty * 2"},
        {"delete from stockbalance * using storebilltr * t where true",
         "delete from only stockbalance using only storebilltr t where true"},
        {"lock table storebilltr *, stockbalance * in share mode", "lock table only storebilltr, only stockbalance in share mode"},
        {"truncate storebilltr *", "truncate only storebilltr"},
        {"table storebilltr *", "table only storebilltr"},
        {"create table x as table StoreBillTr", "create table x as table only StoreBillTr"},
        {"insert into x table StoreBillTr", "insert into x table only StoreBillTr"},
        {"insert into public.x (a, b) overriding user value table StockBalance",
         "insert into public.x (a, b) overriding user value table only StockBalance"},
        {"insert into public.x (a, b) table StockBalance", "insert into public.x (a, b) table only StockBalance"},
        {"with s as (select 1) table StoreBillTr", "with s as (select 1) table only StoreBillTr"},
        {"explain analyze table StockBalance", "explain analyze table only StockBalance"},
        // As written: a cursor's FOR UPDATE, another table's star, products.
        {"declare c cursor for select 1 from x for update of storebilltr",
         "declare c cursor for select 1 from x for update of storebilltr"},
        {"select * from x * where 2 * storebilltr.qty > 1", "select * from x * where 2 * storebilltr.qty > 1"},
        {"create trigger g after insert on x referencing new table as storebilltr for each statement execute function g()",
         "create trigger g after insert on x referencing new table as storebilltr for each statement execute function g()"},
        {"create function f() returns table (stockbalance int) language sql as 'select 1'",
         "create function f() returns table (stockbalance int) language sql as 'select 1'"},
        {"create table storebilltr (a int)", "create table storebilltr (a int)"},
        {"select storebilltr.* from x", "select storebilltr.* from x"},
        {"select * from U&\"\\0053toreBillTrKept\"", "select * from U&\"\\0053toreBillTrKept\""},
    };
    // The comparison is case-sensitive: keywords written in capitals, as in the MERGE INTO and
    // DECLARE rows, must come back in capitals, while the inserted word is in lower case whatever
    // surrounds it.
    for (const auto& c : cases)
        EXPECT_EQ(rewritten(QString::fromUtf8(c.in)), c.out) << c.in;
}

// The program's own statements that read the ledger inside a parenthesised
// join: an indent's balance, a patient's held items, the IPD issues.
TEST(DbOwnRows, TheLedgerFirstInAParenthesisedJoinIsReadAlone)
{
    // Made a QString so that it can be joined to the literals below. The piece brings its own
    // outer parentheses and names StoreBillTr several times as the qualifier of a column, none of
    // which may gain the word. With it a row of qty 5 counts as -5 when RI is I, as 5 when RI is R
    // or S, and as 0 when cancelled.
    const QString sign = QString::fromLatin1(kSign);
    // The second member is how many insertions the statement must get. It is 1 in each row,
    // although the ledger's name occurs many times: the select list, the ON conditions, WHERE,
    // GROUP BY and ORDER BY use it to qualify columns, and just the one after the opening
    // parenthesis of the FROM clause names the table. The last row puts it four parentheses deep.
    const struct { QString in; int only; } cases[] = {
        {QStringLiteral("select storebilltr.icode, sum(storebilltr.qty * (") + sign
             + QStringLiteral(")) as balance, max(StoreReorder.qty) as Reorder from (storebilltr left outer join "
                              "StoreReorder on storebilltr.icode = storereorder.icode and storebilltr.gcode = "
                              "storereorder.gcode) where storebilltr.icode = ? and storebilltr.gcode = ? group by "
                              "storebilltr.icode"),
         1},
        {QStringLiteral("select StoreBillTr.icode, max(MediMast.name) as iname, StoreBillTr.codefld1, sum(StoreBillTr.qty * ")
             + sign
             + QStringLiteral(") as balqty, max(StoreBillTr.rate) as rate, max(StoreBillTr.expdt) as edate from (StoreBillTr "
                              "inner join StoreBill on StoreBillTr.billno = StoreBill.billno and StoreBillTr.tc = "
                              "StoreBill.tc) left outer join MediMast on MediMast.code = StoreBillTr.icode where "
                              "StoreBill.patno = ? and StoreBill.gcode = ? and StoreBill.tc in ('IP', 'RR') group by "
                              "StoreBillTr.icode, StoreBillTr.codefld1 order by StoreBillTr.icode, StoreBillTr.codefld1"),
         1},
        {QStringLiteral("select StoreBill.billno, VqStore.name as storename, StoreBill.acode, StoreBillTr.qty, "
                        "StoreBillTr.rate, StoreBillTr.amt, StoreBill.patno, StoreBill.ramt, MediMast.name as iname, "
                        "StoreBill.storedate, patient.name as patname from ((((StoreBillTr inner join StoreBill on "
                        "StoreBillTr.billno = StoreBill.billno and StoreBillTr.tc = StoreBill.tc) left outer join VqStore "
                        "on StoreBill.gcode = VqStore.code) left outer join MediMast on StoreBillTr.icode = MediMast.code) "
                        "left outer join bills on StoreBill.patno = bills.patno) left outer join patient on bills.pcode = "
                        "patient.code where StoreBill.tc = 'IP' and StoreBill.storedate >= ? and StoreBill.storedate <= ? "
                        "order by StoreBill.billno, StoreBillTr.sno"),
         1},
    };
    // Instead of a second copy of each long statement, three checks together pin the result: the
    // number of insertions, the place of the insertion, and the input being restored once the
    // insertions are taken out.
    for (const auto& c : cases) {
        // Kept as a QString and not passed through rewritten(), since the checks below count,
        // search and remove within it.
        const QString out = db::detail::ownRowsOnly(c.in, kTables);
        // Counting works because none of the inputs contains "only " itself. A statement added
        // here that already has that text would upset both this count and the removal below.
        EXPECT_EQ(out.count(QStringLiteral("only ")), c.only) << out.toStdString();
        // The opening parenthesis is part of the searched text, which ties the insertion to the
        // FROM clause and not to a column elsewhere. Case is ignored because the first statement
        // writes storebilltr and the others StoreBillTr.
        EXPECT_TRUE(out.contains(QStringLiteral("(only storebilltr "), Qt::CaseInsensitive)) << out.toStdString();
        // Nothing else of the statement changes.
        EXPECT_EQ(QString(out).remove(QStringLiteral("only ")), c.in);
    }
}

// A name right after its keyword, with no blank between (a quoted one may
// follow it so): ONLY goes in as a word of its own, and the server takes
// every statement so read.
class DbOwnRowsOnServer : public DbFixture {};

// Comparing text shows that the rewrite gives what was expected; executing it shows that the
// expected text is itself valid SQL. Both are done for each row, on the fixture's connection.
TEST_F(DbOwnRowsOnServer, ANameWithNoBlankBeforeItIsReadAloneAndTheServerTakesIt)
{
    // The skip leaves the test body at once, so it has to stand before the tables are created and
    // before any statement with ONLY is sent.
    if (!vqtest::onPostgres())
        GTEST_SKIP() << "ONLY is PostgreSQL's";
    // The rows below are executed, so the tables must exist first, with the columns those rows
    // use, such as qty for the UPDATE. PostgreSQL folds unquoted names to lower case, so these are
    // found by the quoted "storebilltr" and "stockbalance"; a quoted "StoreBillTr" would not find
    // them, which is why the rows below keep to lower case.
    for (const char* sql : {"create table storebilltr (icode varchar(20), qty int)",
                            "create table stockbalance (icode varchar(20), closing int)", "create table x (icode varchar(20))"})
        conn->execute(QString::fromLatin1(sql));
    // A blank goes in before the word just where it would otherwise run into the keyword:
    // from"stockbalance" becomes from only "stockbalance", since without it the text would read
    // fromonly. After a comma or a closed comment none is added, so x,"storebilltr" becomes x,only
    // "storebilltr". The conditions are false and the tables are empty, so executing a row changes
    // no data.
    const struct { const char* in; const char* out; } cases[] = {
        {"select * from\"stockbalance\"", "select * from only \"stockbalance\""},
        {"select * from\"storebilltr\"* t", "select * from only \"storebilltr\" t"},
        {"select 1 from x join\"stockbalance\" b on true", "select 1 from x join only \"stockbalance\" b on true"},
        {"select 1 from x,\"storebilltr\"", "select 1 from x,only \"storebilltr\""},
        {"select 1 from/*c*/storebilltr", "select 1 from/*c*/only storebilltr"},
        {"select (select count(*) from\"storebilltr\")", "select (select count(*) from only \"storebilltr\")"},
        {"update\"storebilltr\" set qty = 0 where false", "update only \"storebilltr\" set qty = 0 where false"},
        {"delete from\"stockbalance\" where false", "delete from only \"stockbalance\" where false"},
        {"delete from x using\"storebilltr\" t where false", "delete from x using only \"storebilltr\" t where false"},
        {"lock table\"storebilltr\" in share mode", "lock table only \"storebilltr\" in share mode"},
        {"lock\"stockbalance\"", "lock only \"stockbalance\""},
        {"truncate\"stockbalance\"", "truncate only \"stockbalance\""},
        {"table\"storebilltr\"", "table only \"storebilltr\""},
        {"merge into\"stockbalance\" b using\"storebilltr\" t on false when matched then delete",
         "merge into only \"stockbalance\" b using only \"storebilltr\" t on false when matched then delete"},
        {"select 1 from x cross join lateral(select 1 from\"stockbalance\") s",
         "select 1 from x cross join lateral(select 1 from only \"stockbalance\") s"},
    };
    for (const auto& c : cases) {
        // Adds the input to any failure reported in this pass, including the text comparison
        // below, which streams no message of its own.
        SCOPED_TRACE(c.in);
        const QString out = db::detail::ownRowsOnly(QString::fromUtf8(c.in), kTables);
        EXPECT_EQ(out.toStdString(), c.out);
        // LOCK TABLE is refused by PostgreSQL outside a transaction block, so the lock rows need
        // this. It is opened anew for each row because an error aborts the transaction it occurs
        // in, and later statements sent in the same one would be refused too. Being declared
        // before the writer scope, it outlives it.
        db::Transaction tx(*conn);
        // As the stock writer writes them (the statement guard's writer).
        db::WriterScope writer(*conn, QString::fromLatin1(db::kStockWriter));
        // An exception that left the loop would end the test at the first refused statement;
        // caught here, it becomes one failure and the remaining rows still run.
        try {
            // Runs the actual result, not the expected text, and does so even when the comparison
            // above has failed. Any returned rows are ignored: what counts is that the server
            // accepts the statement.
            conn->execute(out);
        } catch (const vb::Error& e) {
            // Records a failure without leaving the test, giving the rewritten statement and the
            // error's description; the trace set above adds the statement as it was before the
            // rewrite.
            ADD_FAILURE() << out.toStdString() << ": " << e.description().toStdString();
        }
    }
}
