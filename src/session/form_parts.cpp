#include "session/form_parts.h"

#include "common/secrets.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace session {

QLabel* namedLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QLineEdit* namedLineEdit(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QPushButton* namedButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

void enlargeFont(QWidget* w, int extraPoints)
{
    QFont f = w->font();
    f.setPointSize(f.pointSize() + extraPoints);
    f.setBold(true);
    w->setFont(f);
}

QHBoxLayout* buttonRow(std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    return row;
}

void showLoginFailure(const vb::Error& e)
{
    ui::dialogs().msgBox(
        QStringLiteral("Sorry No connection,Either User Name or PAssword is incorrect, Please try again ")
        + common::scrubSecrets(e.description()));
}

} // namespace session
