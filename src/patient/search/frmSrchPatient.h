#pragma once
// "Search for Existing Patient": every patient with the bills of every visit,
// found by code or card, name, guardian, SSNo, address, phone, sex, age band,
// bill amount, consultant, bar code, visit period and visit type; the chosen
// patient's code comes back in selpcode. F7 shows a patient's earlier visits.
#include "controls/zuTextBox.h"
#include "patient/search/PatientSearchDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;

namespace vqCOMMON {

class frmSrchPatient : public PatientSearchDialog {
    Q_OBJECT
public:
    explicit frmSrchPatient(QWidget* parent = nullptr);

    QString pname;                  // set before showing: fills "Name Like"
    QString chkOPDType;             // narrows the out-patient visits of the visit period
    db::Connection* conn2 = nullptr;  // the connection to search on; null: the main one
    QString selpcode;               // the chosen patient's code

    void LoadGrid() override;
    // The visit type of each patient row in words: "IPD" or "OPD".
    void setipdopd();

protected:
    void showEvent(QShowEvent* event) override;
    bool formKeyDown(QKeyEvent* event) override;
    void buildQuery(QString& sql, QVariantList& binds) const override;
    void updtgrid() override;
    int keyColumn() const override { return 0; }
    void setResult(const QString& value) override { selpcode = value; }
    db::Connection* callerConnection() const override { return conn2; }

private:
    // The patient code a printed bar code names; empty when none.
    QString barCodePatient(const QString& barCode) const;
    void consultantLeft();

    QLineEdit* txtconsinch;
    QLabel* lblconsinch;
    QCheckBox* chkamt;
    controls::zuTextBox* zufamt;
    controls::zuTextBox* zutoamt;
};

} // namespace vqCOMMON
