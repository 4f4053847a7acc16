#pragma once

namespace patientissue {
// Registers the patient issue and return windows and their reports by class name.
void registerPatientIssue();
} // namespace patientissue
