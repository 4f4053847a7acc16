#include "PgSetupStore.h"

#include "TestEnv.h"

namespace vqtest {

PgSetupStore::PgSetupStore(const QString& name) : m_name(name)
{
    // A new database takes a role that may create one: the suite's own role
    // is the desks', which may not.
    m_admin = serverAdminParams();
    m_admin.options.clear();
    m_adminConn.open(m_admin);
    // The suite's own set-up runs to its end on a slow machine.
    m_adminConn.setCommandTimeout(0);
    m_adminConn.execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
    m_adminConn.execute(QStringLiteral("CREATE DATABASE %1 OWNER \"VQ_OWNER\" TEMPLATE template0 ENCODING 'UTF8'").arg(name));
    db::ConnectParams su = m_admin;
    su.database = name;
    db::Connection c;
    c.open(su);
    c.setCommandTimeout(0);
    for (const QString& sql :
         {QStringLiteral("ALTER SCHEMA public OWNER TO \"VQ_OWNER\""),
          QStringLiteral("REVOKE ALL ON DATABASE %1 FROM PUBLIC").arg(name),
          QStringLiteral("GRANT CONNECT, TEMPORARY, CREATE ON DATABASE %1 TO \"VQ\"").arg(name),
          QStringLiteral("GRANT CONNECT ON DATABASE %1 TO \"VQ_READ\"").arg(name),
          QStringLiteral("REVOKE ALL ON SCHEMA public FROM PUBLIC"),
          QStringLiteral("GRANT USAGE, CREATE ON SCHEMA public TO \"VQ\""),
          QStringLiteral("GRANT USAGE ON SCHEMA public TO \"VQ_READ\""),
          QStringLiteral("ALTER DEFAULT PRIVILEGES FOR ROLE \"VQ\" GRANT SELECT ON TABLES TO \"VQ_READ\"")})
        c.execute(sql);
    for (const QString& sql : db::Connection::pgTextTypeStatements())
        c.execute(sql);
    c.close();
}

PgSetupStore::~PgSetupStore()
{
    try {
        m_adminConn.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
    } catch (...) {
    }
}

} // namespace vqtest
