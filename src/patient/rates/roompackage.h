#pragma once
// The patient's room and package on a date, from the saved bill lines, and
// the count of billed uses of services by a part of their name.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace vqCOMMON {

// The room line covering the date (an open line from its start on; a closed
// one with both ends inside), newest first; else the patient's newest room
// (roomClass then unchanged). A null connection means the main one, stored
// back into the argument.
QString getPatientRoomOnDate(const QString& patientNo, const QDateTime& onDate, db::Connection*& connection,
                             QString& roomClass);

// The package line covering the date, or of a package open to services on
// any date; its package's own start and end go out. Empty when none.
QString getPatientPackageOnDate(const QString& patientNo, const QDateTime& onDate, QDateTime& packageStart,
                                QDateTime& packageEnd);

// True when the package covers services on any date (packmast.allowservdate 1).
bool anyDatePackage(const QString& packageCode);

// The patient's billed uses of services whose name holds the pattern, saved
// and on the bill being entered; -1 when the count does not apply (no bill
// list, no patient, or the service's own name lacks the pattern).
double countBilledServicesByName(const QString& patientNo, const QString& serviceCode, const QString& namePattern,
                                 const QStringList* billedServiceCodes);

} // namespace vqCOMMON
