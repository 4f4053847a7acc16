#include "startup/schema_lists.h"
#include "startup/schema_text.h"
#include "startup/schema_client.h"

namespace first::schema {

using namespace listtext;

QStringList columns_CLIENT_1()
{
    return {
        spec("code", "char(10) not null primary key"),
        spec("name", "varchar(50) null"),
        spec("grp", "char(10) null"),
        spec("sgrp", "char(10) null"),
        spec("addr1", "varchar(50) null"),
        spec("addr2", "varchar(50) null"),
        spec("addr3", "varchar(50) null"),
        spec("addr4", "varchar(50) null"),
        spec("pin", "char(10) null"),
        spec("phone1", "char(20) null"),
        spec("phone3", "char(20) null"),
        spec("phone2", "char(20) null"),
        spec("CSTNO", "char(20) null"),
        spec("LSTNO", "char(20) null"),
        spec("UPTTNO", "char(20) null"),
        spec("CSTDATE", "char(11) null"),
        spec("opbal", "decimal(20,3) null"),
        spec("opbaldc", "char(1) null"),
        spec("BALANCE", "decimal(20,3) null"),
        spec("TMPBAL", "decimal(20,3) null"),
        spec("FLD1", "char(10) null"),
        spec("FLD2", "char(10) null"),
        spec("FLD3", "char(10) null"),
        spec("CExcise", "char(20) null"),
        spec("RANGE", "char(20) null"),
        spec("RADDRESS", "varchar(100) null"),
        spec("DIV", "char(20) null"),
        spec("COLLE", "char(20) null"),
        spec("GIRNO", "char(20) null"),
        spec("PRE", "varchar(10) null"),
        spec("BILLADJST", "char(1) null"),
        spec("ASKCONS", "char(1) null"),
        spec("REQSALEV", "char(1) null"),
        spec("WMAIN", "char(1) null"),
        spec("category", "char(10) null"),
        spec("FAX", "varchar(20) null"),
        spec("email", "varchar(40) null"),
        spec("transport", "varchar(100) null"),
        spec("pvtmark", "varchar(100) null"),
        spec("druglicno", "varchar(20) null"),
        spec("crlimit", "decimal(20,3) null"),
        spec("crdays", "decimal(20,3) null"),
        spec("eccNo", "varchar(20) null"),
        spec("area", "char(10) null"),
        spec("sman", "char(10) null"),
        spec("prvbal", "decimal(20,3) null"),
        spec("tinno", "varchar(25) null"),
        spec("saddr1", "varchar(50) null"),
        spec("saddr2", "varchar(50) null"),
        spec("saddr3", "varchar(50) null"),
        spec("saddr4", "varchar(50) null"),
        spec("spin", "char(10) null"),
    };
}

QStringList columns_CLIENTLOCK_1()
{
    const Kind k;
    return {
        spec("acode", "char(10) null"),
        spec("lockdt", k.dateType() + " null"),
        spec("descr", "varchar(255) null"),
    };
}

} // namespace first::schema

namespace cmnform {

void createClientTable()
{
    common::createOrAlterTable(first::schema::columns_CLIENT_1(), QStringLiteral("CLIENT"));
    common::createOrAlterTable(first::schema::columns_CLIENTLOCK_1(), QStringLiteral("CLIENTLOCK"));
}

} // namespace cmnform
