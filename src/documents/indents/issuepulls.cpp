/*
 * Works out how much of each indent line an issue can still serve, and holds entered quantities to
 * that figure. One union query brings in indented quantities with sign 1 and issued quantities
 * with sign -1, grouped by indent and item. The picker shows the resulting list, the single-item
 * check reads one line of it, and the grid check adds up equal lines before it calls the
 * single-item check. For AllIndents the single-item check takes its list from the purchase-order
 * side instead. The query runs on gDbConnection, which must be set beforehand.
 */
#include "documents/indents/issuepulls.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "documents/indents/frmMarkPicker.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

namespace indents {

namespace {

// Issue codes and the indent codes they serve, by kind.
void codesOf(int kind, QString& issueCodes, QString& indentCodes)
{
    // The codes are joined into the statement as text inside "in (...)", so they carry their own
    // quotes and must stay constants.
    switch (kind) {
    case DepartmentIndents: issueCodes = QStringLiteral("'DI'"); indentCodes = QStringLiteral("'RD'"); break;
    case StoreIndents: issueCodes = QStringLiteral("'SI'"); indentCodes = QStringLiteral("'IR'"); break;
    default: issueCodes = QStringLiteral("'DI','SI'"); indentCodes = QStringLiteral("'RD','IR'"); break;
    }
}

QString plainNumber(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

QList<PendingIndentLine> pendingIndentsForIssue(const QString& docNo, const QString& store, const QString& party,
                                                int kind, bool orderByItem, const QString& indentNo,
                                                const QString& item)
{
    QString issueCodes, indentCodes;
    codesOf(kind, issueCodes, indentCodes);
    // With just one of the two given, it is ignored and the full list comes back.
    const bool narrow = !indentNo.trimmed().isEmpty() && !item.trimmed().isEmpty();
    const QString doc = docNo.trimmed();
    QString sql = QStringLiteral(
                      // Codes are trimmed on both sides: fixed-width and varying
                      // columns meet in one union.
                      "select u.icode, max(u.iname) as iname, u.IndentCode as indentcode, "
                      "sum(case when u.sgn = 1 then u.qty else 0 end) as iqty, "
                      "sum(case when u.sgn = -1 then u.qty else 0 end) as issuedqty from ("
                      "select rtrim(i.BillNo) as IndentCode, rtrim(i.icode) as icode, i.qty, 1 as sgn, m.name as iname from INDENTTR i "
                      "left outer join MediMast m on m.code = i.icode where i.gcode = ? and i.tc in (")
                  + indentCodes + QStringLiteral(") and i.acode = ?");
    // Placeholders are filled by position, so values are appended in the order their question
    // marks enter the text.
    QVariantList args{store, party};
    if (narrow) {
        sql += QStringLiteral(" and i.BillNo = ? and i.icode = ?");
        args << indentNo.trimmed() << item.trimmed();
    }
    // "union all" keeps equal rows apart; a plain union would count two issues of 5 for the same
    // indent and item once.
    sql += QStringLiteral(" union all select rtrim(s.IndentCode), rtrim(s.icode), s.qty, -1 as sgn, m.name as iname from StoreBillTr s "
                          "left outer join MediMast m on m.code = s.icode where s.gcode = ? and s.acode = ? and s.tc in (")
           + issueCodes
           + QStringLiteral(") and s.IndentCode is not null and s.IndentCode <> '' and s.RI = 'I'");
    args << store << party;
    // Without this an edited document would count against itself: 10 indented and 6 on this
    // document would leave 4, and its own 6 would be refused.
    if (!doc.isEmpty()) {
        sql += QStringLiteral(" and s.billno <> ?");
        args << doc;
    }
    if (narrow) {
        sql += QStringLiteral(" and s.IndentCode = ? and s.icode = ?");
        args << indentNo.trimmed() << item.trimmed();
    }
    sql += QStringLiteral(") u group by u.IndentCode, u.icode order by ")
           + (orderByItem ? QStringLiteral("u.icode, u.IndentCode") : QStringLiteral("u.IndentCode, u.icode"));
    db::Recordset rs = gDbConnection->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, args);
    QList<PendingIndentLine> out;
    for (; !rs.eof(); rs.moveNext()) {
        const PendingIndentLine l = pendingIndentLine(rs, QStringLiteral("issuedqty"));
        if (l.pending > 0)
            out << l;
    }
    return out;
}

QList<PendingIndentLine> pickIssueIndents(const QString& docNo, const QString& store, const QString& party, int kind,
                                          QWidget* parent)
{
    return pickIndentLines(pendingIndentsForIssue(docNo, store, party, kind), false, parent);
}

bool checkIndentItemQty(const QString& docNo, const QString& item, const QString& indentNo, const QString& store,
                        const QString& party, double qty, int kind, bool showMessage)
{
    QList<PendingIndentLine> rows;
    if (kind == AllIndents) {
        // An order's indents: what other orders already ordered counts too,
        // whoever indented.
        for (const PendingIndentLine& l : pendingIndentsForOrder(store, docNo.trimmed()))
            if (l.indent == indentNo.trimmed() && l.icode.compare(item.trimmed(), Qt::CaseInsensitive) == 0)
                rows << l;
    } else {
        // Grouping is by indent and item, so with both given at most one row comes back.
        rows = pendingIndentsForIssue(docNo, store, party, kind, true, indentNo, item);
    }
    // No matching row leaves pending at 0, so a positive quantity is refused while zero passes.
    QString code, name;
    double pending = 0;
    if (!rows.isEmpty()) {
        code = rows.first().icode;
        name = rows.first().name;
        pending = rows.first().pending;
    }
    if (qty <= pending)
        return true;
    if (showMessage)
        ui::dialogs().msgBox(QStringLiteral("Item Code : ") + code + QStringLiteral("\nItem Name : ") + name
                                 + QStringLiteral("\nPending Qty : ") + plainNumber(pending)
                                 + QStringLiteral("\nEntered Qty : ") + plainNumber(qty)
                                 + QStringLiteral("\nYou cannot enter Qty greater than Pending Qty."),
                             ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
    return false;
}

// Lines are summed per item and indent because each could pass alone: 4 and 3 against 6 pending
// are refused as 7. Lines already marked are skipped, so markCol must be blank on entry.
bool checkPendingIndentQty(const QString& docNo, const QString& party, ui::FlexGrid* grid, int itemCol, int qtyCol,
                           int indentCol, int markCol, int kind)
{
    if (!common::isYes(common::getTuningValue(QStringLiteral("sympendind"), QStringLiteral("N"))))
        return true;
    const int last = grid->rows() - 1;
    for (int r = 1; r <= last; ++r) {
        const QString indent = grid->textMatrix(r, indentCol).trimmed();
        if (indent.isEmpty() || !grid->textMatrix(r, markCol).trimmed().isEmpty())
            continue;
        const QString item = grid->textMatrix(r, itemCol).trimmed();
        double total = 0;
        // Starting at r is enough, since an earlier row of the same group would have marked this
        // one already.
        for (int k = r; k <= last; ++k) {
            if (grid->textMatrix(k, itemCol).trimmed() == item && grid->textMatrix(k, indentCol).trimmed() == indent
                && grid->textMatrix(k, markCol).trimmed().isEmpty()) {
                total += common::toDouble(grid->textMatrix(k, qtyCol));
                grid->setTextMatrix(k, markCol, QStringLiteral("*"));
            }
        }
        if (!checkIndentItemQty(docNo, item, indent, gStoreGroup, party, total, kind, true)) {
            // Cleared marks let the next attempt count every line again.
            for (int k = 1; k <= last; ++k)
                grid->setTextMatrix(k, markCol, QString());
            return false;
        }
    }
    return true;
}

} // namespace indents
