// The goods receipt saves what it shows: a line without a batch keeps no
// expiry, and the excise, cess and sales-tax amounts are worked out, never
// typed over, so the net on the screen is the net saved.
#include "grn_fixture.h"

using namespace grntest;
using vqtest::Keyboard;

// N1 is kept without batches: its batch refused, the batch cleared takes
// the expiry beside it away too, and the receipt is saved without one (it
// stood in the expired-item report with its whole stock).
TEST_F(GrnTest, ALineWithoutABatchKeepsNoExpiry)
{
    openNew();
    fillHeader();
    const int r = blockRow(0);
    enterLine(r, {"N1", "B1", "2029-06-30", "2", "13"});
    EXPECT_EQ(grid()->textMatrix(r + 1, ucGRN::colExpiry), "30/Jun/2029");
    script().clearRecords();
    pressOK();
    EXPECT_EQ(messages().last(), "Item 'N1' is not kept by batch: leave its Batch No blank")
        << messages().join("|").toStdString();
    EXPECT_EQ(count("VQStore_SbillDoctr"), 0);

    // The batch blanked by keys: the expiry goes with it and Enter moves on
    // past it; a key on the expiry of that line opens nothing.
    Keyboard::activate(form.get());
    grid()->setRowCol(r, ucGRN::colBatch);
    grid()->setFocus();
    Keyboard::enter();
    ASSERT_NE(grid()->activeEditor(), nullptr);
    Keyboard::press(Qt::Key_Home);
    Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
    Keyboard::press(Qt::Key_Delete);
    Keyboard::enter();
    EXPECT_EQ(grid()->textMatrix(r, ucGRN::colBatch), "");
    EXPECT_EQ(grid()->textMatrix(r + 1, ucGRN::colExpiry), "");
    EXPECT_EQ(std::pair(grid()->row(), grid()->col()), std::pair(r, int(ucGRN::colPackets)));
    grid()->setRowCol(r + 1, ucGRN::colExpiry);
    Keyboard::type("3");
    EXPECT_EQ(grid()->activeEditor(), nullptr);
    EXPECT_EQ(grid()->textMatrix(r + 1, ucGRN::colExpiry), "");

    script().clearRecords();
    pressOK();
    EXPECT_TRUE(messages().contains("Saved successfully")) << messages().join("|").toStdString();
    ASSERT_EQ(count("StoreBillTr", "icode = 'N1' and (codefld1 is null or codefld1 = '')"), 1);
    EXPECT_EQ(count("StoreBillTr", "icode = 'N1'"), 1);
    const QDate expiry = conn().scalar(QStringLiteral("select expdt from StoreBillTr where icode = 'N1'")).toDateTime().date();
    EXPECT_TRUE(!expiry.isValid() || expiry <= QDate(1900, 1, 1)) << expiry.toString().toStdString();
}

TEST_F(GrnTest, TheWorkedOutAmountsTakeNoTypedFigure)
{
    openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "2", "10"});
    Keyboard::activate(form.get());
    Keyboard::press(Qt::Key_F12);   // the page of the taxes and charges
    const QString net = ctl()->tnet->text();
    for (QLineEdit* box : {ctl()->texdutyamt, ctl()->teducessamt, ctl()->tstaxamt}) {
        SCOPED_TRACE(box->objectName().toStdString());
        const QString before = box->text();
        for (const char* typed : {"10", "1e+02", "-5"}) {
            Keyboard::focusOn(box);
            Keyboard::type(QString::fromLatin1(typed));
            Keyboard::tab();
            EXPECT_EQ(box->text(), before) << typed;
            EXPECT_EQ(ctl()->tnet->text(), net) << typed;
        }
    }
    script().clearRecords();
    pressOK();
    EXPECT_TRUE(messages().contains("Saved successfully")) << messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(number("select ramt from StoreBill where tc = 'PU'"), common::toDouble(net));
}
