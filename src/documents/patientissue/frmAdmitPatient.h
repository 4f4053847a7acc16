#pragma once
// Admission of a patient for a store that runs without the hospital's own
// admission desk: one row of the admissions table (bills, typ 'I') under the
// next IPD number, so items can be issued to the patient.
#include "platform/ui/VqForm.h"

#include <QDateTime>

class QDateTimeEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace db { class Connection; }

namespace patientissue {

// Admits the registered patient pcode at admitted, under the next number of
// the counter "IPD", taken in the same transaction as the row. Refuses, with
// a message and nothing written, a blank or unknown patient and one who is
// admitted and not discharged. Returns the IPD number; empty when refused.
QString admitPatient(const QString& pcode, const QDateTime& admitted, db::Connection* conn = nullptr);

class frmAdmitPatient : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmAdmitPatient(QWidget* parent = nullptr);

    void cmdSave_Click();
    // Finds the typed patient; an unknown or blank code opens the patient list.
    bool validatePatient();

    QLineEdit* txtPcode = nullptr;
    QLabel* lblPatientName = nullptr;
    QDateTimeEdit* dtAdmission = nullptr;
    QLineEdit* txtIPDNO = nullptr;
    QPushButton* cmdNewPatient = nullptr;
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    bool formKeyDown(QKeyEvent* event) override;
};

// Registers the form and the list's "Add New" routine for patients.
void registerAdmission();

} // namespace patientissue
