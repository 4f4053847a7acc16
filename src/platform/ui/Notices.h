#pragma once
// Notices: what a routine has to tell the user, without showing a window
// itself. While a transaction is open anywhere in the process the notice
// waits and is shown when the last one has ended (committed or rolled back),
// so no desk is kept waiting on a message box; otherwise it is shown at once.
// The posting core and the common routines tell through this; they never
// open a dialog themselves.
#include <QString>

namespace ui {

enum class NoticeKind { Plain, Error, Warning, Information };
enum class MsgIcon;

void notice(const QString& text, NoticeKind kind = NoticeKind::Plain);
// The same with a message box's own icon and title (windows that choose them).
void notice(const QString& text, MsgIcon icon, const QString& title = {});

// Notices told but not shown yet (a transaction is still open).
int pendingNotices();

} // namespace ui
