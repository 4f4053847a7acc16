#pragma once
// Fixture of the bill save tests: the billing base's tables on the engine
// under test, items, ledgers, bill heads for sales and purchases, and the
// bill form opened offscreen.
#include "../common/db_fixture.h"
#include "Keyboard.h"

#include "billing/Bills.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"

#include <QLineEdit>

#include <memory>

namespace billtest {

// The tables a bill is written to and posted through.
// Save pressed as the clerk does: Alt+S on the bill's window.
inline void pressSave(billing::Bills& b)
{
    vqtest::Keyboard::activate(&b);
    vqtest::Keyboard::pressButton(b.Command1);
}

// The bill number typed first, as a clerk does: the box keeps the cursor
// until it holds one.
inline void typeBillNumber(billing::Bills& b, const QString& number)
{
    vqtest::Keyboard::activate(&b);
    vqtest::Keyboard::focusOn(b.bno);
    vqtest::Keyboard::retype(number);
    vqtest::Keyboard::tab();
}

inline void buildBillTables()
{
    using namespace first::schema;
    common::createOrAlterTable(columns_billhdma_1(), QStringLiteral("billhdma"));
    common::createOrAlterTable(columns_billhdma_2(), QStringLiteral("billhdma"));
    common::createOrAlterTable(columns_billhduse_1(), QStringLiteral("billhduse"));
    common::createOrAlterTable(columns_billseries_1(), QStringLiteral("billseries"));
    common::createOrAlterTable(columns_CLIENT_1(), QStringLiteral("CLIENT"));
    common::createOrAlterTable(columns_CLIENTLOCK_1(), QStringLiteral("CLIENTLOCK"));
    common::createOrAlterTable(columns_accounts_1(), QStringLiteral("accounts"));
    for (const first::StandaloneTable& t : first::standaloneTables())
        if (t.name == QLatin1String("bill") || t.name == QLatin1String("billtr") || t.name == QLatin1String("billhd")
            || t.name == QLatin1String("item") || t.name == QLatin1String("ccounter"))
            common::createOrAlterTable(t.columns, t.name);
}

// Items, ledgers and the heads DISC (10 percent of the gross, a deduction)
// and PACK (a fixed charge on ledger PACKAC) for sales and purchases.
inline void fillBillData(db::Connection& c)
{
    for (const char* code : {"I1", "I2", "I3"})
        c.execute(QStringLiteral("insert into item (code, name, grp, unit, rate, balance, balance2, balance3) "
                                 "values (?, ?, 'G1', 'TAB', 10, 0, 0, 0)"),
                  {QString::fromLatin1(code), QStringLiteral("Item ") + QString::fromLatin1(code)});
    for (const char* code : {"PARTY", "SALES", "PURCH", "PACKAC", "DISCAC", "ROAC"})
        c.execute(QStringLiteral("insert into CLIENT (code, name, grp, sgrp, balance) values (?, ?, 'GR', 'DEBTOR', 0)"),
                  {QString::fromLatin1(code), QStringLiteral("Ledger ") + QString::fromLatin1(code)});
    c.execute(QStringLiteral("insert into billhdma (code, name, type, drcr, amtp, roundf, formula, isreqd, vcode) "
                             "values ('DISC', 'Discount', 'N', 'D', 'Y', 'N', '{XAMT}', 'N', 'DISCAC')"));
    c.execute(QStringLiteral("insert into billhdma (code, name, type, drcr, amtp, roundf, formula, isreqd, vcode) "
                             "values ('PACK', 'Packing', 'N', 'C', 'N', 'N', '', 'N', 'PACKAC')"));
    for (const char* tc : {"SA", "PU", "SR", "PR"}) {
        c.execute(QStringLiteral("insert into billhduse (tc, bcode, pos) values (?, 'DISC', 1)"), {QString::fromLatin1(tc)});
        c.execute(QStringLiteral("insert into billhduse (tc, bcode, pos) values (?, 'PACK', 2)"), {QString::fromLatin1(tc)});
    }
}

// The keys that give each bill type its item and description columns, as a
// site that enters every bill type has them (start-up seeds only the sale
// and purchase ones).
inline void seedBillTypeKeys()
{
    for (const char* t : {"is", "ip", "sr", "pr", "cs", "cg", "os"}) {
        for (const auto& [key, value] : {std::pair{"codereq", "Y"}, std::pair{"descr", "N"}}) {
            const QString code = QStringLiteral("sy") + QString::fromLatin1(t) + QString::fromLatin1(key);
            if (!gSettings.find(code))
                gSettings.add(common::syprop{code, QString::fromLatin1(value), code});
        }
    }
}

// A sale of two I1 at 10 to PARTY under number.
inline billing::BillDoc saleBill(const QString& number)
{
    billing::BillDoc d;
    d.tc = QStringLiteral("SA");
    d.series = QStringLiteral("SA");
    d.billno = number;
    d.acode = QStringLiteral("PARTY");
    d.saleac = QStringLiteral("SALES");
    d.date = QDate(2024, 4, 1);
    itemtr l;
    l.Icode = QStringLiteral("I1");
    l.QTY = 2;
    l.Rate = 10;
    l.amt = 20;
    d.lines << l;
    d.gtot = d.amt = d.ramt = 20;
    return d;
}

class BillSaveTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        buildBillTables();
        fillBillData(conn());
        gUserName = QStringLiteral("tester");
        gUserRole = QStringLiteral("MANAGER");
        seedBillTypeKeys();
        script().clearRecords();
    }

    void setSetting(const QString& code, const QString& value)
    {
        if (common::syprop* p = gSettings.find(code))
            p->varval = value;
        else
            gSettings.add(common::syprop{code, value, code});
    }

    double scalarD(const QString& sql, const QVariantList& binds = {})
    {
        return common::toDouble(conn().scalar(sql, binds));
    }
    long count(const QString& table, const QString& where = QStringLiteral("1=1"), const QVariantList& binds = {})
    {
        return conn().scalar(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where, binds)
            .toLongLong();
    }
    double itemBalance(const QString& item)
    {
        return scalarD(QStringLiteral("select balance from item where code = ?"), {item});
    }
    double ledger(const QString& account)
    {
        return scalarD(QStringLiteral("select balance from CLIENT where code = ?"), {account});
    }
    // The voucher of a bill as "account side amount" texts, sorted.
    QStringList voucherOf(const QString& billno, const QString& tc)
    {
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select acode, drcr, amt from accounts where billno = ? and tc = ?"),
            db::CursorType::Static, db::LockType::ReadOnly, {billno, tc});
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3")
                       .arg(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed())
                       .arg(common::toDouble(rs.value(2)), 0, 'f', 2);
        out.sort();
        return out;
    }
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
        for (const char* t : {"bill", "billtr", "billhd", "item", "accounts", "CLIENT"})
            out << QString::fromLatin1(t) << snapshot(QString::fromLatin1(t));
        return out;
    }

    std::unique_ptr<billing::Bills> openForm(const QString& ftype, const QString& billno = QString(),
                                             bool chkrec = false)
    {
        auto b = std::make_unique<billing::Bills>();
        b->ftype = ftype;
        b->billno = billno;
        b->chkrec = chkrec;
        b->show();
        b->open();
        return b;
    }
};

} // namespace billtest
