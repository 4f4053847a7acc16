/*
 * Runs the shared code lookup on VqStore, then reads the chosen stores back as records. The lookup
 * hands over codes, so a second query fetches the rows, sorted by code whatever the order of
 * picking.
 */
#include "masters/clsVqStore.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/text.h"

namespace masters {

std::optional<clsVqStore> clsVqStore::GetVqStore(QString& vqscode, bool multiSel, List* coll, const QString& wherecl)
{
    common::LookupArgs a;
    a.value = vqscode;
    a.codeColumn = QStringLiteral("Code");
    a.table = QStringLiteral("VqStore");
    a.listQuery = QStringLiteral("select code, name from VqStore");
    if (!wherecl.trimmed().isEmpty())
        a.listQuery += QStringLiteral(" where ") + wherecl;
    a.order = QStringLiteral("Code");
    a.orders = QStringLiteral("Code`Name");
    a.caption = QStringLiteral("Select Store");
    a.multiSelect = multiSel;
    a.results = std::make_shared<common::CodeList>();
    const QString first = common::lookupCode(a);
    vqscode = a.value;

    // The lookup's direct answer and its result list may name the same store, so both are merged
    // without repeats: first A with results A and B gives A, B.
    QStringList codes;
    if (!first.isEmpty())
        codes << first;
    for (int i = 1; i <= a.results->count(); ++i)
        if (!a.results->item(i).isEmpty() && !codes.contains(a.results->item(i)))
            codes << a.results->item(i);
    if (codes.isEmpty())
        return std::nullopt;

    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select * from VqStore where code in ") +
                                  common::collectionToInList(codes, QStringLiteral("S")) +
                                  QStringLiteral(" order by code"));
    // Rows arrive in code order, so after picking C and then A this ends as C, the highest code,
    // not the last pick.
    std::optional<clsVqStore> last;
    for (; !rs.eof(); rs.moveNext()) {
        clsVqStore s;
        s.code = common::toText(rs.value(QStringLiteral("code")), QString());
        s.Name = common::toText(rs.value(QStringLiteral("name")), QString());
        if (coll)
            coll->append(s);
        last = s;
    }
    return last;
}

} // namespace masters
