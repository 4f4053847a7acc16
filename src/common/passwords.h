#pragma once
// Passwords this program writes are stored as salted PBKDF2 hashes in one
// self-describing text: "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and
// hash in unpadded base64). Rows that the hospital's own systems write hold
// the password as plain text; verifyPassword reads both forms.
#include <QString>

namespace common {

inline constexpr int kPasswordIterations = 100000;

// A new salted hash of the text exactly as given (callers normalise first).
QString hashPassword(const QString& text, int iterations = kPasswordIterations);

// True when stored is a complete hash written by hashPassword (prefix,
// iteration count, salt and hash all well formed).
bool isPasswordHash(const QString& stored);

// Whether text (normalised as it was when hashed) matches stored. A hash is
// checked by deriving the key again (constant-time comparison); any other
// stored text is the hospital's plain form, compared without regard to case,
// and only when acceptPlain. An empty text never matches.
bool verifyPassword(const QString& text, const QString& stored, bool acceptPlain = true);

// The text the login hashes and compares: the password in upper case, since
// the login accepts a password typed in any letter case.
QString loginPasswordText(const QString& typed);

} // namespace common
