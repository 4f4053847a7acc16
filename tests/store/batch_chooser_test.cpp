// The batch chooser: batches with stock in the login store, the rate fill,
// the choice by Enter, double click and OK, Cancel and Esc, the generic
// grid, and the outside accounting system's stock.
#include "Keyboard.h"
#include "../posting/posting_fixture.h"

#include "platform/ui/FlexGrid.h"
#include "store/batches/batchchooser.h"
#include "store/batches/frmBatchDet.h"

#include "common/dataaccess.h"
#include "common/utility.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace postingtest;

namespace {

// Drives the batch chooser form frmBatchDet against small sets of stock lines and checks what its
// grids offer and what it hands back. A test writes its lines, sets the form's inputs such as
// Icode, billno, tc and alterneM, and only then calls formLoad, which fills the grids from them.
// Grid fg1 holds the item's own batches and fg2 the substitutes. The choice ends up in the
// optional batch, which stays empty while nothing has been chosen. One test goes through
// vqCOMMON::chooseBatch instead, where the form runs as a modal dialog.
class BatchChooserTest : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        // I1 and I3 share a salt, which makes them substitutes for each other. Their own mrp is 0,
        // so a rate seen in a grid comes from a stock line.
        conn().execute("update MediMast set IsBatch = 1, saltcode = 'PCM', mrp = 0 where code in ('I1', 'I3')");
        // I2 is the item without batches; its mrp of 12 shows up where its stock line has no rate.
        conn().execute("update MediMast set IsBatch = 0, mrp = 12 where code = 'I2'");
    }
    // One StoreBillTr line.
    void stockLine(const QString& bill, const QString& tc, const QString& ri, const QString& item, const QString& batch,
                   double qty, const QVariant& expiry, double mrp, const QString& store = "S1", const QString& cancel = "N")
    {
        // ri 'R' adds qty to the balance and 'I' takes it off. The 10 for qtyperpack is written
        // into the statement, so eleven columns take ten bound values.
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, ri, icode, codefld1, qty, expdt, mrp, qtyperpack, gcode, "
                       "cancel) values (?, ?, ?, ?, ?, ?, ?, ?, 10, ?, ?)",
                       {bill, tc, ri, item, batch, qty, expiry, mrp, store, cancel});
    }
    static QStringList rows(ui::FlexGrid* g, int cols)
    {
        // The visible rows below the heading. Rows of height 0 are hidden and skipped, so a
        // position in this list need not be the grid's row number.
        QStringList out;
        for (int r = 1; r < g->rows(); ++r) {
            if (g->rowHeight(r) == 0)
                continue;
            QStringList cells;
            for (int c = 0; c < cols; ++c)
                cells << g->textMatrix(r, c);
            out << cells.join('|');
        }
        return out;
    }
    static QDateTime at(int y, int m, int d) { return QDateTime(QDate(y, m, d), QTime(0, 0)); }
};

} // namespace

TEST_F(BatchChooserTest, OffersBatchesWithStockInTheLoginStore)
{
    stockLine("G1", "PU", "R", "I1", "B2", 10, at(2031, 12, 31), 50);
    stockLine("G1", "PU", "R", "I1", "B1", 5, at(2031, 6, 30), 40);
    stockLine("S9", "SA", "I", "I1", "B1", 5, QVariant(), 0);                    // B1 sold out
    stockLine("G2", "PU", "R", "I1", "B3", 8, at(2031, 1, 31), 30, "S2");         // another store
    stockLine("G3", "PU", "R", "I1", "B4", 3, at(2031, 1, 31), 30, "S1", "Y");    // cancelled receipt
    stockLine("O1", "OI", "R", "I1", "B5", 7, QVariant(), 0);                     // opening stock without rate
    stockLine("G4", "PU", "R", "I1", "B5", 1, at(2032, 1, 31), 60, "S2");         // ... the rate of another store
    stockLine("G5", "PU", "R", "I1", "B6", 2, at(2031, 2, 28), 45);
    stockLine("G6", "PU", "R", "I1", "B6", 0, at(2039, 1, 1), 99, "S1", "Y");     // a cancelled receipt's wrong rate
    frmBatchDet f;
    // Lower case on purpose: the form must find the item and show its code as I1.
    f.Icode = "i1";
    f.formLoad();
    auto* fg1 = f.findChild<ui::FlexGrid*>("fg1");
    EXPECT_EQ(f.findChild<QLabel*>("lblICode")->text(), "I1");
    EXPECT_EQ(f.findChild<QLabel*>("lblName")->text(), "ITEM I1");
    // B1 is 5 - 5 = 0, B3 lies in S2 only, and B4 was cancelled. B5 has 7 and not 8: the line in
    // S2 lends its expiry and its rate of 60 but not its quantity. B6 keeps 45, as the cancelled
    // line's 99 does not count.
    EXPECT_EQ(rows(fg1, 5), (QStringList{"B2|31/Dec/2031|10|50.00|10", "B5|31/Jan/2032|7|60.00|10",
                                         "B6|28/Feb/2031|2|45.00|10"}));
    EXPECT_EQ(fg1->textMatrix(0, 0), "Batch No");
    EXPECT_EQ(fg1->textMatrix(0, 4), "Qty/Pack");

    // Zero and negative balances on request; the issuing document's own lines do not count.
    f.findChild<QCheckBox*>("chkZeroBal")->click();
    // B4 appears with 0 and no expiry, so a cancelled receipt gives neither quantity nor date. B3
    // stays out even now, since S1 has no line for it.
    EXPECT_EQ(rows(fg1, 3), (QStringList{"B1|30/Jun/2031|0", "B2|31/Dec/2031|10", "B4||0",
                                         "B5|31/Jan/2032|7", "B6|28/Feb/2031|2"}));
    frmBatchDet g;
    g.Icode = "I1";
    // With its own document left out, the issue of 5 no longer counts and B1 is back at 5.
    g.billno = "S9";
    g.tc = "SA";
    g.formLoad();
    EXPECT_TRUE(rows(g.findChild<ui::FlexGrid*>("fg1"), 3).contains("B1|30/Jun/2031|5"));

    // Enter takes the current batch row.
    fg1->setRow(2);
    fg1->setFocus();
    QTest::keyClick(fg1, Qt::Key_Return);
    // The checks below dereference batch, so the test must stop if the key chose nothing.
    ASSERT_TRUE(f.batch.has_value());
    EXPECT_EQ(f.batch->BatchNo, "B2");
    EXPECT_EQ(f.batch->Expiry, at(2031, 12, 31));
    // QTY is the balance of the row, not a quantity asked for.
    EXPECT_EQ(f.batch->QTY, 10);
    EXPECT_EQ(f.batch->MRP, 50);
    EXPECT_EQ(f.batch->QtyPerPack, 10);
    EXPECT_EQ(f.batch->ITEMCODE, "I1");
    EXPECT_TRUE(f.batch->isItemBatchWise);
}

// Through chooseBatch: Esc and Cancel give the Cancel record, OK the row.
TEST_F(BatchChooserTest, EscAndCancelReturnNothingChosen)
{
    stockLine("G1", "PU", "R", "I1", "B2", 10, at(2031, 12, 31), 50);
    for (const char* how : {"esc", "cancel", "ok"}) {
        SCOPED_TRACE(how);
        // The handler has to be in place before chooseBatch, which opens the dialog; it plays the
        // user and returns the dialog's result.
        script().onModal([how](QDialog* d) {
            if (QString(how) == "esc")
                QTest::keyClick(d, Qt::Key_Escape);
            else
                d->findChild<QPushButton*>(QString(how) == "ok" ? "cmdOK" : "cmdCancel")->click();
            return d->result();
        });
        const BatchDetail b = vqCOMMON::chooseBatch("I1", "SA", "", "", false);
        if (QString(how) == "ok") {
            EXPECT_EQ(b.BatchNo, "B2");
        } else {
            // An empty batch number tells the caller that nothing was chosen. A chosen item
            // without batches gives a single blank instead.
            EXPECT_EQ(b.BatchNo, "");
            EXPECT_EQ(b.Expiry, at(1900, 1, 1));
            EXPECT_EQ(b.QTY, 0);
        }
    }
}

// An item that is not batch-wise: one row with a blank batch and no expiry.
TEST_F(BatchChooserTest, ItemNotBatchWise)
{
    stockLine("G1", "PU", "R", "I2", "X", 4, at(2031, 1, 1), 0);
    frmBatchDet f;
    f.Icode = "I2";
    f.formLoad();
    auto* fg1 = f.findChild<ui::FlexGrid*>("fg1");
    // The line's batch X and its expiry are not shown, and its rate of 0 gives way to the item's
    // mrp of 12.
    EXPECT_EQ(rows(fg1, 4), QStringList{" ||4|12.00"});
    fg1->setRow(1);
    f.findChild<QPushButton*>("cmdOK")->click();
    ASSERT_TRUE(f.batch.has_value());
    EXPECT_EQ(f.batch->BatchNo, " ");
    EXPECT_EQ(f.batch->Expiry, common::zeroDate());
    EXPECT_FALSE(f.batch->isItemBatchWise);
    // A batch-wise item without stock: nothing to choose.
    frmBatchDet g;
    g.Icode = "I1";
    g.formLoad();
    EXPECT_TRUE(rows(g.findChild<ui::FlexGrid*>("fg1"), 1).isEmpty());
    g.findChild<QPushButton*>("cmdOK")->click();
    // OK with no row to take must leave batch empty, not filled with blank fields.
    EXPECT_FALSE(g.batch.has_value());
}

// Substitutes of the same salt; a click in the generic grid makes OK take its row.
TEST_F(BatchChooserTest, GenericGridOffersSubstitutes)
{
    stockLine("G1", "PU", "R", "I1", "B2", 10, at(2031, 12, 31), 50);
    stockLine("G2", "PU", "R", "I3", "C1", 6, at(2031, 3, 31), 0);
    // A later expiry and a rate for C1, but in another store.
    stockLine("G3", "PU", "R", "I3", "C1", 1, at(2031, 5, 31), 33, "S2");
    stockLine("G4", "PU", "R", "I3", "C2", 6, at(2031, 3, 31), 20, "S2");   // stock only elsewhere
    frmBatchDet f;
    f.Icode = "I1";
    // Asks for the substitutes, which go to the second grid.
    f.alterneM = true;
    f.formLoad();
    auto* fg2 = f.findChild<ui::FlexGrid*>("fg2");
    EXPECT_EQ(fg2->textMatrix(0, 1), "Item Name");
    // C1 shows 6, the stock of S1 alone, with the expiry and rate of the S2 line. C2 has no stock
    // in S1 and is left out, and I1 itself is not listed as its own substitute.
    EXPECT_EQ(rows(fg2, 7), QStringList{"I3|Item I3|C1|31/May/2031|6|33.00|10"});
    vqtest::Keyboard::activate(&f);
    // The click decides which grid OK reads; the I3 below can only come from this one.
    vqtest::Keyboard::clickCell(fg2, 1, 1);
    vqtest::Keyboard::pressButton(f.findChild<QPushButton*>("cmdOK"));
    ASSERT_TRUE(f.batch.has_value());
    EXPECT_EQ(f.batch->ITEMCODE, "I3");
    EXPECT_EQ(f.batch->itemname, "Item I3");
    EXPECT_EQ(f.batch->BatchNo, "C1");
    EXPECT_FALSE(f.batch->isItemBatchWise);
}

// Batches expiring within three calendar months (or expired) are painted.
TEST_F(BatchChooserTest, NearExpiryPainted)
{
    // The server's date, not this machine's, is the base for the three expiry dates.
    const QDate today = common::getServerDate().date();
    const QDate first(today.year(), today.month(), 1);
    // A expires on the 28th of the third month from now, a day every month has. On 15 January that
    // is 28 April.
    stockLine("G1", "PU", "R", "I1", "A", 1, QDateTime(first.addMonths(3).addDays(27), QTime(0, 0)), 5);
    // B expires on the first day of the fourth month, 1 May in that example. Only days lie between
    // A and B, so the limit is the calendar month and not a number of days.
    stockLine("G1", "PU", "R", "I1", "B", 1, QDateTime(first.addMonths(4), QTime(0, 0)), 5);
    stockLine("G1", "PU", "R", "I1", "C", 1, QDateTime(today.addDays(-40), QTime(0, 0)), 5);
    frmBatchDet f;
    f.Icode = "I1";
    f.formLoad();
    auto* fg1 = f.findChild<ui::FlexGrid*>("fg1");
    // Rows follow the batch numbers A, B, C, and column 1 is the expiry.
    EXPECT_EQ(fg1->cellBackColorAt(1, 1), QColor(0, 0, 255));
    EXPECT_NE(fg1->cellBackColorAt(2, 1), QColor(0, 0, 255));
    EXPECT_EQ(fg1->cellBackColorAt(3, 1), QColor(0, 0, 255));
}

// The outside accounting system's stock when the store is linked to it.
TEST_F(BatchChooserTest, LinkedSystemStock)
{
    conn().execute("create table ERP_Store_itemmaster (Code varchar(20), IsrequiredBatchno int)");
    conn().execute("create table ERP_Store_Bill (code varchar(20), idate timestamp, billno varchar(20))");
    conn().execute("create table ERP_Store_Billtr (icode varchar(20), batchno varchar(20), expdate timestamp, qty float, "
                   "RI float, MRP float, tc varchar(2), storecode varchar(20), companycode varchar(20), "
                   "billcode varchar(20), qtyperpacking float)");
    conn().execute("create table talvo_ledgerforvq (DefaultCompany varchar(20))");
    conn().execute("create table ERP_Item_Balance_Batch (icode varchar(20), storecode varchar(20), "
                   "companycode varchar(20), batchno varchar(20), expdate timestamp, Balance float, MRP float)");
    conn().execute("insert into ERP_Store_itemmaster values ('I1', 1)");
    // D1 is a past document and D2 one dated 30 days ahead; the stock lines point to them by
    // billcode.
    conn().execute("insert into ERP_Store_Bill values ('D1', ?, 'X1')", {at(2025, 1, 1)});
    conn().execute("insert into ERP_Store_Bill values ('D2', ?, 'X2')", {QDateTime::currentDateTime().addDays(30)});
    // The rate stands in for a missing MRP, and the tax percentage appears in the sixth column and
    // in the chosen batch.
    conn().execute("update MediMast set rate = 7, taxp = 5 where code = 'I1'");
    // RI is a sign here, 1 for a receipt and -1 for an issue, unlike the letters in StoreBillTr.
    const char* lines[] = {
        "('I1','T1','2031-01-31',10,1,30,'GR','S1','Default','D1',1)",
        "('I1','T1',null,4,-1,0,'IS','S1','Default','D1',1)",
        "('I1','T2','2031-01-31',5,1,30,'GR','S1','Default','D2',1)",     // dated ahead
        "('I1','T3','2031-01-31',5,1,30,'GR','S1','Other','D1',1)",       // another company
        "('I1','T4','2031-01-31',2,1,0,'GR','S1','Default','D1',1)",      // no MRP: the item rate
    };
    for (const char* l : lines)
        conn().execute(QString("insert into ERP_Store_Billtr values ") + l);
    // This setting switches the form to the outside tables, so it has to be set before formLoad.
    setSetting("syopdECStr", "Y");
    frmBatchDet f;
    f.Icode = "I1";
    f.formLoad();
    auto* fg1 = f.findChild<ui::FlexGrid*>("fg1");
    // T1 is 10 * 1 + 4 * -1 = 6, the issue without a date or MRP joining the receipt's row. T4 has
    // no MRP and takes the item's rate of 7. T2 is dated ahead and T3 belongs to another company.
    EXPECT_EQ(rows(fg1, 6), (QStringList{"T1|31/Jan/2031|6|30.00|10|5", "T4|31/Jan/2031|2|7.00|2|5"}));
    fg1->setRow(1);
    f.findChild<QPushButton*>("cmdOK")->click();
    ASSERT_TRUE(f.batch.has_value());
    EXPECT_EQ(f.batch->TaxP, 5);

    // With this second setting the balances come from ERP_Item_Balance_Batch instead of being
    // summed from the document lines.
    setSetting("syopmltrg", "Y");
    conn().execute("insert into ERP_Item_Balance_Batch values ('I1','S1','Default','R1','2031-01-31',0,25)");
    frmBatchDet g;
    g.Icode = "I1";
    g.formLoad();
    // T1 and T4 are gone, and R1 is listed although its balance is 0.
    EXPECT_EQ(rows(g.findChild<ui::FlexGrid*>("fg1"), 5), QStringList{"R1|31/Jan/2031|0|25.00|0"});
}

// The item code and the document number are data.
TEST_F(BatchChooserTest, QuotesAreData)
{
    conn().execute("insert into MediMast (code, name, IsBatch, saltcode, mrp) values (?, 'Quote', 1, 'PCM', 0)",
                   {"Q'1"});
    // Quotes in the bill, the item and the batch, so each of them passes through the form's
    // queries.
    stockLine("G'1", "PU", "R", "Q'1", "B'1", 3, at(2031, 1, 31), 9);
    stockLine("G'1", "PU", "R", "Q'1", "B'2", 2, QVariant(), 0);
    frmBatchDet f;
    f.Icode = "Q'1";
    // Taken as a value, this matches no document, so no line is left out and the balances stay at
    // 3 and 2.
    f.billno = "x'; drop table StoreBillTr--";
    f.tc = "SA";
    f.alterneM = true;
    f.formLoad();
    EXPECT_EQ(rows(f.findChild<ui::FlexGrid*>("fg1"), 4), (QStringList{"B'1|31/Jan/2031|3|9.00", "B'2||2|0.00"}));
    // Both lines are still there, so the text in billno was not run as a statement.
    EXPECT_EQ(count("StoreBillTr"), 2);
}
