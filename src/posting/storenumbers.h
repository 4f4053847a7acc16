#pragma once
// Numbers of the store documents: the store's prefix for the document type
// followed by seven digits, one above the highest number saved with that
// prefix, tc and login store. Each is a thin call to the locked series of
// common::nextStoreDocNumber, so it must run inside the saving transaction
// to keep two desktops from taking the same number.
#include <QString>

namespace db { class Connection; }

namespace first {

// Posted store documents (StoreBill.BillNo).
QString getNextStoreBillNo(const QString& prefixColumn, const QString& tc, const QString& store,
                           db::Connection* conn = nullptr);
// Purchase orders (OrderM.BillNo).
QString getNextOrderNo(const QString& prefixColumn, const QString& tc, const QString& store,
                       db::Connection* conn = nullptr);
// Indents: approved (INDENTM) and awaiting approval (INDENTM_DOCUMENT).
QString getNextIndentNo(const QString& prefixColumn, const QString& tc, const QString& store,
                        db::Connection* conn = nullptr);
// Goods receipts and purchase returns awaiting approval: posted ones and
// documents (StoreBill, VQStore_SBillDoc). A store without a VqStore row
// numbers with an empty prefix.
QString getNextGrnDocNo(const QString& prefixColumn, const QString& tc, const QString& store,
                        db::Connection* conn = nullptr);
// Used-medicine returns (Store_Returnmast.StoreBillno).
QString getNextReturnNo(const QString& prefixColumn, const QString& tc, const QString& store,
                        db::Connection* conn = nullptr);
// First field of the first row of a complete select, as text; empty when
// there is no row or it is Null. The second argument is not used.
QString getMaxDocumentNo(const QString& sql, const QString& unused = QString(), db::Connection* conn = nullptr);

} // namespace first
