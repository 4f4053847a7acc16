// The indoor issue's grid from the keyboard: a new issue starts at the code
// of its first line, and its expiry, the batch's own, is not typed into.
#include "patientissue_fixture.h"

#include "Keyboard.h"

#include <QLineEdit>

using namespace patientdoctest;
using vqtest::Keyboard;

namespace {

class IssueGridKeys : public PatientDocTest {};

TEST_F(IssueGridKeys, ANewIssueStartsAtTheCodeAndItsExpiryIsNotTypedInto)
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

    // On the expiry: typed keys open nothing and change nothing; Enter walks on to the quantity.
    Keyboard::press(Qt::Key_Home);
    for (int i = 0; i < int(patientissue::frmPatientDoc::colExpiry); ++i)
        Keyboard::press(Qt::Key_Right);
    ASSERT_EQ(g->col(), int(patientissue::frmPatientDoc::colExpiry));
    const QString before = g->textMatrix(1, patientissue::frmPatientDoc::colExpiry);
    script().clearRecords();
    Keyboard::type(QStringLiteral("31/12/2028"));
    EXPECT_EQ(g->textMatrix(1, patientissue::frmPatientDoc::colExpiry), before);
    EXPECT_EQ(g->col(), int(patientissue::frmPatientDoc::colExpiry));
    Keyboard::enter();
    EXPECT_EQ(g->col(), int(patientissue::frmPatientDoc::colQty));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(u'|').toStdString();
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

// A batch typed over the chosen one brings its own expiry, and the rate the
// issue's rule gives (the patient's service rate stands); a batch the store
// holds none of for the item is refused and the line keeps its own.
TEST_F(IssueGridKeys, ABatchTypedOverTheChosenOneBringsItsOwnExpiry)
{
    stockLine("PU2", "M1", "B2", 10, QDate(2031, 3, 31), 1.8);
    using D = patientissue::frmPatientDoc;
    patientissue::frmIPdAdd f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ui::FlexGrid* g = f.grid();
    g->setFocus();
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("M1"));
    ASSERT_EQ(g->textMatrix(1, D::colBatchNo).trimmed(), QStringLiteral("B1"));
    EXPECT_EQ(g->textMatrix(1, D::colExpiry), QStringLiteral("30/Jun/2030"));
    const QString rate = g->textMatrix(1, D::colRate);

    g->setRowCol(1, D::colBatchNo);
    Keyboard::typeEnter(QStringLiteral("b2"));
    EXPECT_EQ(g->textMatrix(1, D::colBatchNo), QStringLiteral("B2"));
    EXPECT_EQ(g->textMatrix(1, D::colExpiry), QStringLiteral("31/Mar/2031"));
    EXPECT_EQ(g->textMatrix(1, D::colRate), rate);

    script().clearRecords();
    g->setRowCol(1, D::colBatchNo);
    Keyboard::typeEnter(QStringLiteral("B9"));
    EXPECT_EQ(messages(), QStringList{storedocs::DocItems::noSuchBatchMessage("M1", "B9")});
    auto* editor = qobject_cast<QLineEdit*>(Keyboard::focused());
    ASSERT_NE(editor, nullptr) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(editor->text(), QStringLiteral("B9"));
    Keyboard::esc();
    EXPECT_EQ(g->textMatrix(1, D::colBatchNo), QStringLiteral("B2"));
    EXPECT_EQ(g->textMatrix(1, D::colExpiry), QStringLiteral("31/Mar/2031"));
}

} // namespace
