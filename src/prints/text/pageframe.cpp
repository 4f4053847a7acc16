/*
 * Puts the frame around a text print's pages: footLines prepares the footer text, beginPages opens
 * the output before the body and endPages closes it. Both take the same given flag, so startReport
 * and endrepo are called only for a report that this print runs itself. broughtForwardLine builds
 * the line that links one page's amounts to the next.
 */
#include "prints/text/pageframe_p.h"

#include "prints/text/repwin.h"
#include "reports/ReportServices.h"
#include "reports/printclass.h"

namespace textprint::detail {

QStringList footLines(const RowReader& layout, const QString& user)
{
    QStringList foot;
    for (int i = 1; i <= 12; ++i)
        foot << layout.text(QStringLiteral("foot%1").arg(i)).replace(QStringLiteral("{USERNAME}"), reports::literal(user));
    return foot;
}

bool beginPages(reports::PagePrinter* pp, bool given)
{
    if (!given)
        return pp->startReport();
    if (auto* pc = dynamic_cast<reports::printclass*>(pp))
        pc->printheaderpart();
    else if (auto* w = dynamic_cast<repwin*>(pp))
        w->printheaderpart();
    else
        pp->Printhead();
    return true;
}

void endPages(reports::PagePrinter* pp, bool given, std::unique_ptr<reports::PagePrinter>& owned)
{
    pp->printPageFooter();
    if (!given)
        pp->endrepo();
    keepPreview(owned);
}

QString broughtForwardLine(const QList<spaceset*>& plan, const QString& prefix,
                           const std::function<QString(spaceset&)>& cell)
{
    QString carry = prefix;
    for (spaceset* s : plan) {
        if (s->KeyStr == QLatin1String("amount")) {
            carry += s->runningTotalCell();
            continue;
        }
        // The plan's own cells are overwritten, so the caller has to load them again before
        // printing another row.
        s->currval = s->KeyStr == QLatin1String("description") ? QStringLiteral("Brought Fwd......") : QString();
        carry += cell(*s);
    }
    return carry;
}

} // namespace textprint::detail
