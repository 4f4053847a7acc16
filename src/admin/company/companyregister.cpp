/*
 * Keeps the list of companies in an SQLite file beside the program, builds the databases of new
 * ones and writes the connection line that picks the database for the next start. Opening a
 * Register also brings an older table up to date, before any query runs on it. createCompany
 * checks the disk name, swaps the program-wide gDbConnection and gDbType for the new database
 * while fillCompany writes into it, then renames the result into place. It adds no register entry
 * itself; that is a separate call to Register::add. runCompany consults the register first and
 * writes the connection file last.
 */
#include "admin/company/companyregister.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/refusal.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "posting/stockbalance.h"
#include "platform/db/Recordset.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/vb/VbError.h"
#include "startup/ConnectionFile.h"
#include "startup/first.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace company {

namespace {

const QString kSource = QStringLiteral("company");

// The first word of each definition is the column's name, which the constructor relies on when it
// looks for missing columns. A column appended here reaches existing registers through ALTER
// TABLE, so it must be nullable or carry a default: SQLite refuses to add a bare NOT NULL column.
const QStringList kRegisterColumns = {
    QStringLiteral("CODE CHAR(10) NOT NULL"),       QStringLiteral("NAME VARCHAR(100) NULL"),
    QStringLiteral("PATH VARCHAR(255) NULL"),       QStringLiteral("Myword varchar(255) null"),
    QStringLiteral("DSN varchar(20) null"),         QStringLiteral("DSNTYPE varchar(20) null"),
};

// A random 64-bit number in hexadecimal, at most 16 characters and without leading zeros, so that
// two builds of the same disk name get different passing names.
QString randomTag()
{
    return QString::number(QRandomGenerator::global()->generate64(), 16);
}

// The empty suffix removes the database itself, the others the files that stand beside it. A file
// that does not exist is passed over, since the result of the removal is not looked at.
void removeSqliteFile(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm", "-vqcheck"})
        QFile::remove(path + QString::fromLatin1(suffix));
}

// The comparison is exact, so the name must come in the lower case in which PostgreSQL stores
// unquoted names; companyLocation delivers it that way.
bool schemaExists(db::Connection& c, const QString& schema)
{
    return c.scalar(QStringLiteral("select count(1) from information_schema.schemata where schema_name = ?"), {schema})
               .toInt()
           > 0;
}

// While it lives, the program's connection and kind are those of the
// database being built, so that the bootstrap builds it; the running
// company's connection, kind and settings come back at its end.
class BuildScope {
public:
    // The initialisers save the running connection and kind before the body replaces them. In the
    // PostgreSQL build kind refers to gDbType itself, and the assignment then changes nothing.
    BuildScope(std::shared_ptr<db::Connection> conn, const QString& kind)
        : m_conn(gDbConnection), m_kind(gDbType)
    {
        gDbConnection = std::move(conn);
        gDbType = kind;
    }
    // Also runs while an exception from a failed build unwinds. An error leaving a destructor
    // would end the program, hence the catch around the reloading.
    ~BuildScope()
    {
        // The globals go back before the settings are read again, so that the reading happens with
        // the running company's connection and kind in place.
        gDbConnection = m_conn;
        gDbType = m_kind;
        try {
            if (gDbConnection)
                first::loadSystemTuning();
            common::loadPageSettings();
        } catch (const vb::Error&) {
            // The running company's settings stay as the cache last held them.
        }
    }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

private:
    std::shared_ptr<db::Connection> m_conn;
    QString m_kind;
};

// Works on a copy, as replace changes the string in place: "A`B" gives "A B", and the length stays
// the same.
QString noBackquotes(const QString& s)
{
    return QString(s).replace(QLatin1Char('`'), QLatin1Char(' '));
}

// The month name is English whatever the workstation's language: 1 April 2024 gives "01/Apr/2024".
// An invalid date gives an empty text.
QString dayText(const QDate& d)
{
    return QLocale(QLocale::English).toString(d, QStringLiteral("dd/MMM/yyyy"));
}

// Everything of the company inside its new database, on gDbConnection.
void fillCompany(const CompanyInfo& info)
{
    // Must run inside a BuildScope; otherwise the bootstrap and all the writes below would go to
    // the running company. The bootstrap comes first because systun, filled further down, is not
    // made here.
    first::bootstrapDatabase();
    db::Connection& c = *gDbConnection;
    common::createOrAlterTable({QStringLiteral("name,name varchar(100) null"), QStringLiteral("sname,sname varchar(100) null"),
                                QStringLiteral("addr1,addr1 varchar(100) null"), QStringLiteral("addr2,addr2 varchar(100) null"),
                                QStringLiteral("addr3,addr3 varchar(100) null"), QStringLiteral("PANNO,PANNO varchar(100) null"),
                                QStringLiteral("CSTNO,CSTNO varchar(100) null"), QStringLiteral("EXCSNO,EXCSNO varchar(100) null"),
                                QStringLiteral("fdate,fdate datetime null"), QStringLiteral("tdate,tdate datetime null"),
                                QStringLiteral("namedisk,namedisk varchar(50) null")},
                               QStringLiteral("COMPANYINFO"), &c);
    // Stops before any row is written when a table is missing; the exception then takes
    // createCompany into its clearing up.
    if (!c.tableExists(QStringLiteral("COMPANYINFO")) || !c.tableExists(QStringLiteral("systun")))
        throw vb::Error(1122, QStringLiteral("The tables of the company's details could not be made."), kSource);

    // The details row and the six settings are committed together at the end; the tables
    // themselves were made before this transaction.
    db::Transaction t(c);
    common::UpdateColumns cols;
    common::addUpdateColumn(cols, QStringLiteral("name"), info.name);
    common::addUpdateColumn(cols, QStringLiteral("sname"), info.sname);
    common::addUpdateColumn(cols, QStringLiteral("addr1"), info.addr1);
    common::addUpdateColumn(cols, QStringLiteral("addr2"), info.addr2);
    common::addUpdateColumn(cols, QStringLiteral("addr3"), info.addr3);
    common::addUpdateColumn(cols, QStringLiteral("PANNO"), info.panno);
    common::addUpdateColumn(cols, QStringLiteral("CSTNO"), info.cstno);
    common::addUpdateColumn(cols, QStringLiteral("EXCSNO"), info.excsno);
    // The columns are datetime, so both year dates are stored as midnight of their day.
    common::addUpdateColumn(cols, QStringLiteral("fdate"), QDateTime(info.fdate, QTime(0, 0)));
    common::addUpdateColumn(cols, QStringLiteral("tdate"), QDateTime(info.tdate, QTime(0, 0)));
    common::addUpdateColumn(cols, QStringLiteral("namedisk"), info.namedisk);
    common::updateTable(QStringLiteral("COMPANYINFO"), QStringLiteral("I"), cols, QString(), &c);

    // The heading values end in a blank, so an empty address line is stored as " " and not as an
    // empty text. The two dates are stored as text from dayText, unlike the datetime values in
    // COMPANYINFO.
    const struct {
        const char* code;
        const char* descr;
        QString value;
        const char* type;
        int pos;
    } settings[] = {
        {"syhead1", "Company Name", noBackquotes(info.name) + QLatin1Char(' '), "C", 1},
        {"syhead2", "Address Line1", noBackquotes(info.addr1) + QLatin1Char(' '), "C", 2},
        {"syhead3", "Address Line2", noBackquotes(info.addr2) + QLatin1Char(' '), "C", 3},
        {"syhead4", "Address Line3", noBackquotes(info.addr3) + QLatin1Char(' '), "C", 4},
        {"sylmfnyrst", "Financial year start date", dayText(info.fdate), "N", 11},
        {"sylmfnyret", "Financial year end date", dayText(info.tdate), "N", 11},
    };
    // Deleting first leaves one row per code in systun, whether or not the bootstrap had put one
    // there. In storesystun the value is only updated: a code without a row there gets none.
    for (const auto& s : settings) {
        const QString code = QString::fromLatin1(s.code);
        c.execute(QStringLiteral("delete from systun where code = ?"), {code});
        common::UpdateColumns row;
        common::addUpdateColumn(row, QStringLiteral("code"), code);
        common::addUpdateColumn(row, QStringLiteral("descr"), QString::fromLatin1(s.descr));
        common::addUpdateColumn(row, QStringLiteral("value"), s.value);
        common::addUpdateColumn(row, QStringLiteral("type"), QString::fromLatin1(s.type));
        common::addUpdateColumn(row, QStringLiteral("pos"), s.pos);
        common::updateTable(QStringLiteral("systun"), QStringLiteral("I"), row, QString(), &c);
        // The program reads its headings and year from the store's tuning
        // rows: the new company shows its own from its first start.
        c.execute(QStringLiteral("update storesystun set value = ? where code = ?"), {s.value, code});
    }
    t.commit();
}

} // namespace

Register::Register() : m_conn(std::make_unique<db::Connection>())
{
    db::ConnectParams p;
    p.engine = db::Engine::Sqlite;
    p.database = sys::besideProgram(kRegisterFile);
    try {
        m_conn->open(p);
        if (!m_conn->tableExists(QStringLiteral("COMPANYS"))) {
            m_conn->execute(QStringLiteral("CREATE TABLE COMPANYS (") + kRegisterColumns.join(QStringLiteral(", "))
                            + QLatin1Char(')'));
        } else {
            // Names are compared in upper case because SQLite ignores case in column names:
            // "Myword" in the list and "MYWORD" in an older table are the same column, and adding
            // it again would fail.
            QStringList have;
            for (const db::ColumnInfo& ci : m_conn->columns(QStringLiteral("COMPANYS")))
                have << ci.name.toUpper();
            for (const QString& col : kRegisterColumns)
                if (!have.contains(col.section(QLatin1Char(' '), 0, 0).toUpper()))
                    m_conn->execute(QStringLiteral("ALTER TABLE COMPANYS ADD ") + col);
            // Files in the program folder are named relative to it, so that
            // the store moved or restored elsewhere opens its own companies.
            QList<std::pair<QString, QString>> mend;
            {
                // The changes are gathered first and written after the inner block has ended the
                // recordset, so the table is not updated while it is being read. A path that
                // already has its register form is left alone.
                db::Recordset rs = m_conn->openRecordset(QStringLiteral("SELECT CODE, PATH FROM COMPANYS"));
                for (; !rs.eof(); rs.moveNext()) {
                    const QString path = common::toText(rs.value(1));
                    const QString rel = common::companyRegisterPath(path);
                    if (rel != path.trimmed())
                        mend.append({common::toText(rs.value(0)), rel});
                }
            }
            for (const auto& [code, rel] : mend)
                m_conn->execute(QStringLiteral("UPDATE COMPANYS SET PATH = ? WHERE CODE = ?"), {rel, code});
        }
    } catch (const vb::Error& e) {
        // Keeps the error number, so callers can still tell the cause, and adds the file's full
        // path to the text.
        throw vb::Error(e.number(),
                        QStringLiteral("The company register %1 cannot be opened: %2").arg(p.database, e.description()),
                        kSource);
    }
}

// Defined here because the header only declares db::Connection, and unique_ptr needs the complete
// type to delete it.
Register::~Register() = default;

db::Recordset Register::list()
{
    return m_conn->openRecordset(QStringLiteral("SELECT * FROM COMPANYS order by code"));
}

// MAX compares codes as text, so the leading zeros matter: "010" ranks above "009", while "9"
// would rank above "010". Removing the entry with the highest code frees that code for the next
// one.
QString Register::nextCode()
{
    const QString top = common::toText(m_conn->scalar(QStringLiteral("SELECT MAX(CODE)AS MCODE FROM COMPANYS"))).trimmed();
    const QString next = common::incrementCode(top);
    return next.trimmed().isEmpty() ? QStringLiteral("001") : next;
}

// Looks for the path as given and in the register's form, so a full path into the program folder
// finds the row that holds the relative one. Otherwise the text must match exactly, including
// case.
bool Register::hasPath(const QString& path)
{
    return m_conn->scalar(QStringLiteral("select count(1) from COMPANYS where PATH = ? or PATH = ?"),
                          {path, common::companyRegisterPath(path)})
               .toInt()
           > 0;
}

bool Register::hasDsn(const QString& dsn)
{
    return m_conn->scalar(QStringLiteral("select count(1) from COMPANYS where DSN = ?"), {dsn}).toInt() > 0;
}

// The entry is a copy, so the caller's own keeps its old code and path and only the return value
// tells the new code. Duplicates are not looked for here; hasPath and hasDsn answer that
// beforehand.
QString Register::add(Entry e)
{
    // The code is read and used within one transaction, so the number and the row that takes it
    // belong together.
    db::Transaction t(*m_conn);
    e.code = nextCode();
    e.path = common::companyRegisterPath(e.path);
    m_conn->execute(QStringLiteral("INSERT INTO COMPANYS (CODE,NAME,PATH,Myword,DSN,DSNTYPE) VALUES (?,?,?,?,?,?)"),
                    {e.code, e.name, e.path, e.myword, e.dsn, e.dsntype});
    t.commit();
    return e.code;
}

// Only the register row goes; the company's file or schema stays where it is. An unknown code
// deletes nothing and raises no error.
void Register::remove(const QString& code)
{
    m_conn->execute(QStringLiteral("DELETE FROM COMPANYS WHERE CODE = ?"), {code});
}

bool Register::isCompanyFile(const QString& file)
{
    // When both files exist their canonical paths are compared, which sees through links.
    // Otherwise the cleaned absolute paths decide, so "/vq/x/../a.db" still equals "/vq/a.db".
    const auto same = [](const QString& a, const QString& b) {
        const QFileInfo fa(a), fb(b);
        return fa.exists() && fb.exists() ? fa.canonicalFilePath() == fb.canonicalFilePath()
                                          : QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
    };
    const QString wanted = common::companyFileOf(file);
    db::Recordset rs = m_conn->openRecordset(QStringLiteral("SELECT PATH, DSNTYPE FROM COMPANYS"));
    for (; !rs.eof(); rs.moveNext()) {
        const QString path = common::toText(rs.value(0)).trimmed();
        const QString kind = common::toText(rs.value(1)).trimmed();
        // An entry without a kind counts as SQLite. Entries of other kinds are skipped, since the
        // path of a PostgreSQL company is a schema name and not a file.
        if (!path.isEmpty() && (kind.isEmpty() || kind.compare(QLatin1String("SQLITE"), Qt::CaseInsensitive) == 0)
            && same(common::companyFileOf(path), wanted))
            return true;
    }
    return false;
}

// The table is made by the first setStorePath, so a register without it is a normal state and
// means that no path is kept.
QString Register::storePath()
{
    if (!m_conn->tableExists(common::kStoreRecordTable))
        return QString();
    return common::toText(m_conn->scalar(QStringLiteral("SELECT PATH FROM ") + common::kStoreRecordTable)).trimmed();
}

void Register::setStorePath(const QString& file)
{
    // Delete and insert keep the table at one row, which storePath relies on as it reads without a
    // condition. The transaction keeps the old path if the insert fails.
    db::Transaction t(*m_conn);
    if (!m_conn->tableExists(common::kStoreRecordTable))
        m_conn->execute(QStringLiteral("CREATE TABLE ") + common::kStoreRecordTable
                        + QStringLiteral(" (PATH VARCHAR(255) NULL)"));
    m_conn->execute(QStringLiteral("DELETE FROM ") + common::kStoreRecordTable);
    m_conn->execute(QStringLiteral("INSERT INTO ") + common::kStoreRecordTable + QStringLiteral(" (PATH) VALUES (?)"),
                    {common::companyRegisterPath(file)});
    t.commit();
}

QString companyLocation(const QString& diskName)
{
    if (common::isPgsql(gDbType))
        return diskName.trimmed().toLower();
    return sys::besideProgram(diskName.trimmed() + QStringLiteral(".db"));
}

bool companyExists(const QString& diskName)
{
    // Without a connection no schema can be looked up, and the answer is false.
    if (common::isPgsql(gDbType))
        return gDbConnection && schemaExists(*gDbConnection, companyLocation(diskName));
    return QFile::exists(companyLocation(diskName));
}

QString createCompany(const CompanyInfo& info)
{
    // The name is later joined into SQL as a schema name, which cannot be passed as a parameter,
    // so the pattern has to be checked before anything uses it: "Branch_2" passes, "2nd" and "a/b"
    // are refused.
    const QString disk = info.namedisk.trimmed();
    // The name becomes a file or schema name: nothing that reaches elsewhere.
    if (!QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$")).match(disk).hasMatch())
        throw common::Refusal(QStringLiteral("The database name on disk may hold only letters, digits and _, and "
                                             "must begin with a letter."),
                              QStringLiteral("tdiskname"));
    if (companyExists(disk))
        throw common::Refusal(QStringLiteral("Sorry a company already exist with this physical name. Please select "
                                             "another name in name of company on disk "),
                              QStringLiteral("tdiskname"));
    const QString target = companyLocation(disk);
    if (common::isPgsql(gDbType)) {
        // Bound before BuildScope swaps gDbConnection, so it stays the running company's
        // connection; the pointer saved in the scope keeps that connection alive meanwhile.
        db::Connection& main = *gDbConnection;
        // The passing name carries the disk name, so a failed build's leftovers are known as its own.
        const QString passing = QStringLiteral("vqnew_") + disk.left(30).toLower() + QLatin1Char('_') + randomTag();
        // The name has at most 6 + 30 + 1 + 16 = 53 characters, within PostgreSQL's limit of 63
        // bytes, so the random end is not cut off.
        main.execute(QStringLiteral("create schema ") + passing);
        try {
            db::ConnectParams p = main.params();
            // Tables made without a schema name go into the first schema of the search path, so
            // the bootstrap fills the passing schema; public is still searched after it.
            p.options = QStringLiteral("options='-c search_path=%1,public'").arg(passing);
            auto conn = std::make_shared<db::Connection>();
            conn->open(p);
            {
                // The inner block ends the scope before conn is closed, so the globals never point
                // to a closed build connection.
                BuildScope scope(conn, gDbType);
                fillCompany(info);
            }
            conn->close();
            main.execute(QStringLiteral("alter schema ") + passing + QStringLiteral(" rename to ") + target);
            // The ledger's balance functions name the schema they keep:
            // made again under the company's own name.
            p.options = QStringLiteral("options='-c search_path=%1,public'").arg(target);
            db::Connection named;
            named.open(p);
            db::Transaction tx(named);
            posting::createStockBalanceTriggers(named);
            tx.commit();
            named.close();
        } catch (...) {
            // An error from the drop is swallowed so that the caller gets the one that stopped the
            // build, which the throw below passes on.
            try {
                main.execute(QStringLiteral("drop schema if exists ") + passing + QStringLiteral(" cascade"));
            } catch (const vb::Error&) {
            }
            throw;
        }
        return target;
    }
    // The passing file lies in the same folder as the final one, so putting it into place is a
    // plain rename and not a copy across drives.
    const QString passing = target + QStringLiteral(".part-") + randomTag();
    try {
        db::ConnectParams p;
        p.engine = db::Engine::Sqlite;
        p.database = passing;
        auto conn = std::make_shared<db::Connection>();
        conn->open(p);
        {
            // The kind is given outright because this branch serves every running kind other than
            // PostgreSQL, and the new company is an SQLite file in each case.
            BuildScope scope(conn, QStringLiteral("SQLITE"));
            fillCompany(info);
        }
        // Closed before the rename, as Windows does not rename a database file that is still open.
        conn->close();
        // QFile::rename does not overwrite: a file that took the name since the companyExists
        // check stays untouched, and the build fails instead.
        if (!QFile::rename(passing, target))
            throw vb::Error(1122, QStringLiteral("The company file %1 could not be put into place.").arg(target), kSource);
        // The lock file of the build's balance check names the passing file.
        QFile::remove(passing + QStringLiteral("-vqcheck"));
    } catch (...) {
        removeSqliteFile(passing);
        throw;
    }
    return target;
}

QString connectionLineFor(const Entry& e)
{
    // An entry without a kind is taken to be of the running database's kind.
    const QString kind = e.dsntype.trimmed().isEmpty() ? gDbType : e.dsntype.trimmed().toUpper();
    // The path "Branch2.db" gives "DBQ=Branch2.db;||SQLITE||".
    if (kind == QLatin1String("SQLITE"))
        return QStringLiteral("DBQ=") + e.path.trimmed() + QStringLiteral(";||SQLITE||");
    if (kind == QLatin1String("PGSQL")) {
        // The server of this workstation's connection, with the company's schema.
        QStringList parts;
        try {
            // The old schema is left out before the entry's own is added: "host=a;schema=old" with
            // the path "branch2" becomes "host=a;schema=branch2;||PGSQL||".
            for (const QString& part : first::readConnectionFile().connection.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!part.trimmed().startsWith(QLatin1String("schema="), Qt::CaseInsensitive))
                    parts << part.trimmed();
        } catch (const vb::Error&) {
        }
        parts << QStringLiteral("schema=") + e.path.trimmed();
        return parts.join(QLatin1Char(';')) + QStringLiteral(";||PGSQL||");
    }
    return QStringLiteral("DSN=") + e.dsn.trimmed() + QStringLiteral(";||") + kind + QStringLiteral("||");
}

void runCompany(const Entry& e)
{
    // Without a connection file there is no earlier database whose path would need keeping, and
    // the line is written straight away.
    if (first::connectionFileExists()) {
        const first::ConnectionFileFields now = first::readConnectionFile();
        if (now.kind == QLatin1String("SQLITE")) {
            const QString running = db::ConnectParams::fromAttributes(now.kind, now.connection).database.trimmed();
            if (!running.isEmpty()) {
                // The register is opened only when an SQLite database was named. An error here
                // leaves the function before the connection file is written, so the old path is
                // not lost from both places.
                Register reg;
                if (!reg.isCompanyFile(running))
                    reg.setStorePath(common::companyFileOf(running));
            }
        }
    }
    first::writeConnectionFile(first::connectionFilePath(), connectionLineFor(e));
}

} // namespace company
