/*
 * Searches payment documents of one kind and hands back the number of the chosen one. The caller
 * sets typ, paytype and the two exclusion flags before showing the dialog; showEvent turns typ and
 * paytype into checked buttons, and buildQuery then reads the buttons, not those two fields. The
 * flags are read directly while the statement is built. The select list and the headings in
 * updtgrid must keep the same order.
 */
#include "patient/search/frmreceiptSearch.h"

#include "common/text.h"
#include "patient/bills/balance.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace vqCOMMON {

namespace {
// Indexed by paytype, so the order has to stay receipt, refund, credit note, debit note. The names
// must match the buttons made in the constructor.
const char* const kKinds[] = {"optRect", "optRefund", "optCreitNote", "optchqbounce"};
}

frmreceiptSearch::frmreceiptSearch(QWidget* parent)
    : SearchDialogBase(parent)
{
    setObjectName(QStringLiteral("frmreceiptSearch"));
    setWindowTitle(QStringLiteral("Search Receipt No"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    fraDates->setTitle(QStringLiteral("Remember Payment Date"));
    addBox("txtcode", "Reg. No Like");
    addBox("txtname", "Name Like");
    addBox("txtage", "Age ");
    addCombo("cmbsex", "Sex", {QStringLiteral("All"), QStringLiteral("Male"), QStringLiteral("Female")}, true);
    addBox("txtchqno", "Cheque No Like");
    addBox("txtrectno", "Receipt No Like");
    auto* kind = addOptions(QString(), {{"optRect", "Receipt"},
                                        {"optRefund", "Refund"},
                                        {"optCreitNote", "Credit Note"},
                                        {"optchqbounce", "Debit Note (cheque Bounce)"}});
    kind->setObjectName(QStringLiteral("fraKind"));
    // The clerk sees the kind but can't change it; showEvent checks the button by code, which
    // works in a disabled box too.
    kind->setEnabled(false);
    auto* visit = addOptions(QString(), {{"optOPD", "OPD"}, {"optIPD", "IPD"}, {"optAny", "Any"}}, "optAny");
    // showEvent finds the box by this name to lock it when the caller fixes the visit kind.
    visit->setObjectName(QStringLiteral("fraVisit"));
    sortcombo->addItems({QStringLiteral("Registration No"), QStringLiteral("Date"), QStringLiteral("Receipt No")});
    sortcombo->setCurrentIndex(1);
    finishLayout(QStringLiteral("Search for Receipt"),
                 QStringLiteral("Double-Click or Press Enter on the Receipt to be Selected"));
}

void frmreceiptSearch::showEvent(QShowEvent* event)
{
    auto* visit = findChild<QGroupBox*>(QStringLiteral("fraVisit"));
    // A blank typ leaves the box open with Any checked. Otherwise "i" or "I" checks IPD, any other
    // text checks OPD, and the box is locked.
    if (!typ.trimmed().isEmpty()) {
        findChild<QRadioButton*>(typ.trimmed().toUpper() == QLatin1String("I") ? QStringLiteral("optIPD")
                                                                              : QStringLiteral("optOPD"))
            ->setChecked(true);
        visit->setEnabled(false);
    }
    // A paytype outside 0 to 3, such as 7 or -1, falls back to 0, the receipt, which keeps the
    // index inside kKinds.
    const int k = paytype >= 0 && paytype <= 3 ? paytype : 0;
    findChild<QRadioButton*>(QString::fromLatin1(kKinds[k]))->setChecked(true);
    SearchDialogBase::showEvent(event);
}

void frmreceiptSearch::buildQuery(QString& sql, QVariantList& binds) const
{
    BoundWhere w;
    w.beginsWith(QStringLiteral("Payment.patno"), boxText("txtcode"));
    w.contains(QStringLiteral("patient.name"), boxText("txtname"));
    // An age goes in as a number; a text that is no whole number adds nothing.
    bool whole = false;
    const int age = boxText("txtage").trimmed().toInt(&whole);
    if (whole)
        w.add(QStringLiteral("patient.age = ?"), {age});
    // "All" and a blank text match neither test and leave the sex open.
    const QString sex = boxText("cmbsex").trimmed().toUpper();
    if (sex == QLatin1String("MALE"))
        w.add(QStringLiteral("patient.Sex = 'M'"));
    else if (sex == QLatin1String("FEMALE"))
        w.add(QStringLiteral("patient.Sex = 'F'"));
    w.contains(QStringLiteral("payment.chqno"), boxText("txtchqno"));
    w.contains(QStringLiteral("payment.rectno"), boxText("txtrectno"));
    // The null test inside the subquery matters: in SQL a single null among the values makes "not
    // in" true for no row, and the list would come back empty.
    if (NotincludeinVqrequestcancel)
        w.add(QStringLiteral("payment.rectno not in (select receiptno from vq_Request_Cancellation where receiptno is "
                             "not null)"));
    // Kind 0 stands when none of the three other buttons is checked. Only the bounced cheque also
    // passes a type.
    long kind = 0;
    long type = 0;
    if (option("optRefund"))
        kind = 1;
    else if (option("optCreitNote"))
        kind = 2;
    else if (option("optchqbounce")) {
        kind = 3;
        type = 14;
    }
    // The returned list is set straight after "in", so it has to bring its own brackets.
    w.add(QStringLiteral("payment.ptype in ") + getPaymentTypeList(kind, true, type, false));
    if (const auto win = dateWindow())
        w.add(QStringLiteral("payment.bdate >= ? and payment.bdate < ?"), {win->from, win->until});
    // Typ G counts as OPD here. A payment whose bill is not on file has a null typ: it is listed
    // under Any but drops out under OPD and IPD.
    if (option("optOPD"))
        w.add(QStringLiteral("Bills.typ in ('O','G')"));
    else if (option("optIPD"))
        w.add(QStringLiteral("Bills.typ = 'I'"));
    // A null compared with <> is not true in SQL, so without the second test receipts that were
    // never flagged would vanish along with the cancelled ones.
    if (ishidecancelreceipt)
        w.add(QStringLiteral("(payment.CANCEL <> 'Y' or payment.CANCEL is null)"));
    const QString sort = sortcombo->currentText().trimmed().toUpper();
    const QString order = sort == QLatin1String("REGISTRATION NO") ? QStringLiteral("Payment.Patno")
                          : sort == QLatin1String("DATE")          ? QStringLiteral("payment.bdate")
                          : sort == QLatin1String("RECEIPT NO")    ? QStringLiteral("Payment.Rectno")
                                                                   : QStringLiteral("Patient.Name");
    // "where 1=1" holds for every row and is there so that the appended conditions can follow it.
    // The bill links the payment to its patient, hence the order of the two joins.
    sql = QStringLiteral("select payment.rectno, Payment.patno, payment.bdate, patient.name, Bills.pcode, "
                         "payment.chqno, payment.chqdt, Bills.typ from Payment left outer join Bills on Payment.patno "
                         "= Bills.patno left outer join Patient on Bills.pcode = patient.code where 1=1")
        + w.sql + QStringLiteral(" order by ") + order;
    binds = w.binds;
}

void frmreceiptSearch::updtgrid()
{
    // Column 0 is the receipt number that keyColumn hands to selrectno; 2 and 6 are the payment
    // and cheque dates.
    setColumns({{"Receipt No", 1500},
                {"Registration No", 1500},
                {"Date", 1500},
                {"Name", 3500},
                {"Patient Code", 1500},
                {"Cheque No", 1000},
                {"Cheque Date", 1000},
                {"Type", 1000}});
    formatDates({2, 6});
}

} // namespace vqCOMMON
