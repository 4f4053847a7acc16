/*
 * Builds a small dialog that takes two names and one of three radio choices, and leaves them in
 * its widgets for the caller to read. Ok checks the two texts before it accepts; Cancel and Escape
 * share one path that rejects. The flag quit tells the two endings apart, true standing for Ok,
 * and kind() turns the radio buttons into a word.
 */
#include "admin/company/frmcreatedsninfo.h"

#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/Named.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using ui::named;

frmcreatedsninfo::frmcreatedsninfo(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmcreatedsninfo"));
    setWindowTitle(QStringLiteral("DSN Information"));
    auto* grid = new QGridLayout(this);
    txtdsnname = named(new QLineEdit(this), "txtdsnname");
    txtcompanename = named(new QLineEdit(this), "txtcompanename");
    grid->addWidget(new QLabel(QStringLiteral("DSN Name"), this), 0, 0);
    grid->addWidget(txtdsnname, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Company Name"), this), 1, 0);
    grid->addWidget(txtcompanename, 1, 1);
    auto* frame = new QGroupBox(this);
    auto* kinds = new QHBoxLayout(frame);
    // The three buttons share frame as parent, which makes Qt treat them as one exclusive group.
    // None is checked here, so the dialog opens with no kind chosen.
    Optaccess = named(new QRadioButton(QStringLiteral("Access"), frame), "Optaccess");
    optsql = named(new QRadioButton(QStringLiteral("SQL"), frame), "optsql");
    optoracle = named(new QRadioButton(QStringLiteral("Oracle"), frame), "optoracle");
    for (QRadioButton* o : {Optaccess, optsql, optoracle})
        kinds->addWidget(o);
    grid->addWidget(frame, 2, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    Cmdok = named(new QPushButton(QStringLiteral("Ok"), this), "Cmdok");
    cmdcancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdcancel");
    for (QPushButton* b : {Cmdok, cmdcancel}) {
        // Keeps Qt's dialog handling from pressing a button when Enter is typed in a text box;
        // formKeyDown deals with Enter instead.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(Cmdok, &QPushButton::clicked, this, &frmcreatedsninfo::Cmdok_Click);
    connect(cmdcancel, &QPushButton::clicked, this, &frmcreatedsninfo::cmdcancel_Click);
}

QString frmcreatedsninfo::kind() const
{
    if (Optaccess->isChecked())
        return QStringLiteral("ACCESS");
    if (optsql->isChecked())
        return QStringLiteral("SQL");
    if (optoracle->isChecked())
        return QStringLiteral("ORACLE");
    // Ok does not ask for a kind, so a caller must expect this blank even after Ok.
    return QString();
}

void frmcreatedsninfo::Cmdok_Click()
{
    // Trimming serves the test alone: a name of blanks is refused, but " abc " passes and stays in
    // the box with its blanks.
    if (txtdsnname->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please Enter The DSN Name"));
        setFocusTo(txtdsnname);
        return;
    }
    if (txtcompanename->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please Enter The Company Name"));
        setFocusTo(txtcompanename);
        return;
    }
    // Set before accept(), so that whoever is told of the closing already reads the right value.
    quit = true;
    accept();
}

void frmcreatedsninfo::cmdcancel_Click()
{
    quit = false;
    reject();
}

bool frmcreatedsninfo::formKeyDown(QKeyEvent* event)
{
    // Enter counts as handled only when a focused button was clicked; otherwise it falls through
    // to the final false.
    if (ui::isEnterKey(event) && ui::clickFocusedButton(this))
        return true;
    if (event->key() == Qt::Key_Escape) {
        cmdcancel_Click();
        return true;
    }
    return false;
}
