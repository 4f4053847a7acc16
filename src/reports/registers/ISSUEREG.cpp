/*
 * Runs the issue register window: it collects the selection, reads the rows, shows them in Fgrid
 * and hands them to printing. refform starts a run and reads enough for a first screen; the base
 * window then gets at the rest through partRead, restRead and pending, which all work on m_run.
 * showPart can be called again as rows arrive and adds only what isn't on screen yet. PurSaleGrid
 * is the column chooser, and its marks, widths and print lengths are loaded and saved under xxtc.
 */
#include "reports/registers/ISSUEREG.h"
#include "reports/LongReport.h"

#include "common/globals.h"
#include "common/amounts.h"
#include "common/layoutmemory.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace registers;

// Adds the department fields and the view buttons to frames owned by the base window. The object
// names are more than labels: load() finds several of these widgets by name, so a renamed one must
// be changed there too.
ISSUEREG::ISSUEREG(QWidget* parent)
    : RegisterWindow(parent, 20)
{
    setObjectName(QStringLiteral("ISSUEREG"));
    setWindowTitle(QStringLiteral("Issue Register"));
    auto named = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); return w; };
    txtfdept = static_cast<QLineEdit*>(named(new QLineEdit(extraParams), "txtfdept"));
    txttdept = static_cast<QLineEdit*>(named(new QLineEdit(extraParams), "txttdept"));
    chkdept = static_cast<QCheckBox*>(named(new QCheckBox(QStringLiteral("All Department"), extraParams), "chkdept"));
    xtc = static_cast<QLineEdit*>(named(new QLineEdit(extraParams), "xtc"));
    auto* l = new QHBoxLayout(extraParams);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(named(new QLabel(QStringLiteral("From Department"), extraParams), "Label13"));
    l->addWidget(txtfdept);
    l->addWidget(named(new QLabel(QStringLiteral("To Department"), extraParams), "Label12"));
    l->addWidget(txttdept);
    l->addWidget(chkdept);
    l->addWidget(named(new QLabel(QStringLiteral("Status"), extraParams), "Label1"));
    l->addWidget(xtc);

    auto opt = [&](const char* n, const char* cap) {
        return static_cast<QRadioButton*>(named(new QRadioButton(QString::fromLatin1(cap), oframe), n));
    };
    opDate = opt("opDate", "Date Wise");
    opitem = opt("opitem", "Item Wise");
    optdept = opt("optdept", "Dept. Wise");
    Opparitem = opt("Opparitem", "Dept + Item Wise");
    Opitparty = opt("Opitparty", "Item + Dept Wise");
    opDate->setChecked(true);
    auto* ol = new QHBoxLayout(oframe);
    for (QRadioButton* o : {opDate, opitem, optdept, Opparitem, Opitparty})
        ol->addWidget(o);
    Label2->setText(QStringLiteral("F5: Show Selection criteria"));
    Label3->setText(QStringLiteral("F6: Show Additional Fields for Printing"));
    Label11->setText(QStringLiteral("F7:To Wrap, adjust decimal places in quantity,  marked,unmarked or all"));

    // refform hides Fgrid again through gridload, and showPart brings it back once there is a
    // result.
    connect(Command1, &QPushButton::clicked, this, [this] {
        for (QWidget* w : std::initializer_list<QWidget*>{Fgrid, Label2, Label3, PrintFrame1, Label5})
            w->show();
        refform();
    });
    connect(refbuton, &QPushButton::clicked, this, &ISSUEREG::refform);
    connect(cmdmarkref, &QPushButton::clicked, this, &ISSUEREG::refform);
    connect(cmdSettings, &QPushButton::clicked, this, &ISSUEREG::cmdsettings_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &ISSUEREG::cmdLoad_Click);
    onValidate(txtStoreCode, [this](bool& c) { lookupStore(c, true); });
    // Looked up when the user leaves the field, not at every keystroke.
    onValidate(txtfdept, [this](bool&) { lookupCodeIn(txtfdept, QStringLiteral("department"), QStringLiteral("Search form")); });
    onValidate(txttdept, [this](bool&) { lookupCodeIn(txttdept, QStringLiteral("department"), QStringLiteral("Search form")); });
}

// xxtc must be set before this runs, because it selects the saved column layout and decides
// whether the department fields are shown. They appear only for "DR" and "DI".
void ISSUEREG::load()
{
    setWindowTitle(QString());
    gridload();
    frmdec->hide();
    common::loadFormTags(this);
    txtStoreCode->setText(gStoreGroup);
    const bool dept = xxtc == QLatin1String("DR") || xxtc == QLatin1String("DI");
    for (const char* n : {"chkdept", "txtfdept", "txttdept", "xtc", "Label1", "Label13", "Label12"})
        findChild<QWidget*>(QString::fromLatin1(n))->setVisible(dept);
    txtfdept->clear();
    txttdept->clear();
}

// Reads the view from the buttons at the moment of the call, so refform and printregister each get
// the current choice. None is returned when no button is checked.
IssueView ISSUEREG::view() const
{
    if (opDate->isChecked()) return IssueView::Date;
    if (opitem->isChecked()) return IssueView::Item;
    if (Opparitem->isChecked()) return IssueView::DeptItem;
    if (Opitparty->isChecked()) return IssueView::ItemDept;
    if (optdept->isChecked()) return IssueView::Dept;
    return IssueView::None;
}

// Each chooser row carries the number of its register column in column 3, which is hidden by a
// width of 0. Rows 1 to 18 match their column numbers, but row 19 stands for column 20, so code
// must go through column 3 and not assume that row and column are equal.
void ISSUEREG::fillpursalegrid()
{
    ui::FlexGrid* g = PurSaleGrid;
    const char* caps[] = {"Column Name", "Print Y/N", "Last *", "Column no in actual grid"};
    for (int c = 0; c < 4; ++c)
        g->setTextMatrix(0, c, QString::fromLatin1(caps[c]));
    g->setColWidth(3, 0);
    // The chooser names its columns as the register grid captions them.
    const QStringList names = issueCaptions();
    for (int r = 1; r <= 18; ++r) {
        g->setTextMatrix(r, 0, names[r]);
        g->setTextMatrix(r, 3, QString::number(r));
    }
    g->setTextMatrix(19, 0, QStringLiteral("User Name"));
    g->setTextMatrix(19, 3, QStringLiteral("20"));
}

// Returns both grids to their starting state. The sizes are set before any text is written, and
// the saved layout is applied after the captions. The register and its totals stay hidden until
// showPart and showTotals have something to show.
void ISSUEREG::gridload()
{
    Fgrid->clear();
    Fgrid->setFixedCols(0);
    Fgrid->setCols(kIssueCols);
    Fgrid->setRows(2);
    Fgrid->setFixedRows(1);
    ui::FlexGrid* g = PurSaleGrid;
    g->clear();
    g->setCols(5);
    g->setRows(21);
    g->setFixedRows(1);
    g->setFixedCols(0);
    const int widths[] = {1800, 1200, 0, 0, 1300};
    for (int c = 0; c < 5; ++c)
        g->setColWidth(c, widths[c]);
    Fgrid->setColWidth(0, 1500);
    Fgrid->setColWidth(19, 0);
    const QStringList caps = issueCaptions();
    for (int c = 0; c < kIssueCols; ++c)
        Fgrid->setTextMatrix(0, c, caps[c]);
    fillpursalegrid();
    for (QWidget* w : std::initializer_list<QWidget*>{Fgrid, tottext, totlabel, TXTQTY, Label8})
        w->hide();
    loadgridsettings();
    g->setTextMatrix(0, 4, QStringLiteral("Print Length"));
}

// Finds the chooser row for a register column. A result of 0 is the heading row and means that
// nothing was found, so callers test for a value above 0.
int ISSUEREG::getcolcap(int colno) const
{
    for (int r = 1; r < PurSaleGrid->rows(); ++r)
        if (int(common::toDouble(PurSaleGrid->textMatrix(r, 3))) == colno)
            return r;
    return 0;
}

// Wipes the chooser and applies the saved layout. Register columns from 1 on are first set to
// width 0, so a column missing from the layout stays hidden.
void ISSUEREG::loadgridsettings()
{
    ui::FlexGrid* g = PurSaleGrid;
    for (int r = 1; r < g->rows(); ++r)
        for (int c = 0; c < 5; ++c)
            g->setTextMatrix(r, c, QString());
    fillpursalegrid();
    for (int c = 1; c < kIssueCols; ++c)
        Fgrid->setColWidth(c, 0);
    const QVector<LayoutRow> rows = loadIssueLayout(xxtc);
    for (int i = 0; i < rows.size() && i < colcount; ++i) {
        const LayoutRow& row = rows[i];
        if (row.colno < 0 || row.colno >= kIssueCols)
            continue;
        const int cr = getcolcap(row.colno);
        // Only a width above 200 counts as shown and gets the marks. Column 2 keeps the state as
        // loaded, which lets cmdsettings_Click tell a newly marked column from one that was marked
        // before.
        if (row.width > 200 && cr > 0) {
            g->setTextMatrix(cr, 1, QStringLiteral("*"));
            g->setTextMatrix(cr, 2, QStringLiteral("*"));
        }
        Fgrid->setColWidth(row.colno, row.width);
        if (cr > 0)
            g->setTextMatrix(cr, 4, row.printsize.isNull() ? QStringLiteral("0")
                                                           : QString::number(common::toDouble(row.printsize)));
    }
    g->setTextMatrix(0, 4, QStringLiteral("Print Length"));
}

// An unmarked column is saved with width 0. A newly marked one gets its default width, because its
// present width is that of a hidden column. One marked before keeps its current width, including
// any change the user made by dragging. The reload at the end brings the remembered marks up to
// date.
void ISSUEREG::cmdsettings_Click()
{
    ui::FlexGrid* g = PurSaleGrid;
    // Takes in a cell still being edited, so that its text is part of what is saved.
    g->commitEdit();
    QVector<LayoutRow> rows;
    for (int r = 1; r < g->rows(); ++r) {
        if (g->textMatrix(r, 0).trimmed().isEmpty())
            continue;
        const int col = int(common::toDouble(g->textMatrix(r, 3)));
        if (g->textMatrix(r, 1) != QLatin1String("*"))
            rows.append({col, 0, QVariant()});
        else if (g->textMatrix(r, 2) != QLatin1String("*"))
            rows.append({col, issueDefaultWidth(col), common::toDouble(g->textMatrix(r, 4))});
        else
            rows.append({col, Fgrid->colWidth(col), common::toDouble(g->textMatrix(r, 4))});
    }
    saveIssueLayout(xxtc, rows);
    ui::dialogs().msgBox(QStringLiteral("Settings has been saved...."), ui::MsgButtons::OK, ui::MsgIcon::Information);
    loadgridsettings();
}

void ISSUEREG::cmdLoad_Click()
{
    resetIssueLayout(xxtc);
    loadgridsettings();
    ui::dialogs().msgBox(QStringLiteral("Default settings has been loaded..."), ui::MsgButtons::OK,
                         ui::MsgIcon::Information);
}

// Stops the old run before m_run is released, then sets the shown counters to 0 so that showPart
// starts from the first row. If the first read doesn't succeed, it returns with no run and the
// grid cleared and hidden.
void ISSUEREG::refform()
{
    // A run still reading is dropped with its rows.
    stopReading();
    m_run.reset();
    m_shown = m_shownWidths = 0;
    m_shownUpdates = 0;
    gridload();
    tottext->clear();
    TXTQTY->clear();
    salframe->hide();
    frmdec->hide();
    IssueParams p;
    readParams(p);
    p.allDepts = chkdept->isChecked();
    p.fromDept = txtfdept->text();
    p.toDept = txttdept->text();
    p.view = view();
    runStore = p.store;
    std::shared_ptr<IssueRegisterRun> run;
    // The parameters are copied into the function, while run is filled by reference. m_run takes
    // it over only after a successful read, so the window doesn't hold a half-made run.
    if (!readFirstPart(QStringLiteral("Issue register"), [&run, p](db::Connection& link) {
            run = std::make_shared<IssueRegisterRun>(p);
            run->readMore(link, kFirstScreenLines);
        }))
        return;
    m_run = std::move(run);
    showFirstPart();
}

registers::RegisterWindow::PartRead ISSUEREG::partRead() const
{
    return partReadOf(m_run);
}

std::function<void(db::Connection&)> ISSUEREG::restRead() const
{
    return restReadOf(m_run);
}

bool ISSUEREG::pending() const
{
    return pendingOf(m_run);
}

// The counters remember how many widths, updates and rows are already on screen, so each call
// carries on from there. Changed rows are redrawn before new ones are added, and m_shown moves on
// only after both. The captions are set while m_shown is still 0.
void ISSUEREG::showPart()
{
    const IssueResult& r = lastRun();
    if (m_shown == 0) {
        if (r.deptCaption)
            Fgrid->setTextMatrix(0, 3, QStringLiteral("Department"));
        for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label7})
            w->show();
        Label5->setText(r.rangecap);
        Label6->setText(r.itemcap);
        Label7->setText(r.deptcap);
    }
    for (; m_shownWidths < r.widths.size(); ++m_shownWidths)
        Fgrid->setColWidth(r.widths[m_shownWidths].first, r.widths[m_shownWidths].second);
    showUpdated(r.rows, r.updatedRows, m_shownUpdates, m_shown, 1, kIssueCols);
    showRows(r.rows, m_shown, 1, kIssueCols);
    m_shown = int(r.rows.size());
    Fgrid->show();
}

// Makes room for five lines beyond the data without shrinking the grid: 10 rows need 15 lines, and
// a grid that already has 20 keeps them.
void ISSUEREG::showTotals()
{
    const IssueResult& r = lastRun();
    Fgrid->setRows(std::max(Fgrid->rows(), std::max(2, int(r.rows.size()) + 5)));
    for (QWidget* w : std::initializer_list<QWidget*>{tottext, totlabel, TXTQTY, Label8})
        w->show();
    tottext->setText(common::formatAmount(r.totAmt, 2, false, true, 0, false, true, -1, false, false));
    // The number of quantity decimals is a setting with a default of 0. In the usual rounding mode
    // nearbyint takes halves to the even number, so 2.5 gives 2.
    const int d = int(std::nearbyint(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")))));
    TXTQTY->setText(common::formatAmount(r.totQty, 2, false, true, 0, true, true, d, false, false));
}

// The view, wrap choice and marks are read from the window now, while the dates and captions come
// from the last run.
void ISSUEREG::printregister(int mode)
{
    IssuePrint p;
    p.view = view();
    p.summary = Chksum->isChecked();
    p.wrap = cmbWrap->currentText();
    p.grid = gridText();
    PurSaleGrid->commitEdit();
    // Starts at the heading row so that the position in marks and lengths equals the chooser row:
    // entry 5 belongs to row 5.
    for (int r = 0; r < PurSaleGrid->rows(); ++r) {
        p.marks.append(PurSaleGrid->textMatrix(r, 1));
        p.lengths.append(common::toDouble(PurSaleGrid->textMatrix(r, 4)));
    }
    const IssueResult& r = lastRun();
    p.fromdate = r.fromdate;
    p.todate = r.todate;
    p.itemcap = r.itemcap;
    p.deptcap = r.deptcap;
    p.markcap = r.markcap;
    printIssueRegister(mode, p);
}
