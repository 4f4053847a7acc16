/*
 * Builds the window that the registers share and handles its panels, keys, lookups and grid
 * drawing, while subclasses supply loading, refreshing and printing through pure virtuals. The
 * constructor creates the widgets, lays them out, hides the secondary panels and wires the
 * signals; the first show then calls load(). A run takes its selection from the panel through
 * readParams, and its rows reach the grid through showRows, with showUpdated redrawing rows that a
 * later part changed. Enter or a double click on a drawn line reads the document's keys back out
 * of the grid cells and opens that document for the store in runStore.
 */
#include "reports/registers/RegisterWindow.h"

#include "common/codelookup.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Dialogs.h"
#include "session/launchers.h"

#include <QCheckBox>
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


namespace registers {

namespace {

// Returns the widget it was given, so creating, naming and storing fit in one expression. The
// names matter at run time: the enabling handlers in the constructor find the range labels by them
// through findChild.
template <class W>
W* named(W* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

}  // namespace

RegisterWindow::~RegisterWindow() = default;

// The pure virtuals cannot be called from here, because the subclass part of the object does not
// exist yet; that is why load() waits for showEvent. Every widget gets a parent, so Qt deletes
// them with the window.
RegisterWindow::RegisterWindow(QWidget* parent, int cols)
    : reports::ReportWindow(parent)
    , colcount(cols)
{
    // Closing deletes the window, so it must be created with new, and a pointer kept elsewhere
    // dangles after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    salframe = named(new QGroupBox(QStringLiteral("Enter Parameter"), this), "salframe");
    txtStoreCode = named(new QLineEdit(salframe), "txtStoreCode");
    Optdate = named(new QRadioButton(QStringLiteral("Date"), salframe), "Optdate");
    Optbill = named(new QRadioButton(QStringLiteral("Bill"), salframe), "Optbill");
    // Optdate and Optbill exclude each other because they share the parent salframe. setChecked
    // emits toggled but not clicked, so it would not run the clicked handlers connected further
    // down.
    Optdate->setChecked(true);
    fdate = named(new QDateEdit(salframe), "fdate");
    tdate = named(new QDateEdit(salframe), "tdate");
    // Both ends of the period start at today, so an untouched panel asks for a single day.
    for (QDateEdit* d : {fdate, tdate}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDate(QDate::currentDate());
    }
    Txtfbill = named(new QLineEdit(salframe), "Txtfbill");
    Txttbill = named(new QLineEdit(salframe), "Txttbill");
    Txtfitem = named(new QLineEdit(salframe), "Txtfitem");
    Txttitem = named(new QLineEdit(salframe), "Txttitem");
    Chkitem = named(new QCheckBox(QStringLiteral("All Item"), salframe), "Chkitem");
    Command1 = named(new QPushButton(QStringLiteral("Show"), salframe), "Command1");
    // Left empty here and placed between the shared rows and the Show button, so a subclass can
    // add range rows without touching the shared form.
    extraParams = new QWidget(salframe);
    auto* pf = new QFormLayout;
    pf->addRow(QStringLiteral("Store"), txtStoreCode);
    auto* opts = new QHBoxLayout;
    opts->addWidget(Optdate);
    opts->addWidget(Optbill);
    pf->addRow(opts);
    auto* dates = new QHBoxLayout;
    dates->addWidget(named(new QLabel(QStringLiteral("From Date"), salframe), "Lblfdate"));
    dates->addWidget(fdate);
    dates->addWidget(named(new QLabel(QStringLiteral("To"), salframe), "Lbltdate"));
    dates->addWidget(tdate);
    pf->addRow(dates);
    auto* bills = new QHBoxLayout;
    bills->addWidget(named(new QLabel(QStringLiteral("From"), salframe), "Lblfbill"));
    bills->addWidget(Txtfbill);
    bills->addWidget(named(new QLabel(QStringLiteral("To"), salframe), "Lbltbill"));
    bills->addWidget(Txttbill);
    pf->addRow(bills);
    auto* items = new QHBoxLayout;
    items->addWidget(named(new QLabel(QStringLiteral("From Item"), salframe), "Lblfitem"));
    items->addWidget(Txtfitem);
    items->addWidget(named(new QLabel(QStringLiteral("To Item"), salframe), "Lbltitem"));
    items->addWidget(Txttitem);
    items->addWidget(Chkitem);
    pf->addRow(items);
    paramLayout = new QVBoxLayout(salframe);
    paramLayout->addLayout(pf);
    paramLayout->addWidget(extraParams);
    paramLayout->addWidget(Command1);

    frmdec = named(new QGroupBox(QStringLiteral("Settings"), this), "frmdec");
    cmbWrap = named(new QComboBox(frmdec), "cmbWrap");
    cmbdec = named(new QComboBox(frmdec), "cmbdec");
    // Index 0 is "Y", so wrapping and decimal places both start switched on.
    for (QComboBox* c : {cmbWrap, cmbdec}) {
        c->addItems({QStringLiteral("Y"), QStringLiteral("N")});
        c->setCurrentIndex(0);
    }
    // The three choices get a group box of their own as parent: radio buttons exclude each other
    // per parent, so another radio button placed in frmdec would not join this set.
    auto* show = new QGroupBox(QStringLiteral("Show"), frmdec);
    Optall = named(new QRadioButton(QStringLiteral("All"), show), "Optall");
    Optmarked = named(new QRadioButton(QStringLiteral("Marked"), show), "Optmarked");
    Optunmarked = named(new QRadioButton(QStringLiteral("Unmarked"), show), "Optunmarked");
    Optall->setChecked(true);
    auto* sl = new QHBoxLayout(show);
    sl->addWidget(Optall);
    sl->addWidget(Optmarked);
    sl->addWidget(Optunmarked);
    cmdmarkref = named(new QPushButton(QStringLiteral("Re&fresh"), frmdec), "cmdmarkref");
    auto* df = new QFormLayout(frmdec);
    df->addRow(QStringLiteral("Wrap Report"), cmbWrap);
    df->addRow(QStringLiteral("Show Decimal places in Quantity"), cmbdec);
    df->addRow(show);
    df->addRow(cmdmarkref);

    frmAdditional = named(new QGroupBox(QStringLiteral("Additional Fields for Printing"), this), "frmAdditional");
    PurSaleGrid = named(new ui::FlexGrid(frmAdditional), "PurSaleGrid");
    cmdSettings = named(new QPushButton(QStringLiteral("Save Settings"), frmAdditional), "cmdSettings");
    cmdLoad = named(new QPushButton(QStringLiteral("Load Default Settings"), frmAdditional), "cmdLoad");
    Command5 = named(new QPushButton(QStringLiteral("Hide"), frmAdditional), "Command5");
    auto* al = new QVBoxLayout(frmAdditional);
    al->addWidget(PurSaleGrid, 1);
    al->addWidget(new QLabel(QStringLiteral("Press F11 for selecting columns"), frmAdditional));
    auto* ab = new QHBoxLayout;
    ab->addWidget(cmdSettings);
    ab->addWidget(cmdLoad);
    ab->addWidget(Command5);
    al->addLayout(ab);

    oframe = named(new QGroupBox(QStringLiteral("Order By"), this), "oframe");
    Command2 = named(new QPushButton(QStringLiteral("&Range"), this), "Command2");
    refbuton = named(new QPushButton(QStringLiteral("Re&fresh"), this), "refbuton");
    Command3 = named(new QPushButton(QStringLiteral("Exit"), this), "Command3");
    Chksum = named(new QCheckBox(QStringLiteral("Summary Only"), this), "Chksum");
    Fgrid = addGrid("Fgrid");
    tottext = named(new QLineEdit(this), "tottext");
    totlabel = named(new QLabel(QStringLiteral("Total Amt"), this), "totlabel");
    TXTQTY = named(new QLineEdit(this), "TXTQTY");
    Label8 = named(new QLabel(QStringLiteral("Total Qty"), this), "Label8");
    Label5 = named(new QLabel(this), "Label5");
    Label6 = named(new QLabel(this), "Label6");
    Label7 = named(new QLabel(this), "Label7");
    Label2 = named(new QLabel(QStringLiteral("F5:Show Selection criteria"), this), "Label2");
    Label3 = named(new QLabel(QStringLiteral("F6:Show Additional Fields for Printing"), this), "Label3");
    Label11 = named(new QLabel(this), "Label11");
    PrintFrame1 = named(new controls::PrintFrame(this), "PrintFrame1");
    tottext->setReadOnly(true);
    TXTQTY->setReadOnly(true);

    auto* top = new QHBoxLayout;
    top->addWidget(salframe, 2);
    auto* side = new QVBoxLayout;
    side->addWidget(oframe);
    side->addWidget(frmdec);
    side->addWidget(frmAdditional, 1);
    top->addLayout(side, 1);
    auto* caps = new QHBoxLayout;
    caps->addWidget(Label5);
    caps->addWidget(Label6);
    caps->addWidget(Label7);
    caps->addStretch(1);
    auto* totals = new QHBoxLayout;
    totals->addWidget(Chksum);
    totals->addWidget(Command2);
    totals->addWidget(refbuton);
    totals->addWidget(totlabel);
    totals->addWidget(tottext);
    totals->addWidget(Label8);
    totals->addWidget(TXTQTY);
    totals->addWidget(PrintFrame1);
    totals->addWidget(Command3);
    auto* help = new QHBoxLayout;
    help->addWidget(Label2);
    help->addWidget(Label3);
    help->addWidget(Label11);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addLayout(caps);
    main->addWidget(Fgrid, 1);
    main->addLayout(totals);
    main->addLayout(help);
    resize(1000, 680);

    // Both panels stay out of the way until asked for: formKeyDown toggles frmdec on F7 and
    // frmAdditional on F6. The parameter panel is not hidden, since a run starts from it.
    frmdec->hide();
    frmAdditional->hide();
    PrintFrame1->hide();   // shown with the first register
    // The list type is spelled out because the entries mix QLineEdit and QLabel pointers, from
    // which no common element type can be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{tottext, totlabel, TXTQTY, Label8, Label5, Label6, Label7})
        w->hide();
    PrintFrame1->setHostForm(this);
    Fgrid->setFixedCols(0);

    // This button only ever shows the panel, whereas F5 toggles it.
    connect(Command2, &QPushButton::clicked, salframe, &QWidget::show);
    connect(Command3, &QPushButton::clicked, this, &QWidget::close);
    connect(Command5, &QPushButton::clicked, frmAdditional, &QWidget::hide);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
    // The labels are found by object name at each click, and the result is used without a null
    // check, so the names given above and the ones here must change together. The casts give the
    // list one element type.
    connect(Optbill, &QRadioButton::clicked, this, [this] {
        for (QWidget* w : {static_cast<QWidget*>(fdate), static_cast<QWidget*>(tdate),
                           findChild<QWidget*>(QStringLiteral("Lblfdate")), findChild<QWidget*>(QStringLiteral("Lbltdate"))})
            w->setEnabled(false);
        for (QWidget* w : {static_cast<QWidget*>(Txtfbill), static_cast<QWidget*>(Txttbill),
                           findChild<QWidget*>(QStringLiteral("Lblfbill")), findChild<QWidget*>(QStringLiteral("Lbltbill"))})
            w->setEnabled(true);
    });
    connect(Optdate, &QRadioButton::clicked, this, [this] {
        for (QWidget* w : {static_cast<QWidget*>(fdate), static_cast<QWidget*>(tdate),
                           findChild<QWidget*>(QStringLiteral("Lblfdate")), findChild<QWidget*>(QStringLiteral("Lbltdate"))})
            w->setEnabled(true);
        for (QWidget* w : {static_cast<QWidget*>(Txtfbill), static_cast<QWidget*>(Txttbill),
                           findChild<QWidget*>(QStringLiteral("Lblfbill")), findChild<QWidget*>(QStringLiteral("Lbltbill"))})
            w->setEnabled(false);
    });
    // Uses toggled rather than clicked, so a setChecked from code also updates the boxes.
    // Disabling keeps the typed codes, and unticking brings them back into use.
    connect(Chkitem, &QCheckBox::toggled, this, [this](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(Txtfitem), static_cast<QWidget*>(Txttitem),
                           findChild<QWidget*>(QStringLiteral("Lblfitem")), findChild<QWidget*>(QStringLiteral("Lbltitem"))})
            w->setEnabled(!on);
    });
    connect(Fgrid, &ui::FlexGrid::DblClick, this, &RegisterWindow::openFromLine);
    // Key 13 is Enter. k is a reference, so setting it to 0 hands the change back to the grid that
    // raised the signal.
    connect(Fgrid, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (k == 13) {
            openFromLine();
            k = 0;
        }
    });
    // Key 122 is F11, the key named in the hint under the grid. Enter marks a row too, but only
    // F11 is zeroed; Enter keeps its value for whatever the grid does next.
    connect(PurSaleGrid, &ui::FlexGrid::KeyDown, this, [this](int& key, int) {
        if (key == 122 || key == 13)
            toggleMark();
        if (key == 122)
            key = 0;
    });
    // Column 1 holds the mark, so a double click in another column leaves it alone.
    connect(PurSaleGrid, &ui::FlexGrid::DblClick, this, [this] {
        if (PurSaleGrid->col() == 1)
            toggleMark();
    });
    // Only the print width is typed; the grid's own editor opens on it.
    // A list with one typed column: a letter elsewhere still finds a row.
    PurSaleGrid->setEditsCells(false);
    PurSaleGrid->setEditorFor([](int, int col) -> std::optional<ui::FlexGrid::EditorKind> {
        if (col == 4)
            return ui::FlexGrid::EditorKind::Number;   // a width: a digit replaces it
        return std::nullopt;
    });
    runtime().setCausesValidation(Command3, false);
    // None of these four handlers sets the cancel flag: the item ones ignore it and lookupBill
    // leaves its parameter unnamed. Holding the user in a box is done only by lookupStore, on
    // request.
    onValidate(Txtfbill, [this](bool& c) { lookupBill(Txtfbill, c); });
    onValidate(Txttbill, [this](bool& c) { lookupBill(Txttbill, c); });
    onValidate(Txtfitem, [this](bool&) { lookupCodeIn(Txtfitem, QStringLiteral("MediMast"), QStringLiteral("Search form")); });
    onValidate(Txttitem, [this](bool&) { lookupCodeIn(Txttitem, QStringLiteral("MediMast"), QStringLiteral("Search form")); });
}

// Runs load() once, before the base class handles the first show. The flag is set before the call,
// so a further show event raised while load() is running does not start it again. Hiding and
// showing the window later keeps its contents.
void RegisterWindow::showEvent(QShowEvent* event)
{
    if (!m_loaded) {
        m_loaded = true;
        load();
    }
    reports::ReportWindow::showEvent(event);
}

// Gives up without printing when readRest() reports failure, so a partly read register is not
// printed. With no argument the print mode is 3; otherwise the first argument is the mode.
void RegisterWindow::printreport(QVector<short>& args)
{
    // The print holds the whole register.
    if (!readRest())
        return;
    printregister(args.isEmpty() ? 3 : args[0]);
}

// Returning true reports the key as handled; keys other than these three go on to the base class.
bool RegisterWindow::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_F5:
        salframe->setVisible(!salframe->isVisible());
        return true;
    case Qt::Key_F6:
        frmAdditional->setVisible(!frmAdditional->isVisible());
        return true;
    case Qt::Key_F7:
        frmdec->setVisible(!frmdec->isVisible());
        return true;
    default:
        break;
    }
    return reports::ReportWindow::formKeyDown(event);
}

// Draws only the new tail of the run. With from 50, 80 rows and firstRow 1, the grid gets at least
// 81 rows and grid rows 51 to 80 are filled. Empty cells are skipped to save calls, so the target
// rows must be blank beforehand; showUpdated is the one that overwrites old text.
void RegisterWindow::showRows(const QVector<GridRow>& rows, int from, int firstRow, int cols)
{
    Fgrid->setRedraw(false);
    // Only grows the grid, so rows already there are never cut off by a shorter run; clearing is
    // left to the caller.
    Fgrid->setRows(std::max(Fgrid->rows(), firstRow + int(rows.size())));
    bool merged = false;
    for (int i = from; i < rows.size(); ++i) {
        const GridRow& g = rows[i];
        const int r = firstRow + i;
        // Stops at the shorter of the two, since a row may carry fewer cells than the grid has
        // columns.
        for (int c = 0; c < cols && c < g.cells.size(); ++c)
            if (!g.cells[c].isEmpty())
                Fgrid->setTextMatrix(r, c, g.cells[c]);
        if (g.merge) {
            Fgrid->setMergeRow(r, true);
            merged = true;
        }
        // A negative colour means none. The row's colour goes on first and the single cell's after
        // it, so the cell's is the later setting where both apply.
        if (g.colour >= 0)
            Fgrid->setRowBackColor(r, ui::FlexGrid::fromVbColor(g.colour));
        if (g.colourCol >= 0 && g.colourOfCell >= 0)
            Fgrid->setCellBackColorAt(r, g.colourCol, ui::FlexGrid::fromVbColor(g.colourOfCell));
    }
    // The grid-wide merge mode is switched on only when a row in this batch asks for it, and a
    // later batch without merged rows leaves it on.
    if (merged)
        Fgrid->setMergeCells(ui::FlexGrid::flexMergeRestrictRows);
    Fgrid->setRedraw(true);
}

// Here shown must be the number of rows drawn before the new part. With shown 50, firstRow 1 and
// updated holding 3 and 60, row 3 is redrawn at grid row 4, row 60 is passed over, and done ends
// at 2. A passed-over row still counts as done, so showRows has to draw it. Empty cells are
// written too, which clears text that a later part removed.
void RegisterWindow::showUpdated(const QVector<GridRow>& rows, const QVector<int>& updated, int& done, int shown,
                                 int firstRow, int cols)
{
    for (; done < updated.size(); ++done) {
        const int i = updated[done];
        if (i >= shown)
            continue;   // not drawn yet: it comes with the new rows
        const GridRow& g = rows[i];
        const int r = firstRow + i;
        for (int c = 0; c < cols && c < g.cells.size(); ++c)
            Fgrid->setTextMatrix(r, c, g.cells[c]);
        Fgrid->setMergeRow(r, g.merge);
        if (g.colour >= 0)
            Fgrid->setRowBackColor(r, ui::FlexGrid::fromVbColor(g.colour));
        if (g.colourCol >= 0 && g.colourOfCell >= 0)
            Fgrid->setCellBackColorAt(r, g.colourCol, ui::FlexGrid::fromVbColor(g.colourOfCell));
    }
}

void RegisterWindow::openFromLine()
{
    // Row 0 is the heading. Column 1 must hold the bill number and column 19 the transaction code,
    // so a subclass that moves them has to change this too. A line with either one blank, such as
    // a heading or total without them, opens nothing.
    const int row = Fgrid->row();
    if (row < 1 || row >= Fgrid->rows())
        return;
    const QString bill = Fgrid->textMatrix(row, 1);
    const QString tc = Fgrid->textMatrix(row, 19);
    if (bill.trimmed().isEmpty() || tc.trimmed().isEmpty())
        return;
    first::openDocumentFromRegister(tc, bill, runStore);
}

// The blank test comes after the lookup, so a code picked from the list satisfies it. cancel is
// only ever set to true here; otherwise the caller's value stands.
void RegisterWindow::lookupStore(bool& cancel, bool holdWhenBlank)
{
    common::PickListSource list{QStringLiteral("VqStore"), QStringLiteral("code"), QStringLiteral("select * from VqStore"),
                                QStringLiteral("code"), QStringLiteral("Code`Name"), QStringLiteral("Search Store")};
    txtStoreCode->setText(common::lookupTextCode(txtStoreCode->text(), list));
    if (holdWhenBlank && txtStoreCode->text().trimmed().isEmpty())
        cancel = true;
}

// A blank box is left blank, without a lookup. The store code is placed inside an SQL literal, so
// its quotes are doubled: A'B becomes A''B. text() returns a copy, so the box itself keeps what
// was typed. The same store condition goes into both the list's query and the lookup, so both stay
// within that store's bills.
void RegisterWindow::lookupBill(QLineEdit* box, bool&)
{
    if (box->text().trimmed().isEmpty())
        return;
    const QString store = txtStoreCode->text().replace(QLatin1Char('\''), QStringLiteral("''"));
    common::PickListSource list{QStringLiteral("StoreBill"), QStringLiteral("billno"),
                                QStringLiteral("select billno, name from StoreBill where gcode='") + store + QLatin1Char('\''),
                                QStringLiteral("billno"), QStringLiteral("billno`name"), QStringLiteral("Search form")};
    box->setText(common::lookupTextCode(box->text(), list, QStringLiteral(" gcode='") + store + QLatin1Char('\'')));
}

// The table name goes into the query as it stands, so it must name a table or view with code and
// name columns.
void RegisterWindow::lookupCodeIn(QLineEdit* box, const QString& table, const QString& caption)
{
    if (box->text().trimmed().isEmpty())
        return;
    common::PickListSource list{table, QStringLiteral("code"),
                                QStringLiteral("select code, name from ") + table, QStringLiteral("code"),
                                QStringLiteral("code`name"), caption};
    box->setText(common::lookupTextCode(box->text(), list));
}

// All is the fallback, so Optall itself is never tested.
Mark RegisterWindow::markChoice() const
{
    if (Optmarked->isChecked())
        return Mark::Marked;
    if (Optunmarked->isChecked())
        return Mark::Unmarked;
    return Mark::All;
}

// Copies both ranges whichever is chosen; byBill and allItems tell the reader of p which ones
// count. Only the shared fields are written, so anything else a subclass has put in p survives.
void RegisterWindow::readParams(RegisterParams& p) const
{
    p.tc = xxtc;
    p.store = txtStoreCode->text();
    p.from = fdate->date();
    p.to = tdate->date();
    p.byBill = Optbill->isChecked();
    p.fromBill = Txtfbill->text();
    p.toBill = Txttbill->text();
    p.allItems = Chkitem->isChecked();
    p.fromItem = Txtfitem->text();
    p.toItem = Txttitem->text();
    p.mark = markChoice();
    p.summary = Chksum->isChecked();
}

// A cell holding exactly "*" is cleared and any other content becomes "*". It works on the grid's
// current row, which the key and double-click handlers rely on.
void RegisterWindow::toggleMark()
{
    const int r = PurSaleGrid->row();
    PurSaleGrid->setTextMatrix(r, 1, PurSaleGrid->textMatrix(r, 1) == QLatin1String("*") ? QString() : QStringLiteral("*"));
}

}  // namespace registers
