#pragma once
// Document numbers: the next number of a kind from its COUNTER row, and the
// next number of a store document series (the store's prefix for the
// document type followed by seven digits).
//
// Numbers are unique when several desktops take them at once as long as they
// are taken inside the transaction that saves the document: the COUNTER row
// and the store-document series stay locked until that transaction ends, so
// a second taker waits and then sees the first one's number.
#include <QDate>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace common {

// Raised when a "TRI" or "LNO" number keeps colliding with the detail log.
inline constexpr long errCounterNotUnique = 111;

// The next number of `kind` (COUNTER.Name as passed; compared with the kind
// table trimmed and upper-cased). The number is tested against the table
// where numbers of the kind end up (moving past taken numbers, refusing or
// warning, by kind) and logged in CounterDetail. date and department serve
// daily OPD numbers ("GEN" with the setting "sydailrsop" yes) only.
// Errors: 1122 "No counter definition for (<kind>).", "Return Counter is
// blank for ...", a refused or unadvanceable number (the counter keeps the
// number drawn), a counter at the end of its width; 111 for "TRI"/"LNO".
QString getNextNumber(const QString& kind, db::Connection* conn = nullptr, const QDate& date = QDate(),
                      const QString& department = QString());

// Holds the lock of a number series (any text) on conn until its open
// transaction ends, where the engine needs one to keep takers apart.
void lockNumberSeries(const QString& series, db::Connection* conn = nullptr);

// The next number of a store document series: the trimmed prefix from the
// VqStore column prefixColumn of the store, followed by seven digits, one
// above the highest numberColumn like the prefix with that tc and gcode in
// any of tables (the larger by text; prefix + "0000001" for the first).
// A blank prefix shows "Please set the Starting No from Store Group"
// (information icon) and gives an empty text. A store without a VqStore row
// gives an empty text, or with missingStoreGoesOn numbers with an empty
// prefix. Takes the series lock: call it inside the saving transaction.
QString nextStoreDocNumber(const QString& prefixColumn, const QString& tc, const QString& store,
                           const QStringList& tables, db::Connection* conn = nullptr,
                           const QString& numberColumn = QStringLiteral("BillNo"), bool missingStoreGoesOn = false);

} // namespace common
