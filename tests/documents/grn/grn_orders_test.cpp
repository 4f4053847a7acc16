// Receiving against purchase orders: the open quantity counts posted
// receipts and receipts still awaiting approval, and chosen order lines come
// into the grid with their order numbers.
#include "grn_fixture.h"

#include "documents/grn/frmGRNPending.h"

#include "posting/approval/approval.h"
#include "posting/approval/cancellation.h"
#include "documents/grn/grndocument.h"

#include <QKeyEvent>
#include <QTableView>

namespace grntest {
namespace {

class GrnOrderTest : public GrnTest {
protected:
    void SetUp() override
    {
        GrnTest::SetUp();
        const QVariant day = conn().toBindValue(QDateTime(QDate(2024, 3, 20), QTime(0, 0)));
        conn().execute("insert into OrderM (billno, tc, RI, acode) values ('PO1', 'PE', 'O', 'SUPP')");
        conn().execute("insert into Ordertr (billno, tc, acode, icode, qty, rate, taxp, StoreDate) values "
                       "('PO1', 'PE', 'SUPP', 'N1', 10, 5, 5, ?)",
                       {day});
        conn().execute("insert into Ordertr (billno, tc, acode, icode, qty, rate, taxp, StoreDate) values "
                       "('PO1', 'PE', 'SUPP', 'I1', 4, 20, 5, ?)",
                       {day});
    }
    double balanceOf(const QString& item, const QString& leaveOut = {})
    {
        for (const grn::OrderBalance& b : grn::orderBalances("SUPP", leaveOut))
            if (b.orderNo == "PO1" && b.item == item)
                return b.balance();
        return -999;
    }
    void pressCtrlF7()
    {
        QKeyEvent e(QEvent::KeyPress, Qt::Key_F7, Qt::ControlModifier);
        QCoreApplication::sendEvent(ctl()->grid()->view(), &e);
    }
};

TEST_F(GrnOrderTest, PendingAndPostedReceiptsBothReduceTheOpenQuantity)
{
    EXPECT_DOUBLE_EQ(balanceOf("N1"), 10);
    addStep("PU", "CHECK", "STORE");   // the first receipt stays pending
    pendingDoc("GRA0000005", "PU", {{"N1", "", 4, 5}});
    conn().execute("update VQStore_SbillDoctr set orderno = 'PO1' where billno = 'GRA0000005'");
    EXPECT_DOUBLE_EQ(balanceOf("N1"), 6);
    EXPECT_DOUBLE_EQ(balanceOf("N1", "GRA0000005"), 10);   // the one being edited
    // A cancelled pending receipt holds nothing back.
    pendingDoc("GRA0000006", "PU", {{"N1", "", 3, 5}});
    conn().execute("update VQStore_SbillDoctr set orderno = 'PO1' where billno = 'GRA0000006'");
    EXPECT_DOUBLE_EQ(balanceOf("N1"), 3);
    ASSERT_TRUE(first::cancelUnapprovedReceipt("GRA0000006", "PU", "duplicate", true));
    EXPECT_DOUBLE_EQ(balanceOf("N1"), 6);
}

TEST_F(GrnOrderTest, ChosenOrderLinesAreReceivedAndPosted)
{
    openNew();
    fillHeader();
    script().onModal("frmGRNPending", [](QDialog* d) {
        auto* p = static_cast<grn::frmGRNPending*>(d);
        p->LoadFormData();
        EXPECT_EQ(p->grid()->textMatrix(1, 1), "PO1");
        EXPECT_EQ(p->grid()->textMatrix(1, 2), "I1");
        EXPECT_EQ(p->grid()->textMatrix(2, 2), "N1");
        p->grid()->setRowCol(2, 1);
        p->togglemark();
        p->ok();
        return int(QDialog::Accepted);
    });
    pressCtrlF7();
    const int r = blockRow(0);
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colCode), "N1");
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colQty), "10");
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colPoNo), "PO1");
    EXPECT_EQ(grid()->textMatrix(r + 1, ucGRN::colDesc), "GAUZE");
    EXPECT_EQ(ctl()->lblPo->text(), "PO1");
    // Part of it arrives today.
    typeCell(r, ucGRN::colQty, "7");
    pressOK();
    ASSERT_EQ(status("GRA0000001", "PU"), 1) << messages().join("|").toStdString();
    EXPECT_EQ(count("StoreBillTr", "orderno = 'PO1' and icode = 'N1' and qty = 7"), 1);
    EXPECT_DOUBLE_EQ(balanceOf("N1"), 3);

    // A purchase return or a document in view mode takes no order lines.
    script().clearRecords();
    pressCtrlF7();
    EXPECT_TRUE(messages().isEmpty());
}


// Another item typed over a line brought from an order is no line of that
// order: it keeps no PO No, and the receipt saves it against none.
TEST_F(GrnOrderTest, AnotherItemTypedOverAnOrderLineKeepsNoOrderNumber)
{
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, reqtag) values "
                   "('N2', 'BANDAGE', 'G1', 'ROLL', 0, 0)");
    openNew();
    fillHeader();
    script().onModal("frmGRNPending", [](QDialog* d) {
        auto* p = static_cast<grn::frmGRNPending*>(d);
        p->LoadFormData();
        p->grid()->setRowCol(2, 1);
        p->togglemark();
        p->ok();
        return int(QDialog::Accepted);
    });
    pressCtrlF7();
    const int r = blockRow(0);
    ASSERT_EQ(grid()->textMatrix(r, ucGRN::colPoNo), "PO1");
    typeCell(r, ucGRN::colCode, "N2");
    ASSERT_EQ(grid()->textMatrix(r, ucGRN::colCode), "N2");
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colPoNo), "");
    EXPECT_EQ(ctl()->lblPo->text(), "");
    typeCell(r, ucGRN::colQty, "3");
    pressOK();
    ASSERT_EQ(status("GRA0000001", "PU"), 1) << messages().join("|").toStdString();
    EXPECT_EQ(count("StoreBillTr", "icode = 'N2' and qty = 3 and (orderno is null or orderno = '')"), 1);
    EXPECT_DOUBLE_EQ(balanceOf("N1"), 10);
}


// A goods receipt saved through the routine, its lines naming PO1.
grn::SaveResult receive(const QList<QPair<QString, double>>& lines, const QString& order = "PO1")
{
    grn::GrnDocument doc;
    doc.h.tc = "PU";
    doc.h.acode = "SUPP";
    doc.h.name = "Supplier";
    doc.h.saleac = "PURCH";
    doc.h.storeDate = QDate(2024, 4, 2);
    doc.h.gentrydt = doc.h.storeDate;
    doc.h.bdate = doc.h.storeDate;
    for (const auto& l : lines) {
        grn::GrnLine g;
        g.code = l.first;
        g.qty = l.second;
        g.rate = 5;
        g.amt = 5 * l.second;
        g.poNo = order;
        if (l.first == "I1") {
            g.batch = "B1";
            g.expiry = "30/Jun/2030";
            g.isBatch = 1;
        }
        doc.lines << g;
    }
    return grn::saveGrnDocument(doc, true);
}

bool approveAll(const QString& tc, const QString& number)
{
    QList<approval::Step> steps = approval::loadSteps(tc, number);
    for (auto& s : steps)
        s.approved = true;
    return approval::saveApprovals(tc, number, 0, steps) == approval::SaveOutcome::Saved;
}

// A receipt against an order takes at most what is still open: ordered less
// what posted and pending receipts took. Refused saves leave nothing.
TEST_F(GrnOrderTest, ReceiptsTakeNoMoreThanTheOrderHasOpen)
{
    // Posted at once (no path): 15 of the 10 ordered is refused.
    const grn::SaveResult over = receive({{"N1", 15}});
    EXPECT_EQ(over.outcome, grn::SaveOutcome::Refused);
    EXPECT_TRUE(over.message.contains("Pending Qty = 10")) << over.message.toStdString();
    EXPECT_EQ(count("VQStore_SBillDoc"), 0);
    EXPECT_EQ(count("StoreBill"), 0);

    // Pending receipts count: 8 waits, a second 8 is refused, 2 more fit.
    addStep("PU", "CHECK", "STORE");
    const grn::SaveResult first = receive({{"N1", 8}});
    ASSERT_EQ(first.outcome, grn::SaveOutcome::Saved) << first.message.toStdString();
    const grn::SaveResult second = receive({{"N1", 8}});
    EXPECT_EQ(second.outcome, grn::SaveOutcome::Refused);
    EXPECT_TRUE(second.message.contains("Pending Qty = 2")) << second.message.toStdString();
    EXPECT_EQ(count("VQStore_SBillDoc"), 1);
    const grn::SaveResult rest = receive({{"N1", 2}, {"I1", 4}});
    ASSERT_EQ(rest.outcome, grn::SaveOutcome::Saved) << rest.message.toStdString();
    EXPECT_EQ(receive({{"I1", 1}}).outcome, grn::SaveOutcome::Refused);
    EXPECT_DOUBLE_EQ(stock("N1"), 0);
}

// An order that receipts name cannot be cancelled; a receipt waiting on an
// order that was cancelled anyway is not posted by its approval.
TEST_F(GrnOrderTest, OrderWithReceiptsIsNotCancelledAndCancelledOrderTakesNothing)
{
    addStep("PU", "CHECK", "STORE");
    addMember("STORE", "clerk");
    const grn::SaveResult waiting = receive({{"N1", 4}});
    ASSERT_EQ(waiting.outcome, grn::SaveOutcome::Saved) << waiting.message.toStdString();
    script().clearRecords();
    EXPECT_FALSE(first::cancelPurchaseOrder("PO1", "PE", "supplier failed", true));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages().at(0).contains("can't be canceled")) << messages().at(0).toStdString();
    EXPECT_EQ(count("OrderM", "billno = 'PO1' and canceluser is not null"), 0);
    EXPECT_DOUBLE_EQ(number("select sum(qty) from Ordertr where billno = 'PO1'"), 14);

    // Cancelled by an older program meanwhile: the approval refuses to post.
    conn().execute("update OrderM set canceluser = 'old' where billno = 'PO1'");
    EXPECT_FALSE(approveAll("PU", waiting.billNo));
    EXPECT_EQ(count("StoreBill"), 0);
    EXPECT_EQ(status(waiting.billNo, "PU"), 0);
    EXPECT_DOUBLE_EQ(stock("N1"), 0);

    // Once its receipt is cancelled, the order can be.
    conn().execute("update OrderM set canceluser = null where billno = 'PO1'");
    ASSERT_TRUE(first::cancelUnapprovedReceipt(waiting.billNo, "PU", "wrong order", true));
    EXPECT_TRUE(first::cancelPurchaseOrder("PO1", "PE", "supplier failed", true));
}

} // namespace
} // namespace grntest
