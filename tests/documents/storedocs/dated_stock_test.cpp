// Stock held by date: a back-dated document may not leave the running
// balance of a stock below zero on any later date, whatever kind writes it,
// and an issued batch carries the expiry of its own receipt, never one past.
#include "storedocs_fixture.h"

#include "Keyboard.h"
#include "posting/approval/cancellation.h"
#include "documents/storedocs/storedoc.h"
#include "posting/stockguard.h"

#include <QDateEdit>

using namespace storedoctest;
using storedocs::frmStoreDoc;
using vqtest::Keyboard;

namespace {

class DatedStockTest : public StoreDocTest {
protected:
    // A receipt line of the batch on a day, with the batch's expiry.
    void receive(const QString& bill, const QString& batch, double qty, const QDate& day,
                 const QDate& expiry = QDate(2031, 12, 31))
    {
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, expdt, qty, rate, amt, gcode, "
                       "storedate, amtaftertax, taxp) values (?, 'PU', 'R', 1, 'I1', ?, ?, ?, 5, ?, 'S1', ?, ?, 0)",
                       {bill, batch, conn().toBindValue(QDateTime(expiry, QTime(0, 0))), qty, qty * 5,
                        conn().toBindValue(QDateTime(day, QTime(11, 0))), qty * 5});
    }
    storedocs::SaveResult save(const QString& tc, const QDate& day, const QString& batch, double qty,
                               const QDateTime& expiry = QDateTime(QDate(2031, 12, 31), QTime(0, 0)))
    {
        storedocs::DocHeader h;
        h.date = day;
        h.party = "D1";
        storedocs::DocLine l;
        l.code = "I1";
        l.batch = batch;
        l.batchWise = true;
        l.qty = qty;
        l.rate = 5;
        l.expiry = expiry;
        return storedocs::saveStoreDocument(*storedocs::kindFor(tc), h, {l}, true);
    }
    // A new department issue to D1 on the day, by keys, the focus in the grid.
    static void openIssue(frmStoreDoc& f, const QDate& day)
    {
        f.tc = "DI";
        Keyboard::activate(&f);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(f.isEntryMode());
        f.findChild<QDateEdit*>("zuDate1")->setDate(day);
        Keyboard::tab();
        Keyboard::type("D1");
        for (int i = 0; i < 10 && Keyboard::focused() != f.grid()->view(); ++i)
            Keyboard::tab();
        ASSERT_EQ(Keyboard::focused(), f.grid()->view()) << Keyboard::focusPath().toStdString();
    }
    // The stock writer on its own, for the kinds whose windows live elsewhere.
    QString post(const QString& tc, const QDate& day, const QString& batch, double qty)
    {
        itemtr t;
        t.billno = "K" + tc;
        t.tc = tc;
        t.ri = "I";
        t.gcode = "S1";
        t.Icode = "I1";
        t.codefld1 = batch;
        t.QTY = qty;
        t.idate = QDateTime(day, QTime(0, 0));
        QString code;
        try {
            db::Transaction tx(conn());
            vqCOMMON::postItemVoucher({t}, code, &conn());
            tx.commit();
            return QString();
        } catch (const posting::StockRefused& e) {
            return e.description();
        }
    }
};

} // namespace

// Receipts of 10 on 01/04 and 10 on 15/04, an issue of 8 on 10/04: an issue
// of 5 dated 05/04 leaves 10/04 at -3 and is refused naming that day and the
// 2 there were on it, by every kind; 2 on 05/04 keeps every day at or above
// zero and is saved. A batch received on 20/04 cannot be issued on 12/04.
TEST_F(DatedStockTest, BackDatedIssuesAreHeldOnEveryLaterDay)
{
    receive("G2", "B1", 10, QDate(2024, 4, 15));
    ASSERT_TRUE(save("DI", QDate(2024, 4, 10), "B1", 8).ok);
    const QStringList before = snapshot();

    const auto di = save("DI", QDate(2024, 4, 5), "B1", 5);
    EXPECT_FALSE(di.ok);
    EXPECT_TRUE(di.message.contains("Available Qty = 2 on 10/04/2024")) << di.message.toStdString();
    for (const char* tc : {"SI", "IP", "SA"}) {
        SCOPED_TRACE(tc);
        const QString m = post(tc, QDate(2024, 4, 5), "B1", 5);
        EXPECT_TRUE(m.contains("Batch No = 'B1'") && m.contains("Available Qty = 2 on 10/04/2024")) << m.toStdString();
    }
    EXPECT_EQ(snapshot(), before);

    receive("G3", "B3", 6, QDate(2024, 4, 20));
    const QStringList withB3 = snapshot();
    const auto early = save("DI", QDate(2024, 4, 12), "B3", 2);
    EXPECT_FALSE(early.ok);
    EXPECT_TRUE(early.message.contains("Available Qty = 0 on 12/04/2024")) << early.message.toStdString();
    EXPECT_TRUE(post("IP", QDate(2024, 4, 12), "B3", 2).contains("Available Qty = 0 on 12/04/2024"));
    EXPECT_EQ(snapshot(), withB3);

    // Within every later balance: saved.
    const auto fits = save("DI", QDate(2024, 4, 5), "B1", 2);
    EXPECT_TRUE(fits.ok) << fits.message.toStdString();
    EXPECT_DOUBLE_EQ(stock("I1", "B1"), 10);
}

// Cancelling a receipt gives its stock up from its own day: what was issued
// from it since must still be there on every day. Editing an issue to an
// earlier day is held the same way.
TEST_F(DatedStockTest, CancellingAReceiptAndMovingAnIssueEarlierAreHeldByDay)
{
    // B2: 4 on 01/04, 3 more back from a department on 02/04, 6 issued on 10/04.
    const auto back = save("DR", QDate(2024, 4, 2), "B2", 3);
    ASSERT_TRUE(back.ok) << back.message.toStdString();
    ASSERT_TRUE(save("DI", QDate(2024, 4, 10), "B2", 6).ok);
    EXPECT_FALSE(vqCOMMON::cancelStoreBill(back.billNo, "DR", "test", true));
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().last().contains("Available Qty = 1 on 10/04/2024")) << messages().last().toStdString();
    EXPECT_EQ(count("StoreBill", "billno = ? and billcancel = 1", {back.billNo}), 0);

    // A receipt of 5 on 15/04 and an issue of 5 on 16/04: the receipt moved
    // to 17/04 leaves 16/04 short.
    receive("G4", "B4", 5, QDate(2024, 4, 15));
    ASSERT_TRUE(save("DR", QDate(2024, 4, 15), "B4", 2).ok);
    ASSERT_TRUE(save("DI", QDate(2024, 4, 16), "B4", 7).ok);
    storedocs::DocHeader h;
    h.billNo = "DRS0000002";
    h.date = QDate(2024, 4, 17);
    h.party = "D1";
    storedocs::DocLine l;
    l.code = "I1";
    l.batch = "B4";
    l.batchWise = true;
    l.qty = 2;
    l.rate = 5;
    l.expiry = QDateTime(QDate(2031, 12, 31), QTime(0, 0));
    const auto moved = storedocs::saveStoreDocument(*storedocs::kindFor("DR"), h, {l}, false);
    EXPECT_FALSE(moved.ok);
    EXPECT_TRUE(moved.message.contains("Available Qty = 0 on 16/04/2024")) << moved.message.toStdString();
    EXPECT_EQ(number("select count(*) from StoreBillTr where billno = 'DRS0000002' and storedate < ?",
                     {conn().toBindValue(QDateTime(QDate(2024, 4, 16), QTime(0, 0)))}),
              1);
}

// A batch that expired before the document's date is refused by every issue
// kind, whatever expiry the line carries; a live batch is stored with the
// expiry of its own receipt, not the one the line brought.
TEST_F(DatedStockTest, IssuesTakeTheBatchsOwnExpiryAndRefuseAnExpiredBatch)
{
    receive("G5", "OLD", 3, QDate(2024, 3, 1), QDate(2024, 3, 31));
    receive("G6", "LIVE", 3, QDate(2024, 3, 1), QDate(2024, 6, 30));
    const QStringList before = snapshot();
    const auto expired = save("DI", QDate(2024, 4, 10), "OLD", 1);
    EXPECT_FALSE(expired.ok);
    EXPECT_EQ(expired.message, "Expiry date of item 'I1' must be greater than or equals to specified date");
    for (const char* tc : {"SI", "IP", "SA"}) {
        SCOPED_TRACE(tc);
        EXPECT_TRUE(post(tc, QDate(2024, 4, 10), "OLD", 1).startsWith("Expiry date of item 'I1'"));
    }
    EXPECT_EQ(snapshot(), before);

    const auto live = save("DI", QDate(2024, 4, 10), "LIVE", 1);
    ASSERT_TRUE(live.ok) << live.message.toStdString();
    EXPECT_EQ(conn().scalar("select expdt from StoreBillTr where billno = ?", {live.billNo}).toDateTime().date(),
              QDate(2024, 6, 30));
    // On its expiry day a batch may still go.
    EXPECT_TRUE(save("DI", QDate(2024, 6, 30), "LIVE", 1).ok);
    // A return from a department brings back what the clerk states.
    EXPECT_TRUE(save("DR", QDate(2024, 4, 10), "LIVE", 1).ok);
}

// The window, by keys: a back-dated issue that would leave a later day short
// is refused with that day named and nothing saved; an expired batch chosen
// in the batch window is refused with the expiry message.
TEST_F(DatedStockTest, IssueWindowShowsTheDayTheStockWouldGoShort)
{
    receive("G2", "B1", 10, QDate(2024, 4, 15));
    ASSERT_TRUE(save("DI", QDate(2024, 4, 10), "B1", 8).ok);
    script().clearRecords();
    const QStringList before = snapshot();

    frmStoreDoc f;
    openIssue(f, QDate(2024, 4, 5));
    if (HasFatalFailure())
        return;
    f.grid()->setRowCol(1, frmStoreDoc::cCode);
    Keyboard::answerByKeys(script(), "frmBatchDet", [] { Keyboard::enter(); });
    Keyboard::typeEnter("I1");
    ASSERT_EQ(f.grid()->textMatrix(1, frmStoreDoc::cBatch), "B1");
    f.grid()->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::typeEnter("5");
    f.grid()->setRowCol(1, frmStoreDoc::cCode);
    Keyboard::press(Qt::Key_O, Qt::AltModifier);

    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().join("|").contains("Available Qty = 2 on 10/04/2024")) << messages().join("|").toStdString();
    EXPECT_TRUE(f.isEntryMode());
    EXPECT_EQ(snapshot(), before);
    // The cursor is on the quantity of the line that cannot go.
    EXPECT_EQ(std::pair(f.grid()->row(), f.grid()->col()), std::pair(1, int(frmStoreDoc::cQty)));
    EXPECT_TRUE(f.grid()->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
}

// The window, by keys: a batch past its expiry chosen in the batch window is
// refused with the expiry message and nothing is saved; the expiry cell of
// an issue is walked over, never typed into.
TEST_F(DatedStockTest, IssueWindowRefusesAnExpiredBatch)
{
    receive("G5", "A0", 3, QDate(2024, 3, 1), QDate(2024, 3, 31));   // first in the batch window
    const QStringList before = snapshot();
    frmStoreDoc f;
    openIssue(f, QDate(2024, 4, 10));
    if (HasFatalFailure())
        return;
    f.grid()->setRowCol(1, frmStoreDoc::cCode);
    Keyboard::answerByKeys(script(), "frmBatchDet", [] { Keyboard::enter(); });
    Keyboard::typeEnter("I1");
    ASSERT_EQ(f.grid()->textMatrix(1, frmStoreDoc::cBatch), "A0");
    const QString shown = f.grid()->textMatrix(1, frmStoreDoc::cExpiry);
    f.grid()->setRowCol(1, frmStoreDoc::cExpiry);
    Keyboard::type("31/12/2031");
    EXPECT_EQ(f.grid()->textMatrix(1, frmStoreDoc::cExpiry), shown);
    f.grid()->setRowCol(1, frmStoreDoc::cQty);
    Keyboard::typeEnter("1");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_EQ(messages().first(), "Expiry date of item 'I1' must be greater than or equals to specified date");
    EXPECT_TRUE(f.isEntryMode());
    EXPECT_EQ(snapshot(), before);
}

// A refusal of the save itself is told once, after the rollback, with no
// second box of its own; the cursor goes to the line the refusal names, not
// to the first line.
TEST_F(DatedStockTest, RefusedIssueShowsOneBoxAndTheCursorOnTheRefusedLine)
{
    receive("G2", "B1", 10, QDate(2024, 4, 15));
    ASSERT_TRUE(save("DI", QDate(2024, 4, 10), "B1", 8).ok);
    script().clearRecords();
    const QStringList before = snapshot();

    frmStoreDoc f;
    openIssue(f, QDate(2024, 4, 5));
    if (HasFatalFailure())
        return;
    ui::FlexGrid* g = f.grid();
    g->setRowCol(1, frmStoreDoc::cCode);
    Keyboard::typeEnter("N1");                       // no batches: on to the quantity
    ASSERT_EQ(g->col(), int(frmStoreDoc::cQty)) << Keyboard::focusPath().toStdString();
    Keyboard::typeEnter("2");
    g->setRowCol(2, frmStoreDoc::cCode);
    Keyboard::answerByKeys(script(), "frmBatchDet", [] { Keyboard::enter(); });
    Keyboard::typeEnter("I1");
    ASSERT_EQ(g->textMatrix(2, frmStoreDoc::cBatch), "B1");
    g->setRowCol(2, frmStoreDoc::cQty);
    Keyboard::typeEnter("5");
    g->setRowCol(1, frmStoreDoc::cCode);
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);

    ASSERT_EQ(messages().size(), 1) << messages().join("|").toStdString();
    EXPECT_TRUE(messages().first().contains("Available Qty = 2 on 10/04/2024")) << messages().first().toStdString();
    EXPECT_TRUE(f.isEntryMode());
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(2, int(frmStoreDoc::cQty)));
    EXPECT_TRUE(g->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
}
