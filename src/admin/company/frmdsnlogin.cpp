/*
 * Builds a dialog that asks for a database kind, a user name and a password, starting from the
 * kind its caller passes. Ok insists on both texts and sets the flag ok before accepting; Cancel
 * and Escape clear it and reject. The answers stay in the widgets, so the caller reads them from
 * there once ok is true.
 */
#include "admin/company/frmdsnlogin.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Named.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using ui::named;

frmdsnlogin::frmdsnlogin(const QString& kind, QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmdsnlogin"));
    setWindowTitle(QStringLiteral("Data Source Login"));
    auto* grid = new QGridLayout(this);
    Combo1 = named(new QComboBox(this), "Combo1");
    // The kinds a data source can be: the three of other servers and the two engines of this program.
    Combo1->addItems({QStringLiteral("SQL"), QStringLiteral("ORACLE"), QStringLiteral("ACCESS"), QStringLiteral("PGSQL"),
                      QStringLiteral("SQLITE")});
    // findText matches case by default, hence the upper case: " oracle " becomes "ORACLE" and
    // gives index 1. A blank or unknown kind gives -1 and falls back to index 0, "SQL".
    const int at = Combo1->findText(kind.trimmed().toUpper());
    Combo1->setCurrentIndex(at < 0 ? 0 : at);
    txtUser = named(new QLineEdit(this), "txtUser");
    txtPass = named(new QLineEdit(this), "txtPass");
    txtPass->setEchoMode(QLineEdit::Password);
    txtUser->setMaxLength(50);
    txtPass->setMaxLength(50);
    const struct {
        const char* caption;
        QWidget* box;
    } rows[] = {{"Database &Kind", Combo1}, {"&User Name", txtUser}, {"&Password", txtPass}};
    int r = 0;
    for (const auto& row : rows) {
        auto* l = new QLabel(QString::fromLatin1(row.caption), this);
        // The ampersand in a caption makes a shortcut key, which moves the focus to the box only
        // because the label has it as buddy.
        l->setBuddy(row.box);
        grid->addWidget(l, r, 0);
        grid->addWidget(row.box, r++, 1);
    }
    auto* buttons = new QHBoxLayout;
    cmdOk = named(new QPushButton(QStringLiteral("Ok"), this), "cmdOk");
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    for (QPushButton* b : {cmdOk, cmdCancel}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    // After the loop r is 3, the first free row, so a further entry in rows moves the buttons down
    // by itself.
    grid->addLayout(buttons, r, 0, 1, 2);
    connect(cmdOk, &QPushButton::clicked, this, &frmdsnlogin::cmdOk_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmdsnlogin::cmdCancel_Click);
    setTabOrder(Combo1, txtUser);
    setTabOrder(txtUser, txtPass);
    setTabOrder(txtPass, cmdOk);
    setTabOrder(cmdOk, cmdCancel);
}

void frmdsnlogin::cmdOk_Click()
{
    if (txtUser->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please Enter The User Name"));
        setFocusTo(txtUser);
        return;
    }
    // Unlike the user name, the password is not trimmed: blanks can be part of it, so one made
    // only of blanks is accepted.
    if (txtPass->text().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please Enter The Password"));
        setFocusTo(txtPass);
        return;
    }
    ok = true;
    accept();
}

void frmdsnlogin::cmdCancel_Click()
{
    ok = false;
    reject();
}

bool frmdsnlogin::formKeyDown(QKeyEvent* event)
{
    if (ui::isEnterKey(event) && ui::clickFocusedButton(this))
        return true;
    if (event->key() == Qt::Key_Escape) {
        // Goes through the Cancel handler rather than straight to reject(), so ok is cleared on
        // this way out too.
        cmdCancel_Click();
        return true;
    }
    return false;
}
