#pragma once
// Makes the patient routines reachable by name from the folders below this
// one (the indent and indoor-patient forms).
namespace vqCOMMON {

// Registers, without regard to case:
//  "vqCOMMON.searchAdmittedPatient" (typed number) -> a map of the chosen
//      patient's fields (patno, patname, pcode, panel, LastRoom, RType,
//      Consultant, admdatetime), or a null value when none was chosen;
//  "vqCOMMON.getPatientClass" (patient number) -> the class as text;
//  "vqCOMMON.chooseDepartment", "vqCOMMON.searchRoom" and
//      "vqCOMMON.searchConsultant" (see register_patient.cpp);
// and installs the steps of the service-rate chain.
void registerPatient();

} // namespace vqCOMMON
