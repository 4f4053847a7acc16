#pragma once

namespace db {

// Reading a stored date makes a local time; with TZ unset the C library
// looks at /etc/localtime again for every value, which on a large report
// costs more than the reading itself. Naming the same zone file once in TZ
// (when TZ is unset) lets the library keep the zone it read. Call before any
// thread starts.
void settleLocalZone();

} // namespace db
