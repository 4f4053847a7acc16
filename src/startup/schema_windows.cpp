// The tables the report, layout and settings windows read and write, made
// by the start with the rest of the store: no window changes a table's shape.
#include "startup/schema_lists.h"

#include "common/querylog.h"

namespace first::schema {

QStringList columns_SalergGrid_1()
{
    // In each text the part before the comma is the name looked up in an existing table, and the
    // rest is the definition used to create the column. A rename has to change both.
    return {
        QStringLiteral("tc,tc char(2) null"),
        QStringLiteral("opt,opt char(50) null"),
        QStringLiteral("colno,colno float null"),
        QStringLiteral("columnwidth,columnwidth float null"),
        QStringLiteral("printsize,printsize float null"),
    };
}

QStringList columns_SregGrid_1()
{
    // Here tc is varchar(5), while the SalergGrid list has char(2): on PostgreSQL a
    // three-character code fits this column but is refused by the other.
    return {
        QStringLiteral("tc,tc varchar(5) null"),
        QStringLiteral("colname,colname varchar(30) null"),
        QStringLiteral("printans,printans varchar(1) null"),
        QStringLiteral("printsize,printsize float null"),
    };
}

QStringList columns_testfrm_1()
{
    // Every column is nullable, so a row may be inserted with only some of them named, and readers
    // must expect null in the rest.
    return {
        QStringLiteral("repstyl,repstyl varchar(100) null"),
        QStringLiteral("lleft,lleft float null"),
        QStringLiteral("rright,rright float null"),
        QStringLiteral("ttop,ttop float null"),
        QStringLiteral("bbottom,bbottom float null"),
        QStringLiteral("lbline,lbline char(1) null"),
        QStringLiteral("rbline,rbline char(1) null"),
        QStringLiteral("tbline,tbline char(1) null"),
        QStringLiteral("bbline,bbline char(1) null"),
        QStringLiteral("hghlight,hghlight char(1) null"),
        QStringLiteral("ffont,ffont varchar(50) null"),
        QStringLiteral("diffl,diffl char(1) null"),
        QStringLiteral("hchk,hchk char(1) null"),
        QStringLiteral("vchk,vchk char(1) null"),
    };
}

QStringList columns_spellcheck_1()
{
    // The list declares neither key nor uniqueness, so it does not itself stop the same code being
    // stored twice.
    return {QStringLiteral("code,code varchar(20) null")};
}

// EnableSSL is the one column that refuses null, and it has no default: an insert that leaves it
// out fails.
QStringList columns_MailSend_1()
{
    // Password is wider than the clear password needs: it holds the
    // encrypted form.
    return {
        QStringLiteral("Port,Port integer null"),
        QStringLiteral("SmtpHost,SmtpHost varchar(100) null"),
        QStringLiteral("SmtpClAdd,SmtpClAdd varchar(200) null"),
        QStringLiteral("UserName,UserName char(50) null"),
        QStringLiteral("Password,Password varchar(200) null"),
        QStringLiteral("EnableSSL,EnableSSL integer not null"),
        QStringLiteral("useoutlook,useoutlook integer null"),
    };
}

QStringList columns_COMM_LONG_Query_1()
{
    // The columns are defined beside the query log code, so a change made there reaches this table
    // too.
    return common::slowQueryColumns();
}

QStringList columns_qynQueryAnalyse_1()
{
    return common::queryAnalysisColumns();
}

} // namespace first::schema
