#pragma once
// Save and delete of the ledger account master (tag CLIENT) and the
// account's opening-balance voucher. The save runs inside the caller's
// transaction: the row, the removal of the old opening voucher and the new
// voucher stand or fall together.
#include <QString>
#include <QVariant>

namespace commfunc {

// Action hook "OK" of the ledger master and of its Grid View: "R" refused, "X" written.
QString chkOKCLIENT(const QVariantList& args);
// Action hook "DEL": "X" deleted or declined, "E" refused (the account has voucher lines).
QString chkDELCLIENT(const QVariantList& args);
// Replaces the account's opening-balance voucher ("OP") by one of the given
// amount and side; none when the amount is not above 0. A side other than
// "D" or "C" with an amount above 0 raises an error before anything changes.
void createopbalvoucherclient(const QString& acode, double curropbal, const QString& curropbaldc);

// The refusal text of an opening balance without a valid side.
QString opbalSideMessage();

} // namespace commfunc
