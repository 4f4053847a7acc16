#pragma once
// Signs of the billing base's codes: a voucher side, a receipt/issue flag,
// a transaction code, each as +1, -1 or 0.
#include <QString>
#include <QVariant>

namespace common {

// "D" +1, "C" -1 (trimmed, any case); anything else 0 after the warning
// "drcr <value> not defined ".
short drcrSign(const QVariant& drcr);
// "R" and "S" +1, "I" -1 (trimmed, any case); anything else 0, silently.
short riSign(const QVariant& ri);
// "ST", "PU", "SR" +1; "SA", "PR" -1; anything else 0 after the warning
// "TC <code> not defined ".
short tcSign(const QString& tc);

} // namespace common
