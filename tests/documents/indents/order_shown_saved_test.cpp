// The purchase order saves what it shows: the excise, cess and sales-tax
// amounts are worked out from the rates and the lines and take no typed
// figure (one typed stayed on the screen, left out of the net and the save),
// and a line's tax above 100 % is refused as its discount is.
#include "indents_fixture.h"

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

TEST_F(IndentsTest, ALineTaxAbove100IsRefused)
{
    indents::frmPurchaseOrder form;
    typeTwoOrderLines(form, "2");
    if (HasFatalFailure())
        return;
    ui::FlexGrid* fg = form.control()->grid();
    vqtest::cellByKeys(fg, 1, ucPurchaseOrder::ColTax);
    vqtest::clerkTypes("1250");
    Keyboard::enter();
    ASSERT_EQ(fg->textMatrix(1, ucPurchaseOrder::ColTax), "1250");
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(script().messages(), QStringList{"Rate, discount or tax of item I1 is not valid"});
    EXPECT_EQ(count("DocOrder"), 0);
    EXPECT_EQ(std::pair(fg->row(), fg->col()), std::pair(1, int(ucPurchaseOrder::ColTax)));
    // 100 itself is a rate.
    vqtest::clerkTypes("100");
    Keyboard::enter();
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    EXPECT_EQ(count("DocOrder"), 1) << script().messages().join("|").toStdString();
}
