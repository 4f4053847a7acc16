/*
 * Prepares the database, globals and sample rows that the patient tests share, and gives them
 * helpers for SQL, settings and pick lists. SetUp connects first, then builds the tables, sets the
 * globals and inserts the rows, and each step needs the ones before it. Derived fixtures call
 * PatientTest::SetUp before adding their own tables and rows. The codes tie the rows together, so
 * changing one affects tests in several places.
 */
#pragma once
// Fixture of the patient tests: a fresh database on the engine under test
// with the patient-billing tables. Tables the program builds for a store
// running alone come from its own lists; the hospital's rate and payment
// tables, which the program never builds, are made here with the columns the
// routines read.
#include "../common/db_fixture.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "controls/lISTfORM.h"
#include "controls/lookupdialogs.h"
#include "platform/db/Recordset.h"
#include "startup/schema_hospital.h"
#include "startup/schema_services.h"
#include "startup/schema_standalone.h"

#include <QApplication>
#include <QStringList>
#include <QTest>
#include <initializer_list>
#include <utility>

namespace patienttest {

// Turns each name and type into the text createOrAlterTable is given: the column name, a comma,
// then its definition. For example {"paid", "float"} becomes "paid,paid float null". Every column
// made this way allows null, so a test can insert just the columns it cares about.
inline QStringList cols(std::initializer_list<std::pair<const char*, const char*>> list)
{
    QStringList out;
    for (const auto& [n, t] : list) {
        const QString name = QString::fromLatin1(n);
        out << name + QLatin1Char(',') + name + QLatin1Char(' ') + QString::fromLatin1(t) + QStringLiteral(" null");
    }
    return out;
}

// Builds the tables in three steps: those picked from the program's standalone lists, those
// spelled out here, and last the hospital lists. The last step has to follow the second, so that
// it adds to the tables made here.
inline void buildPatientTables()
{
    // Names are compared without regard to case. A name that matches nothing in the lists creates
    // no table and raises no error here; the first statement that uses the table is what fails.
    for (const first::StandaloneTable& t : first::standaloneTables())
        for (const char* n : {"bills", "billtr", "patient", "Consmast", "opdtype", "Critical_RateList", "COUNTER",
                              "COUNTERDETAIL", "systun", "ROOMMAST", "RTYPE", "Payment"})
            if (t.name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                common::createOrAlterTable(t.columns, t.name);
    vqCOMMON::createServiceTable();
    // Codes are ten characters wide, so keep the codes in test data within that on engines that
    // enforce lengths.
    const char* code = "varchar(10)";
    const char* num = "float";
    const char* dt = "datetime";
    common::createOrAlterTable(cols({{"patno", code}, {"paid", num}, {"refund", num}, {"creditnote", num},
                                     {"debitnote", num}, {"deduction", num}, {"balance", num}}),
                               QStringLiteral("vq_patno_balance"));
    common::createOrAlterTable(cols({{"code", code}, {"name", "varchar(100)"}, {"hasapplyratefor", "integer"},
                                     {"applyratefor", code}, {"applyrateforIPD", code}, {"applyrateforOPD", code},
                                     {"applyratefordept", "integer"}, {"taxfree", "integer"},
                                     {"isfollowhospital", "integer"}, {"servicewisedisc", "integer"},
                                     {"Applyseldeptdiscount", "integer"}, {"GenDiscountPer", num},
                                     {"IPDDiscountPer", num}, {"OPDDiscountPer", num}}),
                               QStringLiteral("panel"));
    common::createOrAlterTable(cols({{"icode", code}, {"rcode", code}, {"effdate", dt}, {"Rate", num}}),
                               QStringLiteral("srtwise"));
    common::createOrAlterTable(cols({{"panel", code}, {"fromdate", dt}, {"todate", dt}, {"effpanel", code}}),
                               QStringLiteral("vq_applicableListDate"));
    // The pcode column that the department chooser test fills is not in this list; it has to come
    // from the program's own column lists.
    common::createOrAlterTable(cols({{"panel", code}, {"icode", code}, {"RType", code}, {"Rate", num}}),
                               QStringLiteral("panelservrate"));
    common::createOrAlterTable(cols({{"code", code}, {"opdrate", num}, {"opdemer", num}, {"opdnight", num},
                                     {"ipdrate", num}, {"ipdemer", num}}),
                               QStringLiteral("conssplmast"));
    common::createOrAlterTable(cols({{"panelcode", code}, {"dept", code}}), QStringLiteral("vq_paneleffpaneldept"));
    common::createOrAlterTable(cols({{"dcode", code}, {"OPDIPD", "char(1)"}, {"ftime", dt}, {"ttime", dt},
                                     {"perc", num}, {"AddFixAmount", num}}),
                               QStringLiteral("TimeRates"));
    common::createOrAlterTable(cols({{"panel", code}, {"icode", code}, {"patclass", code}, {"Rate", num}}),
                               QStringLiteral("VQ_EMER_RATES"));
    // perc is the general percentage, while ipdperc and opdperc are for indoor and out-patients.
    // The discount tests expect perc to be used when the one for the patient's kind is 0.
    common::createOrAlterTable(cols({{"pcode", code}, {"icode", code}, {"patgrade", code}, {"perc", num},
                                     {"ipdperc", num}, {"opdperc", num}}),
                               QStringLiteral("paneltrGradewise"));
    // Has a single percentage, gper, with no split between indoor and out-patients.
    common::createOrAlterTable(cols({{"icode", code}, {"pnlcode", code}, {"clscode", code}, {"gper", num}}),
                               QStringLiteral("vq_serv_wise_disc"));
    // discamt is a fixed sum, taken off before any percentage of the main panel.
    common::createOrAlterTable(cols({{"pcode", code}, {"icode", code}, {"perc", num}, {"ipdperc", num},
                                     {"opdperc", num}, {"discamt", num}}),
                               QStringLiteral("paneltr"));
    common::createOrAlterTable(cols({{"dcode", code}, {"pcode", code}, {"patgrade", code}, {"disc", num},
                                     {"ipddisc", num}, {"opddisc", num}}),
                               QStringLiteral("panelddiscGradeWise"));
    // patgrade may be null: the discount tests expect such a row to apply to a patient with no
    // grade given.
    common::createOrAlterTable(cols({{"dcode", code}, {"clscode", code}, {"pnlcode", code}, {"patgrade", code},
                                     {"gper", num}}),
                               QStringLiteral("vq_dept_wise_disc"));
    common::createOrAlterTable(cols({{"dcode", code}, {"pcode", code}, {"disc", num}, {"ipddisc", num},
                                     {"opddisc", num}}),
                               QStringLiteral("panelddisc"));
    common::createOrAlterTable(cols({{"panelcode", code}, {"Deptcode", code}, {"GEnDiscp", num}, {"IPDDiscp", num},
                                     {"opdDiscp", num}}),
                               QStringLiteral("VQ_panelEffdiscount"));
    common::createOrAlterTable(cols({{"code", code}, {"CollEmpGrade", code}}), QStringLiteral("Bills_Additional"));
    // The rest of the rate tables, and the columns above that the program's
    // own lists add, as the program builds them.
    for (const first::StandaloneTable& t : first::hospitalTables())
        common::createOrAlterTable(t.columns, t.name);
}

// Base class of the patient tests. Its helpers work on the connection and the modal script that
// SetUp makes ready, so they are for use after SetUp has run.
class PatientTest : public vqtest::DatabaseTest {
protected:
    void SetUp() override
    {
        // Has to be first, since the table building and inserts below need the open connection.
        DatabaseTest::SetUp();
        buildPatientTables();
        controls::registerLookupDialogs();
        gUserName = QStringLiteral("tester");
        gSessionId = QStringLiteral("SES1");
        exec("insert into COUNTER (Name, Value) values ('TRI', 'T000000001')");
        // Services: a bed day, a test, a consultant and the service charge.
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('BED', 'Bed day', 'WARD', 1000, 0, '4', 5)");
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('CBC', 'Blood count', 'LAB', 200, 0, '1', 5)");
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('DRX', 'Dr X visit', 'CONS', 0, 0, '3', 0)");
        exec("insert into SERVICE (code, name, GRP, RATE, ipdrate, type, taxp) values ('SCH', 'Service charge', 'ADM', 0, 0, '1', 0)");
        exec("insert into patient (code, name, age, sex) values ('P1', 'Ram Kumar', 40, 'M')");
        // The null age gives the tests a patient whose age is not known.
        exec("insert into patient (code, name, age, sex) values ('P2', 'Sita Devi', null, 'F')");
        exec("insert into patient (code, name, age, sex) values ('P3', 'Old Case', 70, 'M')");
        exec("insert into patient (code, name, age, sex) values ('P4', 'Cancelled Case', 30, 'F')");
        // Admissions: IP1 and IP2 admitted, IP3 discharged, IP4 cancelled.
        exec("insert into bills (patno, pcode, typ, discharge, cancel, admission, panel, consinch, entrytype) "
             "values ('IP1', 'P1', 'I', 'N', 'N', '2026-03-01 09:30:00', 'PN1', 'DRX', 0)");
        // Leaves out panel and consultant and sets entrytype to null, so queries meet an admitted
        // patient with these columns empty, beside IP1 with entrytype 0.
        exec("insert into bills (patno, pcode, typ, discharge, cancel, admission, entrytype) "
             "values ('IP2', 'P2', 'I', 'N', 'N', '2026-03-02 10:00:00', null)");
        exec("insert into bills (patno, pcode, typ, discharge, cancel, admission) "
             "values ('IP3', 'P3', 'I', 'Y', 'N', '2026-02-01 10:00:00')");
        exec("insert into bills (patno, pcode, typ, discharge, cancel, admission) "
             "values ('IP4', 'P4', 'I', 'N', 'Y', '2026-03-03 10:00:00')");
        exec("insert into panel (code, name) values ('PN1', 'City Insurance')");
        // The code equals that of the service DRX; the consultant search offers only consultants
        // who have a service under their own code.
        exec("insert into Consmast (code, name) values ('DRX', 'Dr X')");
        // Starts each test with no recorded messages, so checks for none or for exactly one count
        // just what the test itself caused.
        script().clearRecords();
    }

    // The SQL is read as Latin-1. Values that vary go in binds, one for each question mark.
    void exec(const char* sql, const QVariantList& binds = {}) { vqtest::fixture(conn())->execute(QString::fromLatin1(sql), binds); }
    QVariant scalar(const QString& sql, const QVariantList& binds = {}) { return conn().scalar(sql, binds); }
    // A null or a value that is no number comes back as 0; use scalar where a test must tell null
    // from 0.
    double number(const QString& sql, const QVariantList& binds = {}) { return scalar(sql, binds).toDouble(); }

    // Answers the next pick list by keys, recording the first cell of each
    // row it offers and its caption.
    void answerListWith(QList<int> keys, QStringList* offered = nullptr, QStringList* captions = nullptr)
    {
        // The handler runs later, when the dialog opens. It keeps its own copy of keys, but
        // offered and captions are pointers, so the caller's lists must still exist by then.
        script().onModal(QStringLiteral("lISTfORM"), [=](QDialog* d) {
            d->show();
            // The keys below go to the application's focus widget, so the dialog must be the
            // active window first; the wait gives it up to a second.
            QApplication::setActiveWindow(d);
            EXPECT_TRUE(QTest::qWaitForWindowActive(d, 1000));
            auto* f = static_cast<controls::lISTfORM*>(d);
            if (captions)
                captions->append(d->windowTitle());
            // The rows are read before any key is sent, because a key may close the list or change
            // what it shows.
            if (offered)
                for (int r = 0; r < f->model().rowCount(); ++r)
                    offered->append(f->model().rowValues(r).value(0).toString());
            for (int key : keys)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            // Read after the keys, so the caller of the dialog gets the outcome they led to.
            return d->result();
        });
    }

    void answerList(int key, QStringList* offered = nullptr, QStringList* captions = nullptr)
    {
        answerListWith({key}, offered, captions);
    }

    void setSetting(const QString& code, const QString& value)
    {
        // find gives a pointer into gSettings, or null for an unknown code. A known setting is
        // therefore changed in place, and a test may set the same code twice, as with "y" and then
        // "N", without adding a second entry.
        if (common::syprop* p = gSettings.find(code))
            p->varval = value;
        else
            gSettings.add(common::syprop{code, value, code});
    }
};

} // namespace patienttest
