#pragma once
// Fixture of the store transfer tests: a fresh database on the engine under
// test with the store document, approval, role and indent tables; store S1
// (issue prefix SIA, receipt prefix RSA) and store S2 (SIB, RSB); items I1
// (batch-wise) and N1 (not); stock in S1: I1 batch B1 10, N1 20. Issues to
// store pass one approval step (role STORE, member "approver"); receipts
// from store have no path and post when saved.
#include "../../common/db_fixture.h"
#include "Keyboard.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "controls/lookupdialogs.h"
#include "documents/transfers/transferforms.h"
#include "documents/transfers/transfers.h"
#include "documents/transfers/ucIssueStore.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "posting/stockledger.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"

#include <QLineEdit>
#include <QSet>

namespace transfertest {

inline void buildTransferTables()
{
    static const QSet<QString> wanted = {
        "STOREBILL",  "STOREBILLHD",   "STOREBILLTR",    "VQSTORE_SBILLDOC", "VQSTORE_SBILLDOCTR", "ROLEMASTER",
        "USERINROLE", "STORE_APPTYPE", "STORE_APPDEFINITION", "STORE_APPDEPTR", "STORE_APPROVAL", "MEDIMAST",
        "VQSTORE",    "INDENTM",       "INDENTTR",       "STORESYSTUN",      "CLIENT"};
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
    for (const first::StandaloneTable& t : first::standaloneTables()) {
        const QString n = t.name.toUpper();
        if (n == QLatin1String("COUNTER") || n == QLatin1String("COUNTERDETAIL") || n == QLatin1String("USERROLE"))
            common::createOrAlterTable(t.columns, t.name);
    }
}

// A new issue to store (or receipt from store) by keys on the open form: Add,
// the other store typed, the cursor on the first line's code.
inline ui::FlexGrid* startNewTransfer(transfers::frmIssueStoreHost& form, const QString& store)
{
    vqtest::Keyboard::activate(&form);
    vqtest::Keyboard::pressButton(&form, "CMDADD");
    vqtest::Keyboard::fill(form.findChild<QLineEdit*>("txtStore"), store);
    ui::FlexGrid* g = form.control()->grid();
    vqtest::Keyboard::focusOn(g);
    g->setRowCol(1, transfers::ucIssueStore::cCode);
    return g;
}

class TransferTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildTransferTables();
        controls::registerLookupDialogs();
        login("S1", "keeper", "MANAGER");
        gSessionId = QStringLiteral("SES1");
        conn().execute("insert into VqStore (code, name, SI, RS) values ('S1', 'Main store', 'SIA', 'RSA')");
        conn().execute("insert into VqStore (code, name, SI, RS) values ('S2', 'Ward store', 'SIB', 'RSB')");
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, MRP) values ('I1', 'SALINE', 'G1', 'BTL', 1, 9)");
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, MRP) values ('N1', 'GAUZE', 'G1', 'ROLL', 0, 3)");
        conn().execute("insert into RoleMaster (code, name) values ('STORE', 'Store keeper')");
        conn().execute("insert into Store_Apptype (code, name) values ('CHECK', 'Checked')");
        conn().execute("insert into Store_Appdeptr (Appcode, Role, Apptype) values ('SI', 'STORE', 'CHECK')");
        conn().execute("insert into UserInRole (Rolecode, Usercode) values ('STORE', 'approver')");
        stockLine("G1", "I1", "B1", 10, 5);
        stockLine("G1", "N1", "", 20, 2);
        script().clearRecords();
    }

    static void login(const char* store, const char* user, const char* role)
    {
        gStoreGroup = QString::fromLatin1(store);
        gUserName = QString::fromLatin1(user);
        gUserRole = QString::fromLatin1(role);
    }

    void stockLine(const QString& bill, const QString& item, const QString& batch, double qty, double rate)
    {
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, expdt, qty, rate, amt, gcode, "
                       "storedate, amtaftertax, taxp) values (?, 'PU', 'R', 1, ?, ?, ?, ?, ?, ?, 'S1', ?, ?, 0)",
                       {bill, item, batch, conn().toBindValue(QDateTime(QDate(2031, 12, 31), QTime(0, 0))), qty, rate,
                        qty * rate, conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(9, 0))), qty * rate});
    }

    double number(const QString& sql, const QVariantList& binds = {})
    {
        return common::toDouble(conn().scalar(sql, binds));
    }
    QString text(const QString& sql, const QVariantList& binds = {})
    {
        return common::toText(conn().scalar(sql, binds)).trimmed();
    }
    long count(const QString& table, const QString& where = QStringLiteral("1=1"), const QVariantList& binds = {})
    {
        return long(number(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where, binds));
    }
    // Posted stock of an item in a store.
    double stock(const QString& store, const QString& item)
    {
        return number(QStringLiteral("select sum(qty * ") + vqCOMMON::getStockSignSql()
                          + QStringLiteral(") from StoreBillTr where icode = ? and gcode = ?"),
                      {item, store});
    }
    QStringList messages() { return script().messages(); }
    static void setSetting(const QString& code, const QString& value)
    {
        if (common::syprop* p = gSettings.find(code))
            p->varval = value;
        else
            gSettings.add(common::syprop{code, value, code});
    }

    static transfers::TransferLine line(const QString& code, double qty, double rate, const QString& batch = QString())
    {
        transfers::TransferLine l;
        l.code = code;
        l.qty = qty;
        l.rate = rate;
        l.batch = batch;
        l.batchWise = !batch.isEmpty();
        l.expiry = QDateTime(QDate(2031, 12, 31), QTime(0, 0));
        return l;
    }
    static transfers::TransferHeader header(const QString& tc, const QString& other, const QString& ref = QString())
    {
        transfers::TransferHeader h;
        h.tc = tc;
        h.otherStore = other;
        h.reference = ref;
        h.date = QDate(2024, 4, 10);
        return h;
    }
    // Ward S2 receives by keys from an issue of S1 waiting for it (I1 2 at
    // 5.00, batch B1; N1 3 at 2.00): Add, the store, the issue's lines
    // loaded. The issue's number goes to issueNo.
    void receiveFromIssueByKeys(transfers::frmIssueStoreHost& receive, QString* issueNo = nullptr)
    {
        using vqtest::Keyboard;
        conn().execute("delete from Store_Appdeptr where Appcode = 'SI'");
        const auto issued =
            transfers::savePendingTransfer(header("SI", "S2"), {line("I1", 2, 5, "B1"), line("N1", 3, 2)}, true);
        ASSERT_TRUE(issued.ok) << issued.message.toStdString();
        if (issueNo)
            *issueNo = issued.billNo;
        login("S2", "ward", "MANAGER");
        Keyboard::activate(&receive);
        Keyboard::pressButton(&receive, "CMDADD");
        Keyboard::fill(receive.findChild<QLineEdit*>("txtStore"), "S1");
        Keyboard::answerByKeys(script(), "lISTfORM", [] { Keyboard::enter(); });
        Keyboard::pressButton(&receive, "cmdselectIssueNo");
    }
    // Lines typed into the control's grid from row 1.
    static void typeLines(transfers::ucIssueStore& uc, const QList<transfers::TransferLine>& lines)
    {
        using U = transfers::ucIssueStore;
        ui::FlexGrid* g = uc.grid();
        g->setRows(int(lines.size()) + 2);
        int r = 1;
        for (const auto& l : lines) {
            g->setTextMatrix(r, U::cCode, l.code);
            g->setTextMatrix(r, U::cBatch, l.batch);
            g->setTextMatrix(r, U::cExpiry, l.batch.isEmpty() ? QString() : QStringLiteral("31/Dec/2031"));
            g->setTextMatrix(r, U::cQty, QString::number(l.qty));
            g->setTextMatrix(r, U::cRate, QString::number(l.rate));
            g->setTextMatrix(r, U::cBatchWise, l.batchWise ? "1" : "0");
            ++r;
        }
        uc.calGTot();
    }
};

} // namespace transfertest
