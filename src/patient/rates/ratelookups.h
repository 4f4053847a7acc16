#pragma once
// Small rate tables of the service-rate engine (time bands, critical rates,
// emergency rates, rates of a rate list by class) and the rate-source
// captions that the engine writes into its rate trail.
#include <QDateTime>
#include <QString>
#include <QTime>

namespace db { class Connection; }

namespace vqCOMMON {

// The perc of the first TimeRates band of the department (OPDIPD "O" or "I")
// that holds the time of day (from ftime included to ttime excluded, hours
// and minutes only); 0 when none. A band whose AddFixAmount is above 0
// writes it to fixedAmount.
double getTimeWiseRate(const QString& department, const QTime& timeOfDay, bool opd, double& fixedAmount);

// The Rate of the first Critical_RateList row of the critical code, the
// panel (blank: the general rows), the service and the class; -1 when none
// (a stored 0 is a rate).
double getCriticalRate(const QString& serviceCode, const QString& criticalCode, const QString& panelCode,
                       const QString& patientClass);

// The general emergency rate of the service for the class, else its
// "OPD RATE" rate, else 0; rows whose rate is not above 0 do not count.
double getEmergencyRate(const QString& patientClass, const QString& serviceCode);

// The Rate of the first panelservrate row of the service, class and panel
// when above 0, else 0.
double getPanelRoomTypeRate(const QString& serviceCode, const QString& rateClass, const QString& panel);

// The caption of a rate source (1..29); empty for any other number.
QString getRateSourceCaption(int number);

} // namespace vqCOMMON
