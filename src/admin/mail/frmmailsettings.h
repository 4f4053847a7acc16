#pragma once
// "Email Setting": edits the one row of mail settings (MailSend). Shown
// modally by the mail forms; its only effect is the rewritten row.
#include "platform/ui/VqForm.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace controls { class zuTextBox; }

class frmmailsettings : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmmailsettings(QWidget* parent = nullptr);

    controls::zuTextBox* txtport = nullptr;
    QLineEdit* txthost = nullptr;
    QLineEdit* txtclientaddress = nullptr;
    QLineEdit* txtusername = nullptr;
    QLineEdit* txtpassword = nullptr;
    QCheckBox* chkEnabledSSL = nullptr;
    QCheckBox* chkoutlook = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* Cmdsave = nullptr;
    QPushButton* cmdcancel = nullptr;
    QToolButton* Image1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* lblHelp = nullptr;
    QPushButton* cmdcopySettings = nullptr;
    QPushButton* cmdhide = nullptr;

    void loadSettings();
    void Cmdsave_Click();
    void cmdcopySettings_Click();
    void Image1_Click();
    void cmdhide_Click();
};
