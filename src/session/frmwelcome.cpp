#include "session/frmwelcome.h"

#include "session/form_parts.h"
#include "session/launchers.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"

#include <QDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>


using session::namedLabel;

frmwelcome::frmwelcome(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmwelcome"));
    setWindowTitle(QStringLiteral("Welcome"));

    Label1 = namedLabel(this, "Label1", gAppTitle);
    session::enlargeFont(Label1, 14);
    Label3 = namedLabel(this, "Label3", QString());
    Label6 = namedLabel(this, "Label6", QStringLiteral("User"));
    lblUser = namedLabel(this, "lblUser", QString());
    QFont bold = lblUser->font();
    bold.setBold(true);
    lblUser->setFont(bold);
    Label2 = namedLabel(this, "Label2", QStringLiteral("Store"));
    session::enlargeFont(Label2, 10);
    lblCurrentStore = namedLabel(this, "lblCurrentStore", QString());
    session::enlargeFont(lblCurrentStore, 6);
    lblCurrentStore->setAlignment(Qt::AlignCenter);
    cmdmessage = session::namedButton(this, "cmdmessage", QStringLiteral("Me&ssages"));
    lblCredit1 = namedLabel(this, "lblCredit1", QStringLiteral("Store and pharmacy management for hospitals"));
    lblCredit2 = namedLabel(this, "lblCredit2", QStringLiteral("Developed by the VQ Store team"));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);

    auto* grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0, 1, 2);
    auto* userBox = new QHBoxLayout;
    userBox->addWidget(Label6);
    userBox->addWidget(lblUser);
    grid->addLayout(userBox, 0, 2, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(Label3, 1, 0, 1, 3);
    grid->addWidget(Label2, 2, 0, 1, 3);
    grid->addWidget(lblCurrentStore, 3, 0, 1, 3);
    grid->setRowStretch(4, 1);
    grid->addWidget(cmdmessage, 5, 0, Qt::AlignLeft);
    grid->addWidget(lblCredit1, 6, 0, 1, 3);
    grid->addWidget(lblCredit2, 7, 0, 1, 3);

    connect(Timer1, &QTimer::timeout, this, &frmwelcome::Timer1_Timer);
    connect(cmdmessage, &QPushButton::clicked, this, &frmwelcome::cmdmessage_Click);

    // Load.
    Label3->setText(QStringLiteral("Version ") + gVersion);
    lblUser->setText(gUserName);
    m_flash = false;
    showStore();
    const bool dealer = QFileInfo::exists(sys::besideProgram(QStringLiteral("Dealer.ini")));
    lblCredit1->setVisible(!dealer);
    lblCredit2->setVisible(!dealer);
    resize(760, 520);
}

void frmwelcome::showStore()
{
    if (!gStoreGroup.trimmed().isEmpty()) {
        Timer1->stop();
        lblCurrentStore->setPalette(QPalette());
        QString name = gStoreGroup;
        try {
            name = common::getFieldByCode(gStoreGroup, QStringLiteral("VqStore"));
        } catch (const vb::Error&) {
            // No store master to read: the code stands in for the name.
        }
        lblCurrentStore->setText(QStringLiteral("Current Store : ") + name.trimmed().toUpper());
    } else {
        Timer1->start();
        lblCurrentStore->setText(QStringLiteral("No Store Group selected"));
    }
}

void frmwelcome::Timer1_Timer()
{
    QPalette pal = lblCurrentStore->palette();
    pal.setColor(QPalette::WindowText, m_flash ? QColor(0, 0, 255) : QColor(255, 0, 0));
    lblCurrentStore->setPalette(pal);
    m_flash = !m_flash;
}

void frmwelcome::cmdmessage_Click()
{
    session::openScreen(QStringLiteral("frminbox"));
}

void frmwelcome::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shownOnce)
        return;
    m_shownOnce = true;
    // The welcome screen fills the main window.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        QTimer::singleShot(0, sub, [sub] { sub->showMaximized(); });
}
