// The indoor issue's grid from the keyboard: a new issue starts at the code
// of its first line, and an expiry typed that is no date is refused with its
// message instead of becoming the zero date.
#include "patientissue_fixture.h"

#include "Keyboard.h"

using namespace patientdoctest;
using vqtest::Keyboard;

namespace {

class IssueGridKeys : public PatientDocTest {};

TEST_F(IssueGridKeys, ANewIssueStartsAtTheCodeAndRefusesAnExpiryThatIsNoDate)
{
    patientissue::frmIPdAdd f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ui::FlexGrid* g = f.grid();
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), int(patientissue::frmPatientDoc::colCode));
    g->setFocus();
    Keyboard::typeEnter(QStringLiteral("M2"));   // the first key opens the code's editor
    EXPECT_EQ(g->textMatrix(1, patientissue::frmPatientDoc::colName).trimmed(), QStringLiteral("SYRINGE"));

    // To the expiry: the editor opens on the first key and stays while refused.
    Keyboard::press(Qt::Key_Home);
    for (int i = 0; i < int(patientissue::frmPatientDoc::colExpiry); ++i)
        Keyboard::press(Qt::Key_Right);
    ASSERT_EQ(g->col(), int(patientissue::frmPatientDoc::colExpiry));
    for (const char* typed : {"5", "31/02/2027"}) {
        SCOPED_TRACE(typed);
        script().clearRecords();
        Keyboard::typeEnter(QString::fromLatin1(typed));
        EXPECT_EQ(messages(), QStringList{QStringLiteral("Not a valid date!!")});
        EXPECT_TRUE(g->textMatrix(1, patientissue::frmPatientDoc::colExpiry).isEmpty());
        EXPECT_EQ(g->col(), int(patientissue::frmPatientDoc::colExpiry));
    }
    script().clearRecords();
    Keyboard::typeEnter(QStringLiteral("31/12/2028"));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
    EXPECT_EQ(g->textMatrix(1, patientissue::frmPatientDoc::colExpiry), QStringLiteral("31/Dec/2028"));
}

// While the batch window is open the issue keeps its focus in the grid, so
// the window manager gives it back there and not to the next button.
TEST_F(IssueGridKeys, TheGridKeepsTheFocusWhileTheBatchWindowIsOpen)
{
    patientissue::frmIPdAdd f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ui::FlexGrid* g = f.grid();
    g->setFocus();
    QString heldBy;
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [&] {
        QWidget* held = f.focusWidget();
        heldBy = held ? held->objectName() : QStringLiteral("none");
        for (QWidget* w = held; w; w = w->parentWidget())
            if (w == g)
                heldBy = QStringLiteral("grid");
        Keyboard::enter();
    });
    Keyboard::typeEnter(QStringLiteral("M1"));
    EXPECT_EQ(heldBy, QStringLiteral("grid"));
    EXPECT_EQ(g->textMatrix(1, patientissue::frmPatientDoc::colBatchNo).trimmed(), QStringLiteral("B1"));
}

} // namespace
