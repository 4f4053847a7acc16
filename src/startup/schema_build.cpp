// The schema builder's build order. Every list goes to the table builder,
// which creates a missing table or adds the columns an existing one lacks;
// the order matters where a later step needs an earlier table (tcmas before
// its default rows, igroupType before its default rows).
#include "startup/schema_build.h"

#include "startup/counters_layouts.h"
#include "startup/first.h"
#include "startup/schema_client.h"
#include "startup/schema_lists.h"
#include "startup/schema_services.h"
#include "startup/schema_standalone.h"
#include "startup/seeding.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "common/tcregister.h"
#include "posting/stockguard.h"

#include <iterator>
#include <optional>

namespace first {

namespace {

// Restores the bill-number width after a build that used another one.
class BillNoWidth {
public:
    explicit BillNoWidth(int width) : m_saved(gBillNoLength) { gBillNoLength = width; }
    ~BillNoWidth() { gBillNoLength = m_saved; }
    BillNoWidth(const BillNoWidth&) = delete;
    BillNoWidth& operator=(const BillNoWidth&) = delete;

private:
    int m_saved;
};

void build(const QStringList& columns, const QString& table)
{
    common::createOrAlterTable(columns, table, gDbConnection.get(), false, false);
}

void buildSteps(const QList<SchemaStep>& steps)
{
    for (const SchemaStep& step : steps) {
        build(step.columns, step.table);
        if (step.after)
            step.after();
    }
}

const char* const kDefaultTransactionTypes[][2] = {
    {"PU", "Purchase"}, {"CG", "Purchase"}, {"SR", "Sale Return"}, {"JR", "Receive from Job Work"},
    {"DR", "Receive from Department"}, {"SA", "Sale"}, {"FI", "Issue to Job Work"},
    {"DI", "Issue to Department"}, {"PR", "Purchase Return"},
};
const qint16 kDefaultTransactionPositions[] = {1, 5, 10, 20, 30, 100, 110, 120, 130};

// The default transaction types; an existing code keeps its name and position.
// The look-up of each code runs inside the transaction that inserts it.
void registerDefaultTransactionTypes()
{
    SeedTransaction tx(*gDbConnection);
    for (size_t i = 0; i < std::size(kDefaultTransactionTypes); ++i)
        common::registerTc(QLatin1String(kDefaultTransactionTypes[i][0]),
                           QLatin1String(kDefaultTransactionTypes[i][1]), kDefaultTransactionPositions[i]);
    tx.commit();
}

// A table of the catalog copy holds every column of the list (names compare
// in capitals, as the table builder compares them).
bool hasColumns(const QHash<QString, QStringList>& catalog, const SchemaStep& step)
{
    const auto table = catalog.constFind(step.table.trimmed().toUpper());
    if (table == catalog.constEnd())
        return false;
    for (const QString& colText : step.columns)
        if (!table->contains(colText.section(QLatin1Char(','), 0, 0).toUpper()))
            return false;
    return true;
}

} // namespace

QList<SchemaStep> schemaPart1Steps()
{
    using namespace schema;
    return {
        {QStringLiteral("tcmas"), columns_tcmas_1(), registerDefaultTransactionTypes},
        {QStringLiteral("Storebill"), columns_StoreBill_1()},
        {QStringLiteral("VqStore"), columns_VqStore_1()},
        {QStringLiteral("StoreMenuItem"), columns_StoreMenuItem_1()},
        {QStringLiteral("UnitMast"), columns_UnitMast_1()},
        {QStringLiteral("StoreUserPer"), columns_StoreUserPer_1()},
        {QStringLiteral("StoreReorder"), columns_StoreReorder_1()},
        {QStringLiteral("SaltMast"), columns_SaltMast_1()},
        {QStringLiteral("Storebill"), columns_StoreBill_2()},
        {QStringLiteral("VQStore_SBillDoc"), columns_VQStore_SBillDoc_1()},
        {QStringLiteral("storebillhd"), columns_StoreBillHd_1()},
        {QStringLiteral("storebilltr"), columns_StoreBillTr_1()},
        {QStringLiteral("VQStore_SbillDoctr"), columns_VQStore_SbillDoctr_1()},
        {QStringLiteral("tcmaster"), columns_tcmaster_1()},
        {QStringLiteral("storepageset"), columns_storepageset_1()},
        {QStringLiteral("billpos"), columns_billpos_1()},
        {QStringLiteral("copynote"), columns_copynote_1()},
        {QStringLiteral("billhdma"), columns_billhdma_1()},
        {QStringLiteral("cstheadfoot"), columns_cstheadfoot_1()},
        {QStringLiteral("STAX"), columns_STAX_1()},
        {QStringLiteral("SALEMASTER"), columns_SALEMASTER_1()},
        {QStringLiteral("INDENTM"), columns_INDENTM_1()},
        {QStringLiteral("INDENTM_DOCUMENT"), columns_INDENTM_DOCUMENT_1()},
        {QStringLiteral("INDENTTR"), columns_INDENTTR_1()},
        {QStringLiteral("INDENTTR_DOCUMENT"), columns_INDENTTR_DOCUMENT_1()},
        {QStringLiteral("RoleMaster"), columns_RoleMaster_1()},
        {QStringLiteral("UserInRole"), columns_UserInRole_1()},
        {QStringLiteral("Store_CashSetting"), columns_Store_CashSetting_1()},
        {QStringLiteral("Store_Apptype"), columns_Store_Apptype_1()},
        {QStringLiteral("Store_Appdefinition"), columns_Store_Appdefinition_1()},
        {QStringLiteral("Store_Appdeptr"), columns_Store_Appdeptr_1()},
        {QStringLiteral("Store_Approval"), columns_Store_Approval_1()},
        {QStringLiteral("CompanyMast"), columns_CompanyMast_1()},
        {QStringLiteral("VQSTORE_CHANGEDATEGRN"), columns_VQSTORE_CHANGEDATEGRN_1()},
    };
}

QList<SchemaStep> schemaSteps()
{
    using namespace schema;
    QList<SchemaStep> steps = schemaPart1Steps();
    steps << cmnform::clientTables();
    steps << QList<SchemaStep>{
        {QStringLiteral("storeBILL"), columns_StoreBill_3()},
        {QStringLiteral("storeBILLTR"), columns_StoreBillTr_2()},
        {QStringLiteral("premas"), columns_premas_1()},
        {QStringLiteral("pgroup"), columns_pgroup_1()},
        {QStringLiteral("storerformat"), columns_storerformat_1()},
        {QStringLiteral("letformat"), columns_letformat_1()},
        {QStringLiteral("igroup"), columns_igroup_1()},
        {QStringLiteral("igroupType"), columns_igroupType_1(), seedItemGroupTypes},
        {QStringLiteral("billhdma"), columns_billhdma_2()},
        {QStringLiteral("MediMast"), columns_MediMast_1()},
    };
    steps << vqCOMMON::serviceTables();
    steps << QList<SchemaStep>{
        {QStringLiteral("StoreItemLink"), columns_StoreItemLink_1()},
        {QStringLiteral("billhduse"), columns_billhduse_1()},
        {QStringLiteral("storesystun"), columns_storesystun_1()},
        {QStringLiteral("STAX"), columns_STAX_2()},
        {QStringLiteral("partystax"), columns_partystax_1()},
        {QStringLiteral("tempreg"), columns_tempreg_1()},
        {QStringLiteral("billseries"), columns_billseries_1()},
        {QStringLiteral("letters"), columns_letters_1()},
        {QStringLiteral("macrotable"), columns_macrotable_1()},
        {QStringLiteral("company"), columns_company_1()},
        {QStringLiteral("tagmemo"), columns_tagmemo_1()},
        {QStringLiteral("PARTYITEM"), columns_PARTYITEM_1()},
        {QStringLiteral("accounts"), columns_accounts_1()},
        {QStringLiteral("OrderM"), columns_OrderM_1()},
        {QStringLiteral("DocOrder"), columns_DocOrder_1()},
        {QStringLiteral("orderm"), columns_OrderM_2()},
        {QStringLiteral("orderhd"), columns_orderhd_1()},
        {QStringLiteral("DocOrdertr"), columns_DocOrdertr_1()},
        {QStringLiteral("Ordertr"), columns_Ordertr_1()},
        {QStringLiteral("DefOrderTerm"), columns_DefOrderTerm_1()},
        {QStringLiteral("tmpstock"), columns_tmpstock_1()},
        {QStringLiteral("storepageset"), columns_storepageset_2()},
        {QStringLiteral("storeUSERrole"), columns_storeUSERrole_1()},
        {QStringLiteral("storeMenuitem"), columns_StoreMenuItem_2()},
        {QStringLiteral("billpos"), columns_billpos_2()},
        {QStringLiteral("TTYPE"), columns_TTYPE_1()},
        {QStringLiteral("department"), columns_department_1()},
        {QStringLiteral("VendorItemRate"), columns_VendorItemRate_1()},
        {QStringLiteral("Store_ItemTag"), columns_Store_ItemTag_1()},
        {QStringLiteral("Store_ItemTagTr"), columns_Store_ItemTagTr_1()},
        {QStringLiteral("Store_Returnmast"), columns_Store_Returnmast_1()},
        {QStringLiteral("Medimast"), columns_MediMast_2()},
        {QStringLiteral("RoleMaster"), columns_RoleMaster_departments()},
        {QStringLiteral("StoreBill"), columns_StoreBill_cancelKeep()},
        {QStringLiteral("StoreBillTr"), columns_StoreBillTr_cancelKeep()},
        {QStringLiteral("OrderM"), columns_Order_cancelKeep()},
        {QStringLiteral("DocOrder"), columns_Order_cancelKeep()},
        {QStringLiteral("Ordertr"), columns_Ordertr_cancelKeep()},
        {QStringLiteral("DocOrdertr"), columns_Ordertr_cancelKeep()},
        {QStringLiteral("SalergGrid"), columns_SalergGrid_1()},
        {QStringLiteral("SregGrid"), columns_SregGrid_1()},
        {QStringLiteral("testfrm"), columns_testfrm_1()},
        {QStringLiteral("spellcheck"), columns_spellcheck_1()},
        {QStringLiteral("MailSend"), columns_MailSend_1()},
        {QStringLiteral("COMM_LONG_Query"), columns_COMM_LONG_Query_1()},
        {QStringLiteral("qynQueryAnalyse"), columns_qynQueryAnalyse_1()},
    };
    return steps;
}

void buildSchemaPart1(int billNoLength)
{
    QList<SchemaStep> steps;
    {
        const BillNoWidth width(billNoLength);
        steps = schemaPart1Steps();
    }
    std::optional<common::CatalogScope> catalog;   // inactive inside buildSchema's own
    if (gDbConnection)
        catalog.emplace(*gDbConnection);
    buildSteps(steps);
}

QList<int> storeTextWidths()
{
    QStringList columns;
    for (const SchemaStep& step : schemaSteps())
        columns << step.columns;
    for (const StandaloneTable& table : standaloneTables())
        columns << table.columns;
    QList<int> widths = common::textWidthsOf(columns);
    QList<int> more = laterTextWidths();
    more << common::kTagMemoKeyWidth;
    for (int width : more)
        if (!widths.contains(width))
            widths << width;
    return widths;
}

void buildSchema()
{
    // One catalog read for the whole run instead of a probe per table.
    std::optional<common::CatalogScope> catalog;
    if (gDbConnection)
        catalog.emplace(*gDbConnection);
    buildSteps(schemaSteps());
    buildStandaloneTables();
    createStockIndexes();
    if (gDbConnection)
        widenTagMemoKeys(*gDbConnection);
}

namespace {

// On PostgreSQL with the SQL-function text type, the planner inlines the
// type's = into lower(rtrim(column)) = lower(rtrim(value)) before it looks
// for an index, so an index on the bare columns is never chosen and every
// balance scans the whole ledger. The index on the same key expression is
// the one the inlined comparison matches. It replaces the plain index there:
// that one cannot serve a lookup and costs a SQL comparison per key on
// every insert.
bool pgKeyedText(db::Connection& c)
{
    return c.pgTextKeyed();
}

// The stock of an item in a store: the key finds its lines, and the columns
// the stock sum reads ride along, so a balance reads the index alone and not
// the ledger's rows. A batch's balance goes by the item and batch index
// below: with the batch here too, the engine would read every line of a
// popular item to find one batch's few. It replaces the bare (gcode,
// icode, storedate) index that databases made earlier have.
const char* const kPlainStockIndex = "StoreBillTr_StockSum";
const char* const kKeyedStockIndex = "StoreBillTr_StockSumKey";
const char* const kStockSumColumns = "cancel, ri, qty";
const char* const kOldPlainStockIndex = "StoreBillTr_GCode_ICode_StoreDate";
const char* const kOldKeyedStockIndex = "StoreBillTr_GCodeKey_ICodeKey_StoreDate";
// The receipts of one item in one store, latest last: the stock movement
// report reads the last purchase rate of each item from its newest entry. The
// document number and line break ties of the moment in the report's order.
// Only receipt lines are kept, so the index stays small beside the ledger.
const char* const kReceiptIndex = "StoreBillTr_Receipts";
// On PostgreSQL the receipts carry what the last rate reads (rate, tax,
// discount and the cancel mark), so each item's probe reads the index alone.
// It replaces the receipts index there.
const char* const kReceiptRatesIndex = "StoreBillTr_Receipts_Rates";

// SQLite: every line of one store by group and item, with the columns the
// stock position, stock in hand and stock movement read, so each report reads
// this index alone, already in the order it groups by, instead of fetching
// each line from the table. PostgreSQL reads the store's lines in parallel
// without it. A database whose index has other columns gets it anew at start.
const char* const kStorePositionIndex = "StoreBillTr_StorePosition";
const char* const kStorePositionColumns = "gcode, igrp, icode, storedate, cancel, ri, qty, amt, tc, taxp, rate, qty2, "
                                          "mrp, discp, billno, sno, expdt, codefld1";

// Whether SQLite's index has exactly these columns, in this order.
bool sqliteIndexColumns(db::Connection& c, const char* index, const char* columns)
{
    QStringList have;
    // One row per column, in the index's order: seqno, cid, name.
    db::Recordset rs = c.openRecordset(QStringLiteral("pragma index_info(%1)").arg(QLatin1String(index)));
    for (; !rs.eof(); rs.moveNext())
        have << rs.value(2).toString().toLower();
    return have == QString::fromLatin1(columns).toLower().split(QStringLiteral(", "));
}

const char* receiptIndex(db::Connection& c)
{
    return c.engine() == db::Engine::Postgres && !c.pgTextKeyed() ? kReceiptRatesIndex : kReceiptIndex;
}
// SQLite: the store's receipts, item openings and opening stock by item,
// with what the average rate sums, so the stock position at the average
// rate reads these few lines from the index alone.
const char* const kAverageRateIndex = "StoreBillTr_AverageRate";
// The lines of one document: a document saved again, cancelled or opened
// replaces or reads its lines by number and transaction code.
const char* const kPlainDocLinesIndex = "StoreBillTr_BillNo_TC";
const char* const kKeyedDocLinesIndex = "StoreBillTr_BillNoKey_TCKey";
// The lines of one item in every store, or of one of its batches: the rates
// and the batch details an entry reads, the opening stock replaced by item.
// The store, the date and the stock sum's columns follow, so a batch's
// balance in a store reads the index alone. It replaces the bare (icode,
// codefld1) index of databases made earlier.
const char* const kPlainItemBatchIndex = "StoreBillTr_ItemBatch";
const char* const kKeyedItemBatchIndex = "StoreBillTr_ItemBatchKey";
const char* const kOldPlainItemBatchIndex = "StoreBillTr_ICode_Batch";
const char* const kOldKeyedItemBatchIndex = "StoreBillTr_ICodeKey_BatchKey";
// The bill lines of one item at one moment: the latest purchase or sale of
// an item, which the valuation at the last rate looks up for every item.
const char* const kBillLineIndex = "billtr_ICode_Date";
// The bill lines of one document, read, replaced and taken out of the item
// balances at every save and deletion of a bill.
const char* const kPlainBillDocIndex = "billtr_BillNo_TC";
const char* const kKeyedBillDocIndex = "billtr_BillNoKey_TCKey";
// The sales and returns linked to one purchase bill, unlinked when that
// purchase is saved again.
const char* const kBillPurchaseLinkIndex = "billtr_EfPuBillNo";
// A bill's heads, replaced and removed with it by number and code at every
// save and deletion of a bill.
const char* const kPlainBillHeadsIndex = "billhd_BillNo_TC";
const char* const kKeyedBillHeadsIndex = "billhd_BillNoKey_TCKey";
// The bill itself by number and code (the bill writer, the ledger's party
// numbers): on plain text its unique document key serves; on the keyed text
// type a key on the bare columns cannot, so the key's expression is indexed.
const char* const kKeyedBillIndex = "bill_BillNoKey_TCKey";
// The billing item master has no key of its own: a bill save reads and
// moves the balance of each of its items by code.
const char* const kPlainItemCodeIndex = "item_Code";
// The documents of one series (transaction code and store): every save that
// takes the next number reads that series' numbers, not the whole table.
const char* const kDocSeriesIndex = "StoreBill_TC_GCode_BillNo";
// The issue register's documents of one code and store by department: the
// department order starts from them, whatever the departments' statistics.
const char* const kDocDepartmentIndex = "StoreBill_TC_GCode_ACode";
// The registers read a store's bills a few days at a time.
const char* const kDocDateIndex = "StoreBill_StoreDate";
// A register's first days of one transaction code read its lines by date,
// not every line of that code. On SQLite the index holds every line but is
// made with a condition true of every line, which only that statement
// writes: its planner takes a plain index of the lines by date for
// whole-period reads too, which then grow many times slower, and takes this
// one only where a statement holds its condition.
const char* const kPgLineDateIndex = "StoreBillTr_TC_StoreDate";
const char* const kSqliteLineDateIndex = "StoreBillTr_TC_StoreDate_Days";
// The issue register by item finds its first lines by the lines' own group
// and item, a seek per item, and reads them in date order, not the period.
const char* const kLineGroupItemIndex = "StoreBillTr_IGrp_ICode_StoreDate";
const char* const kKeyedItemCodeIndex = "item_CodeKey";
// Voucher lines: a document's voucher replaced or removed by its number and
// code, a voucher by its code, an account's ledger by account and date.
struct AccountsIndex {
    const char* plain;
    const char* keyed;
    const char* plainColumns;
    const char* keyedColumns;
};
const AccountsIndex kAccountsIndexes[] = {
    {"accounts_BillNo_TC", "accounts_BillNoKey_TCKey", "billno, tc",
     "public.vqtext_key(billno::text), public.vqtext_key(tc::text)"},
    {"accounts_VCode_TC", "accounts_VCodeKey_TCKey", "vcode, tc",
     "public.vqtext_key(vcode::text), public.vqtext_key(tc::text)"},
    {"accounts_ACode_VDate", "accounts_ACodeKey_VDate", "acode, vdate", "public.vqtext_key(acode::text), vdate"},
};

bool tableThere(db::Connection& c, const char* table)
{
    return c.tableExists(QString::fromLatin1(table));
}

// On SQLite an account's lines by account and date carry the side and the
// amount in the index too, so the whole-ledger sums of the trial balances
// read the index alone instead of fetching each line from the table. It
// serves the ledger's lookups as the (acode, vdate) index did, and replaces it.
const char* const kAccountSumsIndex = "accounts_ACode_VDate_Sums";

const char* accountsIndexName(db::Connection& c, const AccountsIndex& i)
{
    if (pgKeyedText(c))
        return i.keyed;
    if (c.engine() == db::Engine::Sqlite && qstrcmp(i.plain, "accounts_ACode_VDate") == 0)
        return kAccountSumsIndex;
    return i.plain;
}

const char* accountsIndexColumns(db::Connection& c, const AccountsIndex& i)
{
    if (pgKeyedText(c))
        return i.keyedColumns;
    if (c.engine() == db::Engine::Sqlite && qstrcmp(i.plain, "accounts_ACode_VDate") == 0)
        return "acode, vdate, drcr, amt";
    return i.plainColumns;
}

// On SQLite the bill lines of an item by date carry what the valuation sums
// (kind, marks, quantity, amount, tax and rate), so its per-item sums over
// every bill line read the index alone.
const char* const kBillLineSumsIndex = "billtr_ICode_Date_Sums";

void createBillLineIndex(db::Connection& c)
{
    if (tableThere(c, "item")) {
        if (pgKeyedText(c))
            c.execute(QStringLiteral("create index if not exists %1 on item (public.vqtext_key(code::text))")
                          .arg(QLatin1String(kKeyedItemCodeIndex)));
        else
            c.execute(QStringLiteral("create index if not exists %1 on item (code)").arg(QLatin1String(kPlainItemCodeIndex)));
    }
    const bool keyed = pgKeyedText(c);
    if (tableThere(c, "billhd"))
        c.execute(keyed ? QStringLiteral("create index if not exists %1 on billhd (public.vqtext_key(billno::text), "
                                         "public.vqtext_key(tc::text))")
                              .arg(QLatin1String(kKeyedBillHeadsIndex))
                        : QStringLiteral("create index if not exists %1 on billhd (billno, tc)")
                              .arg(QLatin1String(kPlainBillHeadsIndex)));
    if (keyed && tableThere(c, "bill"))
        c.execute(QStringLiteral("create index if not exists %1 on bill (public.vqtext_key(billno::text), "
                                 "public.vqtext_key(tc::text))")
                      .arg(QLatin1String(kKeyedBillIndex)));
    if (!tableThere(c, "billtr"))
        return;
    // On PostgreSQL's case-blind text the lookup matches the key expression
    // (see the stock index below).
    const QString item = pgKeyedText(c) ? QStringLiteral("public.vqtext_key(icode::text)") : QStringLiteral("icode");
    c.execute(QStringLiteral("create index if not exists %1 on billtr (%2, %3)")
                  .arg(QLatin1String(kBillLineIndex), item, common::quoteName(QStringLiteral("date"))));
    if (c.engine() == db::Engine::Sqlite)
        c.execute(QStringLiteral("create index if not exists %1 on billtr (icode, %2, tc, cancel, ri, qty, amt, taxp, rate)")
                      .arg(QLatin1String(kBillLineSumsIndex), common::quoteName(QStringLiteral("date"))));
    if (pgKeyedText(c)) {
        c.execute(QStringLiteral("create index if not exists %1 on billtr (public.vqtext_key(billno::text), "
                                 "public.vqtext_key(tc::text))")
                      .arg(QLatin1String(kKeyedBillDocIndex)));
        c.execute(QStringLiteral("create index if not exists %1 on billtr (public.vqtext_key(efpubillno::text))")
                      .arg(QLatin1String(kBillPurchaseLinkIndex)));
    } else {
        c.execute(QStringLiteral("create index if not exists %1 on billtr (billno, tc)").arg(QLatin1String(kPlainBillDocIndex)));
        c.execute(QStringLiteral("create index if not exists %1 on billtr (efpubillno)").arg(QLatin1String(kBillPurchaseLinkIndex)));
    }
}

// The lines of every item and batch in order, with every column the expiry
// report sums: the report reads this index alone, in order, without a sort
// or a read of the table. On PostgreSQL the key is the lower-case text the
// report groups by; its other columns ride along in the leaves.
const char* const kItemBatchCoverIndex = "StoreBillTr_ItemBatch_Cover";
const char* const kItemBatchCoverColumns = "tc, cancel, ri, qty, mrp, expdt, billno, acode";

// The receipts of each item and batch with their expiries: a save reads a
// batch's expiry from its receipts alone, not from every sale of a popular
// batch, from this index alone. On PostgreSQL keyed by the lower-case texts
// the lookup goes by, with the columns under them for a read of the index
// alone.
const char* const kBatchReceiptsIndex = "StoreBillTr_BatchReceipts";

// PostgreSQL's case-blind text: a stock (store, item, batch) by its
// lower-case texts, the date after them, the bare columns and the stock
// sum's columns alongside. A comparison of the case-blind type lowers both
// its sides, so a sum over a popular stock's thousands of entries in the
// plain stock indexes spent most of its time lowering the same keys; these
// keys compare as plain text. The stock rule and the early checks read
// their sums from it alone.
const char* const kStockKeyIndex = "StoreBillTr_StockKey";

void createStockKeyIndex(db::Connection& c)
{
    if (c.engine() != db::Engine::Postgres || pgKeyedText(c) || !tableThere(c, "StoreBillTr"))
        return;
    c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (lower(gcode::text), lower(icode::text), "
                             "lower(codefld1::text), storedate) include (gcode, icode, codefld1, cancel, ri, qty)")
                  .arg(QLatin1String(kStockKeyIndex)));
}

void createBatchReceiptsIndex(db::Connection& c)
{
    if (pgKeyedText(c) || !tableThere(c, "StoreBillTr"))
        return;
    if (c.engine() == db::Engine::Postgres)
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (lower(icode::text), "
                                 "lower(codefld1::text), expdt) include (icode, codefld1, cancel) where tc in ('PU','OI')")
                      .arg(QLatin1String(kBatchReceiptsIndex)));
    else
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (icode, codefld1, expdt, cancel, tc) "
                                 "where tc in ('PU','OI')")
                      .arg(QLatin1String(kBatchReceiptsIndex)));
}

// The lines that carry an expiry, by it, with their item and batch: the
// expiry report finds the batches of a short window from it before it
// sums their lines. On PostgreSQL keyed by the expiry's day, which only
// that report asks for: a save's lookup of a batch's expiry from a date
// on, given this index by the expiry itself, would read it from that date
// to the end instead of seeking the batch.
const char* const kExpiryIndex = "StoreBillTr_Expiry";

void createExpiryIndex(db::Connection& c)
{
    if (pgKeyedText(c) || !tableThere(c, "StoreBillTr"))
        return;
    c.execute((c.engine() == db::Engine::Postgres
                   ? QStringLiteral("create index if not exists %1 on StoreBillTr ((expdt::date)) include (expdt, icode, "
                                    "codefld1) where expdt is not null")
                   : QStringLiteral("create index if not exists %1 on StoreBillTr (expdt, icode, codefld1) "
                                    "where expdt is not null"))
                  .arg(QLatin1String(kExpiryIndex)));
}

void createItemBatchCoverIndex(db::Connection& c)
{
    if (pgKeyedText(c) || !tableThere(c, "StoreBillTr"))
        return;
    if (c.engine() == db::Engine::Postgres)
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (lower(icode::text), lower(codefld1::text)) "
                                 "include (icode, codefld1, %2)")
                      .arg(QLatin1String(kItemBatchCoverIndex), QLatin1String(kItemBatchCoverColumns)));
    else
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (icode, codefld1, %2)")
                      .arg(QLatin1String(kItemBatchCoverIndex), QLatin1String(kItemBatchCoverColumns)));
}

} // namespace

// The rows the service-rate chain reads for one patient and one service:
// the patient's bill and bill lines, the service, and a panel's rates of it.
struct RateIndex {
    const char* name;
    const char* table;
    const char* columns;
};
const RateIndex kRateIndexes[] = {
    {"billtr_PatNo", "billtr", "patno"},
    {"bills_PatNo", "bills", "patno"},
    {"SERVICE_Code", "SERVICE", "code"},
    {"panelservrate_Panel_ICode", "panelservrate", "panel,icode"},
    // The patient search by the beginning of a name, and a patient's bills.
    {"patient_Name", "patient", "name"},
    {"bills_PCode", "bills", "pcode"},
};

QString rateIndexColumns(db::Connection& c, const char* columns)
{
    const QStringList names = QString::fromLatin1(columns).split(QLatin1Char(','));
    if (!pgKeyedText(c))
        return names.join(QStringLiteral(", "));
    QStringList keyed;
    for (const QString& n : names)
        keyed << QStringLiteral("public.vqtext_key(%1::text)").arg(n);
    return keyed.join(QStringLiteral(", "));
}

void createRateIndexes(db::Connection& c)
{
    for (const RateIndex& i : kRateIndexes)
        if (tableThere(c, i.table))
            c.execute(QStringLiteral("create index if not exists %1 on %2 (%3)")
                          .arg(QLatin1String(i.name), QLatin1String(i.table), rateIndexColumns(c, i.columns)));
}

// On PostgreSQL the planner takes an item and a batch as independent and
// reckons a popular batch's lines at a few where it has thousands (its
// plans flip with the values): statistics of the pair tell it that the
// batch decides the item. On the case-blind text the same for the
// lower-case keys the batch lookups go by. Made with the indexes; an older
// database gets them, and their figures at once, at its next start.
namespace {

const char* const kItemBatchStats = "StoreBillTr_ItemBatch_Stats";
const char* const kItemBatchKeyStats = "StoreBillTr_ItemBatchKey_Stats";
// The stock position groups the lines by group and item as plain text; taken
// as independent, the two columns' distinct counts multiply to nine times
// the groups there are, and the planner picks a plan for that many.
// Statistics on expressions need PostgreSQL 14.
const char* const kGroupItemStats = "StoreBillTr_GroupItem_Stats";

bool groupItemStatisticsWanted(db::Connection& c)
{
    return !pgKeyedText(c) && c.scalar(QStringLiteral("select current_setting('server_version_num')::int")).toInt() >= 140000;
}

bool statisticsPresent(db::Connection& c, const char* name)
{
    return c.scalar(QStringLiteral("select count(*) from pg_catalog.pg_statistic_ext x join pg_catalog.pg_namespace n on "
                                   "n.oid = x.stxnamespace where n.nspname = current_schema() and x.stxname = ?"),
                    {QString::fromLatin1(name).toLower()})
               .toLongLong()
        > 0;
}

bool itemBatchStatisticsPresent(db::Connection& c)
{
    if (c.engine() != db::Engine::Postgres || !tableThere(c, "StoreBillTr"))
        return true;
    return statisticsPresent(c, kItemBatchStats) && (pgKeyedText(c) || statisticsPresent(c, kItemBatchKeyStats))
        && (!groupItemStatisticsWanted(c) || statisticsPresent(c, kGroupItemStats));
}

void createItemBatchStatistics(db::Connection& c)
{
    if (itemBatchStatisticsPresent(c))
        return;
    c.execute(QStringLiteral("create statistics if not exists %1 (dependencies, ndistinct) on icode, codefld1 "
                             "from StoreBillTr")
                  .arg(QLatin1String(kItemBatchStats)));
    if (!pgKeyedText(c))
        c.execute(QStringLiteral("create statistics if not exists %1 (dependencies, ndistinct) on "
                                 "lower(icode::text), lower(codefld1::text) from StoreBillTr")
                      .arg(QLatin1String(kItemBatchKeyStats)));
    if (groupItemStatisticsWanted(c))
        c.execute(QStringLiteral("create statistics if not exists %1 (ndistinct) on (igrp::text), (icode::text) "
                                 "from StoreBillTr")
                      .arg(QLatin1String(kGroupItemStats)));
    c.execute(QStringLiteral("analyze StoreBillTr"));
}

// PostgreSQL vacuums a table for its inserts once they pass a fifth of it:
// at a million lines never in a day, so a day's lines stay unmarked in the
// visibility map and the stock sums read them from the table, not from the
// index alone. The ledger is vacuumed and analysed after a few thousand.
const char* const kLedgerAutovacuum[] = {
    "autovacuum_vacuum_insert_threshold=2000", "autovacuum_vacuum_insert_scale_factor=0",
    "autovacuum_analyze_threshold=2000", "autovacuum_analyze_scale_factor=0.01",
};

QStringList ledgerAutovacuumOptions()
{
    QStringList o;
    for (const char* s : kLedgerAutovacuum)
        o << QString::fromLatin1(s);
    return o;
}

bool ledgerAutovacuumSet(db::Connection& c)
{
    if (c.engine() != db::Engine::Postgres || !tableThere(c, "StoreBillTr"))
        return true;
    return c.scalar(QStringLiteral("select coalesce(reloptions @> ?::text[], false) from pg_catalog.pg_class where oid = "
                                   "to_regclass(quote_ident(current_schema()) || '.storebilltr')"),
                    {QStringLiteral("{") + ledgerAutovacuumOptions().join(QLatin1Char(',')) + QLatin1Char('}')})
        .toBool();
}

void setLedgerAutovacuum(db::Connection& c)
{
    if (ledgerAutovacuumSet(c))
        return;
    c.execute(QStringLiteral("alter table StoreBillTr set (%1)").arg(ledgerAutovacuumOptions().join(QStringLiteral(", "))));
}

} // namespace

void createStockIndexes()
{
    if (!gDbConnection)
        return;
    db::Connection& c = *gDbConnection;
    const db::Engine e = c.engine();
    if (e != db::Engine::Sqlite && e != db::Engine::Postgres)
        return;
    if (tableThere(c, "accounts")) {
        for (const AccountsIndex& i : kAccountsIndexes)
            c.execute(QStringLiteral("create index if not exists %1 on accounts (%2)")
                          .arg(QLatin1String(accountsIndexName(c, i)), QLatin1String(accountsIndexColumns(c, i))));
        if (e == db::Engine::Sqlite)
            c.execute(QStringLiteral("drop index if exists accounts_ACode_VDate"));
    }
    createBillLineIndex(c);
    createRateIndexes(c);
    createItemBatchCoverIndex(c);
    createBatchReceiptsIndex(c);
    createExpiryIndex(c);
    createStockKeyIndex(c);
    posting::createStockRuleIndexes(c);
    if (!pgKeyedText(c) && tableThere(c, "StoreBill"))
        c.execute(QStringLiteral("create index if not exists %1 on StoreBill (tc, gcode, billno)")
                      .arg(QLatin1String(kDocSeriesIndex)));
    if (!pgKeyedText(c) && tableThere(c, "StoreBill"))
        c.execute(QStringLiteral("create index if not exists %1 on StoreBill (tc, gcode, acode)")
                      .arg(QLatin1String(kDocDepartmentIndex)));
    if (tableThere(c, "StoreBill"))
        c.execute(QStringLiteral("create index if not exists %1 on StoreBill (StoreDate)").arg(QLatin1String(kDocDateIndex)));
    if (!tableThere(c, "StoreBillTr"))
        return;
    if (e == db::Engine::Postgres) {
        createItemBatchStatistics(c);
        setLedgerAutovacuum(c);
    }
    if (e == db::Engine::Postgres)
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (%2, storedate)")
                      .arg(QLatin1String(kPgLineDateIndex),
                           pgKeyedText(c) ? QStringLiteral("public.vqtext_key(tc::text)") : QStringLiteral("tc")));
    if (!pgKeyedText(c))
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (igrp, icode, storedate)")
                      .arg(QLatin1String(kLineGroupItemIndex)));
    if (e == db::Engine::Sqlite)
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (tc, storedate) where %2")
                      .arg(QLatin1String(kSqliteLineDateIndex), common::sqliteLineDateIndexMark(QString())));
    if (pgKeyedText(c)) {
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (public.vqtext_key(gcode::text), "
                                 "public.vqtext_key(icode::text), storedate) include (%2)")
                      .arg(QLatin1String(kKeyedStockIndex), QLatin1String(kStockSumColumns)));
        c.execute(QStringLiteral("drop index if exists %1").arg(QLatin1String(kOldKeyedStockIndex)));
        // The condition is spelt as the stock movement report spells the
        // purchase mark on this text type, or the planner cannot use it.
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (public.vqtext_key(gcode::text), "
                                 "public.vqtext_key(icode::text), storedate, billno, sno) "
                                 "where rtrim(tc::text, ' ') in ('PU','pu','Pu','pU')")
                      .arg(QLatin1String(kReceiptIndex)));
        c.execute(QStringLiteral("drop index if exists %1").arg(QLatin1String(kOldPlainStockIndex)));
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (public.vqtext_key(billno::text), "
                                 "public.vqtext_key(tc::text))")
                      .arg(QLatin1String(kKeyedDocLinesIndex)));
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (public.vqtext_key(icode::text), "
                                 "public.vqtext_key(codefld1::text), public.vqtext_key(gcode::text), storedate) "
                                 "include (%2)")
                      .arg(QLatin1String(kKeyedItemBatchIndex), QLatin1String(kStockSumColumns)));
        c.execute(QStringLiteral("drop index if exists %1").arg(QLatin1String(kOldKeyedItemBatchIndex)));
        return;
    }
    // SQLite has no included columns: they follow the key instead.
    c.execute((e == db::Engine::Postgres
                   ? QStringLiteral("create index if not exists %1 on StoreBillTr (gcode, icode, storedate) include (%2)")
                   : QStringLiteral("create index if not exists %1 on StoreBillTr (gcode, icode, storedate, %2)"))
                  .arg(QLatin1String(kPlainStockIndex), QLatin1String(kStockSumColumns)));
    c.execute(QStringLiteral("drop index if exists %1").arg(QLatin1String(kOldPlainStockIndex)));
    if (e == db::Engine::Postgres) {
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (gcode, icode, storedate, billno, sno) "
                                 "include (rate, taxp, discp, cancel) where tc = 'PU'")
                      .arg(QLatin1String(kReceiptRatesIndex)));
        c.execute(QStringLiteral("drop index if exists %1").arg(QLatin1String(kReceiptIndex)));
    } else {
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (gcode, icode, storedate, billno, sno) "
                                 "where tc = 'PU'")
                      .arg(QLatin1String(kReceiptIndex)));
        if (!sqliteIndexColumns(c, kStorePositionIndex, kStorePositionColumns))
            c.execute(QStringLiteral("drop index if exists %1").arg(QLatin1String(kStorePositionIndex)));
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (%2)")
                      .arg(QLatin1String(kStorePositionIndex), QLatin1String(kStorePositionColumns)));
    }
    c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (billno, tc)")
                  .arg(QLatin1String(kPlainDocLinesIndex)));
    c.execute((e == db::Engine::Postgres
                   ? QStringLiteral("create index if not exists %1 on StoreBillTr (icode, codefld1, gcode, storedate) "
                                    "include (%2)")
                   : QStringLiteral("create index if not exists %1 on StoreBillTr (icode, codefld1, gcode, storedate, %2)"))
                  .arg(QLatin1String(kPlainItemBatchIndex), QLatin1String(kStockSumColumns)));
    c.execute(QStringLiteral("drop index if exists %1").arg(QLatin1String(kOldPlainItemBatchIndex)));
    if (e == db::Engine::Sqlite)
        c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (gcode, icode, storedate, tc, qty, amt, "
                                 "rate, taxp) where tc in ('PU','IO','OI')")
                      .arg(QLatin1String(kAverageRateIndex)));
}

bool stockIndexesPresent(db::Connection& c)
{
    const db::Engine e = c.engine();
    if (e != db::Engine::Sqlite && e != db::Engine::Postgres)
        return true;
    const auto present = [&](const char* index) { return c.indexExists(QString::fromLatin1(index)); };
    const bool keyed = e == db::Engine::Postgres && pgKeyedText(c);
    if (e == db::Engine::Sqlite && !present(kAverageRateIndex))
        return false;
    for (const RateIndex& i : kRateIndexes)
        if (tableThere(c, i.table) && !present(i.name))
            return false;
    if (tableThere(c, "accounts"))
        for (const AccountsIndex& i : kAccountsIndexes)
            if (!present(accountsIndexName(c, i)))
                return false;
    return present(keyed ? kKeyedStockIndex : kPlainStockIndex) && present(receiptIndex(c))
        && present(keyed ? kKeyedDocLinesIndex : kPlainDocLinesIndex)
        && present(keyed ? kKeyedItemBatchIndex : kPlainItemBatchIndex)
        && (!tableThere(c, "billtr")
            || (present(kBillLineIndex) && (e != db::Engine::Sqlite || present(kBillLineSumsIndex))
                && present(keyed ? kKeyedBillDocIndex : kPlainBillDocIndex)
                && present(kBillPurchaseLinkIndex)))
        && (!tableThere(c, "billhd") || present(keyed ? kKeyedBillHeadsIndex : kPlainBillHeadsIndex))
        && (!keyed || !tableThere(c, "bill") || present(kKeyedBillIndex))
        && (!tableThere(c, "item") || present(keyed ? kKeyedItemCodeIndex : kPlainItemCodeIndex))
        && (keyed || !tableThere(c, "StoreBill") || (present(kDocSeriesIndex) && present(kDocDepartmentIndex)))
        && (!tableThere(c, "StoreBill") || present(kDocDateIndex))
        && (e != db::Engine::Postgres || !tableThere(c, "StoreBillTr") || present(kPgLineDateIndex))
        && (e != db::Engine::Sqlite || !tableThere(c, "StoreBillTr") || present(kSqliteLineDateIndex))
        && (keyed || !tableThere(c, "StoreBillTr") || present(kLineGroupItemIndex))
        && (keyed || present(kItemBatchCoverIndex)) && (keyed || present(kBatchReceiptsIndex))
        && (keyed || !tableThere(c, "StoreBillTr") || present(kExpiryIndex))
        && (e != db::Engine::Postgres || keyed || present(kStockKeyIndex)) && posting::stockRuleIndexesPresent(c)
        && (e != db::Engine::Sqlite || sqliteIndexColumns(c, kStorePositionIndex, kStorePositionColumns)) && itemBatchStatisticsPresent(c)
        && ledgerAutovacuumSet(c);
}

bool schemaComplete(const QHash<QString, QStringList>& catalog)
{
    for (const SchemaStep& step : schemaSteps())
        if (!hasColumns(catalog, step))
            return false;
    for (const StandaloneTable& table : standaloneTables())
        if (!catalog.contains(table.name.trimmed().toUpper()))
            return false;
    return true;
}

bool defaultTransactionTypesPresent(db::Connection& conn)
{
    QStringList codes;
    for (const auto& t : kDefaultTransactionTypes)
        codes << QLatin1String(t[0]);
    return keysPresent(conn, QStringLiteral("tcmas"), QStringLiteral("code"), codes);
}

} // namespace first
