/*
 * Rebuilds the stored totals of one patient's bill from its billtr rows. The bills row is read
 * first, because its discharge mark can stop the work before anything is written, and its
 * concession and tax percentage are needed at the end. The optional service-charge step then
 * changes a line in billtr, so the lines are read a second time before they are summed. The sums
 * go into the bills row and the balance is refreshed last, from the new figures. Every statement
 * here uses the one connection, so lines the caller has written but not yet committed are counted
 * too.
 */
#include "patient/bills/billtotals.h"

#include "common/dataaccess.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "patient/bills/balance.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Rounding.h"

namespace vqCOMMON {

namespace {

struct BillLine {
    double amt = 0;
    double consp = 0;
    double taxamount = 0;
    double serviceChargePercent = 0;
    bool serviceChargeEntry = false;
    QString icode;
};

// The lines that count: status Null or anything but "C".
QList<BillLine> liveLines(db::Connection& c, const QString& patientNo)
{
    db::Recordset rs = c.openRecordset(
        QStringLiteral("select amt, consp, taxamount, servicechargeper, isservicechargeEntry, icode from billtr "
                       "where patno = ? and (status is null or status <> 'C')"),
        db::CursorType::Static, db::LockType::ReadOnly, {patientNo});
    QList<BillLine> out;
    for (; !rs.eof(); rs.moveNext()) {
        BillLine l;
        l.amt = common::toDouble(rs.value(QStringLiteral("amt")));
        l.consp = common::toDouble(rs.value(QStringLiteral("consp")));
        l.taxamount = common::toDouble(rs.value(QStringLiteral("taxamount")));
        l.serviceChargePercent = common::toDouble(rs.value(QStringLiteral("servicechargeper")));
        // Only the value 1 marks a service-charge line; any other number counts as an ordinary
        // line.
        l.serviceChargeEntry = common::toDouble(rs.value(QStringLiteral("isservicechargeEntry"))) == 1;
        l.icode = common::toText(rs.value(QStringLiteral("icode")));
        out << l;
    }
    return out;
}

} // namespace

// Both percentages are whole numbers, not fractions: amt 1000 with 10 concession and 5 service
// charge gives 1000 * 0.9 * 0.05 = 45. With roundWhole, 250 at 5 percent is 12.5 and becomes 12.
double lineServiceCharge(double amt, double concessionPercent, double serviceChargePercent, bool roundWhole)
{
    const double charge = amt * ((100 - concessionPercent) / 100) * (serviceChargePercent / 100);
    return roundWhole ? vb::round(charge) : charge;
}

void updateBillTotals(const QString& patientNo, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    double billConcession = 0;
    double billTaxPercent = 0;
    bool hasBill = false;
    {
        db::Recordset rs = c.openRecordset(QStringLiteral("select consa, taxp, discharge from bills where patno = ?"),
                                           db::CursorType::Static, db::LockType::ReadOnly, {patientNo});
        if (!rs.eof()) {
            hasBill = true;
            // Leaving here skips the balance as well as the totals, so nothing of a discharged
            // patient is touched.
            if (common::toText(rs.value(QStringLiteral("discharge"))).trimmed().toUpper() == QLatin1String("Y"))
                return;
            billConcession = common::toDouble(rs.value(QStringLiteral("consa")));
            billTaxPercent = common::toDouble(rs.value(QStringLiteral("taxp")));
        }
    }
    QList<BillLine> lines = liveLines(c, patientNo);
    if (common::isYes(common::getTuningValue(QStringLiteral("ipussrchpc"), QStringLiteral("N")))) {
        const bool roundWhole = common::isYes(common::getTuningValue(QStringLiteral("SysRndsvch"), QStringLiteral("Y")));
        double total = 0;
        QString chargeCode;
        for (const BillLine& l : lines) {
            // Each line is rounded before it is added, so the total can differ from a rounded sum:
            // two lines of 12.5 each add up to 24, not 25.
            total += lineServiceCharge(l.amt, l.consp, l.serviceChargePercent, roundWhole);
            if (l.serviceChargeEntry)
                chargeCode = l.icode;
        }
        if (!chargeCode.trimmed().isEmpty()) {
            // Every marked line of that code, a cancelled one included.
            c.execute(QStringLiteral("update billtr set amt = ? where patno = ? and icode = ? and isservicechargeEntry = 1"),
                      {total, patientNo, chargeCode});
            // The amounts in memory are out of date after the update; without this second read the
            // gross and net would still hold the old service charge.
            lines = liveLines(c, patientNo);
        }
    }
    double gross = 0, concession = 0, net = 0, tax = 0;
    for (const BillLine& l : lines) {
        gross += l.amt;
        concession += l.amt * l.consp / 100;
        net += l.amt - l.amt * l.consp / 100;
        tax += l.taxamount;
    }
    // With this setting the tax is worked out on the whole bill and the tax amounts of the lines
    // are dropped. The base is net of the line concessions but not of the bill's own concession:
    // net 900, taxp 5 and consa 50 give tax 45 and amount 900 - 50 + 45 = 895.
    if (common::isYes(common::getTuningValue(QStringLiteral("sytxcmpbl"), QStringLiteral("N"))))
        tax = net * billTaxPercent / 100;
    // The billing base's own rounding setting, read from its table on this connection.
    const bool roundWhole =
        common::getFieldWhere(QStringLiteral("code"), QStringLiteral("syrndoff"), QStringLiteral("systun"),
                              QStringLiteral("value"), {}, {}, &c)
            .trimmed()
            .toUpper()
        == QLatin1String("Y");
    const double amount = vb::round(net - billConcession + tax, roundWhole ? 0 : 2);
    // A patient without a bills row gets none created here; his balance is still refreshed below.
    if (hasBill)
        c.execute(QStringLiteral("update bills set totalamt = ?, dptcons = ?, taxamount = ?, amt = ? where patno = ?"),
                  {gross, concession, tax, amount, patientNo});
    updatePatientBalance(patientNo, &c);
}

} // namespace vqCOMMON
