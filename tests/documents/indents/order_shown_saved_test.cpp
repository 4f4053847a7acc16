// The purchase order saves what it shows: the excise, cess and sales-tax
// amounts are worked out from the rates and the lines and take no typed
// figure (one typed stayed on the screen, left out of the net and the save),
// and a line's tax above 100 % is refused as its discount is.
#include "indents_fixture.h"

#include "GridKeys.h"
#include "Keyboard.h"
#include "order_by_keys.h"
#include "common/text.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/ucPurchaseOrder.h"

#include <QLabel>
#include <QLineEdit>

using namespace indentstest;
using indents::ucPurchaseOrder;
using vqtest::Keyboard;

TEST_F(IndentsTest, TheOrdersWorkedOutAmountsTakeNoTypedFigure)
{
    indents::frmPurchaseOrder form;
    typeTwoOrderLines(form, "2");
    if (HasFatalFailure())
        return;
    ucPurchaseOrder* uc = form.control();
    auto* net = uc->findChild<QLabel*>(QStringLiteral("lblnetamtvalue"));
    Keyboard::press(Qt::Key_F12);
    // An excise rate gives the amounts something to show.
    Keyboard::focusOn(uc->findChild<QLineEdit*>(QStringLiteral("texdutyrate")));
    Keyboard::retype(QStringLiteral("10"));
    Keyboard::tab();
    const QString shownNet = net->text();
    auto* staxamt = uc->findChild<QLineEdit*>(QStringLiteral("tstaxamt"));
    EXPECT_TRUE(!staxamt->isEnabled() || staxamt->isReadOnly());
    for (const char* name : {"texdutyamt", "teducessamt"}) {
        SCOPED_TRACE(name);
        auto* box = uc->findChild<QLineEdit*>(QString::fromLatin1(name));
        ASSERT_TRUE(box);
        const QString before = box->text();
        for (const char* typed : {"10", "1e+02", "-5"}) {
            Keyboard::focusOn(box);
            ASSERT_EQ(Keyboard::focused(), box) << Keyboard::focusPath().toStdString();
            Keyboard::type(QString::fromLatin1(typed));
            Keyboard::tab();
            EXPECT_EQ(box->text(), before) << typed;
            EXPECT_EQ(net->text(), shownNet) << typed;
            EXPECT_EQ(script().messages(), QStringList{}) << typed;
        }
    }
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    ASSERT_EQ(count("DocOrder"), 1) << script().messages().join("|").toStdString();
    EXPECT_NEAR(number("select ramt from DocOrder"), common::toDouble(shownNet), 0.005);
    EXPECT_NEAR(number("select exduty from DocOrder"), common::toDouble(uc->findChild<QLineEdit*>(QStringLiteral("texdutyamt"))->text()), 0.005);
}

// On the order's cells: a tax or a discount past 100 or below zero, a
// quantity or a rate below zero, a comma typed first and a rate with more
// decimals than "Decimal Places in Rate" are refused on the cell they are
// typed in, the cell keeping its figure, the cursor there with the text
// selected; the next figure typed replaces it.
TEST_F(IndentsTest, OrderFiguresOutsideTheirRangeAreRefusedOnTheirCells)
{
    useRateDecimals(2);
    indents::frmPurchaseOrder form;
    typeTwoOrderLines(form, "2");
    if (HasFatalFailure())
        return;
    ui::FlexGrid* fg = form.control()->grid();
    const struct {
        int col;
        const char* typed;
        const char* says;
        const char* retyped;
    } cases[] = {
        {ucPurchaseOrder::ColTax, "1250", "Only a figure from 0 to 100 can be entered here", "100"},
        {ucPurchaseOrder::ColTax, "-5", "A figure below zero cannot be entered here", "12"},
        {ucPurchaseOrder::ColDisc, "150", "Only a figure from 0 to 100 can be entered here", "0"},
        {ucPurchaseOrder::ColDisc, "-5", "A figure below zero cannot be entered here", "10"},
        {ucPurchaseOrder::ColQty, "-5", "A figure below zero cannot be entered here", "3"},
        {ucPurchaseOrder::ColQty, ",5", "',5' is not a number", "3"},
        {ucPurchaseOrder::ColRate, "-5", "A figure below zero cannot be entered here", "1.58"},
        {ucPurchaseOrder::ColRate, ",500", "',500' is not a number", "1.58"},
        {ucPurchaseOrder::ColRate, "1.575", "Only 2 decimal places can be entered here", "1.58"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " in column " + std::to_string(c.col));
        vqtest::cellByKeys(fg, 1, c.col);
        const QString before = fg->textMatrix(1, c.col);
        script().clearRecords();
        vqtest::clerkTypes(c.typed);
        Keyboard::enter();
        EXPECT_EQ(script().messages(), QStringList{QString::fromLatin1(c.says)});
        EXPECT_EQ(fg->textMatrix(1, c.col), before);
        EXPECT_EQ(std::pair(fg->row(), fg->col()), std::pair(1, c.col));
        ASSERT_NE(vqtest::focusedLineEdit(), nullptr) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(vqtest::focusedLineEdit()->selectedText().toStdString(), c.typed);
        vqtest::clerkTypes(c.retyped);
        Keyboard::enter();
        EXPECT_EQ(common::toDouble(fg->textMatrix(1, c.col)), common::toDouble(QString::fromLatin1(c.retyped)));
    }
    // The amount is the quantity shown times the rate shown: 3 x 1.58 less 10%.
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    ASSERT_EQ(count("DocOrder"), 1) << script().messages().join("|").toStdString();
    EXPECT_NEAR(number("select rate from DocOrdertr where icode = 'I1'"), 1.58, 1e-9);
    EXPECT_NEAR(number("select amt from DocOrdertr where icode = 'I1'"), 4.27, 0.001);
}

// An order saved while the store kept four rate places and reopened after
// "Decimal Places in Rate" went down to 2 shows, prices and saves the rate
// it holds; only a rate the clerk types is held to the two places.
TEST_F(IndentsTest, AnOrderKeepsTheRateItHoldsAfterTheRatePlacesAreLowered)
{
    useRateDecimals(4);
    addStep("PE", "CHECK", "STORE");   // an order waiting for approval is edited
    indents::OrderDoc d = order();
    d.lines[0].qty = 3;
    d.lines[0].rate = 1.575;
    ASSERT_EQ(indents::saveOrder(d, true, 4).result, indents::SaveResult::Saved);
    const auto stored = [this] {
        return std::tuple(number("select rate from DocOrdertr where icode = 'I1'"),
                          number("select amt from DocOrdertr where icode = 'I1'"),
                          number("select amt from DocOrder"), number("select ramt from DocOrder"));
    };
    const auto held = stored();
    EXPECT_NEAR(std::get<1>(held), 4.26, 0.001);   // 3 x 1.575 = 4.73, less 10 %

    useRateDecimals(2);
    indents::frmPurchaseOrder form;
    Keyboard::activate(&form);
    ucPurchaseOrder* uc = form.control();
    ASSERT_EQ(uc->orderNo(), d.billNo);
    ui::FlexGrid* fg = uc->grid();
    EXPECT_EQ(fg->textMatrix(1, ucPurchaseOrder::ColRate), "1.575");
    EXPECT_EQ(fg->textMatrix(1, ucPurchaseOrder::ColGross), "4.73");
    EXPECT_EQ(fg->textMatrix(1, ucPurchaseOrder::ColNet), "4.26");
    const QString total = uc->findChild<QLabel*>(QStringLiteral("lbltotamtvalue"))->text();
    EXPECT_NEAR(common::toDouble(total), std::get<2>(held), 0.001);

    // Edit, then F11 with nothing typed: the order saves what it held.
    script().clearRecords();
    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(uc->editing());
    Keyboard::press(Qt::Key_F11);
    ASSERT_FALSE(uc->editing()) << script().messages().join("|").toStdString();
    const auto again = stored();
    EXPECT_NEAR(std::get<0>(again), 1.575, 1e-9);
    EXPECT_NEAR(std::get<1>(again), std::get<1>(held), 1e-9);
    EXPECT_NEAR(std::get<2>(again), std::get<2>(held), 1e-9);
    EXPECT_NEAR(std::get<3>(again), std::get<3>(held), 1e-9);

    // A rate typed over it is held to the two places, and is saved as typed.
    Keyboard::press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(uc->editing());
    for (int i = 0; i < 12 && Keyboard::focused() != fg->view(); ++i)
        Keyboard::tab();
    ASSERT_EQ(Keyboard::focused(), fg->view()) << Keyboard::focusPath().toStdString();
    vqtest::cellByKeys(fg, 1, ucPurchaseOrder::ColRate);
    script().clearRecords();
    vqtest::clerkTypes("1.575");
    Keyboard::enter();
    EXPECT_EQ(script().messages(), QStringList{"Only 2 decimal places can be entered here"});
    vqtest::clerkTypes("1.58");
    Keyboard::enter();
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    ASSERT_FALSE(uc->editing()) << script().messages().join("|").toStdString();
    EXPECT_NEAR(number("select rate from DocOrdertr where icode = 'I1'"), 1.58, 1e-9);
    EXPECT_NEAR(number("select amt from DocOrdertr where icode = 'I1'"), 4.27, 0.001);
}
