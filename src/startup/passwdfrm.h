#pragma once
// "Security Checking": asks the logged-in user for the password again and
// checks it against the hospital's user table userrole, or lets the user
// leave. Shown modally by a caller, which then reads quitform (true: the
// user chose to leave the application).
#include "platform/ui/VqForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class passwdfrm : public ui::VqForm {
    Q_OBJECT
public:
    explicit passwdfrm(QWidget* parent = nullptr);

    bool quitform = false;

    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* okbt = nullptr;
    QPushButton* canc = nullptr;

    void okbt_Click();
    void canc_Click();
};
