#include "patient_fixture.h"

#include "../support/Keyboard.h"
#include "controls/lISTfORM.h"
#include "patient/search/consultant.h"
#include "patient/search/frmPatientBillDetails.h"
#include "patient/search/frmSrchOPDPatient.h"
#include "patient/search/frmSrchPatient.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "startup/schema_lists.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace patienttest;
using vqtest::Keyboard;

namespace {

class PatientSearchTest : public PatientTest {
protected:
    void SetUp() override
    {
        PatientTest::SetUp();
        for (const first::StandaloneTable& t : first::standaloneTables())
            for (const char* n : {"Current_Card", "sourcemast", "vq_patientclass", "SPLMAST", "dmasttr", "DeptCons",
                                  "DMAST", "Payment"})
                if (t.name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                    common::createOrAlterTable(t.columns, t.name);
        // Consultants: Dr X (a surgeon), Dr Y (a physician, no longer
        // working), Dr Z (a physician without a service of his code).
        exec("update Consmast set spl = 'SURG', grp = 'CONS', Rate = 500, constyp = 'V' where code = 'DRX'");
        exec("insert into Consmast (code, name, spl, grp, Rate, NOTINUSE) values ('DRY', 'Dr Y', 'MED', 'CONS', 300, 1)");
        exec("insert into Consmast (code, name, spl, grp, Rate) values ('DRZ', 'Dr Z', 'MED', 'CONS', 250)");
        exec("insert into Consmast (code, name, spl, grp, Rate) values ('DRW', 'Dr W', 'MED', 'CONS', 200)");
        exec("insert into SERVICE (code, name, GRP, RATE, type) values ('DRY', 'Dr Y visit', 'CONS', 0, '3')");
        exec("insert into SERVICE (code, name, GRP, RATE, type) values ('DRW', 'Dr W visit', 'CONS', 0, '3')");
        exec("insert into SPLMAST (code, name) values ('SURG', 'Surgery')");
        exec("insert into SPLMAST (code, name) values ('MED', 'Medicine')");
        // Patients: P1 Ram Kumar (admitted IP1, an OPD visit OP7 of 800),
        // P2 Sita Devi (IP2), P5 Ramesh O'Neil, P6 Kumar Ram.
        exec("update patient set gName = 'Shyam', addr1 = 'Lane 4', city = 'Agra', phone1 = '', mobile = '98100', "
             "ssno = 'S-11', pre = 'Mr' where code = 'P1'");
        exec("insert into patient (code, name, age, sex) values ('P5', 'Ramesh O''Neil', 9, 'm')");
        exec("insert into patient (code, name, age, sex) values ('P6', 'Kumar Ram', 10, 'M')");
        exec("update bills set amt = 12000, billno = 'B1' where patno = 'IP1'");
        exec("insert into bills (patno, pcode, typ, bdate, amt, consinch, entrytype) values ('OP7', 'P1', 'O', ?, 800, 'DRW', 0)",
             {QDateTime(QDate::currentDate(), QTime(9, 0))});
        exec("insert into Current_Card (Pcode, CARDNO) values ('P2', 'CARD9')");
        exec("insert into Payment (rectno, pcode) values ('R77', 'P6')");
        script().clearRecords();
    }
    static QStringList codes(vqCOMMON::frmSrchPatient& d)
    {
        QStringList out;
        for (int r = 2; r < d.grid()->rows(); ++r)
            out << d.grid()->textMatrix(r, 0);
        return out;
    }
};

} // namespace

TEST_F(PatientSearchTest, ConsultantTypedInUseComesBackAtOnce)
{
    QString typed = QStringLiteral("drx");
    const auto c = vqCOMMON::searchConsultant(typed);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->code, "DRX");
    EXPECT_EQ(c->Name, "Dr X");
    EXPECT_EQ(c->grp, "CONS");
    EXPECT_EQ(c->Rate, 500);
    EXPECT_EQ(c->typ, "V");
    EXPECT_TRUE(script().records().empty());

    // Only the code and name when only looked up; nothing and no list for a miss.
    vqCOMMON::ConsultantSearch exact;
    exact.exactOnly = true;
    QString x = QStringLiteral("DRX");
    const auto e = vqCOMMON::searchConsultant(x, exact);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Name, "Dr X");
    EXPECT_TRUE(e->grp.isEmpty());
    for (const char* miss : {"DRY", "DRZ", "NOSUCH", "x'; drop table consmast; --"}) {
        QString m = QString::fromLatin1(miss);
        EXPECT_FALSE(vqCOMMON::searchConsultant(m, exact)) << miss;
    }
    EXPECT_TRUE(script().records().empty());
}

// A code that is no consultant in use opens "Search Consultant", which
// offers the consultants in use that have a service; Escape chooses nothing,
// Enter the first in name order.
TEST_F(PatientSearchTest, ConsultantListOffersThoseInUseWithAService)
{
    for (const char* typed : {"DRY", "DRZ", "O'X", ""}) {
        QStringList offered, captions;
        answerList(Qt::Key_Escape, &offered, &captions);
        QString t = QString::fromLatin1(typed);
        EXPECT_FALSE(vqCOMMON::searchConsultant(t)) << typed;
        EXPECT_EQ(captions, QStringList({"Search Consultant"}));
        EXPECT_EQ(offered, QStringList({"DRW", "DRX"})) << typed;
    }
    answerList(Qt::Key_Return);
    QString t = QStringLiteral("DRY");
    const auto c = vqCOMMON::searchConsultant(t);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->code, "DRW");

    // Dr Y is offered too when those not in use are asked for.
    QStringList offered;
    answerList(Qt::Key_Escape, &offered);
    vqCOMMON::ConsultantSearch all;
    all.includeNotInUse = true;
    QString z = QStringLiteral("DRZ");
    vqCOMMON::searchConsultant(z, all);
    EXPECT_EQ(offered, QStringList({"DRW", "DRX", "DRY"}));
}

// A department that keeps its own list allows its specialities and its
// named consultants; another allows the specialities linked to it.
TEST_F(PatientSearchTest, ConsultantsOfTheServicesDepartment)
{
    exec("insert into DMAST (code, name, AllowSelCons) values ('LAB', 'Laboratory', '1')");
    exec("insert into DMAST (code, name) values ('WARD', 'Wards')");
    exec("insert into DeptCons (DeptCode, splcode, ConsCode) values ('LAB', 'SURG', null)");
    exec("insert into DeptCons (DeptCode, splcode, ConsCode) values ('LAB', null, 'DRY')");
    exec("insert into dmasttr (dmastcode, splcode) values ('WARD', 'MED')");
    struct Case {
        const char* service;
        QStringList offered;
    } cases[] = {{"CBC", {"DRX"}}, {"BED", {"DRW"}}, {"SCH", {"DRW", "DRX"}}};
    for (const Case& c : cases) {
        QStringList offered;
        answerList(Qt::Key_Escape, &offered);
        vqCOMMON::ConsultantSearch how;
        how.serviceCode = QString::fromLatin1(c.service);
        QString typed = QStringLiteral("none");
        vqCOMMON::searchConsultant(typed, how);
        EXPECT_EQ(offered, c.offered) << c.service;
    }
    // A custom column list that the database refuses still searches.
    setSetting(QStringLiteral("sylstocr"), QStringLiteral("C.code, C.nosuchcolumn"));
    QString typed = QStringLiteral("DRX");
    const auto c = vqCOMMON::searchConsultant(typed);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->Rate, 500);
}

// Each criterion finds its patients, typed as a clerk types them and shown by F2.
TEST_F(PatientSearchTest, PatientsFoundByEachCriterion)
{
    struct Case {
        const char* box;
        const char* typed;
        QStringList found;
    } cases[] = {
        {"txtname", "ram", {"P1", "P1", "P5"}},        // names that begin with it, in any case
        {"txtname", "%ram", {"P6", "P1", "P1", "P5"}}, // anywhere, when asked for so
        {"txtname", "ramesh o'", {"P5"}},
        // One row a bill, by name: Cancelled Case, Kumar Ram, Old Case, Ram Kumar...
        {"txtcode", "P", {"P4", "P6", "P3", "P1", "P1", "P5", "P2"}},
        {"txtcode", "CARD9", {"P2"}},      // the card's patient
        {"txtGuardianName", "hya", {"P1", "P1"}},
        {"txtssno", "s-1", {"P1", "P1"}},
        {"taddr1", "agra", {"P1", "P1"}},
        {"tphone", "981", {"P1", "P1"}},
        {"cmbsex", "m", {"P6", "P3", "P1", "P1", "P5"}},
        {"txtbarcode", "T:P5", {"P5"}},
        {"txtbarcode", "R:R77", {"P6"}},
        {"txtbarcode", "P:OP7", {"P1", "P1"}},
        {"txtbarcode", "T:NOSUCH", {}},
        {"txtbarcode", "X:P5", {}},
    };
    for (const Case& c : cases) {
        vqCOMMON::frmSrchPatient d;
        Keyboard::activate(&d);
        QWidget* box = d.findChild<QWidget*>(QLatin1String(c.box));
        ASSERT_TRUE(box) << c.box;
        Keyboard::fill(box, QString::fromLatin1(c.typed));
        Keyboard::press(Qt::Key_F2);
        if (c.found.isEmpty()) {
            EXPECT_EQ(script().messages(), QStringList({"No Data found"})) << c.typed;
            script().clearRecords();
            continue;
        }
        EXPECT_EQ(codes(d), c.found) << c.box << " " << c.typed;
        EXPECT_TRUE(d.grid()->textMatrix(1, 0).isEmpty());
    }
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
}

// Bill amount range, consultant, visit type and visit period narrow the
// bills; the card's patient still has to meet the period.
TEST_F(PatientSearchTest, BillsNarrowedByAmountConsultantTypeAndPeriod)
{
    vqCOMMON::frmSrchPatient d;
    Keyboard::activate(&d);
    Keyboard::fill(d.findChild<QWidget*>(QStringLiteral("txtname")), QStringLiteral("ram"));
    // The amount range counts only when ticked.
    Keyboard::fill(d.findChild<QWidget*>(QStringLiteral("zutoamt")), QStringLiteral("1000"));
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(codes(d), QStringList({"P1", "P1", "P5"}));
    Keyboard::focusOn(d.findChild<QCheckBox*>(QStringLiteral("chkamt")));
    Keyboard::press(Qt::Key_Space);
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(codes(d), QStringList({"P1"}));
    EXPECT_EQ(d.grid()->textMatrix(2, 17), "OP7");
    Keyboard::focusOn(d.findChild<QCheckBox*>(QStringLiteral("chkamt")));
    Keyboard::press(Qt::Key_Space);

    // The consultant box: leaving it takes the consultant typed.
    Keyboard::fill(d.findChild<QWidget*>(QStringLiteral("txtconsinch")), QStringLiteral("drw"));
    Keyboard::tab();
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtconsinch"))->text(), "DRW");
    EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblconsinch"))->text(), "Dr W");
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(codes(d), QStringList({"P1"}));
    Keyboard::fill(d.findChild<QWidget*>(QStringLiteral("txtconsinch")), QString());

    // IPD: patients with an indoor bill; today: with a visit today.
    Keyboard::focusOn(d.findChild<QRadioButton*>(QStringLiteral("optIPD")));
    Keyboard::press(Qt::Key_Space);
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(codes(d), QStringList({"P1", "P1"}));
    Keyboard::focusOn(d.findChild<QRadioButton*>(QStringLiteral("optAny")));
    Keyboard::press(Qt::Key_Space);
    Keyboard::focusOn(d.findChild<QRadioButton*>(QStringLiteral("optToday")));
    Keyboard::press(Qt::Key_Space);
    Keyboard::fill(d.findChild<QWidget*>(QStringLiteral("txtname")), QString());
    Keyboard::fill(d.findChild<QWidget*>(QStringLiteral("txtcode")), QStringLiteral("CARD9"));
    Keyboard::press(Qt::Key_F2);
    // P2 (the card's patient) has no visit today; P1 has OP7.
    EXPECT_EQ(script().messages(), QStringList({"No Data found"}));
}

// Enter chooses the row's patient; Esc, the close box and a dialog opened
// again leave no choice behind; F7 shows the patient's earlier visits.
TEST_F(PatientSearchTest, ChoiceCancelAndPreviousVisits)
{
    vqCOMMON::frmSrchPatient d;
    d.pname = QStringLiteral(" sita ");
    Keyboard::activate(&d);
    EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtname"))->text(), "SITA");
    Keyboard::press(Qt::Key_F2);
    ASSERT_EQ(codes(d), QStringList({"P2"}));
    // The first patient's name is current and lit.
    EXPECT_EQ(d.grid()->row(), 2);
    EXPECT_EQ(d.grid()->col(), 1);
    EXPECT_EQ(d.grid()->cellBackColorAt(2, 1), QColor(0xC0, 0xFF, 0xFF));
    Keyboard::enter();
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(d.quit);
    EXPECT_EQ(d.selpcode, "P2");

    Keyboard::activate(&d);
    EXPECT_TRUE(d.selpcode.isEmpty());
    Keyboard::esc();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(d.quit);
    EXPECT_TRUE(d.selpcode.isEmpty());

    Keyboard::activate(&d);
    d.close();
    EXPECT_TRUE(d.quit);

    // F7 on Ram Kumar: his two bills, the label lines, Esc closes.
    vqCOMMON::frmSrchPatient s;
    Keyboard::activate(&s);
    Keyboard::fill(s.findChild<QWidget*>(QStringLiteral("txtcode")), QStringLiteral("P1"));
    Keyboard::press(Qt::Key_F2);
    QStringList seen;
    script().onModal(QStringLiteral("frmPatientBillDetails"), [&](QDialog* dlg) {
        auto* f = static_cast<vqCOMMON::frmPatientBillDetails*>(dlg);
        dlg->show();
        seen << f->findChild<QLabel*>(QStringLiteral("lblName"))->text()
             << f->findChild<QLabel*>(QStringLiteral("lbladdress"))->text()
             << f->findChild<QLabel*>(QStringLiteral("lblPhone"))->text();
        for (int r = 1; r < f->grid()->rows(); ++r)
            for (int c = 0; c < 6; ++c)
                seen << f->grid()->textMatrix(r, c);
        QApplication::setActiveWindow(dlg);
        QTest::keyClick(dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
        return dlg->result();
    });
    Keyboard::press(Qt::Key_F7);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.mid(0, 3), QStringList({"Mr Ram Kumar", "Lane 4\r\nAgra", ",98100"}));
    const QString today = QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd/MMM/yyyy"));
    QStringList bills = seen.mid(3);
    EXPECT_EQ(bills, QStringList({"IP1", "B1", "IPD", "01/Mar/2026", "12,000.00", "Dr X", "OP7", "", "OPD", today,
                                  "800.00", "Dr W"}));
}

// A long result list: Ctrl+End reaches the last patient and Ctrl+Home the
// first, from the keyboard, as in the item lists.
TEST_F(PatientSearchTest, CtrlEndAndCtrlHomeReachTheEndsOfALongList)
{
    const int many = 1500;
    for (int i = 0; i < many; ++i)
        exec("insert into patient (code, name, age, sex) values (?, ?, 30, 'F')",
             {QStringLiteral("L%1").arg(i, 4, 10, QLatin1Char('0')),
              QStringLiteral("Longlist %1").arg(i, 4, 10, QLatin1Char('0'))});
    vqCOMMON::frmSrchPatient d;
    Keyboard::activate(&d);
    Keyboard::fill(d.findChild<QWidget*>(QStringLiteral("txtname")), QStringLiteral("longlist"));
    Keyboard::press(Qt::Key_F2);
    ASSERT_EQ(codes(d).size(), many);
    ASSERT_EQ(d.grid()->row(), 2);
    const QString firstCode = d.grid()->textMatrix(2, 0);
    Keyboard::press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(d.grid()->row(), d.grid()->rows() - 1);
    const QString lastCode = d.grid()->textMatrix(d.grid()->rows() - 1, 0);
    EXPECT_NE(lastCode, firstCode);
    // Ctrl+Home: the top of the list, the blank row the patients start
    // under, with the first patient one Down below it.
    Keyboard::press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(d.grid()->row(), 1);
    EXPECT_TRUE(d.grid()->textMatrix(1, 0).isEmpty());
    Keyboard::press(Qt::Key_Down);
    EXPECT_EQ(d.grid()->textMatrix(d.grid()->row(), 0), firstCode);
    // Enter after Ctrl+End chooses the last patient.
    Keyboard::press(Qt::Key_End, Qt::ControlModifier);
    Keyboard::enter();
    EXPECT_EQ(d.selpcode, lastCode);
}

// The OPD search lists ordinary out-patient bills: by OPD number, name, code
// or card, visit kind, panel and the caller's patient; Enter hands back the
// OPD number, Esc nothing.
TEST_F(PatientSearchTest, OpdBillsFoundAndChosen)
{
    exec("insert into bills (patno, pcode, typ, bdate, panel, entrytype) values ('OP8', 'P5', 'G', ?, 'PN1', null)",
         {QDateTime(QDate::currentDate().addDays(-1), QTime(23, 59))});
    exec("insert into bills (patno, pcode, typ, bdate, entrytype) values ('OP9', 'P5', 'O', '2026-01-02 10:00:00', 3)");
    exec("insert into Current_Card (Pcode, CARDNO) values ('P5', 'CARD5')");
    struct Case {
        const char* box;   // a box to fill, or an option to choose
        const char* typed;
        const char* member;
        QStringList found;
    } cases[] = {
        {"txtcode", "OP", nullptr, {"OP7", "OP8"}},
        {"txtname", "rames", nullptr, {"OP8"}},
        {"txtpcode", "card5", nullptr, {"OP8"}},
        {"optCardPAtient", nullptr, nullptr, {"OP7"}},
        {"optPanel", nullptr, nullptr, {"OP8"}},
        {"optToday", nullptr, nullptr, {"OP7"}},
        {nullptr, nullptr, "P5", {"OP8"}},
    };
    for (const Case& c : cases) {
        vqCOMMON::frmSrchOPDPatient d;
        if (c.member)
            d.pcode = QString::fromLatin1(c.member);
        Keyboard::activate(&d);
        if (c.box && c.typed)
            Keyboard::fill(d.findChild<QWidget*>(QLatin1String(c.box)), QString::fromLatin1(c.typed));
        else if (c.box) {
            Keyboard::focusOn(d.findChild<QRadioButton*>(QLatin1String(c.box)));
            Keyboard::press(Qt::Key_Space);
        }
        Keyboard::press(Qt::Key_F2);
        QStringList found;
        for (int r = 2; r < d.grid()->rows(); ++r)
            found << d.grid()->textMatrix(r, 0);
        EXPECT_EQ(found, c.found) << (c.box ? c.box : c.member);
        Keyboard::enter();
        EXPECT_FALSE(d.quit);
        EXPECT_EQ(d.selpcode, c.found.first());
    }
    vqCOMMON::frmSrchOPDPatient d;
    d.defaultfocusonname = true;
    Keyboard::activate(&d);
    EXPECT_EQ(Keyboard::focused(), d.findChild<QWidget*>(QStringLiteral("txtpcode")));
    Keyboard::esc();
    EXPECT_TRUE(d.quit);
    EXPECT_TRUE(d.selpcode.isEmpty());
    EXPECT_TRUE(script().messages().isEmpty()) << script().messages().join("|").toStdString();
}

// While the OPD search's statement runs the dialog says so; the notice goes
// once the statement has run, also when it finds nothing or fails.
TEST_F(PatientSearchTest, OpdSearchSaysSearchingWhileTheStatementRuns)
{
    vqCOMMON::frmSrchOPDPatient d;
    Keyboard::activate(&d);
    auto* frame = d.findChild<QWidget*>(QStringLiteral("frameserach"));
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());
    QList<QLabel*> labels = frame->findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->text(), QStringLiteral("Please Wait Searching........"));
    QStringList seen;   // the frame's state whenever the search statement started
    bool fail = false;
    conn().setStatementObserver([&](const QString& sql, const QVariantList&) {
        if (!sql.startsWith(QLatin1String("select Bills.Patno")))
            return;
        seen << (frame->isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"));
        if (fail)
            throw vb::Error(5, QStringLiteral("connection lost"), QStringLiteral("test"));
    });
    Keyboard::press(Qt::Key_F2);                  // finds OP7
    EXPECT_FALSE(frame->isVisible());
    Keyboard::fill(d.findChild<QWidget*>(QStringLiteral("txtcode")), QStringLiteral("NONE"));
    Keyboard::press(Qt::Key_F2);                  // finds nothing
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(script().messages(), QStringList{QStringLiteral("No Data found")});
    fail = true;
    try {
        Keyboard::press(Qt::Key_F2);              // the statement fails
    } catch (const vb::Error&) {
        // the program's own handler shows it; here the key's caller sees it
    }
    conn().setStatementObserver({});
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(seen, QStringList({"shown", "shown", "shown"}));
}

// "shwsinpats": Y lists each patient once by name, N heads the bill columns
// and names the visit type. The layout saved in one search serves the other.
TEST_F(PatientSearchTest, OneRowAPatientHeadedBillsAndTheSharedLayout)
{
    common::createOrAlterTable(first::schema::columns_tagmemo_1(), QStringLiteral("tagmemo"));
    setSetting(QStringLiteral("shwsinpats"), QStringLiteral("y"));
    {
        vqCOMMON::frmSrchPatient d;
        d.pname = QStringLiteral("ram");
        Keyboard::activate(&d);
        Keyboard::press(Qt::Key_F2);
        EXPECT_EQ(codes(d), QStringList({"P1", "P5"}));
        EXPECT_EQ(d.grid()->cols(), 12);
    }
    setSetting(QStringLiteral("shwsinpats"), QStringLiteral("N"));
    vqCOMMON::frmSrchPatient d;
    d.pname = QStringLiteral("ram k");
    Keyboard::activate(&d);
    Keyboard::press(Qt::Key_F2);
    ASSERT_EQ(codes(d), QStringList({"P1", "P1"}));
    EXPECT_EQ(d.grid()->textMatrix(0, 12), "Type");
    EXPECT_EQ(d.grid()->textMatrix(0, 17), "Registration No");
    EXPECT_EQ(QStringList({d.grid()->textMatrix(2, 12), d.grid()->textMatrix(3, 12)}), QStringList({"IPD", "OPD"}));
    // The address on its lines, the phone from its empty first number.
    EXPECT_EQ(d.grid()->textMatrix(2, 6), "Lane 4\r\nAgra");
    EXPECT_EQ(d.grid()->textMatrix(2, 9), "\r\n98100");

    d.grid()->setColWidth(1, 2345);
    Keyboard::pressButton(&d, "Label12");
    EXPECT_EQ(script().messages(), QStringList({"Layout Saved"}));
    EXPECT_EQ(scalar(QStringLiteral("select tagval from tagmemo where tagname = ?"), {QStringLiteral("GRSEARCHPAT`1")})
                  .toString()
                  .trimmed(),
              "2345");
    vqCOMMON::frmSrchOPDPatient opd;
    Keyboard::activate(&opd);
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(opd.grid()->colWidth(1), 2345);
    // Reset puts the defaults back and keeps them.
    Keyboard::pressButton(&d, "Label13");
    EXPECT_EQ(d.grid()->colWidth(1), 3500);
    EXPECT_EQ(scalar(QStringLiteral("select tagval from tagmemo where tagname = ?"), {QStringLiteral("GRSEARCHPAT`1")})
                  .toString()
                  .trimmed(),
              "3500");
}

// The layout commands under the grid: Save Layout keeps the widths without a
// word, by a click as by its key; Reset Layout there resets as the one
// beside Show does.
TEST_F(PatientSearchTest, SaveLayoutUnderTheGridKeepsTheWidthsSilently)
{
    common::createOrAlterTable(first::schema::columns_tagmemo_1(), QStringLiteral("tagmemo"));
    auto saved = [&](int col) {
        return scalar(QStringLiteral("select tagval from tagmemo where tagname = ?"),
                      {QStringLiteral("GRSEARCHPAT`%1").arg(col)})
            .toString()
            .trimmed();
    };
    vqCOMMON::frmSrchPatient d;
    d.pname = QStringLiteral("ram");
    Keyboard::activate(&d);
    Keyboard::press(Qt::Key_F2);
    ASSERT_GT(d.grid()->rows(), 2);
    auto* below = d.findChild<QPushButton*>(QStringLiteral("lblsavelayout"));
    ASSERT_TRUE(below);
    EXPECT_EQ(below->text().remove(QLatin1Char('&')), "Save Layout");

    d.grid()->setColWidth(1, 2345);   // the clerk drags the Name column wider
    QTest::mouseClick(below, Qt::LeftButton);
    EXPECT_EQ(saved(1), "2345");
    d.grid()->setColWidth(2, 1777);
    Keyboard::pressButton(below);
    EXPECT_EQ(saved(2), "1777");
    EXPECT_EQ(script().messages(), QStringList());
    EXPECT_EQ(d.grid()->colWidth(1), 2345);

    // The next search shows them.
    vqCOMMON::frmSrchPatient again;
    again.pname = QStringLiteral("ram");
    Keyboard::activate(&again);
    Keyboard::press(Qt::Key_F2);
    EXPECT_EQ(again.grid()->colWidth(1), 2345);
    EXPECT_EQ(again.grid()->colWidth(2), 1777);

    Keyboard::pressButton(&again, "lblreset");
    EXPECT_EQ(again.grid()->colWidth(1), 3500);
    EXPECT_EQ(saved(1), "3500");
    EXPECT_EQ(script().messages(), QStringList({"Layout Reset"}));
}

