// The order's amounts: each line at its rate net of its discount, the sales
// tax as the sum of the line taxes, and the net amount with the charges,
// excise and cess of the order. The order keeps no bill heads.
#include "documents/orderedit/frmSapuOr.h"

#include "common/text.h"
#include "billing/headfigurebox.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

namespace orderedit {

namespace {

QString orderAmountText(double v)
{
    return common::toText(QVariant(v));
}

} // namespace

void frmSapuOr::buildCharges()
{
    frmcharges = new QGroupBox(this);
    frmcharges->setObjectName(QStringLiteral("frmcharges"));
    auto* grid = new QGridLayout(frmcharges);
    int row = 0;
    auto box = [&](QLineEdit*& b, const char* name, const char* caption) {
        // A charge is added to the order: a two-decimal figure, never below zero.
        b = new billing::HeadFigureBox(frmcharges);
        b->setObjectName(QString::fromLatin1(name));
        grid->addWidget(new QLabel(QString::fromLatin1(caption), frmcharges), row, 0);
        grid->addWidget(b, row++, 1);
        onValidate(b, [this](bool&) { updtNetAmt(); });
    };
    box(zutxtPacForw, "zutxtPacForw", "Packing and forwarding");
    box(zutxtcartage, "zutxtcartage", "Cartage");
    box(zutxtmiscCharge, "zutxtmiscCharge", "Misc. Charges");
    frmcharges->hide();
}

void frmSapuOr::placeOwnFrames()
{
    // High enough for its three rows as the screen's font draws them: at
    // 1095 twips the boxes were squeezed to slits.
    constexpr int kTwipsPerPixel = 15;
    // Beside the excise frame, so that the charges show with it on a small
    // screen, and the page tall enough for both columns.
    startHeadColumn();
    placeFrame(frmcharges, {zutxtPacForw, zutxtcartage, zutxtmiscCharge},
               std::max(1095, frmcharges->sizeHint().height() * kTwipsPerPixel));
    // Shown beside the excise, the charges are walked after it, before the
    // sales tax below it.
    tabAfter(teducessrate, {zutxtPacForw, zutxtcartage, zutxtmiscCharge});
    showWholeHeadPage();
}

QString frmSapuOr::calamtrowwise(int row, int colno)
{
    Q_UNUSED(colno);
    // Without a discount column the line keeps the discount it was ordered with.
    const double d = gridCol(QStringLiteral("discp")) >= 0 ? cellValue(row, QStringLiteral("discp"))
                                                             : getItemtr(row).Discp;
    const double n = vb::round(cellValue(row, QStringLiteral("rate")) * (100 - d));
    const double amount = common::toDouble(QVariant(n / 100 * cellValue(row, QStringLiteral("qty"))));
    updtstaxamt(true);
    return vb::format(amount, QStringLiteral("#########.#0"));
}

void frmSapuOr::updtstaxamt(bool recalcamt)
{
    if (recalcamt)
        tstaxamt->setText(vb::format(gettotalstaxamt(), QStringLiteral("##########.#0")));
}

void frmSapuOr::updtNetAmt()
{
    UPDTDISCAMT();
    double n = grossTotal();
    for (const QLineEdit* b : {tstaxamt, zutxtPacForw, zutxtcartage, zutxtmiscCharge, texdutyamt, teducessamt})
        n += figureIn(b);
    setNetAmount(n);
    tnet->setText(orderAmountText(n));
    TITEMS->setText(QString::number(lineCount()));
    updtallamt();
    zulfinalamt->setText(orderAmountText(n));
}

double frmSapuOr::charge(const QLineEdit* box) const
{
    return figureIn(box);
}

void frmSapuOr::showCharges(double packgood, double cartage, double mischarge)
{
    zutxtPacForw->setText(orderAmountText(packgood));
    zutxtcartage->setText(orderAmountText(cartage));
    zutxtmiscCharge->setText(orderAmountText(mischarge));
}

} // namespace orderedit
