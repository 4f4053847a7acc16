#pragma once
// Named counters: the ccounter rows of the accounts base (barcode, batch and
// bill-series counters) and the COUNTER rows that document numbers are drawn
// from. A counter value is a code whose numeric tail is counted up
// (incrementCode); a tail of nines grows a digit instead of wrapping, and a
// value its column cannot hold is refused naming the counter.
#include <QString>

namespace db { class Connection; }

namespace common {

// The increment of code (trimmed); a numeric tail of all nines grows a digit
// (A999 gives A1000) instead of starting the series again.
QString nextInSeries(const QString& code, const QString& what);
// True when the trimmed code ends in a run of digits that are all nines.
bool isLastInSeries(const QString& code);

// Draws the next value of the ccounter row `code` and stores it. value
// receives the row's trimmed value when the row exists (otherwise it keeps
// what the caller passed, and nothing is written); the result is its
// increment. The row is locked while it is read and stored, so two desktops
// drawing at once get different values (the second waits for the first).
QString nextCounterValue(const QString& code, QString& value);

// Puts the ccounter row `code` to newValue, but only while its trimmed value
// equals expectedValue (letter case counts), or always when force. A blank
// newValue shows "Cannot reset counter to blank for Counter= <code>" and
// writes nothing. No row: nothing happens.
void setCounterValue(const QString& code, const QString& newValue, const QString& expectedValue, bool force);

// Moves candidate past the values present in table.column: true at once
// (nothing written) when candidate is free; otherwise up to five increments,
// the first free one stored as the COUNTER row's value and left in candidate
// (true). False when all five are taken; candidate then holds the fifth.
// Runs inside whatever transaction the caller holds on conn.
bool setCounter(const QString& name, QString& candidate, const QString& table, const QString& column,
                db::Connection* conn = nullptr);

} // namespace common
