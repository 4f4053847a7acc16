#pragma once
// The consultant search behind the consultant fields of the patient
// searches: a typed consultant in use with a service of the same code comes
// back at once; otherwise the list "Search Consultant" (after "Search
// Speciality " under "SYCHCONS"), limited by speciality, doctor type and the
// department rules of a service.
#include "patient/services/VQServiceDetails.h"

#include <QList>
#include <QString>
#include <optional>

namespace db { class Connection; }

namespace vqCOMMON {

struct ConsultantSearch {
    bool multiSelect = false;
    QList<VQServiceDetails>* moreConsultants = nullptr;   // the further consultants chosen
    QString specialityCode;
    QString doctorType;
    bool exactOnly = false;            // only look the typed code up; never open a list
    db::Connection* connection = nullptr;   // null: the main one, stored back
    QString serviceCode;               // its department's rules restrict the choice
    bool includeNotInUse = false;
};

// consultantCode: single quotes become backquotes when a list test ran.
// Nothing when no consultant was chosen.
std::optional<VQServiceDetails> searchConsultant(QString& consultantCode, ConsultantSearch& how);
inline std::optional<VQServiceDetails> searchConsultant(QString& consultantCode)
{
    ConsultantSearch how;
    return searchConsultant(consultantCode, how);
}

} // namespace vqCOMMON
