#pragma once
// The rates a panel has set for a service: consultant charges, consultant-wise
// rates, out-patient and indoor panel rates, converted from the panel's
// currency.
#include <QDateTime>
#include <QString>

namespace vqCOMMON {

// The panel's charge for a consultant's visit by class and visit state;
// chargeColumn 1 indoor, 2 out-patient (a blank class becomes "OPD Rate",
// written back). -1 when none; an indoor miss falls back once to the
// out-patient charge of the "IPD Rate" row.
double getPanelConsultantRate(const QString& consultantCode, long visitState, const QString& panelCode,
                              QString& patientClass, long chargeColumn, bool isRetry = false);

// The rate of a service done by a consultant (PANELSERVRATE_consWISE): the
// class rate, else the general rate (out-patients, or no indoor default),
// else the indoor default; 0 when none.
double getConsultantPanelServiceRate(const QString& panelCode, const QString& serviceCode,
                                     const QString& patientClass, QString& rateTrail, const QString& employeeGrade,
                                     const QString& consultantCode, bool isOpd, const QDateTime& rateDate);

// The out-patient rate of the panel for the service; rateFound tells whether
// one was defined (0 is free). 0 when none, -1 for a consultant service.
double getPanelServiceRate(const QString& panelCode, const QString& serviceCode, QString& patientClass,
                           bool& rateFound, int serviceType, long visitState, bool isEmergency,
                           const QString& employeeGrade, const QDateTime& rateDate);

// The indoor rates of the panel for the service, kept apart: the general
// rate, the indoor default ("IPDRATE") and the class rate. A rate no row sets
// keeps its value; each usable rate writes its source into the trail.
void getPanelIpdServiceRates(const QString& panelCode, const QString& serviceCode, const QString& patientClass,
                             double& generalRate, double& ipdRate, double& classRate, QString& rateTrail,
                             int serviceType, long visitState, bool isEmergency, const QString& employeeGrade,
                             const QDateTime& rateDate);

// The exchange rate of the currency on the date (the newest from a date not
// after that day, else the newest of all); 0 when it has none.
double exchangeRate(const QString& currency, const QDateTime& rateDate);
// A rate stated in the currency, in the hospital's money: multiplied by the
// exchange rate and rounded to a whole number, a half to the even neighbour.
// A currency without an exchange rate leaves the rate as it is.
double convertFromCurrency(double rate, const QString& currency, const QDateTime& rateDate);

} // namespace vqCOMMON
