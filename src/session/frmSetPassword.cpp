/*
 * Gives a user with a blank stored password a new one. chooseMissingPassword shows the form, whose
 * OK button checks the two boxes and passes the password to setBlankPassword, which hashes it and
 * updates the row. The result travels back through the form's saved flag, and the form accepts
 * itself only once that flag is true.
 */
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
    // Always returns false, so a check can leave the function and set the message in one
    // statement; why may be null.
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
        // The condition matches no row; the query is run only to learn the declared size of lpass.
        db::Recordset rs = conn.openRecordset(QStringLiteral("select lpass from userrole where 1=2"));
        const int size = rs.fieldInfo(0).definedSize;
        // A size of 0 or less gives no limit to compare with, so the check is passed over.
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
    // The blank test is part of the update itself, so no other workstation can slip in between
    // test and write. Zero rows means the row is gone or its password is no longer blank.
    if (rows < 1)
        return refuse(QStringLiteral("The password of user %1 has been set meanwhile; please log in with it")
                          .arg(userName.trimmed().toUpper()));
    tx.commit();
    return true;
}

// The name must be set before showModal, because showEvent copies it into the label. After Cancel,
// saved is still false.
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
    // Made before the shared builder runs, which puts it in the user row.
    lblUser = new QLabel(this);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    const session::PasswordPairWidgets w = session::buildPasswordPairForm(
        this, QStringLiteral("No password is set for this user. Choose one and type it twice."), lblUser,
        QStringLiteral("New Password"));
    txtPassword = w.password;
    txtConfirm = w.confirm;
    cmdOK = w.ok;
    cmdCancel = w.cancel;
    connect(cmdOK, &QPushButton::clicked, this, &frmSetPassword::cmdOK_Click);
}

// The name is not known in the constructor, so the label is filled here. Trimming and capitals are
// for display only; the update uses userName as it was given.
void frmSetPassword::showEvent(QShowEvent* event)
{
    lblUser->setText(userName.trimmed().toUpper());
    ui::VqForm::showEvent(event);
}

void frmSetPassword::cmdOK_Click()
{
    // Tested first, because two empty boxes would pass the comparison below.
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
        // An unwritable database gets its own message; for other errors the description is shown
        // with secrets scrubbed. If the call threw, saved was not assigned and stays false.
        why = session::readOnlyDatabaseMessage(e);
        if (why.isEmpty())
            why = QStringLiteral("The password could not be saved: ") + common::scrubSecrets(e.description());
    }
    // The form stays open after a failure, so the user can try again or cancel.
    if (!saved) {
        ui::dialogs().msgBox(why, ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    accept();
}
