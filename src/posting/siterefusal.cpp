/*
 * Explains in sentences what the site's own database objects do to the stock tables on PostgreSQL.
 * siteObjectsRefusal turns a row security error into a refusal, hiddenStockWords warns that rows
 * may be hidden from reading, and remakeRefusal names the tables and views that stand in the way
 * of making the balances anew. The first two share holdersOf, which collects who keeps the
 * policies in place, and whoMayDrop, which words the way out. The catalog is only read here, never
 * changed.
 */
#include "posting/siterefusal.h"

#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/vb/VbError.h"

#include <QRegularExpression>
#include <QStringList>

namespace posting {

namespace {

// The program's own event triggers (made by scripts/pg-setup).
const char* const kOwnEventTriggers = "'vq_ledger_ddl_guard', 'vq_schema_changes', 'vq_schema_drops'";

// Names are in lower case because siteObjectsRefusal lowers the server's name before looking it up
// here.
const QStringList& stockTables()
{
    static const QStringList t{QStringLiteral("storebilltr"), QStringLiteral("stockbalance"),
                               QStringLiteral("stockbalancereplaced"), QStringLiteral("item"),
                               QStringLiteral("vqbalancecheck"), QStringLiteral("stockbalancecheck")};
    return t;
}

} // namespace

namespace {

// Who keeps row security on a table in place: its policies (those given, else
// every one on it), its owner, and the site's event triggers that kept the
// start from taking it away.
struct Holders {
    // policies, triggers and triggerOwners are lists already joined by commas for use in a
    // sentence; empty means none were found or the catalog could not be read.
    QString policies, owner, triggers, triggerOwners;
    bool ours = false;   // the table is the desks' role's, whose start may take the policies away
};

// The two reads stand apart: when the second fails, what the first filled in is kept. A table that
// does not exist gives no row and leaves the owner empty.
Holders holdersOf(db::Connection& c, const QString& table, const QString& policies = QString())
{
    Holders h;
    h.policies = policies;
    try {
        // quote_ident keeps the name's case, which to_regclass would otherwise fold to lower case.
        // pg_has_role with USAGE is true when the connected role holds the owner role's
        // privileges, not only when it is the owner.
        db::Cursor rs(c, QStringLiteral("select coalesce((select string_agg(p.polname::text, ', ' order by p.polname) from "
                                        "pg_policy p where p.polrelid = t.oid), ''), pg_get_userbyid(t.relowner)::text, "
                                        "pg_has_role(t.relowner, 'USAGE') from "
                                        "pg_class t where t.oid = to_regclass(quote_ident(?))"),
                      {table});
        if (rs.next()) {
            // An empty list from the caller counts as not given and is filled with every policy on
            // the table.
            if (h.policies.isEmpty())
                h.policies = rs.value(0).toString();
            h.owner = rs.value(1).toString();
            h.ours = rs.value(2).toBool();
        }
        // Disabled triggers (evtenabled D) hold nothing back and are left out, as are the
        // program's own. Event triggers belong to the database, not to a table, so no table name
        // is bound.
        db::Cursor ev(c, QStringLiteral("select coalesce(string_agg(evtname::text, ', ' order by evtname), ''), "
                                        "coalesce(string_agg(distinct pg_get_userbyid(evtowner)::text, ', '), '') from "
                                        "pg_event_trigger where evtenabled <> 'D' and evtname not in (%1)")
                             .arg(QLatin1String(kOwnEventTriggers)));
        if (ev.next()) {
            h.triggers = ev.value(0).toString();
            h.triggerOwners = ev.value(1).toString();
        }
    } catch (const vb::Error&) {
        // Not readable now: told without the names.
    }
    return h;
}

// Why it is still there, and who may drop what holds it. The start says
// what it could not do; a save, which may come before any start has seen
// it, says what VQ Store's start can do about it.
QString whoMayDrop(const Holders& h, const QString& table, bool bySave)
{
    QString said;
    if (!bySave) {
        if (!h.triggers.isEmpty())
            said += QStringLiteral(" The start could not take it away: the site's event trigger %1 refuses the desks' "
                                   "role every change of the schema.")
                        .arg(h.triggers);
        else
            said += QStringLiteral(" The start could not take it away.");
    } else if (!h.triggers.isEmpty()) {
        said += QStringLiteral(" VQ Store's start cannot take it away: the site's event trigger %1 refuses the desks' "
                               "role every change of the schema.")
                    .arg(h.triggers);
    } else if (h.ours) {
        // Nothing keeps the start from it.
        QString who;
        if (!h.policies.isEmpty())
            who = QStringLiteral(" (the owner of %1, %2, or a superuser may drop the policy %3 before then)")
                      .arg(table, h.owner, h.policies);
        // Returns at once: the start clears this by itself, so the closing advice on whom to ask
        // does not apply.
        return QStringLiteral(" VQ Store's next start takes it away and sums the balances afresh%1.").arg(who);
    } else {
        said += QStringLiteral(" VQ Store's start cannot take it away: %1 is not its role's.").arg(table);
    }
    // Pairs each obstacle with those able to remove it: an event trigger needs its owner or a
    // superuser, a policy the table's owner or a superuser. With neither known, no advice is
    // added.
    QStringList who;
    if (!h.triggers.isEmpty())
        who << QStringLiteral("the event trigger %1 only its owner %2 or another superuser may drop").arg(h.triggers, h.triggerOwners);
    if (!h.policies.isEmpty())
        who << QStringLiteral("the policy %1 the owner of %2 (%3) or a superuser").arg(h.policies, table, h.owner);
    if (!who.isEmpty())
        said += QStringLiteral(" Of these, %1: have them drop %2, and VQ Store's next start sums the balances afresh.")
                    .arg(who.join(QStringLiteral("; ")), h.triggers.isEmpty() ? QStringLiteral("the policy")
                                                                              : QStringLiteral("both"));
    return said;
}

} // namespace

// An empty result means this is not a row security error on a stock table of a PostgreSQL store,
// and the error is left to the caller.
QString siteObjectsRefusal(db::Connection& c, const vb::Error& e, bool forSave)
{
    if (c.engine() != db::Engine::Postgres)
        return QString();
    // The server names the policy when a restrictive one refused the row,
    // and says "(USING expression)" when a row it meets fails one.
    static const QRegularExpression policyRe(QStringLiteral("row-level security policy (?:\"(?:[^\"]|\"\")*\" )?"
                                                            "(?:\\(USING expression\\) )?for table \"([^\"]+)\""));
    // A description holding row-level security policy "p1" for table "stockbalance" captures
    // stockbalance. The policy's name is optional in the pattern, and a doubled quote inside it
    // does not end it.
    const QRegularExpressionMatch m = policyRe.match(e.description());
    if (!m.hasMatch() || !stockTables().contains(m.captured(1).toLower()))
        return QString();
    const QString table = m.captured(1);
    const Holders h = holdersOf(c, table);
    QString said = QStringLiteral("Row security on %1 refuses rows VQ Store writes there").arg(table);
    if (!h.policies.isEmpty())
        said += QStringLiteral(" (policy %1 on %2)").arg(h.policies, table);
    said += QLatin1Char('.') + whoMayDrop(h, table, forSave);
    if (forSave)
        said = QStringLiteral("This save cannot write the stock ledger's balances. ") + said
               + QStringLiteral(" Nothing was saved.");
    return said;
}

// An empty list means nothing is hidden, another engine, or a catalog that could not be read; the
// three are not told apart.
QStringList hidingRowSecurity(db::Connection& c)
{
    QStringList out;
    if (c.engine() != db::Engine::Postgres)
        return out;
    try {
        // row_security_active answers for the connected role, so a role that bypasses row security
        // gets no names. to_regclass gives null for a table that is not there, which matches no
        // row.
        db::Cursor rs(c, QStringLiteral("select t.relname::text from pg_class t where t.oid in (to_regclass('storebilltr'), "
                                        "to_regclass('stockbalance')) and row_security_active(t.oid) order by 1"));
        while (rs.next())
            out << rs.value(0).toString();
    } catch (const vb::Error&) {
        // Not readable now: nothing named.
    }
    return out;
}

namespace {

// The policies on a table that filter what a role reads.
QString readingPolicies(db::Connection& c, const QString& table)
{
    try {
        // polcmd r is a policy for SELECT and * one for every command; policies for INSERT, UPDATE
        // or DELETE alone are left out.
        return c.scalar(QStringLiteral("select coalesce(string_agg(p.polname::text, ', ' order by p.polname), '') from "
                                       "pg_policy p where p.polrelid = to_regclass(?) and p.polcmd in ('r', '*')"),
                        {table})
            .toString();
    } catch (const vb::Error&) {
        return QString();
    }
}

} // namespace

// Active row security with no policy for reading lets the role read no row at all, so an empty
// list is itself worth telling.
QString hidingNamed(db::Connection& c, const QString& table)
{
    const QString policies = readingPolicies(c, table);
    return policies.isEmpty() ? QStringLiteral("row security on %1, with no policy that lets VQ Store's role read its rows").arg(table)
                              : QStringLiteral("policy %1 on %2").arg(policies, table);
}

QString hiddenStockWords(db::Connection& c)
{
    QStringList said;
    for (const QString& table : hidingRowSecurity(c)) {
        // When there are reading policies, holdersOf names those alone and not one that only
        // limits writing.
        const Holders h = holdersOf(c, table, readingPolicies(c, table));
        said << QStringLiteral("Row security on %1 may hide rows of this stock from VQ Store (%2): the quantity available "
                               "is what VQ Store's role can read there, not what the store holds.")
                        .arg(table, hidingNamed(c, table))
                    + whoMayDrop(h, table, true);
    }
    return said.join(QLatin1Char(' '));
}

// No error is caught here: a failed catalog query reaches the caller, so it cannot pass for the
// empty result that says nothing stands in the way.
QString remakeRefusal(db::Connection& c, const QString& table)
{
    if (c.engine() != db::Engine::Postgres)
        return QString();
    QStringList heirs, views, owners;
    // The first half finds tables that inherit from this one, the second finds views, which depend
    // on it through their rewrite rule. A view can have a dependency for each column it reads;
    // union folds these into one row. Comparing the oids keeps out the table's own rules. true
    // sorts above false, so heirs come first.
    db::Cursor rs(c, QStringLiteral("select h.oid::regclass::text, pg_get_userbyid(h.relowner)::text, true from pg_inherits i "
                                    "join pg_class h on h.oid = i.inhrelid where i.inhparent = to_regclass(?) union "
                                    "select v.oid::regclass::text, pg_get_userbyid(v.relowner)::text, false from pg_depend d "
                                    "join pg_rewrite r on r.oid = d.objid join pg_class v on v.oid = r.ev_class where "
                                    "d.classid = 'pg_rewrite'::regclass and d.refobjid = to_regclass(?) and v.oid <> "
                                    "d.refobjid order by 3 desc, 1"),
                  {table, table});
    while (rs.next()) {
        (rs.value(2).toBool() ? heirs : views) << QStringLiteral("%1 (its owner: %2)").arg(rs.value(0).toString(),
                                                                                          rs.value(1).toString());
        // owners holds the ALTER TABLE statements that detach the heirs, for the advice below.
        if (rs.value(2).toBool())
            owners << QStringLiteral("ALTER TABLE %1 NO INHERIT %2").arg(rs.value(0).toString(), table.toLower());
    }
    if (heirs.isEmpty() && views.isEmpty())
        return QString();
    QStringList holding, todo;
    if (!heirs.isEmpty()) {
        holding << QStringLiteral("%1 %2 %3").arg(heirs.size() == 1 ? QStringLiteral("table") : QStringLiteral("tables"),
                                                  heirs.join(QStringLiteral(", ")),
                                                  heirs.size() == 1 ? QStringLiteral("inherits them")
                                                                    : QStringLiteral("inherit them"));
        todo << QStringLiteral("detach %1 (%2) or drop %1")
                    .arg(heirs.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                         owners.join(QStringLiteral("; ")));
    }
    if (!views.isEmpty()) {
        holding << QStringLiteral("%1 %2 %3").arg(views.size() == 1 ? QStringLiteral("view") : QStringLiteral("views"),
                                                  views.join(QStringLiteral(", ")),
                                                  views.size() == 1 ? QStringLiteral("reads them") : QStringLiteral("read them"));
        // An inheriting table can be kept by detaching it; a view has no such way, so it is
        // dropped and made again later.
        todo << QStringLiteral("drop the %1 (and make %2 again after VQ Store's next start)")
                    .arg(views.size() == 1 ? QStringLiteral("view") : QStringLiteral("views"),
                         views.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
    }
    // All five texts go in through one arg call, which fills the places in a single pass, so a
    // percent sign in an object's name is not taken for a place. Both kinds are counted together:
    // one table and one view give "they are there" and "their owners".
    return QStringLiteral("The stock balances of this store (%1) were made by an earlier release, without each row's "
                          "latest date, and VQ Store makes them anew from the ledger's lines; but %2, and VQ Store's role "
                          "cannot make the balances anew while %3. Have %4 %5; VQ Store's next start then makes the "
                          "balances anew. Nothing was changed.")
        .arg(table.toLower(), holding.join(QStringLiteral(" and ")),
             heirs.size() + views.size() == 1 ? QStringLiteral("it is there") : QStringLiteral("they are there"),
             heirs.size() + views.size() == 1 ? QStringLiteral("its owner") : QStringLiteral("their owners"),
             todo.join(QStringLiteral(", and ")));
}

} // namespace posting
