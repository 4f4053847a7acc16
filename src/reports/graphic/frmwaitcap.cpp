/*
 * Shows a frameless caption with a fixed text and a one-character spinner while other code works.
 * A one-second timer, started in the constructor, drives turn(). The spinner keeps no counter: the
 * label's own text is the state from which the next sign is chosen. It therefore turns only while
 * the event loop gets to run.
 */
#include "reports/graphic/frmwaitcap.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace graphic {

frmwaitcap::frmwaitcap(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    // It stands beside the report and never takes the keys from it.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setObjectName(QStringLiteral("frmwaitcap"));
    // Closing also deletes the widget, so the code that closes it has nothing left to free.
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameStyle();
    Label1 = new QLabel(QStringLiteral("Please Wait while Reporting in Progress......."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(QStringLiteral("/"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignCenter);
    auto* col = new QVBoxLayout(this);
    col->addWidget(Label1);
    col->addWidget(Label2);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &frmwaitcap::turn);
    Timer1->start();
}

void frmwaitcap::setFrameStyle()
{
    // A style sheet selector writes the namespace separator :: as --. The rule matches this class
    // and leaves the child labels alone.
    setStyleSheet(QStringLiteral("graphic--frmwaitcap { border: 1px solid gray; }"));
}

QString frmwaitcap::spinner() const
{
    return Label2->text();
}

void frmwaitcap::turn()
{
    const QString s = Label2->text();
    if (s == QLatin1String("/"))
        Label2->setText(QStringLiteral("-"));
    else if (s == QLatin1String("-"))
        Label2->setText(QStringLiteral("\\"));
    else if (s == QLatin1String("\\"))
        Label2->setText(QStringLiteral("_"));
    else if (s == QLatin1String("_"))
        Label2->setText(QStringLiteral("/"));
}

void frmwaitcap::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace graphic
