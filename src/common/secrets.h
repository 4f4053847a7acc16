#pragma once
// Texts that must never be shown, logged or written: the database
// passwords. Anything that goes to a message box or a log passes
// scrubSecrets() first.
#include <QString>

namespace common {

// Remembers a secret for the rest of the run (empty texts are ignored).
void registerSecret(const QString& secret);
void clearSecrets();
// The text with every registered secret and every "pwd=..." / "password=..."
// value of a connection text replaced by "****".
QString scrubSecrets(const QString& text);

} // namespace common
