#include "common/refusal.h"

namespace common {

QString failureText(const vb::Error& e)
{
    if (dynamic_cast<const Refusal*>(&e))
        return e.description();
    // Drivers add detail lines (hints, the failing statement's context) that
    // mean nothing to a clerk; the error log keeps them.
    const QString text = e.description().trimmed();
    const qsizetype cut = text.indexOf(QLatin1Char('\n'));
    return (cut < 0 ? text : text.left(cut)).trimmed();
}

RefusalPlace placeOf(const vb::Error& e)
{
    if (const auto* r = dynamic_cast<const Refusal*>(&e))
        return r->place();
    return {};
}

} // namespace common
