#pragma once
// A counter that has been busy: a week of sales in the counter's store up to
// today, half of them of the two items the 10-line sale sells (its batch CB1
// and the item kept without batches), half of other items, so that a sale
// of today or of a day of that week meets tens of thousands of lines on and
// after its day, thousands of them of its own stocks.
#include "bench_session.h"

#include "platform/db/Connection.h"

#include <QDate>
#include <QDateTime>

namespace vqbench {

// The week's lines: 56,000 unless told, the later days fuller (the last
// day holds half of them, as after a day of eight desks).
inline int busyLines()
{
    return 56000;
}

// The first day of the busy week.
inline QDate busyFirstDay()
{
    return QDate::currentDate().addDays(-6);
}

inline void addBusyWeek(db::Connection& c)
{
    const int n = busyLines();
    const QDate first = busyFirstDay();
    insertRows(c,
               QStringLiteral("insert into StoreBillTr (billno, tc, ri, icode, gcode, storedate, qty, rate, amt, "
                              "codefld1, expdt, acode, sno) values "),
               n, [&](int i) {
                   // Half on the last day, the rest spread over the six before.
                   const int day = i < n / 2 ? 6 : i % 6;
                   const QDateTime when(first.addDays(day), QTime(8, 0).addSecs((i / 7) % 36000));
                   QString item, batch;
                   switch (i % 4) {
                   case 0:
                       item = QStringLiteral("I00001");
                       batch = QStringLiteral("CB1");
                       break;
                   case 1:
                       item = QStringLiteral("I00002");
                       break;
                   default:
                       item = QStringLiteral("I%1").arg(3 + i % 2000, 5, 10, QLatin1Char('0'));
                       batch = QStringLiteral("WB%1").arg(i % 7);
                       break;
                   }
                   const bool ret = i % 20 == 19;
                   return QStringLiteral("('WSALE%1','%2','%3','%4','S1','%5',1,10,10,'%6','2030-12-31 00:00:00',"
                                         "'CASH',1)")
                       .arg(i / 10)
                       .arg(ret ? "SR" : "SA", ret ? "R" : "I", item)
                       .arg(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), batch);
               });
}

} // namespace vqbench
