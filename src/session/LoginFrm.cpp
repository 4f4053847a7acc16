#include "session/LoginFrm.h"

#include "session/form_parts.h"
#include "session/frmFirstManager.h"
#include "session/frmSetPassword.h"
#include "session/login_record.h"
#include "session/passwords.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using session::namedButton;
using session::namedLabel;
using session::namedLineEdit;

LoginFrm::LoginFrm(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("LoginFrm"));
    setWindowTitle(QStringLiteral("Security Check"));

    Label3 = namedLabel(this, "Label3", QStringLiteral("Welcome to VQ Store"));
    Label3->setAlignment(Qt::AlignCenter);
    session::enlargeFont(Label3, 4);
    Label6 = namedLabel(this, "Label6", QStringLiteral("Store "));
    CboGrp = new QComboBox(this);
    CboGrp->setObjectName(QStringLiteral("CboGrp"));
    lblDeptname = namedLabel(this, "lblDeptname", QString());
    Label1 = namedLabel(this, "Label1", QStringLiteral("User Name"));
    Text1 = namedLineEdit(this, "Text1");
    Label2 = namedLabel(this, "Label2", QStringLiteral("Password"));
    Text2 = namedLineEdit(this, "Text2");
    Text2->setEchoMode(QLineEdit::Password);
    Command1 = namedButton(this, "Command1", QStringLiteral("&Login"));
    Command2 = namedButton(this, "Command2", QStringLiteral("&Quit"));
    Label7 = namedLabel(this, "Label7", QStringLiteral("Version"));
    lblVer = namedLabel(this, "lblVer", QString());
    Label4 = namedLabel(this, "Label4", QString());
    Label5 = namedLabel(this, "Label5", QString());

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label3, 0, 0, 1, 3);
    grid->addWidget(Label6, 1, 0);
    grid->addWidget(CboGrp, 1, 1);
    grid->addWidget(lblDeptname, 1, 2);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(Text1, 2, 1, 1, 2);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(Text2, 3, 1, 1, 2);
    grid->addLayout(session::buttonRow({Command1, Command2}), 4, 0, 1, 3);
    grid->addWidget(Label7, 5, 0);
    grid->addWidget(lblVer, 5, 1, 1, 2);
    grid->addWidget(Label4, 6, 0, 1, 3);
    grid->addWidget(Label5, 7, 0, 1, 3);
    setTabOrder(CboGrp, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);

    // Return in the password box logs in, as the Login button does.
    Text2->setProperty("enterMovesFocus", false);
    Command1->setDefault(true);
    connect(Command1, &QPushButton::clicked, this, &LoginFrm::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &LoginFrm::Command2_Click);
    onValidate(CboGrp, [this](bool&) { showStoreName(); });
    connect(CboGrp, &QComboBox::currentIndexChanged, this, [this](int) { showStoreName(); });

    // A standalone store starts with an empty user table: ask for its first
    // manager before anyone has to log in.
    session::ensureFirstManager(this);

    try {
        LoadCboGrp();
    } catch (const vb::Error& e) {
        session::showLoginFailure(e);
    }
    // The login starts at the user name: the store shown first is the one most take.
    Text1->setFocus();
    if (!gAppTitle.trimmed().isEmpty())
        Label3->setText(QStringLiteral("Welcome To ") + gAppTitle.trimmed());
    quit = false;
    // The program file itself: its own folder, not the folder of its data.
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    Label5->setText(QStringLiteral("Executable File: ")
                    + QDir::toNativeSeparators(exe.absolutePath() + QLatin1Char('/') + exe.completeBaseName()));
    QString dbName;
    if (gDbConnection)
        dbName = gDbConnection->params().database;
    Label4->setText(QStringLiteral("VQ Store Database: (") + gDbType + QLatin1Char(')') + dbName);
    lblVer->setText(gVersion);
    resize(sizeHint().expandedTo(QSize(420, 0)));
    session::centreOnScreen(this);
}

void LoginFrm::LoadCboGrp()
{
    CboGrp->clear();
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select CODE from VqStore order by code"));
    QSignalBlocker block(CboGrp);
    while (!rs.eof()) {
        CboGrp->addItem(common::toText(rs.value(0), QString()));
        rs.moveNext();
    }
    if (CboGrp->count() > 0) {
        CboGrp->setCurrentIndex(0);
        showStoreName();
    }
}

void LoginFrm::showStoreName()
{
    try {
        lblDeptname->setText(common::getFieldByCode(CboGrp->currentText(), QStringLiteral("VqStore")));
    } catch (const vb::Error&) {
        lblDeptname->setText(CboGrp->currentText());
    }
}

void LoginFrm::Command1_Click()
{
    try {
        login();
    } catch (const vb::Error& e) {
        session::showLoginFailure(e);
    }
}

void LoginFrm::login()
{
    quit = false;
    const QString typedUser = Text1->text();
    const QString typedPassword = Text2->text();
    db::Connection& conn = common::connectionOr(nullptr);
    if (typedUser.trimmed().isEmpty()) {
        // No name is no unknown user: say what is missing.
        ui::dialogs().msgBox(QStringLiteral("Please enter the user name"));
        setFocusTo(Text1);
        return;
    }

    // No user name holds a control character; a NUL would not even reach
    // PostgreSQL as a value, and the clerk would read its raw error.
    for (const QChar ch : typedUser)
        if (ch.category() == QChar::Other_Control) {
            ui::dialogs().msgBox(QStringLiteral("Sorry No User exist in userrole table"));
            return;
        }

    // The name is bound as a value, never spliced into the statement.
    db::Recordset rs = conn.openRecordset(
        QStringLiteral("select username, lpass, role from userrole where username = ?"), db::CursorType::Static,
        db::LockType::ReadOnly, {typedUser});
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("Sorry No User exist in userrole table"));
        return;
    }
    // A login writes (its login row, a chosen password): a database that
    // cannot be written is named now, not mistaken later for a wrong password.
    session::checkDatabaseWritable(conn);
    const QString rowUser = common::toText(rs.value(QStringLiteral("username")), QString());
    const QVariant storedValue = rs.value(QStringLiteral("lpass"));
    if (common::isBlankPassword(storedValue)) {
        // A row written by another system with no password: an empty
        // password never opens a session, so the user chooses one now.
        if (!session::chooseMissingPassword(rowUser, this)) {
            setFocusTo(Text2);
            return;
        }
    } else {
        // An empty password never opens a session, whatever the row holds.
        if (typedPassword.isEmpty()) {
            ui::dialogs().msgBox(QStringLiteral("Please enter the password"), ui::MsgButtons::OK,
                                 ui::MsgIcon::Information);
            setFocusTo(Text2);
            return;
        }
        if (!session::verifyPassword(typedPassword, common::toText(storedValue, QString()))) {
            ui::dialogs().msgBox(QStringLiteral("Sorry Password doesnot match"));
            return;
        }
    }
    if (CboGrp->count() > 0 && CboGrp->currentText().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please select Store Group"), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        return;
    }
    gUserRole = common::toText(rs.value(QStringLiteral("role")), QString());
    if (!common::isManagerUser(false)) {
        db::Recordset per = conn.openRecordset(
            QStringLiteral("select ucode from  StoreUserPer where gcode = ? and ucode = ?"), db::CursorType::Static,
            db::LockType::ReadOnly, {CboGrp->currentText(), rowUser});
        if (per.eof() || common::toText(per.value(0), QString()).trimmed().isEmpty()) {
            ui::dialogs().msgBox(QStringLiteral("User ") + typedUser.toUpper() + QStringLiteral(" are not permitted for Store ")
                                     + lblDeptname->text().toUpper() + QStringLiteral(".Please contact to your Admin."),
                                 ui::MsgButtons::OK, ui::MsgIcon::Information);
            return;
        }
    }
    gcode = CboGrp->currentText();
    gStoreGroup = gcode;
    common::recordLogin();
    gSessionId = session::insertLoginRow(typedUser, gcode);
    accept();
}

void LoginFrm::Command2_Click()
{
    quit = true;
    QDialog::reject();
}

void LoginFrm::reject()
{
    // Escape and the close box end the program as Quit does.
    Command2_Click();
}

bool LoginFrm::formKeyDown(QKeyEvent* event)
{
    return common::expandKeyMacro(this, ui::FlexGrid::keyCodeOf(event), ui::FlexGrid::shiftOf(event->modifiers()));
}
