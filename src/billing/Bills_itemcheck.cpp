// The check of the item cell: the item looked up by code or chosen from a
// list, the row filled from it with its price defaults, sale schemes and
// free lines, batches, the values a caller hands in, and the item's last
// rates for the party.
#include "billing/Bills.h"
#include "billing/batchbalances.h"

#include <algorithm>
#include "billing/orderwriter.h"
#include "posting/partyrate.h"

#include "billing/frmentbatchw.h"
#include "billing/frmpubatch.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/Rounding.h"
#include "platform/vb/VbError.h"

#include <QLineEdit>
#include <cmath>

#include <memory>

namespace billing {

namespace {

QString plain(double v)
{
    return common::toText(QVariant(v));
}

// Pieces count from 1, and n is two more than the field's index in the list chkItemValid asks for:
// name, at index 0, is piece 2, TAXP, at index 6, is piece 8, and the first attribute is piece 9.
QString piece(const QString& chosen, int n)
{
    return common::getToken(n, chosen, QStringLiteral("`"));
}

// The item lookup as the item and barcode cells hand it to the lookup.
common::LookupArgs itemLookup(const QString& value, QVariantList* fields, QWidget* form, QLineEdit* ret,
                              const QString& table, const QString& condition)
{
    common::LookupArgs a;
    a.value = value;
    a.codeColumn = QStringLiteral("CODE");
    a.table = table;
    a.extraCondition = condition;
    a.listQuery = QStringLiteral("select * from ") + table + (condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition);
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("NAME`CODE");
    a.wantFields = true;
    a.fields = fields;
    a.addRoutine = QStringLiteral("addItem");
    a.callingForm = QVariant::fromValue(static_cast<QObject*>(form));
    a.returnControl = ret;
    return a;
}

} // namespace

// Each name appended to fields has its grid column at the same place in the returned list, so
// attribute k is later read from piece 9 + k and written to column attributeCols[k]. Columns
// without an itemfld add to neither list, which keeps the two in step. m_columns counts from 1.
QList<int> Bills::addAttributeFields(QVariantList& fields) const
{
    QList<int> attributeCols;
    for (qsizetype i = 1; i <= m_columns.count(); ++i) {
        const common::GridBill& c = m_columns.item(i);
        if (!c.itemfld.trimmed().isEmpty()) {
            fields << c.itemfld.trimmed();
            attributeCols << c.ColIndex;
        }
    }
    return attributeCols;
}

QString Bills::pickItemGroup(const QString& typed, const QString& tagName)
{
    common::LookupArgs g;
    g.value = typed;
    g.codeColumn = QStringLiteral("CODE");
    g.table = QStringLiteral("IGROUP");
    g.listQuery = QStringLiteral("select * from IGROUP");
    g.order = QStringLiteral("NAME");
    g.orders = QStringLiteral("NAME`CODE");
    g.caption = QStringLiteral("Choose Group ");
    g.tagName = tagName;
    return common::lookupCode(g);
}

// Takes the code from Text1 and the row from editRow(), then works in a fixed order: look-up, row
// defaults, scheme, batches, caller's values, last rates. The later steps write over cells the
// earlier ones filled. It returns false just when the list was left without a choice over a line
// that had an item; every other path to the end returns true.
bool Bills::chkItemValid(ItemCallArgs& args)
{
    const int row = editRow();
    const QString t = tc.trimmed().toUpper();
    // The order here is a contract with the piece() calls further down, which read by number. A
    // new fixed field belongs after TAXP, and then the 9 that starts the attribute pieces has to
    // move up as well.
    QVariantList fields{QStringLiteral("name"), QStringLiteral("rate"),
                        lineGroupField.isEmpty() ? itemGroupColumn : lineGroupField,
                        QStringLiteral("Prate"), QStringLiteral("saleac"), QStringLiteral("purcac"),
                        QStringLiteral("TAXP")};
    const QList<int> attributeCols = addAttributeFields(fields);
    const qsizetype listLength = fields.size();
    // The cell still holds the code from before this edit while Text1 holds the new entry.
    // Comparing the two decides whether defaults overwrite the row or just fill its gaps.
    QString previous = cellText(row, QStringLiteral("icode"));
    // A line made free stays free when its code is entered again: it never
    // takes a rate, so a re-save cannot price it.
    const bool freeLine = args.freeitem || common::isYes(cellText(row, QStringLiteral("ISFREE")));
    // With previous blank, a non-blank code counts as changed, so the row takes its defaults
    // afresh even if the same code already stands in the cell. It also switches off the branch
    // that restores the old code after an empty choice.
    if (args.freeitem || ui::tag(Text1) == QLatin1String("N"))
        previous.clear();

    QString typed = Text1->text();
    // The check gets a copy, so typed keeps the user's entry for the look-ups and for the later
    // test of whether the look-up answered another code.
    QString probe = typed;
    // With absentAmongAll set, a code counts as known if it is anywhere in the table, even outside
    // itemCondition. The look-up that follows still carries the condition.
    if (!common::isValueAbsent(QStringLiteral("S"), probe, QStringLiteral("CODE"), itemTable,
                               absentAmongAll ? QString() : itemCondition)) {
        common::LookupArgs a = itemLookup(typed, &fields, this, Text1, itemTable, itemCondition);
        a.tagName = typedItemListTag();
        a.caption = foundItemListCaption;
        Text1->setText(common::lookupCode(a));
    } else if (grpwise) {
        // Codes left from an earlier group choice must go first, or they would be added to the
        // bill together with the new ones.
        pendsel.clear();
        const QString group = pickItemGroup(typed, groupListTag);
        common::LookupArgs a = itemLookup(typed, &fields, this, Text1, itemTable, itemCondition);
        // The group is spliced into the SQL text, so a quote inside it is doubled: a group A'B
        // goes in as 'A''B'. itemCondition joins with "and" because the group test already opened
        // the where clause.
        a.listQuery = QStringLiteral("select * from ") + itemTable + QStringLiteral(" where ") + itemGroupColumn
                      + QStringLiteral(" = '") + QString(group).replace(QLatin1Char('\''), QStringLiteral("''"))
                      + QStringLiteral("'") + (itemCondition.isEmpty() ? QString() : QStringLiteral(" and ") + itemCondition);
        a.orders = groupItemListOrders;
        a.caption = QStringLiteral("Choose Items  ");
        a.tagName = groupItemListTag;
        a.multiSelect = true;
        a.results = std::make_shared<common::CodeList>();
        // The look-up of the first marked code reads its row; the rest wait for Add.
        const QString code = common::lookupCode(a);
        for (qsizetype i = 1; i <= a.results->count(); ++i)
            pendsel << a.results->item(i);
        Text1->setText(code);
    } else {
        common::LookupArgs a = itemLookup(typed, &fields, this, Text1, itemTable, itemCondition);
        a.orders = QStringLiteral("NAME`CODE`") + itemGroupColumn.toUpper();
        a.caption = itemListCaption;
        a.tagName = typedItemListTag().isEmpty() ? QStringLiteral("frmbillitem") : typedItemListTag();
        Text1->setText(common::lookupCode(a));
    }
    const QString code = Text1->text();
    // A list left with Esc over a line that has an item takes nothing: the
    // line stays as it was, its code back in the cell, everywhere alike.
    if (code.trimmed().isEmpty() && !previous.trimmed().isEmpty()) {
        Text1->setText(previous);
        cancelEditor();
        return false;
    }
    // The look-up hands back the row by appending one entry to fields, so a list longer than
    // before the call means a row was read. That last entry holds the pieces joined by backquotes.
    // When nothing was appended, the cells below are blanked or set to 0 instead of filled.
    const bool read = fields.size() > listLength;
    const QString chosen = read ? fields.last().toString() : QString();
    const bool changed = code != previous;

    // A changed item takes its name from the row just read, while an unchanged one has its name
    // fetched again by code.
    QString description;
    if (changed)
        description = read ? piece(chosen, 2) : QString();
    else
        description = common::getFieldByCode(code, itemTable);
    setCellText(row, QStringLiteral("desc"), description);
    setCellText(row, QStringLiteral("igrp"), read ? piece(chosen, 4) : QString());
    double rate = 0;
    const double rateCell = cellValue(row, QStringLiteral("rate"));
    const double saleRate = common::toDouble(piece(chosen, 3));
    const double purcRate = common::toDouble(piece(chosen, 5));
    bool keepRate = false;
    double orderDiscount = 0;
    // A ruled rate comes before all the pricing branches below, and is asked for just when a row
    // was read. The second argument tells whether the look-up answered a code other than the one
    // typed. An empty optional hands the decision on to the kind of bill.
    const std::optional<double> ruled =
        read ? ruledItemRate(code, code != typed, args.freeitem) : std::optional<double>();
    if (!read) {
        rate = 0;
    } else if (ruled) {
        rate = *ruled;
    } else if (isOrderEntry()) {
        // An order is priced by the party's rate rules every time its item is left.
        rate = common::getItemRate(code, cno->text(), syisntcatat, orderDiscount, QString(), args.freeitem);
    } else if (t == QLatin1String("PU")) {
        // The purchase rate wins if it is above zero, else the sale rate stands in: Prate 0 and
        // rate 120 give 120. On an unchanged item a rate already in the cell is kept, so passing
        // through the cell again does not undo a rate the user entered.
        if (changed || rateCell == 0)
            rate = purcRate > 0 ? purcRate : saleRate;
        else
            keepRate = true;
    } else if (t == QLatin1String("SA")) {
        // rate stays 0 here, so a newly chosen item gets 0 in its rate cell, and the scheme step
        // below may still write a reduced rate. An unchanged line with a rate keeps it.
        keepRate = !changed && rateCell != 0;
    } else {
        // A negative answer from newItemRate is raised to 0. For an unchanged item with no rate
        // the plain sale rate fills the gap, and a rate already there stays.
        if (changed)
            rate = std::max(0.0, newItemRate(code));
        else if (rateCell == 0)
            rate = saleRate;
        else
            keepRate = true;
    }
    // This has to follow the whole pricing chain: whatever branch ran, its rate is dropped, and
    // clearing keepRate makes sure the 0 is really written over a price already in the cell.
    if (freeLine) {
        rate = 0;
        keepRate = false;
    }
    if (!keepRate)
        setCellText(row, QStringLiteral("rate"), plain(rate));
    setCellText(row, QStringLiteral("taxp"), read ? plain(common::toDouble(piece(chosen, 8))) : QString());
    // Without syisntcatat the discount is written anew each time: the one getItemRate worked out
    // for an order, else 0. With it, the sydisc default goes in just for a changed item or where
    // the cell is 0, so a discount entered by hand on an unchanged line survives.
    if (gridCol(QStringLiteral("discp")) >= 0) {
        const double sydisc = common::toDouble(m_texts.value(QStringLiteral("sydisc")));
        if (!syisntcatat)
            setCellText(row, QStringLiteral("discp"), isOrderEntry() ? plain(orderDiscount) : QStringLiteral("0"));
        else if (changed || cellValue(row, QStringLiteral("discp")) == 0)
            setCellText(row, QStringLiteral("discp"), plain(sydisc));
    }
    // The saleac cell serves both sides: PU and PR put the item's purcac in it, SA and SR its
    // saleac. Other kinds of bill take the account from the sac box, whether or not an item row
    // was read.
    QString account;
    if (t == QLatin1String("PU") || t == QLatin1String("PR"))
        account = read ? piece(chosen, 7) : QString();
    else if (t == QLatin1String("SA") || t == QLatin1String("SR"))
        account = read ? piece(chosen, 6) : QString();
    else
        account = sac->text();
    setCellText(row, QStringLiteral("saleac"), account);
    // Attributes fill a changed item or an empty cell, so text the user put in an unchanged line
    // stays. The second attribute, k = 1, comes from piece 10. If no row was read the cells are
    // cleared, so nothing of the former item remains.
    for (int k = 0; k < attributeCols.size(); ++k) {
        const int c = attributeCols[k];
        if (!read)
            MSHFlexGrid1->setTextMatrix(row, c, QString());
        else if (changed || MSHFlexGrid1->textMatrix(row, c).trimmed().isEmpty())
            MSHFlexGrid1->setTextMatrix(row, c, piece(chosen, 9 + k));
    }
    // Choosing another item resets these three, as the old quantity and amount belong to the
    // former item. On an unchanged line the step just turns blank cells into a written 0.
    for (const char* f : {"qty", "disc", "amt"})
        if (changed || cellValue(row, QString::fromLatin1(f)) == 0)
            setCellText(row, QString::fromLatin1(f), QStringLiteral("0"));
    if (!args.sourcefreeitem.trimmed().isEmpty())
        setCellText(row, QStringLiteral("FREEWITH"), args.sourcefreeitem);
    if (args.freeitem) {
        setCellText(row, QStringLiteral("ISFREE"), QStringLiteral("Y"));
        paintFreeLine(row);
    }

    // Schemes of sale bills: a rate reduction or free lines.
    double working = keepRate ? 0 : rate;
    // A free line brings no scheme of its own.
    if (t == QLatin1String("SA") && changed && !freeLine
        && common::isYes(common::getTuningValue(QStringLiteral("SYSCHCOR")))) {
        common::LookupArgs s;
        s.value = QStringLiteral("XX");
        s.codeColumn = QStringLiteral("CODE");
        s.table = QStringLiteral("corschmast");
        s.listQuery = QStringLiteral("SELECT * FROM corschmast");
        s.order = QStringLiteral("CODE");
        s.orders = QStringLiteral("CODE`name");
        s.caption = QStringLiteral("Choose Scheme for item ") + code;
        const QString scheme = common::lookupCode(s);
        setCellText(row, QStringLiteral("scheme"), scheme);
        int width = 0;
        QString group;
        db::Recordset it = gDbConnection->openRecordset(QStringLiteral("select fld2, grp, rate from item where code = ?"),
                                                        db::CursorType::Static, db::LockType::ReadOnly, {code});
        double itemRate = 0;
        if (!it.eof()) {
            // fld2 is rounded to a whole number before it is held against the fwidth and twidth
            // limits of the scheme rows.
            width = int(vb::round(common::toDouble(it.value(0))));
            group = common::toText(it.value(1));
            itemRate = common::toDouble(it.value(2));
        }
        // A new sale line has no rate yet: the reduction starts from the
        // item's sale rate, so the line never gets a negative rate.
        if (working == 0)
            working = itemRate;
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select grp, fwidth, twidth, freeitem, lessrate, ITEMCODE, ITEMCODE1 from schemedef "
                           "where scode = ?"),
            db::CursorType::Static, db::LockType::ReadOnly, {scheme});
        // A scheme row applies if its group equals the item's, ignoring case and outer spaces, and
        // the width lies within its limits, both ends included: with limits 10 and 20, widths 10
        // and 20 qualify and 21 does not. Rows are not exclusive; every one that matches takes
        // effect.
        for (; !rs.eof(); rs.moveNext()) {
            if (common::toText(rs.value(0)).trimmed().toUpper() != group.trimmed().toUpper())
                continue;
            if (common::toDouble(rs.value(1)) > width || common::toDouble(rs.value(2)) < width)
                continue;
            updateitem(row);
            // Reductions add up over the matching rows, because working carries on from row to
            // row: 100 with lessrate 5 and then 3 leaves 92. The result also becomes the rate of
            // the batch rows further down.
            if (common::toText(rs.value(3)).trimmed().toUpper() == QLatin1String("N")) {
                working -= common::toDouble(rs.value(4));
                setCellText(row, QStringLiteral("rate"), plain(working));
                continue;
            }
            // Columns 5 and 6 are ITEMCODE and ITEMCODE1, so one scheme row can bring up to two
            // free lines.
            for (int i : {5, 6}) {
                const QString freeCode = common::toText(rs.value(i)).trimmed();
                if (freeCode.isEmpty())
                    continue;
                // Rows count from 0, so the old row count is the index of the row added next. Free
                // lines go to the end of the grid, which leaves the index of the line being
                // checked as it was.
                const int fr = MSHFlexGrid1->rows();
                MSHFlexGrid1->setRows(fr + 1);
                setCellText(fr, QStringLiteral("icode"), freeCode);
                setCellText(fr, QStringLiteral("desc"), common::getFieldByCode(freeCode, QStringLiteral("ITEM")));
                setCellText(fr, QStringLiteral("rate"), QStringLiteral("0"));
                setCellText(fr, QStringLiteral("amt"), QStringLiteral("0"));
                if (gridCol(QStringLiteral("FREEWITH")) >= 0) {
                    setCellText(fr, QStringLiteral("FREEWITH"), code);
                    setCellText(fr, QStringLiteral("ISFREE"), QStringLiteral("Y"));
                }
                updateitem(fr);
            }
        }
    }
    if (gridCol(QStringLiteral("BARCODE")) >= 0) {
        db::Recordset b = gDbConnection->openRecordset(QStringLiteral("select barcode from item where code = ?"),
                                                       db::CursorType::Static, db::LockType::ReadOnly, {code});
        if (!b.eof())
            setCellText(row, QStringLiteral("BARCODE"), common::toText(b.value(0)));
    }
    grosstot();

    const bool batchwise = m_texts.value(QStringLiteral("syimbatchw")).trimmed().toUpper() == QLatin1String("Y");
    if (m_newBill && batchwise && t == QLatin1String("SA") && gridCol(QStringLiteral("icode")) >= 0 && !code.isEmpty()) {
        // The limit date lies far ahead, so in practice it holds back no batch.
        QList<clsbatchwise> batches =
            itemBatchStock(code, QDate(2098, 1, 1), flag(QStringLiteral("syisbatpurc")));
        auto dlg = std::make_unique<frmentbatchw>(this);
        // The dialog gets a pointer to this local list, and the sel marks are read from the same
        // list after it closes. The list therefore has to outlive the dialog, which being declared
        // before it ensures.
        dlg->collbatch = &batches;
        dlg->Icode = code;
        dlg->load();
        ui::dialogs().showModal(dlg.get());
        QList<clsbatchwise> chosen;
        for (const clsbatchwise& b : batches)
            if (b.sel)
                chosen << b;
        fillBatchRows(row, chosen, false, working, account);
        grosstot();
    } else if (m_newBill && batchwise && entersBatchesByHand() && !fromorder && !code.isEmpty()) {
        auto dlg = std::make_unique<frmpubatch>(this);
        dlg->Icode = code;
        dlg->load();
        ui::dialogs().showModal(dlg.get());
        // Leaving the dialog by quitting keeps the line as the steps above filled it. Otherwise
        // the batches entered replace it, quantities included.
        if (!dlg->quit)
            fillBatchRows(row, dlg->Coll, true, working, account);
        grosstot();
    }

    if (!args.ordno.trimmed().isEmpty())
        setCellText(row, QStringLiteral("orderno"), args.ordno);
    // The caller's values come after the scheme and batch steps so that they have the last word on
    // this row. A quantity of 0 or less means none was handed in, and then batch and packets are
    // left out as well.
    if (args.qtyitem > 0) {
        setCellText(row, QStringLiteral("qty"), plain(args.qtyitem));
        setCellText(row, QStringLiteral("amt"), calamtrowwise(row, -1));
        setCellText(row, QStringLiteral("codefld1"), args.batch);
        setCellText(row, QStringLiteral("qty2"), plain(args.packets));
    }
    // A rate of 0 counts as given, and -1 or less means none. The amount is worked out again
    // because the one computed with the quantity came before this rate was in the cell.
    if (args.ordrate > -1) {
        setCellText(row, QStringLiteral("rate"), plain(args.ordrate));
        setCellText(row, QStringLiteral("amt"), calamtrowwise(row, -1));
    }
    try {
        showLastRates(code);
    } catch (const vb::Error&) {
        // The last rates are a courtesy; the line stands without them.
    }
    return true;
}

// The first batch overwrites the given row and each further one is inserted right below the last.
// Three batches on row 3 fill rows 3, 4 and 5, and the line that was on row 4 ends on row 6. An
// empty list changes nothing. All rows share one rate and account.
void Bills::fillBatchRows(int row, const QList<clsbatchwise>& batches, bool purchase, double rate,
                          const QString& account)
{
    int r = row;
    bool first = true;
    for (const clsbatchwise& b : batches) {
        if (!first) {
            // A further batch gets a row of its own just below; the lines
            // already below move down with their records.
            ++r;
            MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
            // Copying runs from the bottom up so each row is read before it is overwritten; from
            // the top down, one line would be repeated to the end. Row r still holds its old text
            // afterwards, hence the clearing that follows.
            for (int x = MSHFlexGrid1->rows() - 1; x > r; --x)
                for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
                    MSHFlexGrid1->setTextMatrix(x, c, MSHFlexGrid1->textMatrix(x - 1, c));
            for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
                MSHFlexGrid1->setTextMatrix(r, c, QString());
            // Shifted keys go into a new map, since changing them in place could overwrite a
            // record not yet moved. With r = 4, keys 4 and 5 become 5 and 6 while 3 stays, so key
            // 4 is free for the new row.
            QMap<int, itemtr> moved;
            for (auto it = m_records.cbegin(); it != m_records.cend(); ++it)
                moved.insert(it.key() >= r ? it.key() + 1 : it.key(), it.value());
            m_records = moved;
        }
        first = false;
        setCellText(r, QStringLiteral("icode"), b.Icode);
        setCellText(r, QStringLiteral("desc"), common::getFieldByCode(b.Icode, itemTable));
        // Just batches entered by hand carry their quantity into qty. For batches picked from
        // stock, bal is what the batch has left, not what is sold, so qty is not taken from it.
        if (purchase)
            setCellText(r, QStringLiteral("qty"), plain(b.bal));
        setCellText(r, QStringLiteral("qty2"), plain(b.bal2));
        setCellText(r, QStringLiteral("qty3"), plain(b.bal3));
        setCellText(r, QStringLiteral("codefld1"), b.codefld1);
        setCellText(r, QStringLiteral("codefld2"), b.codefld2);
        setCellText(r, QStringLiteral("codefld3"), b.codefld3);
        // Batches entered by hand bear this bill's own number, and batches from stock keep the
        // number they came with.
        setCellText(r, QStringLiteral("purcbillno"), purchase ? bno->text() : b.purcbillno);
        // Dates up to and including 1 January 1900 count as no expiry date, and the cell is then
        // not written.
        if (b.ExpiryDt.isValid() && b.ExpiryDt.date() > QDate(1900, 1, 1))
            setCellText(r, QStringLiteral("expdt"), vb::format(b.ExpiryDt, QStringLiteral("dd/MMM/yyyy")));
        setCellText(r, QStringLiteral("rate"), plain(rate));
        setCellText(r, QStringLiteral("saleac"), account);
        setCellText(r, QStringLiteral("amt"), calamtrowwise(r, -1));
        updateitem(r);
    }
}

QList<clsbatchwise> Bills::itemBatchStock(const QString& icode, const QDate& upTo, bool withPurchaseBill) const
{
    QList<clsbatchwise> out;
    if (!gDbConnection)
        return out;
    // The bill being edited leaves its own lines out of what it may take.
    cmnform::getItemBatchBalances(out, icode, upTo, m_newBill ? QString() : bno->text().trimmed(), tc.trimmed(),
                                  withPurchaseBill);
    return out;
}

// Reads the saved lines of the same item, party and kind of bill, newest first, and shows at most
// two. The grid is reset even if nothing is found, but the frame opens just when at least one row
// was filled.
void Bills::showLastRates(const QString& icode)
{
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select ") + savedDateColumn() + QStringLiteral(", BILLNO, RATE, qty, DISCP, ADDP from ")
            + savedLinesTable()
            + QStringLiteral(" where ICODE = ? and ACODE = ? and TC = ? order by ") + savedDateColumn()
            + QStringLiteral(" desc, billno desc"),
        db::CursorType::Static, db::LockType::ReadOnly, {icode, cno->text(), tc.trimmed()});
    MSHFlexGrid2->clear();
    MSHFlexGrid2->setRows(3);
    MSHFlexGrid2->setCols(6);
    MSHFlexGrid2->setFixedRows(1);
    const char* heads[] = {"Billno", "Date", "Rate", "Qty", "Disc(%)", "Add(%)"};
    for (int c = 0; c < 6; ++c)
        MSHFlexGrid2->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
    MSHFlexGrid2->setColWidth(1, 1300);
    int r = 1;
    for (; !rs.eof() && r <= 2; rs.moveNext(), ++r) {
        // The query gives the date first and the bill number second, while the grid shows them the
        // other way round. From column 2 on, both have the same order.
        MSHFlexGrid2->setTextMatrix(r, 0, common::toText(rs.value(1)));
        MSHFlexGrid2->setTextMatrix(r, 1, vb::format(common::toDate(rs.value(0), vb::zeroDateTime()),
                                                     QStringLiteral("dd/MMM/yyyy")));
        for (int c = 2; c < 6; ++c)
            MSHFlexGrid2->setTextMatrix(r, c, plain(common::toDouble(rs.value(c))));
    }
    if (r > 1)
        showFloatingFrame(FRMADDINFO, QStringLiteral("Last Rates for  ") + icode, QRect(3400, 1200, 7200, 1500));
}

void Bills::paintFreeLine(int row)
{
    for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
        MSHFlexGrid1->setCellBackColorAt(row, c, QColor(255, 255, 0));
}

void Bills::showscheme(int mshrow)
{
    showFloatingFrame(framescheme, QStringLiteral("Select free items with ") + getItemtr(mshrow).desc,
                      QRect(1000, 3000, 4500, 1000));
}

void Bills::Command6_Click()
{
    // Read before the loop, because each pass moves the grid's current row to a free line and the
    // source item could no longer be found from it.
    const QString source = cellText(MSHFlexGrid1->row(), QStringLiteral("icode")).trimmed();
    common::LookupArgs a;
    a.value = QStringLiteral("xxxx");   // no code: the list always opens
    a.codeColumn = QStringLiteral("CODE");
    a.table = itemTable;
    a.extraCondition = itemCondition;
    a.listQuery = QStringLiteral("select * from ") + itemTable
                  + (itemCondition.isEmpty() ? QString() : QStringLiteral(" where ") + itemCondition);
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("NAME`CODE");
    a.caption = QStringLiteral("Choose Free Items  ");
    a.tagName = QStringLiteral("frmbillfreeitem");
    a.multiSelect = true;
    a.results = std::make_shared<common::CodeList>();
    // The look-up answers the first marked code; the list holds the others
    // (and, depending on the list, the first one too).
    QStringList codes{common::lookupCode(a).trimmed()};
    for (qsizetype i = 1; i <= a.results->count(); ++i)
        if (!codes.contains(a.results->item(i).trimmed(), Qt::CaseInsensitive))
            codes << a.results->item(i).trimmed();
    for (const QString& code : std::as_const(codes)) {
        if (code.isEmpty())
            continue;
        // Each free item on a row of its own after the bill's lines.
        if (!cellText(MSHFlexGrid1->rows() - 1, QStringLiteral("icode")).trimmed().isEmpty())
            MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
        const int row = MSHFlexGrid1->rows() - 1;
        // chkItemValid is not told the row or the code, so the grid position and Text1 must both
        // be set before the call.
        MSHFlexGrid1->setRow(row);
        MSHFlexGrid1->setCol(gridCol(QStringLiteral("icode")));
        setCellText(row, QStringLiteral("icode"), code);
        Text1->setText(code);
        ItemCallArgs args;
        // This flag makes chkItemValid disregard the code just put in the cell, so the row is
        // filled as a new item, priced at 0, marked ISFREE and painted. The source code goes into
        // FREEWITH and ties the line to its item.
        args.freeitem = true;
        args.sourcefreeitem = source;
        chkItemValid(args);
        updateitem(row);
    }
    framescheme->hide();
    setFocusTo(MSHFlexGrid1);
}

} // namespace billing
