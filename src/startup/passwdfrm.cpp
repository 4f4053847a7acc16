/*
 * Builds the password form and handles its two buttons. Login compares the typed text with the
 * lpass stored in userrole for gUserName; Exit asks for confirmation first. Both ways out close
 * through accept(), so the dialog's result does not tell them apart and quitform carries the
 * answer. After a wrong password or a declined exit the form stays open.
 */
#include "startup/passwdfrm.h"

#include "common/passwords.h"

#include "common/globals.h"
#include "common/text.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

passwdfrm::passwdfrm(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("passwdfrm"));
    setWindowTitle(QStringLiteral("Security Checking"));
    // The label comes in as a reference to the member pointer, so the lambda fills the member
    // itself; Qt deletes the labels with the form, their parent.
    auto make = [this](QLabel*& label, const char* name, const QString& text) {
        label = new QLabel(text, this);
        label->setObjectName(QLatin1String(name));
    };
    make(Label3, "Label3", QStringLiteral("Current User"));
    make(Label4, "Label4", gUserName);
    make(Label2, "Label2", QStringLiteral("Please enter the password"));
    make(Label1, "Label1", QStringLiteral("Password"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setEchoMode(QLineEdit::Password);
    okbt = new QPushButton(QStringLiteral("&Login"), this);
    okbt->setObjectName(QStringLiteral("okbt"));
    canc = new QPushButton(QStringLiteral("E&xit"), this);
    canc->setObjectName(QStringLiteral("canc"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label3, 0, 0);
    grid->addWidget(Label4, 0, 1);
    grid->addWidget(Label2, 1, 0, 1, 2);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(Text1, 2, 1);
    // Made without a parent: addLayout below hands it to the grid, which owns it from then on.
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okbt);
    buttons->addWidget(canc);
    grid->addLayout(buttons, 3, 0, 1, 2);

    // Enter in the password box logs in, as the Login button does.
    Text1->setProperty("enterMovesFocus", false);
    okbt->setDefault(true);
    connect(okbt, &QPushButton::clicked, this, &passwdfrm::okbt_Click);
    connect(canc, &QPushButton::clicked, this, &passwdfrm::canc_Click);
}

void passwdfrm::okbt_Click()
{
    if (Text1->text().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please Enter Password"), ui::MsgButtons::OK);
        setFocusTo(Text1);
        return;
    }
    if (!gDbConnection)
        return;
    // The user name is bound, never spliced; the password is not logged.
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select lpass from userrole where username = ?"),
                                                    db::CursorType::Static, db::LockType::ReadOnly, {gUserName});
    // Only the first row is read: were the name in userrole twice, the second lpass would not be
    // tried.
    if (rs.eof())
        return;
    // The login's rule: a hash written by this program, or the plain text
    // the hospital's own systems write, compared without regard to case.
    const bool matches = common::verifyPassword(Text1->text(), common::toText(rs.value(0), QString()));
    if (matches) {
        // Set here and not left to the member's default, so a form object shown again after a
        // confirmed exit does not keep the true of that time.
        quitform = false;
        accept();
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("Password Not Match"), ui::MsgButtons::OK);
    setFocusTo(Text1);
}

void passwdfrm::canc_Click()
{
    const ui::MsgResult answer =
        ui::dialogs().msgBox(QStringLiteral("Are You Sure You Want To Exit.It Will Close Application Too."),
                             ui::MsgButtons::YesNo, ui::MsgIcon::Information, QString(), 2);
    // An answer other than Yes leaves the form open and quitform as it was.
    if (answer == ui::MsgResult::Yes) {
        quitform = true;
        accept();
    }
}
