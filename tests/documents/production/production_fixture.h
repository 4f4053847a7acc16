#pragma once
// Fixture of the production tests: the approval fixture's store tables and
// rows (login store S1, items I1 batch-wise and N1 without batches, ledgers
// SUPP, PURCH, CASH and SALES), a second material M2 and a product P1 (both
// batch-wise), the bill-head, series and process tables, the settings a new
// database has, and a received stock of I1 (B1 10, B2 5) and M2 (C1 8). The
// production window is reached through its opener.
#include "../../approval/approval_fixture.h"

#include "Keyboard.h"

#include "accounts/launchers.h"
#include "session/launchers.h"
#include "common/settings.h"
#include "controls/lookupdialogs.h"
#include "documents/production/frmisrcprod.h"
#include "documents/production/production.h"
#include "documents/production/register_production.h"
#include "platform/ui/FlexGrid.h"
#include "posting/stockledger.h"
#include "startup/schema_lists.h"
#include "startup/schema_standalone.h"
#include "startup/tuning.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

namespace productiontest {

using production::frmisrcprod;

class ProductionTest : public approvaltest::ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        using namespace first::schema;
        common::createOrAlterTable(columns_billhdma_1(), QStringLiteral("billhdma"));
        common::createOrAlterTable(columns_billhdma_2(), QStringLiteral("billhdma"));
        common::createOrAlterTable(columns_billhduse_1(), QStringLiteral("billhduse"));
        common::createOrAlterTable(columns_billseries_1(), QStringLiteral("billseries"));
        common::createOrAlterTable(columns_igroup_1(), QStringLiteral("igroup"));
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name.compare(QLatin1String("procmain"), Qt::CaseInsensitive) == 0
                || t.name.compare(QLatin1String("proctr"), Qt::CaseInsensitive) == 0)
                common::createOrAlterTable(t.columns, t.name);
        common::createOrAlterTable(columns_storesystun_1(), QStringLiteral("storesystun"));
        first::insertDefaultTuningRows();
        first::loadSystemTuning();
        gUserRole = QStringLiteral("MANAGER");
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, reqtag) values "
                       "('M2', 'GLUCOSE POWDER', 'G1', 'KG', 1, 0)");
        conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, reqtag) values "
                       "('P1', 'ORS SACHET', 'G1', 'PKT', 1, 0)");
        conn().execute("insert into CLIENT (code, name, grp, sgrp, balance) values "
                       "('JOB', 'Job work charges', 'JOBAC', 'SG', 0)");
        production::registerProduction();
        controls::registerLookupDialogs();
        receive("GRA0000001", {{"I1", "B1", 10, 20}, {"I1", "B2", 5, 20}, {"M2", "C1", 8, 30}});
        script().clearRecords();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmisrcprod*>(w))
                delete w;
        ApprovalTest::TearDown();
    }

    // A posted goods receipt of store S1: its stock lines only.
    void receive(const QString& billNo, const QList<Line>& lines)
    {
        ItemLines out;
        for (const Line& l : lines) {
            itemtr t;
            t.billno = billNo;
            t.tc = QStringLiteral("PU");
            t.ri = QStringLiteral("R");
            t.acode = QStringLiteral("SUPP");
            t.idate = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
            t.Icode = l.item;
            t.codefld1 = l.batch;
            t.QTY = l.qty;
            t.Rate = l.rate;
            t.amt = l.qty * l.rate;
            out << t;
        }
        QString tc = QStringLiteral("PU");
        ASSERT_TRUE(vqCOMMON::postItemVoucher(out, tc));
    }
    double batchStock(const QString& item, const QString& batch)
    {
        return number(QStringLiteral("select sum(qty * ") + vqCOMMON::getStockSignSql()
                          + QStringLiteral(") from StoreBillTr where icode = ? and codefld1 = ? and gcode = 'S1'"),
                      {item, batch});
    }
    // A document as the window hands it to the save.
    billing::BillDoc doc(const QString& tc, const QString& no, const QList<Line>& lines)
    {
        billing::BillDoc d;
        d.tc = tc;
        d.billno = no;
        d.acode = QStringLiteral("SUPP");
        d.name = QStringLiteral("Supplier");
        d.date = QDate(2024, 4, 3);
        for (const Line& l : lines) {
            itemtr t;
            t.Icode = l.item;
            t.codefld1 = l.batch;
            t.QTY = l.qty;
            t.Rate = l.rate;
            t.amt = l.qty * l.rate;
            t.idate = QDateTime(d.date, QTime(0, 0));
            // A batch made by the factory comes with its expiry.
            if (tc == QLatin1String("FR"))
                t.ExpiryDt = QDateTime(QDate(2026, 3, 31), QTime(0, 0));
            d.lines << t;
        }
        return d;
    }

    // The production window shown now (the last one opened).
    frmisrcprod* current()
    {
        frmisrcprod* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmisrcprod*>(w); p && p->isVisible())
                f = p;
        return f;
    }
    // Opens the window of a kind as the accounts views do (a number loads it).
    frmisrcprod* openForm(const QString& tc, const QString& number = QString(), bool fromLedger = false)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmisrcprod*>(w))
                delete p;
        cmnform::openIssueReceiptForm(number.isEmpty() ? QString() : QStringLiteral("V1"), fromLedger, number, tc, tc);
        frmisrcprod* f = current();
        if (f)
            vqtest::Keyboard::activate(f);
        return f;
    }
    // The header of a new document by keys: Add, the number, the date,
    // the party, the job account; the cursor then goes to the items (F9).
    void keyInHeader(frmisrcprod* f, const QString& number, const QString& party = QStringLiteral("SUPP"))
    {
        vqtest::Keyboard::pressButton(f->CMDADD);
        ASSERT_EQ(vqtest::Keyboard::focused(), f->bno) << vqtest::Keyboard::focusPath().toStdString();
        vqtest::Keyboard::retype(number);
        vqtest::Keyboard::enter();
        ASSERT_EQ(vqtest::Keyboard::focused(), f->zuDate1) << vqtest::Keyboard::focusPath().toStdString();
        vqtest::Keyboard::enter();
        ASSERT_EQ(vqtest::Keyboard::focused(), f->cno) << vqtest::Keyboard::focusPath().toStdString();
        vqtest::Keyboard::typeEnter(party);
        vqtest::Keyboard::press(Qt::Key_F9);
    }
    // One grid line by keys from the item cell: code, Enter past the
    // description, batch, quantity (and for JR the rate); then Enter on Add.
    void keyInLine(const QString& item, const QString& batch, double qty, double rate = -1)
    {
        vqtest::Keyboard::typeEnter(item);
        vqtest::Keyboard::enter();
        vqtest::Keyboard::typeEnter(batch);
        vqtest::Keyboard::typeEnter(QString::number(qty));
        if (rate >= 0) {
            vqtest::Keyboard::typeEnter(QString::number(rate));
            vqtest::Keyboard::enter();   // Amount
            vqtest::Keyboard::enter();   // Source
        }
    }
    void nextLine(frmisrcprod* f)
    {
        EXPECT_EQ(vqtest::Keyboard::focused(), f->add) << vqtest::Keyboard::focusPath().toStdString();
        vqtest::Keyboard::enter();
    }
};

} // namespace productiontest
