/*
 * Maps each kind of store document to the tables and column that hold its numbers, and leaves the
 * numbering itself to one shared routine. The connection is handed on as it came, so the caller's
 * choice of connection decides which transaction the number is taken in. The last function stands
 * apart: it runs a select the caller has already completed and takes its first value.
 */
#include "posting/storenumbers.h"

#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Recordset.h"

#include <QStringList>

namespace first {

// The highest-number queries always filter on the login store; the store
// argument only chooses whose prefix is read. Callers pass gStoreGroup, so
// both are the same store.
QString getNextStoreBillNo(const QString& prefixColumn, const QString& tc, const QString& store, db::Connection* conn)
{
    return common::nextStoreDocNumber(prefixColumn, tc, store, {QStringLiteral("StoreBill")}, conn);
}

QString getNextOrderNo(const QString& prefixColumn, const QString& tc, const QString& store, db::Connection* conn)
{
    return common::nextStoreDocNumber(prefixColumn, tc, store, {QStringLiteral("OrderM")}, conn);
}

QString getNextIndentNo(const QString& prefixColumn, const QString& tc, const QString& store, db::Connection* conn)
{
    // Both tables are named because a waiting indent already holds a number of the series;
    // searching INDENTM alone could hand that number out again.
    return common::nextStoreDocNumber(prefixColumn, tc, store,
                                      {QStringLiteral("INDENTM"), QStringLiteral("INDENTM_DOCUMENT")}, conn);
}

QString getNextGrnDocNo(const QString& prefixColumn, const QString& tc, const QString& store, db::Connection* conn)
{
    return common::nextStoreDocNumber(prefixColumn, tc, store,
                                      {QStringLiteral("StoreBill"), QStringLiteral("VQStore_SBillDoc")}, conn,
                                      QStringLiteral("BillNo"), true);
}

QString getNextReturnNo(const QString& prefixColumn, const QString& tc, const QString& store, db::Connection* conn)
{
    // This table keeps its number in StoreBillno, so the column has to be named here.
    return common::nextStoreDocNumber(prefixColumn, tc, store, {QStringLiteral("Store_Returnmast")}, conn,
                                      QStringLiteral("StoreBillno"));
}

QString getMaxDocumentNo(const QString& sql, const QString&, db::Connection* conn)
{
    db::Recordset rs;
    common::openRecordset(rs, sql, db::CursorType::Static, db::LockType::ReadOnly, conn);
    if (rs.eof())
        return QString();
    return common::toText(rs.value(0));
}

} // namespace first
