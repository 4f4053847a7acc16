// The indoor issue's grid by keys: a letter typed on a column that opens no
// editor (the name, the batch's expiry, the amount) does nothing; the
// cursor stays there and every line is as it was.
#include "patientissue_fixture.h"

#include "Keyboard.h"

#include <QApplication>
#include <QTest>

using namespace patientdoctest;
using vqtest::Keyboard;

namespace {

class NoEditorKeys : public PatientDocTest {};

void clerkPause()
{
    QTest::qWait(QApplication::keyboardInputInterval() + 100);
}

QStringList cells(ui::FlexGrid* g)
{
    QStringList out;
    for (int r = 0; r < g->rows(); ++r) {
        QStringList row;
        for (int c = 0; c < g->cols(); ++c)
            row << g->textMatrix(r, c);
        out << row.join('|');
    }
    return out;
}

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
    const QStringList before = cells(g);
    for (int row : {3, 1}) {
        for (int col : {int(D::colName), int(D::colExpiry), int(D::colAmount)}) {
            SCOPED_TRACE(col);
            SCOPED_TRACE(row);
            g->setRowCol(row, D::colCode);
            Keyboard::press(Qt::Key_Home);
            for (int c = D::colCode + 1; c <= col; ++c)
                if (g->colWidth(c) > 0)
                    Keyboard::press(Qt::Key_Right);
            ASSERT_EQ(g->col(), col);
            for (const char* letter : {"S", "P", "m"}) {
                clerkPause();
                Keyboard::type(QString::fromLatin1(letter));
                EXPECT_EQ(g->row(), row) << letter;
                EXPECT_EQ(g->col(), col) << letter;
                EXPECT_EQ(Keyboard::focused(), g->view()) << Keyboard::focusPath().toStdString();
            }
            EXPECT_EQ(cells(g), before);
        }
    }
}

} // namespace
