/*
 * Turns the statements caught on a connection into query plans a test can judge. The log's
 * observer keeps each text with its bound values; planFilteredStatements picks those that filter
 * the wanted tables, writes the values in and asks the engine for a plan, and readsWhole searches
 * that plan for a full scan. The log must be paused before planning, because an explain sent on
 * the same connection would be added to the very list being walked. Statistics have to be given
 * before the plans are made to have an effect on them.
 */
#include "StatementPlans.h"

#include "TestEnv.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace vqtest {

StatementLog::StatementLog(db::Connection& c) : m_conn(c)
{
    resume();
}

StatementLog::~StatementLog()
{
    // The observer holds this, so it comes off before the log goes; a later statement would write
    // into a dead list.
    pause();
}

void StatementLog::pause()
{
    m_conn.setStatementObserver({});
}

void StatementLog::resume()
{
    m_conn.setStatementObserver([this](const QString& sql, const QVariantList& binds) { m_sent.push_back({sql, binds}); });
}

QString sqlLiteral(db::Connection& c, const QVariant& v)
{
    // The connection's own conversion comes first, so the literal is written from the value that
    // would be bound.
    const QVariant b = c.toBindValue(v);
    if (b.isNull())
        return QStringLiteral("null");
    switch (b.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
        return b.toString();
    case QMetaType::QDateTime:
        return QLatin1Char('\'') + b.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
    default:
        // A quote inside the text is doubled: O'Neil becomes 'O''Neil'.
        return QLatin1Char('\'') + b.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
}

QString inlinedStatement(db::Connection& c, const SentStatement& s)
{
    QString out;
    bool quoted = false;
    int next = 0;
    for (const QChar ch : s.sql) {
        // A doubled quote flips the state twice and leaves it right: in 'it''s ?' the mark stays
        // text and uses up no value.
        if (ch == QLatin1Char('\''))
            quoted = !quoted;
        if (ch == QLatin1Char('?') && !quoted)
            out += sqlLiteral(c, s.binds.value(next++));
        else
            out += ch;
    }
    return out;
}

std::vector<PlannedStatement> planFilteredStatements(db::Connection& c, const std::vector<SentStatement>& sent,
                                                     const QStringList& tables)
{
    // The names are joined as alternatives, item and bill giving (item|bill), and match as whole
    // words, so bill does not find billtr. They go in unescaped and must be plain words. The where
    // has to follow the table's name.
    const QRegularExpression filters(
        QStringLiteral(R"(^\s*(with|select|update|delete)\b.*\b(%1)\b.*\bwhere\b)").arg(tables.join(QLatin1Char('|'))),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The writers' look at a table's columns reads no rows.
    static const QRegularExpression noRows(QStringLiteral(R"(\bwhere\s+1\s*=\s*2\s*$)"),
                                           QRegularExpression::CaseInsensitiveOption);
    std::vector<PlannedStatement> out;
    for (const SentStatement& s : sent) {
        if (!filters.match(s.sql).hasMatch() || noRows.match(s.sql).hasMatch())
            continue;
        const QString sql = inlinedStatement(c, s);
        out.push_back({sql, queryPlan(c, sql)});
    }
    return out;
}

void giveLargeStoreStatistics(db::Connection& c)
{
    if (c.engine() != db::Engine::Sqlite) {
        // This store's own tables only: a bare analyze on a server also
        // reads other stores' schemas, which may be dropped meanwhile.
        QStringList own;
        for (db::Recordset rs = c.openRecordset(QStringLiteral(
                 "select quote_ident(c.relname) from pg_catalog.pg_class c where c.relkind = 'r' and "
                 "c.relnamespace = (select oid from pg_catalog.pg_namespace where nspname = current_schema())"));
             !rs.eof(); rs.moveNext())
            own << rs.value(0).toString();
        if (!own.isEmpty())
            c.execute(QStringLiteral("analyze ") + own.join(QStringLiteral(", ")));
        return;
    }
    // Run first because it creates sqlite_stat1, which the delete and the inserts below need.
    c.execute(QStringLiteral("analyze"));
    // Rows of each table and distinct values of each column (an index's
    // leading columns taken as independent); a column not named has 100.
    const QHash<QString, double> rows{{"storebilltr", 1e6}, {"billtr", 1e6}, {"accounts", 1e6}, {"item", 1e5},
                                      {"stockbalance", 1.5e5}, {"bill", 3e5}, {"billhd", 3e5}};
    const QHash<QString, double> distinct{
        {"gcode", 10},      {"igrp", 20},      {"icode", 1e4},   {"codefld1", 5}, {"batch", 5},     {"storedate", 3e5},
        {"billno", 1e5},    {"tc", 20},        {"ri", 3},        {"cancel", 2},   {"sno", 20},      {"expdt", 2000},
        {"acode", 2000},    {"vcode", 1e5},    {"vdate", 365},   {"billdate", 365}, {"idate", 365}, {"prvbillno", 1e5},
        {"lastdate", 3e5},  {"drcr", 2},       {"active", 2},    {"pbillno", 1e5}, {"vno", 1e5}};
    QList<std::pair<QString, QString>> indexes;
    for (db::Recordset rs = c.openRecordset(QStringLiteral("select name, lower(tbl_name) from sqlite_master where type = "
                                                           "'index' and name not like 'sqlite_autoindex%'"));
         !rs.eof(); rs.moveNext())
        if (rows.contains(rs.value(1).toString()))
            indexes.append({rs.value(0).toString(), rs.value(1).toString()});
    for (const auto& [table, n] : rows.asKeyValueRange())
        c.execute(QStringLiteral("delete from sqlite_stat1 where lower(tbl) = ?"), {table});
    for (const auto& [index, table] : indexes) {
        // The row count comes first, then the average rows left for each longer run of leading
        // columns. An index of accounts on acode and vdate would get "1000000 500 2": 1e6 / 2000
        // is 500, and 500 / 365 is 1.37, rounded up.
        QStringList stat{QString::number(qint64(rows.value(table)))};
        double left = rows.value(table);
        for (db::Recordset rs = c.openRecordset(QStringLiteral("pragma index_info(%1)").arg(index)); !rs.eof(); rs.moveNext()) {
            left /= distinct.value(rs.value(2).toString().toLower(), 100);
            stat << QString::number(qint64(std::max(1.0, std::ceil(left))));
        }
        c.execute(QStringLiteral("insert into sqlite_stat1 (tbl, idx, stat) values (?, ?, ?)"),
                  {table, index, stat.join(QLatin1Char(' '))});
    }
    // The planner reads them again.
    c.execute(QStringLiteral("analyze sqlite_master"));
}

bool readsWhole(const QString& plan, const QStringList& tables)
{
    // "Seq Scan on" is Postgres's wording and "SCAN" SQLite's. SQLite's SCAN through an index
    // counts too, as it still walks every entry; a SEARCH does not.
    const QRegularExpression whole(QStringLiteral(R"(\b(Seq Scan on|SCAN) (%1)\b)").arg(tables.join(QLatin1Char('|'))),
                                   QRegularExpression::CaseInsensitiveOption);
    return whole.match(plan).hasMatch();
}

} // namespace vqtest
