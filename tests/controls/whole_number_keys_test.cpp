// Number boxes without decimals, typed into from the keyboard inside a form:
// a typed point is kept and the fraction refused on leaving the box, never
// dropped so that "2.5" reads as 25.
#include "controls_fixture.h"

#include "Keyboard.h"
#include "controls/QynNum.h"
#include "controls/zuTextBox.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/ui/VqForm.h"

#include <QLineEdit>
#include <QVBoxLayout>

using vqtest::Keyboard;

namespace {

class WholeNumberKeys : public ctest::ControlsTest {};

constexpr const char* kRefused = "Only a whole number can be entered here";

} // namespace

TEST_F(WholeNumberKeys, PointIsKeptAndFractionRefusedOnLeaving)
{
    ui::VqForm form;
    auto* lay = new QVBoxLayout(&form);
    auto* zu = new controls::zuTextBox(&form);
    zu->setObjectName("zuQty");
    zu->setNumeric(true, 0);
    auto* qn = new controls::QynNum(&form);
    qn->setObjectName("qnQty");
    auto* after = new QLineEdit(&form);
    after->setObjectName("txtAfter");
    for (QWidget* w : {static_cast<QWidget*>(zu), static_cast<QWidget*>(qn), static_cast<QWidget*>(after)})
        lay->addWidget(w);
    Keyboard::activate(&form);
    zu->setFocus();
    ASSERT_EQ(Keyboard::focused(), zu);

    // Each box: a fraction refused with the box keeping it, then a whole number
    // typed over it leaves for the next box.
    for (const auto& [name, next] : {std::pair{"zuQty", "qnQty"}, std::pair{"qnQty", "txtAfter"}}) {
        SCOPED_TRACE(name);
        script().clearRecords();
        auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
        ASSERT_TRUE(box);
        Keyboard::type("2.5");
        Keyboard::tab();
        EXPECT_EQ(script().messages(), QStringList{kRefused});
        EXPECT_EQ(Keyboard::focused(), box) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(box->text(), "2.5");

        script().clearRecords();
        Keyboard::press(Qt::Key_A, Qt::ControlModifier);
        Keyboard::type("12");
        Keyboard::tab();
        EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join('|').toStdString();
        EXPECT_EQ(box->text(), "12");
        EXPECT_TRUE(Keyboard::focusPath().contains(next)) << Keyboard::focusPath().toStdString();
    }
    EXPECT_DOUBLE_EQ(zu->value(), 12);
    EXPECT_EQ(qn->text(), "12");
}
