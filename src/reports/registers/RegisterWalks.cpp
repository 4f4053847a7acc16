// Walks of the lines' keys for the registers' item-led first parts: each
// step is a seek in an index of the lines, so the first lines in a view's
// order are found without reading the period.
#include "reports/registers/RegisterWalks.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <memory>

namespace registers::partread {

namespace {

// A walk needs indexes on the bare columns; the older PostgreSQL text type
// has its keys' expressions indexed instead.
bool walkServed(db::Connection& c)
{
    return c.engine() == db::Engine::Sqlite || (c.engine() == db::Engine::Postgres && !c.pgTextKeyed());
}

bool nullsFirst(db::Connection& c)
{
    return c.engine() == db::Engine::Sqlite;
}

bool lineItemNull(db::Connection& c)
{
    return c.scalar(QStringLiteral("select count(*) from (select 1 from StoreBilltr where icode is null limit 1) t"))
               .toLongLong()
        > 0;
}

// The lowest item code of the lines after `at` (invalid: the lowest of all);
// null when there is none.
// The lines' least value of column past at (from the start when at is not
// valid), among the lines the condition keeps: one seek of an index.
QVariant nextLineValue(db::Connection& c, const char* column, const QString& condition, QVariantList binds,
                       const QVariant& at)
{
    QStringList terms;
    if (!condition.isEmpty())
        terms << condition;
    if (at.isValid()) {
        terms << QString::fromLatin1(column) + QStringLiteral(" > ?");
        binds << at;
    }
    QString sql = QStringLiteral("select min(%1) from StoreBilltr").arg(QLatin1String(column));
    if (!terms.isEmpty())
        sql += QStringLiteral(" where ") + terms.join(QStringLiteral(" and "));
    return c.scalar(sql, binds);
}

QVariant nextLineItem(db::Connection& c, const QVariant& at)
{
    return nextLineValue(c, "icode", QString(), {}, at);
}

}  // namespace

// The item codes the lines have, in order; a null code where the engine
// sorts nulls, when a line has none.
StatementParts::Keys lineItems()
{
    struct Walk {
        bool started = false, done = false, withNull = false;
        QVariant at;
    };
    auto w = std::make_shared<Walk>();
    return [w](db::Connection& c, int n) {
        QVector<QVariantList> out;
        if (!walkServed(c))
            return out;
        if (!w->started) {
            w->started = true;
            w->withNull = lineItemNull(c);
            if (w->withNull && nullsFirst(c))
                out << QVariantList{QVariant()};
        }
        while (out.size() < n && !w->done) {
            const QVariant v = nextLineItem(c, w->at);
            if (v.isNull()) {
                w->done = true;
                if (w->withNull && !nullsFirst(c))
                    out << QVariantList{QVariant()};
                break;
            }
            w->at = v;
            out << QVariantList{v};
        }
        return out;
    };
}

// The item master's group and the item code of the lines' item codes, in
// the store register's order. Where nulls sort first (SQLite), the codes
// without a group (or without a master row) come first: the lines' codes
// are listed whole, one statement of a seek per code. Where they sort last
// (PostgreSQL), the master's grouped items come first in their order, then
// the lines' codes without a group, a seek at a time as they are needed.
StatementParts::Keys lineItemsByMasterGroup()
{
    struct Walk {
        bool started = false, listed = false;
        QVector<QVariantList> keys;   // the listed keys
        int next = 0;
        int phase = 0;                // after the list: 0 grouped items, 1 codes without a group, 2 done
        QVariantList lastGrouped;
        QVariant at;
        bool withNull = false;
        bool served = false;
    };
    auto w = std::make_shared<Walk>();
    return [w](db::Connection& c, int n) {
        QVector<QVariantList> out;
        if (!w->started) {
            w->started = true;
            w->served = walkServed(c);
            if (!w->served)
                return out;
            w->listed = nullsFirst(c);
            w->withNull = lineItemNull(c);
        }
        if (!w->served)
            return out;
        if (w->listed) {
            if (w->keys.isEmpty() && w->next == 0) {
                db::Recordset rs = c.openRecordset(
                    QStringLiteral("with recursive codes(code) as (select min(icode) from StoreBilltr union all "
                                   "select (select min(icode) from StoreBilltr where icode > codes.code) from codes "
                                   "where codes.code is not null) "
                                   "select MediMast.grp, codes.code from codes left outer join MediMast on "
                                   "codes.code = MediMast.code where codes.code is not null or exists "
                                   "(select 1 from StoreBilltr where icode is null) order by MediMast.grp, codes.code"));
                for (; !rs.eof(); rs.moveNext())
                    w->keys << QVariantList{rs.value(0), rs.value(1)};
            }
            out = w->keys.mid(w->next, n);
            w->next += int(out.size());
            return out;
        }
        while (out.size() < n && w->phase == 0) {
            const QVariantList& l = w->lastGrouped;
            db::Recordset rs = l.isEmpty()
                ? c.openRecordset(QStringLiteral("select distinct grp, code from MediMast where grp is not null "
                                                 "order by grp, code limit %1").arg(n - out.size()))
                : c.openRecordset(QStringLiteral("select distinct grp, code from MediMast where grp is not null and "
                                                 "(grp > ? or (grp = ? and code > ?)) order by grp, code limit %1")
                                      .arg(n - out.size()),
                                  db::CursorType::Static, db::LockType::ReadOnly, {l[0], l[0], l[1]});
            for (; !rs.eof(); rs.moveNext())
                out << QVariantList{rs.value(0), rs.value(1)};
            if (out.isEmpty() || out.last() == w->lastGrouped)
                w->phase = 1;
            else
                w->lastGrouped = out.last();
        }
        while (out.size() < n && w->phase == 1) {
            const QVariant v = nextLineItem(c, w->at);
            if (v.isNull()) {
                w->phase = 2;
                if (w->withNull)
                    out << QVariantList{QVariant(), QVariant()};
                break;
            }
            w->at = v;
            // In the null group when the master has no row of it, or one without a group.
            if (c.scalar(QStringLiteral("select count(*) from MediMast where code = ? and grp is not null"), {v})
                    .toLongLong()
                    == 0
                || c.scalar(QStringLiteral("select count(*) from MediMast where code = ? and grp is null"), {v})
                           .toLongLong()
                       > 0)
                out << QVariantList{QVariant(), v};
        }
        return out;
    };
}

// The lines' own groups and item codes, in order (nulls where the engine
// sorts them), by the lines' group index.
StatementParts::Keys lineGroupItems()
{
    struct Walk {
        bool started = false;
        int phase = 0;                  // 0, 1: the null group and the others, in the engine's order
        bool nullPhase[2] = {false, false};
        bool inGroup = false;
        QVariant grp, at;
    };
    auto w = std::make_shared<Walk>();
    return [w](db::Connection& c, int n) {
        QVector<QVariantList> out;
        if (!walkServed(c))
            return out;
        if (!w->started) {
            w->started = true;
            w->nullPhase[nullsFirst(c) ? 0 : 1] = true;
        }
        while (out.size() < n && w->phase < 2) {
            if (w->nullPhase[w->phase]) {
                const QVariant v = nextLineValue(c, "icode", QStringLiteral("igrp is null"), {}, w->at);
                if (v.isNull()) {
                    ++w->phase;
                    w->at = QVariant();
                    continue;
                }
                w->at = v;
                out << QVariantList{QVariant(), v};
                continue;
            }
            if (!w->inGroup) {
                const QVariant g = nextLineValue(c, "igrp", QStringLiteral("igrp is not null"), {}, w->grp);
                if (g.isNull()) {
                    ++w->phase;
                    w->at = QVariant();
                    continue;
                }
                w->grp = g;
                w->inGroup = true;
                w->at = QVariant();
            }
            const QVariant v = nextLineValue(c, "icode", QStringLiteral("igrp = ?"), {w->grp}, w->at);
            if (v.isNull()) {
                w->inGroup = false;
                continue;
            }
            w->at = v;
            out << QVariantList{w->grp, v};
        }
        return out;
    };
}

}  // namespace registers::partread
