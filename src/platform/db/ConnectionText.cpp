// The text type of PostgreSQL databases: citext, its comparisons with plain
// text, and whether a connection's text loses its trailing blanks.
#include "platform/db/Connection.h"
#include "platform/db/BlankTrim.h"
#include "platform/db/Cursor.h"
#include "platform/db/DbInternal.h"
#include "platform/db/TextCompare.h"
#include "platform/vb/VbError.h"

#include <QSqlQuery>
#include <QStringList>

namespace db {

// ---- text comparison blind to case and trailing blanks ----

namespace {

// citext compares only with citext: beside plain text (an expression such as
// upper(?) or a || b) it would fall back to text's case-sensitive operators.
// These operators compare such mixed pairs as citext. Their SQL bodies are
// inlined by the planner, so a citext key compared with text still uses its
// index.
QStringList pgMixedCitextScript()
{
    QStringList s;
    struct Op { const char* op; const char* name; const char* com; const char* neg; const char* rest; const char* join; };
    const Op ops[] = {
        {"=", "eq", "=", "<>", "eqsel", "eqjoinsel"},
        {"<>", "ne", "<>", "=", "neqsel", "neqjoinsel"},
        {"<", "lt", ">", ">=", "scalarltsel", "scalarltjoinsel"},
        {"<=", "le", ">=", ">", "scalarlesel", "scalarlejoinsel"},
        {">", "gt", "<", "<=", "scalargtsel", "scalargtjoinsel"},
        {">=", "ge", "<=", "<", "scalargesel", "scalargejoinsel"},
    };
    const QString C = QStringLiteral("public.citext");
    struct Pair { QString l, r, prefix, body; };
    const Pair pairs[] = {
        {C, QStringLiteral("text"), QStringLiteral("vq_ct_"), QStringLiteral("$1 %1 $2::public.citext")},
        {QStringLiteral("text"), C, QStringLiteral("vq_tc_"), QStringLiteral("$1::public.citext %1 $2")},
    };
    for (const Pair& p : pairs)
        for (const Op& o : ops)
            s << QStringLiteral("CREATE OR REPLACE FUNCTION public.%1%2(%3, %4) RETURNS bool AS $$ SELECT %5 $$ "
                                "LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE")
                     .arg(p.prefix, QLatin1String(o.name), p.l, p.r, p.body.arg(QLatin1String(o.op)));
    for (const Pair& p : pairs)
        for (const Op& o : ops)
            s << QStringLiteral("CREATE OPERATOR public.%1 (LEFTARG = %2, RIGHTARG = %3, FUNCTION = public.%4%5, "
                                "COMMUTATOR = OPERATOR(public.%6), NEGATOR = OPERATOR(public.%7), RESTRICT = %8, JOIN = %9)")
                     .arg(QLatin1String(o.op), p.l, p.r, p.prefix, QLatin1String(o.name), QLatin1String(o.com),
                          QLatin1String(o.neg), QLatin1String(o.rest), QLatin1String(o.join));
    return s;
}

} // namespace

// After waiting on the advisory lock, ask pg_type itself: to_regtype reads the
// catalog cache, which an advisory lock does not refresh, so a type another
// session has just committed could still look missing.
bool Connection::pgPublicTypeExists(const QString& name)
{
    return scalar(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_type t JOIN pg_catalog.pg_namespace n "
                                 "ON n.oid = t.typnamespace WHERE n.nspname = 'public' AND t.typname = ?"),
                  {name.toLower()})
               .toLongLong()
        > 0;
}

namespace {
const QString kTextTypeSource = QStringLiteral("db::Connection.textType");
} // namespace

bool Connection::textTypeNeedsSuperuserError(const vb::Error& e)
{
    return e.source() == kTextTypeSource;
}

QStringList Connection::pgTextTypeStatements()
{
    QStringList s{QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext SCHEMA public")};
    s << pgMixedCitextScript();
    return s;
}

bool Connection::pgVqtextTypeThere()
{
    if (m_pgVqtext < 0) {
        // Asked outside the statement runner, which calls this for every
        // statement; asked again when it cannot be answered now.
        QSqlQuery q(db());
        if (!q.exec(QStringLiteral("SELECT to_regtype('public.vqtext') IS NOT NULL")) || !q.next())
            return false;
        m_pgVqtext = q.value(0).toBool() ? 1 : 0;
    }
    return m_pgVqtext == 1;
}

bool Connection::trimsTrailingBlanks()
{
    return m_params.engine == Engine::Postgres && !pgVqtextTypeThere();
}

void Connection::ensurePgTextType()
{
    if (m_pgTextMode != 0 || m_params.engine != Engine::Postgres)
        return;
    // A database made with the older SQL-function type keeps it until it is
    // moved to citext (scripts/pg-citext); its columns and keyed indexes need it.
    if (pgVqtextTypeThere()) {
        m_pgTextMode = 1;
        return;
    }
    // citext compares without regard to case at the engine's speed and its
    // keys serve lookups; trailing blanks go on the way in (see BlankTrim.h).
    if (scalar(QStringLiteral("SELECT to_regtype('public.citext') IS NOT NULL AND "
                              "to_regprocedure('public.vq_tc_ge(text, public.citext)') IS NOT NULL"))
            .toBool()) {
        m_pgTextMode = 2;
        return;
    }
    // A trusted extension: the database's owner (or a superuser) creates it.
    // Two programs starting at once queue on the advisory lock; a first run
    // cut short leaves nothing, all of it is one transaction.
    try {
        Transaction t(*this);
        execute(QStringLiteral("SELECT pg_advisory_xact_lock(7406011)"));
        // pg_proc itself, not the catalog cache (see pgPublicTypeExists).
        if (scalar(QStringLiteral("SELECT count(*) FROM pg_catalog.pg_proc p JOIN pg_catalog.pg_namespace n "
                                  "ON n.oid = p.pronamespace WHERE n.nspname = 'public' AND p.proname = 'vq_tc_ge'"))
                .toLongLong()
            == 0) {
            for (const QString& stmt : pgTextTypeStatements())
                execute(stmt);
        }
        t.commit();
    } catch (const vb::Error& e) {
        if (m_linkLost || m_transactionLost)
            throw;
        // Columns of another type would compare differently, so a user
        // without the rights is stopped here and told why.
        throw vb::Error(vb::err::DbFailure,
                        QStringLiteral("The extension citext is missing from the database %1, and the user %2 "
                                       "cannot create it (%3)")
                            .arg(scalar(QStringLiteral("SELECT current_database()")).toString(),
                                 scalar(QStringLiteral("SELECT current_user")).toString(),
                                 e.description().trimmed()),
                        kTextTypeSource);
    }
    m_pgTextMode = 2;
}

int Connection::pgTextTypeOid()
{
    if (m_params.engine != Engine::Postgres)
        return 0;
    if (m_pgTextOid < 0) {
        const QVariant v = scalar(QStringLiteral("SELECT coalesce(to_regtype('public.vqtext')::oid, "
                                                 "to_regtype('public.citext')::oid, 0)"));
        m_pgTextOid = v.toInt();
        if (m_pgTextOid == 0)
            return 0;   // look again later: it may be created meanwhile
    }
    return m_pgTextOid;
}

bool Connection::pgTextKeyed()
{
    if (m_params.engine != Engine::Postgres)
        return false;
    ensurePgTextType();
    return m_pgTextMode == 1;
}

QString Connection::textColumnType(int size)
{
    size = std::max(0, size);
    switch (m_params.engine) {
    case Engine::Sqlite:
        return size > 0 ? QStringLiteral("varchar(%1) COLLATE %2").arg(size).arg(QLatin1String(kTextCollation))
                        : QStringLiteral("text COLLATE %1").arg(QLatin1String(kTextCollation));
    case Engine::Odbc:
        return size > 0 ? QStringLiteral("varchar(%1)").arg(size) : QStringLiteral("text");
    case Engine::Postgres:
        break;
    }
    ensurePgTextType();
    const QString base = m_pgTextMode == 1 ? QStringLiteral("public.vqtext") : QStringLiteral("public.citext");
    if (size == 0)
        return base;
    const QString domain = pgTextDomain(size);
    if (scalar(QStringLiteral("SELECT to_regtype(?)::oid"), {domain}).toLongLong() <= 0)
        makeTextDomain(size);
    return domain;
}

QString Connection::pgTextDomain(int size) const
{
    return QStringLiteral("public.vq_%1varchar_%2").arg(m_pgTextMode == 1 ? QString() : QStringLiteral("ci")).arg(size);
}

// Inside a longer transaction the lock below is held until that transaction
// ends, and every other link making a domain queues behind it.
void Connection::makeTextDomain(int size)
{
    const QString domain = pgTextDomain(size);
    const QString base = m_pgTextMode == 1 ? QStringLiteral("public.vqtext") : QStringLiteral("public.citext");
    Transaction t(*this);
    execute(QStringLiteral("SELECT pg_advisory_xact_lock(7406012)"));
    if (!pgPublicTypeExists(domain.mid(int(qstrlen("public.")))))
        execute(QStringLiteral("CREATE DOMAIN %1 AS %2 CHECK (char_length(VALUE) <= %3)").arg(domain, base).arg(size));
    t.commit();
}

void Connection::prepareTextDomains(const QList<int>& sizes)
{
    if (m_params.engine != Engine::Postgres || m_transactionLevel > 0 || sizes.isEmpty())
        return;
    ensurePgTextType();
    QStringList names;
    for (int size : sizes)
        if (size > 0)
            names << pgTextDomain(size);
    if (names.isEmpty())
        return;
    // The sizes whose domain is missing, in one read.
    QList<int> missing;
    {
        Cursor rs(*this, QStringLiteral("SELECT substring(n from '[0-9]+$')::int FROM unnest(string_to_array(?, ',')) n "
                                        "WHERE to_regtype(n) IS NULL"),
                  {names.join(QLatin1Char(','))});
        while (rs.next())
            missing << rs.value(0).toInt();
    }
    for (int size : missing)
        makeTextDomain(size);
}

bool Connection::textIgnoresCase()
{
    if (m_params.engine == Engine::Postgres) {
        ensurePgTextType();
        return m_pgTextMode == 1 || m_pgTextMode == 2;
    }
    return m_params.engine == Engine::Sqlite;
}

bool Connection::textIgnoresTrailingBlanks()
{
    if (m_params.engine == Engine::Postgres) {
        ensurePgTextType();
        return m_pgTextMode == 1 || m_pgTextMode == 2;
    }
    return m_params.engine == Engine::Sqlite;
}

} // namespace db
