#pragma once
#include "Keyboard.h"
#include "BatchChooser.h"
// Fixture of the cash sale tests: the store, item, account, patient and
// counter tables on the engine under test; login store S1 with the cash
// sale and return prefixes; items I1 (by batch) and N1 (no batches) in
// stock; ledgers, a tax category and a registered patient.
#include "../../common/db_fixture.h"
#include "../../patient/patient_fixture.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/utility.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "documents/cashsale/cashbill.h"
#include "documents/cashsale/frmcashsale.h"
#include "platform/ui/FlexGrid.h"
#include "platform/db/Recordset.h"
#include "posting/finyears.h"
#include "posting/itemtr.h"
#include "posting/stockledger.h"
#include "startup/schema_build.h"
#include "startup/schema_standalone.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QStringList>

namespace cashsaletest {

inline void buildCashSaleTables()
{
    static const QSet<QString> wanted = {"STOREBILL", "STOREBILLHD", "STOREBILLTR", "MEDIMAST", "VQSTORE", "CLIENT",
                                         "CLIENTLOCK", "ACCOUNTS", "STAX", "STORE_CASHSETTING"};
    for (const first::SchemaStep& s : first::schemaSteps())
        if (wanted.contains(s.table.toUpper()))
            common::createOrAlterTable(s.columns, s.table);
    for (const first::StandaloneTable& t : first::standaloneTables()) {
        const QString n = t.name.toUpper();
        if (n == "COUNTER" || n == "COUNTERDETAIL" || n == "PATIENT" || n == "BILLS" || n == "USERROLE")
            common::createOrAlterTable(t.columns, t.name);
    }
}

// Login store, items and stock, accounts and the patient.
inline void fillCashSaleData(db::Connection& c)
{
    c.execute("insert into VqStore (code, name, CS, CR) values ('S1', 'Counter', 'CSA', 'CRA')");
    c.execute("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, rate) values "
              "('I1', 'SALINE', 'G1', 'BTL', 1, 50, 50)");
    c.execute("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, rate) values "
              "('N1', 'GAUZE', 'G1', 'ROLL', 0, 20, 20)");
    for (const char* code : {"CASH", "SALES", "SRET", "TAXAC", "RO"})
        c.execute("insert into CLIENT (code, name, grp, sgrp, balance) values (?, ?, 'GR', 'SALE', 0)",
                  {QString::fromLatin1(code), QStringLiteral("Ledger ") + QString::fromLatin1(code)});
    c.execute("insert into STAX (CODE, NAME, SLCODE) values ('VAT5', 'Vat 5', 'TAXAC')");
    c.execute("insert into Store_CashSetting (Stax, Ledger, saleac) values ('VAT5', 'CASH', 'SALES')");
    c.execute("insert into patient (code, name, age, sex) values ('P1', 'ASHA RAO', 34, 'F')");
    c.execute("insert into bills (patno, pcode) values ('V100', 'P1')");
    c.execute("insert into COUNTER (Name, Value) values ('PAT', 'PT000009')");
    // Receipts: I1 batch B1 10 units (expires far ahead), batch B2 4 units; N1 30.
    ItemLines lines;
    auto receipt = [&](const QString& item, const QString& batch, double qty) {
        itemtr t;
        t.billno = "GRN1";
        t.tc = "PU";
        t.ri = "R";
        t.Icode = item;
        t.codefld1 = batch;
        t.QTY = qty;
        t.Rate = 10;
        t.amt = qty * 10;
        t.acode = "CASH";
        t.idate = QDateTime(QDate(2024, 4, 1), QTime(9, 0));
        t.ExpiryDt = QDateTime(QDate(2030, 12, 31), QTime(0, 0));
        lines << t;
    };
    receipt("I1", "B1", 10);
    receipt("I1", "B2", 4);
    receipt("N1", "", 30);
    QString tc = "PU";
    vqCOMMON::postItemVoucher(lines, tc, &c);
}

class CashSaleTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        patienttest::buildPatientTables();
        buildCashSaleTables();
        gStoreGroup = "S1";
        gUserName = "counter1";
        gUserRole = "MANAGER";
        gSessionId = "SES1";
        fillCashSaleData(conn());
        // The counter rates of the items.
        conn().execute("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values "
                       "('I1', 'SALINE', 'PHARM', 50, 0, '1', 0)");
        conn().execute("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values "
                       "('N1', 'GAUZE', 'PHARM', 20, 0, '1', 0)");
        script().clearRecords();
        // The user at the pick lists: each list takes the next queued answer
        // ("" leaves with Esc, "a,b" ticks several), after checking that the
        // list's own query offers it.
        common::setPickListHook([this](const common::PickRequest& r) {
            listCaptions << r.caption;
            common::PickResult out;
            const QString want = picks.isEmpty() ? QString() : picks.takeFirst();
            if (want.isEmpty())
                return out;
            db::Recordset rs = r.conn->openRecordset(r.query + QStringLiteral(" order by ") + r.orderExpr);
            const QStringList codes = want.split(QLatin1Char(','));
            QStringList offered;
            for (; !rs.eof(); rs.moveNext())
                offered << common::toText(rs.value(QStringLiteral("code"))).trimmed();
            for (const QString& c : codes)
                if (!offered.contains(c))
                    return out;
            if (r.multiSelect) {
                for (const QString& c : codes)
                    r.results->add(c);
                return out;
            }
            db::Recordset row = r.conn->openRecordset(r.query + QStringLiteral(" order by ") + r.orderExpr);
            for (; !row.eof(); row.moveNext()) {
                if (common::toText(row.value(QStringLiteral("code"))).trimmed() != want)
                    continue;
                out.cancelled = false;
                for (int i = 0; i < row.fieldCount(); ++i) {
                    out.fieldNames << row.fieldInfo(i).name;
                    out.row << row.value(i);
                }
                break;
            }
            return out;
        });
    }
    void TearDown() override
    {
        common::setPickListHook({});
        DatabaseTest::TearDown();
    }

    QStringList picks;          // answers for the next pick lists
    QStringList listCaptions;   // captions of the lists that opened

    // A new bill by keys: Add, then the reference V100 typed in.
    static void startBillByKeys(cashsale::frmcashsale& f)
    {
        vqtest::Keyboard::activate(&f);
        vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);
        vqtest::Keyboard::fill(f.findChild<QLineEdit*>("txtref"), "V100");
    }

    // Types into a grid cell as the counter does: the key opens the cell's
    // editor, Enter commits it and moves on. False when no editor opened.
    static bool typeCell(cashsale::frmcashsale& f, int row, int col, const QString& text)
    {
        ui::FlexGrid* g = f.grid();
        vqtest::Keyboard::activate(&f);
        g->setRowCol(row, col);
        if (!g->isAncestorOf(vqtest::Keyboard::focused()))
            f.runtime().setFocusUnchecked(g);
        vqtest::Keyboard::enter();
        QWidget* editor = openEditor(f);
        if (!editor)
            return false;
        if (!qobject_cast<QDateTimeEdit*>(editor)) {
            // Over the cell's text; a date editor takes the typed text whole.
            vqtest::Keyboard::press(Qt::Key_Home);
            vqtest::Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
            if (text.isEmpty())
                vqtest::Keyboard::press(Qt::Key_Delete);
        }
        vqtest::Keyboard::type(text);
        vqtest::Keyboard::enter();
        return true;
    }
    static QWidget* openEditor(cashsale::frmcashsale& f)
    {
        for (const char* name : {"Text1", "zuTextBox1", "zuDate2"})
            if (auto* w = f.grid()->findChild<QWidget*>(QString::fromLatin1(name)); w && w->isVisible())
                return w;
        return nullptr;
    }
    // The next batch chooser takes the batch of that number.
    void chooseBatchNext(const QString& batch)
    {
        vqtest::answerBatchChooser(script(), batch);
    }

    static QDateTime billDate() { return QDateTime(QDate::currentDate(), QTime(10, 0)); }

    // A sale of the given lines to patient P1 through the saving routine.
    static cashsale::SaleBill sale(const QList<cashsale::SaleLine>& lines)
    {
        cashsale::SaleBill b;
        b.ledger = "CASH";
        b.ledgerName = "Ledger CASH";
        b.saleAc = "SALES";
        b.refNo = "V100";
        b.patNo = "V100";
        b.pcode = "P1";
        b.patName = "ASHA RAO";
        b.taxHead = "VAT5";
        b.date = billDate();
        b.lines = lines;
        return b;
    }
    static cashsale::SaleLine line(const QString& item, const QString& batch, double qty, double rate,
                                   double discp = 0, double taxp = 0)
    {
        cashsale::SaleLine l;
        l.item = item;
        l.batch = batch;
        l.isBatch = !batch.isEmpty();
        l.qty = qty;
        l.rate = rate;
        l.discp = discp;
        l.taxp = taxp;
        if (l.isBatch)
            l.expiry = QDateTime(QDate(2030, 12, 31), QTime(0, 0));
        return l;
    }

    double number(const QString& sql, const QVariantList& binds = {})
    {
        return common::toDouble(conn().scalar(sql, binds));
    }
    long count(const QString& table, const QString& where = "1=1", const QVariantList& binds = {})
    {
        return conn().scalar("select count(*) from " + table + " where " + where, binds).toLongLong();
    }
    double stock(const QString& item, const QString& batch = QString())
    {
        QString sql = "select sum(qty * " + vqCOMMON::getStockSignSql() + ") from StoreBillTr where icode = ?";
        QVariantList b{item};
        if (!batch.isEmpty()) {
            sql += " and codefld1 = ?";
            b << batch;
        }
        return number(sql, b);
    }
    QString yearTable() { return vqCOMMON::getAccountsTableName(vqCOMMON::getFinYearNo(billDate())); }
    // The voucher of a bill as "account side amount" texts, sorted.
    QStringList voucherOf(const QString& billNo)
    {
        db::Recordset rs = conn().openRecordset("select acode, drcr, amt from accounts where billno = ?",
                                                db::CursorType::Static, db::LockType::ReadOnly, {billNo});
        QStringList out;
        for (; !rs.eof(); rs.moveNext())
            out << QStringLiteral("%1 %2 %3")
                       .arg(common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed())
                       .arg(common::toDouble(rs.value(2)), 0, 'f', 2);
        out.sort();
        return out;
    }
    // Every row a save could touch, to prove a refused save changed nothing.
    QStringList snapshot()
    {
        QStringList out;
        QStringList tables{"StoreBill", "StoreBillTr", "CLIENT", "COUNTERDETAIL", "accounts"};
        if (conn().tableExists(yearTable()))
            tables << yearTable();
        for (const QString& t : tables) {
            db::Recordset rs = conn().openRecordset("select * from " + t);
            QStringList rows;
            for (const auto& row : rs.rows()) {
                QStringList cells;
                for (const QVariant& v : row)
                    cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
                rows << cells.join('|');
            }
            rows.sort();
            out << t << rows;
        }
        return out;
    }
    QStringList messages()
    {
        QStringList out;
        for (const auto& r : script().records())
            out << r.text;
        return out;
    }

    // A new cash return by keys: Alt+A, Tab on to the bill number, the
    // number typed and Tab past it.
    static void startReturnOnBill(cashsale::frmSaleReturn& r, const QString& bill)
    {
        vqtest::Keyboard::activate(&r);
        vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);
        for (int i = 0; i < 12 && vqtest::Keyboard::focusPath().section('/', -1) != "txtref"; ++i)
            vqtest::Keyboard::tab();
        ASSERT_EQ(vqtest::Keyboard::focusPath().section('/', -1), "txtref")
            << vqtest::Keyboard::focusPath().toStdString();
        vqtest::Keyboard::type(bill);
        vqtest::Keyboard::tab();
    }

    // Show Issue Items, when it opens, answered by keys: the first lines
    // chosen, each by Enter (and Down to the next when more than one), then
    // Tab on to OK and Enter.
    void chooseIssuedItemsByKeys(int lines = 1)
    {
        vqtest::Keyboard::answerByKeys(script(), "frmIssuedItems", [lines] {
            for (int i = 0; i < lines; ++i) {
                vqtest::Keyboard::enter();
                if (lines > 1)
                    vqtest::Keyboard::press(Qt::Key_Down);
            }
            for (int i = 0; i < 6 && vqtest::Keyboard::focusPath().section('/', -1) != "cmdOK"; ++i)
                vqtest::Keyboard::tab();
            vqtest::Keyboard::enter();
        });
    }
};

} // namespace cashsaletest
