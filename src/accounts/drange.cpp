/*
 * Modal prompt for a single date, closed by Enter or Esc through formKeyDown. Both keys end it
 * with Accepted, so the result code does not tell them apart; only tda differs. askRangeEnd reads
 * the picker, not tda, and so returns the picked day after either key.
 */
#include "accounts/drange.h"

#include "platform/ui/Dialogs.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace cmnform {

drange::drange(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("drange"));
    setWindowTitle(QStringLiteral("Enter Range"));
    auto* lay = new QHBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("To:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    DTPicker1 = new QDateEdit(QDate::currentDate(), this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    Text1 = new QLineEdit(QStringLiteral("Text1"), this);
    Text1->setObjectName(QStringLiteral("Text1"));
    lay->addWidget(Label1);
    lay->addWidget(DTPicker1);
    lay->addWidget(Text1);
    DTPicker1->setFocus();
}

bool drange::formKeyDown(QKeyEvent* e)
{
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (!enter && e->key() != Qt::Key_Escape)
        return false;
    // Moving the focus off the picker makes it settle a date still being typed before date() is
    // read below.
    if (focusWidget() != Text1)
        Text1->setFocus();
    // The picker holds a day without a time.
    tda = enter ? DTPicker1->date() : QDate(2099, 1, 1);
    hide();
    done(Accepted);
    return true;
}

QDate askRangeEnd(QWidget* parent)
{
    drange d(parent);
    ui::dialogs().showModal(&d);
    return d.DTPicker1->date();
}

} // namespace cmnform
