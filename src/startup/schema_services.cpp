#include "startup/schema_lists.h"
#include "startup/schema_text.h"
#include "startup/schema_audit.h"
#include "startup/schema_services.h"

namespace first::schema {

using namespace listtext;

QStringList columns_SERVICE_1()
{
    const Kind k;
    return {
        spec("code", "char(8) not null primary key"),
        spec("name", "varchar(100) null"),
        spec("grp", "char(8) not null"),
        spec("rate", "float not null"),
        spec("perc", "float null"),
        spec("pdcode", "char(8) null"),
        spec("type", "char(1) null"),
        spec("sel", "char(1) null"),
        spec("COMM", "float null"),
        spec("rmks", "varchar(50) null"),
        spec("IFCONS", "char(1) null"),
        spec("SPL", "char(8) null"),
        spec("PCOST", "float null"),
        spec("ipdrate", "float null"),
        spec("listshead", "char(8) null"),
        spec("revisitRate", "float null"),
        spec("conscode", "char(8) null"),
        spec("taxp", "float null"),
        spec("NotInUse", k.access ? "integer null" : "integer default 0 not null"),
        spec("islabpart", k.access ? "integer null" : "integer default 0 not null"),
        spec("servicetype", "char(8) null"),
        spec("shortname", "varchar(50) null"),
        spec("Servicesno", "integer null"),
        spec("isoutsourced", "integer null"),
        spec("seramtcut", "integer null"),
        spec("sertaxpopd", "float null"),
        spec("sertaxpipd", "float null"),
        spec("servicechipd", "float null"),
        spec("servicechopd", "float null"),
        spec("service_grp", "char(8) null"),
        spec("outsourcecode", "char(10) null"),
        spec("performedby", "char(10) null"),
        spec("servSugType", "varchar(8) null"),
        spec("IsConcess", "integer null"),
        spec("IsReqVendor", "integer null"),
        spec("fulldescription", "varchar(255) null"),
        spec("creationdate", k.dateType() + " null"),
        spec("Createdby", "varchar(10) null"),
    };
}

QStringList columns_SERVICE_History_1()
{
    return vqCOMMON::addAuditColumns(columns_SERVICE_1());
}

QStringList columns_Service_Trig_History_1()
{
    return vqCOMMON::addHistoryColumns(columns_SERVICE_1());
}

QStringList columns_TempForTest_1()
{
    return {
        spec("code", "char(8) not null primary key"),
        spec("name", "varchar(100) null"),
        spec("grp", "char(8) not null"),
        spec("rate", "float not null"),
    };
}

QStringList columns_Vq_NonPayAllowSer_1()
{
    return {
        spec("icode", "char(8) null"),
    };
}

} // namespace first::schema

namespace vqCOMMON {

// SERVICE and its companions, right after the item master.
void createServiceTable()
{
    using namespace first::schema;
    const QStringList service = columns_SERVICE_1();
    common::createOrAlterTable(service, QStringLiteral("SERVICE"));
    common::createOrAlterTable(addAuditColumns(service), QStringLiteral("SERVICE_History"));
    common::createOrAlterTable(addHistoryColumns(service), QStringLiteral("Service_Trig_History"));
    common::createOrAlterTable(columns_TempForTest_1(), QStringLiteral("TempForTest"));
    common::createOrAlterTable(columns_Vq_NonPayAllowSer_1(), QStringLiteral("Vq_NonPayAllowSer"));
}

} // namespace vqCOMMON
