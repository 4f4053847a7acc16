// The group discount frame: the bill's line amounts summed by item group,
// a discount percentage typed per group and the total discount shown. On
// the bill form a calculator only; a member form may apply what it shows.
#include "billing/Bills.h"

#include "common/text.h"
#include "controls/formservices.h"
#include "controls/zuTextBox.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/vb/Format.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace billing {

void Bills::buildGroupDiscount()
{
    frmIgrp = new QGroupBox(QStringLiteral("Discount Frame"), this);
    frmIgrp->setObjectName(QStringLiteral("frmIgrp"));
    auto* box = new QVBoxLayout(frmIgrp);
    MSHFlexGrid3 = new ui::FlexGrid(frmIgrp);
    MSHFlexGrid3->setEditsCells(true);   // a key opens a cell's editor or does nothing
    MSHFlexGrid3->setObjectName(QStringLiteral("MSHFlexGrid3"));
    box->addWidget(MSHFlexGrid3);
    lblnetdiscount = new QLabel(frmIgrp);
    lblnetdiscount->setObjectName(QStringLiteral("lblnetdiscount"));
    box->addWidget(lblnetdiscount);
    auto* percent = new controls::zuTextBox(frmIgrp);
    percent->setNumeric(true, 2);
    zuTextBox4 = percent;
    zuTextBox4->setObjectName(QStringLiteral("zuTextBox4"));
    zuTextBox4->hide();
    // Put away, the box hands the focus to its grid, never on to the
    // bill's number box (whose check would keep it there).
    QWidget::setTabOrder(zuTextBox4, MSHFlexGrid3->view());
    // The percentage box is floated over a Disc(%) cell by the shared cell
    // editing: Enter, Tab and the arrows give the grid the focus, which takes
    // what the box holds into the cell; Esc leaves the cell as it was.
    frmIgrp->hide();
    connect(MSHFlexGrid3, &ui::FlexGrid::DblClick, this, [this] { editGroupDiscount(32); });
    connect(MSHFlexGrid3, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        // Enter and Esc are the form's; every other key opens the cell.
        if (keyAscii == 13 || keyAscii == 27)
            return;
        editGroupDiscount(keyAscii);
        keyAscii = 0;
    });
    onGotFocus(MSHFlexGrid3, [this] { MSHFlexGrid3_LeaveCell(); });
    connect(MSHFlexGrid3, &ui::FlexGrid::LeaveCell, this, [this] { MSHFlexGrid3_LeaveCell(); });
}

void Bills::showigrpframe()
{
    if (frmIgrp->isVisible()) {
        frmIgrp->hide();
        return;
    }
    // Wide enough for its four columns, high enough for a few groups.
    showFloatingFrame(frmIgrp, QStringLiteral("Discount Frame"), QRect(1000, 3000, 6000, 3300));
    zuTextBox4->hide();
    MSHFlexGrid3->clear();
    MSHFlexGrid3->setRows(2);
    MSHFlexGrid3->setCols(4);
    MSHFlexGrid3->setFixedCols(0);
    MSHFlexGrid3->setFixedRows(1);
    const char* captions[] = {"Grp", "Amount", "Disc(%)", "Disc Amt"};
    const int widths[] = {1000, 1500, 1500, 1500};
    for (int c = 0; c < 4; ++c) {
        MSHFlexGrid3->setColWidth(c, widths[c]);
        MSHFlexGrid3->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
    }
    for (int r = 1; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            MSHFlexGrid3->setTextMatrix(r, c, QString());
    for (const itemtr& line : lines()) {
        QString grp = line.igrp;
        const int r = retGrid3row(grp);
        MSHFlexGrid3->setTextMatrix(
            r, 1, common::toText(QVariant(common::toDouble(MSHFlexGrid3->textMatrix(r, 1)) + line.amt)));
    }
    lblnetdiscount->clear();
    groupFrameFilled();
}

int Bills::retGrid3row(QString& igrp)
{
    for (int i = 1; i < MSHFlexGrid3->rows(); ++i)
        if (MSHFlexGrid3->textMatrix(i, 0).toUpper() == igrp.toUpper())
            return i;
    const int r = MSHFlexGrid3->rows();
    MSHFlexGrid3->setRows(r + 1);
    MSHFlexGrid3->setTextMatrix(r, 0, igrp.toUpper());
    return r;
}

void Bills::editGroupDiscount(int keyAscii)
{
    if (MSHFlexGrid3->col() != 2 || MSHFlexGrid3->row() < 1)
        return;
    common::editGridCell(*MSHFlexGrid3, zuTextBox4, keyAscii);
}

void Bills::MSHFlexGrid3_LeaveCell()
{
    lblnetdiscount->clear();
    if (zuTextBox4->isVisible()) {
        const int r = MSHFlexGrid3->row();
        MSHFlexGrid3->setTextMatrix(r, 2, vb::format(figureIn(zuTextBox4), QStringLiteral("###.##")));
        zuTextBox4->hide();
        MSHFlexGrid3->setTextMatrix(r, 3,
                                    common::toText(QVariant(common::toDouble(MSHFlexGrid3->textMatrix(r, 2))
                                                            * common::toDouble(MSHFlexGrid3->textMatrix(r, 1)) / 100)));
    }
    double total = 0;
    for (int i = 1; i < MSHFlexGrid3->rows(); ++i)
        total += common::toDouble(MSHFlexGrid3->textMatrix(i, 3));
    lblnetdiscount->setText(vb::format(total, QStringLiteral("#,##0.00")));
    groupDiscountChanged();
}

} // namespace billing
