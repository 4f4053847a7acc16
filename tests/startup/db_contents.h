#pragma once
// What two bootstrapped databases must share to count as the same: tables,
// their columns and the row count of each.
#include "startup/first.h"

#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/StatementGuard.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMainWindow>
#include <QStringList>
#include <string>

namespace {

inline QStringList contentsOf(db::Connection& c)
{
    QStringList out;
    QStringList tables = c.tableNames();
    for (QString& t : tables)
        t = t.toLower();
    tables.sort();
    for (const QString& t : tables) {
        // The site's own tables inheriting the stock tables (TestEnv.h).
        if (t.startsWith(QLatin1String("zz_site_")))
            continue;
        QStringList cols;
        for (const db::ColumnInfo& col : c.columns(t))
            cols << col.name.toLower();
        out << QStringLiteral("%1(%2) rows %3")
                   .arg(t, cols.join(QLatin1Char(',')))
                   .arg(c.scalar(QStringLiteral("select count(*) from ") + t).toLongLong());
    }
    return out;
}

// The program's own triggers on the store's tables and the functions they
// run, as the engine's catalog gives them back, one line each, sorted: the
// store's own schema, a test's own writer and the site's heirs (TestEnv.h)
// left out, so that a new store of any layout and a store brought forward
// read the same.
inline QStringList ownObjectsOf(db::Connection& c)
{
    QStringList out;
    if (c.engine() != db::Engine::Postgres) {
        for (db::Cursor rs(c, QStringLiteral("select name, tbl_name, sql from sqlite_master where type = 'trigger'"));
             rs.next();)
            out << QStringLiteral("trigger %1 on %2: %3")
                       .arg(rs.value(0).toString().toLower(), rs.value(1).toString().toLower(),
                            rs.value(2).toString().simplified());
        out.sort();
        return out;
    }
    const QString schema =
        c.scalar(QStringLiteral("select quote_ident(n.nspname) from pg_class t join pg_namespace n on n.oid = t.relnamespace "
                                "where t.oid = to_regclass('storebilltr')"))
            .toString();
    const QString store = QStringLiteral("(select relnamespace from pg_class where oid = to_regclass('storebilltr'))");
    const QString fixture = QStringLiteral(", '%1'").arg(QLatin1String(db::kFixtureWriter));
    const QString own = QStringLiteral("from pg_trigger t join pg_class c on c.oid = t.tgrelid where not t.tgisinternal and "
                                       "c.relnamespace = %1 and left(c.relname::text, 8) <> 'zz_site_' and left(t.tgname::text, 8) <> "
                                       "'zz_site_'")
                            .arg(store);
    for (db::Cursor rs(c, QStringLiteral("select c.relname::text, t.tgname::text, t.tgenabled::text, pg_get_triggerdef(t.oid) ")
                              + own);
         rs.next();) {
        QString def = rs.value(3).toString();
        def.replace(QStringLiteral(" ON %1.").arg(schema), QStringLiteral(" ON "));
        def.replace(QStringLiteral(" FUNCTION %1.").arg(schema), QStringLiteral(" FUNCTION "));
        def.replace(fixture, QString());
        out << QStringLiteral("trigger %1 on %2 (%3): %4")
                   .arg(rs.value(1).toString(), rs.value(0).toString(), rs.value(2).toString(), def.simplified());
    }
    for (db::Cursor rs(c, QStringLiteral("select p.proname::text, p.pronamespace = %1, l.lanname::text, p.prosecdef, "
                                         "coalesce(array_to_string(p.proconfig, '|'), ''), p.prosrc from pg_proc p join "
                                         "pg_language l on l.oid = p.prolang where p.oid in (select t.tgfoid %2)")
                              .arg(store, own));
         rs.next();) {
        QString config = rs.value(4).toString();
        config.replace(schema, QStringLiteral("$store")).replace(QStringLiteral("$store, public"), QStringLiteral("$store"));
        out << QStringLiteral("function %1%2 (%3%4, %5): %6")
                   .arg(rs.value(1).toBool() ? QString() : QStringLiteral("(elsewhere) "), rs.value(0).toString(),
                        rs.value(2).toString(), rs.value(3).toBool() ? QStringLiteral(", security definer") : QString(),
                        config, rs.value(5).toString().simplified());
    }
    out.sort();
    return out;
}

// The lines of a listing that differ, for a readable failure.
inline std::string differences(const QStringList& got, const QStringList& want)
{
    QStringList out;
    for (const QString& l : got)
        if (!want.contains(l))
            out << QStringLiteral("+ ") + l;
    for (const QString& l : want)
        if (!got.contains(l))
            out << QStringLiteral("- ") + l;
    return out.join(QLatin1Char('\n')).toStdString();
}

inline void closeMainWindow()
{
    if (QMainWindow* w = first::mainWindow())
        w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
