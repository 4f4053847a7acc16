/*
 * Builds the database that the ledger tests run against and gives them short helpers for adding to
 * it. SetUp creates tables and indexes, registers the reports, sets the global store and user, and
 * enters the master rows, but posts no stock movement itself. A test then calls postApril, or line
 * for single movements; both write through run, on the shared gDbConnection. Items must be entered
 * before their lines, because line looks up the item's group.
 */
#pragma once
// A new store NS whose opening stock the tests enter, then April 2026's
// receipts and issues; a second store OT whose lines must never count.
// Items: A001 (batch-wise, group G1), B001 and C001 (group G2).
#include "../ReportsTestEnv.h"

#include "common/tablebuilder.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "reports/ledger/register_ledger.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"

#include <QSet>

namespace ledgertest {

class LedgerTest : public rtest::ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // Names here must be upper case, since each step's table name is upper-cased before the
        // lookup; a step not matched is skipped.
        static const QSet<QString> wanted = {"STOREBILL", "STOREBILLTR", "MEDIMAST", "VQSTORE", "DEPARTMENT", "CLIENT",
                                             "IGROUP", "TCMAS", "STOREREORDER", "TAGMEMO", "CSTHEADFOOT", "STOREITEMLINK"};
        for (const first::SchemaStep& s : first::schemaSteps())
            if (wanted.contains(s.table.toUpper()))
                common::createOrAlterTable(s.columns, s.table);
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name.toUpper() == QLatin1String("BILLTR"))
                common::createOrAlterTable(t.columns, t.name);
        // Runs after both loops because an index needs its table to exist.
        first::createStockIndexes();
        reports::registerLedgerReports();
        gStoreGroup = QStringLiteral("NS");
        gUserName = QStringLiteral("keeper");
        gUserRole = QStringLiteral("MANAGER");
        run("insert into VqStore (code, name) values ('NS', 'New Store')");
        run("insert into VqStore (code, name) values ('OT', 'Other Store')");
        run("insert into igroup (code, name) values ('G1', 'DRUGS')");
        run("insert into igroup (code, name) values ('G2', 'SURGICAL')");
        run("insert into department (code, name) values ('D1', 'Casualty')");
        run("insert into CLIENT (code, name) values ('SUP1', 'Medi Supplies')");
        item("A001", "PARACETAMOL", "G1", 1, 10, 15, 20, 5);
        item("B001", "GAUZE", "G2", 0, 2, 3, 4, 0);
        item("C001", "COTTON", "G2", 0, 1, 2, 3, 0);
        // Comes last so that nothing recorded during set-up turns up in a test's messages().
        dialogs->script().clearRecords();
    }

    void run(const QString& sql, const QVariantList& binds = {}) { vqtest::fixture(*gDbConnection)->execute(sql, binds); }
    double number(const QString& sql, const QVariantList& binds = {})
    {
        return common::toDouble(gDbConnection->scalar(sql, binds));
    }
    QStringList messages() const { return dialogs->script().messages(); }

    void item(const char* code, const char* name, const char* grp, int batch, double prate, double rate, double mrp,
              double taxp)
    {
        run("insert into MediMast (code, name, igrp, unit, IsBatch, prate, rate, mrp, taxp) values (?,?,?,?,?,?,?,?,?)",
            {code, name, grp, "NOS", batch, prate, rate, mrp, taxp});
    }

    // One posted line; when is "yyyy-MM-dd HH:mm:ss", expiry "yyyy-MM-dd" or "".
    void line(const char* billno, const char* tc, const char* ri, const char* when, const char* icode, double qty,
              double rate, const char* batch = "", const char* store = "NS", const char* acode = "",
              const char* expiry = "", double mrp = 0, double amt = -1)
    {
        const QDateTime at = QDateTime::fromString(QString::fromLatin1(when), "yyyy-MM-dd HH:mm:ss");
        // An empty expiry is stored as 1899-12-30, not as null. The test reads the first
        // character, so expiry must not be a null pointer.
        const QDateTime exp = *expiry ? QDateTime(QDate::fromString(QString::fromLatin1(expiry), "yyyy-MM-dd"), QTime(0, 0))
                                      : QDateTime(QDate(1899, 12, 30), QTime(0, 0));
        // The date goes into the SQL text through %1; the other values are bound by position, with
        // icode twice: for its column and for the group lookup, which gives null for an unknown
        // item. A negative amt means qty times rate, so 30 at 11 stores 330, while an explicit 0
        // stays 0. Quantities are passed positive for issues too; RI tells the direction.
        run(QStringLiteral("insert into StoreBillTr (billno, tc, RI, storedate, icode, igrp, qty, rate, amt, codefld1, "
                           "expdt, gcode, acode, mrp, sno) values (?,?,?,%1,?,(select max(igrp) from MediMast where code = ?),"
                           "?,?,?,?,?,?,?,?,1)")
                .arg(common::sqlDateTime(at)),
            {billno, tc, ri, icode, icode, qty, rate, amt < 0 ? qty * rate : amt, batch,
             gDbConnection->toBindValue(exp), store, acode, mrp});
    }

    // April 2026 in the new store, after its opening stock; the other
    // store's receipt and an order line (X) must change nothing.
    void postApril()
    {
        // Dated before April, so it belongs to B001's opening balance: 10 in, then 15 out on 20
        // April, leaves -5 unless the test enters more stock.
        line("PU0000002", "PU", "R", "2026-03-20 10:00:00", "B001", 10, 2, "", "NS", "SUP1");
        line("PU0000001", "PU", "R", "2026-04-05 10:00:00", "A001", 30, 11, "B1", "NS", "SUP1", "2026-12-31", 21);
        line("DI0000001", "DI", "I", "2026-04-10 11:00:00", "A001", 45, 0, "B1", "NS", "D1");
        line("PE0000001", "PE", "X", "2026-04-12 10:00:00", "A001", 500, 0, "B1", "NS", "SUP1");
        line("DI0000002", "DI", "I", "2026-04-20 10:00:00", "B001", 15, 0, "", "NS", "D1");
        // Falls in April's last minute, while the next line is exactly midnight on 1 May. Together
        // they check the period's end: April takes this 5 but not that 7, so A001 moves by 30 - 45
        // - 5 = -20.
        line("SI0000001", "SI", "I", "2026-04-30 23:59:30", "A001", 5, 0, "B1", "NS", "OT");
        line("DI0000003", "DI", "I", "2026-05-01 00:00:00", "A001", 7, 0, "B1", "NS", "D1");
        // Shares item and batch with PU0000001 but differs in rate, expiry and mrp, so a batch
        // lookup that ignores the store can show 12 or 22 instead of 11 or 21.
        line("PU0000009", "PU", "R", "2026-04-02 10:00:00", "A001", 999, 12, "B1", "OT", "SUP1", "2026-12-15", 22);
        // Only two bills get a header here, so an inner join to StoreBill would drop the other
        // lines.
        run("insert into StoreBill (billno, tc, gcode, pbillno) values ('PU0000001', 'PU', 'NS', 'INV-77')");
        // A department issue keeps the indent-by name there; its reference stays its number.
        run("insert into StoreBill (billno, tc, gcode, pbillno) values ('DI0000001', 'DI', 'NS', 'Sister Mary')");
    }
};

} // namespace ledgertest
