/*
 * Asks for a replacement bill number and keeps the dialog open until the number is free or the
 * user gives up. load() needs oldbillno, and the check reads tc and table, so all three have to be
 * set first. The check runs both on leaving txtnewno and on Command1. No bill is renamed here: the
 * outcome is flag, with the number left in txtnewno.
 */
#include "billing/frmnewbillno.h"

#include "common/dataaccess.h"
#include "common/utility.h"
#include "platform/ui/Dialogs.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace billing {

frmnewbillno::frmnewbillno(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmnewbillno"));
    setWindowTitle(QStringLiteral("Change Billno"));
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    grid->addWidget(Label1, 0, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("New Number"), this), 1, 0);
    txtnewno = new QLineEdit(this);
    txtnewno->setObjectName(QStringLiteral("txtnewno"));
    grid->addWidget(txtnewno, 1, 1);
    Command1 = new QPushButton(QStringLiteral("&Change"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command2 = new QPushButton(QStringLiteral("E&xit"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    grid->addWidget(Command1, 2, 0);
    grid->addWidget(Command2, 2, 1);
    onValidate(txtnewno, [this](bool& cancel) { txtnewno_Validate(cancel); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void frmnewbillno::load()
{
    // Cleared so that a reused window closed without either button reads as not confirmed.
    flag = false;
    Label1->setText(QStringLiteral("Previous No ") + oldbillno);
}

void frmnewbillno::txtnewno_Validate(bool& cancel)
{
    QString number = txtnewno->text();
    if (number.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter Billno "));
        cancel = true;
        return;
    }
    // The tc condition limits the clash to one bill type: number 12 under another type does not
    // count. tc is escaped because it stands inside a quoted SQL literal.
    if (!common::isValueAbsent(QStringLiteral("S"), number, QStringLiteral("Billno"), table,
                               QStringLiteral("tc = '") + common::sqlEscape(tc.trimmed()) + QLatin1Char('\''))) {
        ui::dialogs().msgBox(QStringLiteral("Sorry this number already exists"));
        cancel = true;
    }
}

void frmnewbillno::Command1_Click()
{
    // The number is checked again here: the button can be pressed without
    // leaving the box.
    bool cancel = false;
    txtnewno_Validate(cancel);
    // txtnewno_Validate() has already told the user why, so the window just stays open with flag
    // unchanged.
    if (cancel)
        return;
    flag = true;
    accept();
}

void frmnewbillno::Command2_Click()
{
    flag = false;
    reject();
}

} // namespace billing
