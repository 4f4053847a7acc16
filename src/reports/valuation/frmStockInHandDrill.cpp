// What opens from a row of the stock-in-hand view: the item's batch-wise
// stock ("Detailed Stock in Hand", the documents open it too) and the item
// or consignee ledger.
#include "reports/valuation/frmStockInHandViews.h"
#include "reports/WindowParts.h"
#include "reports/ledger/frmiledger.h"

#include "accounts/consigneeparams.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace valrep;
using namespace reports::parts;

namespace {

// The ledger opened from a row shows the picked date as its to-date (blank
// when none was picked) from the moment it appears.
void showToDate(QWidget* ledger, const QDate& date)
{
    // The label is found by its object name; a ledger without a "tdatl" label is left as it is.
    if (auto* label = ledger->findChild<QLabel*>(QStringLiteral("tdatl")))
        label->setText(date.isValid() ? reports::parts::dayText(date) : QString());
}

} // namespace

sihanddeatail::sihanddeatail(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("sihanddeatail"));
    // showItemBatchStock() keeps this window on the stack, so it must not delete itself when
    // closed.
    setDeleteOnClose(false);
    fg2 = addGrid("fg2");
    fg2->setFixedCols(1);   // the batch column stays in view as the grid scrolls
    Label2 = named<QLabel>(this, "Label2");
    exitcomm = addExit("exitcomm");
    Frame2 = addWidthPanel("Frame2", QStringLiteral("Adjust the width of columns"),
                           {{nullptr, "zulcode", "Code"},
                            {nullptr, "zulname", "Name"},
                            {nullptr, "zulbal", "Balance"},
                            {nullptr, "zulgrp", "Grp"}},
                           QStringLiteral("Press F5  To Adjust Width of Report Column"));
    widthPanelLayout()->insertWidget(0, Label2);
    resize(640, 420);
}

// Fills the window from its public members, so icodeval, todate, itemname, formCAPTION, billno and
// tc must be set before the call. The heading and the query both use todate.
void sihanddeatail::start()
{
    setWindowTitle(formCAPTION);
    Label2->setText(QStringLiteral("Detailed Stock in Hand as on ") + vb::format(QDateTime(todate, QTime(0, 0)),
                                                                                QStringLiteral("Short Date"))
                    + QStringLiteral(" Of ") + itemname);
    try {
        m_stock = batchStock(icodeval, todate, billno, tc);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
        // The stock is emptied after a failed read, so the grid is rebuilt without columns or
        // items and shows nothing from an earlier call.
        m_stock = BatchStock{};
    }
    fg2->clear();
    fg2->setCols(int(m_stock.headings.size()));
    // One row more than the batches, for the headings: batch r stands in grid row r + 1.
    fg2->setRows(int(m_stock.rows.size()) + 1);
    fg2->setFixedRows(1);
    for (int c = 0; c < m_stock.headings.size(); ++c) {
        fg2->setTextMatrix(0, c, m_stock.headings[c]);
        // The widths are read by the heading's index, so batchStock() has to give at least one for
        // each heading.
        fg2->setColWidth(c, m_stock.widths[c]);
    }
    for (int r = 0; r < m_stock.rows.size(); ++r) {
        const BatchStockRow& row = m_stock.rows[r];
        for (int c = 0; c < row.cells.size(); ++c)
            fg2->setTextMatrix(r + 1, c, row.cells[c]);
        // A hidden batch keeps its row at height zero, so grid rows and m_stock.rows stay in step.
        if (row.hidden)
            fg2->setRowHeight(r + 1, 0);
    }
}

bool sihanddeatail::formKeyDown(QKeyEvent* event)
{
    return closeOrPanelKey(this, event, nullptr) || reports::ReportWindow::formKeyDown(event);
}

// Opens the batch-wise stock of one item and returns once the window has been closed, since it is
// shown modally and lives on this function's stack.
void showItemBatchStock(const QString& itemCode, const QDate& date, const QString& billNo, const QString& tc,
                        QWidget* parent)
{
    sihanddeatail f(parent);
    // The code stands in for the name when the item is not found or the lookup fails; a missing
    // name is no reason to withhold the stock, so that error is passed over without a message.
    QString name = itemCode;
    try {
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select name from item where code = ?"),
                                                        db::CursorType::Static, db::LockType::ReadOnly, {itemCode});
        if (!rs.eof())
            name = common::toText(rs.value(0));
    } catch (const vb::Error&) {
    }
    f.icodeval = itemCode;
    f.todate = date;
    f.itemname = name;
    f.formCAPTION = QStringLiteral("Detail stock in hand of ") + name;
    f.billno = billNo;
    f.tc = tc;
    f.start();
    ui::dialogs().showModal(&f);
}


// ---------------------------------------------------------------------------

void sihandSTORE::grid_DblClick()
{
    // Serves both the sort and the ledgers, and is reached by a double click or by Enter on a row.
    ui::FlexGrid* g = MSHFlexGrid1;
    // Row 1 is the empty row under the headings, since items begin at firstItemRow(); a double
    // click there sorts by the column it falls in.
    if (g->row() == 1) {
        // One key per grid column. The second and third balance and the barcode have none, so they
        // pass an empty text: column 2 gives "BALANCE", column 3 gives "".
        static const char* keys[] = {"CODE", "NAME", "BALANCE", "", "", "GRP", ""};
        const int col = g->col();
        m_sort.click(col >= 0 && col < 7 ? QString::fromLatin1(keys[col]) : QString());
        // The sort is done by reading the balances again with the new order, not by moving rows in
        // the grid.
        revisegrid();
        return;
    }
    const QString code = g->textMatrix(g->row(), cCode).trimmed();
    const QString name = g->textMatrix(g->row(), cName);
    // The label holds text only after a range date was picked; otherwise the date stays invalid,
    // which stands for "none picked" from here on.
    const QString dateText = tDate->text().trimmed();
    const QDate date = dateText.isEmpty() ? QDate() : dayFromText(dateText);
    if (consigne) {
        QWidget* f = ui::createForm(QStringLiteral("showconledger"));
        if (!f) {
            ui::dialogs().msgBox(QStringLiteral("The consignee ledger is not available in this version"));
            return;
        }
        // The request is handed over through an interface and before show(), so the ledger already
        // knows its account, item and date when it appears. A form without that interface is still
        // shown, only without the request.
        if (auto* ledger = dynamic_cast<cmnform::TakesConsigneeLedger*>(f))
            ledger->takeRequest({ANAME, code, name, acode, date});
        showToDate(f, date);
        f->show();
        return;
    }
    first::ItemLedgerRequest r;
    r.item = code;
    r.name = store() ? QString() : name;
    r.to = date;
    r.account = acode;   // a value the ledger binds
    showStockViewLedger(r, date.isValid() ? dayText(date) : QString());
}

// Opens the batch-wise stock of the current row, on F2. It goes by the last voucher date that
// start() read, not by a picked range date, and by today when that text is no date. The bill
// number and code are blank because no document asks for it.
void sihandSTORE::batchStock_Key()
{
    const QString code = MSHFlexGrid1->textMatrix(MSHFlexGrid1->row(), cCode).trimmed();
    QDate d = dayFromText(m_lastvdate);
    showItemBatchStock(code, d.isValid() ? d : QDate::currentDate(), QString(), QString(), this);
}

