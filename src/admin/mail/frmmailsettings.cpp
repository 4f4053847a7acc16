#include "admin/mail/frmmailsettings.h"

#include "admin/mail/mailsettings.h"
#include "common/managercheck.h"
#include "common/secrets.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Named.h"
#include "platform/vb/VbError.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The example of the help panel: a public provider's outgoing server.
const QString kExampleHost = QStringLiteral("smtp.gmail.com");
const QString kExampleAddress = QStringLiteral("yourname@gmail.com");

using ui::named;

} // namespace

frmmailsettings::frmmailsettings(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmmailsettings"));
    setWindowTitle(QStringLiteral("Email Setting"));
    auto* top = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    txtport = named(new controls::zuTextBox(this), "txtport");
    txtport->setNumeric(true, 0);
    txthost = named(new QLineEdit(this), "txthost");
    txtclientaddress = named(new QLineEdit(this), "txtclientaddress");
    txtusername = named(new QLineEdit(this), "txtusername");
    txtpassword = named(new QLineEdit(this), "txtpassword");
    txtpassword->setEchoMode(QLineEdit::Password);
    chkEnabledSSL = named(new QCheckBox(QStringLiteral("Enabled SSL"), this), "chkEnabledSSL");
    chkoutlook = named(new QCheckBox(QStringLiteral("Use Outlook"), this), "chkoutlook");
    const std::pair<const char*, QWidget*> rows[] = {{"Port No", txtport},
                                                     {"SMTP Host", txthost},
                                                     {"SMTP Client Address", txtclientaddress},
                                                     {"User Name", txtusername},
                                                     {"Password", txtpassword}};
    int r = 0;
    for (const auto& [caption, box] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0);
        grid->addWidget(box, r++, 1);
    }
    grid->addWidget(chkEnabledSSL, r++, 1);
    grid->addWidget(chkoutlook, r++, 1);
    top->addLayout(grid);
    Label1 = named(new QLabel(QStringLiteral("Use Outlook only if your computer has Microsoft Outlook installed on "
                                             "your machine"),
                              this),
                   "Label1");
    Label1->setWordWrap(true);
    top->addWidget(Label1);

    auto* buttons = new QHBoxLayout;
    Image1 = named(new QToolButton(this), "Image1");
    Image1->setText(QStringLiteral("?"));
    Image1->setToolTip(QStringLiteral("Mail Settings Help"));
    Cmdsave = named(new QPushButton(QStringLiteral("Save"), this), "Cmdsave");
    cmdcancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdcancel");
    buttons->addWidget(Image1);
    buttons->addStretch();
    buttons->addWidget(Cmdsave);
    buttons->addWidget(cmdcancel);
    top->addLayout(buttons);

    Frame1 = named(new QGroupBox(QStringLiteral("Mail Settings Help"), this), "Frame1");
    auto* help = new QVBoxLayout(Frame1);
    lblHelp = named(new QLabel(Frame1), "lblHelp");
    help->addWidget(lblHelp);
    auto* helpButtons = new QHBoxLayout;
    cmdcopySettings = named(new QPushButton(QStringLiteral("Copy Setting to Main"), Frame1), "cmdcopySettings");
    cmdhide = named(new QPushButton(QStringLiteral("Hide"), Frame1), "cmdhide");
    helpButtons->addWidget(cmdcopySettings);
    helpButtons->addWidget(cmdhide);
    help->addLayout(helpButtons);
    top->addWidget(Frame1);
    Frame1->hide();

    connect(Cmdsave, &QPushButton::clicked, this, &frmmailsettings::Cmdsave_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Image1, &QToolButton::clicked, this, &frmmailsettings::Image1_Click);
    connect(cmdhide, &QPushButton::clicked, this, &frmmailsettings::cmdhide_Click);
    connect(cmdcopySettings, &QPushButton::clicked, this, &frmmailsettings::cmdcopySettings_Click);
    loadSettings();
}

void frmmailsettings::loadSettings()
{
    try {
        QString passwordError;
        if (const auto s = mail::readMailSettings(&passwordError)) {
            txtport->setText(QString::number(s->port));
            txthost->setText(s->smtpHost);
            txtclientaddress->setText(s->clientAddress);
            txtusername->setText(s->userName);
            txtpassword->setText(s->password);
            chkEnabledSSL->setChecked(s->enableSsl);
            chkoutlook->setChecked(s->useOutlook);
        }
        if (!passwordError.isEmpty())
            ui::dialogs().msgBox(passwordError);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("The mail settings cannot be read: ")
                             + common::scrubSecrets(e.description()));
    }
    lblHelp->setText(QStringLiteral("SMTP Host: ") + kExampleHost + QStringLiteral(" \r\n")
                     + QStringLiteral("Enable SSL: True \r\n") + QStringLiteral(" Port: 587 \r\n")
                     + QStringLiteral("Account Name: ") + kExampleAddress + QStringLiteral(" \r\n")
                     + QStringLiteral("Email Address:") + kExampleAddress + QStringLiteral(" \r\n")
                     + QStringLiteral("Password:    Use the password of your Gmail account"));
}

void frmmailsettings::Cmdsave_Click()
{
    mail::MailSettings s;
    s.port = int(txtport->value());
    s.smtpHost = txthost->text();
    s.clientAddress = txtclientaddress->text();
    s.userName = txtusername->text();
    s.password = txtpassword->text();
    s.enableSsl = chkEnabledSSL->isChecked();
    s.useOutlook = chkoutlook->isChecked();
    try {
        mail::saveMailSettings(s);
    } catch (const vb::Error& e) {
        // The old row stays; the typed values stay for another try.
        ui::dialogs().msgBox(common::scrubSecrets(e.description()));
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("Email Setting Saved"));
    accept();
}

void frmmailsettings::cmdcopySettings_Click()
{
    txtport->setText(QStringLiteral("587"));
    txthost->setText(kExampleHost);
    chkEnabledSSL->setChecked(true);
    txtusername->clear();
    txtpassword->clear();
    txtclientaddress->clear();
}

void frmmailsettings::Image1_Click()
{
    Frame1->setVisible(Frame1->isHidden());
    if (!Frame1->isHidden())
        common::safeSetFocus(cmdcopySettings);
}

void frmmailsettings::cmdhide_Click()
{
    Frame1->hide();
    setFocusTo(txtport);
}
