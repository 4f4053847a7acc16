#pragma once
// What two bootstrapped databases must share to count as the same: tables,
// their columns and the row count of each.
#include "startup/first.h"

#include "platform/db/Connection.h"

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
