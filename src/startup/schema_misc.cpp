#include "startup/schema_lists.h"
#include "startup/schema_text.h"

namespace first::schema {

using namespace listtext;

QStringList columns_StoreMenuItem_1()
{
    return {
        spec("code", "varchar(10) null"),
        spec("name", "char(40) null"),
    };
}

QStringList columns_StoreUserPer_1()
{
    return {
        spec("ucode", "char(10) not null"),
        spec("gcode", "char(10) not null"),
    };
}

QStringList columns_VQSTORE_CHANGEDATEGRN_1()
{
    return {
        spec("billno", "char(10) null"),
        spec("username", "char(10) null"),
        spec("lastmod", "date null"),
        spec("reason", "varchar(255) null"),
        spec("olddate", "date null"),
        spec("newdate", "date null"),
    };
}

QStringList columns_tempreg_1()
{
    return {
        spec("code", "char(10) null"),
    };
}

QStringList columns_tmpstock_1()
{
    return {
        spec("code", "char(20) null"),
        spec("name", "char(50) null"),
        spec("balance", "float null"),
        spec("rate", "float null"),
        spec("svalue", "float null"),
        spec("grp", "char(10) null"),
    };
}

QStringList columns_storeUSERrole_1()
{
    return {
        spec("code", "char(8) not null"),
        spec("name", "char(80) null"),
        spec("psw", "varchar(255) not null"),
        spec("role", "char(10) null"),
    };
}

QStringList columns_StoreMenuItem_2()
{
    return columns_StoreMenuItem_1();
}

QStringList columns_Store_ItemTag_1()
{
    return {
        spec("code", "char(10) not null primary key"),
        spec("icode", "char(8) not null"),
        spec("purBillno", "char(10) null"),
        spec("Batchno", "char(20) null"),
        spec("lastmod", "datetime not null"),
        spec("sessionID", "char(10) not null"),
        spec("isPrinted", "integer null"),
    };
}

QStringList columns_Store_ItemTagTr_1()
{
    return {
        spec("tagcode", "char(10) not null"),
        spec("icode", "char(8) not null"),
        spec("storeBillno", "char(10) null"),
        spec("Batchno", "char(20) null"),
        spec("tc", "char(2) not null"),
        spec("ri", "integer not null"),
        spec("sessionID", "char(10) not null"),
        spec("reason", "varchar(200) null"),
        spec("Gcode", "char(10) null"),
        spec("Bdate", "datetime not null"),
        spec("Sno", "integer null"),
    };
}

QStringList columns_Store_Returnmast_1()
{
    return {
        spec("StoreBillno", "char(10) not null primary key"),
        spec("tc", "char(2) not null"),
        spec("ri", "integer not null"),
        spec("remarks", "varchar(200) null"),
        spec("Gcode", "char(10) null"),
        spec("username", "char(8) null"),
        spec("Vdate", "datetime not null"),
    };
}

} // namespace first::schema
