#pragma once
// Passwords this program writes are stored as salted PBKDF2 hashes in one
// self-describing text: "pbkdf2-sha256$<iterations>$<salt>$<hash>" (salt and
// hash in unpadded base64). Rows that the hospital's own systems write hold
// the password as plain text; verifyPassword reads both forms.
#include <QString>
#include <QVariant>

namespace common {

inline constexpr int kPasswordIterations = 100000;

// One rule for every form that sets or asks for a password (the login's):
// the password is taken as typed, not trimmed, and without regard to letter
// case. hashPassword and verifyPassword apply it themselves, so a password
// set anywhere works everywhere it is asked for.

// A new salted hash of the password under that rule.
QString hashPassword(const QString& text, int iterations = kPasswordIterations);

// A salted hash of the password that fits a 20-character column: six
// characters of salt and fourteen of PBKDF2 key (base64), for tables whose
// width another system fixes. Weaker than hashPassword; never the clear text.
QString compactPasswordHash(const QString& text);

// True when stored is a complete hash written by hashPassword (prefix,
// iteration count, salt and hash all well formed).
bool isPasswordHash(const QString& stored);

// Whether the typed password matches stored, under the same rule. A hash is
// checked by deriving the key again (constant-time comparison); any other
// stored text is the hospital's plain form, compared without regard to case,
// and only when acceptPlain. An empty text never matches.
bool verifyPassword(const QString& text, const QString& stored, bool acceptPlain = true);

// True when the stored password is blank (NULL, empty or only blanks): a row
// written by another system with no password, whose user must choose one.
bool isBlankPassword(const QVariant& stored);

// The text a password is hashed and compared as: the password in upper
// case, since the login accepts a password typed in any letter case.
// Applying it twice gives the same text.
QString loginPasswordText(const QString& typed);

} // namespace common
