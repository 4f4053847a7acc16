#pragma once
// The price of an item for a party on the billing base's item master: the
// party's own rate, else the area's and the price category's rates and group
// discounts (each under its setting), then an optional discount policy.
#include <QString>

namespace db { class Connection; }

namespace common {

// applyDiscount false: a group discount found is not taken off the rate but
// handed back in discount. A free item costs 0 (discount 0). The policy walk
// up the item's group tree stops at a main group, a missing group, or a
// group met twice (a cycle of parent groups).
double getItemRate(const QString& itemCode, const QString& partyCode, bool applyDiscount, double& discount,
                   const QString& categoryCode = QString(), bool isFreeItem = false,
                   const QString& areaCode = QString(), const QString& policyCode = QString(),
                   db::Connection* conn = nullptr);

} // namespace common

namespace first {

// The same rules over the store's item master (MediMast): the rate of an item
// for a party as the order entry prices it.
double getPartyItemRate(const QString& itemCode, const QString& partyCode, bool foldDiscount, double& groupDiscount,
                        const QString& partyCategory = QString(), bool isFree = false,
                        const QString& partyArea = QString(), const QString& policyCode = QString(),
                        db::Connection* conn = nullptr);

} // namespace first
