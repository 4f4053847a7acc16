// The indoor issue's grid by keys: a letter typed on a column that opens no
// editor (the name, the batch's expiry, the amount) does nothing; the
// cursor stays there and every line is as it was.
#include "patientissue_fixture.h"

#include "GridKeys.h"
#include "Keyboard.h"

#include <QApplication>
#include <QTest>

using namespace patientdoctest;
using vqtest::Keyboard;
using vqtest::clerkPause;
using vqtest::gridCells;
using vqtest::homeThenRightTo;
using vqtest::lettersLandNowhere;

namespace {

class NoEditorKeys : public PatientDocTest {};

TEST_F(NoEditorKeys, ALetterOnAColumnWithoutAnEditorDoesNothing)
{
    using D = patientissue::frmPatientDoc;
    patientissue::frmIPdAdd f;
    Keyboard::activate(&f);
    Keyboard::press(Qt::Key_A, Qt::AltModifier);
    ui::FlexGrid* g = f.grid();
    g->setFocus();
    Keyboard::answerByKeys(script(), QStringLiteral("frmBatchDet"), [] { Keyboard::enter(); });
    Keyboard::typeEnter(QStringLiteral("M1"));
    g->setRowCol(1, D::colQty);
    Keyboard::typeEnter(QStringLiteral("1"));
    g->setRowCol(2, D::colCode);
    clerkPause();
    Keyboard::typeEnter(QStringLiteral("M2"));
    g->setRowCol(2, D::colQty);
    Keyboard::typeEnter(QStringLiteral("1"));
    ASSERT_EQ(g->textMatrix(1, D::colCode).trimmed(), "M1");
    ASSERT_EQ(g->textMatrix(2, D::colCode).trimmed(), "M2");
    if (g->rows() < 4)
        g->setRows(4);
    const QStringList before = gridCells(g);
    for (int row : {3, 1}) {
        for (int col : {int(D::colName), int(D::colExpiry), int(D::colAmount)}) {
            SCOPED_TRACE(col);
            SCOPED_TRACE(row);
            g->setRowCol(row, D::colCode);
            homeThenRightTo(g, D::colCode, col);
            ASSERT_EQ(g->col(), col);
            lettersLandNowhere(g, {"S", "P", "m"});
            EXPECT_EQ(gridCells(g), before);
        }
    }
}

} // namespace
