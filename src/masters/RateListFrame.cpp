/*
 * Builds the lower part of a rate list form, with a hidden box of column widths and the print
 * controls, and stacks it under the caller's header, heading and grid. build must run before
 * toggleWidths, which uses the box it creates.
 */
#include "masters/RateListFrame.h"

#include "controls/PrintFrame.h"
#include "controls/zuTextBox.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace masters {

void RateListFrame::build(QWidget* form, QWidget* header, QWidget* heading, QWidget* grid, const QString& frameTitle,
                          const QList<QPair<const char*, QString>>& widths, const QStringList& hints)
{
    frameAdjustwidth = new QGroupBox(frameTitle, form);
    frameAdjustwidth->setObjectName(QStringLiteral("frameAdjustwidth"));
    auto* rows = new QFormLayout(frameAdjustwidth);
    for (const auto& w : widths) {
        auto* b = new controls::zuTextBox(frameAdjustwidth);
        b->setObjectName(QString::fromLatin1(w.first));
        b->setNumeric(true, 0);
        b->setText(QStringLiteral("10"));
        rows->addRow(w.second, b);
        // The boxes are kept in the order of widths, so position i here belongs to entry i there.
        m_widths << b;
    }
    frameAdjustwidth->hide();

    auto* bottom = new QWidget(form);
    PrintFrame1 = new controls::PrintFrame(bottom);
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->addWidget(PrintFrame1);
    for (const QString& h : hints)
        bottomRow->addWidget(new QLabel(h, bottom));

    // The layout makes the widgets added to it children of form, which then owns them.
    auto* box = new QVBoxLayout(form);
    box->addWidget(header);
    box->addWidget(heading);
    // The stretch of 1 gives spare height to the grid.
    box->addWidget(grid, 1);
    box->addWidget(frameAdjustwidth);
    box->addWidget(bottom);
    form->resize(900, 560);
}

void RateListFrame::toggleWidths()
{
    frameAdjustwidth->setVisible(!frameAdjustwidth->isVisible());
}

} // namespace masters
