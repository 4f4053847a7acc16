// Admitting a patient on a database the program made: the first patient is
// added from the admission window itself, the admission takes the program's
// IPD counter, and the indoor issue's patient search finds it.
#include "app_fixture.h"

#include "Keyboard.h"
#include "QtPrinters.h"

#include "documents/patientissue/frmAdmitPatient.h"
#include "patient/search/admitted.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Registry.h"

#include <QLineEdit>

using vqtest::Keyboard;

namespace {

// Both helpers read the tables directly, so a test checks what was stored and not just what the
// window shows.
class Admission : public AppTest {
protected:
    QString counter()
    {
        return conn().scalar(QStringLiteral("select Value from COUNTER where Name = 'IPD'")).toString().trimmed();
    }
    QStringList admissions()
    {
        // The order by patno keeps the list stable, so tests can compare it whole.
        db::Recordset rs = conn().openRecordset(
            QStringLiteral("select patno, pcode, typ, discharge, cancel from bills order by patno"));
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.value(i).toString().trimmed();
            // Each bill becomes one string in the order of the selected columns, for example
            // IP00000001|P0000001|I|N|N for an admission neither discharged nor cancelled.
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(Admission, TheFirstPatientIsAddedAndAdmittedFromTheKeyboard)
{
    gUserName = QStringLiteral("BOSS");
    std::unique_ptr<QWidget> form(ui::createForm(QStringLiteral("frmAdmitPatient")));
    // Borrowed from form, which keeps ownership; the cast gives null if the registry made another
    // type, and the assert below stops the test there.
    auto* admit = qobject_cast<patientissue::frmAdmitPatient*>(form.get());
    ASSERT_NE(admit, nullptr);
    Keyboard::activate(admit);
    ASSERT_EQ(Keyboard::focusPath(), QStringLiteral("frmAdmitPatient/txtPcode"));
    // No patient yet: Enter on the blank code opens the new-patient window.
    Keyboard::answerByKeys(script(), QStringLiteral("frmAddNewPatient"), [] {
        Keyboard::typeEnter(QStringLiteral("RAVI KUMAR"));
        Keyboard::typeEnter(QStringLiteral("40"));
        Keyboard::typeEnter(QStringLiteral("M"));
        Keyboard::enter();   // address
        Keyboard::enter();   // phone
        Keyboard::enter();   // OK
    });
    // The answering keys must be set up before this Enter, since the new-patient window opens
    // while it is handled.
    Keyboard::enter();
    EXPECT_EQ(admit->txtPcode->text(), QStringLiteral("P0000001"));
    EXPECT_EQ(admit->lblPatientName->text(), QStringLiteral("RAVI KUMAR"));
    EXPECT_EQ(Keyboard::focusPath(), QStringLiteral("frmAdmitPatient/dtAdmission"));
    // The check after Alt+S compares the whole message list, so earlier messages must go first.
    script().clearRecords();
    Keyboard::press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Patient RAVI KUMAR admitted with IPD No IP00000001")});
    EXPECT_EQ(admit->txtIPDNO->text(), QStringLiteral("IP00000001"));
    EXPECT_EQ(admissions(), QStringList{QStringLiteral("IP00000001|P0000001|I|N|N")});

    // A second Save has no patient chosen and writes nothing.
    script().clearRecords();
    Keyboard::press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("Please choose the patient to admit")});
    EXPECT_EQ(admissions().size(), 1);

    // The indoor issue's search takes the number as an admitted patient's.
    QString typed = QStringLiteral("IP00000001");
    const std::optional<vqCOMMON::clsVQPatient> p = vqCOMMON::searchAdmittedPatient(typed);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->patname.trimmed(), QStringLiteral("RAVI KUMAR"));
}

TEST_F(Admission, ARefusedAdmissionWritesNothingAndUsesNoNumber)
{
    conn().execute(QStringLiteral("insert into patient (code, name) values ('P1', 'SITA')"));
    // An assert, because the refusals below quote this number and mean nothing without it.
    ASSERT_EQ(patientissue::admitPatient(QStringLiteral("P1"), QDateTime(QDate(2026, 12, 1), QTime(10, 0))),
              QStringLiteral("IP00000001"));
    const QString numberAfterFirst = counter();
    // The lower-case p1 is refused as already admitted, not as unknown, so the lookup ignores
    // case. The code with a quote must be treated as plain text: it comes back whole in the
    // message, and the bills table is still there to be read after the loop.
    const struct {
        const char* code;
        const char* message;
    } refused[] = {
        {"", "Please choose the patient to admit"},
        {"P9", "No patient has the code P9. Choose one from the list or add a new patient."},
        {"p1", "This patient is already admitted under IPD No IP00000001"},
        {"x'; drop table bills; --", "No patient has the code x'; drop table bills; --. Choose one from the list or "
                                     "add a new patient."},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.code);
        script().clearRecords();
        // A refusal returns an empty number. The null date is not what causes it, as the last
        // admission in this test passes one too and succeeds.
        EXPECT_TRUE(patientissue::admitPatient(QString::fromLatin1(r.code), QDateTime()).isEmpty());
        EXPECT_EQ(script().messages(), QStringList{QString::fromLatin1(r.message)});
    }
    EXPECT_EQ(admissions(), QStringList{QStringLiteral("IP00000001|P1|I|N|N")});
    // Comparing the stored counter catches a number taken and then thrown away, which the list of
    // bills would not show.
    EXPECT_EQ(counter(), numberAfterFirst);

    // Once discharged, the patient can be admitted again under the next number.
    conn().execute(QStringLiteral("update bills set discharge = 'Y' where patno = 'IP00000001'"));
    // The four refusals took no number: had each used one, this would be IP00000006.
    EXPECT_EQ(patientissue::admitPatient(QStringLiteral("P1"), QDateTime()), QStringLiteral("IP00000002"));
}

} // namespace
