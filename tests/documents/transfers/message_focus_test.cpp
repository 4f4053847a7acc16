// Where the cursor is after a message of the store transfer grid: the next
// key the clerk types lands where the window goes on.
#include "transfers_fixture.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "documents/transfers/transferforms.h"
#include "documents/transfers/ucIssueStore.h"

#include <QLineEdit>

using namespace transfertest;
using transfers::ucIssueStore;
using vqtest::Keyboard;
using vqtest::clerkTypes;

// "Qty is greater then balance" on an issue to store: the quantity is the
// slip, so the cursor stays on it and the figure typed next replaces it (the
// rate then worked for that figure); a quantity within the balance goes on to
// the rate. A receipt from a store has no balance to keep: on to the rate,
// with no message.
TEST_F(TransferTest, QuantityAboveTheBalanceKeepsTheCursorOnTheQuantity)
{
    const struct {
        const char* name;
        bool receive;
        vqtest::BalanceQuantity quantity;
    } cases[] = {
        {"issue above the balance", false, {"60", true, ucIssueStore::cQty, "5", "5", "2.00"}},
        {"issue within the balance", false, {"6", false, ucIssueStore::cRate, "3", "6", "3.00"}},
        // A receipt brings stock in: the receiving store's balance neither
        // bounds nor values it.
        {"receipt above the store's balance", true, {"60", false, ucIssueStore::cRate, "3", "60", "3.00"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        transfers::frmIssueStoreHost form(c.receive);
        ui::FlexGrid* g = startNewTransfer(form, "S2");
        clerkTypes("N1");
        Keyboard::enter();
        if (g->col() != ucIssueStore::cQty)
            vqtest::cellByKeys(g, 1, ucIssueStore::cQty);
        ASSERT_EQ(std::pair(g->row(), g->col()), std::pair(1, int(ucIssueStore::cQty)))
            << Keyboard::focusPath().toStdString();
        vqtest::quantityAgainstTheBalance(g, ucIssueStore::cQty, ucIssueStore::cRate, script(), c.quantity);
        form.close();
    }
}

// Receive from Store over an issue of N1 3 at 2.00: the issued quantity typed
// again, or less, keeps the issue's rate with no message (it said "Qty is
// greater then balance" and set the rate to 0.00).
TEST_F(TransferTest, AReceiptsQuantityKeepsTheIssuesRate)
{
    transfers::frmIssueStoreHost receive(true);
    ASSERT_NO_FATAL_FAILURE(receiveFromIssueByKeys(receive));
    ui::FlexGrid* g = receive.control()->grid();
    ASSERT_EQ(g->textMatrix(2, ucIssueStore::cCode), "N1");
    Keyboard::focusOn(g);
    for (const char* typed : {"3", "2"}) {
        SCOPED_TRACE(typed);
        vqtest::cellByKeys(g, 2, ucIssueStore::cQty);
        script().clearRecords();
        clerkTypes(QString::fromLatin1(typed));
        Keyboard::enter();
        EXPECT_EQ(script().messages(), QStringList{});
        EXPECT_EQ(g->textMatrix(2, ucIssueStore::cQty), typed);
        EXPECT_EQ(g->textMatrix(2, ucIssueStore::cRate), "2.00");
    }
    script().clearRecords();
    Keyboard::pressButton(&receive, "cmdSave");
    ASSERT_TRUE(receive.control()->saveFlag) << messages().join(" | ").toStdString();
    EXPECT_DOUBLE_EQ(number("select rate from VQStore_SbillDoctr where billno = ? and tc = 'RS' and icode = 'N1'",
                            {receive.control()->number()}),
                     2);
}
