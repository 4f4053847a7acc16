#include "session/frmSetPassword.h"

#include "session/form_parts.h"
#include "session/passwords.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/secrets.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace session {

bool setBlankPassword(const QString& userName, const QString& password, QString* why)
{
    auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (password.isEmpty())
        return refuse(QStringLiteral("Please enter the password"));

    db::Connection& conn = common::connectionOr(nullptr);
    const QString hash = hashPassword(password);
    // SQLite keeps whole texts whatever the declared size; other engines cut
    // or refuse them, and a cut hash would lock the user out.
    if (conn.engine() != db::Engine::Sqlite) {
        db::Recordset rs = conn.openRecordset(QStringLiteral("select lpass from userrole where 1=2"));
        const int size = rs.fieldInfo(0).definedSize;
        if (size > 0 && hash.size() > size)
            return refuse(QStringLiteral("The column lpass of userrole holds %1 characters; a protected password needs %2")
                              .arg(size)
                              .arg(hash.size()));
    }
    db::Transaction tx(conn);
    // Only a password that is still blank is replaced: a password another
    // workstation set meanwhile stays.
    const long rows = conn.execute(
        QStringLiteral("update userrole set lpass = ? where username = ? and (lpass is null or trim(lpass) = '')"),
        {hash, userName});
    if (rows < 1)
        return refuse(QStringLiteral("The password of user %1 has been set meanwhile; please log in with it")
                          .arg(userName.trimmed().toUpper()));
    tx.commit();
    return true;
}

bool chooseMissingPassword(const QString& userName, QWidget* parent)
{
    frmSetPassword form(parent);
    form.userName = userName;
    ui::dialogs().showModal(&form);
    return form.saved;
}

} // namespace session

frmSetPassword::frmSetPassword(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmSetPassword"));
    setWindowTitle(QStringLiteral("Choose a Password"));
    auto* intro = new QLabel(QStringLiteral("No password is set for this user. Choose one and type it twice."), this);
    intro->setObjectName(QStringLiteral("Label1"));
    intro->setWordWrap(true);
    lblUser = new QLabel(this);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    txtPassword = new QLineEdit(this);
    txtPassword->setObjectName(QStringLiteral("txtPassword"));
    txtPassword->setEchoMode(QLineEdit::Password);
    txtConfirm = new QLineEdit(this);
    txtConfirm->setObjectName(QStringLiteral("txtConfirm"));
    txtConfirm->setEchoMode(QLineEdit::Password);
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(intro, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("User Name"), this), 1, 0);
    grid->addWidget(lblUser, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("New Password"), this), 2, 0);
    grid->addWidget(txtPassword, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Confirm Password"), this), 3, 0);
    grid->addWidget(txtConfirm, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    resize(sizeHint().expandedTo(QSize(380, 0)));

    connect(cmdOK, &QPushButton::clicked, this, &frmSetPassword::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void frmSetPassword::showEvent(QShowEvent* event)
{
    lblUser->setText(userName.trimmed().toUpper());
    ui::VqForm::showEvent(event);
}

void frmSetPassword::cmdOK_Click()
{
    if (txtPassword->text().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter the password"), ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        setFocusTo(txtPassword);
        return;
    }
    if (txtPassword->text() != txtConfirm->text()) {
        ui::dialogs().msgBox(QStringLiteral("The two passwords do not match"), ui::MsgButtons::OK,
                             ui::MsgIcon::Exclamation);
        txtConfirm->clear();
        setFocusTo(txtConfirm);
        return;
    }
    QString why;
    try {
        saved = session::setBlankPassword(userName, txtPassword->text(), &why);
    } catch (const vb::Error& e) {
        why = session::readOnlyDatabaseMessage(e);
        if (why.isEmpty())
            why = QStringLiteral("The password could not be saved: ") + common::scrubSecrets(e.description());
    }
    if (!saved) {
        ui::dialogs().msgBox(why, ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    accept();
}
