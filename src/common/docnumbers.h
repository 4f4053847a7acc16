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
#include <QVariantList>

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

// Where numbers of a series are stored: a table, its number column, and the
// condition (with ? marks for binds) that keeps other series' rows out.
struct NumberSource {
    QString table;
    QString column;
    QString condition;
    QVariantList binds;
};

// The next number of a series: one above the largest number that starts
// with prefix in any of sources, its tail compared as a number (GRN0000999
// is above GRN12); the tail keeps its width (SA0009 gives SA0010) and grows
// a digit past all nines (SA9 gives SA10). A blank prefix takes the letters
// of the highest number of the rows. No number yet: firstNumber. A number
// the narrowest column cannot hold raises error 1122 naming the series.
// Run it inside the saving transaction after lockNumberSeries so that two
// desktops never compute the same number.
QString nextNumberOfSeries(const QString& series, const QString& prefix, const QList<NumberSource>& sources,
                           const QString& firstNumber = QString(), db::Connection* conn = nullptr);

// The number after code: its trailing digits raised by one, one digit wider
// when they are all nines (A999 gives A1000); a code without trailing digits
// comes back unchanged.
QString nextWiderCode(const QString& code);

// Raises error 1122 naming the series when number is longer than
// table.column holds.
void checkNumberFits(const QString& series, const QString& number, const QString& table, const QString& column,
                     db::Connection* conn = nullptr);

// Holds the lock of a number series (any text) on conn until its open
// transaction ends, where the engine needs one to keep takers apart.
void lockNumberSeries(const QString& series, db::Connection* conn = nullptr);
// The locks of several series at once, in one statement: taken in the order
// of their upper-case keys (each once), the order every taker of more than
// one uses, so two desks never wait for each other.
void lockNumberSeries(const QStringList& series, db::Connection* conn = nullptr);

// The lock of a document number's series as the numbers themselves spell
// it (the number without its trailing digits, in capitals): every kind that
// numbers documents of one table in that series (a store's job work issues
// and production issues share "JIA") takes it before it tests whether a
// number is free, so a number is given once whichever kinds share it. Held
// until the transaction ends; taken after the kind's own series lock.
void lockDocumentNumber(const QString& number, db::Connection* conn = nullptr);

// The next number of a store document series: the trimmed prefix from the
// VqStore column prefixColumn of the store, followed by seven digits, one
// above the highest numberColumn like the prefix with that tc and gcode in
// any of tables (compared as numbers; prefix + "0000001" for the first).
// A blank prefix shows "Please set the Starting No from Store Group"
// (information icon) and gives an empty text. A store without a VqStore row
// gives an empty text, or with missingStoreGoesOn numbers with an empty
// prefix. A number another kind of the store holds in the tables already
// (a series two kinds share) is passed over. Takes the series lock and the number's
// (lockDocumentNumber): call it inside the saving transaction.
QString nextStoreDocNumber(const QString& prefixColumn, const QString& tc, const QString& store,
                           const QStringList& tables, db::Connection* conn = nullptr,
                           const QString& numberColumn = QStringLiteral("BillNo"), bool missingStoreGoesOn = false);

} // namespace common
