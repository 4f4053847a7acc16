/*
 * Prices a service once its panel is known, in steps that share two objects: ServiceRateArgs
 * carries the caller's inputs and the results handed back, RateWork what one step leaves for the
 * next. A step returns a number, 0 included, to settle the rate, and std::nullopt when it has no
 * final answer. The order matters: the adjustments set the percentages and alternate lists that
 * the panel step reads, and the room step sets the room and package codes that the inclusion and
 * class steps read. The class step in turn sets the class for indoor panel prices.
 * installRateChain enters these steps, and the two of the general chain, in the step table.
 */
#include "patient/rates/laterstages.h"

#include "common/dates.h"
#include "common/dialect.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "patient/rates/generalchain.h"
#include "patient/rates/paneldiscount.h"
#include "patient/rates/panelrates.h"
#include "patient/rates/ratelookups.h"
#include "patient/rates/rateread.h"
#include "patient/rates/roompackage.h"
#include "patient/rates/slabrate.h"

#include <QLocale>

namespace vqCOMMON {

namespace detail {

namespace {

// A slab start has to lie after this moment to count, so an early placeholder date does not set
// off slab pricing.
const QDateTime kSlabFloor2001(QDate(2001, 1, 1), QTime(0, 0));

// N is the default handed over, so a switch read through here stays off until it is set.
bool settingYes(const char* key)
{
    return common::isYes(common::getTuningValue(QString::fromLatin1(key), QStringLiteral("N")));
}

// Takes a clock time such as 9:30 or, failing that, a bare hour: 12 gives 12:00, and 24 wraps to
// 0:00 through the remainder. An empty setting means midnight.
QTime checkoutTime()
{
    const QString t = common::getTuningValue(QStringLiteral("sychkouttm"), QString()).trimmed();
    if (t.isEmpty())
        return QTime(0, 0);
    const QTime hm = QTime::fromString(t, QStringLiteral("H:mm"));
    return hm.isValid() ? hm : QTime(static_cast<int>(common::toDouble(t)) % 24, 0);
}

// Cuts the stay at the checkout hour of the next day and then every 1440 minutes, and prices each
// piece alone. From 10:00 to 15:00 two days later, with checkout hour 12, the total is 3180
// minutes: a first piece of 1560, then 1440, then 180.
double slabTotal(ServiceRateArgs& a, RateWork& w)
{
    const QDateTime start = a.slabStart;
    const qint64 total = minutesBetween(start, a.slabEnd);
    // A slab rate of 0 or below counts as 0, so a piece without a price adds nothing and cannot
    // lower the sum.
    auto price = [&](qint64 minutes, bool dayMax) {
        const double r = getSlabRate(w.serviceCode, static_cast<double>(minutes), w.workingPanel, a.slabRateKind,
                                     dayMax);
        return r > 0 ? r : 0.0;
    };
    // With the daily limit switched off, the whole span is looked up as one piece and without the
    // day maximum.
    if (!common::isYes(common::getTuningValue(QStringLiteral("sydylimit"), QStringLiteral("Y"))))
        return price(total, false);
    // The first cut falls on the day after the start whatever the hour, so a start at 01:00 with
    // checkout hour 12 has a first piece of 2100 minutes, more than a day.
    const QDateTime checkout(start.date().addDays(1), QTime(checkoutTime().hour(), 0));
    const qint64 first = minutesBetween(start, checkout);
    // This also takes an end before the start, where the total is negative, so the loop below
    // begins with minutes left to price.
    if (first >= total)
        return price(total, true);
    double sum = price(first, true);
    qint64 left = total - first;
    // Strictly greater, so that the last piece is not empty: exactly 1440 minutes left are priced
    // once, after the loop.
    while (left > 1440) {
        sum += price(1440, true);
        left -= 1440;
    }
    return sum + price(left, true);
}

// A fixed amount is added to the rate and wins over a percentage. A percentage is the share of the
// rate to charge, not a surcharge on it: 120 turns 500 into 600.
void timeOfDay(ServiceRateArgs& a, RateWork& w)
{
    // Seconds are dropped, so 21:59:40 is looked up as 21:59.
    const QTime at(w.rateDate.time().hour(), w.rateDate.time().minute());
    double fixed = 0;
    const double percent = getTimeWiseRate(w.department, at, a.isOpd, fixed);
    if (fixed > 0) {
        w.rate += fixed;
        a.rateTrail += QStringLiteral(" || Fixed rate add for ") + getRateSourceCaption(10);
        w.timeAdjusted = true;
    } else if (percent > 0) {
        w.rate = percent * w.rate / 100;
        a.rateTrail += QStringLiteral(" || ") + getRateSourceCaption(10);
        w.timeAdjusted = true;
    }
    // Stored even when 0, because panelRateStep applies the percentage to its own price and takes
    // 0 as no time-wise rate.
    w.timePercent = percent;
    w.timeFixed = fixed;
    w.timeLooked = true;
}

// A service taken into the package: its rate is the value it uses up.
double intoPackage(ServiceRateArgs& a, RateWork& w, int caption)
{
    // Saved before the rate is zeroed, or the value used up in the package would be lost.
    a.packageRate = w.rate;
    a.rateTrail += QStringLiteral(" || ") + getRateSourceCaption(caption);
    w.rate = 0;
    return 0;
}

// Tells whether the service's own package row still gives it free. Without a list in memory the
// stored row decides: freeqty 0 means no limit, and a positive one is compared with what was
// billed at rate 0 under this package, so with 3 allowed and 2 used the next is free. With a list
// its counters decide, and a hit uses up one unit.
bool freeByServiceRow(ServiceRateArgs& a, RateWork& w, const QString& contents, const QVariantList& keys)
{
    if (!a.packageServiceList) {
        // The text in contents ends inside a where clause and keys holds its values in order, so a
        // further condition and its value both have to go last.
        db::Recordset rows = rateQuery(QStringLiteral("select freeqty from ") + contents
                                           + QStringLiteral(" and dcode = ? and TYP = 'S'"),
                                       keys + QVariantList{w.serviceCode});
        if (rows.eof())
            return false;
        const double freeQty = numberOf(rows, "freeqty");
        if (freeQty == 0)
            return true;
        // A limit cannot be counted without a patient number, so a limited service is not free
        // then.
        if (freeQty < 0 || isBlank(a.patientNo))
            return false;
        const double used = common::toDouble(common::connectionOr(nullptr).scalar(
            QStringLiteral("select sum(qty) from billtr where patno = ? and icode = ? and packcode = ? and rate = 0"),
            {a.patientNo, w.serviceCode, a.packageCode}));
        return freeQty > used;
    }
    // A reference to the caller's own list: the raised counters must still be there when the next
    // service is priced.
    QList<clsdpt>& list = *a.packageServiceList;
    for (clsdpt& e : list) {
        if (sameCode(e.code, a.packageCode) && sameCode(e.Name, w.serviceCode)) {
            if (e.QTY > e.val) {
                e.val += 1;
                return true;
            }
            // The package's entry is used up, so the package is dropped. If the search below finds
            // no other, the caller goes on with an empty code.
            a.packageCode.clear();
            break;
        }
    }
    // Runs also when the package has no entry for the service. An entry flagged for all dates may
    // belong to another package, which then becomes the package of this service.
    for (clsdpt& e : list) {
        if (sameCode(e.Name, w.serviceCode) && e.ISFORALLDATES == 1 && e.QTY > e.val) {
            e.val += 1;
            a.packageCode = e.code;
            return true;
        }
    }
    return false;
}

// The billed quantity of the service within the day window of "sychkoutty".
double billedInDay(ServiceRateArgs& a, RateWork& w)
{
    // The value 96 counts from the checkout time on the rate's date to the same time on the next
    // day, 97 the calendar day up to 23:59. With checkout at 12:00 and a date of 5 May, 96 covers
    // 5 May 12:00 to 6 May 12:00, both ends included.
    const QString kind = common::getTuningValue(QStringLiteral("sychkoutty"), QString()).trimmed().toUpper();
    QDateTime from = common::zeroDate(), to = common::zeroDate();
    const QDate day = w.rateDate.date();
    if (kind == QLatin1String("96")) {
        const QTime at = checkoutTime();
        from = QDateTime(day, at);
        to = QDateTime(day.addDays(1), at);
    } else if (kind == QLatin1String("97")) {
        from = QDateTime(day, QTime(0, 0));
        to = QDateTime(day, QTime(23, 59));
    }
    return common::toDouble(common::connectionOr(nullptr).scalar(
        QStringLiteral("select sum(Qty) from billtr where patno = ? and icode = ? and bdate >= ? and bdate <= ?"),
        {a.patientNo, w.serviceCode, from, to}));
}

} // namespace

// Seconds are dropped on both sides before subtracting: 10:00:59 to 10:01:00 gives 1, 10:00:00 to
// 10:00:59 gives 0. The result is negative when the second moment is the earlier one. The day
// number is 64 bits wide, so the product does not overflow.
qint64 minutesBetween(const QDateTime& from, const QDateTime& to)
{
    auto minuteOf = [](const QDateTime& t) {
        return t.date().toJulianDay() * 1440 + t.time().hour() * 60 + t.time().minute();
    };
    return minuteOf(to) - minuteOf(from);
}

// Never settles the rate itself. A slab total replaces the rate, an area rate above 0 replaces
// that, and the time of day then works on whichever stands, so the order of the parts decides the
// price.
std::optional<double> adjustmentsStep(ServiceRateArgs& a, RateWork& w)
{
    if (a.slabStart.isValid() && a.slabStart > kSlabFloor2001) {
        const double total = slabTotal(a, w);
        if (total > 0) {
            w.rate = total;
            a.rateTrail = QStringLiteral("Slab wise Rates");
        }
    }
    const bool panel = !isBlank(w.workingPanel);
    if (!isBlank(a.areaCode)) {
        QString sql = QStringLiteral("select * from VQ_AREA_RATES where icode = ? and areacode = ? and ");
        QVariantList binds{w.serviceCode, a.areaCode};
        if (panel) {
            sql += QStringLiteral("PANEL = ?");
            binds << w.workingPanel;
        } else {
            // In SQL an equals comparison does not match NULL, so the row without a panel needs
            // its own test.
            sql += QStringLiteral("PANEL is null");
        }
        db::Recordset rs = rateQuery(sql, binds);
        if (!rs.eof() && numberOf(rs, "Rate") > 0) {
            w.rate = numberOf(rs, "Rate");
            a.rateTrail = QStringLiteral("Area Wise Rate");
        }
    }
    // Reset first, so that only an emergency with a row for the department leaves a percentage for
    // the panel step.
    w.emergencyPercent = 0;
    if (a.isEmergency) {
        db::Recordset rs = rateQuery(QStringLiteral("select emergencyper from VQ_EMERGENCYRATE where dcode = ?"),
                                     {w.department});
        if (!rs.eof())
            w.emergencyPercent = numberOf(rs, "emergencyper");
    }
    // Blank entries are skipped by the loops of the panel step. The lists passed in replace them
    // only when there are exactly three.
    w.alternateLists = QStringList{QString(), QString(), QString()};
    if (panel) {
        db::Recordset per = rateQuery(QStringLiteral("select sper from VQ_PanelServicePER where Panel = ? and Icode = ?"),
                                      {w.workingPanel, w.serviceCode});
        // A missing row or a percentage of 0 leaves servicePercent as it came in.
        if (!per.eof() && numberOf(per, "sper") > 0)
            a.servicePercent = numberOf(per, "sper");
        if (w.passedPanelLists.size() == 3)
            w.alternateLists = w.passedPanelLists;
    }
    // Kept in the work object because panelRateStep asks for it again. Without a panel the time of
    // day counts whatever this setting says.
    w.timeWiseForPanels = settingYes("syrcpntwise");
    if (!panel || w.timeWiseForPanels)
        timeOfDay(a, w);
    return std::nullopt;
}

std::optional<double> roomAndPackageStep(ServiceRateArgs& a, RateWork& w)
{
    w.roomCode.clear();
    w.roomClass.clear();
    if (!a.ipdHostForm) {
        if (w.billType == QLatin1String("I")) {
            db::Connection* conn = nullptr;
            w.roomCode = getPatientRoomOnDate(a.patientNo, w.rateDate, conn, w.roomClass);
            if (isBlank(a.packageCode)) {
                QDateTime start, end;
                a.packageCode = getPatientPackageOnDate(a.patientNo, w.rateDate, start, end);
            }
        }
    } else {
        // Drops the seconds of a grid time. A blank cell takes the outer bound handed in, so a row
        // without an end is still open.
        auto minuteOf = [](const QString& cell, const QDateTime& blankValue) {
            if (isBlank(cell))
                return blankValue;
            const QDateTime t = common::toDate(cell, common::zeroDate());
            return QDateTime(t.date(), QTime(t.time().hour(), t.time().minute()));
        };
        const QDateTime open(QDate(1900, 1, 1), QTime(0, 0)), close(QDate(2099, 1, 1), QTime(0, 0));
        for (const IpdRateHost::GridRow& row : a.ipdHostForm->roomRows()) {
            // The end does not belong to the stay: at 10:00, with rows 08:00 to 10:00 and 10:00
            // onwards, the second one matches. The search stops at the first covering row even
            // when its code is blank.
            if (minuteOf(row.start, open) <= w.rateDate && minuteOf(row.end, close) > w.rateDate) {
                if (!isBlank(row.code)) {
                    w.roomCode = common::padL(row.code, 8);
                    w.roomClass = row.patientClass;
                }
                break;
            }
        }
        for (const IpdRateHost::GridRow& row : a.ipdHostForm->packageRows()) {
            if (isBlank(row.code))
                continue;
            // Here the end still counts, unlike for rooms, and a package accepted by
            // anyDatePackage is taken whatever its dates. The first fitting row wins.
            const bool covers = minuteOf(row.start, open) <= w.rateDate && minuteOf(row.end, close) >= w.rateDate;
            if (covers || anyDatePackage(row.code)) {
                a.packageCode = row.code;
                break;
            }
        }
    }
    // The service that is the package itself cannot be included in it, so it goes on to be priced
    // like another service.
    if (!isBlank(a.packageCode) && sameCode(a.packageCode, w.serviceCode))
        a.packageCode.clear();
    a.excludedFromPackage = false;
    // The flag is raised only where a package was found and passed over on request; a code cleared
    // just above does not raise it.
    if (!isBlank(a.packageCode) && a.billOutsidePackage) {
        a.excludedFromPackage = true;
        a.packageCode.clear();
    }
    return std::nullopt;
}

// Asks in turn for a package open to all services, an exclusion, the service's own row, rows
// matched by name, the department and the consultant's speciality. The first inclusion found
// returns 0 through intoPackage; if none is found the package code is cleared, so the service
// counts as outside the package.
std::optional<double> packageInclusionStep(ServiceRateArgs& a, RateWork& w)
{
    if (isBlank(a.packageCode))
        return std::nullopt;
    if (static_cast<int>(common::toDouble(common::getFieldWhere(QStringLiteral("CODE"), a.packageCode,
                                                                QStringLiteral("PACKmast"),
                                                                QStringLiteral("isForAllservices"))))
        == 1)
        return intoPackage(a, w, 19);
    // Table and condition travel as text, the values in keys. When the grade has its own contents
    // both are changed together, so that question marks and values stay equal in number.
    QString contents = QStringLiteral("PACKTR where PACKCODE = ?");
    QVariantList keys{a.packageCode};
    if (!isBlank(w.employeeGrade)) {
        db::Recordset grade = rateQuery(QStringLiteral("select packcode from Package_GradeWiseMast where packcode = ? "
                                                       "and grade = ? and panel = ?"),
                                        {a.packageCode, w.employeeGrade, w.workingPanel});
        if (!grade.eof()) {
            contents = QStringLiteral("Gradewise_Packtr where PACKCODE = ? and grade = ? and panel = ?");
            keys << w.employeeGrade << w.workingPanel;
        }
    }
    // Has to come before the inclusions, or a service left out by its own row would still come in
    // through its department.
    db::Recordset excluded = rateQuery(QStringLiteral("select NOTINCLUDED from ") + contents
                                           + QStringLiteral(" and dcode = ? and NOTINCLUDED = 1"),
                                       keys + QVariantList{w.serviceCode});
    if (!excluded.eof()) {
        a.packageCode.clear();
        return std::nullopt;
    }
    if (freeByServiceRow(a, w, contents, keys))
        return intoPackage(a, w, 19);
    // The rows below are read for the package as it now stands (a used-up
    // free quantity has cleared it).
    keys[0] = a.packageCode;
    db::Recordset named = rateQuery(QStringLiteral("select freeqty, servname from PACKTR where PACKCODE = ? and TYP = 'S' "
                                                   "and freeqty > 0 and isNameEdit = 1"),
                                    {a.packageCode});
    for (; !named.eof(); named.moveNext()) {
        // Codes billed so far are handed over only if the caller gave them; otherwise a null
        // pointer goes in.
        const double count = countBilledServicesByName(a.patientNo, w.serviceCode, textOf(named, "servname"),
                                                       a.billedServiceCodesGiven ? &a.billedServiceCodes : nullptr);
        // A negative count does not make the service free. With freeqty 2, counts of 0 and 1 do,
        // and 2 does not.
        if (count >= 0 && count < numberOf(named, "freeqty"))
            return intoPackage(a, w, 19);
    }
    db::Recordset dept = rateQuery(QStringLiteral("select dcode from ") + contents
                                       + QStringLiteral(" and TYP = 'D' and dcode = ?"),
                                   keys + QVariantList{w.department});
    if (!dept.eof())
        return intoPackage(a, w, 21);
    if (!isBlank(w.speciality)) {
        db::Recordset cons = rateQuery(QStringLiteral("select spltyp from ") + contents
                                           + QStringLiteral(" and TYP = 'C' and dcode = ?"),
                                       keys + QVariantList{w.speciality});
        for (; !cons.eof(); cons.moveNext()) {
            const QString type = textOf(cons, "spltyp");
            // A row with a blank type fits whatever type the consultant has.
            if (isBlank(type) || sameCode(type, w.specialityType))
                return intoPackage(a, w, 20);
        }
    }
    a.packageCode.clear();
    return std::nullopt;
}

// Settles the class used for indoor prices, then looks for a rule that makes the service free in
// the patient's class. Later sources override earlier ones: the room type, then the patient class
// of the room, then the category of the bill. Out-patients start with a blank class.
std::optional<double> rateClassStep(ServiceRateArgs& a, RateWork& w)
{
    w.panelRateDiscount = settingYes("sypnlrtdipe");
    w.rateClass.clear();
    if (!a.isOpd) {
        w.rateClass = !isBlank(a.roomTypeCode)
            ? a.roomTypeCode
            : common::getFieldWhere(QStringLiteral("code"), w.roomCode, QStringLiteral("Roommast"),
                                    QStringLiteral("rtype"));
        if (settingYes("syippatclsa")) {
            if (!isBlank(w.roomClass)) {
                w.rateClass = w.roomClass;
            } else {
                // Turns the room type into its patient class, or keeps the type's own code when it
                // has none.
                db::Recordset rs = rateQuery(QStringLiteral("select code, patientclass from rtype where code = ?"),
                                             {w.rateClass});
                if (!rs.eof())
                    w.rateClass = isBlank(textOf(rs, "patientclass")) ? textOf(rs, "code") : textOf(rs, "patientclass");
            }
        }
    }
    w.patientClass = w.roomClass;
    // With this switch the bill's category replaces both classes, for out-patients too; a blank
    // category changes nothing.
    if (settingYes("RBCIIB")) {
        db::Recordset rs = rateQuery(QStringLiteral("select BillCat from Bills where patno = ?"), {a.patientNo});
        if (!rs.eof() && !isBlank(textOf(rs, "BillCat"))) {
            w.patientClass = textOf(rs, "BillCat");
            w.rateClass = w.patientClass;
        }
    }
    const bool panel = !isBlank(w.workingPanel);
    // A rule names the service by code, or has an empty code and gives the start of the name:
    // servname X-RAY fits the service X-RAY CHEST. The joining operator differs between databases,
    // so it comes from the dialect.
    QString sql = QStringLiteral("select PatClass, Panel, formula, Qty from Vq_PatClassInclusion where patclass = ? and "
                                 "(icode = ? or (icode = '' and ? like servname ")
        + common::dialect().concatOperator() + QStringLiteral(" '%'")
        + QStringLiteral(")) and ");
    QVariantList binds{w.patientClass, w.serviceCode, w.serviceName};
    if (panel) {
        sql += QStringLiteral("Panel = ?");
        binds << w.workingPanel;
    } else {
        sql += QStringLiteral("(Panel is null or Panel = '')");
    }
    db::Recordset rule = rateQuery(sql, binds);
    if (rule.eof())
        return std::nullopt;
    // Formula 0 is free without limit, 1 up to Qty in a day, 2 up to Qty over all that was billed
    // to the patient. Another value gives nothing free here.
    const int formula = static_cast<int>(numberOf(rule, "formula"));
    const double qty = numberOf(rule, "Qty");
    const QString head = QStringLiteral(" Service ") + w.serviceCode;
    if (formula == 0) {
        a.rateTrail = head + QStringLiteral(" always free in patient class ") + w.patientClass
            + QStringLiteral(" for Panel ") + w.workingPanel;
        w.rate = 0;
        return 0;
    }
    if (isBlank(a.patientNo) || (formula != 1 && formula != 2))
        return std::nullopt;
    const double billed = formula == 2
        ? common::toDouble(common::connectionOr(nullptr).scalar(
              QStringLiteral("select sum(Qty) from billtr where patno = ? and icode = ?"), {a.patientNo, w.serviceCode}))
        : billedInDay(a, w);
    // The quantity now being priced is not counted: with Qty 2 the service is free after 1 billed,
    // and goes on to a normal price after 2.
    if (qty <= billed)
        return std::nullopt;
    a.rateTrail = head + QStringLiteral("  free in patient class ") + w.patientClass + QStringLiteral(" for Panel ")
        + w.workingPanel + QStringLiteral(" upto  ") + QString::number(qty, 'g', 15);
    if (formula == 1)
        a.rateTrail += QStringLiteral(" in a day ");
    w.rate = 0;
    return 0;
}

// Tries the working panel, then the alternate lists, and puts time, emergency and discount on the
// price found, in that order. No price gives std::nullopt; a price of 0 that was found is still a
// result.
std::optional<double> panelRateStep(ServiceRateArgs& a, RateWork& w)
{
    // The discount is sought under the list that gave the price, with the panel first passed in as
    // main panel. The trail is copied in and back out, and discountPercent changes only when a
    // discount applied.
    auto discount = [&](double value, const QString& usedPanel, long kind, QString& trail) {
        PanelDiscountArgs d;
        d.serviceCode = w.serviceCode;
        d.ratePanelCode = usedPanel;
        d.baseRate = value;
        d.patientKind = kind;
        d.rateTrail = trail;
        d.mainPanelCode = w.passedPanel;
        d.employeeGrade = w.employeeGrade;
        d.patientClass = w.rateClass;
        const double r = applyPanelDiscount(d);
        trail = d.rateTrail;
        a.panelRateApplied = d.discountApplied;
        if (d.discountApplied)
            a.discountPercent = d.discountPercent;
        return r;
    };
    // Without a panel only the consultant's rate is tried, and 0 or less settles nothing.
    if (isBlank(w.workingPanel)) {
        const double r = getConsultantPanelServiceRate(w.workingPanel, w.serviceCode, w.rateClass, a.rateTrail,
                                                       w.employeeGrade, w.consultantInCharge, a.isOpd, w.rateDate);
        if (r > 0) {
            a.rateTrail = getRateSourceCaption(29);
            return r;
        }
        return std::nullopt;
    }
    QString used = w.workingPanel;
    const bool timeWise = w.timePercent != 0 && w.timeWiseForPanels;
    if (a.isOpd) {
        bool found = false;
        double rate = getPanelServiceRate(w.workingPanel, w.serviceCode, w.opdClass, found, w.serviceType,
                                          w.visitState, a.isEmergency, w.employeeGrade, w.rateDate);
        // Goes on only while there is no price above 0. The variable used names the list tried
        // last, which the critical rate, the trail and the discount go by.
        for (const QString& list : w.alternateLists) {
            if (rate > 0 || isBlank(list))
                continue;
            rate = getPanelServiceRate(list, w.serviceCode, w.opdClass, found, w.serviceType, w.visitState,
                                       a.isEmergency, QString(), w.rateDate);
            used = list;
        }
        if (!isBlank(a.criticalCode) && w.serviceType == 4) {
            const double critical = getCriticalRate(w.serviceCode, a.criticalCode, used, QStringLiteral("OPD Rate"));
            // -1 means no critical rate, so 0 is a real price here. The found flag has to be
            // raised with it, or the check below would drop the price.
            if (critical != -1) {
                rate = critical;
                a.rateTrail += QStringLiteral(" OPD  Rates Based On Panel Critical ") + a.criticalCode;
                found = true;
            }
        }
        if (!found)
            return std::nullopt;
        double value = rate;
        a.rateTrail = QStringLiteral("Rate for OPD Panel ") + used + getRateSourceCaption(2);
        if (timeWise) {
            value = rate * w.timePercent / 100;
            a.rateTrail += QStringLiteral(" Time Wise ");
        }
        if (a.isEmergency) {
            // The service's own emergency rate replaces the price so far, time share included, and
            // the percentage goes on top: 400 with 25 percent gives 500.
            const double emergency = getEmergencyRate(QString(), w.serviceCode);
            if (emergency != 0)
                value = emergency;
            value = value * (w.emergencyPercent + 100) / 100;
            a.rateTrail += QStringLiteral(" Emergency ");
        }
        if (w.panelRateDiscount)
            value = discount(value, used, OutPatient, a.rateTrail);
        // Set after the discount, which writes its own outcome into this flag: a panel price
        // without a discount still counts as applied.
        a.panelRateApplied = true;
        return value;
    }
    // -1 marks a price that was not found, which leaves 0 free as a real one.
    double general = -1, ipd = -1, cls = -1;
    getPanelIpdServiceRates(w.workingPanel, w.serviceCode, w.rateClass, general, ipd, cls, a.rateTrail,
                            w.serviceType, w.visitState, a.isEmergency, w.employeeGrade, w.rateDate);
    for (const QString& list : w.alternateLists) {
        if (general > 0 || ipd > 0 || cls > 0 || isBlank(list))
            continue;
        getPanelIpdServiceRates(list, w.serviceCode, w.rateClass, general, ipd, cls, a.rateTrail, w.serviceType,
                                w.visitState, a.isEmergency, QString(), w.rateDate);
        used = list;
    }
    // The class price goes before the indoor one, and that before the general one: -1, 300 and 250
    // give 300.
    double value = cls > -1 ? cls : ipd > -1 ? ipd : general > -1 ? general : -1;
    if (!isBlank(a.criticalCode) && w.serviceType == 4) {
        const double critical = getCriticalRate(w.serviceCode, a.criticalCode, used, QStringLiteral("IPD Rate"));
        if (critical != -1) {
            value = critical;
            a.rateTrail += QStringLiteral(" IPD  Rates Based On Panel Critical ") + a.criticalCode;
        }
    }
    if (value <= -1)
        return std::nullopt;
    a.rateTrail = QStringLiteral("Rate for IPD Panel ") + used;
    // Time comes first and emergency works on its result: 500 at 120 percent is 600, and 25
    // percent more makes 750. Unlike for out-patients, no separate emergency rate is looked up.
    if (timeWise) {
        a.rateTrail += QStringLiteral(" Time Wise ");
        value = value * w.timePercent / 100;
    }
    if (a.isEmergency) {
        a.rateTrail += QStringLiteral(" Emergency ");
        value = value * (w.emergencyPercent + 100) / 100;
    }
    if (w.panelRateDiscount) {
        // The discount's trail text goes into this local string and is not shown in rateTrail; its
        // effect comes back in the value and in discountPercent.
        QString dropped;
        value = discount(value, used, IndoorPatient, dropped);
    }
    a.panelRateApplied = true;
    return value;
}

} // namespace detail

// Writes through a reference, since filling a copy would leave the table unchanged. A second call
// stores the same functions again.
void installRateChain()
{
    RateSteps& s = rateSteps();
    s.adjustments = detail::adjustmentsStep;
    s.roomAndPackage = detail::roomAndPackageStep;
    s.packageInclusion = detail::packageInclusionStep;
    s.rateClassAndInclusions = detail::rateClassStep;
    s.panelStage = detail::panelRateStep;
    s.generalClassRates = detail::generalClassRatesStep;
    s.lastStages = detail::lastStagesStep;
}

} // namespace vqCOMMON
