/*
 * Describes the tables the program needs beside its other schema lists and creates those a
 * database does not have yet. standaloneTables() puts the definitions together in memory, choosing
 * types by the kind of database and adding those of hospitalTables() at the end.
 * buildStandaloneTables() reads the table names once, skips each table already present and passes
 * the others to common::createOrAlterTable. Because a present table is skipped whole, a column
 * added to a definition here reaches only databases in which that table is still missing.
 */
#include "startup/schema_standalone.h"
#include "startup/schema_hospital.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/tablebuilder.h"
#include "platform/db/Connection.h"
#include "startup/schema_text.h"

#include <QSet>

namespace first {

namespace {

using namespace schema::listtext;

// A column named with a word the engines reserve (top, left): bracketed on
// Access and SQL Server, double-quoted on our engines.
QString reservedName(const QString& name, const Kind& k)
{
    // With desc as the name, Access and SQL Server get [desc], SQLite and PostgreSQL get "desc" in
    // double quotes. The name is wrapped as it stands, without doubling any bracket or quote
    // inside it, so pass a plain word.
    if (k.access || k.sqlServer)
        return QLatin1Char('[') + name + QLatin1Char(']');
    // PostgreSQL treats a quoted name as case-sensitive and folds an unquoted one to lower case.
    // Pass the name in lower case, as the callers here do with desc, top and left: a quoted "Top"
    // would be another column than the one a query finds by writing top.
    if (common::isSqlite(gDbType) || common::isPgsql(gDbType))
        return QLatin1Char('"') + name + QLatin1Char('"');
    // On any other engine the name goes out bare, so a reserved word is not protected there.
    return name;
}

} // namespace

// Shorthand for columns that may be null: each pair becomes one entry, in the order given, so
// {"age", "float"} is passed on as the name age with the type "float null". It cannot express a
// key or a mandatory column, which is why systun, progLoginStat and vqmsg call colText directly. A
// table made only from this helper has no unique key, so avoiding duplicate codes is left to the
// code that writes the rows.
QStringList nullable(std::initializer_list<std::pair<const char*, QString>> cols)
{
    QStringList out;
    // The type must come without a null rule of its own, since " null" is added to each. Names are
    // read as Latin-1, so keep them to plain ASCII letters, digits and underscores.
    for (const auto& [name, type] : cols)
        out << schema::listtext::colText(QString::fromLatin1(name), type + QStringLiteral(" null"));
    return out;
}

// Builds the definitions in memory and creates nothing. Several tables are put together in steps:
// t.last() is the table added just before, so its extra columns must follow directly. A new table
// inserted between the two statements would receive the columns meant for its neighbour. Within
// one table a name may appear once only, whatever its case, also across such steps: bill has both
// date and bdate, but could not take a second Date.
QList<StandaloneTable> standaloneTables()
{
    // Asked once, so that all the definitions in one list are made for the same kind of database.
    const Kind k;
    const QString dt = k.dateType();
    // Long text has no practical limit on Access, but 4000 characters elsewhere on engines that
    // enforce lengths. Message texts, bill comments and print layouts share this type, so a layout
    // of 5000 characters that Access stores can be refused on SQL Server.
    const QString memo = k.access ? QStringLiteral("memo") : QStringLiteral("varchar(4000)");
    // The common width for codes. Columns that refer to each other, such as icode in billtr and
    // CODE in item, stay equally wide because they use this one text. Widening it affects tables
    // created from then on; those already present keep ten characters.
    const QString code = QStringLiteral("varchar(10)");
    const QString name = QStringLiteral("varchar(100)");
    // One character, nullable, so a flag has at least three states. The condition CANCEL <> 'Y' is
    // not true for a row where CANCEL is null, and such a row drops out of the result unless null
    // is tested as well. Go by the type and not the name: Adate in billtr is declared with this
    // one too.
    const QString flag = QStringLiteral("char(1)");
    // Amounts, rates and quantities are floating point. Sums carry tiny remainders (0.1 + 0.2 is
    // not exactly 0.3), so round before testing two totals for equality.
    const QString num = QStringLiteral("float");
    const QString integer = QStringLiteral("integer");

    QList<StandaloneTable> t;
    // The hospital's users, read by the login, the user lists and messaging.
    t << StandaloneTable{QStringLiteral("userrole"),
                         nullable({{"username", QStringLiteral("varchar(20)")},
                                   {"lpass", QStringLiteral("varchar(255)")},
                                   {"role", QStringLiteral("varchar(20)")},
                                   {"empid", QStringLiteral("varchar(20)")}})};
    // The billing base's tuning table: the columns of storesystun it is read by.
    t << StandaloneTable{QStringLiteral("systun"),
                         {colText(QStringLiteral("code"), QStringLiteral("varchar(12) not null primary key")),
                          colText(QStringLiteral("descr"), QStringLiteral("char(50) null")),
                          colTextAs(QStringLiteral("value"), k.access || k.sqlServer, QStringLiteral("varchar(80) null")),
                          colTextAs(QStringLiteral("type"), k.access || k.sqlServer, QStringLiteral("char(1) null")),
                          colText(QStringLiteral("pos"), QStringLiteral("integer null")),
                          colTextAs(QStringLiteral("remarks"), k.access,
                                 k.access ? QStringLiteral("memo null") : QStringLiteral("varchar(1000) null"))}};
    // Named counters: exactly Name then Value (rows go in without a column list).
    t << StandaloneTable{QStringLiteral("COUNTER"),
                         nullable({{"Name", QStringLiteral("varchar(20)")}, {"Value", QStringLiteral("varchar(30)")}})};
    // CURRVAL is text of 30 characters, as wide as Value in COUNTER. Counters kept as text sort as
    // text: "10" comes before "9", so convert to a number before taking the highest.
    t << StandaloneTable{QStringLiteral("COUNTERDETAIL"),
                         nullable({{"TID", QStringLiteral("varchar(60)")},
                                   {"CCODE", QStringLiteral("varchar(20)")},
                                   {"CURRVAL", QStringLiteral("varchar(30)")},
                                   {"SESSIONID", QStringLiteral("varchar(20)")},
                                   {"LASTMOD", dt}})};
    // The same two-column shape and widths as COUNTER, but other column names, so a query written
    // for one does not run on the other.
    t << StandaloneTable{QStringLiteral("ccounter"),
                         nullable({{"code", QStringLiteral("varchar(20)")}, {"cvalue", QStringLiteral("varchar(30)")}})};
    // The login record; the login completes it with the same list.
    t << StandaloneTable{QStringLiteral("progLoginStat"),
                         {colText(QStringLiteral("code"), QStringLiteral("char(10) not null")),
                          colText(QStringLiteral("progLogID"), QStringLiteral("varchar(20) null")),
                          colText(QStringLiteral("progLoginTime"), dt + QStringLiteral(" null")),
                          colText(QStringLiteral("progLoginOut"), dt + QStringLiteral(" null")),
                          colText(QStringLiteral("progName"), QStringLiteral("varchar(50) null")),
                          colText(QStringLiteral("progver"), QStringLiteral("varchar(50) null")),
                          colText(QStringLiteral("descr"), QStringLiteral("varchar(255) null")),
                          colText(QStringLiteral("machineName"), QStringLiteral("varchar(255) null")),
                          colText(QStringLiteral("machineID"), QStringLiteral("varchar(255) null")),
                          colText(QStringLiteral("PORTNO"), QStringLiteral("integer null"))}};
    // Value is a number here, while the Value of COUNTER is text.
    t << StandaloneTable{QStringLiteral("VQ_Role_Right_Mast"), nullable({{"transcode", integer}, {"Value", integer}})};
    // The transcode is an integer as in VQ_Role_Right_Mast, so the two can be matched without
    // conversion. Nothing makes it unique, so one transcode can stand beside several roles.
    t << StandaloneTable{QStringLiteral("VQ_Role_Right_tr"), nullable({{"transcode", integer}, {"role", code}})};
    // The code is a primary key: each message needs its own, and an insert with a used one is
    // refused. The other columns may be null, so a message can be stored before it has a readtime.
    // message and detailmsg take the long text type chosen above.
    t << StandaloneTable{QStringLiteral("vqmsg"),
                         {colText(QStringLiteral("code"), QStringLiteral("varchar(10) not null primary key")),
                          colText(QStringLiteral("fuser"), QStringLiteral("varchar(20) null")),
                          colText(QStringLiteral("touser"), QStringLiteral("varchar(50) null")),
                          colText(QStringLiteral("message"), memo + QStringLiteral(" null")),
                          colText(QStringLiteral("sendtime"), dt + QStringLiteral(" null")),
                          colText(QStringLiteral("readtime"), dt + QStringLiteral(" null")),
                          colText(QStringLiteral("isread"), QStringLiteral("char(1) null")),
                          colText(QStringLiteral("detailmsg"), memo + QStringLiteral(" null"))}};
    // Patient billing.
    t << StandaloneTable{QStringLiteral("patient"),
                         nullable({{"code", code}, {"name", name}, {"gName", name}, {"age", num}, {"sex", flag},
                                   {"addr1", name}, {"addr2", name}, {"city", QStringLiteral("varchar(50)")},
                                   {"phone1", QStringLiteral("varchar(20)")}, {"phone2", QStringLiteral("varchar(20)")},
                                   {"mobile", QStringLiteral("varchar(20)")}, {"ssno", QStringLiteral("varchar(20)")}})};
    // The name's prefix (Mr, Mrs) shown with the patient's earlier visits.
    t.last().columns << nullable({{"pre", code}});
    // The columns are gathered in three steps but sent as a single list, so a new bills table has
    // them all from the start. patno and pcode are both codes of ten characters and separate
    // columns; joining on the wrong one raises no error, it just finds other rows. discharge is a
    // character while dischwoutbill and entrytype are integers.
    t << StandaloneTable{QStringLiteral("bills"),
                         nullable({{"patno", code}, {"pcode", code}, {"typ", flag}, {"bdate", dt}, {"admission", dt},
                                   {"disdate", dt}, {"discharge", flag}, {"dischwoutbill", integer},
                                   {"Locked", QStringLiteral("varchar(50)")}, {"cardno", code}, {"panel", code},
                                   {"consinch", code}, {"cons", code}, {"entrytype", integer}, {"source", code},
                                   {"typeopd", code}})};
    // What the patient bill routines read and write on the bill row.
    t.last().columns << nullable({{"cancel", flag}, {"BillCat", code}, {"vqbilltype", code}, {"parentpatno", code},
                                  {"consa", num}, {"taxp", num}, {"totalamt", num}, {"dptcons", num},
                                  {"taxamount", num}, {"amt", num}, {"linktopatno", code}});
    // What the patient searches show of a bill.
    t.last().columns << nullable({{"billno", code}, {"username", QStringLiteral("varchar(50)")},
                                  {"patientclass", code}, {"emergencytypeopd", integer}});
    // Bill lines: the patient bill lines and the accounts base's item lines
    // share the table.
    t << StandaloneTable{QStringLiteral("billtr"),
                         nullable({{"BillNo", code}, {"patno", code}, {"visitno", num}, {"sno", integer},
                                   {"icode", code}, {"qty", num}, {"fromdate", dt}, {"bdate", dt}, {"todate", dt},
                                   {"rate", num}, {"amt", num}, {"power", code}, {"descr", QStringLiteral("varchar(255)")},
                                   {"username", code}, {"lastmod", dt}, {"consp", num}, {"consa", num},
                                   {"PatName", name}, {"status", code}, {"Cancel", flag}, {"RectNo", code},
                                   {"Adate", flag}, {"PackCode", code}, {"ChemSNO", QStringLiteral("varchar(20)")}, {"DailySNo", num},
                                   {"DOCTYPE", code}, {"SurgeryCode", code}, {"TabVal", num},
                                   {"ConsDetl", QStringLiteral("varchar(255)")}, {"consby", code}, {"ramt", num},
                                   {"labno", code}, {"rmks", QStringLiteral("varchar(255)")}, {"PSNo", num},
                                   {"PackenDATE", dt}, {"packstdate", dt}, {"TRID", code}, {"cons", code},
                                   {"isaddroom", integer}, {"tc", QStringLiteral("char(2)")}, {"acode", code},
                                   {"date", dt}, {"qty2", num}, {"qty3", num}, {"discp", num}, {"addp", num},
                                   {"RI", flag}, {"active", flag}, {"igrp", code}, {"unit", code}, {"taxp", num},
                                   {"grossamt", num}, {"codefld1", QStringLiteral("varchar(20)")},
                                   {"godowncode", code}, {"disc", num}, {"fld1", name}, {"fld2", name},
                                   {"fld3", name}, {"saleac", code}, {"subcode", code},
                                   {"codefld2", QStringLiteral("varchar(20)")},
                                   {"codefld3", QStringLiteral("varchar(20)")}, {"narr", memo}, {"saleman", code},
                                   {"efsabillno", code}, {"efpubillno", code}, {"sitem", code}, {"manfdate", dt},
                                   {"expdt", dt}, {"freewith", code}, {"isfree", flag},
                                   {"WARRANTY", QStringLiteral("varchar(50)")}, {"CHLNO", QStringLiteral("varchar(20)")},
                                   {"vchrtype", code}, {"scheme", code}, {"orderno", code}, {"qtyperpack", num},
                                   {"typepack", code}, {"purcbillno", code}, {"itemmrp", num},
                                   {"amtbfrdiscount", num}, {"notIncludeinStockHand", integer}})};
    // The bill line's item description: a word the engines reserve.
    t.last().columns << QStringLiteral("desc,") + reservedName(QStringLiteral("desc"), k)
                            + QStringLiteral(" varchar(255) null");
    // These go on the end of billtr, behind the specially written desc column. PATCLASS is spelled
    // patientclass in bills and patclass in billsett, so a query has to use the name of the table
    // it reads.
    t.last().columns << nullable({{"taxamount", num}, {"servicechargeper", num}, {"isservicechargeEntry", integer},
                                  {"PATCLASS", code}});
    // The key fields have the same types as in billhd: billno of ten characters and tc of two.
    // Neither is unique by the table's own rules.
    t << StandaloneTable{QStringLiteral("bill"),
                         nullable({{"billno", code}, {"tc", QStringLiteral("char(2)")}, {"date", dt}, {"acode", code},
                                   {"name", name}, {"saleac", code}, {"ramt", num}, {"BILLCOMM", memo}})};
    // What the bill form writes besides: amounts, transport, excise, tax,
    // supplier and the links to other documents.
    {
        // Text of 20 characters, used also for challandate, orderdate and girdate. These are not
        // date columns: as text, 02/01/2024 sorts before 15/12/2023, so turn them into dates
        // before ordering or comparing. The braces keep the name shortText to the bill table.
        const QString shortText = QStringLiteral("varchar(20)");
        // Real date columns in this group are gentrydt, bdate and tmdate. Similar names can differ
        // in type: pdutyut is a number, but exdutyut is a code of ten characters, so text must be
        // bound for the second.
        t.last().columns << nullable(
            {{"billdesc", memo}, {"gtot", num}, {"amt", num}, {"bfrmtype", code}, {"gateno", code},
             {"gentrydt", dt}, {"bdate", dt}, {"ORDERNO", code}, {"challanno", code}, {"challandate", shortText},
             {"orderdate", shortText}, {"GIRNO", code}, {"girdate", shortText}, {"vehicleno", shortText},
             {"TRANSPORT", name}, {"PVTMARK", name}, {"wt", shortText}, {"billtype", flag}, {"discp", num},
             {"discamt", num}, {"pbillno", shortText}, {"RI", flag}, {"pmcode", code}, {"Pinvno", shortText},
             {"tmdate", dt}, {"pqty", num}, {"pdutyrt", num}, {"pdutyut", num}, {"pexduty", num}, {"paccesse", num},
             {"prg23d", shortText}, {"prg23dent", shortText}, {"pdesc", shortText}, {"pident", shortText},
             {"ptarriff", shortText}, {"pcessrate", num}, {"pcessamt", num}, {"exduty", num}, {"exdutyRT", num},
             {"exdutyut", code}, {"educess", num}, {"educessRT", num}, {"taxhead", code}, {"Form", shortText},
             {"staxp", num}, {"staxamt", num}, {"SUPPLNAME", name}, {"ADD1", name}, {"ADD2", name}, {"ADD3", name},
             {"DESPTHRU", name}, {"DESTINATION", name}, {"ISmember", flag}, {"CREDITNOTENO", code},
             {"vcodecash", code}, {"OURBILLNO", code}, {"MARK", flag}});
        // Where the consignment goes: read with the transport details of a bill.
        t.last().columns << nullable({{"girto", shortText}});
    }
    // value is text of up to 100 characters; the numbers are in amtval and amtp. Adding up value
    // would rely on the engine turning text into numbers, so sums belong on the other two.
    t << StandaloneTable{QStringLiteral("billhd"),
                         nullable({{"billno", code}, {"tc", QStringLiteral("char(2)")}, {"hcode", code},
                                   {"amtval", num}, {"amtp", num}, {"drcr", flag}, {"value", name},
                                   {"Type", flag}, {"RI", flag}})};
    // fld1 to fld3 are numbers here, while the columns of the same names in billtr are text of 100
    // characters. Copying from an item to a bill line turns a number into text; the other way
    // fails for any text that is not a number. BARCODE is text, so leading zeros survive.
    t << StandaloneTable{QStringLiteral("item"),
                         nullable({{"CODE", code}, {"name", name}, {"rate", num}, {"grp", code}, {"Prate", num},
                                   {"saleac", code}, {"purcac", code}, {"TAXP", num}, {"fld1", num}, {"fld2", num},
                                   {"fld3", num}, {"BARCODE", QStringLiteral("varchar(30)")}, {"orate", num},
                                   {"itemMake", QStringLiteral("varchar(50)")}, {"balance", num}, {"balance2", num},
                                   {"balance3", num}, {"tmpbal", num}, {"tmpbal2", num}, {"tmpbal3", num},
                                   {"unit", code}, {"staxcat1", code}, {"staxcat2", code}, {"staxcat3", code}})};
    // The opening stock and rate the stock in hand reads.
    t.last().columns << nullable({{"opbal", num}, {"opsrate", num}});
    // No more than a code and its name, both nullable.
    t << StandaloneTable{QStringLiteral("corschmast"), nullable({{"CODE", code}, {"name", name}})};
    // ITEMCODE and ITEMCODE1 are two separate codes, each as wide as CODE in item. The widths
    // fwidth and twidth are numbers, so a range test on them compares by size and not by spelling.
    t << StandaloneTable{QStringLiteral("schemedef"),
                         nullable({{"scode", code}, {"grp", code}, {"fwidth", num}, {"twidth", num}, {"freeitem", flag},
                                   {"lessrate", num}, {"ITEMCODE", code}, {"ITEMCODE1", code}})};
    // Just two columns. externalset is an integer as in storepageset, but the code is a
    // varchar(10) here and a char(8) there, so a code of nine characters fits only this table.
    t << StandaloneTable{QStringLiteral("pageset"), nullable({{"code", code}, {"externalset", integer}})};
    // Positions are numbers with fractions, while detlen and lastpgftln are whole numbers. The
    // text parts are long text, each held to the limit of its own column rather than to one limit
    // for the whole layout.
    t << StandaloneTable{QStringLiteral("billsett"),
                         nullable({{"code", code}, {"pgtop", num}, {"pglft", num}, {"pgln", num}, {"deschead", memo},
                                   {"descnxthead", memo}, {"descnxtfoot", memo}, {"detlen", integer},
                                   {"descbody", memo}, {"descfoot", memo}, {"lastpgfooter", memo},
                                   {"lastpgftln", integer}})};
    // The patient class of a room line.
    t.last().columns << nullable({{"patclass", code}});
    // The type added just below is a text code, although its values look like numbers: compare it
    // with '2' or '3' in quotes. PostgreSQL rejects a comparison of a varchar column with a bare
    // 2.
    t << StandaloneTable{QStringLiteral("DMAST"),
                         nullable({{"code", code}, {"Name", name}, {"main", flag}, {"DCODE", code}, {"discard", flag},
                                   {"isapplicableopd", flag}, {"incsubdept", flag}, {"AllowSelCons", flag},
                                   {"sufx", code}})};
    // The kind of department (2 medicine, 3 consultants) the service lists offer.
    t.last().columns << nullable({{"type", code}});
    // Laboratory departments, surgery types and each user's favourite
    // departments, read by the service selection.
    t << StandaloneTable{QStringLiteral("labdept"), nullable({{"code", code}})};
    // The code is as wide as SurgeryCode in billtr, so each code listed here fits a bill line.
    t << StandaloneTable{QStringLiteral("surgerytyp"), nullable({{"code", code}, {"Name", name}})};
    // Four fixed pairs: dcode1 belongs with dname1, up to dcode4 with dname4. A fifth favourite
    // would need two more columns. The name is a copy, so renaming a department in DMAST leaves
    // the old name here until it is written again. The table itself does not stop a user from
    // having two rows.
    t << StandaloneTable{QStringLiteral("vq_fast_access_dept"),
                         nullable({{"username", QStringLiteral("varchar(50)")}, {"dcode1", code}, {"dcode2", code},
                                   {"dcode3", code}, {"dcode4", code}, {"dname1", name}, {"dname2", name},
                                   {"dname3", name}, {"dname4", name}})};
    // rtype has the width of code in RTYPE, and Floor that of code in floormart. NOTINUSE may be
    // null, and the condition NOTINUSE = 0 passes over such rooms, so a list of usable rooms has
    // to test for null as well.
    t << StandaloneTable{QStringLiteral("ROOMMAST"),
                         nullable({{"code", code}, {"name", name}, {"rate", num}, {"rtype", code}, {"NOTINUSE", integer},
                                   {"grp", code}, {"perc", num}, {"pdcode", code}, {"netrate", num},
                                   {"rmks", QStringLiteral("varchar(50)")}, {"SPL", code}, {"PCOST", num},
                                   {"ipdrate", num}, {"listshead", code}, {"Gender", flag}, {"Floor", code},
                                   {"taxp", num}, {"comm", num}, {"patientclass", code}})};
    // ISEMERGENCY and NOTINUSE are nullable integers, so a type entered without them holds null
    // and not 0.
    t << StandaloneTable{QStringLiteral("RTYPE"),
                         nullable({{"code", code}, {"name", name}, {"ISEMERGENCY", integer}, {"NOTINUSE", integer},
                                   {"patientclass", code}})};
    // FLOORORDER is an integer so that floor 2 sorts before floor 10; sorting by the text code
    // would put "10" before "2".
    t << StandaloneTable{QStringLiteral("floormart"),
                         nullable({{"code", code}, {"name", name}, {"FLOORORDER", integer}})};
    // isrelease is null until something is written to it, which is not the same as 0 in a
    // condition. Nothing limits a room to one row.
    t << StandaloneTable{QStringLiteral("Vq_Phy_Release_Room"),
                         nullable({{"roomno", code}, {"patno", code}, {"isrelease", integer}})};
    // With a single column, the presence of a row is all this table can tell about a patient.
    t << StandaloneTable{QStringLiteral("Vq_DisPatRoomStatus"), nullable({{"patno", code}})};
    // Its Code has the same type as Critical in Critical_RateList, so the two can be compared
    // directly.
    t << StandaloneTable{QStringLiteral("CriticalMast"), nullable({{"Code", code}, {"Name", name}})};
    // Starts with the room alone; the next statement adds the other parts of the rate's address
    // and the Rate itself. No key spans room, Critical, panel and class, so the table accepts two
    // rates for the same combination and a reader can get more than one row.
    t << StandaloneTable{QStringLiteral("Critical_RateList"), nullable({{"Roomcode", code}})};
    t.last().columns << nullable({{"Critical", code}, {"panelCode", code}, {"patclass", code}, {"Rate", num}});
    // The consultant's columns come in three steps, all into this one table. isUseratefor is an
    // integer and useRateFor a code: two columns whose names are easily confused, so check the
    // type when binding a value.
    t << StandaloneTable{QStringLiteral("Consmast"),
                         nullable({{"code", code}, {"name", name}, {"spl", code}, {"pre", code}, {"NOTINUSE", integer}})};
    // The consultant's visit charges and rate substitution, read by the service rates.
    t.last().columns << nullable({{"dtype", code}, {"ncharge", num}, {"EVISIT", num}, {"revisitrate", num},
                                  {"halfVisit", num}, {"taxp", num}, {"isUseratefor", integer},
                                  {"useRateFor", code}});
    // The consultant's department, rate and kind, handed back by the consultant search.
    t.last().columns << nullable({{"grp", code}, {"Rate", num}, {"constyp", code}});
    // Specialities, the specialities of a department, and a department's own
    // list of specialities and consultants for its services.
    t << StandaloneTable{QStringLiteral("SPLMAST"), nullable({{"code", code}, {"name", name}})};
    // Pairs a department with a speciality, each column as wide as the code in DMAST and SPLMAST.
    // The same pair can be stored twice, and a join would then list the speciality twice.
    t << StandaloneTable{QStringLiteral("dmasttr"), nullable({{"dmastcode", code}, {"splcode", code}})};
    // One row can name a department, a speciality and a consultant, and each of the three may be
    // null. An inner join on ConsCode loses the rows without a consultant.
    t << StandaloneTable{QStringLiteral("DeptCons"),
                         nullable({{"DeptCode", code}, {"splcode", code}, {"ConsCode", code}})};
    // CARDNO is as wide as cardno in bills, so a card number can be copied between them whole.
    t << StandaloneTable{QStringLiteral("Current_Card"), nullable({{"Pcode", code}, {"CARDNO", code}})};
    // chqno is text, so a cheque number such as 000123 keeps its zeros. CANCEL may be null on a
    // payment, which a total of valid payments has to allow for.
    t << StandaloneTable{QStringLiteral("Payment"),
                         nullable({{"rectno", code}, {"patno", code}, {"pcode", code}, {"bdate", dt}, {"amt", num},
                                   {"chqno", QStringLiteral("varchar(20)")}, {"chqdt", dt}, {"ptype", code},
                                   {"CANCEL", flag}})};
    // receiptno has the width of rectno in Payment, although the names differ.
    t << StandaloneTable{QStringLiteral("vq_Request_Cancellation"), nullable({{"receiptno", code}})};
    t << StandaloneTable{QStringLiteral("sourcemast"), nullable({{"code", code}, {"name", name}})};
    t << StandaloneTable{QStringLiteral("vq_patientclass"), nullable({{"code", code}, {"name", name}})};
    // patientclass is as wide as the code in vq_patientclass; no foreign key is declared, so a
    // class that does not exist is accepted as well.
    t << StandaloneTable{QStringLiteral("opdtype"), nullable({{"code", code}, {"name", name}, {"patientclass", code}})};
    // Production processes.
    t << StandaloneTable{QStringLiteral("procmain"), nullable({{"Code", code}, {"Name", name}})};
    // QTY and KGS are two independent numbers, and either may be null. In SQL a calculation with
    // null gives null, so a sum of both is lost when one is missing.
    t << StandaloneTable{QStringLiteral("proctr"),
                         nullable({{"pcode", code}, {"icode", code}, {"RI", flag}, {"QTY", num}, {"KGS", num}})};
    // Label layouts and their elements.
    t << StandaloneTable{QStringLiteral("labelmast"),
                         nullable({{"code", QStringLiteral("char(30)")}, {"name", QStringLiteral("char(30)")},
                                   {"lquery", memo}, {"tablename", QStringLiteral("varchar(100)")}, {"width", num},
                                   {"height", num}, {"topmargin", num}, {"leftMargin", num}, {"horzdiff", num},
                                   {"vertdiff", num}, {"horzlnum", integer}, {"vertlnum", integer},
                                   {"numlabel", integer}, {"draftmode", integer}, {"draftmodefont", integer},
                                   {"labeldraftSett", memo}})};
    // Collected in a list of its own because top and left, which come next, cannot go through
    // nullable().
    QStringList mini = nullable({{"mcode", QStringLiteral("char(30)")}, {"code", QStringLiteral("char(30)")},
                                 {"type", QStringLiteral("char(1)")}, {"scaption", memo},
                                 {"tag", QStringLiteral("char(30)")}});
    // The entry is written by hand as plain name, comma, column definition. For top this gives
    // top,[top] float null on Access and SQL Server, and top,"top" float null on SQLite and
    // PostgreSQL. The plain name before the comma stays free of brackets and quotes on every
    // engine.
    for (const char* pos : {"top", "left"}) {
        const QString n = QString::fromLatin1(pos);
        mini << n + QLatin1Char(',') + reservedName(n, k) + QStringLiteral(" float null");
    }
    // Added after the loop, so top and left stand between tag and width in the finished table. An
    // insert without column names would have to follow that order.
    mini << nullable({{"width", num}, {"height", num}, {"fontname", QStringLiteral("char(40)")},
                      {"fontsize", integer}, {"nochar", integer}, {"nbarwidth", num}, {"symb", integer},
                      {"isbarcode", integer}});
    // The list is copied into the table here, so later additions to mini would not reach it.
    t << StandaloneTable{QStringLiteral("minilabel"), mini};
    // Joined last, so these tables are also built last. A name used both here and above would be
    // handled twice by buildStandaloneTables().
    t << hospitalTables();
    return t;
}

// Running it again is cheap: tables made the first time are then found by name and skipped. Only
// the name is compared, so a table that exists with fewer columns is left as it is.
void buildStandaloneTables()
{
    db::Connection& c = common::connectionOr(nullptr);
    // One catalog read for all of them.
    QSet<QString> existing;
    // Both sides are put in lower case because engines report names differently: DMAST created
    // without quotes is listed as dmast by PostgreSQL. Without this the table would count as
    // missing at each start. On an empty database the set stays empty and all tables are built.
    for (const QString& n : c.tableNames())
        existing.insert(n.toLower());
    // Tables are taken in list order. The set of names is not extended in the loop, so it shows
    // the database as it was before the first table was created.
    for (const StandaloneTable& table : standaloneTables()) {
        if (existing.contains(table.name.toLower()))
            continue;   // the owner's table: never altered
        // Reached only when the name was not in the catalog, so this call is there to create. It
        // takes the columns first and the table name second. No result is looked at, and the loop
        // goes on with the next table unless the call throws.
        common::createOrAlterTable(table.columns, table.name);
    }
}

} // namespace first
