/*
 * Prices an item for a party by trying sources in a fixed order, where an early find can end the
 * search. getItemRate and getPartyItemRate only choose the item master; partyRate does the work
 * for both. It carries two figures along: baseRate, which discounts are taken from, and result,
 * which is what it will return. The discount parameter is written only for a free item or when a
 * group discount is handed back, so otherwise the caller's value stays.
 */
#include "posting/partyrate.h"

#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/text.h"
#include "posting/sqlwriter.h"

#include <QSet>
#include <cmath>
#include <optional>

namespace common {

namespace {

// The first row's columns, or nothing when there is no row.
std::optional<QVariantList> firstRow(db::Connection& c, const QString& sql, const QVariantList& binds)
{
    db::Recordset rs = posting::query(c, sql, binds);
    if (rs.eof())
        return std::nullopt;
    QVariantList out;
    for (int i = 0; i < rs.fieldCount(); ++i)
        out << rs.value(i);
    return out;
}

bool settingOn(const QString& code)
{
    return getTuningValue(code).trimmed().toUpper() == QLatin1String("Y");
}

} // namespace

namespace {

// The rules over one item master; itemSql reads its rate, purchase rate and
// group by code.
double partyRate(const QString& itemSql, const QString& itemCode, const QString& partyCode, bool applyDiscount,
                 double& discount, const QString& categoryCode, bool isFreeItem, const QString& areaCode,
                 const QString& policyCode, db::Connection* conn)
{
    if (isFreeItem) {
        discount = 0;
        return 0;
    }
    db::Connection& c = connectionOr(conn);
    const bool roundRates = isYes(getTuningValue(QStringLiteral("SYISRORATE"), QStringLiteral("N")));
    // Halves go to the even neighbour (the default rounding mode).
    auto discounted = [&](double rate, double percent) {
        // With rounding on, 45 less 10 percent is 40.5 and becomes 40; with it off, 40.5 is
        // returned.
        const double r = rate * (100 - percent) / 100;
        return roundRates ? std::nearbyint(r) : r;
    };

    double baseRate = 0, purchaseRate = 0;
    QString group;
    // An unknown item is not refused: both rates stay 0 and the group empty, and a party, area or
    // category rate can still be found.
    if (auto row = firstRow(c, itemSql, {itemCode})) {
        baseRate = toDouble(row->at(0));
        purchaseRate = toDouble(row->at(1));
        group = toText(row->at(2));
    }
    double result = baseRate;

    if (auto row = firstRow(c, QStringLiteral("select RATE from partyitem where ICODE = ? and ACODE = ?"),
                            {itemCode, partyCode})) {
        // A stored 0 counts as no party rate. Another value is final: unrounded, with no discount
        // or policy applied.
        if (toDouble(row->at(0)) != 0)
            return toDouble(row->at(0));
    }

    // The column name is joined into the SQL because a name cannot be a bound value; both calls
    // pass a literal.
    auto partyField = [&](const QString& field) {
        auto row = firstRow(c, QStringLiteral("select ") + field + QStringLiteral(" from CLIENT where code = ?"), {partyCode});
        return row ? toText(row->at(0)) : QString();
    };

    if (settingOn(QStringLiteral("sylmareart"))) {
        const QString area = areaCode.trimmed().isEmpty() ? partyField(QStringLiteral("area")) : areaCode;
        if (auto row = firstRow(c, QStringLiteral("select rate from AREAITEMRATE where area = ? and icode = ?"),
                                {area, itemCode})) {
            // The area's rate, even 0, replaces the base, so a category discount or a policy below
            // is reckoned from it.
            baseRate = toDouble(row->at(0));
            result = baseRate;
        } else {
            if (!group.isEmpty()) {
                if (auto d = firstRow(c, QStringLiteral("select disc from AREAIGRPDSC where area = ? and igrp = ?"),
                                      {area, group})) {
                    const double disc = toDouble(d->at(0));
                    if (applyDiscount) {
                        result = discounted(baseRate, disc);
                    } else {
                        result = baseRate;
                        discount = disc;
                    }
                }
            }
            // Without an area rate the price is settled here, group discount or not; category and
            // policy are not reached.
            return result;
        }
    }

    if (settingOn(QStringLiteral("sylmaskcatg"))) {
        const QString category = categoryCode.trimmed().isEmpty() ? partyField(QStringLiteral("category")) : categoryCode;
        if (auto row = firstRow(c, QStringLiteral("select rate from catitemrate where ccode = ? and icode = ?"),
                                {category, itemCode}))
            return toDouble(row->at(0));
        if (!group.isEmpty()) {
            const QString sql = QStringLiteral("select disc, salepurc from catgroup where ccode = ? and gcode = ?");
            // Three tries, first hit wins: the category with the item's group, the category with
            // that group's parent (one level up only), then ALL with the item's own group.
            auto found = firstRow(c, sql, {category, group});
            if (!found) {
                auto parent = firstRow(c, QStringLiteral("select sgrp from igroup where code = ?"), {group});
                found = firstRow(c, sql, {category, parent ? toText(parent->at(0)) : QString()});
            }
            if (!found)
                found = firstRow(c, sql, {QStringLiteral("ALL"), group});
            if (found) {
                // P moves the base to the purchase rate, for the policy below as well: rate 100,
                // purchase rate 80 and disc 5 give 76.
                if (toText(found->at(1)).trimmed().toUpper() == QLatin1String("P"))
                    baseRate = purchaseRate;
                const double disc = toDouble(found->at(0));
                if (applyDiscount) {
                    result = discounted(baseRate, disc);
                } else {
                    result = baseRate;
                    discount = disc;
                }
            }
        }
    }

    if (!policyCode.trimmed().isEmpty()) {
        const QString sql = QStringLiteral("select disc from PolicyTR where acode = ? and igrp = ? and pcode = ?");
        auto policyDisc = [&](const QString& party, const QString& grp) {
            auto row = firstRow(c, sql, {party, grp, policyCode});
            return row ? toDouble(row->at(0)) : 0.0;
        };
        double p = policyDisc(partyCode, group);
        QString walking = group;
        QSet<QString> visited{walking.trimmed().toUpper()};
        // The nearer group wins, and within a group the party goes before ALL. For G1 under main
        // group G2 the tries are party/G1, ALL/G1, party/G2, ALL/G2; the first discount other than
        // 0 ends them.
        while (p == 0) {
            p = policyDisc(QStringLiteral("ALL"), walking);
            if (p != 0)
                break;
            auto g = firstRow(c, QStringLiteral("select ismain, sgrp from igroup where code = ?"), {walking});
            // Checked after both tries, so a main group's own discounts still count.
            if (!g || toText(g->at(0)).trimmed().toUpper() == QLatin1String("Y"))
                break;
            walking = toText(g->at(1));
            // A group that is, through its parents, its own parent ends the walk.
            if (visited.contains(walking.trimmed().toUpper()))
                break;
            visited.insert(walking.trimmed().toUpper());
            p = policyDisc(partyCode, walking);
        }
        // Taken from baseRate, not from result, so a group discount folded in above is not
        // stacked: base 100, group 10 and policy 5 give 95, not 85.5.
        result = discounted(baseRate, p);
    }
    return result;
}

} // namespace

double getItemRate(const QString& itemCode, const QString& partyCode, bool applyDiscount, double& discount,
                   const QString& categoryCode, bool isFreeItem, const QString& areaCode, const QString& policyCode,
                   db::Connection* conn)
{
    // partyRate reads these columns by position, so rate, purchase rate and group must keep this
    // order.
    return partyRate(QStringLiteral("select RATE, prate, grp from item where code = ?"), itemCode, partyCode,
                     applyDiscount, discount, categoryCode, isFreeItem, areaCode, policyCode, conn);
}

} // namespace common

namespace first {

double getPartyItemRate(const QString& itemCode, const QString& partyCode, bool foldDiscount, double& groupDiscount,
                        const QString& partyCategory, bool isFree, const QString& partyArea, const QString& policyCode,
                        db::Connection* conn)
{
    return common::partyRate(QStringLiteral("select RATE, prate, grp from MediMast where CODE = ?"), itemCode,
                             partyCode, foldDiscount, groupDiscount, partyCategory, isFree, partyArea, policyCode, conn);
}

} // namespace first
