// A purchase order built from the store's pending indents and its items at
// or below their reorder level.
#include "indents_fixture.h"

#include "Keyboard.h"

#include "documents/indents/frmMarkPicker.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/pulls.h"
#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/FlexGrid.h"

#include <QDialog>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QPushButton>

using namespace indentstest;
using vqtest::Keyboard;

TEST_F(IndentsTest, OrderBuiltFromPendingIndentsAndLowBalanceItems)
{
    // A department indent on S1, and an indent of S2 on S1 (approved at once).
    indents::IndentDoc dept = storeIndent("D1");
    dept.tc = "ID";
    ASSERT_EQ(indents::saveIndent(dept, true).result, indents::SaveResult::Saved);
    // Switching the store makes S2 the one that asks and S1 the one asked. It is set back
    // afterwards, as the order below is made for S1.
    gStoreGroup = "S2";
    indents::IndentDoc ward = storeIndent("S1");
    // The usual lines are replaced by a single one, 7 of N1, so this indent adds exactly one
    // pending line.
    ward.lines = {{"N1", {}, 7, 3}};
    ASSERT_EQ(indents::saveIndent(ward, true).result, indents::SaveResult::Saved);
    gStoreGroup = "S1";
    // Part of the department's I1 was issued already.
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, gcode, acode, qty, IndentCode) values "
                   "('DI1', 'DI', 'I', 'I1', 'S1', 'D1', 1, ?)",
                   {dept.billNo});
    auto pending = indents::pendingIndentsForOrder("S1");
    // Three lines of the department's indent and one of S2's, which comes last. The issue above
    // names the indent in IndentCode, so I1 is down from 4 to 3.
    ASSERT_EQ(pending.size(), 4);
    EXPECT_EQ(pending[0].indent, dept.billNo);
    EXPECT_EQ(pending[0].icode, "I1");
    EXPECT_DOUBLE_EQ(pending[0].pending, 3);
    EXPECT_EQ(pending[3].indent, ward.billNo);
    EXPECT_EQ(pending[3].party, "S2");

    // Stock: T1 at 2 with reorder level 5 is low; N1 at 50 is not; I1 has no level.
    auto stockLine = [&](const char* item, double qty) {
        vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, gcode, qty, storedate) values "
                       "('G0', 'PU', 'R', ?, 'S1', ?, ?)",
                       {QString::fromLatin1(item), qty, conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(10, 0)))});
    };
    // The receipts are dated 1 April, ahead of the 1 May for which the low items are asked.
    stockLine("T1", 2);
    stockLine("N1", 50);
    stockLine("I1", 1);
    conn().execute("insert into StoreReorder (icode, gcode, Qty) values ('T1', 'S1', 5)");
    conn().execute("insert into StoreReorder (icode, gcode, Qty) values ('N1', 'S1', 10)");
    // This level belongs to S2. I1 must not count as low in S1 on the strength of another store's
    // level.
    conn().execute("insert into StoreReorder (icode, gcode, Qty) values ('I1', 'S2', 10)");
    const auto low = indents::lowBalanceItems("S1", QDate(2024, 5, 1));
    ASSERT_EQ(low.size(), 1);
    EXPECT_EQ(low[0].icode, "T1");

    indents::frmPurchaseOrder form;
    Keyboard::activate(&form);
    Keyboard::pressButton(&form, "CMDADD");
    indents::ucPurchaseOrder* uc = form.control();
    Keyboard::fill(uc->findChild<QLineEdit*>("txtcno"), "SUPP");
    // The two indent lines take grid rows 1 and 2 and the low item row 3, which is why the
    // quantity of 10 is entered in row 3. The indents bring their own quantities.
    uc->addPendingIndents({pending[0], pending[3]});
    uc->addItems({low[0].icode});
    ui::FlexGrid* fg = uc->grid();
    fg->setTextMatrix(3, indents::ucPurchaseOrder::ColQty, "10");
    Keyboard::fill(uc->findChild<QLineEdit*>("zutxtPacForw"), "20");
    Keyboard::fill(uc->findChild<QLineEdit*>("tsaletaxcatg"), "VAT5");
    Keyboard::pressButton(&form, "cmdSave");
    // If the save is refused the control is still editing; the recorded messages then tell why.
    ASSERT_FALSE(uc->editing()) << script().messages().join("|").toStdString();
    EXPECT_EQ(uc->status(), "Approved");
    // The order takes the 3 still pending, not the 4 first indented, and keeps the indent's number
    // on the line. That number is what ties the line to its indent.
    EXPECT_EQ(count("Ordertr", "icode = 'I1' and qty = 3 and IndentCode = ?", {dept.billNo}), 1);
    EXPECT_EQ(count("Ordertr", "icode = 'N1' and qty = 7 and IndentCode = ?", {ward.billNo}), 1);
    EXPECT_EQ(count("Ordertr", "icode = 'T1' and qty = 10"), 1);
    // Rates 12.5 rounded to whole units: (3 + 7 + 10) x 13 = 260; tax 5% = 13; packing 20.
    EXPECT_DOUBLE_EQ(number("select ramt from OrderM"), 293);

    // What is ordered is no longer pending.
    pending = indents::pendingIndentsForOrder("S1");
    for (const auto& p : pending)
        EXPECT_FALSE(p.icode == "I1" && p.indent == dept.billNo);
    // Four lines were pending and two of them are now on the order, so two remain.
    EXPECT_EQ(pending.size(), 2);
}

TEST_F(IndentsTest, PickersReturnWhatWasMarkedAndNothingWhenClosed)
{
    indents::IndentDoc dept = storeIndent("D1");
    dept.tc = "ID";
    ASSERT_EQ(indents::saveIndent(dept, true).result, indents::SaveResult::Saved);
    indents::frmPurchaseOrder form;
    form.show();
    form.findChild<QPushButton*>("CMDADD")->click();
    indents::ucPurchaseOrder* uc = form.control();
    ui::FlexGrid* fg = uc->grid();

    // Closed without OK: the grid stays as it was.
    script().onModal("frmPendingIndent", [](QDialog* d) {
        auto* p = static_cast<indents::frmMarkPicker*>(d);
        p->grid()->setRow(1);
        p->CheckKey();
        d->close();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(fg->view(), Qt::Key_F7);
    // Without this check the unchanged grid would prove nothing, as it would look the same if the
    // picker had never opened.
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_TRUE(fg->textMatrix(1, 0).trimmed().isEmpty());

    // Rows 1 and 3 marked, row 3 unmarked again, F5 confirms: only I1.
    script().onModal("frmPendingIndent", [](QDialog* d) {
        auto* p = static_cast<indents::frmMarkPicker*>(d);
        // CheckKey() toggles the mark of the current row, so the second call on row 3 takes it off
        // again.
        for (int r : {1, 3, 3}) {
            p->grid()->setRow(r);
            p->CheckKey();
        }
        QTest::keyClick(p, Qt::Key_F5);
        // The handler passes on the result that F5 gave the dialog, so acceptance comes from the
        // picker and not from the test.
        return d->result();
    });
    QTest::keyClick(fg->view(), Qt::Key_F7);
    EXPECT_EQ(fg->textMatrix(1, 0), "I1");
    // Nothing has been issued against this indent, so the full 4 is taken over.
    EXPECT_EQ(fg->textMatrix(1, indents::ucPurchaseOrder::ColQty), "4");
    EXPECT_EQ(fg->textMatrix(1, indents::ucPurchaseOrder::ColIndent), dept.billNo);
    // An empty second row shows that the unmarked row 3 was not brought along.
    EXPECT_TRUE(fg->textMatrix(2, 0).trimmed().isEmpty());
}
