// Column lists of the store masters.
#include "startup/schema_lists.h"

#include "startup/schema_coldefs.h"

namespace first::schema {

using namespace coldef;

// No key is declared in this list and code may be null, so the list itself does not rule out two
// rows with one code. The seventeen columns from PO to REV share one form, char(3) with null
// allowed, so readers must allow for a value that was never set. IsMain is a float while
// ShowCashSale is an integer.
QStringList columns_VqStore_1()
{
    return {
        col("code", "char(10) null"),
        col("name", "varchar(20) null"),
        col("IsMain", "float null"),
        col("PO", "char(3) null"),
        col("PR", "char(3) null"),
        col("GRN", "char(3) null"),
        col("DGRN", "char(3) null"),
        col("DI", "char(3) null"),
        col("DR", "char(3) null"),
        col("IIP", "char(3) null"),
        col("IIR", "char(3) null"),
        col("JI", "char(3) null"),
        col("JR", "char(3) null"),
        col("II", "char(3) null"),
        col("SI", "char(3) null"),
        col("RD", "char(3) null"),
        col("RS", "char(3) null"),
        col("CS", "char(3) null"),
        col("CR", "char(3) null"),
        col("REV", "char(3) null"),
        col("ShowCashSale", "integer null"),
    };
}

QStringList columns_UnitMast_1()
{
    return {
        col("code", "char(10) null"),
        col("name", "varchar(20) null"),
    };
}

// Both codes must be present, while the three quantities may be null. A null minQty is not a
// minQty of 0: in SQL a test such as Qty < minQty is then unknown, and the row drops out of the
// result.
QStringList columns_StoreReorder_1()
{
    return {
        col("icode", "char(10) not null"),
        col("gcode", "char(10) not null"),
        col("Qty", "float null"),
        col("mQty", "float null"),
        col("minQty", "float null"),
    };
}

QStringList columns_SaltMast_1()
{
    return {
        col("code", "char(10) null"),
        col("name", "varchar(50) null"),
    };
}

// Only Stax is mandatory, so a lookup can find its row and still get null for Ledger or saleac.
QStringList columns_Store_CashSetting_1()
{
    return {
        col("Stax", "char(10) not null"),
        col("Ledger", "char(10) null"),
        col("saleac", "char(10) null"),
    };
}

QStringList columns_CompanyMast_1()
{
    return {
        col("code", "varchar(10) null"),
        col("name", "char(50) null"),
    };
}

QStringList columns_igroup_1()
{
    return {
        col("code", "char(10) null"),
        col("name", "varchar(50) null"),
        col("ismain", "char(1) null"),
        col("sgrp", "char(10) null"),
        col("Taxp", "float null"),
        col("typegrp", "varchar(20) null"),
    };
}

// The single column has the same type as typegrp in columns_igroup_1, varchar(20). Widen both
// together, or a longer type would fit here and not in the group.
QStringList columns_igroupType_1()
{
    return {
        col("code", "varchar(20) null"),
    };
}

// code is the primary key, so it must be unique and filled before a row can be stored. NotInUse
// hands two definitions to serverOnly, one with a default of 0 and one that allows null; keep both
// in step, and let readers treat null as a possible value.
QStringList columns_MediMast_1()
{
    return {
        col("code", "char(8) not null primary key"),
        col("name", "varchar(50) null"),
        col("balance", "float null"),
        col("rate", "float null"),
        col("mrp", "float null"),
        col("prate", "float null"),
        col("orate", "float null"),
        col("opsrate", "float null"),
        col("grp", "char(10) null"),
        col("igrp", "char(10) null"),
        col("storegrp", "char(10) null"),
        col("unit", "varchar(8) null"),
        col("FLD1", "char(10) null"),
        col("FLD2", "char(10) null"),
        col("FLD3", "char(10) null"),
        col("opbal", "float null"),
        col("opbaldc", "char(1) null"),
        col("tmpbal", "float null"),
        col("exdutyrate", "char(20) null"),
        col("tarriff", "char(20) null"),
        col("gooddesc", "char(20) null"),
        col("idmark", "char(20) null"),
        col("wmain", "char(1) null"),
        col("Colour", "char(10) null"),
        col("Isize", "char(10) null"),
        col("quality", "char(10) null"),
        col("company", "char(10) null"),
        col("barqty", "integer null"),
        col("minrate", "float null"),
        col("balance2", "float null"),
        col("balance3", "float null"),
        col("tmpbal2", "float null"),
        col("tmpbal3", "float null"),
        col("opbal2", "float null"),
        col("saleac", "char(10) null"),
        col("purcac", "char(10) null"),
        col("FLD4", "char(10) null"),
        col("FLD5", "char(10) null"),
        col("unitwt", "float null"),
        col("reorder", "float null"),
        col("Staxcat1", "char(10) null"),
        col("Staxcat2", "char(10) null"),
        col("Staxcat3", "char(10) null"),
        col("PICPATH", "varchar(100) null"),
        col("barcode", "char(10) null"),
        col("taxp", "float null"),
        col("IsBillable", "float null"),
        col("IsBatch", "float null"),
        col("IsPack", "float null"),
        col("SaltCode", "char(10) null"),
        col("NotInUse", serverOnly("integer not null default 0", "integer null")),
        col("Packet", "float null"),
    };
}

// Kept apart from the first list, with null allowed: a table that already holds rows can take such
// a column without a value being supplied for each of them.
QStringList columns_MediMast_2()
{
    return {
        col("reqTag", "integer null"),
    };
}

QStringList columns_StoreItemLink_1()
{
    return {
        col("icode", "char(10) not null"),
        col("gcode", "char(10) not null"),
    };
}

QStringList columns_department_1()
{
    return {
        col("code", "char(10) not null"),
        col("name", "varchar(50) null"),
    };
}

// icode is char(8) here but char(10) in columns_StoreItemLink_1 and columns_StoreReorder_1. A code
// of nine characters would fit those two lists and not this one.
QStringList columns_VendorItemRate_1()
{
    return {
        col("acode", "char(10) not null"),
        col("icode", "char(8) not null"),
        col("rate", "float null"),
    };
}
} // namespace first::schema
