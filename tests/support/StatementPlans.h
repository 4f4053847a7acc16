#pragma once
// Statements a routine sends, recorded as it runs and explained afterwards
// with their values written in: how a plan test learns that every lookup a
// save makes is served by an index.
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace db { class Connection; }

namespace vqtest {

struct SentStatement {
    QString sql;
    QVariantList binds;
};

// Records every statement the connection sends while it lives.
class StatementLog {
public:
    explicit StatementLog(db::Connection& c);
    ~StatementLog();
    StatementLog(const StatementLog&) = delete;
    StatementLog& operator=(const StatementLog&) = delete;

    const std::vector<SentStatement>& sent() const { return m_sent; }
    void clear() { m_sent.clear(); }
    // Stops recording (the explains themselves are statements too) and
    // starts again.
    void pause();
    void resume();

private:
    db::Connection& m_conn;
    std::vector<SentStatement> m_sent;
};

// A value as an SQL literal of the connection's engine.
QString sqlLiteral(db::Connection& c, const QVariant& v);
// The statement with each ? outside quotes replaced by its value.
QString inlinedStatement(db::Connection& c, const SentStatement& s);

struct PlannedStatement {
    QString sql;    // with its values
    QString plan;
};

// The plans of the recorded statements (their common tables first or not)
// that read, change or remove rows of
// one of `tables` (a list of names) under a where clause; a statement that
// reads no rows ("where 1=2") is left out.
std::vector<PlannedStatement> planFilteredStatements(db::Connection& c, const std::vector<SentStatement>& sent,
                                                     const QStringList& tables);

// SQLite: statistics as a large store has them (a million ledger lines of a
// few stores and thousands of items), written for every index of the
// ledgers and the kept balances; the test tables' own would plan a few rows
// by reading them whole. Elsewhere the tables are analysed.
void giveLargeStoreStatistics(db::Connection& c);

// Whether a plan reads one of `tables` whole.
bool readsWhole(const QString& plan, const QStringList& tables);

} // namespace vqtest
