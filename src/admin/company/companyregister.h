#pragma once
// The company register: the companies (each one database) this workstation
// can run on, kept in ADMIN.db beside the program (an SQLite file of its
// own, table COMPANYS), and the making of a new company's database.
//
// A new company is made whole or not at all. On SQLite it is a new database
// file built by the program's own bootstrap under a passing name beside the
// final one and renamed into place once complete. On PostgreSQL it is a new
// schema of the program's database, built under a passing name and renamed
// once complete (the program's role needs CREATE on its database, which the
// database's owner has).
#include "common/backup.h"

#include <QDate>
#include <QString>
#include <memory>

namespace db { class Connection; class Recordset; }

namespace company {

inline const QString kRegisterFile = common::kCompanyRegisterFile;

struct Entry {
    QString code;
    QString name;
    QString path;     // SQLite: the file, relative to the program folder when in it; PostgreSQL: the schema
    QString myword;
    QString dsn;
    QString dsntype;  // the database kind
};

class Register {
public:
    // Opens (and makes, when missing) ADMIN.db and its COMPANYS table; a
    // file in the program folder that an older register names by its full
    // path is named relative to the folder from then on. Throws vb::Error
    // naming the file when it cannot.
    Register();
    ~Register();

    db::Connection& connection() { return *m_conn; }
    db::Recordset list();
    // "001" for an empty register, else the highest code plus one.
    QString nextCode();
    // The file by either form of its path.
    bool hasPath(const QString& path);
    bool hasDsn(const QString& dsn);
    // Adds the entry under the next code (taken here), a file in the program
    // folder by its path relative to the folder; returns the code.
    QString add(Entry e);
    void remove(const QString& code);
    // True when an SQLite company of the register has this database file.
    bool isCompanyFile(const QString& file);
    // The store's own database file as the register keeps it (empty when
    // none is kept), and keeping it (relative when in the program folder).
    QString storePath();
    void setStorePath(const QString& file);

private:
    std::unique_ptr<db::Connection> m_conn;
};

struct CompanyInfo {
    QString name;
    QString sname;
    QString addr1, addr2, addr3;
    QString panno, cstno, excsno;
    QDate fdate, tdate;
    QString namedisk;
};

// Where a company's database lies for the current engine: the file beside the
// program (SQLite) or the schema (PostgreSQL) for a disk name.
QString companyLocation(const QString& diskName);
// True when that file or schema exists already.
bool companyExists(const QString& diskName);

// Builds the company's database with the program's bootstrap, its details
// (COMPANYINFO) and heading and year settings (systun, and the store's
// tuning rows of the same codes), then puts it into place. Raises
// common::Refusal for a disk name that is taken or no plain name; any
// failure leaves no file or schema behind. Returns the location.
QString createCompany(const CompanyInfo& info);

// The connection file line that opens an entry.
QString connectionLineFor(const Entry& e);

// Run: the connection file names the entry from the next start. An SQLite
// database the file named before that is no company of the register is the
// store's own: the register keeps its path first, so that a backup finds
// it whichever database runs. Throws vb::Error naming what failed, the
// connection file then unchanged.
void runCompany(const Entry& e);

} // namespace company
