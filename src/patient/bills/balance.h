#pragma once
// Payment types by kind, and the patient balance kept in vq_patno_balance.
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace vqCOMMON {

// Kinds of payment types.
enum PaymentKind : long { PaymentsReceived = 0, Refunds = 1, CreditNotes = 2, DebitNotes = 3, AllPaymentTypes = 5 };

// The payment-type codes of a kind (or of one type of it) as "'PA','FI',...",
// ready for an SQL in condition; withoutQuotes drops the quotes where the
// type allows it; inParentheses encloses it as " (" list ") ". A kind that
// has no list shows "You Have Selected A Wrong payment Type, Plz Contact
// Vendor" and gives "'xx'".
QString getPaymentTypeList(long kind, bool inParentheses, long typeNumber, bool withoutQuotes);

// The codes of a kind as single upper-case codes (type number 0).
QStringList paymentTypeCodes(long kind);

// Sums the patient's receipts by kind, adds his bill amount and the amounts
// of the bills linked to him, and writes paid, refund, creditnote, debitnote,
// deduction and balance into his vq_patno_balance row (made when missing).
void writePatientBalance(const QString& patientNo, db::Connection* conn = nullptr);
void updatePatientBalance(const QString& patientNo, db::Connection* conn = nullptr);

} // namespace vqCOMMON
