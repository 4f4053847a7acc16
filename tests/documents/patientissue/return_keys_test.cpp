// The return from an indoor patient by keys: Enter from the header's last
// box comes to "Click Here To Return Quantity", and Enter there opens the
// patient's medicines.
#include "patientissue_fixture.h"
#include "Keyboard.h"

#include "documents/storedocs/DocItems.h"

#include <QCoreApplication>
#include <QPointer>
#include <QPushButton>

using namespace patientdoctest;
using patientissue::frmIPDReturn;
using vqtest::Keyboard;

TEST_F(PatientDocTest, TheReturnQuantityButtonIsOnTheKeysWay)
{
    frmIPDReturn r;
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

// Esc and the close box of an open patient issue or return ask before what
// was typed goes (No the default); a shown document closes at once.
TEST_F(PatientDocTest, LeavingAnOpenPatientEntryAsksFirst)
{
    for (const bool isReturn : {false, true}) {
        SCOPED_TRACE(isReturn ? "return" : "issue");
        QPointer<patientissue::frmPatientDoc> f = isReturn ? static_cast<patientissue::frmPatientDoc*>(new frmIPDReturn)
                                                           : new patientissue::frmIPdAdd;
        f->setAttribute(Qt::WA_DeleteOnClose);
        Keyboard::activate(f);
        Keyboard::press(Qt::Key_A, Qt::AltModifier);
        ASSERT_TRUE(f->isEntryMode());
        Keyboard::focusOn(f->txtRefBy);
        Keyboard::type("R1");

        script().clearRecords();
        Keyboard::esc();   // unanswered: No
        EXPECT_EQ(messages(), QStringList{storedocs::DocItems::leaveQuestion()});
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_TRUE(f->isEntryMode());

        script().clearRecords();
        Keyboard::pressButton(f, "cmdCancel");
        Keyboard::esc();   // nothing open: no question
        EXPECT_EQ(messages(), QStringList{});
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(f);
    }
    QPointer<patientissue::frmPatientDoc> f = new patientissue::frmIPdAdd;
    f->setAttribute(Qt::WA_DeleteOnClose);
    Keyboard::activate(f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    Keyboard::focusOn(f->txtRefBy);
    Keyboard::type("R1");
    script().clearRecords();
    script().answerMsg(ui::MsgResult::Yes);
    EXPECT_TRUE(f->close());   // the close box, answered Yes
    EXPECT_EQ(messages(), QStringList{storedocs::DocItems::leaveQuestion()});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(f);
}

// An entry opened with Add and not touched loses nothing: Esc and the close
// box close it without the question, on the issue and on the return.
TEST_F(PatientDocTest, AnUntouchedPatientEntryClosesWithoutAsking)
{
    for (const bool isReturn : {false, true})
        for (const bool closeBox : {false, true}) {
            SCOPED_TRACE(std::string(isReturn ? "return" : "issue") + (closeBox ? ", close box" : ", Esc"));
            QPointer<patientissue::frmPatientDoc> f = isReturn
                                                          ? static_cast<patientissue::frmPatientDoc*>(new frmIPDReturn)
                                                          : new patientissue::frmIPdAdd;
            f->setAttribute(Qt::WA_DeleteOnClose);
            Keyboard::activate(f);
            Keyboard::press(Qt::Key_A, Qt::AltModifier);
            ASSERT_TRUE(f->isEntryMode());
            script().clearRecords();
            if (closeBox)
                EXPECT_TRUE(f->close());
            else
                Keyboard::esc();
            EXPECT_EQ(messages(), QStringList{});
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(f);
        }
}
