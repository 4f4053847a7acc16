#pragma once
// The consignee notes as stored: vouchers of tc "CE" in accounts, read and
// built apart from the window that enters them.
#include "posting/voucher.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace cmnform {

// One credit line of a note: the account, its amount and its description.
struct ConsigneeNoteLine {
    QString acode;
    double amt = 0;
    QString narr;
};

struct ConsigneeNote {
    QString billno;      // the consignee bill (an NC bill)
    QString consignee;   // the account debited with the total
    QDate date;          // null when the note has no debit line
    QVector<ConsigneeNoteLine> credits;
};

// The name of a ledger account (client).
QString consigneeAccountName(const QString& code);

// The lowest note number; blank when there is no note.
QString firstConsigneeNote();
// The note after (next) or before code in number order; blank at either end.
QString neighbourConsigneeNote(const QString& code, bool next);
// The note code as stored; without a debit line the head stays blank.
ConsigneeNote readConsigneeNote(const QString& code);
// The voucher of a note: a credit line per account (lines without an account
// left out) and the consignee's debit line for their total, dated vdate
// ("dd/MMM/yyyy").
VoucherLines consigneeNoteVoucher(const QString& code, const QString& vdate, const ConsigneeNote& note);

} // namespace cmnform
