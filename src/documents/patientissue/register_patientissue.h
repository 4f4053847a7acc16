#pragma once
#include "session/windownames.h"

namespace patientissue {

// The issue to and return from an indoor patient, and the check of the
// patient's medicines, by every name they go by.
const QList<session::WindowName>& patientIssueWindows();

// The patient's bill and issue reports, the same way.
const QList<session::WindowName>& patientReportWindows();

// Registers the windows of both tables by name (and the admission).
void registerPatientIssue();

} // namespace patientissue
