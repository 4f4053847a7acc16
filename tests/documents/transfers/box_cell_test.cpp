// A quantity refused as the keeper clicks another line's cell belongs to the
// line it was typed on: the correction typed next lands there and values
// that line, never the clicked one (line 2's hand-typed rate of 5.00 was
// revalued from the receipts), and the issue saved is the one shown.
#include "transfers_fixture.h"

#include "BoxCell.h"
#include "documents/transfers/transferforms.h"
#include "documents/transfers/ucIssueStore.h"

using namespace transfertest;
using transfers::ucIssueStore;
using vqtest::Keyboard;
using vqtest::clerkTypes;

TEST_F(TransferTest, ACorrectionAfterAClickAwayLandsOnTheRefusedCell)
{
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, MRP) values ('N2', 'COTTON', 'G1', 'ROLL', 0, 4)");
    stockLine("G1", "N2", "", 20, 2.5);
    transfers::frmIssueStoreHost form(false);
    ui::FlexGrid* g = startNewTransfer(form, "S2");
    // Line 1: N1 2, valued at 2.00; line 2: N2 1 at a hand-typed 5.00.
    clerkTypes("N1");
    Keyboard::enter();
    vqtest::cellByKeys(g, 1, ucIssueStore::cQty);
    clerkTypes("2");
    Keyboard::enter();
    vqtest::cellByKeys(g, 2, ucIssueStore::cCode);
    clerkTypes("N2");
    Keyboard::enter();
    vqtest::cellByKeys(g, 2, ucIssueStore::cQty);
    clerkTypes("1");
    Keyboard::enter();
    vqtest::cellByKeys(g, 2, ucIssueStore::cRate);
    clerkTypes("5");
    Keyboard::enter();
    ASSERT_EQ(g->textMatrix(1, ucIssueStore::cRate), "2.00") << messages().join("|").toStdString();
    ASSERT_EQ(g->textMatrix(2, ucIssueStore::cRate), "5.00") << messages().join("|").toStdString();

    const vqtest::BoxClickAway cases[] = {
        {"line 1's Qty -5, a click on line 2's Rate", 1, ucIssueStore::cQty, "-5", 2, ucIssueStore::cRate, "3"},
        {"line 1's Qty 0,500, a click on line 2's Qty", 1, ucIssueStore::cQty, "0,500", 2, ucIssueStore::cQty, "4"},
    };
    for (const auto& c : cases)
        vqtest::refusedThenRetyped(g, c, script());
    EXPECT_EQ(g->textMatrix(1, ucIssueStore::cRate), "2.00");
    EXPECT_EQ(g->textMatrix(2, ucIssueStore::cRate), "5.00");
    EXPECT_EQ(g->textMatrix(2, ucIssueStore::cQty), "1");

    script().clearRecords();
    Keyboard::focusOn(g);
    Keyboard::press(Qt::Key_F11);
    ASSERT_TRUE(form.control()->saveFlag) << messages().join(" | ").toStdString();
    const QString no = form.control()->number();
    struct Saved {
        const char* item;
        double qty, rate;
    };
    for (const Saved& s : {Saved{"N1", 4, 2}, Saved{"N2", 1, 5}}) {
        SCOPED_TRACE(s.item);
        EXPECT_DOUBLE_EQ(number("select qty from VQStore_SbillDoctr where billno = ? and icode = ?", {no, s.item}), s.qty);
        EXPECT_DOUBLE_EQ(number("select rate from VQStore_SbillDoctr where billno = ? and icode = ?", {no, s.item}), s.rate);
    }
}
