#pragma once
// A store database of its own on the PostgreSQL server for a test that runs
// pg_dump, dropped at the end.
#include "TestEnv.h"

#include "platform/db/Connection.h"
#include "platform/vb/VbError.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A store database of its own on the server, dropped at the end: the
// shared test database changes under the other tests while pg_dump reads it.
struct ServerStore {
    // The connection file's line for a desk of these parameters on it.
    QByteArray make(const db::ConnectParams& desk)
    {
        db::ConnectParams admin = vqtest::serverAdminParams();
        admin.options.clear();
        server.open(admin);
        name = QStringLiteral("vqbackup_%1_%2").arg(QCoreApplication::applicationPid()).arg(++databases);
        server.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        server.execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE template0 ENCODING 'UTF8'").arg(name));
        return QStringLiteral("server=%1;port=%2;Database=%3;uid=%4;||PGSQL||\r\n")
            .arg(desk.host)
            .arg(desk.port)
            .arg(name, desk.user)
            .toLocal8Bit();
    }
    ~ServerStore()
    {
        try {
            if (!name.isEmpty())
                server.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (const vb::Error& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
        server.close();
    }

    db::Connection server;   // the superuser's
    QString name;
    static inline int databases = 0;
};

} // namespace
