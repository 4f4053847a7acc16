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

const QStringList& stockTables()
{
    static const QStringList t{QStringLiteral("storebilltr"), QStringLiteral("stockbalance"),
                               QStringLiteral("stockbalancereplaced"), QStringLiteral("item"),
                               QStringLiteral("vqbalancecheck"), QStringLiteral("stockbalancecheck")};
    return t;
}

} // namespace

QString siteObjectsRefusal(db::Connection& c, const vb::Error& e, bool forSave)
{
    if (c.engine() != db::Engine::Postgres)
        return QString();
    static const QRegularExpression policyRe(QStringLiteral("row-level security policy (?:\\(USING expression\\) )?for table "
                                                            "\"([^\"]+)\""));
    const QRegularExpressionMatch m = policyRe.match(e.description());
    if (!m.hasMatch() || !stockTables().contains(m.captured(1).toLower()))
        return QString();
    const QString table = m.captured(1);
    QString policies, owner, triggers, triggerOwners;
    try {
        db::Cursor rs(c, QStringLiteral("select coalesce((select string_agg(p.polname::text, ', ' order by p.polname) from "
                                        "pg_policy p where p.polrelid = t.oid), ''), pg_get_userbyid(t.relowner)::text from "
                                        "pg_class t where t.oid = to_regclass(quote_ident(?))"),
                      {table});
        if (rs.next()) {
            policies = rs.value(0).toString();
            owner = rs.value(1).toString();
        }
        db::Cursor ev(c, QStringLiteral("select coalesce(string_agg(evtname::text, ', ' order by evtname), ''), "
                                        "coalesce(string_agg(distinct pg_get_userbyid(evtowner)::text, ', '), '') from "
                                        "pg_event_trigger where evtenabled <> 'D' and evtname not in (%1)")
                             .arg(QLatin1String(kOwnEventTriggers)));
        if (ev.next()) {
            triggers = ev.value(0).toString();
            triggerOwners = ev.value(1).toString();
        }
    } catch (const vb::Error&) {
        // Not readable now: told without the names.
    }
    QString said = QStringLiteral("Row security on %1 refuses rows VQ Store writes there").arg(table);
    if (!policies.isEmpty())
        said += QStringLiteral(" (policy %1 on %2)").arg(policies, table);
    said += QLatin1Char('.');
    if (!triggers.isEmpty())
        said += QStringLiteral(" The start could not take it away: the site's event trigger %1 refuses the desks' role "
                               "every change of the schema.")
                    .arg(triggers);
    else
        said += QStringLiteral(" The start could not take it away.");
    QStringList who;
    if (!triggers.isEmpty())
        who << QStringLiteral("the event trigger %1 only its owner %2 or another superuser may drop").arg(triggers, triggerOwners);
    if (!policies.isEmpty())
        who << QStringLiteral("the policy %1 the owner of %2 (%3) or a superuser").arg(policies, table, owner);
    if (!who.isEmpty())
        said += QStringLiteral(" Of these, %1: have them drop %2, and VQ Store's next start sums the balances afresh.")
                    .arg(who.join(QStringLiteral("; ")), triggers.isEmpty() ? QStringLiteral("the policy")
                                                                            : QStringLiteral("both"));
    if (forSave)
        said = QStringLiteral("This save cannot write the stock ledger's balances. ") + said
               + QStringLiteral(" Nothing was saved.");
    return said;
}

} // namespace posting
