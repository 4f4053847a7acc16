#include "startup/ledger_objects.h"

#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/vb/VbError.h"
#include "posting/stockbalance.h"

#include <QSet>

namespace first {

namespace {

ForeignLedgerObjects gLast;

bool pg(db::Connection& c)
{
    return c.engine() == db::Engine::Postgres;
}

// The program's own triggers on those tables: table, trigger, and on
// PostgreSQL the function it runs (in the table's own schema).
struct OwnTrigger {
    const char* table;
    const char* name;
    const char* function;
};

const OwnTrigger kPgOwn[] = {
    {"storebilltr", "stockbalance_linein", "vq_stock_balance_in"},
    {"storebilltr", "stockbalance_lineout", "vq_stock_balance_out"},
    {"storebilltr", "stockbalance_linechange", "vq_stock_balance_change"},
    {"storebilltr", "stockbalance_truncate", "vq_stock_balance_truncate"},
    {"storebilltr", "storebilltr_delete", "storebilltr_delete_guard"},
    {"storebilltr", "storebilltr_update", "storebilltr_delete_guard"},
    {"storebilltr", "vq_statement_guard", "vq_statement_guard"},
    {"stockbalance", "vq_statement_guard", "vq_statement_guard"},
    {"item", "vq_statement_guard", "vq_statement_guard"},
};

const OwnTrigger kSqliteOwn[] = {
    {"storebilltr", "stockbalance_linein", nullptr},     {"storebilltr", "stockbalance_lineout", nullptr},
    {"storebilltr", "stockbalance_linechange", nullptr}, {"storebilltr", "stockbalance_replacing", nullptr},
    {"storebilltr", "stockbalance_replaced", nullptr},   {"storebilltr", "stockbalance_rekeying", nullptr},
    {"storebilltr", "stockbalance_rekeyed", nullptr},    {"storebilltr", "stockbalance_replacedout", nullptr},
};

QString tableList()
{
    QStringList quoted;
    for (const QString& t : ledgerTables())
        quoted << QLatin1Char('\'') + t + QLatin1Char('\'');
    return quoted.join(QLatin1Char(','));
}

QString quoteName(QString name)
{
    name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// One object found: how it is named, and the statement that drops it.
struct Found {
    QString named;
    QString drop;
};

QList<Found> findPg(db::Connection& c)
{
    QList<Found> out;
    // The store's schema is where its ledger is found; a table inheriting
    // one of its tables may be in any schema.
    if (!c.scalar(QStringLiteral("select to_regclass('storebilltr') is not null")).toBool())
        return out;
    const QString ours = QStringLiteral(
        "(c.relnamespace = (select relnamespace from pg_class where oid = to_regclass('storebilltr')) and c.relname in (%1) "
        "or exists (select 1 from pg_inherits i join pg_class pc on pc.oid = i.inhparent where i.inhrelid = c.oid "
        "and pc.relname in (%1) and pc.relnamespace = (select relnamespace from pg_class where oid = "
        "to_regclass('storebilltr'))))")
                             .arg(tableList());
    QSet<QString> own;
    for (const OwnTrigger& t : kPgOwn)
        own << QStringLiteral("%1|%2|%3").arg(QLatin1String(t.table), QLatin1String(t.name), QLatin1String(t.function));
    {
        db::Cursor rs(c, QStringLiteral("select c.oid::regclass::text, c.relname::text, t.tgname::text, p.proname::text, "
                                        "p.pronamespace = c.relnamespace and c.relname in (%1) from pg_trigger t "
                                        "join pg_class c on c.oid = t.tgrelid join pg_proc p on p.oid = t.tgfoid "
                                        "where not t.tgisinternal and %2 order by 1, 3")
                             .arg(tableList(), ours));
        while (rs.next()) {
            const QString table = rs.value(0).toString(), name = rs.value(2).toString();
            const QString key = QStringLiteral("%1|%2|%3").arg(rs.value(1).toString(), name, rs.value(3).toString());
            if (rs.value(4).toBool() && own.contains(key))
                continue;
            out << Found{QStringLiteral("trigger %1 on %2").arg(name, table),
                         QStringLiteral("drop trigger %1 on %2").arg(quoteName(name), table)};
        }
    }
    db::Cursor rules(c, QStringLiteral("select c.oid::regclass::text, r.rulename::text from pg_rewrite r join pg_class c on "
                                       "c.oid = r.ev_class where r.rulename <> '_RETURN' and %1 order by 1, 2")
                            .arg(ours));
    while (rules.next()) {
        const QString table = rules.value(0).toString(), name = rules.value(1).toString();
        out << Found{QStringLiteral("rule %1 on %2").arg(name, table),
                     QStringLiteral("drop rule %1 on %2").arg(quoteName(name), table)};
    }
    return out;
}

QList<Found> findSqlite(db::Connection& c)
{
    QList<Found> out;
    QSet<QString> own;
    for (const OwnTrigger& t : kSqliteOwn)
        own << QStringLiteral("%1|%2").arg(QLatin1String(t.table), QLatin1String(t.name));
    db::Cursor rs(c, QStringLiteral("select name, tbl_name from sqlite_master where type = 'trigger' and "
                                    "lower(tbl_name) in (%1) order by tbl_name, name")
                         .arg(tableList()));
    while (rs.next()) {
        const QString name = rs.value(0).toString(), table = rs.value(1).toString();
        if (own.contains(QStringLiteral("%1|%2").arg(table.toLower(), name.toLower())))
            continue;
        out << Found{QStringLiteral("trigger %1 on %2").arg(name, table),
                     QStringLiteral("drop trigger %1").arg(quoteName(name))};
    }
    return out;
}

QList<Found> find(db::Connection& c)
{
    if (pg(c))
        return findPg(c);
    if (c.engine() == db::Engine::Sqlite)
        return findSqlite(c);
    return {};
}

} // namespace

QStringList ledgerTables()
{
    return {QStringLiteral("storebilltr"), QStringLiteral("stockbalance"), QStringLiteral("stockbalancereplaced"),
            QStringLiteral("item")};
}

QStringList foreignLedgerObjects(db::Connection& conn)
{
    QStringList out;
    for (const Found& f : find(conn))
        out << f.named;
    return out;
}

int takeAwayForeignLedgerObjects(db::Connection& conn, bool sumAfresh)
{
    gLast = ForeignLedgerObjects();
    const QList<Found> found = find(conn);
    if (found.isEmpty())
        return 0;
    int mended = 0;
    // Each in a transaction of its own: a drop waits for the saves on its
    // table only, holding no other table's lock that a save could wait for.
    for (const Found& f : found) {
        try {
            db::Transaction tx(conn);
            conn.execute(f.drop);
            tx.commit();
            gLast.takenAway << f.named;
        } catch (const vb::Error& e) {
            gLast.kept << QStringLiteral("%1 (%2)").arg(f.named, e.description().trimmed());
        }
    }
    conn.forgetColumns();
    if (sumAfresh && !gLast.takenAway.isEmpty() && conn.tableExists(QString::fromLatin1(posting::kStockBalanceTable))) {
        mended = posting::repairStockBalances(conn);
        gLast.summed = true;
    }
    return mended;
}

const ForeignLedgerObjects& lastForeignLedgerObjects()
{
    return gLast;
}

QString foreignLedgerNotice()
{
    QStringList said;
    if (!gLast.takenAway.isEmpty())
        said << QStringLiteral("The stock ledger, its balances and the items' balances take no trigger or rule but "
                               "VQ Store's own (one of anyone else's runs inside every save and can move a balance "
                               "wrongly): %1 %2 taken away.")
                    .arg(gLast.takenAway.join(QStringLiteral(", ")),
                         gLast.takenAway.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    if (!gLast.kept.isEmpty())
        said << QStringLiteral("These could not be taken away and still run inside every save: %1. Have the owner of "
                               "the tables drop them.")
                    .arg(gLast.kept.join(QStringLiteral(", ")));
    return said.join(QLatin1Char(' '));
}

} // namespace first
