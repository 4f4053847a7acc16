/*
 * Ties each numbered step of the schema build to the function that yields its column list and to
 * the number of columns that list should have. A caller asks steps() for the numbers it covers,
 * calls fn on each returned case to get the list, and can then look up single entries with
 * colTextOf(). The table is constant and holds only function pointers, so no list is built until a
 * caller calls one.
 */
#pragma once
// The schema build order: every step with the table it passes and the
// column count of its list. The list tests pick the steps they cover.
#include "startup/schema_lists.h"

#include <QStringList>
#include <initializer_list>
#include <vector>

namespace buildorder {

using namespace first::schema;
using ListFn = QStringList (*)();

// An aggregate, so the table below can fill it with plain braces. Copies made by steps() are cheap
// and stay valid, since table points at a string literal and fn at a function.
struct StepCase {
    int step;
    // The spelling varies for one and the same table: steps 2 and 9 say "Storebill" and step 37
    // says "storeBILL", while their functions are all columns_StoreBill_1 to _3. Compare names
    // without regard to case.
    const char* table;   // the table as the builder passes it
    ListFn fn;
    // Written out by hand instead of taken from fn().size(), so it can disagree with the list. A
    // column added to or dropped from a list needs the number in its row changed too.
    int count;           // columns of the list
};

// step, table as passed, list, columns.
inline const StepCase kBuildOrder[] = {
    {1, "tcmas", columns_tcmas_1, 3},
    {2, "Storebill", columns_StoreBill_1, 91},
    {3, "VqStore", columns_VqStore_1, 21},
    {4, "StoreMenuItem", columns_StoreMenuItem_1, 2},
    {5, "UnitMast", columns_UnitMast_1, 2},
    {6, "StoreUserPer", columns_StoreUserPer_1, 2},
    {7, "StoreReorder", columns_StoreReorder_1, 5},
    {8, "SaltMast", columns_SaltMast_1, 2},
    {9, "Storebill", columns_StoreBill_2, 25},
    {10, "VQStore_SBillDoc", columns_VQStore_SBillDoc_1, 96},
    {11, "storebillhd", columns_StoreBillHd_1, 11},
    {12, "storebilltr", columns_StoreBillTr_1, 39},
    {13, "VQStore_SbillDoctr", columns_VQStore_SbillDoctr_1, 37},
    {14, "tcmaster", columns_tcmaster_1, 2},
    {15, "storepageset", columns_storepageset_1, 143},
    {16, "billpos", columns_billpos_1, 5},
    {17, "copynote", columns_copynote_1, 1},
    {18, "billhdma", columns_billhdma_1, 13},
    {19, "cstheadfoot", columns_cstheadfoot_1, 25},
    {20, "STAX", columns_STAX_1, 12},
    {21, "SALEMASTER", columns_SALEMASTER_1, 2},
    {22, "INDENTM", columns_INDENTM_1, 16},
    {23, "INDENTM_DOCUMENT", columns_INDENTM_DOCUMENT_1, 16},
    {24, "INDENTTR", columns_INDENTTR_1, 12},
    {25, "INDENTTR_DOCUMENT", columns_INDENTTR_DOCUMENT_1, 12},
    {26, "RoleMaster", columns_RoleMaster_1, 2},
    {27, "UserInRole", columns_UserInRole_1, 2},
    {28, "Store_CashSetting", columns_Store_CashSetting_1, 3},
    {29, "Store_Apptype", columns_Store_Apptype_1, 2},
    {30, "Store_Appdefinition", columns_Store_Appdefinition_1, 2},
    {31, "Store_Appdeptr", columns_Store_Appdeptr_1, 3},
    {32, "Store_Approval", columns_Store_Approval_1, 7},
    {33, "CompanyMast", columns_CompanyMast_1, 2},
    {34, "VQSTORE_CHANGEDATEGRN", columns_VQSTORE_CHANGEDATEGRN_1, 6},
    {35, "CLIENT", columns_CLIENT_1, 52},
    {36, "CLIENTLOCK", columns_CLIENTLOCK_1, 3},
    {37, "storeBILL", columns_StoreBill_3, 8},
    {38, "storeBILLTR", columns_StoreBillTr_2, 1},
    {39, "premas", columns_premas_1, 1},
    {40, "pgroup", columns_pgroup_1, 4},
    {41, "storerformat", columns_storerformat_1, 2},
    {42, "letformat", columns_letformat_1, 3},
    {43, "igroup", columns_igroup_1, 6},
    {44, "igroupType", columns_igroupType_1, 1},
    {45, "billhdma", columns_billhdma_2, 12},
    {46, "MediMast", columns_MediMast_1, 52},
    {47, "SERVICE", columns_SERVICE_1, 38},
    {48, "SERVICE_History", columns_SERVICE_History_1, 42},
    {49, "Service_Trig_History", columns_Service_Trig_History_1, 41},
    {50, "TempForTest", columns_TempForTest_1, 4},
    {51, "Vq_NonPayAllowSer", columns_Vq_NonPayAllowSer_1, 1},
    {52, "StoreItemLink", columns_StoreItemLink_1, 2},
    {53, "billhduse", columns_billhduse_1, 3},
    {54, "storesystun", columns_storesystun_1, 7},
    {55, "STAX", columns_STAX_2, 12},
    {56, "partystax", columns_partystax_1, 5},
    {57, "tempreg", columns_tempreg_1, 1},
    {58, "billseries", columns_billseries_1, 4},
    {59, "letters", columns_letters_1, 10},
    {60, "macrotable", columns_macrotable_1, 3},
    {61, "company", columns_company_1, 2},
    {62, "tagmemo", columns_tagmemo_1, 3},
    {63, "PARTYITEM", columns_PARTYITEM_1, 4},
    {64, "accounts", columns_accounts_1, 26},
    {65, "OrderM", columns_OrderM_1, 72},
    {66, "DocOrder", columns_DocOrder_1, 73},
    {67, "orderm", columns_OrderM_2, 21},
    {68, "orderhd", columns_orderhd_1, 10},
    {69, "DocOrdertr", columns_DocOrdertr_1, 53},
    {70, "Ordertr", columns_Ordertr_1, 53},
    {71, "tmpstock", columns_tmpstock_1, 6},
    {72, "storepageset", columns_storepageset_2, 82},
    {73, "storeUSERrole", columns_storeUSERrole_1, 4},
    {74, "storeMenuitem", columns_StoreMenuItem_2, 2},
    {75, "billpos", columns_billpos_2, 4},
    {76, "TTYPE", columns_TTYPE_1, 3},
    {77, "department", columns_department_1, 2},
    {78, "VendorItemRate", columns_VendorItemRate_1, 3},
    {79, "Store_ItemTag", columns_Store_ItemTag_1, 7},
    {80, "Store_ItemTagTr", columns_Store_ItemTagTr_1, 11},
    {81, "Store_Returnmast", columns_Store_Returnmast_1, 7},
    {82, "Medimast", columns_MediMast_2, 1},
};

// The steps numbered, in build order.
inline std::vector<StepCase> steps(std::initializer_list<int> numbers)
{
    // The result follows the table, not the request: steps({9, 2}) gives step 2 and then step 9. A
    // number outside 1 to 82 adds nothing, and a number given twice adds its row twice.
    std::vector<StepCase> out;
    // The table has to be the outer loop; with the loops swapped the cases would come out in the
    // order of the request.
    for (const StepCase& c : kBuildOrder)
        for (int n : numbers)
            if (c.step == n)
                out.push_back(c);
    return out;
}

// The colText of a column of a list, found by name without regard to case;
// empty when absent.
inline QString colTextOf(const QStringList& list, const QString& column)
{
    // The name is the text before the first comma, or the whole entry when it has no comma. Blanks
    // are not trimmed, so "Name ,x" does not match "Name". The first match wins.
    for (const QString& s : list)
        if (s.section(QLatin1Char(','), 0, 0).compare(column, Qt::CaseInsensitive) == 0)
            return s;
    // A null string, for which isEmpty() is true.
    return {};
}

} // namespace buildorder
