/*
 * Gives a test two ways to a purchase bill: through the window, with open, click, fillHeader and
 * enterLine, or straight through the save routine, with bill and post. Both run as the user held
 * in the globals that actAs sets and write to the same tables, so a bill posted first can then be
 * opened and checked in the window.
 */
#pragma once
// Fixture of the posted purchase tests: the approval fixture's tables and
// rows, a GRN and PR prefix for store S1, an approval path for PU and PR
// whose role STORE holds "keeper", and the purchase window driven offscreen.
#include "../../approval/approval_fixture.h"

#include "controls/lookupdialogs.h"
#include "documents/purchase/frmGRN.h"
#include "documents/purchase/postedpurchase.h"
#include "platform/ui/FlexGrid.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace purchasetest {

using purchase::frmGRN;

class PurchaseTest : public approvaltest::ApprovalTest {
protected:
    void SetUp() override
    {
        // The base goes first, as the updates and approval steps below need its tables and rows.
        ApprovalTest::SetUp();
        // Names stand in upper case because the schema's table names are upper-cased before the
        // lookup.
        static const QSet<QString> more = {"STAX", "BILLHDMA", "TUNING", "SYSTUN", "MACROTABLE"};
        for (const first::SchemaStep& s : first::schemaSteps())
            if (more.contains(s.table.toUpper()))
                common::createOrAlterTable(s.columns, s.table);
        conn().execute("update VqStore set GRN = 'GRA', PR = 'PRA' where code = 'S1'");
        // No where clause: each item gets the same prices and no tax.
        conn().execute("update MediMast set mrp = 50, prate = 20, taxp = 0");
        addStep("PU", "CHECK", "STORE");
        addStep("PR", "CHECK", "STORE");
        addMember("STORE", "keeper");
        controls::registerLookupDialogs();
        actAs("keeper", "USER");
        script().clearRecords();
    }
    void TearDown() override
    {
        // The window goes before the base tears down; left to the member's destructor, it would
        // outlive that.
        form.reset();
        ApprovalTest::TearDown();
    }

    static void actAs(const QString& user, const QString& role)
    {
        gUserName = user;
        gUserRole = role;
    }

    frmGRN* open(const QString& tc = QStringLiteral("PU"), const QString& number = QString())
    {
        form = std::make_unique<frmGRN>();
        // The code and number are set before show, so the window has them when it first appears.
        form->tc = tc;
        form->billno = number;
        form->show();
        return form.get();
    }
    void typeBox(QLineEdit* box, const QString& text)
    {
        box->setText(text);
        // setText does not emit editingFinished, so it is raised by hand to run what is tied to
        // leaving the box.
        emit box->editingFinished();
    }
    void fillHeader(const QDate& date = QDate(2024, 4, 2))
    {
        typeBox(form->cno, "SUPP");
        typeBox(form->sac, "PURCH");
        form->zuDate1->setDate(date);
    }
    struct LineIn {
        QString code;
        QString batch;
        QString qty;
        QString rate;
        QString expiry = {};
    };
    void enterLine(int row, const LineIn& l)
    {
        // A refused code ends this helper only; the calling test runs on.
        ASSERT_TRUE(form->setCell(row, frmGRN::colCode, l.code));
        if (!l.batch.isEmpty())
            form->setCell(row, frmGRN::colBatch, l.batch);
        if (!l.expiry.isEmpty())
            form->setCell(row, frmGRN::colExpiry, l.expiry);
        form->setCell(row, frmGRN::colQty, l.qty);
        form->setCell(row, frmGRN::colRate, l.rate);
    }
    void click(const char* name) { form->findChild<QPushButton*>(QString::fromLatin1(name))->click(); }

    // A posted bill as the window would have saved it.
    purchase::GrnDocument bill(const QString& tc, const QList<Line>& lines, const QDate& date = QDate(2024, 4, 2))
    {
        purchase::GrnDocument d;
        d.h.tc = tc;
        d.h.acode = "SUPP";
        d.h.name = "Supplier";
        d.h.saleac = "PURCH";
        d.h.storeDate = date;
        for (const Line& in : lines) {
            purchase::GrnLine l;
            l.code = in.item;
            l.batch = in.batch;
            // A blank batch marks the line as kept without batches: N1, 60 at 1300, gets isBatch 0
            // and amt 78000.
            l.isBatch = in.batch.isEmpty() ? 0 : 1;
            l.qty = in.qty;
            l.rate = in.rate;
            l.amt = in.qty * in.rate;
            d.lines << l;
        }
        return d;
    }
    QString post(const QString& tc, const QList<Line>& lines)
    {
        purchase::GrnDocument d = bill(tc, lines);
        const purchase::SaveResult r = purchase::savePostedPurchase(d, true, QString(), false);
        // EXPECT, since ASSERT cannot be used in a function that returns a value. The current user
        // needs the approval right for tc, or the save is refused.
        EXPECT_EQ(int(r.outcome), int(purchase::SaveOutcome::Saved)) << r.message.toStdString();
        return r.billNo;
    }
    double billQty(const QString& billNo)
    {
        return number("select sum(qty) from StoreBillTr where billno = ?", {billNo});
    }

    std::unique_ptr<frmGRN> form;
};

} // namespace purchasetest
