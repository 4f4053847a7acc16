/*
 * Builds the OPD card search: the filter boxes, the statement made from them and the grid for its
 * rows. The age bands, patient columns and patient conditions here are free functions because the
 * registration number search uses them too. Conditions gather in a BoundWhere as text with ? marks
 * beside a list of values, so text and values must grow in the same order. The select list, the
 * grid headings and the column numbers in updtgrid describe the same columns and have to change
 * together.
 */
#include "patient/search/frmopdcardsearchform.h"

#include "common/dialect.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>

namespace vqCOMMON {

QStringList ageBands()
{
    // The position in this list is the ageBand that addPatientFilters switches on, so a band added
    // or moved here needs the same change there. Position 0 sets no age condition.
    return {QStringLiteral("Don't Remeber"), QStringLiteral("Below 14 yrs"), QStringLiteral("15-30 yrs"),
            QStringLiteral("31-50 yrs"), QStringLiteral("51 and above")};
}

QString patientSelectColumns()
{
    // These ten columns pair one to one with patientGridColumns; one added here shifts the address
    // and phone columns each dialog names in updtgrid.
    return QStringLiteral("Patient.Name, Patient.gName, Patient.Age, Patient.sex, Patient.Addr1, Patient.addr2, "
                          "Patient.city, Patient.phone1, Patient.phone2, Patient.mobile");
}

QList<QPair<const char*, int>> patientGridColumns()
{
    // The entries without a heading hold the places of addr2, city, phone2 and mobile, so that the
    // headings after them still stand over their own fields.
    return {{"Name", 1500},   {"Guardian Name", 1200}, {"Age", 500}, {"Sex", 500}, {"Address", 4300},
            {nullptr, 0},     {nullptr, 0},            {"Phone", 2500}, {nullptr, 0}, {nullptr, 0}};
}

void addPatientFilters(BoundWhere& w, const SearchDialogBase&, const QString& sex, const QString& name,
                       const QString& guardian, int ageBand, const QString& address, const QString& phone)
{
    // A typed "m" becomes M and is compared with both M and m, so rows stored in either case are
    // found. Text other than M or F sets no condition.
    const QString s = sex.trimmed().toUpper();
    if (s == QLatin1String("M") || s == QLatin1String("F"))
        w.add(QStringLiteral("(Patient.sex = ? or Patient.sex = ?)"), {s, s.toLower()});
    w.contains(QStringLiteral("Patient.name"), name);
    w.contains(QStringLiteral("Patient.gname"), guardian);
    // The bands meet without a gap: age 30 falls in band 2, age 31 in band 3. With nothing chosen
    // the index is -1 and, like 0, adds nothing. A patient without a stored age matches none of
    // the four.
    switch (ageBand) {
    case 1: w.add(QStringLiteral("Patient.age <= 14")); break;
    case 2: w.add(QStringLiteral("Patient.age > 14 and Patient.age <= 30")); break;
    case 3: w.add(QStringLiteral("Patient.age > 30 and Patient.age <= 50")); break;
    case 4: w.add(QStringLiteral("Patient.age > 50")); break;
    default: break;
    }
    w.containsAny({QStringLiteral("Patient.addr1"), QStringLiteral("Patient.addr2"), QStringLiteral("Patient.CITY")},
                  address);
    w.containsAny({QStringLiteral("Patient.phone1"), QStringLiteral("Patient.phone2"), QStringLiteral("Patient.mobile")},
                  phone);
}

frmopdcardsearchform::frmopdcardsearchform(QWidget* parent)
    : SearchDialogBase(parent)
{
    setObjectName(QStringLiteral("frmopdcardsearchform"));
    setWindowTitle(QStringLiteral("Search OPD Card Patient"));
    addBox("txtopdcardno", "OPD Card No");
    addBox("txtcode", "OPD No");
    addBox("txtpatientid", "Patient ID");
    addBox("txtname", "Name Like");
    addBox("txtGuardianname", "Guardian Name");
    addBox("taddr1", "Address Like");
    addBox("tphone", "Telephone No");
    addCombo("cmbage", "Age", ageBands(), false);
    addCombo("cmbsex", "Sex", {QStringLiteral("M"), QStringLiteral("F")}, true)->setCurrentIndex(-1);
    sortcombo->addItems({QStringLiteral("OPD No"), QStringLiteral("OPD Card No"), QStringLiteral("Date")});
    sortcombo->setCurrentIndex(1);
    addOptions(QStringLiteral("Panel or Regular"),
               {{"optregular", "Regular"}, {"optPanel", "Panel"}, {"optpanelany", "Any"}}, "optpanelany");
    finishLayout(QStringLiteral("Search for OPD Patient"),
                 QStringLiteral("Double-Click or Press Enter on the Patient to be Selected"));
}

void frmopdcardsearchform::buildQuery(QString& sql, QVariantList& binds) const
{
    BoundWhere w;
    w.beginsWith(QStringLiteral("Bills.cardno"), boxText("txtopdcardno"));
    w.beginsWith(QStringLiteral("Bills.Patno"), boxText("txtcode"));
    const QString id = boxText("txtpatientid");
    // Kept apart from w so that the patient ID condition below can go in ahead of these.
    BoundWhere patient;
    addPatientFilters(patient, *this, boxText("cmbsex"), boxText("txtname"), boxText("txtGuardianname"),
                      findChild<QComboBox*>(QStringLiteral("cmbage"))->currentIndex(), boxText("taddr1"),
                      boxText("tphone"));
    // The patient ID stands between the guardian and the age band.
    if (!id.trimmed().isEmpty())
        w.add(QStringLiteral("(Patient.code like ? or CC.CARDNO like ?)"),
              {QLatin1Char('%') + id + QLatin1Char('%'), id + QLatin1Char('%')});
    // Text and values are appended side by side, after those of the patient ID; moving one without
    // the other would hand values to the wrong ? marks.
    w.sql += patient.sql;
    w.binds << patient.binds;
    // The window takes in its start and leaves out its end, so a visit stamped exactly at until is
    // not listed.
    if (const auto win = dateWindow())
        w.add(QStringLiteral("Bills.bdate >= ? and Bills.bdate < ?"), {win->from, win->until});
    addPanelCondition(w);
    const QString sort = sortcombo->currentText();
    const QString order = sort == QLatin1String("OPD No")        ? QStringLiteral("Bills.Patno")
                          : sort == QLatin1String("OPD Card No") ? QStringLiteral("Bills.Cardno")
                          : sort == QLatin1String("Date")        ? QStringLiteral("Bills.bdate")
                                                                 : QStringLiteral("Patient.Name");
    // The fixed condition on typ gives the filters something to follow when they are appended. The
    // outer joins keep a visit whose patient, consultant or current card is not on file.
    sql = QStringLiteral("select Bills.pcode, Bills.Patno, Bills.cardno, Bills.Bdate, ") + patientSelectColumns()
        + QStringLiteral(", Consmast.name from Bills left outer join Patient on "
                         "Bills.pcode = Patient.code left outer join Consmast on Bills.consinch = Consmast.code left "
                         "outer join Current_Card CC on CC.Pcode = Patient.code where Bills.typ = 'O'")
        + w.sql + QStringLiteral(" order by ") + order;
    binds = w.binds;
}

void frmopdcardsearchform::updtgrid()
{
    // Four visit columns come first, so the patient's start at 4, the address at 8 and the phone
    // at 11. Column 2, the card number, is the one keyColumn hands back.
    setColumns(QList<QPair<const char*, int>>{{"Patient No", 1000}, {"OPD No", -1}, {"OPD Card No", 1500}, {"Date", 2500}}
               + patientGridColumns() + QList<QPair<const char*, int>>{{"Consultant", 2500}});
    formatDates({3});
    joinAddressAndPhone(8, 11);
}

} // namespace vqCOMMON
