/*
 * Puts each notice in one static list and shows the list, oldest first, while no transaction is
 * open. What stays behind is shown later through the hook that the first call sets.
 */
#include "platform/ui/Notices.h"

#include "platform/db/OpenTransactions.h"
#include "platform/ui/Dialogs.h"

#include <QList>
#include <utility>

namespace ui {

namespace {

struct Notice {
    QString text;
    MsgIcon icon;
    QString title;
};

QList<Notice>& waiting()
{
    static QList<Notice> list;
    return list;
}

MsgIcon iconOf(NoticeKind kind)
{
    switch (kind) {
    case NoticeKind::Error: return MsgIcon::Critical;
    case NoticeKind::Warning: return MsgIcon::Exclamation;
    case NoticeKind::Information: return MsgIcon::Information;
    case NoticeKind::Plain: break;
    }
    return MsgIcon::None;
}

// Both conditions are tested again after each box, so if a transaction opens meanwhile the rest
// stay queued.
void showWaiting()
{
    // A notice shown may start work of its own: take the list first.
    while (!waiting().isEmpty() && db::openTransactions() == 0) {
        const Notice n = waiting().takeFirst();
        dialogs().msgBox(n.text, MsgButtons::OK, n.icon, n.title);
    }
}

} // namespace

void notice(const QString& text, NoticeKind kind)
{
    notice(text, iconOf(kind));
}

void notice(const QString& text, MsgIcon icon, const QString& title)
{
    // The static initialiser runs once, at the first notice, so the hook is set before a notice
    // can be left waiting.
    static const bool hooked = [] {
        db::setTransactionsEndedHook(showWaiting);
        return true;
    }();
    (void)hooked;
    waiting().append({text, icon, title});
    showWaiting();
}

int pendingNotices()
{
    return int(waiting().size());
}

} // namespace ui
