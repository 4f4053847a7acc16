/*
 * Gathers the stock keys a save will touch and locks them in one call, and decides whether a save
 * that failed gets another run. Both lock methods return at once on an engine other than
 * PostgreSQL. They must run before the save changes its rows, because they read from the tables
 * which items the document holds now.
 */
#include "posting/saverun.h"

#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/stockguard.h"

#include <QRandomGenerator>
#include <QThread>

namespace posting {

void lockSaveStocks(db::Connection& c, const QString& store, const QStringList& items,
                    const QList<HeldDocument>& documents)
{
    if (c.engine() != db::Engine::Postgres)
        return;
    QList<StockKey> keys;
    for (const QString& item : items)
        if (!item.trimmed().isEmpty())
            keys.append(StockKey{store, item, {}, false});
    // An edit may drop an item from the lines; its old rows are then the only place that item
    // still shows.
    for (const HeldDocument& d : documents) {
        if (d.first.trimmed().isEmpty())
            continue;
        db::Recordset rs = c.openRecordset(
            QStringLiteral("select distinct gcode, icode from StoreBillTr where billno = ? and tc = ?"),
            db::CursorType::Static, db::LockType::ReadOnly, {d.first.trimmed(), d.second.trimmed()});
        for (; !rs.eof(); rs.moveNext())
            keys.append(StockKey{common::toText(rs.value(0)), common::toText(rs.value(1)), {}, false});
    }
    lockStocks(c, keys);
}

void lockPendingStocks(db::Connection& c, const QString& headerTable, const QString& linesTable,
                       const HeldDocument& document)
{
    if (c.engine() != db::Engine::Postgres || document.first.trimmed().isEmpty())
        return;
    const QVariantList keys{document.first.trimmed(), document.second.trimmed()};
    // Used for the lines that carry no store of their own.
    const QString store = common::toText(
        c.scalar(QStringLiteral("select gcode from ") + headerTable + QStringLiteral(" where billno = ? and tc = ?"), keys));
    QList<StockKey> locks;
    db::Recordset rs = c.openRecordset(QStringLiteral("select distinct gcode, icode from ") + linesTable
                                           + QStringLiteral(" where billno = ? and tc = ?"),
                                       db::CursorType::Static, db::LockType::ReadOnly, keys);
    for (; !rs.eof(); rs.moveNext()) {
        const QString item = common::toText(rs.value(1)).trimmed();
        if (item.isEmpty())
            continue;
        const QString own = common::toText(rs.value(0)).trimmed();
        locks.append(StockKey{own.isEmpty() ? store.trimmed() : own, item, {}, false});
    }
    // Rows the document already has in the ledger may name other items or stores than its pending
    // lines, so they are locked too.
    db::Recordset held = c.openRecordset(
        QStringLiteral("select distinct gcode, icode from StoreBillTr where billno = ? and tc = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, keys);
    for (; !held.eof(); held.moveNext())
        locks.append(StockKey{common::toText(held.value(0)), common::toText(held.value(1)), {}, false});
    lockStocks(c, locks);
}

// A count other than lostBefore means a conflict was lost. With kSaveAttempts at 6, attempt 6 is
// refused, which leaves five reruns at most. The pause is 10 to 29 ms after attempt 1 and 50 to 69
// ms after attempt 5.
bool mayRunAgain(db::Connection& c, quint64 lostBefore, int attempt)
{
    if (db::conflictsLost() == lostBefore || c.transactionLevel() > 0 || attempt >= kSaveAttempts)
        return false;
    // The other desk finishes meanwhile; desks that lost together start
    // again apart.
    QThread::msleep(10u * unsigned(attempt) + QRandomGenerator::global()->bounded(20u));
    return true;
}

} // namespace posting
