#include "session/frmsecchk.h"

#include "session/form_parts.h"
#include "session/passwords.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace session {

QString storeUserPasswordHash(const QString& password)
{
    return hashPassword(password);
}

bool storeUserPasswordMatches(const QString& typed, const QString& psw)
{
    // psw is always a hash: a stored plain text never opens the session.
    return verifyPassword(typed, psw, false);
}

} // namespace session

using session::namedButton;
using session::namedLabel;
using session::namedLineEdit;

frmsecchk::frmsecchk(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmsecchk"));
    setWindowTitle(QStringLiteral("Security Checking"));
    Label3 = namedLabel(this, "Label3", QStringLiteral("Welcome to VQ Store "));
    session::enlargeFont(Label3, 4);
    Label1 = namedLabel(this, "Label1", QStringLiteral("User Name"));
    Text1 = namedLineEdit(this, "Text1");
    Label2 = namedLabel(this, "Label2", QStringLiteral("PassWord"));
    Text2 = namedLineEdit(this, "Text2");
    Text2->setEchoMode(QLineEdit::Password);
    Command1 = namedButton(this, "Command1", QStringLiteral("&Login"));
    Command2 = namedButton(this, "Command2", QStringLiteral("&Quit"));
    Label4 = namedLabel(this, "Label4", QStringLiteral("Total No. of Users Added:"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label3, 0, 0, 1, 2);
    grid->addWidget(Label1, 1, 0);
    grid->addWidget(Text1, 1, 1);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(Text2, 2, 1);
    grid->addLayout(session::buttonRow({Command1, Command2}), 3, 0, 1, 2);
    grid->addWidget(Label4, 4, 0, 1, 2);

    // Enter in the password box logs in, as the Login button does.
    Text2->setProperty("enterMovesFocus", false);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &frmsecchk::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmsecchk::Command2_Click);
}

void frmsecchk::loadOnce()
{
    quit = false;
    if (!softcap.trimmed().isEmpty())
        Label3->setText(softcap);
    try {
        const double count =
            common::toDouble(common::connectionOr(nullptr).scalar(QStringLiteral("select count(*) from STOREUSERrole")));
        Label4->setText(QStringLiteral("Total No. of Users Added:") + QLatin1Char(' ') + QString::number(qint64(count)));
    } catch (const vb::Error&) {
        Label4->setText(QStringLiteral("Total No. of Users Added:") + QLatin1Char(' ') + QLatin1Char('0'));
    }
}

void frmsecchk::Command1_Click()
{
    prepare();
    try {
        login();
    } catch (const vb::Error& e) {
        session::showLoginFailure(e);
    }
}

void frmsecchk::login()
{
    quit = false;
    db::Connection& conn = common::connectionOr(nullptr);
    if (common::toDouble(conn.scalar(QStringLiteral("select count(*) from STOREUSERrole"))) <= 0) {
        ui::dialogs().msgBox(QStringLiteral("No user exist. Please add users "));
        quit = true;
        return;
    }
    if (Text1->text().trimmed().isEmpty()) {
        // No name is no unknown user: say what is missing.
        ui::dialogs().msgBox(QStringLiteral("Please enter the user name"));
        Text1->setFocus();
        return;
    }
    db::Recordset rs = conn.openRecordset(QStringLiteral("select code, psw, role from STOREUSERrole where code = ?"),
                                          db::CursorType::Static, db::LockType::ReadOnly, {Text1->text()});
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("Sorry No User exist in userrole table"));
        quit = true;
        return;
    }
    const QString psw = common::toText(rs.value(QStringLiteral("psw")), QString());
    if (!session::storeUserPasswordMatches(Text2->text(), psw)) {
        ui::dialogs().msgBox(QStringLiteral("Sorry Password doesnot match"));
        quit = true;
        return;
    }
    gUserName = Text1->text();
    gUserRole = common::toText(rs.value(QStringLiteral("role")), QString()).trimmed().toUpper();
    accept();
}

void frmsecchk::Command2_Click()
{
    quit = true;
    QDialog::reject();
}

void frmsecchk::reject()
{
    Command2_Click();
}

bool frmsecchk::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Command2_Click();
        return true;
    }
    return common::expandKeyMacro(this, ui::FlexGrid::keyCodeOf(event), ui::FlexGrid::shiftOf(event->modifiers()));
}
