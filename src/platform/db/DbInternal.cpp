/*
 * Turns what the SQLite and PostgreSQL drivers report into the program's own types, values and
 * errors. A column's declared type becomes a FieldType, metaTypeFor gives the Qt type that stands
 * for it, and typedValue (for values read) or assignedValue (for values set) converts to that
 * type. Failures go through throwDb, which counts lost conflicts, tells the statement guard, and
 * words refusals caused by database objects the program did not make. The remaining helpers reach
 * the engines' native handles for the lock wait and the transaction state. The conflict count and
 * the start of a lock wait are kept per thread.
 */
#include "platform/db/DbInternal.h"

#include "platform/db/Conflicts.h"
#include "platform/db/StatementGuard.h"
#include "platform/vb/VbError.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSqlDriver>
#include <libpq-fe.h>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <sqlite3.h>

namespace db {

namespace {
// Each thread has its own count, so it needs no lock, and a conflict on one thread is not seen
// from another.
thread_local quint64 tConflictsLost = 0;
}

// The count grows and is not reset here, so the conflicts of one stretch of work are the
// difference between a reading before it and one after it.
quint64 conflictsLost()
{
    return tConflictsLost;
}

// Goes by PostgreSQL's SQLSTATE codes: 40P01 is a detected deadlock, 40001 a serialization
// failure. In both the server gives up this transaction in favour of another, so the same work may
// succeed when run again from its start. The code is compared and not the message, whose wording
// can change with the server's language.
bool isLostConflict(const QSqlError& e)
{
    const QString state = e.nativeErrorCode();
    return state == QLatin1String("40P01") || state == QLatin1String("40001");
}

namespace detail {

// For an error that is handled without being thrown; throwDb calls this itself, so calling both
// for one error would count it twice.
void noteConflict(const QSqlError& e)
{
    if (isLostConflict(e))
        ++tConflictsLost;
}

} // namespace detail

} // namespace db

namespace db::detail {

// The handle belongs to the Qt driver: the caller must not close it, nor keep it past the closing
// of the connection. Null means an invalid connection or another engine.
sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant v = db.driver()->handle();
    // The type name is compared first because the cast below reads raw memory: a handle of another
    // driver taken for a sqlite3* would be a wild pointer.
    if (v.isValid() && qstrcmp(v.typeName(), "sqlite3*") == 0)
        return *static_cast<sqlite3* const*>(v.constData());
    return nullptr;
}

namespace {

// SQLite's own wait sleeps longer and longer between its tries, up to
// 100 ms apart: a writer that leaves the lock free only for moments (the
// mend between its batches, a desk between saves) is missed try after try,
// and the one waiting starves for a second and more. Trying every
// millisecond or two finds such a moment; a try costs a lock of the shared
// memory, no read of the file.
int tryWriterAgain(void* limitMs, int tries)
{
    using Clock = std::chrono::steady_clock;
    // SQLite passes the number of tries but not the time spent, so the start is remembered between
    // calls. One variable per thread is enough, since a thread waits inside one SQLite call at a
    // time.
    thread_local Clock::time_point began;
    const Clock::time_point now = Clock::now();
    // SQLite counts tries from 0 for each new wait, so 0 marks the moment to start the clock
    // again. Without this a second wait would be measured from the start of the first and could
    // end at once.
    if (tries == 0)
        began = now;
    // The pointer is not an address: it carries the limit in milliseconds, as waitForWriter packed
    // it. Returning 0 ends the wait, and the statement then fails with SQLITE_BUSY.
    if (now - began >= std::chrono::milliseconds(reinterpret_cast<std::intptr_t>(limitMs)))
        return 0;
    // Tries 0 to 9 sleep half a millisecond each, about 5 ms together, which catches a short lock
    // quickly; later tries sleep 1.5 ms to spend less processor time on a long one.
    std::this_thread::sleep_for(tries < 10 ? std::chrono::microseconds(500) : std::chrono::microseconds(1500));
    return 1;
}

} // namespace

// A connection has one busy handler, so this replaces whatever wait was set before, and a later
// sqlite3_busy_timeout on the same handle would replace this one. With ms of zero or less the
// handler is removed and a locked database is reported at once.
void waitForWriter(sqlite3* h, int ms)
{
    if (!h)
        return;
    if (ms <= 0)
        sqlite3_busy_handler(h, nullptr, nullptr);
    else
        sqlite3_busy_handler(h, &tryWriterAgain, reinterpret_cast<void*>(std::intptr_t(ms)));
}

// True when a statement has failed inside an open PostgreSQL transaction: the server then refuses
// further statements until a rollback. The state is kept by libpq in the client, so asking costs
// no trip to the server. False for a closed connection or another engine.
bool pgTransactionSpoilt(const QSqlDriver* driver)
{
    if (!driver || !driver->isOpen())
        return false;
    const QVariant h = driver->handle();
    // Qt names the type by libpq's struct: "pg_conn*".
    if (!h.isValid() || (qstrcmp(h.typeName(), "pg_conn*") != 0 && qstrcmp(h.typeName(), "PGconn*") != 0))
        return false;
    PGconn* pg = *static_cast<PGconn* const*>(h.constData());
    return pg && PQtransactionStatus(pg) == PQTRANS_INERROR;
}

// Prefers the engine's own words to the driver's, which are more general, and never returns an
// empty text, so an error shown to the user says something.
QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    if (t.isEmpty())
        t = e.driverText().trimmed();
    if (t.isEmpty())
        t = QStringLiteral("Unspecified database error");
    return t;
}

namespace {

// The functions the server names in an error's context that the program
// did not make (its own are vq_... and the ledger's ..._guard).
QStringList foreignFunctions(const QString& text)
{
    // The first group takes a PL/pgSQL name up to its bracket, the second a quoted SQL function
    // name; a match fills one of them and leaves the other empty.
    static const QRegularExpression function(
        QStringLiteral("(?:PL/pgSQL function ([^\\s(]+)\\(|SQL function \"([^\"]+)\")"));
    static const QRegularExpression own(QStringLiteral("^(vq_\\w*|store\\w*_guard)$"),
                                        QRegularExpression::CaseInsensitiveOption);
    QStringList foreign;
    for (auto it = function.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        QString name = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
        // Drops the schema, so that "public.vq_sum" is tested as "vq_sum" and known as the
        // program's own.
        name = name.section(QLatin1Char('.'), -1);
        // A function that calls itself or runs for several rows can stand in the context more than
        // once; it is named once, in the order first met.
        if (!own.match(name).hasMatch() && !foreign.contains(name))
            foreign << name;
    }
    return foreign;
}

// "the function f" / "the functions f, g" (kind: function, trigger).
QString naming(const QString& kind, const QStringList& names)
{
    return QStringLiteral("the %1%2 %3").arg(kind, names.size() == 1 ? QString() : QStringLiteral("s"),
                                             names.join(QStringLiteral(", ")));
}

// Objects of anyone's own, named, that write the stock tables inside a save.
QString foreignWritersText(const QString& kind, const QStringList& names)
{
    const bool one = names.size() == 1;
    // The strings are given to one arg call, which fills the places in a single pass. A database
    // object with a percent sign and a digit in its name is therefore not taken for a place to
    // fill, as it could be with chained calls.
    return QStringLiteral("Nothing was saved: %1, which VQ Store did not make, %2 inside the save and %3 the stock "
                          "ledger, its balances or the items' balances. Close VQ Store on this desk and start it again "
                          "(its start takes away the triggers that run them), or have the owner of the tables drop them.")
        .arg(naming(kind, names), one ? QStringLiteral("runs") : QStringLiteral("run"),
             one ? QStringLiteral("writes") : QStringLiteral("write"));
}

// A statement guard's refusal met inside a function the program did not
// make (a trigger of anyone's own writing the stock tables in a save), or
// SQLite's guard refusing a write inside such a trigger: the program's
// words, naming them; empty for any other error.
QString foreignWriterRefusal(const QString& text)
{
    // SQLite's whole message for a refused statement is these two words, without the trigger's
    // name, so the name is asked of the guard. With no trigger, or one whose name starts like the
    // program's own, the result is empty and the engine's text is used.
    if (text == QLatin1String("not authorized")) {
        static const QRegularExpression own(QStringLiteral("^(stockbalance|storebilltr)\\w*$"),
                                            QRegularExpression::CaseInsensitiveOption);
        const QString trigger = guardDeniedIn();
        return trigger.isEmpty() || own.match(trigger).hasMatch() ? QString()
                                                                  : foreignWritersText(QStringLiteral("trigger"), {trigger});
    }
    if (!text.contains(QLatin1String("Statement guard:")))
        return {};
    // The guard's refusal alone does not prove a foreign writer: if the context names none but the
    // program's functions, the list is empty and the error is left as it came.
    const QStringList foreign = foreignFunctions(text);
    return foreign.isEmpty() ? QString() : foreignWritersText(QStringLiteral("function"), foreign);
}

// A save that met a view of anyone's own (the program's saves write none):
// one the desks may not write, or whose check option refused the row.
QString foreignViewRefusal(const QString& text)
{
    static const QRegularExpression view(
        QStringLiteral("(?:permission denied for view ([^\\s]+)|new row violates check option for view \"([^\"]+)\")"));
    // Group 1 is filled when the right to write the view is lacking, group 2 when its check option
    // refused the row; the message below picks its view name and its reason by which one is empty.
    const QRegularExpressionMatch m = view.match(text);
    if (!m.hasMatch())
        return {};
    // A rule rewrites the statement and leaves no function in the context, so an empty list is
    // normal here and the message then speaks of a trigger or rule.
    const QStringList functions = foreignFunctions(text);
    return QStringLiteral("Nothing was saved: %1, which VQ Store did not make, wrote the view %2 inside the save, and %3. "
                          "Close VQ Store on this desk and start it again: its start takes away the triggers and rules "
                          "that write the stock ledger, its balances or the items' balances through a view; any other, "
                          "have the owner of the tables drop it.")
        .arg(functions.isEmpty() ? QStringLiteral("a trigger or rule") : naming(QStringLiteral("function"), functions),
             m.captured(1).isEmpty() ? m.captured(2) : m.captured(1),
             m.captured(1).isEmpty() ? QStringLiteral("the view's own check refused the row")
                                     : QStringLiteral("the desks may not write that view"));
}

// A save refused by a check or a foreign key on the stock ledger or its
// balances: the program makes none, so it is someone else's; so is a check
// on any other table. Told in the program's words, naming it and what to
// do; empty for any other error.
QString foreignConstraintRefusal(const QString& text)
{
    // Groups 1 and 2 hold the table and name of a check, groups 3 and 4 those of a foreign key.
    // For "insert or update on table "storebilltr" violates foreign key constraint "fk1"", group 1
    // is empty, the table comes from group 3, and the text becomes "the foreign key fk1 on
    // storebilltr".
    static const QRegularExpression pg(
        QStringLiteral("(?:new row for relation \"([^\"]+)\" violates check constraint \"([^\"]+)\"|"
                       "(?:insert or update|update or delete) on table \"([^\"]+)\" violates foreign key "
                       "constraint \"([^\"]+)\")"));
    // This pattern yields no table, so any failed CHECK in SQLite gets the general message at the
    // end, whichever table it stands on.
    static const QRegularExpression lite(QStringLiteral("CHECK constraint failed: ([^\\n]+)"));
    QString what;
    if (const auto m = pg.match(text); m.hasMatch()) {
        const QString table = m.captured(1).isEmpty() ? m.captured(3) : m.captured(1);
        // The lower-case copy serves the comparisons; the message shows the table as the server
        // spelt it.
        const QString ledger = table.toLower();
        const bool onLedger = ledger == QLatin1String("storebilltr") || ledger == QLatin1String("stockbalance")
                              || ledger == QLatin1String("stockbalancereplaced");
        // A check outside the ledger needs its own advice: a restart helps for the items table,
        // while on other tables the start removes nothing and the owner must act.
        if (!onLedger && !m.captured(1).isEmpty())
            return QStringLiteral("Nothing was saved: the check %1 on %2, which VQ Store did not make, refused it. %3")
                .arg(m.captured(2), table,
                     ledger == QLatin1String("item")
                         ? QStringLiteral("Close VQ Store on this desk and start it again (its start takes away a check "
                                          "on the items' balances), or have the owner of the tables drop it.")
                         : QStringLiteral("Have the owner of the tables drop it: VQ Store's start takes away only those "
                                          "on the stock ledger, its balances and the items' balances."));
        // What is left here is a foreign key on some other table, which may be the program's own.
        // The empty result lets throwDb use the server's text.
        if (!onLedger)
            return {};
        what = m.captured(1).isEmpty() ? QStringLiteral("the foreign key %1 on %2").arg(m.captured(4), table)
                                       : QStringLiteral("the check %1 on %2").arg(m.captured(2), table);
    } else if (const auto l = lite.match(text); l.hasMatch()) {
        what = QStringLiteral("the check %1").arg(l.captured(1).trimmed());
    } else if (const QString view = foreignViewRefusal(text); !view.isEmpty()) {
        return view;
    } else {
        return foreignWriterRefusal(text);
    }
    return QStringLiteral("Nothing was saved: %1, which VQ Store did not make, refused it. Close VQ Store on this desk "
                          "and start it again (its start takes such constraints away from the stock ledger and its "
                          "balances and sums the balances afresh), or have the owner of the tables drop it.")
        .arg(what);
}

} // namespace

// Does not return. The conflict is counted and the guard told before the throw, because nothing
// after it runs; whoever catches the error finds both already done. Both kinds of error carry
// DbFailure, so callers tell them apart by text or detail, not by number.
void throwDb(const QSqlError& e)
{
    noteConflict(e);
    guardFailed(errorText(e));
    // The program's words; the server's kept for the error log.
    if (const QString refusal = foreignConstraintRefusal(errorText(e)); !refusal.isEmpty()) {
        vb::Error refused(vb::err::DbFailure, refusal, QStringLiteral("db"));
        refused.setDetail(errorText(e));
        throw refused;
    }
    throw vb::Error(vb::err::DbFailure, errorText(e), QStringLiteral("db"));
}

// Tests the shape and not the calendar: "2024-13-45" passes here, and parseDateTime then returns
// an invalid value for it. The length and the dash at position 4 are looked at first, which keeps
// the regular expression away from most ordinary text and keeps at(4) within the string.
bool looksLikeDateText(const QString& s)
{
    if (s.size() < 10 || s.at(4) != QLatin1Char('-'))
        return false;
    static const QRegularExpression re(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}([ T]\\d{2}:\\d{2}(:\\d{2}(\\.\\d+)?)?)?$"));
    return re.match(s).hasMatch();
}

// For failures that have no QSqlError behind them: without a code there is no conflict to count,
// and the text is thrown as given.
void throwDb(const QString& description)
{
    guardFailed(description);
    throw vb::Error(vb::err::DbFailure, description, QStringLiteral("db"));
}

// Reads the declaration in steps: collation and schema off, numbers in brackets taken out, then
// the bare name compared. "varchar(20) collate vqtext" gives VarChar of size 20, and
// "numeric(10,2)" gives Numeric with precision 10 and scale 2. The order of the branches matters,
// since several test for a part of the name. The out pointers may be null; those that do not apply
// to the type are set to 0.
FieldType fieldTypeFromDecl(const QString& declIn, int* size, int* precision, int* scale)
{
    int sz = 0, prec = 0, sc = 0;
    QString decl = declIn.trimmed().toLower();
    // "varchar(20) collate vqtext", "public.vqtext"
    const qsizetype collate = decl.indexOf(QLatin1String(" collate "));
    if (collate >= 0)
        decl = decl.left(collate).trimmed();
    if (decl.startsWith(QLatin1String("public.")))
        decl = decl.mid(7);
    static const QRegularExpression args(QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const auto m = args.match(decl);
    int a1 = 0, a2 = 0;
    bool hasArgs = false;
    if (m.hasMatch()) {
        hasArgs = true;
        a1 = m.captured(1).toInt();
        // With one number, as in "numeric(10)", the second group is empty and toInt gives 0, which
        // is the scale SQL means.
        a2 = m.captured(2).toInt();
    }
    QString base = decl;
    const qsizetype paren = base.indexOf(QLatin1Char('('));
    if (paren >= 0)
        base = base.left(paren).trimmed();
    // These domains carry the length in their name instead of in brackets: "vq_civarchar_40" is a
    // VarChar of size 40.
    static const QRegularExpression domain(QStringLiteral("^vq_(?:ci)?varchar_(\\d+)$"));
    const auto dm = domain.match(base);

    FieldType t = FieldType::Empty;
    if (base.isEmpty()) {
        // A column without a declaration, such as an expression in SQLite, stays Empty;
        // metaTypeFor has no type for it, so typedValue passes its values through unchanged.
        t = FieldType::Empty;
    } else if (dm.hasMatch()) {
        t = FieldType::VarChar;
        sz = dm.captured(1).toInt();
    } else if (base == QLatin1String("vqtext") || base == QLatin1String("citext") || base == QLatin1String("text")
               || base == QLatin1String("memo") || base == QLatin1String("clob") || base == QLatin1String("ntext")
               || base == QLatin1String("longtext") || base == QLatin1String("mediumtext") || base == QLatin1String("longchar")) {
        t = FieldType::LongVarChar;
    } else if (base.contains(QLatin1String("varchar")) || base == QLatin1String("character varying")
               || base == QLatin1String("varchar2") || base == QLatin1String("nvarchar2")) {
        t = base.startsWith(QLatin1Char('n')) ? FieldType::VarWChar : FieldType::VarChar;
        sz = hasArgs ? a1 : 0;
        // A varchar without a length, or with length 0, has no limit to report and is treated as
        // long text.
        if (sz == 0)
            t = FieldType::LongVarChar;
    } else if (base == QLatin1String("char") || base == QLatin1String("character") || base == QLatin1String("bpchar")
               || base == QLatin1String("nchar")) {
        t = base == QLatin1String("nchar") ? FieldType::WChar : FieldType::Char;
        sz = hasArgs ? a1 : 1;
    } else if (base == QLatin1String("bigint") || base == QLatin1String("int8") || base == QLatin1String("bigserial")) {
        t = FieldType::BigInt;
    } else if (base == QLatin1String("smallint") || base == QLatin1String("int2") || base == QLatin1String("smallserial")) {
        t = FieldType::SmallInt;
    } else if (base == QLatin1String("tinyint") || base == QLatin1String("byte")) {
        t = FieldType::TinyInt;
    } else if (base == QLatin1String("bit") || base == QLatin1String("bool") || base == QLatin1String("boolean")
               || base == QLatin1String("yesno") || base == QLatin1String("logical")) {
        t = FieldType::Boolean;
    } else if (base.contains(QLatin1String("int")) || base == QLatin1String("serial") || base == QLatin1String("long")
               || base == QLatin1String("counter") || base == QLatin1String("autoincrement")) {
        // Stands after the bigint, smallint and tinyint branches, because their names also contain
        // "int" and would all end here as Integer.
        t = FieldType::Integer;
    } else if (base == QLatin1String("money") || base == QLatin1String("smallmoney") || base == QLatin1String("currency")) {
        t = FieldType::Currency;
    } else if (base == QLatin1String("numeric") || base == QLatin1String("decimal") || base == QLatin1String("number")) {
        t = FieldType::Numeric;
        prec = hasArgs ? a1 : 18;
        sc = hasArgs ? a2 : 0;
    } else if (base == QLatin1String("real") || base == QLatin1String("float4") || base == QLatin1String("single")) {
        t = FieldType::Single;
    } else if (base.startsWith(QLatin1String("double")) || base == QLatin1String("float") || base == QLatin1String("float8")) {
        t = FieldType::Double;
    } else if (base == QLatin1String("date")) {
        t = FieldType::DBDate;
    } else if (base == QLatin1String("time") || base.startsWith(QLatin1String("time without"))) {
        t = FieldType::DBTime;
    } else if (base.startsWith(QLatin1String("datetime")) || base.startsWith(QLatin1String("timestamp"))
               || base == QLatin1String("smalldatetime")) {
        t = FieldType::DBTimeStamp;
    } else if (base == QLatin1String("blob") || base == QLatin1String("image") || base == QLatin1String("bytea")
               || base == QLatin1String("longbinary") || base == QLatin1String("varbinary")) {
        t = FieldType::LongVarBinary;
    } else if (base == QLatin1String("binary")) {
        t = FieldType::Binary;
        sz = a1;
    } else {
        // SQLite's affinity rules for names we do not know.
        if (base.contains(QLatin1String("char")) || base.contains(QLatin1String("clob")) || base.contains(QLatin1String("text")))
            t = FieldType::LongVarChar;
        else if (base.contains(QLatin1String("real")) || base.contains(QLatin1String("floa")) || base.contains(QLatin1String("doub")))
            t = FieldType::Double;
        else
            t = FieldType::Numeric;
    }
    if (size)
        *size = sz;
    if (precision)
        *precision = prec;
    if (scale)
        *scale = sc;
    return t;
}

// Money and numeric columns are carried as double, and dates, times and timestamps all as
// QDateTime. Empty and Variant give an invalid type, which typedValue and assignedValue take to
// mean "do not convert".
QMetaType metaTypeFor(FieldType t)
{
    // fromType: the type's own description, no lookup by number.
    switch (t) {
    case FieldType::SmallInt: case FieldType::Integer: case FieldType::TinyInt:
        return QMetaType::fromType<int>();
    case FieldType::BigInt:
        return QMetaType::fromType<qlonglong>();
    case FieldType::Single: case FieldType::Double: case FieldType::Currency: case FieldType::Decimal:
    case FieldType::Numeric:
        return QMetaType::fromType<double>();
    case FieldType::Boolean:
        return QMetaType::fromType<bool>();
    case FieldType::Date: case FieldType::DBDate: case FieldType::DBTime: case FieldType::DBTimeStamp:
        return QMetaType::fromType<QDateTime>();
    case FieldType::Char: case FieldType::WChar: case FieldType::VarChar: case FieldType::LongVarChar:
    case FieldType::VarWChar: case FieldType::LongVarWChar:
        return QMetaType::fromType<QString>();
    case FieldType::Binary: case FieldType::VarBinary: case FieldType::LongVarBinary:
        return QMetaType::fromType<QByteArray>();
    case FieldType::Empty: case FieldType::Variant:
        break;
    }
    return QMetaType();
}

namespace {

// Digits of s from `at`, `n` of them, or -1.
int digitsAt(const QString& s, qsizetype at, int n)
{
    int v = 0;
    for (int i = 0; i < n; ++i) {
        const char16_t c = s.at(at + i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        v = v * 10 + (c - u'0');
    }
    return v;
}

// "yyyy-MM-dd", "yyyy-MM-dd HH:mm:ss" and "yyyy-MM-dd HH:mm:ss.zzz" (the
// forms the program stores) read field by field: the general parser asks
// for the system time zone on every value, a third of a large report's time.
std::optional<QDateTime> parseStoredDateTime(const QString& s)
{
    const qsizetype n = s.size();
    // The three lengths are those of the three forms, and they make every fixed position read
    // below lie inside the text. An empty result means "not one of these forms", not "no date":
    // parseDateTime then goes on to its general reading.
    if (n != 10 && n != 19 && n != 23)
        return std::nullopt;
    if (s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-'))
        return std::nullopt;
    const int y = digitsAt(s, 0, 4), mo = digitsAt(s, 5, 2), d = digitsAt(s, 8, 2);
    if (y < 0 || mo < 0 || d < 0)
        return std::nullopt;
    const QDate date(y, mo, d);
    if (!date.isValid())
        return std::nullopt;
    if (n == 10)
        return QDateTime(date, QTime(0, 0));
    if ((s.at(10) != QLatin1Char(' ') && s.at(10) != QLatin1Char('T')) || s.at(13) != QLatin1Char(':')
        || s.at(16) != QLatin1Char(':'))
        return std::nullopt;
    const int h = digitsAt(s, 11, 2), mi = digitsAt(s, 14, 2), sec = digitsAt(s, 17, 2);
    int ms = 0;
    if (n == 23) {
        if (s.at(19) != QLatin1Char('.'))
            return std::nullopt;
        ms = digitsAt(s, 20, 3);
    }
    if (h < 0 || mi < 0 || sec < 0 || ms < 0)
        return std::nullopt;
    const QTime time(h, mi, sec, ms);
    if (!time.isValid())
        return std::nullopt;
    const QDateTime dt(date, time);
    if (!dt.isValid())
        return std::nullopt;   // a local time that does not exist: the general reading decides
    return dt;
}

} // namespace

// Trims, tries the quick reading, then the listed formats, then ISO text. An invalid QDateTime
// means nothing could read it; it does not throw, so callers must test the result.
QDateTime parseDateTime(const QString& in)
{
    const QString s = in.trimmed();
    if (s.isEmpty())
        return {};
    if (const auto quick = parseStoredDateTime(s))
        return *quick;
    static const char* const formats[] = {
        "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm:ss.zzz",
        "yyyy-MM-dd HH:mm", "HH:mm:ss",
    };
    for (const char* f : formats) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
        if (qstrcmp(f, "HH:mm:ss") == 0) {
            const QTime tm = QTime::fromString(s, QString::fromLatin1(f));
            if (tm.isValid())
                return QDateTime(QDate(1899, 12, 30), tm);
        }
    }
    QDateTime dt = QDateTime::fromString(s, Qt::ISODateWithMs);
    // ISO text may carry a zone, and the rest of the program's values are local:
    // "2024-05-01T10:00:00Z" becomes 13:00 on a desk three hours ahead of UTC.
    if (dt.isValid())
        return dt.toLocalTime();
    return {};
}

// The lenient direction, for values already in the database: it never throws, so one odd value
// does not stop a whole result from being read. A number that cannot be converted is kept as it
// came, and a date that cannot be read becomes null.
QVariant typedValue(const QVariant& raw, FieldType t)
{
    const QMetaType mt = metaTypeFor(t);
    // The null keeps the column's type, so a null in a date column is still a QDateTime variant; a
    // column without a type gives an invalid one.
    if (!raw.isValid() || raw.isNull())
        return mt.isValid() ? QVariant(mt) : QVariant();
    if (!mt.isValid())
        return raw;
    switch (mt.id()) {
    case QMetaType::QDateTime: {
        if (raw.metaType().id() == QMetaType::QDateTime)
            return raw;
        if (raw.metaType().id() == QMetaType::QDate)
            return QDateTime(raw.toDate(), QTime(0, 0));
        // A bare time is put on 30 December 1899, day zero of OLE dates.
        if (raw.metaType().id() == QMetaType::QTime)
            return QDateTime(QDate(1899, 12, 30), raw.toTime());
        const QDateTime dt = parseDateTime(raw.toString());
        return dt.isValid() ? QVariant(dt) : QVariant(mt);
    }
    case QMetaType::Double: {
        bool ok = false;
        const double d = raw.toDouble(&ok);
        return ok ? QVariant(d) : raw;
    }
    case QMetaType::Int: {
        bool ok = false;
        const qlonglong n = raw.toLongLong(&ok);
        // SQLite may hold more than 32 bits in a column declared integer. 3000000000 does not fit
        // an int, so it is handed on as a qlonglong below and not cut down.
        if (ok && n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return QVariant(int(n));
        if (!ok) {
            // numeric text such as "3.0" in an integer column of SQLite
            const double d = raw.toDouble(&ok);
            if (ok)
                return QVariant(int(d));
        }
        return ok ? QVariant(n) : raw;
    }
    case QMetaType::LongLong: {
        bool ok = false;
        const qlonglong n = raw.toLongLong(&ok);
        return ok ? QVariant(n) : raw;
    }
    case QMetaType::Bool: {
        if (raw.metaType().id() == QMetaType::QString) {
            // The text "-1" counts as true because Visual Basic stores True as -1. Text outside
            // this list is false, including an empty one.
            const QString s = raw.toString().trimmed().toLower();
            return QVariant(s == QLatin1String("1") || s == QLatin1String("t") || s == QLatin1String("true")
                            || s == QLatin1String("y") || s == QLatin1String("-1"));
        }
        return QVariant(raw.toBool());
    }
    case QMetaType::QString:
        return QVariant(raw.toString());
    case QMetaType::QByteArray:
        return QVariant(raw.toByteArray());
    default:
        return raw;
    }
}

// The strict direction, for values the program sets: what typedValue would let through is refused
// here with a Type mismatch or Overflow error, so the fault shows where the value is assigned.
// Null is accepted for every type and comes back as a typed null.
QVariant assignedValue(const QVariant& v, FieldType t)
{
    const QMetaType mt = metaTypeFor(t);
    if (!v.isValid() || v.isNull())
        return mt.isValid() ? QVariant(mt) : QVariant();
    if (!mt.isValid())
        return v;
    const auto mismatch = [] { return vb::Error(vb::err::TypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("db::Recordset")); };
    switch (mt.id()) {
    case QMetaType::QDateTime: {
        if (v.metaType().id() == QMetaType::QDateTime)
            return v;
        if (v.metaType().id() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        const QDateTime dt = parseDateTime(v.toString());
        if (!dt.isValid())
            throw mismatch();
        return dt;
    }
    case QMetaType::Double: {
        bool ok = false;
        // Text is trimmed before it is read, so " 12.5 " is 12.5; blank text is a mismatch and not
        // zero.
        const double d = v.metaType().id() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok)
            throw mismatch();
        return d;
    }
    case QMetaType::Int:
    case QMetaType::LongLong: {
        bool ok = false;
        double d = v.metaType().id() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
        if (!ok)
            throw mismatch();
        // Whole-number fields round and do not cut: "12.7" becomes 13. The range is tested after
        // the rounding, since rounding can itself carry a value past the limit of an int.
        const qlonglong n = qRound64(d);
        if (mt.id() == QMetaType::Int) {
            if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
                throw vb::Error(vb::err::Overflow, QStringLiteral("Overflow"), QStringLiteral("db::Recordset"));
            return int(n);
        }
        return n;
    }
    case QMetaType::Bool:
        return typedValue(v, t);
    case QMetaType::QString:
        return v.toString();
    case QMetaType::QByteArray:
        return v.toByteArray();
    default:
        return v;
    }
}

// The limit of 63 is PostgreSQL's for a name, beyond which the server cuts it short. It counts
// bytes, and as the pattern admits ASCII alone, characters and bytes are the same number here.
bool isIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch() && name.size() <= 63;
}

// A quote inside the name is doubled, so a"b becomes "a""b" and cannot end the identifier early.
// PostgreSQL compares quoted names by exact case, so the name must be given as the database holds
// it, and not already quoted.
QString quoteIdent(const QString& name)
{
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

} // namespace db::detail
