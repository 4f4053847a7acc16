/*
 * Finds a patient for a cash sale by optional criteria, or adds a new one, and hands the patient's
 * code back to the caller. The search window turns its boxes into one query with bound values and
 * fills a six-column grid; a double click or Enter on a row puts that row's code in selpcode and
 * accepts. The add dialog saves through addNewPatient and leaves the code in newCode, which the
 * search window then takes as its own choice. An empty result string means nothing was chosen or
 * saved. The insert and the search run on the shared gDbConnection, which must be set beforehand.
 */
#include "documents/cashsale/frmpatientSearch.h"

#include "common/docnumbers.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/OwnCheck.h"
#include "platform/vb/VbError.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cashsale {

QString addNewPatient(const QString& name, double age, const QString& sex, const QString& address,
                      const QString& phone)
{
    // Tested before the transaction opens, so a refused name never touches the counter.
    if (name.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter the patient's name"), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        return {};
    }
    try {
        // The transaction lives inside the try block: when anything below throws, it is destroyed
        // without a commit before the handler shows its message, so no transaction waits on the
        // user.
        db::Transaction tx(*gDbConnection);
        const QString code = common::getNextNumber(QStringLiteral("PAT"), gDbConnection.get());
        // The number is drawn on the same connection as the insert, which is what ties the two
        // together. A blank number is thrown as an error so that it takes the common failure path;
        // the user then reads "error in saving Data No patient code could be taken[1122]".
        if (code.trimmed().isEmpty())
            throw vb::Error(1122, QStringLiteral("No patient code could be taken"), QStringLiteral("addNewPatient"));
        // The values are bound by position and follow the column list, where sex comes before age,
        // unlike the parameters of this function.
        gDbConnection->execute(
            QStringLiteral("insert into patient (name, sex, age, code, phone1, addr1) values (?, ?, ?, ?, ?, ?)"),
            {name, sex, age, code, phone, address});
        tx.commit();
        return code;
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("error in saving Data ") + e.description() + QStringLiteral("[")
                             + QString::number(e.number()) + QStringLiteral("]"));
        return {};
    }
}

namespace {

// Adds one captioned line to a form's grid: label in column 0, box in column 1 of the same row.
// The parent owns both widgets, so the forms keep plain pointers and delete nothing.
QLineEdit* field(QWidget* parent, QGridLayout* g, int row, const QString& caption, const char* name)
{
    g->addWidget(new QLabel(caption, parent), row, 0);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    g->addWidget(e, row, 1);
    return e;
}

QPushButton* button(QWidget* parent, const QString& caption, const char* name)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

} // namespace

frmAddNewPatient::frmAddNewPatient(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmAddNewPatient"));
    setWindowTitle(QStringLiteral("Add New Patient"));
    auto* g = new QGridLayout(this);
    txtPcode = field(this, g, 0, QStringLiteral("Patient Code"), "txtPcode");
    // The code exists only after a save, so the box is shown but never typed in.
    txtPcode->setEnabled(false);
    txtPname = field(this, g, 1, QStringLiteral("Name"), "txtPname");
    // The age is a whole number of years, never below zero.
    auto* age = new controls::zuTextBox(this);
    age->setObjectName(QStringLiteral("zuPage"));
    age->setNumeric(true, 0, false);
    g->addWidget(new QLabel(QStringLiteral("Age"), this), 2, 0);
    g->addWidget(age, 2, 1);
    // The member is a plain QLineEdit pointer, but CmdOk_Click casts it back to zuTextBox, so it
    // must keep pointing to a box of that type.
    zuPage = age;
    txtSex = field(this, g, 3, QStringLiteral("Sex"), "txtSex");
    txtAddress = field(this, g, 4, QStringLiteral("Address"), "txtAddress");
    txtPhone = field(this, g, 5, QStringLiteral("Phone"), "txtPhone");
    auto* ok = button(this, QStringLiteral("OK"), "CmdOk");
    auto* cancel = button(this, QStringLiteral("Cancel"), "rmcancel");
    g->addWidget(ok, 6, 0);
    g->addWidget(cancel, 6, 1);
    connect(ok, &QPushButton::clicked, this, &frmAddNewPatient::CmdOk_Click);
    connect(cancel, &QPushButton::clicked, this, &frmAddNewPatient::reject);
    // The clerk starts on the name, whatever the window manager focuses first.
    txtPname->setFocus(Qt::OtherFocusReason);
}

// Asks only when some box holds more than blanks and no code has been saved. Any answer but Yes
// keeps the dialog open with its contents; an untouched dialog closes at once.
void frmAddNewPatient::reject()
{
    bool typed = false;
    for (QLineEdit* b : {txtPname, zuPage, txtSex, txtAddress, txtPhone})
        typed = typed || !b->text().trimmed().isEmpty();
    if (typed && newCode.isEmpty()
        && ui::dialogs().msgBox(QStringLiteral("This entry is not saved. Do you want to close without saving it?"),
                                ui::MsgButtons::YesNo, ui::MsgIcon::Question, QString(), 2)
               != ui::MsgResult::Yes) {
        setFocusTo(txtPname);
        return;
    }
    ui::VqForm::reject();
}

void frmAddNewPatient::CmdOk_Click()
{
    // An age typed and refused is corrected before anything is saved.
    if (!ui::focusedBoxTakesItsText(this))
        return;
    auto* age = static_cast<controls::zuTextBox*>(zuPage);
    // The box's own check runs as well, and a non-empty message means its content is refused; the
    // text is selected so that typing replaces it.
    if (const QString why = ui::ownCheckMessage(age); !why.isEmpty()) {
        ui::dialogs().msgBox(why);
        setFocusTo(age);
        age->selectAll();
        return;
    }
    const QString code = addNewPatient(txtPname->text(), age->value(), txtSex->text(),
                                       txtAddress->text(), txtPhone->text());
    if (code.isEmpty())
        return;   // stays open with what was typed
    txtPcode->setText(code);
    // Set before accept(), because the search window reads newCode once the modal call returns.
    newCode = code;
    ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
    accept();
}

frmpatientSearch::frmpatientSearch(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmpatientSearch"));
    setWindowTitle(QStringLiteral("Patient Search"));
    auto* root = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    root->addLayout(g);
    txtPatNameLike = field(this, g, 0, QStringLiteral("Patient Name Like"), "txtPatNameLike");
    txtAddress = field(this, g, 1, QStringLiteral("Address Like"), "txtAddress");
    txtPhone = field(this, g, 2, QStringLiteral("Phone"), "txtPhone");
    g->addWidget(new QLabel(QStringLiteral("Age"), this), 3, 0);
    zuAge = new controls::zuTextBox(this);
    zuAge->setObjectName(QStringLiteral("zuAge"));
    zuAge->setNumeric(true, 0, false);   // years, whole: "1e1" never widens the search unsaid
    g->addWidget(zuAge, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Sex"), this), 4, 0);
    cmbsex = new QComboBox(this);
    cmbsex->setObjectName(QStringLiteral("cmbsex"));
    // Editable so that the sex can be cleared; Report filters only on M or F, in either case, and
    // takes other text as no filter.
    cmbsex->setEditable(true);
    cmbsex->addItems({QStringLiteral("M"), QStringLiteral("F")});
    // The search starts on the usual counter visit: a man with an
    // outpatient bill today; clearing a criterion widens it.
    cmbsex->setCurrentIndex(0);
    g->addWidget(cmbsex, 4, 1);

    // Radio buttons with the same parent exclude each other. Giving each set its own group box
    // keeps the visit kind and the period independent choices.
    auto radio = [this](QWidget* box, QHBoxLayout* lay, const QString& caption, const char* name) {
        auto* b = new QRadioButton(caption, box);
        b->setObjectName(QString::fromLatin1(name));
        lay->addWidget(b);
        return b;
    };
    auto* visit = new QGroupBox(this);
    auto* vl = new QHBoxLayout(visit);
    Optany = radio(visit, vl, QStringLiteral("Any"), "Optany");
    OptIpd = radio(visit, vl, QStringLiteral("IPD"), "OptIpd");
    Optopd = radio(visit, vl, QStringLiteral("OPD"), "Optopd");
    Optopd->setChecked(true);
    g->addWidget(visit, 5, 0, 1, 2);
    auto* dates = new QGroupBox(QStringLiteral("Dates"), this);
    auto* dl = new QHBoxLayout(dates);
    optToday = radio(dates, dl, QStringLiteral("Today"), "optToday");
    OptFromtoDate = radio(dates, dl, QStringLiteral("Date From"), "OptFromtoDate");
    zufromdate = new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime(0, 0)), dates);
    zufromdate->setObjectName(QStringLiteral("zufromdate"));
    dl->addWidget(zufromdate);
    dl->addWidget(new QLabel(QStringLiteral("To"), dates));
    zutodate = new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime(0, 0)), dates);
    zutodate->setObjectName(QStringLiteral("zutodate"));
    dl->addWidget(zutodate);
    OptDontRemember = radio(dates, dl, QStringLiteral("Don't Remember"), "OptDontRemember");
    for (QDateTimeEdit* d : {zufromdate, zutodate}) {
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
        d->setEnabled(false);
    }
    optToday->setChecked(true);
    g->addWidget(dates, 6, 0, 1, 2);
    // Once chosen, the period's dates stay open; they count only while "Date From" is chosen.
    connect(OptFromtoDate, &QRadioButton::clicked, this, [this] {
        zufromdate->setEnabled(true);
        zutodate->setEnabled(true);
    });

    auto* show = button(this, QStringLiteral("F2: Show"), "CMDShow");
    g->addWidget(show, 7, 0);
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    root->addWidget(fg1, 1);
    auto* add = button(this, QStringLiteral("Add New Patient"), "cmdAddnewData");
    root->addWidget(add);
    fgcolname();
    connect(show, &QPushButton::clicked, this, [this] {
        fg1->clear();
        fgcolname();
        Report();
    });
    connect(add, &QPushButton::clicked, this, &frmpatientSearch::cmdAddnewData_Click);
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { choose(fg1->row()); });
    resize(820, 520);
}

// Lays out the empty grid: one heading row and one blank row. The column order here must match the
// select list in Report, which fills cells by index, and column 0 must stay the code, which choose
// reads.
void frmpatientSearch::fgcolname()
{
    fg1->setCols(6);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    const std::pair<const char*, int> heads[] = {{"Code", 1500}, {"Name", 2000}, {"Age", 800},
                                                 {"Sex", 500},   {"Address", 3000}, {"Phone", 1200}};
    for (int c = 0; c < 6; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(heads[c].first));
        fg1->setColWidth(c, heads[c].second);
    }
}

// Every typed filter is a bound value; the visit period covers whole days.
void frmpatientSearch::Report()
{
    // An age typed and refused is corrected before the search runs.
    if (!ui::focusedBoxTakesItsText(this))
        return;
    if (const QString why = ui::ownCheckMessage(zuAge); !why.isEmpty()) {
        ui::dialogs().msgBox(why);
        setFocusTo(zuAge);
        zuAge->selectAll();
        return;
    }
    // The condition that is always true lets each filter below append its own " and ..." without
    // knowing whether it is the first. Each filter must add its values to binds in the order of
    // its question marks.
    QString sql = QStringLiteral("select code, name, age, sex, addr1, phone1 from patient where 1 = 1");
    QVariantList binds;
    // Both cases are matched because stored values may be either: typing "m" gives M here and
    // binds "M" and "m".
    const QString sex = cmbsex->currentText().trimmed().toUpper();
    if (sex == QLatin1String("M") || sex == QLatin1String("F")) {
        sql += QStringLiteral(" and (sex = ? or sex = ?)");
        binds << sex << sex.toLower();
    }
    if (!txtPatNameLike->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and name like ?");
        binds << QStringLiteral("%") + txtPatNameLike->text() + QStringLiteral("%");
    }
    // An empty box or an age of 0 sets no filter, so infants recorded with age 0 are found by the
    // other criteria.
    if (zuAge->keptValue() > 0) {
        sql += QStringLiteral(" and age = ?");
        binds << zuAge->keptValue();
    }
    // The phone must match exactly, while name and address match anywhere in the stored text.
    if (!txtPhone->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and phone1 = ?");
        binds << txtPhone->text();
    }
    if (!txtAddress->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" and addr1 like ?");
        binds << QStringLiteral("%") + txtAddress->text() + QStringLiteral("%");
    }
    // "Don't Remember" drops the whole bills condition, so the IPD and OPD choice has no effect
    // and patients without a bill are listed too. With either other period, even "Any" finds only
    // patients who have a bill within it.
    if (!OptDontRemember->isChecked()) {
        QDate from, to;
        if (OptFromtoDate->isChecked()) {
            from = zufromdate->date();
            to = zutodate->date();
        } else {
            // Today is taken from the server's date, not from this machine's clock.
            from = to = common::getServerDate().date();
        }
        // Both ends are inclusive: from and to on 5 March give 5 March 00:00:00.000 to
        // 23:59:59.999. A start later than the end matches no bill.
        const QDateTime start(from, QTime(0, 0)), end(to, QTime(23, 59, 59, 999));
        QString kind;
        // The kind narrows the same bill that meets the dates, so it has to stay inside the exists
        // clause. "Any" leaves it empty.
        if (OptIpd->isChecked())
            kind = QStringLiteral(" and bills.typ = 'I'");
        else if (Optopd->isChecked())
            kind = QStringLiteral(" and bills.typ in ('O', 'G')");
        sql += QStringLiteral(" and exists (select 1 from bills where bills.pcode = patient.code and "
                              "((bills.typ in ('O', 'G') and bills.bdate >= ? and bills.bdate <= ?) or "
                              "(bills.typ = 'I' and bills.admission >= ? and bills.admission <= ?))")
               + kind + QStringLiteral(")");
        // The pair is bound twice, once for the bill dates and once for the admission dates.
        binds << start << end << start << end;
    }
    db::Recordset rs = gDbConnection->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    fg1->setRedraw(false);
    // Shrinks the grid to the heading and one row, then blanks that row, so that no earlier result
    // shows when nothing is found.
    fg1->setRows(2);
    for (int c = 0; c < 6; ++c)
        fg1->setTextMatrix(1, c, QString());
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        for (int c = 0; c < 6; ++c)
            fg1->setTextMatrix(r, c, c == 2 ? QString::number(common::toDouble(rs.value(c)))
                                            : common::toText(rs.value(c)).trimmed());
        // Keeps one blank row below the last patient, ready for the next record: after three
        // patients the grid has five rows, the heading, three filled and one blank.
        fg1->setRows(r + 2);
    }
    fg1->setRedraw(true);
    // The patients found are chosen from the list: the cursor goes there.
    if (r > 1) {
        // Row 1 is the first patient, since row 0 holds the headings. With nothing found r is
        // still 1 and the focus is left alone.
        fg1->setRowCol(1, 0);
        setFocusTo(fg1->view());
    }
}

// Ignores the heading, rows outside the grid and the blank last row, so the window is never
// accepted with an empty selpcode from here.
void frmpatientSearch::choose(int row)
{
    if (row < 1 || row >= fg1->rows() || fg1->textMatrix(row, 0).trimmed().isEmpty())
        return;
    selpcode = fg1->textMatrix(row, 0).trimmed();
    accept();
}

// Keys handled here return true; the others go on to the base form.
bool frmpatientSearch::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F2:
        // The same steps as the Show button: the grid is emptied and its headings written again
        // before the search. An age refused by Report therefore leaves an empty list.
        fg1->clear();
        fgcolname();
        Report();
        return true;
    case Qt::Key_F3:
        common::showGridSearch(fg1, this, true);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The focus may be on a widget inside the grid, such as its view, so descendants count
        // too. Enter elsewhere keeps the base form's behaviour.
        if (focusWidget() == fg1 || fg1->isAncestorOf(focusWidget())) {
            choose(fg1->row());
            return true;
        }
        break;
    default:
        break;
    }
    return ui::VqForm::formKeyDown(event);
}

void frmpatientSearch::cmdAddnewData_Click()
{
    frmAddNewPatient dlg(this);
    ui::dialogs().showModal(&dlg);
    // A cancelled dialog leaves newCode empty, and the search stays open.
    if (!dlg.newCode.isEmpty()) {
        // The patient just added is the one chosen.
        selpcode = dlg.newCode;
        accept();
    }
}

} // namespace cashsale
