// Purchase returns in the goods receipt control: the available balance of
// the current item, the batch chooser of a line, and the unit tags a tagged
// line sends back.
#include "documents/grn/ucGRN.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/DateTime.h"
#include "store/batches/batchchooser.h"
#include "posting/lookups.h"
#include "posting/storerates.h"
#include "posting/storestock.h"
#include "store/tags/tagforms.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <memory>

namespace grn {

// The document code alone decides this, ignoring case and outer spaces. It switches on the batch
// chooser, the balance display and the tag picker.
bool ucGRN::isReturn() const
{
    return tc.trimmed().toUpper() == QLatin1String("PR");
}

// Shows the name and balance for a line's first row; other rows and documents that are not returns
// leave the labels alone. The code is read from the grid, so the line must be filled or restored
// before this is called. A blank code shows 0.
void ucGRN::ItemBal(int row)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    if (!isReturn() || row <= 0 || row + 1 >= g->rows() || rowKind(row) != 1)
        return;
    lblItemName->setText(g->textMatrix(row + 1, colDesc));
    const QString code = g->textMatrix(row, colCode).trimmed();
    lblItemBal->setText(
        plainNumber(code.isEmpty() ? 0 : first::getLineItemBalance(bno->text().trimmed(), code, gStoreGroup, tc)));
}

// Returns false just for a cancelled choice. True also covers having nothing to ask: no return, no
// code, or a batch already on the line. A caller that wants the chooser must therefore blank the
// batch first.
bool ucGRN::showbatchwiseLocal(int currow, const QString& code, QString* chosenCode)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    if (!isReturn() || code.trimmed().isEmpty() || !g->textMatrix(currow, colBatch).trimmed().isEmpty())
        return true;
    const BatchDetail b = vqCOMMON::chooseBatch(code.trimmed(), tc.trimmed(), bno->text().trimmed(), QString(), true,
                                                this);
    // A cancelled choice leaves the line to the caller, which puts it back
    // as it was before the code was typed.
    if (b.BatchNo.trimmed().isEmpty() && b.ITEMCODE.trimmed().isEmpty())
        return false;
    g->setTextMatrix(currow, colBatch, b.BatchNo.trimmed());
    // Goods go back at what they were bought for, not at their MRP.
    const QString item = b.ITEMCODE.trimmed().isEmpty() ? code.trimmed() : b.ITEMCODE.trimmed();
    // The rate is looked up under the item that owns the batch, which can be a substitute for the
    // code typed.
    const double rate = first::getBatchPurchaseRate(item, b.BatchNo, gStoreGroup);
    g->setTextMatrix(currow, colRate, plainNumber(rate));
    // A missing expiry or one before 1910 counts as none, so 1 January 1900 leaves the expiry
    // blank and turns the batch cell yellow.
    const bool noExpiry = !b.Expiry.isValid() || b.Expiry.date() < QDate(1910, 1, 1);
    g->setCellBackColorAt(currow, colBatch, noExpiry ? QColor(255, 255, 0) : QColor());
    g->setTextMatrix(currow + 1, colExpiry,
                     noExpiry ? QString()
                              : QLocale(QLocale::English).toString(b.Expiry.date(), QStringLiteral("dd/MMM/yyyy")));
    g->setTextMatrix(currow, colQty, QStringLiteral("0"));
    g->setTextMatrix(currow, colCode, item);
    g->setTextMatrix(currow + 1, colQtyPerPacket, plainNumber(b.QtyPerPack));
    if (!b.itemname.trimmed().isEmpty())
        g->setTextMatrix(currow + 1, colDesc, b.itemname.trimmed());
    // The pointer may be null. The grid already holds the code, and this hands it to a caller that
    // must also correct its editor text.
    if (chosenCode)
        *chosenCode = item;
    return true;
}

// True when the item master has a row for this code with reqtag set to 1. It runs a query on each
// call, so chooseTags tests for a return and a code first.
bool ucGRN::ReqTagGenrate(const QString& itemCode) const
{
    return common::toDouble(gDbConnection->scalar(
               QStringLiteral("select count(*) from MediMast where code = ? and reqtag = 1"), {itemCode.trimmed()}))
           > 0;
}

// Runs after the quantity cell of a line is edited, and does nothing unless the document is a
// return and the item requires tags.
void ucGRN::chooseTags(int row)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    const QString code = g->textMatrix(row, colCode).trimmed();
    if (!isReturn() || code.isEmpty() || !ReqTagGenrate(code))
        return;
    auto picker = std::make_unique<store::frmSelectTagCode>(this);
    picker->QTY = common::toDouble(g->textMatrix(row, colQty));
    picker->Icode = code;
    picker->BatchNo = g->textMatrix(row, colBatch).trimmed();
    picker->tc = tc.trimmed().toUpper();
    picker->currentSno = bno->text().trimmed();
    picker->docTc = tc.trimmed().toUpper();
    // The picker is given the address of the control's own tag list, so the list must outlive the
    // modal window.
    picker->Coll = &m_tags;
    picker->txtReason->setText(m_tagReason);
    ui::dialogs().showModal(picker.get());
    // The reason is read back however the window was closed, and it is offered again for the next
    // tagged line.
    m_tagReason = picker->txtReason->text();
}

// True means there is a problem: the message has been shown and the caller should stop. The check
// runs on a document built from the screen at this moment.
bool ucGRN::chkBarcideQty()
{
    GrnDocument doc = screenDocument();
    if (const auto f = checkReturnTags(doc)) {
        ui::dialogs().msgBox(f->message, ui::MsgButtons::OK);
        return true;
    }
    return false;
}

} // namespace grn
