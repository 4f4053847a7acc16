#include "StatementPlans.h"

#include "TestEnv.h"
#include "platform/db/Connection.h"

#include <QDateTime>

namespace vqtest {

StatementLog::StatementLog(db::Connection& c) : m_conn(c)
{
    resume();
}

StatementLog::~StatementLog()
{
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
        return QLatin1Char('\'') + b.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
    }
}

QString inlinedStatement(db::Connection& c, const SentStatement& s)
{
    QString out;
    bool quoted = false;
    int next = 0;
    for (const QChar ch : s.sql) {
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
    const QRegularExpression filters(
        QStringLiteral(R"(^\s*(select|update|delete)\b.*\b(%1)\b.*\bwhere\b)").arg(tables.join(QLatin1Char('|'))),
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

bool readsWhole(const QString& plan, const QStringList& tables)
{
    const QRegularExpression whole(QStringLiteral(R"(\b(Seq Scan on|SCAN) (%1)\b)").arg(tables.join(QLatin1Char('|'))),
                                   QRegularExpression::CaseInsensitiveOption);
    return whole.match(plan).hasMatch();
}

} // namespace vqtest
