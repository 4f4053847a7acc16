// The approval path from its definition to the posting of the document.
#include "approval_fixture.h"

#include "approval/frmAppDefine.h"
#include "approval/frmApprovedUnapprovedGrn.h"
#include "approval/frmRoleDetail.h"
#include "posting/approval/posting.h"
#include "approval/roles.h"
#include "approval/ucApprovalAuthorization.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"
#include "Keyboard.h"
#include "posting/storestock.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>

using namespace approvaltest;

namespace {

// Types into the cell under the cursor (the first key opens its editor) and
// leaves it with Enter, as keys to the focused widget.
void typeEnter(const QString& text)
{
    vqtest::Keyboard::typeEnter(text);
}

// The approver marks the step under the cursor: Enter in the grid.
void markByKeys(approval::ucApprovalAuthorization* c)
{
    c->grid()->setFocus();
    vqtest::Keyboard::enter();
}

// The approver presses Approved: Tab on to it, then Enter.
void approveByKeys(approval::ucApprovalAuthorization* c)
{
    for (int i = 0; i < 10 && vqtest::Keyboard::focused() != c->approvedButton(); ++i)
        vqtest::Keyboard::tab();
    ASSERT_EQ(vqtest::Keyboard::focused(), c->approvedButton()) << vqtest::Keyboard::focusPath().toStdString();
    vqtest::Keyboard::enter();
}

} // namespace

TEST_F(ApprovalTest, PathTestCountsStepsOnlyAndTableNamesRefuseUnknownKinds)
{
    conn().execute("insert into Store_Appdefinition (code, description) values ('PU', 'GRN path')");
    EXPECT_FALSE(common::hasApprovalSetup("PU"));   // a definition without steps is no path
    addStep("PU", "CHECK", "STORE");
    EXPECT_TRUE(common::hasApprovalSetup("PU"));
    EXPECT_FALSE(common::hasApprovalSetup("PR"));

    EXPECT_EQ(first::getDocumentTableName(1), "INDENTM_DOCUMENT");
    EXPECT_EQ(first::getDocumentTableName(8), "Ordertr");
    for (int kind : {0, 9}) {
        EXPECT_EQ(first::getDocumentTableName(kind), QString());
        EXPECT_EQ(script().lastMessage().text, "Invalid enumeration value");
    }
}

TEST_F(ApprovalTest, DocumentWithoutPathIsApprovedAndPostedAtSave)
{
    pendingDoc("GRN1", "PU", {{"I1", "B1", 5}, {"T1", "TB", 2}});
    {
        db::Transaction save(conn());   // the entry form's saving transaction
        ASSERT_TRUE(first::approveAutomaticallyIfNoPath("PU", "GRN1"));
        save.commit();
    }
    EXPECT_EQ(count("Store_Approval", "Refno = 'GRN1' and tc = 'PU' and Apptype = 'AUTO' and Appstate = 1 and "
                                      "Appuser = 'clerk' and Appdesc is null"),
              1);
    EXPECT_EQ(status("GRN1", "PU"), 1);
    EXPECT_EQ(count("StoreBill", "billno = 'GRN1' and tc = 'PU'"), 1);
    EXPECT_DOUBLE_EQ(stock("I1"), 5);
    EXPECT_EQ(count("Store_ItemTag", "purBillno = 'GRN1'"), 2);   // one tag per received pen

    // With a path the save leaves the document pending.
    addStep("PU", "CHECK", "STORE");
    pendingDoc("GRN2", "PU", {{"I1", "B1", 1}});
    EXPECT_FALSE(first::approveAutomaticallyIfNoPath("PU", "GRN2"));
    EXPECT_EQ(status("GRN2", "PU"), 0);
    EXPECT_EQ(count("Store_Approval", "Refno = 'GRN2'"), 0);
}

// The tags are the store's: without its routine registered, a receipt of a
// tagged item is refused whole rather than posted untagged; one without
// tagged items still posts.
TEST_F(ApprovalTest, ReceiptOfTaggedItemIsRefusedWithoutTheStoresTagRoutine)
{
    ASSERT_TRUE(ui::callbackRegistry().remove(QString::fromLatin1(first::kReceiptTagsCallback)));
    pendingDoc("GRN1", "PU", {{"I1", "B1", 5}, {"T1", "TB", 2}});
    {
        db::Transaction save(conn());
        EXPECT_THROW(first::approveAutomaticallyIfNoPath("PU", "GRN1"), vb::Error);
    }
    EXPECT_EQ(status("GRN1", "PU"), 0);
    EXPECT_EQ(count("StoreBill", "billno = 'GRN1'"), 0);
    EXPECT_EQ(count("Store_ItemTag"), 0);

    pendingDoc("GRN2", "PU", {{"I1", "B1", 5}});
    {
        db::Transaction save(conn());
        ASSERT_TRUE(first::approveAutomaticallyIfNoPath("PU", "GRN2"));
        save.commit();
    }
    EXPECT_EQ(status("GRN2", "PU"), 1);
    EXPECT_DOUBLE_EQ(stock("I1"), 5);
}

// Roles and a two-step path defined through the forms; the pending receipt
// approved by a member of each role in turn on the approval form.
TEST_F(ApprovalTest, TwoStepPathDefinedInFormsApprovedByEachRoleThenPosted)
{
    {
        // Roles in name order: Accounts, Store keeper; users: accountant, clerk, keeper.
        approval::frmRoleDetail roles;
        auto* fgRole = roles.findChild<ui::FlexGrid*>("fgRole");
        auto* fgSelectUser = roles.findChild<ui::FlexGrid*>("fgSelectUser");
        ASSERT_EQ(fgRole->textMatrix(2, 1), "Store keeper");
        for (const auto& [roleRow, userRow] : {std::pair{2, 3}, std::pair{1, 1}}) {
            fgRole->setRow(roleRow);
            roles.chooseRole();
            vqtest::Keyboard::pressButton(roles.findChild<QPushButton*>("cmdedit"));
            fgSelectUser->setRow(userRow);
            roles.addSelectedUser();
            roles.addSelectedUser();   // the same user again is refused
            EXPECT_EQ(script().lastMessage().text, "The user traying to add is allready present in the role");
            vqtest::Keyboard::pressButton(roles.findChild<QPushButton*>("cmdsave"));
            // Saved: the members grid is closed for editing again.
            ASSERT_FALSE(roles.findChild<ui::FlexGrid*>("fgUser")->isEnabled()) << messages().join("\n").toStdString();
        }
    }
    EXPECT_TRUE(first::isUserInRole("keeper", "STORE"));
    EXPECT_TRUE(first::isUserInRole("accountant", "ACCOUNTS"));
    EXPECT_FALSE(first::isUserInRole("keeper", "ACCOUNTS"));

    approval::frmAppDefine def;
    def.findChild<QComboBox*>("CmbTransaction")->setCurrentIndex(0);   // GRN
    vqtest::Keyboard::activate(&def);
    // Show and Exit answer to Alt letters of their own.
    EXPECT_TRUE(vqtest::shortcutClashes(&def).isEmpty()) << vqtest::shortcutClashes(&def).join('\n').toStdString();
    EXPECT_EQ(QKeySequence::mnemonic(def.findChild<QPushButton*>("CmdCAncel")->text()), QKeySequence(Qt::ALT | Qt::Key_X));
    vqtest::Keyboard::press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(def.currentCode(), "PU");
    auto* g = def.findChild<ui::FlexGrid*>("fg1");
    g->setRowCol(1, 0);
    g->setFocus();
    // Type, Role; Enter after the role goes on to the next line's type.
    typeEnter("check");
    EXPECT_EQ(g->col(), 2);
    typeEnter("STORE");
    EXPECT_EQ(g->row(), 2);
    EXPECT_EQ(g->col(), 0);
    typeEnter("PASS");
    typeEnter("ACCOUNTS");
    EXPECT_EQ(g->textMatrix(1, 3), "Store keeper");
    // Tab leaves the grid.
    vqtest::Keyboard::tab();
    EXPECT_FALSE(g->isAncestorOf(vqtest::Keyboard::focused())) << vqtest::Keyboard::focusPath().toStdString();
    def.findChild<QLineEdit*>("txdesc")->setFocus();
    vqtest::Keyboard::type("Receipts");
    def.findChild<QPushButton*>("cmdSave")->setFocus();
    vqtest::Keyboard::enter();
    EXPECT_EQ(count("Store_Appdeptr", "Appcode = 'PU'"), 2) << messages().join("\n").toStdString();

    pendingDoc("GRN7", "PU", {{"I1", "B1", 6}});
    pendingDoc("GRN8", "PU", {{"I1", "B1", 1}}, "S2");   // another store's: not listed
    gStoreGroup = "S1";
    approval::frmApprovedUnapprovedGrn form;
    form.tc = "PU";
    vqtest::Keyboard::activate(&form);
    EXPECT_EQ(form.windowTitle(), "  Approve GRN");
    EXPECT_EQ(form.list()->textMatrix(1, 0), "GRN7");
    EXPECT_EQ(form.list()->textMatrix(2, 0), "");
    form.list()->setRow(1);
    form.chooseCurrent();
    auto* control = form.approvalControl();
    ui::FlexGrid* fg2 = control->grid();
    EXPECT_TRUE(control->approvedButton()->isEnabled());
    ASSERT_EQ(fg2->textMatrix(1, control->colType).toUpper(), "CHECK");
    ASSERT_EQ(fg2->textMatrix(2, control->colType), "PASS");

    // Approved with no step marked saves nothing and says so.
    gUserName = "keeper";
    approveByKeys(control);
    EXPECT_EQ(script().lastMessage().text, "Nothing was approved: mark a step \"Y\" in the Approved column first");
    EXPECT_EQ(count("Store_Approval"), 0);

    // A user outside the role cannot mark the step.
    gUserName = "clerk";
    fg2->setRowCol(1, control->colApproved);
    markByKeys(control);
    EXPECT_EQ(script().lastMessage().text, "You are not in STORE Role");
    EXPECT_EQ(fg2->textMatrix(1, control->colApproved), "");

    // The keeper gives the first step: recorded, not posted yet.
    gUserName = "keeper";
    gStoreGroup = "S2";   // the approver works at another store
    markByKeys(control);
    EXPECT_EQ(fg2->textMatrix(1, control->colApproved), "Y");
    approveByKeys(control);
    EXPECT_EQ(script().lastMessage().text, "Saved successfully");
    EXPECT_EQ(count("Store_Approval", "Refno = 'GRN7' and Appuser = 'keeper'"), 1);
    EXPECT_EQ(status("GRN7", "PU"), 0);
    EXPECT_EQ(count("StoreBill"), 0);
    EXPECT_EQ(fg2->textMatrix(1, control->colStored), "1");

    // Pressing again writes that step once only, and does not say it saved.
    approveByKeys(control);
    EXPECT_EQ(count("Store_Approval", "Refno = 'GRN7'"), 1);
    EXPECT_EQ(script().lastMessage().text, "Nothing was approved: mark a step \"Y\" in the Approved column first");

    // A keeper cannot give the accountant's step, not even by a forged mark.
    EXPECT_EQ(approval::saveApprovals("PU", "GRN7", 0, {mark("PASS")}), approval::SaveOutcome::Refused);
    EXPECT_EQ(script().lastMessage().text, "You are not in ACCOUNTS Role");
    EXPECT_EQ(count("Store_Approval", "Refno = 'GRN7'"), 1);

    // The accountant gives the last step: the receipt is posted.
    gUserName = "accountant";
    fg2->setRowCol(2, control->colApproved);
    markByKeys(control);
    approveByKeys(control);
    EXPECT_EQ(script().lastMessage().text, "Saved successfully");
    EXPECT_EQ(status("GRN7", "PU"), 1);
    EXPECT_FALSE(control->approvedButton()->isEnabled());
    // Posted in the store it was entered in, whatever the approver's store.
    EXPECT_EQ(common::toText(value("select gcode from StoreBill where billno = 'GRN7'")).trimmed(), "S1");
    EXPECT_DOUBLE_EQ(stock("I1", "S1"), 6);
    EXPECT_DOUBLE_EQ(stock("I1", "S2"), 0);
    EXPECT_DOUBLE_EQ(first::getItemStock("I1", "S1", QDateTime(QDate(2024, 4, 30), QTime(0, 0)), false), 6);

    // An approved document is not approved twice.
    EXPECT_EQ(approval::saveApprovals("PU", "GRN7", 0, {mark("PASS")}), approval::SaveOutcome::Refused);
    EXPECT_EQ(count("StoreBill"), 1);
}

TEST_F(ApprovalTest, FailedPostingLeavesDocumentPendingAndNoApprovalRow)
{
    addStep("PU", "CHECK", "STORE");
    addMember("STORE", "keeper");
    gUserName = "keeper";
    pendingDoc("GRN9", "PU", {{"I1", "B1", 3}, {"BOOM", "X", 1}});
    forceFailureOn("StoreBillTr");
    EXPECT_EQ(approval::saveApprovals("PU", "GRN9", 0, {mark("CHECK")}), approval::SaveOutcome::Failed);
    const QStringList shown = messages();
    EXPECT_TRUE(shown.contains("Purchase could not be saved")) << shown.join("\n").toStdString();
    EXPECT_TRUE(shown.last().startsWith("error in saving Data Purchase could not be saved[1122]"));
    EXPECT_FALSE(shown.contains("Saved successfully"));
    EXPECT_EQ(status("GRN9", "PU"), 0);
    EXPECT_EQ(count("Store_Approval"), 0);
    EXPECT_EQ(count("StoreBill"), 0);
    EXPECT_EQ(count("StoreBillTr"), 0);
    EXPECT_EQ(conn().transactionLevel(), 0);
}

TEST_F(ApprovalTest, CancelledDocumentIsNotApproved)
{
    addStep("PU", "CHECK", "STORE");
    addMember("STORE", "clerk");
    pendingDoc("GRN3", "PU", {{"I1", "B1", 3}});
    EXPECT_EQ(approval::saveApprovals("PU", "GRN3", 1, {mark("CHECK")}), approval::SaveOutcome::Nothing);
    EXPECT_TRUE(messages().isEmpty());
    conn().execute("update VQStore_SBillDoc set billcancel = 1, status = 2 where billno = 'GRN3'");
    EXPECT_EQ(approval::saveApprovals("PU", "GRN3", 0, {mark("CHECK")}), approval::SaveOutcome::Refused);
    EXPECT_EQ(count("Store_Approval"), 0);
}

// The other families post into their own tables and keep their store.
TEST_F(ApprovalTest, IndentsOrdersAndTransfersArePostedOnTheLastApproval)
{
    for (const char* tc : {"II", "PE", "SI"}) {
        addStep(QString::fromLatin1(tc), "CHECK", "STORE");
    }
    addMember("STORE", "keeper");
    gUserName = "keeper";
    gStoreGroup = "S2";
    conn().execute("insert into INDENTM_DOCUMENT (BillNo, tc, IndTo, gcode, userid, ramt, indentStatus) values "
                   "('IND1', 'II', 'S9', 'S1', 'clerk', 40, 0)");
    conn().execute("insert into INDENTTR_DOCUMENT (SNo, BillNo, icode, qty, rate, amt, RI, tc, gcode) values "
                   "(1, 'IND1', 'I1', 4, 10, 40, 'R', 'II', 'S1')");
    conn().execute("insert into DocOrder (billno, tc, acode, name, amt, ramt, gcode, terms, poStatus) values "
                   "('PO1', 'PE', 'SUPP', 'Supplier', 50, 50, 'S1', '  cash  ', 0)");
    conn().execute("insert into DocOrdertr (billno, tc, Icode, QTY, Rate, amt) values ('PO1', 'PE', 'I1', 5, 10, 50)");
    pendingDoc("SI1", "SI", {{"I1", "B1", 2}});
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, sno, icode, codefld1, qty, gcode) values "
                   "('GRN0', 'PU', 'R', 1, 'I1', 'B1', 5, 'S1')");
    conn().execute("update VQStore_SbillDoctr set expdt = ? where billno = 'SI1'",
                   {conn().toBindValue(QDateTime(QDate(1979, 12, 31), QTime(0, 0)))});

    for (const char* doc : {"II:IND1", "PE:PO1", "SI:SI1"}) {
        const QStringList p = QString::fromLatin1(doc).split(':');
        EXPECT_EQ(approval::saveApprovals(p[0], p[1], 0, {mark("CHECK")}), approval::SaveOutcome::Saved)
            << doc << messages().join("\n").toStdString();
    }
    EXPECT_EQ(number("select indentStatus from INDENTM where BillNo = 'IND1'"), 1);
    EXPECT_EQ(number("select indentStatus from INDENTM_DOCUMENT where BillNo = 'IND1'"), 1);
    EXPECT_EQ(count("INDENTTR", "BillNo = 'IND1' and qty = 4"), 1);
    EXPECT_EQ(common::toText(value("select gcode from OrderM where billno = 'PO1'")).trimmed(), "S1");
    EXPECT_EQ(common::toText(value("select terms from OrderM where billno = 'PO1'")).trimmed(), "cash");
    EXPECT_EQ(count("Ordertr", "billno = 'PO1' and gcode = 'S1'"), 1);
    EXPECT_EQ(number("select poStatus from DocOrder where billno = 'PO1'"), 1);
    EXPECT_EQ(common::toText(value("select gcode from StoreBill where billno = 'SI1' and tc = 'SI'")).trimmed(), "S1");
    EXPECT_TRUE(value("select expdt from StoreBillTr where billno = 'SI1'").isNull());   // before 1980: left out
    EXPECT_DOUBLE_EQ(stock("I1", "S1"), 3);
    EXPECT_EQ(status("SI1", "SI"), 1);
}
