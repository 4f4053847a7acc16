/*
 * Checks typed codes as the clerk leaves each box, and gathers the window's choices into two value
 * structs. params() steers the read that cmdshow_Click starts, and reportOptions() steers the
 * print that printreport makes. Both read the widgets afresh at each call, except that the printed
 * period comes from members cmdshow_Click fills.
 */
#include "reports/salereg/frmSaleRegister.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "controls/zuTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <functional>

using namespace salereg;

void frmSaleRegister::wireLookups()
{
    // make builds the arguments when the box is left, not when it is wired, so a query follows the
    // choices of that moment. A blank box returns before any look-up, so a filter can be cleared.
    auto lookup = [this](QLineEdit* b, std::function<common::LookupArgs()> make) {
        onValidate(b, [b, make](bool&) {
            if (b->text().trimmed().isEmpty())
                return;
            common::LookupArgs a = make();
            a.value = b->text();
            b->setText(common::lookupCode(a));
        });
    };
    auto args = [](const char* table, const char* key, const QString& query, const char* order, const char* columns) {
        common::LookupArgs a;
        a.table = QString::fromLatin1(table);
        a.codeColumn = QString::fromLatin1(key);
        a.listQuery = query;
        a.order = QString::fromLatin1(order);
        a.orders = QString::fromLatin1(columns);
        a.caption = QStringLiteral("Search form");
        return a;
    };
    // The handlers outlive this method, so args is copied into them; a reference would point at a
    // local that is gone.
    lookup(txtAccount, [=] { return args("client", "code", QStringLiteral("select * from client"), "name", "code`name"); });
    for (int i = 0; i < 4; ++i)
        lookup(txtaddhead[i],
               [=] { return args("billhdma", "Code", QStringLiteral("Select * from billhdma"), "Name", "Code`Name"); });
    lookup(txtParticularUser, [=] {
        return args("userrole", "username", QStringLiteral("select username,role from userrole "), "username",
                    "username`role");
    });
    // Bill numbers of the login store, the store written as an escaped literal.
    auto billArgs = [this, args] {
        const QString store = QLatin1Char('\'') + common::sqlEscape(gStoreGroup) + QLatin1Char('\'');
        // With neither radio button checked the list offers both kinds; with optSA checked only
        // 'SA' bills remain in it.
        QString include = QStringLiteral(" and tc in('SA','SR')");
        if (optSA->isChecked())
            include = QStringLiteral(" and tc in('SA')");
        else if (optSRE->isChecked())
            include = QStringLiteral(" and tc in ('SR')");
        common::LookupArgs a = args("StoreBill", "billno",
                                    QStringLiteral("select billno, name from StoreBill where  gcode=") + store + include,
                                    "billno", "BillNo`Name");
        a.extraCondition = QStringLiteral(" gcode=") + store;
        return a;
    };
    // This box has its own handler because it also fills the upper bound: leaving it on bill 120
    // makes the range 120 to 120, and entering 125 in txtTobill afterwards widens it. Leaving this
    // box again overwrites txtTobill once more.
    onValidate(txtFrombill, [this, billArgs](bool&) {
        if (txtFrombill->text().trimmed().isEmpty())
            return;
        common::LookupArgs a = billArgs();
        a.value = txtFrombill->text();
        txtFrombill->setText(common::lookupCode(a));
        txtTobill->setText(txtFrombill->text());
    });
    lookup(txtTobill, billArgs);
    onValidate(txtPatNo, [this](bool&) {
        if (txtPatNo->text().trimmed().isEmpty())
            return;
        common::LookupArgs a;
        a.table = QStringLiteral("Bills");
        a.codeColumn = QStringLiteral("patno");
        // max() makes each subquery yield a single value per bill, even when several rows share a
        // code.
        a.listQuery = QStringLiteral("select PatNo, PCode, BillNo, (select max(name) from patient where patient.code = "
                                     "Bills.pcode) as PatientName, (select max(name) from panel where panel.code = "
                                     "Bills.panel) as \"Panel\" from Bills");
        a.order = QStringLiteral("PatNo");
        a.orders = QStringLiteral("PatNo`PCode`BillNo`PatientName`Panel");
        a.caption = QStringLiteral("Choose Registration No");
        a.value = txtPatNo->text();
        txtPatNo->setText(common::lookupCode(a));
        // The label takes two steps: the number as the look-up left it gives a PCode from Bills,
        // and that code gives the patient. Without a code the label is emptied, so an earlier
        // patient does not stay beside a new number.
        const QString pcode = common::getFieldWhere(QStringLiteral("PatNo"), txtPatNo->text(), QStringLiteral("Bills"),
                                                    QStringLiteral("PCode"));
        lblPName->setText(pcode.isEmpty() ? QString() : common::getFieldByCode(pcode, QStringLiteral("patient")));
    });
}

// name has to be the object name of a zuTextBox inside this window, as the value is read straight
// from the child found.
double frmSaleRegister::box(const char* name) const
{
    return findChild<controls::zuTextBox*>(QString::fromLatin1(name))->keptValue();
}

SaleRegisterParams frmSaleRegister::params() const
{
    SaleRegisterParams p;
    p.kinds = m_kinds;
    p.account = txtAccount->text();
    p.include = optSA->isChecked() ? SaleRegisterParams::Sale
                : optSRE->isChecked() ? SaleRegisterParams::Return
                                      : SaleRegisterParams::All;
    p.patNo = txtPatNo->text();
    p.byUser = chkParticular->isChecked();
    p.user = txtParticularUser->text();
    // The date choice wins: billWise is set only when Optdate is off and Optbill is on.
    p.billWise = !Optdate->isChecked() && Optbill->isChecked();
    p.timeShow = ChkTimeShow->isChecked();
    p.from = fdate->date();
    p.to = tdate->date();
    p.fromTime = DTPfromDate->dateTime();
    p.toTime = DTPtoDate->dateTime();
    p.fromBill = txtFrombill->text();
    p.toBill = txtTobill->text();
    p.type = optTypeCash->isChecked() ? SaleRegisterParams::Cash
             : optTypeCredit->isChecked() ? SaleRegisterParams::Credit
                                          : SaleRegisterParams::AnyType;
    p.mrd = optMrdNo->isChecked() ? SaleRegisterParams::WithMrd
            : optWithoutMRDNO->isChecked() ? SaleRegisterParams::WithoutMrd
                                           : SaleRegisterParams::AnyMrd;
    for (int i = 0; i < 4; ++i)
        p.heads[i] = txtaddhead[i]->text();
    p.amountMode = Combo1->currentText();
    // Case and outer blanks do not matter, so " yes " counts as YES; other text, or none, means
    // no.
    p.orderByBill = cmbOrd->currentText().trimmed().toUpper() == QLatin1String("YES");
    p.useBillGross = chkBillGrossAMT->isChecked();
    p.summary = CHKSummaryRep->isChecked();
    return p;
}

SaleReportOptions frmSaleRegister::reportOptions() const
{
    SaleReportOptions o;
    o.zu1 = box("zu1");
    o.zu2 = box("zu2");
    o.zu3 = box("zu3");
    o.zu4 = box("zu4");
    o.zu5 = box("zu5");
    o.zu6 = box("zu6");
    o.zu7 = box("zu7");
    o.zuheadamt = box("zuheadamt");
    o.zuConcession = box("zuConcession");
    o.zuambef = box("zuambef");
    o.zuMrdNo = box("zuMrdNo");
    o.zucash = box("zucash");
    o.zucredit = box("zucredit");
    o.zuLedger = box("zuLedger");
    o.zucreateduser = box("zucreateduser");
    o.cashCreditBreakup = chkGrpOnCashCredit->isChecked();
    o.summary = CHKSummaryRep->isChecked();
    o.orderByBill = cmbOrd->currentText().trimmed().toUpper() == QLatin1String("YES");
    // Taken from params() so that the read and the print derive type and include by one rule.
    const SaleRegisterParams p = params();
    o.type = p.type;
    o.include = p.include;
    o.account = txtAccount->text();
    o.patNo = txtPatNo->text();
    o.patientName = lblPName->text();
    o.byUser = chkParticular->isChecked();
    o.user = txtParticularUser->text();
    for (int i = 0; i < 4; ++i)
        o.heads[i] = txtaddhead[i]->text();
    // The period comes from the register read, not from the date boxes, which may have been
    // changed since.
    o.periodStart = m_periodStart;
    o.periodEnd = m_periodEnd;
    return o;
}
