#include "startup/schema_lists.h"
#include "startup/schema_text.h"
#include "startup/clsFieldDefinition.h"

#include <QList>

namespace first::schema {

using namespace listtext;

QStringList columns_INDENTM_1()
{
    const Kind k;
    return {
        spec("BillNo", "char(10) not null"),
        spec("BDate", k.dateType() + " null"),
        spec("IndTo", "char(10) not null"),
        spec("IndBy", "varchar(100) null"),
        spec("gcode", "char(10) not null"),
        spec("userid", "char(10) not null"),
        spec("tc", "char(2) not null"),
        spec("ramt", "float null"),
        spec("patno", "char(10) null"),
        spec("orgramt", "float null"),
        spec("canceldate", "date null"),
        spec("canceluser", "char(8) null"),
        spec("cancelreason", "varchar(255) null"),
        spec("billcancel", "int null"),
        spec("indentdesc", "memo null"),
        spec("indentStatus", "integer null"),
    };
}

// The pending twin takes the very same list.
QStringList columns_INDENTM_DOCUMENT_1()
{
    return columns_INDENTM_1();
}

QStringList columns_INDENTTR_1()
{
    return {
        spec("SNo", "float null"),
        spec("BillNo", "char(10) not null"),
        spec("icode", "char(10) not null"),
        spec("rate", "float null"),
        spec("qty", "float null"),
        spec("amt", "float null"),
        spec("RI", "char(1) null"),
        spec("tc", "char(2) null"),
        spec("gcode", "char(10) not null"),
        spec("acode", "char(10) null"),
        spec("orgqty", "float null"),
        spec("orgamt", "float null"),
    };
}

QStringList columns_INDENTTR_DOCUMENT_1()
{
    return columns_INDENTTR_1();
}

QStringList columns_orderhd_1()
{
    const Kind k;
    return {
        spec("billno", billNoType() + " null"),
        spec("hcode", "varchar(10) not null"),
        specAs("value", k.access, "varchar(255) null"),
        spec("amtp", "float null"),
        spec("amtval", "float null"),
        spec("Drcr", "varchar(1) null"),
        spec("Type", "varchar(1) null"),
        spec("Acode", "char(10) null"),
        spec("RI", "char(1) null"),
        spec("tc", "char(2) null"),
    };
}

// The plain later list of the order headers (not given to DocOrder).
QStringList columns_OrderM_2()
{
    const Kind k;
    return {
        spec("btype", "char(1) null"),
        spec("bfrmtype", "char(1) null"),
        spec("gtot", "float null"),
        spec("prvbillno", billNoType() + " null"),
        spec("discp", "float null"),
        spec("discamt", "float null"),
        spec("subcode", "char(10) null"),
        spec("challanno", "varchar(20) null"),
        spec("orderdate", k.dateType() + " null"),
        spec("challandate", k.dateType() + " null"),
        spec("girdate", k.dateType() + " null"),
        spec("orderno", "varchar(20) null"),
        spec("girno", "varchar(20) null"),
        spec("transport", "varchar(20) null"),
        spec("pvtmark", "varchar(20) null"),
        spec("wt", "varchar(20) null"),
        spec("BILLTYPE", "char(1) null"),
        spec("vcodecash", "char(10) null"),
        spec("supplier", "char(10) null"),
        spec("modeofdisp", "varchar(50) null"),
        spec("vehicleno", "varchar(20) null"),
    };
}

namespace {

struct FieldText {
    const char* name;
    QString type;
    qint16 length;
};

// The order header columns after billno, in order, up to username.
QList<FieldText> orderHeaderFields(const Kind& k)
{
    return {
        {"name", "varchar", 50},
        {"STOREdate", k.dateType(), 0},
        {"acode", "char", 10},
        {"Gcode", "char", 10},
        {"grp", "char", 10},
        {"saleac", "char", 10},
        {"amt", "float", 0},
        {"ramt", "float", 0},
        {"TC", "char", 2},
        {"RI", "char", 1},
        {"pbillno", "char", 20},
        {"purcdate", k.dateType(), 0},
        {"taxhead", "char", 10},
        {"form", "char", 10},
        {"staxp", "float", 0},
        {"staxamt", "float", 0},
        {"VFIT", "char", 1},
        {"exdutyrt", "float", 0},
        {"exdutyut", "char", 10},
        {"exduty", "float", 0},
        {"educessrt", "float", 0},
        {"educessut", "char", 10},
        {"educess", "float", 0},
        {"frecdate", k.dateType(), 0},
        {"formno", "char", 20},
        {"formsno", "char", 10},
        {"ptype", "char", 1},
        {"pmcode", "char", 10},
        {"Pinvno", "char", 20},
        {"tmdate", k.dateType(), 0},
        {"pqty", "float", 0},
        {"pdutyrt", "float", 0},
        {"pdutyut", "float", 0},
        {"pexduty", "float", 0},
        {"paccesse", "float", 0},
        {"prg23d", "char", 20},
        {"prg23dent", "varchar", 20},
        {"pdesc", "char", 20},
        {"pident", "char", 20},
        {"ptarriff", "char", 20},
        {"pcessrate", "float", 0},
        {"pcessamt", "float", 0},
        {"purcbill", "char", 10},
        {"billcomm", "memo", 0},
        {"billdesc", "memo", 0},
        {"CREDITNOTENO", "char", 20},
        {"place", "varchar", 20},
        {"policy", "char", 10},
        {"behalf", "char", 10},
        {"VQRATEFOR", "char", 10},
        {"OURBILLNO", "char", 10},
        {"SUPPLNAME", "varchar", 50},
        {"ADD1", "varchar", 50},
        {"ADD2", "varchar", 50},
        {"ADD3", "varchar", 50},
        {"DESPTHRU", "varchar", 50},
        {"DESTINATION", "varchar", 50},
        {"VCHRTYPE", "char", 10},
        {"ORGAMT", "float", 0},
        {"ORGRAMT", "float", 0},
        {"CANCELDATE", k.dateType(), 0},
        {"CANCELUSER", "char", 8},
        {"CANCELREASON", "memo", 0},
        {"pickdate", k.dateType(), 0},
        {"actv", "char", 1},
        {"dtdeliver", k.dateType(), 0},
        {"terms", "memo", 0},
        {"packgood", "float", 0},
        {"cartage", "float", 0},
        {"mischarge", "float", 0},
        {"username", "char", 8},
    };
}

// The order line columns after billno, in order.
QList<FieldText> orderLineFields(const Kind& k)
{
    return {
        {"icode", "char", 10},
        {"acode", "char", 10},
        {"STOREdate", k.dateType(), 0},
        {"descR", "memo", 0},
        {"igrp", "char", 10},
        {"rate", "float", 0},
        {"qty", "float", 0},
        {"Unit", "char", 8},
        {"amt", "float", 0},
        {"disc", "float", 0},
        {"RI", "char", 1},
        {"discp", "float", 0},
        {"tc", "char", 2},
        {"fld1", "varchar", 50},
        {"fld2", "varchar", 50},
        {"fld3", "varchar", 50},
        {"fld4", "varchar", 50},
        {"fld5", "varchar", 50},
        {"active", "char", 1},
        {"narr", "memo", 0},
        {"username", "char", 8},
        {"sno", "integer", 0},
        {"cancel", "char", 1},
        {"codefld1", "char", 10},
        {"codefld2", "char", 10},
        {"codefld3", "char", 10},
        {"qty2", "float", 0},
        {"qty3", "float", 0},
        {"ADDP", "float", 0},
        {"saleac", "char", 10},
        {"sitem", "char", 10},
        {"subcode", "char", 10},
        {"remitem", "varchar", 100},
        {"MANUFACTDT", k.dateType(), 0},
        {"Expdt", k.dateType(), 0},
        {"qtyperpack", "float", 0},
        {"typepack", "char", 10},
        {"purcbillno", "char", 10},
        {"gcode", "char", 10},
        {"FREEWITH", "char", 10},
        {"ISFREE", "char", 1},
        {"orderno", "char", 10},
        {"warrranty", "char", 10},
        {"chlno", "char", 10},
        {"ORGQTY", "float", 0},
        {"ORGAMT", "float", 0},
        {"pickdate", k.dateType(), 0},
        {"VCHRTYPE", "char", 10},
        {"SCHEME", "char", 10},
        {"IndentCode", "char", 10},
        {"Remarks", "varchar", 255},
        {"taxp", "float", 0},
    };
}

// One pass over the header columns fills the approved and the pending list
// with the same texts; poStatus goes to the pending list only.
void buildOrderHeaders(QStringList& orderM, QStringList& docOrder)
{
    const Kind k;
    gFieldDef = std::make_unique<clsFieldDefinition>();
    const qint16 width = static_cast<qint16>(gBillNoLength);
    gFieldDef->getFieldDefinition(QStringLiteral("billno"), QStringLiteral("char"), width, false, {}, {}, {}, true,
                                  {}, &orderM, &docOrder, nullptr);
    for (const FieldText& f : orderHeaderFields(k)) {
        if (QLatin1String(f.name) == QLatin1String("username"))
            gFieldDef->getFieldDefinition(QStringLiteral("poStatus"), QStringLiteral("integer"), 0, true, {}, {}, {},
                                          false, {}, nullptr, &docOrder, nullptr);
        gFieldDef->getFieldDefinition(QString::fromLatin1(f.name), f.type, f.length, true, {}, {}, {}, false, {},
                                      &orderM, &docOrder, nullptr);
    }
}

// The same for the lines, except that each list's billno refers to its own
// header table.
void buildOrderLines(QStringList& orderTr, QStringList& docOrderTr)
{
    const Kind k;
    gFieldDef = std::make_unique<clsFieldDefinition>();
    const qint16 width = static_cast<qint16>(gBillNoLength);
    gFieldDef->getFieldDefinition(QStringLiteral("billno"), QStringLiteral("char"), width, false,
                                  QStringLiteral("DocOrder"), QStringLiteral("billno"), {}, false, {}, nullptr,
                                  &docOrderTr, nullptr);
    gFieldDef->getFieldDefinition(QStringLiteral("billno"), QStringLiteral("char"), width, false,
                                  QStringLiteral("OrderM"), QStringLiteral("billno"), {}, false, {}, &orderTr,
                                  nullptr, nullptr);
    for (const FieldText& f : orderLineFields(k))
        gFieldDef->getFieldDefinition(QString::fromLatin1(f.name), f.type, f.length, true, {}, {}, {}, false, {},
                                      &orderTr, &docOrderTr, nullptr);
}

} // namespace

QStringList columns_OrderM_1()
{
    QStringList orderM, docOrder;
    buildOrderHeaders(orderM, docOrder);
    return orderM;
}

QStringList columns_DocOrder_1()
{
    QStringList orderM, docOrder;
    buildOrderHeaders(orderM, docOrder);
    return docOrder;
}

QStringList columns_DocOrdertr_1()
{
    QStringList orderTr, docOrderTr;
    buildOrderLines(orderTr, docOrderTr);
    return docOrderTr;
}

QStringList columns_Ordertr_1()
{
    QStringList orderTr, docOrderTr;
    buildOrderLines(orderTr, docOrderTr);
    return orderTr;
}

} // namespace first::schema
