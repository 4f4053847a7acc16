// The IPD No. search list shows the patient's name under the caption
// PatientName on every engine: the alias keeps its spelling on PostgreSQL,
// which folds an unquoted one to lower case.
#include "patientissue_fixture.h"
#include "Keyboard.h"

#include "controls/lISTfORM.h"

#include <QDialog>
#include <QTableView>

using namespace patientdoctest;
using patientissue::frmIPdAdd;
using vqtest::Keyboard;

TEST_F(PatientDocTest, IpdListShowsThePatientsNameUnderItsCaption)
{
    QStringList captions;
    Keyboard::answerByKeysOn(script(), "lISTfORM", [&](QDialog* d) {
        auto* grid = d->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(grid, nullptr);
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            captions << grid->model()->headerData(c, Qt::Horizontal).toString();
        Keyboard::esc();
    });
    frmIPdAdd f;
    startEntry(f, "NOSUCH", QDateTime(QDate(2024, 4, 10), QTime(10, 0)));
    ASSERT_EQ(captions.size(), 2);
    EXPECT_EQ(captions.at(1).toStdString(), "PatientName");
}
