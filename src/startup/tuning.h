#pragma once
// The store's tuning table storesystun: its default rows, the loads of the
// settings cache from it and the writers of single values.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

namespace db { class Connection; class Recordset; }

namespace first {

// The default rows of one group (1..6), each "code`caption`value`type`pos[`remarks]";
// an empty list for any other number.
QStringList defaultTuningRows(int group);
inline constexpr int kTuningGroups = 6;

// Inserts the missing default rows of the six groups, one transaction per group.
void insertDefaultTuningRows();
// Inserts the rows of one group whose code storesystun lacks (codes compare
// without regard to case and trailing blanks). All or none of the group's
// missing rows go in; a failure is shown and logged, then the caller goes on.
// True when the group went in.
bool insertTuningDefaults(const QStringList& rows, db::Connection* conn = nullptr);

// True when storesystun holds every default code (reads only).
bool tuningDefaultsPresent(db::Connection& conn);

// Empty the settings cache and fill it from storesystun (first row of a
// repeated code wins; the later rows are shown once each).
void loadSystemTuning();
void reloadSystemTuning();

// Write one value into storesystun and into the cache record of the code.
// A code the cache does not hold raises error 5 and writes nothing.
void saveTuningValue(const QString& code, const QVariant& value);
void saveRateSetting(const QString& code, const QVariant& value);

// The statement the tuning list opens: all rows ordered by caption when codes
// is empty, else the rows whose code is one of codes (byPattern false) or
// matches the pattern codes.first() (byPattern true). Every code is quoted.
QString tuningListStatement(const QStringList& codes, bool byPattern);
// Opens the tuning list over those rows (an updatable recordset handed to the
// opener, which shows the list form "systune" modally) and reloads the cache
// when it closes. The opener is registered at start-up by the tuning forms.
void showTuningList(const QStringList& codes, bool byPattern);
using TuningListOpener = std::function<void(db::Recordset& rsx)>;
void setTuningListOpener(TuningListOpener opener);

} // namespace first
