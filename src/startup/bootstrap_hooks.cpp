// Start-up steps whose work belongs to later parts of the program. Each is
// called in its place in the start sequence; the comment says what fills it.
#include "startup/first.h"

#include "common/settings.h"

namespace first {

// The settings cache's value without a default ("" while the cache is empty
// or lacks the code); the posting module's getter takes over when it exists.
QString startupSetting(const QString& code)
{
    return common::getTuningValue(code);
}

} // namespace first
