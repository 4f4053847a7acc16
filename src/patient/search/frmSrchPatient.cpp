/*
 * Searches patients by many criteria and lists them with their bills, or one line per patient, as
 * a tuning value decides. buildQuery turns the boxes into one statement in three layers: the
 * patient criteria, a way round them for a typed card number, and the visit conditions that hold
 * for both. Before the main statement it may run small lookups of its own for the bar code and the
 * card. updtgrid then sets headings and widths by column position, so the select list and the
 * column numbers in LoadGrid and setipdopd depend on each other.
 */
#include "patient/search/frmSrchPatient.h"

#include "common/dataaccess.h"
#include "common/layoutmemory.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/zuTextBox.h"
#include "patient/search/consultant.h"
#include "patient/search/frmPatientBillDetails.h"
#include "patient/search/frmopdcardsearchform.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/Named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include <tuple>

namespace vqCOMMON {

namespace {

using ui::named;

// "Y" merges the rows to one per patient; "N" keeps the bill rows and gives the bill columns their
// headings and the visit type in words. Another value, or none, keeps the bill rows without those
// two additions.
QString oneRow()
{
    return common::getTuningValue(QStringLiteral("shwsinpats"), QString()).trimmed().toUpper();
}

} // namespace

frmSrchPatient::frmSrchPatient(QWidget* parent)
    : PatientSearchDialog(parent)
{
    setObjectName(QStringLiteral("frmSrchPatient"));
    setWindowTitle(QStringLiteral("Search for Existing Patient"));
    m_periodDays[0] = 8;
    m_periodDays[1] = 31;
    m_periodDays[2] = 367;
    addBox("txtcode", "Code Like");
    addBox("txtname", "Name Like");
    addBox("txtGuardianName", "Guardian Name");
    addBox("txtssno", "SSNO Like");
    addBox("taddr1", "Address Like");
    addBox("tphone", "Telephone No");
    addCombo("cmbsex", "Sex", {QStringLiteral("M"), QStringLiteral("F")}, true)->setCurrentIndex(-1);
    addCombo("cmbage", "Age", ageBands(), false);
    addBox("txtbarcode", "Bar Code ");
    txtconsinch = addBox("txtconsinch", "Consultant");
    chkamt = named(new QCheckBox(QStringLiteral("Search By Bill amount Range"), paramsFrame()), "chkamt");
    lblconsinch = named(new QLabel(paramsFrame()), "lblconsinch");
    place(chkamt, "");
    place(lblconsinch, "");
    // A bill amount: two decimals, never below zero.
    for (auto [box, name, caption] : {std::tuple{&zufamt, "zufamt", "Bill Amount"}, std::tuple{&zutoamt, "zutoamt", "To"}}) {
        *box = named(new controls::zuTextBox(paramsFrame()), name);
        (*box)->setNumeric(true, 2, false);
        // The loop works on the addresses of the two members, so it stores each new box in zufamt
        // or zutoamt as well as placing it.
        place(*box, caption);
    }
    sortcombo->addItems({QStringLiteral("Code"), QStringLiteral("Name")});
    // The list opens sorted by name, the second entry.
    sortcombo->setCurrentIndex(1);
    addOptions(QString(), {{"optOPD", "OPD"}, {"optIPD", "IPD"}, {"optAny", "Any"}}, "optAny");
    onLostFocus(txtconsinch, [this] { consultantLeft(); });
    // The layout commands under the grid: Save keeps the widths without a
    // word, Reset does what the one beside Show does.
    auto* saveBelow = named(new QPushButton(QStringLiteral("Save Layout")), "lblsavelayout");
    auto* resetBelow = named(new QPushButton(QStringLiteral("Reset Layout")), "lblreset");
    addHintButton(saveBelow);
    addHintButton(resetBelow);
    connect(saveBelow, &QPushButton::clicked, this, &frmSrchPatient::saveLayout);
    connect(resetBelow, &QPushButton::clicked, this, &frmSrchPatient::resetLayout);
    finishLayout(QStringLiteral("Search for Patient"),
                 QStringLiteral("Double-Click or Press Enter on the Patient to be Selected      F7: to see patient's "
                                "previous visits"));
}

void frmSrchPatient::showEvent(QShowEvent* event)
{
    // The name is filled in before the base class handles the event, so it is already in the box
    // for whatever happens there. A blank pname leaves the box alone.
    if (!pname.trimmed().isEmpty())
        control<QLineEdit>(QStringLiteral("txtname"))->setText(pname.trimmed().toUpper());
    PatientSearchDialog::showEvent(event);
}

// F7 works only while the grid has the focus; otherwise the key goes on to the base class. In the
// grid it counts as handled even when the row holds no patient.
bool frmSrchPatient::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F7 && grid()->view()->hasFocus()) {
        const int row = grid()->row();
        // Row 0 is the heading, and a row outside the grid gives an empty code, so no window opens
        // for either.
        const QString code = row >= 1 && row < grid()->rows() ? grid()->textMatrix(row, 0) : QString();
        if (!code.trimmed().isEmpty()) {
            frmPatientBillDetails details(this);
            // Must be set before the window is shown, since it reads the patient and the bills by
            // this code when it loads.
            details.pcode = code;
            ui::dialogs().showModal(&details);
        }
        return true;
    }
    return PatientSearchDialog::formKeyDown(event);
}

void frmSrchPatient::consultantLeft()
{
    QString typed = txtconsinch->text();
    if (typed.trimmed().isEmpty())
        return;
    // The label is only for the eye; buildQuery uses the text of the box, which is why a found
    // consultant's code has to replace what was typed.
    const std::optional<VQServiceDetails> found = searchConsultant(typed);
    // Nothing chosen: the box keeps what was typed and names no consultant.
    if (found) {
        txtconsinch->setText(found->code);
        lblconsinch->setText(found->Name);
    } else {
        lblconsinch->clear();
    }
}

// The first two characters tell which table knows the number and the rest is the number itself:
// "P:1234" looks up bill number 1234 in Bills and returns its pcode. Small letters work too. An
// unknown prefix returns empty without a query, as does a number that is not on file after one.
QString frmSrchPatient::barCodePatient(const QString& barCode) const
{
    const QString prefix = common::padL(barCode, 2).trimmed().toUpper();
    const QString rest = barCode.mid(2);
    QString sql;
    if (prefix == QLatin1String("R:"))
        sql = QStringLiteral("select pcode from payment where rectno = ?");
    else if (prefix == QLatin1String("T:"))
        sql = QStringLiteral("select code from Patient where code = ?");
    else if (prefix == QLatin1String("P:"))
        sql = QStringLiteral("select pcode from Bills where Patno = ?");
    else
        return {};
    db::Recordset rs = common::connectionOr(nullptr).openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, {rest});
    return rs.eof() ? QString() : common::toText(rs.value(0));
}

// The values are matched to the question marks by position, so each piece of text below is added
// in the same order as its values.
void frmSrchPatient::buildQuery(QString& sql, QVariantList& binds) const
{
    BoundWhere w;
    w.beginsWith(QStringLiteral("Patient.code"), boxText("txtcode"));
    const QString sex = boxText("cmbsex").trimmed().toUpper();
    if (sex == QLatin1String("M") || sex == QLatin1String("F"))
        w.add(QStringLiteral("(Patient.sex = ? or Patient.sex = ?)"), {sex, sex.toLower()});
    w.beginsWithIndexed(QStringLiteral("Patient.name"), boxText("txtname"));
    w.contains(QStringLiteral("Patient.gname"), boxText("txtGuardianName"));
    w.contains(QStringLiteral("Patient.ssno"), boxText("txtssno"));
    BoundWhere rest;
    addPatientFilters(rest, *this, {}, {}, {}, control<QComboBox>(QStringLiteral("cmbage"))->currentIndex(),
                      boxText("taddr1"), boxText("tphone"));
    w.sql += rest.sql;
    w.binds << rest.binds;
    // Either end may be left open: 500 and a blank box mean 500 or more, and two blank boxes add
    // nothing. A patient without bills has no amount to compare and drops out once an end is
    // given.
    if (chkamt->isChecked()) {
        if (!zufamt->text().trimmed().isEmpty())
            w.add(QStringLiteral("bills.amt >= ?"), {zufamt->value()});
        if (!zutoamt->text().trimmed().isEmpty())
            w.add(QStringLiteral("bills.amt <= ?"), {zutoamt->value()});
    }
    if (!txtconsinch->text().trimmed().isEmpty())
        w.add(QStringLiteral("bills.consinch = ?"), {txtconsinch->text()});
    const QString barCode = boxText("txtbarcode");
    if (!barCode.trimmed().isEmpty()) {
        // The lookup runs while the statement is being built, so the statement itself only ever
        // compares a patient code.
        const QString code = barCodePatient(barCode);
        // A bar code that names no patient finds none.
        if (code.trimmed().isEmpty())
            w.add(QStringLiteral("1 = 0"));
        else
            w.add(QStringLiteral("Patient.code = ?"), {code});
    }
    // The added conditions each bring their own "and", so they need a first term to follow; 1=1
    // also keeps the where valid when no box is filled.
    QString where = QStringLiteral(" 1=1") + w.sql;
    QVariantList values = w.binds;
    // The patient whose current card was typed is found whatever the other
    // patient criteria say; the visit period and type hold for every row.
    const QString typedCode = boxText("txtcode").trimmed();
    if (!typedCode.isEmpty()) {
        db::Recordset card = common::connectionOr(nullptr).openRecordset(
            QStringLiteral("select PCODE from Current_Card where CARDNO = ?"), db::CursorType::Static,
            db::LockType::ReadOnly, {typedCode});
        // If card C77 belongs to patient P5, the text becomes ((the criteria) or Patient.code = ?)
        // and P5 joins the end of the values. The outer brackets make the visit conditions added
        // later apply to both sides; without them "and" would bind to the card part alone.
        if (!card.eof() && !common::toText(card.value(0)).trimmed().isEmpty()) {
            where = QStringLiteral(" ((") + where + QStringLiteral(") or Patient.code = ?)");
            values << common::toText(card.value(0)).trimmed();
        }
    }
    BoundWhere visits;
    // This tests whether the patient has such a visit, not which bills are joined: a patient with
    // one visit in the window is listed with bills from other dates as well.
    if (const auto win = dateWindow()) {
        QString opd = QStringLiteral("typ in ('O','G')");
        QVariantList opdBinds;
        // The caller's OPD type narrows the out-patient branch only, and not at all when the
        // tuning value says yes. Indoor visits count whatever their type.
        if (!common::isYes(common::getTuningValue(QStringLiteral("sycngopdtyp"), QString()))
            && !chkOPDType.trimmed().isEmpty()) {
            opd += QStringLiteral(" and bills.typeopd = ?");
            opdBinds << chkOPDType;
        }
        // The OPD type's question mark stands before the dates, so its value must lead. The window
        // then appears three times, for the bill date, the admission and the discharge, each with
        // from included and until left out.
        visits.add(QStringLiteral("exists (select 1 from bills where bills.pcode = patient.code and ((") + opd
                       + QStringLiteral(" and bills.bdate >= ? and bills.bdate < ?) or (typ in ('I') and "
                                        "bills.admission >= ? and bills.admission < ?) or (typ in ('I') and "
                                        "bills.disdate >= ? and bills.disdate < ?)))"),
                   opdBinds + QVariantList{win->from, win->until, win->from, win->until, win->from, win->until});
    }
    // "Any" adds no test. Like the window, this asks for some visit of the kind, which need not be
    // the same visit that met the window.
    if (option("optOPD") || option("optIPD"))
        visits.add(QStringLiteral("exists (select 1 from bills where bills.pcode = patient.code and typ in ")
                   + (option("optOPD") ? QStringLiteral("('O','G')") : QStringLiteral("('I')"))
                   + QStringLiteral(" and (entrytype is null or entrytype = 0))"));
    where += visits.sql;
    values << visits.binds;
    // Columns 0 to 11 describe the patient and 12 to 22 the bill. The left join gives a row per
    // bill, and one with empty bill columns for a patient who has none.
    sql = QStringLiteral("select Patient.Code,Patient.Name,Patient.gname,Patient.ssno,Patient.Age,Patient.sex,"
                         "Patient.Addr1,Patient.addr2,Patient.city,Patient.phone1,Patient.phone2,Patient.mobile,"
                         "bills.typ as type,bills.amt as amount,panel.name as panel ,bills.Admission as AdmissionDate,"
                         "bills.Disdate as DischargeDate,bills.patno as registrationNo, bills.billno as BillNo,"
                         "vq_patientclass.name as Patientcategory ,consmast.name as Consultant,sourcemast.name as "
                         "Source,Bills.Username as UserName  from patient left outer join bills on "
                         "patient.code=bills.pcode left outer join panel on bills.panel=panel.code  left outer join "
                         "consmast on bills.consinch=Consmast.code left outer join sourcemast on "
                         "bills.source=sourcemast.code left outer join vq_patientclass on "
                         "bills.patientclass=vq_patientclass.code where ")
        + where;
    // The bill columns are left out so that distinct can merge the rows: a patient with three
    // bills becomes one line. This form is sorted by name whatever the sort box says.
    if (oneRow() == QLatin1String("Y"))
        sql = QStringLiteral("select distinct code,name,gname,ssno,Age,sex,Addr1,addr2,city,phone1,phone2,mobile from (")
            + sql + QStringLiteral(") found order by name");
    else
        sql += QStringLiteral(" order by ")
            + (sortcombo->currentText() == QLatin1String("Code") ? QStringLiteral("Patient.Code")
                                                                 : QStringLiteral("Patient.Name"));
    binds = values;
}

// The checks against cols() are needed because the number of columns varies: the one-line form has
// only 12.
void frmSrchPatient::LoadGrid()
{
    ui::FlexGrid* g = grid();
    g->setWordWrap(true);
    const QList<QPair<int, int>> widths{{0, 1000}, {1, 3500}, {2, 1400}, {4, 500}, {5, 500}, {6, 4300},
                                        {7, 0},    {8, 0},    {9, 2000}, {10, 0}, {11, 0}};
    for (const auto& [col, width] : widths)
        if (col < g->cols())
            g->setColWidth(col, width);
    QList<QPair<int, const char*>> headings{{0, "Code"}, {3, "SSNo"}, {1, "Name"}, {2, "Guardian Name"},
                                            {4, "Age"},  {5, "Sex"},  {6, "Address"}, {9, "Phone"}};
    // These numbers are positions in the longer select list and must follow it when a column is
    // added or moved.
    if (oneRow() == QLatin1String("N"))
        headings << QList<QPair<int, const char*>>{{13, "Amount"},         {12, "Type"},           {15, "Admission Date"},
                                                   {16, "Discharge Date"}, {17, "Registration No"}, {18, "Bill No"},
                                                   {19, "Patient Class"},  {20, "Consultant"},     {21, "Source"},
                                                   {22, "User"}};
    for (const auto& [col, text] : headings)
        if (col < g->cols())
            g->setTextMatrix(0, col, QString::fromLatin1(text));
}

void frmSrchPatient::updtgrid()
{
    LoadGrid();
    // Gathers the address parts from column 6 on and the phones from column 9 on, the columns that
    // LoadGrid leaves wide.
    joinAddressAndPhone(6, 9);
    if (oneRow() == QLatin1String("N"))
        setipdopd();
}

void frmSrchPatient::setipdopd()
{
    // Column 12 holds the visit type; the one-line form stops at column 11 and has none.
    if (grid()->cols() <= 12)
        return;
    // Run this once per loaded result: "I" becomes "IPD", but a second pass would no longer find
    // "I" there and would write "OPD".
    for (int r = 2; r < grid()->rows(); ++r)
        grid()->setTextMatrix(r, 12, grid()->textMatrix(r, 12).trimmed().toUpper() == QLatin1String("I")
                                         ? QStringLiteral("IPD")
                                         : QStringLiteral("OPD"));
}

} // namespace vqCOMMON
