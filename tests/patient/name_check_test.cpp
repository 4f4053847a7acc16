/*
 * Checks the dialog that shows patients with the same name, so that a clerk can take one already
 * on file. Patients come either from a search by chekname and chekphon or from a list the caller
 * puts in Coll, and both must be set before the dialog is activated. The visits grid and its frame
 * title follow the highlighted patient. Enter puts the code in selpcode and leaves quit false; Esc
 * sets quit and leaves selpcode empty.
 */
#include "patient_fixture.h"

#include "../support/Keyboard.h"
#include "patient/search/frmnamecheck.h"
#include "platform/ui/FlexGrid.h"

#include <QGroupBox>

using namespace patienttest;
using vqtest::Keyboard;

namespace {
class NameCheckTest : public PatientTest {
protected:
    void SetUp() override
    {
        PatientTest::SetUp();
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name.compare(QLatin1String("sourcemast"), Qt::CaseInsensitive) == 0)
                common::createOrAlterTable(t.columns, t.name);
        exec("insert into patient (code, name, addr1, addr2, phone1, phone2, mobile) values ('P5', 'O''Brien', "
             "'Lane 4', 'Agra', '111', '222', '333')");
        exec("insert into patient (code, name, addr1, phone2) values ('P6', 'O''Brien', 'Hill Road', '444')");
        exec("insert into patient (code, name, addr1) values ('P7', 'Someone Else', 'Lane 4')");
        exec("insert into sourcemast (code, name) values ('WLK', 'Walk in')");
        // Visits V1 to V6 fall on 1 to 6 January, so the five newest are V6 down to V2 and V1 must
        // drop out.
        for (int i = 1; i <= 6; ++i)
            conn().execute(QStringLiteral("insert into bills (patno, pcode, typ, bdate, source) values (?, 'P5', 'O', ?, 'WLK')"),
                           {QStringLiteral("V%1").arg(i), QDateTime(QDate(2026, 1, i), QTime(9, 0))});
        exec("insert into bills (patno, pcode, typ) values ('V0', 'P6', 'O')");
    }
};
} // namespace

// The patients of the name typed with the same phone are listed with their
// lines; the five newest visits follow the highlight; Enter takes one.
TEST_F(NameCheckTest, PatientTakenFromTheSameDetails)
{
    vqCOMMON::frmnamecheck d;
    d.chekname = QStringLiteral("O'Brien");
    // A part of a number is enough, and the second phone counts: 4 is found in P6's 444 but in
    // none of P5's 111, 222 and 333.
    d.chekphon = QStringLiteral("4");
    Keyboard::activate(&d);
    ui::FlexGrid* g = d.patients();
    // The patients start at row 1 and rows() is two more than their number: 3 for one patient, 4
    // for two.
    ASSERT_EQ(g->rows(), 3);
    EXPECT_EQ(g->textMatrix(1, 0), "P6");
    // The empty first phone keeps its line, so the text has two lines and the row is twice the
    // default height.
    EXPECT_EQ(g->textMatrix(1, 7), "\r\n444");
    EXPECT_EQ(g->rowHeight(1), 2 * ui::FlexGrid::kDefaultRowHeight);
    // A visit without a date shows none.
    EXPECT_EQ(d.visits()->textMatrix(1, 0), "");
    EXPECT_EQ(d.visits()->textMatrix(1, 1), "V0");

    vqCOMMON::frmnamecheck all;
    all.chekname = QStringLiteral("O'Brien");
    Keyboard::activate(&all);
    ASSERT_EQ(all.patients()->rows(), 4);
    // Both patients have the same name, so the test accepts P5 in row 1 or row 2.
    const int p5 = all.patients()->textMatrix(1, 0) == QLatin1String("P5") ? 1 : 2;
    EXPECT_EQ(all.patients()->textMatrix(p5, 5), "Lane 4\r\nAgra");
    EXPECT_EQ(all.patients()->textMatrix(p5, 7), "111\r\n222\r\n333");
    while (all.patients()->row() < p5)
        Keyboard::press(Qt::Key_Down);
    EXPECT_EQ(all.findChild<QGroupBox*>(QStringLiteral("fraVisits"))->title(), "P5");
    EXPECT_EQ(all.visits()->textMatrix(1, 0), "06/Jan/2026");
    EXPECT_EQ(all.visits()->textMatrix(5, 1), "V2");
    EXPECT_EQ(all.visits()->textMatrix(1, 2), "Walk in");
    Keyboard::enter();
    EXPECT_FALSE(all.isVisible());
    EXPECT_FALSE(all.quit);
    EXPECT_EQ(all.selpcode, "P5");
    EXPECT_TRUE(vqtest::screenFitFaults(&d).isEmpty()) << vqtest::screenFitFaults(&d).join("; ").toStdString();
}

// The caller's own list is shown instead of a search; Esc takes nobody.
TEST_F(NameCheckTest, CallersListAndEscape)
{
    vqCOMMON::frmnamecheck d;
    vqCOMMON::clsVQPatient p;
    p.pcode = QStringLiteral("P7");
    p.patname = QStringLiteral("Someone Else");
    p.Gname = QStringLiteral("Guardian");
    d.Coll << p;
    d.chekname = QStringLiteral("O'Brien");
    Keyboard::activate(&d);
    // A search for O'Brien would find two patients and give 4 rows; 3 rows show that the list in
    // Coll replaced it. Guardian stands in that list alone, not in P7's patient row.
    ASSERT_EQ(d.patients()->rows(), 3);
    EXPECT_EQ(d.patients()->textMatrix(1, 2), "Guardian");
    Keyboard::esc();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.quit);
    EXPECT_TRUE(d.selpcode.isEmpty());
}
