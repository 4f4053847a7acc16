#include "accounts/worktables.h"

#include "common/tablebuilder.h"
#include "platform/db/Connection.h"

namespace cmnform {

QStringList ledgerTableColumns()
{
    return {QStringLiteral("drcr,drcr char(1) null"),        QStringLiteral("billno,billno char(10) null"),
            QStringLiteral("acode,acode char(10) null"),      QStringLiteral("amt,amt float null"),
            QStringLiteral("vdate,vdate datetime null"),      QStringLiteral("vcode,vcode char(10) null"),
            QStringLiteral("grp,grp char(10) null"),          QStringLiteral("sgrp,sgrp char(10) null"),
            QStringLiteral("tc,tc char(2) null"),             QStringLiteral("narr,narr varchar(4000) null"),
            QStringLiteral("narr2,narr2 varchar(4000) null"), QStringLiteral("active,active char(1) null"),
            QStringLiteral("chqno,chqno char(20) null"),      QStringLiteral("chqdt,chqdt datetime null"),
            QStringLiteral("bank,bank char(20) null"),        QStringLiteral("cacode,cacode char(10) null"),
            QStringLiteral("rectno,rectno char(10) null"),    QStringLiteral("refno,refno char(15) null")};
}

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

void ensureLedgerTable(db::Connection& c)
{
    common::createSessionTable(ledgerTableColumns(), QStringLiteral("TMPLEDGER"), &c);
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
