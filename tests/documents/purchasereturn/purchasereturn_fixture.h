#pragma once
// Fixture of the purchase return tests: the approval fixture's store tables
// and rows (store S1 with purchase-return prefix PRA, items I1 batch-wise and
// N1 without batches, ledgers SUPP, PURCH and CASH), the bill-head tables,
// a received stock of I1 (batch B1 10, batch B2 5) and N1 (8), and the
// purchase return form reached through its opener.
#include "../../approval/approval_fixture.h"

#include "Keyboard.h"
#include "../../billing/bill_cell_typing.h"

#include "billing/Bills.h"
#include "common/settings.h"
#include "documents/purchasereturn/frmpurchasereturn.h"
#include "documents/purchasereturn/purchasereturn.h"
#include "documents/purchasereturn/register_purchasereturn.h"
#include "platform/ui/FlexGrid.h"
#include "posting/stockledger.h"
#include "session/launchers.h"
#include "startup/schema_lists.h"
#include "startup/tuning.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>

namespace purchasereturntest {

using purchasereturn::frmpurchasereturn;

class PurchaseReturnTest : public approvaltest::ApprovalTest {
protected:
    void SetUp() override
    {
        ApprovalTest::SetUp();
        using namespace first::schema;
        common::createOrAlterTable(columns_billhdma_1(), QStringLiteral("billhdma"));
        common::createOrAlterTable(columns_billhdma_2(), QStringLiteral("billhdma"));
        common::createOrAlterTable(columns_billhduse_1(), QStringLiteral("billhduse"));
        common::createOrAlterTable(columns_billseries_1(), QStringLiteral("billseries"));
        conn().execute("update VqStore set PR = 'PRA' where code = 'S1'");
        conn().execute("update CLIENT set sgrp = 'PURCRETU' where code = 'PURCH'");
        conn().execute("update MediMast set mrp = 50, prate = 20, rate = 20, taxp = 0");
        // The settings a new database has, as its bootstrap writes them.
        common::createOrAlterTable(columns_storesystun_1(), QStringLiteral("storesystun"));
        first::insertDefaultTuningRows();
        first::loadSystemTuning();
        gUserRole = QStringLiteral("MANAGER");
        purchasereturn::registerPurchaseReturn();
        receive("GRA0000001", {{"I1", "B1", 10, 20}, {"I1", "B2", 5, 20}, {"N1", "", 8, 5}});
        script().clearRecords();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmpurchasereturn*>(w))
                delete w;
        ApprovalTest::TearDown();
    }

    // A posted goods receipt of store S1: its stock lines only.
    void receive(const QString& billNo, const QList<Line>& lines, const QString& supplier = QStringLiteral("SUPP"),
                 const QDate& expiry = QDate())
    {
        ItemLines out;
        for (const Line& l : lines) {
            itemtr t;
            t.billno = billNo;
            t.tc = QStringLiteral("PU");
            t.ri = QStringLiteral("R");
            t.acode = supplier;
            t.idate = QDateTime(QDate(2024, 4, 1), QTime(0, 0));
            if (expiry.isValid())
                t.ExpiryDt = QDateTime(expiry, QTime(0, 0));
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
    // A return as the form hands it to the save.
    billing::BillDoc returnDoc(const QList<Line>& lines)
    {
        billing::BillDoc d;
        d.tc = QStringLiteral("PR");
        d.billno = purchasereturn::nextReturnNumber();
        d.numberFromSeries = true;
        d.acode = QStringLiteral("SUPP");
        d.name = QStringLiteral("Supplier");
        d.saleac = QStringLiteral("PURCH");
        d.date = QDate(2024, 4, 3);
        for (const Line& l : lines) {
            itemtr t;
            t.Icode = l.item;
            t.codefld1 = l.batch;
            t.QTY = l.qty;
            t.Rate = l.rate;
            t.amt = l.qty * l.rate;
            d.lines << t;
            d.gtot += t.amt;
        }
        d.amt = d.ramt = d.gtot;
        return d;
    }

    // The form the opener shows now.
    frmpurchasereturn* current()
    {
        frmpurchasereturn* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmpurchasereturn*>(w); p && p->isVisible())
                f = p;
        return f;
    }
    frmpurchasereturn* openForm(const QString& number = QString(), bool fromLedger = false)
    {
        // Whatever was left open is closed first, as moving on closes it.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmpurchasereturn*>(w))
                p->close();
        first::openPurchaseReturnForm(number, fromLedger);
        frmpurchasereturn* f = current();
        if (f)
            vqtest::Keyboard::activate(f);
        return f;
    }
    // Types into the focused box and leaves it with Enter.
    static void enterText(const QString& text)
    {
        QWidget* w = vqtest::Keyboard::focused();
        if (auto* box = qobject_cast<QLineEdit*>(w))
            box->selectAll();
        vqtest::Keyboard::typeEnter(text);
    }
    // Puts the cursor on a cell, opens its editor with Enter, types over
    // the text and leaves with Enter, all as keys to the focused widget.
    // False when the cell check kept the editor open.
    bool type(billing::Bills& b, int row, const QString& field, const QString& text)
    {
        while (b.MSHFlexGrid1->rows() <= row)
            vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);   // the Add button
        return billtest::typeIntoCell(b, row, field, text);
    }
};

} // namespace purchasereturntest
