#pragma once
// A site's objects that refuse the program's writes of the stock tables,
// told in the program's words (the server's text is the error log's).
#include <QString>
#include <QStringList>

namespace db { class Connection; }
namespace vb { class Error; }

namespace posting {

// When e is the server refusing a row of the ledger, its balances or their
// check records by row security: what holds (the policies by name, the
// site's event triggers that kept the start from taking them away) and who
// may drop them; forSave: as a save's refusal ("Nothing was saved"), which
// may come before any start has seen the policy and so says what VQ Store's
// next start can do about it, else as the start's, which says what it
// could not do. Empty for any other failure. Reads the catalog on c, which
// must be usable again (the failed statement rolled back).
QString siteObjectsRefusal(db::Connection& c, const vb::Error& e, bool forSave);

// The stock tables (of the ledger and its balances) whose rows row security
// may hide from conn's role (PostgreSQL's row_security_active), by name;
// empty elsewhere.
QStringList hidingRowSecurity(db::Connection& c);
// One of those tables as the start names what it found: "policy NAME on
// TABLE" (those that filter reads), or row security with no such policy.
QString hidingNamed(db::Connection& c, const QString& table);
// What a stock refusal adds when the balance it read may be hidden that way:
// the policies and tables, the site's event triggers that kept the start from
// taking them away, and who may drop them. Empty when nothing hides rows.
QString hiddenStockWords(db::Connection& c);

// Why the balances (table, an earlier release's) cannot be made anew: the
// site's tables inheriting them and views reading them, which their drop
// would have to take with it, named with their owners and what to do
// about them. Empty when none (or not on PostgreSQL).
QString remakeRefusal(db::Connection& c, const QString& table);

} // namespace posting
