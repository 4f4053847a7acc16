/*
 * Supplies the column lists of indents, orders and their pending counterparts. Indent lists are
 * plain texts, and each pending indent list simply calls its approved one. Order headers and lines
 * take another path: a field table is walked once, and the shared gFieldDef object is handed
 * pointers to the two lists that are to receive each column. Each public order function runs that
 * whole pass and returns one of the two lists. Because every pass replaces gFieldDef and reads
 * gBillNoLength, the length must be set beforehand and two passes must not overlap.
 */
#include "startup/schema_lists.h"
#include "startup/schema_coldefs.h"
#include "startup/schema_text.h"
#include "startup/clsFieldDefinition.h"

#include <QList>

namespace first::schema {

using namespace listtext;

// BDate takes its type from Kind, whereas canceldate is written as a plain date. The identifying
// columns and tc are not null, so an indent needs them from its first insert; the cancellation
// columns allow null because an indent that was not cancelled has nothing to put there.
QStringList columns_INDENTM_1()
{
    const Kind k;
    return {
        colText("BillNo", "char(10) not null"),
        colText("BDate", k.dateType() + " null"),
        colText("IndTo", "char(10) not null"),
        colText("IndBy", "varchar(100) null"),
        colText("gcode", "char(10) not null"),
        colText("userid", "char(10) not null"),
        colText("tc", "char(2) not null"),
        colText("ramt", "float null"),
        colText("patno", "char(10) null"),
        colText("orgramt", "float null"),
        colText("canceldate", "date null"),
        colText("canceluser", "char(8) null"),
        colText("cancelreason", "varchar(255) null"),
        colText("billcancel", "int null"),
        colText("indentdesc", "memo null"),
        colText("indentStatus", "integer null"),
    };
}

// The pending twin takes the very same list.
QStringList columns_INDENTM_DOCUMENT_1()
{
    // A column meant for one of the two tables only cannot go into the shared list; this function
    // would then have to extend its own copy.
    return columns_INDENTM_1();
}

// tc allows null on a line although it is mandatory in the indent header. BillNo and gcode are
// mandatory in both and keep the same char(10) form, so a header value fits its lines unchanged.
QStringList columns_INDENTTR_1()
{
    return {
        colText("SNo", "float null"),
        colText("BillNo", "char(10) not null"),
        colText("icode", "char(10) not null"),
        colText("rate", "float null"),
        colText("qty", "float null"),
        colText("amt", "float null"),
        colText("RI", "char(1) null"),
        colText("tc", "char(2) null"),
        colText("gcode", "char(10) not null"),
        colText("acode", "char(10) null"),
        colText("orgqty", "float null"),
        colText("orgamt", "float null"),
    };
}

QStringList columns_INDENTTR_DOCUMENT_1()
{
    return columns_INDENTTR_1();
}

QStringList columns_orderhd_1()
{
    // Kind is needed here only for its access flag. Of the ten columns, value alone goes through
    // colTextAs with that flag; the other nine use colText.
    const Kind k;
    return {
        colText("billno", billNoType() + " null"),
        colText("hcode", "varchar(10) not null"),
        colTextAs("value", k.access, "varchar(255) null"),
        colText("amtp", "float null"),
        colText("amtval", "float null"),
        colText("Drcr", "varchar(1) null"),
        colText("Type", "varchar(1) null"),
        colText("Acode", "char(10) null"),
        colText("RI", "char(1) null"),
        colText("tc", "char(2) null"),
    };
}

// The default terms and conditions of purchase orders: one long text, in
// at most one row.
QStringList columns_DefOrderTerm_1()
{
    // longText is qualified because this file opens only the listtext namespace. The text declares
    // no key, so it does not itself hold the table to a single row.
    return {colText("deftext", coldef::longText())};
}

// The plain later list of the order headers (not given to DocOrder).
QStringList columns_OrderM_2()
{
    // None of these names occurs in orderHeaderFields, so the first and the later list do not
    // define a column twice; check both before adding one. prvbillno uses billNoType so that its
    // type follows the configured number, as billno in the order value list does.
    const Kind k;
    return {
        colText("btype", "char(1) null"),
        colText("bfrmtype", "char(1) null"),
        colText("gtot", "float null"),
        colText("prvbillno", billNoType() + " null"),
        colText("discp", "float null"),
        colText("discamt", "float null"),
        colText("subcode", "char(10) null"),
        colText("challanno", "varchar(20) null"),
        colText("orderdate", k.dateType() + " null"),
        colText("challandate", k.dateType() + " null"),
        colText("girdate", k.dateType() + " null"),
        colText("orderno", "varchar(20) null"),
        colText("girno", "varchar(20) null"),
        colText("transport", "varchar(20) null"),
        colText("pvtmark", "varchar(20) null"),
        colText("wt", "varchar(20) null"),
        colText("BILLTYPE", "char(1) null"),
        colText("vcodecash", "char(10) null"),
        colText("supplier", "char(10) null"),
        colText("modeofdisp", "varchar(50) null"),
        colText("vehicleno", "varchar(20) null"),
    };
}

namespace {

// One row of a field table. It leaves out whether null is allowed and which list receives the
// column, because the build functions decide that.
struct FieldText {
    // Points at a string literal, which lives as long as the program, so copying the struct is
    // fine. The name is later read as Latin-1 and must stay plain ASCII.
    const char* name;
    // A QString rather than a literal, since date columns get their type from Kind at run time.
    QString type;
    // Zero for types written without a length, such as float, memo, integer and dates; char and
    // varchar entries carry their width, for example 50 for name.
    qint16 length;
};

// The order header columns after billno, in order, up to username.
QList<FieldText> orderHeaderFields(const Kind& k)
{
    // The order of the rows is the order in which the columns are requested. username must stay in
    // the table under exactly this spelling, because buildOrderHeaders uses it to place poStatus.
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
    // username has no special role here, unlike in the header table: buildOrderLines sends all of
    // these rows to both lists alike.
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
    // A fresh object for each pass, so nothing held by the previous one carries over. It has to
    // exist before the first getFieldDefinition call below.
    gFieldDef = std::make_unique<clsFieldDefinition>();
    // The narrowing to qint16 keeps the value only up to 32767.
    const qint16 width = static_cast<qint16>(gBillNoLength);
    // billno comes first and goes to both lists in one call. Its two flags are the reverse of
    // those given to the table's own columns: false then true here, true then false in the loop.
    gFieldDef->getFieldDefinition(QStringLiteral("billno"), QStringLiteral("char"), width, false, {}, {}, {}, true,
                                  {}, &orderM, &docOrder, nullptr);
    for (const FieldText& f : orderHeaderFields(k)) {
        // Tested before username itself is added, so poStatus lands just ahead of it: the pending
        // list ends mischarge, poStatus, username and the approved one mischarge, username. With
        // 71 rows in the table, the approved list is named in 72 calls, billno included, and the
        // pending one in 73. The comparison is case-sensitive, so renaming that row to Username
        // would silently drop poStatus.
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
    // billno needs two calls because the referenced table differs. Each call passes a null pointer
    // in place of the other list, so DocOrder is named only for the pending lines and OrderM only
    // for the approved ones. The width comes from gBillNoLength, as in the headers: with a length
    // of 10, header and line are both requested as char of 10. Changing the length between the two
    // passes would break that match.
    gFieldDef->getFieldDefinition(QStringLiteral("billno"), QStringLiteral("char"), width, false,
                                  QStringLiteral("DocOrder"), QStringLiteral("billno"), {}, false, {}, nullptr,
                                  &docOrderTr, nullptr);
    gFieldDef->getFieldDefinition(QStringLiteral("billno"), QStringLiteral("char"), width, false,
                                  QStringLiteral("OrderM"), QStringLiteral("billno"), {}, false, {}, &orderTr,
                                  nullptr, nullptr);
    // From here on both lists receive the same 52 columns, so a row added to orderLineFields
    // reaches approved and pending lines together.
    for (const FieldText& f : orderLineFields(k))
        gFieldDef->getFieldDefinition(QString::fromLatin1(f.name), f.type, f.length, true, {}, {}, {}, false, {},
                                      &orderTr, &docOrderTr, nullptr);
}

} // namespace

QStringList columns_OrderM_1()
{
    QStringList orderM, docOrder;
    // Both lists are filled although one is dropped. Nothing is cached, so each call works with
    // the bill number length in force at that moment.
    buildOrderHeaders(orderM, docOrder);
    return orderM;
}

QStringList columns_DocOrder_1()
{
    QStringList orderM, docOrder;
    buildOrderHeaders(orderM, docOrder);
    return docOrder;
}

// Shares its pass with columns_Ordertr_1; the results differ only in the table their billno refers
// to.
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
