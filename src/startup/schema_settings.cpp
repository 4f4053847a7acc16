#include "startup/schema_lists.h"
#include "startup/schema_text.h"

namespace first::schema {

using namespace listtext;

QStringList columns_storepageset_1()
{
    return {
        spec("code", "char(8) null"),
        spec("tlines", "integer null"),
        spec("plength", "integer null"),
        spec("bottommargin", "float null"),
        spec("pdesc", "char(1) null"),
        spec("pcompress", "integer null"),
        spec("picode", "char(1) null"),
        spec("pgroup", "char(1) null"),
        spec("punit", "char(1) null"),
        spec("pqty2", "integer null"),
        spec("pdis", "char(1) null"),
        spec("psno", "char(1) null"),
        spec("vline", "char(1) null"),
        spec("reptype", "char(1) null"),
        spec("items", "integer null"),
        spec("lmargin", "float null"),
        spec("tmargin", "float null"),
        spec("paddr", "char(1) null"),
        spec("invoiceAs", "varchar(30) null"),
        spec("showtotal", "char(1) null"),
        spec("head1", "varchar(200) null"),
        spec("head2", "varchar(200) null"),
        spec("head3", "varchar(200) null"),
        spec("head4", "varchar(200) null"),
        spec("head5", "varchar(200) null"),
        spec("head6", "varchar(200) null"),
        spec("head7", "varchar(200) null"),
        spec("head8", "varchar(200) null"),
        spec("head9", "varchar(200) null"),
        spec("head10", "varchar(200) null"),
        spec("head11", "varchar(200) null"),
        spec("head12", "varchar(200) null"),
        spec("foot1", "varchar(200) null"),
        spec("foot2", "varchar(200) null"),
        spec("foot3", "varchar(200) null"),
        spec("foot4", "varchar(200) null"),
        spec("foot5", "varchar(200) null"),
        spec("foot6", "varchar(200) null"),
        spec("foot7", "varchar(200) null"),
        spec("foot8", "varchar(200) null"),
        spec("foot9", "varchar(200) null"),
        spec("foot10", "varchar(200) null"),
        spec("foot11", "varchar(200) null"),
        spec("foot12", "varchar(200) null"),
        spec("CRYHEAD", "memo null"),
        spec("CRYFOOT", "memo null"),
        spec("CRYREPFOOT", "memo null"),
        spec("HeadHT", "float null"),
        spec("FootHT", "float null"),
        spec("repFootHT", "float null"),
        spec("decqty", "integer null"),
        spec("currptype", "char(1) null"),
        spec("border", "char(1) null"),
        spec("circleamt", "char(1) null"),
        spec("additional", "char(1) null"),
        spec("maxpagewidth", "float null"),
        spec("showcodeas", "varchar(20) null"),
        spec("showdescas", "varchar(20) null"),
        spec("showrateas", "varchar(20) null"),
        spec("roadpas", "varchar(20) null"),
        spec("SHOWQTYAS", "varchar(20) null"),
        spec("batchno", "char(1) null"),
        spec("expirydt", "char(1) null"),
        spec("narr", "char(1) null"),
        spec("hidevchr", "integer null"),
        spec("SHOWDESQTY", "integer null"),
        spec("hiderect", "integer null"),
        spec("showunitas", "varchar(50) null"),
        spec("showgrdateas", "varchar(50) null"),
        spec("showtotalas", "varchar(50) null"),
        spec("showtotamt", "integer null"),
        spec("showqty2", "integer null"),
        spec("showaddp", "integer null"),
        spec("showqpack", "integer null"),
        spec("showextracomp", "integer null"),
        spec("showratefmt", "integer null"),
        spec("showgroupfmt", "integer null"),
        spec("showtransdet", "integer null"),
        spec("transtp", "integer null"),
        spec("showReceived", "integer null"),
        spec("showextraqty", "integer null"),
        spec("showAmount", "integer null"),
        spec("showRate", "integer null"),
        spec("showqtytot", "integer null"),
        spec("showqty2tot", "integer null"),
        spec("showprvbal", "integer null"),
        spec("showsize", "integer null"),
        spec("wtas", "varchar(30) null"),
        spec("lrpas", "varchar(30) null"),
        spec("hidert", "integer null"),
        spec("showmrp", "integer null"),
        spec("tpas", "varchar(30) null"),
        spec("hideamt", "integer null"),
        spec("repstretch", "integer null"),
        spec("showremarks", "integer null"),
        spec("extraspace", "integer null"),
        spec("horizontallines", "integer null"),
        spec("narration", "varchar(50) null"),
        spec("AMTWORDS", "integer null"),
        spec("chkPreakpage", "integer null"),
        spec("shownulldis", "integer null"),
        spec("showdisamt", "integer null"),
        spec("showtaxp", "integer null"),
        spec("printstyle", "integer null"),
        spec("groupas", "char(50) null"),
        spec("disamtas", "char(50) null"),
        spec("batchas", "char(50) null"),
        spec("qty2as", "char(50) null"),
        spec("qtypackas", "char(50) null"),
        spec("taxpas", "char(50) null"),
        spec("expiryas", "varchar(50) null"),
        spec("showgrtoas", "varchar(50) null"),
        spec("addpas", "char(50) null"),
        spec("prntgatepass", "char(1) null"),
        spec("manlen", "integer null"),
        spec("squeezedesc", "integer null"),
        spec("chkLogo", "integer null"),
        spec("logoleft", "float null"),
        spec("LogoTop", "float null"),
        spec("logoHt", "float null"),
        spec("logoWd", "float null"),
        spec("wrap", "integer null"),
        spec("picfile", "varchar(100) null"),
        spec("note1", "varchar(50) null"),
        spec("note2", "varchar(50) null"),
        spec("note3", "varchar(50) null"),
        spec("note4", "varchar(50) null"),
        spec("note5", "varchar(50) null"),
        spec("PVTMARK", "varchar(20) null"),
        spec("externalset", "integer null"),
        spec("shadeeff", "integer null"),
        spec("hideborder", "integer null"),
        spec("breakenters", "integer null"),
        spec("hidepageno", "integer null"),
        spec("isWinPrint", "integer null"),
        spec("printbillcomm", "integer null"),
        spec("showpageno", "integer null"),
        spec("minlines", "integer null"),
        spec("showbalance", "integer null"),
        spec("showlastIdate", "integer null"),
        spec("lastindentdate", "varchar(50) null"),
        spec("showamtaftrtax", "integer null"),
        spec("showamtbeforedis", "integer null"),
    };
}

QStringList columns_billpos_1()
{
    return {
        spec("code", "char(15) null"),
        spec("pos", "integer null"),
        spec("cwidth", "float null"),
        spec("tc", "char(2) null"),
        spec("ln", "float null"),
    };
}

QStringList columns_copynote_1()
{
    return {
        spec("code", "varchar(50) null"),
    };
}

QStringList columns_cstheadfoot_1()
{
    return {
        spec("code", "varchar(10) null"),
        spec("head1", "varchar(100) null"),
        spec("head2", "varchar(100) null"),
        spec("head3", "varchar(100) null"),
        spec("head4", "varchar(100) null"),
        spec("head5", "varchar(100) null"),
        spec("head6", "varchar(100) null"),
        spec("head7", "varchar(100) null"),
        spec("head8", "varchar(100) null"),
        spec("head9", "varchar(100) null"),
        spec("head10", "varchar(100) null"),
        spec("head11", "varchar(100) null"),
        spec("head12", "varchar(100) null"),
        spec("foot1", "varchar(100) null"),
        spec("foot2", "varchar(100) null"),
        spec("foot3", "varchar(100) null"),
        spec("foot4", "varchar(100) null"),
        spec("foot5", "varchar(100) null"),
        spec("foot6", "varchar(100) null"),
        spec("foot7", "varchar(100) null"),
        spec("foot8", "varchar(100) null"),
        spec("foot9", "varchar(100) null"),
        spec("foot10", "varchar(100) null"),
        spec("foot11", "varchar(100) null"),
        spec("foot12", "varchar(100) null"),
    };
}

QStringList columns_storerformat_1()
{
    return {
        spec("header", "memo not null"),
        spec("footer", "memo null"),
    };
}

QStringList columns_letformat_1()
{
    return {
        spec("header", "memo null"),
        spec("center", "memo null"),
        spec("footer", "memo null"),
    };
}

QStringList columns_storesystun_1()
{
    const Kind k;
    return {
        spec("code", "varchar(12) not null primary key"),
        spec("descr", "char(50) null"),
        specAs("value", k.access || k.sqlServer, "varchar(80) null"),
        specAs("type", k.access || k.sqlServer, "char(1) null"),
        spec("dob", k.dateType() + " null"),
        spec("pos", "integer null"),
        specAs("remarks", k.access, k.access ? "memo null" : "varchar(1000) null"),
    };
}

QStringList columns_letters_1()
{
    return {
        spec("code", "char(10) not null"),
        spec("name", "varchar(50) null"),
        spec("header", "memo null"),
        spec("body", "memo null"),
        spec("footer", "memo null"),
        spec("hcheight", "float null"),
        spec("h2height", "float null"),
        spec("cheight", "float null"),
        spec("dlheight", "float null"),
        spec("fheight", "float null"),
    };
}

QStringList columns_tagmemo_1()
{
    return {
        spec("tagname", "varchar(30) null"),
        spec("tagtype", "char(1) null"),
        spec("tagval", "varchar(30) null"),
    };
}

// The later list: it repeats columns of the first (some with other types, which
// an existing column keeps) and adds MRP.
QStringList columns_storepageset_2()
{
    return {
        spec("code", "char(8) null"),
        spec("tlines", "integer null"),
        spec("plength", "integer null"),
        spec("bottommargin", "float null"),
        spec("pdesc", "char(1) null"),
        spec("pcompress", "char(1) null"),
        spec("picode", "char(1) null"),
        spec("pgroup", "char(1) null"),
        spec("punit", "char(1) null"),
        spec("pqty2", "integer null"),
        spec("pdis", "char(1) null"),
        spec("psno", "char(1) null"),
        spec("vline", "char(1) null"),
        spec("reptype", "char(1) null"),
        spec("items", "integer null"),
        spec("lmargin", "integer null"),
        spec("tmargin", "integer null"),
        spec("paddr", "char(1) null"),
        spec("invoiceAs", "varchar(30) null"),
        spec("showtotal", "char(1) null"),
        spec("head1", "varchar(200) null"),
        spec("head2", "varchar(200) null"),
        spec("head3", "varchar(200) null"),
        spec("head4", "varchar(200) null"),
        spec("head5", "varchar(200) null"),
        spec("head6", "varchar(200) null"),
        spec("head7", "varchar(200) null"),
        spec("head8", "varchar(200) null"),
        spec("head9", "varchar(200) null"),
        spec("head10", "varchar(200) null"),
        spec("head11", "varchar(200) null"),
        spec("head12", "varchar(200) null"),
        spec("foot1", "varchar(200) null"),
        spec("foot2", "varchar(200) null"),
        spec("foot3", "varchar(200) null"),
        spec("foot4", "varchar(200) null"),
        spec("foot5", "varchar(200) null"),
        spec("foot6", "varchar(200) null"),
        spec("foot7", "varchar(200) null"),
        spec("foot8", "varchar(200) null"),
        spec("foot9", "varchar(200) null"),
        spec("foot10", "varchar(200) null"),
        spec("foot11", "varchar(200) null"),
        spec("foot12", "varchar(200) null"),
        spec("CRYHEAD", "memo null"),
        spec("CRYFOOT", "memo null"),
        spec("CRYREPFOOT", "memo null"),
        spec("HeadHT", "float null"),
        spec("FootHT", "float null"),
        spec("repFootHT", "integer null"),
        spec("decqty", "integer null"),
        spec("currptype", "char(1) null"),
        spec("border", "char(1) null"),
        spec("circleamt", "char(1) null"),
        spec("additional", "char(1) null"),
        spec("maxpagewidth", "integer null"),
        spec("showcodeas", "varchar(20) null"),
        spec("showdescas", "varchar(20) null"),
        spec("showrateas", "varchar(20) null"),
        spec("roadpas", "varchar(20) null"),
        spec("SHOWQTYAS", "varchar(20) null"),
        spec("batchno", "char(1) null"),
        spec("expirydt", "char(1) null"),
        spec("narr", "char(1) null"),
        spec("hidevchr", "integer null"),
        spec("SHOWDESQTY", "integer null"),
        spec("hiderect", "integer null"),
        spec("showunitas", "varchar(50) null"),
        spec("showgrdateas", "varchar(50) null"),
        spec("showtotalas", "varchar(50) null"),
        spec("showtotamt", "integer null"),
        spec("showqty2", "integer null"),
        spec("showaddp", "integer null"),
        spec("showqpack", "integer null"),
        spec("showextracomp", "integer null"),
        spec("showratefmt", "integer null"),
        spec("showgroupfmt", "integer null"),
        spec("showtransdet", "integer null"),
        spec("transtp", "integer null"),
        spec("showReceived", "integer null"),
        spec("showextraqty", "integer null"),
        spec("MRP", "integer null"),
    };
}

QStringList columns_billpos_2()
{
    return {
        spec("code", "char(15) null"),
        spec("pos", "integer null"),
        spec("cwidth", "float null"),
        spec("tc", "char(2) null"),
    };
}

} // namespace first::schema
