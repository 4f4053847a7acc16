#pragma once
// Settings: the cached setting record, the process-wide cache and the getters
// and setters every form uses. The cache is filled from a tuning table
// (storesystun at start, systun after reloadTuning) and read without regard
// to the case of the code.
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db { class Connection; }

namespace common {

// One cached setting row.
struct syprop {
    QString varcap;   // caption (descr)
    QString varval;   // value, empty for a null value
    QString varname;  // code, the key in the cache
};

// Ordered settings cache keyed by code without regard to case; when a code
// comes twice the first record stays.
class SettingsCache {
public:
    bool isEmpty() const { return m_items.isEmpty(); }
    int count() const { return int(m_items.size()); }
    bool contains(const QString& code) const { return m_index.contains(key(code)); }
    syprop* find(const QString& code);
    const syprop* find(const QString& code) const;
    // False (and nothing added) when the code is already there.
    bool add(const syprop& rec);
    void clear();
    const QList<syprop>& items() const { return m_items; }

private:
    static QString key(const QString& code) { return code.toUpper(); }
    QList<syprop> m_items;
    QHash<QString, int> m_index;
};

// The setting's value: without a connection from the cache (the default when
// the code is missing, or when its value is blank and the default is not;
// `used` receives the code); with a connection from that database's systun
// row (the default only when there is no row).
QString getTuningValue(const QVariant& code, const QString& defaultValue = {}, QStringList* used = nullptr,
                       db::Connection* conn = nullptr);
// True for the yes value "Y" (blanks around and case do not matter).
bool isYes(const QString& text);
// Sets the cached value and writes it into systun. A code missing from the
// cache raises error 5 before anything is written.
void setTuningValue(const QString& code, const QVariant& value);
// True when the cache holds the code.
bool isTuningKey(const QString& code);
// Refills the cache from systun on gDbConnection, then adds the storesystun
// codes that systun lacks. Of a repeated systun code the first row stays
// cached and the repeated-code handler hears of it once. When systun cannot
// be opened the error is raised and the cache is left as it was.
void reloadTuning();
// Inserts into systun every entry ("code`caption`value`type`pos`remarks")
// whose code is not there yet. Reports a failure itself and stops.
void ensureTuningDefaults(const QStringList& entries, db::Connection* conn = nullptr);

// Called after reloadTuning has filled the cache (the text prints refresh
// their page values there); registered at start-up by the report writer.
void setTuningReloadedHandler(std::function<void()> handler);
// Called by reloadTuning, after the cache is filled, once for each code
// systun holds more than once, with the row kept in use; installed at
// start-up by the tuning forms (none: the repeats are left as they are).
void setRepeatedTuningHandler(std::function<void(const syprop& kept)> handler);
// Leaves in systun only the row of the code whose caption and value are the
// kept ones (all its columns unchanged), in one transaction; when no row
// matches any more nothing is deleted.
void keepOnlyTuningRow(const syprop& kept);

} // namespace common
