#include "posting/stockbalance.h"

#include "posting/balancesql.h"

#include "common/errorlog.h"
#include "common/refusal.h"
#include "common/serversetup.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/OwnRows.h"
#include "platform/db/Settle.h"
#include "platform/db/StatementGuard.h"
#include "platform/db/TextCompare.h"
#include "platform/vb/VbError.h"
#include "posting/balancetrust.h"
#include "posting/saverun.h"
#include "posting/siterefusal.h"
#include "posting/stockguard.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <QCryptographicHash>

namespace posting {

namespace {
// The ledger, its balances and the balances' check records hold only what
// the program wrote: a table a site made to inherit one of them is never
// read or written with them (the stock rule, the check and the reports
// alike).
[[maybe_unused]] const bool kOwnRowsOnly = [] {
    db::setOwnRowsOnlyTables({QStringLiteral("StoreBillTr"), QLatin1String(kStockBalanceTable),
                              QStringLiteral("StockBalanceReplaced"), QLatin1String(kBalanceCheckTable),
                              QLatin1String(kBalanceTrustTable)});
    return true;
}();
} // namespace


using namespace balancesql;

namespace {

const QString kTable = QString::fromLatin1(kStockBalanceTable);

// With `second` given, the first column names the side of each row: 0 the
// lines' sums (out), 1 the kept rows (second).
Balances readBalances(db::Connection& c, const QString& sql, const QVariantList& binds, Balances* second = nullptr)
{
    Balances out;
    db::Cursor rs(c, sql, binds);
    const int at = second ? 1 : 0;
    while (rs.next()) {
        BalanceKey k{common::toText(rs.value(at)), common::toText(rs.value(at + 1)), common::toText(rs.value(at + 2)),
                     common::toText(rs.value(at + 3))};
        BalanceSums s;
        s.lines = rs.value(at + 4).toLongLong();
        for (int i = 0; i < BalanceSums::kFigures; ++i)
            s.figures[i] = common::toDouble(rs.value(at + 5 + i));
        s.lastDate = rs.value(at + 5 + BalanceSums::kFigures);
        (second && rs.value(0).toInt() == 1 ? *second : out).insert(k, s);
    }
    return out;
}

QString sumsSelect(db::Connection& c)
{
    QStringList cols{exactKey(c, "gcode"), exactKey(c, "igrp"), exactKey(c, "icode"), exactKey(c, "codefld1"),
                     QStringLiteral("count(*)")};
    for (const QString& f : lineFigureSql(c))
        cols << QStringLiteral("sum(%1)").arg(f);
    cols << QStringLiteral("max(StoreBillTr.StoreDate)");
    return QStringLiteral("select ") + cols.join(QStringLiteral(", "));
}

// A line counts once it is dated: the reports count lines before a moment.
QString ledgerSumsSql(db::Connection& c, const QString& where)
{
    return sumsSelect(c) + QStringLiteral(" from %1 where StoreBillTr.StoreDate is not null").arg(ownTable(c, QStringLiteral("StoreBillTr")))
           + (where.isEmpty() ? QString() : QStringLiteral(" and (") + where + QLatin1Char(')'))
           + QStringLiteral(" group by 1, 2, 3, 4");
}

bool present(db::Connection& c)
{
    return !c.knownColumns(kTable).isEmpty();
}

bool keepsLastDate(db::Connection& c)
{
    const auto cols = c.knownColumns(kTable);
    return std::any_of(cols.cbegin(), cols.cend(),
                       [](const db::ColumnInfo& i) { return i.name.compare(QLatin1String(kLastDate), Qt::CaseInsensitive) == 0; });
}

// Adds the selected rows to the kept rows of their keys, making the rows
// that are missing.
QString addRowsSql(const QString& select)
{
    QStringList sets{QStringLiteral("nlines = %1.nlines + excluded.nlines").arg(kTable)};
    for (const QString& f : balanceFigureColumns())
        sets << QStringLiteral("%1 = %2.%1 + excluded.%1").arg(f, kTable);
    // Lines taken out bring no date and leave the kept one.
    sets << QStringLiteral("%1 = case when excluded.%1 is null or %2.%1 >= excluded.%1 then %2.%1 else excluded.%1 end")
                .arg(QLatin1String(kLastDate), kTable);
    return (QStringLiteral("insert into %1 (%2) %3 on conflict (gcode, igrp, icode, batch) do update ") + QStringLiteral("set %4"))
        .arg(kTable, keptRowColumns(), select, sets.join(QStringLiteral(", ")));
}

// A line's figures over another row than the table's own (a trigger's row);
// earlier: as the releases before compared the marks, through the column's
// own type.
QStringList figuresOver(db::Connection& c, const QString& row, bool earlier = false)
{
    QStringList out = earlier ? lineFigureSql() : lineFigureSql(c);
    for (QString& f : out)
        f.replace(QStringLiteral("StoreBillTr."), row + QLatin1Char('.'));
    return out;
}

// The ledger keeps its balances itself: a trigger on each change of a line
// moves its key's row in the same statement's transaction, whoever wrote
// the line (this program, an older desk, a script, a restore).
const char* const kTriggers[] = {"StockBalance_LineIn", "StockBalance_LineOut", "StockBalance_LineChange",
                                 "StockBalance_Truncate"};
// Only what a line's figures or key are made of moves its balance.
const char* const kFigureColumns = "gcode, igrp, icode, codefld1, StoreDate, qty, amt, rate, taxp, cancel, RI, tc";

// SQLite: row triggers; the key's row of one line (row: new or old) moved by
// sign, a line without a date counting for nothing.
QString sqliteMove(db::Connection& c, const QString& row, int sign)
{
    QStringList vals;
    for (const char* k : {"gcode", "igrp", "icode", "codefld1"})
        vals << QStringLiteral("coalesce(%1.%2, '')").arg(row, QLatin1String(k));
    vals << QString::number(sign);
    for (const QString& f : figuresOver(c, row))
        vals << (sign < 0 ? QStringLiteral("-(%1)").arg(f) : f);
    vals << (sign < 0 ? QStringLiteral("null") : row + QStringLiteral(".StoreDate"));
    return addRowsSql(QStringLiteral("select %1 where %2.StoreDate is not null").arg(vals.join(QStringLiteral(", ")), row));
}

QString sqliteEmptied(const QString& row)
{
    return QStringLiteral("delete from %1 where gcode = coalesce(%2.gcode, '') and igrp = coalesce(%2.igrp, '') and "
                          "icode = coalesce(%2.icode, '') and batch = coalesce(%2.codefld1, '') and nlines <= 0")
        .arg(kTable, row);
}

// SQLite's REPLACE (insert or replace, update or replace) deletes the lines
// it replaces without their delete trigger (unless recursive triggers are
// on): a trigger before each insert and update notes, in a side table, the
// lines the row's keys meet, and one after it takes them out of their
// balances. A statement that ignores the row (or fails) leaves the note
// unused; the next insert or update clears it first. A delete trigger that
// does run (recursive triggers on) takes its line's note away.
const char* const kReplaceTriggers[] = {"StockBalance_Replacing", "StockBalance_Replaced", "StockBalance_Rekeying",
                                        "StockBalance_Rekeyed", "StockBalance_ReplacedOut"};
const char* const kReplacedTable = "StockBalanceReplaced";
// SQLite: every write of a kept row counts in the check's row.
const char* const kCheckTriggers[] = {"StockBalanceCheck_RowIn", "StockBalanceCheck_RowOut", "StockBalanceCheck_RowChange"};
const QString kCheckTable = QString::fromLatin1(kBalanceCheckTable);

// The lines of the ledger (alias t) that the row new meets on the rowid or
// on a unique index's columns (compared as the index compares them). Partial
// and expression indexes are not read: a REPLACE over them stays unseen.
QString sqliteMeetsNew(db::Connection& c)
{
    QStringList meets{QStringLiteral("t.rowid = new.rowid")};
    db::Cursor idx(c, QStringLiteral("select name from pragma_index_list('StoreBillTr') where \"unique\" = 1 and partial = 0"));
    QStringList names;
    while (idx.next())
        names << idx.value(0).toString();
    for (const QString& name : names) {
        QStringList cols;
        bool plain = true;
        db::Cursor info(c, QStringLiteral("select cid, name, coll from pragma_index_xinfo(?) where key = 1 order by seqno"), {name});
        while (info.next()) {
            if (info.value(0).toInt() < 0) {
                plain = false;
                continue;
            }
            const QString col = info.value(1).toString();
            cols << QStringLiteral("t.\"%1\" = new.\"%1\" collate \"%2\"").arg(col, info.value(2).toString());
        }
        if (plain && !cols.isEmpty())
            meets << QLatin1Char('(') + cols.join(QStringLiteral(" and ")) + QLatin1Char(')');
    }
    return meets.join(QStringLiteral(" or "));
}

QStringList sqliteReplaceSql(db::Connection& c)
{
    const QString side = QLatin1String(kReplacedTable);
    QStringList vals;
    for (const char* k : {"gcode", "igrp", "icode", "codefld1"})
        vals << QStringLiteral("coalesce(t.%1, '')").arg(QLatin1String(k));
    vals << QStringLiteral("-1");
    for (const QString& f : figuresOver(c, QStringLiteral("t")))
        vals << QStringLiteral("-(%1)").arg(f);
    const QString note = QStringLiteral("delete from %1; insert into %1 (line, %2) select t.rowid, %3, null from StoreBillTr t "
                                        "where t.StoreDate is not null and (%4)")
                             .arg(side, keptRowColumns(), vals.join(QStringLiteral(", ")));
    const QString meets = sqliteMeetsNew(c);
    const QString apply =
        addRowsSql(QStringLiteral("select %1 from %2 where 1").arg(keptRowColumns(), side))
        + QStringLiteral("; delete from %1 where nlines <= 0 and exists (select 1 from %2 r where r.gcode = %1.gcode and "
                         "r.igrp = %1.igrp and r.icode = %1.icode and r.batch = %1.batch); delete from %2")
              .arg(kTable, side);
    const QString noted = QStringLiteral(" when exists (select 1 from %1)").arg(side);
    return {
        QStringLiteral("create trigger %1 before insert on StoreBillTr begin %2; end")
            .arg(kReplaceTriggers[0], note.arg(meets)),
        QStringLiteral("create trigger %1 after insert on StoreBillTr%2 begin %3; end").arg(kReplaceTriggers[1], noted, apply),
        QStringLiteral("create trigger %1 before update on StoreBillTr begin %2; end")
            .arg(kReplaceTriggers[2], note.arg(QStringLiteral("t.rowid <> old.rowid and (%1)").arg(meets))),
        QStringLiteral("create trigger %1 after update on StoreBillTr%2 begin %3; end").arg(kReplaceTriggers[3], noted, apply),
        QStringLiteral("create trigger %1 after delete on StoreBillTr%2 begin delete from %3 where line = old.rowid; end")
            .arg(kReplaceTriggers[4], noted, side),
    };
}

QStringList sqliteTriggerSql(db::Connection& c)
{
    const auto counted = [](const char* name, const char* event) {
        return QStringLiteral("create trigger %1 after %2 on %3 begin update %4 set writes = writes + 1; end")
            .arg(QLatin1String(name), QLatin1String(event), kTable, kCheckTable);
    };
    return sqliteReplaceSql(c) + QStringList{
        counted(kCheckTriggers[0], "insert"), counted(kCheckTriggers[1], "delete"), counted(kCheckTriggers[2], "update"),
        QStringLiteral("create trigger %1 after insert on StoreBillTr begin %2; end").arg(kTriggers[0], sqliteMove(c, "new", 1)),
        QStringLiteral("create trigger %1 after delete on StoreBillTr begin %2; %3; end")
            .arg(kTriggers[1], sqliteMove(c, "old", -1), sqliteEmptied("old")),
        QStringLiteral("create trigger %1 after update of %2 on StoreBillTr begin %3; %4; %5; end")
            .arg(kTriggers[2], QLatin1String(kFigureColumns), sqliteMove(c, "old", -1), sqliteMove(c, "new", 1),
                 sqliteEmptied("old")),
    };
}

// PostgreSQL: statement triggers over the statement's old and new lines, so
// a document's lines move the balances in one statement, key by key in one
// order (two desks' statements wait for each other instead of deadlocking).
QString pgLines(db::Connection& c, const QString& table, int sign, bool earlier)
{
    QStringList cols;
    for (const auto& [column, key] : {std::pair{"gcode", "gcode"}, {"igrp", "igrp"}, {"icode", "icode"}, {"codefld1", "batch"}})
        cols << QStringLiteral("coalesce(StoreBillTr.%1::text, '') as %2").arg(QLatin1String(column), QLatin1String(key));
    cols << QString::number(sign) + QStringLiteral(" as nlines");
    const QStringList names = balanceFigureColumns();
    const QStringList figures = figuresOver(c, QStringLiteral("StoreBillTr"), earlier);
    for (int i = 0; i < names.size(); ++i)
        cols << (sign < 0 ? QStringLiteral("-(%1)").arg(figures[i]) : figures[i]) + QStringLiteral(" as ") + names[i];
    // The dates a statement brings in (lastdate) and takes out (wasdate).
    const QString date = QStringLiteral("StoreBillTr.StoreDate"), none = QStringLiteral("cast(null as timestamp)");
    cols << (sign < 0 ? none : date) + QStringLiteral(" as lastdate") << (sign < 0 ? date : none) + QStringLiteral(" as wasdate");
    return QStringLiteral("select %1 from %2 StoreBillTr where StoreBillTr.StoreDate is not null")
        .arg(cols.join(QStringLiteral(", ")), table);
}

QString pgMove(const QStringList& parts)
{
    QStringList sums{QStringLiteral("sum(nlines)")}, changed{QStringLiteral("sum(nlines) <> 0")};
    for (const QString& f : balanceFigureColumns()) {
        sums << QStringLiteral("sum(%1)").arg(f);
        changed << QStringLiteral("sum(%1) <> 0").arg(f);
    }
    // A line moved to a later day (its figures unchanged) moves the date.
    sums << QStringLiteral("max(lastdate)");
    changed << QStringLiteral("coalesce(max(lastdate) > max(wasdate), max(lastdate) is not null)");
    return addRowsSql(QStringLiteral("select d.gcode, d.igrp, d.icode, d.batch, %1 from (%2) d group by 1, 2, 3, 4 "
                                     "having %3 order by 1, 2, 3, 4")
                          .arg(sums.join(QStringLiteral(", ")), parts.join(QStringLiteral(" union all ")),
                               changed.join(QStringLiteral(" or "))));
}

QString pgEmptied(bool earlier)
{
    return QStringLiteral("delete from %2%1 b using (select distinct coalesce(StoreBillTr.gcode::text, '') g, "
                          "coalesce(StoreBillTr.igrp::text, '') p, coalesce(StoreBillTr.icode::text, '') i, "
                          "coalesce(StoreBillTr.codefld1::text, '') t from vq_old StoreBillTr) k "
                          "where b.gcode = k.g and b.igrp = k.p and b.icode = k.i and b.batch = k.t and b.nlines <= 0")
        .arg(kTable, earlier ? QString() : QStringLiteral("only "));
}

// The schemas the balance functions run in: the ledger's own (a company's
// schema, or public), then public for the text type, the session's
// temporary schema last. Fixed when the function is made, so a session
// whose search path finds another StockBalance first (a schema named after
// the desks' role, "$user") still moves the store's own.
QString pgFunctionPath(db::Connection& c)
{
    const QString own = c.scalar(QStringLiteral("select quote_ident(n.nspname) from pg_class t join pg_namespace n on "
                                                "n.oid = t.relnamespace where t.oid = to_regclass('storebilltr')"))
                            .toString();
    QStringList path;
    if (!own.isEmpty())
        path << own;
    if (own != QLatin1String("public"))
        path << QStringLiteral("public");
    return (path << QStringLiteral("pg_temp")).join(QStringLiteral(", "));
}

QString pgFunction(const QString& name, const QStringList& body, const QString& path)
{
    return QStringLiteral("create or replace function %1() returns trigger language plpgsql set search_path = %3 "
                          "as $vq$ begin %2; return null; end $vq$")
        .arg(name, body.join(QStringLiteral("; ")), path);
}

QStringList pgTriggerSql(db::Connection& c, bool earlier = false)
{
    const QString path = pgFunctionPath(c);
    const QString in = pgLines(c, QStringLiteral("vq_new"), 1, earlier), out = pgLines(c, QStringLiteral("vq_old"), -1, earlier);
    return {
        pgFunction(QStringLiteral("vq_stock_balance_in"), {pgMove({in})}, path),
        pgFunction(QStringLiteral("vq_stock_balance_out"), {pgMove({out}), pgEmptied(earlier)}, path),
        pgFunction(QStringLiteral("vq_stock_balance_change"), {pgMove({out, in}), pgEmptied(earlier)}, path),
        // The ledger's own lines went: its own balances go, a heir's stay.
        pgFunction(QStringLiteral("vq_stock_balance_truncate"),
                   {QStringLiteral("delete from %2%1").arg(kTable, earlier ? QString() : QStringLiteral("only "))}, path),
        QStringLiteral("create trigger %1 after insert on StoreBillTr referencing new table as vq_new for each statement "
                       "execute function vq_stock_balance_in()")
            .arg(kTriggers[0]),
        QStringLiteral("create trigger %1 after delete on StoreBillTr referencing old table as vq_old for each statement "
                       "execute function vq_stock_balance_out()")
            .arg(kTriggers[1]),
        QStringLiteral("create trigger %1 after update on StoreBillTr referencing old table as vq_old new table as vq_new "
                       "for each statement execute function vq_stock_balance_change()")
            .arg(kTriggers[2]),
        QStringLiteral("create trigger %1 after truncate on StoreBillTr for each statement execute function "
                       "vq_stock_balance_truncate()")
            .arg(kTriggers[3]),
    };
}

int triggersFound(db::Connection& c)
{
    QStringList names;
    for (const char* t : kTriggers)
        names << QStringLiteral("'%1'").arg(QString::fromLatin1(t).toLower());
    if (!pg(c))
        for (const char* t : kReplaceTriggers)
            names << QStringLiteral("'%1'").arg(QString::fromLatin1(t).toLower());
    if (!pg(c))
        for (const char* t : kCheckTriggers)
            names << QStringLiteral("'%1'").arg(QString::fromLatin1(t).toLower());
    if (pg(c))
        return c.scalar(QStringLiteral("select count(*) from pg_trigger where tgrelid = to_regclass(quote_ident(current_schema()) || '.storebilltr') and "
                                       "tgenabled <> 'D' and tgname::text in (%1)")
                            .arg(names.join(QLatin1Char(','))))
            .toInt();
    return c.scalar(QStringLiteral("select count(*) from sqlite_master where type = 'trigger' and lower(name) in (%1)")
                        .arg(names.join(QLatin1Char(','))))
        .toInt();
}

int triggersWanted(db::Connection& c)
{
    return pg(c) ? 4 : 3 + int(std::size(kReplaceTriggers)) + int(std::size(kCheckTriggers));
}

// A date as sortable text, whichever way the engine gives it.
QString dateKey(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    return v.toString();
}

// The text between two marks of a statement (empty when either is missing).
QString between(const QString& text, const QString& from, const QString& to)
{
    const qsizetype a = text.indexOf(from);
    const qsizetype b = a < 0 ? -1 : text.indexOf(to, a + from.size());
    return b < 0 ? QString() : text.mid(a + from.size(), b - a - from.size());
}

// The ledger's triggers run the program's own statements: a function or a
// trigger replaced around the program (one that moves nothing, one with
// another search path) is not.
bool ownTriggersInPlace(db::Connection& c)
{
    if (pg(c)) {
        for (const QString& sql : pgTriggerSql(c)) {
            if (!sql.startsWith(QLatin1String("create or replace function ")))
                continue;
            const QString name = between(sql, QStringLiteral("function "), QStringLiteral("("));
            const QString path = between(sql, QStringLiteral("search_path = "), QStringLiteral(" as $vq$"));
            // The text as the server keeps it is marked when the program
            // makes the function; a replacement keeps the mark, not the text.
            if (c.scalar(QStringLiteral("select 1 from pg_proc p join pg_class t on t.oid = to_regclass('storebilltr') "
                                        "where p.proname = ? and p.pronamespace = t.relnamespace "
                                        "and md5(p.prosrc) = obj_description(p.oid, 'pg_proc') "
                                        "and p.proconfig = array[?]::text[]"),
                         {name, QStringLiteral("search_path=") + path})
                    .isNull())
                return false;
        }
        return true;
    }
    for (const QString& sql : sqliteTriggerSql(c)) {
        if (!sql.startsWith(QLatin1String("create trigger ")))
            continue;
        const QString name = sql.section(QLatin1Char(' '), 2, 2);
        // SQLite keeps the statement as given, its first words in capitals.
        const QString kept =
            c.scalar(QStringLiteral("select sql from sqlite_master where type = 'trigger' and name = ?"), {name}).toString();
        if (kept.simplified().compare(sql.simplified(), Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

} // namespace

QStringList ledgerHeirs(db::Connection& c)
{
    QStringList out;
    if (!pg(c))
        return out;
    db::Cursor rs(c, QStringLiteral("select i.inhrelid::regclass::text from pg_inherits i where i.inhparent = "
                                    "to_regclass('storebilltr') order by 1"));
    while (rs.next())
        out << rs.value(0).toString();
    return out;
}

size_t qHash(const BalanceKey& k, size_t seed)
{
    return qHashMulti(seed, k.store, k.group, k.item, k.batch);
}

bool BalanceSums::sameAs(const BalanceSums& o) const
{
    if (lines != o.lines)
        return false;
    // A kept date may be later than the lines' (a line taken out leaves it).
    if (!o.lastDate.isNull() && (lastDate.isNull() || dateKey(lastDate) < dateKey(o.lastDate)))
        return false;
    // Sums kept by additions and takings drift from a sum made afresh in the
    // last digits only.
    for (int i = 0; i < kFigures; ++i) {
        const double a = figures[i], b = o.figures[i];
        if (std::fabs(a - b) > 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)}))
            return false;
    }
    return true;
}

QStringList balanceFigureColumns()
{
    return {QStringLiteral("closing"), QStringLiteral("puramt"), QStringLiteral("oirated"), QStringLiteral("oiunrated"),
            QStringLiteral("purqty"),  QStringLiteral("inamt"),  QStringLiteral("inqty"),     QStringLiteral("amount")};
}


// Plain SQL of both engines, whatever connection the program holds: the
// repair runs on any connection it is given. The marks compare as the
// ledger's text does (case-blind), as the reports' sums do.
QStringList lineFigureSql()
{
    return lineFigures(LineMarks{});
}

QStringList lineFigureSql(db::Connection& c)
{
    return lineFigures(ledgerMarks(c));
}

namespace {

QStringList balanceColumnDefs(db::Connection& c)
{
    const bool p = pg(c);
    const QString number = p ? QStringLiteral("double precision not null default 0") : QStringLiteral("float not null default 0");
    QStringList cols;
    for (const char* k : kKeyColumns)
        cols << QLatin1String(k) + QStringLiteral(" text not null");
    cols << QStringLiteral("nlines integer not null default 0");
    for (const QString& f : balanceFigureColumns())
        cols << f + QLatin1Char(' ') + number;
    cols << QLatin1String(kLastDate) + (p ? QStringLiteral(" timestamp null") : QStringLiteral(" datetime null"));
    return cols;
}

// SQLite's notes of the lines a REPLACE takes out (made on both engines, so
// a store moves between them with the same tables).
void makeReplacedTable(db::Connection& c)
{
    if (!c.tableExists(QLatin1String(kReplacedTable)))
        c.execute(QStringLiteral("create table if not exists %1 (line integer null, %2)")
                      .arg(QLatin1String(kReplacedTable), balanceColumnDefs(c).join(QStringLiteral(", "))));
}

void makeCheckTable(db::Connection& c)
{
    // The check's row: the count of writes; the start of a check going on
    // (ms since 1970), and of the last one that found the balances right,
    // with the count and the schema's version it read and how long it took.
    if (!c.tableExists(kCheckTable)) {
        c.execute(QStringLiteral("create table if not exists %1 (writes bigint not null, checking bigint null, "
                                 "checked bigint null, checkedwrites bigint null, checkedschema bigint null, took bigint null)")
                      .arg(kCheckTable));
        c.execute(QStringLiteral("insert into %1 (writes) select 0 where not exists (select 1 from %1)").arg(kCheckTable));
    }
}

// PostgreSQL: the count of the writes of the ledger and of its kept
// balances. A trigger on each, after every statement, in every session
// (replicas' and restores' too), moves it on; its function runs as its
// maker, so whoever writes moves it. The desks' role that made it may move
// it on but not set it back (which would hide the writes between); a grant
// giving that back, or an ALTER that restarts it, changes the schema's mark.
const char* const kWriteCountTrigger = "vq_ledger_writes";
const char* const kWriteCountFunction = "vq_ledger_written";
const char* const kWriteCountTables[] = {"StoreBillTr", "StockBalance"};
// The ledger's guard of scripts/pg-setup that admits these triggers.
constexpr int kWriteCountGuard = 7;

QString writeCountBody()
{
    return QStringLiteral(" begin perform nextval(s) from to_regclass('%1') s where has_sequence_privilege(s, 'usage'); "
                          "return null; end ")
        .arg(QLatin1String(kLedgerWritesSequence));
}

// Where the count's triggers can be made: the role owns both tables, and no
// guard of an earlier set-up refuses them.
bool writeCountWanted(db::Connection& c)
{
    db::Cursor rs(c, QStringLiteral("select (select bool_and(pg_has_role(t.relowner, 'USAGE')) and count(*) = 2 from "
                                    "pg_catalog.pg_class t where t.oid in (to_regclass('storebilltr'), "
                                    "to_regclass('stockbalance'))), "
                                    "(select e.evtenabled::text from pg_catalog.pg_event_trigger e where e.evtname = "
                                    "'vq_ledger_ddl_guard'), (select obj_description(e.evtfoid, 'pg_proc') from "
                                    "pg_catalog.pg_event_trigger e where e.evtname = 'vq_ledger_ddl_guard')"));
    if (!rs.next() || !rs.value(0).toBool())
        return false;
    const QString enabled = rs.value(1).toString();
    if (enabled.isEmpty() || enabled == QLatin1String("D"))
        return true;
    const common::LedgerGuardMark mark = common::readLedgerGuardMark(rs.value(2).toString());
    return mark.read && mark.guard >= kWriteCountGuard;
}

// The sequence, which the role may move on (its right to has not been taken
// away: the triggers' function would then leave it as it is), and on both
// tables its trigger as made (firing always, the program's function with
// its body), read in one statement.
bool writeCountInPlace(db::Connection& c)
{
    return c.scalar(QStringLiteral("select to_regclass('%1') is not null and has_sequence_privilege(to_regclass('%1'), "
                                   "'usage') and (select count(*) from pg_catalog.pg_trigger t "
                                   "join pg_catalog.pg_proc p on p.oid = t.tgfoid join pg_catalog.pg_class r on r.oid = "
                                   "t.tgrelid where t.tgrelid in (to_regclass('storebilltr'), to_regclass('stockbalance')) "
                                   "and t.tgname = '%2' and t.tgenabled = 'A' and p.proname = '%3' and p.pronamespace = "
                                   "r.relnamespace and p.prosecdef and md5(p.prosrc) = '%4' and t.tgtype = 60 and t.tgqual "
                                   "is null and t.tgnargs = 0 and cardinality(t.tgattr::int2[]) = 0) = 2")
                        .arg(QLatin1String(kLedgerWritesSequence), QLatin1String(kWriteCountTrigger),
                             QLatin1String(kWriteCountFunction),
                             QString::fromLatin1(
                                 QCryptographicHash::hash(writeCountBody().toUtf8(), QCryptographicHash::Md5).toHex())))
        .toBool();
}

void makeWriteCount(db::Connection& c)
{
    if (!writeCountWanted(c) || writeCountInPlace(c))
        return;
    const QString seq = QLatin1String(kLedgerWritesSequence);
    c.execute(QStringLiteral("create sequence if not exists %1 no cycle").arg(seq));
    c.execute(QStringLiteral("revoke update on sequence %1 from public, current_user").arg(seq));
    // A right to move it on taken away is given back.
    c.execute(QStringLiteral("grant usage, select on sequence %1 to current_user").arg(seq));
    c.execute(QStringLiteral("create or replace function %1() returns trigger language plpgsql security definer "
                             "set search_path = %2 as $vq$%3$vq$")
                  .arg(QLatin1String(kWriteCountFunction), pgFunctionPath(c), writeCountBody()));
    c.execute(QStringLiteral("revoke all on function %1() from public").arg(QLatin1String(kWriteCountFunction)));
    for (const char* table : kWriteCountTables) {
        c.execute(
            QStringLiteral("drop trigger if exists %1 on %2").arg(QLatin1String(kWriteCountTrigger), QLatin1String(table)));
        c.execute(QStringLiteral("create trigger %1 after insert or update or delete or truncate on %2 for each statement "
                                 "execute function %3()")
                      .arg(QLatin1String(kWriteCountTrigger), QLatin1String(table), QLatin1String(kWriteCountFunction)));
        c.execute(QStringLiteral("alter table %2 enable always trigger %1")
                      .arg(QLatin1String(kWriteCountTrigger), QLatin1String(table)));
    }
}

} // namespace

void createStockBalanceTable(db::Connection& c)
{
    // The lines of a store after a day, which a report as on that day takes
    // off the balances (read from the balances only where the text compares
    // as plain keys). PostgreSQL only: SQLite's planner prefers it to the
    // covering store position index for every store-and-date read, and then
    // fetches each line from the table (the stock reports several times slower).
    // Asked of the catalog first: a statement on the ledger waits for every
    // save going on, and every save then waits for it.
    const QString storeDate = QStringLiteral("StoreBillTr_Store_Date");
    if (c.tableExists(QStringLiteral("StoreBillTr"))) {
        const bool there = c.indexExists(storeDate);
        if (!pg(c) && there)
            c.execute(QStringLiteral("drop index if exists %1").arg(storeDate));
        else if (pg(c) && !c.pgTextKeyed() && !there)
            c.execute(QStringLiteral("create index if not exists %1 on StoreBillTr (gcode, storedate)").arg(storeDate));
    }
    // A table without the latest date (an earlier release's) is made anew
    // and summed afresh from the lines.
    if (present(c) && !keepsLastDate(c)) {
        // A site's table inheriting them, or a view reading them, would
        // have to go with them: refused in the program's words before
        // anything is dropped.
        if (const QString refused = remakeRefusal(c, kTable); !refused.isEmpty())
            throw common::Refusal(refused);
        c.execute(QStringLiteral("drop table %1").arg(kTable));
        c.forgetColumns();
    }
    makeReplacedTable(c);
    // SQLite's triggers count in it; PostgreSQL reads it not, and a store
    // there gets it only where its tables are made.
    if (!pg(c))
        makeCheckTable(c);
    if (present(c))
        return;
    const bool p = pg(c);
    c.execute(QStringLiteral("create table if not exists %1 (%2)").arg(kTable, balanceColumnDefs(c).join(QStringLiteral(", "))));
    if (p)
        makeCheckTable(c);
    c.execute(QStringLiteral("create unique index if not exists StockBalance_Key on %1 (gcode, igrp, icode, batch)").arg(kTable));
    // A report reads one store's rows, met as the ledger meets its store
    // (in the table's order: with the dates in this index too its rows
    // would be fetched out of order), and finds at once whether any row
    // has a line after its day.
    if (p)
        c.execute(QStringLiteral("create index if not exists StockBalance_Store on %1 (lower(gcode))").arg(kTable));
    else
        c.execute(QStringLiteral("create index if not exists StockBalance_Store on %1 (gcode collate %2)")
                      .arg(kTable, QLatin1String(db::kTextCollation)));
    c.execute(QStringLiteral("create index if not exists StockBalance_LastDate on %1 (%2)").arg(kTable, QLatin1String(kLastDate)));
    c.forgetColumns();
    if (c.tableExists(QStringLiteral("StoreBillTr")))
        createStockBalanceTriggers(c);
}

void createStockBalanceTriggers(db::Connection& c)
{
    for (const char* t : kTriggers)
        c.execute(QStringLiteral("drop trigger if exists %1").arg(QLatin1String(t))
                  + (pg(c) ? QStringLiteral(" on StoreBillTr") : QString()));
    if (!pg(c))
        for (const char* t : kReplaceTriggers)
            c.execute(QStringLiteral("drop trigger if exists %1").arg(QLatin1String(t)));
    if (!pg(c))
        for (const char* t : kCheckTriggers)
            c.execute(QStringLiteral("drop trigger if exists %1").arg(QLatin1String(t)));
    makeReplacedTable(c);
    if (!pg(c))
        makeCheckTable(c);
    for (const QString& sql : pg(c) ? pgTriggerSql(c) : sqliteTriggerSql(c))
        c.execute(sql);
    if (pg(c))
        makeWriteCount(c);
    if (pg(c))
        for (const char* f : {"vq_stock_balance_in", "vq_stock_balance_out", "vq_stock_balance_change", "vq_stock_balance_truncate"}) {
            const QString mark = c.scalar(QStringLiteral("select md5(p.prosrc) from pg_proc p join pg_class t on t.oid = "
                                                         "to_regclass('storebilltr') where p.proname = ? and "
                                                         "p.pronamespace = t.relnamespace"),
                                          {QString::fromLatin1(f)})
                                     .toString();
            c.execute(QStringLiteral("comment on function %1() is '%2'").arg(QLatin1String(f), mark));
        }
}

bool stockBalancesInPlace(db::Connection& c)
{
    if (!present(c) || !keepsLastDate(c) || !c.tableExists(QLatin1String(kReplacedTable)))
        return false;
    if (!pg(c) && !c.tableExists(kCheckTable))
        return false;
    if (!c.tableExists(QStringLiteral("StoreBillTr")))
        return true;
    if (pg(c) && !writeCountInPlace(c) && writeCountWanted(c))
        return false;
    return triggersFound(c) == triggersWanted(c) && ownTriggersInPlace(c);
}

bool stockBalancesPresent(db::Connection& c)
{
    if (!stockBalancesInPlace(c))
        return false;
    // A table emptied beside a ledger with lines fails the counts.
    return !c.tableExists(QStringLiteral("StoreBillTr")) || balancesAddUp(c);
}

namespace {
bool setUpBalances(db::Connection& c, int* filled, bool* built);
}

int ensureStockBalances(db::Connection& c, bool* built)
{
    if (built)
        *built = false;
    if (!c.tableExists(QStringLiteral("StoreBillTr")))
        return 0;
    // PostgreSQL, in the start's transaction that holds the ledger alone:
    // only made here (an empty table filled); the start's check after its
    // commit finds and mends the keys that differ, in batches beside the
    // desks, where here every desk's read of the ledger would wait for it.
    if (pg(c) && c.transactionLevel() > 0) {
        int filled = 0;
        setUpBalances(c, &filled, built);
        return filled;
    }
    // A store whose table and triggers are the program's own is only
    // checked: nothing is made again on the ledger.
    if (stockBalancesPresent(c))
        return 0;
    // Lines written while the ledger kept nothing are summed afresh.
    return repairStockBalances(c, built);
}

Balances ledgerSums(db::Connection& c, const QString& where, const QVariantList& binds)
{
    return readBalances(c, ledgerSumsSql(c, where), binds);
}

QString keptBalanceTable(db::Connection& c)
{
    return ownTable(c, kTable);
}

Balances storedBalances(db::Connection& c)
{
    return readBalances(c, QStringLiteral("select %1 from %2").arg(keptRowColumns(), ownTable(c, kTable)), {});
}

namespace {

// A kept row whose lines may be dated from the moment on (a row without a
// date is not known not to).
QString mayHaveFrom(const QString& fromSql)
{
    return QStringLiteral("(%1 is null or %1 >= %2)").arg(QLatin1String(kLastDate), fromSql);
}

} // namespace

QString laterLinesSql(db::Connection& c, const QString& select, const QString& store, const QString& fromSql,
                      QVariantList& binds)
{
    const QString own = QStringLiteral("select %1 from StoreBillTr where StoreBillTr.gcode = ? and StoreBillTr.StoreDate >= %2")
                            .arg(select, fromSql);
    if (pg(c)) {
        binds << store.trimmed();
        return own;
    }
    // The store index is ordered by item before date: the store's later
    // lines are a short range of it per item, read item by item through the
    // store's balance rows (a dated line always has one; the items are
    // told apart as the lines' codes compare) rather than by reading every
    // line of the store. A line without an item code has no item to go by.
    // Only the items whose kept latest date is not before the moment can
    // have such lines.
    binds << store.trimmed() << store.trimmed() << store.trimmed();
    return own
           + QStringLiteral(" and StoreBillTr.icode in (select icode from %1 where gcode = ? collate %2 and %3) union all ")
                 .arg(kTable, QLatin1String(db::kTextCollation), mayHaveFrom(fromSql))
           + own + QStringLiteral(" and StoreBillTr.icode is null");
}

bool fewLinesFrom(db::Connection& c, const QString& store, const QString& fromSql, long long* later)
{
    const QString own = pg(c) ? QStringLiteral("lower(gcode) = lower(?)")
                              : QStringLiteral("gcode = ? collate %1").arg(QLatin1String(db::kTextCollation));
    // No key's latest date reaches the moment: no line of the store does.
    // A seek of the dates: SQLite is kept off the store's index here, which
    // would read every row of the store to find none.
    const QString seekOwn = pg(c) ? own : QStringLiteral("+") + own;
    const QString reaching = QStringLiteral("exists (select 1 from %1 where %2 and %3)").arg(kTable, seekOwn);
    if (c.scalar(QStringLiteral("select 1 where ") + reaching.arg(QStringLiteral("%1 >= %2").arg(QLatin1String(kLastDate), fromSql))
                     + QStringLiteral(" or ") + reaching.arg(QLatin1String(kLastDate) + QStringLiteral(" is null")),
                 {store.trimmed(), store.trimmed()})
            .isNull()) {
        if (later)
            *later = 0;
        return true;
    }
    const long long all =
        c.scalar(QStringLiteral("select sum(nlines) from %1 where %2").arg(kTable, own), {store.trimmed()}).toLongLong();
    const long long cap = std::max<long long>(1000, all / 8);
    QVariantList binds;
    const QString lines = laterLinesSql(c, QStringLiteral("1"), store, fromSql, binds);
    const long long count =
        c.scalar(QStringLiteral("select count(*) from (select 1 from (%1) a limit %2) l").arg(lines).arg(cap), binds)
            .toLongLong();
    if (later)
        *later = count;
    return count < cap;
}


namespace {

// Makes the table and the ledger's triggers where they are missing or not
// the program's own, and fills an empty table in one statement; true when
// it did anything. The desks wait meanwhile: the ledger is locked first, as
// every save meets it first.
bool setUpBalances(db::Connection& c, int* filled, bool* built)
{
    const bool ledger = c.tableExists(QStringLiteral("StoreBillTr"));
    const bool inPlace = stockBalancesInPlace(c);
    // Emptied beside a ledger with lines (a table loaded around the program).
    const bool empty = ledger && present(c) && c.scalar(QStringLiteral("select 1 from %1 limit 1").arg(ownTable(c, kTable))).isNull()
                       && !c.scalar(QStringLiteral("select 1 from %1 where StoreDate is not null limit 1")
                                        .arg(ownTable(c, QStringLiteral("StoreBillTr"))))
                               .isNull();
    if (inPlace && !empty)
        return false;
    db::Transaction tx(c);
    db::WriterScope writer(c, QString::fromLatin1(db::kBalanceRepairWriter));
    if (pg(c) && ledger)
        c.execute(QStringLiteral("lock table StoreBillTr in share row exclusive mode"));
    const bool made = !present(c) || !keepsLastDate(c);
    createStockBalanceTable(c);
    // The ledger moves its balances from here on, whatever writes it.
    if (ledger && !stockBalancesInPlace(c))
        createStockBalanceTriggers(c);
    if (pg(c))
        c.execute(QStringLiteral("lock table %1 in share row exclusive mode").arg(kTable));
    if (ledger && c.scalar(QStringLiteral("select 1 from %1 limit 1").arg(ownTable(c, kTable))).isNull()) {
        // Empty: filled by the engine in one statement.
        const long n = c.execute(QStringLiteral("insert into %1 (%2) ").arg(kTable, keptRowColumns()) + ledgerSumsSql(c, QString()));
        *filled = n > 0 ? int(n) : 0;
        if (built)
            *built = made && *filled > 0;
    }
    tx.commit();
    return true;
}

} // namespace


int repairStockBalances(db::Connection& c, bool* built)
{
    if (built)
        *built = false;
    int filled = 0;
    setUpBalances(c, &filled, built);
    const int mended = filled + mendStockBalances(c);
    // A table filled or rewritten here is settled at once on the server.
    if (mended > 0)
        db::settleLoadedTables(c, {kTable});
    return mended;
}

QStringList stockBalanceTriggerSql(db::Connection& c)
{
    return pg(c) ? pgTriggerSql(c) : sqliteTriggerSql(c);
}

QStringList earlierStockBalanceTriggerSql(db::Connection& c)
{
    return pg(c) ? pgTriggerSql(c, true) : QStringList();
}

std::optional<qint64> ledgerWriteCount(db::Connection& c)
{
    if (!pg(c))
        return std::nullopt;
    if (!writeCountInPlace(c)) {
        // There, but not moved on by this role's saves: it tells nothing,
        // as where there is none, and the log says so once.
        static std::atomic<bool> told{false};
        if (!told && c.scalar(QStringLiteral("select to_regclass('%1') is not null and not "
                                             "has_sequence_privilege(to_regclass('%1'), 'usage')")
                                  .arg(QLatin1String(kLedgerWritesSequence)))
                         .toBool()
            && !told.exchange(true))
            common::logCaughtError(
                vb::Error(vb::err::OperationNotAllowed,
                          QStringLiteral("The count of the stock ledger's writes (%1) is not moved on by this role's "
                                         "saves: its USAGE right on it was taken away. Each start checks every line of "
                                         "the ledger until the start of a desk whose role owns the count gives the right "
                                         "back (or GRANT USAGE, SELECT ON SEQUENCE %1 TO the desks' role).")
                              .arg(QLatin1String(kLedgerWritesSequence)),
                          QStringLiteral("posting::ledgerWriteCount")),
                1, QString(), true);
        return std::nullopt;
    }
    // Asked of the privileges first: reading a count the role may not read
    // is an error, and one it may set back tells nothing.
    const QVariant n = c.scalar(QStringLiteral("select case when has_sequence_privilege(s, 'select') and not "
                                               "has_sequence_privilege(s, 'update') then coalesce(pg_sequence_last_value(s), 0) "
                                               "end from to_regclass('%1') s")
                                    .arg(QLatin1String(kLedgerWritesSequence)));
    return n.isNull() ? std::nullopt : std::optional<qint64>(n.toLongLong());
}

} // namespace posting
