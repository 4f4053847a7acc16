#pragma once
// "Patient Previous Visit Details": a patient's particulars and every bill of
// the patient, indoor and out-patient, with its date, amount and consultant.
#include "platform/ui/VqForm.h"

class QLabel;
class QPushButton;

namespace ui { class FlexGrid; }

namespace vqCOMMON {

class frmPatientBillDetails : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmPatientBillDetails(QWidget* parent = nullptr);

    QString pcode;   // set before showing

    ui::FlexGrid* grid() const { return fg1; }

protected:
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void load();

    QLabel* lblCode;
    QLabel* lblName;
    QLabel* lbladdress;
    QLabel* lblPhone;
    ui::FlexGrid* fg1;
    QPushButton* Command1;
};

} // namespace vqCOMMON
