#include "startup/keys_triggers.h"
#include "startup/short_locks.h"

#include "startup/first.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/indexkeys.h"
#include "common/managercheck.h"
#include "common/tablebuilder.h"
#include "common/text.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"

namespace first {

namespace {

const QString kKeyTables = QStringLiteral("'STOREBILL'");
const QString kKeyColumn = QStringLiteral("BILLNO");
const QString kCrLf = QStringLiteral("\r\n");

void keyFailed(const QString& table, const QString& description)
{
    ui::dialogs().msgBox(QStringLiteral("Setting primary key for table ") + table + QLatin1Char('\n') + description,
                         ui::MsgButtons::OK, ui::MsgIcon::Critical);
}

// The catalog route of SQL Server and Oracle.
void addKeysFromCatalog()
{
    db::Recordset rs;
    try {
        common::openRecordset(rs, primaryKeyQuery(gDbType));
    } catch (const vb::Error& e) {
        // Reported once; there is no result to read on.
        keyFailed(kKeyTables, e.description());
        return;
    }
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = common::toText(rs.value(QStringLiteral("Name")), QString()).trimmed().toUpper();
        try {
            gDbConnection->execute(addPrimaryKeyStatement(name));
        } catch (const vb::Error& e) {
            keyFailed(name, e.description());
        }
    }
}

void addAccessKey()
{
    if (!common::addPrimaryKey(QStringLiteral("STOREBILL"), QStringLiteral("Billno")))
        ui::dialogs().msgBox(QStringLiteral("Sorry Problem Service master key settings "));
}

// SQLite and PostgreSQL read the key from the catalog; on SQLite the key
// routine makes a unique index of the key's name instead.
void addKeyFromConnection()
{
    db::Connection& c = *gDbConnection;
    const QString table = QStringLiteral("StoreBill");
    if (c.tableExists(table) && c.primaryKey(table).isEmpty())
        common::addPrimaryKey(QStringLiteral("STOREBILL"), kKeyColumn);
}

void runGuards(const QList<GuardStatement>& guards, const QString& failureText)
{
    for (const GuardStatement& g : guards) {
        for (const QString& sql : {g.drop, g.create}) {
            if (sql.isEmpty())
                continue;
            try {
                common::executeSql(sql);
            } catch (const vb::Error& e) {
                // A table held past the start's short try: the start rolls
                // back whole and tries again, with no message meanwhile.
                if (first::lockTimedOut(e) && gDbConnection && gDbConnection->transactionLevel() > 0)
                    throw;
                ui::dialogs().msgBox(failureText + QLatin1Char('\n') + e.description());
            }
        }
    }
}

QString pgGuardFunction(const QString& name, const QString& test, const QString& message)
{
    return QStringLiteral("create or replace function ") + name
           + QStringLiteral("() returns trigger language plpgsql as $$ begin if ") + test
           + QStringLiteral(" then raise exception '%', '") + message
           + QStringLiteral("'; end if; return null; end $$");
}

QString pgStatementTrigger(const QString& name, const QString& event, const QString& table, const QString& function)
{
    return QStringLiteral("create trigger ") + name + QStringLiteral(" after ") + event + QStringLiteral(" on ") + table
           + QStringLiteral(" referencing old table as old_rows for each statement execute function ") + function
           + QStringLiteral("()");
}

const QString kHeadDeleteText = QStringLiteral("No Store Bill transactiob can  be deleted ");
const QString kHeadUpdateText = QStringLiteral("More than one Store Transaction cannot  be updated at time");
const QString kLineText = QStringLiteral("More than one Bills can not  be deleted/updated at at time");

} // namespace

QString primaryKeyQuery(const QString& kind)
{
    if (common::isSqlServer(kind))
        return QStringLiteral(" select name from sysobjects where name in (") + kKeyTables
               + QStringLiteral(") and id not in (")
               + QStringLiteral(" select s1.id from sysobjects s1,sysobjects s2 where s1.id=s2.parent_obj and "
                                "s2.xtype='PK'")
               + QStringLiteral(")");
    if (common::isOracle(kind))
        return QStringLiteral("select DISTINCT table_name AS NAME from user_constraints where table_name in (")
               + kKeyTables + QStringLiteral(") and table_name not in (")
               + QStringLiteral("select table_name from user_constraints where constraint_type='P'")
               + QStringLiteral(")");
    return {};
}

QString addPrimaryKeyStatement(const QString& table)
{
    return QStringLiteral("alter table ") + table + QStringLiteral(" add constraint pk_") + table + QLatin1Char('_')
           + kKeyColumn + QStringLiteral("  primary key (") + kKeyColumn + QStringLiteral(")");
}

void setPrimaryKeys()
{
    if (!gDbConnection)
        return;
    if (common::isSqlServer(gDbType) || common::isOracle(gDbType))
        addKeysFromCatalog();
    else if (common::isAccess(gDbType))
        addAccessKey();
    else if (common::isSqlite(gDbType) || common::isPgsql(gDbType))
        addKeyFromConnection();
}

QList<std::pair<QString, QStringList>> storeBillIndexes()
{
    return {
        {QStringLiteral("StoreBillTr"), {QStringLiteral("GCode"), QStringLiteral("ICode")}},
        {QStringLiteral("StoreBillTr"), {QStringLiteral("GCode"), QStringLiteral("ICode"), QStringLiteral("StoreDate")}},
        {QStringLiteral("StoreBillTr"), {QStringLiteral("GCode"), QStringLiteral("BillNo"), QStringLiteral("TC")}},
        {QStringLiteral("StoreBill"), {QStringLiteral("GCode"), QStringLiteral("BillNo"), QStringLiteral("TC")}},
        {QStringLiteral("StoreBill"), {QStringLiteral("GCode"), QStringLiteral("Acode")}},
        {QStringLiteral("storebill"), {QStringLiteral("issueno")}},
    };
}

QList<GuardStatement> storeBillHeadGuards(const QString& kind)
{
    if (common::isSqlServer(kind))
        return {
            {QStringLiteral(" drop trigger StoreBill_Delete "),
             QStringLiteral(" CREATE  TRIGGER StoreBill_Delete ON  StoreBill ") + kCrLf + QStringLiteral(" FOR  Delete ")
                 + QStringLiteral(" AS ") + QStringLiteral(" begin ") + QStringLiteral(" Rollback tran ")
                 + QStringLiteral(" RAISERROR('") + kHeadDeleteText + QStringLiteral("',16,1) ")
                 + QStringLiteral(" end ")},
            {QStringLiteral(" drop trigger StoreBill_update "),
             QStringLiteral(" CREATE  TRIGGER StoreBill_update ON StoreBill ") + kCrLf
                 + QStringLiteral(" FOR  insert,update ") + kCrLf + QStringLiteral(" AS ") + kCrLf
                 + QStringLiteral(" declare @count int ") + QStringLiteral(" select @count = count(*) from deleted ")
                 + QStringLiteral(" if @count > 1 ") + QStringLiteral(" begin ") + QStringLiteral(" Rollback tran ")
                 + QStringLiteral(" RAISERROR('") + kHeadUpdateText + QStringLiteral("',16,1) ")
                 + QStringLiteral(" end ")},
        };
    if (common::isPgsql(kind))
        return {
            {QString(), pgGuardFunction(QStringLiteral("StoreBill_Delete_guard"),
                                        QStringLiteral("exists (select 1 from old_rows)"), kHeadDeleteText)},
            {QStringLiteral("drop trigger if exists StoreBill_Delete on StoreBill"),
             pgStatementTrigger(QStringLiteral("StoreBill_Delete"), QStringLiteral("delete"), QStringLiteral("StoreBill"),
                                QStringLiteral("StoreBill_Delete_guard"))},
            {QString(), pgGuardFunction(QStringLiteral("StoreBill_update_guard"),
                                        QStringLiteral("(select count(*) from old_rows) > 1"), kHeadUpdateText)},
            {QStringLiteral("drop trigger if exists StoreBill_update on StoreBill"),
             pgStatementTrigger(QStringLiteral("StoreBill_update"), QStringLiteral("update"), QStringLiteral("StoreBill"),
                                QStringLiteral("StoreBill_update_guard"))},
        };
    if (common::isSqlite(kind))
        // SQLite triggers fire per row only: the one-row update rule cannot
        // be expressed; the delete rule can.
        return {
            {QStringLiteral("drop trigger if exists StoreBill_Delete"),
             QStringLiteral("create trigger StoreBill_Delete before delete on StoreBill begin select raise(abort, '")
                 + kHeadDeleteText + QStringLiteral("'); end")},
        };
    return {};
}

QList<GuardStatement> storeBillLineGuards(const QString& kind)
{
    if (common::isSqlServer(kind))
        return {
            {QStringLiteral(" drop trigger StoreBillTr_Delete"),
             QStringLiteral(" CREATE  TRIGGER StoreBillTr_Delete ON  StoreBillTr ") + kCrLf
                 + QStringLiteral(" FOR  Delete,update ") + QStringLiteral(" AS ")
                 + QStringLiteral(" declare @col1 as varchar(100) ") + QStringLiteral(" declare @col2 as float ")
                 + QStringLiteral(" select @col1=billno,@col2=count(*) from deleted group by billno having Count(*)>1 ")
                 + QStringLiteral(" if @@rowcount > 1 ") + QStringLiteral(" begin ") + QStringLiteral(" Rollback tran ")
                 + QStringLiteral(" RAISERROR('") + kLineText + QStringLiteral("',16,1) ") + QStringLiteral(" end ")},
        };
    if (common::isPgsql(kind)) {
        // A trigger with transition tables serves one event: one per event.
        const QString test = QStringLiteral(
            "(select count(*) from (select billno from old_rows group by billno having count(*) > 1) g) > 1");
        return {
            {QString(), pgGuardFunction(QStringLiteral("StoreBillTr_Delete_guard"), test, kLineText)},
            {QStringLiteral("drop trigger if exists StoreBillTr_Delete on StoreBillTr"),
             pgStatementTrigger(QStringLiteral("StoreBillTr_Delete"), QStringLiteral("delete"),
                                QStringLiteral("StoreBillTr"), QStringLiteral("StoreBillTr_Delete_guard"))},
            {QStringLiteral("drop trigger if exists StoreBillTr_Update on StoreBillTr"),
             pgStatementTrigger(QStringLiteral("StoreBillTr_Update"), QStringLiteral("update"),
                                QStringLiteral("StoreBillTr"), QStringLiteral("StoreBillTr_Delete_guard"))},
        };
    }
    // SQLite: a statement-wide rule, not expressible in row triggers.
    return {};
}

void createStoreBillHeadTriggers()
{
    runGuards(storeBillHeadGuards(gDbType), QStringLiteral("Error in StoreBill trigger"));
}

void createStoreBillLineTrigger()
{
    runGuards(storeBillLineGuards(gDbType), QStringLiteral("Error in Store Billtr trigger"));
}

void createStoreBillTriggers()
{
    createStoreBillHeadTriggers();
    createStoreBillLineTrigger();
}

namespace {
const QString kListIndex = QStringLiteral("medimast_list_order");
// The first form of the list index, without the columns that let a count
// read the index alone; replaced where found.
const QString kOldListIndex = QStringLiteral("medimast_name_order");
// PostgreSQL compares the case-blind text type through its key, which the
// primary key's index cannot serve: a typed item code looks up this one.
const QString kCodeKeyIndex = QStringLiteral("medimast_code_key");
// citext: the names in their case-blind order as plain text, so that a typed
// jump counts the rows before its key without citext's per-entry lowering
// (QueryPageModel counts by this expression).
const QString kNameKeyIndex = QStringLiteral("medimast_name_key");

// The other masters whose search lists run long (a hospital's parties and
// accounts reach 100,000 names): each column a list of them sorts by gets
// the index the item list has for its name, so that the list counts and
// jumps on its key (QueryPageModel) instead of reading every row.
struct ListKey {
    const char* table;
    const char* column;
};
constexpr ListKey kListKeys[] = {{"CLIENT", "name"}, {"CLIENT", "code"}};

QString listKeyIndex(const ListKey& k, const char* kind)
{
    return QStringLiteral("%1_%2_%3").arg(QString::fromLatin1(k.table).toLower(), QString::fromLatin1(k.column).toLower(),
                                          QLatin1String(kind));
}

// The list keys' indexes of the tables there; what a key needs on the engine:
// the column in its own order (where the lists seek and read pages by it),
// and on PostgreSQL its plain-text key (where they count rows before a key).
QStringList listKeyStatements(db::Connection& conn, bool missingOnly)
{
    QStringList out;
    if (conn.engine() != db::Engine::Sqlite && conn.engine() != db::Engine::Postgres)
        return out;
    const bool keyed = conn.pgTextKeyed();
    for (const ListKey& k : kListKeys) {
        if (!conn.tableExists(QLatin1String(k.table)))
            continue;
        const QString order = listKeyIndex(k, "order"), key = listKeyIndex(k, "key");
        const QString t = QLatin1String(k.table), c = QLatin1String(k.column);
        // Must stay the expressions QueryPageModel orders and counts text by.
        if (conn.engine() == db::Engine::Sqlite || !keyed) {
            if (!missingOnly || !conn.indexExists(order))
                out << QStringLiteral("create index if not exists %1 on %2 (%3)").arg(order, t, c);
        }
        if (conn.engine() == db::Engine::Postgres && (!missingOnly || !conn.indexExists(key)))
            out << (keyed ? QStringLiteral("create index if not exists %1 on %2 (lower(rtrim(cast(%3 as text), ' ')))")
                          : QStringLiteral("create index if not exists %1 on %2 (lower(cast(%3 as text))) include (%3)"))
                       .arg(key, t, c);
    }
    return out;
}
}

bool listIndexesPresent(db::Connection& conn)
{
    if (conn.engine() == db::Engine::Sqlite)
        return conn.indexExists(kListIndex) && listKeyStatements(conn, true).isEmpty();
    if (conn.engine() == db::Engine::Postgres)
        return conn.indexExists(kListIndex) && conn.indexExists(conn.pgTextKeyed() ? kCodeKeyIndex : kNameKeyIndex)
               && listKeyStatements(conn, true).isEmpty();
    return true;   // other engines: the lists sort as they are
}

void ensureListIndexes(db::Connection& conn)
{
    try {
        if (listIndexesPresent(conn))
            return;
        conn.execute(QStringLiteral("drop index if exists %1").arg(kOldListIndex));
        if (conn.engine() == db::Engine::Sqlite) {
            // The columns' own collation gives the case-blind order; NotInUse
            // lets the lists' counts of active items read the index alone.
            conn.execute(QStringLiteral("create index if not exists %1 on MediMast (name, code, NotInUse)").arg(kListIndex));
        } else if (conn.engine() == db::Engine::Postgres) {
            // Must stay the expression QueryPageModel orders text by.
            const bool keyed = conn.pgTextKeyed();
            // name and NotInUse ride along so that counting rows before a key
            // needs no visit to the table.
            conn.execute(keyed ? QStringLiteral("create index if not exists %1 on MediMast (lower(rtrim(cast(name as text), ' ')), code)"
                                                " include (name, NotInUse)")
                                                    .arg(kListIndex)
                               : QStringLiteral("create index if not exists %1 on MediMast (name, code) include (NotInUse)").arg(kListIndex));
            if (conn.pgTextKeyed())
                conn.execute(QStringLiteral("create index if not exists %1 on MediMast (lower(rtrim(cast(code as text), ' ')))")
                                 .arg(kCodeKeyIndex));
            else
                conn.execute(QStringLiteral("create index if not exists %1 on MediMast (lower(cast(name as text))) "
                                            "include (name, NotInUse)")
                                 .arg(kNameKeyIndex));
        }
        for (const QString& sql : listKeyStatements(conn, true))
            conn.execute(sql);
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 1, QStringLiteral("Creating the item list index"), false);
    }
}

namespace {
// One document per number and transaction code, pending documents and bills
// alike: two users saving at once can never both write the same number.
struct DocumentKey {
    const char* name;
    const char* table;
};
const DocumentKey kDocumentKeys[] = {
    {"vqstore_sbilldoc_no", "VQStore_SBillDoc"},
    {"vqstore_bill_no", "bill"},
};

// The plain index that finds a document by number and code while numbers
// written twice keep its unique key from being made.
QString lookupIndexName(const DocumentKey& k)
{
    return QString::fromLatin1(k.name) + QStringLiteral("_lookup");
}

// Numbers written twice before the key existed: the key waits until they are
// put right, so start-up goes on and the rows stay as they are.
bool documentDuplicates(db::Connection& conn, const QString& table)
{
    return conn.scalar(QStringLiteral("select count(*) from (select billno, tc from %1 group by billno, tc "
                                      "having count(*) > 1) d")
                           .arg(table))
               .toInt()
           > 0;
}
}

bool pendingDocKeyPresent(db::Connection& conn)
{
    try {
        if (!conn.tableExists(QStringLiteral("VQStore_SBillDoc")))
            return false;
        for (const DocumentKey& k : kDocumentKeys) {
            const QString table = QString::fromLatin1(k.table);
            if (conn.tableExists(table) && !conn.indexExists(QString::fromLatin1(k.name))
                && (!documentDuplicates(conn, table) || !conn.indexExists(lookupIndexName(k))))
                return false;
        }
        return true;
    } catch (const vb::Error&) {
        return true;   // nothing more to do from here; the bootstrap logs its own failures
    }
}

void ensurePendingDocKey(db::Connection& conn)
{
    for (const DocumentKey& k : kDocumentKeys) {
        const QString table = QString::fromLatin1(k.table);
        const QString name = QString::fromLatin1(k.name);
        try {
            if (!conn.tableExists(table) || conn.indexExists(name))
                continue;
            if (documentDuplicates(conn, table)) {
                // Meanwhile the saves still find a document by its number.
                conn.execute(QStringLiteral("create index if not exists %1 on %2 (billno, tc)")
                                 .arg(lookupIndexName(k), table));
                common::logCaughtError(vb::Error(5, table + QStringLiteral(" holds a document number twice; its "
                                                                           "unique key is not made")),
                                       1, QStringLiteral("Creating the document number key"), false);
                continue;
            }
            conn.execute(QStringLiteral("create unique index if not exists %1 on %2 (billno, tc)").arg(name, table));
        } catch (const vb::Error& e) {
            common::logCaughtError(e, 1, QStringLiteral("Creating the document number key"), false);
        }
    }
}

namespace {
const QString kLayoutKey = QStringLiteral("vqstore_storepageset_code");

bool layoutDuplicates(db::Connection& conn)
{
    return conn.scalar(QStringLiteral("select count(*) from (select code from storepageset group by code "
                                      "having count(*) > 1) d"))
               .toInt()
           > 0;
}

// Width of billpos.tc where the catalog gives one (PostgreSQL); 0 otherwise.
int layoutCodeWidth(db::Connection& conn)
{
    if (conn.engine() != db::Engine::Postgres)
        return 0;
    return conn.scalar(QStringLiteral("select character_maximum_length from information_schema.columns where "
                                      "table_schema = current_schema() and lower(table_name) = 'billpos' and "
                                      "lower(column_name) = 'tc'"))
        .toInt();
}
}

bool layoutKeyPresent(db::Connection& conn)
{
    try {
        if (!conn.tableExists(QStringLiteral("storepageset")))
            return false;
        const int width = layoutCodeWidth(conn);
        if (width > 0 && width < 8)
            return false;
        return conn.indexExists(kLayoutKey) || layoutDuplicates(conn);
    } catch (const vb::Error&) {
        return true;
    }
}

void ensureLayoutKey(db::Connection& conn)
{
    try {
        if (!conn.tableExists(QStringLiteral("storepageset")))
            return;
        const int width = layoutCodeWidth(conn);
        if (width > 0 && width < 8)
            conn.execute(QStringLiteral("alter table billpos alter column tc type varchar(8)"));
        if (conn.indexExists(kLayoutKey))
            return;
        if (layoutDuplicates(conn)) {
            common::logCaughtError(vb::Error(5, QStringLiteral("storepageset holds a layout code twice; its unique "
                                                               "key is not made")),
                                   1, QStringLiteral("Creating the print layout key"), false);
            return;
        }
        conn.execute(QStringLiteral("create unique index if not exists %1 on storepageset (code)").arg(kLayoutKey));
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 1, QStringLiteral("Creating the print layout key"), false);
    }
}

void rebuildIndexes()
{
    if (!common::isManagerUser(true))
        return;
    for (const auto& [table, columns] : storeBillIndexes())
        common::createIndex(table, columns.value(0), columns.value(1), columns.value(2));
    if (gDbConnection) {
        ensureListIndexes(*gDbConnection);
        ensurePendingDocKey(*gDbConnection);
        ensureLayoutKey(*gDbConnection);
    }
    if (const auto view = ui::callbackRegistry().find(QStringLiteral("createItemTagView")))
        (*view)({true});
    createStoreBillTriggers();
}

} // namespace first
