#include "documents/patientissue/register_patientissue.h"

#include "documents/patientissue/frmAdmitPatient.h"
#include "documents/patientissue/frmPatientDoc.h"
#include "documents/patientissue/frmcheckMedicineDetail.h"
#include "documents/patientissue/patientreportforms.h"
#include "platform/ui/Registry.h"

namespace patientissue {

namespace {
template <class Form>
void add(const char* name)
{
    ui::formRegistry().add(QString::fromLatin1(name), [](QWidget* parent) -> QWidget* { return new Form(parent); });
}
} // namespace

void registerPatientIssue()
{
    add<frmIPdAdd>("frmIPdAdd");
    add<frmIPDReturn>("frmIPDReturn");
    add<frmcheckMedicineDetail>("frmcheckMedicineDetail");
    add<frmpatientbillreport>("frmpatientbillreport");
    add<frmIssueItmPat>("frmIssueItmPat");
    registerAdmission();
}

} // namespace patientissue
