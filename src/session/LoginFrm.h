#pragma once
// The login window: user, password and store group, checked against the
// hospital's user table; a successful login is recorded in progLoginStat.
#include "platform/ui/VqForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class LoginFrm : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(bool quit MEMBER quit)
    Q_PROPERTY(QString gcode MEMBER gcode)
public:
    explicit LoginFrm(QWidget* parent = nullptr);

    // True when the user chose Quit (or closed the window).
    bool quit = false;
    // The store group of the successful login.
    QString gcode;

    // Fills the store box with the codes of VqStore in code order.
    void LoadCboGrp();

    // The login and quit buttons' work.
    void Command1_Click();
    void Command2_Click();

    QComboBox* CboGrp = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lblDeptname = nullptr;
    QLabel* lblVer = nullptr;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void reject() override;

private:
    void showStoreName();
    void login();
};
