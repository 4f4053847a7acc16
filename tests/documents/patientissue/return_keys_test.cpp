// The return from an indoor patient by keys: Enter from the header's last
// box comes to "Click Here To Return Quantity", and Enter there opens the
// patient's medicines.
#include "patientissue_fixture.h"
#include "Keyboard.h"

#include <QPushButton>

using namespace patientdoctest;
using patientissue::frmIPDReturn;
using vqtest::Keyboard;

TEST_F(PatientDocTest, TheReturnQuantityButtonIsOnTheKeysWay)
{
    frmIPDReturn r;
    r.Form_Load();
    Keyboard::activate(&r);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "txtbilldate") << Keyboard::focusPath().toStdString();
    Keyboard::tab();
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "txtIPDNO") << Keyboard::focusPath().toStdString();
    Keyboard::typeEnter("IP1");
    for (int i = 0; i < 4 && Keyboard::focusPath().section('/', -1) != QLatin1String("cmdReturnQty"); ++i)
        Keyboard::enter();
    ASSERT_EQ(Keyboard::focusPath().section('/', -1), "cmdReturnQty") << Keyboard::focusPath().toStdString();
    bool shown = false;
    Keyboard::answerByKeys(script(), "frmcheckMedicineDetail", [&shown] {
        shown = true;
        Keyboard::esc();
    });
    Keyboard::enter();
    EXPECT_TRUE(shown);
}
