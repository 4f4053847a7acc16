/*
 * Collects search criteria for out-patient bills and turns them into one statement with bound
 * values, whose rows are then laid out in the grid. The constructor gives each box a name, and
 * buildQuery reads the boxes back by those same names, adding a condition only for what was filled
 * in or set by the caller. After a search updtgrid dresses the rows by column position, so the
 * select list, the headings in LoadGrid and the numbers in updtgrid and keyColumn must stay in
 * step.
 */
#include "patient/search/frmSrchOPDPatient.h"

#include "common/dataaccess.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "patient/search/consultant.h"
#include "patient/search/frmSrchPatient.h"
#include "patient/search/frmopdcardsearchform.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/Named.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vqCOMMON {

using ui::named;

frmSrchOPDPatient::frmSrchOPDPatient(QWidget* parent)
    : PatientSearchDialog(parent)
{
    setObjectName(QStringLiteral("frmSrchOPDPatient"));
    setWindowTitle(QStringLiteral("Search for Existing OPD Patient"));
    addBox("txtcode", "OPD No");
    addBox("txtpcode", "Code Like");
    addBox("txtname", "Name Like");
    addBox("txtGaurdainName", "Guardain Name");
    addBox("taddr1", "Address Like");
    addBox("tphone", "Telephone No");
    // Index -1 leaves the sex unchosen, so a fresh dialog does not filter by it.
    addCombo("cmbsex", "Sex", {QStringLiteral("M"), QStringLiteral("F")}, true)->setCurrentIndex(-1);
    addCombo("cmbage", "Age", ageBands(), false);
    txtxcons = addBox("txtxcons", "Consultant");
    sortcombo->addItems({QStringLiteral("OPD No"), QStringLiteral("Date"), QStringLiteral("Name")});
    sortcombo->setCurrentIndex(2);
    addOptions(QStringLiteral("Panel or Regular"),
               {{"optregular", "Regular"}, {"optPanel", "Panel"}, {"optpanelany", "Any"}}, "optpanelany");
    addOptions(QString(), {{"optCardPAtient", "OPD Card"}, {"optOPD", "General"}, {"optAny", "Any"}}, "optAny");
    // Leaving the box swaps what was typed for the code of the consultant found. If none is chosen
    // the typed text stays, and buildQuery then compares it with bills.consinch as if it were a
    // code.
    onLostFocus(txtxcons, [this] {
        QString typed = txtxcons->text();
        if (typed.trimmed().isEmpty())
            return;
        if (const std::optional<VQServiceDetails> found = searchConsultant(typed))
            txtxcons->setText(found->code);
    });
    finishLayout(QStringLiteral("Search for OPD Patient"),
                 QStringLiteral("Double-Click or Press Enter on the Patient to be Selected"));
    // Made after the layout so that it stays out of it and floats over the grid.
    frameserach = named(new QGroupBox(QStringLiteral("Searching"), this), "frameserach");
    auto* wait = new QVBoxLayout(frameserach);
    wait->addWidget(new QLabel(QStringLiteral("Please Wait Searching........"), frameserach));
    frameserach->hide();
}

void frmSrchOPDPatient::searching(bool on)
{
    if (!on) {
        frameserach->hide();
        return;
    }
    // The size must be settled before the move, because centring uses it: a box 200 wide in a
    // dialog 900 wide goes to x = 350.
    frameserach->adjustSize();
    frameserach->move((width() - frameserach->width()) / 2, (height() - frameserach->height()) / 2);
    frameserach->raise();
    frameserach->show();
    // Drawn now: the statement holds the event loop until it is done.
    repaint();
}

void frmSrchOPDPatient::showEvent(QShowEvent* event)
{
    if (!pcode.trimmed().isEmpty())
        control<QLabel>(QStringLiteral("lblheading"))
            ->setText(QStringLiteral("Search for OPD Patient For Patient Code ") + pcode);
    PatientSearchDialog::showEvent(event);
    // Comes after the base class has handled the event, so that this focus is the one that lasts.
    if (defaultfocusonname)
        setFocusTo(control<QLineEdit>(QStringLiteral("txtpcode")));
}

// Text and values grow together: the values are matched to the question marks by position, so a
// condition must add both at the same point.
void frmSrchOPDPatient::buildQuery(QString& sql, QVariantList& binds) const
{
    BoundWhere w;
    w.beginsWith(QStringLiteral("bills.patno"), boxText("txtcode"));
    if (!txtxcons->text().trimmed().isEmpty())
        w.add(QStringLiteral("bills.consinch = ?"), {txtxcons->text()});
    const QString sex = boxText("cmbsex").trimmed().toUpper();
    if (sex == QLatin1String("M") || sex == QLatin1String("F"))
        w.add(QStringLiteral("(patient.sex = ? or patient.sex = ?)"), {sex, sex.toLower()});
    w.beginsWithIndexed(QStringLiteral("patient.name"), boxText("txtname"));
    const QString code = boxText("txtpcode");
    // The typed start may fit the patient's code or the card number; the latter is why the
    // statement joins Current_Card.
    if (!code.trimmed().isEmpty())
        w.add(QStringLiteral("(Patient.Code like ? or CC.CARDNO like ?)"), {code + QLatin1Char('%'), code + QLatin1Char('%')});
    w.contains(QStringLiteral("patient.gname"), boxText("txtGaurdainName"));
    BoundWhere rest;
    addPatientFilters(rest, *this, {}, {}, {}, control<QComboBox>(QStringLiteral("cmbage"))->currentIndex(),
                      boxText("taddr1"), boxText("tphone"));
    w.sql += rest.sql;
    w.binds << rest.binds;
    // The window is half open: a bill exactly at from is found, one exactly at until is not.
    if (const auto win = dateWindow())
        w.add(QStringLiteral("bdate >= ? and bdate < ?"), {win->from, win->until});
    addPanelCondition(w);
    // "Any" adds nothing, since the statement already limits typ to 'O' and 'G'.
    if (option("optCardPAtient"))
        w.add(QStringLiteral("bills.typ = 'O'"));
    else if (option("optOPD"))
        w.add(QStringLiteral("bills.typ = 'G'"));
    if (!pcode.trimmed().isEmpty())
        w.add(QStringLiteral("bills.pcode = ?"), {pcode});
    if (ISEMERGENCY)
        w.add(QStringLiteral("bills.emergencytypeopd = 1"));
    // This asks for typ 'O' by itself, so together with the "General" option, which asks for 'G',
    // no bill can match.
    if (!opdType.trimmed().isEmpty())
        w.add(QStringLiteral("bills.typ = 'O' and bills.typeopd = ? and bills.Patno = bills.cardno"), {opdType});
    if (showOnlyAddmitted)
        w.add(QStringLiteral("bills.discharge <> 'Y'"));
    // "Name" is the fall-through case. The bill number comes second in the other two orders, so
    // that bills of the same date or name keep a steady sequence.
    const QString sort = sortcombo->currentText();
    const QString order = sort == QLatin1String("OPD No") ? QStringLiteral("Bills.Patno")
                          : sort == QLatin1String("Date") ? QStringLiteral("Bills.Bdate, Bills.Patno")
                                                          : QStringLiteral("Patient.Name, Bills.Patno");
    // The left joins keep a bill whose patient or consultant is not on file, as long as no
    // condition on those tables is added.
    sql = QStringLiteral("select Bills.Patno, Bills.Bdate, Patient.Name, Patient.gName, Patient.Age, Patient.sex, "
                         "Patient.Addr1, Patient.addr2, Patient.city, Patient.phone1, Patient.phone2, Patient.mobile, "
                         "Consmast.Name as Cons, Bills.Amt from Bills left outer join Patient on Bills.pcode = "
                         "Patient.code left outer join Consmast on Bills.consinch = consmast.code left outer join "
                         "Current_Card CC on CC.Pcode = Patient.code where bills.typ in ('O','G') and (entrytype is null "
                         "or entrytype = 0)")
        + w.sql + QStringLiteral(" order by ") + order;
    binds = w.binds;
}

void frmSrchOPDPatient::LoadGrid()
{
    // The columns without a heading are 7, 8, 10 and 11: the further address and phone parts,
    // given no width because updtgrid gathers them into columns 6 and 9.
    setColumns({{"OPD No", 1300}, {"Date", 1200}, {"Name", 2400}, {"Guardian Name", 1800}, {"Age", 500},
                {"Sex", 500}, {"Address", 4300}, {nullptr, 0}, {nullptr, 0}, {"Phone", 2500}, {nullptr, 0},
                {nullptr, 0}, {"Consultant", 2500}, {"Bill Amount", 1500}});
}

void frmSrchOPDPatient::updtgrid()
{
    LoadGrid();
    formatDates({1});
    joinAddressAndPhone(6, 9);
}

} // namespace vqCOMMON
