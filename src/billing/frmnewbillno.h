#pragma once
// Asks for a new bill number that the bill type does not use yet.
#include "platform/ui/VqForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace billing {

class frmnewbillno : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmnewbillno(QWidget* parent = nullptr);

    QString oldbillno;
    QString tc;
    // The table whose numbers of the type are taken.
    QString table = QStringLiteral("Bill");
    bool flag = false;

    // Shows the old number; call after setting the members.
    void load();
    void txtnewno_Validate(bool& cancel);
    void Command1_Click();
    void Command2_Click();

    QLineEdit* txtnewno = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label1 = nullptr;
};

} // namespace billing
