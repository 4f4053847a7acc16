#include "billing/frmbillhelp.h"

#include "platform/ui/Registry.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace billing {

frmbillhelp::frmbillhelp(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmbillhelp"));
    setWindowTitle(QStringLiteral("Help.."));
    auto* box = new QVBoxLayout(this);
    for (const QString& line : keyLines()) {
        auto* l = new QLabel(line, this);
        l->setTextFormat(Qt::PlainText);
        box->addWidget(l);
    }
}

QStringList frmbillhelp::keyLines()
{
    return {QStringLiteral("Short Cut Keys:"),     QStringLiteral("Alt+F12  :Change Bill No"),
            QStringLiteral("Alt+F8  :Toggle Marking Status"), QStringLiteral("Alt+F5  :Batch Wise Stock Exchange"),
            QStringLiteral("Alt+F3  :Billing Details"),       QStringLiteral("Ctrl+F8 : Add Item"),
            QStringLiteral("Ctrl+F6 : Print Comments"),       QStringLiteral("Ctrl+F7 :Leger A/C"),
            QStringLiteral("Ctrl+F3 : Panding Challan"),      QStringLiteral("F9: Items Tab"),
            QStringLiteral("F8:Comments With Bill"),          QStringLiteral("F4:Save & Print"),
            QStringLiteral("F12:Other Information"),          QStringLiteral("F7: Narration"),
            QStringLiteral("F11: Save")};
}

bool frmbillhelp::formKeyDown(QKeyEvent* e)
{
    if (e->modifiers() != Qt::NoModifier)
        return ui::VqForm::formKeyDown(e);
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (e->key() == Qt::Key_F1) {
        reject();
        // A new bill form with its defaults: a sale bill.
        m_opened = ui::createForm(QStringLiteral("Bills"), parentWidget() ? parentWidget()->parentWidget() : nullptr);
        if (m_opened)
            m_opened->show();
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace billing
