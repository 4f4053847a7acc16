/*
 * Reads the stored report style and prepares a report so that its pages can be laid out in order.
 * Construction splits the group fields, builds the totals and footer lines, and records where page
 * 0 starts. From there reach lays out the last known page repeatedly, each pass either adding the
 * next start or completing the report.
 */
#include "reports/graphic/GraphicReport.h"

#include "common/globals.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "reports/RptSupport.h"

#include <cmath>

namespace graphic {

namespace {

db::Connection& connection(db::Connection* conn)
{
    // A null conn falls back to the global connection, which must be set by then.
    return conn ? *conn : *gDbConnection;
}

}  // namespace

ReportStyle loadStyle(db::Connection* conn)
{
    ReportStyle s;
    db::Recordset rs = connection(conn).openRecordset(QStringLiteral("select * from testfrm"), db::CursorType::Static,
                                                      db::LockType::ReadOnly);
    if (rs.eof())
        return s;
    // Just an exact capital Y counts as set; "y", "N" or an empty text gives false.
    auto flag = [&rs](const char* column) {
        return common::toText(rs.value(QString::fromLatin1(column)), QString()) == QLatin1String("Y");
    };
    s.topMargin = common::toDouble(rs.value(QStringLiteral("ttop")));
    s.bottomMargin = common::toDouble(rs.value(QStringLiteral("bbottom")));
    s.leftMargin = common::toDouble(rs.value(QStringLiteral("lleft")));
    s.rightMargin = common::toDouble(rs.value(QStringLiteral("rright")));
    s.verticalLines = flag("vchk");
    s.horizontalLines = flag("hchk");
    s.highlight = flag("hghlight");
    s.difference = flag("diffl");
    s.leftLine = flag("lbline");
    s.rightLine = flag("rbline");
    s.topLine = flag("tbline");
    s.bottomLine = flag("bbline");
    s.font = common::toText(rs.value(QStringLiteral("ffont")), QString());
    return s;
}

GraphicReport::GraphicReport(reports::ColumnList columns, std::shared_ptr<db::Recordset> rs,
                             const reports::ReportDefinition& definition)
    : Coll(std::move(columns))
    , Rs(std::move(rs))
    , def(definition)
{
    for (const reports::ColumnPtr& c : Coll) {
        // A grpfl of "a`b" becomes grpfl "a" and GrpFld2 "b". The split comes before
        // buildRunningTotals, which is handed the shortened fields.
        const int tick = int(c->grpfl.indexOf(QLatin1Char('`')));
        if (tick >= 0) {
            c->GrpFld2 = c->grpfl.mid(tick + 1);
            c->grpfl = c->grpfl.left(tick);
        }
    }
    labelcoll = reports::buildRunningTotals(Coll);
    for (const QString& f : def.repfoot)
        collRepFooterCollection << f;
    if (def.Additionalfooter)
        collRepFooterCollection << *def.Additionalfooter;
    // Margins in twips, in full range: a wide margin setting is not cut short.
    repleft = double(wdthmul) * gLeftMargin;
    reptop = double(gTopMargin) * 250;
    // From here on m_starts holds at least one entry, so reach can begin with layout(0).
    PageStart first;
    first.row = Rs->eof() ? 0 : Rs->absolutePosition();
    first.totals = labelcoll;
    m_starts.push_back(first);
}

bool GraphicReport::reach(int index)
{
    // With one page known, reach(2) lays out pages 0 and 1; page 2 then has a known start but is
    // not yet laid out itself.
    while (pagesKnown() <= index) {
        if (m_complete)
            return false;
        layout(pagesKnown() - 1);
    }
    return true;
}

QString GraphicReport::takeMessage()
{
    QString m = m_message;
    m_message.clear();
    return m;
}

}  // namespace graphic
