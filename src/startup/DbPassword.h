#pragma once
// Where the passwords of the program's database user come from: the
// environment (VQSTORE_DB_PASSWORD, VQSTORE_DB_PASSWORD_OLD) or else the file
// "vqdbpass.txt" beside the program (line 1 current, line 2 previous), which
// only its owner may read. Neither ever goes into the connection file.
#include <QString>

namespace first {

struct DbPasswords {
    QString current;
    QString previous;
};

inline const QString kPasswordFileName = QStringLiteral("vqdbpass.txt");

// Throws vb::Error when the password file can be read by others or cannot
// be read. No configuration at all gives two empty passwords.
DbPasswords loadDbPasswords();

} // namespace first
