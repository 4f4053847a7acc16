/*
 * Runs vqCOMMON::searchAdmittedPatient and getPatientClass against the fixture's database and
 * compares what they return with known rows. Two dated room lines are added for IP1 before a test,
 * so that the lookups have an earlier and a later line to choose between. A number that names no
 * admitted patient makes the search open a list dialog. The scripted answer has to be registered
 * before the search is called, because it runs while the search waits for that dialog.
 */
#include "patient_fixture.h"

#include "controls/lISTfORM.h"
#include "patient/search/admitted.h"

#include <QApplication>
#include <QTest>

using namespace patienttest;

namespace {

class AdmittedSearchTest : public PatientTest {
protected:
    void SetUp() override
    {
        PatientTest::SetUp();
        exec("insert into RTYPE (code, name) values ('DLX', 'Deluxe')");
        exec("insert into ROOMMAST (code, name, rtype) values ('R205', 'Room 205', 'DLX')");
        exec("insert into billtr (patno, icode, power, fromdate, PATCLASS) values ('IP1', 'R101', 'R101', '2026-03-01 10:00:00', 'GENERAL')");
        // Two days later than the R101 line, so R205 and DELUXE are expected as last room and
        // patient class.
        exec("insert into billtr (patno, icode, power, fromdate, PATCLASS) values ('IP1', 'R205', 'R205', '2026-03-03 10:00:00', 'DELUXE')");
    }
    // Answers the list: records the patient numbers it offers, then presses key.
    void answerList(int key, QStringList* offered, QString* caption = nullptr)
    {
        // The lambda copies the pointers, not what they point to, so offered and caption must live
        // until the dialog has been answered.
        script().onModal(QStringLiteral("lISTfORM"), [=](QDialog* d) {
            d->show();
            QApplication::setActiveWindow(d);
            // Without an active window QApplication::focusWidget() can be null, and the key press
            // below would have no target.
            EXPECT_TRUE(QTest::qWaitForWindowActive(d, 1000));
            auto* f = static_cast<controls::lISTfORM*>(d);
            if (caption)
                *caption = d->windowTitle();
            for (int r = 0; r < f->model().rowCount(); ++r)
                offered->append(f->model().rowValues(r).value(0).toString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            return d->result();
        });
    }
    int modals()
    {
        int n = 0;
        // The comparison adds 1 for a modal dialog and 0 for a record of another kind.
        for (const auto& r : script().records())
            n += r.kind == ui::DialogKind::Modal;
        return n;
    }
};

} // namespace

TEST_F(AdmittedSearchTest, AdmittedPatientIsTakenAsTyped)
{
    // Typed in lower case to show that the match ignores case; the result carries the stored
    // spelling IP1.
    QString typed = QStringLiteral("ip1");
    const auto p = vqCOMMON::searchAdmittedPatient(typed);
    ASSERT_TRUE(p);
    EXPECT_EQ(modals(), 0);
    EXPECT_EQ(p->patno, "IP1");
    EXPECT_EQ(p->pcode, "P1");
    EXPECT_EQ(p->patname, "Ram Kumar");
    EXPECT_EQ(p->Patage, "40");
    EXPECT_EQ(p->Patsex, "M");
    EXPECT_EQ(p->typ, "I");
    EXPECT_EQ(p->admdatetime, QDateTime(QDate(2026, 3, 1), QTime(9, 30)));
    EXPECT_EQ(p->LastRoom, "R205");
    // The room's rtype DLX leads to the RTYPE row, whose name is returned and not its code.
    EXPECT_EQ(p->RType, "Deluxe");
    EXPECT_EQ(p->panel, "PN1");
    EXPECT_EQ(p->panelname, "City Insurance");
    EXPECT_EQ(p->Consultant, "Dr X");
    EXPECT_FALSE(p->isdischarged);
}

// A discharged, cancelled, unknown or empty number opens the list of
// admitted patients, which offers no cancelled admission; Escape chooses nothing.
TEST_F(AdmittedSearchTest, ListOffersAdmittedOnlyAndEscapeChoosesNothing)
{
    for (const char* number : {"IP3", "IP4", "NOSUCH", "", "X'; drop table bills; --"}) {
        QStringList offered;
        QString caption;
        answerList(Qt::Key_Escape, &offered, &caption);
        QString typed = QString::fromLatin1(number);
        EXPECT_FALSE(vqCOMMON::searchAdmittedPatient(typed)) << number;
        EXPECT_EQ(caption, "Search from Admitted Patients");
        EXPECT_EQ(offered, QStringList({"IP1", "IP2"})) << number;
    }
    // The count succeeds only if the table is still there: the last typed text was taken as a
    // value and not run as SQL.
    EXPECT_EQ(scalar("select count(*) from bills").toInt(), 4);
}

TEST_F(AdmittedSearchTest, ChosenPatientComesBack)
{
    QStringList offered;
    // Return accepts the current row, here the first one offered, so IP1 comes back although IP3
    // was typed.
    answerList(Qt::Key_Return, &offered);
    QString typed = QStringLiteral("IP3");
    const auto p = vqCOMMON::searchAdmittedPatient(typed);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->patno, "IP1");
    // A patient without age or room lines.
    QString second = QStringLiteral("IP2");
    const auto q = vqCOMMON::searchAdmittedPatient(second);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->Patage, "0");
    EXPECT_EQ(q->LastRoom, "");
    EXPECT_EQ(q->RType, "");
}

TEST_F(AdmittedSearchTest, PatientClass)
{
    EXPECT_EQ(vqCOMMON::getPatientClass(QStringLiteral("   ")), "");
    EXPECT_EQ(vqCOMMON::getPatientClass(QStringLiteral("IP1")), "DELUXE");
    EXPECT_EQ(vqCOMMON::getPatientClass(QStringLiteral("IP2")), "");
    setSetting(QStringLiteral("RBCIIB"), QStringLiteral("Y"));
    EXPECT_EQ(vqCOMMON::getPatientClass(QStringLiteral("IP1")), "DELUXE");   // blank BillCat
    // With RBCIIB on, a filled BillCat goes before the class on the room line.
    exec("update bills set BillCat = 'VIP' where patno = 'IP1'");
    EXPECT_EQ(vqCOMMON::getPatientClass(QStringLiteral("IP1")), "VIP");
    // Dropped last, because the checks above read billtr.
    exec("drop table billtr");
    EXPECT_EQ(vqCOMMON::getPatientClass(QStringLiteral("IP2")), "");   // a failure gives nothing
}
