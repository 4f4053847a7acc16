// The purchase order window typed from the keyboard only: the order date
// typed with separators, the supplier, three lines of codes and quantities
// with decimals, saved with F11 while the last quantity is still in its
// editor, and the saved rows read back.
#include "indents_fixture.h"

#include "DocumentPages.h"
#include "GridKeys.h"
#include "Keyboard.h"
#include "order_by_keys.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "approval/ucApprovalAuthorization.h"
#include "documents/indents/frmDocumentApproval.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/FlexGrid.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

using namespace indentstest;
using indents::ucPurchaseOrder;
using vqtest::Keyboard;

TEST_F(IndentsTest, PurchaseOrderTypedFromTheKeyboardIsWhatIsSaved)
{
    // Quantities with decimals, as a new database allows (3 places).
    gSettings.add(common::syprop{QStringLiteral("syimdecimal"), QStringLiteral("3"), QStringLiteral("syimdecimal")});
    indents::frmPurchaseOrder form;
    Keyboard::activate(&form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ucPurchaseOrder* uc = form.control();
    ASSERT_TRUE(uc->editing());
    EXPECT_TRUE(vqtest::shortcutClashes(&form).isEmpty()) << vqtest::shortcutClashes(&form).join('\n').toStdString();
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "txtStoreDate") << Keyboard::focusPath().toStdString();
    // Both dates are drawn as boxes in use, not greyed out.
    for (const char* name : {"txtStoreDate", "txtdeliverDate"})
        EXPECT_TRUE(uc->findChild<QDateEdit*>(name)->findChild<QLineEdit*>()->isEnabled()) << name;
    Keyboard::typeEnter("31/12/2028");
    EXPECT_EQ(uc->findChild<QDateEdit*>("txtStoreDate")->date(), QDate(2028, 12, 31));
    // On to the supplier, then into the grid.
    for (int i = 0; i < 6 && Keyboard::focusPath().section('/', -1) != "txtcno"; ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "txtcno") << Keyboard::focusPath().toStdString();
    Keyboard::type("SUPP");
    ui::FlexGrid* fg = uc->grid();
    for (int i = 0; i < 10 && Keyboard::focused() != fg->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
    ASSERT_EQ(fg->row(), 1);
    ASSERT_EQ(fg->col(), int(ucPurchaseOrder::ColCode));

    const struct {
        const char* code;
        const char* qty;
    } lines[] = {{"I1", "2.5"}, {"N1", "1.25"}, {"T1", "3"}};
    int r = 1;
    for (const auto& l : lines) {
        ASSERT_EQ(fg->row(), r) << Keyboard::focusPath().toStdString();
        ASSERT_EQ(fg->col(), int(ucPurchaseOrder::ColCode));
        Keyboard::typeEnter(l.code);
        EXPECT_EQ(fg->textMatrix(r, ucPurchaseOrder::ColCode), l.code);
        EXPECT_EQ(fg->row(), r) << "the cursor stays on the line of the code";
        ASSERT_EQ(fg->col(), int(ucPurchaseOrder::ColQty)) << "Enter after the code goes on to the quantity";
        Keyboard::type(l.qty);
        if (r < 3) {
            Keyboard::enter();                       // quantity in, on to the rate
            EXPECT_EQ(fg->textMatrix(r, ucPurchaseOrder::ColQty), l.qty);
            while (fg->row() == r && fg->col() != ucPurchaseOrder::ColCode)
                Keyboard::enter(), Keyboard::enter();   // rate, discount and tax as they stand
        }
        ++r;
    }
    Keyboard::press(Qt::Key_F11);   // the last quantity still in its editor
    ASSERT_FALSE(uc->editing()) << script().messages().join("|").toStdString();
    EXPECT_EQ(uc->orderNo(), "POR0000001");

    db::Recordset rs = conn().openRecordset("select icode, qty, storedate, acode from DocOrdertr order by sno",
                                            db::CursorType::Static, db::LockType::ReadOnly);
    QStringList got;
    for (; !rs.eof(); rs.moveNext())
        got << common::toText(rs.value(0)).trimmed() + "|" + QString::number(common::toDouble(rs.value(1))) + "|"
                   + rs.value(2).toDateTime().date().toString("yyyy-MM-dd") + "|" + common::toText(rs.value(3)).trimmed();
    EXPECT_EQ(got.join('\n').toStdString(), "I1|2.5|2028-12-31|SUPP\nN1|1.25|2028-12-31|SUPP\nT1|3|2028-12-31|SUPP");
}

// The order approval window worked by keys: a store without pending orders
// lists only a blank row; then only the login store's pending orders of the
// window's code are listed, Enter on the order shows it read-only in the
// order control and loads its steps, Enter on the step in the approval grid,
// Tab to Approved and Enter posts the three lines, and the list stays as it
// was read.
TEST_F(IndentsTest, OrderApprovedFromTheKeyboardPostsItsThreeLines)
{
    addStep("PE", "CHECK", "STORE");
    addMember("STORE", "clerk");
    {
        indents::frmDocumentApproval empty(indents::frmDocumentApproval::Kind::Order);
        Keyboard::activate(&empty);
        ui::FlexGrid* fg = empty.list();
        EXPECT_EQ(fg->cols(), 2);
        EXPECT_EQ(fg->rows(), 2);
        EXPECT_EQ(fg->textMatrix(0, 0), "Unapproved Purchase Order");
        EXPECT_EQ(fg->colWidth(0), 1000);
        EXPECT_EQ(fg->colWidth(1), 0);
        fg->setFocus();
        fg->setRowCol(1, 0);
        Keyboard::enter();
        EXPECT_TRUE(empty.billno.isEmpty());
        EXPECT_TRUE(empty.orderControl()->orderNo().isEmpty());
        EXPECT_TRUE(empty.approvalControl()->billno.isEmpty());
    }

    indents::OrderDoc d = order();
    ASSERT_EQ(indents::saveOrder(d, true, 2).result, indents::SaveResult::Saved) << script().messages().join("|").toStdString();
    // Another store's, another code's and a cancelled order are not listed.
    conn().execute("insert into DocOrder (billno, tc, gcode, poStatus) values ('POR0000007', 'PE', 'S2', 0)");
    conn().execute("insert into DocOrder (billno, tc, gcode, poStatus) values ('POR0000008', 'SO', 'S1', 0)");
    conn().execute("insert into DocOrder (billno, tc, gcode, poStatus) values ('POR0000009', 'PE', 'S1', 2)");

    indents::frmDocumentApproval form(indents::frmDocumentApproval::Kind::Order);
    Keyboard::activate(&form);
    ui::FlexGrid* fg = form.list();
    ASSERT_EQ(fg->textMatrix(1, 0), d.billNo);
    EXPECT_EQ(fg->rows(), 3) << "one blank row after the order";
    EXPECT_EQ(fg->colWidth(0), 3000);
    indents::ucPurchaseOrder* po = form.orderControl();
    ASSERT_EQ(po->objectName(), "ucPurchaseOrder1");
    EXPECT_TRUE(po->orderNo().isEmpty());
    EXPECT_FALSE(po->supplierBox()->isEnabled());

    fg->setFocus();
    ASSERT_EQ(fg->row(), 1);
    Keyboard::enter();   // the order and its steps
    EXPECT_EQ(form.billno, d.billNo);
    EXPECT_EQ(po->orderNo(), d.billNo);
    EXPECT_EQ(po->supplierBox()->text(), "SUPP");
    EXPECT_FALSE(po->supplierBox()->isEnabled()) << "the order is shown read-only";
    EXPECT_FALSE(po->editing());
    EXPECT_EQ(po->grid()->textMatrix(3, ucPurchaseOrder::ColCode), "T1") << Keyboard::focusPath().toStdString();
    approval::ucApprovalAuthorization* ctl = form.approvalControl();
    EXPECT_EQ(ctl->billno, d.billNo);
    EXPECT_EQ(ctl->tc, "PE");
    for (int i = 0; i < 40 && Keyboard::focused() != ctl->grid()->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), ctl->grid()->view()) << Keyboard::focusPath().toStdString();
    ctl->grid()->setRowCol(1, ctl->colApproved);
    Keyboard::enter();   // the step marked
    EXPECT_EQ(ctl->grid()->textMatrix(1, ctl->colApproved), "Y");
    for (int i = 0; i < 8 && Keyboard::focused() != ctl->approvedButton(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), ctl->approvedButton()) << Keyboard::focusPath().toStdString();
    Keyboard::enter();
    EXPECT_EQ(count("OrderM", "billno = ? and tc = 'PE'", {d.billNo}), 1) << script().messages().join("|").toStdString();
    EXPECT_EQ(count("Ordertr", "billno = ?", {d.billNo}), 3);
    EXPECT_EQ(count("DocOrder", "poStatus = 1"), 1);
    EXPECT_EQ(fg->textMatrix(1, 0), d.billNo) << "the list stays as it was read";
    EXPECT_EQ(fg->rows(), 3);
}

// A line the save refuses, from either page: the Items page comes forward
// with the cursor on the refused line's cell at fault, the next figure typed
// there and in no other cell.
TEST_F(IndentsTest, OrderLineRefusedFromEitherPageGetsTheCursorOnTheCellAtFault)
{
    const struct {
        const char* name;
        int col;
        const char* typed;   // on the second line's cell
        const char* message;
        const char* retyped;
    } cases[] = {
        // A figure outside its range is refused on its cell before any save
        // (order_shown_saved_test.cpp).
        {"zero quantity", ucPurchaseOrder::ColQty, "0", "Quantity of item N1 must be more than zero", "4"},
    };
    const int watched[] = {ucPurchaseOrder::ColCode, ucPurchaseOrder::ColQty, ucPurchaseOrder::ColRate,
                           ucPurchaseOrder::ColDisc, ucPurchaseOrder::ColTax};
    for (const auto& k : cases)
        for (const auto& page : vqtest::kDocumentPages) {
            SCOPED_TRACE(page.page);
            SCOPED_TRACE(k.name);
            indents::frmPurchaseOrder form;
            typeTwoOrderLines(form, "2");
            ucPurchaseOrder* uc = form.control();
            ui::FlexGrid* fg = uc->grid();
            vqtest::cellByKeys(fg, 2, k.col);
            Keyboard::typeEnter(k.typed);
            ASSERT_EQ(common::toDouble(fg->textMatrix(2, k.col)), common::toDouble(QString::fromLatin1(k.typed)));
            QStringList before;
            for (int c : watched)
                before << fg->textMatrix(1, c) << fg->textMatrix(2, c);
            vqtest::cellByKeys(fg, 1, ucPurchaseOrder::ColCode);
            Keyboard::press(page.key);
            auto* tabs = uc->findChild<QTabWidget*>("tab1");
            ASSERT_EQ(tabs->currentIndex(), page.index);
            script().clearRecords();
            Keyboard::press(Qt::Key_F11);
            EXPECT_EQ(script().messages(), QStringList{QString::fromLatin1(k.message)});
            ASSERT_TRUE(uc->editing());
            EXPECT_EQ(tabs->currentIndex(), 0);
            EXPECT_EQ(std::pair(fg->row(), fg->col()), std::pair(2, k.col));
            EXPECT_TRUE(fg->isAncestorOf(Keyboard::focused())) << Keyboard::focusPath().toStdString();
            Keyboard::typeEnter(k.retyped);
            EXPECT_EQ(common::toDouble(fg->textMatrix(2, k.col)), common::toDouble(QString::fromLatin1(k.retyped)));
            int i = 0;
            for (int c : watched) {
                EXPECT_EQ(fg->textMatrix(1, c), before.at(i++)) << "line 1, column " << c;
                if (c != k.col)
                    EXPECT_EQ(fg->textMatrix(2, c), before.at(i)) << "line 2, column " << c;
                ++i;
            }
            EXPECT_EQ(count("DocOrder"), 0);
        }
}
