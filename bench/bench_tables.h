#pragma once
// The store tables a stock benchmark fills (stock lines, their documents,
// items, groups and parties) with the indexes the program makes for them.
#include "common/tablebuilder.h"
#include "startup/schema_build.h"
#include "startup/schema_lists.h"

namespace vqbench {

inline void createStockTables()
{
    namespace s = first::schema;
    common::createOrAlterTable(s::columns_StoreBillTr_1(), "StoreBillTr");
    common::createOrAlterTable(s::columns_StoreBillTr_2(), "StoreBillTr");
    common::createOrAlterTable(s::columns_StoreBill_1(), "StoreBill");
    common::createOrAlterTable(s::columns_StoreBill_2(), "StoreBill");
    common::createOrAlterTable(s::columns_StoreBill_3(), "StoreBill");
    common::createOrAlterTable(s::columns_MediMast_1(), "MediMast");
    common::createOrAlterTable(s::columns_MediMast_2(), "MediMast");
    common::createOrAlterTable(s::columns_igroup_1(), "igroup");
    common::createOrAlterTable(s::columns_CLIENT_1(), "CLIENT");
    first::createStockIndexes();
}

} // namespace vqbench
