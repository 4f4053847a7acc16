/*
 * Works out the starting rate of a service and the panel under which the later steps price it.
 * Each step reads its tables and updates two shared records: the arguments, which carry the tax
 * figures and the readable rate trail, and the working state, which carries the rate and the codes
 * found so far. A later source replaces the rate of an earlier one only when it has a usable
 * value. The service row must come first, since the consultant step tests its type and the panel
 * step its department.
 */
#include "patient/rates/chainsteps.h"

#include "common/dataaccess.h"
#include "common/dates.h"
#include "common/settings.h"
#include "common/text.h"
#include "patient/rates/paneldiscount.h"
#include "patient/rates/ratelookups.h"
#include "patient/rates/rateread.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"

#include <QLocale>

namespace vqCOMMON::detail {

namespace {

QString upper(const QVariant& v)
{
    return common::toText(v).trimmed().toUpper();
}

double num(const db::Recordset& rs, const char* field)
{
    return common::toDouble(rs.value(QString::fromLatin1(field)));
}

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

// Replaces the working rate by one dated on or before the rate day. An indoor patient takes the
// IPD rate and falls back to the OPD rate when there is no positive IPD one. An outpatient never
// takes the IPD rate: with OPD 0 and IPD 500 his working rate stays as it was.
void dateWiseRates(ServiceRateArgs& a, RateWork& w)
{
    db::Recordset rs = detail::rateQuery(QStringLiteral("select Rate, rcode, effdate from srtwise where icode = ? and effdate is not null "
                                            "and effdate <= ? and (rcode = 'OPDRate' or rcode = 'IPDRate') "
                                            "order by effdate desc"),
                             {w.serviceCode, common::startOfDay(w.rateDate)});
    double opd = 0, ipd = 0;
    for (int n = 0; n < 2 && !rs.eof(); ++n, rs.moveNext()) {
        const QString code = upper(rs.value(QStringLiteral("rcode")));
        if (code == QLatin1String("OPDRATE"))
            opd = num(rs, "Rate");
        else if (code == QLatin1String("IPDRATE"))
            ipd = num(rs, "Rate");
    }
    // No dated rate at all, so the rate and its trail stay as the service row left them.
    if (opd == 0 && ipd == 0)
        return;
    if (!a.isOpd && ipd > 0) {
        w.rate = ipd;
        a.rateTrail += QStringLiteral(" Date wise IPD Rates ");
    } else if (opd > 0) {
        w.rate = opd;
        a.rateTrail += QStringLiteral(" Date wise OPD Rates ");
    }
}

// Looks for the general rate list (a period row without a panel) in force on the rate day and
// takes the service's rate from it.
void applicableLists(ServiceRateArgs& a, RateWork& w)
{
    const QDateTime day = common::startOfDay(w.rateDate);
    db::Recordset periods = detail::rateQuery(QStringLiteral("select effpanel from vq_applicableListDate where panel is null and "
                                                 "fromdate <= ? and todate >= ?"),
                                  {day, day});
    if (periods.eof())
        return;
    // Overlapping periods only bring up a message; the work goes on with the first row.
    if (periods.recordCount() > 1)
        ui::dialogs().msgBox(QStringLiteral("Rate list not properly defined in the period ")
                                 + QLocale::c().toString(w.rateDate.date(), QStringLiteral("dd/MMM/yyyy")),
                             ui::MsgButtons::OK);
    periods.moveFirst();
    const QString list = common::toText(periods.value(0));
    if (common::textLength(list) <= 0)
        return;
    // Kept even when the list has no rate for the service below, because the class-rate step later
    // asks the same list for a rate of the patient's class.
    w.effectiveRateList = list;
    db::Recordset rs = detail::rateQuery(QStringLiteral("select RType, Rate from panelservrate where panel = ? and icode = ? and "
                                            "(rtype is null or rtype = '' or rtype = 'IPDRATE')"),
                             {list, w.serviceCode});
    double opd = 0, ipd = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const QString type = upper(rs.value(QStringLiteral("RType")));
        // A row without a type is the list's OPD rate.
        if (type.isEmpty() || type == QLatin1String("OPDRATE"))
            opd = num(rs, "Rate");
        else if (type == QLatin1String("IPDRATE"))
            ipd = num(rs, "Rate");
    }
    if (opd <= 0 && ipd <= 0)
        return;
    // Same choice as for the dated rates: indoor patients prefer the IPD rate and fall back to
    // OPD, outpatients use OPD only.
    if (!a.isOpd && ipd > 0) {
        w.rate = ipd;
        a.rateTrail += QStringLiteral(" Using effective rate list ") + list + QStringLiteral(" IPD Rates ");
    } else if (opd > 0) {
        w.rate = opd;
        a.rateTrail += QStringLiteral(" Using effective rate list ") + list + QStringLiteral(" OPD Rates ");
    }
}

} // namespace

// Either of the two settings is enough; both count as off when they are not set.
bool taxSettingOn()
{
    return common::isYes(common::getTuningValue(QStringLiteral("sysreqtax"), QStringLiteral("N")))
        || common::isYes(common::getTuningValue(QStringLiteral("sysrqstsetx"), QStringLiteral("N")));
}

// Sources are tried from weakest to strongest, each overwriting the one before: the row's RATE,
// its ipdrate, the critical rate, the dated rate, then the rate list of the period. For an indoor
// patient RATE 500, ipdrate 700 and a dated IPD rate of 800 end at 800, unless the list also has a
// rate.
void serviceRowStep(ServiceRateArgs& a, RateWork& w)
{
    db::Recordset rs = detail::rateQuery(QStringLiteral("select name, GRP, ipdrate, type, RATE, pdcode, perc, taxp, sertaxpopd, "
                                            "sertaxpipd from SERVICE where CODE = ?"),
                             {w.serviceCode});
    if (rs.eof())
        return;
    w.hasService = true;
    w.rate = num(rs, "RATE");
    w.serviceType = static_cast<int>(num(rs, "type"));
    w.department = common::toText(rs.value(QStringLiteral("GRP")));
    w.serviceName = common::toText(rs.value(QStringLiteral("name")));
    w.percentBaseDepartment = common::toText(rs.value(QStringLiteral("pdcode")));
    w.percent = num(rs, "perc");
    // The service tax is taken whatever the tax settings say; only taxp on the next line depends
    // on them.
    a.serviceTaxPercent = a.isOpd ? num(rs, "sertaxpopd") : num(rs, "sertaxpipd");
    a.taxPercent = taxSettingOn() ? num(rs, "taxp") : 0;
    a.servicePercent = w.percent;
    if (!a.isOpd) {
        const double ipd = num(rs, "ipdrate");
        if (ipd > 0) {
            w.rate = ipd;
            a.rateTrail += QStringLiteral(" IPD Rates ");
        }
        if (!blank(a.criticalCode) && w.serviceType == 4) {
            const double critical = getCriticalRate(w.serviceCode, a.criticalCode, QString(), QStringLiteral("IPD Rate"));
            // -1 means that no critical rate exists. A rate of 0 is a real answer and is taken.
            if (critical != -1) {
                w.rate = critical;
                a.rateTrail += QStringLiteral(" IPD  Rates Based On Critical ") + a.criticalCode;
            }
        }
    }
    // Runs for outpatients too, and after the critical rate, so a dated rate replaces that one as
    // well.
    dateWiseRates(a, w);
    if (common::isYes(common::getTuningValue(QStringLiteral("vqprtlist"), QStringLiteral("N"))))
        applicableLists(a, w);
}

// An empty result means that the chain goes on with the working rate; a value is the final rate.
// Services of any type but 3 pass through unchanged. The service code is also the key of the
// consultant's row.
std::optional<double> consultantStep(ServiceRateArgs& a, RateWork& w)
{
    if (w.serviceType != 3)
        return std::nullopt;
    {
        db::Recordset rs = detail::rateQuery(QStringLiteral("select dtype, spl from consmast where code = ?"), {w.serviceCode});
        if (!rs.eof()) {
            w.specialityType = common::toText(rs.value(QStringLiteral("dtype")));
            w.speciality = common::toText(rs.value(QStringLiteral("spl")));
        }
    }
    if (w.visitState >= 1 && w.visitState <= 4) {
        db::Recordset rs = detail::rateQuery(QStringLiteral("select revisitRate, ncharge, evisit, halfVisit, taxp from consmast "
                                                "where code = ?"),
                                 {w.serviceCode});
        if (!rs.eof()) {
            // Ordered by visit state: 1 reads ncharge, 2 evisit, 3 revisitRate and 4 halfVisit.
            // The range test above keeps the index inside the array.
            static const char* const columns[] = {"ncharge", "evisit", "revisitRate", "halfVisit"};
            const double visitRate = num(rs, columns[w.visitState - 1]);
            // Marked only when an emergency rate is really there, so that an empty evisit cannot
            // end the chain below with an ordinary rate.
            if (w.visitState == 2 && visitRate > 0)
                w.emergencyVisit = true;
            // The consultant's own tax percentage replaces the one from the service row, even when
            // he has no rate for this visit.
            a.taxPercent = taxSettingOn() ? num(rs, "taxp") : 0;
            if (visitRate > 0) {
                w.rate = visitRate;
                a.rateTrail += QStringLiteral(" Visit Type Rate ");
            }
        }
    }
    if (w.emergencyVisit && common::isYes(common::getTuningValue(QStringLiteral("syempref"), QString()))) {
        // The trail is replaced, not extended, because this rate is final and owes nothing to the
        // sources listed before.
        a.rateTrail = QStringLiteral("General Rate List Emergency Rate ");
        return w.rate;
    }
    // Only a fallback: a speciality rate never replaces a rate that is already there.
    if (w.rate == 0 && !blank(w.specialityType)) {
        db::Recordset rs = detail::rateQuery(QStringLiteral("select * from conssplmast where code = ?"), {w.specialityType});
        if (!rs.eof()) {
            // Each test below may overwrite the one before, the indoor ones last. For an indoor
            // emergency visit with opdrate 300, opdemer 400, ipdrate 350 and ipdemer 0, r goes
            // from 300 to 400 to 350 and stays there.
            double r = num(rs, "opdrate");
            if (w.visitState == 2 && num(rs, "opdemer") > 0)
                r = num(rs, "opdemer");
            if (w.visitState == 1 && num(rs, "opdnight") > 0)
                r = num(rs, "opdnight");
            if (!a.isOpd) {
                if (num(rs, "ipdrate") > 0)
                    r = num(rs, "ipdrate");
                if (w.visitState == 2 && num(rs, "ipdemer") > 0)
                    r = num(rs, "ipdemer");
                if (w.visitState == 1 && num(rs, "opdnight") > 0)
                    r = num(rs, "opdnight");
            }
            if (r > 0) {
                w.rate = r;
                a.rateTrail += QStringLiteral(" Speciality Wise Rates ");
            }
        }
    }
    return std::nullopt;
}

// Keeps two panels apart: passedPanel is the one the patient came with, workingPanel the one whose
// rates are used. They differ only when the panel's own row sends its pricing to another panel.
void panelStep(ServiceRateArgs& a, RateWork& w)
{
    QString panel = a.panelCode;
    // The bill's panel stands in only when no indoor host form is given; with such a form a blank
    // panel code means no panel.
    if (!a.ipdHostForm && blank(panel))
        panel = w.billPanel;
    w.workingPanel = panel;
    w.passedPanel = panel;
    if (blank(panel))
        return;
    {
        db::Recordset rs = detail::rateQuery(QStringLiteral("select * from panel where code = ?"), {panel});
        if (!rs.eof()) {
            w.panelTaxFree = static_cast<int>(num(rs, "taxfree"));
            w.followsHospital = static_cast<int>(num(rs, "isfollowhospital"));
        }
        if (!rs.eof())
            w.passedPanelLists = QStringList{common::toText(rs.value(QStringLiteral("alterratelist1"))),
                                             common::toText(rs.value(QStringLiteral("alterratelist2"))),
                                             common::toText(rs.value(QStringLiteral("alterratelist3")))};
        if (!rs.eof() && num(rs, "hasapplyratefor") == 1) {
            const QString general = common::toText(rs.value(QStringLiteral("applyratefor")));
            const QString ipd = common::toText(rs.value(QStringLiteral("applyrateforIPD")));
            const QString opd = common::toText(rs.value(QStringLiteral("applyrateforOPD")));
            const bool anySet = !blank(general) || !blank(ipd) || !blank(opd);
            // With applyratefordept at 1 the redirection holds only for the panel's listed
            // departments; otherwise it holds for every service.
            if (anySet && (num(rs, "applyratefordept") != 1 || isPanelDepartment(panel, w.department))) {
                // The general code is the default and the code for the kind of bill overrides it.
                // When only the IPD code is set and the bill is not an indoor one, the working
                // panel becomes blank and the service is then priced without a panel.
                w.workingPanel = general;
                const bool indoorBill = w.billType == QLatin1String("I");
                if (indoorBill && !blank(ipd))
                    w.workingPanel = ipd;
                else if (!indoorBill && !blank(opd))
                    w.workingPanel = opd;
            }
        }
    }
    // The marks are the working panel's: read again only when the
    // apply-rate-for rules put another panel in.
    if (w.workingPanel != panel) {
        db::Recordset marks = detail::rateQuery(QStringLiteral("select taxfree, isfollowhospital from Panel where "
                                                               "Code = ?"),
                                                {w.workingPanel});
        // A working panel without a row has neither mark; the marks of the first panel must not
        // linger.
        w.panelTaxFree = marks.eof() ? 0 : static_cast<int>(num(marks, "taxfree"));
        w.followsHospital = marks.eof() ? 0 : static_cast<int>(num(marks, "isfollowhospital"));
    }
    // Clears only the tax; the service tax percentage stays.
    if (w.panelTaxFree == 1)
        a.taxPercent = 0;
}

} // namespace vqCOMMON::detail
