// Purchase orders: totals with taxes and charges, the save and its approval,
// reading back, browsing, refusals, the entry form and the approval forms.
#include "indents_fixture.h"

#include "Keyboard.h"

#include "approval/ucApprovalAuthorization.h"
#include "documents/indents/frmDocumentApproval.h"
#include "documents/indents/frmIndent.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/register_indents.h"
#include "reports/DocPrintOpeners.h"
#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/FlexGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>

using namespace indentstest;
using vqtest::Keyboard;
using indents::SaveResult;

// Checks purchase orders both through direct calls on OrderDoc, saveOrder, loadOrder and
// findOrder, and through the order and approval forms, then works the indent approval window in
// the same way. A saved order goes to DocOrder and DocOrdertr, and its approval posts it to OrderM
// and Ordertr. A test that needs a document to wait for approval must add a step with addStep
// before saving it; with no step the order is approved in the save. Messages gather in script(),
// so several tests clear them just before the action they check.
TEST_F(IndentsTest, OrderTotalsCountDiscountExciseCessChargesAndLineTaxes)
{
    indents::OrderDoc d = order();
    d.lines[0].rate = 13;
    d.recompute();   // each line at its rate as it stands
    // Lines: 10 x 13 = 130 less 10% = 117; 4 x 25 = 100; 2 x 300 = 600.
    EXPECT_DOUBLE_EQ(d.lines[0].net, 117);
    // The net amounts of the lines, 117 + 100 + 600, before excise, charges and line taxes.
    EXPECT_DOUBLE_EQ(d.amt, 817);
    EXPECT_DOUBLE_EQ(d.exduty, 81.7);           // 10% of the lines
    // 2% of 81.70 is 1.634, kept to two places as 1.63.
    EXPECT_DOUBLE_EQ(d.cess, 1.63);             // 2% of the excise
    EXPECT_DOUBLE_EQ(d.staxamt, 5.85 + 12);     // each line at its own tax
    // Lines, excise, cess, the three charges of 20, 15 and 5, then the line taxes (5.85 + 12 =
    // 17.85): 958.18 in all.
    EXPECT_DOUBLE_EQ(d.ramt, 817 + 81.7 + 1.63 + 20 + 15 + 5 + 17.85);
    // The excise rate of 10 is now an amount for each unit instead of a percentage. The totals are
    // stored figures, so they follow the change only after recompute runs again.
    d.exdutyOn = "Qty";
    d.recompute();
    EXPECT_DOUBLE_EQ(d.exduty, 160);            // 10 per unit over 16 units
}

// Follows one order from its save through reading back and approval to a refused edit. The same
// OrderDoc is used throughout, because saveOrder writes the new number into it and the later
// queries look the order up by that number.
TEST_F(IndentsTest, OrderWithPathWaitsIsApprovedByTheFormAndLeavesItsList)
{
    // The step has to exist before the save, or the order would be posted at once and nothing
    // would be left for the approval form to list.
    addStep("PE", "CHECK", "STORE");
    addMember("STORE", "clerk");
    indents::OrderDoc d = order();
    const indents::SaveOutcome out = indents::saveOrder(d, true, 2);
    ASSERT_EQ(out.result, SaveResult::Saved) << script().messages().join("|").toStdString();
    EXPECT_FALSE(out.approved);
    EXPECT_EQ(d.billNo, "POR0000001");
    EXPECT_EQ(count("DocOrder", "poStatus = 0 and gcode = 'S1' and acode = 'SUPP'"), 1);
    EXPECT_EQ(count("DocOrdertr", "billno = ?", {d.billNo}), 3);
    EXPECT_EQ(count("OrderM"), 0);

    // The order is read afresh from the tables, so these checks cover what was stored and not what
    // d still holds. The two assertions stop the test before an empty result or a short list of
    // lines is read.
    const auto back = indents::loadOrder(d.billNo);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->lines.size(), 3);
    EXPECT_EQ(back->lines[0].icode, "I1");
    EXPECT_EQ(back->lines[0].indentCode, "IND0000001");
    EXPECT_EQ(back->lines[2].icode, "T1");
    EXPECT_DOUBLE_EQ(back->lines[0].discp, 10);
    EXPECT_DOUBLE_EQ(back->ramt, d.ramt);
    EXPECT_EQ(back->terms, "30 days");

    indents::frmDocumentApproval form(indents::frmDocumentApproval::Kind::Order);
    form.show();
    ASSERT_EQ(form.list()->textMatrix(1, 0), d.billNo);
    // Row 0 holds the heading, so row 1 is the first order. Choosing it loads both the order
    // control and the approval control, which must happen before a step can be marked.
    form.choose(1);
    EXPECT_EQ(form.orderControl()->findChild<QLabel*>("lblstatus")->text(), "Unapproved");
    EXPECT_EQ(form.orderControl()->grid()->textMatrix(3, indents::ucPurchaseOrder::ColCode), "T1");
    approval::ucApprovalAuthorization* ctl = form.approvalControl();
    // markCurrentRow works on the grid's current row, so the cursor is put on the step first; the
    // button then approves what has been marked.
    ctl->grid()->setRowCol(1, ctl->colApproved);
    ctl->markCurrentRow();
    ctl->approvedButton()->click();
    EXPECT_EQ(count("OrderM", "billno = ? and tc = 'PE'", {d.billNo}), 1);
    EXPECT_EQ(count("Ordertr", "billno = ?", {d.billNo}), 3);
    EXPECT_DOUBLE_EQ(number("select discp from Ordertr where billno = ? and icode = 'I1'", {d.billNo}), 10);
    // Approval keeps the DocOrder row and moves its poStatus from 0 to 1, beside the posted copy
    // in OrderM.
    EXPECT_EQ(count("DocOrder", "poStatus = 1"), 1);
    EXPECT_EQ(form.list()->textMatrix(1, 0), d.billNo);   // the list stays as it was read

    // An approved order is not edited.
    script().clearRecords();
    // Passing false saves d as an edit of the order it already names, not as a new one.
    EXPECT_EQ(indents::saveOrder(d, false, 2).result, SaveResult::Refused);
    EXPECT_TRUE(script().messages().contains("Data cannot be saved after approval"));
}

// Shows that an edit replaces the stored lines instead of adding to them, and that the next number
// is one above the highest found for the store in DocOrder and OrderM together. The approval step
// keeps the first order pending, since an approved one could not be edited.
TEST_F(IndentsTest, OrderEditReplacesItsLinesAndNumbersFollowBothTables)
{
    indents::OrderDoc d = order();
    addStep("PE", "CHECK", "STORE");
    ASSERT_EQ(indents::saveOrder(d, true, 2).result, SaveResult::Saved);
    d.lines.removeFirst();
    ASSERT_EQ(indents::saveOrder(d, false, 2).result, SaveResult::Saved);
    EXPECT_EQ(count("DocOrdertr", "billno = ?", {d.billNo}), 2);
    EXPECT_EQ(count("DocOrder"), 1);
    // A higher posted number of the store counts; other stores and prefixes do not.
    conn().execute("insert into OrderM (billno, tc, gcode) values ('POR0000041', 'PE', 'S1')");
    // This row shares the store and the POR prefix but has the code SO, so its 90 is passed over.
    // With 1 in DocOrder and 41 in OrderM under PE, the next number is 42.
    conn().execute("insert into OrderM (billno, tc, gcode) values ('POR0000090', 'SO', 'S1')");
    conn().execute("insert into OrderM (billno, tc, gcode) values ('WPO0000050', 'PE', 'S2')");
    indents::OrderDoc next = order();
    ASSERT_EQ(indents::saveOrder(next, true, 2).result, SaveResult::Saved);
    EXPECT_EQ(next.billNo, "POR0000042");

    // Browsing the store's orders.
    EXPECT_EQ(indents::findOrder({}, 4)->billNo, "POR0000001");
    // The second argument picks the direction: 4 above gives the first order, 1 the last, and 2
    // the one after the given number. POR0000041 is in OrderM only, so the step from POR0000001
    // goes straight to POR0000042.
    EXPECT_EQ(indents::findOrder({}, 1)->billNo, "POR0000042");
    EXPECT_EQ(indents::findOrder("POR0000001", 2)->billNo, "POR0000042");
    script().clearRecords();
    // Past the last order the result is empty and the user is told so.
    EXPECT_FALSE(indents::findOrder("POR0000042", 2));
    EXPECT_TRUE(script().messages().contains("This is Last record"));
}

// Each case spoils one thing in an otherwise valid order and expects the save to be refused with
// its own message and no row written. The end of the test covers the other outcome, a save that
// passes the checks and then fails in the database.
TEST_F(IndentsTest, RefusedOrdersWriteNothing)
{
    // The message is compared whole with each one shown, not searched for as part of a longer
    // text, so a change of wording in the save must be made here too.
    struct Case {
        const char* what;
        std::function<void(indents::OrderDoc&)> change;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"no supplier", [](indents::OrderDoc& d) { d.acode.clear(); }, "Cannot leave the client field blank"},
        {"unknown supplier", [](indents::OrderDoc& d) { d.acode = "NO'NE"; }, "Supplier NO'NE does not exist"},
        {"no items", [](indents::OrderDoc& d) { d.lines.clear(); }, "A purchase order needs at least one item"},
        {"unknown item", [](indents::OrderDoc& d) { d.lines[1].icode = "ZZ"; }, "Item ZZ does not exist"},
        {"zero quantity", [](indents::OrderDoc& d) { d.lines[0].qty = 0; }, "Quantity of item I1 must be more than zero"},
        {"discount over 100", [](indents::OrderDoc& d) { d.lines[0].discp = 120; },
         "Rate, discount or tax of item I1 is not valid"},
        // The number rule of every save.
        {"quantity too large", [](indents::OrderDoc& d) { d.lines[0].qty = 1e12; }, "Quantity of item 'I1' is too large"},
        {"rate not a number", [](indents::OrderDoc& d) { d.lines[1].rate = std::nan(""); },
         "Rate, discount or tax of item N1 is not valid"},
        {"tax below zero", [](indents::OrderDoc& d) { d.lines[1].taxp = -5; },
         "Rate, discount or tax of item N1 is not valid"},
        // Priced and kept as it is shown: never a rate finer than the store's rates.
        {"rate past the store's decimals", [](indents::OrderDoc& d) { d.lines[1].rate = 1.575; },
         "Rate of item N1 cannot have more than 2 decimal places"},
        {"rate too large", [](indents::OrderDoc& d) { d.lines[1].rate = 1e12; },
         "Rate of item 'N1' must be a number not below zero"},
        {"quantity finer than the item decimals", [](indents::OrderDoc& d) { d.lines[0].qty = 1.1234567; },
         "Quantity of item 'I1' must be a whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        script().clearRecords();
        // A fresh order for each case keeps one case's damage out of the next.
        indents::OrderDoc d = order();
        c.change(d);
        // The 2 is the number of decimal places a rate may have, which is why 1.575 is refused in
        // the table above.
        EXPECT_EQ(indents::saveOrder(d, true, 2).result, SaveResult::Refused);
        EXPECT_TRUE(script().messages().contains(QString::fromLatin1(c.message)))
            << script().messages().join("|").toStdString();
        EXPECT_EQ(writtenRows(), 0);
    }
    // A failing line insert takes the header with it.
    conn().execute("drop table DocOrdertr");
    // This order is valid, so the result is Failed and not Refused, and the empty DocOrder shows
    // that the header was undone with the lines. It has to come last, as the lines table is gone
    // from here on.
    indents::OrderDoc d = order();
    EXPECT_EQ(indents::saveOrder(d, true, 2).result, SaveResult::Failed);
    EXPECT_EQ(count("DocOrder"), 0);
}

// No approval step is added, so pressing Save both stores the order and posts it to OrderM and
// Ordertr.
TEST_F(IndentsTest, OrderFormSavesGridLinesWithChargesAndApprovesWithoutPath)
{
    indents::frmPurchaseOrder form;
    Keyboard::activate(&form);
    Keyboard::pressButton(&form, "CMDADD");
    indents::ucPurchaseOrder* uc = form.control();
    ASSERT_TRUE(uc->editing());
    Keyboard::fill(uc->findChild<QLineEdit*>("txtcno"), "SUPP");
    EXPECT_EQ(uc->findChild<QLabel*>("lblnamevalue")->text(), "Ledger SUPP");
    ui::FlexGrid* fg = uc->grid();
    const QStringList codes = {"I1", "N1", "T1"};
    for (int i = 0; i < codes.size(); ++i) {
        // Setting the cell only puts the code there; fillItem then brings in the item's own
        // details, such as its rate. Row 0 is the heading, hence i + 1, and the quantities come
        // out as 2, 4 and 6.
        fg->setTextMatrix(i + 1, indents::ucPurchaseOrder::ColCode, codes[i]);
        uc->fillItem(i + 1);
        fg->setTextMatrix(i + 1, indents::ucPurchaseOrder::ColQty, QString::number((i + 1) * 2));
    }
    fg->setTextMatrix(1, indents::ucPurchaseOrder::ColDisc, "10");
    Keyboard::fill(uc->findChild<QLineEdit*>("zutxtcartage"), "15");
    Keyboard::fill(uc->findChild<QLineEdit*>("tsaletaxcatg"), "VAT5");
    EXPECT_EQ(uc->findChild<QComboBox*>("tagform")->count(), 2);
    // The cells were set by the test and not typed, so it asks for the totals itself before
    // reading the labels.
    uc->doTotalling();
    // Rates of whole units (12.5 -> 13 on the half going up): 2 x 13 less 10% = 23.4; 4 x 13 = 52; 6 x 13 = 78.
    EXPECT_EQ(uc->findChild<QLabel*>("lbltotamtvalue")->text(), "153.40");
    EXPECT_EQ(uc->findChild<QLabel*>("lblnoofrowvalue")->text(), "3");
    Keyboard::pressButton(&form, "cmdSave");
    ASSERT_FALSE(uc->editing()) << script().messages().join("|").toStdString();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);   // a second press makes no second order
    EXPECT_EQ(count("DocOrder"), 1);
    EXPECT_EQ(count("OrderM", "tc = 'PE' and acode = 'SUPP'"), 1);
    EXPECT_EQ(count("Ordertr"), 3);
    EXPECT_DOUBLE_EQ(number("select cartage from OrderM"), 15);
    // 5% of the 153.40 of the lines; the cartage of 15 is not taxed, or this would be 8.42.
    EXPECT_DOUBLE_EQ(number("select staxamt from DocOrder"), 7.67);
    EXPECT_EQ(uc->status(), "Approved");
    EXPECT_EQ(uc->orderNo(), "POR0000001");
    EXPECT_FALSE(form.findChild<QPushButton*>("CMDEdit")->isEnabled());

    // Preview and Print hand the stored order to its print by name.
    reports::registerDocPrintOpener("ucPurchaseOrder.printbill", {});
    // An opener registered empty counts as no print at all, so Preview answers with a message.
    form.findChild<QPushButton*>("cmdPreview")->click();
    EXPECT_TRUE(script().messages().last().contains("not available"));
    reports::DocPrintRequest got;
    reports::registerDocPrintOpener("ucPurchaseOrder.printbill", [&got](const reports::DocPrintRequest& r) { got = r; });
    form.findChild<QPushButton*>("cmdPrint")->click();
    EXPECT_EQ(got.docNo, "POR0000001");
    EXPECT_EQ(got.tc, "PE");
    EXPECT_FALSE(got.preview);
    // The opener above holds a reference to the local got, so it must be taken out before this
    // test returns.
    reports::registerDocPrintOpener("ucPurchaseOrder.printbill", {});
}

// The indent approval window by keys: its seven columns, Enter on an
// indent loads its steps and names it beside "Approval for", the approval
// posts the pair and the list stays as read; Enter on "Show Details" opens
// the pending indent itself and leaves the approval control alone.
TEST_F(IndentsTest, IndentApprovalWindowByKeysApprovesAndShowsDetails)
{
    // Both indents need this step in place when they are saved, so that they wait in the approval
    // list. The first is then approved, while the second stays pending for "Show Details".
    addStep("II", "CHECK", "STORE");
    addMember("STORE", "clerk");
    indents::IndentDoc a = storeIndent();
    indents::IndentDoc b = storeIndent();
    ASSERT_EQ(indents::saveIndent(a, true).result, SaveResult::Saved);
    ASSERT_EQ(indents::saveIndent(b, true).result, SaveResult::Saved);
    indents::registerIndents();
    indents::frmDocumentApproval form(indents::frmDocumentApproval::Kind::Indent);
    Keyboard::activate(&form);
    ui::FlexGrid* fg = form.list();
    ASSERT_EQ(fg->cols(), 7);
    QStringList heads, row1, widths;
    for (int c = 0; c < 7; ++c) {
        heads << fg->textMatrix(0, c);
        row1 << fg->textMatrix(1, c);
        widths << QString::number(fg->colWidth(c));
    }
    EXPECT_EQ(heads.join('|').toStdString(),
              "Unapproved Indent to Store|Date|For Store|Total Quantity|Amount|Indent By|Show Details");
    // The width of 0 keeps the fourth column out of sight, although it still has a heading and a
    // text in its rows.
    EXPECT_EQ(widths.join('|').toStdString(), "1200|1100|1100|0|1100|1100|1100");
    EXPECT_EQ(row1.join('|').toStdString(), (a.billNo + "|06/05/2024|S2|Tot Qty|148|Sister O'Hara|Show").toStdString());
    EXPECT_EQ(fg->textMatrix(2, 0), b.billNo);
    EXPECT_EQ(fg->rows(), 4) << "one blank row after the indents";
    auto* lbl = form.findChild<QLabel*>("lblApprovalfor");
    ASSERT_NE(lbl, nullptr);
    EXPECT_TRUE(lbl->text().isEmpty());

    // Enter on the blank row does nothing.
    fg->setFocus();
    // Row 3 is the blank one, after the heading in row 0 and the indents in rows 1 and 2.
    fg->setRowCol(3, 0);
    Keyboard::enter();
    EXPECT_TRUE(lbl->text().isEmpty());
    EXPECT_TRUE(form.billno.isEmpty());

    // Enter on the first indent: its steps, approved by keys.
    fg->setRowCol(1, 0);
    Keyboard::enter();
    EXPECT_EQ(lbl->text(), a.billNo);
    approval::ucApprovalAuthorization* ctl = form.approvalControl();
    EXPECT_EQ(ctl->billno, a.billNo);
    EXPECT_EQ(ctl->billcancel, 0);
    // The limit on Tab presses lets a broken tab order end in the assertion below and not in an
    // endless loop.
    for (int i = 0; i < 8 && Keyboard::focused() != ctl->grid()->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), ctl->grid()->view()) << Keyboard::focusPath().toStdString();
    ctl->grid()->setRowCol(1, ctl->colApproved);
    Keyboard::enter();
    for (int i = 0; i < 8 && Keyboard::focused() != ctl->approvedButton(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), ctl->approvedButton()) << Keyboard::focusPath().toStdString();
    Keyboard::enter();
    // One approval writes two INDENTM rows under the same number, with six INDENTTR lines between
    // them.
    EXPECT_EQ(count("INDENTM", "BillNo = ?", {a.billNo}), 2) << script().messages().join("|").toStdString();
    EXPECT_EQ(count("INDENTTR", "BillNo = ?", {a.billNo}), 6);
    EXPECT_EQ(fg->textMatrix(1, 0), a.billNo) << "the list stays as it was read";
    EXPECT_EQ(fg->textMatrix(2, 0), b.billNo);

    // "Show Details" of the second: the indent form on that indent; the
    // approval control still on the first.
    for (int i = 0; i < 12 && Keyboard::focused() != fg->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
    fg->setRowCol(2, indents::frmDocumentApproval::ColShow);
    Keyboard::enter();
    EXPECT_EQ(lbl->text(), b.billNo);
    EXPECT_EQ(form.billno, b.billNo);
    // The window's own billno and its label have moved on to the second indent, but the approval
    // control must keep the one whose steps it loaded.
    EXPECT_EQ(ctl->billno, a.billNo);
    // The indent form opens as a window of its own and not inside the approval form, so it is
    // looked for among the application's top-level windows, passing over hidden ones.
    indents::frmIndent* shown = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<indents::frmIndent*>(w); f && f->isVisible())
            shown = f;
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->billno, b.billNo);
    EXPECT_EQ(shown->tc, "II");
    EXPECT_FALSE(shown->isApproved);
    EXPECT_EQ(shown->grid()->textMatrix(1, indents::frmIndent::ColCode), "I1");
    shown->close();
    // Closing a widget does not by itself destroy it, so it is deleted here and no indent form is
    // left behind for later tests.
    delete shown;
}
