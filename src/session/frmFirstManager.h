#pragma once
// The first manager of a standalone store: while the user table userrole
// holds no user at all, nobody could log in, so the program asks once for
// the first manager's name and password and writes that user with a salted
// hash of the password. No password is built into the program.
#include "platform/ui/VqForm.h"

class QLineEdit;
class QPushButton;

class frmFirstManager : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmFirstManager(QWidget* parent = nullptr);

    // Checks the boxes and writes the manager; closes the form when written.
    void cmdOK_Click();

    QLineEdit* txtUser = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* txtConfirm = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    // True once the manager has been written.
    bool created = false;
};

namespace session {

// True when userrole exists and holds no row.
bool userTableIsEmpty();

// Writes the first manager (role "MANAGER") with a salted hash of the
// password. Refuses (false, with the message in *why) a blank or over-long
// name, a single quote in it, an empty password, a password column too
// narrow for the hash, and a user table that is no longer empty.
bool createFirstManager(const QString& userName, const QString& password, QString* why);

// When the user table is empty, shows frmFirstManager modally. Returns true
// when a manager was written.
bool ensureFirstManager(QWidget* parent);

} // namespace session
