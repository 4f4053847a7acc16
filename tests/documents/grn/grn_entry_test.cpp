// The goods receipt window driven as a user drives it: lines typed into the
// grid, OK, the automatic approval with its posting, the reload, and the
// inputs it refuses without writing anything.
#include "grn_fixture.h"

#include "common/text.h"
#include "billing/FRMNEWITEM.h"
#include "billing/billdialogs.h"
#include "documents/grn/grndocument.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

namespace grntest {
namespace {

// Takes three kinds of line through the whole path: the grid works out quantities and totals, OK
// saves the document, approves it as AUTO and posts it to StoreBillTr, and LoadData brings it back
// for comparison with what was typed.
TEST_F(GrnTest, ThreeLineReceiptIsSavedApprovedPostedAndReloadsIdentical)
{
    ucGRN* c = openNew();
    fillHeader();
    // A plain line, a batch-wise line with a new batch and expiry, and a
    // line counted in packets with a discount.
    enterLine(blockRow(0), {"N1", "", "", "4", "12.5"});
    // The values of a line run in the order code, batch, expiry, quantity, rate, discount percent,
    // packets and units per packet; values left off the end stay untyped.
    enterLine(blockRow(1), {"I1", "NEWB1", "2026-05-31", "10", "20"});
    // N1 is kept without batches: its packed line has no expiry.
    enterLine(blockRow(2), {"n1", "", "", "", "7", "10", "3", "2"});
    EXPECT_EQ(grid()->textMatrix(blockRow(2), ucGRN::colCode), "N1");   // as the master has it
    EXPECT_EQ(grid()->textMatrix(blockRow(2), ucGRN::colQty), "6");     // 3 packets of 2
    // A line takes up more than one grid row: the item's name stands in the row under its code,
    // hence the + 1.
    EXPECT_EQ(grid()->textMatrix(blockRow(1) + 1, ucGRN::colDesc), "SALINE");
    EXPECT_EQ(c->lblTotItem->text(), "3");
    // 4 x 12.5 + 10 x 20 + 6 x 7 less 10% = 50 + 200 + 37.80; tax 5% of each.
    EXPECT_DOUBLE_EQ(common::toDouble(c->tamt->text()), 287.80);
    // By line the tax is 2.50 + 10.00 + 1.89 = 14.39, the same as 5% of 287.80 rounded to two
    // places.
    EXPECT_DOUBLE_EQ(common::toDouble(c->tstaxamt->text()), 14.39);
    // Taken before OK, because the reload further down replaces what the screen holds.
    const grn::GrnDocument typed = c->screenDocument();

    pressOK();
    EXPECT_TRUE(messages().contains("Saved successfully")) << messages().join("|").toStdString();
    EXPECT_FALSE(form->inEntryState());
    EXPECT_EQ(c->bno->text(), "GRA0000001");
    EXPECT_EQ(status("GRA0000001", "PU"), 1);
    EXPECT_EQ(count("Store_Approval", "Refno = 'GRA0000001' and Apptype = 'AUTO'"), 1);
    EXPECT_EQ(count("StoreBillTr", "billno = 'GRA0000001' and tc = 'PU'"), 3);
    // Two lines of the receipt carry N1, so its stock is 4 + 6 = 10; the second was typed in small
    // letters and must still post to the same item.
    EXPECT_DOUBLE_EQ(stock("N1"), 10);
    EXPECT_DOUBLE_EQ(stock("I1"), 10);
    // The net is the amount plus the tax: 287.80 + 14.39 = 302.19.
    EXPECT_DOUBLE_EQ(number("select ramt from VQStore_SBillDoc where billno = 'GRA0000001'"), 302.19);
    EXPECT_EQ(common::toText(value("select codefld1 from StoreBillTr where billno = 'GRA0000001' and icode = 'I1'"))
                  .trimmed(),
              "NEWB1");

    // Reloaded from the database, the screen holds what was typed.
    c->LoadData(QStringLiteral("GRA0000001"));
    const grn::GrnDocument again = c->screenDocument();
    // This has to stop the test on a mismatch, as the loop below indexes the reloaded lines by the
    // typed count and would run past the end of a shorter list.
    ASSERT_EQ(again.lines.size(), typed.lines.size());
    for (int i = 0; i < typed.lines.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(again.lines[i].code, typed.lines[i].code);
        EXPECT_EQ(again.lines[i].batch, typed.lines[i].batch);
        EXPECT_EQ(again.lines[i].expiry, typed.lines[i].expiry);
        EXPECT_DOUBLE_EQ(again.lines[i].qty, typed.lines[i].qty);
        EXPECT_DOUBLE_EQ(again.lines[i].rate, typed.lines[i].rate);
        EXPECT_DOUBLE_EQ(again.lines[i].amt, typed.lines[i].amt);
        EXPECT_DOUBLE_EQ(again.lines[i].discp, typed.lines[i].discp);
        EXPECT_DOUBLE_EQ(again.lines[i].packets, typed.lines[i].packets);
    }
    EXPECT_EQ(again.h.acode, "SUPP");
    EXPECT_EQ(again.h.pbillno, "V-100");
    EXPECT_EQ(again.h.storeDate, QDate(2024, 4, 2));
    EXPECT_DOUBLE_EQ(common::toDouble(c->tnet->text()), 302.19);
    EXPECT_EQ(form->findChild<QLabel*>("lblStatus")->text(), "Approved GRN");

    // The next receipt takes the next number and starts without the order.
    c->txtpo->setText("PO1");
    openNew();
    EXPECT_TRUE(ctl()->txtpo->text().isEmpty());
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "1", "5"});
    pressOK();
    EXPECT_EQ(ctl()->bno->text(), "GRA0000002");
}

// The opposite of the automatic path: with a step defined for PU, OK still saves and numbers the
// document, but the status stays 0, no approval row is written and no stock line is posted.
TEST_F(GrnTest, CodeWithApprovalPathStaysPendingAndPostsNothing)
{
    addStep("PU", "CHECK", "STORE");
    openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "2", "5"});
    pressOK();
    EXPECT_EQ(status("GRA0000001", "PU"), 0);
    EXPECT_EQ(count("Store_Approval"), 0);
    EXPECT_EQ(count("StoreBillTr"), 0);
    EXPECT_EQ(form->findChild<QLabel*>("lblStatus")->text(), "Unapproved GRN");
}

// Every bad line must be stopped before anything is written, with the window still in entry and
// the typed code still in the grid, so that the clerk can correct it.
TEST_F(GrnTest, BadLinesAreRefusedWithTheirMessageAndNothingWritten)
{
    struct Case {
        const char* name;
        LineIn line;
        const char* message;
    };
    // The first expiry is one day before the receipt's date of 2 April 2024. In the last row the
    // quantity is left blank, but one packet of 10 supplies it, so the line passes the quantity
    // check and is stopped by its missing expiry.
    const QList<Case> cases = {
        {"expiry before the GRN date", {"I1", "B1", "2024-04-01", "5", "10"},
         "Expiry date of item 'I1' must be greater than or equals to GRN Date"},
        {"zero quantity", {"N1", "", "", "0", "10"}, "Quantity of item 'N1' must be greater than 0"},
        {"rate above MRP", {"N1", "", "", "2", "60"}, "Rate of item 'N1' cannot be more than its MRP"},
        {"unknown item", {"ZZZ", "", "", "", ""}, "Item 'ZZZ' is not in the item master"},
        {"batch-wise item without batch", {"I1", "", "", "2", "10"}, "Item 'I1' requires Batch No"},
        {"packed batch without expiry", {"I1", "B9", "", "", "10", "", "1", "10"},
         "Expiry date of item 'I1' must be greater than or equals to GRN Date"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        script().clearRecords();
        // The refused document of the case before is still open for entry; each case starts from a
        // new one.
        openNew();
        fillHeader();
        enterLine(blockRow(0), k.line);
        pressOK();
        // The refusal's text is the one box.
        EXPECT_EQ(messages().last(), QString::fromLatin1(k.message)) << messages().join("|").toStdString();
        EXPECT_FALSE(messages().contains("Bill Not saved"));
        EXPECT_TRUE(form->inEntryState());
        EXPECT_EQ(count("VQStore_SBillDoc"), 0);
        EXPECT_EQ(count("VQStore_SbillDoctr"), 0);
        // Compared in capitals, since what matters is that the code is still there, even for ZZZ,
        // which the item master does not have.
        EXPECT_EQ(grid()->textMatrix(blockRow(0), ucGRN::colCode).toUpper(), k.line.code);
    }
    // Header checks come first.
    script().clearRecords();
    openNew();
    // Fills in the purchase account but leaves the supplier out. The line itself is good, so the
    // message can come from the header alone.
    typeBox(ctl()->sac, "PURCH");
    enterLine(blockRow(0), {"N1", "", "", "1", "5"});
    pressOK();
    EXPECT_EQ(messages().last(), "Please enter Supplier code");
    EXPECT_EQ(count("VQStore_SBillDoc"), 0);
}

// Puts apostrophes into the bill number, the gate number and the batch, and reads each one back
// after posting. A value pasted into the SQL text would break the statement or cut the text short.
TEST_F(GrnTest, QuotesInTypedTextsAreStoredAsTyped)
{
    openNew();
    fillHeader();
    // Cut to 20 characters for the bill number, which is what PBILLNO holds. The part that
    // remains, "O'Br'; drop table Me", still has both apostrophes and the semicolon.
    const QString nasty = QStringLiteral("O'Br'; drop table MediMast; --");
    typeBox(ctl()->tpbillno, nasty.left(20));
    typeBox(ctl()->txtgateno, QStringLiteral("G'1"));
    enterLine(blockRow(0), {"I1", "B'1", "2026-01-01", "3", "10"});
    pressOK();
    ASSERT_EQ(status("GRA0000001", "PU"), 1) << messages().join("|").toStdString();
    EXPECT_EQ(common::toText(value("select pbillno from VQStore_SBillDoc")).trimmed(), nasty.left(20));
    EXPECT_EQ(common::toText(value("select gateno from VQStore_SBillDoc")).trimmed(), "G'1");
    EXPECT_EQ(common::toText(value("select codefld1 from StoreBillTr")).trimmed(), "B'1");
    // The three items of the master are still there, so the typed text did not act as a statement.
    EXPECT_EQ(count("MediMast"), 3);
}

// The supplier's bill number is never cut: a longer one is refused naming the
// field and its length, and nothing is saved.
TEST_F(GrnTest, ASupplierBillNumberLongerThanItsFieldIsRefused)
{
    openNew();
    fillHeader();
    typeBox(ctl()->tpbillno, QStringLiteral("INV-2024-000123-ABCDEFG"));   // 23 characters
    enterLine(blockRow(0), {"I1", "B1", "2026-01-01", "3", "10"});
    pressOK();
    EXPECT_EQ(count("VQStore_SBillDoc"), 0);
    EXPECT_EQ(count("StoreBillTr"), 0);
    const QString all = messages().join("|");
    // The message gives the column's name and both lengths, 23 typed against 20 allowed.
    EXPECT_TRUE(all.contains("The text for PBILLNO is 23 characters long; PBILLNO holds at most 20 characters."))
        << all.toStdString();
    // The text stays whole in its box, so the clerk can shorten it without typing it again.
    EXPECT_EQ(ctl()->tpbillno->text(), QStringLiteral("INV-2024-000123-ABCDEFG"));
}

// The document, its approval and its posting stand or fall together: when the posting fails part
// way, the rows already written must go as well.
TEST_F(GrnTest, FailedPostingLeavesNothingAndKeepsTheTypedDocument)
{
    conn().execute(QStringLiteral("insert into MediMast (code, name, igrp, unit, IsBatch, mrp, prate) values "
                                  "('BOOM', 'FAILS', 'G1', 'NO', 0, 50, 20)"));
    // The failure is not lifted later, yet the second OK succeeds with N1 alone, so it strikes at
    // BOOM's line. BOOM is therefore typed second, behind a line that can be posted.
    forceFailureOn(QStringLiteral("StoreBillTr"));
    openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "2", "5"});
    enterLine(blockRow(1), {"BOOM", "", "", "1", "5"});
    pressOK();
    EXPECT_FALSE(messages().contains("Saved successfully"));
    EXPECT_FALSE(messages().contains("Bill Not saved"));
    const QStringList shown = messages();
    EXPECT_TRUE(shown.contains("Purchase could not be saved")) << shown.join("|").toStdString();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const QString& m) { return m.startsWith("Error inside saving bill "); }));
    // Covers the document, the approval and the posted tables; a row left in one of them would be
    // a receipt that is half saved.
    for (const char* t : {"VQStore_SBillDoc", "VQStore_SbillDoctr", "Store_Approval", "StoreBill", "StoreBillTr"})
        EXPECT_EQ(count(QString::fromLatin1(t)), 0) << t;
    // The document is still on screen, unnumbered, and saves once mended.
    EXPECT_TRUE(form->inEntryState());
    // The number must not stay on the screen after the failure. The later save takes GRA0000001,
    // so the failed one left no gap in the series.
    EXPECT_TRUE(ctl()->bno->text().isEmpty());
    EXPECT_EQ(grid()->textMatrix(blockRow(1), ucGRN::colCode), "BOOM");
    // blankCurrentItem works on the row the cursor is on, so the cursor is put on BOOM's line
    // first.
    ctl()->grid()->setRowCol(blockRow(1), ucGRN::colCode);
    ctl()->blankCurrentItem(false);
    pressOK();
    EXPECT_EQ(status("GRA0000001", "PU"), 1) << messages().join("|").toStdString();
    EXPECT_EQ(count("StoreBillTr"), 1);
}

// Saves two pending receipts, goes back to the first, removes its second line and saves it again.
// The edit must replace the stored lines and keep the document's number, and browsing must then go
// on from that number.
TEST_F(GrnTest, EditReplacesLinesAndBrowsingFollowsNumbers)
{
    addStep("PU", "CHECK", "STORE");   // stays pending, so it can be edited
    openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "2", "5"});
    enterLine(blockRow(1), {"I1", "B1", "2026-01-01", "3", "10"});
    pressOK();
    openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "9", "5"});
    pressOK();
    ASSERT_EQ(ctl()->bno->text(), "GRA0000002");

    ctl()->GrnBack();
    EXPECT_EQ(ctl()->bno->text(), "GRA0000001");
    form->onEdit();
    ASSERT_TRUE(form->inEntryState());
    grid()->setRowCol(blockRow(1), ucGRN::colCode);
    ctl()->blankCurrentItem(false);
    pressOK();
    // The first receipt had two lines. One row now means that the old lines were replaced; adding
    // the edited line to them would give three.
    EXPECT_EQ(count("VQStore_SbillDoctr", "billno = 'GRA0000001'"), 1);
    // Still two headers: the edit wrote over GRA0000001 and did not make a third document.
    EXPECT_EQ(count("VQStore_SBillDoc"), 2);
    ctl()->GrnNext();
    EXPECT_EQ(ctl()->bno->text(), "GRA0000002");
    script().clearRecords();
    // Already on the highest number, so there is nowhere to go and the message is all that
    // happens.
    ctl()->GrnNext();
    EXPECT_EQ(messages(), QStringList{"This is the last record"});
}

// F7 keeps the narration and F8 (or a click on the key legend) the comments
// of the receipt; once saved, F7 shows the narration without letting it change.
TEST_F(GrnTest, NarrationAndCommentsAreKeptWithTheReceipt)
{
    ucGRN* c = openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "4", "12.5"});
    // Each handler is queued before its key is pressed, because the dialog runs and closes within
    // the key press.
    script().onModal("frmbillnarr", [](QDialog* d) {
        d->findChild<QPlainTextEdit*>("Text1")->setPlainText("Delivered by van 7");
        d->accept();
        return d->result();
    });
    script().onModal("frmbillcomm", [](QDialog* d) {
        d->findChild<QTextEdit*>("header")->setPlainText("Two cartons dented");
        d->accept();
        return d->result();
    });
    vqtest::Keyboard::press(Qt::Key_F7);
    vqtest::Keyboard::press(Qt::Key_F8);
    // A click on the key legend opens the same comments.
    script().onModal("frmbillcomm", [](QDialog* d) {
        auto* t = d->findChild<QTextEdit*>("header");
        // Adds to the text it finds, so the result is right only if the dialog opened by the click
        // carries what F8 stored.
        t->setPlainText(t->toPlainText() + ", one leaking");
        d->accept();
        return d->result();
    });
    QTest::mouseClick(c->findChild<QLabel*>("lblKeys"), Qt::LeftButton);
    // Nothing left in the queue means that all three dialogs really opened; a key that did nothing
    // would leave its answer waiting.
    EXPECT_EQ(script().pendingAnswers(), 0);
    pressOK();
    ASSERT_TRUE(messages().contains("Saved successfully")) << messages().join("|").toStdString();
    EXPECT_EQ(common::toText(value("select billdesc from VQStore_SBillDoc where billno = 'GRA0000001'")),
              "Delivered by van 7");
    EXPECT_TRUE(common::toText(value("select billcomm from VQStore_SBillDoc where billno = 'GRA0000001'"))
                    .contains("Two cartons dented, one leaking"));

    // Starts as false and turns true only inside the dialog, so the check also fails if F7 opens
    // nothing after the save.
    bool readOnly = false;
    script().onModal("frmbillnarr", [&readOnly](QDialog* d) {
        auto* t = d->findChild<QPlainTextEdit*>("Text1");
        readOnly = !t->isEnabled() && t->toPlainText() == "Delivered by van 7";
        d->accept();
        return d->result();
    });
    vqtest::Keyboard::press(Qt::Key_F7);
    EXPECT_TRUE(readOnly);
    EXPECT_EQ(c->billdesc, "Delivered by van 7");
}

// Alt+F2 opens the new-item form for the supplier; Alt+F5 the voucher type
// chooser of the receipt's code.
TEST_F(GrnTest, AltKeysOpenTheNewItemFormAndTheVoucherTypeChooser)
{
    openNew();
    fillHeader();
    QString acode, chooserTc;
    // The supplier's code is read from the form and the form is then rejected, so no item is
    // created. The chooser below is treated the same way.
    script().onModal("FRMNEWITEM", [&acode](QDialog* d) {
        acode = static_cast<billing::FRMNEWITEM*>(d)->acode;
        d->reject();
        return d->result();
    });
    script().onModal("frmtc", [&chooserTc](QDialog* d) {
        chooserTc = static_cast<billing::frmtc*>(d)->tc;
        d->reject();
        return d->result();
    });
    QTest::keyClick(form.get(), Qt::Key_F2, Qt::AltModifier);
    QTest::keyClick(form.get(), Qt::Key_F5, Qt::AltModifier);
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(acode, "SUPP");
    EXPECT_EQ(chooserTc, "PU");
}

// Excise on the amount: the store's EXAMT head formula gives the base when
// there is one, else the sum of the line amounts.
TEST_F(GrnTest, ExciseBaseFollowsTheStoresHeadFormula)
{
    // The rate is 10% on a line of 1 x 1234.50. With no formula the duty is 123.45. With the
    // formula, the base is the amount plus the sales tax, 1234.50 + 61.73 = 1296.23, and the duty
    // becomes 129.62.
    ucGRN* c = openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "1", "1234.5"});
    c->texdutyon->setCurrentIndex(c->texdutyon->findText("Amount", Qt::MatchFixedString));
    c->texdutyrate->setText("10");
    c->grosstot();
    EXPECT_EQ(c->texdutyamt->text(), "123.45");
    conn().execute("insert into billhdma (code, formula) values ('EXAMTPU', '{XAMT}+{STAX}')");
    // Inserting the formula changes nothing on the screen by itself; the totals have to be worked
    // out again, and this run must pick up the new row.
    c->grosstot();
    EXPECT_EQ(c->tstaxamt->text(), "61.73");
    EXPECT_EQ(c->texdutyamt->text(), "129.62");
}

} // namespace
} // namespace grntest

namespace grntest {
namespace {

// The status under the buttons follows the receipt on screen: an approved
// one shown, then a new one added and saved to wait for its approval.
TEST_F(GrnTest, StatusFollowsTheReceiptSavedAfterAnApprovedOne)
{
    // The first receipt is saved while there is no approval step, so it is approved at once. The
    // step is added afterwards and applies to the second one alone.
    openNew();
    fillHeader();
    enterLine(blockRow(0), {"N1", "", "", "2", "5"});
    pressOK();
    ASSERT_EQ(status("GRA0000001", "PU"), 1);
    // The window is closed and built again so that it opens on the stored receipt, with its label
    // read from there and not left over from the save.
    form.reset();
    addStep("PU", "CHECK", "STORE");
    form = std::make_unique<grn::frmGRNdocument>();
    form->tc = QStringLiteral("PU");
    form->show();
    vqtest::Keyboard::activate(form.get());
    auto* label = form->findChild<QLabel*>("lblStatus");
    ASSERT_EQ(ctl()->bno->text(), "GRA0000001");
    EXPECT_EQ(label->text(), "Approved GRN");
    vqtest::Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_TRUE(form->inEntryState());
    // The label must change as soon as the new receipt is begun, before it is saved; otherwise the
    // old "Approved GRN" would stand over a document nobody has approved.
    EXPECT_EQ(label->text(), "Unapproved GRN");
    typeBox(ctl()->cno, QStringLiteral("SUPP"));
    typeBox(ctl()->sac, QStringLiteral("PURCH"));
    ctl()->zuDate1->setDate(QDate(2024, 4, 3));
    typeBox(ctl()->tpbillno, QStringLiteral("V-101"));
    typeBox(ctl()->tsaletaxcatg, QStringLiteral("VAT5"));
    enterLine(blockRow(0), {"N1", "", "", "1", "5"});
    vqtest::Keyboard::press(Qt::Key_O, Qt::AltModifier);
    ASSERT_TRUE(messages().contains("Saved successfully")) << messages().join("|").toStdString();
    EXPECT_EQ(ctl()->bno->text(), "GRA0000002");
    // Checked in the database as well as on the label, so the text under the buttons is known to
    // match the stored status.
    EXPECT_EQ(status("GRA0000002", "PU"), 0);
    EXPECT_EQ(label->text(), "Unapproved GRN");
}

} // namespace
} // namespace grntest
