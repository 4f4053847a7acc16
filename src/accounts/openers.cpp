/*
 * Opens the ledger-type screens by name and hands them their parameters before they appear. The
 * account ledger and the trial balance are created, cast to their own class, filled and then
 * shown, while the item ledger gets its request through openScreenWith. The shorter openers build
 * the parameters and pass on the window they get back, showGroupList after reading the group from
 * pgroup.
 */
#include "accounts/openers.h"

#include "accounts/ledgerview.h"
#include "accounts/reports/tbalance.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/launchers.h"

#include <QLocale>

namespace cmnform {

QString ledgerDateText(const QDate& date)
{
    return QLocale::c().toString(date, QStringLiteral("dd/MMM/yyyy"));
}

QWidget* showAccountLedger(const LedgerParams& params)
{
    QWidget* w = session::createScreen(QStringLiteral("Ledger"));
    // createScreen returns a plain QWidget, so the cast finds the Ledger. A window of another
    // class would still be shown, but without the parameters.
    if (auto* l = qobject_cast<Ledger*>(w))
        l->setParams(params);
    if (w)
        session::showScreen(w);
    return w;
}

QWidget* showAccountLedgerOf(const QString& acode)
{
    LedgerParams p;
    p.account = acode;
    p.caption = QStringLiteral("Ledger Account of ") + acode;
    return showAccountLedger(p);
}

QWidget* showItemLedger(const QString& icode, const QString& name, QDate& from, const QDate& to,
                        const QString& account, bool secondQty, const QString& godown,
                        const QString& ledgerCode)
{
    // A null QDate compares below every valid date, so an unset from-date is replaced too; 1
    // February 1900 itself is kept.
    if (from < QDate(1900, 2, 1)) {
        const QString start = common::getTuningValue(QStringLiteral("sylmfnyrst"));
        from = common::toDate(start, common::zeroDate()).date();
    }
    first::ItemLedgerRequest r;
    r.item = icode;
    r.name = name;
    r.from = from;
    r.to = to;
    r.account = account;
    r.qty2 = secondQty;
    r.godown = godown;
    r.ledgerCode = ledgerCode;
    return session::openScreenWith(QStringLiteral("iledger"), r);
}

QWidget* showTrialBalance(const TrialParams& params)
{
    QWidget* w = session::createScreen(QStringLiteral("tbalance"));
    if (auto* t = qobject_cast<tbalance*>(w))
        t->setParams(params);
    if (w)
        session::showScreen(w);
    return w;
}

QWidget* showGroupList(const QString& groupCode, const QDate& asOn, bool activeOnly, const QStringList& accounts)
{
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from pgroup where code=?"),
                                                    db::CursorType::Static, db::LockType::ReadOnly, {groupCode});
    if (rs.eof())
        return nullptr;
    const QString name = common::toText(rs.value(QStringLiteral("Name")));
    TrialParams p;
    p.accounts = accounts;
    // With accounts given, group and subGroup stay empty, so the two ways of selecting are not
    // mixed.
    if (accounts.isEmpty()) {
        p.group = groupCode;
        p.subGroup = common::toText(rs.value(QStringLiteral("subgrp")));
    }
    p.activeOnly = activeOnly;
    // For a group named Debtors the active list has the caption "Active Debtors Wise List " and
    // the header "Debtors Wise List As on".
    p.caption = (activeOnly ? QStringLiteral("Active ") : QString()) + name + QStringLiteral(" Wise List ");
    p.header = name + QStringLiteral(" Wise List As on");
    p.asOn = asOn;
    return showTrialBalance(p);
}

} // namespace cmnform
