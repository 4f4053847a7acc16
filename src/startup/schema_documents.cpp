// Column lists of the posted store documents and the transaction-code tables.
#include "startup/schema_lists.h"

#include "startup/schema_coldefs.h"

#include "common/globals.h"
#include "common/tablebuilder.h"

namespace first::schema {

using namespace coldef;

// Gives the list of the first schema step. The order of the entries is the order of the columns.
// The two-character code is the primary key, so a second row for the same code is refused. The tc
// columns of the bill tables are char(2) as well but declare no reference to this one, so these
// lists alone do not stop a bill from carrying a code that has no row here.
QStringList columns_tcmas_1()
{
    // Both name and pos may be null, so whatever shows or sorts by them has to allow for a row
    // that holds the code alone.
    return {
        col("code", "char(2) not null primary key"),
        col("name", "varchar(50) null"),
        col("pos", "float null"),
    };
}

// StoreBill is spread over three lists: 91 columns here at step 2, 25 at step 9 and 8 at step 37,
// which makes 124. No name comes twice across the three, not even in another case, and a new
// column has to keep to that, because SQL compares unquoted column names without regard to case.
// The header states the count beside each declaration, so adding a column here means changing the
// number there.
QStringList columns_StoreBill_1()
{
    // The key is the one column written out as not null. Dates go through docDate() except
    // canceldate, whose type is spelled out, so a change to docDate() does not reach it. Similar
    // names do not promise the same type: exdutyut is char(10) and pdutyut is float.
    return {
        col("billno", "char(10) not null primary key"),
        col("name", "varchar(50) null"),
        col("Storedate", docDate()),
        col("acode", "char(10) null"),
        col("grp", "char(10) null"),
        col("storegrp", "char(10) null"),
        col("saleac", "char(10) null"),
        col("amt", "float null"),
        col("ramt", "float null"),
        col("TC", "char(2) null"),
        col("RI", "char(1) null"),
        col("pbillno", "char(20) null"),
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
        col("BillGrossAmt", "float null"),
        col("BillDiscount", "float null"),
        col("Roundup", "float null"),
        col("pcode", "char(8) null"),
        col("sessionid", "char(10) null"),
    };
}

// Part of this list's order depends on gDbType, so it has to be called after the engine is known;
// a list fetched earlier must not be kept for another engine.
QStringList columns_StoreBill_2()
{
    // Held in a variable so that two entries can change places before it is returned. Counting
    // from 0, orderdate stands at 10 and challandate at 11; on Oracle they end up at 11 and 10.
    // The swap finds them with indexOf, which compares the whole text, so a change of name or type
    // here must be repeated there. Otherwise indexOf gives -1, which swapItemsAt does not accept.
    QStringList c{
        col("btype", "char(1) null"),
        col("bfrmtype", "char(1) null"),
        col("gtot", "float null"),
        col("totqty", "float null"),
        col("qty2TOT", "float null"),
        col("prvbillno", billNoNull()),
        col("discp", "float null"),
        col("discamt", "float null"),
        col("subcode", "char(10) null"),
        col("challanno", "varchar(20) null"),
        col("orderdate", docDate()),
        col("challandate", docDate()),
        col("orderno", "varchar(20) null"),
        col("girno", "varchar(20) null"),
        col("girto", "varchar(20) null"),
        col("girdate", docDate()),
        col("transport", "varchar(20) null"),
        col("pvtmark", "varchar(20) null"),
        col("wt", "varchar(20) null"),
        col("BILLTYPE", "char(1) null"),
        col("vcodecash", "char(10) null"),
        col("supplier", "char(10) null"),
        col("modeofdisp", "varchar(50) null"),
        col("vehicleno", "varchar(20) null"),
        col("GNo", "varchar(20) null"),
    };
    // Oracle's list has always named the challan date before the order date.
    if (common::isOracle(gDbType))
        c.swapItemsAt(c.indexOf(col("orderdate", docDate())), c.indexOf(col("challandate", docDate())));
    // The columns are the same 25 on any engine and only two positions differ, so SQL that relies
    // on position instead of naming its columns would mix up the two dates between Oracle and the
    // others.
    return c;
}

// These come at step 37, long after the rest of the table, so on a new store a step before that
// cannot count on DEPT, patno or their neighbours being there.
QStringList columns_StoreBill_3()
{
    return {
        col("DEPT", "char(10) null"),
        col("bdate", docDate()),
        col("gentrydt", docDate()),
        col("gateno", "char(10) null"),
        col("patno", "char(10) null"),
        col("ccode", "char(10) null"),
        col("partyname", "varchar(50) null"),
        col("RefNo", "char(10) null"),
    };
}

// Holds rows beneath a bill, tied to it by billno alone. No key is declared in the list, so it
// does not refuse the same hcode twice for one bill.
QStringList columns_StoreBillHd_1()
{
    // The column value goes through colReserved instead of col, as descr does in StoreBillTr, but
    // with false as the last argument where descr passes true. Keep each flag with its column when
    // copying an entry.
    return {
        col("billno", billNoNull()),
        col("hcode", "varchar(10) not null"),
        colReserved("value", "varchar(255) null", false),
        col("amtp", "float null"),
        col("amtval", "float null"),
        col("Drcr", "varchar(1) null"),
        col("Type", "varchar(1) null"),
        col("Acode", "char(10) null"),
        col("RI", "char(1) null"),
        col("tc", "char(2) null"),
        col("orgamtval", "float null"),
    };
}

// Holds the item lines of a bill. The list declares no key, and sno may be null, so billno with
// sno is not guaranteed to pick out a single line.
QStringList columns_StoreBillTr_1()
{
    // The column active is not listed here: addLaterColumns puts it on StoreBillTr, so look there
    // too before adding a column of that name.
    return {
        col("billno", billNoNull()),
        col("icode", "char(10) null"),
        col("acode", "char(10) null"),
        col("storedate", docDate()),
        colReserved("descr", "memo null", true),
        col("igrp", "char(10) null"),
        col("rate", "float null"),
        col("qty", "float null"),
        col("Unit", "char(8) null"),
        col("GrossAmt", "float null"),
        col("amtaftertax", "float null"),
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
        col("Salebillno", "char(10) null"),
    };
}

// A list of its own because VQTRID comes at step 38, after the 39 columns of step 12.
QStringList columns_StoreBillTr_2()
{
    return {
        col("VQTRID", "char(10) null"),
    };
}

// Not the same table as tcmas: here code is not null but no key, so the list does not refuse
// duplicates, and there is no pos.
QStringList columns_tcmaster_1()
{
    // Name is a fixed-width char(100), so an engine that pads char hands it back with trailing
    // blanks, unlike the varchar name of tcmas.
    return {
        col("code", "char(2) not null"),
        col("Name", "char(100) null"),
    };
}
} // namespace first::schema
