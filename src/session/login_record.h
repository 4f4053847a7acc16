#pragma once
// The login record: one row of progLoginStat per login, stamped with its
// logout time when the main window closes.
#include <QString>
#include <QStringList>

namespace common {

// Makes sure progLoginStat exists with all its columns, and that its login
// codes are unique (a unique index on code, made once when the rows allow).
void recordLogin();

} // namespace common

namespace vqCOMMON {

// Stamps the logout time on this session's progLoginStat row (gSessionId)
// and, with the TALVO link on, on this session's ERP_LoginState row. Errors
// are shown; the program's closing goes on.
void logProgramLogout();

} // namespace vqCOMMON

namespace session {

// The column list of progLoginStat as the table builder takes it.
QStringList loginStatColumns();

// The login code after the highest stored one ("" counts as "S0000001", so
// the first login gets S0000002). Raises an error when the codes run out.
QString nextLoginCode(const QString& maxCode);

// Inserts the login row for the user as typed and the store group, taking
// the next free code; a code taken at the same moment by another login is
// detected by the unique key and the next one tried. Returns the code.
// Errors of the database reach the caller.
QString insertLoginRow(const QString& userName, const QString& storeGroup);

} // namespace session
