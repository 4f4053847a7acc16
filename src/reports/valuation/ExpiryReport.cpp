#include "reports/valuation/ExpiryReport.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/Recordset.h"
#include "platform/sys/LargePages.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Format.h"
#include "posting/stockledger.h"
#include "reports/PrintReport.h"
#include "reports/stock/MovementSums.h"
#include "reports/stock/StockMovement.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <vector>
#include <cmath>

namespace valrep {

namespace {

QString amt(double v)
{
    return common::formatAmount(v == 0 ? 0.0 : v);
}

QString plain(double v)
{
    // Whole numbers (most quantities and rates) print the same by the
    // integer routine, which is much cheaper than the general one.
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    return QString::number(v, 'g', 15);
}

QString key(const QString& s)
{
    return s.trimmed().toUpper();
}

// A test of a mark column against its values; on PostgreSQL by their
// spellings (see batchSql).
QString markTest(db::Connection& conn, bool pg, const QString& col, const QStringList& values)
{
    QStringList spelt;
    for (const QString& v : values) {
        spelt << QLatin1Char('\'') + v + QLatin1Char('\'');
        if (pg) {
            // every mixture of cases of a two-letter mark
            const QString l = v.toLower();
            for (const QString& w : {l, l.left(1) + v.mid(1), v.left(1) + l.mid(1)})
                if (!values.contains(w) && !spelt.contains(QLatin1Char('\'') + w + QLatin1Char('\'')))
                    spelt << QLatin1Char('\'') + w + QLatin1Char('\'');
        }
    }
    QString c = col;
    if (pg && col.startsWith(QLatin1String("StoreBillTr.")))
        c = stockrep::markColumnText(conn, col.mid(int(qstrlen("StoreBillTr."))), int(values.first().size()));
    else if (pg)
        c = QStringLiteral("rtrim(%1::text, ' ')").arg(col);
    return c + QStringLiteral(" in (") + spelt.join(QLatin1Char(',')) + QLatin1Char(')');
}

// The receipt headers of PostgreSQL, one row per document key (a number held
// twice never repeats a bill): the key, the supplier's bill number and its
// place among the bill numbers in the database's order, for the highest of
// a batch's bills to be picked by the client. someDocs: only the documents
// whose keys come bound, each after a leading "k" (a blank key stays a key),
// joined by chr(1); their places keep their order.
QString pgReceiptHeadersSql(db::Connection& conn, bool someDocs = false)
{
    return QStringLiteral("select hk, pb, dense_rank() over (order by pb) from (select lower(billno::text) as hk, "
                          "max(pbillno::text) as pb from StoreBill where %1%2 group by 1) h where pb is not null")
        .arg(markTest(conn, true, QStringLiteral("tc"), {QStringLiteral("PU")}),
             someDocs ? QStringLiteral(" and 'k' || lower(billno::text) = any(string_to_array(?, chr(1)))") : QString());
}

// The batches of every store and date with stock left. The lines are read
// once, in the order of the item and batch index that carries every column
// read here, and summed per item and batch before the masters are met and
// the batches sorted. The masters and groups are reduced to one row per key
// before they are joined, so a code held twice can never repeat a batch.
// Columns are read by position in the order of BatchCol.
//
// The receipt values are taken from receipt lines only: the other lines give
// no value rather than an empty one, so the case-blind comparisons of codes
// run for receipts alone.
//
// PostgreSQL's case-blind text compares, hashes and sorts through lower()
// on every call: there the codes are grouped, joined and sorted on their
// lower-case text (the same groups and order) and the one- and two-letter
// marks compared by their spellings.
//
// byteOrder: the database's own order of texts is the order of their bytes,
// so the final sort compares bytes rather than asking the collation.
//
// clientOrder (PostgreSQL where it orders texts by their bytes): the
// statement gives the window's batches alone, unnamed and unsorted, with
// their lower-case sort keys (bIk, bBk); the client meets them with the
// masters (Masters) and sorts them by those keys' bytes, which costs it a
// fraction of what the joins and the sort cost the server. On SQLite the
// statement's joins and sort cost little beside its grouped pass.
//
// byWindow: the sums read the lines of the window's batches alone
// (windowLinesSql) in the ledger's place; on PostgreSQL keyed by the keys
// they were found by.
QString windowLinesSql(bool pg);

QString batchSql(db::Connection& conn, bool pg, bool oneSum, bool byteOrder, bool clientOrder, const QString& period,
                 bool byWindow)
{
    const QString lines = byWindow ? windowLinesSql(pg) : QStringLiteral("StoreBillTr");
    const auto key = [pg](const QString& col) { return pg ? QStringLiteral("lower(%1::text)").arg(col) : col; };
    const auto mark = [pg, &conn](const QString& col, const QStringList& values) { return markTest(conn, pg, col, values); };
    QString sign = vqCOMMON::getStockSignSql();
    if (pg) {
        sign.replace(QLatin1String("StoreBillTr.cancel = 'Y'"), mark(QStringLiteral("StoreBillTr.cancel"), {"Y"}));
        sign.replace(QLatin1String("StoreBillTr.RI = 'R' OR StoreBillTr.RI = 'S'"),
                     mark(QStringLiteral("StoreBillTr.RI"), {"R", "S"}));
        sign.replace(QLatin1String("StoreBillTr.RI = 'I'"), mark(QStringLiteral("StoreBillTr.RI"), {"I"}));
    }
    const QString pu = mark(QStringLiteral("StoreBillTr.tc"), {"PU"});
    // Opening stock ('OI') carries its batches' expiry and rate as receipts do.
    const QString puCo = mark(QStringLiteral("StoreBillTr.tc"), {"PU", "CO", "OI"});
    const QString bal = QStringLiteral("sum(") + common::sqlIsNull(QStringLiteral("StoreBillTr.qty"), QStringLiteral("0"))
                        + QStringLiteral(" * ") + sign + QStringLiteral(")");
    const QString code = pg && byWindow ? QStringLiteral("StoreBillTr.wik") : key(QStringLiteral("StoreBillTr.icode"));
    const QString batch = pg && byWindow ? QStringLiteral("StoreBillTr.wbk") : key(QStringLiteral("StoreBillTr.codefld1"));
    // The first and last of the batch's receipt documents: one document when
    // they are the same.
    const QString receiptDoc = pg ? QStringLiteral("lower(StoreBillTr.billno::text)") : QStringLiteral("StoreBillTr.billno");
    // The supplier's bill number of the batch's receipts, whether it came on
    // one document or several: the highest of its purchase documents'
    // headers, the headers reduced to one row per document first (so a
    // number held twice never repeats a line). On SQLite each purchase line
    // meets its header in the grouped pass. PostgreSQL reads that pass in
    // the item and batch index's order (ExpiryGroupsInOrder), which a join
    // per line would cost a sort of every line: there the statement gives
    // each batch's receipt documents (their keys joined by chr(1), which no
    // document number holds; null when the batch has no purchase line), and
    // the client looks them up among the headers (pgReceiptHeadersSql).
    // On SQLite only a purchase line has a document to look up: the other
    // lines' key is null, which SQLite skips without searching the headers.
    const QString headers =
        pg ? QString()
           : QStringLiteral("left outer join (select billno as hk, max(pbillno) as pb from StoreBill where tc = 'PU' group "
                            "by billno) h on h.hk = case when %1 then StoreBillTr.billno end")
                 .arg(pu);
    // A batch with no purchase line has no supplier bill.
    const bool pgFast = pg && !oneSum && !stockrep::plainSqlSums();
    QString partyBillNo =
        pg ? QStringLiteral("b.docs")
           : QStringLiteral("case when b.firstdoc is null then '' else %1 end")
                 .arg(common::sqlIsNull(QStringLiteral("b.partybill"), QStringLiteral("''")));
    if (pgFast) {
        // The pass below runs in parallel, which gathering a list per batch
        // would stop (PostgreSQL 15 combines no lists): it keeps the lowest
        // and highest document key of the batch's purchase lines and their
        // count, which name all its documents when they are one or two. A
        // batch with more is marked (chr(2)) and its documents read after
        // the pass (moreReceiptDocsSql).
        partyBillNo = QStringLiteral("case when b.ndocs = 0 then null when b.doc1 = b.doc2 then b.doc1 when b.ndocs = 2 "
                                     "then b.doc1 || chr(1) || b.doc2 else chr(2) end");
    }
    QString sums;
    if (oneSum) {
        // One function reads each line once for all the figures.
        const auto part = [](stockrep::ExpiryPart i) { return QStringLiteral("vq_expiry_part(e.mv, %1)").arg(int(i)); };
        sums = QStringLiteral("select e.icode, e.codefld1, e.icode as ik, e.codefld1 as bk, %1 as firstdoc, %2 as lastdoc, "
                              "coalesce(%2, '') as ourbillno, %3 as Rate, %4 as Expiry, %5 as BalanceQty, "
                              "coalesce(%6, '') as vendorCode, %7 as minvendorcode, %8 as partybill from (select StoreBillTr.icode as icode, "
                              "StoreBillTr.codefld1 as codefld1, vq_expiry(StoreBillTr.qty, StoreBillTr.cancel, "
                              "StoreBillTr.RI, StoreBillTr.tc, StoreBillTr.mrp, StoreBillTr.Expdt, StoreBillTr.billno, "
                              "StoreBillTr.acode, h.pb) as mv from %10 %9 group by StoreBillTr.icode, StoreBillTr.codefld1) e "
                              "where %5 > 0")
                   .arg(part(stockrep::epFirstDoc), part(stockrep::epLastDoc), part(stockrep::epRate),
                        part(stockrep::epExpiry), part(stockrep::epBalance), part(stockrep::epLastVendor),
                        part(stockrep::epFirstVendor), part(stockrep::epPartyBill), headers)
                   .arg(lines);
    }
    else if (pgFast) {
        // The marks are plain-text tests, and the spelling shown is picked
        // by plain byte order: per line a case-blind comparison would fold
        // the text again. The lines are read in the index's order by the
        // server's workers, each summing its share of a batch's lines.
        sums = QStringLiteral(
                   "select max(l.icode collate \"C\") as icode, max(l.codefld1 collate \"C\") as codefld1, l.ik, l.bk, "
                   "coalesce(max(l.billno) filter (where l.pu), '') as ourbillno, "
                   "max(case when l.puco then coalesce(l.mrp, 0) else 0 end) as Rate, "
                   "min(l.Expdt) filter (where l.puco) as Expiry, "
                   "sum(coalesce(l.qty, 0) * l.sign) as BalanceQty, "
                   "coalesce(max(l.acode) filter (where l.pu), '') as vendorCode, "
                   "min(l.acode) filter (where l.pu) as minvendorcode, "
                   "min(lower(l.billno::text)) filter (where l.pu) as doc1, "
                   "max(lower(l.billno::text)) filter (where l.pu) as doc2, "
                   "count(l.billno) filter (where l.pu) as ndocs "
                   "from (select %1 as ik, %2 as bk, StoreBillTr.icode::text as icode, "
                   "StoreBillTr.codefld1::text as codefld1, %3 as pu, %4 as puco, %5 as sign, StoreBillTr.billno, "
                   "StoreBillTr.mrp, StoreBillTr.Expdt, StoreBillTr.qty, StoreBillTr.acode from %6) l "
                   "group by l.ik, l.bk having sum(coalesce(l.qty, 0) * l.sign) > 0")
                   .arg(code, batch, pu, puCo, sign, lines);
    }
    else
        sums = QStringLiteral(
               "select %5 as icode, %6 as codefld1, %7 as ik, %10 as bk, "
               "min(case when %1 then %8 else null end) as firstdoc, "
               "max(case when %1 then %8 else null end) as lastdoc, "
               "%9 as ourbillno, "
               "max(case when %2 then %3 else 0 end) as Rate, "
               "min(case when %2 then StoreBillTr.Expdt else null end) as Expiry, "
               "%4 as BalanceQty, "
               "%11 as vendorCode, "
               "min(case when %1 then StoreBillTr.acode else null end) as minvendorcode, "
               "%13 as partybill%14 "
               "from %15 %12 "
               "group by %7, %10 having %4 > 0")
               .arg(pu, puCo, common::sqlIsNull(QStringLiteral("StoreBillTr.mrp"), QStringLiteral("0")), bal,
                    pg ? QStringLiteral("max(StoreBillTr.icode::text)") : QStringLiteral("StoreBillTr.icode"),
                    pg ? QStringLiteral("max(StoreBillTr.codefld1::text)") : QStringLiteral("StoreBillTr.codefld1"), code,
                    receiptDoc,
                    common::sqlIsNull(QStringLiteral("max(case when %1 then StoreBillTr.billno else null end)").arg(pu),
                                      QStringLiteral("''")))
               .arg(batch,
                    common::sqlIsNull(QStringLiteral("max(case when %1 then StoreBillTr.acode else null end)").arg(pu),
                                      QStringLiteral("''")),
                    headers, pg ? QStringLiteral("null") : QStringLiteral("max(case when %1 then h.pb else null end)").arg(pu),
                    pg ? QStringLiteral(", string_agg(lower(StoreBillTr.billno::text), chr(1)) filter (where %1) as docs").arg(pu)
                       : QString(),
                    lines);
    if (clientOrder)
        return QStringLiteral("select null as grp, b.icode, null as Name, null as GName, %1 as partybillno, b.ourbillno, "
                              "b.Rate, b.codefld1, b.Expiry, null as MasterRate, b.BalanceQty, b.vendorCode, "
                              "b.minvendorcode, b.ik, lower(coalesce(b.codefld1::text, '')) as bk, b.bk as bkey from (")
                   .arg(partyBillNo)
               + sums + QStringLiteral(") b where ") + period;
    // PostgreSQL keeps the batches of the window first, so only their
    // documents are looked up; SQLite has met the headers in the pass.
    const QString from = pg ? QStringLiteral("with kept as materialized (select * from (") + sums
                                  + QStringLiteral(") b where ") + period + QStringLiteral(") ")
                            : QString();
    return from
           + QStringLiteral("select m.igrp as grp, b.icode, m.name as Name, g.name as GName, %1 as partybillno, b.ourbillno, "
                            "b.Rate, b.codefld1, b.Expiry, m.rate as MasterRate, b.BalanceQty, b.vendorCode, "
                            "b.minvendorcode%2 from ")
                 .arg(partyBillNo, pg ? QStringLiteral(", b.ik, lower(coalesce(b.codefld1::text, '')) as bk, b.bk as bkey")
                                      : QString())
           + (pg ? QStringLiteral("kept") : QStringLiteral("(") + sums + QStringLiteral(")"))
           + QStringLiteral(" b ")
           + QStringLiteral("left outer join (select %1 as k, max(igrp) as igrp, max(name) as name, max(rate) as rate "
                            "from MediMast group by %1) m on b.ik = m.k "
                            "left outer join (select %2 as k, max(name) as name from igroup group by %2) g on g.k = %3 "
                            "%6"
                            "order by %4%7, b.ik%7, %5%7")
                 .arg(key(QStringLiteral("code")), key(QStringLiteral("code")), key(QStringLiteral("m.igrp")),
                      key(common::sqlIsNull(pg ? QStringLiteral("m.igrp::text") : QStringLiteral("m.igrp"), QStringLiteral("''"))),
                      key(common::sqlIsNull(pg ? QStringLiteral("b.codefld1::text") : QStringLiteral("b.codefld1"),
                                            QStringLiteral("''"))),
                      pg ? QString() : QStringLiteral("where ") + period + QLatin1Char(' '),
                      byteOrder ? QStringLiteral(" collate \"C\"") : QString());
}

// The lines of the batches that have a line whose expiry falls in the
// window, under the ledger's name, for the sums to read in its place. A
// batch's earliest expiry is a line's expiry: every batch the window keeps
// is among these, and all its lines, in every store, are read. The window's
// lines are found by the expiry index, each batch's lines by the item and
// batch index (the codes met as the sums group them: by the column's
// case-blind collation on SQLite, by the lower-case keys on PostgreSQL).
// Bound: the window's first moment and the moment after it (midnights:
// on PostgreSQL compared as days, as the index holds them), twice on
// PostgreSQL, where a batch without a number is met apart, as no equality
// finds it in the index. There each batch's lines are one seek of the index
// (the planner, reckoning a few thousand seeks dearer than a read of every
// line, would otherwise hash the batches and read the whole ledger), and
// they carry the batch's keys (wik, wbk) for the sums to group by.
QString windowLinesSql(bool pg)
{
    if (!pg)
        return QStringLiteral("(select distinct icode, codefld1 from StoreBillTr where expdt >= ? and expdt < ?) w "
                              "cross join StoreBillTr on StoreBillTr.icode = w.icode and StoreBillTr.codefld1 is w.codefld1");
    const QString part =
        QStringLiteral("select w.ik as wik, %1 as wbk, s.icode, s.codefld1, s.tc, s.cancel, s.ri, s.qty, s.mrp, s.expdt, "
                       "s.billno, s.acode from (select distinct lower(icode::text) as ik%2 from StoreBillTr where "
                       "expdt::date >= ? and expdt::date < ? and expdt is not null and codefld1 is %3null) w "
                       "cross join lateral (select icode, codefld1, tc, cancel, ri, qty, mrp, expdt, billno, acode from "
                       "StoreBillTr where lower(icode::text) = w.ik and lower(codefld1::text) %4 offset 0) s");
    return QStringLiteral("(%1 union all %2) StoreBillTr")
        .arg(part.arg(QStringLiteral("w.bk"), QStringLiteral(", lower(codefld1::text) as bk"), QStringLiteral("not "),
                      QStringLiteral("= w.bk")),
             part.arg(QStringLiteral("null::text"), QString(), QString(), QStringLiteral("is null")));
}

ExpiryPass gPass = ExpiryPass::ByWindow;

// A window that holds no more than this share of the span of the expiries
// has its batches found first; a longer one is summed in one pass over
// every line, which then costs less than meeting each batch's lines. On
// PostgreSQL that pass runs in several of the server's workers and the
// window's batches in one: there a half-year of a few years' expiries
// costs the same either way on a million lines, but the pass grows with
// the whole ledger and the window's batches only with the window.
constexpr double kWindowFirstShare = 0.3;
constexpr double kPgWindowFirstShare = 0.2;

// Whether the window's batches are found first. A window over the zero date
// keeps the pass over every line: the batches it lists have no expiry to be
// found by. So do the older text type, which has no item and batch index
// for the batches' lines, and the engines without the expiry index.
bool windowFirst(db::Connection& c, const QDate& from, const QDate& to)
{
    if (gPass == ExpiryPass::EveryBatch || (QDate(1899, 12, 30) >= from && QDate(1899, 12, 30) <= to))
        return false;
    if (c.engine() != db::Engine::Sqlite && (c.engine() != db::Engine::Postgres || c.pgTextKeyed()))
        return false;
    if (gPass == ExpiryPass::WindowFirst)
        return true;
    // The first and last expiry, each one seek of the expiry index.
    const QString day = c.engine() == db::Engine::Postgres ? QStringLiteral("expdt::date") : QStringLiteral("expdt");
    db::Recordset rs = c.openRecordset(QStringLiteral("select (select min(%1) from StoreBillTr where expdt is not null), "
                                                      "(select max(%1) from StoreBillTr where expdt is not null)")
                                           .arg(day));
    if (rs.eof() || rs.value(0).isNull() || rs.value(1).isNull())
        return true;   // nothing has an expiry: no batch to find
    const auto dateOf = [](const QVariant& v) {
        const QDate d = v.toDateTime().date();
        return d.isValid() ? d : QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
    };
    const QDate first = dateOf(rs.value(0)), last = dateOf(rs.value(1));
    if (!first.isValid() || !last.isValid())
        return false;
    const qint64 span = std::max<qint64>(1, first.daysTo(last) + 1);
    const qint64 held = std::max<qint64>(0, std::max(from, first).daysTo(std::min(to, last)) + 1);
    const double share = c.engine() == db::Engine::Postgres ? kPgWindowFirstShare : kWindowFirstShare;
    return double(held) <= share * double(span);
}

// PostgreSQL's planner counts the lower-case keys of a hashed grouping as
// free, and an item and batch index kept up line by line as costlier to read
// than the table read whole and sorted; so it prefers hashing or sorting every
// line to reading that index, which holds the keys already in order and is
// several times faster. While one lives, the connection groups in order and
// reads the index (a database without it still reads the table); and, as a
// table read whole then costs far more than it does, joins rows by hashing,
// never one row against every other (the purchase lines and their headers)
// nor by merging on the item alone, which meets each batch with every batch
// of its item when the join's other key (the batch, blank for none) is not
// in the order the merge reads. The index is read by up to four of the
// server's workers, each grouping its share in order. Nothing on other
// engines, nor on the older text type, which has no such index.
class ExpiryGroupsInOrder : public stockrep::PlannerSettings {
public:
    explicit ExpiryGroupsInOrder(db::Connection& c)
        : PlannerSettings(c, c.pgTextKeyed() ? QList<std::pair<QString, QString>>{}
                                             : QList<std::pair<QString, QString>>{
                                                   {QStringLiteral("enable_hashagg"), QStringLiteral("off")},
                                                   {QStringLiteral("enable_seqscan"), QStringLiteral("off")},
                                                   {QStringLiteral("enable_nestloop"), QStringLiteral("off")},
                                                   {QStringLiteral("enable_mergejoin"), QStringLiteral("off")}}
                                                   + stockrep::moreParallelWorkers(c, 4))
    {
    }
};

enum BatchCol { bGrp, bICode, bName, bGName, bPartyBillNo, bOurBillNo, bRate, bBatch, bExpiry, bMasterRate, bBalance,
                bVendorCode, bMinVendorCode, bIk, bBk, bBatchKey };

// The receipt documents of batches the pass marked as having more than two
// (PostgreSQL): per item key and batch key (the batch's lower-case text, or
// none), their document keys joined by chr(1). The keys come bound, each
// list joined by chr(1) and each key after a leading "k", so that a blank
// key stays a key.
QString moreReceiptDocsSql(db::Connection& conn)
{
    const QString docs = QStringLiteral("(select string_agg(distinct lower(s.billno::text), chr(1)) from StoreBillTr s "
                                        "where lower(s.icode::text) = k.ik and %1 and %2)");
    const QString pu = markTest(conn, true, QStringLiteral("s.tc"), {QStringLiteral("PU")});
    const QString keys = QStringLiteral("(select substr(i, 2) as ik, substr(b, 2) as bk from unnest(string_to_array(?, "
                                        "chr(1)), string_to_array(?, chr(1))) u(i, b)) k");
    return QStringLiteral("select k.ik, k.bk, %1 from %2 union all select k.ik, null, %3 from %4")
        .arg(docs.arg(QStringLiteral("lower(s.codefld1::text) = k.bk"), pu), keys,
             docs.arg(QStringLiteral("lower(s.codefld1::text) is null"), pu), keys);
}

// The text of a value as common::toText gives it; a text value is taken
// as it is.
QString textOf(const QVariant& v)
{
    return v.typeId() == QMetaType::QString && !v.isNull() ? v.toString() : common::toText(v);
}

// Texts in the order of their code points, which is the order of their
// UTF-8 bytes: UTF-16 orders characters beyond U+FFFF (surrogate pairs)
// before U+E000..U+FFFF, so those two ranges trade places.
bool codePointLess(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x == y)
            continue;
        if (x >= 0xD800 && y >= 0xD800) {
            x = x < 0xE000 ? char16_t(x + 0x2000) : char16_t(x - 0x800);
            y = y < 0xE000 ? char16_t(y + 0x2000) : char16_t(y - 0x800);
        }
        return x < y;
    }
    return a.size() < b.size();
}

// Numbers texts by their place in an order, equal ones alike (a dense rank).
// The batches come mostly in order already: a run of texts in order is
// numbered as it goes, and only texts out of order are sorted.
template <class Less>
std::vector<int> ranks(const std::vector<QString>& texts, Less less)
{
    std::vector<int> out(texts.size());
    bool inOrder = true;
    int rank = 0;
    for (size_t i = 1; i < texts.size() && inOrder; ++i) {
        if (less(texts[i], texts[i - 1]))
            inOrder = false;
        else if (less(texts[i - 1], texts[i]))
            ++rank;
        out[i] = rank;
    }
    if (inOrder)
        return out;
    QHash<QString, int> distinct;
    std::vector<QString> keys;
    for (const QString& t : texts)
        if (!distinct.contains(t)) {
            distinct.insert(t, 0);
            keys.push_back(t);
        }
    std::sort(keys.begin(), keys.end(), less);
    rank = -1;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i == 0 || less(keys[i - 1], keys[i]))
            ++rank;
        distinct[keys[i]] = rank;
    }
    for (size_t i = 0; i < texts.size(); ++i)
        out[i] = distinct.value(texts[i]);
    return out;
}

// An item master as the batches are named by it.
struct Master {
    QString group, name, groupName;
    QString groupOrder;   // the group's sort key
    int groupRank = 0;    // its place among the groups' sort keys
    double rate = 0;
};

// PostgreSQL's item masters reduced to one per lower-case code, as the
// statement would have joined them, keyed as the batches meet them (bIk).
// Each names its group (the groups also reduced to one per key); `none` is
// a batch whose item has no master. itemKeys: only the masters of these
// keys (a window's few batches), joined by chr(1), each after a leading "k"
// (a blank code stays a key); all of them when null.
struct Masters {
    QHash<QString, Master> items;
    Master none;

    Masters(db::Connection& c, const QString& itemKeys)
    {
        none.group = none.name = none.groupName = textOf(QVariant());
        none.rate = common::toDouble(QVariant());
        QHash<QString, QString> groupNames;
        {
            db::Cursor rs(c, QStringLiteral("select lower(code::text), max(name) from igroup group by 1"));
            while (rs.next())
                if (!rs.value(0).isNull())
                    groupNames.insert(textOf(rs.value(0)), textOf(rs.value(1)));
        }
        const bool some = !itemKeys.isNull();
        db::Cursor rs(c,
                      QStringLiteral("select lower(code::text), max(igrp), max(name), max(rate), lower(max(igrp)::text) "
                                     "from MediMast%1 group by 1")
                          .arg(some ? QStringLiteral(" where lower(code::text) in (select substr(k, 2) from "
                                                     "unnest(string_to_array(?, chr(1))) k)")
                                    : QString()),
                      some ? QVariantList{itemKeys} : QVariantList{});
        items.reserve(rs.size());
        while (rs.next()) {
            if (rs.value(0).isNull())
                continue;
            Master m;
            m.group = textOf(rs.value(1));
            m.name = textOf(rs.value(2));
            m.rate = common::toDouble(rs.value(3));
            // The group's key as the statement met it and sorted by it.
            m.groupName = none.groupName;
            if (!rs.value(4).isNull()) {
                m.groupOrder = textOf(rs.value(4));
                const auto g = groupNames.constFind(m.groupOrder);
                if (g != groupNames.constEnd())
                    m.groupName = *g;
            }
            items.insert(textOf(rs.value(0)), m);
        }
        // The groups' sort keys compare as their bytes.
        std::vector<Master*> all{&none};
        std::vector<QString> keys{none.groupOrder};
        for (Master& m : items) {
            all.push_back(&m);
            keys.push_back(m.groupOrder);
        }
        const std::vector<int> rank = ranks(keys, [](const QString& a, const QString& b) { return codePointLess(a, b); });
        for (size_t i = 0; i < all.size(); ++i)
            all[i]->groupRank = rank[i];
    }

    const Master& of(const QString& itemKey) const
    {
        const auto it = items.constFind(itemKey);
        return it != items.constEnd() ? *it : none;
    }
};

// The distinct keys of codes as the totals compare them, numbered as first
// met. Codes repeat from batch to batch, most often from one batch to the
// next: each spelling is keyed once and the last one is remembered.
class KeyIds {
public:
    int id(const QString& code)
    {
        if (m_last >= 0 && code == m_lastCode)
            return m_last;
        auto it = m_ofCode.find(code);
        if (it == m_ofCode.end()) {
            const QString k = key(code);
            auto kt = m_ofKey.find(k);
            if (kt == m_ofKey.end()) {
                kt = m_ofKey.insert(k, int(m_keys.size()));
                m_keys.push_back(k);
                m_firstCodes.push_back(code);
            }
            it = m_ofCode.insert(code, *kt);
        }
        m_lastCode = code;
        m_last = *it;
        return m_last;
    }
    int size() const { return int(m_keys.size()); }
    const QString& keyOf(int id) const { return m_keys[size_t(id)]; }
    // The spelling the key was first met in.
    const QString& firstCode(int id) const { return m_firstCodes[size_t(id)]; }

private:
    QHash<QString, int> m_ofCode, m_ofKey;
    std::vector<QString> m_keys, m_firstCodes;
    QString m_lastCode;
    int m_last = -1;
};

// Rows trade places by their texts' pointers.
void swapRows(ExpRow& a, ExpRow& b)
{
    for (int i = 0; i < kExpCols; ++i)
        a.cells[size_t(i)].swap(b.cells[size_t(i)]);
    std::swap(a.colour, b.colour);
    std::swap(a.colourFrom, b.colourFrom);
    std::swap(a.rateRed, b.rateRed);
}

// A total row: a run's (yellow) or the grand total (green).
ExpRow totalRow(double qty, double amount, int colour, int colourFrom)
{
    ExpRow t;
    t.cells[eQty] = plain(qty);
    t.cells[eAmount] = amt(amount);
    t.cells[eStatus] = QStringLiteral("Y");
    t.colour = colour;
    t.colourFrom = colourFrom;
    return t;
}

} // namespace

ExpiryPassAs::ExpiryPassAs(ExpiryPass pass)
    : m_old(gPass)
{
    gPass = pass;
}

ExpiryPassAs::~ExpiryPassAs()
{
    gPass = m_old;
}

QString expiryCaption(int col)
{
    static const char* kCaptions[kExpCols] = {
        "Vendor Code", "Vendor Name", "Group", "Group Name", "Item Code", "Item Name", "Batch No",
        "Expiry Date", "Billtr Rate", "Master Rate", "Rate", "Quantity", "Amount", "Rate Status",
        "Status", "Vendor Code", "Vendor Name", "", "Vendor Bill No", "Our SNo"};
    return col >= 0 && col < kExpCols ? QString::fromLatin1(kCaptions[col]) : QString();
}

int expiryWidth(int col, bool groupWise)
{
    static const int kVendor[kExpCols] = {1200, 2000, 0, 1200, 1200, 2000, 1200, 1500, 0, 0,
                                          1000, 1000, 1100, 800, 0, 0, 0, 0, 1200, 1200};
    static const int kGroup[kExpCols] = {0, 0, 0, 1200, 1200, 2000, 1200, 1500, 0, 0,
                                         1000, 1000, 1100, 800, 0, 1200, 2000, 0, 1200, 1200};
    if (col < 0 || col >= kExpCols)
        return 0;
    return groupWise ? kGroup[col] : kVendor[col];
}

ExpiryReport runExpiry(const ExpiryParams& p, db::Connection* conn)
{
    ExpiryReport r;
    r.params = p;
    db::Connection& c = common::connectionOr(conn);
    const double minRate = p.minRate.value_or(0);
    const QDate zero(1899, 12, 30);
    const QDate today = p.today.isValid() ? p.today : common::getServerDate(&c).date();
    KeyIds vendors, groups;
    KeyIds& runs = p.groupWise ? groups : vendors;   // the keys of the totals
    std::vector<int> runCount;
    std::vector<double> runQty, runAmount;
    // Many batches share an expiry month: each month's text is made once.
    QHash<int, QString> monthTexts;
    auto monthText = [&](const QDate& d) {
        const int k = d.year() * 12 + d.month();
        auto it = monthTexts.find(k);
        if (it == monthTexts.end())
            it = monthTexts.insert(k, vb::format(QDateTime(d, QTime(0, 0)), QStringLiteral("MMM/yyyy")));
        return *it;
    };
    // Rates, quantities and amounts repeat from batch to batch: each is
    // formatted (and read back, as the totals read it) once.
    QHash<double, std::pair<QString, double>> plainTexts, amountTexts;
    auto formatted = [](QHash<double, std::pair<QString, double>>& cache, double v, QString (*fmt)(double)) {
        auto it = cache.find(v);
        if (it == cache.end()) {
            const QString text = fmt(v);
            it = cache.insert(v, {text, common::toDouble(text.trimmed())});
        }
        return *it;
    };
    const QString r1 = QStringLiteral("R1"), fromMaster = QStringLiteral("*"), yes = QStringLiteral("Y");
    const bool pg = c.engine() == db::Engine::Postgres;
    // PostgreSQL: each receipt document's supplier bill, with its place in
    // the database's order of bills; a batch's bill is the highest of its
    // documents' bills, none when none of them has one.
    QHash<QString, std::pair<qint64, QString>> receiptBills;
    const QString none = QString::fromLatin1("", 0);   // as the statement gives a blank
    auto batchBill = [&receiptBills, &none](const QVariant& docs) {
        if (docs.isNull())
            return none;
        const QString all = textOf(docs);
        const std::pair<qint64, QString>* best = nullptr;
        auto meet = [&](const QString& doc) {
            const auto it = receiptBills.constFind(doc);
            if (it != receiptBills.constEnd() && (!best || it->first > best->first))
                best = &*it;
        };
        if (all.contains(QChar(1)))
            for (const QString& doc : all.split(QChar(1)))
                meet(doc);
        else
            meet(all);
        return best ? best->second : none;
    };
    const bool byWindow = windowFirst(c, p.from, p.to);
    const auto readBills = [&receiptBills](db::Cursor& rs) {
        receiptBills.reserve(rs.size());
        while (rs.next())
            receiptBills.insert(textOf(rs.value(0)), {qint64(common::toDouble(rs.value(2))), textOf(rs.value(1))});
    };
    // A pass over every line meets most documents: all the headers are read
    // first. The window's few batches name their documents first, and only
    // those headers are read (billsAfter: the rows and their documents).
    std::vector<std::pair<int, QVariant>> billsAfter;
    const bool billsLater = pg && byWindow;
    if (pg && !billsLater) {
        db::Cursor rs(c, pgReceiptHeadersSql(c));
        readBills(rs);
    }
    // The client orders the batches where it can order texts as the
    // statement would (see batchSql).
    const bool byteOrder = pg && common::ordersTextByBytes(c);
    const bool clientOrder = byteOrder;
    // Per batch row, in the statement's order, what its cells are made of
    // once the rows are in order.
    struct Batch {
        double rate = 0, masterRate = 0, balance = 0;
        QDate expiry;
        QString low;          // the lowest supplier code
        QString ik, bk;       // sort keys of the item and the batch
    };
    std::vector<Batch> batches;
    // The batches whose documents the pass left to a second read.
    struct MoreDocs {
        int row;
        QString ik;
        bool hasBatch;
        QString bk;
    };
    std::vector<MoreDocs> moreRows;
    const QString moreDocs(QChar(2));
    {
        const stockrep::NoJit noJit(c);
        const stockrep::SortMemory sortMemory(c);
        // The pass over every line reads the item and batch index in order;
        // the window's few batches are met by seeks.
        std::optional<ExpiryGroupsInOrder> inOrder;
        if (!byWindow)
            inOrder.emplace(c);
        const bool oneSum = !pg && !stockrep::plainSqlSums() && stockrep::addExpiryFunctions(c);
        // Read once, front to back, into the rows: no snapshot kept.
        // The window and the lowest rate are the statement's, so only the
        // batches shown are sent (and named and sorted). A batch whose
        // receipts carry no expiry counts as of the zero date.
        QString period = QStringLiteral("b.Rate >= ? and (b.Expiry >= ? and b.Expiry < ?");
        const QDateTime start(p.from, QTime(0, 0)), end(p.to.addDays(1), QTime(0, 0));
        QVariantList binds;
        if (byWindow)
            binds << start << end;
        if (byWindow && pg)
            binds << start << end;
        binds << minRate << start << end;
        period += zero >= p.from && zero <= p.to ? QStringLiteral(" or b.Expiry is null)") : QStringLiteral(")");
        db::Cursor rs(c, batchSql(c, pg, oneSum, byteOrder, clientOrder, period, byWindow), binds);
        if (rs.size() > 0) {
            // The totals' rows (one per key: a few hundred at most, as a
            // rule) come after the batches' and are only written when the
            // keys are known; more keys grow the rows by moving their bytes.
            r.rows.reserve(qsizetype(rs.size()) + 2 + 256);
            sys::preferLargePages(r.rows.constData(), size_t(r.rows.capacity()) * sizeof(ExpRow));
            batches.reserve(size_t(rs.size()));
        }
        while (rs.next()) {
            const QString icode = textOf(rs.value(bICode));
            if (icode.trimmed().isEmpty())
                continue;
            auto& x = r.rows.emplace_back().cells;
            Batch& b = batches.emplace_back();
            x[eItemCode] = icode;
            x[eBatch] = textOf(rs.value(bBatch));
            x[eVendorCode] = textOf(rs.value(bVendorCode));
            if (pg) {
                const QVariant docs = rs.value(bPartyBillNo);
                if (!docs.isNull() && textOf(docs) == moreDocs) {
                    // Looked up after the pass.
                    const QVariant bk = rs.value(bBatchKey);
                    moreRows.push_back({int(r.rows.size()) - 1, textOf(rs.value(bIk)), !bk.isNull(), textOf(bk)});
                    x[eVendorBillNo] = none;
                } else if (billsLater) {
                    billsAfter.emplace_back(int(r.rows.size()) - 1, docs);
                } else {
                    x[eVendorBillNo] = batchBill(docs);
                }
            } else {
                x[eVendorBillNo] = textOf(rs.value(bPartyBillNo));
            }
            x[eOurSno] = textOf(rs.value(bOurBillNo));
            const QVariant e = rs.value(bExpiry);
            b.expiry = e.isNull() ? zero : e.toDateTime().date();
            b.rate = common::toDouble(rs.value(bRate));
            b.balance = common::toDouble(rs.value(bBalance));
            b.low = textOf(rs.value(bMinVendorCode));
            if (clientOrder) {
                b.ik = textOf(rs.value(bIk));
                const QVariant bk = rs.value(bBk);
                if (!bk.isNull())
                    b.bk = textOf(bk);
            }
            else {
                x[eGroup] = textOf(rs.value(bGrp));
                x[eGroupName] = textOf(rs.value(bGName));
                x[eItemName] = textOf(rs.value(bName));
                b.masterRate = common::toDouble(rs.value(bMasterRate));
            }
        }
    }
    if (!moreRows.empty()) {
        QStringList itemBatches, batchKeys, loneItems;
        for (const MoreDocs& m : moreRows) {
            if (m.hasBatch) {
                itemBatches << QLatin1Char('k') + m.ik;
                batchKeys << QLatin1Char('k') + m.bk;
            } else {
                loneItems << QLatin1Char('k') + m.ik;
            }
        }
        const QString sep(QChar(1));
        const auto keyOf = [](const QString& ik, bool hasBatch, const QString& bk) {
            return ik + QChar(1) + (hasBatch ? QLatin1Char('b') + bk : QString());
        };
        QHash<QString, QVariant> found;
        db::Cursor more(c, moreReceiptDocsSql(c),
                        {itemBatches.join(sep), batchKeys.join(sep), loneItems.join(sep), loneItems.join(sep)});
        while (more.next())
            found.insert(keyOf(textOf(more.value(0)), !more.value(1).isNull(), textOf(more.value(1))), more.value(2));
        for (const MoreDocs& m : moreRows) {
            const QVariant docs = found.value(keyOf(m.ik, m.hasBatch, m.bk));
            if (billsLater)
                billsAfter.emplace_back(m.row, docs);
            else
                r.rows[m.row].cells[eVendorBillNo] = batchBill(docs);
        }
    }
    if (!billsAfter.empty()) {
        QSet<QString> docKeys;
        for (const auto& b : billsAfter)
            if (!b.second.isNull())
                for (const QString& doc : textOf(b.second).split(QChar(1)))
                    docKeys.insert(QLatin1Char('k') + doc);
        if (!docKeys.isEmpty()) {
            db::Cursor rs(c, pgReceiptHeadersSql(c, true), {QStringList(docKeys.begin(), docKeys.end()).join(QChar(1))});
            readBills(rs);
        }
        for (const auto& b : billsAfter)
            r.rows[b.first].cells[eVendorBillNo] = batchBill(b.second);
    }
    const int n = int(r.rows.size());
    // The rows in the report's order: by group, item and batch.
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        order[size_t(i)] = i;
    if (clientOrder && n > 0) {
        // The window's few batches name their items; a pass over every line
        // meets most of them.
        QString masterKeys;
        if (byWindow) {
            QSet<QString> keys;
            for (const Batch& b : batches)
                keys.insert(b.ik);
            QStringList all;
            all.reserve(keys.size());
            for (const QString& k : keys)
                all << QLatin1Char('k') + k;
            masterKeys = all.join(QChar(1));
        }
        const Masters masters(c, masterKeys);
        std::vector<int> groupRank(static_cast<size_t>(n));
        std::vector<QString> itemKeys(static_cast<size_t>(n));
        const Master* m = nullptr;
        for (int i = 0; i < n; ++i) {
            Batch& b = batches[size_t(i)];
            // An item's batches come one after another.
            if (!m || b.ik != itemKeys[size_t(i - 1)])
                m = &masters.of(b.ik);
            auto& x = r.rows[i].cells;
            x[eGroup] = m->group;
            x[eGroupName] = m->groupName;
            x[eItemName] = m->name;
            b.masterRate = m->rate;
            groupRank[size_t(i)] = m->groupRank;
            itemKeys[size_t(i)] = std::move(b.ik);
        }
        // The keys as their bytes order them.
        const std::vector<int> itemRank =
            ranks(itemKeys, [](const QString& a, const QString& b) { return codePointLess(a, b); });
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            const size_t i = size_t(a), j = size_t(b);
            if (groupRank[i] != groupRank[j])
                return groupRank[i] < groupRank[j];
            if (itemRank[i] != itemRank[j])
                return itemRank[i] < itemRank[j];
            return codePointLess(batches[i].bk, batches[j].bk);
        });
    }
    // Per batch row (by its place in the statement): its key of the totals
    // and its supplier. Per key: its batches and their totals as read back.
    std::vector<int> runOf(static_cast<size_t>(n)), vendorOf(static_cast<size_t>(n));
    for (const int i : order) {
        const Batch& b = batches[size_t(i)];
        ExpRow& row = r.rows[i];
        auto& x = row.cells;
        const QString& vendorCode = x[eVendorCode];
        const int vendor = vendors.id(vendorCode);
        x[eVendorCode2] = vendorCode;
        const QDate expiry(b.expiry.year(), b.expiry.month(), 1);
        x[eExpiry] = monthText(expiry);
        x[eBilltrRate] = formatted(plainTexts, b.rate, plain).first;
        x[eMasterRate] = formatted(plainTexts, b.masterRate, plain).first;
        const auto qty = formatted(plainTexts, b.balance, plain);
        x[eQty] = qty.first;
        const bool diffVendor = b.low != vendorCode && !b.low.trimmed().isEmpty() && key(b.low) != vendors.keyOf(vendor);
        if (diffVendor)
            x[eDiffVendor] = yes;
        const int months = (expiry.year() * 12 + expiry.month()) - (today.year() * 12 + today.month());
        if (months <= 3)
            row.colour = 8438015;
        if (diffVendor)
            row.colour = 33023;
        // Valued at the receipt MRP, else at the master rate.
        const bool fromReceipt = b.rate > 0;
        x[eRateStatus] = fromReceipt ? r1 : fromMaster;
        const auto rate = formatted(amountTexts, fromReceipt ? b.rate : b.masterRate, amt);
        x[eRate] = rate.first;
        const auto amount = formatted(amountTexts, b.balance * rate.second, amt);
        x[eAmount] = amount.first;
        row.rateRed = !fromReceipt;
        // The totals add the figures as their texts read back.
        const int run = p.groupWise ? groups.id(x[eGroup]) : vendor;
        if (size_t(run) == runCount.size()) {
            runCount.push_back(0);
            runQty.push_back(0);
            runAmount.push_back(0);
        }
        ++runCount[size_t(run)];
        runQty[size_t(run)] += qty.second;
        runAmount[size_t(run)] += amount.second;
        runOf[size_t(i)] = run;
        vendorOf[size_t(i)] = vendor;
    }
    batches = {};
    if (r.rows.isEmpty())
        return r;
    // The suppliers' names, read for all their codes at once (a few hundred
    // to a statement) rather than one statement a supplier.
    std::vector<QString> vendorNames(static_cast<size_t>(vendors.size()));
    {
        QHash<QString, QString> byKey;
        QStringList codes;
        for (int v = 0; v < vendors.size(); ++v)
            if (!vendors.keyOf(v).isEmpty())
                codes << vendors.firstCode(v).trimmed();
        constexpr int kPerStatement = 500;
        for (int from = 0; from < codes.size(); from += kPerStatement) {
            const QStringList part = codes.mid(from, kPerStatement);
            QStringList marks;
            QVariantList binds;
            for (const QString& code : part) {
                marks << QStringLiteral("?");
                binds << code;
            }
            db::Recordset rs = c.openRecordset(QStringLiteral("select code, name from CLIENT where code in (%1)")
                                                   .arg(marks.join(QLatin1Char(','))),
                                               db::CursorType::ForwardOnly, db::LockType::ReadOnly, binds);
            for (; !rs.eof(); rs.moveNext()) {
                const QString k = key(common::toText(rs.value(0)));
                if (!byKey.contains(k))
                    byKey.insert(k, common::toText(rs.value(1)));
            }
        }
        for (int v = 0; v < vendors.size(); ++v)
            vendorNames[size_t(v)] = byKey.value(vendors.keyOf(v));
    }
    for (int i = 0; i < n; ++i) {
        auto& x = r.rows[i].cells;
        x[eVendorName] = x[eVendorName2] = vendorNames[size_t(vendorOf[size_t(i)])];
    }
    // The batches keep the statement's order within one key, and the keys
    // (a few hundred groups or suppliers) are sorted alone. Each key's run
    // of batches is followed by its total; the empty row follows the runs
    // (it has no key: after a run of batches without one it joins that run
    // before its total); the grand total ends the list.
    const int keyCount = runs.size();
    std::vector<int> byKey(static_cast<size_t>(keyCount));
    for (int k = 0; k < keyCount; ++k)
        byKey[size_t(k)] = k;
    std::sort(byKey.begin(), byKey.end(), [&runs](int a, int b) { return runs.keyOf(a) < runs.keyOf(b); });
    const bool emptyJoinsLast = runs.keyOf(byKey.back()).isEmpty();
    const int rowCount = n + keyCount + 2;
    std::vector<int> runStart(static_cast<size_t>(keyCount)), totalAt(static_cast<size_t>(keyCount));
    {
        int at = 0;
        for (int k = 0; k < keyCount; ++k) {
            const int run = byKey[size_t(k)];
            runStart[size_t(run)] = at;
            at += runCount[size_t(run)];
            if (k == keyCount - 1 && emptyJoinsLast)
                ++at;   // the empty row
            totalAt[size_t(run)] = at++;
        }
    }
    // Each row's place; the places of the totals, the empty row and the
    // grand total take the empty rows after the batches.
    std::vector<int> place(static_cast<size_t>(rowCount));
    {
        std::vector<char> taken(static_cast<size_t>(rowCount), 0);
        std::vector<int> next = runStart;
        for (const int i : order) {
            place[size_t(i)] = next[size_t(runOf[size_t(i)])]++;
            taken[size_t(place[size_t(i)])] = 1;
        }
        int free = 0;
        for (int i = n; i < rowCount; ++i) {
            while (taken[size_t(free)])
                ++free;
            place[size_t(i)] = free++;
        }
    }
    r.rows.resize(rowCount);
    for (int i = 0; i < rowCount; ++i)
        while (place[size_t(i)] != i) {
            const int j = place[size_t(i)];
            swapRows(r.rows[i], r.rows[j]);
            std::swap(place[size_t(i)], place[size_t(j)]);
        }
    const int keyCol = p.groupWise ? eGroup : eVendorCode;
    const int nameCol = p.groupWise ? eGroupName : eVendorName;
    double grandQty = 0, grandAmount = 0;
    for (int k = 0; k < keyCount; ++k) {
        const int run = byKey[size_t(k)];
        const ExpRow& first = r.rows[runStart[size_t(run)]];
        ExpRow t = totalRow(runQty[size_t(run)], runAmount[size_t(run)], 65535, eGroup);
        t.cells[keyCol] = first.cells[keyCol];
        t.cells[nameCol] = first.cells[nameCol];
        t.cells[eItemCode] = QStringLiteral("Total");
        ExpRow& total = r.rows[totalAt[size_t(run)]];
        total = std::move(t);
        grandQty += common::toDouble(total.cells[eQty].trimmed());
        grandAmount += common::toDouble(total.cells[eAmount].trimmed());
    }
    ExpRow g = totalRow(grandQty, grandAmount, 65280, eVendorName);
    g.cells[nameCol] = QStringLiteral("GRAND TOTAL");
    r.rows.back() = std::move(g);
    return r;
}

bool printExpiry(int outputType, const ExpiryReport& r, const ExpiryPrintWidths& w)
{
    const bool gw = r.params.groupWise;
    db::Recordset rs;
    rs.appendField(QStringLiteral("prnVendorBillNo"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("prnourSerialno"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("Gname"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("icode"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("iname"), db::FieldType::VarChar, 150);
    rs.appendField(QStringLiteral("batch"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("expdt"), db::FieldType::VarChar, 20);
    rs.appendField(QStringLiteral("rate"), db::FieldType::Double);
    rs.appendField(QStringLiteral("Qty"), db::FieldType::Double);
    rs.appendField(QStringLiteral("amount"), db::FieldType::Double);
    rs.appendField(QStringLiteral("rateStatus"), db::FieldType::VarChar, 10);
    rs.appendField(QStringLiteral("Vendorcode"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("VendorName"), db::FieldType::VarChar, 150);
    rs.openInMemory();
    for (const ExpRow& row : r.rows) {
        const auto& x = row.cells;
        if (!x[eStatus].trimmed().isEmpty() || x[eItemCode].trimmed().isEmpty())
            continue;
        rs.addNew();
        rs.setValue(0, x[eVendorBillNo]);
        rs.setValue(1, x[eOurSno]);
        rs.setValue(2, x[eGroupName]);
        rs.setValue(3, x[eItemCode]);
        rs.setValue(4, x[eItemName]);
        rs.setValue(5, x[eBatch]);
        const QDate e = QDate::fromString(QStringLiteral("01/") + x[eExpiry], QStringLiteral("dd/MMM/yyyy"));
        rs.setValue(6, vb::format(QDateTime(e.isValid() ? e : QDate(1899, 12, 30), QTime(0, 0)), QStringLiteral("MMM/yyyy")));
        rs.setValue(7, common::toDouble(x[eRate]));
        rs.setValue(8, common::toDouble(x[eQty]));
        rs.setValue(9, common::toDouble(x[eAmount]));
        rs.setValue(10, x[eRateStatus]);
        rs.setValue(11, x[eVendorCode2]);
        rs.setValue(12, (key(x[eDiffVendor]) == QLatin1String("Y") ? QStringLiteral("**") : QString()) + x[eVendorName2]);
        rs.update();
    }
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral("Report Failed ! make sure that data Grid is Not blank "));
        return false;
    }
    rs.moveFirst();
    reports::PrintColumnOptions o;
    o.grpfl = gw ? QStringLiteral("Gname") : QStringLiteral("Vendorcode");
    reports::PrintColumnOptions t = o;
    t.total = true;
    reports::ColumnList cols;
    common::addPrintColumn(cols, QStringLiteral("Item Code"), QStringLiteral("icode"), w.code, o);
    common::addPrintColumn(cols, QStringLiteral("Item Name"), QStringLiteral("iname"), w.name, o);
    common::addPrintColumn(cols, QStringLiteral("Batch No."), QStringLiteral("batch"), w.batch, o);
    common::addPrintColumn(cols, QStringLiteral("Expiry Date"), QStringLiteral("expdt"), w.expiry, o);
    common::addPrintColumn(cols, QStringLiteral("Rate"), QStringLiteral("rate"), w.rate, o);
    common::addPrintColumn(cols, QStringLiteral("Balance Qty"), QStringLiteral("Qty"), w.qty, t);
    common::addPrintColumn(cols, QStringLiteral("Amount"), QStringLiteral("amount"), w.amount, t);
    common::addPrintColumn(cols, QStringLiteral("Rate Status"), QStringLiteral("rateStatus"), w.rateStatus, o);
    if (gw) {
        common::addPrintColumn(cols, QStringLiteral("Vendor Code"), QStringLiteral("Vendorcode"), w.vendorCode, o);
        common::addPrintColumn(cols, QStringLiteral("Vendor Name"), QStringLiteral("VendorName"), w.vendorName, o);
    }
    common::addPrintColumn(cols, QStringLiteral("Vendor Bill No."), QStringLiteral("prnVendorBillNo"), w.vendorSno, o);
    common::addPrintColumn(cols, QStringLiteral("Our SNo."), QStringLiteral("prnourSerialno"), w.ourSno, o);
    reports::ReportDefinition def;
    const QDate today = r.params.today.isValid() ? r.params.today : common::getServerDate().date();
    auto d = [](const QDate& x) { return vb::format(QDateTime(x, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy")); };
    def.repohd[0] = QStringLiteral("Expired Items Report  Generated On date ") + d(today);
    def.repohd[1] = QStringLiteral("Items that Expire between ") + d(r.params.from) + QStringLiteral(" And ")
                    + d(r.params.to) + QStringLiteral(" are included");
    if (r.params.minRate)
        def.repohd[2] = QStringLiteral("Items with MRP Greater than ") + amt(*r.params.minRate)
                        + QStringLiteral(" are included");
    if (w.rateStatus > 0)
        def.repfoot[0] = QStringLiteral("* : Signifys that Rate is picked from Item Master");
    if (!gw)
        def.GRPCAP = QStringLiteral("{[.vendorname]|r_trim}({[.vendorcode]|r_trim})");
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    def.chagePrinterOrientation = 1;
    def.chagePrinterPaperSize = 1;
    common::printReport(outputType, cols, rs, def);
    return true;
}

} // namespace valrep
