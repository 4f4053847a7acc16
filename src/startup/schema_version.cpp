/*
 * Keeps the schema version as a single row in the database and compares it with the number built
 * into the program. Reading the version and refusing a newer store change nothing; only the write
 * creates the table. Because that write replaces the stored number, the version found before an
 * upgrade is held separately in a process-wide variable.
 */
#include "startup/schema_version.h"

#include "startup/first.h"
#include "startup/schema_text.h"

#include "common/tablebuilder.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/vb/VbError.h"

namespace first {

namespace {

const char* const kVersionTable = "VQSchemaVersion";
int gForwardFrom = 0;

} // namespace

int storedSchemaVersion(db::Connection& conn)
{
    if (!conn.tableExists(QLatin1String(kVersionTable)))
        return conn.tableExists(QStringLiteral("tcmas")) ? 1 : 0;
    // max() over an empty table still returns one row holding null, so the null test below catches
    // a version table without rows.
    db::Recordset rs = conn.openRecordset(QStringLiteral("select max(version) from ") + QLatin1String(kVersionTable));
    if (rs.eof() || rs.value(0).isNull())
        return conn.tableExists(QStringLiteral("tcmas")) ? 1 : 0;
    return rs.value(0).toInt();
}

void refuseNewerSchema(db::Connection& conn, int known)
{
    const int found = storedSchemaVersion(conn);
    // With known at 10, stores at 0 to 10 pass and 11 throws.
    if (found <= known)
        return;
    throw vb::Error(vb::err::OperationNotAllowed,
                    QStringLiteral("This database is at schema version %1, made by a newer VQ Store; this program "
                                   "knows schema version %2 and has changed nothing. Install the newer VQ Store on "
                                   "this desk (README, \"Upgrades\").")
                        .arg(found)
                        .arg(known),
                    QStringLiteral("first::refuseNewerSchema"));
}

void writeSchemaVersion(db::Connection& conn)
{
    const QString table = QLatin1String(kVersionTable);
    common::createOrAlterTable({schema::listtext::colText(QStringLiteral("version"), QStringLiteral("int not null"))}, table, &conn);
    // Clearing first keeps a single row. Between the delete and the insert a populated store would
    // read as version 1, so both belong in one transaction.
    conn.execute(QStringLiteral("delete from ") + table);
    conn.execute(QStringLiteral("insert into %1 (version) values (%2)").arg(table).arg(kSchemaVersion));
}

int schemaBroughtForwardFrom()
{
    return gForwardFrom;
}

void setSchemaBroughtForwardFrom(int version)
{
    gForwardFrom = version;
}

QString schemaForwardNotice(int from)
{
    return QStringLiteral("The database was brought forward from schema version %1 to %2: missing tables, "
                          "columns, indexes and default rows were added; nothing was removed.")
        .arg(from)
        .arg(kSchemaVersion);
}

} // namespace first
