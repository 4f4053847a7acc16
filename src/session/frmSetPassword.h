#pragma once
// Choosing a password for a user whose row holds none: rows written by the
// hospital's other systems may have a blank password, which the login no
// longer accepts. The user types the new password twice; it is stored as a
// salted hash and the login goes on.
#include "platform/ui/VqForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmSetPassword : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString userName MEMBER userName)
public:
    explicit frmSetPassword(QWidget* parent = nullptr);

    // The user (as stored in userrole) whose password is chosen; set before showing.
    QString userName;
    // True once the password has been stored.
    bool saved = false;

    // Checks the two boxes and stores the password; closes the form when stored.
    void cmdOK_Click();

    QLabel* lblUser = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
};

namespace session {

// Stores a salted hash of password as the userrole password of userName, only
// while that row's password is still blank (another workstation may have set
// one meanwhile). Refuses (false, with the message in *why) an empty password,
// a password column too narrow for the hash and a row that is gone or has a
// password now. The database is left as it was on any refusal or error.
bool setBlankPassword(const QString& userName, const QString& password, QString* why);

// Asks userName to choose a password (frmSetPassword, modal). True when one
// was stored.
bool chooseMissingPassword(const QString& userName, QWidget* parent);

} // namespace session
