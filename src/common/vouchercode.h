#pragma once
// Voucher codes (accounts.vcode): one series per transaction code, except
// that bank (BP, BR: "BK") and cash (CP, CR: "CA") payments and receipts
// share one. With the setting "syvpreset" Y the series starts afresh every
// day: prefix, last digit of the year, month letter, day character and a
// three-digit serial (BK4LF001); otherwise prefix and a six-digit serial
// (CA000001). A series without a free code goes on in "XX0000001".
#include <QDate>
#include <QString>

namespace db { class Connection; }

namespace common {

// The date that stands for "no date" (today).
inline QDate noVoucherDate()
{
    return QDate(1900, 1, 1);
}

// The series prefix of a transaction code.
QString voucherSeriesPrefix(const QString& tc);
// The day part of a day-series code: last digit of the year, month letter
// ("A" January to "L" December), day character ("1"-"9", "A" the 10th to
// "V" the 31st).
QString voucherDayPart(const QDate& date);

// The next free code for a voucher of tc on date (noVoucherDate() or an
// invalid date: today). conn: where the highest code is read and the code is
// tested (none: gDbConnection). forceRunning: the running series whatever
// the setting says. Holds the series lock on conn: take the code inside the
// transaction that writes the voucher, so two users never get the same one.
// The fall-back series at its end raises error 1122.
QString newVoucherCode(const QString& tc, const QDate& date = noVoucherDate(), db::Connection* conn = nullptr,
                       bool forceRunning = false);

} // namespace common

namespace cmnform {

// The code of a bill's voucher: the code its stored voucher (bill number and
// tc) has, as stored; else the next free code of tc's day series for the
// bill date, taken under the series lock (call it inside the saving
// transaction, so two saves never get the same code).
QString getVoucherCode(const QString& tc, const QString& billNo, const QDate& billDate,
                       db::Connection* conn = nullptr);

// True exactly for the bill transaction codes SA, PU, SR, PR, CG and CS.
bool isBillTc(const QString& tc);

} // namespace cmnform
