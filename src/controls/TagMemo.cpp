/*
 * Keeps one order text per tag in the tagmemo table: both functions settle the connection first,
 * then quietly give up on a blank tag or a missing table.
 */
#include "controls/TagMemo.h"

#include "common/dataaccess.h"
#include "common/layoutmemory.h"
#include "common/updatebuilder.h"
#include "common/utility.h"

namespace controls {

namespace {
bool hasTagMemo(db::Connection& c)
{
    return c.tableExists(QStringLiteral("tagmemo"));
}
}

QString rememberedOrder(const QString& tag, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    // Trimming serves only the blank test; the lookup gets the tag with its spaces.
    if (tag.trimmed().isEmpty() || !hasTagMemo(c))
        return {};
    return common::getFieldWhere(QStringLiteral("Tagname"), tag, QStringLiteral("Tagmemo"), QStringLiteral("Tagval"), {},
                                 {}, &c);
}

void rememberOrder(const QString& tag, const QString& order, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    if (tag.trimmed().isEmpty() || !hasTagMemo(c))
        return;
    // A tag or order wider than its column would come back cut: the row
    // stored before stays, and the error log says so once.
    if (tag.size() > common::kTagMemoKeyWidth) {
        common::logOnceForKey(tag, QStringLiteral("Key longer than %1 characters not remembered").arg(common::kTagMemoKeyWidth));
        return;
    }
    // A text exactly as long as its width still passes. An empty order passes too, and later reads
    // back like a tag that has no row.
    if (order.size() > common::kTagMemoValueWidth) {
        common::logOnceForKey(tag, QStringLiteral("Order longer than %1 characters not remembered").arg(common::kTagMemoValueWidth));
        return;
    }
    // Insert and update share these two columns, so an update writes the tag onto its own row
    // again.
    common::UpdateColumns cols;
    common::addUpdateColumn(cols, QStringLiteral("Tagname"), tag);
    common::addUpdateColumn(cols, QStringLiteral("tagval"), order);
    // The check works on a copy, so the tag in the where clause below stays as passed in.
    QString probe = tag;
    if (common::isValueAbsent(QStringLiteral("S"), probe, QStringLiteral("tagname"), QStringLiteral("tagmemo"), {}, &c))
        common::updateTable(QStringLiteral("Tagmemo"), QStringLiteral("I"), cols, {}, &c);
    else
        common::updateTable(QStringLiteral("tagmemo"), QStringLiteral("U"), cols,
                            QStringLiteral("tagname='") + common::sqlEscape(tag) + QLatin1Char('\''), &c);
}

} // namespace controls
