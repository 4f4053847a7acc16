// Store numbering, stock balances of an item in a store, and the rates the
// store forms propose, on a table of documents at the day's edges.
#include "posting_fixture.h"

#include "common/indexkeys.h"
#include "posting/signs.h"
#include "posting/storenumbers.h"
#include "posting/storerates.h"
#include "posting/storestock.h"
#include "startup/schema_build.h"

#include <cmath>

namespace {

using postingtest::PostingTest;

QDateTime at(int month, int day, int h, int m, int s = 0)
{
    return QDateTime(QDate(2024, month, day), QTime(h, m, s));
}

class StoreStockTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        using namespace first::schema;
        for (const auto& [cols, table] : std::initializer_list<std::pair<QStringList, const char*>>{
                 {columns_VqStore_1(), "VqStore"},
                 {columns_StoreBill_1(), "StoreBill"},
                 {columns_StoreBill_2(), "StoreBill"},
                 {columns_VQStore_SBillDoc_1(), "VQStore_SBillDoc"},
                 {columns_OrderM_1(), "OrderM"},
                 {columns_INDENTM_1(), "INDENTM"},
                 {columns_INDENTM_DOCUMENT_1(), "INDENTM_DOCUMENT"},
                 {columns_Store_Returnmast_1(), "Store_Returnmast"},
                 {columns_tcmas_1(), "tcmas"},
                 {columns_VendorItemRate_1(), "VendorItemRate"}})
            common::createOrAlterTable(cols, QString::fromLatin1(table));
    }

    // One StoreBillTr line written directly.
    void put(const QString& bill, const QString& tc, const QString& ri, double qty, const QDateTime& when,
             const QString& batch = QStringLiteral("B1"), const QString& item = QStringLiteral("I1"),
             const QString& store = QStringLiteral("S1"), const QString& cancel = QStringLiteral("N"),
             double amt = 0, double taxp = 0, const QString& acode = QStringLiteral("PARTY"), double rate = 0,
             double mrp = 0)
    {
        vqtest::fixture(conn())->execute(QStringLiteral("insert into StoreBillTr (billno, tc, ri, icode, gcode, storedate, cancel, qty, "
                                      "qty2, qty3, codefld1, acode, amt, taxp, rate, mrp, sno) values "
                                      "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,1)"),
                       {bill, tc, ri, item, store, when, cancel, qty, qty * 2, qty * 3, batch, acode, amt, taxp, rate,
                        mrp});
    }

    // The documents of the stock table: receipts, issues, a return, a
    // transfer, cancelled and non-stock lines, other stores and items, and
    // lines at the edges of days.
    // The engine's plan of a statement; on PostgreSQL with sequential scans
    // off, as the small tables here would otherwise be read whole.
    QString planOf(const QString& sql)
    {
        // With the table's statistics, as a database in use has them.
        if (vqtest::onPostgres())
            conn().execute(QStringLiteral("analyze StoreBillTr"));
        return vqtest::queryPlan(conn(), sql);
    }

    void putStockTable()
    {
        put("GRN0000001", "PU", "R", 100, at(4, 1, 10, 0));
        put("GRN0000002", "PU", "R", 500, at(4, 1, 11, 0), "B1", "I1", "S1", "Y");     // cancelled
        put("CR0000001", "SR", "S", 5, at(4, 2, 9, 0), "B2");                          // sale return
        put("XX1", "XX", "X", 1000, at(4, 2, 9, 30));                                  // no stock
        put("OO1", "OO", "O", 1000, at(4, 2, 9, 30));                                  // no stock
        put("ZZ1", "ZZ", "Z", 1000, at(4, 2, 9, 30));                                  // unknown flag
        put("DI0000001", "DI", "I", 30, at(4, 2, 23, 59, 30));                         // end of day
        put("SI0000001", "SI", "I", 10, at(4, 3, 0, 0));                               // transfer, midnight
        put("GRN0000003", "PU", "R", 77, at(4, 1, 10, 0), "B1", "I1", "S2");           // another store
        put("GRN0000004", "PU", "R", 66, at(4, 1, 10, 0), "B1", "I2", "S1");           // another item
        put("DR0000001", "DR", "R", 8, at(4, 4, 12, 0));                               // later receipt
        conn().execute(QStringLiteral("insert into tcmas (code, pos) values ('PU', 1), ('SR', 2), ('DI', 3), "
                                      "('SI', 4), ('DR', 5)"));
    }
};

TEST_F(StoreStockTest, StockOfItemInStoreFollowsTheDocumentTable)
{
    putStockTable();
    struct Case {
        const char* what;
        QDateTime date;
        bool keepTime;
        bool previousDay;
        double qty;
    };
    const Case cases[] = {
        {"before anything", at(3, 31, 0, 0), false, false, 0},
        {"first day: receipt, cancelled line counts 0", at(4, 1, 0, 0), false, false, 100},
        {"second day includes the issue at 23:59:30", at(4, 2, 0, 0), false, false, 75},
        {"second day, the day before it", at(4, 2, 0, 0), false, true, 100},
        {"third day, the transfer at midnight", at(4, 3, 0, 0), false, false, 65},
        {"third day, before it: through 23:59:30", at(4, 3, 0, 0), false, true, 75},
        {"kept time 23:59 is strictly before the minute", at(4, 2, 23, 59), true, false, 105},
        {"kept time 09:00 leaves the line of 09:00 out", at(4, 2, 9, 0), true, false, 100},
        {"kept time 09:01 counts it", at(4, 2, 9, 1), true, false, 105},
        {"all dates", at(12, 31, 0, 0), false, false, 73},
    };
    for (const Case& c : cases) {
        double q2 = -1, q3 = -1;
        const double q = first::getItemStock("I1", "S1", c.date, c.keepTime, &q2, &q3, {}, c.previousDay);
        EXPECT_DOUBLE_EQ(q, c.qty) << c.what;
        EXPECT_DOUBLE_EQ(q2, c.qty * 2) << c.what;
        EXPECT_DOUBLE_EQ(q3, c.qty * 3) << c.what;
    }
    EXPECT_DOUBLE_EQ(first::getItemStock("I9", "S1", at(12, 31, 0, 0), false), 0);
    EXPECT_DOUBLE_EQ(first::getItemStock("I1", "S2", at(12, 31, 0, 0), false), 77);

    // Limits: one document left out only with its own tc; account; extra SQL.
    first::StockLimits out{"DI0000001", "DI"};
    EXPECT_DOUBLE_EQ(first::getItemStock("I1", "S1", at(4, 2, 0, 0), false, nullptr, nullptr, out), 105);
    out.leaveOutTc = "SA";
    EXPECT_DOUBLE_EQ(first::getItemStock("I1", "S1", at(4, 2, 0, 0), false, nullptr, nullptr, out), 75);
    first::StockLimits acc;
    acc.account = "NOBODY";
    EXPECT_DOUBLE_EQ(first::getItemStock("I1", "S1", at(4, 2, 0, 0), false, nullptr, nullptr, acc), 0);
    first::StockLimits extra;
    extra.extraCondition = "StoreBillTr.codefld1 = 'B2'";
    EXPECT_DOUBLE_EQ(first::getItemStock("I1", "S1", at(4, 2, 0, 0), false, nullptr, nullptr, extra), 5);
}

// The balance of one item in one store is an index range scan on both
// engines, with the key given in another case and with trailing blanks. A
// database made with the bare (gcode, icode, storedate) index moves to the
// stock index at start and loses the old one.
TEST_F(StoreStockTest, StockLookupUsesTheStockIndex)
{
    conn().execute(QStringLiteral("create index StoreBillTr_GCode_ICode_StoreDate on StoreBillTr (gcode, icode, storedate)"));
    first::createStockIndexes();
    first::createStockIndexes();   // a second start changes nothing
    EXPECT_TRUE(first::stockIndexesPresent(conn()));
    EXPECT_FALSE(common::indexExists(QStringLiteral("StoreBillTr"), QStringLiteral("StoreBillTr_GCode_ICode_StoreDate")));
    putStockTable();
    const QDateTime end(QDate(2030, 1, 1), QTime());
    EXPECT_DOUBLE_EQ(first::getItemStock("i1 ", "s1", end, false), first::getItemStock("I1", "S1", end, false));

    const QString plan = planOf(QStringLiteral("select sum(qty) from StoreBillTr where icode = 'i1 ' and gcode = 's1' "
                                               "and storedate < '2030-01-01'"));
    EXPECT_TRUE(plan.contains(QLatin1String("storebilltr_stocksum"), Qt::CaseInsensitive)) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan"))) << plan.toStdString();
}

// The lines of one document, replaced at every save of it, are found by
// the document index on both engines, its number and code given in another
// case; a database made before that index gets it at start-up.
TEST_F(StoreStockTest, DocumentLinesUseTheDocumentIndex)
{
    first::createStockIndexes();
    putStockTable();
    const QString plan = planOf(QStringLiteral("delete from StoreBillTr where billno = 'di0000001 ' and tc = 'di'"));
    EXPECT_TRUE(plan.contains(QLatin1String("storebilltr_billno"), Qt::CaseInsensitive)) << plan.toStdString();
    EXPECT_FALSE(plan.contains(QLatin1String("Seq Scan"))) << plan.toStdString();
    EXPECT_EQ(vqtest::fixture(conn())->execute(QStringLiteral("delete from StoreBillTr where billno = 'di0000001 ' and tc = 'di'")), 1);

    for (const char* index : {"StoreBillTr_BillNo_TC", "StoreBillTr_BillNoKey_TCKey"})
        conn().execute(QStringLiteral("drop index if exists %1").arg(QLatin1String(index)));
    EXPECT_FALSE(first::stockIndexesPresent(conn()));
    first::createStockIndexes();
    EXPECT_TRUE(first::stockIndexesPresent(conn()));
}

// The receipts index of the batches' expiries, and on PostgreSQL the
// statistics of item and batch with their figures, come with the stock
// indexes; a database made before them gets them at start-up.
TEST_F(StoreStockTest, BatchReceiptsIndexAndItemBatchStatisticsComeAtStart)
{
    first::createStockIndexes();
    putStockTable();
    conn().execute(QStringLiteral("drop index if exists StoreBillTr_BatchReceipts"));
    if (vqtest::onPostgres())
        for (const char* stats : {"StoreBillTr_ItemBatch_Stats", "StoreBillTr_ItemBatchKey_Stats", "StoreBillTr_GroupItem_Stats"})
            conn().execute(QStringLiteral("drop statistics if exists %1").arg(QLatin1String(stats)));
    EXPECT_FALSE(first::stockIndexesPresent(conn()));
    first::createStockIndexes();
    EXPECT_TRUE(first::stockIndexesPresent(conn()));
    EXPECT_TRUE(common::indexExists(QStringLiteral("StoreBillTr"), QStringLiteral("StoreBillTr_BatchReceipts")));
    if (!vqtest::onPostgres())
        return;
    // Made and filled: the planner has the pair's figures at once.
    EXPECT_EQ(conn()
                  // The view shows the figures of the tables the role owns (the
                  // table's own, not with a site's table inheriting it).
                  .scalar(QStringLiteral("select count(*) from pg_stats_ext where schemaname = current_schema() and "
                                         "dependencies is not null and n_distinct is not null and not inherited"))
                  .toInt(),
              2);
    // The stock position's grouping by group and item as plain text, with its
    // distinct count of the pair.
    EXPECT_EQ(conn()
                  // This schema's only: other tests' schemas come and go meanwhile.
                  .scalar(QStringLiteral("select count(*) from pg_stats_ext s join pg_statistic_ext x on x.stxname = "
                                         "s.statistics_name and x.stxnamespace = current_schema()::regnamespace where "
                                         "s.schemaname = current_schema() and not s.inherited and s.statistics_name = "
                                         "'storebilltr_groupitem_stats' and s.n_distinct is not null and "
                                         "pg_get_statisticsobjdef_expressions(x.oid)::text = '{(igrp)::text,(icode)::text}'"))
                  .toInt(),
              1);
}

TEST_F(StoreStockTest, BalancesByBatchLineAndDocument)
{
    putStockTable();
    gStoreGroup = "S1";
    struct Case {
        const char* what;
        QString batch;
        QDateTime upTo;
        QString leaveOut;
        double bal;
    };
    const Case cases[] = {
        {"batch B1 to the end of the second day", "B1", at(4, 2, 23, 59), "", 70},
        {"batch B2", " B2 ", at(4, 2, 23, 59), "", 5},
        {"all batches, a line exactly at the minute", "", at(4, 2, 9, 0), "", 105},
        {"all batches, the minute before", "", at(4, 2, 8, 59), "", 100},
        {"leaving out the issue", "", at(4, 2, 23, 59), "DI0000001", 105},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(first::getItemBalanceToDate("I1", "", c.batch, c.upTo, c.leaveOut), c.bal) << c.what;

    // Beside an entry line: every date, the document being edited left out.
    EXPECT_DOUBLE_EQ(first::getLineItemBalance("", "I1", "S1"), 73);
    EXPECT_DOUBLE_EQ(first::getLineItemBalance("DI0000001", "I1", "S1"), 103);
    EXPECT_DOUBLE_EQ(first::getLineItemBalance("", "I1", "S9"), 0);
    // With its tc only that document drops out: another kind's document of
    // the same number still counts.
    EXPECT_DOUBLE_EQ(first::getLineItemBalance("DI0000001", "I1", "S1", "DI"), 103);
    EXPECT_DOUBLE_EQ(first::getLineItemBalance("DI0000001", "I1", "S1", "PU"), 73);

    EXPECT_DOUBLE_EQ(first::getBillQuantity("DI0000001", "DI"), -30);
    EXPECT_DOUBLE_EQ(first::getBillQuantity("DI0000001", "SA"), 0);
    // The cancel mark is not looked at by a document's own quantity.
    EXPECT_DOUBLE_EQ(first::getBillQuantity("GRN0000002", "PU"), 500);
}

TEST_F(StoreStockTest, LedgerRowsMeetTheOpeningBalanceAtMidnight)
{
    putStockTable();
    db::Recordset rs;
    first::loadItemLedgerRows(rs, "S1", "I1", QDate(2024, 4, 2), QDate(2024, 4, 3));
    QStringList seen;
    double moved = 0;
    for (; !rs.eof(); rs.moveNext()) {
        seen << common::toText(rs.value("billno")).trimmed();
        moved += common::riSign(rs.value("ri")) * common::toDouble(rs.value("qty"));
    }
    EXPECT_EQ(seen, QStringList({"CR0000001", "DI0000001", "SI0000001"}));
    const double opening = first::getItemStock("I1", "S1", at(4, 2, 0, 0), false, nullptr, nullptr, {}, true);
    const double closing = first::getItemStock("I1", "S1", at(4, 3, 0, 0), false);
    EXPECT_DOUBLE_EQ(opening + moved, closing);
}

TEST_F(StoreStockTest, DocumentNumbersPerStorePrefixAndTc)
{
    conn().execute("insert into VqStore (code, GRN, PR, PO, II, REV, DI) values ('S1', 'GRN', 'PR ', 'PO', 'II', "
                   "'REV', '  '), ('S2', 'GRN', 'PR', 'PO', 'II', 'REV', 'DI')");
    auto bill = [&](const char* table, const char* col, const char* no, const char* tc, const char* store) {
        const bool indent = QString::fromLatin1(table).startsWith("INDENTM");
        conn().execute(QStringLiteral("insert into %1 (%2, tc, gcode%3) values (?, ?, ?%4)")
                           .arg(table, col, indent ? ", IndTo, userid" : "", indent ? ", 'S2', 'u'" : ""),
                       {no, tc, store});
    };
    gStoreGroup = "S1";
    EXPECT_EQ(first::getNextStoreBillNo("GRN", "PU", "S1"), "GRN0000001");
    bill("StoreBill", "BillNo", "GRN0000999", "PU", "S1");
    bill("StoreBill", "BillNo", "GRN0005000", "PU", "S2");  // another store
    bill("StoreBill", "BillNo", "GRN0007000", "PR", "S1");  // another tc
    EXPECT_EQ(first::getNextStoreBillNo("GRN", "PU", "S1"), "GRN0001000");
    // Awaiting approval: the documents table counts as well.
    bill("VQStore_SBillDoc", "BillNo", "GRN0001200", "PU", "S1");
    EXPECT_EQ(first::getNextGrnDocNo("GRN", "PU", "S1"), "GRN0001201");
    EXPECT_EQ(first::getNextStoreBillNo("GRN", "PU", "S1"), "GRN0001000");
    EXPECT_EQ(first::getNextGrnDocNo("GRN", "PU", "NOSTORE"), "0000001");
    bill("OrderM", "BillNo", "PO0000041", "PE", "S1");
    EXPECT_EQ(first::getNextOrderNo("PO", "PE", "S1"), "PO0000042");
    bill("INDENTM", "BillNo", "II0000003", "II", "S1");
    bill("INDENTM_DOCUMENT", "BillNo", "II0000009", "II", "S1");
    EXPECT_EQ(first::getNextIndentNo("II", "II", "S1"), "II0000010");
    conn().execute("insert into Store_Returnmast (StoreBillno, tc, gcode, ri, Vdate) values ('REV0000002', 'RB', "
                   "'S1', 1, ?)",
                   {at(4, 1, 0, 0)});
    EXPECT_EQ(first::getNextReturnNo("REV", "RB", "S1"), "REV0000003");
    EXPECT_EQ(first::getNextStoreBillNo("PR", "PR", "S1"), "PR0000001");
    EXPECT_TRUE(script().messages().isEmpty());

    // A blank prefix stops with the message; a store without a row is silent.
    EXPECT_EQ(first::getNextStoreBillNo("DI", "DI", "S1"), "");
    EXPECT_EQ(script().messages(), QStringList{"Please set the Starting No from Store Group"});
    EXPECT_EQ(first::getNextStoreBillNo("GRN", "PU", "NOSTORE"), "");
    EXPECT_EQ(script().messages().size(), 1);

    EXPECT_EQ(first::getMaxDocumentNo("select max(BillNo) from StoreBill where tc = 'PU'", "GRN").trimmed(),
              "GRN0005000");
    EXPECT_EQ(first::getMaxDocumentNo("select max(BillNo) from StoreBill where tc = 'ZZ'", "GRN"), "");
}

TEST_F(StoreStockTest, IssueValuedAgainstTheReceiptsInStock)
{
    // Receipts oldest first: 50 at 8, 30 at 10, 20 at 12; an issue of 65
    // leaves 35 in stock: 20 at 12 and 15 at 10.
    put("R1", "PU", "R", 50, at(4, 1, 10, 0), "B1", "I1", "S1", "N", 400);
    put("R2", "PU", "R", 30, at(4, 2, 10, 0), "B1", "I1", "S1", "N", 300);
    put("R3", "PU", "R", 20, at(4, 3, 23, 59, 40), "B1", "I1", "S1", "N", 240);
    put("R0", "PU", "R", 0, at(4, 3, 10, 0), "B1", "I1", "S1", "Y", 999);  // cancelled, quantity 0
    put("I1", "DI", "I", 65, at(4, 3, 12, 0));
    gStoreGroup = "S1";
    struct Case {
        double qty;
        double cost;
        bool done;
    };
    bool done = false;
    for (const Case& c : {Case{10, 10, true}, Case{25, 10.8, true}, Case{35, (15 * 10 + 20 * 12) / 35.0, true}}) {
        done = false;
        EXPECT_NEAR(first::valueIssueFromReceipts("I1", c.qty, "DI", done, "NEW", QDate(2024, 4, 3)), c.cost, 1e-9)
            << c.qty;
        EXPECT_EQ(done, c.done) << c.qty;
    }
    // An issue that carries the number of a receipt of another kind leaves
    // that receipt in its stock and its cost.
    EXPECT_NEAR(first::valueIssueFromReceipts("I1", 35, "DI", done, "R3", QDate(2024, 4, 3)),
                (15 * 10 + 20 * 12) / 35.0, 1e-9);
    EXPECT_TRUE(script().messages().isEmpty());
    done = true;
    EXPECT_EQ(first::valueIssueFromReceipts("I1", 40, "DI", done, "NEW", QDate(2024, 4, 3)), 0);
    EXPECT_FALSE(done);
    EXPECT_EQ(script().messages(), QStringList{"Qty is greater then balance"});

    // Tax joins the cost: 100 for 10 units at 5 per cent is 10.5 a unit.
    put("T1", "PU", "R", 10, at(5, 1, 10, 0), "B9", "I2", "S1", "N", 100, 5);
    EXPECT_NEAR(first::valueIssueFromReceipts("I2", 4, "DI", done, "", QDate(2024, 5, 1)), 10.5, 1e-9);
    bool found = false;
    EXPECT_NEAR(first::getBatchPurchaseValue("I2", found, "DI", "B9"), 10.5, 1e-9);
    EXPECT_TRUE(found);
    EXPECT_EQ(first::getBatchPurchaseValue("I2", found, "DI", "NONE"), 0);
    EXPECT_FALSE(found);
}

TEST_F(StoreStockTest, PurchaseAndIssueRates)
{
    conn().execute("update MediMast set mrp = 30, rate = 25, prate = 20 where code = 'I1'");
    conn().execute("update MediMast set mrp = 0, rate = 25, prate = 0 where code = 'I2'");
    conn().execute("insert into VendorItemRate (acode, icode, rate) values ('V1', 'I1', 18), ('V0', 'I1', 0)");
    EXPECT_EQ(first::getPurchaseRate("I1", "V1"), 18);
    EXPECT_EQ(first::getPurchaseRate("I1", "V0"), 20);
    EXPECT_EQ(first::getPurchaseRate("I2", "V0"), 0);  // prate 0 falls to MRP 0
    EXPECT_EQ(first::getOrderItemRate("I2", "V0"), 25);
    EXPECT_EQ(first::getPurchaseRate("NOITEM", "V0"), 0);

    put("P1", "PU", "R", 10, at(4, 1, 10, 0), "B1", "I1", "S1", "N", 150, 0, "V1", 15, 40);
    put("P3", "PU", "R", 10, at(4, 2, 10, 0), "B1", "I1", "S2", "N", 170, 0, "V1", 17, 35);
    put("P2", "PU", "R", 10, at(4, 2, 10, 0), "B2", "I1", "S1", "N", 160, 0, "V1", 16, 0);
    bool found = false;
    EXPECT_EQ(first::getLastSupplierRate("I1", found, "PU", "V1"), 17);
    EXPECT_TRUE(found);
    EXPECT_EQ(first::getLastSupplierRate("I1", found, "PU", "V9"), 0);
    EXPECT_FALSE(found);

    struct Case {
        const char* mode;
        const char* batch;
        double rate;
    };
    const Case cases[] = {
        {"0", "B1", 40},  {"0", "B2", 30}, {"0", "", 30},   {"1", "B1", 16}, {"1", "", 20},
        {"1", "NONE", 20}, {"2", "", 16},  {"2", "B1", 16}, {"3", "B1", 0},  {"abc", "", 30},
    };
    for (const Case& c : cases) {
        setSetting("syiRinStor", c.mode);
        EXPECT_NEAR(first::getIssueRate(c.batch, "I1", " si "), c.rate, 1e-9) << c.mode << " " << c.batch;
    }
    setSetting("syiRinStor", "3");
    EXPECT_EQ(first::getIssueRate("", "I1", "XX"), 30);  // a tc outside the table works in mode 0
    EXPECT_EQ(first::getIssueRate("", "I2", "XX"), 25);  // MRP 0: the rate
}

} // namespace
