// Approved purchase orders changed on the order form by keys: the right to
// change them, the way back through the approval path, the goods receipt
// expecting what the order now says, the indent marks of a save that did
// not go through, and the delete.
#include "../indents/indents_fixture.h"

#include "Keyboard.h"

#include "approval/approval.h"
#include "common/settings.h"
#include "documents/grn/frmGRNPending.h"
#include "documents/orderedit/approvedorder.h"
#include "documents/orderedit/frmSapuOr.h"
#include "documents/orderedit/register_orderedit.h"
#include "platform/ui/FlexGrid.h"
#include "session/launchers.h"
#include "startup/schema_lists.h"

#include <QApplication>
#include <QLineEdit>

namespace {

using orderedit::frmSapuOr;

class OrderEdit : public indentstest::IndentsTest {
protected:
    void SetUp() override
    {
        IndentsTest::SetUp();
        using namespace first::schema;
        common::createOrAlterTable(columns_billhdma_1(), QStringLiteral("billhdma"));
        common::createOrAlterTable(columns_billhdma_2(), QStringLiteral("billhdma"));
        common::createOrAlterTable(columns_billhduse_1(), QStringLiteral("billhduse"));
        common::createOrAlterTable(columns_billseries_1(), QStringLiteral("billseries"));
        for (const first::SchemaStep& s : first::schemaSteps())
            if (s.table.compare(QLatin1String("orderhd"), Qt::CaseInsensitive) == 0)
                common::createOrAlterTable(s.columns, s.table);
        orderedit::registerOrderEdit();
        script().clearRecords();
    }
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<frmSapuOr*>(w))
                delete w;
        IndentsTest::TearDown();
    }

    // An order entered and approved along its path (or at once without one).
    QString approvedOrder()
    {
        indents::OrderDoc d = order();
        EXPECT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved);
        approve(d.billNo);
        return d.billNo;
    }
    void approve(const QString& no)
    {
        QList<approval::Step> steps = approval::loadSteps("PE", no);
        for (approval::Step& s : steps)
            s.approved = true;
        if (!steps.isEmpty())
            EXPECT_EQ(approval::saveApprovals("PE", no, 0, steps), approval::SaveOutcome::Saved)
                << script().messages().join("|").toStdString();
        EXPECT_EQ(count("OrderM", "billno = ? and tc = 'PE'", {no}), 1);
    }

    frmSapuOr* current()
    {
        frmSapuOr* f = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmSapuOr*>(w); p && p->isVisible())
                f = p;
        return f;
    }
    // The menu's opener with an order number, as a drill-down opens it.
    frmSapuOr* openForm(const QString& number)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* p = qobject_cast<frmSapuOr*>(w))
                p->close();
        first::openOrderForm({}, false, number, QString(), QString(), QString(), QDate(1899, 1, 1), QString(), "PE");
        frmSapuOr* f = current();
        if (f)
            vqtest::Keyboard::activate(f);
        return f;
    }
    // Cursor on the cell, Enter opens its editor, the text typed over, Enter.
    bool type(billing::Bills& b, int row, const QString& field, const QString& text)
    {
        b.MSHFlexGrid1->setRow(row);
        b.MSHFlexGrid1->setCol(b.gridCol(field));
        if (!b.MSHFlexGrid1->isAncestorOf(vqtest::Keyboard::focused()))
            b.runtime().setFocusUnchecked(b.MSHFlexGrid1);
        vqtest::Keyboard::enter();
        QWidget* e = b.visibleEditor();
        if (!e || vqtest::Keyboard::focused() != e) {
            ADD_FAILURE() << "no editor for " << field.toStdString() << " at "
                          << vqtest::Keyboard::focusPath().toStdString();
            return false;
        }
        vqtest::Keyboard::press(Qt::Key_Home);
        vqtest::Keyboard::press(Qt::Key_End, Qt::ShiftModifier);
        vqtest::Keyboard::type(text);
        vqtest::Keyboard::enter();
        return !b.visibleEditor();
    }
    // Opens the order, changes the first line's quantity and the second
    // line's rate by keys and presses F11.
    void changeAndSave(const QString& no, const QString& qty, const QString& rate)
    {
        frmSapuOr* f = openForm(no);
        ASSERT_TRUE(f);
        ASSERT_EQ(f->cellText(1, "icode").trimmed(), "I1");
        ASSERT_EQ(f->cellValue(1, "qty"), 10);
        EXPECT_TRUE(type(*f, 1, "qty", qty));
        EXPECT_TRUE(type(*f, 2, "rate", rate));
        script().clearRecords();
        vqtest::Keyboard::press(Qt::Key_F11);
    }
    // The Delete button by keys, its question answered Yes.
    void pressDelete(frmSapuOr& f)
    {
        script().answerMsg(ui::MsgResult::Yes);
        f.runtime().setFocusUnchecked(f.cmddel);
        vqtest::Keyboard::press(Qt::Key_Space);
    }
    double orderedQty(const QString& table, const QString& no, const QString& item)
    {
        return number("select qty from " + table + " where billno = ? and icode = ?", {no, item});
    }
};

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
    gSettings.add(common::syprop{QStringLiteral("sympendind"), QStringLiteral("Y"), QStringLiteral("sympendind")});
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
    pressDelete(*f);
    EXPECT_TRUE(script().messages().contains("Record Deleted")) << script().messages().join("|").toStdString();
    EXPECT_EQ(count("OrderM", "billno = ?", {no}), 0);
    EXPECT_EQ(count("Ordertr", "billno = ?", {no}), 0);
    EXPECT_EQ(count("OrderM", "billno = ?", {other}), 1);
}

} // namespace
