// The Stock Movement window at work: its parameters read, the report run and
// shown, rows marked and drilled into, the keys and the print.
#include "reports/stock/frmSumm.h"
#include "reports/LongReport.h"
#include "reports/WindowParts.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/querylog.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "masters/clsMediMast.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"
#include "posting/lookups.h"
#include "reports/frmheadfoot.h"
#include "reports/ledger/frmsummaryledger.h"
#include "session/launchers.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace stockrep;

namespace {

// Combo answers are compared trimmed and in upper case, so "Yes " and "YES" count as the same
// choice.
QString upperTrim(const QComboBox* c)
{
    return c->currentText().trimmed().toUpper();
}

} // namespace

// Batches exist only within an item-wise report, so any answer but NO switches the batch choice
// off and puts the valuation back to its first entry. enabledisableParms calls this again after
// enabling everything.
void frmSumm::groupWiseChanged()
{
    const bool itemWise = upperTrim(cmbgroupwise) == QLatin1String("NO");
    cboBatchWise->setEnabled(itemWise);
    if (!itemWise)
        cmbValuation->setCurrentIndex(0);
}

// Reads the controls afresh at each call and changes nothing. Item codes are passed on only while
// optSelectitem is checked, so a list left from an earlier choice cannot narrow an all-items run.
SummParams frmSumm::params() const
{
    SummParams p;
    p.store = txtStoreCode->text().trimmed();
    p.from = dateFrom->date();
    p.to = date2->date();
    p.group = txtGroup->text().trimmed();
    p.selectedItems = optSelectitem->isChecked();
    if (p.selectedItems)
        p.items = m_selectedCodes;
    p.forDepartment = chkSelectDep->isChecked();
    p.department = txtdepart->text().trimmed();
    // Group-wise is tested first and wins: with both combos at YES the mode is GroupWise, which
    // matters because a disabled batch combo keeps its text. With both at NO the mode stays at the
    // default of SummParams.
    if (upperTrim(cmbgroupwise) == QLatin1String("YES"))
        p.mode = SummMode::GroupWise;
    else if (upperTrim(cboBatchWise) == QLatin1String("YES"))
        p.mode = SummMode::BatchWise;
    p.affectedOnly = upperTrim(cmbeffected) == QLatin1String("YES");
    // isVisible() is also false while a parent of the combo is hidden, so a non-blank second
    // quantity caption is enough by itself to let the combo's answer count.
    p.displayQty2 = cmbdisplay->isVisible() || !m_qty2Caption.trimmed().isEmpty()
                        ? upperTrim(cmbdisplay) == QLatin1String("YES")
                        : false;
    // The list position is cast straight to the enum, so the combo's entries must stay in the
    // order of Valuation. A combo with nothing selected gives -1, which becomes 0.
    p.valuation = Valuation(std::max(0, cmbValuation->currentIndex()));
    return p;
}

// Checks the parameters, runs the report into a local, and only then replaces m_report and the
// grid. An error from checkParams stops the run, while a notice is shown and the run goes on.
void frmSumm::cmdOK_Click()
{
    m_reportShown = true;
    SummParams p = params();
    if (p.selectedItems && !m_itemsChosen)
        p.items.clear();
    QString notice;
    const QString error = checkParams(p, &notice);
    if (!error.isEmpty()) {
        ui::dialogs().msgBox(error);
        return;
    }
    if (!notice.isEmpty()) {
        ui::dialogs().msgBox(notice);
        // Changes the screen only: p was copied from the controls earlier, so this run uses p as
        // checkParams left it and the next params() call sees NO.
        cmbeffected->setCurrentText(QStringLiteral("NO"));
    }
    common::writeTimeLog(QStringLiteral("query start"));
    SummReport report;
    // The routine fills the local report over the connection it is handed, with its own copy of p.
    // When this returns false, the window keeps the report and grid it had.
    if (!reports::runReportAside(QStringLiteral("Stock movement"),
                                 [&report, p](db::Connection& link) { report = runStockMovement(p, &link); }))
        return;
    // Qt stacks override cursors, so the caught error and the normal end each restore this one
    // exactly once; the error path does so before its message box, which would otherwise show the
    // wait cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        m_report = std::move(report);
        // The decimals are set before fillGrid, which hands the whole report to columnWidths.
        m_report.qtyDecimals = m_qtyDecimals;
        m_report.qty2Decimals = m_qty2Decimals;
        common::writeTimeLog(QStringLiteral("Grid load start"));
        fillGrid();
        common::writeTimeLog(QStringLiteral("grid close"));
    } catch (const vb::Error& e) {
        QApplication::restoreOverrideCursor();
        ui::dialogs().msgBox(e.description());
        return;
    }
    QApplication::restoreOverrideCursor();
    Frame1->hide();
    PrintFrame1->show();
    fg1->show();
}

// Builds the grid from m_report alone, so the mode tested here is that of the report that ran, not
// the one the combos show now. Grid row 0 holds the headings, hence report row i goes to grid row
// i + 1.
void frmSumm::fillGrid()
{
    const SummReport& r = m_report;
    reports::parts::startGrid(fg1, kSummCols, int(r.rows.size()));
    for (int c = 0; c < kSummCols; ++c)
        fg1->setTextMatrix(0, c, r.headings[c]);
    reports::parts::putCells(fg1, r.rows, kSummCols);
    // A negative colour means the row has none of its own and keeps the grid's background.
    for (int i = 0; i < r.rows.size(); ++i)
        if (r.rows[i].colour >= 0)
            fg1->setRowBackColor(i + 1, reports::parts::colour(r.rows[i].colour));
    // The widths are shared out from the window's width in twips, less a fixed margin; a window
    // that has no width yet is reckoned as 1000 pixels.
    const QVector<int> w = columnWidths(r, ui::FlexGrid::pixelsToTwips(width() > 0 ? QWidget::width() : 1000) - 345);
    for (int c = 0; c < kSummCols; ++c)
        fg1->setColWidth(c, w[c]);
    fg1->setRowHeight(0, 1200);
    fg1->setRowBackColor(0, reports::parts::colour(kHeadingColour));
    fg1->setFixedCols(3);
    if (r.params.mode == SummMode::GroupWise) {
        fg1->setMergeCells(ui::FlexGrid::flexMergeNever);
    } else {
        // Item-wise merges equal neighbours in column 0 only; batch-wise also merges columns 1 and
        // 2, where an item's details repeat from batch to batch.
        fg1->setMergeCells(ui::FlexGrid::flexMergeRestrictColumns);
        fg1->setMergeCol(0, true);
        if (r.params.mode == SummMode::BatchWise) {
            fg1->setMergeCol(1, true);
            fg1->setMergeCol(2, true);
        }
    }
    fg1->setRedraw(true);
    // Puts the cursor on the first data row and keeps its column, limited to the last report
    // column.
    if (fg1->rows() > 1)
        fg1->setRowCol(1, std::min(fg1->col(), kSummCols - 1));
}

// Emptying m_report is what stops a later print, as reportt returns when there are no rows. The
// grid is left with its heading row and one blank row. The chosen codes stay in m_selectedCodes,
// but checking optAllItems makes params() ignore them.
void frmSumm::Command1_Click()
{
    enabledisableParms(true);
    fg1->clear();
    fg1->setRows(2);
    m_report = SummReport{};
    chkSelectDep->setChecked(false);
    txtdepart->clear();
    optAllItems->setChecked(true);
}

// Brings the parameters back into view. Once a run has been started they come back locked, and
// Command1_Click is what unlocks them.
void frmSumm::Command5_Click()
{
    Frame1->show();
    if (m_reportShown)
        enabledisableParms(false);
}

void frmSumm::enabledisableParms(bool enval)
{
    reports::parts::setEnabled({cmdItem, optAllItems, optSelectitem, txtGroup, txtStoreCode, dateFrom, date2, cmbdisplay,
                                cmbeffected, cmbgroupwise, cmbValuation, cboBatchWise},
                               enval);
    // Enabling everything also turns on controls that depend on another choice, so those rules are
    // applied again: cmdItem needs optSelectitem, and the batch combo needs an item-wise report.
    if (enval) {
        cmdItem->setEnabled(optSelectitem->isChecked());
        groupWiseChanged();
    }
}

// The old list is dropped before the picker opens, so a pick that returns nothing leaves an empty
// list that still counts as chosen. The button then stays off until enabledisableParms(true) finds
// optSelectitem checked.
void frmSumm::cmdItem_Click()
{
    m_selectedCodes.clear();
    m_itemsChosen = true;
    masters::clsMediMast picker;
    masters::clsMediMast::List chosen;
    QString code = QStringLiteral("xx");
    bool multi = true;
    picker.GetStoreItemByGroup(code, &multi, &chosen);
    for (const masters::clsMediMast& m : chosen)
        m_selectedCodes << m.code.trimmed();
    cmdItem->setEnabled(false);
}

// Toggles the star on the current row; RowSelected and showMarkedLedger read the stars back from
// the grid, as no other list of marks is kept. Columns from 1 on are tinted and column 0 keeps its
// colour.
void frmSumm::markstar()
{
    const int row = fg1->row();
    if (row < 1 || row >= fg1->rows())
        return;
    const bool marked = fg1->textMatrix(row, colMark) == QLatin1String("*");
    fg1->setTextMatrix(row, colMark, marked ? QString() : QStringLiteral("*"));
    const QColor c = marked ? reports::parts::colour(15987699) : palette().color(QPalette::Button);
    for (int col = 1; col < fg1->cols(); ++col)
        fg1->setCellBackColorAt(row, col, c);
}

// Looks at rows 1 to rows() - 2, leaving out the headings and the last row. showMarkedLedger
// collects over the same range, so a true answer here means its lists will not be empty; the two
// loops must change together.
bool frmSumm::RowSelected() const
{
    for (int row = 1; row < fg1->rows() - 1; ++row)
        if (fg1->textMatrix(row, colMark).trimmed() == QLatin1String("*"))
            return true;
    return false;
}

void frmSumm::showMarkedLedger()
{
    if (upperTrim(cmbgroupwise) == QLatin1String("YES")) {
        ui::dialogs().msgBox(QStringLiteral("Please select the Item Wise report."));
        return;
    }
    if (!RowSelected()) {
        ui::dialogs().msgBox(QStringLiteral("Please select any Item in grid by pressing F11."));
        return;
    }
    // The two lists run in parallel: entry i of names belongs to entry i of codes.
    QStringList codes, names;
    for (int row = 1; row < fg1->rows() - 1; ++row)
        if (fg1->textMatrix(row, colMark).trimmed() == QLatin1String("*")) {
            codes << fg1->textMatrix(row, colCode);
            names << fg1->textMatrix(row, colName);
        }
    // The end is given as 23:59:59 so that entries made during the last day fall inside the
    // period.
    session::openScreenWith(QStringLiteral("frmsummaryledger"),
                            SummaryLedgerRequest{codes, names, upperTrim(cmbdisplay) == QLatin1String("YES"),
                                                 QDateTime(dateFrom->date(), QTime(0, 0)),
                                                 QDateTime(date2->date(), QTime(23, 59, 59)),
                                                 txtStoreCode->text().trimmed()});
}

// Opens the ledger of the current row's item for the dates and store in the controls. Group-wise
// rows have no single item to open, and blank or "Total" codes mark rows that are not items.
void frmSumm::ShowDETAILS()
{
    if (upperTrim(cmbgroupwise) != QLatin1String("NO"))
        return;
    const int row = fg1->row();
    if (row < 1 || row >= fg1->rows())
        return;
    const QString code = fg1->textMatrix(row, colCode).trimmed();
    if (code.isEmpty() || code == QLatin1String("Total"))
        return;
    first::openItemLedger(code, txtStoreCode->text(), QString(), QDateTime(dateFrom->date(), QTime(0, 0)),
                          QDateTime(date2->date(), QTime(23, 59, 59)));
}

// Enter opens the details; a printable key jumps to the next row whose code begins with it, in
// either case. Setting keyAscii to 0 consumes the key, while other control keys pass through
// unchanged.
void frmSumm::gridKeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        ShowDETAILS();
        keyAscii = 0;
        return;
    }
    if (keyAscii < 32)
        return;
    const QChar typed = QChar(keyAscii).toUpper();
    auto matches = [&](int row) {
        const QString code = fg1->textMatrix(row, colCode).trimmed();
        return !code.isEmpty() && code.at(0).toUpper() == typed;
    };
    int found = -1;
    // The search starts below the current row and then wraps to the top. With rows() at 10 and the
    // cursor on 5 it tries 6 to 9, then 1 to 5, so repeating a letter steps through its matches
    // and a sole match finds itself.
    for (int row = fg1->row() + 1; row < fg1->rows() && found < 0; ++row)
        if (matches(row))
            found = row;
    for (int row = 1; row <= fg1->row() && found < 0; ++row)
        if (matches(row))
            found = row;
    if (found > 0) {
        fg1->setRow(found);
        fg1->setTopRow(found);
    }
    keyAscii = 0;
}

// Returns true for a key handled here; the rest go to the base window.
bool frmSumm::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F5:
        reports::parts::togglePanel(Frame2);
        return true;
    case Qt::Key_F6:
        showMarkedLedger();
        return true;
    case Qt::Key_F7: {
        // The editor has no parent, so WA_DeleteOnClose is what frees it. Its code is set before
        // it is shown.
        auto* editor = new reports::frmheadfoot(nullptr);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->code = m_headFootCode;
        editor->show();
        return true;
    }
    case Qt::Key_F8:
        reports::parts::togglePanel(Frame4);
        return true;
    default:
        break;
    }
    return reports::ReportWindow::formKeyDown(event);
}

// Mode and valuation come from m_report.params rather than the controls, so the printed columns
// match the report that ran even if the combos have changed since. Widths that do not apply to
// that mode keep the defaults of SummPrintWidths.
SummPrintOptions frmSumm::printOptions() const
{
    SummPrintOptions o;
    SummPrintWidths& w = o.widths;
    w.code = printWidth("lentxtcode");
    w.group = printWidth("lentxtgrp");
    w.name = printWidth("lentxtname");
    w.opening = printWidth("lentxtobal");
    w.received = printWidth("lentxtreceive");
    w.issued = printWidth("lentxtissue");
    w.closing = printWidth("lentxtcbal");
    const SummParams& p = m_report.params;
    if (p.mode != SummMode::GroupWise) {
        if (p.mode == SummMode::BatchWise) {
            w.batch = printWidth("txtBatch");
            w.expiry = printWidth("txtExp");
        }
        w.mrp = printWidth("txtMRP");
        w.rate = printWidth("txtrt");
        w.taxp = printWidth("txtTaxpLen");
        if (p.valuation != Valuation::None) {
            w.openingValue = printWidth("txtOPBAlValLen");
            w.receivedValue = printWidth("txtRecValLen");
            w.issuedValue = printWidth("txtIssValLen");
            w.closingValue = printWidth("txtClosValLen");
            w.effectiveRate = printWidth("txtEffRate");
        }
    }
    w.lastRate = printWidth("txtlastprate");
    o.noSubGrouping = chksubGrouping->isChecked();
    // The label is used when it has text; otherwise the name is looked up by the store code the
    // report ran with.
    o.storeName = LBLsTORE->text().trimmed().isEmpty()
                      ? common::getFieldByCode(p.store, QStringLiteral("VqStore"))
                      : LBLsTORE->text();
    o.groupName = lblGroup->text();
    if (p.forDepartment)
        o.departmentName = common::getFieldByCode(p.department, QStringLiteral("department"));
    o.headFootCode = m_headFootCode;
    return o;
}

void frmSumm::printreport(QVector<short>& args)
{
    reportt(args.isEmpty() ? 3 : args[0]);
}

// Does nothing until a run has left rows in m_report, so a print after a reset or an empty result
// ends here quietly.
void frmSumm::reportt(int calltype)
{
    if (!m_reportShown || m_report.rows.isEmpty())
        return;
    printStockMovement(calltype, m_report, printOptions());
}
