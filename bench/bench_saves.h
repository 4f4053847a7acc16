#pragma once
// The saves several benchmarks time: the 50-line posting (ledger rows, bill
// lines with the item balances and the voucher, in one transaction) and the
// 10-line counter sale of two popular items, with the stock they draw on.
#include "bench_ledger.h"
#include "bench_tables.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "documents/cashsale/cashbill.h"
#include "platform/db/Connection.h"
#include "posting/billlines.h"
#include "posting/balancetrust.h"
#include "posting/stockbalance.h"
#include "posting/stockledger.h"
#include "posting/vouchers.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

namespace vqbench {

// The posting's 50 lines of popular items, each with thousands of lines in
// the store, from batches SB0..SB49 (as issued; a receipt of them with
// receipt set).
inline ItemLines postingLines(const QString& billNo, bool receipt = false)
{
    ItemLines doc;
    for (int i = 0; i < 50; ++i) {
        itemtr l;
        l.billno = billNo;
        l.tc = receipt ? "PU" : "SI";
        l.ri = receipt ? "R" : "I";
        l.acode = receipt ? "SUPPLIER" : "PARTY";
        l.Icode = QStringLiteral("I%1").arg(i % 20 * 3, 5, 10, QLatin1Char('0'));
        l.desc = QStringLiteral("Item line %1").arg(i);
        l.gcode = QStringLiteral("S1");
        l.codefld1 = QStringLiteral("SB%1").arg(i);
        l.QTY = receipt ? 1000 : 1 + i;
        l.Rate = 12.5;
        l.amt = l.QTY * l.Rate;
        l.idate = QDateTime(QDate(2024, receipt ? 3 : 4, 1), QTime(0, 0));
        l.ExpiryDt = QDateTime(QDate(2026, 4, 1), QTime(0, 0));
        doc << l;
    }
    return doc;
}

// The posting's store: the hospital-shaped ledger copied to the bill lines
// too, a year's vouchers (there before the save rewrites its own), the
// kept stock balances the saves move, and the parties.
inline void fillPostingStore(db::Connection& c)
{
    using namespace first::schema;
    common::createOrAlterTable(columns_CLIENTLOCK_1(), "CLIENTLOCK");
    common::createOrAlterTable(columns_accounts_1(), "accounts");
    for (const first::StandaloneTable& t : first::standaloneTables())
        if (t.name == QLatin1String("billtr") || t.name == QLatin1String("item"))
            common::createOrAlterTable(t.columns, t.name);
    createStockTables();
    fillHospitalLedger(c);
    copyLedgerToBillLines(c);
    fillVoucherLines(c);
    analyzeFill(c);
    posting::repairStockBalances(c);
    // Checked as a start checks them: the saves trust the kept rows.
    posting::checkAndRecordBalances(c);
    for (const char* code : {"PARTY", "SALES"})
        c.execute("insert into CLIENT (code, name, balance) values (?, ?, 0)",
                  {QString::fromLatin1(code), QString::fromLatin1(code)});
}

// The posting saved (again over itself when saved before), voucher vcode.
inline void savePosting(ItemLines& doc, const QString& vcode)
{
    double total = 0;
    for (const itemtr& l : doc)
        total += l.amt;
    const QString bill = doc.first().billno;
    db::Transaction tx(*gDbConnection);
    QString tc;
    vqCOMMON::postItemVoucher(doc, tc);
    common::saveBillLines(doc, {}, tc);
    voucher d, c;
    d.vcode = c.vcode = vcode;
    d.tc = c.tc = "SI";
    d.billno = c.billno = bill;
    d.vdate = c.vdate = "01/04/2024";
    d.drcr = "D";
    d.acode = "PARTY";
    c.drcr = "C";
    c.acode = "SALES";
    d.amt = c.amt = total;
    VoucherLines v{d, c};
    common::saveVouchers(v, {}, bill, "SI");
    tx.commit();
}

// The counter's two popular items of the ledger, one kept by batch (CB1),
// received into its store with stock enough for every round.
inline void receiveCounterStock(db::Connection& c)
{
    c.execute("update MediMast set IsBatch = 1, unit = 'TAB', mrp = 50 where code = 'I00001'");
    c.execute("update MediMast set IsBatch = 0, unit = 'TAB', mrp = 20 where code = 'I00002'");
    ItemLines receipt;
    for (const char* item : {"I00001", "I00002"}) {
        itemtr t;
        t.billno = "GRNBENCH";
        t.tc = "PU";
        t.ri = "R";
        t.gcode = "S1";
        t.Icode = QString::fromLatin1(item);
        t.codefld1 = t.Icode == QLatin1String("I00001") ? "CB1" : "";
        t.QTY = 1000000;
        t.Rate = 10;
        t.amt = t.QTY * t.Rate;
        t.acode = "CASH";
        t.idate = QDateTime(QDate(2024, 4, 1), QTime(9, 0));
        t.ExpiryDt = QDateTime(QDate(2030, 12, 31), QTime(0, 0));
        receipt << t;
    }
    QString tc = "PU";
    vqCOMMON::postItemVoucher(receipt, tc, &c);
}

// The 10-line sale of the two items, to patient P1 of visit V100.
inline cashsale::SaleBill tenLineSale()
{
    cashsale::SaleBill bill;
    bill.ledger = "CASH";
    bill.saleAc = "SALES";
    bill.refNo = "V100";
    bill.pcode = "P1";
    bill.taxHead = "VAT5";
    bill.date = QDateTime(QDate::currentDate(), QTime(10, 0));
    for (int i = 0; i < 10; ++i) {
        cashsale::SaleLine l;
        l.item = i % 2 ? "I00001" : "I00002";
        l.isBatch = i % 2;
        l.batch = l.isBatch ? "CB1" : "";
        l.expiry = QDateTime(QDate(2030, 12, 31), QTime(0, 0));
        l.qty = 1;
        l.rate = 10.25 + i;
        l.taxp = 5;
        bill.lines << l;
    }
    return bill;
}

} // namespace vqbench
