#pragma once
// A user's four favourite departments of the service selection, one row per
// user in vq_fast_access_dept.
#include <QString>
#include <array>

namespace vqCOMMON {

struct FastAccessDept {
    QString code;
    QString name;
};
using FastAccessDepts = std::array<FastAccessDept, 4>;

// The user's favourites; four blank positions when the user has no row.
FastAccessDepts loadFastAccessDepts(const QString& user);
// Replaces the user's row by one holding depts (blanks included), in one
// transaction: a failure leaves the row as it was and reaches the caller.
void saveFastAccessDepts(const QString& user, const FastAccessDepts& depts);

} // namespace vqCOMMON
