#include "patient_fixture.h"

#include "../support/Keyboard.h"
#include "patient/services/VQServiceSelection.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace patienttest;
using vqtest::Keyboard;

namespace {

class ServiceSelectionTest : public PatientTest {
protected:
    void SetUp() override
    {
        PatientTest::SetUp();
        for (const first::StandaloneTable& t : first::standaloneTables())
            for (const char* n : {"DMAST", "labdept", "surgerytyp", "vq_fast_access_dept", "VQ_Role_Right_Mast",
                                  "VQ_Role_Right_tr", "panelservrate"})
                if (t.name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                    common::createOrAlterTable(t.columns, t.name);
        exec("insert into DMAST (code, name, main, discard, type) values ('CARD', 'Cardiology', 'Y', 'N', '1')");
        exec("insert into DMAST (code, name, main, dcode, discard) values ('CARDS', 'Cardiac Sub', 'N', 'CARD', 'N')");
        exec("insert into DMAST (code, name, main, discard) values ('LAB', 'Laboratory', 'Y', null)");
        exec("insert into DMAST (code, name, main, discard, type) values ('PHARM', 'Pharmacy', 'Y', '', '2')");
        exec("insert into DMAST (code, name, main, discard, type) values ('CONS', 'Consultants', 'Y', 'N', '3')");
        exec("insert into DMAST (code, name, main, discard) values ('OLD', 'Old Ward', 'Y', 'Y')");
        exec("insert into labdept (code) values ('LAB')");
        exec("insert into SERVICE (code, name, GRP, RATE, type, servSugType) values ('ECG', 'ECG', 'CARD', 300, '1', 'MIN')");
        exec("insert into SERVICE (code, name, GRP, RATE, type, servSugType) values ('ECHO', 'Echo cardiogram', 'CARDS', 900, '1', 'MAJ')");
        exec("insert into SERVICE (code, name, GRP, RATE, type) values ('MED1', 'Medicine kit', 'PHARM', 50, '2')");
        exec("insert into SERVICE (code, name, GRP, RATE, type, NotInUse) values ('NIU', 'Old test', 'LAB', 10, '1', 1)");
        exec("insert into surgerytyp (code, name) values ('MAJ', 'Major')");
        exec("insert into surgerytyp (code, name) values ('MIN', 'Minor')");
    }

    // A dialog over result, shown and active, the clerk at its service list.
    std::unique_ptr<vqCOMMON::VQServiceSelection> open(common::CodeList& result, bool multi = true)
    {
        auto d = std::make_unique<vqCOMMON::VQServiceSelection>();
        d->RETCOLL = &result;
        d->MultiSel = multi;
        return d;
    }
    static QStringList listed(vqCOMMON::VQServiceSelection& d)
    {
        QStringList out;
        for (int r = 1; r < d.grid()->rows(); ++r)
            out << d.grid()->textMatrix(r, 0).trimmed();
        return out;
    }
    static QStringList codes(const common::CodeList& l)
    {
        QStringList out;
        for (const QString& c : l)
            out << c;
        return out;
    }
    // Moves the grid's cursor to the row of code by keys (typed search on codes).
    static void toRow(vqCOMMON::VQServiceSelection& d, const QString& code)
    {
        Keyboard::focusOn(d.grid()->view());
        for (int r = 1; r < d.grid()->rows(); ++r)
            if (d.grid()->textMatrix(r, 0).trimmed() == code) {
                while (d.grid()->row() > r)
                    Keyboard::press(Qt::Key_Up);
                while (d.grid()->row() < r)
                    Keyboard::press(Qt::Key_Down);
                return;
            }
        ADD_FAILURE() << "no row " << code.toStdString();
    }
    // Chooses the department entry text in the department box by keys.
    static void chooseDepartment(vqCOMMON::VQServiceSelection& d, const QString& entry)
    {
        auto* box = d.findChild<QComboBox*>(QStringLiteral("cmbdept"));
        Keyboard::focusOn(box);
        Keyboard::press(Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentText() != entry; ++i)
            Keyboard::press(Qt::Key_Down);
        ASSERT_EQ(box->currentText(), entry);
    }
};

} // namespace

// The department box offers the departments in use by name; a department
// lists its own and its sub-departments' services; Medicine and Consultant
// list services by type; the choice collects across lists and F5 returns it.
TEST_F(ServiceSelectionTest, ServicesChosenByDepartmentAndType)
{
    common::CodeList result;
    auto d = open(result);
    Keyboard::activate(d.get());
    auto* box = d->findChild<QComboBox*>(QStringLiteral("cmbdept"));
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    EXPECT_EQ(entries, QStringList({"Select Department", "Cardiac Sub[CARDS]", "Cardiology[CARD]", "Consultants[CONS]",
                                    "Laboratory[LAB]", "Pharmacy[PHARM]"}));
    // The first list: every service in use, by name.
    EXPECT_EQ(listed(*d), QStringList({"BED", "CBC", "DRX", "ECG", "ECHO", "MED1", "SCH"}));

    chooseDepartment(*d, QStringLiteral("Cardiology[CARD]"));
    EXPECT_EQ(listed(*d), QStringList({"ECG", "ECHO"}));
    Keyboard::enter();
    EXPECT_EQ(Keyboard::focused(), d->grid()->view());
    toRow(*d, QStringLiteral("ECHO"));
    Keyboard::enter();
    EXPECT_EQ(d->grid()->textMatrix(2, d->grid()->cols() - 1), "*");

    Keyboard::pressButton(d.get(), "cmdmedlist");
    EXPECT_EQ(listed(*d), QStringList({"MED1"}));
    toRow(*d, QStringLiteral("MED1"));
    Keyboard::enter();
    Keyboard::pressButton(d.get(), "cmdconstlist");
    EXPECT_EQ(listed(*d), QStringList({"DRX"}));
    toRow(*d, QStringLiteral("DRX"));
    Keyboard::enter();
    // Laboratory: its services in use only.
    Keyboard::pressButton(d.get(), "cmdlablist");
    EXPECT_EQ(listed(*d), QStringList({"CBC"}));

    // Enter again on a marked row takes it out; the chosen list follows.
    Keyboard::pressButton(d.get(), "cmdconstlist");
    toRow(*d, QStringLiteral("DRX"));
    Keyboard::enter();
    EXPECT_EQ(codes(result), QStringList({"ECHO", "MED1"}));
    EXPECT_EQ(d->chosenGrid()->textMatrix(1, 1), "Echo cardiogram");
    EXPECT_EQ(d->chosenGrid()->textMatrix(1, 3), "Medicine kit");
    EXPECT_EQ(d->findChild<QGroupBox*>(QStringLiteral("Frame3"))->title(), "Selected Services[ 2 ]");

    Keyboard::focusOn(d->grid()->view());
    Keyboard::press(Qt::Key_F5);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Accepted);
    EXPECT_EQ(codes(result), QStringList({"ECHO", "MED1"}));
    EXPECT_TRUE(script().messages().isEmpty());
}

// With the type filter shown, Go narrows the list to the surgery type chosen
// and "All" lifts it; a department opened on is chosen in the box and the
// services chosen earlier come marked.
TEST_F(ServiceSelectionTest, SurgeryTypeNarrowsTheList)
{
    common::CodeList result;
    result.add(QStringLiteral("ECG"), QStringLiteral("ECG"));
    auto d = open(result);
    d->isMajorminor = true;
    d->deptcode = QStringLiteral("CARD");
    Keyboard::activate(d.get());
    EXPECT_EQ(d->findChild<QComboBox*>(QStringLiteral("cmbdept"))->currentText(), "Cardiology[CARD]");
    EXPECT_EQ(listed(*d), QStringList({"ECG", "ECHO"}));
    EXPECT_EQ(d->grid()->textMatrix(1, d->grid()->cols() - 1), "*");

    auto* type = d->findChild<QComboBox*>(QStringLiteral("cmbtype"));
    Keyboard::focusOn(type);
    Keyboard::retype(QStringLiteral("Major[MAJ]"));
    Keyboard::pressButton(d.get(), "cmdGO");
    EXPECT_EQ(listed(*d), QStringList({"ECHO"}));
    Keyboard::focusOn(type);
    Keyboard::retype(QStringLiteral("all"));
    Keyboard::pressButton(d.get(), "cmdGO");
    EXPECT_EQ(listed(*d), QStringList({"ECG", "ECHO"}));
}

// The favourite departments are saved per user and come back as buttons for
// that user only; a favourite lists its department with the sub-departments.
TEST_F(ServiceSelectionTest, FavouritesRememberedPerUser)
{
    {
        common::CodeList result;
        auto d = open(result);
        Keyboard::activate(d.get());
        for (const char* n : {"cmdfs1", "cmdfs2", "cmdfs3", "cmdfs4"})
            EXPECT_FALSE(d->findChild<QPushButton*>(QLatin1String(n))->isVisible()) << n;
        Keyboard::pressButton(d.get(), "lblLoggedinUsers");
        Keyboard::fill(d->findChild<QLineEdit*>(QStringLiteral("txtdp1")), QStringLiteral("card"));
        Keyboard::fill(d->findChild<QLineEdit*>(QStringLiteral("txtdp3")), QStringLiteral("LAB"));
        EXPECT_EQ(d->findChild<QLabel*>(QStringLiteral("lbldp1"))->text(), "Cardiology");
        Keyboard::pressButton(d.get(), "Command5");
        EXPECT_FALSE(d->findChild<QWidget*>(QStringLiteral("frmfadpt"))->isVisible());
        auto* fs1 = d->findChild<QPushButton*>(QStringLiteral("cmdfs1"));
        EXPECT_TRUE(fs1->isVisible());
        EXPECT_EQ(fs1->text(), "Cardiology");
        EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("cmdfs2"))->isVisible());
        EXPECT_TRUE(d->findChild<QPushButton*>(QStringLiteral("cmdfs3"))->isVisible());
    }
    gUserName = QStringLiteral("other");
    {
        common::CodeList result;
        auto d = open(result);
        Keyboard::activate(d.get());
        EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("cmdfs1"))->isVisible());
    }
    gUserName = QStringLiteral("tester");
    common::CodeList result;
    auto d = open(result);
    Keyboard::activate(d.get());
    auto* fs3 = d->findChild<QPushButton*>(QStringLiteral("cmdfs3"));
    ASSERT_TRUE(fs3->isVisible());
    EXPECT_EQ(fs3->text(), "Laboratory");
    Keyboard::pressButton(d.get(), "cmdfs1");
    EXPECT_EQ(listed(*d), QStringList({"ECG", "ECHO"}));
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from vq_fast_access_dept")).toInt(), 1);
}

// The patient's recent services of a list are offered as buttons; one adds
// its service, and with a single choice ends the dialog with it. A service
// already chosen is refused with the message.
TEST_F(ServiceSelectionTest, RecentServiceIsChosenAndSingleChoiceEnds)
{
    exec("insert into billtr (patno, icode) values ('IP1', 'ECHO')");
    exec("insert into billtr (patno, icode) values ('IP2', 'ECG')");
    {
        common::CodeList result;
        result.add(QStringLiteral("ECHO"), QStringLiteral("ECHO"));
        auto d = open(result);
        d->patno = QStringLiteral("IP1");
        d->deptcode = QStringLiteral("CARD");
        Keyboard::activate(d.get());
        EXPECT_TRUE(d->findChild<QLabel*>(QStringLiteral("Label2"))->text().contains("Ram Kumar"));
        auto* r1 = d->findChild<QPushButton*>(QStringLiteral("lblrus1"));
        ASSERT_TRUE(r1->isVisible());
        EXPECT_EQ(r1->text(), "Echo cardiogram");
        EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("lblrus2"))->isVisible());
        Keyboard::pressButton(r1);
        EXPECT_EQ(script().messages(), QStringList({"Service Echo cardiogram  is alredyadded "}));
        EXPECT_TRUE(d->isVisible());
    }
    common::CodeList result;
    auto d = open(result, false);
    d->patno = QStringLiteral("IP1");
    d->deptcode = QStringLiteral("CARD");
    Keyboard::activate(d.get());
    Keyboard::pressButton(d->findChild<QPushButton*>(QStringLiteral("lblrus1")));
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(codes(result), QStringList({"ECHO"}));
}

// Esc asks first: No keeps the dialog and its marks, Yes ends it with
// nothing chosen, also what the caller handed in.
TEST_F(ServiceSelectionTest, EscapeReturnsNothingChosen)
{
    common::CodeList result;
    result.add(QStringLiteral("BED"), QStringLiteral("BED"));
    auto d = open(result);
    Keyboard::activate(d.get());
    toRow(*d, QStringLiteral("ECG"));
    Keyboard::enter();
    script().answerMsg(ui::MsgResult::No);
    Keyboard::esc();
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(codes(result), QStringList({"BED", "ECG"}));
    script().answerMsg(ui::MsgResult::Yes);
    Keyboard::esc();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), QDialog::Rejected);
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(script().messages(),
              QStringList({"Are You Sure You Want to Exit ?", "Are You Sure You Want to Exit ?"}));
}

// Typed letters move to the first name that begins with them; a letter no
// name continues with is dropped. Sorting on Code lists and searches by code.
TEST_F(ServiceSelectionTest, TypedSearchAndSorting)
{
    common::CodeList result;
    auto d = open(result);
    Keyboard::activate(d.get());
    Keyboard::focusOn(d->grid()->view());
    Keyboard::type(QStringLiteral("ecz"));
    EXPECT_EQ(d->searchText(), "ec");
    EXPECT_EQ(d->grid()->textMatrix(d->grid()->row(), 0), "ECG");
    Keyboard::press(Qt::Key_Backspace);
    EXPECT_EQ(d->searchText(), "e");
    Keyboard::focusOn(d->findChild<QWidget*>(QStringLiteral("optsc")));
    Keyboard::press(Qt::Key_Space);
    Keyboard::focusOn(d->grid()->view());
    Keyboard::type(QStringLiteral("m"));
    EXPECT_EQ(d->grid()->textMatrix(d->grid()->row(), 0), "MED1");
}

// Select All takes exactly the services of the list shown; Un Select All
// empties the choice.
TEST_F(ServiceSelectionTest, SelectAllAndUnselectAll)
{
    common::CodeList result;
    result.add(QStringLiteral("BED"), QStringLiteral("BED"));
    auto d = open(result);
    d->deptcode = QStringLiteral("CARD");
    Keyboard::activate(d.get());
    Keyboard::pressButton(d.get(), "Command2");
    EXPECT_EQ(codes(result), QStringList({"ECG", "ECHO"}));
    Keyboard::pressButton(d.get(), "Command3");
    EXPECT_TRUE(result.isEmpty());
    EXPECT_EQ(d->findChild<QGroupBox*>(QStringLiteral("Frame3"))->title(), "Selected Services");
}

// Departments limited by the caller, and a quote in the patient's values,
// reach the queries as data.
TEST_F(ServiceSelectionTest, LimitsAndQuotedValues)
{
    common::CodeList result;
    auto d = open(result);
    d->deptliststring = QStringLiteral("{CARD}{LAB}{PHARM");
    d->patno = QStringLiteral("X'; drop table bills; --");
    d->Patpanelcode = QStringLiteral("P'1");
    Keyboard::activate(d.get());
    EXPECT_EQ(listed(*d), QStringList({"CBC", "ECG"}));
    EXPECT_FALSE(d->findChild<QPushButton*>(QStringLiteral("cmdmedlist"))->isVisible());
    EXPECT_TRUE(d->findChild<QPushButton*>(QStringLiteral("cmdlablist"))->isVisible());
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from bills")).toInt(), 4);
    EXPECT_TRUE(vqtest::screenFitFaults(d.get()).isEmpty()) << vqtest::screenFitFaults(d.get()).join("; ").toStdString();
}
