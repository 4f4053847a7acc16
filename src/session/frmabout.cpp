/*
 * Shows a box with details of the running program and its database, closed by a key press. The
 * constructor creates the labels, lays them out and fills in the values. The event filter and
 * keyPressEvent then work together: the first claims a key before it can act as a shortcut, the
 * second closes the box.
 */
#include "session/frmabout.h"

#include "session/form_parts.h"

#include "common/globals.h"
#include "platform/db/Connection.h"
#include "platform/sys/ProgramFolder.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

namespace {

// The labels take no focus, so it stays on the dialog, whose keyPressEvent needs it.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text)
{
    QLabel* l = session::namedLabel(parent, name, text);
    l->setFocusPolicy(Qt::NoFocus);
    return l;
}

} // namespace

frmabout::frmabout(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmabout"));
    setWindowTitle(QStringLiteral("Software Information"));
    setFocusPolicy(Qt::StrongFocus);

    lblTitle = makeLabel(this, "lblTitle", QStringLiteral("Software Information"));
    session::enlargeFont(lblTitle, 6);
    Label7 = makeLabel(this, "Label7", QStringLiteral("DATABASE TYPE"));
    Label8 = makeLabel(this, "Label8", QString());
    Label1 = makeLabel(this, "Label1", QStringLiteral("DSN NAME"));
    Label2 = makeLabel(this, "Label2", QString());
    Label3 = makeLabel(this, "Label3", QStringLiteral("EXE PATH"));
    Label4 = makeLabel(this, "Label4", QString());
    Label5 = makeLabel(this, "Label5", QStringLiteral("DATABASE PATH"));
    Label6 = makeLabel(this, "Label6", QString());
    lblCredit1 = makeLabel(this, "lblCredit1", QStringLiteral("Store and pharmacy management for hospitals"));
    lblCredit2 = makeLabel(this, "lblCredit2", QStringLiteral("Developed by the VQ Store team"));

    auto* grid = new QGridLayout(this);
    grid->addWidget(lblTitle, 0, 0, 1, 2, Qt::AlignHCenter);
    int row = 1;
    // The first pair is spelled out so that the list's type can be deduced. The four pairs fill
    // rows 1 to 4, leaving row at 5 for the credits.
    for (auto [caption, value] : {std::pair{Label7, Label8}, {Label1, Label2}, {Label3, Label4}, {Label5, Label6}}) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    }
    grid->addWidget(lblCredit1, row++, 0, 1, 2);
    grid->addWidget(lblCredit2, row++, 0, 1, 2);

    // Each value on its own: one that cannot be read leaves the others.
    Label8->setText(gDbType);
    // Drops only the last suffix: "store.exe" gives "store", and "store.new.exe" gives
    // "store.new". The path shown therefore ends without ".exe".
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    Label4->setText(QDir::toNativeSeparators(sys::programFolder() + QLatin1Char('/') + exe));
    // With no connection, Label6 keeps its empty text.
    if (gDbConnection)
        Label6->setText(gDbConnection->params().database);
    // Only the presence of dealer.inf beside the program counts; its content is not read. When it
    // is there, both credit lines are hidden.
    const bool dealer = QFileInfo::exists(sys::besideProgram(QStringLiteral("dealer.inf")));
    lblCredit1->setVisible(!dealer);
    lblCredit2->setVisible(!dealer);

    // The box takes every key, also those a dialog keeps for itself.
    installEventFilter(this);
}

// Accepting a ShortcutOverride tells Qt to deliver the key as an ordinary key press instead of
// running a shortcut. Returning false lets the event continue on its way.
bool frmabout::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return false;
    }
    return QDialog::eventFilter(watched, event);
}

// The base class is not called, so Escape accepts the box like other keys instead of rejecting it.
void frmabout::keyPressEvent(QKeyEvent*)
{
    accept();
}
