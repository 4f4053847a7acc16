/*
 * Proposes a number for a plain issue, saves it and deletes it, as a StoreBill header with item
 * lines posted through the item voucher routines. Saving and deleting both run inside
 * posting::runSave, where they open a transaction, take the stock locks first and commit last, so
 * header and lines change together or not at all. The save hands a refusal back as text, and an
 * empty string means that the commit was reached.
 */
#include "documents/storedocs/simpleissue.h"

#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "posting/itemtr.h"
#include "posting/saverun.h"
#include "posting/stockledger.h"

namespace storedocs {

QString proposeSimpleIssueNo(const QString& tc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    return common::nextNumberOfSeries(tc, QString(),
                                      {{QStringLiteral("StoreBill"), QStringLiteral("billno"), QStringLiteral("tc = ?"),
                                        {tc}}},
                                      QStringLiteral("S00001"), &c);
}

QString saveSimpleIssue(const SimpleIssue& doc, const QList<SimpleIssueLine>& lines, bool isNew, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QString number = doc.billNo.trimmed();
    if (number.isEmpty())
        return QStringLiteral("Transaction No cannot be left blank");
    // Rows with a blank code are left out here and again when the records are built, so empty grid
    // rows are neither locked nor posted.
    QStringList items;
    for (const SimpleIssueLine& l : lines)
        if (!l.code.trimmed().isEmpty())
            items << l.code.trimmed();
    return posting::runSave(c, [&]() -> QString {
    db::Transaction tx(c);
    // The stock locks first, before the number (posting/saverun.h).
    QList<posting::HeldDocument> held;
    // An edit names its stored document as well, because the items it held before can differ from
    // those in the new list.
    if (!isNew)
        held << posting::HeldDocument{number, doc.tc};
    posting::lockSaveStocks(c, gStoreGroup, items, held);
    const QVariant date = c.toBindValue(QDateTime(doc.date, QTime(0, 0)));
    if (isNew) {
        // The number is locked before it is counted, so two desks saving the same new number
        // cannot both find it free. Upper case makes "s00001" and "S00001" share one lock.
        common::lockNumberSeries(QStringLiteral("SIMPLEISSUE|") + number.toUpper(), &c);
        if (common::toDouble(c.scalar(QStringLiteral("select count(*) from StoreBill where billno = ?"), {number})) > 0)
            return QStringLiteral("This sno already exists");
        c.execute(QStringLiteral("insert into StoreBill (billno, acode, storedate, tc, RI, pbillno) values "
                                 "(?, ?, ?, ?, ?, ?)"),
                  {number, doc.account.trimmed(), date, doc.tc, doc.ri, common::fittedText(doc.orderNo.trimmed(), 20, QStringLiteral("pbillno"))});
    } else {
        // Number and tc pick the row and stay as they are; an edit changes account, date, RI and
        // order number.
        c.execute(QStringLiteral("update StoreBill set acode = ?, storedate = ?, RI = ?, pbillno = ? where "
                                 "billno = ? and tc = ?"),
                  {doc.account.trimmed(), date, doc.ri, common::fittedText(doc.orderNo.trimmed(), 20, QStringLiteral("pbillno")), number, doc.tc});
    }
    ItemLines records;
    for (const SimpleIssueLine& l : lines) {
        if (l.code.trimmed().isEmpty())
            continue;
        itemtr t;
        t.Icode = l.code.trimmed();
        t.acode = doc.account.trimmed();
        t.QTY = l.qty;
        t.billno = number;
        t.tc = doc.tc;
        t.ri = doc.ri;
        t.idate = QDateTime(doc.date, QTime(0, 0));
        t.codefld1 = l.batch.trimmed();
        records.append(t);
    }
    // With no filled line the header is still kept. Deleting the voucher clears the lines an
    // earlier save posted, so an edit that empties the grid leaves none behind.
    if (records.isEmpty()) {
        vqCOMMON::deleteItemVoucher(number, doc.tc, QString(), &c);
    } else {
        QString tc = doc.tc;
        vqCOMMON::postItemVoucher(records, tc, &c);
    }
    tx.commit();
    return QString();
    });
}

void deleteSimpleIssue(const QString& billNo, const QString& tc, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    posting::runSave(c, [&] {
    db::Transaction tx(c);
    posting::lockSaveStocks(c, gStoreGroup, {}, {posting::HeldDocument{billNo.trimmed(), tc}});
    // A receipt deleted gives its stock up: the writer holds what was issued from it since.
    vqCOMMON::deleteItemVoucher(billNo.trimmed(), tc, QString(), &c);
    // The header goes in the same transaction as its lines, so a failure here brings the lines
    // back too.
    c.execute(QStringLiteral("delete from StoreBill where billno = ? and tc = ?"), {billNo.trimmed(), tc});
    tx.commit();
    });
}

} // namespace storedocs
