#pragma once
// Counter rows, item group types and the default print layouts of the store
// documents; each routine inserts only what is missing.
#include <QString>

namespace db { class Connection; }

namespace first {

// COUNTER rows "STB" = "IS000001" and "TAG" = "TG00000001" when missing.
void seedCounters();
// igroupType rows "MEDICINE", "CONSUMABLE", "ASSETS" when missing.
void seedItemGroupTypes();
// True when those rows are there (reads only).
bool countersPresent(db::Connection& conn);
bool itemGroupTypesPresent(db::Connection& conn);
// The ten default layouts of the store documents.
void registerDefaultLayouts();
// A layout row in storepageset and its printed columns in billpos, when the
// layout row for the code is missing (with and without batch and expiry).
void createDefaultLayout(const QString& code, const QString& caption);
void createDefaultIndentLayout(const QString& code, const QString& caption);

} // namespace first
