#include "accounts/worktables.h"

#include "common/tablebuilder.h"
#include "platform/db/Connection.h"

namespace cmnform {

QStringList groupTrialColumns()
{
    return {QStringLiteral("code,code char(10) null"), QStringLiteral("name,name varchar(100) null"),
            QStringLiteral("grp,grp char(10) null"), QStringLiteral("balance,balance float null")};
}

QStringList accountTableColumns()
{
    return {QStringLiteral("sno,sno float null"),         QStringLiteral("grp,grp varchar(4000) null"),
            QStringLiteral("wtype,wtype varchar(4000) null"), QStringLiteral("amt,amt float null"),
            QStringLiteral("debit,debit float null"),     QStringLiteral("credit,credit float null"),
            QStringLiteral("bdate,bdate datetime null"),  QStringLiteral("billno,billno varchar(100) null"),
            QStringLiteral("chqno,chqno char(20) null"),  QStringLiteral("chqdt,chqdt datetime null"),
            QStringLiteral("vdate,vdate datetime null")};
}

void ensureGroupTrialTable(db::Connection& c)
{
    common::createSessionTable(groupTrialColumns(), QStringLiteral("tmpgtrial"), &c);
}

void ensureAccountTable(db::Connection& c)
{
    common::createSessionTable(accountTableColumns(), QStringLiteral("tmpaccount"), &c);
}

} // namespace cmnform
