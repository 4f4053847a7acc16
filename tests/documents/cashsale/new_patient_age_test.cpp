// The new patient's age typed by keys: a whole number of years. A text that
// is no such figure is refused on the box, by Enter or by OK, with nothing
// saved; "1e1" was saved as age 0 with no word.
#include "cashsale_fixture.h"
#include "Keyboard.h"

#include "documents/cashsale/frmpatientSearch.h"

#include <QLineEdit>
#include <QPushButton>

using namespace cashsaletest;
using vqtest::Keyboard;

TEST_F(CashSaleTest, NewPatientAgeIsAWholeFigureOrRefusedOnItsBox)
{
    const long before = count("patient");
    QStringList trail;
    Keyboard::answerByKeysOn(script(), "frmAddNewPatient", [&](QDialog* d) {
        auto* age = d->findChild<QLineEdit*>("zuPage");
        Keyboard::typeEnter(QStringLiteral("MEERA BAI"));
        EXPECT_EQ(Keyboard::focused(), age);
        for (const char* typed : {"1e1", "12,50", "0,500", "-5", "4.5", "1e+01"})
            for (bool byOk : {false, true}) {
                SCOPED_TRACE(std::string(typed) + (byOk ? " OK" : " Enter"));
                Keyboard::focusOn(age);
                Keyboard::retype(QString::fromLatin1(typed));
                script().clearRecords();
                if (byOk)
                    Keyboard::pressButton(d, "CmdOk");
                else
                    Keyboard::enter();
                EXPECT_EQ(script().messages().size(), 1) << script().messages().join('|').toStdString();
                EXPECT_EQ(Keyboard::focused(), age) << Keyboard::focusPath().toStdString();
                EXPECT_EQ(age->selectedText(), QString::fromLatin1(typed));
                EXPECT_TRUE(d->isVisible());
                EXPECT_EQ(count("patient"), before);
            }
        // Selected, the refused text gives way to the next key.
        script().clearRecords();
        Keyboard::type(QStringLiteral("41"));
        Keyboard::enter();
        trail << script().messages();
        Keyboard::pressButton(d, "CmdOk");
    });
    cashsale::frmAddNewPatient dlg;
    const int r = ui::dialogs().showModal(&dlg);
    EXPECT_TRUE(trail.isEmpty()) << trail.join('|').toStdString();
    EXPECT_EQ(r, int(QDialog::Accepted)) << script().messages().join('|').toStdString();
    EXPECT_EQ(count("patient", "name = 'MEERA BAI' and age = 41"), 1);
}
