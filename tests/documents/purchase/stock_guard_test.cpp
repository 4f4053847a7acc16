// Posted goods receipts held to the stock and order rules inside their save:
// an edit or cancellation that would take back units already issued, and a
// receipt above what its order has open once pending receipts are counted.
#include "purchase_fixture.h"

#include "Keyboard.h"
#include "posting/approval/cancellation.h"

namespace purchasetest {
namespace {

using purchase::SaveOutcome;
using vqtest::Keyboard;

// Cutting down or cancelling a posted receipt after most of it was issued
// would leave the stock below zero: refused, the bill and stock unchanged.
TEST_F(PurchaseTest, ReceiptIssuedFromIsNeitherCancelledNorCutBelowWhatWasIssued)
{
    actAs("keeper", "MANAGER");
    const QString no = post("PU", {{"N1", "", 10}, {"I1", "B1", 5}});
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, gcode, storedate) values "
                   "('DIX1', 'DI', 'I', 1, 'N1', '', 8, 'S1', ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 5), QTime(0, 0)))});
    ASSERT_DOUBLE_EQ(stock("N1"), 2);

    EXPECT_FALSE(vqCOMMON::cancelStoreBill(no, "PU", "wrong supplier", true));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().last(), "Item Code = 'N1' \rmust be less than or equals to the available Quantity \r"
                                 "Available Qty = 2 on 05/04/2024\r(the stock would go below zero on that date)");
    EXPECT_EQ(count("StoreBill", "billno = ? and billcancel = 1", {no}), 0);
    EXPECT_DOUBLE_EQ(stock("N1"), 2);
    EXPECT_DOUBLE_EQ(stock("I1"), 5);

    purchase::GrnDocument cut = *purchase::loadPostedPurchase(no, "PU");
    for (auto& l : cut.lines)
        if (l.code == "N1")
            l.qty = 5;
    const purchase::SaveResult r = purchase::savePostedPurchase(cut, false, "S1", false);
    EXPECT_EQ(int(r.outcome), int(SaveOutcome::Refused));
    EXPECT_TRUE(r.message.contains("Available Qty = 2 on 05/04/2024")) << r.message.toStdString();
    EXPECT_DOUBLE_EQ(billQty(no), 15);
    EXPECT_DOUBLE_EQ(stock("N1"), 2);

    // Cut to exactly what was issued: allowed, and the stock is then 0.
    for (auto& l : cut.lines)
        if (l.code == "N1")
            l.qty = 8;
    EXPECT_EQ(int(purchase::savePostedPurchase(cut, false, "S1", false).outcome), int(SaveOutcome::Saved));
    EXPECT_DOUBLE_EQ(stock("N1"), 0);
}

// The same cut typed in the window: the save's refusal is the one box,
// and the cursor waits on the refused line's quantity.
TEST_F(PurchaseTest, ACutTheStockRefusesShowsOneBoxAndTheCursorOnItsLine)
{
    actAs("keeper", "MANAGER");
    const QString no = post("PU", {{"I1", "B1", 5}, {"N1", "", 10}});
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, gcode, storedate) values "
                   "('DIX1', 'DI', 'I', 1, 'N1', '', 8, 'S1', ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 5), QTime(0, 0)))});
    open("PU", no);
    Keyboard::pressButton(form->CMDEdit);
    ASSERT_TRUE(form->Frame3->isVisible());
    ASSERT_EQ(form->MSHFlexGrid1->textMatrix(2, frmGRN::colCode).trimmed(), "N1");
    form->setCell(2, frmGRN::colQty, "5");
    form->MSHFlexGrid1->setRowCol(1, frmGRN::colCode);
    script().clearRecords();
    Keyboard::pressButton(form->CMDOK);
    ASSERT_EQ(messages().size(), 1) << messages().join('|').toStdString();
    EXPECT_TRUE(messages().first().contains("Available Qty = 2 on 05/04/2024")) << messages().first().toStdString();
    EXPECT_DOUBLE_EQ(billQty(no), 15);
    EXPECT_TRUE(form->Frame3->isVisible());
    EXPECT_EQ(form->MSHFlexGrid1->row(), 2);
    EXPECT_EQ(form->MSHFlexGrid1->col(), frmGRN::colQty);
    EXPECT_TRUE(form->MSHFlexGrid1->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
}

// The posted purchase window offers no more of an order than is open after
// the receipts that wait for approval.
TEST_F(PurchaseTest, PostedReceiptCountsPendingReceiptsOfItsOrder)
{
    actAs("keeper", "MANAGER");
    conn().execute("insert into OrderM (billno, tc, RI, acode) values ('PO1', 'PE', 'O', 'SUPP')");
    conn().execute("insert into Ordertr (billno, tc, acode, icode, qty, rate) values ('PO1', 'PE', 'SUPP', 'N1', 10, 5)");
    pendingDoc("GRA0000005", "PU", {{"N1", "", 8}});
    conn().execute("update VQStore_SbillDoctr set orderno = 'PO1' where billno = 'GRA0000005'");

    purchase::GrnDocument d = bill("PU", {{"N1", "", 10}});
    d.lines[0].poNo = "PO1";
    const purchase::SaveResult r = purchase::savePostedPurchase(d, true, QString(), false);
    EXPECT_EQ(int(r.outcome), int(SaveOutcome::Refused));
    EXPECT_TRUE(r.message.contains("Pending Qty = 2")) << r.message.toStdString();
    EXPECT_EQ(count("StoreBill"), 0);
    EXPECT_DOUBLE_EQ(stock("N1"), 0);

    d = bill("PU", {{"N1", "", 2}});
    d.lines[0].poNo = "PO1";
    EXPECT_EQ(int(purchase::savePostedPurchase(d, true, QString(), false).outcome), int(SaveOutcome::Saved));
    EXPECT_DOUBLE_EQ(stock("N1"), 2);
}

} // namespace
} // namespace purchasetest
