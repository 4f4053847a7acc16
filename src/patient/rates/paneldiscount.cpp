/*
 * Works out the discount a panel gives on a service price, and also tells whether a department
 * belongs to a panel and warns when a general rate stands in for a panel's. The discount search
 * goes from the service's rows to the department's and then to the main panel. The query helpers
 * turn a missing row into 0, and 0 is what sends the search on to the next source. The price is
 * the return value, while the flag, percentage and trail go back in the argument object.
 */
#include "patient/rates/paneldiscount.h"

#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"

namespace vqCOMMON {

namespace {

// Hands back the whole record set: the discount lookups read its first row, while
// isPanelDepartment walks on until it finds a match.
db::Recordset firstRow(const QString& sql, const QVariantList& binds)
{
    return common::connectionOr(nullptr).openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
}

// The general column, replaced by the indoor or out-patient one when above 0.
double kindChosen(const db::Recordset& rs, const char* general, const char* indoor, const char* outpatient,
                  long patientKind)
{
    // With 10 in the general column, an indoor value of 15 gives 15 for an indoor patient, and an
    // indoor value of 0 leaves 10. A patient kind therefore cannot be set to no discount while the
    // general column is above 0.
    double p = common::toDouble(rs.value(QString::fromLatin1(general)));
    const char* own = patientKind == IndoorPatient ? indoor : patientKind == OutPatient ? outpatient : nullptr;
    if (own) {
        const double k = common::toDouble(rs.value(QString::fromLatin1(own)));
        if (k > 0)
            p = k;
    }
    return p;
}

// A missing row and a row without a percentage both give 0, and the callers take either as a
// reason to look further.
double kindChosenQuery(const QString& sql, const QVariantList& binds, const char* g, const char* i, const char* o,
                       long kind)
{
    db::Recordset rs = firstRow(sql, binds);
    return rs.eof() ? 0 : kindChosen(rs, g, i, o, kind);
}

// For the tables with a single percentage, where the kind of patient makes no difference.
double gper(const QString& sql, const QVariantList& binds)
{
    db::Recordset rs = firstRow(sql, binds);
    return rs.eof() ? 0 : common::toDouble(rs.value(QStringLiteral("gper")));
}

// The general form of a number, as the trail shows it (10, 12.5).
QString plain(double v)
{
    return QString::number(v, 'g', 15);
}

// Either cuts the price or only reports the percentage. With 10 percent on 500 and the setting at
// Y, the rate stays 500 and discountPercent becomes 10 for the caller to use; otherwise the rate
// becomes 450 and discountPercent is left alone. The trail text follows the same choice.
void apply(PanelDiscountArgs& a, double& rate, double percent, const char* asPercent, const char* asCut)
{
    const bool handBack = common::isYes(common::getTuningValue(QStringLiteral("syvqrtdirat"), QStringLiteral("N")));
    if (handBack)
        a.discountPercent = percent;
    else
        rate = rate * (100 - percent) / 100;
    a.rateTrail += QString::fromLatin1(handBack ? asPercent : asCut) + plain(percent);
    a.discountApplied = true;
}

} // namespace

// Each source is asked only while the percentage is still 0, so the earlier one wins and at most
// one percentage is applied. The flag is cleared first, as the object may come from an earlier
// call.
double applyPanelDiscount(PanelDiscountArgs& a)
{
    a.discountApplied = false;
    double rate = a.baseRate;
    // -1 asks for the price in the service table; a base rate of 0 is taken as given.
    if (a.baseRate == -1)
        rate = common::toDouble(common::connectionOr(nullptr).scalar(
            QStringLiteral("select rate from service where code = ?"), {a.serviceCode}));
    double percent = 0;
    double amount = 0;
    const bool grade = !a.employeeGrade.trimmed().isEmpty();
    const long kind = a.patientKind;

    if (!a.ratePanelCode.trimmed().isEmpty()) {
        if (grade)
            percent = kindChosenQuery(QStringLiteral("select perc, ipdperc, opdperc from paneltrGradewise where pcode = ? "
                                                     "and icode = ? and patgrade = ?"),
                                      {a.ratePanelCode, a.serviceCode, a.employeeGrade}, "perc", "ipdperc", "opdperc",
                                      kind);
        if (percent == 0 && !a.patientClass.trimmed().isEmpty())
            percent = gper(QStringLiteral("select gper from vq_serv_wise_disc where icode = ? and pnlcode = ? and clscode = ?"),
                           {a.serviceCode, a.ratePanelCode, a.patientClass});
        // The fixed amount is read only here, so a percentage found by grade or class keeps it
        // out.
        if (percent == 0) {
            db::Recordset rs = firstRow(QStringLiteral("select perc, ipdperc, opdperc, discamt from paneltr where pcode = ? "
                                                       "and icode = ?"),
                                        {a.ratePanelCode, a.serviceCode});
            if (!rs.eof()) {
                percent = kindChosen(rs, "perc", "ipdperc", "opdperc", kind);
                amount = common::toDouble(rs.value(QStringLiteral("discamt")));
            }
        }
    }
    // Read outside the panel test because the department rows and the main panel's department
    // discount both need it.
    const QString department = common::getFieldWhere(QStringLiteral("code"), a.serviceCode, QStringLiteral("service"),
                                                     QStringLiteral("grp"));
    if (amount != 0) {
        // A fixed amount off goes before a percentage of the same row; that
        // percentage, unused, still keeps the main panel's discount away.
        rate -= amount;
        a.discountApplied = true;
    } else if (percent != 0) {
        apply(a, rate, percent, " Panel Service Discount ", " Panel Service after discount ");
    } else {
        // With a grade the order is the grade's row, the class row of that grade, then the plain
        // department row. Without one the plain row comes first and the class row with a blank
        // grade after it.
        if (grade)
            percent = kindChosenQuery(QStringLiteral("select disc, ipddisc, opddisc from panelddiscGradeWise where dcode = ? "
                                                     "and pcode = ? and patgrade = ?"),
                                      {department, a.ratePanelCode, a.employeeGrade}, "disc", "ipddisc", "opddisc",
                                      kind);
        if (percent == 0 && grade)
            percent = gper(QStringLiteral("select gper from vq_dept_wise_disc where dcode = ? and clscode = ? and "
                                          "pnlcode = ? and patgrade = ?"),
                           {department, a.patientClass, a.ratePanelCode, a.employeeGrade});
        if (percent == 0)
            percent = kindChosenQuery(QStringLiteral("select disc, ipddisc, opddisc from panelddisc where dcode = ? and pcode = ?"),
                                      {department, a.ratePanelCode}, "disc", "ipddisc", "opddisc", kind);
        if (percent == 0 && !grade)
            percent = gper(QStringLiteral("select gper from vq_dept_wise_disc where dcode = ? and clscode = ? and "
                                          "pnlcode = ? and (patgrade is null or patgrade = '')"),
                           {department, a.patientClass, a.ratePanelCode});
        if (percent != 0)
            apply(a, rate, percent, " Panel department Discount ", " After Panel Department Cut ");
    }
    // Reached with a percentage of 0, which includes a fixed amount on its own: 500 less 50 is
    // 450, and a main panel discount of 10 percent then makes it 405.
    if (percent == 0 && !a.ratePanelCode.trimmed().isEmpty() && !a.mainPanelCode.trimmed().isEmpty()) {
        db::Recordset panel = firstRow(QStringLiteral("select * from Panel where Code = ?"), {a.mainPanelCode});
        if (!panel.eof()) {
            double p = 0;
            if (common::toDouble(panel.value(QStringLiteral("servicewisedisc"))) == 1)
                p = kindChosenQuery(QStringLiteral("select perc, ipdperc, opdperc from paneltr where pcode = ? and icode = ?"),
                                    {a.mainPanelCode, a.serviceCode}, "perc", "ipdperc", "opdperc", kind);
            if (p == 0) {
                // The switch picks one source and does not fall back: when it is set, a department
                // without a row gets no discount, even if the panel has a general one.
                if (common::toDouble(panel.value(QStringLiteral("Applyseldeptdiscount"))) != 0)
                    p = kindChosenQuery(QStringLiteral("select GEnDiscp, IPDDiscp, opdDiscp from VQ_panelEffdiscount "
                                                       "where panelcode = ? and Deptcode = ?"),
                                        {a.mainPanelCode, department}, "GEnDiscp", "IPDDiscp", "opdDiscp", kind);
                else
                    p = kindChosen(panel, "GenDiscountPer", "IPDDiscountPer", "OPDDiscountPer", kind);
            }
            if (p != 0)
                apply(a, rate, p, " Main Panel , Effective Panel and department Discount ",
                      " After Main Panel , Effective Panel and Department Cut ");
        }
    }
    return rate;
}

// Trims both sides and ignores case in code, so " lab" fits "LAB" however the database compares
// text. A panel without rows gives false.
bool isPanelDepartment(const QString& panelCode, const QString& department)
{
    db::Recordset rs = firstRow(QStringLiteral("select dept from vq_paneleffpaneldept where panelcode = ?"), {panelCode});
    const QString wanted = department.trimmed().toUpper();
    for (; !rs.eof(); rs.moveNext())
        if (common::toText(rs.value(0)).trimmed().toUpper() == wanted)
            return true;
    return false;
}

// Only 0 leads to the message. The test comes before the name lookup, so the other values cost no
// query.
void warnPanelRate(const QString& serviceCode, const QString& panelCode, int followsHospitalRates)
{
    if (followsHospitalRates != 0)
        return;
    const QString name = common::getFieldByCode(serviceCode, QStringLiteral("Service"));
    ui::dialogs().msgBox(QStringLiteral("Following Rates for ") + serviceCode + QStringLiteral("  ") + name
                             + QStringLiteral(" is General rate. Rates are not defined for the selected Panel ")
                             + panelCode,
                         ui::MsgButtons::OK);
}

} // namespace vqCOMMON
