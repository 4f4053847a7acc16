/*
 * Finds a panel's own rate for a service by trying several tables in turn, and restates it in the
 * hospital's money. The out-patient and indoor readers share one pattern: the consultant charge
 * first for service type 3, then grade-wise, emergency and general rows, each table read only
 * while no usable rate is found; the out-patient reader asks grade before emergency, the indoor
 * one emergency before grade. Dated tables go through scanDated, which hands rows to a callback
 * that picks the rates. In these two readers a rate above -1 is usable, so 0 is a real rate. The
 * consultant-wise reader stands apart: it treats 0 as none and converts no currency.
 */
#include "patient/rates/panelrates.h"

#include "common/dates.h"
#include "patient/rates/ratelookups.h"
#include "patient/rates/rateread.h"
#include "platform/vb/Rounding.h"

#include <functional>
#include <memory>

namespace vqCOMMON {

using namespace detail;

namespace {

// A rate date up to and including this moment makes scanDated stop after the undated rows.
const QDateTime kPanelFloor1900(QDate(1900, 1, 1), QTime(0, 0));
// Only a rate date after this moment gets a dated look-up in exchangeRate; an earlier one goes
// straight to the newest entry.
const QDateTime kPanelFloor2001(QDate(2001, 1, 1), QTime(0, 0));

// One row as the callbacks see it: rtype is blank, a patient class or the marker IPDRATE. The
// panel readers take a rate of -1 or less as unusable.
struct RateRow {
    QString rtype;
    double rate = 0;
};

// The dated reading of a rate table: pass 1 the undated rows, pass 2 (for a
// rate date after 1900) the rows of the newest date not after the rate day.
void scanDated(const QString& selectFrom, const QString& where, const QVariantList& binds, const QString& order1,
               const QString& order2, const QDateTime& rateDate, const std::function<void(int, const RateRow&)>& apply)
{
    // The caller's condition is joined to further "and" parts without brackets, so an "or" inside
    // it must arrive already bracketed.
    const QString base = QStringLiteral("select RType, Rate, EffDate from ") + selectFrom + QStringLiteral(" where ")
        + where;
    db::Recordset undated = rateQuery(base + QStringLiteral(" and EffDate is null") + order1, binds);
    for (; !undated.eof(); undated.moveNext())
        apply(1, {textOf(undated, "RType"), numberOf(undated, "Rate")});
    if (rateDate <= kPanelFloor1900)
        return;
    QVariantList dated = binds;
    // The day is bound last because its placeholder stands last. An EffDate of 10 May 00:00 counts
    // for a rate date of 10 May 15:30, one of 10 May 08:00 does not.
    dated << common::startOfDay(rateDate);
    db::Recordset rs = rateQuery(base + QStringLiteral(" and EffDate is not null and EffDate <= ?") + order2, dated);
    if (rs.eof())
        return;
    // The first row's date is taken as the newest, so order2 has to begin with EffDate desc; the
    // loop ends at the first older date. Pass 2 runs even when pass 1 gave a rate, which lets
    // dated rows replace undated ones.
    const QVariant first = rs.value(QStringLiteral("EffDate"));
    for (; !rs.eof() && rs.value(QStringLiteral("EffDate")) == first; rs.moveNext())
        apply(2, {textOf(rs, "RType"), numberOf(rs, "Rate")});
}

QString panelCurrency(const QString& panelCode)
{
    // An empty result, for an unknown panel as for one without a currency, makes the callers skip
    // the conversion.
    db::Recordset rs = rateQuery(QStringLiteral("select currencycode from panel where code = ?"), {panelCode});
    return rs.eof() ? QString() : textOf(rs, "currencycode");
}

// The out-patient row rules: pass 1 takes a blank class unless found and
// stops at the patient's class; pass 2 lets the last matching row win.
std::function<void(int, const RateRow&)> outPatientRows(const QString& patientClass, double& rate, bool& found)
{
    // The flag sits behind a shared pointer because std::function may copy the lambda, and a
    // non-mutable lambda could not change a plain captured bool. rate and found are held by
    // reference, so both must outlive the returned function.
    auto passOneDone = std::make_shared<bool>(false);
    return [&rate, &found, patientClass, passOneDone](int pass, const RateRow& row) {
        if (row.rate <= -1)
            return;
        const bool general = isBlank(row.rtype);
        const bool ofClass = sameCode(row.rtype, patientClass);
        // Undated rows blank 100, class 150, blank 120 set the rate to 100, then 150; the flag
        // then keeps 120 out.
        if (pass == 1) {
            if (*passOneDone)
                return;
            if (ofClass) {
                rate = row.rate;
                found = true;
                *passOneDone = true;
            } else if (general && !found) {
                rate = row.rate;
                found = true;
            }
        } else if (general || ofClass) {
            // Applies whatever pass 1 found: an undated class rate of 150 gives way to a
            // blank-class row of 130 with the newest date.
            rate = row.rate;
            found = true;
        }
    };
}

} // namespace

double getPanelConsultantRate(const QString& consultantCode, long visitState, const QString& panelCode,
                              QString& patientClass, long chargeColumn, bool isRetry)
{
    // The write-back matters to getPanelServiceRate, which passes on its own patientClass: after a
    // blank class its later look-ups match rows of the class "OPD Rate".
    if (chargeColumn == 2 && patientClass.trimmed().isEmpty())
        patientClass = QStringLiteral("OPD Rate");
    double result = -1;
    db::Recordset rs = rateQuery(QStringLiteral("select * from Panelwise_Consultant_Rate where panel = ? and "
                                                "conscode = ? and patclass = ?"),
                                 {panelCode, consultantCode, patientClass});
    if (!rs.eof()) {
        const double half = numberOf(rs, "HalfVisit_Charge");
        const double revisit = numberOf(rs, "OPD_Revisit_Charge");
        const double emergency = numberOf(rs, "Emergency_Charge");
        const double night = numberOf(rs, "Night_Charge");
        // A special charge that is unusable drops to the ordinary charge below. Half, revisit and
        // emergency charges accept 0, but a night charge of 0 counts as not set: night 0 with
        // OPD_Charge 400 gives 400.
        if (visitState == 4 && half > -1)
            result = half;
        else if (visitState == 3 && revisit > -1)
            result = revisit;
        else if (visitState == 2 && emergency > -1)
            result = emergency;
        else if (visitState == 1 && night > 0)
            result = night;
        else {
            const double charge = numberOf(rs, chargeColumn == 2 ? "OPD_Charge" : "IPD_Charge");
            result = charge > -1 ? charge : -1;
        }
    }
    // The second try keeps the visit state, so a special charge of the "IPD Rate" row can apply
    // too. It works on a class string of its own, which leaves the caller's class untouched, and
    // asks for column 2, so it cannot recurse again.
    if (chargeColumn == 1 && !isRetry && result == -1) {
        QString ipdClass = QStringLiteral("IPD Rate");
        result = getPanelConsultantRate(consultantCode, visitState, panelCode, ipdClass, 2, true);
    }
    return result;
}

double getConsultantPanelServiceRate(const QString& panelCode, const QString& serviceCode,
                                     const QString& patientClass, QString& rateTrail, const QString& employeeGrade,
                                     const QString& consultantCode, bool isOpd, const QDateTime& rateDate)
{
    if (isBlank(consultantCode))
        return 0;
    QString where = QStringLiteral("ConsCode = ? and icode = ?");
    QVariantList binds{consultantCode, serviceCode};
    // Adds a filter and its bind together, which keeps placeholders and values in step:
    // consultant, service, grade, panel, then the date from scanDated. A blank value selects the
    // rows where the column is null or empty, not all rows.
    auto condition = [&](const char* column, const QString& value) {
        const QString c = QString::fromLatin1(column);
        if (isBlank(value)) {
            where += QStringLiteral(" and (") + c + QStringLiteral(" is null or ") + c + QStringLiteral(" = '')");
        } else {
            where += QStringLiteral(" and ") + c + QStringLiteral(" = ?");
            binds << value;
        }
    };
    condition("Grade", employeeGrade);
    condition("panel", panelCode);
    // 0 stands for not set. Undated rows fill these first and dated rows overwrite them one by
    // one, so a dated general rate leaves an undated class rate in place.
    double general = 0, ipd = 0, cls = 0;
    scanDated(QStringLiteral("PANELSERVRATE_consWISE"), where, binds, QStringLiteral(" order by RType"),
              QStringLiteral(" order by EffDate desc, RType"), rateDate, [&](int, const RateRow& row) {
                  if (isBlank(row.rtype))
                      general = row.rate;
                  else if (upperText(row.rtype) == QLatin1String("IPDRATE"))
                      ipd = row.rate;
                  else if (!isBlank(patientClass) && sameCode(row.rtype, patientClass))
                      cls = row.rate;
                  else
                      return;
                  if (row.rate > 0)
                      rateTrail = getRateSourceCaption(29);
              });
    // With general 300, indoor default 500 and no class rate, an out-patient gets 300 and an
    // indoor patient 500; without the 500 the indoor patient gets 300 as well.
    if (cls != 0)
        return cls;
    if (isOpd || ipd == 0)
        return general;
    return ipd;
}

double getPanelServiceRate(const QString& panelCode, const QString& serviceCode, QString& patientClass,
                           bool& rateFound, int serviceType, long visitState, bool isEmergency,
                           const QString& employeeGrade, const QDateTime& rateDate)
{
    rateFound = false;
    double rate = 0;
    if (serviceType == 3) {
        rate = getPanelConsultantRate(serviceCode, visitState, panelCode, patientClass, 2);
        // A miss leaves rate at -1 and the other tables are still tried; the -1 is returned only
        // when they give nothing either.
        rateFound = rate > -1;
    }
    const QString currency = panelCurrency(panelCode);
    if (!isBlank(employeeGrade) && !rateFound)
        scanDated(QStringLiteral("PANELSERVRATE_GRADEWISE"), QStringLiteral("panel = ? and icode = ? and Grade = ?"),
                  {panelCode, serviceCode, employeeGrade}, QString(), QStringLiteral(" order by EffDate desc, RType"),
                  rateDate, outPatientRows(patientClass, rate, rateFound));
    if (isEmergency && !rateFound) {
        db::Recordset rs = rateQuery(QStringLiteral("select patclass, Rate from VQ_EMER_RATES where panel = ? and "
                                                    "icode = ?"),
                                     {panelCode, serviceCode});
        // The patient's class ends the search at once, while an OPD RATE row is only held as a
        // fallback, so it does not matter which of the two comes first.
        for (; !rs.eof(); rs.moveNext()) {
            const double r = numberOf(rs, "Rate");
            if (r <= -1)
                continue;
            const QString cls = textOf(rs, "patclass");
            if (sameCode(cls, patientClass)) {
                rate = r;
                rateFound = true;
                break;
            }
            if (upperText(cls) == QLatin1String("OPD RATE") && !rateFound) {
                rate = r;
                rateFound = true;
            }
        }
    }
    if (!rateFound)
        scanDated(QStringLiteral("panelservrate"), QStringLiteral("panel = ? and icode = ?"), {panelCode, serviceCode},
                  QString(), QStringLiteral(" order by EffDate desc"), rateDate,
                  outPatientRows(patientClass, rate, rateFound));
    // Testing rateFound keeps the -1 of a miss from being multiplied like a price.
    if (!isBlank(currency) && rateFound)
        rate = convertFromCurrency(rate, currency, rateDate);
    return rate;
}

void getPanelIpdServiceRates(const QString& panelCode, const QString& serviceCode, const QString& patientClass,
                             double& generalRate, double& ipdRate, double& classRate, QString& rateTrail,
                             int serviceType, long visitState, bool isEmergency, const QString& employeeGrade,
                             const QDateTime& rateDate)
{
    bool found = false;
    if (serviceType == 3) {
        // getPanelConsultantRate takes the class by a non-const reference, so it gets a copy.
        QString cls = patientClass;
        generalRate = getPanelConsultantRate(serviceCode, visitState, panelCode, cls, 1);
        found = generalRate > -1;
    }
    const QString currency = panelCurrency(panelCode);
    // A row sets each of the three rates whose class it carries; a usable
    // rate (above -1) names its source in the trail. An emergency row without
    // class counts only when usable, and there a blank class is a class.
    auto applyRow = [&](const RateRow& row, bool emergency, int generalCaption, int ipdCaption, int classCaption) {
        // With evenUnusable a rate of -1 or less still overwrites the target but leaves found and
        // the trail alone, so it does not keep the next table from being read.
        auto take = [&](double& target, int caption, bool evenUnusable) {
            if (!evenUnusable && row.rate <= -1)
                return;
            target = row.rate;
            if (row.rate > -1) {
                rateTrail = getRateSourceCaption(caption);
                found = true;
            }
        };
        // The three tests are not alternatives. In an emergency a usable blank row for a patient
        // without class sets both the general and the class rate, and the trail ends with the
        // class caption.
        if (isBlank(row.rtype))
            take(generalRate, generalCaption, !emergency);
        if (upperText(row.rtype) == QLatin1String("IPDRATE"))
            take(ipdRate, ipdCaption, true);
        if ((emergency || !isBlank(patientClass)) && sameCode(row.rtype, patientClass))
            take(classRate, classCaption, true);
    };
    // found is tested between tables, not between rows: a usable rate of one kind, say the indoor
    // default alone, keeps the later tables from filling the other two.
    if (isEmergency && !found) {
        db::Recordset rs = rateQuery(QStringLiteral("select patclass, Rate from VQ_EMER_RATES where panel = ? and "
                                                    "icode = ?"),
                                     {panelCode, serviceCode});
        for (; !rs.eof(); rs.moveNext())
            applyRow({textOf(rs, "patclass"), numberOf(rs, "Rate")}, true, 2, 3, 1);
    }
    if (!isBlank(employeeGrade) && !found)
        scanDated(QStringLiteral("PANELSERVRATE_GRADEWISE"), QStringLiteral("panel = ? and icode = ? and Grade = ?"),
                  {panelCode, serviceCode, employeeGrade}, QStringLiteral(" order by RType"),
                  QStringLiteral(" order by EffDate desc, RType"), rateDate,
                  [&](int, const RateRow& row) { applyRow(row, false, 28, 28, 28); });
    if (!found)
        scanDated(QStringLiteral("panelservrate"), QStringLiteral("panel = ? and icode = ?"), {panelCode, serviceCode},
                  QString(), QStringLiteral(" order by EffDate desc"), rateDate,
                  [&](int, const RateRow& row) { applyRow(row, false, 2, 3, 1); });
    // Without an exchange rate a conversion would change nothing, so the look-ups below are
    // spared.
    if (isBlank(currency) || exchangeRate(currency, rateDate) == 0)
        return;
    // The test keeps a -1 marker from turning into -50 at an exchange rate of 50. It looks at the
    // value, not at whether a row set it, so a caller's start value above -1 is converted too; 0
    // stays 0.
    for (double* r : {&classRate, &generalRate, &ipdRate})
        if (*r > -1)
            *r = convertFromCurrency(*r, currency, rateDate);
}

double exchangeRate(const QString& currency, const QDateTime& rateDate)
{
    double rate = 0;
    if (rateDate > kPanelFloor2001) {
        db::Recordset rs = rateQuery(QStringLiteral("select excrate from vq_currencytr where currname = ? and "
                                                    "FROMDATE <= ? order by FROMDATE desc"),
                                     {currency, common::endOfDay(rateDate)});
        if (!rs.eof())
            rate = numberOf(rs, "excrate");
    }
    // Also reached when the dated entry itself holds 0. The entry used here may be newer than the
    // rate date.
    if (rate == 0) {
        db::Recordset rs = rateQuery(QStringLiteral("select excrate from vq_currencytr where currname = ? "
                                                    "order by FROMDATE desc"),
                                     {currency});
        if (!rs.eof())
            rate = numberOf(rs, "excrate");
    }
    return rate;
}

double convertFromCurrency(double rate, const QString& currency, const QDateTime& rateDate)
{
    // Without an exchange rate the value comes back unrounded, 12.4 staying 12.4; at an exchange
    // rate of 0.5 a rate of 113 gives 56.5 and so 56.
    const double exchange = exchangeRate(currency, rateDate);
    // Whole units, a half to the even neighbour, on the product as its
    // figures read (1.15 x 50 is 57.5, though the double falls a hair short).
    return exchange == 0 ? rate : vb::round(rate * exchange, 0);
}

} // namespace vqCOMMON
