// A cell of a transfer line left as it was changes nothing: a space or
// Backspace, a letter on a figure or a date, then Enter; any key, then Esc.
// On the lines a receipt takes over from its issue, on a typed issue line
// and on the new line; then the document saved and read back.
#include "transfers_fixture.h"
#include "BatchChooser.h"

#include "CellSlips.h"
#include "GridKeys.h"
#include "Keyboard.h"
#include "documents/transfers/transferforms.h"
#include "documents/transfers/ucIssueStore.h"

#include <QLineEdit>

using namespace transfertest;
using transfers::ucIssueStore;
using vqtest::Keyboard;
using vqtest::clerkTypes;

// Receive from Store over an issue of I1 2 at 5.00 (batch B1) and N1 3 at
// 2.00: no key that leaves a cell as it was revalues a quantity ("Qty is
// greater then balance", rate 0) or writes a blank figure; the receipt is
// saved at the issue's rates, with the figures a digit replaced.
TEST_F(TransferTest, ReceiptFromAnIssueKeepsItsLinesUnderKeysThatChangeNoCell)
{
    transfers::frmIssueStoreHost receive(true);
    ASSERT_NO_FATAL_FAILURE(receiveFromIssueByKeys(receive));
    ui::FlexGrid* g = receive.control()->grid();
    ASSERT_EQ(g->textMatrix(1, ucIssueStore::cRate), "5.00");
    ASSERT_EQ(g->textMatrix(2, ucIssueStore::cRate), "2.00");
    Keyboard::focusOn(g);
    const auto goTo = [g](int row) { return [g, row](int col) { vqtest::cellByKeys(g, row, col); }; };
    for (int row : {1, 2, 3}) {
        SCOPED_TRACE(row);
        vqtest::slipsChangeNothing(g, row,
                                   {{ucIssueStore::cCode, true}, {ucIssueStore::cBatch, true}, {ucIssueStore::cExpiry},
                                    {ucIssueStore::cQty}, {ucIssueStore::cRate}, {ucIssueStore::cTax}},
                                   goTo(row), script());
    }
    EXPECT_EQ(g->textMatrix(1, ucIssueStore::cAmt), "10");
    EXPECT_EQ(g->textMatrix(2, ucIssueStore::cAmt), "6");
    EXPECT_EQ(g->textMatrix(3, ucIssueStore::cTax), "");
    EXPECT_EQ(g->textMatrix(3, ucIssueStore::cRate), "");

    // A digit replaces a figure: line 1's rate, line 2's tax.
    vqtest::cellByKeys(g, 1, ucIssueStore::cRate);
    clerkTypes("6");
    Keyboard::enter();
    vqtest::cellByKeys(g, 2, ucIssueStore::cTax);
    clerkTypes("5");
    Keyboard::enter();
    EXPECT_EQ(g->textMatrix(1, ucIssueStore::cRate), "6.00");
    EXPECT_EQ(g->textMatrix(1, ucIssueStore::cAmt), "12");
    script().clearRecords();
    Keyboard::pressButton(&receive, "cmdSave");
    ASSERT_TRUE(receive.control()->saveFlag) << messages().join(" | ").toStdString();
    EXPECT_EQ(messages(), QStringList{"Entries saved"});
    const QString no = receive.control()->number();
    const auto figure = [&](const char* col, const char* item) {
        return number(QStringLiteral("select %1 from VQStore_SbillDoctr where billno = ? and tc = 'RS' and icode = ?")
                          .arg(QString::fromLatin1(col)),
                      {no, QString::fromLatin1(item)});
    };
    EXPECT_DOUBLE_EQ(figure("qty", "I1"), 2);
    EXPECT_DOUBLE_EQ(figure("rate", "I1"), 6);
    EXPECT_DOUBLE_EQ(figure("amt", "I1"), 12);
    EXPECT_DOUBLE_EQ(figure("qty", "N1"), 3);
    EXPECT_DOUBLE_EQ(figure("rate", "N1"), 2);
    EXPECT_DOUBLE_EQ(figure("amt", "N1"), 6);
    EXPECT_DOUBLE_EQ(figure("taxp", "N1"), 5);
    EXPECT_EQ(count("VQStore_SbillDoctr", "billno = ? and tc = 'RS'", {no}), 2);
}

// Issue to Store: the same keys on a typed line (N1 3, valued from the
// store's receipts) and on the new line, whose blank Rate and Tax stay
// blank; the issue is saved with the line's figures.
TEST_F(TransferTest, IssueLineAndNewLineKeepTheirCellsUnderKeysThatChangeNoCell)
{
    transfers::frmIssueStoreHost form(false);
    ui::FlexGrid* g = startNewTransfer(form, "S2");
    clerkTypes("N1");
    Keyboard::enter();
    vqtest::cellByKeys(g, 1, ucIssueStore::cQty);
    clerkTypes("3");
    Keyboard::enter();
    vqtest::cellByKeys(g, 1, ucIssueStore::cTax);
    clerkTypes("12");
    Keyboard::enter();
    ASSERT_EQ(g->textMatrix(1, ucIssueStore::cRate), "2.00");
    ASSERT_EQ(g->textMatrix(1, ucIssueStore::cTax), "12");
    if (g->rows() < 3)
        g->setRows(3);
    const auto goTo = [g](int row) { return [g, row](int col) { vqtest::cellByKeys(g, row, col); }; };
    for (int row : {1, 2}) {
        SCOPED_TRACE(row);
        vqtest::slipsChangeNothing(g, row,
                                   {{ucIssueStore::cCode, true}, {ucIssueStore::cBatch, true}, {ucIssueStore::cQty},
                                    {ucIssueStore::cRate}, {ucIssueStore::cTax}},
                                   goTo(row), script());
    }
    EXPECT_EQ(g->textMatrix(2, ucIssueStore::cRate), "");
    EXPECT_EQ(g->textMatrix(2, ucIssueStore::cTax), "");
    script().clearRecords();
    Keyboard::pressButton(&form, "cmdSave");
    ASSERT_TRUE(form.control()->saveFlag) << messages().join(" | ").toStdString();
    const QString no = form.control()->number();
    EXPECT_EQ(count("VQStore_SbillDoctr", "billno = ?", {no}), 1);
    EXPECT_DOUBLE_EQ(number("select qty from VQStore_SbillDoctr where billno = ?", {no}), 3);
    EXPECT_DOUBLE_EQ(number("select rate from VQStore_SbillDoctr where billno = ?", {no}), 2);
    EXPECT_DOUBLE_EQ(number("select taxp from VQStore_SbillDoctr where billno = ?", {no}), 12);
}

// An expiry typed on a receipt's line reaches its cell and the date box goes
// away, whether the cell held a date or was blank; a letter there opens the
// box on the cell's own date, and Enter keeps it.
TEST_F(TransferTest, ReceiptExpiryTypedByKeysReachesItsCell)
{
    transfers::frmIssueStoreHost receive(true);
    ui::FlexGrid* g = startNewTransfer(receive, "S2");
    clerkTypes("N1");
    Keyboard::enter();
    auto* box = receive.findChild<QWidget*>("zuDate2");
    ASSERT_NE(box, nullptr);
    for (const char* typed : {"31/12/2030", "q", "15/06/2031"}) {
        SCOPED_TRACE(typed);
        vqtest::cellByKeys(g, 1, ucIssueStore::cExpiry);
        const QString before = g->textMatrix(1, ucIssueStore::cExpiry);
        script().clearRecords();
        clerkTypes(QString::fromLatin1(typed));
        Keyboard::enter();
        EXPECT_EQ(messages(), QStringList{}) << messages().join("|").toStdString();
        EXPECT_FALSE(box->isVisible());
        EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(g->textMatrix(1, ucIssueStore::cExpiry),
                  *typed == 'q' ? before : QDate::fromString(QString::fromLatin1(typed), "dd/MM/yyyy").toString("dd/MMM/yyyy"));
        EXPECT_EQ(std::pair(g->row(), g->col()), std::pair(1, int(ucIssueStore::cQty)));
    }
}
