/*
 * Defines the service table with its companions and creates or alters them. The base list is the
 * source for both history lists, which extend it through helpers instead of repeating its columns.
 * serviceTables pairs each list with its table name, and createServiceTable passes the pairs one
 * by one, in list order, to common::createOrAlterTable.
 */
#include "startup/schema_lists.h"
#include "startup/schema_text.h"
#include "startup/schema_audit.h"
#include "startup/schema_services.h"

namespace first::schema {

using namespace listtext;

QStringList columns_SERVICE_1()
{
    // The access flag decides how NotInUse and islabpart are declared. Without it they are not
    // null with a default of 0, so an insert that omits them stores 0; with it the same insert
    // leaves null. Readers must therefore take null and 0 alike as not set.
    const Kind k;
    return {
        colText("code", "char(8) not null primary key"),
        colText("name", "varchar(100) null"),
        colText("grp", "char(8) not null"),
        colText("rate", "float not null"),
        colText("perc", "float null"),
        colText("pdcode", "char(8) null"),
        colText("type", "char(1) null"),
        colText("sel", "char(1) null"),
        colText("COMM", "float null"),
        colText("rmks", "varchar(50) null"),
        colText("IFCONS", "char(1) null"),
        colText("SPL", "char(8) null"),
        colText("PCOST", "float null"),
        colText("ipdrate", "float null"),
        colText("listshead", "char(8) null"),
        colText("revisitRate", "float null"),
        colText("conscode", "char(8) null"),
        colText("taxp", "float null"),
        colText("NotInUse", k.access ? "integer null" : "integer default 0 not null"),
        colText("islabpart", k.access ? "integer null" : "integer default 0 not null"),
        colText("servicetype", "char(8) null"),
        colText("shortname", "varchar(50) null"),
        colText("Servicesno", "integer null"),
        colText("isoutsourced", "integer null"),
        colText("seramtcut", "integer null"),
        colText("sertaxpopd", "float null"),
        colText("sertaxpipd", "float null"),
        colText("servicechipd", "float null"),
        colText("servicechopd", "float null"),
        colText("service_grp", "char(8) null"),
        colText("outsourcecode", "char(10) null"),
        colText("performedby", "char(10) null"),
        colText("servSugType", "varchar(8) null"),
        colText("IsConcess", "integer null"),
        colText("IsReqVendor", "integer null"),
        colText("fulldescription", "varchar(255) null"),
        colText("creationdate", k.dateType() + " null"),
        colText("Createdby", "varchar(10) null"),
    };
}

QStringList columns_SERVICE_History_1()
{
    // Starts from the live service list, so a new service column appears here without a second
    // edit.
    return vqCOMMON::addAuditColumns(columns_SERVICE_1());
}

QStringList columns_Service_Trig_History_1()
{
    return vqCOMMON::addHistoryColumns(columns_SERVICE_1());
}

// These four texts equal the first four of columns_SERVICE_1 but are written out again, so a
// change there must be repeated here by hand.
QStringList columns_TempForTest_1()
{
    return {
        colText("code", "char(8) not null primary key"),
        colText("name", "varchar(100) null"),
        colText("grp", "char(8) not null"),
        colText("rate", "float not null"),
    };
}

// icode is char(8), wide enough for any SERVICE code.
QStringList columns_Vq_NonPayAllowSer_1()
{
    return {
        colText("icode", "char(8) null"),
    };
}

} // namespace first::schema

namespace vqCOMMON {

// SERVICE and its companions, right after the item master.
QList<first::SchemaStep> serviceTables()
{
    using namespace first::schema;
    // Built once and used for three tables, so all of them start from an identical set of columns.
    const QStringList service = columns_SERVICE_1();
    return {{QStringLiteral("SERVICE"), service},
            {QStringLiteral("SERVICE_History"), addAuditColumns(service)},
            {QStringLiteral("Service_Trig_History"), addHistoryColumns(service)},
            {QStringLiteral("TempForTest"), columns_TempForTest_1()},
            {QStringLiteral("Vq_NonPayAllowSer"), columns_Vq_NonPayAllowSer_1()}};
}

void createServiceTable()
{
    // The steps run in the order of the list. Note the argument order: columns first, then the
    // table name, the reverse of how each step is written in serviceTables.
    for (const first::SchemaStep& step : serviceTables())
        common::createOrAlterTable(step.columns, step.table);
}

} // namespace vqCOMMON
