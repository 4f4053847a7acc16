#pragma once
// The admitted-patient search behind the "IPD No." fields, and the patient
// class of a patient number.
#include "patient/records.h"

#include <QList>
#include <optional>

namespace vqCOMMON {

// An admitted, undischarged patient for the typed number: the typed number
// when it is one, otherwise the one chosen from the list "Search from
// Admitted Patients" (cancelled admissions are never offered). Nothing when
// the list was empty or left with Escape. patientNo: its single quotes become
// backquotes. multiSelect: the further patients chosen go to morePatients.
std::optional<clsVQPatient> searchAdmittedPatient(QString& patientNo, bool multiSelect = false,
                                                  QList<clsVQPatient>* morePatients = nullptr);

// The class of the patient's latest room line, or the bill's category when
// "RBCIIB" is yes and it is not blank; empty on any failure.
QString getPatientClass(const QString& patientNo);

// The code of the patient's latest room line as an SQL expression over the
// outer query's bills row, for the database kind.
QString latestRoomSubquery();

} // namespace vqCOMMON
