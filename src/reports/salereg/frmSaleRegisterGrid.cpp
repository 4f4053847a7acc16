/*
 * Reads the sale register in parts and shows each part in the grid as it arrives. cmdshow_Click
 * drops the old run, lays out the columns, reads the first screen and gives the grid a row maker
 * that fills rows from the run on demand. showPart then adds what was read since its last call,
 * with m_shownRows and m_shownCols marking how far the grid has got. printreport first reads
 * whatever is still outstanding.
 */
#include "reports/salereg/frmSaleRegister.h"
#include "reports/LongReport.h"

#include "common/errorlog.h"
#include "common/globals.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"

#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <climits>

using namespace salereg;

void frmSaleRegister::gridload()
{
    fg1->setRows(3);
    fg1->setCols(kFirstTaxCol + 1);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setRowHeight(1, 0);
    // A column is hidden by width 0 and never removed, so column numbers stay fixed: with zu1 at
    // 0, Billno is still column 1.
    auto on = [](bool shown, int w) { return shown ? w : 0; };
    // Widths and kCaptions are both indexed by column, so an entry added to one needs its partner
    // at the same place in the other.
    const int widths[kFirstTaxCol] = {
        1500,
        on(box("zu1") != 0, 1500),
        on(box("zu2") != 0, 1500),
        on(box("zuMrdNo") > 0, 1000),
        on(box("zuambef") != 0 && chkAmtbfritem->isChecked(), 800),
        on(box("zuConcession") != 0, 1000),
        on(box("zu3") != 0 && chkAmtafterItem->isChecked(), 1500),
        0,
        on(!txtaddhead[0]->text().trimmed().isEmpty(), 1000),
        on(!txtaddhead[1]->text().trimmed().isEmpty(), 1000),
        on(!txtaddhead[2]->text().trimmed().isEmpty(), 1000),
        on(!txtaddhead[3]->text().trimmed().isEmpty(), 1000),
        on(box("zu4") != 0, 1500),
        on(box("zu5") != 0, 1500),
        on(box("zucash") > 0, 1500),
        on(box("zucredit") > 0, 1500),
        1500,
        on(box("zuLedger") > 0, 1200),
        0,
        on(box("zucreateduser") > 0, 1500),
    };
    for (int c = 0; c < kFirstTaxCol; ++c)
        fg1->setColWidth(c, widths[c]);
    static const char* const kCaptions[] = {"Date", "Billno", "Patient Name", "MRD No", "Amt Bfr Concession",
                                            "Concession", "Amount", "Cash or Credit", "", "", "", "", "STaxamt",
                                            "Net amt", "Cash", "Credit", "Sale A/c", "Ledger", "", "User"};
    for (int c = 0; c < kFirstTaxCol; ++c)
        fg1->setTextMatrix(0, c, QString::fromLatin1(kCaptions[c]));
    for (int i = 0; i < 4; ++i)
        if (!txtaddhead[i]->text().trimmed().isEmpty())
            fg1->setTextMatrix(0, cHead1 + i, headCaption(txtaddhead[i]->text(), *gDbConnection));
    fg1->setColAlignment(cBillNo, 1);
    fg1->setMergeCells(3);
    fg1->setMergeCol(0, true);
}

// The zeroed counts make showPart treat the next part as a first screen.
void frmSaleRegister::dropRun()
{
    stopReading();
    // Rows of the run not yet made are dropped with it, never made later.
    fg1->setRows(0);
    m_run.reset();
    m_gridCols.reset();
    m_shownRows = m_shownCols = 0;
}

void frmSaleRegister::cmdshow_Click()
{
    dropRun();
    fg1->clear();
    gridload();
    ADVOptenabled(false);
    showprops();
    // The run stays local until its first part is read. If that fails, m_run remains empty and
    // result() falls back to the empty m_none.
    std::shared_ptr<SaleRegisterRun> run;
    const SaleRegisterParams p = params();
    // The first screen on a link of its own; the rest follows on the timer.
    if (!readFirstPart(QStringLiteral("Sale register"), [&run, p](db::Connection& link) {
            run = std::make_shared<SaleRegisterRun>(p, link);
            run->readMore(link, kFirstScreenBills);
        }))
        return;
    const SaleRegister& reg = run->result();
    if (reg.periodSet) {
        m_periodStart = reg.periodStart;
        m_periodEnd = reg.periodEnd;
    }
    m_run = std::move(run);
    // Rows are made from the register when the grid first shows them.
    // A row is made as wide as the grid is at that moment: new rates widen
    // the register before they widen the grid.
    m_gridCols = std::make_shared<int>(0);
    // The maker holds its own shares of the run and of the column count, so both last as long as
    // the grid may call it, and showPart can raise the count through m_gridCols. A row of 25 cells
    // in a grid of 23 columns has 23 copied.
    fg1->setRowMaker([run = m_run, cols = m_gridCols](int row, QString* cells) {
        const SaleRegister& r = run->result();
        if (row < r.rows.size())
            std::copy_n(r.rows[row].cells.cbegin(), qMin(int(r.rows[row].cells.size()), *cols), cells);
    });
    showFirstPart();
    txtParticularUser->setEnabled(false);
}

void frmSaleRegister::showTotals()
{
    const SaleRegister& reg = result();
    lblLedgername->setText(reg.lblLedgername);
    lblLedgerCreditor->setText(reg.lblLedgerCreditor);
    lblsaleSalereturn->setText(reg.lblsaleSalereturn);
    lblcreditsalereturn->setText(reg.lblcreditsalereturn);
}

void frmSaleRegister::showPart()
{
    const SaleRegister& reg = result();
    const bool first = m_shownRows == 0;
    fg1->setRedraw(false);
    if (first || reg.cols != m_shownCols) {
        // New rates: the rows shown get their cells (captions, rates, the
        // days' subtotals); the rows still to be made take them as made.
        fg1->setCols(reg.cols);
        *m_gridCols = reg.cols;
        // With 23 columns shown and 25 now, columns 22 to 24 are written. Row 0 keeps the captions
        // gridload set below kFirstTaxCol.
        const int from = first ? 0 : m_shownCols - 1;   // a new pair starts in the spare last column
        for (int r = 0; r < m_shownRows; ++r)
            if (r < 2 || !reg.rows[r].cells[cMarker].trimmed().isEmpty())
                for (int c = from; c < reg.cols; ++c)
                    if (r > 0 || c >= kFirstTaxCol)
                        fg1->setTextMatrix(r, c, reg.rows[r].cells.value(c));
    }
    fg1->setRows(int(reg.rows.size()));
    // Rows 0 and 1 are written at once; the row maker serves rows from 2 on, hence the qMax below.
    for (int r = m_shownRows; r < qMin(2, int(reg.rows.size())); ++r)
        for (int c = 0; c < reg.cols; ++c)
            if (r > 0 || c >= kFirstTaxCol)
                fg1->setTextMatrix(r, c, reg.rows[r].cells[c]);
    fg1->deferRows(qMax(2, m_shownRows), int(reg.rows.size()));
    // Colours go to new rows only, unless the grid has widened. With 40 rows shown and 70 read,
    // rows 40 to 69 are coloured, but all 70 after a change of columns, since the added cells of
    // old rows need it too.
    for (int r = first ? 0 : m_shownCols == reg.cols ? m_shownRows : 0; r < reg.rows.size(); ++r) {
        const SaleGridRow& row = reg.rows[r];
        if (row.backColor >= 0)
            for (int c = 1; c < reg.cols; ++c)
                fg1->setCellBackColorAt(r, c, ui::FlexGrid::fromVbColor(row.backColor));
    }
    fg1->setRowHeight(1, 0);
    if (CHKSummaryRep->isChecked()) {
        fg1->setColWidth(cBillNo, 0);
        fg1->setColWidth(cName, 0);
    }
    // Only the first part places the cursor, so later parts do not move it while the clerk is
    // browsing.
    if (first && fg1->rows() > 2)
        fg1->setRowCol(2, 1);
    // Updated last, because the steps above compare the register with what was shown before.
    m_shownRows = int(reg.rows.size());
    m_shownCols = reg.cols;
    fg1->setRedraw(true);
    fg1->show();
}

void frmSaleRegister::printreport(QVector<short>& args)
{
    try {
        if (result().rows.isEmpty()) {
            ui::dialogs().msgBox(QStringLiteral("No Data Found"));
            return;
        }
        // The print holds the whole register.
        if (!readRest())
            return;
        // result() is asked again here, after readRest, so the rows passed on include those that
        // were still outstanding.
        printSaleRegister(args.isEmpty() ? 3 : args[0], result(), reportOptions(), *gDbConnection);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
        common::logCaughtError(e, 0, QStringLiteral("frmSaleRegister.printreport"), false);
    }
}
