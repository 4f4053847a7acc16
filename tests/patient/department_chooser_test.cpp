/*
 * Drives the department-wise service chooser, mostly by keyboard, and checks what it hands back.
 * The tests set a dialog's inputs (Icode, multi, panelcode) before it loads. One path calls
 * Loaddepartment without showing the dialog and expects directReturn to be true; the other
 * activates the dialog and marks rows in its grid. Either way the first service ends in retvalxx
 * and the others in Coll. The flag quite is true after Ok and false after Esc, the reverse of quit
 * in frmnamecheck.
 */
#include "patient_fixture.h"

#include "../support/Keyboard.h"
#include "patient/services/frmAddServiceDepartmentwise.h"
#include "platform/ui/FlexGrid.h"

#include <QTableView>
#include <QTest>

using namespace patienttest;
using vqtest::Keyboard;

namespace {

class DepartmentChooserTest : public PatientTest {
protected:
    void SetUp() override
    {
        PatientTest::SetUp();
        // The base SetUp has already made panel and panelservrate with its own columns; any of
        // these names found in the program's lists is brought up to the program's columns too.
        // This has to come before the inserts below, which use them.
        for (const first::StandaloneTable& t : first::standaloneTables())
            for (const char* n : {"DMAST", "VQ_Role_Right_Mast", "VQ_Role_Right_tr", "panelservrate", "panel",
                                  "vq_paneltrfordept", "vq_multiservice", "vq_multiservicebilltr"})
                if (t.name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                    common::createOrAlterTable(t.columns, t.name);
        exec("insert into DMAST (code, name, discard) values ('WARD', 'Wards', 'N')");
        // A null discard must count as not discarded: LAB is expected in the lists just like WARD
        // and CONS with 'N'.
        exec("insert into DMAST (code, name, discard) values ('LAB', 'Laboratory', null)");
        exec("insert into DMAST (code, name, discard) values ('CONS', 'Consultants', 'N')");
        // SCH is the one service of ADM, so with ADM discarded it must be absent from every list
        // the tests compare.
        exec("insert into DMAST (code, name, discard) values ('ADM', 'Old admin', 'Y')");
        exec("update SERVICE set perc = 10, islabpart = 1 where code = 'CBC'");
        exec("insert into SERVICE (code, name, GRP, RATE, servicetype) values ('PK1', 'Health check', 'LAB', 900, '04')");
        exec("insert into vq_multiservice (code, grp) values ('PK1', 'LAB')");
        exec("insert into vq_multiservicebilltr (code, servicecode, servicename, rate, type) values ('PK1', 'CBC', "
             "'Count in pack', 150, '1')");
        // GONE has no SERVICE row, so a package member must come back even when the service master
        // does not know it.
        exec("insert into vq_multiservicebilltr (code, servicecode, servicename, rate, type) values ('PK1', 'GONE', "
             "'Old test', 50, '1')");
        // Gives CBC the code X-9 under panel PN1, which DirectReturns types in place of CBC.
        exec("insert into panelservrate (panel, icode, pcode) values ('PN1', 'CBC', 'X-9')");
    }
    static QStringList listed(vqCOMMON::frmAddServiceDepartmentwise& d)
    {
        QStringList out;
        // Row 0 is left out; the services start at row 1.
        for (int r = 1; r < d.services()->rows(); ++r)
            out << d.services()->textMatrix(r, 0);
        return out;
    }
    // Space on the service's row marks it.
    static void mark(vqCOMMON::frmAddServiceDepartmentwise& d, const QString& code)
    {
        Keyboard::focusOn(d.services()->view());
        for (int r = 1; r < d.services()->rows(); ++r)
            if (d.services()->textMatrix(r, 0) == code) {
                // Moves by real key presses rather than by setting the row, so the grid's own key
                // handling is tested as well. Each press has to move the row, since nothing else
                // ends the loop.
                while (d.services()->row() < r)
                    Keyboard::press(Qt::Key_Down);
                while (d.services()->row() > r)
                    Keyboard::press(Qt::Key_Up);
                Keyboard::press(Qt::Key_Space);
                return;
            }
        // Reached when the code is not listed. The failure is not fatal, so the test runs on and
        // later checks may fail because of it.
        ADD_FAILURE() << code.toStdString();
    }
    // Goes to a department by its row number and takes it with Enter, which refills the service
    // grid. Row 1 is ALL and row 2 CONS, so LAB is row 3.
    static void department(vqCOMMON::frmAddServiceDepartmentwise& d, int row)
    {
        Keyboard::focusOn(d.departments()->view());
        while (d.departments()->row() < row)
            Keyboard::press(Qt::Key_Down);
        while (d.departments()->row() > row)
            Keyboard::press(Qt::Key_Up);
        Keyboard::enter();
    }
};

} // namespace

// A code that needs no choice comes back at once; so does a panel's own
// code for one service; a package in multiple choice comes back as members.
TEST_F(DepartmentChooserTest, DirectReturns)
{
    // The field main is compared with retvalxx and more with the codes in Coll. For PK1 the first
    // member, CBC, is the main one and GONE follows; the package's own code is not returned.
    struct Case {
        const char* code;
        bool multi;
        const char* panel;
        const char* main;
        QStringList more;
    } cases[] = {
        {"BED", false, "", "BED", {}},
        {"X-9", false, "PN1", "CBC", {}},
        {"PK1", true, "", "CBC", {"GONE"}},
    };
    for (const Case& c : cases) {
        vqCOMMON::frmAddServiceDepartmentwise d;
        d.Icode = QString::fromLatin1(c.code);
        d.multi = c.multi;
        d.panelcode = QString::fromLatin1(c.panel);
        d.Loaddepartment();
        ASSERT_TRUE(d.directReturn()) << c.code;
        EXPECT_EQ(d.retvalxx.code, c.main) << c.code;
        QStringList more;
        for (const auto& l : d.Coll)
            more << l.code;
        EXPECT_EQ(more, c.more) << c.code;
    }
    // A second look at CBC for the fields beside the code: grpname comes from the DMAST row of
    // LAB, and perc and DONTSHOWINLAB must match the perc and islabpart set in SetUp.
    vqCOMMON::frmAddServiceDepartmentwise d;
    d.Icode = QStringLiteral("CBC");
    d.Loaddepartment();
    EXPECT_EQ(d.retvalxx.Name, "Blood count");
    EXPECT_EQ(d.retvalxx.grpname, "Laboratory");
    EXPECT_EQ(d.retvalxx.perc, 10);
    EXPECT_EQ(d.retvalxx.DONTSHOWINLAB, 1);
}

// The clerk picks services department by department; Ok returns every
// service marked, in every department, with a package as its members.
TEST_F(DepartmentChooserTest, MultipleChoiceReturnsEveryMarkedRow)
{
    vqCOMMON::frmAddServiceDepartmentwise d;
    d.Icode = QStringLiteral("no'such");
    d.multi = true;
    Keyboard::activate(&d);
    EXPECT_EQ(d.Icode, "no'such");   // looked up as typed, the quote kept
    // Fatal on purpose: the steps below need the grids, which matter only when the typed code
    // settles nothing.
    ASSERT_FALSE(d.directReturn());
    EXPECT_EQ(d.departments()->textMatrix(1, 0), "ALL");
    EXPECT_EQ(d.departments()->textMatrix(2, 0), "CONS");
    EXPECT_EQ(listed(d), QStringList({"BED", "CBC", "DRX", "PK1"}));
    mark(d, QStringLiteral("BED"));
    EXPECT_EQ(d.services()->cellBackColorAt(1, 0), QColor(255, 255, 0));
    department(d, 3);   // LAB
    EXPECT_EQ(listed(d), QStringList({"CBC", "PK1"}));
    // BED is not listed under LAB, so its mark has to outlive the refill of the grid for Ok to
    // return it.
    mark(d, QStringLiteral("PK1"));
    Keyboard::pressButton(&d, "Cmdok");
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.quite);
    EXPECT_EQ(d.retvalxx.code, "BED");
    QStringList more;
    for (const auto& l : d.Coll)
        more << l.code + QLatin1Char('/') + l.grp;
    // PK1 is replaced by its two members. GONE must carry LAB, the department of its package,
    // although it has no SERVICE row.
    EXPECT_EQ(more, QStringList({"CBC/LAB", "GONE/LAB"}));
    EXPECT_TRUE(vqtest::screenFitFaults(&d).isEmpty()) << vqtest::screenFitFaults(&d).join("; ").toStdString();
}

// One service: the mark moves and packages are not offered; Esc chooses nothing.
TEST_F(DepartmentChooserTest, SingleChoiceAndEscape)
{
    {
        vqCOMMON::frmAddServiceDepartmentwise d;
        Keyboard::activate(&d);
        EXPECT_EQ(listed(d), QStringList({"BED", "CBC", "DRX"}));
        mark(d, QStringLiteral("BED"));
        mark(d, QStringLiteral("DRX"));
        // Row 1 is BED. Its cell in column 2 must be empty after DRX is marked, which shows that
        // the earlier mark was taken away.
        EXPECT_TRUE(d.services()->textMatrix(1, 2).isEmpty());
        Keyboard::pressButton(&d, "Cmdok");
        EXPECT_EQ(d.retvalxx.code, "DRX");
        EXPECT_TRUE(d.Coll.isEmpty());
    }
    vqCOMMON::frmAddServiceDepartmentwise d;
    // With multi on, BED is marked before Esc, so the empty results below show that a mark alone
    // returns nothing.
    d.multi = true;
    Keyboard::activate(&d);
    mark(d, QStringLiteral("BED"));
    Keyboard::esc();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.quite);
    EXPECT_TRUE(d.retvalxx.code.isEmpty());
    EXPECT_TRUE(d.Coll.isEmpty());
}
