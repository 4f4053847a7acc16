/*
 * Gives the column lists of the print layout and settings tables as text, each column as a name
 * with its SQL type and null rule. The functions run no SQL and keep no state: each call builds a
 * new list and returns it by value, so a caller may change its copy freely. Two tables,
 * storepageset and billpos, have a first and a second list that overlap, so a change to a shared
 * column concerns both. Only columns_storesystun_1 picks types by the kind of database, and only
 * columns_tagmemo_1 takes a width from a shared constant.
 */
#include "startup/schema_lists.h"
#include "startup/schema_text.h"

#include "common/layoutmemory.h"

namespace first::schema {

using namespace listtext;

// The full storepageset list: 143 columns, against 82 in columns_storepageset_2. 81 names stand in
// both, and the 62 from showAmount to showamtbeforedis stand only here. Each column accepts null,
// code included, so the table itself refuses neither a row without a code nor two rows with the
// same one, and a reader has to expect null in any setting.
QStringList columns_storepageset_1()
{
    // Settings of one character and settings held as integers are mixed: pdesc is compared with a
    // quoted character, hidevchr with a number. Captions are mixed too. On engines that pad char
    // columns, the caption "Tax" in taxpas, a char(50), comes back with 47 trailing blanks, while
    // in showunitas, a varchar(50), it stays 3 characters long. Trim such a caption before
    // measuring or joining it.
    return {
        colText("code", "char(8) null"),
        colText("tlines", "integer null"),
        colText("plength", "integer null"),
        colText("bottommargin", "float null"),
        colText("pdesc", "char(1) null"),
        colText("pcompress", "integer null"),
        colText("picode", "char(1) null"),
        colText("pgroup", "char(1) null"),
        colText("punit", "char(1) null"),
        colText("pqty2", "integer null"),
        colText("pdis", "char(1) null"),
        colText("psno", "char(1) null"),
        colText("vline", "char(1) null"),
        colText("reptype", "char(1) null"),
        colText("items", "integer null"),
        colText("lmargin", "float null"),
        colText("tmargin", "float null"),
        colText("paddr", "char(1) null"),
        colText("invoiceAs", "varchar(30) null"),
        colText("showtotal", "char(1) null"),
        colText("head1", "varchar(200) null"),
        colText("head2", "varchar(200) null"),
        colText("head3", "varchar(200) null"),
        colText("head4", "varchar(200) null"),
        colText("head5", "varchar(200) null"),
        colText("head6", "varchar(200) null"),
        colText("head7", "varchar(200) null"),
        colText("head8", "varchar(200) null"),
        colText("head9", "varchar(200) null"),
        colText("head10", "varchar(200) null"),
        colText("head11", "varchar(200) null"),
        colText("head12", "varchar(200) null"),
        colText("foot1", "varchar(200) null"),
        colText("foot2", "varchar(200) null"),
        colText("foot3", "varchar(200) null"),
        colText("foot4", "varchar(200) null"),
        colText("foot5", "varchar(200) null"),
        colText("foot6", "varchar(200) null"),
        colText("foot7", "varchar(200) null"),
        colText("foot8", "varchar(200) null"),
        colText("foot9", "varchar(200) null"),
        colText("foot10", "varchar(200) null"),
        colText("foot11", "varchar(200) null"),
        colText("foot12", "varchar(200) null"),
        colText("CRYHEAD", "memo null"),
        colText("CRYFOOT", "memo null"),
        colText("CRYREPFOOT", "memo null"),
        colText("HeadHT", "float null"),
        colText("FootHT", "float null"),
        colText("repFootHT", "float null"),
        colText("decqty", "integer null"),
        colText("currptype", "char(1) null"),
        colText("border", "char(1) null"),
        colText("circleamt", "char(1) null"),
        colText("additional", "char(1) null"),
        colText("maxpagewidth", "float null"),
        colText("showcodeas", "varchar(20) null"),
        colText("showdescas", "varchar(20) null"),
        colText("showrateas", "varchar(20) null"),
        colText("roadpas", "varchar(20) null"),
        colText("SHOWQTYAS", "varchar(20) null"),
        colText("batchno", "char(1) null"),
        colText("expirydt", "char(1) null"),
        colText("narr", "char(1) null"),
        colText("hidevchr", "integer null"),
        colText("SHOWDESQTY", "integer null"),
        colText("hiderect", "integer null"),
        colText("showunitas", "varchar(50) null"),
        colText("showgrdateas", "varchar(50) null"),
        colText("showtotalas", "varchar(50) null"),
        colText("showtotamt", "integer null"),
        colText("showqty2", "integer null"),
        colText("showaddp", "integer null"),
        colText("showqpack", "integer null"),
        colText("showextracomp", "integer null"),
        colText("showratefmt", "integer null"),
        colText("showgroupfmt", "integer null"),
        colText("showtransdet", "integer null"),
        colText("transtp", "integer null"),
        colText("showReceived", "integer null"),
        colText("showextraqty", "integer null"),
        colText("showAmount", "integer null"),
        colText("showRate", "integer null"),
        colText("showqtytot", "integer null"),
        colText("showqty2tot", "integer null"),
        colText("showprvbal", "integer null"),
        colText("showsize", "integer null"),
        colText("wtas", "varchar(30) null"),
        colText("lrpas", "varchar(30) null"),
        colText("hidert", "integer null"),
        colText("showmrp", "integer null"),
        colText("tpas", "varchar(30) null"),
        colText("hideamt", "integer null"),
        colText("repstretch", "integer null"),
        colText("showremarks", "integer null"),
        colText("extraspace", "integer null"),
        colText("horizontallines", "integer null"),
        colText("narration", "varchar(50) null"),
        colText("AMTWORDS", "integer null"),
        colText("chkPreakpage", "integer null"),
        colText("shownulldis", "integer null"),
        colText("showdisamt", "integer null"),
        colText("showtaxp", "integer null"),
        colText("printstyle", "integer null"),
        colText("groupas", "char(50) null"),
        colText("disamtas", "char(50) null"),
        colText("batchas", "char(50) null"),
        colText("qty2as", "char(50) null"),
        colText("qtypackas", "char(50) null"),
        colText("taxpas", "char(50) null"),
        colText("expiryas", "varchar(50) null"),
        colText("showgrtoas", "varchar(50) null"),
        colText("addpas", "char(50) null"),
        colText("prntgatepass", "char(1) null"),
        colText("manlen", "integer null"),
        colText("squeezedesc", "integer null"),
        colText("chkLogo", "integer null"),
        colText("logoleft", "float null"),
        colText("LogoTop", "float null"),
        colText("logoHt", "float null"),
        colText("logoWd", "float null"),
        colText("wrap", "integer null"),
        colText("picfile", "varchar(100) null"),
        colText("note1", "varchar(50) null"),
        colText("note2", "varchar(50) null"),
        colText("note3", "varchar(50) null"),
        colText("note4", "varchar(50) null"),
        colText("note5", "varchar(50) null"),
        colText("PVTMARK", "varchar(20) null"),
        colText("externalset", "integer null"),
        colText("shadeeff", "integer null"),
        colText("hideborder", "integer null"),
        colText("breakenters", "integer null"),
        colText("hidepageno", "integer null"),
        colText("isWinPrint", "integer null"),
        colText("printbillcomm", "integer null"),
        colText("showpageno", "integer null"),
        colText("minlines", "integer null"),
        colText("showbalance", "integer null"),
        colText("showlastIdate", "integer null"),
        colText("lastindentdate", "varchar(50) null"),
        colText("showamtaftrtax", "integer null"),
        colText("showamtbeforedis", "integer null"),
    };
}

// The fuller of the two billpos lists: ln stands only here, the other four columns are also in
// columns_billpos_2 with the same types. There is no key, so many rows can share one code. SQL
// promises no row order by itself, so a reader that needs a sequence must sort by pos.
QStringList columns_billpos_1()
{
    // The code is 15 characters wide here and 8 in storepageset, so a ten-character code would fit
    // this table and not that one.
    return {
        colText("code", "char(15) null"),
        colText("pos", "integer null"),
        colText("cwidth", "float null"),
        colText("tc", "char(8) null"),
        colText("ln", "float null"),
    };
}

// A single nullable text column without a key: the table accepts the same text twice, and an empty
// row as well.
QStringList columns_copynote_1()
{
    return {
        colText("code", "varchar(50) null"),
    };
}

// The same twelve head and twelve foot lines as in storepageset, but half as wide: a line of 150
// characters fits head1 there (200) and is too long for head1 here (100). Check the length before
// copying lines from one table to the other. The code is a varchar, so it is not padded as the
// char(8) code of storepageset can be.
QStringList columns_cstheadfoot_1()
{
    return {
        colText("code", "varchar(10) null"),
        colText("head1", "varchar(100) null"),
        colText("head2", "varchar(100) null"),
        colText("head3", "varchar(100) null"),
        colText("head4", "varchar(100) null"),
        colText("head5", "varchar(100) null"),
        colText("head6", "varchar(100) null"),
        colText("head7", "varchar(100) null"),
        colText("head8", "varchar(100) null"),
        colText("head9", "varchar(100) null"),
        colText("head10", "varchar(100) null"),
        colText("head11", "varchar(100) null"),
        colText("head12", "varchar(100) null"),
        colText("foot1", "varchar(100) null"),
        colText("foot2", "varchar(100) null"),
        colText("foot3", "varchar(100) null"),
        colText("foot4", "varchar(100) null"),
        colText("foot5", "varchar(100) null"),
        colText("foot6", "varchar(100) null"),
        colText("foot7", "varchar(100) null"),
        colText("foot8", "varchar(100) null"),
        colText("foot9", "varchar(100) null"),
        colText("foot10", "varchar(100) null"),
        colText("foot11", "varchar(100) null"),
        colText("foot12", "varchar(100) null"),
    };
}

// The header is the one mandatory part: an insert that names only the footer is refused, since no
// default is given for the header. There is no code column either, so the list offers nothing to
// tell one row from another by.
QStringList columns_storerformat_1()
{
    return {
        colText("header", "memo not null"),
        colText("footer", "memo null"),
    };
}

// Unlike in columns_storerformat_1, the header may be null here, so a row can be inserted first
// and its three parts filled in later. It has no code column to pick a row by.
QStringList columns_letformat_1()
{
    return {
        colText("header", "memo null"),
        colText("center", "memo null"),
        colText("footer", "memo null"),
    };
}

// The one list in this group with a primary key: a second row with the same code is refused, and
// so is a row without a code. Code that writes a setting must therefore update the row when it
// exists and insert only when it does not. The systun table of standaloneTables() repeats these
// columns without dob, so a type changed here has to be changed there too.
QStringList columns_storesystun_1()
{
    // Built anew on each call and not kept, so the choices below follow the kind of database found
    // at the time of the call.
    const Kind k;
    // The flag given to colTextAs is true on Access and SQL Server for value and type, but on
    // Access alone for remarks. The type of remarks turns on the same test: memo on Access,
    // varchar(1000) elsewhere. A remark of 1500 characters is thus storable on Access, while an
    // engine that enforces lengths does not take it whole.
    return {
        colText("code", "varchar(12) not null primary key"),
        colText("descr", "char(50) null"),
        colTextAs("value", k.access || k.sqlServer, "varchar(80) null"),
        colTextAs("type", k.access || k.sqlServer, "char(1) null"),
        colText("dob", k.dateType() + " null"),
        colText("pos", "integer null"),
        colTextAs("remarks", k.access, k.access ? "memo null" : "varchar(1000) null"),
    };
}

// The code must be given but is not a key, so two rows with the same code are possible, and the
// writer has to look for an existing row itself. The three text parts and the five heights may
// each be null, so a reader needs a fallback for a missing height.
QStringList columns_letters_1()
{
    // A char(10) code is padded on some engines: "L1" can come back followed by eight blanks. Trim
    // it before comparing it in program code.
    return {
        colText("code", "char(10) not null"),
        colText("name", "varchar(50) null"),
        colText("header", "memo null"),
        colText("body", "memo null"),
        colText("footer", "memo null"),
        colText("hcheight", "float null"),
        colText("h2height", "float null"),
        colText("cheight", "float null"),
        colText("dlheight", "float null"),
        colText("fheight", "float null"),
    };
}

// The width of tagname comes from the constant in common/layoutmemory.h, so code that uses the
// same constant agrees with the column on the longest key. A larger constant widens the column of
// a newly created table; a column that already exists keeps its old type.
QStringList columns_tagmemo_1()
{
    // The marker %1 is replaced by the number: a constant of 40 would give "varchar(40) null". The
    // other two widths are fixed here, so a value longer than 30 characters does not fit tagval
    // whatever the constant says.
    return {
        colText("tagname", QStringLiteral("varchar(%1) null").arg(common::kTagMemoKeyWidth)),
        colText("tagtype", "char(1) null"),
        colText("tagval", "varchar(30) null"),
    };
}

// The later list: it repeats columns of the first (some with other types, which
// an existing column keeps) and adds MRP.
QStringList columns_storepageset_2()
{
    // Five shared columns have another type than in the first list: pcompress is char(1) instead
    // of integer, and lmargin, tmargin, repFootHT and maxpagewidth are integer instead of float.
    // Which list reaches a database first therefore decides whether a margin of 0.5 can be kept as
    // a fraction. MRP is a column of its own, not another spelling of showmrp in the first list. A
    // new setting added only here will be absent wherever just the first list is applied.
    return {
        colText("code", "char(8) null"),
        colText("tlines", "integer null"),
        colText("plength", "integer null"),
        colText("bottommargin", "float null"),
        colText("pdesc", "char(1) null"),
        colText("pcompress", "char(1) null"),
        colText("picode", "char(1) null"),
        colText("pgroup", "char(1) null"),
        colText("punit", "char(1) null"),
        colText("pqty2", "integer null"),
        colText("pdis", "char(1) null"),
        colText("psno", "char(1) null"),
        colText("vline", "char(1) null"),
        colText("reptype", "char(1) null"),
        colText("items", "integer null"),
        colText("lmargin", "integer null"),
        colText("tmargin", "integer null"),
        colText("paddr", "char(1) null"),
        colText("invoiceAs", "varchar(30) null"),
        colText("showtotal", "char(1) null"),
        colText("head1", "varchar(200) null"),
        colText("head2", "varchar(200) null"),
        colText("head3", "varchar(200) null"),
        colText("head4", "varchar(200) null"),
        colText("head5", "varchar(200) null"),
        colText("head6", "varchar(200) null"),
        colText("head7", "varchar(200) null"),
        colText("head8", "varchar(200) null"),
        colText("head9", "varchar(200) null"),
        colText("head10", "varchar(200) null"),
        colText("head11", "varchar(200) null"),
        colText("head12", "varchar(200) null"),
        colText("foot1", "varchar(200) null"),
        colText("foot2", "varchar(200) null"),
        colText("foot3", "varchar(200) null"),
        colText("foot4", "varchar(200) null"),
        colText("foot5", "varchar(200) null"),
        colText("foot6", "varchar(200) null"),
        colText("foot7", "varchar(200) null"),
        colText("foot8", "varchar(200) null"),
        colText("foot9", "varchar(200) null"),
        colText("foot10", "varchar(200) null"),
        colText("foot11", "varchar(200) null"),
        colText("foot12", "varchar(200) null"),
        colText("CRYHEAD", "memo null"),
        colText("CRYFOOT", "memo null"),
        colText("CRYREPFOOT", "memo null"),
        colText("HeadHT", "float null"),
        colText("FootHT", "float null"),
        colText("repFootHT", "integer null"),
        colText("decqty", "integer null"),
        colText("currptype", "char(1) null"),
        colText("border", "char(1) null"),
        colText("circleamt", "char(1) null"),
        colText("additional", "char(1) null"),
        colText("maxpagewidth", "integer null"),
        colText("showcodeas", "varchar(20) null"),
        colText("showdescas", "varchar(20) null"),
        colText("showrateas", "varchar(20) null"),
        colText("roadpas", "varchar(20) null"),
        colText("SHOWQTYAS", "varchar(20) null"),
        colText("batchno", "char(1) null"),
        colText("expirydt", "char(1) null"),
        colText("narr", "char(1) null"),
        colText("hidevchr", "integer null"),
        colText("SHOWDESQTY", "integer null"),
        colText("hiderect", "integer null"),
        colText("showunitas", "varchar(50) null"),
        colText("showgrdateas", "varchar(50) null"),
        colText("showtotalas", "varchar(50) null"),
        colText("showtotamt", "integer null"),
        colText("showqty2", "integer null"),
        colText("showaddp", "integer null"),
        colText("showqpack", "integer null"),
        colText("showextracomp", "integer null"),
        colText("showratefmt", "integer null"),
        colText("showgroupfmt", "integer null"),
        colText("showtransdet", "integer null"),
        colText("transtp", "integer null"),
        colText("showReceived", "integer null"),
        colText("showextraqty", "integer null"),
        colText("MRP", "integer null"),
    };
}

// A subset of columns_billpos_1 with the same types, so after the first list it brings nothing
// new. Where this list alone has been applied there is no ln column, and a query that names ln
// fails.
QStringList columns_billpos_2()
{
    // The order of the shared columns is the same as in the first list, so rows written by
    // position agree on these four.
    return {
        colText("code", "char(15) null"),
        colText("pos", "integer null"),
        colText("cwidth", "float null"),
        colText("tc", "char(8) null"),
    };
}

} // namespace first::schema
