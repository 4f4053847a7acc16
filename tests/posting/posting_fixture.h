#pragma once
// Fixture of the posting tests: a fresh database on the engine under test
// with the posting tables built from the schema's own column lists, a login
// store and user, scripted dialogs, and helpers to make lines and read
// balances back.
#include "../common/db_fixture.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "posting/itemtr.h"
#include "posting/stockledger.h"
#include "posting/voucher.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QStringList>

namespace postingtest {

// Builds the tables the posting writers read and write.
inline void buildPostingTables()
{
    using namespace first::schema;
    common::createOrAlterTable(columns_StoreBillTr_1(), QStringLiteral("StoreBillTr"));
    common::createOrAlterTable(columns_StoreBillTr_2(), QStringLiteral("StoreBillTr"));
    common::createOrAlterTable(columns_MediMast_1(), QStringLiteral("MediMast"));
    common::createOrAlterTable(columns_MediMast_2(), QStringLiteral("MediMast"));
    common::createOrAlterTable(columns_CLIENT_1(), QStringLiteral("CLIENT"));
    common::createOrAlterTable(columns_CLIENTLOCK_1(), QStringLiteral("CLIENTLOCK"));
    common::createOrAlterTable(columns_accounts_1(), QStringLiteral("accounts"));
    common::createOrAlterTable(columns_PARTYITEM_1(), QStringLiteral("PARTYITEM"));
    common::createOrAlterTable(columns_igroup_1(), QStringLiteral("igroup"));
    for (const first::StandaloneTable& t : first::standaloneTables())
        if (t.name == QLatin1String("billtr") || t.name == QLatin1String("item"))
            common::createOrAlterTable(t.columns, t.name);
}

class PostingTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildPostingTables();
        gStoreGroup = QStringLiteral("S1");
        gUserName = QStringLiteral("tester");
        // Items of both item masters; ledgers with zero balances.
        for (const char* code : {"I1", "I2", "I3"}) {
            conn().execute(QStringLiteral("insert into MediMast (code, name, igrp, unit, mrp, rate, prate) "
                                          "values (?, ?, 'G1', 'TAB', 0, 0, 0)"),
                           {QString::fromLatin1(code), QStringLiteral("Item ") + QString::fromLatin1(code)});
            conn().execute(QStringLiteral("insert into item (code, name, grp, unit, balance, balance2, balance3) "
                                          "values (?, ?, 'G1', 'TAB', 0, 0, 0)"),
                           {QString::fromLatin1(code), QStringLiteral("Item ") + QString::fromLatin1(code)});
        }
        for (const char* code : {"CASH", "SALES", "PARTY", "BANK"})
            conn().execute(QStringLiteral("insert into CLIENT (code, name, grp, sgrp, balance) values (?, ?, 'GR', 'SG', 0)"),
                           {QString::fromLatin1(code), QStringLiteral("Ledger ") + QString::fromLatin1(code)});
        script().clearRecords();
    }

    void setSetting(const QString& code, const QString& value)
    {
        if (common::syprop* p = gSettings.find(code))
            p->varval = value;
        else
            gSettings.add(common::syprop{code, value, code});
    }

public:
    static itemtr line(const QString& billNo, const QString& tc, const QString& ri, const QString& item, double qty,
                       double rate = 10)
    {
        itemtr l;
        l.billno = billNo;
        l.tc = tc;
        l.ri = ri;
        l.Icode = item;
        l.QTY = qty;
        l.qty2 = qty * 2;
        l.qty3 = qty * 3;
        l.Rate = rate;
        l.amt = qty * rate;
        l.acode = QStringLiteral("PARTY");
        l.idate = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
        return l;
    }

    static voucher vline(const QString& vcode, const QString& drcr, const QString& acode, double amt,
                         const QString& billNo = QStringLiteral("B1"), const QString& tc = QStringLiteral("SA"))
    {
        voucher v;
        v.vcode = vcode;
        v.drcr = drcr;
        v.acode = acode;
        v.amt = amt;
        v.billno = billNo;
        v.tc = tc;
        v.vdate = QStringLiteral("01/04/2024");
        return v;
    }

protected:
    double scalarD(const QString& sql, const QVariantList& binds = {})
    {
        return common::toDouble(conn().scalar(sql, binds));
    }
    // Stock to issue from: 1000 of each item received in the login store, on
    // rows numbered OPENING that the helpers below leave out.
    void giveStock(const QStringList& items)
    {
        for (const QString& item : items)
            vqtest::fixture(conn())->execute(QStringLiteral("insert into StoreBillTr (billno, tc, RI, sno, icode, qty, gcode) values "
                                          "('OPENING', 'PU', 'R', 1, ?, 1000, ?)"),
                           {item, gStoreGroup});
    }
    // Stock of an item in StoreBillTr with the sign of the given direction,
    // as the test's own documents moved it.
    double stock(const QString& item, const QString& direction = QString())
    {
        return scalarD(QStringLiteral("select sum(qty * ") + vqCOMMON::getStockSignSql(direction)
                           + QStringLiteral(") from StoreBillTr where icode = ? and billno <> 'OPENING'"),
                       {item});
    }
    double itemBalance(const QString& item, int which = 1)
    {
        const QString col = which == 1 ? QStringLiteral("balance") : QStringLiteral("balance%1").arg(which);
        return scalarD(QStringLiteral("select ") + col + QStringLiteral(" from item where code = ?"), {item});
    }
    double ledgerBalance(const QString& account)
    {
        return scalarD(QStringLiteral("select balance from CLIENT where code = ?"), {account});
    }
    long count(const QString& table, const QString& where = QStringLiteral("1=1"), const QVariantList& binds = {})
    {
        return conn().scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where, binds)
            .toLongLong();
    }
    // Every row of a table as sorted texts: equal snapshots mean nothing changed.
    QStringList snapshot(const QString& table)
    {
        db::Recordset rs = conn().openRecordset(QStringLiteral("select * from ") + table);
        QStringList out;
        for (const auto& row : rs.rows()) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
        out.sort();
        return out;
    }
    QStringList snapshotAll()
    {
        QStringList out;
        for (const char* t : {"StoreBillTr", "billtr", "item", "accounts", "CLIENT"})
            out << QString::fromLatin1(t) << snapshot(QString::fromLatin1(t));
        return out;
    }
    // Makes every insert of the item code BOOM into the table fail.
    void forceFailureOn(const QString& table)
    {
        if (vqtest::onPostgres()) {
            // Its own rows only: a site's table inheriting it is not the test's.
            vqtest::asSiteAdministrator(conn(), {QStringLiteral("alter table only %1 add constraint vq_force_fail_%1 check "
                                                                "(icode is distinct from 'BOOM') no inherit not valid")
                                                     .arg(table)});
        } else {
            conn().execute(QStringLiteral("create trigger vq_force_fail_%1 before insert on %1 when new.icode = 'BOOM' "
                                          "begin select raise(abort, 'forced failure'); end")
                               .arg(table));
        }
    }
};

} // namespace postingtest
