#pragma once
// The concession dialog of the cash sale (F1): shows the bill's whole
// discount and asks for the one to set, spread over the lines. The caller reads isQuit and discountAdj after the
// modal dialog returns; anything but OK leaves isQuit true.
#include "platform/ui/VqForm.h"

class QPushButton;
namespace controls { class zuTextBox; }

namespace cashsale {

class frmTaxPAdjust : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmTaxPAdjust(QWidget* parent = nullptr);

    bool isQuit = true;
    double discountAdj = 0;

    // The box starts with the bill's discount, selected.
    void showDiscount(double amount);
    void CMDAdjust_Click();
    void CMDCAncel_Click();

    controls::zuTextBox* zutxtdiscadj = nullptr;
    QPushButton* CMDAdjust = nullptr;
    QPushButton* CMDCAncel = nullptr;

protected:
    bool formKeyDown(QKeyEvent* e) override;
};

} // namespace cashsale
