#pragma once
// Saving a patient's bill lines (billtr) from an indoor-patient document, and
// the look-up of a patient's current room from the room lines.
#include "patient/records.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace vqCOMMON {

// Checks the lines and gives each its 10-character transaction id (a blank
// one from the counter "TRI", a given one padded to 10). The first failing
// check shows its message and gives false; later lines are not looked at.
// A line's code must be a SERVICE; a patient's bill must not be locked, nor
// discharged unless allowDischarged.
bool checkBillLines(QList<VQBilltr>& lines, bool allowDischarged, db::Connection* conn = nullptr);

// Writes the lines into billtr (a line whose id is there replaces that row),
// deletes the rows of previousIds that the lines no longer carry, then
// recomputes the totals and the balance of every patient of the lines.
// All of it is one unit of work on conn: inside the caller's transaction when
// it holds one (the unit is then a savepoint of it), otherwise its own. False
// when a check refused the lines (its message shown, nothing written); an
// error of the database undoes the unit and reaches the caller, who must not
// commit its document then. inCallerTransaction only documents the caller's
// intent: the connection knows whether a transaction is open. When the save
// does not go through, the lines keep the ids they came with; a caller whose
// own transaction is undone after a successful save should do the same.
[[nodiscard]] bool saveBillTr(QList<VQBilltr>& lines, bool allowDischarged, db::Connection* conn = nullptr,
                              bool inCallerTransaction = false, const QStringList& previousIds = {});

// The icode of the patient's room line (icode = power) with the latest
// fromdate, whatever its status; empty when there is none.
QString getPatientRoom(const QString& patientNo, db::Connection* conn = nullptr);

} // namespace vqCOMMON
