// The indoor issue after a batch chosen from the batch list: the cursor is
// on the line's quantity, so the figure typed next is the quantity; a key on
// the filled batch starts nothing, Enter opens it.
#include "patientissue_fixture.h"

#include "GridKeys.h"
#include "Keyboard.h"

#include <QLineEdit>

using namespace patientdoctest;
using vqtest::Keyboard;

namespace {

class IssueBatchListCursor : public PatientDocTest {};

TEST_F(IssueBatchListCursor, TheQuantityAfterTheListAndAKeyOnTheBatchStartsNothing)
{
    using D = patientissue::frmPatientDoc;
    patientissue::frmIPdAdd f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ui::FlexGrid* g = f.grid();
    g->setFocus();
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("M1"));
    ASSERT_EQ(g->textMatrix(1, D::colBatchNo).trimmed(), QStringLiteral("B1"));
    EXPECT_EQ(g->row(), 1);
    EXPECT_EQ(g->col(), int(D::colQty));
    vqtest::clerkPause();
    Keyboard::typeEnter(QStringLiteral("3"));
    EXPECT_EQ(g->textMatrix(1, D::colBatchNo), QStringLiteral("B1"));
    EXPECT_EQ(g->textMatrix(1, D::colQty), QStringLiteral("3"));

    // A figure or a letter on the filled batch opens nothing and joins nothing.
    for (const char* key : {"3", "X"}) {
        SCOPED_TRACE(key);
        Keyboard::clickCell(g, 1, D::colBatchNo);
        vqtest::clerkPause();
        Keyboard::type(QString::fromLatin1(key));
        EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
        EXPECT_EQ(g->textMatrix(1, D::colBatchNo), QStringLiteral("B1"));
    }
    // Enter opens it on the batch, selected.
    Keyboard::enter();
    auto* box = qobject_cast<QLineEdit*>(Keyboard::focused());
    ASSERT_NE(box, nullptr) << Keyboard::focusPath().toStdString();
    EXPECT_EQ(box->text(), QStringLiteral("B1"));
    EXPECT_EQ(box->selectedText(), QStringLiteral("B1"));
    Keyboard::esc();
    EXPECT_EQ(g->textMatrix(1, D::colBatchNo), QStringLiteral("B1"));
}

} // namespace
