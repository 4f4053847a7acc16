#pragma once
// PostgreSQL: a new database of the suite's server laid out as scripts/pg-setup
// leaves it (owned by "VQ_OWNER", its public schema the owner's, the desks'
// role "VQ" reading, writing and making tables there, the reader "VQ_READ"
// reading, the program's text type made), dropped with the object.
#include "platform/db/Connection.h"

#include <QString>

namespace vqtest {

class PgSetupStore {
public:
    // name: the database's name (a plain identifier of the test's own).
    explicit PgSetupStore(const QString& name);
    ~PgSetupStore();
    PgSetupStore(const PgSetupStore&) = delete;
    PgSetupStore& operator=(const PgSetupStore&) = delete;

    const QString& name() const { return m_name; }
    // The server's role that made it (VQ_TEST_PG_ADMIN), on the server's own database.
    const db::ConnectParams& admin() const { return m_admin; }

private:
    QString m_name;
    db::ConnectParams m_admin;
    db::Connection m_adminConn;
};

} // namespace vqtest
