#pragma once
// The walks that give the registers' item-led first parts their keys, in
// the statement's order, a seek at a time.
#include "reports/registers/RegisterParts.h"

namespace registers::partread {

// The item codes the lines have, in order.
StatementParts::Keys lineItems();
// The item master's group and the item code of the lines' item codes, in
// the store register's order.
StatementParts::Keys lineItemsByMasterGroup();
// The lines' own groups and item codes, in order.
StatementParts::Keys lineGroupItems();

}  // namespace registers::partread
