#pragma once
// The confirmations of a cancellation: the question (Yes/No, No the
// default), then the family's reason dialog, whose button runs the routine
// of posting/approval/cancellation.h in its own transaction.
#include <QString>

#include <functional>

namespace first {

// True when the document was cancelled.
bool confirmCancelBill(const QString& billNo, const QString& tc);
bool confirmCancelIndent(const QString& billNo, const QString& tc);
// A cancellation routine (number, code, reason) run in its own transaction.
using CancelRoutine = std::function<bool(const QString& billNo, const QString& tc, const QString& reason)>;
// routine: the cash sale's own cancellation (first::cancelSaleReceipt when none).
bool confirmCancelCashSale(const QString& billNo, const QString& tc, const CancelRoutine& routine = {});
bool confirmCancelGrn(const QString& billNo, const QString& tc);
bool confirmCancelOrder(const QString& billNo, const QString& tc);
bool confirmCancelStoreIssue(const QString& billNo, const QString& tc);

} // namespace first
