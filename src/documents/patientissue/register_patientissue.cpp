/*
 * Lists the windows of indoor issue, return, admission and the patient reports, and hands them to
 * the session registry. A row ties the texts for a window to its class name and to a makeWindow
 * instance that creates it. The template needs the complete class, hence the form headers above.
 */
#include "documents/patientissue/register_patientissue.h"

#include "documents/patientissue/frmAdmitPatient.h"
#include "documents/patientissue/frmPatientDoc.h"
#include "documents/patientissue/frmcheckMedicineDetail.h"
#include "documents/patientissue/patientreportforms.h"

namespace patientissue {

using session::makeWindow;

// The table is built on the first call and then kept, so the returned reference stays valid. The
// entries of a row go by position, and a window without a menu entry leaves the first three blank.
const QList<session::WindowName>& patientIssueWindows()
{
    // The class is the kind: issue (IP) or return (RR).
    static const QList<session::WindowName> rows = {
        {"mnuissueindoor", "Issue to Indoor Patient", "first::openIndoorIssueForm", "frmIPdAdd", "",
         "patientissue::frmIPdAdd", &makeWindow<frmIPdAdd>},
        {"mnureturnfromIndoorpat", "Return from Indoor Patient", "first::openIndoorReturnForm", "frmIPDReturn", "",
         "patientissue::frmIPDReturn", &makeWindow<frmIPDReturn>},
        {"mnuAdmitPatient", "Admit Patient", "openScreen", "frmAdmitPatient", "", "patientissue::frmAdmitPatient",
         &makeWindow<frmAdmitPatient>},
        // The patient's medicines to pick the returned ones from.
        {"", "", "", "frmcheckMedicineDetail", "", "patientissue::frmcheckMedicineDetail",
         &makeWindow<frmcheckMedicineDetail>},
    };
    return rows;
}

const QList<session::WindowName>& patientReportWindows()
{
    static const QList<session::WindowName> rows = {
        {"mnupatientbillreport", "Patient Bill Report", "openScreen", "frmpatientbillreport", "",
         "patientissue::frmpatientbillreport", &makeWindow<frmpatientbillreport>},
        {"mnuissuetoindoorPatientReport", "Issue To Indoor Patient Report", "openScreen", "frmIssueItmPat", "",
         "patientissue::frmIssueItmPat", &makeWindow<frmIssueItmPat>},
    };
    return rows;
}

// Has to run before a window can be found through the registry by these rows.
void registerPatientIssue()
{
    session::registerWindows(patientIssueWindows());
    session::registerWindows(patientReportWindows());
    registerAdmission();
}

} // namespace patientissue
