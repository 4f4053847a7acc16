// Approved purchase orders changed on the order form by keys: the right to
// change them, the way back through the approval path, the goods receipt
// expecting what the order now says, the indent marks of a save that did
// not go through, and the delete.
#include "orderedit_fixture.h"
#include "controls/lookupdialogs.h"

namespace {

using ordereditest::OrderEdit;
using orderedit::frmSapuOr;
using vqtest::Keyboard;

TEST_F(OrderEdit, ChangedOrderGoesBackThroughItsPathAndTheReceiptExpectsTheNewQuantity)
{
    addStep("PE", "CHECK", "STORE");
    addMember("STORE", "clerk");
    gUserRole = QStringLiteral("USER");
    const QString no = approvedOrder();

    changeAndSave(no, "12", "30");
    EXPECT_TRUE(script().messages().contains("Order " + no + " has gone for approval"))
        << script().messages().join("|").toStdString();
    // Out of the approved tables until approved again, its approvals gone.
    EXPECT_EQ(count("OrderM", "billno = ?", {no}), 0);
    EXPECT_EQ(count("Ordertr", "billno = ?", {no}), 0);
    EXPECT_EQ(count("Store_Approval", "tc = 'PE' and Refno = ?", {no}), 0);
    EXPECT_EQ(count("DocOrder", "billno = ? and poStatus = 0", {no}), 1);
    EXPECT_DOUBLE_EQ(orderedQty("DocOrdertr", no, "I1"), 12);

    approve(no);
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 12);
    EXPECT_DOUBLE_EQ(number("select rate from Ordertr where billno = ? and icode = 'N1'", {no}), 30);
    EXPECT_EQ(count("Ordertr", "billno = ?", {no}), 3);
    EXPECT_EQ(count("Ordertr", "billno = ? and icode = 'I1' and IndentCode = 'IND0000001'", {no}), 1);
    double open = -1;
    for (const grn::OrderBalance& b : grn::orderBalances("SUPP"))
        if (b.orderNo.trimmed() == no && b.item.trimmed() == "I1")
            open = b.balance();
    EXPECT_DOUBLE_EQ(open, 12);

    // Reloaded, the form shows the order as it now stands.
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    EXPECT_DOUBLE_EQ(f->cellValue(1, "qty"), 12);
    EXPECT_DOUBLE_EQ(f->cellValue(2, "rate"), 30);
    EXPECT_EQ(f->cellText(1, "IndentCode").trimmed(), "IND0000001");
}

TEST_F(OrderEdit, WithoutAPathAManagersChangeIsApprovedAtOnce)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    changeAndSave(no, "7", "26");
    EXPECT_FALSE(script().messages().join("|").contains("gone for approval"));
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 7);
    EXPECT_DOUBLE_EQ(number("select rate from Ordertr where billno = ? and icode = 'N1'", {no}), 26);
    EXPECT_EQ(count("OrderM", "billno = ?", {no}), 1);
    EXPECT_EQ(count("DocOrder", "billno = ? and poStatus = 1", {no}), 1);
    EXPECT_EQ(count("Store_Approval", "tc = 'PE' and Refno = ?", {no}), 1);
}

TEST_F(OrderEdit, AChangeMadeAtAnotherDeskIsNotReplacedSilently)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    const std::optional<indents::OrderDoc> here = orderedit::loadApprovedOrder(no);
    ASSERT_TRUE(here);
    // Another desk changes the order first.
    changeAndSave(no, "8", "25");
    ASSERT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 8);

    indents::OrderDoc mine = *here;
    mine.lines[1].rate = 40;
    script().clearRecords();
    EXPECT_EQ(orderedit::saveApprovedOrder(mine, 2, nullptr, &*here).result, indents::SaveResult::Refused);
    EXPECT_TRUE(script().messages().contains("Order " + no
                                             + " was changed at another desk after it was opened here; open it again"))
        << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 8);
    EXPECT_EQ(count("DocOrder", "billno = ? and poStatus = 1", {no}), 1);
}

TEST_F(OrderEdit, PlainUserIsRefusedAndTheIndentMarksDoNotOutliveTheSave)
{
    // The indent check runs and passes (20 indented, 10 ordered), marking
    // the line; the refusal that follows must leave no mark behind.
    setSetting(QStringLiteral("sympendind"), QStringLiteral("Y"));
    conn().execute("insert into INDENTTR (BillNo, tc, icode, qty, gcode, acode) values ('IND0000001', 'RD', 'I1', 20, 'S1', 'SUPP')");
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    gUserName = QStringLiteral("porter");
    gUserRole = QStringLiteral("USER");
    const long before = writtenRows();

    changeAndSave(no, "15", "1");
    EXPECT_TRUE(script().messages().contains(
        "You need the approving role or Manager password to change an approved order"))
        << script().messages().join("|").toStdString();
    EXPECT_DOUBLE_EQ(orderedQty("Ordertr", no, "I1"), 10);
    EXPECT_EQ(count("DocOrder", "billno = ? and poStatus = 1", {no}), 1);
    EXPECT_EQ(writtenRows(), before);
    frmSapuOr* f = current();
    ASSERT_TRUE(f);
    for (int r = 1; r < f->MSHFlexGrid1->rows(); ++r)
        EXPECT_TRUE(f->cellText(r, "IsSelected").isEmpty()) << r;
    EXPECT_DOUBLE_EQ(f->cellValue(1, "qty"), 15);   // what was typed stays on the form

    // Nor may the plain user delete it.
    script().clearRecords();
    pressDelete(*f);
    EXPECT_TRUE(script().messages().contains(
        "You need the approving role or Manager password to change an approved order"));
    EXPECT_EQ(writtenRows(), before);
}

TEST_F(OrderEdit, DeleteTakesTheWholeOrderOrNothing)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    const QString other = approvedOrder();
    // Another store's order is refused with nothing deleted.
    conn().execute("update OrderM set gcode = 'S2' where billno = ?", {other});
    script().clearRecords();
    EXPECT_FALSE(orderedit::deleteApprovedOrder(other));
    EXPECT_TRUE(script().messages().contains("Store Group mismatch")) << script().messages().join("|").toStdString();
    EXPECT_EQ(count("Ordertr", "billno = ?", {other}), 3);

    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    ASSERT_EQ(count("Store_Approval", "tc = 'PE' and Refno = ?", {no}), 1);
    pressDelete(*f);
    EXPECT_TRUE(script().messages().contains("Record Deleted")) << script().messages().join("|").toStdString();
    EXPECT_EQ(count("OrderM", "billno = ?", {no}), 0);
    EXPECT_EQ(count("Ordertr", "billno = ?", {no}), 0);
    // Its approvals go with it; the other order keeps its own.
    EXPECT_EQ(count("Store_Approval", "tc = 'PE' and Refno = ?", {no}), 0);
    EXPECT_EQ(count("Store_Approval", "tc = 'PE' and Refno = ?", {other}), 1);
    EXPECT_EQ(count("OrderM", "billno = ?", {other}), 1);
}

// Delete checks the store and the right before it asks: a clerk who may not
// delete is told so and asked nothing.
TEST_F(OrderEdit, DeleteChecksTheStoreAndTheRightBeforeItAsks)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString mine = approvedOrder();
    const QString other = approvedOrder();
    conn().execute("update OrderM set gcode = 'S2' where billno = ?", {other});
    const struct {
        const char* role;
        bool otherStore;
        const char* told;
    } cases[] = {{"USER", false, "You need the approving role or Manager password to change an approved order"},
                 {"MANAGER", true, "Store Group mismatch"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        gUserRole = QStringLiteral("MANAGER");
        frmSapuOr* f = openForm(c.otherStore ? other : mine);
        ASSERT_TRUE(f);
        gUserRole = QString::fromLatin1(c.role);
        script().clearRecords();
        f->runtime().setFocusUnchecked(f->cmddel);
        Keyboard::press(Qt::Key_Space);
        EXPECT_EQ(script().messages(), QStringList{QString::fromLatin1(c.told)});
        EXPECT_EQ(count("Ordertr", "billno = ?", {c.otherStore ? other : mine}), 3);
        EXPECT_EQ(current(), f);
    }
    // Allowed, the question comes before anything is deleted; No keeps the order.
    gUserRole = QStringLiteral("MANAGER");
    frmSapuOr* f = openForm(mine);
    ASSERT_TRUE(f);
    script().clearRecords();
    script().answerMsg(ui::MsgResult::No);
    f->runtime().setFocusUnchecked(f->cmddel);
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(script().messages(), QStringList{"Are you sure You want to delete this orderm"});
    EXPECT_EQ(count("Ordertr", "billno = ?", {mine}), 3);
}

// The number box of the order form takes a typed number, and F3 lists the
// saved orders: either way an approved order is reached by keys.
TEST_F(OrderEdit, TypedNumberAndF3ReachAnApprovedOrder)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(QString());
    ASSERT_TRUE(f);
    ASSERT_TRUE(f->isNewBill());
    ASSERT_TRUE(f->bno->isEnabled());
    f->runtime().setFocusUnchecked(f->bno);
    f->bno->selectAll();
    vqtest::Keyboard::typeEnter(no);
    EXPECT_FALSE(f->isNewBill()) << script().messages().join("|").toStdString();
    EXPECT_EQ(f->cellText(1, "icode").trimmed(), "I1");

    f = openForm(QString());
    ASSERT_TRUE(f);
    f->runtime().setFocusUnchecked(f->bno);
    script().clearRecords();
    // The list window answers with the saved order.
    QString listed;
    common::setPickListHook([&](const common::PickRequest& r) {
        listed = r.query;
        common::PickResult p;
        p.cancelled = false;
        p.fieldNames = {QStringLiteral("billno")};
        p.row = {no};
        return p;
    });
    vqtest::Keyboard::press(Qt::Key_F3);
    common::setPickListHook({});
    EXPECT_TRUE(listed.contains("OrderM", Qt::CaseInsensitive)) << listed.toStdString();
    vqtest::Keyboard::enter();
    EXPECT_EQ(f->bno->text().trimmed(), no);
    EXPECT_FALSE(f->isNewBill()) << script().messages().join("|").toStdString();
}

// After the sales tax category message the cursor is back in that field,
// so the category typed next lands there.
TEST_F(OrderEdit, SalesTaxCategoryMessagePutsTheCursorBackInItsField)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString no = approvedOrder();
    frmSapuOr* f = openForm(no);
    ASSERT_TRUE(f);
    // The category cleared by keys; the lines still carry tax.
    f->runtime().setFocusUnchecked(f->tsaletaxcatg);
    f->tsaletaxcatg->selectAll();
    vqtest::Keyboard::press(Qt::Key_Delete);
    EXPECT_TRUE(type(*f, 1, "qty", "9"));
    script().clearRecords();
    vqtest::Keyboard::press(Qt::Key_F11);
    ASSERT_TRUE(script().messages().contains("Please enter a valid sales tax category "))
        << script().messages().join("|").toStdString();
    EXPECT_EQ(vqtest::Keyboard::focused(), f->tsaletaxcatg) << vqtest::Keyboard::focusPath().toStdString();
}

} // namespace

namespace ordereditest {

// "<", ">" and "List" from a new order reached from the menu: the moves stay
// within the login store, the list shows every store's orders.
TEST_F(OrderEdit, BrowsingMovesWithinTheLoginStoreByTheButtons)
{
    gUserRole = QStringLiteral("MANAGER");
    const QString first = approvedOrder();
    const QString other = approvedOrder();
    const QString last = approvedOrder();
    conn().execute("update OrderM set gcode = 'ELSEWHERE' where billno = ?", {other});

    auto pressButton = [](const char* name) {
        for (int i = 0; i < 80 && vqtest::Keyboard::focused()->objectName() != QLatin1String(name); ++i)
            vqtest::Keyboard::tab();
        ASSERT_EQ(vqtest::Keyboard::focused()->objectName(), QLatin1String(name))
            << vqtest::Keyboard::focusPath().toStdString();
        vqtest::Keyboard::press(Qt::Key_Space);
    };
    auto shown = [this] {
        frmSapuOr* f = current();
        if (f)
            vqtest::Keyboard::activate(f);
        return f ? f->bno->text().trimmed() : QString();
    };

    ASSERT_TRUE(openForm(QString()));
    // Tab passes the header's blank Sale Tax Category, which opens its list: Esc.
    controls::registerLookupDialogs();
    vqtest::Keyboard::answerByKeys(script(), QStringLiteral("lISTfORM"), [] { vqtest::Keyboard::esc(); });
    pressButton("Command4");
    EXPECT_EQ(shown(), last);
    EXPECT_DOUBLE_EQ(current()->cellValue(1, "qty"), 10);
    pressButton("Command4");
    EXPECT_EQ(shown(), first) << "an order of another store is passed over";
    pressButton("Command3");
    EXPECT_EQ(shown(), last);
    script().clearRecords();
    pressButton("Command3");
    EXPECT_TRUE(script().messages().contains(" This is LAST Record")) << script().messages().join("|").toStdString();
    EXPECT_EQ(shown(), last);

    // The list window answered with the other store's order.
    QString listed;
    common::setPickListHook([&](const common::PickRequest& r) {
        listed = r.query;
        common::PickResult p;
        p.cancelled = false;
        p.fieldNames = {QStringLiteral("billno")};
        p.row = {other};
        return p;
    });
    pressButton("cmdlist");
    common::setPickListHook({});
    EXPECT_FALSE(listed.contains("gcode", Qt::CaseInsensitive)) << listed.toStdString();
    EXPECT_EQ(shown(), other) << "the list offers the orders of every store";
}

} // namespace ordereditest
