/*
 * Drives the narration and remarks dialogs with simulated keys and button presses, then reads what
 * they leave in their public fields. The starting text and options are set before
 * Keyboard::activate, which brings the dialog up with them in effect. After it closes, quit tells
 * a cancelled narration from an accepted one, while the remarks dialog hands its result back in
 * the field the text came from.
 */
#include "patient_fixture.h"

#include "../support/Keyboard.h"
#include "patient/dialogs/FrmGetNarration.h"
#include "patient/dialogs/frmGetTextRemarks.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace patienttest;
using vqtest::Keyboard;

// The narration typed is the one kept; Cancel and Esc keep nothing.
TEST_F(PatientTest, NarrationTypedIsKept)
{
    {
        vqCOMMON::FrmServiceNarration d;
        d.oldnarration = QStringLiteral("  old text  ");
        Keyboard::activate(&d);
        auto* box = d.findChild<QPlainTextEdit*>(QStringLiteral("TxtNarration"));
        // The blanks around the old text are dropped on loading, and typing continues at its end.
        EXPECT_EQ(box->toPlainText(), "old text");
        Keyboard::type(QStringLiteral(" and more"));
        Keyboard::pressButton(&d, "cmdOK");
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(d.quit);
        EXPECT_EQ(d.newnarration, "old text and more");
    }
    {
        vqCOMMON::FrmGetNarration d;
        d.oldnarration = QStringLiteral("kept");
        Keyboard::activate(&d);
        Keyboard::type(QStringLiteral("x"));
        Keyboard::esc();
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(d.quit);
        // Not even the old text "kept" is passed on, so a caller has to look at quit before using
        // newnarration.
        EXPECT_TRUE(d.newnarration.isEmpty());
    }
    // The box takes at most 255 characters.
    vqCOMMON::FrmGetNarration d;
    Keyboard::activate(&d);
    Keyboard::type(QString(260, QLatin1Char('a')));
    // Of the 260 characters typed, the last five are refused.
    EXPECT_EQ(d.text().size(), 255);
}

// A compulsory narration has no Cancel and is left only by OK with a text.
TEST_F(PatientTest, CompulsoryNarration)
{
    vqCOMMON::FrmGetNarration d;
    d.isblankNOtAllowed = true;
    d.labelCaption = QStringLiteral("Reason for the discount");
    Keyboard::activate(&d);
    EXPECT_FALSE(d.findChild<QPushButton*>(QStringLiteral("CmdCancel"))->isVisible());
    Keyboard::type(QStringLiteral("   "));
    Keyboard::esc();
    EXPECT_TRUE(d.isVisible());
    // Three blanks count as no text, so OK leaves the dialog open just as Esc did.
    Keyboard::pressButton(&d, "cmdOK");
    EXPECT_TRUE(d.isVisible());
    // Puts the focus back in the box, wherever the refused OK left it.
    Keyboard::focusOn(d.findChild<QPlainTextEdit*>(QStringLiteral("TxtNarration")));
    Keyboard::type(QStringLiteral("staff"));
    Keyboard::pressButton(&d, "cmdOK");
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.quit);
    // Trimmed because the three blanks typed earlier may still stand before the word.
    EXPECT_EQ(d.newnarration.trimmed(), "staff");
    EXPECT_TRUE(script().messages().isEmpty());
}

// F2 keeps the remarks typed; Esc leaves the caller's text.
TEST_F(PatientTest, RemarksByKeys)
{
    {
        vqCOMMON::frmGetTextRemarks d;
        d.strRemarks = QStringLiteral("first ");
        Keyboard::activate(&d);
        Keyboard::type(QStringLiteral("line"));
        Keyboard::press(Qt::Key_F2);
        EXPECT_FALSE(d.isVisible());
        // The trailing blank of "first " survives, unlike in the narration box.
        EXPECT_EQ(d.strRemarks, "first line");
    }
    vqCOMMON::frmGetTextRemarks d;
    d.strRemarks = QStringLiteral("as given");
    Keyboard::activate(&d);
    Keyboard::type(QStringLiteral("zz"));
    Keyboard::esc();
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.strRemarks, "as given");
}
