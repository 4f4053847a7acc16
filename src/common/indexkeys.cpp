/*
 * Creates, renews and looks up indexes and adds primary keys, with the SQL text supplied by the
 * dialect of the database kind. createIndex works out a name, checks all identifiers, asks
 * indexExists, then either rebuilds the index or drops and creates it; each failure goes through
 * stepFailed and is not raised. The existence tests differ by kind but mostly end in answersYes,
 * which reads one value from a catalog query. Names are placed in statements as plain text, which
 * is why checkIdentifier runs before the statements that change the schema.
 */
#include "common/indexkeys.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"

#include <QLabel>
#include <QWidget>
#include <memory>

namespace common {

namespace {

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// The progress window, when one is registered; removed with this object.
class Progress {
public:
    // A null form means that no such window is registered; the object then does nothing.
    explicit Progress(const QString& text) : m_form(ui::createForm(QStringLiteral("msgform")))
    {
        if (!m_form)
            return;
        m_form->show();
        if (auto* label = m_form->findChild<QLabel*>(QStringLiteral("Label1"))) {
            label->setText(text);
            // Painted at once, because the database work that follows keeps the event loop from
            // doing it.
            label->repaint();
        }
    }
    // Runs on every way out of createIndex, so the early returns need no clean-up of their own.
    ~Progress()
    {
        if (m_form) {
            m_form->hide();
            delete m_form;
        }
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

private:
    QWidget* m_form;
};

// A failed step: told (unless silent) and logged; the work goes on.
void stepFailed(const vb::Error& e, bool silent)
{
    if (!silent)
        ui::notice(e.description());
    // Not forced, so the entry is subject to the logging switch even when the user was shown the
    // message.
    logCaughtError(e, 1, QString(), false);
}

// True when the first row's first value is a count above 0, or any other value.
bool answersYes(const QString& sql, db::Connection* conn)
{
    db::Recordset rs;
    openRecordset(rs, sql, db::CursorType::Static, db::LockType::ReadOnly, conn, false, true);
    if (rs.eof())
        return false;
    const QString v = toText(rs.value(0)).trimmed();
    rs.close();
    // Serves two styles of catalog query, one that counts and one that returns a name: "0" is no,
    // "2" is yes, "IX_A" is yes, and an empty value or no row is no.
    return isNumberText(v) ? v.toDouble() > 0 : !v.isEmpty();
}

QString engineKind(const db::Connection& c)
{
    switch (c.engine()) {
    case db::Engine::Sqlite: return QStringLiteral("SQLITE");
    case db::Engine::Postgres: return QStringLiteral("PGSQL");
    // An ODBC connection does not reveal which server is behind it, so no kind can be named.
    case db::Engine::Odbc: break;
    }
    return QString();
}

} // namespace

QString defaultIndexName(const QString& table, const QString& column1, const QString& column2,
                         const QString& column3, const QString& column4, const QString& namePart,
                         const QString& column5, const QString& column6)
{
    // A name part replaces column 1 only: table "Bill", part "Main" and column 2 "ICode" give
    // "Bill_Main_ICode". Columns are added untrimmed, so a stray blank ends up in the name.
    QString name = table.trimmed() + QLatin1Char('_') + (blank(namePart) ? column1 : namePart);
    for (const QString& c : {column2, column3, column4, column5, column6})
        if (!blank(c))
            name += QLatin1Char('_') + c;
    return name;
}

void createIndex(const QString& table, const QString& column1, const QString& column2, const QString& column3,
                 const QString& column4, const QString& namePart, bool, db::Connection* conn,
                 const QString& oracleName, bool silent, const QString& included, const QString& column5,
                 const QString& column6)
{
    QString name = defaultIndexName(table, column1, column2, column3, column4, namePart, column5, column6);
    if (isOracle(gDbType) && !blank(oracleName))
        name = oracleName.trimmed();
    Progress progress(QStringLiteral("Creating Index on ") + table + QStringLiteral(" With Name ") + name);

    const QStringList columns{column1, column2, column3, column4, column5, column6};
    // All names are checked before the first statement runs, so one bad name ends the call with
    // the schema untouched.
    try {
        // Names go into the statements as they are: they must be identifiers.
        checkIdentifier(table);
        // Checked on its own, since it may come from oracleName or the name part, which no other
        // check covers.
        checkIdentifier(name);
        for (const QString& c : columns)
            if (!blank(c))
                checkIdentifier(c);
        if (!blank(included))
            for (const QString& c : included.split(QLatin1Char(',')))
                checkIdentifier(c);
    } catch (const vb::Error& e) {
        stepFailed(e, silent);
        return;
    }

    const Dialect& d = dialect();
    const QString create = d.createIndexSql(name, table, columns, included);
    if (create.isEmpty())
        return;   // a kind without index statements
    // Starting from true means that a failed test leads to a drop or rebuild attempt rather than
    // straight to a create that might collide. accessIndexExists catches its own errors and
    // answers false, so that kind goes straight to the create.
    bool exists = true;   // a failed test counts as an existing index
    try {
        exists = indexExists(table, name, conn);
    } catch (const vb::Error& e) {
        stepFailed(e, silent);
    }
    try {
        if (exists) {
            const QString drop = d.dropIndexSql(name, table);
            // No drop statement means this kind renews in place. The rebuild is given just the
            // name and table, so a changed column list has no effect on an existing index.
            if (drop.isEmpty()) {
                executeSql(d.rebuildIndexSql(name, table), conn, silent);
                return;
            }
            // Has its own try so that a failed drop, for instance of an index that was never
            // there, still lets the create below run.
            try {
                executeSql(drop, conn, silent);
            } catch (const vb::Error& e) {
                stepFailed(e, silent);
            }
        }
        // Reached when the index is missing or a drop was attempted, whether or not the drop
        // worked.
        executeSql(create, conn, silent);
    } catch (const vb::Error& e) {
        stepFailed(e, silent);
    }
}

bool indexExists(const QString& table, const QString& index, db::Connection* conn)
{
    // These two kinds have their own tests and must be handled before the general query.
    if (isAccess(gDbType))
        return accessIndexExists(table, index, conn);
    if (isOracle(gDbType))
        return oracleIndexExists(index);
    const QString sql = dialect().indexExistsSql(table, index);
    if (sql.isEmpty()) {
        ui::notice(QStringLiteral("Not Defined to check indexes on ") + gDbType);
        return false;
    }
    return answersYes(sql, conn);
}

bool accessIndexExists(const QString& table, const QString& index, db::Connection* conn)
{
    try {
        db::Connection& c = connectionOr(conn);
        // Both sides are trimmed and put in upper case, so " bill" finds "BILL".
        const QString wanted = table.trimmed().toUpper();
        bool found = false;
        for (const QString& t : c.tableNames())
            if (t.trimmed().toUpper() == wanted) {
                found = true;
                break;
            }
        if (!found) {
            ui::notice(QStringLiteral("Table Not found"));
            return false;
        }
        // The engine's own catalog stands in for the Access one.
        checkIdentifier(index);
        // The kind comes from the engine of this connection, not from gDbType, since the query
        // must suit the catalog that is actually read.
        const QString sql = dialect(engineKind(c)).indexExistsSql(table.trimmed(), index.trimmed());
        return !sql.isEmpty() && answersYes(sql, &c);
    } catch (const vb::Error& e) {
        // A rejected index name ends here as well, so false can mean "could not tell" as well as
        // "missing".
        ui::notice(e.description());
        return false;
    }
}

bool sqlServerIndexExists(const QString& table, const QString& index, db::Connection* conn)
{
    checkIdentifier(index);
    // Uses the SQL Server query whatever gDbType says. Errors are passed on to the caller, unlike
    // in accessIndexExists.
    return answersYes(dialect(QStringLiteral("SQL")).indexExistsSql(table, index), conn);
}

bool oracleIndexExists(const QString& index)
{
    if (!isOracle(gDbType))
        return false;
    checkIdentifier(index);
    return answersYes(dialect().indexExistsSql(QString(), index), nullptr);
}

bool addPrimaryKey(const QString& table, const QString& column1, const QString& column2, const QString& column3)
{
    // Fetched outside the try because the handler needs it to recognise the error.
    const Dialect& d = dialect();
    try {
        checkIdentifier(table);
        checkIdentifier(column1);
        // Column 1 is required and always checked; the other two are skipped when blank, so "A",
        // "", "B" gives a key over A and B.
        QStringList columns{column1.trimmed()};
        for (const QString& c : {column2, column3})
            if (!blank(c)) {
                checkIdentifier(c);
                columns << c.trimmed();
            }
        const QString sql = d.addPrimaryKeySql(table.trimmed(), columns);
        // A kind without such a statement answers false with no message.
        if (sql.isEmpty())
            return false;
        // The key is looked up first except over ODBC, where an existing key shows itself only by
        // the error handled below. A key found this way counts as success even if it covers other
        // columns.
        db::Connection& c = connectionOr(nullptr);
        // Where the catalog can tell, a table with a key needs nothing.
        if (c.engine() != db::Engine::Odbc && !c.primaryKey(table.trimmed()).isEmpty())
            return true;
        c.execute(sql);
        return true;
    } catch (const vb::Error& e) {
        // The dialect decides by number and text whether the server refused because a key exists,
        // which is the wanted state.
        if (d.isKeyExistsError(e.number(), e.description()))
            return true;
        ui::notice(QStringLiteral("Error in setting Primary Key for ") + table + QStringLiteral("\r\n")
                                 + e.description());
        return false;
    }
}

QString erpTableName(int number)
{
    // The position is the number callers pass, so entries must not be moved or removed: 6 gives
    // "ERP_pgroup" and 17 is the last. The empty entry at 3 keeps the later numbers in place.
    // Entries 10 and 15 differ only in letter case.
    static const char* const kTables[] = {
        "ERP_LEDGERS",         "ERP_Store_CompanyMaster", "ERP_TrCode",           "",
        "ERP_CommonContacts",  "ERP_Vendor",              "ERP_pgroup",           "ERP_Store_StoreMaster",
        "ERP_Store_Billtr",    "ERP_Store_Bill",          "ERP_Store_itemmaster", "ERP_Store_Document",
        "ERP_Store_Doc_Billtr", "ERP_userapptostore",     "ERP_userapptocompany", "ERP_store_itemmaster",
        "ERP_LoginState",      "ERP_costcentermast"};
    // Numbers outside 0 to 17 give the same empty text as 3, so callers need just one test.
    if (number < 0 || number >= int(std::size(kTables)))
        return QString();
    return QString::fromLatin1(kTables[number]);
}

QString getDbFilePassword()
{
    // Read anew on every call, so a changed setting applies to the next file opened with it.
    return getTuningValue(QStringLiteral("sydbfilepwd"));
}

} // namespace common
