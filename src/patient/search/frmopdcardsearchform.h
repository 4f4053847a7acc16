#pragma once
// "Search OPD Card Patient": outpatient visits found by card, OPD number,
// patient ID, name, guardian, address, phone, age band, sex, visit date and
// panel; the chosen visit's card number comes back in selpcode.
#include "patient/search/SearchDialogBase.h"

namespace vqCOMMON {

class frmopdcardsearchform : public SearchDialogBase {
    Q_OBJECT
public:
    explicit frmopdcardsearchform(QWidget* parent = nullptr);

    QString pcode;      // not used
    QString selpcode;   // the chosen visit's OPD card number

protected:
    void buildQuery(QString& sql, QVariantList& binds) const override;
    void updtgrid() override;
    int keyColumn() const override { return 2; }
    void setResult(const QString& value) override { selpcode = value; }
};

// The age bands of the patient searches, by list position.
QStringList ageBands();
// The patient's columns of both patient searches, in the statement and in
// the grid (name to the hidden mobile column).
QString patientSelectColumns();
QList<QPair<const char*, int>> patientGridColumns();

// The conditions of the patient filters both patient searches share: sex,
// name, guardian, age band, address and phone.
void addPatientFilters(BoundWhere& w, const SearchDialogBase& d, const QString& sex, const QString& name,
                       const QString& guardian, int ageBand, const QString& address, const QString& phone);

} // namespace vqCOMMON
