#pragma once
// What the ledger's foreign objects share between their two files: the
// objects found, the store, and the helpers both sides read them with
// (ledger_objects.cpp, and ledger_objects_pg.cpp for PostgreSQL's finders).
#include "startup/sql_reading.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class QRegularExpression;

namespace db { class Connection; }

namespace first::ledger_detail {

bool pg(db::Connection& c);

// The program's own triggers on those tables: table, trigger, and on
// PostgreSQL the function it runs (in the table's own schema).
struct OwnTrigger {
    const char* table;
    const char* name;
    const char* function;
};

// The balances' key, the one unique index the program makes on these
// tables (every line's move of its row meets it).
inline const char* const kOwnKey = "create unique index StockBalance_Key on StockBalance (gcode, igrp, icode, batch)";

// The ledger and its balances (see ledger_objects.cpp).
QStringList ledgerOnlyTables();
QString listed(const QStringList& names);
QString tableList();
QString quoteName(QString name);
QString simplifiedLower(const QString& s);
QString between(const QString& text, const QString& from, const QString& to);

const QRegularExpression& balanceColumnWord();
QStringList balanceColumns();
sqlread::Reading reading(const QString& text, sqlread::Dialect d);
bool writesStock(const sqlread::Reading& r, const QSet<QString>& writerViews);

// One object found: how it is named, and the statements that take it away
// (one of anyone else's) or put it back as the program makes it.
struct Found {
    QString named;
    QStringList statements;
    bool balanceTrigger = false;   // put back with the other balance triggers
    bool guardTrigger = false;     // taken away, then made again by the guard itself
    bool ledgerKey = false;        // a unique key of the ledger (its triggers know its keys)
    bool remakeBalances = false;   // the balances' tables made again after its statements
    // PostgreSQL, a trigger's or a rule's: the relation it is on (lower
    // case), and what it runs (the trigger's function, the rule's text).
    QString on;
    qlonglong function = 0;
    QString ruleText;
    bool comparison = false;       // an operator, function or cast over the program's text
    bool heir = false;             // a table inheriting one of the stock tables
    bool earlierRelease = false;   // the program's own as the releases before made them
};

struct Store {
    QString schema;      // quoted
    QString namespaceOid;
};

// --- PostgreSQL (ledger_objects_pg.cpp) ---------------------------------------

std::optional<Store> pgStore(db::Connection& c);
// Anyone else's objects on the stock tables.
QList<Found> findPg(db::Connection& c);
QSet<QString> unreachedBySaves(db::Connection& c, const QList<Found>& kept);

} // namespace first::ledger_detail
