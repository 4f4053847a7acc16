#pragma once
// The printable heads of one bill of the billing base (billhd): charges,
// deductions and taxes with an amount, in print order.
#include <QString>
#include <vector>

namespace posting {

struct BillHead {
    QString hcode, name, cr;
    double amtval = 0, amtp = 0;
    int pos = 0;
};

// Heads with an amount; the rate heads (EXDUTYRT, EDUCESSCOM, EDUCESSRT,
// ADDCESRT) never; the excise amounts (EXDUTY, EDUCESS, CVD, ADDLCESS) only
// when the bill's kind adds them ("syisaddexam" for SA and SR, default N;
// "sypuaddexcs" for PU and PR, default Y). The name is billhdma's, else the
// code. pos is the head's place for the tc in billhduse; a head without one
// follows the highest place, numbered upward in reading order. Sorted by pos.
std::vector<BillHead> printableBillHeads(const QString& billno, const QString& tc);

} // namespace posting
