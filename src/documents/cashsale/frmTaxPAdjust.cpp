/*
 * Asks for one discount amount in a modal dialog and leaves the answer in public fields.
 * showDiscount fills the box before the dialog opens; OK or F2 checks the entry and stores it,
 * Cancel or Escape rejects it. isQuit turns false on the accepted path alone, so a window closed
 * by its frame counts as a cancel.
 */
#include "documents/cashsale/frmTaxPAdjust.h"

#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/OwnCheck.h"
#include "platform/vb/Rounding.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace cashsale {

frmTaxPAdjust::frmTaxPAdjust(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmTaxPAdjust"));
    setWindowTitle(QStringLiteral("Adjust Discount"));
    auto* g = new QGridLayout(this);
    g->addWidget(new QLabel(QStringLiteral("Adjust Discount Amt"), this), 0, 0);
    zutxtdiscadj = new controls::zuTextBox(this);
    zutxtdiscadj->setObjectName(QStringLiteral("zutxtdiscadj"));
    // A figure below zero is the caller's to refuse, in its own words.
    zutxtdiscadj->setNumeric(true, 2, true);
    g->addWidget(zutxtdiscadj, 0, 1);
    CMDAdjust = new QPushButton(QStringLiteral("F2: OK"), this);
    CMDAdjust->setObjectName(QStringLiteral("CMDAdjust"));
    // Qt can let Enter press an auto-default button of a dialog; with this off, the form is
    // answered by F2, Escape or a click.
    CMDAdjust->setAutoDefault(false);
    CMDCAncel = new QPushButton(QStringLiteral("Esc: Cancel"), this);
    CMDCAncel->setObjectName(QStringLiteral("CMDCAncel"));
    CMDCAncel->setAutoDefault(false);
    g->addWidget(CMDAdjust, 1, 0);
    g->addWidget(CMDCAncel, 1, 1);
    connect(CMDAdjust, &QPushButton::clicked, this, &frmTaxPAdjust::CMDAdjust_Click);
    connect(CMDCAncel, &QPushButton::clicked, this, &frmTaxPAdjust::CMDCAncel_Click);
}

void frmTaxPAdjust::showDiscount(double amount)
{
    zutxtdiscadj->setText(vb::fixedText(amount, 2));
    zutxtdiscadj->selectAll();
}

void frmTaxPAdjust::CMDAdjust_Click()
{
    // A figure typed and refused stays in its box to be corrected.
    if (const QString why = ui::ownCheckMessage(zutxtdiscadj); !why.isEmpty()) {
        ui::dialogs().msgBox(why);
        zutxtdiscadj->setFocus();
        zutxtdiscadj->selectAll();
        return;
    }
    // The result is stored before accept() ends the modal loop, because the caller reads both
    // fields as soon as the dialog returns.
    discountAdj = zutxtdiscadj->keptValue();
    isQuit = false;
    accept();
}

void frmTaxPAdjust::CMDCAncel_Click()
{
    isQuit = true;
    reject();
}

// F2 runs the same slot as the button, so the figure passes the same check either way.
bool frmTaxPAdjust::formKeyDown(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F2:
        CMDAdjust_Click();
        return true;
    case Qt::Key_Escape:
        CMDCAncel_Click();
        return true;
    default:
        return ui::VqForm::formKeyDown(e);
    }
}

} // namespace cashsale
