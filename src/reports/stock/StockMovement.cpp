#include "reports/stock/StockMovement.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Format.h"
#include "posting/stockledger.h"
#include "reports/stock/MovementSums.h"
#include "platform/vb/Rounding.h"

#include <QHash>
#include <algorithm>
#include <cmath>

namespace stockrep {

// On PostgreSQL's older text type (vqtext) the code columns compare without
// regard to case and trailing blanks through SQL functions that grouping, sorting and windows
// call once per row. Grouping and ordering on the key text itself gives the
// same groups and order at plain text speed (and the store filter on it uses
// the keyed stock index).
bool keyedText(db::Connection* conn)
{
    db::Connection* c = conn ? conn : gDbConnection.get();
    return c && c->pgTextKeyed();
}

QString keyOf(bool keyed, const QString& col)
{
    return keyed ? QStringLiteral("public.vqtext_key(%1::text)").arg(col) : col;
}

// The kind and cancel marks are one or two letters: on PostgreSQL's
// case-blind text they are compared by their spellings instead of through
// the type's comparison, which the sums would call a dozen times per line.
QString plainMarks(QString sql)
{
    static const std::pair<const char*, const char*> marks[] = {
        {"StoreBillTr.cancel = 'Y'", "rtrim(StoreBillTr.cancel::text, ' ') in ('Y','y')"},
        {"StoreBillTr.cancel <> 'Y'", "rtrim(StoreBillTr.cancel::text, ' ') not in ('Y','y')"},
        {"StoreBillTr.RI in ('R','S')", "rtrim(StoreBillTr.RI::text, ' ') in ('R','S','r','s')"},
        {"StoreBillTr.RI = 'I'", "rtrim(StoreBillTr.RI::text, ' ') in ('I','i')"},
        {"StoreBillTr.RI = 'R' OR StoreBillTr.RI = 'S'", "rtrim(StoreBillTr.RI::text, ' ') in ('R','S','r','s')"},
        {"StoreBillTr.tc = 'PU'", "rtrim(StoreBillTr.tc::text, ' ') in ('PU','pu','Pu','pU')"},
        {"StoreBillTr.tc = 'OI'", "rtrim(StoreBillTr.tc::text, ' ') in ('OI','oi','Oi','oI')"},
        {"StoreBillTr.tc in ('PU','OI')",
         "rtrim(StoreBillTr.tc::text, ' ') in ('PU','pu','Pu','pU','OI','oi','Oi','oI')"},
    };
    for (const auto& m : marks)
        sql.replace(QLatin1String(m.first), QLatin1String(m.second));
    return sql;
}

namespace {

QString iif01(const QString& cond)
{
    return common::sqlIif(cond, QStringLiteral("1"), QStringLiteral("0"));
}

QString nz(const QString& expr)
{
    return common::sqlIsNull(expr, QStringLiteral("0"));
}

// One value of a grouped text column: any of its spellings will do.
QString anyOf(bool keyed, const QString& col)
{
    return keyed ? QStringLiteral("max(%1::text)").arg(col) : col;
}

// The conditions on the ledger lines alone; binds appended in order. With
// plainStore (PostgreSQL's citext, summing every line of the store) the
// store's code is met by its spellings as plain text: no case folding of
// the type for each line, and the scan of the lines can be shared among
// workers (the busiest store's lines are most of the ledger, and folding
// each line's store code costs more than the rest of its reading); a store
// of too many spellings is met by its lower-case text, which leads the
// stock key index. A probe of another index keeps the column's type.
QStringList lineConditions(const SummParams& p, QVariantList& binds, bool keyed, bool plainStore = false)
{
    QStringList w;
    const QStringList spellings = plainStore ? caseSpellings(p.store.trimmed()) : QStringList();
    if (!spellings.isEmpty()) {
        w << QStringLiteral("StoreBillTr.gcode::text in (%1)")
                 .arg(QStringList(spellings.size(), QStringLiteral("?")).join(QLatin1Char(',')));
        for (const QString& s : spellings)
            binds << s;
    } else if (plainStore) {
        w << QStringLiteral("lower(StoreBillTr.gcode::text) = lower(?)");
        binds << p.store.trimmed();
    } else {
        w << keyOf(keyed, QStringLiteral("StoreBillTr.gcode")) + QStringLiteral(" = ") + keyOf(keyed, QStringLiteral("?"));
        binds << p.store.trimmed();
    }
    if (p.selectedItems) {
        // An empty choice is stopped by checkParams; here it matches nothing.
        QStringList marks;
        for (const QString& code : p.items) {
            marks << QStringLiteral("?");
            binds << code;
        }
        w << (marks.isEmpty() ? QStringLiteral("1 = 0")
                              : QStringLiteral("StoreBillTr.icode in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')'));
    }
    if (p.forDepartment) {
        w << QStringLiteral("StoreBillTr.acode = ? and StoreBillTr.tc in ('DI','DR')");
        binds << p.department.trimmed();
    }
    // The To date counts to its end: everything before the next midnight.
    w << QStringLiteral("StoreBillTr.StoreDate < ") + common::sqlDateTime(QDateTime(p.to.addDays(1), QTime(0, 0)));
    return w;
}

// The conditions every statement of a run shares; binds appended in order.
QString whereClause(const SummParams& p, QVariantList& binds, bool keyed)
{
    QStringList w = lineConditions(p, binds, keyed);
    if (!p.group.trimmed().isEmpty()) {
        w << QStringLiteral("MediMast.igrp = ?");
        binds << p.group.trimmed();
    }
    return QStringLiteral(" where ") + w.join(QStringLiteral(" and "));
}

QString fromLiteral(const SummParams& p)
{
    return common::sqlDateTime(QDateTime(p.from, QTime(0, 0)));
}

// The passes read and write tens of thousands of cells whose values repeat
// (quantities, rates): conversions are remembered for the thread, each kind
// in a cache of its own.
template <class V, class K, class Convert>
V remembered(const K& key, Convert convert)
{
    thread_local QHash<K, V> cache;
    const auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    if (cache.size() > 500000)
        cache.clear();
    const V value = convert(key);
    cache.insert(key, value);
    return value;
}

double num(const QString& s)
{
    return remembered<double>(s, [](const QString& t) { return common::toDouble(t); });
}

QString amt(double v)
{
    if (v == 0)
        v = 0.0;   // never "-0.00"
    return remembered<QString>(v, [](double d) { return common::formatAmount(d); });
}

QString general(double v)
{
    return remembered<QString>(v, [](double d) { return QString::number(d, 'g', 15); });
}

bool sameKey(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

const int kMovementCols[12] = {colOpening, colOpening2, colOpeningValue, colReceived, colReceived2, colReceivedValue,
                               colIssued, colIssued2, colIssuedValue, colClosing, colClosing2, colClosingValue};

QString expiryText(const QString& text)
{
    if (text.isEmpty())
        return QString();
    const QDateTime d = common::toDate(text, QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    if (!d.isValid() || d.date() <= QDate(1910, 1, 1))
        return QString();
    return vb::format(d, QStringLiteral("dd/MMM/yyyy"));
}

} // namespace

const QStringList& valuationCaptions()
{
    static const QStringList captions = {
        QStringLiteral("None"),
        QStringLiteral("Purchase Rate in Master"),
        QStringLiteral("Purchase Rate + Tax % as in Master"),
        QStringLiteral("Sale Rate in Master"),
        QStringLiteral("Sale Rate + Tax % as in Master"),
        QStringLiteral("Avg Purchase Rate + Tax %"),
        QStringLiteral("Last Purchase Rate + Tax %"),
    };
    return captions;
}

int effectiveRateColumn(Valuation v)
{
    switch (v) {
    case Valuation::PurchaseRate: return colMasterPRate;
    case Valuation::PurchaseRateTax: return colMasterPRateTax;
    case Valuation::SaleRate: return colMasterSRate;
    case Valuation::SaleRateTax: return colMasterSRateTax;
    case Valuation::AvgPurchaseRateTax: return colAvgPRateTax;
    case Valuation::LastPurchaseRateTax: return colLastPRateTax;
    case Valuation::None: break;
    }
    return colMasterPRate;
}

QString checkParams(SummParams& p, QString* notice)
{
    if (p.store.trimmed().isEmpty())
        return QStringLiteral("Please select the Store");
    if (!p.from.isValid() || !p.to.isValid())
        return QStringLiteral("Please enter valid dates");
    if (p.to < p.from)
        return QStringLiteral("To Date cannot be before From Date");
    if (p.forDepartment && p.department.trimmed().isEmpty())
        return QStringLiteral("Please Fill department in advance option");
    if (p.selectedItems && p.items.isEmpty())
        return QStringLiteral("Plesse select atleast one item");
    if (p.affectedOnly && p.mode == SummMode::GroupWise) {
        p.affectedOnly = false;
        if (notice)
            *notice = QStringLiteral("Group wise report cannot be generated for effected option.");
    }
    return QString();
}

namespace {

// The rate of a receipt line after tax and discount.
QString receiptRate()
{
    return QStringLiteral("%1 * (100 + %2) / 100.0 * (100 - %3) / 100.0")
        .arg(nz(QStringLiteral("StoreBillTr.rate")), nz(QStringLiteral("StoreBillTr.taxp")),
             nz(QStringLiteral("StoreBillTr.discp")));
}

// A receipt that counts for the last purchase rate: not cancelled itself,
// nor its document. The cancelled documents are read once per statement.
QString countedReceipt()
{
    return QStringLiteral("StoreBillTr.tc = 'PU' and (StoreBillTr.cancel is null or StoreBillTr.cancel <> 'Y') "
                          "and (StoreBillTr.billno is null or StoreBillTr.billno not in (select b.billno from "
                          "StoreBill b where b.billcancel = 1 and b.billno is not null))");
}

// The last purchase rate of the movement row t: its latest counted receipt
// by date and time, then document number, then line.
QString lastRateLookup(const SummParams& p, QVariantList& binds, bool keyed)
{
    QStringList w = lineConditions(p, binds, keyed);
    w << keyOf(keyed, QStringLiteral("StoreBillTr.icode")) + QStringLiteral(" = t.ik");
    if (p.mode == SummMode::BatchWise) {
        // Lines without a batch make a row of their own, whose rate is theirs.
        const QString batch = keyOf(keyed, QStringLiteral("StoreBillTr.codefld1"));
        w << QStringLiteral("(%1 = t.bk or (%1 is null and t.bk is null))").arg(batch);
    }
    w << countedReceipt();
    const QString sql = QStringLiteral("(select %1 from StoreBillTr where %2 order by StoreBillTr.StoreDate desc, "
                                       "StoreBillTr.billno desc, StoreBillTr.sno desc limit 1)")
                            .arg(receiptRate(), w.join(QStringLiteral(" and ")));
    return keyed ? plainMarks(sql) : sql;
}

// On citext, the last purchase rates of all the rows in one pass: the
// store's counted receipts from the receipts index, the latest of each item
// (and batch) by the lookup's order, met by the rows' lower-case keys. A
// batch-wise row without a batch meets the receipts without one. Item-wise,
// the receipts index read backwards is already in that order (item, then
// newest first), so the first entry of each item is taken as it comes, with
// no sort of the store's receipts.
QString lastRatesJoin(const SummParams& p, QVariantList& binds, bool batch)
{
    QStringList w = lineConditions(p, binds, false);
    w << countedReceipt();
    if (!batch)
        return QStringLiteral(" left outer join (select lower(r.icode::text) as ik, r.lastrate from (select distinct on "
                              "(StoreBillTr.icode) StoreBillTr.icode, %1 as lastrate from StoreBillTr where %2 order by "
                              "StoreBillTr.icode desc, StoreBillTr.StoreDate desc, StoreBillTr.billno desc, "
                              "StoreBillTr.sno desc) r) lr on lr.ik = t.ik")
            .arg(receiptRate(), w.join(QStringLiteral(" and ")));
    const QString keys = QStringLiteral("lower(StoreBillTr.icode::text), lower(StoreBillTr.codefld1::text)");
    const QString named = QStringLiteral("lower(StoreBillTr.icode::text) as ik, lower(StoreBillTr.codefld1::text) as bk");
    return QStringLiteral(" left outer join (select distinct on (%1) %2, %3 as lastrate from StoreBillTr where %4 "
                          "order by %1, StoreBillTr.StoreDate desc, StoreBillTr.billno desc, StoreBillTr.sno desc) lr "
                          "on lr.ik = t.ik and coalesce(lr.bk, '') = coalesce(t.bk, '') and (lr.bk is null) = (t.bk is null)")
        .arg(keys, named, receiptRate(), w.join(QStringLiteral(" and ")));
}

} // namespace

namespace {
thread_local bool tPlainSql = false;
} // namespace

QString markColumnText(db::Connection& c, const QString& column, int markLength)
{
    int width = 0;
    for (const db::ColumnInfo& ci : c.knownColumns(QStringLiteral("StoreBillTr")))
        if (ci.name.compare(column, Qt::CaseInsensitive) == 0)
            width = ci.definedSize;
    return width > 0 && width <= markLength ? QStringLiteral("StoreBillTr.%1::text").arg(column)
                                            : QStringLiteral("rtrim(StoreBillTr.%1::text, ' ')").arg(column);
}

QStringList caseSpellings(const QString& code)
{
    constexpr int kMostLetters = 6;
    QList<int> letters;
    for (int i = 0; i < code.size(); ++i) {
        const QChar ch = code.at(i);
        if (!ch.isLetter())
            continue;
        if (ch.unicode() > 127 || letters.size() == kMostLetters)
            return {};
        letters << i;
    }
    QStringList out;
    const QString low = code.toLower();
    for (int mask = 0; mask < (1 << letters.size()); ++mask) {
        QString s = low;
        for (int b = 0; b < letters.size(); ++b)
            if (mask & (1 << b))
                s[letters[b]] = s[letters[b]].toUpper();
        out << s;
    }
    return out;
}

bool plainSqlSums()
{
    return tPlainSql;
}

PlainSqlSums::PlainSqlSums()
    : m_old(tPlainSql)
{
    tPlainSql = true;
}

PlainSqlSums::~PlainSqlSums()
{
    tPlainSql = m_old;
}

namespace {

// The sums on SQLite: one function reads each line once for all the figures
// (and the last purchase rate), which come out under the plain names. The
// store index holds every column read, by group and item: the lines are
// summed per group and item (and batch) in its order, then those sums (one per
// item unless its lines carry more than one group) per item. An item with
// more than one such sum takes its last rate from lastRate, the lookup of its
// latest receipt.
QString oneSumInner(const SummParams& p, const QString& lines, bool batch, bool onlyMoved, const QString& lastRate)
{
    QStringList keys{QStringLiteral("StoreBillTr.icode as ik"), QStringLiteral("StoreBillTr.icode as code")};
    if (batch)
        keys << QStringLiteral("StoreBillTr.codefld1 as bk") << QStringLiteral("StoreBillTr.codefld1 as batch");
    const QString sums =
        QStringLiteral("vq_movement(StoreBillTr.qty, StoreBillTr.qty2, StoreBillTr.cancel, StoreBillTr.RI, "
                       "StoreBillTr.tc, StoreBillTr.StoreDate, %1, StoreBillTr.amt, StoreBillTr.rate, "
                       "StoreBillTr.taxp, StoreBillTr.mrp, StoreBillTr.discp, StoreBillTr.billno, StoreBillTr.sno, "
                       "StoreBillTr.billno in (select b.billno from StoreBill b where b.billcancel = 1 and "
                       "b.billno is not null)) as mv")
            .arg(fromLiteral(p));
    QStringList names;
    for (const QString& k : keys)
        names << k.section(QLatin1Char(' '), -1);
    static const char* const parts[kMovementParts] = {"op", "op2", "rec", "rec2", "iss", "iss2", "cl", "cl2",
                                                      "linemrp", "purate", "puramt", "oiqty", "purqty", "lastrate"};
    QStringList split = names, merged = names;
    for (int i = 0; i < kMovementParts; ++i) {
        const QString name = QLatin1String(parts[i]);
        split << QStringLiteral("vq_movement_part(mv, %1) as %2").arg(i).arg(name);
        if (i == mpLastRate)
            merged << (lastRate.isEmpty() ? QStringLiteral("max(t.lastrate)")
                                          : QStringLiteral("case when count(*) = 1 then max(t.lastrate) else %1 end")
                                                .arg(lastRate))
                          + QStringLiteral(" as lastrate");
        else if (i == mpLineMrp || i == mpPurchaseRate)
            merged << QStringLiteral("max(t.%1) as %1").arg(name);
        else
            merged << QStringLiteral("sum(t.%1) as %1").arg(name);
    }
    split << QStringLiteral("expdt");
    merged << QStringLiteral("max(t.expdt) as expdt");
    QString group = QStringLiteral(" group by StoreBillTr.igrp, StoreBillTr.icode");
    if (batch)
        group += QStringLiteral(", StoreBillTr.codefld1");
    QString inner = QStringLiteral("select ") + merged.join(QStringLiteral(", ")) + QStringLiteral(" from (select ")
                    + split.join(QStringLiteral(", ")) + QStringLiteral(" from (select ")
                    + keys.join(QStringLiteral(", ")) + QStringLiteral(", ") + sums
                    + QStringLiteral(", max(StoreBillTr.Expdt) as expdt") + lines + group
                    + QStringLiteral(") m) t group by t.ik");
    if (batch)
        inner += QStringLiteral(", t.bk");
    if (onlyMoved) {
        const char* received = p.displayQty2 ? "rec2" : "rec";
        const char* issued = p.displayQty2 ? "iss2" : "iss";
        inner += QStringLiteral(" having sum(t.%1) <> 0 or sum(t.%2) <> 0").arg(QLatin1String(received), QLatin1String(issued));
    }
    return inner;
}

// The sums on PostgreSQL's case-blind text.
QString keyedInner(db::Connection& c, const QString& lines, const SummParams& p, bool batch, bool onlyMoved)
{
    // Each line's marks and signs are worked out once in a fenced
    // subquery (OFFSET 0 keeps the planner from copying them back into
    // every sum); the sums then only pick their lines.
    const QString from = fromLiteral(p);
    QStringList cols{QStringLiteral("public.vqtext_key(StoreBillTr.icode::text) as ik"),
                     QStringLiteral("StoreBillTr.icode::text as code")};
    if (batch)
        cols << QStringLiteral("public.vqtext_key(StoreBillTr.codefld1::text) as bk")
             << QStringLiteral("StoreBillTr.codefld1::text as batch");
    cols << QStringLiteral("coalesce(StoreBillTr.qty, 0) as q") << QStringLiteral("coalesce(StoreBillTr.qty2, 0) as q2")
         << QStringLiteral("StoreBillTr.Expdt as expdt") << QStringLiteral("coalesce(StoreBillTr.mrp, 0) as mrp")
         << QStringLiteral("coalesce(StoreBillTr.rate, 0) as rate") << QStringLiteral("coalesce(StoreBillTr.amt, 0) as amt")
         << QStringLiteral("coalesce(StoreBillTr.taxp, 0) as taxp") << QStringLiteral("x.c")
         << QStringLiteral("case when x.c then 0 when x.r in ('R','S','r','s') then 1 when x.r in ('I','i') then -1 "
                           "else 0 end as sg")
         << QStringLiteral("x.t in ('PU','pu','Pu','pU') as pu") << QStringLiteral("x.t in ('OI','oi','Oi','oI') as oi")
         << QStringLiteral("StoreBillTr.StoreDate < %1 as pre").arg(from);
    const auto markText = [&c](const QString& col, int markLength) { return markColumnText(c, col, markLength); };
    QString ledger = plainMarks(lines);
    ledger.replace(QStringLiteral(" from StoreBillTr where "),
                   QStringLiteral(" from StoreBillTr cross join lateral (select coalesce(%1 in ('Y','y'), false) as c, "
                                  "%2 as r, %3 as t) x where ")
                       .arg(markText(QStringLiteral("cancel"), 1), markText(QStringLiteral("RI"), 1),
                            markText(QStringLiteral("tc"), 2)));
    auto sumOf = [](const QString& what, const QString& which) {
        return QStringLiteral("coalesce(sum(%1) filter (where %2), 0)").arg(what, which);
    };
    const QString bought = QStringLiteral("(l.pu or l.oi) and not l.c");
    QStringList sums{QStringLiteral("l.ik"), QStringLiteral("max(l.code) as code")};
    if (batch)
        sums << QStringLiteral("l.bk") << QStringLiteral("max(l.batch) as batch");
    sums << sumOf(QStringLiteral("l.q * l.sg"), QStringLiteral("l.pre")) + QStringLiteral(" as op")
         << sumOf(QStringLiteral("l.q2 * l.sg"), QStringLiteral("l.pre")) + QStringLiteral(" as op2")
         << sumOf(QStringLiteral("l.q"), QStringLiteral("l.sg = 1 and not l.pre")) + QStringLiteral(" as rec")
         << sumOf(QStringLiteral("l.q2"), QStringLiteral("l.sg = 1 and not l.pre")) + QStringLiteral(" as rec2")
         << sumOf(QStringLiteral("l.q"), QStringLiteral("l.sg = -1 and not l.pre")) + QStringLiteral(" as iss")
         << sumOf(QStringLiteral("l.q2"), QStringLiteral("l.sg = -1 and not l.pre")) + QStringLiteral(" as iss2")
         << QStringLiteral("sum(l.q * l.sg) as cl") << QStringLiteral("sum(l.q2 * l.sg) as cl2")
         << QStringLiteral("max(l.expdt) as expdt") << QStringLiteral("max(l.mrp) as linemrp")
         << QStringLiteral("max(case when l.pu then l.rate else 0 end) as purate")
         // Receipts by their amount, opening stock at its rate (without
         // one at the master's, after the join).
         << sumOf(QStringLiteral("case when l.pu then l.amt * (100 + l.taxp) / 100.0 else l.rate * l.q * (100 + l.taxp) "
                                 "/ 100.0 end"),
                  bought)
                + QStringLiteral(" as puramt")
         << sumOf(QStringLiteral("l.q * (100 + l.taxp) / 100.0"), QStringLiteral("l.oi and not l.c and l.rate = 0"))
                + QStringLiteral(" as oiqty")
         << sumOf(QStringLiteral("l.q"), bought) + QStringLiteral(" as purqty");
    QString inner = QStringLiteral("select ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" from (select ")
            + cols.join(QStringLiteral(", ")) + ledger + QStringLiteral(" offset 0) l group by l.ik");
    if (batch)
        inner += QStringLiteral(", l.bk");
    if (onlyMoved) {
        const QString q = p.displayQty2 ? QStringLiteral("l.q2") : QStringLiteral("l.q");
        inner += QStringLiteral(" having ") + sumOf(q, QStringLiteral("l.sg = 1 and not l.pre"))
                 + QStringLiteral(" <> 0 or ") + sumOf(q, QStringLiteral("l.sg = -1 and not l.pre"))
                 + QStringLiteral(" <> 0");
    }
    return inner;
}

// The sums on PostgreSQL's citext. Comparing and hashing that type folds
// case on every call, and the report would do it a dozen times per line: the
// lines are first summed per code and batch as plain text (exact spellings,
// a spelling or two per item) and per packed mark, then those groups are
// folded to the item (and batch) by the lower-case code, which gives the
// same groups. The mark packs what the sums ask of a line into one small
// number read once per line: cancelled (1), the stock sign plus one (times
// 2), purchase or opening stock (8 or 16), before the period (32). One
// number to group by instead of three texts and a flag gives fewer, cheaper
// groups, and the fold unpacks it once per group.
QString citextInner(const SummParams& p, const QString& lines, bool batch, bool onlyMoved)
{
    const QString qty = nz(QStringLiteral("StoreBillTr.qty"));
    const QString tax = QStringLiteral("(100 + ") + nz(QStringLiteral("StoreBillTr.taxp")) + QStringLiteral(") / 100.0");
    const QString rate = nz(QStringLiteral("StoreBillTr.rate"));
    QStringList keys{QStringLiteral("StoreBillTr.icode::text as code")};
    if (batch)
        keys << QStringLiteral("StoreBillTr.codefld1::text as batch");
    keys << QStringLiteral("case when StoreBillTr.cancel::text in ('Y','y') then 3 when StoreBillTr.RI::text in "
                           "('R','S','r','s') then 4 when StoreBillTr.RI::text in ('I','i') then 0 else 2 end + case when "
                           "StoreBillTr.tc::text in ('PU','pu','Pu','pU') then 8 when StoreBillTr.tc::text in "
                           "('OI','oi','Oi','oI') then 16 else 0 end + case when StoreBillTr.StoreDate < %1 then 32 else 0 "
                           "end as mk")
                .arg(fromLiteral(p));
    QStringList groupBy;
    for (int i = 1; i <= keys.size(); ++i)
        groupBy << QString::number(i);
    const QString exact =
        QStringLiteral("select ") + keys.join(QStringLiteral(", "))
        + QStringLiteral(", sum(%1) as q, sum(%2) as q2, max(StoreBillTr.Expdt) as expdt, max(%3) as mrp, max(%4) as rate, "
                         "sum(%5 * %6) as amt, sum(%4 * %1 * %6) as rq, sum(case when %4 = 0 then %1 * %6 else 0 end) as zq")
              .arg(qty, nz(QStringLiteral("StoreBillTr.qty2")), nz(QStringLiteral("StoreBillTr.mrp")), rate,
                   nz(QStringLiteral("StoreBillTr.amt")), tax)
        + lines + QStringLiteral(" group by ") + groupBy.join(QStringLiteral(", "));
    // Each exact group's mark, unpacked once: the fence (OFFSET 0) keeps the
    // planner from copying the unpacking back into every sum of the fold,
    // which runs after the workers' sums in one process anyway.
    QString marked = QStringLiteral("select lower(e.code) as ik, e.code, ");
    if (batch)
        marked += QStringLiteral("lower(e.batch) as bk, e.batch, ");
    marked += QStringLiteral("(e.mk & 1) = 1 as c, ((e.mk >> 1) & 3) - 1 as sg, (e.mk >> 3) & 3 as k, e.mk >= 32 as pre, "
                             "e.q, e.q2, e.expdt, e.mrp, e.rate, e.amt, e.rq, e.zq from (")
              + exact + QStringLiteral(") e offset 0");
    // A code written in several cases shows its first spelling in byte
    // order, capitals first, as codes are usually kept.
    QStringList sums{QStringLiteral("g.ik"), QStringLiteral("min(g.code) as code")};
    if (batch)
        sums << QStringLiteral("g.bk") << QStringLiteral("min(g.batch) as batch");
    const auto moved = [](const char* q, int sign) {
        return QStringLiteral("sum(case when g.sg = %2 and not g.pre then g.%1 else 0 end)").arg(QLatin1String(q)).arg(sign);
    };
    sums << QStringLiteral("sum(case when g.pre then g.q * g.sg else 0 end) as op")
         << QStringLiteral("sum(case when g.pre then g.q2 * g.sg else 0 end) as op2")
         << moved("q", 1) + QStringLiteral(" as rec") << moved("q2", 1) + QStringLiteral(" as rec2")
         << moved("q", -1) + QStringLiteral(" as iss") << moved("q2", -1) + QStringLiteral(" as iss2")
         << QStringLiteral("sum(g.q * g.sg) as cl") << QStringLiteral("sum(g.q2 * g.sg) as cl2")
         << QStringLiteral("max(g.expdt) as expdt") << QStringLiteral("max(g.mrp) as linemrp")
         << QStringLiteral("max(case when g.k = 1 then g.rate else 0 end) as purate")
         // Receipts by their amount, opening stock at its rate (without
         // one at the master's, after the join).
         << QStringLiteral("sum(case when g.c then 0 when g.k = 1 then g.amt when g.k = 2 then g.rq else 0 end) as puramt")
         << QStringLiteral("sum(case when not g.c and g.k = 2 then g.zq else 0 end) as oiqty")
         << QStringLiteral("sum(case when not g.c and g.k > 0 then g.q else 0 end) as purqty");
    QString inner = QStringLiteral("select ") + sums.join(QStringLiteral(", ")) + QStringLiteral(" from (") + marked
                    + QStringLiteral(") g group by g.ik");
    if (batch)
        inner += QStringLiteral(", g.bk");
    if (onlyMoved) {
        const char* q = p.displayQty2 ? "q2" : "q";
        inner += QStringLiteral(" having ") + moved(q, 1) + QStringLiteral(" <> 0 or ") + moved(q, -1)
                 + QStringLiteral(" <> 0");
    }
    return inner;
}

// The sums in SQL every engine runs.
QString plainInner(const SummParams& p, const QString& lines, bool batch, bool onlyMoved)
{
    // The stock signs of getStockSignSql, each as one CASE: the report sums
    // eight of them per line over the whole ledger, and the nested form costs
    // several times the aggregate itself.
    const QString all = QStringLiteral("(case when StoreBillTr.cancel = 'Y' then 0 when StoreBillTr.RI in ('R','S') "
                                       "then 1 when StoreBillTr.RI = 'I' then -1 else 0 end)");
    const QString rec = QStringLiteral("(case when StoreBillTr.cancel = 'Y' then 0 when StoreBillTr.RI in ('R','S') "
                                       "then 1 else 0 end)");
    const QString iss = QStringLiteral("(case when StoreBillTr.cancel = 'Y' then 0 when StoreBillTr.RI = 'I' "
                                       "then 1 else 0 end)");
    const QString before = iif01(QStringLiteral("StoreBillTr.StoreDate < ") + fromLiteral(p));
    const QString inRange = iif01(QStringLiteral("StoreBillTr.StoreDate >= ") + fromLiteral(p));
    const QString qty = nz(QStringLiteral("StoreBillTr.qty"));
    const QString qty2 = nz(QStringLiteral("StoreBillTr.qty2"));
    const QString taxFactor = QStringLiteral("(100 + ") + nz(QStringLiteral("StoreBillTr.taxp")) + QStringLiteral(") / 100.0");
    const QString notCancelled = iif01(QStringLiteral("StoreBillTr.cancel is null or StoreBillTr.cancel <> 'Y'"));
    const QString noRate = iif01(nz(QStringLiteral("StoreBillTr.rate")) + QStringLiteral(" = 0"));
    QStringList in;
    in << QStringLiteral("StoreBillTr.icode as ik") << QStringLiteral("StoreBillTr.icode as code");
    if (batch)
        in << QStringLiteral("StoreBillTr.codefld1 as bk") << QStringLiteral("StoreBillTr.codefld1 as batch");
    in << QStringLiteral("sum(%1 * %2 * %3) as op").arg(qty, all, before)
       << QStringLiteral("sum(%1 * %2 * %3) as op2").arg(qty2, all, before)
       << QStringLiteral("sum(%1 * %2 * %3) as rec").arg(qty, rec, inRange)
       << QStringLiteral("sum(%1 * %2 * %3) as rec2").arg(qty2, rec, inRange)
       << QStringLiteral("sum(%1 * %2 * %3) as iss").arg(qty, iss, inRange)
       << QStringLiteral("sum(%1 * %2 * %3) as iss2").arg(qty2, iss, inRange)
       << QStringLiteral("sum(%1 * %2) as cl").arg(qty, all)
       << QStringLiteral("sum(%1 * %2) as cl2").arg(qty2, all)
       << QStringLiteral("max(StoreBillTr.Expdt) as expdt")
       << QStringLiteral("max(%1) as linemrp").arg(nz(QStringLiteral("StoreBillTr.mrp")))
       << QStringLiteral("max(%1 * %2) as purate")
              .arg(nz(QStringLiteral("StoreBillTr.rate")), iif01(QStringLiteral("StoreBillTr.tc = 'PU'")))
       // Purchase amount and quantity of the average rate: receipts by their
       // amount, opening stock at its rate. Opening lines without a rate take
       // the master's, so their quantity is kept apart and valued after the join.
       << QStringLiteral("sum(%1 * (%2 * %3 * %4 + %5 * %6 * %7 * %3)) as puramt")
              .arg(notCancelled, nz(QStringLiteral("StoreBillTr.amt")), taxFactor,
                   iif01(QStringLiteral("StoreBillTr.tc = 'PU'")), nz(QStringLiteral("StoreBillTr.rate")), qty,
                   iif01(QStringLiteral("StoreBillTr.tc = 'OI'")))
       << QStringLiteral("sum(%1 * %2 * %3 * %4 * %5) as oiqty")
              .arg(notCancelled, noRate, qty, taxFactor, iif01(QStringLiteral("StoreBillTr.tc = 'OI'")))
       << QStringLiteral("sum(%1 * %2) as purqty")
              .arg(qty, iif01(QStringLiteral("StoreBillTr.tc in ('PU','OI') and (StoreBillTr.cancel is null or "
                                             "StoreBillTr.cancel <> 'Y')")));
    QString inner = QStringLiteral("select ") + in.join(QStringLiteral(", ")) + lines
                    + QStringLiteral(" group by StoreBillTr.icode");
    if (batch)
        inner += QStringLiteral(", StoreBillTr.codefld1");
    if (onlyMoved) {
        const QString q = p.displayQty2 ? qty2 : qty;
        inner += QStringLiteral(" having sum(%1 * %2 * %3) <> 0 or sum(%1 * %4 * %3) <> 0").arg(q, rec, inRange, iss);
    }
    return inner;
}

} // namespace

QString movementSql(const SummParams& p, QVariantList& binds, db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    const bool keyed = !tPlainSql && keyedText(&c);
    const bool oneSum = !tPlainSql && c.engine() == db::Engine::Sqlite && addMovementFunctions(c);
    const bool citext = !tPlainSql && !keyed && c.engine() == db::Engine::Postgres && c.trimsTrailingBlanks();
    const bool batch = p.mode == SummMode::BatchWise;
    const bool group = p.mode == SummMode::GroupWise;
    const bool onlyMoved = p.affectedOnly && !group && (p.displayQty2 || p.mode == SummMode::ItemWise);

    // Item and batch rows take their last purchase rate from the SQLite pass
    // (the lookup there only for an item whose lines carry more than one
    // group), on citext from one pass over the store's receipts joined
    // after the sums, else look it up in the receipt index (newest entry
    // first); the lookup's binds come first as it is written first.
    const bool oneLastRatePass = citext && !oneSum && !group;
    const QString lastRate = group || oneLastRatePass ? QString() : lastRateLookup(p, binds, keyed);
    QString lines = QStringLiteral(" from StoreBillTr where ")
                    + lineConditions(p, binds, keyed, citext && !oneSum).join(QStringLiteral(" and "));
    if (batch && p.affectedOnly && !p.displayQty2) {
        // Items that moved in the period in this store keep all their batches.
        lines += QStringLiteral(" and exists (select 1 from StoreBillTr stb where stb.icode = StoreBillTr.icode and "
                                "stb.gcode = StoreBillTr.gcode and stb.StoreDate >= %1 and stb.StoreDate < %2)")
                     .arg(fromLiteral(p), common::sqlDateTime(QDateTime(p.to.addDays(1), QTime(0, 0))));
    }
    // The lines are summed per item (and batch) first, then joined to the
    // master: the join and the group totals then see one row per item.
    const QString inner = oneSum  ? oneSumInner(p, lines, batch, onlyMoved, lastRate)
                          : keyed ? keyedInner(c, lines, p, batch, onlyMoved)
                          : citext  ? citextInner(p, lines, batch, onlyMoved)
                                  : plainInner(p, lines, batch, onlyMoved);

    const QString mMrp = nz(QStringLiteral("MediMast.mrp"));
    const QString mPrate = nz(QStringLiteral("MediMast.prate"));
    const QString mRate = nz(QStringLiteral("MediMast.rate"));
    const QString mTax = nz(QStringLiteral("MediMast.taxp"));
    const QString mBatch = nz(QStringLiteral("MediMast.isbatch"));
    QString sql;
    if (group) {
        sql = QStringLiteral("select %1 as grp, '' as code, %2 as name, '' as batch, sum(t.op), sum(t.op2), "
                             "sum(t.rec), sum(t.rec2), sum(t.iss), sum(t.iss2), sum(t.cl), sum(t.cl2), max(t.expdt), "
                             "max(t.linemrp), max(t.purate), max(%3), max(%4), max(%5), max(%6), max(%7), "
                             "sum(t.puramt + %4 * t.oiqty), sum(t.purqty)")
                  .arg(anyOf(keyed, QStringLiteral("MediMast.igrp")),
                       keyed ? QStringLiteral("max(igroup.name::text)") : QStringLiteral("max(igroup.name)"), mMrp,
                       mPrate, mRate, mTax, mBatch);
    } else {
        sql = QStringLiteral("select MediMast.igrp as grp, t.code, MediMast.name as name, %1 as batch, t.op, t.op2, "
                             "t.rec, t.rec2, t.iss, t.iss2, t.cl, t.cl2, t.expdt, t.linemrp, t.purate, %2, %3, %4, %5, "
                             "%6, t.puramt + %3 * t.oiqty, t.purqty, %7")
                  .arg(batch ? QStringLiteral("t.batch") : QStringLiteral("''"), mMrp, mPrate, mRate, mTax, mBatch,
                       oneSum ? QStringLiteral("t.lastrate") : oneLastRatePass ? QStringLiteral("lr.lastrate") : lastRate);
    }
    // On citext the rows are keyed by the lower-case code as plain text: the
    // master meets them, and they are ordered, by that text, with no case
    // folding of both sides at every comparison.
    const bool lowerKeys = citext && !oneSum;
    sql += QStringLiteral(" from (") + inner + QStringLiteral(") t left outer join MediMast on ")
           + (lowerKeys ? QStringLiteral("lower(MediMast.code::text)") : keyOf(keyed, QStringLiteral("MediMast.code")))
           + QStringLiteral(" = t.ik");
    if (oneLastRatePass)
        sql += lastRatesJoin(p, binds, batch);
    if (group)
        sql += QStringLiteral(" left outer join igroup on MediMast.igrp = igroup.code");
    if (!p.group.trimmed().isEmpty()) {
        sql += QStringLiteral(" where MediMast.igrp = ?");
        binds << p.group.trimmed();
    }
    // Rows without a group come first on every engine.
    const QString groupOrder = common::sqlIsNull(lowerKeys && !group ? QStringLiteral("lower(MediMast.igrp::text)")
                                                                     : keyOf(keyed, QStringLiteral("MediMast.igrp")),
                                                 QStringLiteral("''"));
    switch (p.mode) {
    case SummMode::ItemWise:
        sql += QStringLiteral(" order by %1, t.ik").arg(groupOrder);
        break;
    case SummMode::BatchWise:
        sql += QStringLiteral(" order by %1, t.ik, t.bk").arg(groupOrder);
        break;
    case SummMode::GroupWise:
        sql += QStringLiteral(" group by %1 order by %2").arg(keyOf(keyed, QStringLiteral("MediMast.igrp")), groupOrder);
        break;
    }
    return sql;
}

QString lastRateSql(const SummParams& p, QVariantList& binds, db::Connection* conn)
{
    const bool keyed = keyedText(conn);
    // The latest counted receipt of each group's items (by date and time,
    // then document number, then line); its rate after tax and discount.
    QString sql = QStringLiteral("select k1, k2, lrate from (select MediMast.igrp as k1, '' as k2, %1 as lrate, "
                                 "row_number() over (partition by %2 order by StoreBillTr.StoreDate desc, "
                                 "StoreBillTr.billno desc, StoreBillTr.sno desc) as rn from StoreBillTr left outer "
                                 "join MediMast on StoreBillTr.icode = MediMast.code")
                      .arg(receiptRate(), keyOf(keyed, QStringLiteral("MediMast.igrp")));
    sql += whereClause(p, binds, keyed);
    sql += QStringLiteral(" and ") + countedReceipt() + QStringLiteral(") lr where rn = 1");
    return keyed ? plainMarks(sql) : sql;
}

namespace {

QString rowKey(const QString& a, const QString& b)
{
    return a.trimmed().toUpper() + QChar(0x1f) + b.trimmed().toUpper();
}

} // namespace

NoJit::NoJit(db::Connection& c)
    : PlannerSettings(c, {{QStringLiteral("jit"), QStringLiteral("off")}})
{
}

SortMemory::SortMemory(db::Connection& c)
    : m_c(c)
{
    if (c.engine() == db::Engine::Sqlite) {
        // SQLite's sorter writes to temporary files once a sort outgrows the
        // page cache (2 MB unless set): the cache grows while the report runs.
        const QString old = common::toText(c.scalar(QStringLiteral("pragma cache_size")));
        bool ok = false;
        const qint64 n = old.toLongLong(&ok);
        if (ok && n > -65536 && (n < 0 || n * 4096 < 67108864)) {
            c.execute(QStringLiteral("pragma cache_size = -65536"));
            m_old = old;
        }
        return;
    }
    if (c.engine() != db::Engine::Postgres)
        return;
    db::Recordset rs = c.openRecordset(QStringLiteral("select current_setting('work_mem'), "
                                                      "pg_size_bytes(current_setting('work_mem')) < 67108864"),
                                       db::CursorType::Static, db::LockType::ReadOnly);
    if (rs.eof() || !rs.value(1).toBool())
        return;
    m_old = common::toText(rs.value(0));
    c.execute(QStringLiteral("set work_mem = '64MB'"));
}

SortMemory::~SortMemory()
{
    if (m_old.isEmpty())
        return;
    try {
        if (m_c.engine() == db::Engine::Sqlite) {
            m_c.execute(QStringLiteral("pragma cache_size = %1").arg(m_old.toLongLong()));
            return;
        }
        m_c.scalar(QStringLiteral("select set_config('work_mem', ?, false)"), {m_old});
    } catch (...) {
    }
}

QList<std::pair<QString, QString>> moreParallelWorkers(db::Connection& c, int workers)
{
    if (c.engine() != db::Engine::Postgres)
        return {};
    const QString name = QStringLiteral("max_parallel_workers_per_gather");
    if (common::toDouble(c.scalar(QStringLiteral("select current_setting(?)::int"), {name})) >= workers)
        return {};
    return {{name, QString::number(workers)}};
}

PlannerSettings::PlannerSettings(db::Connection& c, const QList<std::pair<QString, QString>>& settings)
    : m_c(c)
{
    if (c.engine() != db::Engine::Postgres || settings.isEmpty())
        return;
    QStringList read;
    QVariantList names;
    for (const auto& s : settings) {
        read << QStringLiteral("current_setting(?)");
        names << s.first;
    }
    db::Recordset rs = c.openRecordset(QStringLiteral("select ") + read.join(QStringLiteral(", ")),
                                       db::CursorType::Static, db::LockType::ReadOnly, names);
    // A setting the link holds already is left alone; the others are set
    // in one statement and set back in one: a report's settings cost the
    // link one statement each way, not one for every setting.
    QList<std::pair<QString, QString>> wanted;
    for (int i = 0; i < settings.size(); ++i) {
        const QString old = common::toText(rs.value(i));
        if (old == settings[i].second)
            continue;
        m_old << std::make_pair(settings[i].first, old);
        wanted << settings[i];
    }
    setAll(wanted);
}

void PlannerSettings::setAll(const QList<std::pair<QString, QString>>& settings)
{
    if (settings.isEmpty())
        return;
    QStringList sets;
    QVariantList binds;
    for (const auto& s : settings) {
        sets << QStringLiteral("set_config(?, ?, false)");
        binds << s.first << s.second;
    }
    m_c.scalar(QStringLiteral("select ") + sets.join(QStringLiteral(", ")), binds);
}

PlannerSettings::~PlannerSettings()
{
    try {
        setAll(m_old);
    } catch (...) {
    }
}

SummReport runStockMovement(const SummParams& p, db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    SummReport r;
    r.params = p;
    const NoJit noJit(c);
    const SortMemory sortMemory(c);
    // The planner takes each line's exact code and marks for a group of its
    // own (a few per item in fact), prices sending the workers' partial sums
    // far too high and sums the store's lines in one process.
    // The busiest store's lines are most of the ledger: more workers share them.
    QList<std::pair<QString, QString>> parallel;
    if (!c.pgTextKeyed())
        parallel = QList<std::pair<QString, QString>>{{QStringLiteral("parallel_tuple_cost"), QStringLiteral("0.001")}}
                   + moreParallelWorkers(c, 4);
    const PlannerSettings workers(c, parallel);

    const bool batch = p.mode == SummMode::BatchWise;
    const bool group = p.mode == SummMode::GroupWise;
    auto rounded = [](const QVariant& v) { return common::rateAsShown(common::toDouble(v)); };
    QHash<QString, double> lastRates;
    if (group) {
        QVariantList binds;
        db::Recordset rs = c.openRecordset(lastRateSql(p, binds, &c), db::CursorType::Static, db::LockType::ReadOnly, binds);
        for (; !rs.eof(); rs.moveNext())
            lastRates.insert(rowKey(common::toText(rs.value(0)), QString()), rounded(rs.value(2)));
    }

    QVariantList binds;
    // Read once, front to back: no snapshot of the rows.
    const auto rs = common::openCursor(movementSql(p, binds, &c), binds, &c);
    while (rs->next()) {
        SummRow row;
        QVector<QString>& x = row.cells;
        auto d = [&](int i) { return common::toDouble(rs->value(i)); };
        const auto g = general;
        x[colGroup] = common::toText(rs->value(0)).trimmed();
        x[colCode] = common::toText(rs->value(1)).trimmed();
        x[colName] = common::toText(rs->value(2)).trimmed();
        x[colBatch] = common::toText(rs->value(3)).trimmed();
        x[colOpening] = g(d(4));
        x[colOpening2] = g(d(5));
        x[colReceived] = g(d(6));
        x[colReceived2] = g(d(7));
        x[colIssued] = g(d(8));
        x[colIssued2] = g(d(9));
        x[colClosing] = g(d(10));
        x[colClosing2] = g(d(11));
        for (int vc : {colOpeningValue, colReceivedValue, colIssuedValue, colClosingValue, colAvgPRateTax, colAvgPRate})
            x[vc] = QStringLiteral("0");
        const double lineMrp = d(13), puRate = d(14), mMrp = d(15), mPrate = d(16), mRate = d(17), mTax = d(18);
        if (batch) {
            const QVariant e = rs->value(12);
            x[colExpiry] = e.isNull() ? QString() : vb::format(common::toDate(e, QDateTime()), QStringLiteral("dd/MMM/yyyy"));
            const bool mrpFromMaster = lineMrp == 0;
            const bool prateFromMaster = puRate == 0;
            const double mrp = mrpFromMaster ? mMrp : lineMrp;
            const double prate = prateFromMaster ? mPrate : puRate;
            x[colMRP] = g(mrp);
            x[colPRate] = g(prate);
            x[colMRPFromMaster] = mrpFromMaster ? QStringLiteral("Y") : QStringLiteral("N");
            x[colPRateFromMaster] = prateFromMaster ? QStringLiteral("Y") : QStringLiteral("N");
            x[colStar] = (mrpFromMaster && mrp > 0) || (prateFromMaster && prate > 0) ? QStringLiteral("*") : QString();
            x[colIsBatch] = g(d(19));
        } else {
            x[colMRP] = group ? QStringLiteral("0") : g(mMrp);
            x[colPRate] = group ? QStringLiteral("0") : g(mPrate);
            x[colIsBatch] = x[colMRPFromMaster] = x[colPRateFromMaster] = QStringLiteral("0");
        }
        x[colMasterPRate] = group ? QStringLiteral("0") : g(mPrate);
        x[colMasterPRateTax] = group ? QStringLiteral("0") : g(mPrate * (100 + mTax) / 100);
        x[colMasterSRate] = group ? QStringLiteral("0") : g(mRate);
        x[colMasterSRateTax] = group ? QStringLiteral("0") : g(mRate * (100 + mTax) / 100);
        x[colTaxP] = group ? QStringLiteral("0") : g(mTax);
        x[colPurchaseAmount] = g(d(20));
        x[colPurchaseQty] = g(d(21));
        const double last = group ? lastRates.value(rowKey(x[colGroup], QString()), 0.0) : rounded(rs->value(22));
        x[colLastPRate] = x[colLastPRateTax] = g(last);
        x[colRowKind] = QStringLiteral("D");
        r.rows.push_back(std::move(row));
    }
    loadAvgPurchaseRate(r);
    calculateValuation(r);
    setHeadings(r);
    sumAll(r);
    if (!group)
        insertTotals(r);
    return r;
}

void loadAvgPurchaseRate(SummReport& r)
{
    for (SummRow& row : r.rows) {
        QVector<QString>& x = row.cells;
        const double q = num(x[colPurchaseQty]);
        x[colAvgPRate] = x[colAvgPRateTax] = QStringLiteral("0");
        if (q > 0) {
            x[colAvgPRate] = amt(num(x[colPurchaseAmount]) / q);
            x[colAvgPRateTax] = x[colAvgPRate];
        }
        if (num(x[colAvgPRate]) == 0)
            x[colAvgPRate] = x[colAvgPRateTax] = amt(num(x[colPRate]));
    }
}

void calculateValuation(SummReport& r)
{
    if (r.params.valuation == Valuation::None)
        return;
    r.effectiveRateCol = effectiveRateColumn(r.params.valuation);
    for (SummRow& row : r.rows) {
        QVector<QString>& x = row.cells;
        const double rate = num(x[r.effectiveRateCol]);
        x[colOpeningValue] = amt(num(x[colOpening]) * rate);
        x[colReceivedValue] = amt(rate * num(x[colReceived]));
        x[colIssuedValue] = amt(rate * num(x[colIssued]));
        x[colClosingValue] = amt(rate * num(x[colClosing]));
    }
}

void setHeadings(SummReport& r)
{
    QVector<QString>& h = r.headings;
    const bool group = r.params.mode == SummMode::GroupWise;
    h[colGroup] = group ? QStringLiteral("CODE") : QStringLiteral("ITEMGROUP");
    h[colCode] = group ? QStringLiteral("blankdata") : QStringLiteral("CODE");
    h[colName] = QStringLiteral("NAME");
    h[colBatch] = QStringLiteral("Batch No");
    const QString opening = QStringLiteral("OPENING \n\rBALANCE");
    const QString closing = QStringLiteral("CLOSING\n\rBALANCE");
    h[colOpening] = h[colOpening2] = opening;
    h[colOpeningValue] = QStringLiteral("Opening Balance Valuation");
    h[colReceived] = h[colReceived2] = QStringLiteral("RECEIVED");
    h[colReceivedValue] = QStringLiteral("Received Valuation");
    h[colIssued] = h[colIssued2] = QStringLiteral("ISSUED");
    h[colIssuedValue] = QStringLiteral("Issued Valuation");
    h[colClosing] = h[colClosing2] = closing;
    h[colClosingValue] = QStringLiteral("Closing Balance Valuation");
    h[colExpiry] = QStringLiteral("Expiry Date");
    h[colMRP] = QStringLiteral("MRP");
    h[colStar] = QStringLiteral("star");
    h[colMark] = QStringLiteral("mark");
    h[colPRate] = QStringLiteral("Purchase Rate");
    h[colIsBatch] = QStringLiteral("misbatch");
    h[colMRPFromMaster] = QStringLiteral("MRPYN");
    h[colPRateFromMaster] = QStringLiteral("PRAteYN");
    h[colMasterPRate] = QStringLiteral("Purchase Rate in Item Master");
    h[colMasterPRateTax] = QStringLiteral("Purchase Rate + Tax(%) in Item Master");
    h[colMasterSRate] = QStringLiteral("Sale Rate in Item Master");
    h[colMasterSRateTax] = QStringLiteral("Sale Rate + Tax(%) in Item Master");
    h[colAvgPRateTax] = QStringLiteral("Avg. Purchase Rate + Tax");
    h[colLastPRateTax] = QStringLiteral("LAST Purchase Rate + Tax");
    h[colTaxP] = QStringLiteral("Tax(%)");
    if (r.params.valuation != Valuation::None)
        h[r.effectiveRateCol] = QStringLiteral("Effective Rate");
    h[colPurchaseAmount] = QStringLiteral("Avg. Purchase Amount");
    h[colPurchaseQty] = QStringLiteral("Avg. Purchase Quantity");
    h[colAvgPRate] = QStringLiteral("Avg. Purchase Rate");
    h[colLastPRate] = QStringLiteral("LAST Purchase Rate");
    h[colRowKind] = QString();
}

void sumAll(SummReport& r)
{
    double totals[12] = {};
    for (SummRow& row : r.rows) {
        QVector<QString>& x = row.cells;
        const double mrp = num(x[colMRP]);
        const double prate = num(x[colPRate]);
        x[colMRP] = amt(mrp);
        x[colPRate] = amt(prate);
        if (x[colMRPFromMaster].trimmed() == QLatin1String("Y") && mrp > 0)
            x[colMRP] = QStringLiteral("*") + general(mrp);
        if (x[colPRateFromMaster].trimmed() == QLatin1String("Y") && prate > 0)
            x[colPRate] = QStringLiteral("*") + x[colPRate];
        for (int c : {colMasterPRate, colMasterPRateTax, colMasterSRate, colMasterSRateTax, colPurchaseAmount,
                      colPurchaseQty, colLastPRate, colLastPRateTax, colAvgPRate, colAvgPRateTax})
            x[c] = amt(num(x[c]));
        for (int i = 0; i < 12; ++i) {
            const double v = num(x[kMovementCols[i]]);
            totals[i] += v;
            x[kMovementCols[i]] = amt(v);
        }
    }
    SummRow gt;
    gt.cells[colName] = QStringLiteral("GRAND TOTAL");
    for (int i = 0; i < 12; ++i)
        gt.cells[kMovementCols[i]] = amt(totals[i]);
    gt.colour = kGrandTotalColour;
    r.rows.push_back(std::move(gt));
}

void insertTotals(SummReport& r)
{
    if (r.rows.isEmpty())
        return;
    const bool batch = r.params.mode == SummMode::BatchWise;
    SummRow grand = r.rows.takeLast();
    QVector<SummRow> out;
    out.reserve(r.rows.size() * 2 + 1);
    auto totalRow = [](const double* t) {
        SummRow row;
        for (int i = 0; i < 12; ++i)
            row.cells[kMovementCols[i]] = amt(t[i]);
        return row;
    };
    int i = 0;
    const int n = int(r.rows.size());
    while (i < n) {
        const QString groupKey = r.rows[i].cells[colGroup];
        double gsum[12] = {};
        while (i < n && sameKey(r.rows[i].cells[colGroup], groupKey)) {
            // One run per item inside the group; batch-wise it gets a sub-total.
            const QString itemGroup = r.rows[i].cells[colGroup];
            const QString itemKey = r.rows[i].cells[colCode];
            const QString itemName = r.rows[i].cells[colName];
            double isum[12] = {};
            while (i < n && sameKey(r.rows[i].cells[colGroup], groupKey) && sameKey(r.rows[i].cells[colCode], itemKey)) {
                SummRow row = std::move(r.rows[i]);
                row.cells[colExpiry] = expiryText(row.cells[colExpiry]);
                for (int k = 0; k < 12; ++k) {
                    const double v = num(row.cells[kMovementCols[k]]);
                    isum[k] += v;
                    gsum[k] += v;
                }
                out.push_back(std::move(row));
                ++i;
            }
            if (batch) {
                SummRow sub = totalRow(isum);
                sub.cells[colGroup] = itemGroup;
                sub.cells[colCode] = itemKey;
                sub.cells[colName] = itemName;
                sub.cells[colBatch] = QStringLiteral("Sub Total");
                sub.colour = kSubTotalColour;
                out.push_back(std::move(sub));
            }
        }
        SummRow total = totalRow(gsum);
        total.cells[colGroup] = groupKey;
        total.cells[colCode] = QStringLiteral("Total");
        total.colour = kGroupTotalColour;
        out.push_back(std::move(total));
    }
    out.push_back(std::move(grand));
    r.rows = std::move(out);
}

QVector<int> columnWidths(const SummReport& r, int gridWidth)
{
    QVector<int> w(kSummCols, 0);
    // A narrow window still shows its columns at a readable width.
    const int d = std::max(600, int(std::nearbyint((gridWidth - 6200) / 4.0)));
    const bool group = r.params.mode == SummMode::GroupWise;
    const bool valued = r.params.valuation != Valuation::None;
    for (int c = colBatch; c < kSummCols; ++c)
        w[c] = d;
    w[colRowKind] = 0;
    w[colGroup] = 1000;
    w[colCode] = 1250;
    w[colName] = 3500;
    for (int c : {colMasterPRate, colMasterPRateTax, colMasterSRate, colMasterSRateTax, colStar, colPurchaseAmount,
                  colPurchaseQty, colAvgPRateTax, colLastPRateTax, colMark, colIsBatch, colMRPFromMaster,
                  colPRateFromMaster})
        w[c] = 0;
    if (group) {
        for (int c : {colCode, colBatch, colExpiry, colMRP, colPRate, colTaxP})
            w[c] = 0;
    }
    const QVector<int> otherUnit = r.params.displayQty2 ? QVector<int>{colOpening, colReceived, colIssued, colClosing}
                                                        : QVector<int>{colOpening2, colReceived2, colIssued2, colClosing2};
    for (int c : otherUnit)
        w[c] = 0;
    if (r.params.mode != SummMode::BatchWise)
        w[colBatch] = w[colExpiry] = 0;
    for (int c : {colOpeningValue, colReceivedValue, colIssuedValue, colClosingValue})
        w[c] = valued ? 1500 : 0;
    if (valued)
        w[r.effectiveRateCol] = 1300;
    w[colLastPRate] = 1500;
    return w;
}

} // namespace stockrep
