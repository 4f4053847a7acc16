// A patient issue that fails inside its transaction holds no desk and
// leaves neither stock nor charge behind.
#include "patientissue_fixture.h"
#include "Hostage.h"

#include "documents/patientissue/patientdoc.h"

using namespace patientdoctest;

TEST_F(PatientDocTest, AFailedPatientIssueHoldsNoDesk)
{
    vqtest::refuseRows(conn(), "StoreBillTr", "icode", "M2");
    const patientissue::PatientDoc d = patientDoc("IP", "IP1", "M2", 2);
    auto other = tdb.connect();
    vqtest::expectNoHostage(conn(), *other, script(),
                            {[&] {
                                 const patientissue::SaveOutcome r = patientissue::savePatientDocument(d);
                                 EXPECT_FALSE(r.ok);
                                 return QString();   // told by the routine
                             },
                             [&] { return snapshot(); }, "line refused"});
}
