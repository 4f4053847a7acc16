// The posted purchase window driven as a user drives it: add, edit and
// cancel a goods receipt, with the bill, its stock lines and the stock
// checked after each step; who may post without approval; browsing.
#include "purchase_fixture.h"
#include "Keyboard.h"

#include "common/text.h"
#include "platform/ui/Registry.h"
#include "reports/DocPrintOpeners.h"
#include "session/launchers.h"
#include <QComboBox>
#include <QTextEdit>

namespace purchasetest {
namespace {

// Records what reaches the purchase bill print while it lives.
struct PrintRecorder {
    QStringList got;
    PrintRecorder()
    {
        reports::registerDocPrintOpener("first.printPurchaseBill", [this](const reports::DocPrintRequest& r) {
            got << QStringLiteral("%1 %2 %3").arg(r.docNo, r.tc, r.preview ? "preview" : "print");
        });
    }
    ~PrintRecorder() { reports::registerDocPrintOpener("first.printPurchaseBill", {}); }
};

TEST_F(PurchaseTest, ReceiptAddedEditedAndCancelledFromTheWindow)
{
    // keeper holds the approval right of goods receipts, not the manager role.
    open();
    EXPECT_TRUE(form->Frame2->isVisible());
    click("CMDADD");
    ASSERT_TRUE(form->Frame3->isVisible());
    fillHeader();
    enterLine(1, {"I1", "B1", "10", "20", "2026-01-31"});
    enterLine(2, {"N1", "", "4", "5"});
    EXPECT_EQ(form->tamt->text(), "220.00");
    click("CMDOK");
    EXPECT_EQ(script().lastMessage().text, "Saved successfully") << messages().join('|').toStdString();
    EXPECT_TRUE(form->Frame2->isVisible());
    const QString no = form->bno->text();
    EXPECT_EQ(no, "GRA0000001");
    EXPECT_EQ(count("StoreBill", "billno = ? and tc = 'PU' and RI = 'R' and gcode = 'S1' and acode = 'SUPP' and "
                                 "amt = 220 and ramt = 220",
                    {no}),
              1);
    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'PU' and RI = 'R'", {no}), 2);
    EXPECT_EQ(value("select codefld1 from StoreBillTr where billno = ? and sno = 1", {no}).toString().trimmed(), "B1");
    EXPECT_DOUBLE_EQ(stock("I1"), 10);
    EXPECT_DOUBLE_EQ(stock("N1"), 4);

    // Edit: the line quantity changes, the stock follows, no line doubles.
    click("CMDEdit");
    ASSERT_TRUE(form->Frame3->isVisible()) << messages().join('|').toStdString();
    form->setCell(1, frmGRN::colQty, "7");
    click("CMDOK");
    EXPECT_EQ(script().lastMessage().text, "Saved successfully") << messages().join('|').toStdString();
    EXPECT_EQ(form->bno->text(), no);
    EXPECT_EQ(count("StoreBill", "billno = ?", {no}), 1);
    EXPECT_EQ(count("StoreBillTr", "billno = ?", {no}), 2);
    EXPECT_DOUBLE_EQ(stock("I1"), 7);
    EXPECT_DOUBLE_EQ(number("select amt from StoreBill where billno = ?", {no}), 160);

    // Cancel (a manager's command): quantities and amounts drop to 0, the
    // bill stays readable and shows the cancelled label.
    actAs("boss", "MANAGER");
    script().answerMsg(ui::MsgResult::Yes);
    script().onModal("frmreceiptcancel", [](QDialog* d) {
        d->findChild<QLineEdit*>("txtreasion")->setText("wrong supplier");
        d->findChild<QPushButton*>("Command1")->click();
        return 1;
    });
    click("cmdCancelBill");
    EXPECT_EQ(count("StoreBill", "billno = ? and billcancel = 1 and amt = 0 and cancelreason = 'wrong supplier'",
                    {no}),
              1);
    EXPECT_DOUBLE_EQ(stock("I1"), 0);
    EXPECT_DOUBLE_EQ(stock("N1"), 0);
    EXPECT_DOUBLE_EQ(number("select sum(orgqty) from StoreBillTr where billno = ?", {no}), 11);
    EXPECT_FALSE(form->lblbillcancel->isHidden());

    // A cancelled bill is neither changed nor cancelled again.
    click("CMDEdit");
    EXPECT_EQ(script().lastMessage().text, "This Bill has been canceled, so it can't be edit");
    EXPECT_FALSE(form->Frame3->isVisible());
    click("cmdCancelBill");
    EXPECT_EQ(script().lastMessage().text, "This bill no is already canceled");
}

TEST_F(PurchaseTest, UserWithoutTheApprovalRightIsRefusedAndNothingIsWritten)
{
    const QString no = post("PU", {{"N1", "", 5}});
    actAs("clerk", "USER");
    open("PU", no);
    click("CMDADD");
    EXPECT_EQ(script().lastMessage().text,
              "You need the approval right of Goods Receipt to enter or change a receipt without approval");
    EXPECT_FALSE(form->Frame3->isVisible());
    click("CMDEdit");
    EXPECT_EQ(script().lastMessage().text,
              "You need the approval right of Goods Receipt to enter or change a receipt without approval");
    EXPECT_FALSE(form->Frame3->isVisible());

    // The routine itself refuses too, whatever window calls it.
    purchase::GrnDocument d = bill("PU", {{"N1", "", 3}});
    purchase::SaveResult r = purchase::savePostedPurchase(d, true, QString(), false);
    EXPECT_EQ(int(r.outcome), int(purchase::SaveOutcome::Refused));
    purchase::GrnDocument old = *purchase::loadPostedPurchase(no, "PU");
    old.lines[0].qty = 50;
    r = purchase::savePostedPurchase(old, false, "S1", false);
    EXPECT_EQ(int(r.outcome), int(purchase::SaveOutcome::Refused));
    EXPECT_EQ(count("StoreBill"), 1);
    EXPECT_DOUBLE_EQ(stock("N1"), 5);

    // The right of returns does not come with a member of another path only.
    addStep("PR", "PASS", "ACCOUNTS");
    EXPECT_FALSE(purchase::mayPostPurchaseDirectly("PR"));
    addMember("ACCOUNTS", "clerk");
    EXPECT_TRUE(purchase::mayPostPurchaseDirectly("PR"));
    EXPECT_FALSE(purchase::mayPostPurchaseDirectly("PU"));
    actAs("clerk", "manager");
    EXPECT_TRUE(purchase::mayPostPurchaseDirectly("PU"));
}

TEST_F(PurchaseTest, CheckFailuresKeepEntryModeAndWriteNothing)
{
    open();
    click("CMDADD");
    click("CMDOK");
    EXPECT_EQ(script().lastMessage().text, "Please enter Supplier code");
    fillHeader();
    enterLine(1, {"I1", "", "2", "10"});
    click("CMDOK");
    EXPECT_EQ(script().lastMessage().text, "Item 'I1' requires Batch No");
    EXPECT_FALSE(messages().contains("Bill Not saved"));
    EXPECT_EQ(form->MSHFlexGrid1->col(), frmGRN::colBatch);
    EXPECT_TRUE(form->Frame3->isVisible());
    EXPECT_EQ(count("StoreBill"), 0);
    EXPECT_EQ(count("StoreBillTr"), 0);
}

TEST_F(PurchaseTest, OpensOnTheLowestBillOfTheStoreAndStepsThroughThem)
{
    open();
    EXPECT_TRUE(form->bno->text().isEmpty());   // no bill: empty, browse mode
    EXPECT_TRUE(form->Frame2->isVisible());
    form.reset();

    const QString a = post("PU", {{"N1", "", 1}});
    const QString b = post("PU", {{"N1", "", 2}});
    conn().execute("insert into StoreBill (billno, tc, gcode) values ('GRA0000000', 'PU', 'S2')");
    open();
    EXPECT_EQ(form->bno->text(), a);
    EXPECT_EQ(form->windowTitle(), "Goods Receipt Note");
    click("CMDBack");
    EXPECT_EQ(script().lastMessage().text, "This is the first record");   // S2's bill is skipped
    click("CMDNext");
    EXPECT_EQ(form->bno->text(), b);
    click("CMDNext");
    EXPECT_EQ(script().lastMessage().text, "This is the last record");
    EXPECT_EQ(form->bno->text(), b);

    // Add then Cancel reopens the bill shown before.
    click("CMDADD");
    click("CMDCancel");
    EXPECT_EQ(form->bno->text(), b);
    EXPECT_EQ(form->MSHFlexGrid1->textMatrix(1, frmGRN::colQty), "2");
}

TEST_F(PurchaseTest, ReturnWindowShowsItsOwnCaptionsAndTheItemBalance)
{
    post("PU", {{"N1", "", 9}});
    const QString ret = post("PR", {{"N1", "", 4}});
    open("PR");
    EXPECT_EQ(form->windowTitle(), "Purchase Return Entry");
    EXPECT_EQ(form->lblno->text(), "Serial No.");
    EXPECT_EQ(form->cmdCancelBill->text(), "&Cancel Purchase Return");
    EXPECT_TRUE(form->tpbillno->isHidden());
    EXPECT_TRUE(form->txtpo->isHidden());
    EXPECT_FALSE(form->lblItemBal->isHidden());
    EXPECT_EQ(form->bno->text(), ret);
    // The balance leaves out the return on screen.
    EXPECT_EQ(form->lblItemBal->text(), "9");
}

TEST_F(PurchaseTest, SupplierBillNumberUsedBeforeIsAskedAbout)
{
    purchase::GrnDocument d = bill("PU", {{"N1", "", 1}});
    d.h.pbillno = "V-7";
    ASSERT_EQ(int(purchase::savePostedPurchase(d, true, QString(), false).outcome), int(purchase::SaveOutcome::Saved));
    open();
    click("CMDADD");
    fillHeader();
    script().answerMsg(ui::MsgResult::No);
    vqtest::Keyboard::fill(form->tpbillno, "V-7");
    EXPECT_EQ(vqtest::Keyboard::focused(), form->tpbillno);   // kept there
    EXPECT_EQ(script().lastMessage().text, "This Party Billno already in use, Do you want to enter this again ");
    // Another supplier's number is taken without a question.
    conn().execute("update StoreBill set acode = 'CASH'");
    script().clearRecords();
    vqtest::Keyboard::focusOn(form->tpbillno);
    vqtest::Keyboard::tab();
    EXPECT_NE(vqtest::Keyboard::focused(), form->tpbillno);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(PurchaseTest, F6EmptiesTheCurrentLineAfterAsking)
{
    open();
    click("CMDADD");
    fillHeader();
    enterLine(1, {"N1", "", "4", "5"});
    enterLine(2, {"N1", "", "1", "5"});
    vqtest::Keyboard::activate(form.get());
    form->MSHFlexGrid1->setRowCol(1, frmGRN::colQty);
    vqtest::Keyboard::focusOn(form->MSHFlexGrid1->view());
    script().answerMsg(ui::MsgResult::No);
    vqtest::Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(form->MSHFlexGrid1->textMatrix(1, frmGRN::colCode), "N1");
    script().answerMsg(ui::MsgResult::Yes);
    vqtest::Keyboard::press(Qt::Key_F6);
    EXPECT_EQ(script().lastMessage().text, "Do you want to delete this row?");
    EXPECT_TRUE(form->MSHFlexGrid1->textMatrix(1, frmGRN::colCode).isEmpty());
    // The grid keeps its current cell and has the focus.
    EXPECT_EQ(std::pair(form->MSHFlexGrid1->row(), form->MSHFlexGrid1->col()), std::pair(1, int(frmGRN::colQty)));
    EXPECT_TRUE(form->MSHFlexGrid1->isAncestorOf(vqtest::Keyboard::focused())) << vqtest::Keyboard::focusPath().toStdString();
    click("CMDOK");
    EXPECT_EQ(script().lastMessage().text, "Saved successfully") << messages().join('|').toStdString();
    EXPECT_EQ(count("StoreBillTr"), 1);
    EXPECT_DOUBLE_EQ(stock("N1"), 1);
}

// Excise on the amount: the store's EXAMT head formula of the window's code
// gives the base, else the line amounts do; the saved bill keeps the duty.
TEST_F(PurchaseTest, ExciseBaseFollowsTheStoresHeadFormula)
{
    // A head of the purchase returns plays no part in a goods receipt.
    conn().execute("insert into billhdma (code, formula) values ('EXAMTPR', '{XAMT}+{XAMT}')");
    open();
    click("CMDADD");
    fillHeader();
    enterLine(1, {"N1", "", "4", "250"});
    form->setCell(1, frmGRN::colTax, "5");
    form->tsaletaxcatg->setText("ST5");
    form->texdutyon->setCurrentIndex(form->texdutyon->findText("Amount"));
    form->texdutyrate->setText("10");
    form->teducessrate->setText("2");
    form->grosstot();
    EXPECT_EQ(form->tstaxamt->text(), "50.00");
    EXPECT_EQ(form->texdutyamt->text(), "100.00");

    conn().execute("insert into billhdma (code, formula) values ('EXAMTPU', '{XAMT}+{STAX}')");
    form->grosstot();
    EXPECT_EQ(form->texdutyamt->text(), "105.00");
    EXPECT_EQ(form->teducessamt->text(), "2.10");
    // On the quantity the formula does not count.
    form->texdutyon->setCurrentIndex(form->texdutyon->findText("Qty"));
    EXPECT_EQ(form->texdutyamt->text(), "40.00");
    form->texdutyon->setCurrentIndex(form->texdutyon->findText("Amount"));

    click("CMDOK");
    ASSERT_EQ(script().lastMessage().text, "Saved successfully") << messages().join('|').toStdString();
    const QString no = form->bno->text();
    EXPECT_DOUBLE_EQ(number("select exduty from StoreBill where billno = ?", {no}), 105);
    EXPECT_DOUBLE_EQ(number("select educess from StoreBill where billno = ?", {no}), 2.1);
    EXPECT_DOUBLE_EQ(number("select ramt from StoreBill where billno = ?", {no}), 1157.1);
}

// F1 lists the window's keys, Alt+F12 among them; the order lines only on a
// goods receipt. The reminder under the items follows the same rule.
TEST_F(PurchaseTest, KeyHelpListsTheWindowsKeys)
{
    for (const char* tc : {"PU", "PR"}) {
        SCOPED_TRACE(tc);
        const bool receipt = QString::fromLatin1(tc) == "PU";
        open(QString::fromLatin1(tc));
        QStringList shown;
        script().onModal("frmGRNKeyHelp", [&shown](QDialog* d) {
            for (QLabel* l : d->findChildren<QLabel*>())
                shown << l->text();
            QTest::keyClick(d, Qt::Key_Escape);
            return d->result();
        });
        QTest::keyClick(form.get(), Qt::Key_F1);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.first(), "Short Cut Keys:");
        for (const char* k : {"F4: Save & Print", "F6: Delete Item Entry", "F8: Comments", "Alt+F2: New Item for the Supplier",
                              "Alt+F12: Change Bill No", "Esc: Close the Window"})
            EXPECT_TRUE(shown.contains(QString::fromLatin1(k))) << k;
        EXPECT_EQ(shown.contains("Ctrl+F7: Choose Purchase Order to Adjust"), receipt);
        EXPECT_EQ(form->lblKeys->text().contains("Ctrl-F7"), receipt);
        EXPECT_TRUE(form->isVisible());   // Esc closed the help, not the window
    }
}

// Alt with a letter types the stored macro; Alt with a function key keeps
// its command even when a macro sits on the letter of the same key code.
TEST_F(PurchaseTest, KeyMacrosTypeTextAndLeaveFunctionKeysAlone)
{
    conn().execute("insert into macrotable (cntrl, mkey, descr) values ('ALT', 'G', 'GATE-7')");
    conn().execute("insert into macrotable (cntrl, mkey, descr) values ('ALT', 'Q', 'oops')");
    open();
    click("CMDADD");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->txtgateno->setFocus();
    QTest::keyClick(form->txtgateno, Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(form->txtgateno->text(), "GATE-7");
    bool newItem = false;
    script().onModal("FRMNEWITEM", [&newItem](QDialog* d) {
        newItem = true;
        d->reject();
        return d->result();
    });
    QTest::keyClick(form->txtgateno, Qt::Key_F2, Qt::AltModifier);
    EXPECT_TRUE(newItem);
    EXPECT_EQ(form->txtgateno->text(), "GATE-7");
}

// F8 and a click on the key legend open the same comments, kept with the bill.
TEST_F(PurchaseTest, KeyLegendClickOpensTheCommentsAsF8Does)
{
    open();
    click("CMDADD");
    fillHeader();
    enterLine(1, {"N1", "", "4", "5"});
    QString shown;
    script().onModal("frmbillcomm", [](QDialog* d) {
        d->findChild<QTextEdit*>("header")->setPlainText("Two cartons dented");
        d->accept();
        return d->result();
    });
    QTest::mouseClick(form->lblKeys, Qt::LeftButton);
    script().onModal("frmbillcomm", [&shown](QDialog* d) {
        shown = d->findChild<QTextEdit*>("header")->toPlainText();
        d->accept();
        return d->result();
    });
    QTest::keyClick(form.get(), Qt::Key_F8);
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(shown, "Two cartons dented");
    click("CMDOK");
    ASSERT_EQ(script().lastMessage().text, "Saved successfully") << messages().join('|').toStdString();
    EXPECT_TRUE(common::toText(value("select billcomm from StoreBill where billno = ?", {form->bno->text()}))
                    .contains("Two cartons dented"));
}

// Print and Preview hand the shown bill to the purchase bill print; Preview
// of a bill without a supplier code stops before it.
TEST_F(PurchaseTest, PrintAndPreviewReachThePurchaseBillPrint)
{
    PrintRecorder printed;
    const QString no = post("PU", {{"N1", "", 5}});
    open("PU", no);
    const struct {
        const char* button;
        const char* supplier;
        QStringList requests;
        QString message;
    } cases[] = {
        {"mdprint", "SUPP", {no + " PU print"}, {}},
        {"Command1", "SUPP", {no + " PU preview"}, {}},
        {"Command1", "", {}, "Cannot leave the client field blank"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string(k.button) + " '" + k.supplier + "'");
        printed.got.clear();
        script().clearRecords();
        form->cno->setText(QString::fromLatin1(k.supplier));
        click(k.button);
        EXPECT_EQ(printed.got, k.requests);
        EXPECT_EQ(messages(), k.message.isEmpty() ? QStringList{} : QStringList{k.message});
    }
}

// A return entered in the window is posted and takes the stock out; Save &
// Print of one the stock cannot cover saves nothing and previews nothing.
TEST_F(PurchaseTest, ReturnAddedThroughTheWindowWithSaveAndPrint)
{
    PrintRecorder printed;
    post("PU", {{"N1", "", 6}});
    open("PR");
    click("CMDADD");
    fillHeader();
    enterLine(1, {"N1", "", "4", "5"});
    click("CMDOK");
    ASSERT_EQ(script().lastMessage().text, "Saved successfully") << messages().join('|').toStdString();
    const QString ret = form->bno->text();
    EXPECT_EQ(ret, "PRA0000001");
    EXPECT_EQ(count("StoreBillTr", "billno = ? and tc = 'PR' and RI = 'I' and icode = 'N1' and qty = 4", {ret}), 1);
    EXPECT_DOUBLE_EQ(stock("N1"), 2);

    click("CMDADD");
    fillHeader();
    enterLine(1, {"N1", "", "3", "5"});
    script().clearRecords();
    click("saveprint");
    EXPECT_EQ(messages(), (QStringList{"Item Code = 'N1' \rmust be less than or equals to the available Quantity "
                                       "\rAvailable Qty = 2 on 02/04/2024\r(the stock would go below zero on that date)"}));
    EXPECT_TRUE(printed.got.isEmpty());
    EXPECT_TRUE(form->Frame3->isVisible());
    EXPECT_EQ(count("StoreBill", "tc = 'PR'"), 1);
    EXPECT_DOUBLE_EQ(stock("N1"), 2);

    // Within the stock, Save & Print saves and previews the new return.
    form->setCell(1, frmGRN::colQty, "2");
    click("saveprint");
    EXPECT_TRUE(messages().contains("Saved successfully")) << messages().join('|').toStdString();
    EXPECT_EQ(printed.got, QStringList{"PRA0000002 PR preview"});
    EXPECT_DOUBLE_EQ(stock("N1"), 0);
}

TEST_F(PurchaseTest, MenuCommandOpensTheRegisteredWindow)
{
    ui::formRegistry().add("frmGRN", [](QWidget* p) -> QWidget* { return new frmGRN(p); });
    QWidget* w = session::createScreen("frmGRN", {{"tc", "PR"}});
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(session::isPlaceholder(w));
    auto* f = qobject_cast<frmGRN*>(w);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tc, "PR");
    delete w;
}

} // namespace
} // namespace purchasetest
