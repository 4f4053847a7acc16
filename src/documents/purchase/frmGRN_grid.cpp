// The item grid of the posted purchase window: cell entry and checks, the
// order lines taken in, the totals with excise and cess, and the balance of
// a returned item.
#include "documents/purchase/frmGRN.h"

#include "common/codelookup.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "controls/zuTextBox.h"
#include "platform/ui/FlexGrid.h"
#include "posting/storestock.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

namespace purchase {

namespace {

double num(const QString& t)
{
    return common::toDouble(t);
}

QString two(double v)
{
    return grn::fixedTwo(v);
}

} // namespace

// Adds up one column over the rows that carry an item code. Row 0 is the heading, so the loop
// starts at 1, and the blank entry row at the bottom is left out by the code test. It sums the
// cell text, so amounts count as displayed: three lines showing 33.33 give 99.99.
double frmGRN::sumColumn(int col) const
{
    double s = 0;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (!MSHFlexGrid1->textMatrix(r, colCode).trimmed().isEmpty())
            s += num(MSHFlexGrid1->textMatrix(r, col));
    return s;
}

// Builds the bill from the boxes first and then from the grid, reading every figure back from its
// cell text. The grid is therefore the only source of line values here, and a value not written to
// a cell does not reach the document.
GrnDocument frmGRN::screenDocument() const
{
    GrnDocument doc = boxDocument(tc, m_loadedStore, m_narration, false);
    const ui::FlexGrid* g = MSHFlexGrid1;
    for (int r = 1; r < g->rows(); ++r) {
        if (g->textMatrix(r, colCode).trimmed().isEmpty())
            continue;
        GrnLine l;
        l.code = g->textMatrix(r, colCode).trimmed();
        l.desc = g->textMatrix(r, colDesc);
        l.batch = g->textMatrix(r, colBatch).trimmed();
        l.expiry = g->textMatrix(r, colExpiry).trimmed();
        l.qty = num(g->textMatrix(r, colQty));
        l.rate = num(g->textMatrix(r, colRate));
        l.unit = g->textMatrix(r, colUnit);
        l.discp = num(g->textMatrix(r, colDisc));
        l.amt = num(g->textMatrix(r, colAmount));
        l.mrp = num(g->textMatrix(r, colMrp));
        l.taxp = num(g->textMatrix(r, colTax));
        l.poNo = g->textMatrix(r, colPoNo).trimmed();
        l.packType = g->textMatrix(r, colPackType);
        l.packets = num(g->textMatrix(r, colPackets));
        l.qtyPerPack = num(g->textMatrix(r, colQtyPerPack));
        // The two flags are kept in the grid as number text by codeCheck and updateorder, and
        // become whole numbers again here.
        l.isBatch = qRound(num(g->textMatrix(r, colIsBatch)));
        l.isPack = qRound(num(g->textMatrix(r, colIsPack)));
        doc.lines << l;
    }
    // A changed bill also needs what the screen does not hold, so the document as last loaded is
    // handed over. A new bill has no loaded counterpart and skips this.
    if (!m_isNew)
        grn::carryLoaded(doc, m_loadedDoc);
    return doc;
}

// Picks the editor by column. Description, unit, amount and the packing columns get none, because
// kind stays unset for them. The key that started the edit is passed on to the editor.
void frmGRN::EditGrid(int keyAscii)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    if (!g->isEnabled() || g->row() < 1)
        return;
    const int c = g->col();
    std::optional<ui::FlexGrid::EditorKind> kind;
    if (c == colCode || c == colBatch || c == colPoNo)
        kind = ui::FlexGrid::EditorKind::Text;
    else if (c == colExpiry && !g->textMatrix(g->row(), colBatch).trimmed().isEmpty())
        kind = ui::FlexGrid::EditorKind::Date;   // an expiry belongs to a batch; a date typed replaces the cell's
    else if (c == colQty || c == colRate || c == colDisc || c == colMrp || c == colTax)
        kind = ui::FlexGrid::EditorKind::Number;
    if (kind)
        g->editCell(*kind, keyAscii);
}

// Follows a fixed order: check the text, store it, then let afterCellEdit reprice. A refused code
// or date returns false before the cell is written, so the old content and the totals stand.
bool frmGRN::setCell(int row, int col, const QString& text)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    if (!g->isEnabled() || row < 1)
        return false;
    // A row past the end is created first, since the cursor is moved to it next and the checks
    // write into it.
    if (row >= g->rows())
        g->setRows(row + 1);
    g->setRowCol(row, col);
    QString t = text;
    // codeCheck may change t to the code as the item master holds it, so t is stored below rather
    // than the text passed in.
    if (col == colCode && !codeCheck(row, t))
        return false;
    if (col == colExpiry && !normaliseExpiry(t)) {
        ui::dialogs().msgBox(QStringLiteral("Not a valid date!!"));
        return false;
    }
    g->setTextMatrix(row, col, t);
    afterCellEdit(row, col);
    return true;
}

// An accepted item code fills the line from the item master; an unknown
// code is refused and the cell keeps what it had.
bool frmGRN::codeCheck(int row, QString& text)
{
    const QString typed = text.trimmed();
    // An empty code is accepted without a lookup, which lets a cell be cleared. The other cells of
    // the row are not touched here.
    if (typed.isEmpty())
        return true;
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select code, name, unit, prate, mrp, taxp, IsBatch, IsPack from MediMast where code = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {typed});
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("Item '") + typed + QStringLiteral("' is not in the item master"));
        return false;
    }
    ui::FlexGrid* g = MSHFlexGrid1;
    text = common::toText(rs.value(QStringLiteral("code"))).trimmed();
    g->setTextMatrix(row, colDesc, common::toText(rs.value(QStringLiteral("name"))).trimmed());
    g->setTextMatrix(row, colUnit, common::toText(rs.value(QStringLiteral("unit"))).trimmed());
    // The master rate is only a default: a rate already in the row survives a change of code. MRP,
    // tax and the two flags are overwritten each time, as they belong to the item.
    if (g->textMatrix(row, colRate).trimmed().isEmpty())
        g->setTextMatrix(row, colRate, grn::plainNumber(common::toDouble(rs.value(QStringLiteral("prate")))));
    g->setTextMatrix(row, colMrp, two(common::toDouble(rs.value(QStringLiteral("mrp")))));
    g->setTextMatrix(row, colTax, grn::plainNumber(common::toDouble(rs.value(QStringLiteral("taxp")))));
    g->setTextMatrix(row, colIsBatch, QString::number(qRound(common::toDouble(rs.value(QStringLiteral("IsBatch"))))));
    g->setTextMatrix(row, colIsPack, QString::number(qRound(common::toDouble(rs.value(QStringLiteral("IsPack"))))));
    // An invalid QColor takes away any colour set on the cells of this row, now that its code has
    // been accepted.
    for (int c = 0; c < g->cols(); ++c)
        g->setCellBackColorAt(row, c, QColor());
    return true;
}

// Brings the rest of the row and the bill into line after a cell has been stored. It relies on the
// new text being in the grid already, because it reads the cells and not the typed text.
void frmGRN::afterCellEdit(int row, int col)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    if (g->textMatrix(row, colCode).trimmed().isEmpty())
        return;
    // A line whose batch is left blank keeps no expiry.
    if (col == colBatch && g->textMatrix(row, colBatch).trimmed().isEmpty())
        g->setTextMatrix(row, colExpiry, QString());
    // These are the columns the amount depends on; the code is among them because codeCheck may
    // have filled the rate. Quantity 10 at rate 25 with 10 percent discount gives 10 * 25 * 0.9 =
    // 225.00.
    if (col == colQty || col == colRate || col == colDisc || col == colCode) {
        const double amt = num(g->textMatrix(row, colQty)) * num(g->textMatrix(row, colRate))
                           * (1.0 - num(g->textMatrix(row, colDisc)) / 100.0);
        g->setTextMatrix(row, colAmount, two(amt));
    }
    // The last row filled opens the next entry row.
    if (row == g->rows() - 1)
        g->setRows(g->rows() + 1);
    grosstot();
    ItemBal(row);
}

void frmGRN::supplierLeft()
{
    const QString code = cno->text().trimmed();
    if (code.isEmpty() || !cno->isEnabled())
        return;
    // A null result leaves the supplier name as it is, so a name already in the box is not blanked
    // by a code without one.
    const QVariant name = gDbConnection->scalar(QStringLiteral("select name from CLIENT where code = ?"), {code});
    if (!name.isNull())
        cname->setText(common::toText(name).trimmed());
}

// Recomputes the totals from the grid in an order that matters: line total and tax come first
// because calExDutyAmt reads both, and the net comes last because it adds the duty and cess boxes.
void frmGRN::grosstot()
{
    m_lineTotal = sumColumn(colAmount);
    double tax = 0;
    // Tax is taken line by line on the discounted amount and rounded only once, when shown. Lines
    // of 225.00 at 12 percent and 100.00 at 5 percent give 27 + 5 = 32.00.
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (!MSHFlexGrid1->textMatrix(r, colCode).trimmed().isEmpty())
            tax += num(MSHFlexGrid1->textMatrix(r, colAmount)) * num(MSHFlexGrid1->textMatrix(r, colTax)) / 100.0;
    tamt->setText(two(m_lineTotal));
    tstaxamt->setText(two(tax));
    int items = 0;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (!MSHFlexGrid1->textMatrix(r, colCode).trimmed().isEmpty())
            ++items;
    lblTotItem->setText(QString::number(items));
    lblTotQty->setText(grn::plainNumber(sumColumn(colQty)));
    // With neither a duty basis nor a rate entered, the duty and cess boxes are left alone, and
    // whatever they hold still goes into the net.
    if (!texdutyon->currentText().isEmpty() || !texdutyrate->text().trimmed().isEmpty())
        calExDutyAmt();
    double net = m_lineTotal;
    // The charges are read back from their boxes, so the net agrees with the figures on screen. A
    // line total of 325.00 with 32.00 tax and 10.00 cartage, the others zero, gives 367.00.
    for (const QLineEdit* b : {tstaxamt, texdutyamt, teducessamt, zutxtPacForw, zutxtcartage, zutxtmiscCharge})
        net += controls::figureIn(b);
    tnet->setText(two(net));
}

void frmGRN::calExDutyAmt()
{
    // On an amount basis the store may define the excise base as the EXAMT
    // head formula; without one it is the sum of the line amounts.
    std::optional<double> base;
    // On the QTY basis no formula is looked up and base stays unset, as it does when the store has
    // no formula.
    if (texdutyon->currentText().trimmed().toUpper() != QLatin1String("QTY")) {
        const QString formula = GETBILLHDFORMULA(QStringLiteral("EXAMT")).trimmed();
        if (!formula.isEmpty())
            base = grn::receiptFormulaValue(formula, {m_lineTotal, controls::figureIn(tstaxamt),
                                                      controls::figureIn(texdutyamt), controls::figureIn(teducessamt)});
    }
    const double duty =
        exciseDuty(texdutyon->currentText(), controls::figureIn(texdutyrate), sumColumn(colQty), sumColumn(colAmount), base);
    texdutyamt->setText(two(duty));
    // Cess is a percentage of the duty, not of the goods, and uses the duty before rounding to two
    // places. Duty of 100 at a cess rate of 3 gives 3.00.
    if (!texdutyamt->text().trimmed().isEmpty())
        teducessamt->setText(two(duty * controls::figureIn(teducessrate) / 100.0));
}

QString frmGRN::GETBILLHDFORMULA(const QString& hcode) const
{
    return grn::billHeadFormula(hcode, tc);
}

// Applies to purchase returns only. The balance is asked for by bill number, item code, store
// group and document code, so it follows the bill number box as well as the row.
void frmGRN::ItemBal(int row)
{
    if (tc.trimmed().toUpper() != QLatin1String("PR") || row <= 0 || row >= MSHFlexGrid1->rows())
        return;
    lblItemName->setText(MSHFlexGrid1->textMatrix(row, colDesc));
    lblItemBal->setText(grn::plainNumber(
        first::getLineItemBalance(bno->text().trimmed(), MSHFlexGrid1->textMatrix(row, colCode).trimmed(),
                                  gStoreGroup, tc)));
}

void frmGRN::showPO()
{
    QStringList cells;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        cells << MSHFlexGrid1->textMatrix(r, colPoNo);
    lblPo->setText(orderNumberList(cells));
}

// Writes order lines into the last grid row, adding a row when the current one is taken. Making
// the filled row current is what causes the next order line to get a row of its own. Totals are
// not computed here; txtPO_Validate calls grosstot afterwards.
void frmGRN::updateorder(const QList<grn::PendOrder>& pord)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    for (const grn::PendOrder& p : pord) {
        if (!g->textMatrix(g->row(), colCode).trimmed().isEmpty())
            g->setRows(g->rows() + 1);
        const int r = g->rows() - 1;
        g->setRow(r);
        db::Recordset item = gDbConnection->openRecordset(
            QStringLiteral("select name, IsBatch, IsPack from MediMast where code = ?"), db::CursorType::Static,
            db::LockType::ReadOnly, {p.Icode});
        g->setTextMatrix(r, colCode, p.Icode);
        // An item missing from the master still comes in, with its code as description and both
        // flags 0.
        g->setTextMatrix(r, colDesc,
                         item.eof() ? p.Icode : common::toText(item.value(QStringLiteral("name"))).trimmed());
        g->setTextMatrix(r, colBatch, QString());
        g->setTextMatrix(r, colExpiry, QString());
        g->setTextMatrix(r, colQty, grn::plainNumber(p.QTY));
        g->setTextMatrix(r, colRate, grn::plainNumber(p.Rate));
        // The cells are written directly, without afterCellEdit, so the amount is worked out here:
        // 4 at 12.50 gives 50.00.
        g->setTextMatrix(r, colAmount, two(p.Rate * p.QTY));
        g->setTextMatrix(r, colMrp, two(p.MRP));
        g->setTextMatrix(r, colTax, grn::plainNumber(p.textp));
        g->setTextMatrix(r, colPoNo, p.ORDERNO);
        g->setTextMatrix(r, colPackType, QString());
        g->setTextMatrix(r, colPackets, QString());
        g->setTextMatrix(r, colQtyPerPack, QString());
        g->setTextMatrix(r, colIsBatch,
                         item.eof() ? QStringLiteral("0")
                                    : QString::number(qRound(common::toDouble(item.value(QStringLiteral("IsBatch"))))));
        g->setTextMatrix(r, colIsPack,
                         item.eof() ? QStringLiteral("0")
                                    : QString::number(qRound(common::toDouble(item.value(QStringLiteral("IsPack"))))));
    }
    showPO();
    common::safeSetFocus(g);
}

// The PO box of a goods receipt: the order must be an approved order of the
// supplier; on a new receipt its open lines come into the grid.
void frmGRN::txtPO_Validate()
{
    // INSIDELOAD keeps the lookup from running while a bill is being loaded into the boxes.
    if (tc.trimmed().toUpper() != QLatin1String("PU") || !txtpo->isEnabled() || INSIDELOAD)
        return;
    // A blank box is let through unless an order is required; then the lookup runs even with
    // nothing typed.
    if (!txtpo->text().trimmed().isEmpty() || m_poRequired) {
        common::PickListSource src;
        src.table = QStringLiteral("OrderM");
        src.codeColumn = QStringLiteral("billno");
        // The supplier code is placed into the condition as text, not bound as a parameter, so it
        // must be escaped. The same condition serves both the pick list and the check of a typed
        // number.
        const QString cond = QStringLiteral("tc='PE' and ri='O' and acode='%1'")
                                 .arg(common::sqlEscape(cno->text().trimmed()));
        src.listQuery = QStringLiteral("select billno from OrderM where ") + cond;
        src.order = QStringLiteral("billno");
        src.orders = QStringLiteral("billno");
        src.caption = QStringLiteral("Search form");
        txtpo->setText(common::lookupTextCode(txtpo->text().trimmed(), src, cond));
        if (m_isNew)
            updateorder(openOrderLines(txtpo->text()));
    }
    // Runs for a blank box too, and after updateorder, so that the totals include the lines just
    // taken in.
    grosstot();
}

} // namespace purchase
