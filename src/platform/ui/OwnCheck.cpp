#include "platform/ui/OwnCheck.h"

#include <QObject>
#include <QWidget>

namespace ui {

namespace {
class OwnCheckHolder : public QObject {
public:
    OwnCheckHolder(QWidget* control, std::function<QString()> check) : QObject(control), m_check(std::move(check)) {}
    std::function<QString()> m_check;
};
} // namespace

void setOwnCheck(QWidget* control, std::function<QString()> check)
{
    if (!control)
        return;
    for (QObject* c : control->children())
        if (auto* h = dynamic_cast<OwnCheckHolder*>(c)) {
            h->m_check = std::move(check);
            return;
        }
    new OwnCheckHolder(control, std::move(check));
}

QString ownCheckMessage(const QWidget* control)
{
    if (!control)
        return QString();
    for (QObject* c : control->children())
        if (auto* h = dynamic_cast<OwnCheckHolder*>(c))
            return h->m_check ? h->m_check() : QString();
    return QString();
}

} // namespace ui
