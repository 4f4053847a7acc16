#pragma once
// The administrator lock before the SQL console, the settings import and
// the change of a goods receipt's date, and the miscellaneous utilities.
//
// The answer comes from a secret of the installation, kept by its
// administrator: the environment variable VQSTORE_ADMIN_KEY, or the first
// line of vqadminkey.txt beside the program (refused when others may read
// it). Without a challenge number the answer is the secret itself; with
// one, the first eight hexadecimal digits of HMAC-SHA256(secret, number),
// which the administrator can work out with
//   printf %s NUMBER | openssl dgst -sha256 -hmac "$VQSTORE_ADMIN_KEY"
// Nothing about the answer is built into the program.
#include "platform/ui/VqForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace session {

// The installation's administrator secret; empty when none is set. why
// receives the reason a key file was refused.
QString adminSecret(QString* why = nullptr);
// The answer expected for a challenge number under secret.
QString adminAnswer(const QString& secret, const QString& number);
// Shows the lock modally (with a challenge number when asked) and returns
// whether the right answer was given.
bool passAdminLock(bool withNumber, QWidget* parent = nullptr);
// A new challenge number, different from the one shown before.
QString newChallengeNumber();
// True when typed (blanks around it and letter case aside) is the answer to
// number under the installation's secret; never while no secret is set.
bool answersChallenge(const QString& typed, const QString& number);

} // namespace session

class FRMCHKRUN : public ui::VqForm {
    Q_OBJECT
    Q_PROPERTY(bool reqRandunnikNumber MEMBER reqRandunnikNumber)
    Q_PROPERTY(bool allowrun MEMBER allowrun)
public:
    explicit FRMCHKRUN(QWidget* parent = nullptr);

    // Set by the caller before the form shows: true shows a challenge number.
    bool reqRandunnikNumber = false;
    // True only after a right answer.
    bool allowrun = false;

    // True when the typed answer is right.
    bool chkrun();
    // A new challenge number, different from the one shown before.
    QString getUniqueNo();

    void Command1_Click();
    void Command2_Click();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void loadOnce() override;
};

class frmmisc : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmmisc(QWidget* parent = nullptr);

    void cmdChangeDate_Click();
    void cmdexpire_Click();
    void cmdref_Click();

    QPushButton* cmdChangeDate = nullptr;
    QPushButton* cmdexpire = nullptr;
    QPushButton* cmdref = nullptr;

protected:
    bool formKeyDown(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
