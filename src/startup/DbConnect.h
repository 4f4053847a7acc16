#pragma once
// Opening the one shared database connection from the connection file, with
// the program's database user "VQ" and its configured password.
#include <QString>

namespace first {

// Reads the connection file (asking for it with the connection settings
// form when it is missing), sets gDbType and opens gDbConnection. True when
// the connection is open; a connection failure is shown to the user and
// gives False. A connection file that is still missing or cannot be read
// throws vb::Error.
bool connectDatabase();
// connectDatabase again; tells the user when it fails. Never throws.
bool reconnectDatabase();

// PostgreSQL: makes sure the database has the program's text type, which
// only a superuser can create; when it is missing and the program's user is
// not one, throws a vb::Error whose text names the set-up command to run.
// Nothing to do on other engines.
void requireTextType();

// Shows the connection settings form modally to write the connection file.
void showConnectionSettings();

// The connection of the program's start: asks for the settings when the file
// is missing, connects, and after a failed connection reopens the form with
// the settings that failed so that they can be corrected, until a connection
// opens (true) or the form is closed without saving (false, after a message).
bool openDatabaseAtStart();

// Shows the connection settings form filled from the connection file, with
// `problem` above its buttons. True when the user saved.
bool editConnectionSettings(const QString& problem);

} // namespace first

namespace vqCOMMON {

// The password of the program's database user to append to `connection`
// (which ends in ";uid=VQ;pwd="). The first call per run tries the current
// password on a separate connection and remembers in gDbPasswordKind
// whether the current ("NEW") or previous ("OLD") one is in use.
QString getDbPassword(const QString& connection);

} // namespace vqCOMMON
