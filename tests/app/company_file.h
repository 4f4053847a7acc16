// A small company database for the backup and restore tests: COMPANYINFO
// naming what it holds.
#pragma once

#include "platform/db/Connection.h"

#include <QDir>
#include <QFileInfo>
#include <QString>

namespace apptest {

inline void makeCompany(const QString& file, const QString& name)
{
    QDir().mkpath(QFileInfo(file).absolutePath());
    db::ConnectParams p;
    p.engine = db::Engine::Sqlite;
    p.database = file;
    db::Connection c;
    c.open(p);
    c.execute(QStringLiteral("create table if not exists COMPANYINFO (name varchar(50))"));
    c.execute(QStringLiteral("delete from COMPANYINFO"));
    c.execute(QStringLiteral("insert into COMPANYINFO values (?)"), {name});
    c.close();
}

} // namespace apptest
