#pragma once
// Which documents still name a master row. A store, item or supplier that
// any document names, pending or posted, keeps its row, so
// that no document is left pointing at nothing.
#include <QList>
#include <QString>

namespace db { class Connection; }

namespace masters {

// One place a code can be named: a table, its column, and an optional
// condition that narrows the rows (plain SQL without values).
struct CodeReference {
    const char* table;
    const char* column;
    const char* condition = "";
};

// The first table of refs (in their order) that holds code in its column;
// tables or columns this database does not have are passed over. Empty when
// none holds it. Database errors are raised.
QString firstTableHolding(const QString& code, const QList<CodeReference>& refs, db::Connection* conn = nullptr);

// The places a store, an item and a supplier (a ledger account) are named,
// in the order they are looked at.
const QList<CodeReference>& storeReferences();
const QList<CodeReference>& itemReferences();
const QList<CodeReference>& supplierReferences();

} // namespace masters
