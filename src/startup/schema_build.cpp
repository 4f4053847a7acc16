// The schema builder's build order. Every list goes to the table builder,
// which creates a missing table or adds the columns an existing one lacks;
// the order matters where a later step needs an earlier table (tcmas before
// its default rows, igroupType before its default rows).
#include "startup/schema_build.h"

#include "startup/counters_layouts.h"
#include "startup/first.h"
#include "startup/schema_client.h"
#include "startup/schema_lists.h"
#include "startup/schema_services.h"
#include "startup/schema_standalone.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/tcregister.h"

#include <optional>

namespace first {

namespace {

// Restores the bill-number width after a build that used another one.
class BillNoWidth {
public:
    explicit BillNoWidth(int width) : m_saved(gBillNoLength) { gBillNoLength = width; }
    ~BillNoWidth() { gBillNoLength = m_saved; }
    BillNoWidth(const BillNoWidth&) = delete;
    BillNoWidth& operator=(const BillNoWidth&) = delete;

private:
    int m_saved;
};

void build(const QStringList& columns, const QString& table)
{
    common::createOrAlterTable(columns, table, gDbConnection.get(), false, false);
}

// The default transaction types; an existing code keeps its name and position.
void registerDefaultTransactionTypes()
{
    common::registerTc(QStringLiteral("PU"), QStringLiteral("Purchase"), 1);
    common::registerTc(QStringLiteral("CG"), QStringLiteral("Purchase"), 5);
    common::registerTc(QStringLiteral("SR"), QStringLiteral("Sale Return"), 10);
    common::registerTc(QStringLiteral("JR"), QStringLiteral("Receive from Job Work"), 20);
    common::registerTc(QStringLiteral("DR"), QStringLiteral("Receive from Department"), 30);
    common::registerTc(QStringLiteral("SA"), QStringLiteral("Sale"), 100);
    common::registerTc(QStringLiteral("FI"), QStringLiteral("Issue to Job Work"), 110);
    common::registerTc(QStringLiteral("DI"), QStringLiteral("Issue to Department"), 120);
    common::registerTc(QStringLiteral("PR"), QStringLiteral("Purchase Return"), 130);
}

} // namespace

void buildSchemaPart1(int billNoLength)
{
    using namespace schema;
    const BillNoWidth width(billNoLength);
    std::optional<common::CatalogScope> catalog;   // inactive inside buildSchema's own
    if (gDbConnection)
        catalog.emplace(*gDbConnection);
    build(columns_tcmas_1(), QStringLiteral("tcmas"));
    registerDefaultTransactionTypes();
    build(columns_StoreBill_1(), QStringLiteral("Storebill"));
    build(columns_VqStore_1(), QStringLiteral("VqStore"));
    build(columns_StoreMenuItem_1(), QStringLiteral("StoreMenuItem"));
    build(columns_UnitMast_1(), QStringLiteral("UnitMast"));
    build(columns_StoreUserPer_1(), QStringLiteral("StoreUserPer"));
    build(columns_StoreReorder_1(), QStringLiteral("StoreReorder"));
    build(columns_SaltMast_1(), QStringLiteral("SaltMast"));
    build(columns_StoreBill_2(), QStringLiteral("Storebill"));
    build(columns_VQStore_SBillDoc_1(), QStringLiteral("VQStore_SBillDoc"));
    build(columns_StoreBillHd_1(), QStringLiteral("storebillhd"));
    build(columns_StoreBillTr_1(), QStringLiteral("storebilltr"));
    build(columns_VQStore_SbillDoctr_1(), QStringLiteral("VQStore_SbillDoctr"));
    build(columns_tcmaster_1(), QStringLiteral("tcmaster"));
    build(columns_storepageset_1(), QStringLiteral("storepageset"));
    build(columns_billpos_1(), QStringLiteral("billpos"));
    build(columns_copynote_1(), QStringLiteral("copynote"));
    build(columns_billhdma_1(), QStringLiteral("billhdma"));
    build(columns_cstheadfoot_1(), QStringLiteral("cstheadfoot"));
    build(columns_STAX_1(), QStringLiteral("STAX"));
    build(columns_SALEMASTER_1(), QStringLiteral("SALEMASTER"));
    build(columns_INDENTM_1(), QStringLiteral("INDENTM"));
    build(columns_INDENTM_DOCUMENT_1(), QStringLiteral("INDENTM_DOCUMENT"));
    build(columns_INDENTTR_1(), QStringLiteral("INDENTTR"));
    build(columns_INDENTTR_DOCUMENT_1(), QStringLiteral("INDENTTR_DOCUMENT"));
    build(columns_RoleMaster_1(), QStringLiteral("RoleMaster"));
    build(columns_UserInRole_1(), QStringLiteral("UserInRole"));
    build(columns_Store_CashSetting_1(), QStringLiteral("Store_CashSetting"));
    build(columns_Store_Apptype_1(), QStringLiteral("Store_Apptype"));
    build(columns_Store_Appdefinition_1(), QStringLiteral("Store_Appdefinition"));
    build(columns_Store_Appdeptr_1(), QStringLiteral("Store_Appdeptr"));
    build(columns_Store_Approval_1(), QStringLiteral("Store_Approval"));
    build(columns_CompanyMast_1(), QStringLiteral("CompanyMast"));
    build(columns_VQSTORE_CHANGEDATEGRN_1(), QStringLiteral("VQSTORE_CHANGEDATEGRN"));
}

void buildSchema()
{
    using namespace schema;
    // One catalog read for the whole run instead of a probe per table.
    std::optional<common::CatalogScope> catalog;
    if (gDbConnection)
        catalog.emplace(*gDbConnection);
    buildSchemaPart1(gBillNoLength);
    cmnform::createClientTable();
    build(columns_StoreBill_3(), QStringLiteral("storeBILL"));
    build(columns_StoreBillTr_2(), QStringLiteral("storeBILLTR"));
    build(columns_premas_1(), QStringLiteral("premas"));
    build(columns_pgroup_1(), QStringLiteral("pgroup"));
    build(columns_storerformat_1(), QStringLiteral("storerformat"));
    build(columns_letformat_1(), QStringLiteral("letformat"));
    build(columns_igroup_1(), QStringLiteral("igroup"));
    build(columns_igroupType_1(), QStringLiteral("igroupType"));
    seedItemGroupTypes();
    build(columns_billhdma_2(), QStringLiteral("billhdma"));
    build(columns_MediMast_1(), QStringLiteral("MediMast"));
    vqCOMMON::createServiceTable();
    build(columns_StoreItemLink_1(), QStringLiteral("StoreItemLink"));
    build(columns_billhduse_1(), QStringLiteral("billhduse"));
    build(columns_storesystun_1(), QStringLiteral("storesystun"));
    build(columns_STAX_2(), QStringLiteral("STAX"));
    build(columns_partystax_1(), QStringLiteral("partystax"));
    build(columns_tempreg_1(), QStringLiteral("tempreg"));
    build(columns_billseries_1(), QStringLiteral("billseries"));
    build(columns_letters_1(), QStringLiteral("letters"));
    build(columns_macrotable_1(), QStringLiteral("macrotable"));
    build(columns_company_1(), QStringLiteral("company"));
    build(columns_tagmemo_1(), QStringLiteral("tagmemo"));
    build(columns_PARTYITEM_1(), QStringLiteral("PARTYITEM"));
    build(columns_accounts_1(), QStringLiteral("accounts"));
    build(columns_OrderM_1(), QStringLiteral("OrderM"));
    build(columns_DocOrder_1(), QStringLiteral("DocOrder"));
    build(columns_OrderM_2(), QStringLiteral("orderm"));
    build(columns_orderhd_1(), QStringLiteral("orderhd"));
    build(columns_DocOrdertr_1(), QStringLiteral("DocOrdertr"));
    build(columns_Ordertr_1(), QStringLiteral("Ordertr"));
    build(columns_tmpstock_1(), QStringLiteral("tmpstock"));
    build(columns_storepageset_2(), QStringLiteral("storepageset"));
    build(columns_storeUSERrole_1(), QStringLiteral("storeUSERrole"));
    build(columns_StoreMenuItem_2(), QStringLiteral("storeMenuitem"));
    build(columns_billpos_2(), QStringLiteral("billpos"));
    build(columns_TTYPE_1(), QStringLiteral("TTYPE"));
    build(columns_department_1(), QStringLiteral("department"));
    build(columns_VendorItemRate_1(), QStringLiteral("VendorItemRate"));
    build(columns_Store_ItemTag_1(), QStringLiteral("Store_ItemTag"));
    build(columns_Store_ItemTagTr_1(), QStringLiteral("Store_ItemTagTr"));
    build(columns_Store_Returnmast_1(), QStringLiteral("Store_Returnmast"));
    build(columns_MediMast_2(), QStringLiteral("Medimast"));
    build(columns_RoleMaster_departments(), QStringLiteral("RoleMaster"));
    buildStandaloneTables();
}

} // namespace first
