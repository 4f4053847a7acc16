#pragma once
// A second login screen that checks the store's own user table
// STOREUSERrole (code, psw as a salted hash, role). No menu opens it.
#include "platform/ui/VqForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class frmsecchk : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(QString softcap MEMBER softcap)
    Q_PROPERTY(bool quit MEMBER quit)
public:
    explicit frmsecchk(QWidget* parent = nullptr);

    // Set by the opener: replaces the welcome caption when not blank.
    QString softcap;
    // True after Quit or a failed attempt; false after a successful login.
    bool quit = false;

    void Command1_Click();
    void Command2_Click();

    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;

protected:
    void loadOnce() override;
    bool formKeyDown(QKeyEvent* event) override;
    void reject() override;

private:
    void login();
};

namespace session {
// The protected form of a STOREUSERrole password: a salted hash under the
// one password rule of common/passwords.h, as the User master writes psw.
QString storeUserPasswordHash(const QString& password);
// Whether the typed password matches a stored psw.
bool storeUserPasswordMatches(const QString& typed, const QString& psw);
} // namespace session
