/*
 * Puts a secret-based lock in front of administrator commands and holds the form of miscellaneous
 * utilities that uses it. passAdminLock runs FRMCHKRUN modally; its OK button checks that a secret
 * exists, has chkrun compare the typed text, and sets allowrun, which passAdminLock returns. The
 * secret is read afresh for each check and not kept in the form. With a challenge number the
 * expected text is derived from secret and number; without one it is the secret itself. In
 * frmmisc, F7 leads through this lock to a button that stays hidden until then.
 */
#include "session/admin_lock.h"

#include "session/form_parts.h"
#include "session/launchers.h"

#include "common/managercheck.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QPushButton>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace session {

namespace {

// Shared by every lock form in the process, so a number is not repeated even when a new form asks
// for the next one.
QString g_lastNumber;

// Compares without stopping at the first difference: each byte pair is XORed and the bits gathered
// in diff, so "AB" against "AC" leaves 1 and fails. Only a difference in length returns early. Two
// empty texts count as equal, so callers must rule out an empty secret first.
bool sameText(const QString& a, const QString& b)
{
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    if (x.size() != y.size())
        return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < x.size(); ++i)
        diff |= static_cast<unsigned char>(x.at(i) ^ y.at(i));
    return diff == 0;
}

} // namespace

// The environment variable wins; a value of blanks only counts as unset and falls through to the
// file. An empty result means the lock cannot be passed. why is written only when the file's
// permissions are refused, so a missing file or one that fails to open leaves it untouched.
QString adminSecret(QString* why)
{
    const QString fromEnv = qEnvironmentVariable("VQSTORE_ADMIN_KEY").trimmed();
    if (!fromEnv.isEmpty())
        return fromEnv;
    const QString path = sys::besideProgram(QStringLiteral("vqadminkey.txt"));
    QFile file(path);
    if (!file.exists())
        return QString();
    // One of the two read bits is enough to refuse the file: mode 0640 is turned down, 0600 is
    // accepted.
    const auto others = QFileDevice::ReadGroup | QFileDevice::ReadOther;
    if (file.permissions() & others) {
        if (why)
            *why = QStringLiteral("vqadminkey.txt may be read by other users; allow only its owner to read it");
        return QString();
    }
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // readLine keeps the line's end, which trimmed() removes; left in, it would become part of the
    // key and change each answer.
    return QString::fromUtf8(file.readLine()).trimmed();
}

QString adminAnswer(const QString& secret, const QString& number)
{
    // The number is the message and the secret is the key; swapping the two arguments would give
    // different answers from those the administrator works out.
    const QByteArray mac =
        QMessageAuthenticationCode::hash(number.trimmed().toUtf8(), secret.toUtf8(), QCryptographicHash::Sha256);
    // The digest's 64 hexadecimal digits are cut to 8. Upper case matches what answersChallenge
    // makes of the typed text, so the two must change together.
    return QString::fromLatin1(mac.toHex().left(8)).toUpper();
}

QString newChallengeNumber()
{
    QString number;
    do {
        // The upper bound is exclusive, so numbers run from 100000 to 999999 and always have six
        // digits.
        number = QString::number(QRandomGenerator::system()->bounded(100000, 1000000));
    } while (number == g_lastNumber);
    g_lastNumber = number;
    return number;
}

bool answersChallenge(const QString& typed, const QString& number)
{
    const QString secret = adminSecret();
    // The empty-secret test has to come before the comparison: an HMAC can be computed with an
    // empty key too, and that answer would need no knowledge of a secret.
    return !secret.isEmpty() && !number.trimmed().isEmpty()
           && sameText(typed.trimmed().toUpper(), adminAnswer(secret, number));
}

bool passAdminLock(bool withNumber, QWidget* parent)
{
    // The flag is set before prepare() because loadOnce reads it to decide whether a number is
    // shown. The result is allowrun rather than the dialog's own result, so Cancel gives false.
    FRMCHKRUN lock(parent);
    lock.reqRandunnikNumber = withNumber;
    lock.prepare();
    ui::dialogs().showModal(&lock);
    return lock.allowrun;
}

} // namespace session

FRMCHKRUN::FRMCHKRUN(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("FRMCHKRUN"));
    setWindowTitle(QStringLiteral("Authenticating running command"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    session::enlargeFont(Label1, 8);
    Label1->setAlignment(Qt::AlignCenter);
    Label3 = new QLabel(QStringLiteral("Please Tell the Number as Displayed to your System Administartor"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label2 = new QLabel(QStringLiteral("Enter PassWord"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    Command1 = new QPushButton(QStringLiteral("&OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    // Both stay hidden until loadOnce shows them for a numbered lock. Label1's visibility is also
    // how chkrun and Command1_Click tell the two modes apart.
    Label1->setVisible(false);
    Label3->setVisible(false);

    auto* box = new QVBoxLayout(this);
    box->addWidget(Label1);
    box->addWidget(Label3);
    auto* answer = new QHBoxLayout;
    answer->addWidget(Label2);
    answer->addWidget(Text1);
    box->addLayout(answer);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    box->addLayout(buttons);

    // Enter in the password box answers the lock, as OK does.
    Text1->setProperty("enterMovesFocus", false);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &FRMCHKRUN::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &FRMCHKRUN::Command2_Click);
}

void FRMCHKRUN::loadOnce()
{
    allowrun = false;
    if (reqRandunnikNumber) {
        Label1->setText(getUniqueNo());
        Label1->setVisible(true);
        Label3->setVisible(true);
    }
}

QString FRMCHKRUN::getUniqueNo()
{
    return session::newChallengeNumber();
}

// A numbered lock ignores letter case, since answersChallenge upper-cases the typed text; a plain
// lock compares the secret with its case, blanks at the ends aside.
bool FRMCHKRUN::chkrun()
{
    const QString secret = session::adminSecret();
    if (secret.isEmpty())
        return false;
    const QString typed = Text1->text().trimmed();
    // isVisibleTo(this) asks whether the label would show with the form, so the mode is right even
    // while the form itself is not on screen.
    if (Label1->isVisibleTo(this) && !Label1->text().isEmpty())
        return session::answersChallenge(typed, Label1->text());
    return session::sameText(typed, secret);
}

void FRMCHKRUN::Command1_Click()
{
    prepare();
    QString why;
    // Tested apart from chkrun so that a missing or refused key gets its own message instead of
    // being reported as a wrong password.
    if (session::adminSecret(&why).isEmpty()) {
        ui::dialogs().msgBox(why.isEmpty() ? QStringLiteral("No administrator key is set for this installation "
                                                            "(VQSTORE_ADMIN_KEY or vqadminkey.txt beside the program)")
                                           : why);
        return;
    }
    if (chkrun()) {
        allowrun = true;
        accept();
        return;
    }
    const bool numbered = Label1->isVisibleTo(this);
    ui::dialogs().msgBox(numbered ? QStringLiteral("Please type the correct password. Please specify the number "
                                                   "displayed above to your administrator")
                                  : QStringLiteral("Please type the correct password"));
    // The form stays open with the same number, and the selected text is replaced by the next
    // typing.
    Text1->selectAll();
    setFocusTo(Text1);
}

void FRMCHKRUN::Command2_Click()
{
    reject();
}

frmmisc::frmmisc(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmmisc"));
    setWindowTitle(QStringLiteral("Misclleneous"));
    cmdChangeDate = new QPushButton(QStringLiteral("Change GRN Date"), this);
    cmdChangeDate->setObjectName(QStringLiteral("cmdChangeDate"));
    cmdexpire = new QPushButton(QStringLiteral("Expire"), this);
    cmdexpire->setObjectName(QStringLiteral("cmdexpire"));
    cmdref = new QPushButton(QStringLiteral("Refresh Rates and Amount"), this);
    cmdref->setObjectName(QStringLiteral("cmdref"));
    auto* box = new QVBoxLayout(this);
    box->addWidget(cmdexpire);
    box->addWidget(cmdChangeDate);
    box->addWidget(cmdref);
    cmdChangeDate->setVisible(false);
    resize(320, 160);

    connect(cmdChangeDate, &QPushButton::clicked, this, &frmmisc::cmdChangeDate_Click);
    connect(cmdexpire, &QPushButton::clicked, this, &frmmisc::cmdexpire_Click);
    connect(cmdref, &QPushButton::clicked, this, &frmmisc::cmdref_Click);
}

void frmmisc::cmdChangeDate_Click()
{
    QWidget* form = session::createScreen(QStringLiteral("frmGRNDate"));
    // A placeholder stays open on its own; a real dialog is ours to delete.
    if (session::showScreenModal(form) >= 0)
        delete form;
}

void frmmisc::cmdexpire_Click()
{
    session::openScreen(QStringLiteral("frmexpire"));
}

void frmmisc::cmdref_Click()
{
}

bool frmmisc::formKeyDown(QKeyEvent* event)
{
    if (event->key() != Qt::Key_F7)
        return false;
    // The manager check comes first, so a user who fails it never sees the lock. F7 is reported as
    // handled whether or not the button was revealed.
    if (common::isManagerUser(true) && session::passAdminLock(true, this))
        cmdChangeDate->setVisible(true);
    return true;
}

void frmmisc::closeEvent(QCloseEvent* event)
{
    // A shared instance opens again without the revealed command.
    cmdChangeDate->setVisible(false);
    ui::VqForm::closeEvent(event);
}
