#pragma once
// The panel side of the service rates: the discount a panel grants on a
// rate, the departments of a panel's apply-rate-for rules, and the warning
// that a panel patient is billed the hospital's general rate.
#include <QString>

namespace vqCOMMON {

enum PatientKind : long { IndoorPatient = 1, OutPatient = 2 };

struct PanelDiscountArgs {
    QString serviceCode;
    QString ratePanelCode;        // the panel or rate list whose rate is discounted
    bool discountApplied = false; // out
    double baseRate = 0;          // exactly -1: the service master rate
    double discountPercent = 0;   // out, only when "syvqrtdirat" is yes
    long patientKind = IndoorPatient;
    QString rateTrail;            // in/out
    QString mainPanelCode;        // the patient's own panel
    QString employeeGrade;
    QString patientClass;
};

// The rate after the panel's discount: a service-level discount (grade-wise,
// class-wise, then the panel's own, whose fixed amount goes first), else a
// department-level one, then the main panel's own discount. With
// "syvqrtdirat" yes a percentage is handed back in discountPercent and the
// rate stays whole. Each percentage applied is written into the trail.
double applyPanelDiscount(PanelDiscountArgs& args);

// True when the panel lists the department (trimmed, any case) among the
// departments of its apply-rate-for rules.
bool isPanelDepartment(const QString& panelCode, const QString& department);

// Unless the panel follows the hospital's rates, tells the user that the
// service is billed at the general rate.
void warnPanelRate(const QString& serviceCode, const QString& panelCode, int followsHospitalRates);

} // namespace vqCOMMON
