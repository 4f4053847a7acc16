// The IPD No. search list shows the patient's name under the caption
// PatientName on every engine: the alias keeps its spelling on PostgreSQL,
// which folds an unquoted one to lower case.
#include "patientissue_fixture.h"
#include "Keyboard.h"

#include "controls/lISTfORM.h"

#include <QDialog>
#include <QHeaderView>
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

// A long name is shown whole in the list, whichever engine keeps it: the
// column is as wide as the name's column in the patient table allows.
TEST_F(PatientDocTest, IpdListShowsALongNameWhole)
{
    const QString name = QStringLiteral("MOHAMMED ABDUL RAHIMAN KUTTY");
    exec("update patient set name = 'MOHAMMED ABDUL RAHIMAN KUTTY' where code = 'P1'");
    int width = -1;
    int needed = 0;
    Keyboard::answerByKeysOn(script(), "lISTfORM", [&](QDialog* d) {
        auto* grid = d->findChild<QTableView*>("DataGrid1");
        ASSERT_NE(grid, nullptr);
        ASSERT_GE(grid->model()->columnCount(), 2);
        ASSERT_GE(grid->model()->rowCount(), 1);
        EXPECT_EQ(grid->model()->index(0, 1).data().toString().trimmed(), name);
        width = grid->columnWidth(1);
        needed = grid->fontMetrics().horizontalAdvance(name);
        Keyboard::esc();
    });
    frmIPdAdd f;
    startEntry(f, "NOSUCH", QDateTime(QDate(2024, 4, 10), QTime(10, 0)));
    EXPECT_GT(width, needed);
}
