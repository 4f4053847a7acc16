#include "reports/ledger/StockPosition.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "posting/stockledger.h"
#include "reports/stock/StockMovement.h"

#include <QHash>
#include <QStringList>
#include <cmath>

namespace ledgerrep {

namespace {

QString nz(const QString& e)
{
    return common::sqlIsNull(e, QStringLiteral("0"));
}

QString key(const QString& s)
{
    return s.trimmed().toUpper();
}

QString amt(double v)
{
    return common::formatAmount(v == 0 ? 0.0 : v);
}

QString plain(double v)
{
    return QString::number(v == 0 ? 0.0 : v, 'g', 15);
}

// The day bound: everything before the next midnight belongs to the day.
QString endOfDay(const QDate& d)
{
    return common::sqlDateTime(QDateTime(d.addDays(1), QTime(0, 0)));
}

struct Rate {
    double qty = 0;
    double value = 0;
    double rate() const { return qty > 0 && value > 0 ? value / qty : 0; }
};

// Receipts (PU) and item openings (IO) of the store, per item, dated before
// `before` and, when `from` is valid, not before it.
QHash<QString, Rate> purchaseRates(const QString& store, const QDateTime& from, const QDateTime& before,
                                   const QString& item, db::Connection& c)
{
    const QString value = common::sqlIif(nz(QStringLiteral("StoreBillTr.rate")) + QStringLiteral(" > 0"),
                                         nz(QStringLiteral("StoreBillTr.amt")) + QStringLiteral(" * (100 + ")
                                             + nz(QStringLiteral("StoreBillTr.taxp")) + QStringLiteral(") / 100.0"),
                                         nz(QStringLiteral("StoreBillTr.qty")) + QStringLiteral(" * ")
                                             + nz(QStringLiteral("MediMast.prate")));
    const bool keyed = stockrep::keyedText(&c);
    const QString code = stockrep::keyOf(keyed, QStringLiteral("StoreBillTr.icode"));
    QString sql = QStringLiteral("select max(StoreBillTr.icode%1) as icode, sum(%2) as q, sum(%3) as v from StoreBillTr "
                                 "left outer join MediMast on StoreBillTr.icode = MediMast.code "
                                 "where StoreBillTr.gcode = ? and StoreBillTr.tc in ('PU','IO') and StoreBillTr.StoreDate < %4 ")
                      .arg(keyed ? QStringLiteral("::text") : QString(), nz(QStringLiteral("StoreBillTr.qty")), value,
                           common::sqlDateTime(before));
    QVariantList binds{store.trimmed()};
    if (from.isValid() && from.date() >= QDate(1800, 1, 1))
        sql += QStringLiteral("and StoreBillTr.StoreDate >= ") + common::sqlDateTime(from) + QLatin1Char(' ');
    if (!item.isNull()) {
        sql += QStringLiteral("and StoreBillTr.icode = ? ");
        binds << item;
    }
    sql += QStringLiteral("group by ") + code;
    QHash<QString, Rate> out;
    db::Recordset rs = c.openRecordset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, binds);
    for (; !rs.eof(); rs.moveNext()) {
        Rate r;
        r.qty = common::toDouble(rs.value(1));
        r.value = common::toDouble(rs.value(2));
        out.insert(key(common::toText(rs.value(0))), r);
    }
    return out;
}

struct ItemFigures {
    QString group, code;
    double openQty = 0, recQty = 0, issQty = 0, openAmt = 0, recAmt = 0, issAmt = 0;
    double rate = 0, prate = 0, taxp = 0;
    bool inMaster = false;
    QString name;
};

} // namespace

const QStringList& valuationNames()
{
    static const QStringList names = {QStringLiteral("None"),
                                      QStringLiteral("Sale Rate"),
                                      QStringLiteral("Purchase Rate"),
                                      QStringLiteral("Sale Rate + Tax Percentage"),
                                      QStringLiteral("Purchase Rate + Tax Percentage"),
                                      QStringLiteral("Average Rate"),
                                      QStringLiteral("Amount")};
    return names;
}

PosValuation valuationFromText(const QString& text)
{
    const QString t = key(text);
    for (int i = 0; i < valuationNames().size(); ++i)
        if (t == valuationNames()[i].toUpper())
            return PosValuation(i);
    return PosValuation::Other;
}

double getpurrate(const QDateTime& to, const QString& item, const QDateTime& from, const QString& store,
                  db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    // A bound of a whole minute counts to the end of that minute.
    const auto rates = purchaseRates(store, from, to.addSecs(60 - to.time().second()), item, c);
    return rates.isEmpty() ? 0 : rates.begin()->rate();
}

PosResult runStockPosition(const PosParams& p, db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    stockrep::NoJit noJit(c);
    const PosValuation valuation = valuationFromText(p.valuation);
    const QDateTime fromBound(p.from, QTime(0, 0));
    const QString from = common::sqlDateTime(fromBound);
    const QString sign = vqCOMMON::getStockSignSql();
    const QString qty = nz(QStringLiteral("StoreBillTr.qty"));
    const QString am = nz(QStringLiteral("StoreBillTr.amt"));
    const QString before = QStringLiteral("StoreBillTr.StoreDate < ") + from;
    const QString inRange = QStringLiteral("StoreBillTr.StoreDate >= ") + from;
    auto sumIf = [](const QString& cond, const QString& expr) {
        return QStringLiteral("sum(") + common::sqlIif(cond, expr, QStringLiteral("0")) + QStringLiteral(")");
    };
    const bool keyed = stockrep::keyedText(&c);
    const QString grpKey = stockrep::keyOf(keyed, QStringLiteral("StoreBillTr.igrp"));
    const QString codeKey = stockrep::keyOf(keyed, QStringLiteral("StoreBillTr.icode"));
    const QString txt = keyed ? QStringLiteral("::text") : QString();
    QString sql = QStringLiteral("select max(StoreBillTr.igrp%1), max(StoreBillTr.icode%1), ").arg(txt);
    sql += sumIf(before, sign + QStringLiteral(" * ") + qty) + QStringLiteral(", ");
    // Amounts count with the line's sign; a line of sign 0 is neither receipt nor issue.
    sql += sumIf(before, sign + QStringLiteral(" * ") + am) + QStringLiteral(", ");
    sql += sumIf(inRange + QStringLiteral(" and ") + sign + QStringLiteral(" > 0"), qty) + QStringLiteral(", ");
    sql += sumIf(inRange + QStringLiteral(" and ") + sign + QStringLiteral(" > 0"), am) + QStringLiteral(", ");
    sql += sumIf(inRange + QStringLiteral(" and ") + sign + QStringLiteral(" < 0"), qty) + QStringLiteral(", ");
    sql += sumIf(inRange + QStringLiteral(" and ") + sign + QStringLiteral(" < 0"), am) + QStringLiteral(" ");
    sql += QStringLiteral("from StoreBillTr where StoreBillTr.gcode = ? ");
    QVariantList binds{p.store};
    if (!p.group.isEmpty()) {
        sql += QStringLiteral("and StoreBillTr.igrp = ? ");
        binds << p.group.trimmed();
    }
    if (!p.fromItem.trimmed().isEmpty()) {
        sql += QStringLiteral("and StoreBillTr.icode >= ? ");
        binds << p.fromItem;
    }
    if (!p.toItem.trimmed().isEmpty()) {
        sql += QStringLiteral("and StoreBillTr.icode <= ? ");
        binds << p.toItem;
    }
    sql += QStringLiteral("and StoreBillTr.StoreDate < ") + endOfDay(p.to) + QLatin1Char(' ');
    sql += QStringLiteral("group by %1, %2 order by %3, %2")
               .arg(grpKey, codeKey, common::sqlIsNull(grpKey, QStringLiteral("''")));

    QVector<ItemFigures> items;
    {
        db::Recordset rs = c.openRecordset(sql, db::CursorType::ForwardOnly, db::LockType::ReadOnly, binds);
        for (; !rs.eof(); rs.moveNext()) {
            ItemFigures f;
            f.group = common::toText(rs.value(0));
            f.code = common::toText(rs.value(1));
            f.openQty = common::toDouble(rs.value(2));
            f.openAmt = common::toDouble(rs.value(3));
            f.recQty = common::toDouble(rs.value(4));
            f.recAmt = common::toDouble(rs.value(5));
            f.issQty = common::toDouble(rs.value(6));
            f.issAmt = common::toDouble(rs.value(7));
            items << f;
        }
    }
    // Names and rates of the items and names of the groups, one read each.
    QHash<QString, ItemFigures> master;
    QHash<QString, QString> groups;
    if (!items.isEmpty()) {
        // The items' master rows, read in slices of bound codes.
        for (int at = 0; at < items.size(); at += 500) {
            QVariantList codes;
            QStringList marks;
            for (int i = at; i < items.size() && i < at + 500; ++i) {
                codes << items[i].code;
                marks << QStringLiteral("?");
            }
            db::Recordset m = c.openRecordset(
                QStringLiteral("select code, name, rate, prate, taxp from MediMast where code in (%1)").arg(marks.join(QLatin1Char(','))),
                db::CursorType::ForwardOnly, db::LockType::ReadOnly, codes);
            for (; !m.eof(); m.moveNext()) {
                ItemFigures f;
                f.inMaster = true;
                f.name = common::toText(m.value(1));
                f.rate = common::toDouble(m.value(2));
                f.prate = common::toDouble(m.value(3));
                f.taxp = common::toDouble(m.value(4));
                master.insert(key(common::toText(m.value(0))), f);
            }
        }
        db::Recordset g = c.openRecordset(QStringLiteral("select code, name from igroup"), db::CursorType::ForwardOnly,
                                          db::LockType::ReadOnly);
        for (; !g.eof(); g.moveNext())
            groups.insert(key(common::toText(g.value(0))), common::toText(g.value(1)));
    }
    QHash<QString, Rate> curRates, openRates;
    if (valuation == PosValuation::AverageRate && !items.isEmpty()) {
        curRates = purchaseRates(p.store, fromBound, QDateTime(p.to.addDays(1), QTime(0, 0)), QString(), c);
        openRates = purchaseRates(p.store, QDateTime(), fromBound, QString(), c);
    }

    PosResult r;
    int headIndex = -1;
    QString currentGroup;
    bool first = true;
    for (const ItemFigures& f : items) {
        if (first || key(f.group) != key(currentGroup)) {
            first = false;
            currentGroup = f.group;
            PosRow head;
            head.kind = PosRow::Head;
            r.rows << head;
            headIndex = int(r.rows.size()) - 1;
        }
        const double closeQty = f.recQty + f.openQty - f.issQty;
        if (f.openQty == 0 && f.recQty == 0 && f.issQty == 0 && closeQty == 0)
            continue;
        if (!p.showUnmoved && f.recQty == 0 && f.issQty == 0)
            continue;
        PosRow& head = r.rows[headIndex];
        head.cells[pName] = groups.value(key(currentGroup), currentGroup);
        head.yellow = true;

        const ItemFigures m = master.value(key(f.code));
        double openRate = 0, curRate = 0;
        if (m.inMaster) {
            switch (valuation) {
            case PosValuation::SaleRate: openRate = curRate = m.rate; break;
            case PosValuation::PurchaseRate: openRate = curRate = m.prate; break;
            case PosValuation::SaleRateTax: openRate = curRate = m.rate + m.taxp * m.rate / 100; break;
            case PosValuation::PurchaseRateTax: openRate = curRate = m.prate + m.taxp * m.prate / 100; break;
            case PosValuation::AverageRate:
                curRate = curRates.value(key(f.code)).rate();
                openRate = openRates.value(key(f.code)).rate();
                if (curRate == 0)
                    curRate = openRate;
                break;
            default: break;
            }
        }
        PosRow row;
        row.kind = PosRow::Item;
        row.closeQty = closeQty;
        row.yellow = closeQty < 0;
        row.cells[pCode] = f.code;
        row.cells[pName] = m.inMaster ? m.name : f.code;
        double prev, rec, iss;
        if (valuation == PosValuation::Amount) {
            prev = f.openAmt;
            rec = f.recAmt;
            iss = f.issAmt;
        } else {
            prev = f.openQty * openRate;
            rec = f.recQty * curRate;
            iss = f.issQty * curRate;
        }
        row.cells[pPrevious] = amt(prev);
        row.cells[pPurchase] = amt(rec);
        row.cells[pTotal] = amt(common::toDouble(row.cells[pPurchase]) + common::toDouble(row.cells[pPrevious]));
        row.cells[pIssued] = amt(iss);
        row.cells[pCurrent] = amt(common::toDouble(row.cells[pTotal]) - common::toDouble(row.cells[pIssued]));
        row.cells[pGroup] = currentGroup;
        r.totRecValue += common::toDouble(row.cells[pPurchase]);
        r.totIssValue += common::toDouble(row.cells[pIssued]);
        r.totCurValue += common::toDouble(row.cells[pCurrent]);
        r.rows << row;
    }
    PosRow total;
    total.kind = PosRow::Total;
    total.cells[pCode] = QStringLiteral("Total");
    bool any = false;
    for (const PosRow& row : r.rows) {
        if (row.kind != PosRow::Item)
            continue;
        any = true;
        for (int col = pPrevious; col <= pCurrent; ++col)
            total.cells[col] = amt(common::toDouble(total.cells[col]) + common::toDouble(row.cells[col]));
    }
    r.rows << total;
    r.lblo = any ? total.cells[pPrevious] : QString();
    r.lblr = plain(r.totRecValue);
    r.lbli = plain(r.totIssValue);
    r.lblc = plain(r.totCurValue);
    return r;
}

} // namespace ledgerrep
