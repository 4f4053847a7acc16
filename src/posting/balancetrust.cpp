#include "posting/balancetrust.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"
#include "posting/stockbalance.h"

#include <QHash>
#include <QSqlDatabase>

namespace posting {

namespace {

bool pg(db::Connection& c)
{
    return c.engine() == db::Engine::Postgres;
}

bool sqlite(db::Connection& c)
{
    return c.engine() == db::Engine::Sqlite;
}

// scripts/pg-setup's count of the schema's changes and the event triggers
// that move it: both there, firing in every session (replicas' too). The
// schema is asked of first: a name in one the role may not use is an error,
// not a missing one.
const QString kPgCountKept = QStringLiteral(
    "(case when coalesce((select has_schema_privilege(n.oid, 'usage') from pg_catalog.pg_namespace n where n.nspname = "
    "'vq_count'), false) then to_regclass('vq_count.schema_changes') is not null and (select count(*) from "
    "pg_catalog.pg_event_trigger e where e.evtname in ('vq_schema_changes', 'vq_schema_drops') and e.evtenabled = 'A' "
    "and e.evtfoid = to_regprocedure('vq_count.count_change()')) = 2 else false end)");

const QString kPgCount = QStringLiteral("select changes from vq_count.schema_changes where id = 1");

const QString kSqliteVersion = QStringLiteral("select schema_version from pragma_schema_version");

// Without the count: the catalog rows of what keeps the balances, each by
// its identity and the transaction that last wrote it (a row switched off
// and on again, replaced or made again is a new version): the ledger's and
// the balances' tables (and the count of the ledger's writes), their
// triggers and the triggers' functions, rules, policies and the tables
// inheriting them. An expression, one short read.
QString pgObjects()
{
    // The count of the ledger's writes among them: a grant that lets it be
    // set back, or an ALTER that restarts it, is a new version of its row.
    const QString tables = QStringLiteral("(to_regclass('storebilltr'), to_regclass('stockbalance'), "
                                          "to_regclass('stockbalancereplaced'), to_regclass('%1'))")
                               .arg(QLatin1String(kLedgerWritesSequence));
    return QStringLiteral(
               "md5(concat((select string_agg(concat(c.oid, ':', c.xmin), ',' order by c.oid) from pg_catalog.pg_class c "
               "where c.oid in %1), '|', (select string_agg(concat(t.oid, ':', t.xmin, ':', t.tgenabled, ':', p.oid, ':', "
               "p.xmin), ',' order by t.oid) from pg_catalog.pg_trigger t join pg_catalog.pg_proc p on p.oid = t.tgfoid "
               "where t.tgrelid in %1), '|', (select string_agg(concat(r.oid, ':', r.xmin), ',' order by r.oid) from "
               "pg_catalog.pg_rewrite r where r.ev_class in %1), '|', (select string_agg(concat(y.oid, ':', y.xmin), ',' "
               "order by y.oid) from pg_catalog.pg_policy y where y.polrelid in %1), '|', (select "
               "string_agg(i.inhrelid::text, ',' order by i.inhrelid) from pg_catalog.pg_inherits i where i.inhparent in "
               "%1)))")
        .arg(tables);
}

QString table()
{
    return QString::fromLatin1(kBalanceTrustTable);
}

} // namespace

QString schemaMark(db::Connection& c)
{
    if (!pg(c) && !sqlite(c))
        return QString();
    if (!c.tableExists(table()))
        c.execute(QStringLiteral("create table if not exists %1 (mark varchar(60) not null)").arg(table()));
    if (sqlite(c))
        return QStringLiteral("sqlite:") + c.scalar(kSqliteVersion).toString();
    // Without the count, the catalog's rows of what keeps the balances. The
    // count stands for every change only where the desks' role cannot write
    // it: where it can, there is no mark.
    if (!c.scalar(QStringLiteral("select ") + kPgCountKept).toBool())
        return QStringLiteral("pgobj:") + c.scalar(QStringLiteral("select ") + pgObjects()).toString();
    if (c.scalar(QStringLiteral("select has_table_privilege('vq_count.schema_changes', 'insert, update, delete, truncate') "
                                "or (select c.relowner = (select r.oid from pg_catalog.pg_roles r where r.rolname = "
                                "current_user) from pg_catalog.pg_class c where c.oid = "
                                "to_regclass('vq_count.schema_changes'))"))
            .toBool())
        return QString();
    const QVariant n = c.scalar(kPgCount);
    return n.isNull() ? QString() : QStringLiteral("pg:") + n.toString();
}

void recordBalancesChecked(db::Connection& c, const QString& mark)
{
    if (mark.isEmpty() || !c.tableExists(table()))
        return;
    // A start that finds the record as it would write it writes nothing: it
    // waits for no desk's save.
    const auto recorded = [&] {
        db::Recordset rs = c.openRecordset(
            QStringLiteral("select count(*), sum(case when mark = ? then 1 else 0 end) from %1").arg(table()),
            db::CursorType::Static, db::LockType::ReadOnly, {mark});
        return !rs.eof() && rs.value(0).toInt() == 1 && rs.value(1).toInt() == 1;
    };
    if (recorded())
        return;
    try {
        db::Transaction tx(c);
        // PostgreSQL: starts reading the store side by side record one at a
        // time (the program's number, the store's schema told apart), each
        // reading the record again once it is its turn. The record is a
        // help: a row or a turn held by another session past a short wait
        // is left, and the start goes on.
        if (pg(c)) {
            c.execute(QStringLiteral("set local lock_timeout = 2000"));
            c.execute(QStringLiteral("select pg_advisory_xact_lock(22097, hashtext('check ' || coalesce(current_schema(), '')))"));
            if (recorded())
                return;
        }
        c.execute(QStringLiteral("delete from %1").arg(table()));
        c.execute(QStringLiteral("insert into %1 (mark) values (?)").arg(table()), {mark});
        tx.commit();
    } catch (const vb::Error&) {
        // Held up by a desk's save: the lines are read until a start records.
    }
}

void forgetBalancesChecked(db::Connection& c)
{
    if ((pg(c) || sqlite(c)) && c.tableExists(table())
        && !c.scalar(QStringLiteral("select 1 from %1").arg(table())).isNull())
        c.execute(QStringLiteral("delete from %1").arg(table()));
}

bool keptBalancesTrusted(db::Connection& c, const char* index)
{
    const QString name = QString::fromLatin1(kBalanceTrustTable).toLower();
    const QString idx = index ? QString::fromLatin1(index).toLower() : QString();
    if (sqlite(c)) {
        if (c.scalar(QStringLiteral("select count(*) from sqlite_master where (type = 'table' and lower(name) = '%1') "
                                    "or (type = 'index' and lower(name) = '%2')")
                         .arg(name, idx))
                .toInt()
            != (index ? 2 : 1))
            return false;
        return c.scalar(QStringLiteral("select count(*) from %1 where mark = 'sqlite:' || (%2)").arg(table(), kSqliteVersion))
                   .toInt()
               > 0;
    }
    if (!pg(c))
        return false;
    // Which mark the record is read against, learnt once per link: then one
    // read a call. A table taken away since fails that read (the save with
    // it), and the next call learns again.
    static thread_local QHash<QString, int> forms;
    const QString link = c.database().connectionName() + QLatin1Char('|') + c.params().database + QLatin1Char('|')
                         + c.params().options;
    int form = forms.value(link, 0);
    if (form == 0) {
        QString there = QStringLiteral("select case when to_regclass('%1') is null then 0 ").arg(name);
        if (index)
            there += QStringLiteral("when to_regclass('%1') is null then 0 ").arg(idx);
        there += QStringLiteral("when ") + kPgCountKept + QStringLiteral(" then 2 else 1 end");
        form = c.scalar(there).toInt();
        if (form == 0)
            return false;
        forms.insert(link, form);
    }
    const QString indexThere = index ? QStringLiteral(" and to_regclass('%1') is not null").arg(idx) : QString();
    const QString sql =
        form == 2 ? QStringLiteral("select count(*) from %1 k join vq_count.schema_changes s on k.mark = concat('pg:', "
                                   "s.changes) where s.id = 1 and ")
                            .arg(table())
                        + kPgCountKept + indexThere
                  : QStringLiteral("select count(*) from %1 where mark = concat('pgobj:', %2)").arg(table(), pgObjects())
                        + indexThere;
    try {
        return c.scalar(sql).toInt() > 0;
    } catch (...) {
        forms.remove(link);
        throw;
    }
}

bool checkAndRecordBalances(db::Connection& c)
{
    const QString seen = schemaMark(c);
    if (!balancesAddUp(c)) {
        forgetBalancesChecked(c);
        return false;
    }
    if (stockBalancesInPlace(c))
        recordBalancesChecked(c, seen);
    return true;
}

} // namespace posting
