// The purchase order window's lists and keys, driven by keys: the order
// list, the supplier list for a code no account has, the group and item
// lists for a code no item has, F6, F9 and F12, and the item balance.
#include "indents_fixture.h"

#include "Keyboard.h"
#include "common/globals.h"
#include "controls/lISTfORM.h"
#include "controls/lookupdialogs.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/FlexGrid.h"

#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

using namespace indentstest;
using indents::ucPurchaseOrder;
using vqtest::Keyboard;

namespace {

class OrderListsTest : public IndentsTest {
protected:
    void SetUp() override
    {
        IndentsTest::SetUp();
        for (const first::SchemaStep& s : first::schemaSteps())
            if (s.table.toUpper() == QLatin1String("IGROUP"))
                common::createOrAlterTable(s.columns, s.table);
        conn().execute("insert into IGROUP (code, name) values ('G1', 'Dressings')");
        conn().execute("insert into IGROUP (code, name) values ('G2', 'Empty group')");
        conn().execute("update CLIENT set sgrp = 'CREDITOR' where code in ('SUPP', 'CASH')");
        controls::registerLookupDialogs();
        script().clearRecords();
    }

    // A new order on the open form, the supplier typed, the cursor on the
    // first line's code.
    ucPurchaseOrder* startOrder(indents::frmPurchaseOrder& form)
    {
        Keyboard::activate(&form);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ucPurchaseOrder* uc = form.control();
        EXPECT_TRUE(uc->editing());
        Keyboard::fill(uc->supplierBox(), "SUPP");
        ui::FlexGrid* fg = uc->grid();
        for (int i = 0; i < 10 && Keyboard::focused() != fg->view(); ++i)
            Keyboard::tab();
        EXPECT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
        fg->setRowCol(1, ucPurchaseOrder::ColCode);
        return uc;
    }
    QString cell(ucPurchaseOrder* uc, int row, int col) { return uc->grid()->textMatrix(row, col); }
};

} // namespace

TEST_F(OrderListsTest, ListPicksAnOrderOfAnyStoreAndEscLeavesTheShownOne)
{
    indents::OrderDoc first = order();
    ASSERT_EQ(indents::saveOrder(first, true, 2).result, indents::SaveResult::Saved);
    gStoreGroup = "S2";
    indents::OrderDoc other = order();
    other.lines.removeLast();
    ASSERT_EQ(indents::saveOrder(other, true, 2).result, indents::SaveResult::Saved);
    gStoreGroup = "S1";

    indents::frmPurchaseOrder form;
    Keyboard::activate(&form);
    ucPurchaseOrder* uc = form.control();
    ASSERT_EQ(uc->orderNo(), first.billNo);
    QString caption;
    Keyboard::answerByKeysOn(script(), "lISTfORM", [&](QDialog* d) {
        caption = d->windowTitle();
        Keyboard::esc();
    });
    Keyboard::press(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(caption, "Select order...");
    EXPECT_EQ(uc->orderNo(), first.billNo);

    // Sorted by number: the other store's order is the second.
    Keyboard::answerByKeysOn(script(), "lISTfORM", [](QDialog* d) {
        // Opened on no value, the list has no current row: Down takes the first.
        Keyboard::press(Qt::Key_Down);
        Keyboard::press(Qt::Key_Down);
        EXPECT_EQ(static_cast<controls::lISTfORM*>(d)->currentRow(), 1);
        Keyboard::enter();
    });
    Keyboard::press(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(uc->orderNo(), other.billNo);
    EXPECT_EQ(uc->grid()->textMatrix(2, ucPurchaseOrder::ColCode), "N1");
    EXPECT_EQ(uc->grid()->rows(), 3);
}

TEST_F(OrderListsTest, SupplierCodeNoAccountHasOpensTheClientList)
{
    indents::frmPurchaseOrder form;
    Keyboard::activate(&form);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ucPurchaseOrder* uc = form.control();
    QLineEdit* box = uc->supplierBox();
    auto* name = uc->findChild<QLabel*>("lblnamevalue");

    // An account outside the four groups, typed in lower case: taken as it is.
    Keyboard::fill(box, "sales");
    EXPECT_EQ(box->text(), "SALES");
    EXPECT_EQ(name->text(), "Ledger SALES");
    EXPECT_EQ(script().records().size(), 0u);

    const struct {
        const char* typed;
        std::function<void()> keys;
        const char* code;
        const char* name;
    } cases[] = {
        {"NO'ONE", [] { Keyboard::esc(); }, "", ""},
        {"ZZ", [] { Keyboard::enter(); }, "CASH", "Ledger CASH"},   // by name: CASH before SUPP
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString caption;
        Keyboard::answerByKeysOn(script(), "lISTfORM", [&](QDialog* d) {
            caption = d->windowTitle();
            c.keys();
        });
        Keyboard::fill(box, QString::fromLatin1(c.typed));
        EXPECT_EQ(script().pendingAnswers(), 0);
        EXPECT_EQ(caption, "Choose The Client Code");
        EXPECT_EQ(box->text(), c.code);
        EXPECT_EQ(name->text(), c.name);
    }
    // Cancel with an unknown code typed: no list, the entry is thrown away.
    Keyboard::focusOn(box);
    Keyboard::retype("QQ");
    script().clearRecords();
    Keyboard::press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(script().records().size(), 0u);
    EXPECT_FALSE(uc->editing());
}

TEST_F(OrderListsTest, ItemCodeThatNoItemHasOpensTheGroupAndItemLists)
{
    conn().execute("update MediMast set notinuse = 1 where code = 'I1'");
    conn().execute("insert into MediMast (code, name, igrp, unit, IsBatch, reqtag) values "
                   "('X9', 'AAA X-RAY FILM', 'G2', 'BOX', 0, 0)");
    indents::frmPurchaseOrder form;
    ucPurchaseOrder* uc = startOrder(form);

    // A group's code: its in-use items, two ticked (by name GAUZE, INSULIN PEN).
    QString caption;
    Keyboard::answerByKeysOn(script(), "MULSEL", [&](QDialog* d) {
        caption = d->windowTitle();
        Keyboard::enter();
        Keyboard::press(Qt::Key_Down);
        Keyboard::enter();
        Keyboard::press(Qt::Key_F5);
    });
    Keyboard::typeEnter("G1");
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(caption, "Choose Items  ");
    EXPECT_EQ(cell(uc, 1, ucPurchaseOrder::ColCode), "N1");
    EXPECT_EQ(cell(uc, 1, ucPurchaseOrder::ColQty), "0");
    EXPECT_EQ(cell(uc, 2, ucPurchaseOrder::ColCode), "T1");
    EXPECT_EQ(cell(uc, 2, ucPurchaseOrder::ColName), "INSULIN PEN");
    EXPECT_TRUE(cell(uc, 2, ucPurchaseOrder::ColQty).isEmpty());
    EXPECT_EQ(uc->grid()->row(), 1);
    EXPECT_EQ(uc->grid()->col(), int(ucPurchaseOrder::ColQty));
    // After the first line's tax, the second line's quantity.
    Keyboard::typeEnter("3");
    while (uc->grid()->row() == 1)
        Keyboard::enter();
    EXPECT_EQ(uc->grid()->row(), 2);
    EXPECT_EQ(uc->grid()->col(), int(ucPurchaseOrder::ColQty));

    // Neither item nor group: the group list, then the chosen group's items;
    // the item not in use is not offered. Esc in the item list: a blank code.
    uc->grid()->setRowCol(3, ucPurchaseOrder::ColCode);
    QStringList captions;
    Keyboard::answerByKeysOn(script(), "lISTfORM", [&](QDialog* d) {
        captions << d->windowTitle();
        Keyboard::enter();   // Dressings (G1)
    });
    Keyboard::answerByKeysOn(script(), "MULSEL", [&](QDialog* d) {
        captions << d->windowTitle();
        Keyboard::esc();
    });
    Keyboard::typeEnter("XYZ");
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(captions, (QStringList{"Choose Group ", "Choose Items  "}));
    EXPECT_TRUE(cell(uc, 3, ucPurchaseOrder::ColCode).isEmpty());

    // Esc in the group list: every in-use item is offered (X9 of G2 first by name).
    uc->grid()->setRowCol(3, ucPurchaseOrder::ColCode);
    Keyboard::answerByKeys(script(), "lISTfORM", [] { Keyboard::esc(); });
    Keyboard::answerByKeys(script(), "MULSEL", [] {
        Keyboard::enter();
        Keyboard::press(Qt::Key_F5);
    });
    Keyboard::typeEnter("QQ");
    EXPECT_EQ(script().pendingAnswers(), 0);
    EXPECT_EQ(cell(uc, 3, ucPurchaseOrder::ColCode), "X9");

    // An item not in use: no group list, the list of in-use items (Enter
    // opens the filled code, the code typed replaces it).
    uc->grid()->setRowCol(3, ucPurchaseOrder::ColCode);
    Keyboard::enter();
    captions.clear();
    Keyboard::answerByKeysOn(script(), "MULSEL", [&](QDialog* d) {
        captions << d->windowTitle();
        Keyboard::enter();
        Keyboard::press(Qt::Key_F5);
    });
    Keyboard::typeEnter("I1");
    EXPECT_EQ(captions, QStringList{"Choose Items  "});
    EXPECT_EQ(cell(uc, 3, ucPurchaseOrder::ColCode), "X9");
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
}

TEST_F(OrderListsTest, F6DeletesTheRowAfterAskingAndF9F12ChangeTabs)
{
    vqtest::fixture(conn())->execute("insert into StoreBillTr (billno, tc, RI, icode, gcode, qty, storedate) values "
                   "('G0', 'PU', 'R', 'N1', 'S1', 7, ?)",
                   {conn().toBindValue(QDateTime(QDate(2024, 4, 1), QTime(10, 0)))});
    indents::frmPurchaseOrder form;
    ucPurchaseOrder* uc = startOrder(form);
    for (const char* code : {"I1", "N1"}) {
        Keyboard::typeEnter(QString::fromLatin1(code));
        Keyboard::typeEnter("2");
        while (uc->grid()->col() != ucPurchaseOrder::ColCode)
            Keyboard::enter();
    }
    auto* rows = uc->findChild<QLabel*>("lblnoofrowvalue");
    ASSERT_EQ(rows->text(), "2");
    // The item balance of the line the cursor is on.
    uc->grid()->setRowCol(2, ucPurchaseOrder::ColQty);
    EXPECT_EQ(uc->findChild<QLabel*>("lblItemname")->text(), "GAUZE");
    EXPECT_EQ(uc->findChild<QLabel*>("lblItembal")->text(), "7");
    EXPECT_EQ(uc->itemBalanceFrame()->title(), "Item Balance");

    // No is the default: nothing goes.
    Keyboard::press(Qt::Key_F6);
    ASSERT_EQ(script().messages(), QStringList{"Do you want to delete this row?"});
    EXPECT_EQ(script().lastMessage().defaultButton, 2);
    EXPECT_EQ(cell(uc, 2, ucPurchaseOrder::ColCode), "N1");
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_F6);
    EXPECT_TRUE(cell(uc, 2, ucPurchaseOrder::ColCode).isEmpty());
    EXPECT_TRUE(cell(uc, 2, ucPurchaseOrder::ColQty).isEmpty());
    EXPECT_EQ(rows->text(), "1");
    EXPECT_EQ(Keyboard::focused(), uc->grid()->view());

    Keyboard::press(Qt::Key_F12);
    EXPECT_EQ(uc->tabs()->currentIndex(), 1);
    EXPECT_EQ(uc->tabs()->tabText(1), "Other Informations");
    Keyboard::press(Qt::Key_F9);
    EXPECT_EQ(uc->tabs()->currentIndex(), 0);
    EXPECT_EQ(uc->tabs()->tabText(0), "&Items");

    // Saved, the row deleted is no line of the order.
    Keyboard::press(Qt::Key_F11);
    ASSERT_FALSE(uc->editing()) << script().messages().join('|').toStdString();
    EXPECT_EQ(count("DocOrdertr"), 1);
    EXPECT_EQ(count("DocOrdertr", "icode = 'I1' and qty = 2"), 1);
    // F11 again in browse mode saves nothing; F12 still shows the tab.
    Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(count("DocOrder"), 1);
    Keyboard::press(Qt::Key_F12);
    EXPECT_EQ(uc->tabs()->currentIndex(), 1);
    EXPECT_TRUE(form.findChild<QGroupBox*>("fraHelp")->isVisible());
}
