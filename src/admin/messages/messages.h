#pragma once
// Internal messages between the users of one hospital: rows of vqmsg, one
// per recipient. A send takes its codes inside its own transaction under the
// message series' lock, so two desks sending at once never share a code.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace messages {

// The sender as stored in fuser: the login name left-aligned in ten places.
QString paddedUser();

// The code after the highest "M-" code of vqmsg ("M-0000001" for none). Run
// inside the sending transaction after the series lock (sendMessage does).
QString nextMessageCode(db::Connection& c);

// One row per recipient (blank recipients are skipped), all in one
// transaction: all rows or none. Returns the codes given, in order.
QStringList sendMessage(const QStringList& recipients, const QString& text);

// Marks the row read now (server time); later calls move the read time.
void markRead(const QString& code);

// The user names of userrole, as the database returns them.
QStringList userNames();

} // namespace messages
