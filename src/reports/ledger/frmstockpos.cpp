/*
 * Collects the parameters of a stock valuation, runs it aside from the window and shows the result
 * as a coloured grid with total labels beneath. Command4_Click takes a copy of the parameters from
 * params(), gives it to runStockPosition and copies the returned cells to the screen. From then on
 * the grid text is the source: ShowStockPos opens the item ledger from a row's code, and reportt
 * rebuilds a table from the cells for the print. The total labels belong to no layout, so
 * placeTotals has to run whenever the columns move.
 */
#include "reports/ledger/frmstockpos.h"
#include "reports/LongReport.h"

#include "common/codelookup.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/zuTextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Named.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "reports/PrintReport.h"
#include "session/launchers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <cmath>

using namespace ledgerrep;

// m_print starts as an empty recordset, so printTable() has an object to refer to before the first
// print.
frmstockpos::frmstockpos(QWidget* parent)
    : reports::ReportWindow(parent)
    , m_print(std::make_unique<db::Recordset>())
{
    setObjectName(QStringLiteral("frmstockpos"));
    setWindowTitle(QStringLiteral("Stock Position"));

    // The parameters stand in a frame of their own that OK hides and Range shows.
    Frame1 = new QGroupBox(QStringLiteral("Report parameters"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    txtStoreCode = addCode("txtStoreCode", QStringLiteral("&Store"));
    dateFrom = addDate("dateFrom", QStringLiteral("&From Date:"), QDate::currentDate());
    date2 = addDate("date2", QStringLiteral("&To Date"), QDate::currentDate());
    for (QDateEdit* d : {dateFrom, date2})
        d->setCalendarPopup(true);
    txtfrom = addCode("txtfrom", QStringLiteral("From &Item"));
    txt2 = addCode("txt2", QStringLiteral("To Ite&ms"));
    txtGroup = addCode("txtGroup", QStringLiteral("&Group"));
    cmbValuation = addChoice("cmbValuation", QStringLiteral("&Valuation"), valuationNames());
    // An editable box can hold text that is not in its list, and params() passes on whatever is
    // typed here.
    cmbValuation->setEditable(true);
    Combo2 = addChoice("Combo2", QStringLiteral("Show Items which are not effected in the above date range"),
                       {QStringLiteral("No"), QStringLiteral("Yes")});
    Combo2->setEditable(true);
    Command4 = ui::named(new QPushButton(QStringLiteral("OK"), Frame1), "Command4");
    Command6 = ui::named(new QPushButton(QStringLiteral("CANCEL"), Frame1), "Command6");
    auto* form = new QVBoxLayout(Frame1);
    // The strip with the parameter boxes goes inside Frame1, so hiding or showing the frame takes
    // them all along.
    form->addWidget(paramStrip());
    auto* ok = new QHBoxLayout;
    ok->addWidget(Command4);
    ok->addWidget(Command6);
    form->addLayout(ok);

    fg1 = addGrid("fg1");
    LFDATE = ui::named(new QLabel(this), "LFDATE");
    L2DATE = ui::named(new QLabel(this), "L2DATE");
    LGRP = ui::named(new QLabel(this), "LGRP");
    LFITEM = ui::named(new QLabel(this), "LFITEM");
    L2ITEM = ui::named(new QLabel(this), "L2ITEM");
    auto* labels = new QHBoxLayout;
    for (QLabel* l : {LFDATE, L2DATE, LGRP, LFITEM, L2ITEM})
        labels->addWidget(l);
    // The totals stand under the columns they sum (placeTotals), not side by side.
    m_totalsRow = ui::named(new QWidget(this), "totalsRow");
    // These labels get m_totalsRow as parent but no layout, because a layout would override the
    // geometry placeTotals sets.
    Label6 = ui::named(new QLabel(QStringLiteral("Totals"), m_totalsRow), "Label6");
    lblo = ui::named(new QLabel(m_totalsRow), "lblo");
    lblr = ui::named(new QLabel(m_totalsRow), "lblr");
    lbli = ui::named(new QLabel(m_totalsRow), "lbli");
    lblc = ui::named(new QLabel(m_totalsRow), "lblc");
    // Inset as the grid insets its cells' text.
    Label6->setContentsMargins(4, 0, 0, 0);
    for (QLabel* l : {lblo, lblr, lbli, lblc}) {
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setContentsMargins(0, 0, 4, 0);
    }
    // With no layout in the row, nothing else would give it a height: a label 16 pixels high makes
    // a row of 20.
    m_totalsRow->setFixedHeight(Label6->sizeHint().height() + 4);

    Frame2 = ui::named(new QGroupBox(QStringLiteral("Define Widths"), this), "Frame2");
    auto* widths = new QFormLayout(Frame2);
    // Both arrays run parallel to zu[], and reportt reads zu[i] as the width of its printed column
    // i. A reordering has to be made in all of these places.
    static const char* const captions[] = {"Code", "Name", "Previous Valuation", "Purchase", "Total", "Issued", "Current Balance"};
    static const char* const initial[] = {"11", "25", "12", "12", "12", "12", "12"};
    for (int i = 0; i < 7; ++i) {
        zu[i] = new controls::zuTextBox(Frame2);
        // Object names count from 1 while the array counts from 0, so zu[0] is named "zu1".
        zu[i]->setObjectName(QStringLiteral("zu%1").arg(i + 1));
        zu[i]->setNumeric(true, 0);
        zu[i]->setText(QString::fromLatin1(initial[i]));
        widths->addRow(QString::fromLatin1(captions[i]), zu[i]);
    }
    auto* Command7 = ui::named(new QPushButton(QStringLiteral("Hide"), Frame2), "Command7");
    widths->addRow(Command7);
    Frame2->hide();

    Command5 = ui::named(new QPushButton(QStringLiteral("Range"), this), "Command5");
    Command3 = ui::named(new QPushButton(QStringLiteral("&Quit"), this), "Command3");
    PrintFrame1 = addPrintFrame("PrintFrame1");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(ui::named(new QLabel(QStringLiteral("F5-To adjust Widths"), this), "Label13"));
    bottom->addStretch(1);
    bottom->addWidget(PrintFrame1);
    bottom->addWidget(Command5);
    bottom->addWidget(Command3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addLayout(labels);
    layout->addWidget(fg1, 1);
    layout->addWidget(m_totalsRow);
    layout->addWidget(Frame2);
    layout->addLayout(bottom);
    resize(1000, 680);

    // Load.
    fg1->setCols(kPosCols);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    static const char* const heads[] = {"  Code", "Name", "Previous Valuation", "Purchase", "Total", "Issued", "Current balance", "Group"};
    // The group column has width 0: it is not seen, but its text is there for reportt, which
    // groups the print by it.
    static const int colWidths[] = {1500, 3500, 1500, 1500, 1500, 1300, 1800, 0};
    for (int c = 0; c < kPosCols; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg1->setColWidth(c, colWidths[c]);
    }
    fg1->setColAlignment(0, 1);
    fg1->setColAlignment(1, 1);
    fg1->hide();
    Label6->hide();
    common::loadFormTags(this);
    // The store is set after loadFormTags(), so gStoreGroup is what the box starts with, whatever
    // that call does to it.
    txtStoreCode->setText(gStoreGroup);

    connect(Command4, &QPushButton::clicked, this, &frmstockpos::Command4_Click);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    // Range and CANCEL only show and hide the frame; the grid keeps its last result until OK is
    // pressed again.
    connect(Command5, &QPushButton::clicked, Frame1, &QWidget::show);
    connect(Command6, &QPushButton::clicked, Frame1, &QWidget::hide);
    connect(Command7, &QPushButton::clicked, Frame2, &QWidget::hide);
    connect(fg1, &ui::FlexGrid::DblClick, this, &frmstockpos::ShowStockPos);
    // Scrolling and dragging a column edge move the columns without resizing the window, so
    // resizeEvent alone would leave the totals standing under the wrong ones.
    connect(fg1->view()->horizontalScrollBar(), &QScrollBar::valueChanged, this, &frmstockpos::placeTotals);
    connect(fg1->view()->horizontalHeader(), &QHeaderView::sectionResized, this, &frmstockpos::placeTotals);
    // Key 13 is Enter, which does the same as a double click on the current row.
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (k == 13)
            ShowStockPos();
    });
    // Quit and CANCEL skip validation, so an empty store box, whose check sets cancel, does not
    // stand in the way of leaving.
    for (QWidget* w : std::initializer_list<QWidget*>{Command3, Command6})
        runtime().setCausesValidation(w, false);
    // The store is required: the lookup runs even on an empty box, and the last argument keeps the
    // focus there while no code results.
    onValidate(txtStoreCode, [this](bool& cancel) {
        lookupBox(txtStoreCode, QStringLiteral("VqStore"), QStringLiteral("select Code,Name from VqStore"),
                  QStringLiteral("Code`Name"), cancel, true);
    });
    // The group is optional, so a blank box skips the lookup, and a failed lookup does not hold
    // the focus.
    onValidate(txtGroup, [this](bool& cancel) {
        if (!txtGroup->text().trimmed().isEmpty())
            lookupBox(txtGroup, QStringLiteral("igroup"), QStringLiteral("select * from igroup "),
                      QStringLiteral("code`name"), cancel, false);
    });
    // The query is built each time a box is validated, so the item list follows the group typed at
    // that moment. With anyText, a group of blanks alone still counts as a group; without it, such
    // a group gives the full list. Quotes are escaped because the group goes inside a quoted SQL
    // literal.
    auto itemList = [this](bool anyText) {
        const QString g = txtGroup->text();
        const bool grouped = anyText ? !g.isEmpty() : !g.trimmed().isEmpty();
        return grouped ? QStringLiteral("select * from MediMast where igrp = '") + common::escapeQuotes(g) + QStringLiteral("'")
                       : QStringLiteral("select * from MediMast ");
    };
    // itemList is captured by value because the handler outlives the constructor's local variable.
    onValidate(txtfrom, [this, itemList](bool& cancel) {
        if (!txtfrom->text().isEmpty())
            lookupBox(txtfrom, QStringLiteral("MediMast"), itemList(true), QStringLiteral("code`name"), cancel, false);
    });
    onValidate(txt2, [this, itemList](bool& cancel) {
        if (!txt2->text().trimmed().isEmpty())
            lookupBox(txt2, QStringLiteral("MediMast"), itemList(false), QStringLiteral("code`name"), cancel, false);
    });
}

frmstockpos::~frmstockpos() = default;

// Replaces the text of the box with the code the lookup returns. If the lookup throws, the message
// is shown and the box cleared, which for a required box then counts as empty. cancel is only ever
// set to true here, never reset.
void frmstockpos::lookupBox(QLineEdit* box, const QString& table, const QString& listQuery, const QString& orders,
                            bool& cancel, bool keepFocusWhenEmpty)
{
    common::PickListSource list{table, QStringLiteral("code"), listQuery, QStringLiteral("code"), orders,
                                QStringLiteral("Search form")};
    try {
        box->setText(common::lookupTextCode(box->text(), list));
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
        box->clear();
    }
    if (keepFocusWhenEmpty && box->text().isEmpty())
        cancel = true;
}

PosParams frmstockpos::params() const
{
    PosParams p;
    p.store = txtStoreCode->text();
    p.from = dateFrom->date();
    p.to = date2->date();
    p.fromItem = txtfrom->text();
    p.toItem = txt2->text();
    p.group = txtGroup->text();
    p.valuation = cmbValuation->currentText();
    // Everything except "No" counts as yes, whatever the case or outer blanks: " no " gives false,
    // while "Yes" and an empty box give true.
    p.showUnmoved = Combo2->currentText().trimmed().toUpper() != QLatin1String("NO");
    return p;
}

void frmstockpos::Command4_Click()
{
    // The old grid goes before the run starts. If the run reports false, the method returns with
    // the grid still hidden and Frame1 left as it was, so the parameters can be changed and tried
    // again.
    fg1->hide();
    Label6->hide();
    PosResult r;
    const PosParams p = params();
    // The run works on its own copy of the parameters and on the connection it is handed, not on
    // the controls. r is captured by reference, so it has to live until the call returns; it is
    // read only after a true result.
    if (!reports::runReportAside(QStringLiteral("Stock position"),
                                 [&r, p](db::Connection& link) { r = runStockPosition(p, &link); }))
        return;
    fg1->setRedraw(false);
    // Cutting the grid to its heading first drops the rows of the last run together with their
    // colours. The second call makes room for the new ones: 40 result rows need 41 grid rows.
    fg1->setRows(1);
    fg1->setRows(int(r.rows.size()) + 1);
    const QColor yellow(255, 255, 0), green(0, 255, 0);
    for (int i = 0; i < r.rows.size(); ++i) {
        const PosRow& row = r.rows[i];
        const int gr = i + 1;
        for (int c = 0; c < kPosCols; ++c)
            fg1->setTextMatrix(gr, c, row.cells[c]);
        // A total row is green all across and a yellow heading row is yellow all across. A yellow
        // item row is coloured only in columns 1 to 6, which leaves its code cell plain.
        if (row.kind == PosRow::Total)
            for (int c = 0; c < kPosCols; ++c)
                fg1->setCellBackColorAt(gr, c, green);
        else if (row.yellow)
            for (int c = row.kind == PosRow::Head ? 0 : 1; c < (row.kind == PosRow::Head ? kPosCols : 7); ++c)
                fg1->setCellBackColorAt(gr, c, yellow);
    }
    fg1->setRedraw(true);
    lblo->setText(r.lblo);
    lblr->setText(r.lblr);
    lbli->setText(r.lbli);
    lblc->setText(r.lblc);
    fg1->setRow(1);
    fg1->show();
    Label6->show();
    // The labels are placed once the grid is filled and shown, since their positions are read from
    // its view.
    placeTotals();
    Frame1->hide();
    // With the parameter frame hidden, these labels are what tells the user which range the grid
    // covers.
    LFDATE->setText(QStringLiteral("Date From :") + dateFrom->date().toString(QStringLiteral("dd/MM/yyyy")));
    L2DATE->setText(QStringLiteral("Date to :") + date2->date().toString(QStringLiteral("dd/MM/yyyy")));
    LGRP->setText(QStringLiteral("Group :") + txtGroup->text());
    LFITEM->setText(QStringLiteral("From Item :") + txtfrom->text());
    L2ITEM->setText(QStringLiteral("To Item :") + txt2->text());
}

void frmstockpos::ShowStockPos()
{
    // Row 0 is the heading, and a row with a blank code or TOTAL has no item whose ledger could be
    // opened.
    const int row = fg1->row();
    if (row < 1 || row >= fg1->rows())
        return;
    const QString code = fg1->textMatrix(row, pCode);
    if (code.trimmed().isEmpty() || code.trimmed().toUpper() == QLatin1String("TOTAL"))
        return;
    // The period runs from 00:00 on the first date to 23:59 on the last, so a movement at 15:30 on
    // the last day falls within it.
    first::openItemLedger(code, txtStoreCode->text(), QString(), QDateTime(dateFrom->date(), QTime(0, 0)),
                          QDateTime(date2->date(), QTime(23, 59)));
}

void frmstockpos::printreport(QVector<short>& args)
{
    reportt(args.isEmpty() ? 3 : args[0]);
}

void frmstockpos::reportt(int calltype)
{
    // Each print starts a new table, which ends any reference taken earlier through printTable().
    m_print = std::make_unique<db::Recordset>();
    db::Recordset& rs = *m_print;
    rs.appendField(QStringLiteral("code"), db::FieldType::Char, 20);
    for (const char* f : {"prvval", "purchase", "total", "received", "current"})
        rs.appendField(QString::fromLatin1(f), db::FieldType::Double);
    rs.appendField(QStringLiteral("name"), db::FieldType::VarChar, 2000);
    rs.appendField(QStringLiteral("grp"), db::FieldType::Char, 10);
    rs.openInMemory();
    // Total rows are left out because the print totals the columns itself: items of 100 and 50
    // with their total row of 150 would add up to 300.
    for (int r = 1; r < fg1->rows(); ++r) {
        const QString code = fg1->textMatrix(r, pCode).trimmed();
        if (code.isEmpty() || code.toUpper() == QLatin1String("TOTAL"))
            continue;
        rs.addNew();
        rs.setValue(0, fg1->textMatrix(r, pCode));
        // The name is grid column 1 but comes after the figures in the table, so each figure moves
        // down by one: column 2 goes to field 1 and column 6 to field 5. The grid's Issued column
        // thus lands in the field called received. The values are read back from the cell text, so
        // the print has the figures as displayed.
        for (int c = pPrevious; c <= pCurrent; ++c)
            rs.setValue(c - 1, common::toDouble(fg1->textMatrix(r, c)));
        rs.setValue(6, fg1->textMatrix(r, pName));
        rs.setValue(7, fg1->textMatrix(r, pGroup));
        rs.update();
    }
    // The table has no rows if no item row was found, and then there is no first record to move
    // to.
    if (rs.recordCount() > 0)
        rs.moveFirst();
    reports::ColumnList cols;
    static const struct { const char* caption; const char* field; bool total; } printed[] = {
        {"Code", "code", false},        {"name", "name", false},    {"Previous Valuation", "prvval", true},
        {"Purchase", "purchase", true}, {"Total ", "total", true},  {"Issued", "received", true},
        {"Current Balance", "current", true}};
    for (int i = 0; i < 7; ++i) {
        reports::PrintColumnOptions o;
        o.grpfl = QStringLiteral("grp");
        o.total = printed[i].total;
        // Widths are rounded to whole numbers, and 0 or less drops the column, which is how a user
        // leaves one out. The boxes supply these values even while Frame2 is hidden.
        const int width = int(std::lround(zu[i]->keptValue()));
        if (width > 0)
            common::addPrintColumn(cols, QString::fromLatin1(printed[i].caption), QString::fromLatin1(printed[i].field), width, o);
    }
    reports::ReportDefinition def;
    def.CLOSERS = false;
    common::printReport(calltype, cols, rs, def);
}

void frmstockpos::resizeEvent(QResizeEvent* event)
{
    reports::ReportWindow::resizeEvent(event);
    placeTotals();
}

// Puts each label under its grid column by translating the column's left edge from the viewport to
// the window and from there to the totals row. Both the grid and the row must stay inside this
// window for the two mappings to work.
void frmstockpos::placeTotals()
{
    QTableView* view = fg1->view();
    // The Total column has no label of its own; the word "Totals" stands under the name column.
    const struct {
        QLabel* label;
        int col;
    } under[] = {{Label6, pName}, {lblo, pPrevious}, {lblr, pPurchase}, {lbli, pIssued}, {lblc, pCurrent}};
    for (const auto& u : under) {
        // columnViewportPosition() already allows for scrolling: a column starting at 500 in a
        // grid scrolled by 120 gives 380. A column scrolled off to the left gives a negative
        // position, and its label is clipped by the row. Only x is used, as the labels fill the
        // row's height.
        const QPoint left = m_totalsRow->mapFrom(
            this, view->viewport()->mapTo(this, QPoint(view->columnViewportPosition(u.col), 0)));
        u.label->setGeometry(left.x(), 0, view->columnWidth(u.col), m_totalsRow->height());
    }
}

bool frmstockpos::formKeyDown(QKeyEvent* event)
{
    // Escape and F5 are used up here and do not reach the base window; any other key does. F5 only
    // opens the width frame, and its Hide button closes it.
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F5:
        Frame2->show();
        return true;
    default:
        break;
    }
    return reports::ReportWindow::formKeyDown(event);
}
