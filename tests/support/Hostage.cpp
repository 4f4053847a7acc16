/*
 * Sets up a save that must fail and checks what it leaves behind. A trigger on a table refuses
 * rows holding one chosen value until allowRows drops it, on either database engine.
 * expectNoHostage then runs the caller's save and, during each dialog, writes through a second
 * connection to prove that nothing is held while the user reads. Afterwards the caller's snapshot,
 * for which tableRows can supply the text, must match the one taken before the save.
 */
#include "Hostage.h"

#include "TestEnv.h"
#include "platform/db/OpenTransactions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DialogGuard.h"
#include "platform/ui/ScriptedDialogs.h"
#include "platform/vb/VbError.h"

#include <gtest/gtest.h>

namespace vqtest {

namespace {

// The name depends on the table alone, so allowRows can find the trigger again, and a table
// carries one refusal at a time.
QString triggerName(const QString& table)
{
    return QStringLiteral("vq_refuse_") + table.toLower();
}

} // namespace

void refuseRows(db::Connection& c, const QString& table, const QString& column, const QString& value)
{
    const QString name = triggerName(table);
    // Quotes are doubled for the SQL literal: O'Neil becomes 'O''Neil'.
    const QString quoted = QStringLiteral("'") + QString(value).replace(QLatin1Char('\''), QStringLiteral("''"))
                           + QStringLiteral("'");
    if (c.engine() == db::Engine::Postgres) {
        // A Postgres trigger can only call a function, so the function is created first.
        asSiteAdministrator(
            c, {QStringLiteral("create or replace function %1() returns trigger language plpgsql as $$ begin if "
                               "new.%2 = %3 then raise exception 'line refused'; end if; return new; end $$")
                    .arg(name, column, quoted),
                QStringLiteral("create trigger %1 before insert on %2 for each row execute function %1()")
                    .arg(name, table)});
    } else {
        c.execute(QStringLiteral("create trigger %1 before insert on %2 when new.%3 = %4 begin select raise(abort, "
                                 "'line refused'); end")
                      .arg(name, table, column, quoted));
    }
}

void allowRows(db::Connection& c, const QString& table)
{
    const QString name = triggerName(table);
    // Only the trigger goes; the function stays, and "create or replace" overwrites it next time.
    if (c.engine() == db::Engine::Postgres)
        asSiteAdministrator(c, {QStringLiteral("drop trigger %1 on %2").arg(name, table)});
    else
        c.execute(QStringLiteral("drop trigger %1").arg(name));
}

QStringList tableRows(db::Connection& c, const QStringList& tables)
{
    QStringList out;
    for (const QString& t : tables) {
        QStringList rows;
        db::Recordset rs = c.openRecordset(QStringLiteral("select * from ") + t);
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i)
                cells << rs.value(i).toString().trimmed();
            rows << cells.join(QLatin1Char('|'));
        }
        // The select gives no order, so sorting keeps two snapshots comparable.
        rows.sort();
        out << t + QLatin1Char(':') << rows;
    }
    return out;
}

void expectNoHostage(db::Connection& c, db::Connection& other, ui::ScriptedDialogs& script, const HostageCheck& check)
{
    c.execute(QStringLiteral("create table if not exists vq_otherdesk (n integer)"));
    c.execute(QStringLiteral("delete from vq_otherdesk"));
    const QStringList before = check.snapshot();
    int shown = 0;
    int openWhileShown = 0;
    QStringList refused;
    ui::setDialogShowGuard([&](const QString&) {
        ++shown;
        // Summed over the dialogs, so a single one shown inside a transaction makes the total
        // nonzero.
        openWhileShown += db::openTransactions();
        // Another desk saves while the message is up.
        try {
            db::Transaction tx(other);
            other.execute(QStringLiteral("insert into vq_otherdesk (n) values (1)"));
            tx.commit();
        } catch (const vb::Error& e) {
            refused << e.description();
        }
    });
    script.clearRecords();
    QString handedBack;
    try {
        handedBack = check.save();
    } catch (const vb::Error& e) {
        handedBack = e.description();   // what its window shows
    }
    // Must come before the return, since the guard set above holds references to this function's
    // locals.
    installDialogGuard();

    if (handedBack.isEmpty())
        EXPECT_GE(shown, 1) << "the failure was not told";
    EXPECT_EQ(openWhileShown, 0) << "a dialog was shown with a transaction open";
    EXPECT_TRUE(refused.isEmpty()) << refused.join(QLatin1Char('\n')).toStdString();
    // One committed row per dialog shown.
    EXPECT_EQ(c.scalar(QStringLiteral("select count(*) from vq_otherdesk")).toInt(), shown);
    // The returned text and each message count one apiece: told in both places gives 2 and fails,
    // as does 0.
    int telling = handedBack.contains(check.says);
    for (const QString& m : script.messages()) {
        telling += m.contains(check.says);
        EXPECT_FALSE(m.contains(QStringLiteral("insert into"), Qt::CaseInsensitive)) << m.toStdString();
    }
    EXPECT_EQ(telling, 1) << (script.messages() << handedBack).join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(check.snapshot(), before);
    c.execute(QStringLiteral("drop table vq_otherdesk"));
}

} // namespace vqtest
