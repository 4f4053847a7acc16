#pragma once
// Column lists of the schema, one function per list as the schema builder
// passes it: "name,definition" texts in column order, for the current gDbType
// (and gBillNoLength where a list declares char(n) document numbers).
// A table built from several lists has one function per list, numbered in
// build order.
#include <QStringList>

namespace first::schema {

// store documents
QStringList columns_tcmas_1();   // step 1, 3 columns
QStringList columns_StoreBill_1();   // step 2, 91 columns
QStringList columns_StoreBill_2();   // step 9, 25 columns
QStringList columns_StoreBillHd_1();   // step 11, 11 columns
QStringList columns_StoreBillTr_1();   // step 12, 39 columns
QStringList columns_tcmaster_1();   // step 14, 2 columns
QStringList columns_StoreBill_3();   // step 37, 8 columns
QStringList columns_StoreBillTr_2();   // step 38, 1 columns

// pending documents, approvals and roles
QStringList columns_VQStore_SBillDoc_1();   // step 10, 96 columns
QStringList columns_VQStore_SbillDoctr_1();   // step 13, 37 columns
QStringList columns_RoleMaster_1();   // step 26, 2 columns
QStringList columns_UserInRole_1();   // step 27, 2 columns
QStringList columns_Store_Apptype_1();   // step 29, 2 columns
QStringList columns_Store_Appdefinition_1();   // step 30, 2 columns
QStringList columns_Store_Appdeptr_1();   // step 31, 3 columns
QStringList columns_Store_Approval_1();   // step 32, 7 columns
// Keep-columns of cancelled documents for the totals cancellation zeroes.
QStringList columns_StoreBill_cancelKeep();
QStringList columns_StoreBillTr_cancelKeep();
QStringList columns_Order_cancelKeep();     // OrderM and DocOrder
QStringList columns_Ordertr_cancelKeep();   // Ordertr and DocOrdertr

// store masters
QStringList columns_VqStore_1();   // step 3, 21 columns
QStringList columns_UnitMast_1();   // step 5, 2 columns
QStringList columns_StoreReorder_1();   // step 7, 5 columns
QStringList columns_SaltMast_1();   // step 8, 2 columns
QStringList columns_Store_CashSetting_1();   // step 28, 3 columns
QStringList columns_CompanyMast_1();   // step 33, 2 columns
QStringList columns_igroup_1();   // step 43, 6 columns
QStringList columns_igroupType_1();   // step 44, 1 columns
QStringList columns_MediMast_1();   // step 46, 52 columns
QStringList columns_StoreItemLink_1();   // step 52, 2 columns
QStringList columns_department_1();   // step 77, 2 columns
QStringList columns_VendorItemRate_1();   // step 78, 3 columns
QStringList columns_MediMast_2();   // step 82, 1 columns

// accounts base
QStringList columns_billhdma_1();   // step 18, 13 columns
QStringList columns_STAX_1();   // step 20, 12 columns
QStringList columns_SALEMASTER_1();   // step 21, 2 columns
QStringList columns_CLIENT_1();   // step 35, 52 columns
QStringList columns_CLIENTLOCK_1();   // step 36, 3 columns
QStringList columns_premas_1();   // step 39, 1 columns
QStringList columns_pgroup_1();   // step 40, 4 columns
QStringList columns_billhdma_2();   // step 45, 12 columns
QStringList columns_billhduse_1();   // step 53, 3 columns
QStringList columns_STAX_2();   // step 55, 12 columns
QStringList columns_partystax_1();   // step 56, 5 columns
QStringList columns_billseries_1();   // step 58, 4 columns
QStringList columns_macrotable_1();   // step 60, 3 columns
QStringList columns_company_1();   // step 61, 2 columns
QStringList columns_PARTYITEM_1();   // step 63, 4 columns
QStringList columns_accounts_1();   // step 64, 26 columns
QStringList columns_TTYPE_1();   // step 76, 3 columns

// orders and indents
QStringList columns_INDENTM_1();   // step 22, 16 columns
QStringList columns_INDENTM_DOCUMENT_1();   // step 23, 16 columns
QStringList columns_INDENTTR_1();   // step 24, 12 columns
QStringList columns_INDENTTR_DOCUMENT_1();   // step 25, 12 columns
QStringList columns_OrderM_1();   // step 65, 72 columns
QStringList columns_DocOrder_1();   // step 66, 73 columns
QStringList columns_OrderM_2();   // step 67, 21 columns
QStringList columns_orderhd_1();   // step 68, 10 columns
QStringList columns_DocOrdertr_1();   // step 69, 53 columns
QStringList columns_Ordertr_1();   // step 70, 53 columns
QStringList columns_DefOrderTerm_1();

// settings and print layouts
QStringList columns_storepageset_1();   // step 15, 143 columns
QStringList columns_billpos_1();   // step 16, 5 columns
QStringList columns_copynote_1();   // step 17, 1 columns
QStringList columns_cstheadfoot_1();   // step 19, 25 columns
QStringList columns_storerformat_1();   // step 41, 2 columns
QStringList columns_letformat_1();   // step 42, 3 columns
QStringList columns_storesystun_1();   // step 54, 7 columns
QStringList columns_letters_1();   // step 59, 10 columns
QStringList columns_tagmemo_1();   // step 62, 3 columns
QStringList columns_storepageset_2();   // step 72, 82 columns
QStringList columns_billpos_2();   // step 75, 4 columns

// tags, returns, users, menus, logs and work tables
QStringList columns_StoreMenuItem_1();   // step 4, 2 columns
QStringList columns_StoreUserPer_1();   // step 6, 2 columns
QStringList columns_VQSTORE_CHANGEDATEGRN_1();   // step 34, 6 columns
QStringList columns_tempreg_1();   // step 57, 1 columns
QStringList columns_tmpstock_1();   // step 71, 6 columns
QStringList columns_storeUSERrole_1();   // step 73, 4 columns
QStringList columns_StoreMenuItem_2();   // step 74, 2 columns
QStringList columns_Store_ItemTag_1();   // step 79, 7 columns
QStringList columns_Store_ItemTagTr_1();   // step 80, 11 columns
QStringList columns_Store_Returnmast_1();   // step 81, 7 columns

// hospital services
QStringList columns_SERVICE_1();   // step 47, 38 columns
QStringList columns_SERVICE_History_1();   // step 48, 42 columns
QStringList columns_Service_Trig_History_1();   // step 49, 41 columns
QStringList columns_TempForTest_1();   // step 50, 4 columns
QStringList columns_Vq_NonPayAllowSer_1();   // step 51, 1 columns

// made for the report, layout and settings windows
QStringList columns_SalergGrid_1();
QStringList columns_SregGrid_1();
QStringList columns_testfrm_1();
QStringList columns_spellcheck_1();
QStringList columns_MailSend_1();
QStringList columns_COMM_LONG_Query_1();
QStringList columns_qynQueryAnalyse_1();

} // namespace first::schema
