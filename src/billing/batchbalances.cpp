#include "billing/batchbalances.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/billbase.h"

#include <cmath>

namespace cmnform {

namespace {

bool setting(const char* key)
{
    return !common::getTuningValue(QString::fromLatin1(key)).trimmed().isEmpty();
}

} // namespace

void addBatchBalance(QList<billing::clsbatchwise>& list, const QString& icode, const QString& code1,
                     const QString& code2, const QString& code3, double qty, double qty2, double qty3,
                     const QDateTime& expiry, const QString& purchaseBill)
{
    billing::clsbatchwise b;
    b.Icode = icode;
    b.codefld1 = code1;
    b.codefld2 = code2;
    b.codefld3 = code3;
    b.bal = qty;
    b.bal2 = qty2;
    b.bal3 = qty3;
    b.Sno = int(list.size()) + 1;
    b.purcbillno = purchaseBill;
    if (common::isYes(common::getTuningValue(QStringLiteral("syisexpdt"))))
        b.ExpiryDt = expiry;
    list << b;
}

void getItemBatchBalances(QList<billing::clsbatchwise>& list, const QString& icode, const QDate& toDate,
                          const QString& billNo, const QString& tc, bool byPurchaseBill)
{
    db::Connection& c = *gDbConnection;
    const int fields = setting("syiscodefl3") ? 3 : setting("syiscodefl2") ? 2 : setting("syiscodefl1") ? 1 : 0;
    // Without a code field the item is one batch: grouping by codefld1 then
    // would repeat the whole item's balance once per batch number.
    QString keys = fields == 3   ? QStringLiteral("icode,codefld1,codefld2,codefld3")
                   : fields == 2 ? QStringLiteral("icode,codefld1,codefld2")
                   : fields == 1 ? QStringLiteral("icode,codefld1")
                                 : QStringLiteral("icode");
    if (byPurchaseBill)
        keys = QStringLiteral("purcbillno,") + keys;
    const int first = byPurchaseBill ? 2 : 1;   // column of codefld1
    const bool withExpiry = common::isYes(common::getTuningValue(QStringLiteral("syisexpdt")));
    db::Recordset groups = c.openRecordset(QStringLiteral("select ") + keys
                                               + QStringLiteral(" from billtr where ICODE = ? group by ") + keys,
                                           db::CursorType::Static, db::LockType::ReadOnly, {icode});
    for (; !groups.eof(); groups.moveNext()) {
        common::StockQtyArgs a;
        const QString code1 = fields >= 1 ? common::toText(groups.value(first)) : QString();
        const QString code2 = fields >= 2 ? common::toText(groups.value(first + 1)) : QString();
        const QString code3 = fields >= 3 ? common::toText(groups.value(first + 2)) : QString();
        if (fields > 0) {
            a.batch1 = code1;
            a.batch2 = fields >= 2 ? code2 : QStringLiteral("@#");
            a.batch3 = fields >= 3 ? code3 : QStringLiteral("@#");
            a.leaveOutBill = billNo;
            a.leaveOutTc = tc;
        }
        const QString purchase = byPurchaseBill ? common::toText(groups.value(0)) : QString();
        a.purchaseBill = purchase;
        double q2 = 0;
        double q3 = 0;
        const double q = common::getStockQty(common::toText(groups.value(first - 1)),
                                             QDateTime(toDate, QTime(0, 0)), q2, q3, a, &c);
        QDateTime expiry(QDate(1900, 1, 1), QTime(0, 0));
        if (withExpiry) {
            db::Recordset e = c.openRecordset(
                QStringLiteral("select expdt from billtr where icode = ? and TC in ('PU','CO','PC','CG') and CODEFLD1 = ?"),
                db::CursorType::Static, db::LockType::ReadOnly, {icode, code1});
            for (; !e.eof(); e.moveNext()) {
                const QDateTime d = common::toDate(e.value(0), common::zeroDate());
                if (d > QDateTime(QDate(1900, 1, 2), QTime(0, 0)))
                    expiry = d;
            }
        }
        // Sums of stored quantities may leave binary noise: that is nothing left.
        auto none = [](double v) { return std::fabs(v) < 1e-6; };
        if (none(q) && none(q2) && none(q3))
            continue;
        addBatchBalance(list, icode, fields == 0 ? QString() : fields == 1 ? code1.trimmed() : code1, code2, code3, q,
                        q2, q3, expiry, purchase);
    }
}

} // namespace cmnform
