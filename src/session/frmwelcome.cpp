#include "session/frmwelcome.h"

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


namespace {

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

frmwelcome::frmwelcome(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmwelcome"));
    setWindowTitle(QStringLiteral("Welcome"));

    Label1 = makeLabel(this, "Label1", gAppTitle);
    QFont title = Label1->font();
    title.setPointSize(title.pointSize() + 14);
    title.setBold(true);
    Label1->setFont(title);
    Label3 = makeLabel(this, "Label3", QString());
    Label6 = makeLabel(this, "Label6", QStringLiteral("User"));
    lblUser = makeLabel(this, "lblUser", QString());
    QFont bold = lblUser->font();
    bold.setBold(true);
    lblUser->setFont(bold);
    Label2 = makeLabel(this, "Label2", QStringLiteral("Store"));
    QFont large = Label2->font();
    large.setPointSize(large.pointSize() + 10);
    large.setBold(true);
    Label2->setFont(large);
    lblCurrentStore = makeLabel(this, "lblCurrentStore", QString());
    QFont storeFont = lblCurrentStore->font();
    storeFont.setPointSize(storeFont.pointSize() + 6);
    storeFont.setBold(true);
    lblCurrentStore->setFont(storeFont);
    lblCurrentStore->setAlignment(Qt::AlignCenter);
    cmdmessage = new QPushButton(QStringLiteral("Messages"), this);
    cmdmessage->setObjectName(QStringLiteral("cmdmessage"));
    lblCredit1 = makeLabel(this, "lblCredit1", QStringLiteral("Store and pharmacy management for hospitals"));
    lblCredit2 = makeLabel(this, "lblCredit2", QStringLiteral("Developed by the VQ Store team"));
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
    if (!gStoreGroup.trimmed().isEmpty()) {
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
    const bool dealer = QFileInfo::exists(sys::besideProgram(QStringLiteral("Dealer.ini")));
    lblCredit1->setVisible(!dealer);
    lblCredit2->setVisible(!dealer);
    resize(760, 520);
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
