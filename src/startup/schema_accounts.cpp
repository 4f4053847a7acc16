/*
 * Returns the column lists of the tax, bill head, party, voucher and some other small tables.
 * schemaPart1Steps and schemaSteps pair each list with its table name, and buildSteps hands the
 * pairs to the table builder in that order. A table may have two lists for two steps, the later
 * one meeting the table as the earlier one left it. The same lists feed storeTextWidths and
 * schemaComplete, so a column added here makes an existing database count as incomplete until a
 * build has added it.
 */
#include "startup/schema_lists.h"
#include "startup/schema_text.h"

namespace first::schema {

using namespace listtext;

// The list of the first billhdma step. amtdet stands in this one alone; the later step only adds
// columns that are missing, so the table keeps it.
QStringList columns_billhdma_1()
{
    return {
        colText("code", "char(10) not null"),
        colText("name", "varchar(50) null"),
        colText("type", "varchar(1) null"),
        colText("DrCr", "varchar(1) null"),
        colText("amtp", "varchar(1) null"),
        colText("amtdet", "varchar(1) null"),
        colText("roundf", "char(1) null"),
        colText("formula", "varchar(100) null"),
        colText("vcode", "char(10) null"),
        colText("valid", "varchar(50) null"),
        colText("whenfunc", "varchar(50) null"),
        colText("isReqd", "char(1) null"),
        colText("defval", "varchar(50) null"),
    };
}

QStringList columns_STAX_1()
{
    return {
        colText("code", "char(10) not null"),
        colText("name", "varchar(50) null"),
        colText("tax", "float null"),
        colText("type", "char(1) null"),
        colText("form1", "char(10) null"),
        colText("form2", "char(10) null"),
        colText("form3", "char(10) null"),
        colText("form4", "char(10) null"),
        colText("form5", "char(10) null"),
        colText("SLCODE", "char(10) null"),
        colText("Lineprin", "char(50) null"),
        colText("isvat", "char(1) null"),
    };
}

QStringList columns_SALEMASTER_1()
{
    return {
        colText("code", "char(10) not null"),
        colText("name", "varchar(50) null"),
    };
}

QStringList columns_premas_1()
{
    return {
        colText("code", "varchar(10) null"),
    };
}

QStringList columns_pgroup_1()
{
    return {
        colText("code", "varchar(10) null"),
        colText("name", "varchar(50) null"),
        colText("subgrp", "varchar(10) null"),
        colText("fixed", "char(1) null"),
    };
}

// The later list of the bill heads, without amtdet.
QStringList columns_billhdma_2()
{
    // On a new table these twelve columns are already there from the first list, so this step
    // finds nothing to add.
    return {
        colText("code", "char(10) not null"),
        colText("name", "varchar(50) null"),
        colText("type", "varchar(1) null"),
        colText("DrCr", "varchar(1) null"),
        colText("amtp", "varchar(1) null"),
        colText("roundf", "char(1) null"),
        colText("formula", "varchar(100) null"),
        colText("vcode", "char(10) null"),
        colText("valid", "varchar(50) null"),
        colText("whenfunc", "varchar(50) null"),
        colText("isReqd", "char(1) null"),
        colText("defval", "varchar(50) null"),
    };
}

// TC is two characters wide, which fits the codes of the default transaction types, such as PU or
// SA.
QStringList columns_billhduse_1()
{
    return {
        colText("bcode", "varchar(10) null"),
        colText("pos", "integer null"),
        colText("TC", "char(2) null"),
    };
}

QStringList columns_STAX_2()
{
    // The second STAX step repeats the first list, so a column added to columns_STAX_1 reaches
    // both steps.
    return columns_STAX_1();
}

QStringList columns_partystax_1()
{
    return {
        colText("code", "char(10) not null"),
        colText("staxhead", "char(10) null"),
        colText("iscredit", "char(1) null"),
        colText("creditper", "float null"),
        colText("creditac", "char(10) null"),
    };
}

QStringList columns_billseries_1()
{
    return {
        colText("code", "char(2) null"),
        colText("name", "varchar(20) null"),
        colText("tc", "char(2) null"),
        colText("cashcredit", "char(1) null"),
    };
}

QStringList columns_macrotable_1()
{
    const Kind k;
    // Only the type of descr varies: memo when k.access is set, varchar(4000) otherwise. Its name
    // is the same either way, and schemaComplete compares names alone, so it does not notice a
    // differing type.
    return {
        colText("cntrl", "char(10) not null"),
        colText("mkey", "char(1) not null"),
        colText("descr", k.access ? "memo null" : "varchar(4000) null"),
    };
}

QStringList columns_company_1()
{
    return {
        colText("code", "char(30) not null"),
        colText("name", "varchar(50) null"),
    };
}

// No key is declared and every column may be null, so the table itself does not stop a second row
// for the same ACODE and ICODE.
QStringList columns_PARTYITEM_1()
{
    return {
        colText("ACODE", "char(10) null"),
        colText("ICODE", "char(10) null"),
        colText("OBALANCE", "float null"),
        colText("RATE", "float null"),
    };
}

// createStockIndexes indexes billno, tc, vcode, acode and vdate of this table, and on SQLite also
// drcr and amt, so renaming one of them means changing kAccountsIndexes and accountsIndexColumns
// too. drcr, acode, amt, tc and active need a value in every line; the other columns may stay
// null.
QStringList columns_accounts_1()
{
    const Kind k;
    // The date type's name comes from k.dateType(), and the leading space in " null" keeps the two
    // words apart.
    return {
        colText("drcr", "char(1) not null"),
        colText("billno", "char(10) null"),
        colText("acode", "char(10) not null"),
        colText("amt", "float not null"),
        colText("vdate", k.dateType() + " null"),
        colText("vcode", "char(10) null"),
        colText("grp", "char(10) null"),
        colText("sgrp", "char(10) null"),
        colText("tc", "char(2) not null"),
        colText("narr", k.access ? "memo null" : "varchar(4000) null"),
        colText("narr2", k.access ? "memo null" : "varchar(4000) null"),
        colText("active", "char(1) not null"),
        colText("chqno", "char(20) null"),
        colText("chqdt", k.dateType() + " null"),
        colText("bank", "char(20) null"),
        colText("Cacode", "char(10) null"),
        colText("RECTNO", "char(10) null"),
        colText("username", "char(8) null"),
        colText("REFNO", "char(15) null"),
        colText("supplcode", "char(10) null"),
        colText("VCHRREF", "char(10) null"),
        colText("VCHRTYPE", "char(10) null"),
        colText("taxhead", "char(10) null"),
        colText("form", "char(10) null"),
        colText("STAXCATG", "varchar(50) null"),
        colText("VFIT", "char(1) null"),
    };
}

QStringList columns_TTYPE_1()
{
    return {
        colText("CODE", "char(10) null"),
        colText("NAME", "char(10) null"),
        colText("SALE", "char(10) null"),
    };
}

} // namespace first::schema
