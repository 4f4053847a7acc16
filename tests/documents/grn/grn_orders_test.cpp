// Receiving against purchase orders: the open quantity counts posted
// receipts and receipts still awaiting approval, and chosen order lines come
// into the grid with their order numbers.
#include "grn_fixture.h"

#include "documents/grn/frmGRNPending.h"

#include "approval/cancellation.h"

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

} // namespace
} // namespace grntest
