#pragma once
// Work run aside: on a thread of its own and a link of its own to the desk's
// database, out of the window's way. Opening a link costs tens of
// milliseconds, so one is kept open and ready on a thread that waits for
// work; a window's read aside then starts at once. A second read while the
// kept one is busy gets a link and a thread of its own, as before.
#include <functional>
#include <memory>
#include <thread>

namespace db {
class Connection;
struct ConnectParams;
}

namespace common {

// The work's link: the kept one or none yet (the work opens it with
// openAsideLink, which throws as Connection::open does). The work returns
// whether the link may be kept for the next work: false after a failure or
// a cancel, whose traces the next work should not meet.
using AsideWork = std::function<bool(std::unique_ptr<db::Connection>& link)>;

// The link in `slot`, opened like params when it is not open.
db::Connection& openAsideLink(std::unique_ptr<db::Connection>& slot, const db::ConnectParams& params);

// Runs work aside for the database of params and returns at once. The
// returned thread is joinable when the work got a thread of its own; the
// caller joins it after the work has told it is done.
std::thread runAside(const db::ConnectParams& params, AsideWork work);

// Opens the kept link for params now, on its thread, unless it is open.
void keepAsideLinkReady(const db::ConnectParams& params);

// Closes the kept link and ends its thread (waits for work running there).
void closeAsideLink();

} // namespace common
