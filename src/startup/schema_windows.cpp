// The tables the report, layout and settings windows read and write, made
// by the start with the rest of the store: no window changes a table's shape.
#include "startup/schema_lists.h"
#include "startup/schema_text.h"

#include "common/querylog.h"

namespace first::schema {

using namespace listtext;

QStringList columns_SalergGrid_1()
{
    return {
        colText("tc", "char(2) null"),          colText("opt", "char(50) null"),
        colText("colno", "float null"),         colText("columnwidth", "float null"),
        colText("printsize", "float null"),
    };
}

QStringList columns_SregGrid_1()
{
    return {
        colText("tc", "varchar(5) null"),
        colText("colname", "varchar(30) null"),
        colText("printans", "varchar(1) null"),
        colText("printsize", "float null"),
    };
}

QStringList columns_testfrm_1()
{
    return {
        colText("repstyl", "varchar(100) null"), colText("lleft", "float null"),   colText("rright", "float null"),
        colText("ttop", "float null"),           colText("bbottom", "float null"), colText("lbline", "char(1) null"),
        colText("rbline", "char(1) null"),       colText("tbline", "char(1) null"), colText("bbline", "char(1) null"),
        colText("hghlight", "char(1) null"),     colText("ffont", "varchar(50) null"), colText("diffl", "char(1) null"),
        colText("hchk", "char(1) null"),         colText("vchk", "char(1) null"),
    };
}

QStringList columns_spellcheck_1()
{
    return {colText("code", "varchar(20) null")};
}

QStringList columns_MailSend_1()
{
    // Password is wider than the clear password needs: it holds the
    // encrypted form.
    return {
        colText("Port", "integer null"),          colText("SmtpHost", "varchar(100) null"),
        colText("SmtpClAdd", "varchar(200) null"), colText("UserName", "char(50) null"),
        colText("Password", "varchar(200) null"),  colText("EnableSSL", "integer not null"),
        colText("useoutlook", "integer null"),
    };
}

QStringList columns_COMM_LONG_Query_1()
{
    return common::slowQueryColumns();
}

QStringList columns_qynQueryAnalyse_1()
{
    return common::queryAnalysisColumns();
}

} // namespace first::schema
