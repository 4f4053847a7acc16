/*
 * Builds a help mark and a hidden frame under the given parent and switches the frame on and off,
 * moving the keyboard focus along with it. Qt's parent owns the widgets; the panel only points to
 * them.
 */
#include "controls/HelpPanel.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace controls {

HelpPanel::HelpPanel(QWidget* parent, const HelpPanelNames& names, const QString& helpText)
    : m_text(helpText)
{
    mark = new QPushButton(QStringLiteral("i"), parent);
    mark->setObjectName(QString::fromLatin1(names.mark));
    mark->setFlat(true);
    mark->setToolTip(QStringLiteral("Help"));
    QFont f = mark->font();
    f.setBold(true);
    f.setItalic(true);
    mark->setFont(f);
    // Measured after the bold italic font is set, so the width fits the text as drawn.
    mark->setFixedWidth(mark->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 8);

    frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(names.frame));
    frame->setFrameShape(QFrame::StyledPanel);
    auto* lay = new QHBoxLayout(frame);
    text = new QLabel(frame);
    text->setObjectName(QString::fromLatin1(names.text));
    text->setWordWrap(true);
    lay->addWidget(text, 1);
    hideButton = new QPushButton(QStringLiteral("Hide"), frame);
    hideButton->setObjectName(QString::fromLatin1(names.hide));
    lay->addWidget(hideButton, 0, Qt::AlignTop);
    frame->hide();

    // Both handlers capture this, so the panel must stay at its address while the buttons can be
    // clicked.
    QObject::connect(mark, &QPushButton::clicked, frame, [this] { show(); });
    QObject::connect(hideButton, &QPushButton::clicked, frame, [this] { hide(); });
}

void HelpPanel::show()
{
    text->setText(m_text);
    frame->show();
    frame->raise();
    hideButton->setFocus();
}

void HelpPanel::hide()
{
    // Asked before hiding, because Qt moves the focus off a widget that is hidden. Focus elsewhere
    // in the window is left alone.
    const bool hadFocus = frame->isAncestorOf(QApplication::focusWidget());
    frame->hide();
    if (hadFocus)
        mark->setFocus();
}

bool HelpPanel::isShown() const
{
    // Also false while the window around the frame is not shown.
    return frame->isVisible();
}

} // namespace controls
