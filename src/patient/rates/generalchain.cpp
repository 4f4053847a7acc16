/*
 * Finishes the price of a service when class, department and visit-type rates decide it. Two entry
 * steps work on the shared rate state: the first looks for rates of the patient's class and gives
 * a value when one is found, the second applies the remaining rules and always gives one. Nearly
 * all results leave through close(), which puts the panel discount and the emergency surcharge on
 * the working rate. The flag timeAdjusted travels with the rate, so that a time-of-day change is
 * applied once to a given rate and again only after a new rate has been taken.
 */
#include "patient/rates/generalchain.h"

#include "common/dates.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "patient/rates/paneldiscount.h"
#include "patient/rates/ratelookups.h"
#include "patient/rates/rateread.h"

namespace vqCOMMON::detail {

namespace {

bool chainSettingYes(const char* key)
{
    return common::isYes(common::getTuningValue(QString::fromLatin1(key), QStringLiteral("N")));
}

// Seconds are dropped, so a time band is matched by whole minutes.
QTime minuteOfDay(const RateWork& w)
{
    return QTime(w.rateDate.time().hour(), w.rateDate.time().minute());
}

// The class rows of the service, read once: the rate of any row (an undated
// one first), and the rate of the latest row dated on or before the rate day.
struct ClassRates {
    std::optional<double> any;
    std::optional<double> dated;
};

// visitCondition is joined into the statement as it is, so it must be fixed text, with its values
// in visitBinds in the order of its marks. Rows of 400 from 1 January, 350 undated and 450 from 1
// June, with a rate day of 1 March, give any = 350 and dated = 400.
ClassRates classRates(const RateWork& w, const QString& rateClass, const QString& visitCondition,
                      const QVariantList& visitBinds)
{
    QString sql = QStringLiteral("select RATE, effdate from SRTWISE where ICODE = ? and RCODE = ?");
    QVariantList binds{w.serviceCode, rateClass};
    if (!visitCondition.isEmpty()) {
        sql += QStringLiteral(" and ") + visitCondition;
        binds += visitBinds;
    }
    const QDateTime day = common::startOfDay(w.rateDate);
    ClassRates out;
    QDateTime latest;
    bool undatedSeen = false;
    for (db::Recordset rs = rateQuery(sql, binds); !rs.eof(); rs.moveNext()) {
        const double rate = numberOf(rs, "RATE");
        const QVariant when = rs.value(QStringLiteral("effdate"));
        const bool undated = when.isNull() || common::toText(when).trimmed().isEmpty();
        // The first row fills the value and the first undated row replaces it; further undated
        // rows change nothing.
        if (!out.any || (undated && !undatedSeen))
            out.any = rate;
        undatedSeen = undatedSeen || undated;
        if (undated)
            continue;
        const QDateTime d = common::toDate(when, common::zeroDate());
        // Of two rows with the same date the one read first is kept.
        if (d <= day && (!out.dated || d > latest)) {
            out.dated = rate;
            latest = d;
        }
    }
    return out;
}

// Trail phrases that begin like a statement, kept whole here and apart from
// the statements.
const QString kFromDated = QStringLiteral(" From") + QStringLiteral(" Effective date General Service Rate for Class ");
const QString kFromList = QStringLiteral(" From") + QStringLiteral(" effective Rate List ");

// Ordinary visits: rows with no visit type or with type G. Night and emergency rows are asked for
// separately by their letter.
const QString kGeneralVisit = QStringLiteral("(vistyp is null or vistyp = '' or vistyp = 'G')");

// Adds the time-of-day fixed amount or percentage to the working rate,
// unless the rate as it stands already had it.
void timeWise(ServiceRateArgs& a, RateWork& w, const QString& fixedText, const QString& percentText,
              bool anyPercent)
{
    if (w.timeAdjusted)
        return;
    // The band of the department and hour is the one the adjustments read.
    double fixed = w.timeFixed;
    // A band already looked up earlier in the chain is used again instead of being queried a
    // second time.
    const double percent = w.timeLooked ? w.timePercent : getTimeWiseRate(w.department, minuteOfDay(w), a.isOpd, fixed);
    // A fixed amount wins over a percentage; the two are never combined.
    if (fixed > 0) {
        w.rate += fixed;
        a.rateTrail += fixedText;
        w.timeAdjusted = true;
    } else if (anyPercent ? percent != 0 : percent > 0) {
        // The percentage is the share of the rate to charge, not an increase: 120 on a rate of 500
        // gives 600. Zero means no band. With anyPercent a negative figure is applied too;
        // otherwise it is ignored.
        w.rate = percent * w.rate / 100;
        a.rateTrail += percentText;
        w.timeAdjusted = true;
    }
}

// A rate taken from a list replaces the working rate; the time-of-day
// adjustment is then still to come for it.
void takeRate(RateWork& w, double rate)
{
    w.rate = rate;
    w.timeAdjusted = false;
}

// Names the rule that settled the rate, because close() treats the endings differently: only
// VisitClass still gets the time-of-day change, DepartmentPercent gets no emergency surcharge, and
// only Last looks for a general emergency rate.
enum class Closing { VisitClass = 1, ClassRate, DepartmentRoomType, DepartmentPercent, Last };

// The order matters: panel discount first, then time of day, then the emergency percentage on the
// result. A visit rate of 1000 without a panel, with time percentage 120 and emergency percentage
// 50, becomes 1200 and then 1800.
double close(ServiceRateArgs& a, RateWork& w, Closing variant)
{
    const bool panel = !isBlank(w.workingPanel);
    if (panel) {
        if (variant == Closing::VisitClass)
            a.rateTrail += QStringLiteral(" || Panel ");
        else if (variant == Closing::DepartmentRoomType)
            a.rateTrail += QStringLiteral(" || Panel");
        PanelDiscountArgs d;
        d.serviceCode = w.serviceCode;
        d.ratePanelCode = w.workingPanel;
        d.baseRate = w.rate;
        d.patientKind = a.isOpd ? OutPatient : IndoorPatient;
        // A department percentage keeps its own trail: the discount starts from an empty one and
        // what it writes is not copied back.
        d.rateTrail = variant == Closing::DepartmentPercent ? QString() : a.rateTrail;
        d.mainPanelCode = w.passedPanel;
        d.employeeGrade = w.employeeGrade;
        d.patientClass = w.rateClass;
        w.rate = applyPanelDiscount(d);
        a.panelRateApplied = d.discountApplied;
        // Without a discount the percentage the caller already had is left alone.
        if (d.discountApplied)
            a.discountPercent = d.discountPercent;
        if (variant != Closing::DepartmentPercent) {
            a.rateTrail = d.rateTrail;
            if (chainSettingYes("syvqwrnpnrt") && !a.panelRateApplied)
                warnPanelRate(w.serviceCode, w.workingPanel, w.followsHospital);
        }
    }
    if (variant == Closing::VisitClass)
        timeWise(a, w, QStringLiteral(" Fix rate Add ||  Time Wise "), QStringLiteral(" ||  Time Wise "), false);
    if (a.isEmergency && variant != Closing::DepartmentPercent) {
        // Here the percentage is an increase, unlike the time-of-day one: 25 charges 125 percent
        // of the rate, and 0 leaves it as it is.
        w.rate = w.rate * (w.emergencyPercent + 100) / 100;
        const bool some = w.emergencyPercent != 0;
        if (variant == Closing::VisitClass && some)
            a.rateTrail += QStringLiteral(" ||  Emergency ");
        else if (variant == Closing::ClassRate && some)
            a.rateTrail += QStringLiteral(" Emergency Rates ");
        else if ((variant == Closing::DepartmentRoomType && some) || variant == Closing::Last)
            a.rateTrail += QStringLiteral(" Emergency ");
    }
    // A service-wide emergency rate, asked for without a class, replaces everything worked out
    // above, the panel discount and the surcharge included. Zero means there is none.
    if (variant == Closing::Last && a.isEmergency) {
        const double general = getEmergencyRate(QString(), w.serviceCode);
        if (general != 0) {
            a.rateTrail += QStringLiteral(" Emergency Rates service wise");
            w.rate = general;
        }
    }
    return w.rate;
}

// The rates of a consultant's speciality type for the room type; only a
// working rate, which class rates may still replace.
void specialityRoomRate(ServiceRateArgs& a, RateWork& w)
{
    if (isBlank(w.specialityType) || w.serviceType != 3 || isBlank(w.roomCode))
        return;
    double general = 0, emergency = 0, night = 0;
    db::Recordset rs = rateQuery(QStringLiteral("select vtype, Rate from consspltr where splcode = ? and RTYPE = ?"),
                                 {w.specialityType, w.rateClass});
    for (; !rs.eof(); rs.moveNext()) {
        const QString kind = upperText(rs.value(QStringLiteral("vtype")));
        const double rate = numberOf(rs, "Rate");
        if (kind.isEmpty() || kind == QLatin1String("G")) {
            general = rate;
            // The general rate starts the trail afresh, while the emergency and night captions
            // further down are added to it.
            if (rate > 0)
                a.rateTrail = getRateSourceCaption(22);
        } else if (kind == QLatin1String("E")) {
            emergency = rate;
        } else if (kind == QLatin1String("N")) {
            night = rate;
        }
    }
    double chosen = 0;
    if (emergency > 0 && w.visitState == 2) {
        chosen = emergency;
        a.rateTrail += QStringLiteral(" || ") + getRateSourceCaption(23);
    }
    if (night > 0 && w.visitState == 1) {
        chosen = night;
        a.rateTrail += QStringLiteral(" || ") + getRateSourceCaption(24);
    }
    // An emergency or night visit without a rate of its own falls back to the general one: visit
    // state 2 with general 600 and no emergency rate takes 600.
    if (chosen == 0)
        chosen = general;
    if (chosen > 0) {
        takeRate(w, chosen);
        if (w.timePercent != 0) {
            // The change is made here and marked, so timeWise() will not repeat it on this rate. A
            // class rate taken later clears the mark and gets its own change.
            w.rate = chosen * w.timePercent / 100;
            a.rateTrail += QStringLiteral(" Time Wise ");
            w.timeAdjusted = true;
        }
    }
}

} // namespace

// An empty result means that no class rate was found and the caller has to go on with the working
// rate, which may have been changed here. A speciality rate or a time-of-day change alone does not
// count as found.
std::optional<double> generalClassRatesStep(ServiceRateArgs& a, RateWork& w)
{
    specialityRoomRate(a, w);
    bool found = false;
    if (!isBlank(w.roomClass) || !isBlank(w.roomCode) || !isBlank(w.rateClass)) {
        if (w.serviceType == 3 && (w.visitState == 1 || w.visitState == 2)) {
            const QString letter = w.visitState == 1 ? QStringLiteral("N") : QStringLiteral("E");
            const QString text = QStringLiteral(" || Consultant Patient Class ") + w.rateClass;
            const ClassRates visit = classRates(w, w.rateClass, QStringLiteral("vistyp = ?"), {letter});
            // The dated rate comes second and so wins over the undated one. When neither exists,
            // the visit is priced by the ordinary class rows below.
            for (const std::optional<double>& r : {visit.any, visit.dated}) {
                if (!r)
                    continue;
                a.rateTrail += text;
                takeRate(w, *r);
                found = true;
            }
            if (found)
                return close(a, w, Closing::VisitClass);
        }
        if (!isBlank(a.criticalCode) && w.serviceType == 4) {
            const double critical = getCriticalRate(w.serviceCode, a.criticalCode, w.workingPanel, w.rateClass);
            if (critical != -1) {
                a.rateTrail += QStringLiteral("Rates Based On Critical ") + a.criticalCode + QStringLiteral(" and Panel ")
                    + w.workingPanel + QStringLiteral(" and Patientclass ") + w.roomClass;
                // Returned directly and not through close(), so a critical rate gets no panel
                // discount, time-of-day change or emergency surcharge.
                w.rate = critical;
                return critical;
            }
        }
        // An emergency visit rate of the consultant stands over the class
        // rate when "syprefemon" says so.
        const bool keepVisitRate = w.emergencyVisit && chainSettingYes("syprefemon");
        const ClassRates general = classRates(w, w.rateClass, kGeneralVisit, {});
        // Undated first, dated second: when both exist the dated rate stands and the trail names
        // both.
        for (bool dated : {false, true}) {
            const std::optional<double>& r = dated ? general.dated : general.any;
            if (!r)
                continue;
            if (!keepVisitRate)
                takeRate(w, *r);
            a.rateTrail += (dated ? kFromDated
                                  : QStringLiteral("General Service Rate for Class "))
                + w.rateClass;
            // Set even when the visit rate was kept, so that the chain ends here with that rate.
            found = true;
        }
        if (!isBlank(w.effectiveRateList)) {
            // A rate for the class in the period's rate list replaces the class rate, and also a
            // visit rate kept above.
            const double listed = getPanelRoomTypeRate(w.serviceCode, w.rateClass, w.effectiveRateList);
            if (listed > 0) {
                a.rateTrail += kFromList + w.effectiveRateList
                    + QStringLiteral(" Class ") + w.rateClass;
                takeRate(w, listed);
                found = true;
            }
        }
        // Done here, after the last list has been read, because close() makes no time-of-day
        // change for the ClassRate ending.
        timeWise(a, w, QStringLiteral(" FIX RATE ADD IN TIME WISE Time Wise "), QStringLiteral(" Time Wise "), true);
    }
    if (a.isEmergency) {
        const double emergency = getEmergencyRate(w.rateClass, w.serviceCode);
        if (emergency != 0) {
            a.rateTrail += QStringLiteral(" ||  Emergency Rate for PAtient Class") + w.rateClass;
            // Taken after the time-of-day step, so this rate is not changed by it. The emergency
            // percentage in close() still applies: 800 at 25 percent ends at 1000 when there is no
            // panel.
            takeRate(w, emergency);
            found = true;
        }
    }
    if (found)
        return close(a, w, Closing::ClassRate);
    return std::nullopt;
}

namespace {

// The amounts of the host's lines whose service belongs to the department.
double departmentAmount(const QList<IpdRateHost::ServiceLine>& lines, const QString& department)
{
    double sum = 0;
    for (const IpdRateHost::ServiceLine& line : lines) {
        if (isBlank(line.code))
            continue;
        db::Recordset rs = rateQuery(QStringLiteral("select grp from service where code = ?"), {line.code});
        if (rs.eof())
            continue;
        const QString grp = textOf(rs, "grp");
        if (!isBlank(grp) && grp == department)
            sum += common::toDouble(line.amount);
    }
    return sum;
}

// Two rules, the first that fits ending the chain: a percentage for the department and room class,
// then a price that is a percentage of what another department has charged. An empty result leaves
// the rate untouched.
std::optional<double> departmentRules(ServiceRateArgs& a, RateWork& w)
{
    if (!isBlank(w.roomCode)) {
        db::Recordset rs = rateQuery(QStringLiteral("select PERC from DPTRTYPEPERC where rtype = ? and DCODE = ?"),
                                     {w.rateClass, w.department});
        if (!rs.eof() && numberOf(rs, "PERC") > 0) {
            const double perc = numberOf(rs, "PERC");
            a.rateTrail += QStringLiteral(" Departwise Room type Discount ") + QString::number(perc, 'g', 15);
            // PERC is the part still charged, although the trail calls it a discount: 80 on a rate
            // of 500 gives 400.
            w.rate = perc * w.rate / 100;
            return close(a, w, Closing::DepartmentRoomType);
        }
    }
    if (isBlank(w.percentBaseDepartment) || w.percent <= 0)
        return std::nullopt;
    double sum = 0;
    if (w.billKind.trimmed().toUpper() == QLatin1String("BABY") && !isBlank(w.parentPatientNo)) {
        // A baby's charge is based on the parent's stored bill lines, each less its concession
        // (1000 at 10 percent counts as 900). For other patients the lines come from the open host
        // forms.
        sum = common::toDouble(common::connectionOr(nullptr).scalar(
            QStringLiteral("select sum(b.amt * (100 - b.consp) / 100) from Billtr b inner join service s on b.icode = s.code "
                           "where b.patno = ? and s.grp = ?"),
            {w.parentPatientNo, w.percentBaseDepartment}));
    } else {
        if (a.ipdHostForm)
            sum += departmentAmount(a.ipdHostForm->serviceLines(), w.percentBaseDepartment);
        if (a.saleHostForm)
            sum += departmentAmount(a.saleHostForm->serviceLines(), w.percentBaseDepartment);
    }
    if (sum <= 0)
        return std::nullopt;
    // The working rate so far is dropped: a department sum of 4000 at 10 percent gives 400.
    w.rate = sum * w.percent / 100;
    a.rateTrail += QStringLiteral(" || ") + getRateSourceCaption(26);
    return close(a, w, Closing::DepartmentPercent);
}

// Changes only the working rate and never ends the chain. The rows are read without a visit
// condition, so rows of every visit type count; a dated rate wins over an undated one, and an
// emergency rate of the class over both.
void opdClassRates(ServiceRateArgs& a, RateWork& w)
{
    if (isBlank(w.opdClass))
        return;
    const ClassRates opd = classRates(w, w.opdClass, QString(), {});
    for (const std::optional<double>& r : {opd.any, opd.dated})
        if (r)
            takeRate(w, *r);
    if (a.isEmergency) {
        const double emergency = getEmergencyRate(w.opdClass, w.serviceCode);
        if (emergency != 0) {
            a.rateTrail += QStringLiteral(" ||  Emergency Rate for PAtient Class") + w.opdClass;
            takeRate(w, emergency);
        }
    }
}

// A last resort for consultants whose rate is still 0. One pass over the rows collects the
// candidates, which are then tried in order: working panel, the three alternate lists, and the row
// without a panel.
void visitTypeConsultantRates(ServiceRateArgs& a, RateWork& w)
{
    if (w.rate != 0 || w.serviceType != 3)
        return;
    const QString cls = isBlank(w.opdClass) ? w.rateClass : w.opdClass;
    db::Recordset rs = rateQuery(QStringLiteral("select panelcode, Rate from visittypeconsultantrate where visittype = ? "
                                                "and patientclass = ?"),
                                 {a.visitType, cls});
    double general = 0, panelRate = 0, lists[3] = {0, 0, 0};
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = textOf(rs, "panelcode").trimmed();
        const double rate = numberOf(rs, "Rate");
        if (code.isEmpty())
            general = rate;
        if (!isBlank(w.workingPanel) && sameCode(code, w.workingPanel))
            panelRate = rate;
        for (int i = 0; i < 3; ++i) {
            const QString list = w.alternateLists.value(i);
            if (!isBlank(list) && sameCode(code, list))
                lists[i] = rate;
        }
    }
    if (!isBlank(w.workingPanel) && panelRate > 0) {
        a.rateTrail = QStringLiteral(" Visit Type wise Rate ");
        takeRate(w, panelRate);
    }
    // A candidate of 0 leaves the rate at 0, so the next one is tried: lists of 0, 450 and 400
    // with a general rate of 300 give 450.
    for (double fallback : {lists[0], lists[1], lists[2], general})
        if (w.rate == 0)
            takeRate(w, fallback);
}

} // namespace

// Always gives a rate. The department rules go first because they close the price themselves; the
// other two only prepare the working rate for the Last ending.
std::optional<double> lastStagesStep(ServiceRateArgs& a, RateWork& w)
{
    if (const std::optional<double> r = departmentRules(a, w))
        return r;
    opdClassRates(a, w);
    visitTypeConsultantRates(a, w);
    return close(a, w, Closing::Last);
}

} // namespace vqCOMMON::detail
