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
#include <vector>
#include <cmath>

namespace valrep {

namespace {

db::Connection& connOf(db::Connection* conn)
{
    return conn ? *conn : *gDbConnection;
}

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
QString batchSql(db::Connection& conn, bool pg, bool oneSum, bool byteOrder, const QString& period)
{
    const auto key = [pg](const QString& col) { return pg ? QStringLiteral("lower(%1::text)").arg(col) : col; };
    const auto mark = [pg, &conn](const QString& col, const QStringList& values) {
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
    };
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
    const QString code = key(QStringLiteral("StoreBillTr.icode")), batch = key(QStringLiteral("StoreBillTr.codefld1"));
    // The first and last of the batch's receipt documents: one document when
    // they are the same.
    const QString receiptDoc = pg ? QStringLiteral("lower(StoreBillTr.billno::text)") : QStringLiteral("StoreBillTr.billno");
    // The supplier's bill number of the batch's receipts, whether it came on
    // one document or several: the highest of its purchase documents'
    // headers, the headers reduced to one row per document first (so a
    // number held twice never repeats a line). On SQLite each purchase line
    // meets its header in the grouped pass. PostgreSQL reads that pass in
    // the item and batch index's order (ExpiryGroupsInOrder), which a join
    // per line would cost a sort of every line: there the pass gathers each
    // batch's receipt documents, and only the batches the window keeps meet
    // the headers, by one hashed join.
    const QString headerRows =
        pg ? QStringLiteral("(select lower(billno::text) as hk, max(pbillno::text) as pb from StoreBill where %1 "
                            "group by 1)")
                 .arg(mark(QStringLiteral("tc"), {"PU"}))
           : QStringLiteral("(select billno as hk, max(pbillno) as pb from StoreBill where tc = 'PU' group by billno)");
    const QString headers = pg ? QString()
                               : QStringLiteral("left outer join %1 h on %2 and h.hk = StoreBillTr.billno").arg(headerRows, pu);
    // No batch is a batch of its own, apart from a blank one: a mark no batch
    // holds stands for it in the hashed join.
    // The kept batches' receipt documents meet the headers: a few thousand
    // documents, not every purchase line of every batch.
    const QString batchHeaders =
        pg ? QStringLiteral("left outer join (select u.ik, u.bk, max(h.pb) as pb from (select ik, bk, unnest(docs) as "
                            "doc from kept) u join %1 h on h.hk = u.doc group by 1, 2) p on p.ik = b.ik and "
                            "coalesce(p.bk, chr(1)) = coalesce(b.bk, chr(1)) ")
                 .arg(headerRows)
           : QString();
    // A batch with no purchase line has no supplier bill; on PostgreSQL its
    // purchase documents are gathered anyway, so no first document is kept.
    const QString partyBillNo =
        QStringLiteral("case when %1 is null then '' else %2 end")
            .arg(pg ? QStringLiteral("b.docs") : QStringLiteral("b.firstdoc"))
            .arg(common::sqlIsNull(pg ? QStringLiteral("p.pb") : QStringLiteral("b.partybill"), QStringLiteral("''")));
    QString sums;
    if (oneSum) {
        // One function reads each line once for all the figures.
        const auto part = [](stockrep::ExpiryPart i) { return QStringLiteral("vq_expiry_part(e.mv, %1)").arg(int(i)); };
        sums = QStringLiteral("select e.icode, e.codefld1, e.icode as ik, e.codefld1 as bk, %1 as firstdoc, %2 as lastdoc, "
                              "coalesce(%2, '') as ourbillno, %3 as Rate, %4 as Expiry, %5 as BalanceQty, "
                              "coalesce(%6, '') as vendorCode, %7 as minvendorcode, %8 as partybill from (select StoreBillTr.icode as icode, "
                              "StoreBillTr.codefld1 as codefld1, vq_expiry(StoreBillTr.qty, StoreBillTr.cancel, "
                              "StoreBillTr.RI, StoreBillTr.tc, StoreBillTr.mrp, StoreBillTr.Expdt, StoreBillTr.billno, "
                              "StoreBillTr.acode, h.pb) as mv from StoreBillTr %9 group by StoreBillTr.icode, StoreBillTr.codefld1) e "
                              "where %5 > 0")
                   .arg(part(stockrep::epFirstDoc), part(stockrep::epLastDoc), part(stockrep::epRate),
                        part(stockrep::epExpiry), part(stockrep::epBalance), part(stockrep::epLastVendor),
                        part(stockrep::epFirstVendor), part(stockrep::epPartyBill), headers);
    }
    else if (pg && !stockrep::plainSqlSums()) {
        // Each line's marks are read once, into flags the sums test, and
        // the spelling shown is picked by plain byte order: per line a
        // case-blind comparison would fold the text again.
        sums = QStringLiteral(
                   "select max(l.icode collate \"C\") as icode, max(l.codefld1 collate \"C\") as codefld1, l.ik, l.bk, "
                   "coalesce(max(l.billno) filter (where l.pu), '') as ourbillno, "
                   "max(case when l.puco then coalesce(l.mrp, 0) else 0 end) as Rate, "
                   "min(l.Expdt) filter (where l.puco) as Expiry, "
                   "sum(coalesce(l.qty, 0) * l.sign) as BalanceQty, "
                   "coalesce(max(l.acode) filter (where l.pu), '') as vendorCode, "
                   "min(l.acode) filter (where l.pu) as minvendorcode, "
                   "array_agg(lower(l.billno::text)) filter (where l.pu) as docs "
                   "from (select %1 as ik, %2 as bk, StoreBillTr.icode::text as icode, "
                   "StoreBillTr.codefld1::text as codefld1, %3 as pu, %4 as puco, %5 as sign, StoreBillTr.billno, "
                   "StoreBillTr.mrp, StoreBillTr.Expdt, StoreBillTr.qty, StoreBillTr.acode from StoreBillTr "
                   "order by 1, 2 offset 0) l "
                   "group by l.ik, l.bk having sum(coalesce(l.qty, 0) * l.sign) > 0")
                   .arg(code, batch, pu, puCo, sign);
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
               "from StoreBillTr %12 "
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
                    pg ? QStringLiteral(", array_agg(lower(StoreBillTr.billno::text)) filter (where %1) as docs").arg(pu)
                       : QString());
    // PostgreSQL keeps the batches of the window first, so only their
    // documents are looked up; SQLite has met the headers in the pass.
    const QString from = pg ? QStringLiteral("with kept as materialized (select * from (") + sums
                                  + QStringLiteral(") b where ") + period + QStringLiteral(") ")
                            : QString();
    return from
           + QStringLiteral("select m.igrp as grp, b.icode, m.name as Name, g.name as GName, %1 as partybillno, b.ourbillno, "
                            "b.Rate, b.codefld1, b.Expiry, m.rate as MasterRate, b.BalanceQty, b.vendorCode, "
                            "b.minvendorcode from ")
                 .arg(partyBillNo)
           + (pg ? QStringLiteral("kept") : QStringLiteral("(") + sums + QStringLiteral(")"))
           + QStringLiteral(" b ") + batchHeaders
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

// True when the PostgreSQL database orders texts as their bytes: the C and
// POSIX collations, and C.UTF-8, whose order is that of the code points,
// which is the order of their UTF-8 bytes.
bool ordersTextByBytes(db::Connection& c)
{
    const QString coll = common::toText(c.scalar(QStringLiteral("select current_setting('lc_collate')")));
    static const QStringList kByBytes{QStringLiteral("C"), QStringLiteral("POSIX"), QStringLiteral("C.UTF-8"),
                                      QStringLiteral("C.utf8")};
    return kByBytes.contains(coll);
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
// in the order the merge reads. Nothing on other engines, nor on the older
// text type, which has no such index.
class ExpiryGroupsInOrder : public stockrep::PlannerSettings {
public:
    explicit ExpiryGroupsInOrder(db::Connection& c)
        : PlannerSettings(c, c.pgTextKeyed() ? QList<std::pair<QString, QString>>{}
                                             : QList<std::pair<QString, QString>>{
                                                   {QStringLiteral("enable_hashagg"), QStringLiteral("off")},
                                                   {QStringLiteral("enable_seqscan"), QStringLiteral("off")},
                                                   {QStringLiteral("enable_nestloop"), QStringLiteral("off")},
                                                   {QStringLiteral("enable_mergejoin"), QStringLiteral("off")}})
    {
    }
};

enum BatchCol { bGrp, bICode, bName, bGName, bPartyBillNo, bOurBillNo, bRate, bBatch, bExpiry, bMasterRate, bBalance,
                bVendorCode, bMinVendorCode };

struct Batch {
    QString group, groupName, vendorBillNo, ourSno, itemCode, itemName, batch, vendorCode;
    QString sortKey;   // the group or vendor code as the totals compare it
    QDate expiry;
    double billtrRate = 0, masterRate = 0, qty = 0;
    bool diffVendor = false;
};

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
    db::Connection& c = connOf(conn);
    const double minRate = common::toDouble(p.minRate.trimmed());
    const QDate zero(1899, 12, 30);
    // Codes repeat from batch to batch: each spelling is keyed once.
    QHash<QString, QString> keys;
    auto keyText = [&keys](const QString& s) {
        auto it = keys.find(s);
        if (it == keys.end())
            it = keys.insert(s, key(s));
        return *it;
    };
    // Grows by moving its batches, never copying them.
    std::vector<Batch> list;
    {
        const stockrep::NoJit noJit(c);
        const stockrep::SortMemory sortMemory(c);
        const ExpiryGroupsInOrder inOrder(c);
        const bool pg = c.engine() == db::Engine::Postgres;
        const bool oneSum = !pg && !stockrep::plainSqlSums() && stockrep::addExpiryFunctions(c);
        // Read once, front to back, into the batches: no snapshot kept.
        // The window and the lowest rate are the statement's, so only the
        // batches shown are named, sorted and sent. A batch whose receipts
        // carry no expiry counts as of the zero date.
        QString period = QStringLiteral("b.Rate >= ? and (b.Expiry >= ? and b.Expiry < ?");
        QVariantList binds{minRate, QDateTime(p.from, QTime(0, 0)), QDateTime(p.to.addDays(1), QTime(0, 0))};
        period += zero >= p.from && zero <= p.to ? QStringLiteral(" or b.Expiry is null)") : QStringLiteral(")");
        db::Cursor rs(c, batchSql(c, pg, oneSum, pg && ordersTextByBytes(c), period), binds);
        if (rs.size() > 0) {
            list.reserve(size_t(rs.size()));
            sys::preferLargePages(list.data(), list.capacity() * sizeof(Batch));
        }
        while (rs.next()) {
            const QString icode = common::toText(rs.value(bICode));
            if (icode.trimmed().isEmpty())
                continue;
            const QVariant e = rs.value(bExpiry);
            const QDate exp = e.isNull() ? zero : e.toDateTime().date();
            const double rate = common::toDouble(rs.value(bRate));
            Batch b;
            b.group = common::toText(rs.value(bGrp));
            b.groupName = common::toText(rs.value(bGName));
            b.itemCode = icode;
            b.itemName = common::toText(rs.value(bName));
            b.batch = common::toText(rs.value(bBatch));
            b.vendorBillNo = common::toText(rs.value(bPartyBillNo));
            b.ourSno = common::toText(rs.value(bOurBillNo));
            b.vendorCode = common::toText(rs.value(bVendorCode));
            b.billtrRate = rate;
            b.masterRate = common::toDouble(rs.value(bMasterRate));
            b.qty = common::toDouble(rs.value(bBalance));
            b.expiry = QDate(exp.year(), exp.month(), 1);
            const QString low = common::toText(rs.value(bMinVendorCode));
            if (low != b.vendorCode && !low.trimmed().isEmpty() && keyText(low) != keyText(b.vendorCode))
                b.diffVendor = true;
            b.sortKey = keyText(p.groupWise ? b.group : b.vendorCode);
            list.push_back(std::move(b));
        }
    }
    if (list.empty())
        return r;
    // The batches keep the statement's order within one key: their places
    // are sorted, not the batches themselves. The keys are few (a few
    // hundred groups or suppliers): they are sorted alone, and the batches
    // placed by their key's rank, in one pass.
    QHash<QString, int> rankOf;
    {
        QStringList distinct;
        for (const Batch& b : list)
            if (!rankOf.contains(b.sortKey)) {
                rankOf.insert(b.sortKey, 0);
                distinct << b.sortKey;
            }
        std::sort(distinct.begin(), distinct.end());
        for (int i = 0; i < distinct.size(); ++i)
            rankOf[distinct[i]] = i;
    }
    std::vector<int> order(list.size());
    {
        std::vector<int> rank(list.size()), start(size_t(rankOf.size()) + 1, 0);
        for (size_t i = 0; i < list.size(); ++i)
            ++start[size_t((rank[i] = rankOf.value(list[i].sortKey))) + 1];
        for (size_t k = 1; k < start.size(); ++k)
            start[k] += start[k - 1];
        for (size_t i = 0; i < list.size(); ++i)
            order[size_t(start[size_t(rank[i])]++)] = int(i);
    }
    const QDate today = p.today.isValid() ? p.today : common::getServerDate(&c).date();
    // The suppliers' names, read for all their codes at once (a few hundred
    // to a statement) rather than one statement a supplier.
    QHash<QString, QString> vendorNames;   // by key
    {
        QStringList codes;
        QSet<QString> seen;
        for (const Batch& b : list) {
            const QString k = keyText(b.vendorCode);
            if (!k.isEmpty() && !seen.contains(k)) {
                seen.insert(k);
                codes << b.vendorCode.trimmed();
            }
        }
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
                const QString k = keyText(common::toText(rs.value(0)));
                if (!vendorNames.contains(k))
                    vendorNames.insert(k, common::toText(rs.value(1)));
            }
        }
    }
    auto vendorName = [&](const QString& code) { return vendorNames.value(keyText(code)); };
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
    const int keyCol = p.groupWise ? eGroup : eVendorCode;
    const int nameCol = p.groupWise ? eGroupName : eVendorName;
    // One batch's row, filled in place, with its quantity and amount as the
    // totals read them back from their texts. The batch's texts move into
    // the row: each batch is shown once.
    auto batchRow = [&](Batch& b, ExpRow& row, double& qtyRead, double& amountRead) {
        auto& x = row.cells;
        x[eVendorName] = x[eVendorName2] = vendorName(b.vendorCode);
        x[eVendorCode] = b.vendorCode;
        x[eVendorCode2] = std::move(b.vendorCode);
        x[eGroup] = std::move(b.group);
        x[eGroupName] = std::move(b.groupName);
        x[eItemCode] = std::move(b.itemCode);
        x[eItemName] = std::move(b.itemName);
        x[eBatch] = std::move(b.batch);
        x[eExpiry] = monthText(b.expiry);
        x[eBilltrRate] = formatted(plainTexts, b.billtrRate, plain).first;
        x[eMasterRate] = formatted(plainTexts, b.masterRate, plain).first;
        const auto qty = formatted(plainTexts, b.qty, plain);
        x[eQty] = qty.first;
        if (b.diffVendor)
            x[eDiffVendor] = yes;
        x[eVendorBillNo] = std::move(b.vendorBillNo);
        x[eOurSno] = std::move(b.ourSno);
        const int months = (b.expiry.year() * 12 + b.expiry.month()) - (today.year() * 12 + today.month());
        if (months <= 3)
            row.colour = 8438015;
        if (b.diffVendor)
            row.colour = 33023;
        // Valued at the receipt MRP, else at the master rate.
        const bool fromReceipt = b.billtrRate > 0;
        x[eRateStatus] = fromReceipt ? r1 : fromMaster;
        const auto rate = formatted(amountTexts, fromReceipt ? b.billtrRate : b.masterRate, amt);
        x[eRate] = rate.first;
        const auto amount = formatted(amountTexts, b.qty * rate.second, amt);
        x[eAmount] = amount.first;
        row.rateRed = !fromReceipt;
        qtyRead = qty.second;
        amountRead = amount.second;
    };
    // The batches in their order, then an empty row; a total follows each
    // run of one key. The empty row has no key: after a run of batches
    // without one it joins that run before its total.
    // A total per key, the empty row and the grand total.
    r.rows.reserve(qsizetype(list.size()) + qsizetype(rankOf.size()) + 2);
    sys::preferLargePages(r.rows.constData(), size_t(r.rows.capacity()) * sizeof(ExpRow));
    const int n = int(order.size()) + 1;
    const QString noKey;
    auto keyAt = [&](int j) -> const QString& { return j < n - 1 ? list[size_t(order[size_t(j)])].sortKey : noKey; };
    double grandQty = 0, grandAmount = 0;
    int j = 0;
    while (j <= n - 2) {
        const QString runK = keyAt(j);
        QString runKey, runName;
        bool first = true;
        double q = 0, a = 0;
        for (; j < n && keyAt(j) == runK; ++j) {
            if (j == n - 1) {
                r.rows.push_back(ExpRow{});
                continue;
            }
            double qty = 0, amount = 0;
            batchRow(list[size_t(order[size_t(j)])], r.rows.emplace_back(), qty, amount);
            if (first) {
                runKey = r.rows.back().cells[keyCol];
                runName = r.rows.back().cells[nameCol];
                first = false;
            }
            q += qty;
            a += amount;
        }
        ExpRow t = totalRow(q, a, 65535, eGroup);
        t.cells[keyCol] = runKey;
        t.cells[nameCol] = runName;
        t.cells[eItemCode] = QStringLiteral("Total");
        r.rows.push_back(std::move(t));
        grandQty += common::toDouble(r.rows.back().cells[eQty].trimmed());
        grandAmount += common::toDouble(r.rows.back().cells[eAmount].trimmed());
    }
    if (j < n)
        r.rows.push_back(ExpRow{});   // the empty row under the batches
    ExpRow g = totalRow(grandQty, grandAmount, 65280, eVendorName);
    g.cells[nameCol] = QStringLiteral("GRAND TOTAL");
    r.rows.push_back(std::move(g));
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
    if (!r.params.minRate.trimmed().isEmpty())
        def.repohd[2] = QStringLiteral("Items with MRP Greater than ") + amt(common::toDouble(r.params.minRate.trimmed()))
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
