/*
 * Searches visits by registration number, patient details, date and visit kind, and hands back the
 * chosen visit's registration number. It shares the age bands, patient columns and patient
 * conditions with the OPD card search. Some conditions test the listed visit itself, others ask
 * whether its patient has a suitable visit, and a row must pass both sorts. A pcode set by the
 * caller ties the search to one patient and shows in the heading.
 */
#include "patient/search/frmsearchregnopatient.h"

#include "common/utility.h"
#include "patient/search/frmopdcardsearchform.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QLabel>

namespace vqCOMMON {

frmsearchregnopatient::frmsearchregnopatient(QWidget* parent)
    : SearchDialogBase(parent)
{
    setObjectName(QStringLiteral("frmsearchregnopatient"));
    setWindowTitle(QStringLiteral("Search "));
    addBox("txtcode", "Reg. No");
    addBox("txtname", "Name Like");
    addBox("txtGuardianName", "Guardian Name");
    addBox("taddr1", "Address Like");
    addBox("tphone", "Telephone No");
    addCombo("cmbage", "Age", ageBands(), false);
    // Starts with no sex chosen, which addPatientFilters takes as no condition.
    addCombo("cmbsex", "Sex", {QStringLiteral("M"), QStringLiteral("F")}, true)->setCurrentIndex(-1);
    sortcombo->addItems({QStringLiteral("Registration No"), QStringLiteral("Date")});
    sortcombo->setCurrentIndex(1);
    addOptions(QStringLiteral("Panel or Regular"),
               {{"optregular", "Regular"}, {"optPanel", "Panel"}, {"optpanelany", "Any"}}, "optpanelany");
    addOptions(QString(), {{"optOPD", "OPD"}, {"optIPD", "IPD"}, {"optAny", "Any"}}, "optAny");
    finishLayout(QStringLiteral("Search for All Patient"),
                 QStringLiteral("Double-Click or Press Enter on the Patient to be Selected"));
}

void frmsearchregnopatient::showEvent(QShowEvent* event)
{
    // The heading is set as the dialog is shown, so pcode has to be filled before that; buildQuery
    // reads it again for each statement.
    if (!pcode.trimmed().isEmpty())
        findChild<QLabel*>(QStringLiteral("lblheading"))->setText(QStringLiteral("Search for Patient code='") + pcode);
    SearchDialogBase::showEvent(event);
}

void frmsearchregnopatient::buildQuery(QString& sql, QVariantList& binds) const
{
    BoundWhere w;
    w.beginsWith(QStringLiteral("Bills.Patno"), boxText("txtcode"));
    BoundWhere patient;
    // The shared filters are added in two calls. This one passes age band 0 and no address or
    // phone, so only sex, name and guardian can add a condition; the second call does the reverse,
    // and the patient code goes between them.
    addPatientFilters(patient, *this, boxText("cmbsex"), boxText("txtname"), boxText("txtGuardianName"), 0, {}, {});
    w.sql += patient.sql;
    w.binds << patient.binds;
    if (!pcode.trimmed().isEmpty())
        w.add(QStringLiteral("Patient.code = ?"), {pcode});
    BoundWhere rest;
    addPatientFilters(rest, *this, {}, {}, {}, findChild<QComboBox*>(QStringLiteral("cmbage"))->currentIndex(),
                      boxText("taddr1"), boxText("tphone"));
    w.sql += rest.sql;
    w.binds << rest.binds;
    // Kept for the whole method, since the listed visit's date and the test on the patient's
    // visits both need it.
    const auto win = dateWindow();
    if (win)
        w.add(QStringLiteral("Bills.bdate >= ? and Bills.bdate < ?"), {win->from, win->until});
    // The patient has a visit in the window: an OPD visit, an admission or a discharge.
    const QDateTime start = win ? win->from : common::zeroDate();
    // The six ? marks take the same start and end three times, for visit date, admission and
    // discharge. Without a window only the lower bound is tested, against zeroDate, and a visit
    // with none of the dates set does not count.
    if (win)
        w.add(QStringLiteral("exists (select 1 from Bills B2 where B2.pcode = Patient.code and ((B2.typ in ('O','G') "
                             "and B2.bdate >= ? and B2.bdate < ?) or (B2.typ = 'I' and B2.admission >= ? and "
                             "B2.admission < ?) or (B2.typ = 'I' and B2.disdate >= ? and B2.disdate < ?)))"),
              {start, win->until, start, win->until, start, win->until});
    else
        w.add(QStringLiteral("exists (select 1 from Bills B2 where B2.pcode = Patient.code and ((B2.typ in ('O','G') "
                             "and B2.bdate >= ?) or (B2.typ = 'I' and B2.admission >= ?) or (B2.typ = 'I' and "
                             "B2.disdate >= ?)))"),
              {start, start, start});
    addPanelCondition(w);
    // B3 is any visit of the same patient, so this asks whether the patient has a visit of the
    // chosen kind; it does not test the typ of the listed row. Any adds nothing.
    if (option("optOPD") || option("optIPD"))
        w.add(QStringLiteral("exists (select 1 from Bills B3 where B3.pcode = Patient.code and B3.typ in ")
              + (option("optOPD") ? QStringLiteral("('O','G')") : QStringLiteral("('I')"))
              + QStringLiteral(" and (B3.entrytype is null or B3.entrytype = 0))"));
    // "Date" orders by the visit date, visits without one last, then by name.
    const QString order = sortcombo->currentText().trimmed().toUpper() == QLatin1String("REGISTRATION NO")
        ? QStringLiteral("Bills.Patno")
        : QStringLiteral("case when Bills.Bdate is null then 1 else 0 end, Bills.Bdate, Patient.Name");
    // The brackets around the entrytype test are needed: without them the appended conditions
    // would bind to its second half only, and rows with a null entrytype would pass every filter.
    sql = QStringLiteral("select Bills.Patno, Bills.Bdate, ") + patientSelectColumns()
        + QStringLiteral(", Consmast.Name as ConsultantName from Bills left outer join Patient on Bills.pcode = "
                         "Patient.code left outer join Consmast on Bills.consinch = Consmast.code where (Bills.entrytype "
                         "is null or Bills.entrytype = 0)")
        + w.sql + QStringLiteral(" order by ") + order;
    binds = w.binds;
}

void frmsearchregnopatient::updtgrid()
{
    // Two visit columns come first, so the patient's start at 2, the address at 6 and the phone at
    // 9. Column 0 is what goes back in selpcode.
    setColumns(QList<QPair<const char*, int>>{{"Reg. No", 1000}, {"Date", 1500}} + patientGridColumns()
               + QList<QPair<const char*, int>>{{"Consultant", 2500}});
    formatDates({1});
    joinAddressAndPhone(6, 9);
}

} // namespace vqCOMMON
