#pragma once
// Changing and deleting purchase orders that are already approved (OrderM,
// Ordertr). An approved order is changed only by a manager or a member of
// a role of the order's approval path; a changed order goes back through
// that path (or is approved again at once when the code has none). Each
// job runs in one transaction and leaves nothing behind when it fails.
#include "documents/indents/orderdoc.h"

#include <QString>
#include <optional>

namespace db { class Connection; }

namespace orderedit {

// Whether the login user may change or delete approved purchase orders:
// a manager, or a member of a role named by a step of the PE path.
// Shows "You need the approving role or Manager password to change an
// approved order" when refused and asked to.
bool mayChangeApprovedOrder(bool showMessage, db::Connection* conn = nullptr);

// The approved order as stored (store group in doc.store); empty when the
// number is not an approved order.
std::optional<indents::OrderDoc> loadApprovedOrder(const QString& billNo, db::Connection* conn = nullptr);

// Saves the changed order: the right, the indented-items rule, the order
// still approved and of the login store, then its approved rows, bill heads and approvals are taken
// away and the order is written again as pending through the order writer,
// which approves it at once when PE has no path. out.approved tells which.
// Given the order as it was loaded, a save is refused when another desk
// changed the order since, so its change is never silently replaced.
indents::SaveOutcome saveApprovedOrder(indents::OrderDoc& doc, int rateDecimals, db::Connection* conn = nullptr,
                                       const indents::OrderDoc* asLoaded = nullptr);

// Whether a save of typed would write anything over stored: a header
// field or a line differs.
bool orderChanged(const indents::OrderDoc& stored, const indents::OrderDoc& typed);

// A new order from the order form: the indented-items rule, then entered
// as any other order (numbered, sent for approval).
indents::SaveOutcome saveNewOrder(indents::OrderDoc& doc, int rateDecimals);

// Deletes the approved order (heads, its accounts entries, lines, header),
// after the right and the store group are checked. The pending twin is
// marked cancelled so it is not offered as approved again.
bool deleteApprovedOrder(const QString& billNo, db::Connection* conn = nullptr);

} // namespace orderedit
