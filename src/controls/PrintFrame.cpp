/*
 * Offers a choice of report outputs and passes the chosen type number to the host's printreport.
 * The combo box carries each number as item data, so outputType and setOutputType work by number
 * and not by position. Printing needs a host set with setHostForm, while closing only emits a
 * signal.
 */
#include "controls/PrintFrame.h"

#include "common/secrets.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/OwnCheck.h"
#include "platform/vb/VbError.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace controls {

PrintFrame::PrintFrame(QWidget* parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("PrintFrame1"));
    setFrameShape(QFrame::StyledPanel);
    cboOutput = new QComboBox(this);
    cboOutput->setObjectName(QStringLiteral("cboOutput"));
    // Screen and Printer are the graphic report's pages, on the window and
    // on the system's printer; a new frame starts on the text preview.
    cboOutput->addItem(QStringLiteral("Screen"), 2);
    cboOutput->addItem(QStringLiteral("Printer"), 0);
    cboOutput->addItem(QStringLiteral("Text printer"), 1);
    cboOutput->addItem(QStringLiteral("Text preview"), 3);
    cboOutput->addItem(QStringLiteral("HTML"), 4);
    cboOutput->addItem(QStringLiteral("Grid"), 100);
    // Looked up by its number, so reordering the items does not change the starting choice.
    cboOutput->setCurrentIndex(cboOutput->findData(3));
    cmdPrint = new QPushButton(QStringLiteral("&Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdClose = new QPushButton(QStringLiteral("C&lose"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* row = new QHBoxLayout(this);
    row->addWidget(new QLabel(QStringLiteral("Output"), this));
    row->addWidget(cboOutput);
    row->addWidget(cmdPrint);
    row->addWidget(cmdClose);
    row->addStretch(1);
    connect(cmdPrint, &QPushButton::clicked, this, &PrintFrame::requestOutput);
    connect(cmdClose, &QPushButton::clicked, this, &PrintFrame::CloseRequested);
}

int PrintFrame::outputType() const
{
    return cboOutput->currentData().toInt();
}

// A type the list does not offer leaves the current choice as it is.
void PrintFrame::setOutputType(int type)
{
    const int i = cboOutput->findData(type);
    if (i >= 0)
        cboOutput->setCurrentIndex(i);
}

// Does nothing without a host. The argument vector is local, so changes printreport makes to it
// are lost after the call.
void PrintFrame::requestOutput()
{
    if (!m_host)
        return;
    // A figure typed into the host and not yet left is refused before any output.
    if (auto* form = dynamic_cast<QWidget*>(m_host); form && !ui::focusedBoxTakesItsText(form))
        return;
    QVector<short> args{short(outputType())};
    try {
        m_host->printreport(args);
    } catch (const vb::Error& e) {
        // The error text passes through scrubSecrets before it is shown to the user.
        ui::dialogs().msgBox(common::scrubSecrets(e.description()), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
}

} // namespace controls
