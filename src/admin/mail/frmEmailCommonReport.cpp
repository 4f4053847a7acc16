#include "admin/mail/frmEmailCommonReport.h"

#include "admin/mail/frmmailsettings.h"
#include "admin/mail/sendmail.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <exception>

namespace {
using ui::named;
} // namespace

frmEmailCommonReport::frmEmailCommonReport(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmEmailCommonReport"));
    setWindowTitle(QStringLiteral("Email Reports"));
    auto* grid = new QGridLayout(this);
    txtTo = named(new QLineEdit(this), "txtTo");
    txtCC = named(new QLineEdit(this), "txtCC");
    txtSubject = named(new QLineEdit(this), "txtSubject");
    txtMessage = named(new QPlainTextEdit(this), "txtMessage");
    grid->addWidget(new QLabel(QStringLiteral("To"), this), 0, 0);
    grid->addWidget(txtTo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("CC"), this), 1, 0);
    grid->addWidget(txtCC, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Subject"), this), 2, 0);
    grid->addWidget(txtSubject, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Message"), this), 3, 0, Qt::AlignTop);
    grid->addWidget(txtMessage, 3, 1);
    auto* buttons = new QHBoxLayout;
    cmdSend = named(new QPushButton(QStringLiteral("F2: &Send"), this), "cmdSend");
    cmdCancel = named(new QPushButton(QStringLiteral("Esc: &Cancel"), this), "cmdCancel");
    cmdMailSettings = named(new QPushButton(QStringLiteral("Mail Settings"), this), "cmdMailSettings");
    // Enter in a box moves on; it must not press a default button.
    for (QPushButton* b : {cmdSend, cmdCancel, cmdMailSettings}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lblAttach = named(new QLabel(this), "lblAttach");
    grid->addWidget(lblAttach, 4, 0, 1, 2);
    grid->addLayout(buttons, 5, 0, 1, 2);
    resize(520, 360);

    connect(cmdSend, &QPushButton::clicked, this, &frmEmailCommonReport::cmdSend_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdMailSettings, &QPushButton::clicked, this, &frmEmailCommonReport::cmdMailSettings_Click);
}

QString frmEmailCommonReport::attachmentPath()
{
    return sys::besideOutputs(QStringLiteral("Report.pdf"));
}

void frmEmailCommonReport::loadOnce()
{
    txtCC->setText(strCC);
    txtTo->setText(strTo);
    txtMessage->setPlainText(strMsg);
    txtSubject->setText(strSubject);
    lblAttach->setText(QStringLiteral("Attachment: ") + attachment());
}

void frmEmailCommonReport::cmdSend_Click()
{
    prepare();
    try {
        // The routine tells the outcome itself; the form stays open with its texts.
        common::sendMail(txtTo->text(), attachment(), txtCC->text(), txtSubject->text(), QString(), QString(),
                         txtMessage->toPlainText(), false);
    } catch (const std::exception& e) {
        ui::dialogs().msgBox(QString::fromLocal8Bit(e.what()));
    }
}

void frmEmailCommonReport::cmdMailSettings_Click()
{
    frmmailsettings settings(this);
    ui::dialogs().showModal(&settings);
}

bool frmEmailCommonReport::formKeyDown(QKeyEvent* event)
{
    if (ui::isEnterKey(event) && ui::clickFocusedButton(this))
        return true;
    switch (event->key()) {
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_F2: cmdSend_Click(); return true;
    default: return false;
    }
}
