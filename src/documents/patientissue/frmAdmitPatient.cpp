/*
 * Admits a patient as an indoor case: the dialog settles on a patient code, and admitPatient turns
 * it into an open row of bills under a new IPD number. The code box is checked through a lookup on
 * the patient table, whose list can add a patient through the routine that registerAdmission puts
 * in the callback registry. The checks for a known patient and an earlier open admission sit in
 * admitPatient itself, so they hold for a caller without the dialog too.
 */
#include "documents/patientissue/frmAdmitPatient.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/secrets.h"
#include "common/text.h"
#include "documents/cashsale/frmpatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"

#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include "common/refusal.h"

#include <QLineEdit>
#include <QPushButton>

namespace patientissue {

namespace {

void admitTell(const QString& text)
{
    ui::dialogs().msgBox(text, ui::MsgButtons::OK, ui::MsgIcon::Information);
}

// An admission still open: indoor, not discharged, not cancelled.
const char* const kOpenAdmissionSql =
    "select max(patno) from bills where pcode = ? and typ = 'I' and (discharge is null or discharge <> 'Y') "
    "and (cancel is null or cancel <> 'Y')";

// The new-patient window; the code it gave, empty when none was added.
QString addPatientByWindow(QWidget* parent)
{
    cashsale::frmAddNewPatient dlg(parent);
    ui::dialogs().showModal(&dlg);
    return dlg.newCode;
}

} // namespace

// Returns the new IPD number, or an empty string when nothing was admitted. The user has by then
// been told why, so a caller shows no second message.
QString admitPatient(const QString& pcode, const QDateTime& admitted, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QString code = pcode.trimmed();
    if (code.isEmpty()) {
        admitTell(QStringLiteral("Please choose the patient to admit"));
        return {};
    }
    try {
        // The checks, the number and the insert run on one connection in one transaction. tx is
        // local to the try block, so it is gone before a handler runs and no message box waits on
        // the user with the transaction open.
        db::Transaction tx(c);
        // A refusal is told once the transaction has rolled back.
        if (c.scalar(QStringLiteral("select count(*) from patient where code = ?"), {code}).toLongLong() == 0)
            throw common::Refusal(QStringLiteral("No patient has the code ") + code
                                  + QStringLiteral(". Choose one from the list or add a new patient."));
        // max() gives one row even when nothing matches, holding null, so blank text here means no
        // open admission.
        const QString open = common::toText(c.scalar(QString::fromLatin1(kOpenAdmissionSql), {code})).trimmed();
        if (!open.isEmpty())
            throw common::Refusal(QStringLiteral("This patient is already admitted under IPD No ") + open);
        // The number is taken after both refusals, so a refused patient does not use one up.
        const QString patno = common::getNextNumber(QStringLiteral("IPD"), &c);
        // A row stored with a blank patno would read as "no open admission" in the check above,
        // and the patient could be admitted twice.
        if (patno.trimmed().isEmpty())
            throw vb::Error(1122, QStringLiteral("No IPD number could be taken"), QStringLiteral("admitPatient"));
        const QDateTime when = admitted.isValid() ? admitted : common::getServerDate(&c);
        // discharge 'N' and cancel 'N' are what kOpenAdmissionSql looks for: this row is what
        // refuses a second admission of the same code. Change the two together.
        c.execute(QStringLiteral("insert into bills (patno, pcode, typ, bdate, admission, discharge, dischwoutbill, "
                                 "Locked, cancel, entrytype) values (?, ?, 'I', ?, ?, 'N', 0, '', 'N', 0)"),
                  {patno, code, c.toBindValue(when), c.toBindValue(when)});
        tx.commit();
        return patno;
    } catch (const common::Refusal& e) {
        admitTell(e.description());
        return {};
    } catch (const vb::Error& e) {
        // This text can come from the database layer, so it is scrubbed before it is shown; the
        // refusal texts are built above.
        ui::dialogs().msgBox(QStringLiteral("The patient was not admitted: ") + common::scrubSecrets(e.description()),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return {};
    }
}

frmAdmitPatient::frmAdmitPatient(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmAdmitPatient"));
    setWindowTitle(QStringLiteral("Admit Patient"));
    auto* g = new QGridLayout(this);
    auto named = [this](auto* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    g->addWidget(new QLabel(QStringLiteral("Patient Code"), this), 0, 0);
    txtPcode = named(new QLineEdit(this), "txtPcode");
    g->addWidget(txtPcode, 0, 1);
    cmdNewPatient = named(new QPushButton(QStringLiteral("&New Patient"), this), "cmdNewPatient");
    g->addWidget(cmdNewPatient, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Patient Name"), this), 1, 0);
    lblPatientName = named(new QLabel(this), "lblPatientName");
    g->addWidget(lblPatientName, 1, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Dt. of Admission"), this), 2, 0);
    dtAdmission = named(new QDateTimeEdit(this), "dtAdmission");
    dtAdmission->setDisplayFormat(QStringLiteral("dd/MMM/yyyy hh:mm"));
    dtAdmission->setDateTime(common::getServerDate());
    g->addWidget(dtAdmission, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("IPD No"), this), 3, 0);
    txtIPDNO = named(new QLineEdit(this), "txtIPDNO");
    txtIPDNO->setReadOnly(true);
    // The number is known only after a save, so the box just displays it and stays out of the Tab
    // order.
    txtIPDNO->setFocusPolicy(Qt::NoFocus);
    g->addWidget(txtIPDNO, 3, 1);
    auto* buttons = new QHBoxLayout;
    cmdSave = named(new QPushButton(QStringLiteral("&Save"), this), "cmdSave");
    cmdClose = named(new QPushButton(QStringLiteral("&Close"), this), "cmdClose");
    buttons->addWidget(cmdSave);
    buttons->addWidget(cmdClose);
    g->addLayout(buttons, 4, 0, 1, 3);
    setTabOrder(txtPcode, dtAdmission);
    setTabOrder(dtAdmission, cmdSave);
    setTabOrder(cmdSave, cmdClose);
    // New Patient stands beside the code box but comes last, so Tab goes from the code straight to
    // the date.
    setTabOrder(cmdClose, cmdNewPatient);

    onValidate(txtPcode, [this](bool& cancel) { cancel = !validatePatient(); });
    connect(cmdSave, &QPushButton::clicked, this, &frmAdmitPatient::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdNewPatient, &QPushButton::clicked, this, [this] {
        const QString code = addPatientByWindow(this);
        if (code.isEmpty())
            return;
        txtPcode->setText(code);
        // Called directly so that the name label is filled for the new code at once.
        validatePatient();
        setFocusTo(dtAdmission);
    });
}

// Leaves the box and the name label in step: both show the patient found, or both are blank and
// the result is false.
bool frmAdmitPatient::validatePatient()
{
    common::LookupArgs a;
    a.value = txtPcode->text().trimmed();
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("patient");
    a.listQuery = QStringLiteral("select code, name, age, sex, addr1 from patient");
    a.order = QStringLiteral("name");
    a.orders = QStringLiteral("code`name");
    a.caption = QStringLiteral("Search for Patient");
    // An empty list or its Add New opens the new-patient window.
    a.addRoutine = QStringLiteral("patientissue.addPatient");
    a.returnControl = txtPcode;
    QString code = common::lookupCode(a);
    // Example: P1 is typed and P7 is added from the list. The lookup gives nothing, but the box
    // now reads P7, so P7 is looked up. If the box still reads P1, nothing was added and no second
    // lookup is made.
    if (code.isEmpty() && !txtPcode->text().trimmed().isEmpty() && a.value != txtPcode->text().trimmed()) {
        // The add routine put the new code in the box.
        a.value = txtPcode->text().trimmed();
        code = common::lookupCode(a);
    }
    txtPcode->setText(code);
    lblPatientName->setText(code.isEmpty() ? QString()
                                           : common::toText(gDbConnection->scalar(
                                                 QStringLiteral("select name from patient where code = ?"), {code})));
    return !code.isEmpty();
}

void frmAdmitPatient::cmdSave_Click()
{
    const QString patno = admitPatient(txtPcode->text(), dtAdmission->dateTime());
    if (patno.isEmpty()) {
        setFocusTo(txtPcode);
        return;
    }
    txtIPDNO->setText(patno);
    // The message reads the name label, so it must come before the label is cleared below.
    admitTell(QStringLiteral("Patient ") + lblPatientName->text().trimmed() + QStringLiteral(" admitted with IPD No ")
         + patno);
    // Ready for the next admission; a second Save finds no patient chosen.
    txtPcode->clear();
    lblPatientName->clear();
    setFocusTo(txtPcode);
}

bool frmAdmitPatient::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

void registerAdmission()
{
    // The list's Add New: the new patient's code goes to the list's return control.
    ui::callbackRegistry().add(QStringLiteral("patientissue.addPatient"), [](const QVariantList& args) {
        // With fewer than three arguments target is null: the window then opens without a parent
        // and the code is only returned.
        auto* target = qobject_cast<QWidget*>(args.value(2).value<QObject*>());
        const QString code = addPatientByWindow(target ? target->window() : nullptr);
        // Closing the window without adding is raised as an error, so an empty code is never
        // passed on as a new patient.
        if (code.isEmpty())
            throw vb::Error(5, QStringLiteral("No patient was added"), QStringLiteral("addPatient"));
        if (target)
            target->setProperty("text", code);
        return QVariant(code);
    });
}

} // namespace patientissue
