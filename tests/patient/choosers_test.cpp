#include "patient_fixture.h"

#include "patient/rooms/freeroom.h"
#include "patient/rooms/frmroomselection.h"
#include "patient/search/department.h"


using namespace patienttest;

namespace {

class ChoosersTest : public PatientTest {
protected:
    void SetUp() override
    {
        PatientTest::SetUp();
        for (const first::StandaloneTable& t : first::standaloneTables())
            for (const char* n : {"DMAST", "VQ_Role_Right_Mast", "VQ_Role_Right_tr", "Vq_Phy_Release_Room",
                                  "Vq_DisPatRoomStatus", "CriticalMast"})
                if (t.name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                    common::createOrAlterTable(t.columns, t.name);
        // Departments: the wards and the laboratory (with two sections it
        // includes) are main departments; radiology has a section of its own
        // and a service of its own; old admin is discarded; the clinic has
        // no service in use.
        for (const char* row : {"'WARD', 'Wards', 'Y', null, 'N', null",
                                "'LAB', 'Laboratory', 'Y', null, null, 'Y'",
                                "'LAB1', 'Lab section 1', 'N', 'LAB', null, null",
                                "'LAB2', 'Lab section 2', 'N', 'LAB', null, null",
                                "'RAD', 'Radiology', 'Y', null, null, 'N'",
                                "'RAD1', 'Radiology CT', 'N', 'RAD', null, null",
                                "'ADM', 'Old admin', 'Y', null, 'Y', null",
                                "'CLIN', 'Clinic', 'Y', null, null, null"})
            conn().execute(QStringLiteral("insert into DMAST (code, Name, main, DCODE, discard, incsubdept) values (")
                           + QString::fromLatin1(row) + QLatin1Char(')'));
        exec("insert into SERVICE (code, name, GRP, RATE, type) values ('XRAY', 'X-ray', 'RAD', 400, '1')");
        exec("insert into SERVICE (code, name, GRP, RATE, type) values ('CT', 'CT scan', 'RAD1', 4000, '1')");
        exec("insert into SERVICE (code, name, GRP, RATE, type, NotInUse) values ('OLDC', 'Old clinic', 'CLIN', 10, '1', 1)");
        // Rooms: R101 (IP1's open line), R102 (IP2's), R103 free, R104 out
        // of use, ICU1 an emergency room with critical rates.
        exec("insert into RTYPE (code, name, ISEMERGENCY) values ('GEN', 'General', 0)");
        exec("insert into RTYPE (code, name, ISEMERGENCY) values ('ICU', 'Intensive care', 1)");
        for (const char* row : {"'R101', 'Room 101', 'GEN', 0", "'R102', 'Room 102', 'GEN', 0", "'R103', 'Room 103', 'GEN', null",
                                "'R104', 'Room 104', 'GEN', 1", "'ICU1', 'ICU bed 1', 'ICU', 0"})
            conn().execute(QStringLiteral("insert into ROOMMAST (code, name, rtype, NOTINUSE) values (")
                           + QString::fromLatin1(row) + QLatin1Char(')'));
        exec("insert into billtr (patno, icode, power, fromdate, Adate) values ('IP1', 'R101', 'R101', '2026-03-01 09:30:00', 'N')");
        exec("insert into billtr (patno, icode, power, fromdate, Adate) values ('IP2', 'R102', 'R102', '2026-03-02 10:00:00', 'N')");
        exec("insert into Critical_RateList (Roomcode, Critical, Rate) values ('ICU1', 'VENT', 5000)");
        exec("insert into CriticalMast (Code, Name) values ('VENT', 'Ventilated')");
        exec("insert into CriticalMast (Code, Name) values ('OBS', 'Observation')");
        script().clearRecords();
    }
    int modals(const char* name = nullptr)
    {
        int n = 0;
        for (const auto& r : script().records())
            n += r.kind == ui::DialogKind::Modal && (!name || r.text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0);
        return n;
    }
    const QDateTime kOn = QDateTime(QDate(2026, 3, 5), QTime(10, 0));
};

} // namespace

// A department that may be chosen comes back as typed; others open the list
// of the departments not discarded that have a service in use.
TEST_F(ChoosersTest, DepartmentTypedOrChosenFromTheList)
{
    struct Case {
        const char* typed;
        int key;
        const char* result;
    } cases[] = {{"rad", 0, "RAD"}, {"ADM", Qt::Key_Escape, ""}, {"CLIN", Qt::Key_Escape, ""},
                 {"x'; drop table DMAST; --", Qt::Key_Return, "LAB"}};
    for (const Case& c : cases) {
        QStringList offered;
        if (c.key)
            answerList(c.key, &offered);
        QString typed = QString::fromLatin1(c.typed);
        vqCOMMON::DepartmentChoice how;
        EXPECT_EQ(vqCOMMON::chooseDepartment(typed, how), QString::fromLatin1(c.result)) << c.typed;
        if (c.key)
            // By name: Laboratory, Radiology, Radiology CT, Wards.
            EXPECT_EQ(offered, QStringList({"LAB", "RAD", "RAD1", "WARD"})) << c.typed;
    }
    EXPECT_EQ(modals(), 3);
    EXPECT_EQ(number(QStringLiteral("select count(*) from DMAST")), 8);

    // The condition mode opens nothing: its condition picks the services in use of such departments.
    setSetting(QStringLiteral("servoutDpt"), QStringLiteral("Y"));
    QString typed;
    vqCOMMON::DepartmentChoice how;
    const QString cond = vqCOMMON::chooseDepartment(typed, how);
    QStringList services;
    db::Recordset rs = conn().openRecordset(QStringLiteral("select code from Service where ") + cond + QStringLiteral(" order by code"));
    for (; !rs.eof(); rs.moveNext())
        services << rs.value(0).toString().trimmed();
    // Not Dr X's (no such department), the service charge's (discarded) nor the old clinic's (out of use).
    EXPECT_EQ(services, QStringList({"BED", "CBC", "CT", "XRAY"}));
    EXPECT_EQ(modals(), 3);
}

// Sub-department mode: main departments offered; one that includes its
// sections comes back with them; one that does not asks for a section.
TEST_F(ChoosersTest, DepartmentsAndTheirSections)
{
    setSetting(QStringLiteral("syvqsvdpsub"), QStringLiteral("Y"));
    QStringList offered;
    answerList(Qt::Key_Return, &offered);   // the first by name: Clinic
    QString typed = QStringLiteral("none");
    vqCOMMON::DepartmentChoice how;
    how.mainOnly = true;
    EXPECT_EQ(vqCOMMON::chooseDepartment(typed, how), "CLIN");
    EXPECT_EQ(offered, QStringList({"CLIN", "LAB", "RAD", "WARD"}));

    QString lab = QStringLiteral("lab");
    vqCOMMON::DepartmentChoice labHow;
    labHow.mainOnly = true;
    EXPECT_EQ(vqCOMMON::chooseDepartment(lab, labHow), "LAB");
    EXPECT_EQ(labHow.subDeptList, "('LAB','LAB1','LAB2')");

    // Radiology keeps a service of its own: the user is told, then picks its section.
    QStringList sections;
    answerList(Qt::Key_Return, &sections);
    QString rad = QStringLiteral("RAD");
    vqCOMMON::DepartmentChoice radHow;
    radHow.mainOnly = true;
    EXPECT_EQ(vqCOMMON::chooseDepartment(rad, radHow), "RAD1");
    EXPECT_EQ(script().messages(), QStringList({"RAD Department Lost All Service"}));
    EXPECT_EQ(sections, QStringList({"RAD1"}));
}

// The rooms other indoor patients hold; the patient's own room is free to him.
TEST_F(ChoosersTest, OccupiedRoomsAndTheFreeRoomChoice)
{
    // R101 by IP1's open line and again as a room not yet cleared.
    EXPECT_EQ(vqCOMMON::occupiedRoomList(QStringLiteral("IP2"), kOn, true), "'R101','R101'");
    exec("insert into Vq_DisPatRoomStatus (patno) values ('IP1')");
    exec("insert into Vq_Phy_Release_Room (roomno, patno, isrelease) values ('R102', 'IP2', 0)");
    // Not released on the ward: R102 is held even for IP2 himself.
    EXPECT_EQ(vqCOMMON::occupiedRoomList(QStringLiteral("IP2"), kOn, true), "'R101','R102'");

    QString free = QStringLiteral("r103");
    EXPECT_EQ(vqCOMMON::chooseFreeRoom(free, QStringLiteral("IP2"), kOn, false, false), "r103");
    EXPECT_EQ(modals(), 0);
    // A held, out-of-use or unknown room opens the room buttons; leaving them chooses nothing.
    for (const char* typed : {"R101", "R104", "NOSUCH"}) {
        QString occupied;
        script().onModal(QStringLiteral("frmroomselection"), [&](QDialog* d) {
            occupied = static_cast<vqCOMMON::frmroomselection*>(d)->OccupiedRoom;
            return int(QDialog::Rejected);
        });
        QString t = QString::fromLatin1(typed);
        EXPECT_TRUE(vqCOMMON::chooseFreeRoom(t, QStringLiteral("IP2"), kOn, false, false).isEmpty()) << typed;
        EXPECT_EQ(occupied, "'R101','R102'") << typed;
    }
}

// The room search: a free room as typed; with vacant rooms only, a room
// another patient's dated line holds is told; otherwise category, then room.
TEST_F(ChoosersTest, RoomSearchByCategoryAndTheCriticalCategory)
{
    setSetting(QStringLiteral("syonlyvac"), QStringLiteral("Y"));
    exec("insert into billtr (patno, icode, power, fromdate, todate, Adate) "
         "values ('IP1', 'R103', 'R103', '2026-03-04 09:00:00', '2026-03-06 09:00:00', 'Y')");
    vqCOMMON::RoomSearch how;
    how.patientNo = QStringLiteral("IP2");
    how.onDate = kOn;
    how.showList = false;
    how.criticalCode = QStringLiteral("kept");
    for (const char* typed : {"R101", "R103"}) {
        QString t = QString::fromLatin1(typed);
        EXPECT_TRUE(vqCOMMON::searchRoom(t, how).isEmpty());
        // R101 is held by an open line only, R103 by a dated line.
        EXPECT_EQ(how.roomOccupied, QLatin1String(typed) == QLatin1String("R103")) << typed;
    }
    EXPECT_EQ(how.criticalCode, "kept");
    EXPECT_EQ(modals(), 0);

    // R103 held: the category list, then the category's rooms free to IP2.
    how.showList = true;
    QStringList categories, rooms, captions;
    answerList(Qt::Key_Return, &categories, &captions);
    answerList(Qt::Key_Return, &rooms, &captions);
    QString t = QStringLiteral("R103");
    EXPECT_EQ(vqCOMMON::searchRoom(t, how), "R102");
    EXPECT_EQ(categories, QStringList({"GEN", "ICU"}));
    EXPECT_EQ(rooms, QStringList({"R102"}));
    EXPECT_EQ(captions, QStringList({"Choose Room Category ", " Search Room no for Patient"}));
    EXPECT_TRUE(how.criticalCode.isEmpty());

    // The ICU bed has critical rates: its category is asked (by code: OBS first).
    answerListWith({Qt::Key_Down, Qt::Key_Return});
    answerList(Qt::Key_Return);
    answerList(Qt::Key_Return);
    QString icu = QStringLiteral("nosuch");
    EXPECT_EQ(vqCOMMON::searchRoom(icu, how), "ICU1");
    EXPECT_EQ(how.criticalCode, "OBS");

    // Escape on every list: the search asks category and room again five
    // times, the critical category three times, then gives up.
    script().clearRecords();
    QString none = QStringLiteral("nosuch");
    EXPECT_TRUE(vqCOMMON::searchRoom(none, how).isEmpty());
    EXPECT_EQ(script().messages().size(), 5);
    script().clearRecords();
    EXPECT_TRUE(vqCOMMON::chooseCriticalCategory(QStringLiteral("ICU1")).isEmpty());
    EXPECT_EQ(modals(), 3);
    exec("delete from CriticalMast");
    EXPECT_TRUE(vqCOMMON::chooseCriticalCategory(QStringLiteral("ICU1")).isEmpty());
    EXPECT_EQ(script().messages(), QStringList({"The room ICU1 has critical rates, but no critical category is defined"}));
}
