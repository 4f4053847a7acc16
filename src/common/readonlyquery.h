#pragma once
// Query text that a user types or a layout stores runs here, never on the
// desk's own connection: on a connection of its own, opened for the one
// statement and closed after it, so that nothing the text does (a lock, a
// setting, a file, an open transaction) outlives it. On PostgreSQL that
// connection is read-only from its start and the text goes to the server as
// one statement (extended protocol: a second statement is an error); on
// SQLite the file is opened read-only and an authorizer lets only reading
// through. Only a statement that returns rows runs. Rows come back in memory.
#include "platform/vb/VbError.h"

#include <QString>
#include <QtGlobal>
#include <QVariantList>

class QSqlError;
class QSqlQuery;

namespace db { class Connection; class Recordset; }

namespace common {

// A typed or stored statement refused in the program's own words, never run
// or stopped where it stood (it may only read, one statement at a time, its
// time was up): a window tells the words alone. A statement the database
// failed raises a plain vb::Error with the database's words.
class TypedSqlRefusal : public vb::Error {
public:
    TypedSqlRefusal(const QString& text, const QString& source,
                    std::source_location where = std::source_location::current())
        : vb::Error(vb::err::DbFailure, text, source, where)
    {
    }
};

// Runs the one statement sql read-only on a connection of its own to conn's
// database (error when a transaction is open on conn: the statement would
// not see its work). rows receives what it returned. Values in binds fill
// "?" placeholders. Raises vb::Error (err::DbFailure) with a message for the
// user when the text is refused or fails.
// Seconds a read-only statement may run (on both engines), and may wait for
// a lock on PostgreSQL.
inline constexpr int kReadOnlyStatementSeconds = 300;
inline constexpr int kReadOnlyLockSeconds = 10;
// The most rows, and bytes of values, a typed or stored statement brings
// back: a larger result is cut there and the user told so.
inline constexpr int kReadOnlyMaxRows = 100000;
inline constexpr qint64 kReadOnlyMaxBytes = 64LL * 1024 * 1024;

// PostgreSQL: the role typed and stored SQL runs as, and the only one: its
// password comes from VQSTORE_READER_PASSWORD, else line 1 of
// "vqreadpass.txt" beside the program (readable by its owner only). It can
// only read, and cannot signal or lock the desks' sessions. Without it, or
// when it cannot log in or could reach the desks' sessions, the statement is
// refused (readerMissingText) and nothing runs: never as the desk's role.
inline const QString kReaderRole = QStringLiteral("VQ_READ");
inline const QString kReaderPasswordFile = QStringLiteral("vqreadpass.txt");
// The reader's password; a null text when none is set up.
QString readerPassword();
// PostgreSQL: the role the unlocked SQL console's statements run as, on a
// connection of their own: it writes the tables but not the stock ledger,
// its balances or the items' balances, and owns nothing, so that no typed
// statement reaches the stock rules. Its password comes from
// VQSTORE_CONSOLE_PASSWORD, else line 1 of "vqconsolepass.txt" beside the
// program; a null text when none is set up.
inline const QString kConsoleRole = QStringLiteral("VQ_CONSOLE");
inline const QString kConsolePasswordFile = QStringLiteral("vqconsolepass.txt");
QString consolePassword();
// The one step that makes a role of the server's set-up ready for this desk:
// scripts/pg-setup run on the server again where the set-up is older than
// this release (the role is not there), else the role's password file
// copied from the program folder where it ran.
QString setUpAgainStep();
QString setUpStep(db::Connection& conn, const QString& role, const QString& file);
// The refusal of typed SQL on PostgreSQL when the reader is not usable, with
// why (reason) and the set-up step that mends it (by default the copy of
// the reader's password file).
QString readerMissingText(const QString& reason, const QString& step = QString());

struct ReadOnlyLimits {
    int seconds = kReadOnlyStatementSeconds;
    int rows = kReadOnlyMaxRows;
    qint64 bytes = kReadOnlyMaxBytes;
};

// cut, when given, receives the message for the user when the result was
// cut at a limit ("The result has more than N rows; only the first N are
// shown"), and is cleared otherwise. A statement that runs past the time
// limit is stopped and raises an error saying so.
void runReadOnly(const QString& sql, db::Connection& conn, db::Recordset& rows, const QVariantList& binds = {},
                 const QString& source = QStringLiteral("readonly"), QString* cut = nullptr,
                 const ReadOnlyLimits& limits = {});
// PostgreSQL: the one statement sql on own as its session stands (the
// extended protocol: a second statement is refused before anything runs),
// rows and limits as for runReadOnly, its time limit the command timeout of
// own; a statement that returns no rows leaves rows closed. Raises vb::Error (err::DbFailure) with the server's
// message when it fails.
void runOneStatement(db::Connection& own, const QString& sql, db::Recordset& rows, const QString& source,
                     QString* cut = nullptr);
// The message of a statement stopped at its time limit of seconds.
QString statementTimeUpText(int seconds);
// The message of a text of more than one statement, refused.
QString oneStatementText();
// The message of SQLite's VACUUM (and VACUUM INTO), refused.
QString vacuumText();
// The rows of an executed query into an in-memory recordset; with limits,
// no more than they allow (cut as for runReadOnly).
void collectRows(QSqlQuery& q, db::Recordset& rows, const ReadOnlyLimits* limits = nullptr, QString* cut = nullptr);
// The database's error as a program error.
[[noreturn]] void failQuery(const QSqlError& e, const QString& source);

} // namespace common
