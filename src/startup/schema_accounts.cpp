#include "startup/schema_lists.h"
#include "startup/schema_text.h"

namespace first::schema {

using namespace listtext;

QStringList columns_billhdma_1()
{
    return {
        spec("code", "char(10) not null"),
        spec("name", "varchar(50) null"),
        spec("type", "varchar(1) null"),
        spec("DrCr", "varchar(1) null"),
        spec("amtp", "varchar(1) null"),
        spec("amtdet", "varchar(1) null"),
        spec("roundf", "char(1) null"),
        spec("formula", "varchar(100) null"),
        spec("vcode", "char(10) null"),
        spec("valid", "varchar(50) null"),
        spec("whenfunc", "varchar(50) null"),
        spec("isReqd", "char(1) null"),
        spec("defval", "varchar(50) null"),
    };
}

QStringList columns_STAX_1()
{
    return {
        spec("code", "char(10) not null"),
        spec("name", "varchar(50) null"),
        spec("tax", "float null"),
        spec("type", "char(1) null"),
        spec("form1", "char(10) null"),
        spec("form2", "char(10) null"),
        spec("form3", "char(10) null"),
        spec("form4", "char(10) null"),
        spec("form5", "char(10) null"),
        spec("SLCODE", "char(10) null"),
        spec("Lineprin", "char(50) null"),
        spec("isvat", "char(1) null"),
    };
}

QStringList columns_SALEMASTER_1()
{
    return {
        spec("code", "char(10) not null"),
        spec("name", "varchar(50) null"),
    };
}

QStringList columns_premas_1()
{
    return {
        spec("code", "varchar(10) null"),
    };
}

QStringList columns_pgroup_1()
{
    return {
        spec("code", "varchar(10) null"),
        spec("name", "varchar(50) null"),
        spec("subgrp", "varchar(10) null"),
        spec("fixed", "char(1) null"),
    };
}

// The later list of the bill heads, without amtdet.
QStringList columns_billhdma_2()
{
    return {
        spec("code", "char(10) not null"),
        spec("name", "varchar(50) null"),
        spec("type", "varchar(1) null"),
        spec("DrCr", "varchar(1) null"),
        spec("amtp", "varchar(1) null"),
        spec("roundf", "char(1) null"),
        spec("formula", "varchar(100) null"),
        spec("vcode", "char(10) null"),
        spec("valid", "varchar(50) null"),
        spec("whenfunc", "varchar(50) null"),
        spec("isReqd", "char(1) null"),
        spec("defval", "varchar(50) null"),
    };
}

QStringList columns_billhduse_1()
{
    return {
        spec("bcode", "varchar(10) null"),
        spec("pos", "integer null"),
        spec("TC", "char(2) null"),
    };
}

QStringList columns_STAX_2()
{
    return columns_STAX_1();
}

QStringList columns_partystax_1()
{
    return {
        spec("code", "char(10) not null"),
        spec("staxhead", "char(10) null"),
        spec("iscredit", "char(1) null"),
        spec("creditper", "float null"),
        spec("creditac", "char(10) null"),
    };
}

QStringList columns_billseries_1()
{
    return {
        spec("code", "char(2) null"),
        spec("name", "varchar(20) null"),
        spec("tc", "char(2) null"),
        spec("cashcredit", "char(1) null"),
    };
}

QStringList columns_macrotable_1()
{
    const Kind k;
    return {
        spec("cntrl", "char(10) not null"),
        spec("mkey", "char(1) not null"),
        spec("descr", k.access ? "memo null" : "varchar(4000) null"),
    };
}

QStringList columns_company_1()
{
    return {
        spec("code", "char(30) not null"),
        spec("name", "varchar(50) null"),
    };
}

QStringList columns_PARTYITEM_1()
{
    return {
        spec("ACODE", "char(10) null"),
        spec("ICODE", "char(10) null"),
        spec("OBALANCE", "float null"),
        spec("RATE", "float null"),
    };
}

QStringList columns_accounts_1()
{
    const Kind k;
    return {
        spec("drcr", "char(1) not null"),
        spec("billno", "char(10) null"),
        spec("acode", "char(10) not null"),
        spec("amt", "float not null"),
        spec("vdate", k.dateType() + " null"),
        spec("vcode", "char(10) null"),
        spec("grp", "char(10) null"),
        spec("sgrp", "char(10) null"),
        spec("tc", "char(2) not null"),
        spec("narr", k.access ? "memo null" : "varchar(4000) null"),
        spec("narr2", k.access ? "memo null" : "varchar(4000) null"),
        spec("active", "char(1) not null"),
        spec("chqno", "char(20) null"),
        spec("chqdt", k.dateType() + " null"),
        spec("bank", "char(20) null"),
        spec("Cacode", "char(10) null"),
        spec("RECTNO", "char(10) null"),
        spec("username", "char(8) null"),
        spec("REFNO", "char(15) null"),
        spec("supplcode", "char(10) null"),
        spec("VCHRREF", "char(10) null"),
        spec("VCHRTYPE", "char(10) null"),
        spec("taxhead", "char(10) null"),
        spec("form", "char(10) null"),
        spec("STAXCATG", "varchar(50) null"),
        spec("VFIT", "char(1) null"),
    };
}

QStringList columns_TTYPE_1()
{
    return {
        spec("CODE", "char(10) null"),
        spec("NAME", "char(10) null"),
        spec("SALE", "char(10) null"),
    };
}

} // namespace first::schema
