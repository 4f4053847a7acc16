#include "startup/schema_lists.h"
#include "startup/schema_text.h"
#include "startup/schema_client.h"

namespace first::schema {

using namespace listtext;

QStringList columns_CLIENT_1()
{
    return {
        colText("code", "char(10) not null primary key"),
        colText("name", "varchar(50) null"),
        colText("grp", "char(10) null"),
        colText("sgrp", "char(10) null"),
        colText("addr1", "varchar(50) null"),
        colText("addr2", "varchar(50) null"),
        colText("addr3", "varchar(50) null"),
        colText("addr4", "varchar(50) null"),
        colText("pin", "char(10) null"),
        colText("phone1", "char(20) null"),
        colText("phone3", "char(20) null"),
        colText("phone2", "char(20) null"),
        colText("CSTNO", "char(20) null"),
        colText("LSTNO", "char(20) null"),
        colText("UPTTNO", "char(20) null"),
        colText("CSTDATE", "char(11) null"),
        colText("opbal", "decimal(20,3) null"),
        colText("opbaldc", "char(1) null"),
        colText("BALANCE", "decimal(20,3) null"),
        colText("TMPBAL", "decimal(20,3) null"),
        colText("FLD1", "char(10) null"),
        colText("FLD2", "char(10) null"),
        colText("FLD3", "char(10) null"),
        colText("CExcise", "char(20) null"),
        colText("RANGE", "char(20) null"),
        colText("RADDRESS", "varchar(100) null"),
        colText("DIV", "char(20) null"),
        colText("COLLE", "char(20) null"),
        colText("GIRNO", "char(20) null"),
        colText("PRE", "varchar(10) null"),
        colText("BILLADJST", "char(1) null"),
        colText("ASKCONS", "char(1) null"),
        colText("REQSALEV", "char(1) null"),
        colText("WMAIN", "char(1) null"),
        colText("category", "char(10) null"),
        colText("FAX", "varchar(20) null"),
        colText("email", "varchar(40) null"),
        colText("transport", "varchar(100) null"),
        colText("pvtmark", "varchar(100) null"),
        colText("druglicno", "varchar(20) null"),
        colText("crlimit", "decimal(20,3) null"),
        colText("crdays", "decimal(20,3) null"),
        colText("eccNo", "varchar(20) null"),
        colText("area", "char(10) null"),
        colText("sman", "char(10) null"),
        colText("prvbal", "decimal(20,3) null"),
        colText("tinno", "varchar(25) null"),
        colText("saddr1", "varchar(50) null"),
        colText("saddr2", "varchar(50) null"),
        colText("saddr3", "varchar(50) null"),
        colText("saddr4", "varchar(50) null"),
        colText("spin", "char(10) null"),
    };
}

QStringList columns_CLIENTLOCK_1()
{
    const Kind k;
    return {
        colText("acode", "char(10) null"),
        colText("lockdt", k.dateType() + " null"),
        colText("descr", "varchar(255) null"),
    };
}

} // namespace first::schema

namespace cmnform {

QList<first::SchemaStep> clientTables()
{
    return {{QStringLiteral("CLIENT"), first::schema::columns_CLIENT_1()},
            {QStringLiteral("CLIENTLOCK"), first::schema::columns_CLIENTLOCK_1()}};
}

void createClientTable()
{
    for (const first::SchemaStep& step : clientTables())
        common::createOrAlterTable(step.columns, step.table);
}

} // namespace cmnform
