// The purchase order's charges typed as a clerk types: each text typed
// whole into Packing/Forwarding, Cartage or Misc. charges and committed by
// Enter, Tab, a click elsewhere or F11 is that figure in the net amount and
// the save, or it is refused on its box with the figure the order had kept
// and the text selected. Plain text boxes read "1e3" as 1,000, "5-" as 0
// and took a charge below zero.
#include "indents_fixture.h"

#include "FigureTexts.h"
#include "Keyboard.h"
#include "order_by_keys.h"
#include "common/text.h"
#include "documents/indents/frmPurchaseOrder.h"
#include "documents/indents/ucPurchaseOrder.h"

#include <QLabel>
#include <QLineEdit>

using namespace indentstest;
using namespace figureboxes;
using indents::ucPurchaseOrder;
using vqtest::Keyboard;

namespace {

QLineEdit* box(ucPurchaseOrder* uc, const char* name) { return uc->findChild<QLineEdit*>(QString::fromLatin1(name)); }

double net(ucPurchaseOrder* uc)
{
    return common::toDouble(uc->findChild<QLabel*>(QStringLiteral("lblnetamtvalue"))->text());
}

} // namespace

TEST_F(IndentsTest, EachOrderChargeTypedWholeIsThatFigureOrRefusedOnItsBox)
{
    indents::frmPurchaseOrder form;
    typeTwoOrderLines(form, "2");
    if (HasFatalFailure())
        return;
    ucPurchaseOrder* uc = form.control();
    Keyboard::press(Qt::Key_F12);
    const char* const names[] = {"zutxtPacForw", "zutxtcartage", "zutxtmiscCharge"};
    const double base = net(uc);
    ASSERT_GT(base, 0);
    // A charge held is the net less the lines and the other charges.
    auto heldBy = [uc, base, &names](const char* self) {
        return [uc, base, self, &names] {
            double others = 0;
            for (const char* n : names)
                if (QString::fromLatin1(n) != QString::fromLatin1(self))
                    others += common::toDouble(box(uc, n)->text());
            return net(uc) - base - others;
        };
    };
    Fields keys(script(), box(uc, "texdutyamt"), [] { Keyboard::press(Qt::Key_F11); });
    for (const char* n : names) {
        ASSERT_TRUE(box(uc, n)) << n;
        const FieldRow row{n, box(uc, n), heldBy(n), kTwoDecimalsNoMinus};
        keys.everyText(row, {Commit::Enter, Commit::Tab, Commit::Click, Commit::Save});
        if (HasFatalFailure())
            return;
    }
    EXPECT_EQ(count(QStringLiteral("DocOrder")), 0);
    // F11 from the box: the figure typed is the one saved, the net with it.
    Keyboard::focusOn(box(uc, "zutxtcartage"));
    Keyboard::retype(QStringLiteral("1,250.50"));
    script().clearRecords();
    Keyboard::press(Qt::Key_F11);
    ASSERT_FALSE(uc->editing()) << script().messages().join('\n').toStdString();
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select cartage from DocOrder")), 1250.5);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select packgood + mischarge from DocOrder")), 6);
    EXPECT_DOUBLE_EQ(number(QStringLiteral("select ramt from DocOrder")), base + 1256.5);
}
