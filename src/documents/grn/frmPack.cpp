/*
 * Asks for the packing of an item: type, number of packs, quantity per pack and total.
 * askPacking() fills the boxes, runs the dialog and reads the boxes back once it was accepted.
 * Leaving either factor box recalculates the total through CalQty(), but OK takes what the total
 * box holds at that moment.
 */
#include "documents/grn/frmPack.h"

#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/OwnCheck.h"
#include "platform/ui/Dialogs.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace grn {

namespace {

// Fifteen significant digits hide binary noise, so 0.1 + 0.2 reads 0.3, and keep large figures
// whole: 1234567 would turn into 1.23457e+06 at the default six.
QString plain(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

frmPack::frmPack(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmPack"));
    setWindowTitle(QStringLiteral("Packing Information"));
    auto* form = new QFormLayout(this);
    const auto field = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    // The packs, the quantity per pack and the total are figures, never below zero.
    const auto figure = [this](const char* name) {
        auto* e = new controls::zuTextBox(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setNumeric(true, 3, false);
        return e;
    };
    txtTP = field("txtTP");
    txtNP = figure("txtNP");
    txtQP = figure("txtQP");
    txtTotQty = figure("txtTotQty");
    form->addRow(QStringLiteral("Type of Pack"), txtTP);
    form->addRow(QStringLiteral("No of Items / Pack"), txtNP);
    form->addRow(QStringLiteral("Qty / Pack"), txtQP);
    form->addRow(QStringLiteral("Total Qty"), txtTotQty);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    form->addRow(buttons);
    connect(ok, &QPushButton::clicked, this, &frmPack::cmdOK_Click);
    connect(cancel, &QPushButton::clicked, this, &frmPack::cmdCancel_Click);
    onValidate(txtNP, [this](bool&) { CalQty(); });
    onValidate(txtQP, [this](bool&) { CalQty(); });
}

// 12 packs of 2.5 give 30. This replaces a total typed earlier, so a total of one's own has to be
// entered after the other two figures.
void frmPack::CalQty()
{
    txtTotQty->setText(plain(controls::figureIn(txtNP) * controls::figureIn(txtQP)));
}

void frmPack::cmdOK_Click()
{
    // A figure typed and refused is corrected before the packing is taken.
    if (!ui::focusedBoxTakesItsText(this))
        return;
    // The check above covers only the box with the cursor; this one goes through the three figures
    // and stops at the first with a message. The total is then rounded to a whole number, halves
    // going to the even side by default: 2.5 gives 2 and 3.5 gives 4.
    for (QLineEdit* b : {txtNP, txtQP, txtTotQty})
        if (const QString why = ui::ownCheckMessage(b); !why.isEmpty()) {
            ui::dialogs().msgBox(why);
            setFocusTo(b);
            b->selectAll();
            return;
        }
    // A total typed straight into its box counts as it stands.
    QTY = qint64(std::nearbyint(controls::figureIn(txtTotQty)));
    m_ok = true;
    accept();
}

void frmPack::cmdCancel_Click()
{
    QTY = 0;
    m_ok = false;
    reject();
}

std::optional<Packing> askPacking(const Packing& current, double totalQty, QWidget* parent)
{
    frmPack dlg(parent);
    dlg.txtTP->setText(current.type);
    dlg.txtNP->setText(plain(current.packs));
    dlg.txtQP->setText(plain(current.perPack));
    // The caller's total is shown as given, even where it differs from packs times quantity per
    // pack.
    dlg.txtTotQty->setText(plain(totalQty));
    ui::dialogs().showModal(&dlg);
    // No value means the dialog was not accepted, which a caller can tell apart from a packing
    // with zero quantity.
    if (!dlg.accepted())
        return std::nullopt;
    Packing p;
    p.type = dlg.txtTP->text();
    p.packs = controls::figureIn(dlg.txtNP);
    p.perPack = controls::figureIn(dlg.txtQP);
    p.qty = dlg.QTY;
    return p;
}

} // namespace grn
