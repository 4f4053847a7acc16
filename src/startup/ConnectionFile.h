#pragma once
// The connection file beside the program: one line of 8-bit text ended by
// CR LF, fields split at "||": connection attributes, database kind and,
// for Oracle, an optional schema user. It never holds a user or password.
#include <QString>

namespace first {

inline const QString kConnectionFileName = QStringLiteral("VQCONN.txt");

struct ConnectionFileFields {
    QString connection;   // field 1, as written
    QString kind;         // field 2, trimmed and upper-cased
};

// Path of the connection file in the program folder (names compared
// without regard to case).
QString connectionFilePath();
bool connectionFileExists();

// Splits a file text into its fields.
ConnectionFileFields parseConnectionText(const QString& text);
// Reads and splits the file. Throws vb::Error when it is missing or
// cannot be read.
ConnectionFileFields readConnectionFile();

// Writes `line` followed by CR LF, replacing the file. Throws vb::Error
// whose description says which file and why when it cannot be written.
void writeConnectionFile(const QString& path, const QString& line);

} // namespace first
