/*
 * Provides two look-up windows: a search for services by code or name, and the balance of one item
 * in each godown with a column for typing quantities. The search window switches between two
 * states, entering criteria and showing results, and Reset leads back. The godown window uses
 * Icode, sdate and isShowGodownlistonly, which must be set before load() fills the grid. Its two
 * buttons only hide it and leave the answer in quit, so the typed quantities can still be read
 * from the grid.
 */
#include "reports/stock/StoreLookupForms.h"
#include "reports/WindowParts.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/keyboard.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "reports/PrintReport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace stockrep;

using reports::parts::named;

// ---------------------------------------------------------------- service search

frmstorsearch::frmstorsearch(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmstorsearch"));
    setWindowTitle(QStringLiteral("Search for Service"));
    auto* Label1 = named<QLabel>(this, "Label1", QStringLiteral("Search for Service"));
    txtcode = addCode("txtcode", QStringLiteral("Code like"));
    txtname = addCode("txtname", QStringLiteral("Name like"));
    cmdshow = addShow("cmdshow", QStringLiteral("&Show"));
    cmdshow->setToolTip(QStringLiteral("OK"));
    CMDreset = addReset("CMDreset", QStringLiteral("&Reset"));
    CMDreset->setToolTip(QStringLiteral("Cancel changes"));
    cmdexit = addExit("cmdexit", QStringLiteral("&Quit"));
    fg1 = addGrid("fg1");
    // Placed at index 0 to stand above the rows that the add calls have already put into the
    // layout.
    reportLayout()->insertWidget(0, Label1);
    reports::parts::holdSpareHeight(reportLayout());
    resize(820, 600);
    fg1->hide();
    enableDisable(true);
}

// The criteria with Show and the Reset button are always in opposite states: true is for entering
// a search, false for looking at its result.
void frmstorsearch::enableDisable(bool flg)
{
    reports::parts::setEnabled({txtcode, txtname, cmdshow}, flg);
    CMDreset->setEnabled(!flg);
}

// Runs the search and moves the window to its result state, also when nothing was found: after the
// message the grid appears without data and Reset is needed before the next search.
void frmstorsearch::cmdshow_Click()
{
    setColumns({reports::parts::gridColumn(QStringLiteral("Code"), 2200),
                reports::parts::gridColumn(QStringLiteral("Name"), 4500),
                reports::parts::gridColumn(QStringLiteral("Department"), 3000)});
    const QVector<ServiceRow> rows = searchServices(txtcode->text(), txtname->text());
    if (rows.isEmpty())
        ui::dialogs().msgBox(QStringLiteral("Data not found"));
    QVector<reports::ReportRow> lines;
    for (const ServiceRow& r : rows)
        lines << reports::ReportRow{r.code, r.name, r.department};
    fillGrid(lines);
    // Drawing is held back while the last row, the shading and the cursor are set, then switched
    // on again when the grid is visible.
    fg1->setRedraw(false);
    fg1->setRows(fg1->rows() + 1);   // the closing blank row
    common::shadeGridRows(*fg1, false);
    // The heading and the blank closing row already make 2 rows, so only a third means there is a
    // hit to put the cursor on.
    if (fg1->rows() > 2)
        fg1->setRow(1);
    fg1->show();
    fg1->setRedraw(true);
    enableDisable(false);
    fg1->setFocus();
}

void frmstorsearch::CMDreset_Click()
{
    txtcode->clear();
    txtname->clear();
    // The boxes are enabled first, since the focus goes to the code box at the end.
    enableDisable(true);
    fg1->hide();
    fg1->clear();
    txtcode->setFocus();
}

bool frmstorsearch::formKeyDown(QKeyEvent* event)
{
    return reports::parts::closeOrPanelKey(this, event, nullptr) || reports::ReportWindow::formKeyDown(event);
}

// ---------------------------------------------------------------- godown-wise stock

frmGodwiseStock::frmGodwiseStock(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmGodwiseStock"));
    setWindowTitle(QStringLiteral("Godown Wise Stock"));
    // The window object must outlive its closing, because the answer in quit and the quantities in
    // the grid are read from it.
    setDeleteOnClose(false);
    auto* Frame1 = named<QGroupBox>(this, "Frame1");
    lblitem = named<QLabel>(Frame1, "lblitem");
    lbldate = named<QLabel>(Frame1, "lbldate");
    auto* labels = new QHBoxLayout(Frame1);
    labels->addWidget(lblitem);
    labels->addWidget(lbldate);
    fg1 = addGrid("fg1");
    footRow()->addStretch(1);
    cmdOK = named<QPushButton>(this, "cmdOK", QStringLiteral("F5:  &Ok"));
    Command1 = named<QPushButton>(this, "Command1", QStringLiteral("Esc: &Cancel"));
    footRow()->addWidget(cmdOK);
    footRow()->addWidget(Command1);
    reportLayout()->insertWidget(0, Frame1);
    resize(520, 420);
    zunum = named<controls::zuTextBox>(this, "zunum");
    zunum->setNumeric(true, 3);
    zunum->hide();
    // Enter (13) is passed on as a space (32), the same key a double click sends, so both open the
    // quantity in the same way. Other keys go through unchanged.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& k) { FG1edit(k == 13 ? 32 : k); });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { FG1edit(32); });
    // Moving between cells also stores an open quantity; gridfocus returns at once when no editor
    // is showing.
    connect(fg1, &ui::FlexGrid::EnterCell, this, &frmGodwiseStock::gridfocus);
    connect(fg1, &ui::FlexGrid::LeaveCell, this, &frmGodwiseStock::gridfocus);
    // Enter in the quantity hands the focus back: the typed quantity goes into its cell.
    onGotFocus(fg1, [this] { gridfocus(); });
    onLostFocus(zunum, [this] { fg1->setFocus(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        quit = false;
        hide();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        quit = true;
        hide();
    });
}

// Fills the grid for the item in Icode as on sdate, or as on today when sdate is not a valid date.
// The quantity column is left for the user.
void frmGodwiseStock::load()
{
    const QDate asOn = sdate.isValid() ? sdate : QDate::currentDate();
    const QVector<GodownRow> rows = godownBalances(Icode, asOn, false);
    setColumns({reports::parts::gridColumn(QStringLiteral("Code"), 1000), reports::parts::gridColumn(QStringLiteral("Name"), 2500),
                reports::parts::gridColumn(QStringLiteral("Balance"), 1500), reports::parts::gridColumn(QStringLiteral("Qty"), 1000)});
    // Rows of the statement fill the grid; the godown list goes below the
    // last grid row (a blank one when the item has no line).
    int r = 1;
    if (!rows.isEmpty()) {
        // One row more than the data, for the heading in row 0: three godowns give four grid rows,
        // filled from 1 to 3.
        fg1->setRows(int(rows.size()) + 1);
        for (const GodownRow& g : rows) {
            fg1->setTextMatrix(r, 0, g.code);
            fg1->setTextMatrix(r, 1, g.name);
            fg1->setTextMatrix(r, 2, QString::number(g.balance, 'g', 15));
            ++r;
        }
        fg1->setRow(1);
        fg1->setCol(colsaleqty);
    }
    if (isShowGodownlistonly) {
        const QVector<GodownRow> all = godownBalances(Icode, asOn, true);
        for (int i = int(rows.size()); i < all.size(); ++i) {
            // The row count before growing is the index of the added row: with 4 rows, 0 to 3, the
            // new one is row 4.
            const int row = fg1->rows();
            fg1->setRows(row + 1);
            fg1->setTextMatrix(row, 0, all[i].code);
            fg1->setTextMatrix(row, 1, all[i].name);
            fg1->setTextMatrix(row, 2, QStringLiteral("0"));
        }
    }
    lblitem->setText(Icode.trimmed() + QStringLiteral("(") + common::getFieldByCode(Icode, QStringLiteral("item")).trimmed()
                     + QStringLiteral(")"));
    lbldate->setText(QStringLiteral("As on Date ") + reports::parts::dayText(asOn));
}

// Opens the editor over the current cell, but only in the quantity column and below the heading
// row; the other columns are read only.
void frmGodwiseStock::FG1edit(int keyas)
{
    if (fg1->col() != colsaleqty || fg1->row() < 1)
        return;
    common::editGridCell(*fg1, zunum, keyas);
}

// Stores the typed quantity and moves down one row. It is reached from several grid events, and
// the visible editor is the sign that there is something to store. The column is fixed, because
// FG1edit opens the editor nowhere else.
void frmGodwiseStock::gridfocus()
{
    if (zunum->isHidden())
        return;
    const int row = fg1->row();
    fg1->setTextMatrix(row, colsaleqty, zunum->text());
    // Hidden before the row moves, so a cell event raised by that move finds no open editor and
    // does not store the text again in the next row.
    zunum->hide();
    // On the last row the cursor stays where it is.
    if (row < fg1->rows() - 1)
        fg1->setRow(row + 1);
}

bool frmGodwiseStock::formKeyDown(QKeyEvent* event)
{
    // F5 and Esc click the buttons instead of repeating their work, so keyboard and mouse set quit
    // in the same place.
    if (event->key() == Qt::Key_F5) {
        cmdOK->click();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        Command1->click();
        return true;
    }
    return reports::ReportWindow::formKeyDown(event);
}

