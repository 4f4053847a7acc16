#pragma once
// "Search for Existing OPD Patient": the ordinary out-patient bills with
// their patients, found by OPD number, consultant, sex, name, code or card,
// guardian, age band, address, phone, visit period, panel and visit kind;
// the chosen bill's OPD number comes back in selpcode.
#include "patient/search/PatientSearchDialog.h"

class QGroupBox;
class QLineEdit;

namespace vqCOMMON {

class frmSrchOPDPatient : public PatientSearchDialog {
    Q_OBJECT
public:
    explicit frmSrchOPDPatient(QWidget* parent = nullptr);

    QString pcode;                    // only this patient's bills
    QString selpcode;                 // the chosen bill's OPD number
    db::Connection* TMPCONN = nullptr;  // the connection to search on; null: the main one
    QString opdType;                  // OPD-card visits of this OPD type, by the patient's card
    bool defaultfocusonname = false;  // start on "Code Like" instead of "OPD No"
    bool ISEMERGENCY = false;         // emergency visits only
    bool showOnlyAddmitted = false;   // bills not discharged only

    void LoadGrid() override;

protected:
    void showEvent(QShowEvent* event) override;
    void buildQuery(QString& sql, QVariantList& binds) const override;
    void updtgrid() override;
    int keyColumn() const override { return 0; }
    void setResult(const QString& value) override { selpcode = value; }
    db::Connection* callerConnection() const override { return TMPCONN; }
    void searching(bool on) override;

private:
    QLineEdit* txtxcons;
    // "Searching": shown over the dialog while the statement runs.
    QGroupBox* frameserach;
};

} // namespace vqCOMMON
