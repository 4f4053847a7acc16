#pragma once
// "Search ": visits of every kind found by registration number and the
// patient filters, the patient's visits in the date window and of the kind
// chosen; the chosen visit's registration number comes back in selpcode.
#include "patient/search/SearchDialogBase.h"

namespace vqCOMMON {

class frmsearchregnopatient : public SearchDialogBase {
    Q_OBJECT
public:
    explicit frmsearchregnopatient(QWidget* parent = nullptr);

    QString pcode;      // when set: only this patient's visits
    QString selpcode;   // the chosen visit's registration number

protected:
    void showEvent(QShowEvent* event) override;
    void buildQuery(QString& sql, QVariantList& binds) const override;
    void updtgrid() override;
    int keyColumn() const override { return 0; }
    void setResult(const QString& value) override { selpcode = value; }
};

} // namespace vqCOMMON
