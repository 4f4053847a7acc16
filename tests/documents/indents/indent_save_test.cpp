// Saving, reading back, editing and refusing indents, to a store and from a
// department, through the save routine and the entry form.
#include "indents_fixture.h"

#include "Keyboard.h"

#include "documents/indents/frmIndent.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

using namespace indentstest;
using vqtest::Keyboard;
using indents::SaveResult;

TEST_F(IndentsTest, StoreIndentWithoutPathIsSavedAsAPairAndApprovedAtOnce)
{
    // No approval step is set up in this test, so the save has nothing to wait for and the outcome
    // comes back approved straight away.
    indents::IndentDoc d = storeIndent();
    const indents::SaveOutcome out = indents::saveIndent(d, true);
    ASSERT_EQ(out.result, SaveResult::Saved) << script().messages().join("|").toStdString();
    EXPECT_TRUE(out.approved);
    // saveIndent writes the number into the document it was given: the login store's II prefix,
    // IND, followed by a seven-digit counter.
    EXPECT_EQ(d.billNo, "IND0000001");
    // Pending pair marked approved, posted copy of both rows and both line sets.
    EXPECT_EQ(count("INDENTM_DOCUMENT", "BillNo = ? and indentStatus = 1", {d.billNo}), 2);
    // One indent is two header rows that mirror each other. The II row is seen from the raising
    // store, S1 to S2, and the IR row from the store asked, so gcode and IndTo change places.
    EXPECT_EQ(count("INDENTM", "BillNo = ? and tc = 'II' and gcode = 'S1' and IndTo = 'S2'", {d.billNo}), 1);
    EXPECT_EQ(count("INDENTM", "BillNo = ? and tc = 'IR' and gcode = 'S2' and IndTo = 'S1'", {d.billNo}), 1);
    EXPECT_EQ(count("INDENTTR", "BillNo = ? and tc = 'IR' and RI = 'R' and gcode = 'S2' and acode = 'S1'", {d.billNo}), 3);
    EXPECT_EQ(count("Store_Approval", "tc = 'II' and Refno = ?", {d.billNo}), 1);
    // The header total is the sum of the line amounts: 4 x 10.5 = 42, 2 x 3 = 6 and 1 x 100 = 100,
    // together 148.
    EXPECT_DOUBLE_EQ(number("select ramt from INDENTM where BillNo = ? and tc = 'II'", {d.billNo}), 148);

    const auto back = indents::loadIndent(d.billNo, "II", true);
    ASSERT_TRUE(back);
    // The length is asserted, not just expected, because the lines are indexed below and a shorter
    // list would be read past its end.
    ASSERT_EQ(back->lines.size(), 3);
    EXPECT_EQ(back->lines[0].icode, "I1");
    EXPECT_EQ(back->lines[1].icode, "N1");
    EXPECT_EQ(back->lines[2].icode, "T1");
    EXPECT_DOUBLE_EQ(back->lines[0].amt, 42);
    // The fixture gives quantity and rate but no amount, so this 42 was worked out by the code
    // under test.
    EXPECT_EQ(back->indBy, "Sister O'Hara");
    EXPECT_EQ(back->status, 1);

    // The next indent follows, whichever table holds the last one.
    indents::IndentDoc second = storeIndent();
    ASSERT_EQ(indents::saveIndent(second, true).result, SaveResult::Saved);
    EXPECT_EQ(second.billNo, "IND0000002");
}

TEST_F(IndentsTest, StoreIndentWithPathWaitsAndItsEditReplacesOnlyItsOwnLines)
{
    // With a step on II the save stops at the pending tables, and the posted ones stay empty until
    // the step is approved.
    addStep("II", "CHECK", "STORE");
    indents::IndentDoc d = storeIndent();
    const indents::SaveOutcome out = indents::saveIndent(d, true);
    ASSERT_EQ(out.result, SaveResult::Saved);
    EXPECT_FALSE(out.approved);
    EXPECT_EQ(count("INDENTM_DOCUMENT", "indentStatus = 0"), 2);
    EXPECT_EQ(count("INDENTM"), 0);
    // Three lines are stored once for II and once for IR, hence six rows.
    EXPECT_EQ(count("INDENTTR_DOCUMENT"), 6);
    // A department indent numbered the same must keep its lines.
    conn().execute("insert into INDENTTR (SNo, BillNo, icode, qty, rate, amt, RI, tc, gcode, acode) values "
                   "(1, ?, 'I1', 1, 1, 1, 'I', 'ID', 'S1', 'D1')",
                   {d.billNo});

    // Dropping N1 leaves I1 and T1. With I1 raised to 6 the total becomes 6 x 10.5 + 100 = 163,
    // which the IR header must show as well.
    d.lines.removeAt(1);
    d.lines[0].qty = 6;
    ASSERT_EQ(indents::saveIndent(d, false).result, SaveResult::Saved);
    // Two lines on two sides make four rows. Six would mean the old lines were kept, ten that the
    // new ones were added to them.
    EXPECT_EQ(count("INDENTTR_DOCUMENT", "BillNo = ?", {d.billNo}), 4);
    EXPECT_EQ(count("INDENTTR_DOCUMENT", "BillNo = ? and SNo = 2 and icode = 'T1'", {d.billNo}), 2);
    EXPECT_DOUBLE_EQ(number("select ramt from INDENTM_DOCUMENT where BillNo = ? and tc = 'IR'", {d.billNo}), 163);
    EXPECT_EQ(count("INDENTTR", "tc = 'ID'"), 1);

    // Approved meanwhile: a later edit is refused and changes nothing.
    approval::Step s;
    s.apptype = "CHECK";
    s.approved = true;
    // The clerk joins STORE, the name the step was set up with, before the approval is saved.
    addMember("STORE", "clerk");
    ASSERT_EQ(approval::saveApprovals("II", d.billNo, 0, {s}), approval::SaveOutcome::Saved);
    // Approving the last step is what posts the pair, so both headers now stand in INDENTM.
    EXPECT_EQ(count("INDENTM", "BillNo = ?", {d.billNo}), 2);
    // Earlier messages are cleared so that the refusal found below can come from this edit alone.
    script().clearRecords();
    d.lines[0].qty = 99;
    EXPECT_EQ(indents::saveIndent(d, false).result, SaveResult::Refused);
    EXPECT_TRUE(script().messages().contains("Data cannot be saved after approval"));
    // The quantity 99 is used nowhere else, so finding it in either line table would show that
    // part of the refused edit got through.
    EXPECT_EQ(count("INDENTTR", "qty = 99"), 0);
    EXPECT_EQ(count("INDENTTR_DOCUMENT", "qty = 99"), 0);
}

TEST_F(IndentsTest, DepartmentIndentGoesStraightToThePostedTablesWithoutStatus)
{
    indents::IndentDoc d = storeIndent("D1");
    // storeIndent builds an II document whatever its target, so the type has to be changed by hand
    // for a department.
    d.tc = "ID";
    ASSERT_EQ(indents::saveIndent(d, true).result, SaveResult::Saved) << script().messages().join("|").toStdString();
    // Department indents take their number from the store's RD prefix, DEP, and not from the II
    // prefix.
    EXPECT_EQ(d.billNo, "DEP0000001");
    // Unlike a store pair, both headers hold the same gcode and IndTo. The status is null, neither
    // 0 for waiting nor 1 for approved.
    EXPECT_EQ(count("INDENTM", "BillNo = ? and gcode = 'S1' and IndTo = 'D1' and indentStatus is null", {d.billNo}), 2);
    EXPECT_EQ(count("INDENTM", "tc in ('ID', 'RD')"), 2);
    EXPECT_EQ(count("INDENTTR", "tc = 'RD' and RI = 'R' and gcode = 'S1' and acode = 'D1'"), 3);
    // Counts cannot be negative, so a sum of zero proves both tables empty.
    EXPECT_EQ(count("INDENTM_DOCUMENT") + count("Store_Approval"), 0);
}

TEST_F(IndentsTest, RefusedIndentsWriteNothing)
{
    // Every case starts from a valid indent and spoils it through change, so the expected message
    // can be tied to that one alteration.
    struct Case {
        const char* what;
        std::function<void(indents::IndentDoc&)> change;
        const char* message;
    };
    // Some values are chosen with care: a lone space counts as blank, "s1" shows that the own
    // store is recognised in either letter case, and S2 is a real store but no department. The
    // item code with a quote in it must come back in the message unaltered.
    const std::vector<Case> cases = {
        {"blank store", [](indents::IndentDoc& d) { d.indTo = " "; }, "Indent To cannot be left blank"},
        {"no lines", [](indents::IndentDoc& d) { d.lines.clear(); }, "Atleast one item must be entered."},
        {"unknown item", [](indents::IndentDoc& d) { d.lines[1].icode = "X'; drop table INDENTM; --"; },
         "Item X'; drop table INDENTM; -- does not exist"},
        {"zero quantity", [](indents::IndentDoc& d) { d.lines[2].qty = 0; }, "Quantity of item T1 must be more than zero"},
        {"rate below zero", [](indents::IndentDoc& d) { d.lines[1].rate = -5; }, "Rate of item N1 cannot be below zero"},
        {"unknown store", [](indents::IndentDoc& d) { d.indTo = "S9"; }, "Store S9 does not exist"},
        {"own store", [](indents::IndentDoc& d) { d.indTo = "s1"; }, "A store cannot raise an indent on itself"},
        {"unknown department", [](indents::IndentDoc& d) { d.tc = "ID"; d.indTo = "S2"; }, "Department S2 does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this a message left by the previous case could satisfy the check of the next.
        script().clearRecords();
        indents::IndentDoc d = storeIndent();
        c.change(d);
        EXPECT_EQ(indents::saveIndent(d, true).result, SaveResult::Refused);
        EXPECT_TRUE(script().messages().contains(QString::fromLatin1(c.message))) << script().messages().join("|").toStdString();
        // The sum covers headers, lines and approvals, pending and posted, so a half-written
        // indent fails here too.
        EXPECT_EQ(writtenRows(), 0);
    }
    // A store without an indent prefix gets no number.
    conn().execute("update VqStore set II = null where code = 'S1'");
    script().clearRecords();
    indents::IndentDoc d = storeIndent();
    EXPECT_EQ(indents::saveIndent(d, true).result, SaveResult::Refused);
    EXPECT_TRUE(script().messages().contains("Transaction No cannot be left blank")) << script().messages().join("|").toStdString();
    EXPECT_EQ(writtenRows(), 0);
}

TEST_F(IndentsTest, AFailedLineWriteRollsTheHeadersBack)
{
    // Without the pending line table the lines cannot be stored, while the header table is still
    // there to take its rows.
    conn().execute("drop table INDENTTR_DOCUMENT");
    indents::IndentDoc d = storeIndent();
    EXPECT_EQ(indents::saveIndent(d, true).result, SaveResult::Failed);
    EXPECT_TRUE(script().messages().join("|").contains("Error is Savind data")) << script().messages().join("|").toStdString();
    // The document must not keep a number that was never stored.
    EXPECT_TRUE(d.billNo.isEmpty());
    // The tables are named here because writtenRows would also count INDENTTR_DOCUMENT, which has
    // just been dropped.
    EXPECT_EQ(count("INDENTM_DOCUMENT") + count("INDENTM") + count("Store_Approval"), 0);
}

TEST_F(IndentsTest, IndentFormSavesTypedLinesOnceAndShowsTheApproval)
{
    indents::frmIndent form;
    Keyboard::activate(&form);
    Keyboard::pressButton(&form, "cmdAdd");
    Keyboard::fill(form.findChild<QLineEdit*>("txtIndTo"), "S2");
    Keyboard::fill(form.findChild<QLineEdit*>("IndBy"), "Ward 3");
    form.findChild<QDateEdit*>("zuDate1")->setDate(QDate(2024, 5, 6));
    ui::FlexGrid* fg = form.grid();
    const QStringList codes = {"I1", "", "N1", "T1"};   // a blank row in between is skipped
    // Row 0 is not a line, so six rows leave room for rows 1 to 5. The codes go to rows 1, 3 and
    // 4.
    fg->setRows(6);
    Keyboard::focusOn(fg);
    for (int i = 0; i < codes.size(); ++i) {
        if (codes[i].isEmpty())
            continue;
        fg->setRowCol(i + 1, indents::frmIndent::ColCode);
        Keyboard::typeEnter(codes[i]);
        // Quantities follow the row number: I1 gets 1, N1 gets 3 and T1 gets 4.
        Keyboard::typeEnter(QString::number(i + 1));
        Keyboard::enter();   // the rate's editor, with its text
        Keyboard::enter();   // left as it was
    }
    // No rate basis chosen for II and no MRP: the item's rate.
    EXPECT_EQ(fg->textMatrix(1, indents::frmIndent::ColRate), "15");
    // Eight pieces in all at the rate of 15 give 120. The purchase rate of 12.5 would have given
    // 100.
    EXPECT_EQ(form.findChild<QLabel*>("lblTot")->text(), "120.00");
    Keyboard::pressButton(&form, "cmdOK");
    ASSERT_TRUE(script().messages().contains("Saved successfully")) << script().messages().join("|").toStdString();
    Keyboard::press(Qt::Key_O, Qt::AltModifier);   // a second press makes no second document
    EXPECT_EQ(script().messages().count("Saved successfully"), 1);
    // Two header rows are the II and IR sides of one indent; a second document would make four.
    EXPECT_EQ(count("INDENTM_DOCUMENT"), 2);
    EXPECT_EQ(count("INDENTTR_DOCUMENT", "tc = 'II'"), 3);
    EXPECT_EQ(count("INDENTTR_DOCUMENT", "tc = 'II' and SNo = 3 and icode = 'T1' and qty = 4"), 1);
    EXPECT_EQ(form.findChild<QLineEdit*>("txtBillNo")->text(), "IND0000001");
    EXPECT_EQ(form.findChild<QLabel*>("lblStatus")->text(), "Approved");
    EXPECT_FALSE(form.entering());
}

TEST_F(IndentsTest, IndentFormAsksForTheIpdNumberAndKeepsTheGridOnRefusal)
{
    indents::frmIndent form;
    Keyboard::activate(&form);
    Keyboard::pressButton(&form, "cmdAdd");
    // The store field is never visited: OK names it.
    ui::FlexGrid* fg = form.grid();
    Keyboard::focusOn(fg);
    fg->setRowCol(1, indents::frmIndent::ColCode);
    Keyboard::typeEnter("I1");
    Keyboard::typeEnter("1");
    // The exact comparison of messages below holds only if nothing from typing the line is still
    // recorded.
    script().clearRecords();
    Keyboard::pressButton(&form, "cmdOK");
    // One box, the refusal's own, and the cursor in the box it names.
    EXPECT_EQ(script().messages(), QStringList{"Indent To cannot be left blank"});
    // The last part of the focus path is the object name of the focused widget.
    EXPECT_EQ(Keyboard::focusPath().section('/', -1), "txtIndTo") << Keyboard::focusPath().toStdString();
    EXPECT_TRUE(form.entering());
    EXPECT_EQ(form.grid()->textMatrix(1, 0), "I1");
    EXPECT_EQ(writtenRows(), 0);
    // Naming the store removes the first reason for refusal, so the next OK can get as far as the
    // IPD number.
    Keyboard::fill(form.findChild<QLineEdit*>("txtIndTo"), "S2");
    Keyboard::focusOn(form.findChild<QCheckBox*>("ChkIPD"));
    Keyboard::press(Qt::Key_Space);
    Keyboard::pressButton(&form, "cmdOK");
    EXPECT_TRUE(form.entering());
    // Messages were not cleared between the two OKs, so the earlier refusal is still in the list
    // and only containment can be tested.
    EXPECT_TRUE(script().messages().contains("Please enter IPD No"));
    EXPECT_EQ(writtenRows(), 0);
}

TEST_F(IndentsTest, ChosenItemShowsItsBalanceAndReorderLevelInTheLoginStore)
{
    // S2 gets a stock of 40 beside the 10.5 of S1, so a balance summed over both stores would come
    // out near 50 and be noticed.
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, gcode, qty, storedate) values "
                   "('G0', 'PU', 'R', 'I1', 'S1', 10.5, ?), ('G0', 'PU', 'R', 'I1', 'S2', 40, ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(10, 0))),
                    conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(10, 0)))});
    conn().execute("insert into StoreReorder (icode, gcode, Qty) values ('I1', 'S1', 6), ('I1', 'S2', 99)");
    indents::frmIndent form;
    Keyboard::activate(&form);
    Keyboard::pressButton(&form, "cmdAdd");
    Keyboard::focusOn(form.grid());
    form.grid()->setRowCol(1, indents::frmIndent::ColCode);
    // The code is typed in lower case; the grid must show it as the item is stored.
    Keyboard::typeEnter("i1");
    EXPECT_EQ(form.grid()->textMatrix(1, indents::frmIndent::ColCode), "I1");
    EXPECT_EQ(form.findChild<QLabel*>("lblMedName")->text(), "SALINE");
    EXPECT_EQ(form.findChild<QLabel*>("lblBalance")->text(), "Balance : 10");   // 10.5 to the even number
    EXPECT_EQ(form.findChild<QLabel*>("lblReorder")->text(), "Reorder : 6");
    // Three rows are row 0, the item's line and one more row below it.
    EXPECT_EQ(form.grid()->rows(), 3);
}
