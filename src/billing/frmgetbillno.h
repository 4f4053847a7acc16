#pragma once
// Asks for a purchase bill number: a saved purchase typed in, or one chosen
// from the list of purchase bills.
#include "platform/ui/VqForm.h"

class QLineEdit;
class QPushButton;

namespace billing {

class frmgetbillno : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmgetbillno(QWidget* parent = nullptr);

    int maxbilllen = 10;
    QString billno;

    // Shows billno, cut to maxbilllen; call after setting the members.
    void load();
    void Text1_Validate(bool& cancel);
    void Command1_Click();

    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;

protected:
    bool formKeyDown(QKeyEvent* e) override;
};

} // namespace billing
