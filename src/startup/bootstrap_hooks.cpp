// Start-up steps whose work belongs to later parts of the program. Each is
// called in its place in the start sequence; the comment says what fills it.
#include "startup/first.h"

#include "common/settings.h"

namespace first {

// Filled by the schema builder: creates missing tables and columns.
void buildSchema() {}

// Filled by the counters: inserts the missing COUNTER rows ("STB", "TAG").
void seedCounters() {}

// Filled by the default tuning rows: inserts the missing system-tuning rows.
void insertDefaultTuningRows() {}

// Filled by the settings cache: loads the tuning rows into gSettings.
void loadSystemTuning() {}

// Filled by the default master data: inserts default rows into empty tables.
void seedDefaultData() {}

// Filled by the key and index builder: adds the missing primary keys.
void setPrimaryKeys() {}

// Filled by the print layouts: inserts the default store-document layouts.
void registerDefaultLayouts() {}

// The settings cache's value without a default ("" while the cache is empty
// or lacks the code); the posting module's getter takes over when it exists.
QString startupSetting(const QString& code)
{
    return common::getTuningValue(code);
}

} // namespace first
