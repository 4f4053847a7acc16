/*
 * Returns the column texts of assorted store tables, each function building its list afresh from
 * colText calls. The functions keep no state and can be called in any order. One list is defined
 * by calling another, so the two cannot drift apart; the rest are written out in full. Widths
 * shared by related columns, such as tag codes, are repeated by hand and have to be changed
 * together.
 */
#include "startup/schema_lists.h"
#include "startup/schema_text.h"

namespace first::schema {

using namespace listtext;

QStringList columns_StoreMenuItem_1()
{
    return {
        colText("code", "varchar(10) null"),
        colText("name", "char(40) null"),
    };
}

QStringList columns_StoreUserPer_1()
{
    return {
        colText("ucode", "char(10) not null"),
        colText("gcode", "char(10) not null"),
    };
}

// No key is declared, so one billno can have a row for each change, with olddate and newdate side
// by side. All columns allow null.
QStringList columns_VQSTORE_CHANGEDATEGRN_1()
{
    return {
        colText("billno", "char(10) null"),
        colText("username", "char(10) null"),
        colText("lastmod", "date null"),
        colText("reason", "varchar(255) null"),
        colText("olddate", "date null"),
        colText("newdate", "date null"),
    };
}

QStringList columns_tempreg_1()
{
    return {
        colText("code", "char(10) null"),
    };
}

QStringList columns_tmpstock_1()
{
    return {
        colText("code", "char(20) null"),
        colText("name", "char(50) null"),
        colText("balance", "float null"),
        colText("rate", "float null"),
        colText("svalue", "float null"),
        colText("grp", "char(10) null"),
    };
}

QStringList columns_storeUSERrole_1()
{
    return {
        colText("code", "char(8) not null"),
        colText("name", "char(80) null"),
        colText("psw", "varchar(255) not null"),
        colText("role", "char(10) null"),
    };
}

// Delegates to the first list, so a column added there reaches both steps.
QStringList columns_StoreMenuItem_2()
{
    return columns_StoreMenuItem_1();
}

QStringList columns_Store_ItemTag_1()
{
    return {
        colText("code", "char(10) not null primary key"),
        colText("icode", "char(8) not null"),
        colText("purBillno", "char(10) null"),
        colText("Batchno", "char(20) null"),
        colText("lastmod", "datetime not null"),
        colText("sessionID", "char(10) not null"),
        colText("isPrinted", "integer null"),
    };
}

// tagcode has the same char(10) form as code in columns_Store_ItemTag_1, but is not a key here, so
// one tag can have many rows. storeBillno may be null, unlike StoreBillno in
// columns_Store_Returnmast_1.
QStringList columns_Store_ItemTagTr_1()
{
    return {
        colText("tagcode", "char(10) not null"),
        colText("icode", "char(8) not null"),
        colText("storeBillno", "char(10) null"),
        colText("Batchno", "char(20) null"),
        colText("tc", "char(2) not null"),
        colText("ri", "integer not null"),
        colText("sessionID", "char(10) not null"),
        colText("reason", "varchar(200) null"),
        colText("Gcode", "char(10) null"),
        colText("Bdate", "datetime not null"),
        colText("Sno", "integer null"),
    };
}

// StoreBillno is the primary key, which allows one row per number; a second insert with the same
// number is refused.
QStringList columns_Store_Returnmast_1()
{
    return {
        colText("StoreBillno", "char(10) not null primary key"),
        colText("tc", "char(2) not null"),
        colText("ri", "integer not null"),
        colText("remarks", "varchar(200) null"),
        colText("Gcode", "char(10) null"),
        colText("username", "char(8) null"),
        colText("Vdate", "datetime not null"),
    };
}

} // namespace first::schema
