/*
 * Reads the charge and tax heads of one bill, drops those without an amount or not wanted in
 * print, and returns the rest sorted by place. Each row with an amount costs two further lookups,
 * one for its name and one for its place. Heads without a place get their numbers only after all
 * rows are read, because the numbering starts from the highest place found.
 */
#include "posting/billheads.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <algorithm>
#include <cmath>

namespace posting {

std::vector<BillHead> printableBillHeads(const QString& billno, const QString& tc)
{
    const QString kind = tc.trimmed().toUpper();
    // Any kind other than these four gives false, so its excise amounts stay out whatever the
    // settings say.
    const bool kindPrintsExcise =
        kind == QLatin1String("SA") || kind == QLatin1String("SR")
            ? common::isYes(common::getTuningValue(QStringLiteral("syisaddexam"), QStringLiteral("N")))
        : kind == QLatin1String("PU") || kind == QLatin1String("PR")
            ? common::isYes(common::getTuningValue(QStringLiteral("sypuaddexcs"), QStringLiteral("Y")))
            : false;
    std::vector<BillHead> heads;
    // The heads in the order the bill keeps them; name and place looked up per head.
    db::Connection& c = *gDbConnection;
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select hcode, amtval, amtp, drcr from billhd where billno = ? and tc = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {billno, tc});
    for (; !rs.eof(); rs.moveNext()) {
        BillHead h;
        h.hcode = common::toText(rs.value(0));
        h.amtval = common::toDouble(rs.value(1));
        h.amtp = common::toDouble(rs.value(2));
        h.cr = common::toText(rs.value(3));
        if (h.amtval == 0)
            continue;
        const QVariant name = c.scalar(QStringLiteral("select name from billhdma where code = ?"), {h.hcode});
        h.name = name.isNull() ? h.hcode : common::toText(name);
        // Rounds to a whole place, halves going to the even number in the default rounding mode:
        // 2.5 gives 2. Place 0 counts as no place below.
        h.pos = int(std::nearbyint(common::toDouble(
            c.scalar(QStringLiteral("select POS from billhduse where bcode = ? and tc = ?"), {h.hcode, tc}))));
        const QString code = h.hcode.trimmed().toUpper();
        if (h.amtval == 0 || code == QLatin1String("EXDUTYRT") || code == QLatin1String("EDUCESSCOM")
            || code == QLatin1String("EDUCESSRT") || code == QLatin1String("ADDCESRT"))
            continue;
        if ((code == QLatin1String("EXDUTY") || code == QLatin1String("EDUCESS") || code == QLatin1String("CVD")
             || code == QLatin1String("ADDLCESS"))
            && !kindPrintsExcise)
            continue;
        heads.push_back(h);
    }
    // The highest place among the heads (below 0 when every place is).
    int highest = 0;
    // max_element returns end() for an empty list, which must not be dereferenced.
    if (!heads.empty())
        highest = std::max_element(heads.begin(), heads.end(), [](const BillHead& a, const BillHead& b) {
                      return a.pos < b.pos;
                  })->pos;
    std::stable_sort(heads.begin(), heads.end(), [](const BillHead& a, const BillHead& b) { return a.pos < b.pos; });
    std::vector<BillHead> placed;
    for (BillHead& h : heads)
        placed.push_back(h);
    // Places 3, 0, 1, 0 arrive here as 0, 0, 1, 3 with highest 3. The zeros become 4 and 5, and
    // the second sort gives 1, 3, 4, 5. The first sort is stable, so the zeros are numbered in
    // reading order.
    for (BillHead& h : placed)
        if (h.pos == 0)
            h.pos = ++highest;
    std::stable_sort(placed.begin(), placed.end(), [](const BillHead& a, const BillHead& b) { return a.pos < b.pos; });
    return placed;
}

} // namespace posting
