/*
 * Builds a small fixed-layout window around one read-only text box. The text is copied from hlpstr
 * when the window is shown, so a caller fills hlpstr first.
 */
#include "masters/frmdbformHelp.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace masters {

frmdbformHelp::frmdbformHelp(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmdbformHelp"));
    setWindowTitle(QStringLiteral("Help"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(9.75);
    setFont(f);
    // Integer division by 15 turns the design units into pixels: 9615 by 6240 becomes 641 by 416.
    resize(9615 / 15, 6240 / 15);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    Text1->setGeometry(360 / 15, 360 / 15, 8775 / 15, 4935 / 15);
    Command1 = new QPushButton(QStringLiteral("Esc: E&xit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(3600 / 15, 5640 / 15, 1815 / 15, 375 / 15);
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmdbformHelp::shownText() const
{
    return Text1->toPlainText();
}

void frmdbformHelp::showEvent(QShowEvent* event)
{
    // A change to hlpstr while the window is open stays unseen until the next show event.
    Text1->setPlainText(hlpstr);
    ui::VqForm::showEvent(event);
}

} // namespace masters
