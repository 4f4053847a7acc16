// A patient issue that fails inside its transaction holds no desk and
// leaves neither stock nor charge behind.
#include "patientissue_fixture.h"
#include "Hostage.h"

#include "documents/patientissue/patientdoc.h"

using namespace patientdoctest;

TEST_F(PatientDocTest, AFailedPatientIssueHoldsNoDesk)
{
    vqtest::refuseRows(conn(), "StoreBillTr", "icode", "M2");
    patientissue::PatientDoc d;
    d.tc = "IP";
    d.patno = "IP1";
    d.patname = "Ram Kumar";
    d.date = QDateTime(QDate(2024, 4, 10), QTime(10, 0));
    patientissue::PatientLine l;
    l.code = "M2";
    l.name = "SYRINGE";
    l.qty = 2;
    l.rate = 10;
    l.expiry = QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    d.lines << l;
    auto other = tdb.connect();
    vqtest::expectNoHostage(conn(), *other, script(),
                            {[&] {
                                 const patientissue::SaveOutcome r = patientissue::savePatientDocument(d);
                                 EXPECT_FALSE(r.ok);
                                 return QString();   // told by the routine
                             },
                             [&] { return snapshot(); }, "line refused"});
}
