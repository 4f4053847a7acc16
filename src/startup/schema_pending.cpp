// Column lists of the pending store documents and the approval workflow.
#include "startup/schema_lists.h"

#include "startup/schema_build.h"
#include "startup/schema_coldefs.h"

namespace first::schema {

using namespace coldef;

// The header list of pending bills. Most date columns go through docDate, so their type is settled
// in one place, while canceldate is written out as a plain date. billno takes its form from
// billNoNull, but OrgBillNo, CancelIssueNo and IssueNo are fixed at char(10) and do not follow a
// change made in that helper.
QStringList columns_VQStore_SBillDoc_1()
{
    // The cancellation columns keep the reason, user and date beside orgamt and orgramt. status
    // and billcancel allow null, so a filter such as billcancel = 0 does not match rows where the
    // flag was never set; those need a separate null test.
    return {
        col("billno", billNoNull()),
        col("name", "varchar(50) null"),
        col("Storedate", docDate()),
        col("bdate", docDate()),
        col("gentrydt", docDate()),
        col("status", "integer null"),
        col("bfrmtype", "char(1) null"),
        col("acode", "char(10) null"),
        col("grp", "char(10) null"),
        col("storegrp", "char(10) null"),
        col("saleac", "char(10) null"),
        col("amt", "float null"),
        col("ramt", "float null"),
        col("TC", "char(2) null"),
        col("RI", "char(1) null"),
        col("pbillno", "char(20) null"),
        col("gateno", "char(10) null"),
        col("purcdate", docDate()),
        col("taxhead", "char(10) null"),
        col("form", "char(10) null"),
        col("staxp", "float null"),
        col("staxamt", "float null"),
        col("exdutyrt", "float null"),
        col("exdutyut", "char(10) null"),
        col("exduty", "float null"),
        col("educessrt", "float null"),
        col("educessut", "char(10) null"),
        col("educess", "float null"),
        col("frecdate", docDate()),
        col("formno", "char(20) null"),
        col("formsno", "char(10) null"),
        col("ptype", "char(1) null"),
        col("pmcode", "char(10) null"),
        col("Pinvno", "char(20) null"),
        col("tmdate", docDate()),
        col("RefBy", docDate()),
        col("packgood", "float null"),
        col("cartage", "float null"),
        col("mischarge", "float null"),
        col("pqty", "float null"),
        col("pdutyrt", "float null"),
        col("pdutyut", "float null"),
        col("pexduty", "float null"),
        col("paccesse", "float null"),
        col("prg23d", "char(20) null"),
        col("prg23dent", "varchar(20) null"),
        col("pdesc", "char(20) null"),
        col("pident", "char(20) null"),
        col("ptarriff", "char(20) null"),
        col("pcessrate", "float null"),
        col("pcessamt", "float null"),
        col("gtot", "float null"),
        col("totqty", "float null"),
        col("qty2TOT", "float null"),
        col("orderno", "varchar(20) null"),
        col("purcbill", "char(10) null"),
        col("billcomm", "memo null"),
        col("billdesc", "memo null"),
        col("CREDITNOTENO", "char(20) null"),
        col("place", "varchar(20) null"),
        col("policy", "char(10) null"),
        col("behalf", "char(10) null"),
        col("VQRATEFOR", "char(10) null"),
        col("OURBILLNO", "char(10) null"),
        col("SUPPLNAME", "varchar(50) null"),
        col("ADD1", "varchar(50) null"),
        col("ADD2", "varchar(50) null"),
        col("ADD3", "varchar(50) null"),
        col("DESPTHRU", "varchar(50) null"),
        col("DESTINATION", "varchar(50) null"),
        col("VCHRTYPE", "char(10) null"),
        col("pickdate", docDate()),
        col("actv", "char(1) null"),
        col("vfit", "char(1) null"),
        col("DISCPER", "float null"),
        col("DISCPERIOD", "float null"),
        col("gpno", "varchar(20) null"),
        col("roadpno", "varchar(50) null"),
        col("padd1", "varchar(50) null"),
        col("padd2", "varchar(50) null"),
        col("padd3", "varchar(50) null"),
        col("gcode", "char(10) null"),
        col("OrgBillNo", "char(10) null"),
        col("arrivaldate", docDate()),
        col("billcancel", "integer null"),
        col("username", "char(8) null"),
        col("CreationUser", "char(8) null"),
        col("orgamt", "float null"),
        col("orgramt", "float null"),
        col("canceldate", "date null"),
        col("canceluser", "char(8) null"),
        col("cancelreason", "varchar(255) null"),
        col("CancelIssueNo", "char(10) null"),
        col("Purchasesno", "char(10) null"),
        col("IssueNo", "char(10) null"),
        col("sessionid", "char(10) null"),
    };
}

// The line list of pending bills. descr is the one column passed through colReserved, so its name
// must not be moved to a plain col call without checking what that helper does to it. No key is
// declared, and both billno and sno allow null, so the list does not force a line number to be
// unique within its bill.
QStringList columns_VQStore_SbillDoctr_1()
{
    return {
        col("billno", billNoNull()),
        col("icode", "char(10) null"),
        col("acode", "char(10) null"),
        col("storedate", docDate()),
        colReserved("descr", "memo null", true),
        col("VQTRID", "char(10) null"),
        col("igrp", "char(10) null"),
        col("rate", "float null"),
        col("qty", "float null"),
        col("Unit", "char(8) null"),
        col("amt", "float null"),
        col("mrp", "float null"),
        col("disc", "float null"),
        col("RI", "char(1) null"),
        col("discp", "float null"),
        col("tc", "char(2) null"),
        col("narr", longText()),
        col("username", "char(8) null"),
        col("sno", "integer null"),
        col("cancel", "char(1) null"),
        col("codefld1", "char(10) null"),
        col("qty2", "float null"),
        col("qty3", "float null"),
        col("ADDP", "float null"),
        col("saleac", "char(10) null"),
        col("Expdt", docDate()),
        col("MANUFACTDT", docDate()),
        col("qtyperpack", "float null"),
        col("typepack", "char(10) null"),
        col("purcbillno", "char(10) null"),
        col("gcode", "char(10) null"),
        col("orderno", "char(10) null"),
        col("VCHRTYPE", "char(10) null"),
        col("taxp", "float null"),
        col("IndentCode", "char(10) null"),
        col("orgqty", "float null"),
        col("orgamt", "float null"),
    };
}

// The department columns of this table come from columns_RoleMaster_departments, so a change to
// the role table may concern either list.
QStringList columns_RoleMaster_1()
{
    return {
        col("code", "char(10) not null primary key"),
        col("name", "varchar(50) null"),
    };
}

// A plain link between users and roles: one user can have several rows, and one role can have
// several users. Rolecode has the char(10) form of code in columns_RoleMaster_1. Without a key,
// the list itself does not refuse the same pair twice.
QStringList columns_UserInRole_1()
{
    return {
        col("Rolecode", "char(10) null"),
        col("Usercode", "char(10) null"),
    };
}

// code is char(10), the same as Apptype in columns_Store_Appdeptr_1 and columns_Store_Approval_1;
// the three have to be widened together.
QStringList columns_Store_Apptype_1()
{
    return {
        col("code", "char(10) not null primary key"),
        col("name", "varchar(50) null"),
    };
}

QStringList columns_Store_Appdefinition_1()
{
    return {
        col("code", "char(2) not null primary key"),
        col("description", "varchar(250) null"),
    };
}

// A row brings together a two-character Appcode, a Role and an Apptype, each as wide as the code
// of its own master list. No reference is declared, so these texts do not make the database check
// that the codes exist.
QStringList columns_Store_Appdeptr_1()
{
    return {
        col("Appcode", "char(2) null"),
        col("Role", "char(10) null"),
        col("Apptype", "char(10) null"),
    };
}

// Only Refno is mandatory. Appstate may be null, which is distinct from a state of 0, so code that
// counts or compares states has to handle both. Nothing here limits a document to one row, which
// leaves room for one per Apptype.
QStringList columns_Store_Approval_1()
{
    return {
        col("Refno", "char(10) not null"),
        col("tc", "char(2) null"),
        col("Apptype", "char(10) null"),
        col("Appstate", "integer null"),
        col("Appuser", "char(10) null"),
        col("Appdate", "date null"),
        col("Appdesc", "varchar(250) null"),
    };
}
// isseldept 1: the role covers only the departments of Rdptbill, each code
// in braces one after the other.
QStringList columns_RoleMaster_departments()
{
    // The braces make a search exact. For departments D1 and D10 the text is {D1}{D10}; looking
    // for {D1} finds only the first, while looking for a bare D1 would also hit D10. Write and
    // search codes with both braces. isseldept may be null, so test for 1 rather than for anything
    // other than 0.
    return {
        col("isseldept", "integer null"),
        col("Rdptbill", longText()),
    };
}

// What a cancellation zeroes is kept first, so a cancelled document never
// loses its totals.
QStringList columns_StoreBill_cancelKeep()
{
    // Each amount must be copied before it is set to zero. With a gtot of 1180, orggtot has to
    // receive 1180 first; in the other order it would keep 0 and the total would be gone. Null
    // means nothing was kept, which differs from a kept amount of 0.
    return {
        col("orggtot", "float null"),
        col("orgstaxamt", "float null"),
        col("orgbillgrossamt", "float null"),
        col("orgbilldiscount", "float null"),
        col("orgroundup", "float null"),
    };
}

// The line counterpart of the list above, with the same order of copy first and zero after.
QStringList columns_StoreBillTr_cancelKeep()
{
    return {
        col("orgamtaftertax", "float null"),
    };
}

// Each name is org plus a float column of orderHeaderFields, for example orgcartage for cartage.
// ORGAMT and ORGRAMT are absent because that table already contains them.
QStringList columns_Order_cancelKeep()
{
    return {
        col("orgstaxamt", "float null"),
        col("orgpackgood", "float null"),
        col("orgcartage", "float null"),
        col("orgmischarge", "float null"),
        col("orgeducess", "float null"),
        col("orgexduty", "float null"),
    };
}

// Only the rate is added, since orderLineFields already has ORGQTY and ORGAMT.
QStringList columns_Ordertr_cancelKeep()
{
    return {
        col("orgrate", "float null"),
    };
}

} // namespace first::schema
