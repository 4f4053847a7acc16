#include "patient_fixture.h"

#include "../support/Keyboard.h"
#include "patient/rooms/chooseroom.h"
#include "patient/rooms/frmRoomStatus.h"
#include "patient/rooms/frmroomselection.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

using namespace patienttest;
using vqtest::Keyboard;

namespace {

class RoomSelectionTest : public PatientTest {
protected:
    void SetUp() override
    {
        PatientTest::SetUp();
        for (const first::StandaloneTable& t : first::standaloneTables())
            if (t.name.compare(QLatin1String("floormart"), Qt::CaseInsensitive) == 0)
                common::createOrAlterTable(t.columns, t.name);
        exec("insert into RTYPE (code, name) values ('DLX', 'Deluxe')");
        exec("insert into RTYPE (code, name) values ('GEN', 'General')");
        exec("insert into RTYPE (code, name, NOTINUSE) values ('SHUT', 'Closed wing', 1)");
        exec("insert into floormart (code, name) values ('F1', 'First Floor')");
        exec("insert into ROOMMAST (code, name, rtype, floor, rate) values ('R101', 'Single A', 'DLX', 'F1', 1500)");
        exec("insert into ROOMMAST (code, name, rtype, floor, rate) values ('R102', 'Single B', 'DLX', 'F2', 0)");
        exec("insert into ROOMMAST (code, name, rtype, rate) values ('W1', 'Ward bed', 'GEN', 300)");
        exec("insert into ROOMMAST (code, name, rtype, NOTINUSE) values ('W2', 'Broken bed', 'GEN', 1)");
        exec("insert into ROOMMAST (code, name, rtype) values ('S1', 'Shut room', 'SHUT')");
        // IP1 lies in R102.
        exec("insert into billtr (patno, icode, power, adate, fromdate) values ('IP1', 'R102', 'R102', 'N', '2026-03-01 10:00:00')");
    }
    static QStringList names(vqCOMMON::frmroomselection& d)
    {
        QStringList out;
        for (QPushButton* b : d.roomButtons())
            out << b->toolTip().section(QLatin1Char('('), 0, 0);
        return out;
    }
    static QPushButton* button(vqCOMMON::frmroomselection& d, const QString& code)
    {
        for (QPushButton* b : d.roomButtons())
            if (b->toolTip().contains(QLatin1Char('(') + code + QLatin1Char(')')))
                return b;
        return nullptr;
    }
};

} // namespace

// The rooms in use are listed by category, the occupied one with its
// occupant; an occupied room is refused; a vacant one chosen with Yes ends
// the dialog with its code.
TEST_F(RoomSelectionTest, RoomChosenFromTheFreeOnes)
{
    vqCOMMON::frmroomselection d;
    d.OccupiedRoom = QStringLiteral("'R102'");
    Keyboard::activate(&d);
    EXPECT_EQ(names(d), QStringList({"Single A", "Single B", "Ward bed"}));
    EXPECT_EQ(button(d, "R101")->toolTip(),
              "Single A(R101) is Vacant,Room Category is Deluxe,Room Floor is First Floor,Room Rate is 1500");
    EXPECT_EQ(button(d, "R102")->toolTip(),
              "Single B(R102) is Occupied by Patient Ram Kumar(IP1),Room Category is Deluxe,Room Floor is F2,");
    // The first room has the focus and shows its details.
    EXPECT_EQ(Keyboard::focused(), d.roomButtons().first());
    EXPECT_TRUE(d.detailText().contains("Single A(R101)"));
    EXPECT_TRUE(vqtest::screenFitFaults(&d).isEmpty()) << vqtest::screenFitFaults(&d).join("; ").toStdString();

    Keyboard::press(Qt::Key_Tab);
    ASSERT_EQ(Keyboard::focused(), button(d, "R102"));
    EXPECT_TRUE(d.detailText().contains("Patient <b>Ram Kumar(IP1)</b>"));
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(script().messages(), QStringList({"Single B is Already Occupied,Please Select any Other Room"}));
    EXPECT_TRUE(d.isVisible());

    Keyboard::press(Qt::Key_Tab);
    script().answerMsg(ui::MsgResult::No);
    Keyboard::press(Qt::Key_Space);
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(d.quite);
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_Space);
    EXPECT_EQ(script().messages().last(), "Are you Sure you want to select the room Ward bed");
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.quite);
    EXPECT_EQ(d.roomcode, "W1");
}

// Esc ends the dialog with nothing chosen; so does a room without a code.
TEST_F(RoomSelectionTest, EscapeOrARoomWithoutCodeChoosesNothing)
{
    {
        vqCOMMON::frmroomselection d;
        Keyboard::activate(&d);
        Keyboard::esc();
        EXPECT_FALSE(d.isVisible());
        EXPECT_FALSE(d.quite);
        EXPECT_TRUE(d.roomcode.isEmpty());
    }
    exec("insert into ROOMMAST (code, name, rtype) values ('', 'Aaa no code', 'GEN')");
    vqCOMMON::frmroomselection d;
    Keyboard::activate(&d);
    // A blank sort key sorts last.
    QPushButton* last = d.roomButtons().last();
    ASSERT_TRUE(last->text().endsWith(QLatin1String("Aaa no code")));
    Keyboard::focusOn(last);
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::press(Qt::Key_Space);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.quite);
    EXPECT_TRUE(d.roomcode.isEmpty());
}

// Filters by category, floor and vacancy, the sort keys with blanks last,
// F8 and F2, and a filter no room passes.
TEST_F(RoomSelectionTest, FiltersSortAndRefresh)
{
    vqCOMMON::frmroomselection d;
    d.OccupiedRoom = QStringLiteral("'R102','O''Neil'");
    Keyboard::activate(&d);
    auto* vacant = d.findChild<QCheckBox*>(QStringLiteral("chkvacantroom"));
    Keyboard::focusOn(vacant);
    Keyboard::press(Qt::Key_Space);
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(names(d), QStringList({"Single A", "Ward bed"}));
    Keyboard::focusOn(vacant);
    Keyboard::press(Qt::Key_Space);

    // Sort on Floor: F1, F2, then the room without a floor.
    auto* sort = d.findChild<QComboBox*>(QStringLiteral("cmbsorton"));
    Keyboard::focusOn(sort);
    Keyboard::press(Qt::Key_Down);
    ASSERT_EQ(sort->currentText(), "Floor");
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(names(d), QStringList({"Single A", "Single B", "Ward bed"}));

    auto* cat = d.findChild<QComboBox*>(QStringLiteral("cmbrtypename"));
    Keyboard::focusOn(cat);
    Keyboard::retype(QStringLiteral("General"));
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(names(d), QStringList({"Ward bed"}));

    // The cancel box clears the wall once; F8 always does.
    auto* cancel = d.findChild<QPushButton*>(QStringLiteral("cmdcancel"));
    ASSERT_TRUE(cancel->isEnabled());
    Keyboard::pressButton(cancel);
    EXPECT_TRUE(d.roomButtons().isEmpty());
    EXPECT_FALSE(cancel->isEnabled());
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(names(d), QStringList({"Ward bed"}));
    Keyboard::press(Qt::Key_F8);
    EXPECT_TRUE(d.roomButtons().isEmpty());
    auto* floor = d.findChild<QComboBox*>(QStringLiteral("cmbfloor"));
    Keyboard::focusOn(floor);
    Keyboard::retype(QStringLiteral("F9'"));
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(script().messages(), QStringList({"No Room Define "}));
    EXPECT_TRUE(d.roomButtons().isEmpty());
}

// Many rooms scroll in the room area, and the dialog fits the small screen.
TEST_F(RoomSelectionTest, ManyRoomsScroll)
{
    for (int i = 0; i < 120; ++i)
        conn().execute(QStringLiteral("insert into ROOMMAST (code, name, rtype) values (?, ?, 'GEN')"),
                       {QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("Bed %1").arg(i)});
    vqCOMMON::frmroomselection d;
    Keyboard::activate(&d);
    ASSERT_EQ(d.roomButtons().size(), 123);
    QPushButton* last = d.roomButtons().last();
    EXPECT_GT(d.roomArea()->widget()->height(), d.roomArea()->viewport()->height());
    EXPECT_GE(d.roomArea()->widget()->height(), last->geometry().bottom());
    Keyboard::focusOn(last);
    EXPECT_GT(d.roomArea()->verticalScrollBar()->value(), 0);
    for (QPushButton* b : d.roomButtons())
        EXPECT_LE(b->geometry().right(), d.roomArea()->viewport()->width()) << b->text().toStdString();
}

// The caller's occupied list reads back to its codes, quotes included.
TEST(RoomList, OccupiedCodesReadBack)
{
    EXPECT_EQ(vqCOMMON::occupiedCodes(QStringLiteral("'R1','O''Neil',''")), QStringList({"R1", "O'Neil", ""}));
    EXPECT_TRUE(vqCOMMON::occupiedCodes(QString()).isEmpty());
}

// The room status grid: a line per floor and type, ten rooms to a line, the
// occupied ones coloured; Enter on a room chooses it, on an empty cell
// nothing; Esc chooses nothing.
TEST_F(RoomSelectionTest, RoomStatusGrid)
{
    for (int i = 0; i < 11; ++i)
        conn().execute(QStringLiteral("insert into ROOMMAST (code, name, rtype, floor) values (?, ?, 'GEN', 'F1')"),
                       {QStringLiteral("G%1").arg(i, 2, 10, QLatin1Char('0')), QStringLiteral("Gen %1").arg(i)});
    {
        vqCOMMON::frmRoomStatus d;
        d.OccupiedRooms = QStringLiteral("'G01','R''X'");
        Keyboard::activate(&d);
        ui::FlexGrid* g = d.grid();
        // First Floor: Deluxe (R101), General (G00..G10 over two lines); then
        // the rooms without a floor.
        EXPECT_EQ(g->textMatrix(1, 0), "First Floor");
        EXPECT_EQ(g->textMatrix(g->rows() - 2, 0), "");
        int gen = -1;
        for (int r = 1; r < g->rows(); ++r)
            if (g->textMatrix(r, 1) == QLatin1String("General") && g->textMatrix(r, 0) == QLatin1String("First Floor")) {
                gen = r;
                break;
            }
        ASSERT_GT(gen, 0);
        EXPECT_EQ(g->textMatrix(gen, 2), "G00");
        EXPECT_EQ(g->textMatrix(gen, 21), "Gen 9");
        EXPECT_EQ(g->textMatrix(gen + 1, 3), "Gen 10");
        EXPECT_EQ(g->textMatrix(gen + 1, 0), "First Floor");
        EXPECT_EQ(g->cellBackColorAt(gen, 5), QColor(0xFF, 0x80, 0xFF));
        EXPECT_EQ(g->cellBackColorAt(gen, 3), QColor(0xFF, 0xFF, 0xFF));
        // An empty cell chooses nothing; an occupied room is chosen (vacancy not demanded).
        Keyboard::focusOn(g->view());
        g->setRowCol(gen + 1, 5);
        Keyboard::enter();
        EXPECT_TRUE(d.isVisible());
        g->setRowCol(gen, 5);
        Keyboard::enter();
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(d.quit);
        EXPECT_EQ(d.roomcode, "G01");
        EXPECT_TRUE(vqtest::screenFitFaults(&d).isEmpty()) << vqtest::screenFitFaults(&d).join("; ").toStdString();
    }
    setSetting(QStringLiteral("syonlyvac"), QStringLiteral("Y"));
    vqCOMMON::frmRoomStatus d;
    d.OccupiedRooms = QStringLiteral("'R101'");
    Keyboard::activate(&d);
    ui::FlexGrid* g = d.grid();
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, 2) == QLatin1String("R101"))
            g->setRowCol(r, 3);
    Keyboard::enter();
    EXPECT_EQ(script().messages(), QStringList({"Single A is Already Occupied,Please Select any Other Room"}));
    EXPECT_TRUE(d.isVisible());
    Keyboard::esc();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.quit);
    EXPECT_TRUE(d.roomcode.isEmpty());
}

// The room look-up's dialog follows "SysModVw"; Esc in either gives no room.
TEST_F(RoomSelectionTest, LookupOpensTheDialogOfTheSetting)
{
    QStringList shown;
    for (const char* setting : {"N", "Y"}) {
        setSetting(QStringLiteral("SysModVw"), QString::fromLatin1(setting));
        Keyboard::answerByKeysOn(script(), setting[0] == 'Y' ? QStringLiteral("frmRoomStatus")
                                                             : QStringLiteral("frmroomselection"),
                                 [&](QDialog* d) {
                                     shown << d->objectName();
                                     Keyboard::esc();
                                 });
        EXPECT_FALSE(vqCOMMON::chooseRoom(false, QStringLiteral("'R102'"))) << setting;
    }
    EXPECT_EQ(shown, QStringList({"frmroomselection", "frmRoomStatus"}));
}
