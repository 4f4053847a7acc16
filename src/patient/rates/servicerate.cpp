/*
 * Computes the rate of a service by passing two shared objects, the caller's arguments and a
 * RateWork, through a fixed sequence of steps. setUp settles the date, grade, bill facts and
 * indoor or OPD standing; the service, consultant and panel steps follow, then the hooks held in
 * rateSteps(). A step whose result is heeded ends the chain by giving a value, otherwise the next
 * one builds on what it left in RateWork. Hooks must be installed before the first rate is asked
 * for, or their rules are passed over.
 */
#include "patient/rates/servicerate.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "patient/rates/chainsteps.h"
#include "patient/rates/ratelookups.h"
#include "patient/rates/rateread.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Rounding.h"

namespace vqCOMMON {

namespace {

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// Calling an empty std::function throws, so a hook that was not set counts as one that gives no
// result.
std::optional<double> run(const RateStep& step, ServiceRateArgs& a, RateWork& w)
{
    return step ? step(a, w) : std::nullopt;
}

double lastStages(ServiceRateArgs& a, RateWork& w)
{
    if (auto r = run(rateSteps().lastStages, a, w))
        return *r;
    return w.rate;
}

// The facts gathered before any rate is looked up.
void setUp(ServiceRateArgs& a, RateWork& w)
{
    // Dates before 2 January 1900 stand for an empty date.
    static const QDateTime kFirstDate(QDate(1900, 1, 2), QTime(0, 0));
    w.rateDate = a.rateDate;
    if (!w.rateDate.isValid() || w.rateDate < kFirstDate)
        w.rateDate = common::getServerDate();
    if (a.saleHostForm)
        a.isOpd = true;
    if (a.ipdHostForm)
        a.isOpd = false;

    // The grade found goes into the working state; the caller's employeeGrade stays blank.
    w.employeeGrade = a.employeeGrade;
    if (blank(a.employeeGrade) && !blank(a.patientNo)) {
        db::Recordset rs = detail::rateQuery(QStringLiteral("select CollEmpGrade from Bills_Additional where code = ?"), {a.patientNo});
        if (!rs.eof()) {
            w.employeeGrade = common::toText(rs.value(0));
            if (!blank(w.employeeGrade))
                a.rateTrail += QStringLiteral(" For Grade ") + w.employeeGrade;
        }
    }
    if (!blank(a.opdTypeCode)) {
        w.opdClass = a.opdTypeCode;
        db::Recordset rs = detail::rateQuery(QStringLiteral("select patientclass from OPDTYPE where code = ?"), {a.opdTypeCode});
        if (!rs.eof() && !blank(common::toText(rs.value(0))))
            w.opdClass = common::toText(rs.value(0));
        a.rateTrail += QStringLiteral(" For OPD Type ") + w.opdClass;
    }
    {
        db::Recordset rs = detail::rateQuery(QStringLiteral("select isUseratefor, useRateFor from consmast where code = ?"),
                                 {w.serviceCode});
        if (!rs.eof() && common::toDouble(rs.value(QStringLiteral("isUseratefor"))) > 0
            && !blank(common::toText(rs.value(QStringLiteral("useRateFor"))))) {
            // Replaced once, without following a chain: if A points to B and B to C, the code
            // becomes B.
            w.serviceCode = common::toText(rs.value(QStringLiteral("useRateFor")));
            a.rateTrail += QStringLiteral(" Using rate for ") + w.serviceCode + QStringLiteral("  ");
        }
    }
    {
        db::Recordset rs = detail::rateQuery(QStringLiteral("select typ, Consinch, vqbilltype, parentpatno, admission, panel from bills "
                                                "where patno = ?"),
                                 {a.patientNo});
        if (!rs.eof()) {
            w.billType = common::toText(rs.value(QStringLiteral("typ"))).trimmed().toUpper();
            w.consultantInCharge = common::toText(rs.value(QStringLiteral("Consinch")));
            w.billKind = common::toText(rs.value(QStringLiteral("vqbilltype")));
            w.parentPatientNo = common::toText(rs.value(QStringLiteral("parentpatno")));
            w.billPanel = common::toText(rs.value(QStringLiteral("panel")));
            w.admission = common::toDate(rs.value(QStringLiteral("admission")), common::zeroDate());
        }
        static const QDateTime kAdmissionFloor(QDate(2001, 1, 1), QTime(0, 0));
        // For an indoor bill this replaces the date chosen above, so the whole stay is priced as
        // of admission. An admission at or before the floor leaves that date alone.
        if (w.billType == QLatin1String("I")
            && common::isYes(common::getTuningValue(QStringLiteral("admdtinipr"), QStringLiteral("N")))
            && w.admission > kAdmissionFloor)
            w.rateDate = w.admission;
    }
    // Must follow the bill read, which would otherwise overwrite the caller's consultant.
    if (!blank(a.consultantInCharge))
        w.consultantInCharge = a.consultantInCharge;
    // Also true when no bill was found, as billType is then empty.
    if (w.billType != QLatin1String("I"))
        a.isOpd = true;
    if (!blank(a.roomTypeCode))
        a.isOpd = false;
    if (a.treatAsIpd)
        a.isOpd = false;
}

} // namespace

// One set for the whole program, built on first use and returned by reference, so what is
// installed here is what getServiceRate runs.
RateSteps& rateSteps()
{
    static RateSteps steps;
    return steps;
}

int visitStateOf(const QString& visitType)
{
    const QString v = visitType.trimmed().toUpper();
    if (v == QLatin1String("NIGHT"))
        return 1;
    if (v == QLatin1String("EMERGENCY"))
        return 2;
    if (v == QLatin1String("REVISIT"))
        return 3;
    if (v == QLatin1String("HALF"))
        return 4;
    return 0;
}

double getServiceRate(ServiceRateArgs& a)
{
    RateWork w;
    w.serviceCode = a.serviceCode;
    // Remembered now because a step may change a.packageCode before the forced-package test below
    // needs the caller's value.
    w.packageCodeIn = a.packageCode;
    // Ends before set-up: the trail is replaced, not extended, and the other outputs keep the
    // caller's values.
    if (a.visitType.trimmed().toUpper() == QLatin1String("FREE")) {
        a.rateTrail = getRateSourceCaption(17);
        return 0;
    }
    w.visitState = visitStateOf(a.visitType);
    setUp(a, w);

    detail::serviceRowStep(a, w);
    if (!w.hasService)
        return lastStages(a, w);
    if (auto r = detail::consultantStep(a, w))
        return *r;
    detail::panelStep(a, w);
    const RateSteps& steps = rateSteps();
    // The results of these two hooks are dropped; they act through a and w alone and cannot end
    // the chain.
    run(steps.adjustments, a, w);
    run(steps.roomAndPackage, a, w);
    if (auto r = run(steps.packageInclusion, a, w))
        return *r;
    // The working rate moves to packageRate and the service itself costs nothing: a rate of 500
    // gives packageRate 500 and a result of 0. Without a package code from the caller the flag has
    // no effect.
    if (a.forcedInPackage && !blank(w.packageCodeIn)) {
        a.packageCode = w.packageCodeIn;
        a.rateTrail += QStringLiteral(" || Forced in Package ") + getRateSourceCaption(19);
        a.packageRate = w.rate;
        w.rate = 0;
        return 0;
    }
    // Order matters, since the first step to give a value decides the rate.
    for (const RateStep* step : {&steps.rateClassAndInclusions, &steps.panelStage, &steps.generalClassRates})
        if (auto r = run(*step, a, w))
            return *r;
    return lastStages(a, w);
}

double getRoundedServiceRate(ServiceRateArgs& a)
{
    double rate = getServiceRate(a);
    // Kept to two decimals through its shown form, read back with its
    // grouping commas understood.
    rate = common::amountFromText(common::formatAmount(rate, 2, false, true, 0));
    // Works on the two-decimal value: 113.496 is first 113.50 and then 114. When both settings are
    // yes, sydisrndoff wins and the decimals stay.
    if (common::isYes(common::getTuningValue(QStringLiteral("syrndoff"), QStringLiteral("N")))
        && !common::isYes(common::getTuningValue(QStringLiteral("sydisrndoff"), QStringLiteral("N"))))
        rate = vb::round(rate);
    return rate;
}

} // namespace vqCOMMON
