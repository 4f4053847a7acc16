// The figure boxes of a store document's grid (Issue to Store: Qty and Rate),
// each text typed whole and committed by Enter, Tab or a click elsewhere,
// then a figure typed and saved by the window's OK from the open box: the
// saved figure is the one on the screen. A dropped minus saved "-3" as 3.
#include "../documents/transfers/transfers_fixture.h"
#include "FigureTexts.h"

#include "documents/transfers/transferforms.h"
#include "documents/transfers/ucIssueStore.h"

using namespace transfertest;
using namespace figureboxes;
using transfers::ucIssueStore;

TEST_F(TransferTest, EveryFigureBoxOfTheIssueToStoreTakesATextWholeOrRefusesIt)
{
    stockLine("G2", "N1", "", 2000000, 2);
    transfers::frmIssueStoreHost form(false);
    ui::FlexGrid* g = startNewTransfer(form, "S2");
    Keyboard::typeEnter("N1");
    ASSERT_EQ(g->textMatrix(1, ucIssueStore::cCode), "N1") << messages().join(" | ").toStdString();
    const BoxRow boxes[] = {
        {"Qty", 1, ucIssueStore::cQty, {nullptr, "5", nullptr, nullptr, nullptr, nullptr, "1000", nullptr, "1250"}},
        {"Rate", 1, ucIssueStore::cRate, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
    };
    Boxes keys(script());
    for (const BoxRow& b : boxes)
        keys.everyText(g, b, {Commit::Enter, Commit::Tab, Commit::Click}, ucIssueStore::cCode);
    // OK from the open box: a refusal keeps the entry open and the cell's
    // figure; a figure taken is saved as shown.
    keys.typeAndCommit(g, boxes[0], 0, Commit::Save, ucIssueStore::cCode);
    EXPECT_TRUE(form.control()->saveFlag == false);
    vqtest::cellByKeys(g, 1, ucIssueStore::cQty);
    Keyboard::typeEnter("2");
    vqtest::cellByKeys(g, 1, ucIssueStore::cRate);
    Keyboard::type("2500.75");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(form.control()->saveFlag) << messages().join(" | ").toStdString();
    const QString no = form.control()->number();
    EXPECT_DOUBLE_EQ(number("select qty from VQStore_SbillDoctr where billno = ?", {no}), 2);
    EXPECT_DOUBLE_EQ(number("select rate from VQStore_SbillDoctr where billno = ?", {no}), 2500.75);
}

// The same boxes on the approved-issue form (posted as it is saved) and on
// Receive from Store: a figure typed whole is that figure or refused on its
// cell, and the approved issue saves the figures on the screen.
TEST_F(TransferTest, EveryFigureBoxOfTheApprovedIssueAndTheReceiptTakesATextWholeOrRefusesIt)
{
    stockLine("G2", "N1", "", 2000000, 2);
    const BoxRow boxes[] = {
        {"Qty", 1, ucIssueStore::cQty, {nullptr, "5", nullptr, nullptr, nullptr, nullptr, "1000", nullptr, "1250"}},
        {"Rate", 1, ucIssueStore::cRate, {nullptr, "5", "0.5", nullptr, nullptr, nullptr, "1000", "2500.75", "1250"}},
    };
    Boxes keys(script());
    {
        SCOPED_TRACE("Receive from Store");
        transfers::frmIssueStoreHost form(true);
        ui::FlexGrid* g = startNewTransfer(form, "S2");
        Keyboard::typeEnter("N1");
        ASSERT_EQ(g->textMatrix(1, ucIssueStore::cCode), "N1") << messages().join(" | ").toStdString();
        for (const BoxRow& b : boxes)
            keys.everyText(g, b, {Commit::Enter, Commit::Tab, Commit::Click}, ucIssueStore::cCode);
        form.close();
    }
    SCOPED_TRACE("Approved Issue to Store");
    transfers::frmStoreRI form;
    Keyboard::activate(&form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(form.isEntry()) << messages().join(" | ").toStdString();
    Keyboard::fill(form.findChild<QLineEdit*>("txtStore"), "S2");
    ui::FlexGrid* g = form.control()->grid();
    Keyboard::focusOn(g);
    g->setRowCol(1, ucIssueStore::cCode);
    Keyboard::typeEnter("N1");
    ASSERT_EQ(g->textMatrix(1, ucIssueStore::cCode), "N1") << messages().join(" | ").toStdString();
    for (const BoxRow& b : boxes)
        keys.everyText(g, b, {Commit::Enter, Commit::Tab, Commit::Click}, ucIssueStore::cCode);
    keys.typeAndCommit(g, boxes[0], 0, Commit::Save, ucIssueStore::cCode);
    EXPECT_TRUE(form.isEntry());
    vqtest::cellByKeys(g, 1, ucIssueStore::cQty);
    Keyboard::typeEnter("1,250");
    vqtest::cellByKeys(g, 1, ucIssueStore::cRate);
    Keyboard::type("2.75");
    script().clearRecords();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_FALSE(form.isEntry()) << messages().join(" | ").toStdString();
    const QString no = form.control()->number();
    EXPECT_DOUBLE_EQ(number("select qty from StoreBillTr where billno = ? and RI = 'I'", {no}), 1250);
    EXPECT_DOUBLE_EQ(number("select rate from StoreBillTr where billno = ? and RI = 'I'", {no}), 2.75);
}
