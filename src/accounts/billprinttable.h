#pragma once
// The bill-print table tmpbillprn: the printable heads of one bill, one row
// a head, read by position. Private to the session, so two desks printing
// at once never empty or read each other's heads.
#include <QString>
#include <QStringList>

namespace cmnform {

// Makes sure this session has tmpbillprn.
void createBillPrintTable();

// Replaces the rows of tmpbillprn by the printable heads of the bill.
void fillBillPrintTable(const QString& billno, const QString& tc);

// Prints (or previews) the bill through its laid-out print, once per
// non-blank copy caption for printBillCopies.
void printBillCrystal(const QString& billno, const QString& tc, bool preview, const QString& copyCaption,
                      bool additionalFormat);
void printBillCopies(const QString& billno, const QString& tc, const QStringList& captions);

} // namespace cmnform
