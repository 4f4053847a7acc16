/*
 * Sets up the state that each approval test starts from and gives the tests short helpers to write
 * and read it. SetUp builds the tables, sets the login globals and inserts the master rows; a test
 * then adds pending documents and approval steps, runs the code under test and reads the result
 * back with SQL. All helpers go through the one connection from conn(), so they see rows written
 * inside a transaction still open on it. The scripted message boxes are shared in the same way and
 * are emptied at the end of SetUp.
 */
#pragma once
// Fixture of the approval tests: a fresh database on the engine under test
// with the document, approval, role, item, tag and account tables built from
// the schema's own build order; login store S1 and user "clerk"; roles STORE
// and ACCOUNTS; items I1 (batch-wise) and T1 (needs tags).
#include "../common/db_fixture.h"

#include "posting/approval/approval.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "posting/stockledger.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"
#include "store/tags/itemtags.h"

#include <QSet>
#include <QStringList>

namespace approvaltest {

// Creates just the tables named here, walking the schema's own lists so that their order and
// column definitions are the ones the program starts with. A table a new test needs must be added
// to the matching filter below, or it will not be built here.
inline void buildApprovalTables()
{
    // Names must be in upper case, because the schema's names are upper-cased before the lookup; a
    // mixed-case entry would match nothing and its table would be left out without an error.
    static const QSet<QString> wanted = {
        "STOREBILL",  "STOREBILLHD",      "STOREBILLTR",  "VQSTORE_SBILLDOC", "VQSTORE_SBILLDOCTR", "ROLEMASTER",
        "USERINROLE", "STORE_APPTYPE",    "STORE_APPDEFINITION", "STORE_APPDEPTR", "STORE_APPROVAL", "MEDIMAST",
        "STORE_ITEMTAG", "STORE_ITEMTAGTR", "VQSTORE",     "CLIENT",           "CLIENTLOCK",         "ACCOUNTS",
        "INDENTM",    "INDENTM_DOCUMENT", "INDENTTR",     "INDENTTR_DOCUMENT", "ORDERM", "DOCORDER", "ORDERTR",
        "DOCORDERTR"};
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
    for (const first::StandaloneTable& t : first::standaloneTables()) {
        const QString n = t.name.toUpper();
        // These three come from the separate standalone list, which the set above is not checked
        // against. SetUp inserts into COUNTER and userrole, so it depends on them.
        if (n == QLatin1String("COUNTER") || n == QLatin1String("COUNTERDETAIL") || n == QLatin1String("USERROLE"))
            common::createOrAlterTable(t.columns, t.name);
    }
}

class ApprovalTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // Registered before the tables are built and before any row goes in, so the tag routines
        // are in place for everything that follows on this connection.
        store::registerTagRoutines();
        buildApprovalTables();
        // These globals outlive a single test. Some tests change gUserName to "keeper" and do not
        // put it back, so the next test relies on these assignments to be "clerk" again.
        gStoreGroup = QStringLiteral("S1");
        gUserName = QStringLiteral("clerk");
        gSessionId = QStringLiteral("SES1");
        conn().execute(QStringLiteral("insert into COUNTER (Name, Value) values ('TAG', 'TG00000001')"));
        conn().execute(QStringLiteral("insert into VqStore (code, name) values ('S1', 'Main store')"));
        conn().execute(QStringLiteral("insert into VqStore (code, name) values ('S2', 'Ward store')"));
        conn().execute(QStringLiteral("insert into MediMast (code, name, igrp, unit, IsBatch, reqtag) values "
                                      "('I1', 'SALINE', 'G1', 'BTL', 1, 0)"));
        conn().execute(QStringLiteral("insert into MediMast (code, name, igrp, unit, IsBatch, reqtag) values "
                                      "('N1', 'GAUZE', 'G1', 'ROLL', 0, 0)"));
        conn().execute(QStringLiteral("insert into MediMast (code, name, igrp, unit, IsBatch, reqtag) values "
                                      "('T1', 'INSULIN PEN', 'G1', 'PEN', 1, 1)"));
        // The ledgers start at a balance of 0, so a balance read later is the sum of the vouchers
        // the test itself posted, for example -80 on SUPP after one receipt of 80.
        for (const char* code : {"SUPP", "PURCH", "CASH", "SALES"})
            conn().execute(QStringLiteral("insert into CLIENT (code, name, grp, sgrp, balance) values (?, ?, 'GR', 'SG', 0)"),
                           {QString::fromLatin1(code), QStringLiteral("Ledger ") + QString::fromLatin1(code)});
        conn().execute(QStringLiteral("insert into RoleMaster (code, name) values ('STORE', 'Store keeper')"));
        conn().execute(QStringLiteral("insert into RoleMaster (code, name) values ('ACCOUNTS', 'Accounts')"));
        conn().execute(QStringLiteral("insert into Store_Apptype (code, name) values ('CHECK', 'Checked')"));
        conn().execute(QStringLiteral("insert into Store_Apptype (code, name) values ('PASS', 'Passed')"));
        for (const char* u : {"clerk", "keeper", "accountant"})
            conn().execute(QStringLiteral("insert into userrole (username, role) values (?, 'USER')"),
                           {QString::fromLatin1(u)});
        // Drops whatever was recorded during the set-up, so that messages() in a test holds just
        // what that test caused.
        script().clearRecords();
    }

    // A pending goods receipt or purchase return entered in a store.
    struct Line {
        QString item;
        QString batch;
        double qty;
        // The default keeps expected amounts easy to work out: a line {"I1", "B1", 8} is worth 8 *
        // 10 = 80.
        double rate = 10;
    };
    // Writes one head row and one row per line with status 0 and billcancel 0, which is the
    // pending state. Nothing is posted here: StoreBill and its lines come into being when the
    // document is approved.
    void pendingDoc(const QString& billNo, const QString& tc, const QList<Line>& lines,
                    const QString& store = QStringLiteral("S1"), const QString& ri = QString())
    {
        // An explicit ri wins; otherwise PR and SI are marked "I" and any other type "R". So "PU"
        // gives "R", and the same flag goes on the head and on its lines.
        const QString flag = !ri.isEmpty() ? ri : (tc == QLatin1String("PR") || tc == QLatin1String("SI")) ? "I" : "R";
        double total = 0;
        // The head total is summed from the lines so that the two agree: 6 at 12.5, 2 at 4 and 3
        // at 12 give 75 + 8 + 36 = 119, stored as amt, ramt and gtot alike.
        for (const Line& l : lines)
            total += l.qty * l.rate;
        conn().execute(QStringLiteral("insert into VQStore_SBillDoc (billno, tc, RI, gcode, acode, name, saleac, "
                                      "StoreDate, amt, ramt, gtot, status, billcancel, username, sessionid) values "
                                      "(?, ?, ?, ?, 'SUPP', 'Supplier', 'PURCH', ?, ?, ?, ?, 0, 0, 'clerk', 'SES1')"),
                       {billNo, tc, flag, store, conn().toBindValue(QDateTime(QDate(2024, 4, 2), QTime(10, 30))), total,
                        total, total});
        // Lines are numbered from 1 in the order given, which lets a test read them back in that
        // order by sno.
        int sno = 1;
        for (const Line& l : lines)
            conn().execute(QStringLiteral("insert into VQStore_SbillDoctr (billno, tc, RI, sno, icode, codefld1, qty, "
                                          "rate, amt, acode, gcode, storedate) values (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                          "'SUPP', ?, ?)"),
                           {billNo, tc, flag, sno++, l.item, l.batch, l.qty, l.rate, l.qty * l.rate, store,
                            conn().toBindValue(QDateTime(QDate(2024, 4, 2), QTime(0, 0)))});
    }
    // Adds one step to the path of a document type. The path's head row in Store_Appdefinition is
    // not written here; tests that need it insert it themselves.
    void addStep(const QString& tc, const QString& type, const QString& role)
    {
        conn().execute(QStringLiteral("insert into Store_Appdeptr (Appcode, Role, Apptype) values (?, ?, ?)"),
                       {tc, role, type});
    }
    void addMember(const QString& role, const QString& user)
    {
        conn().execute(QStringLiteral("insert into UserInRole (Rolecode, Usercode) values (?, ?)"), {role, user});
    }

    QVariant value(const QString& sql, const QVariantList& binds = {}) { return conn().scalar(sql, binds); }
    double number(const QString& sql, const QVariantList& binds = {}) { return common::toDouble(value(sql, binds)); }
    // The table and the condition are joined into the SQL text, so values are either written as
    // literals in the condition or passed as binds. Without a condition, 1=1 counts the whole
    // table.
    long count(const QString& table, const QString& where = QStringLiteral("1=1"), const QVariantList& binds = {})
    {
        return value(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where, binds)
            .toLongLong();
    }
    // Stock of an item in a store (every batch), as the stock sums count it.
    double stock(const QString& item, const QString& store = QStringLiteral("S1"))
    {
        // The sign comes from the program's own SQL expression, so the test counts receipts and
        // issues as the program does. With no rows the sum is null, and the tests expect that to
        // read as 0.
        return number(QStringLiteral("select sum(qty * ") + vqCOMMON::getStockSignSql()
                          + QStringLiteral(") from StoreBillTr where icode = ? and gcode = ?"),
                      {item, store});
    }
    int status(const QString& billNo, const QString& tc)
    {
        return int(number(QStringLiteral("select status from VQStore_SBillDoc where billno = ? and tc = ?"), {billNo, tc}));
    }
    // A step of the path marked approved, as the approval control hands it over.
    static approval::Step mark(const QString& type)
    {
        // Fills in memory the type and the approved flag alone; other fields keep their defaults
        // and nothing is written to the database.
        approval::Step s;
        s.apptype = type;
        s.approved = true;
        return s;
    }
    // Makes every insert of item BOOM into the table fail.
    void forceFailureOn(const QString& table)
    {
        // Each engine needs its own trigger syntax; on PostgreSQL the trigger calls a function,
        // which is replaced if it exists already. The trigger's name carries the table's name, so
        // several tables can be armed in one test, but arming the same table twice fails on the
        // duplicate name.
        if (vqtest::onPostgres()) {
            vqtest::asSiteAdministrator(
                conn(), {QStringLiteral("create or replace function vq_force_fail() returns trigger language plpgsql as "
                                        "$$ begin if new.icode = 'BOOM' then raise exception 'forced failure'; end if; "
                                        "return new; end $$"),
                         QStringLiteral("create trigger vq_force_fail_%1 before insert on %1 for each row execute "
                                        "function vq_force_fail()")
                             .arg(table)});
        } else {
            conn().execute(QStringLiteral("create trigger vq_force_fail_%1 before insert on %1 when new.icode = 'BOOM' "
                                          "begin select raise(abort, 'forced failure'); end")
                               .arg(table));
        }
    }
    QStringList messages() { return script().messages(); }
};

} // namespace approvaltest
