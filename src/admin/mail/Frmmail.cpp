#include "admin/mail/Frmmail.h"

#include "admin/mail/frmmailsettings.h"
#include "admin/mail/sendmail.h"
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

using ui::named;

Frmmail::Frmmail(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("Frmmail"));
    setWindowTitle(QStringLiteral("E-Mail"));
    auto* grid = new QGridLayout(this);
    txtto = named(new QLineEdit(this), "txtto");
    txtcc = named(new QLineEdit(this), "txtcc");
    Txtbccc = named(new QLineEdit(this), "Txtbccc");
    txtsubject = named(new QLineEdit(this), "txtsubject");
    txtmsg = named(new QPlainTextEdit(this), "txtmsg");
    txtmsg->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtattachFile = named(new QLineEdit(this), "txtattachFile");
    txtattachFile->setEnabled(false);
    const std::pair<const char*, QWidget*> rows[] = {{"To", txtto},           {"CC", txtcc},
                                                     {"BCC", Txtbccc},        {"Subject", txtsubject},
                                                     {"Message", txtmsg},     {"Attach File", txtattachFile}};
    int r = 0;
    for (const auto& [caption, w] : rows) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), r, 0, Qt::AlignTop);
        grid->addWidget(w, r++, 1);
    }
    auto* buttons = new QHBoxLayout;
    cmdsend = named(new QPushButton(QStringLiteral("Send"), this), "cmdsend");
    cmdcancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdcancel");
    cmdsettings = named(new QPushButton(QStringLiteral("Settings"), this), "cmdsettings");
    for (QPushButton* b : {cmdsend, cmdcancel, cmdsettings}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, r, 0, 1, 2);
    resize(520, 400);
    connect(cmdsend, &QPushButton::clicked, this, &Frmmail::cmdsend_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdsettings, &QPushButton::clicked, this, &Frmmail::cmdsettings_Click);
}

void Frmmail::cmdsend_Click()
{
    // The routine tells the outcome itself.
    if (common::sendMail(txtto->text(), txtattachFile->text(), txtcc->text(), txtsubject->text(), QString(),
                         Txtbccc->text(), txtmsg->toPlainText(), false))
        accept();
}

void Frmmail::cmdsettings_Click()
{
    frmmailsettings settings(this);
    ui::dialogs().showModal(&settings);
}

bool Frmmail::formKeyDown(QKeyEvent* event)
{
    return ui::isEnterKey(event) && ui::clickFocusedButton(this);
}
