#pragma once
// What a PostgreSQL server's set-up by scripts/pg-setup lacks next to this
// release's. The desks' role cannot mend it (only the script, run again with
// a superuser, can): the start names it once, and typed SQL and the unlocked
// console run nothing until then.
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace common {

// The stock ledger's guard this release's scripts/pg-setup makes. Its mark,
// the comment of the guard's function, reads "vq ledger guard N, set up for
// store version V"; the set-ups of the releases before this one wrote the
// guard alone ("vq ledger guard 5").
inline constexpr int kLedgerGuard = 8;
// The earliest mark whose guard is this release's own: the set-ups of 7
// differ from this one's in the count of the schema's changes and the
// rights on its log, which are named by what they are. A mark of 8 keeps
// the set-up of 7 from putting its one-row count over this one's log.
inline constexpr int kCountLogGuard = 7;

struct LedgerGuardMark {
    bool read = false;      // the text is a mark of the set-up's
    int guard = 0;
    int storeVersion = 0;   // 0: a mark that names the guard alone
};
LedgerGuardMark readLedgerGuardMark(const QString& comment);

// What the set-up of conn's database lacks, one text each (the database
// owned by the desks' login role, no reader role, no console role, a reader
// that may signal sessions, no ledger guard or an earlier one); empty when
// all is as this release's scripts/pg-setup leaves it, on SQLite, for a
// superuser, on a database laid out otherwise, or when it cannot be read.
// readerThere, when given, receives whether the reader role exists.
QStringList olderSetUp(db::Connection& conn, bool* readerThere = nullptr);

// Refuses (err::DbFailure, from source) what would run (the words that
// start the message: "Typed and stored SQL ...", "The unlocked console")
// while olderSetUp names anything, with the one step that mends it.
void refuseOnOlderSetUp(db::Connection& conn, const QString& what, const QString& source);

} // namespace common
