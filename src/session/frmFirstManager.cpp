#include "session/frmFirstManager.h"

#include "session/form_parts.h"
#include "session/passwords.h"

#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/secrets.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

const QString kQuoteMessage = QStringLiteral(
    "This Software Does Not Allow using ' (Single Quote),Please Don't Use it Again, This May Cause Fatal Errors");

// Defined size of a column; 0 when the engine does not report one.
int columnSize(db::Connection& conn, const QString& column)
{
    db::Recordset rs = conn.openRecordset(QStringLiteral("select ") + column + QStringLiteral(" from userrole where 1=2"));
    return rs.fieldInfo(0).definedSize;
}

} // namespace

namespace session {

bool userTableIsEmpty()
{
    if (!gDbConnection || !gDbConnection->isOpen())
        return false;
    try {
        if (!gDbConnection->tableExists(QStringLiteral("userrole")))
            return false;
        return common::toDouble(gDbConnection->scalar(QStringLiteral("select count(*) from userrole"))) == 0;
    } catch (const vb::Error&) {
        return false;
    }
}

bool createFirstManager(const QString& userName, const QString& password, QString* why)
{
    auto refuse = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    const QString name = userName.trimmed();
    if (name.isEmpty())
        return refuse(QStringLiteral("Please enter the manager's user name"));
    if (name.contains(QLatin1Char('\'')))
        return refuse(kQuoteMessage);
    if (password.isEmpty())
        return refuse(QStringLiteral("Please enter the password"));

    db::Connection& conn = common::connectionOr(nullptr);
    const int nameSize = columnSize(conn, QStringLiteral("username"));
    if (nameSize > 0 && name.size() > nameSize)
        return refuse(QStringLiteral("The user name can have at most %1 characters").arg(nameSize));
    const QString hash = session::hashPassword(password);
    // SQLite keeps whole texts whatever the declared size; other engines cut
    // or refuse them, and a cut hash would lock the manager out.
    const int passSize = conn.engine() == db::Engine::Sqlite ? 0 : columnSize(conn, QStringLiteral("lpass"));
    if (passSize > 0 && hash.size() > passSize)
        return refuse(QStringLiteral("The column lpass of userrole holds %1 characters; a protected password needs %2")
                          .arg(passSize)
                          .arg(hash.size()));

    db::Transaction tx(conn);
    // Only the very first user: the count and the insert are one step across
    // workstations (the transaction holds the write lock on a file database,
    // the lock below on a server), so a second workstation that asked at the
    // same moment waits, finds the table filled and writes nothing.
    common::lockNumberSeries(QStringLiteral("first manager"), &conn);
    if (common::toDouble(conn.scalar(QStringLiteral("select count(*) from userrole"))) != 0)
        return refuse(QStringLiteral("A user exists already; please log in"));
    conn.execute(QStringLiteral("insert into userrole (username, lpass, role) values (?, ?, ?)"),
                 {name, hash, QStringLiteral("MANAGER")});
    tx.commit();
    return true;
}

bool ensureFirstManager(QWidget* parent)
{
    if (!userTableIsEmpty())
        return false;
    frmFirstManager form(parent);
    ui::dialogs().showModal(&form);
    return form.created;
}

} // namespace session

frmFirstManager::frmFirstManager(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmFirstManager"));
    setWindowTitle(QStringLiteral("First Manager"));
    txtUser = new QLineEdit(this);
    txtUser->setObjectName(QStringLiteral("txtUser"));
    const session::PasswordPairWidgets w = session::buildPasswordPairForm(
        this, QStringLiteral("No user exists yet. Enter the name and password of the first manager."), txtUser,
        QStringLiteral("Password"));
    txtPassword = w.password;
    txtConfirm = w.confirm;
    cmdOK = w.ok;
    cmdCancel = w.cancel;
    connect(cmdOK, &QPushButton::clicked, this, &frmFirstManager::cmdOK_Click);
    // Return in the last box saves, as OK does, instead of only moving on.
    txtConfirm->setProperty("enterMovesFocus", false);
    cmdOK->setDefault(true);
    // It opens before the login window is shown, so there is no window to
    // centre it over.
    adjustSize();
    session::centreOnScreen(this);
}

void frmFirstManager::cmdOK_Click()
{
    if (txtPassword->text() != txtConfirm->text()) {
        ui::dialogs().msgBox(QStringLiteral("The two passwords do not match"), ui::MsgButtons::OK,
                             ui::MsgIcon::Exclamation);
        setFocusTo(txtConfirm);
        return;
    }
    QString why;
    try {
        created = session::createFirstManager(txtUser->text(), txtPassword->text(), &why);
    } catch (const vb::Error& e) {
        why = QStringLiteral("The manager could not be saved: ") + common::scrubSecrets(e.description());
    }
    if (!created) {
        ui::dialogs().msgBox(why, ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("Manager ") + txtUser->text().trimmed().toUpper()
                             + QStringLiteral(" created. Log in with this name and password."),
                         ui::MsgButtons::OK, ui::MsgIcon::Information);
    accept();
}
