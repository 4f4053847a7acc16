/*
 * Runs the store register window: it takes the filters, reads the documents in parts and fills the
 * grid while more arrive. refform drops a run in progress, lays out the grid and starts a new run;
 * showPart then adds the rows read since the last call and showTotals puts in the sums.
 * PurSaleGrid describes the columns of the main grid, Fgrid, and its layout is loaded and saved
 * per transaction code and view. The order loadgridsettings, refform, adjustgrid matters: the last
 * step reads print widths set by the first and changes screen widths laid out by the second.
 */
#include "reports/registers/salreg.h"
#include "reports/LongReport.h"
#include "reports/frmheadfoot.h"

#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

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

using namespace registers;

salreg::salreg(QWidget* parent)
    : RegisterWindow(parent, kStoreCols)
{
    setObjectName(QStringLiteral("salreg"));
    setWindowTitle(QStringLiteral("Sales Register..."));
    Txtfparty = new QLineEdit(extraParams);
    Txtfparty->setObjectName(QStringLiteral("Txtfparty"));
    Txttparty = new QLineEdit(extraParams);
    Txttparty->setObjectName(QStringLiteral("Txttparty"));
    Chkparty = new QCheckBox(QStringLiteral("All party"), extraParams);
    Chkparty->setObjectName(QStringLiteral("Chkparty"));
    auto* l = new QHBoxLayout(extraParams);
    auto* lf = new QLabel(QStringLiteral("From Party"), extraParams);
    lf->setObjectName(QStringLiteral("Lblfparty"));
    auto* lt = new QLabel(QStringLiteral("To Party"), extraParams);
    lt->setObjectName(QStringLiteral("Lbltparty"));
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(lf);
    l->addWidget(Txtfparty);
    l->addWidget(lt);
    l->addWidget(Txttparty);
    l->addWidget(Chkparty);
    // Ticking the box disables both bounds but leaves their text, so clearing it brings the old
    // range back. params() passes the texts along with the flag in either state.
    connect(Chkparty, &QCheckBox::toggled, this, [this, lf, lt](bool on) {
        for (QWidget* w : {static_cast<QWidget*>(Txtfparty), static_cast<QWidget*>(Txttparty), static_cast<QWidget*>(lf),
                           static_cast<QWidget*>(lt)})
            w->setEnabled(!on);
    });

    cmborder = new QComboBox(oframe);
    cmborder->setObjectName(QStringLiteral("cmborder"));
    cmborder->setEditable(true);
    (new QHBoxLayout(oframe))->addWidget(cmborder);

    auto* form = qobject_cast<QFormLayout*>(frmdec->layout());
    // Inserts its row at the top of the form, so the combos end up in reverse order of creation:
    // Combo1 first, then cmbSummary, then cmbAmtwords.
    auto combo = [&](const char* name, const char* label, QStringList items, bool editable) {
        auto* c = new QComboBox(frmdec);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(editable);
        c->addItems(items);
        form->insertRow(0, QString::fromLatin1(label), c);
        return c;
    };
    cmbAmtwords = combo("cmbAmtwords", "Show Net Amount in Words", {"No", "Yes"}, true);
    cmbSummary = combo("cmbSummary", "Print Summary only ", {"No", "Yes"}, false);
    Combo1 = combo("Combo1", "Header Footer Format", {}, false);
    Label11->setText(QStringLiteral("F7:To Wrap, adjust decimal places in quantity,  marked,unmarked or all")
                     + QString(37, QLatin1Char(' ')) + QStringLiteral("F9: To set Header & Footer"));

    connect(Command1, &QPushButton::clicked, this, &salreg::Command1_Click);
    // adjustgrid has to come last: refform lays out the columns anew through gridload, which would
    // undo the widths adjustgrid sets.
    auto refresh = [this] {
        loadgridsettings();
        refform();
        adjustgrid();
    };
    connect(refbuton, &QPushButton::clicked, this, refresh);
    connect(cmdmarkref, &QPushButton::clicked, this, refresh);
    connect(cmdSettings, &QPushButton::clicked, this, &salreg::cmdsettings_Click);
    connect(cmdLoad, &QPushButton::clicked, this, &salreg::cmdLoad_Click);
    onValidate(txtStoreCode, [this](bool& c) { lookupStore(c, false); });
    onValidate(Txtfparty, [this](bool&) { lookupCodeIn(Txtfparty, QStringLiteral("client"), QStringLiteral("Search form")); });
    onValidate(Txttparty, [this](bool&) { lookupCodeIn(Txttparty, QStringLiteral("client"), QStringLiteral("Search form")); });
}

void salreg::load()
{
    // One header and footer code serves this window whatever its transaction code; F9 hands it to
    // the editor.
    headfootcode = QStringLiteral("SR");
    pursalegridload();
    cmborder->addItems(storeViewNames());
    cmborder->setCurrentIndex(0);
    Combo1->addItems({QStringLiteral("Report format"), QStringLiteral("Letter format")});
    Combo1->setCurrentIndex(0);
    static const QHash<QString, QString> captions = {
        {"SA", "Sale Register"},   {"PU", "Purchase Register"},  {"SR", "Sale Return Register"},
        {"PR", "Purchase Return Register"}, {"CS", "Challan Sale Register"}, {"CG", "Challan Received Register"},
        {"IH", "Issue Hire Register"}, {"RH", "Hire Received Register"}};
    setWindowTitle(captions.value(xxtc));
    gridload();
    frmdec->hide();
    common::loadFormTags(this);
    cmbSummary->setCurrentText(QStringLiteral("No"));
    txtStoreCode->setText(gStoreGroup);
}

// readParams of the base class fills the shared filters first; the party range and the view are
// this window's own additions. The view travels as the text of the combo, which the user can also
// type.
StoreParams salreg::params() const
{
    StoreParams p;
    readParams(p);
    p.allParties = Chkparty->isChecked();
    p.fromParty = Txtfparty->text();
    p.toParty = Txttparty->text();
    p.view = cmborder->currentText();
    return p;
}

// refform hides Fgrid again by way of gridload, and showPart shows it once the first rows are
// there. If the first read fails, the grid therefore stays hidden.
void salreg::Command1_Click()
{
    for (QWidget* w : std::initializer_list<QWidget*>{Fgrid, Label2, Label3, PrintFrame1, Label5})
        w->show();
    loadgridsettings();
    refform();
    adjustgrid();
}

// Sets the grid back to a caption row and one empty row, and hides it with its totals until
// showPart and showTotals bring them back. No width is set here for column 24; adjustgrid widens
// it when its print width is above zero.
void salreg::gridload()
{
    Fgrid->clear();
    Fgrid->setFixedCols(0);
    Fgrid->setCols(kStoreCols);
    Fgrid->setRows(2);
    Fgrid->setFixedRows(1);
    const QStringList caps = storeCaptions();
    const QVector<int> widths = storeWidths();
    for (int c = 0; c < kStoreCols; ++c) {
        Fgrid->setTextMatrix(0, c, caps[c]);
        if (c != 24)
            Fgrid->setColWidth(c, widths[c]);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Fgrid, tottext, totlabel, TXTQTY, Label8})
        w->hide();
}

// Builds the list of columns the user can lay out. Row r describes column r - 1 of Fgrid, and that
// number is kept in column 3, which has zero width: row 15, for example, holds 14. Rows without a
// name in column 0 are passed over when a layout is loaded or saved.
void salreg::pursalegridload()
{

    ui::FlexGrid* g = PurSaleGrid;
    g->setFixedRows(0);
    g->setFixedCols(0);
    g->setCols(5);
    g->setRows(kStoreCols + 2);
    const char* caps[] = {"Name", "Mark", "Column Width", "Column No", "Print Width"};
    const int widths[] = {1800, 300, 0, 0, 1300};
    for (int c = 0; c < 5; ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(caps[c]));
        g->setColWidth(c, widths[c]);
    }
    QStringList names = storeCaptions().mid(0, 18);
    // Two captions can be set by the installation; the second argument is the name used otherwise.
    // Index 13 of the names lands in row 14, which describes grid column 13.
    names[13] = common::getTuningValue(QStringLiteral("syiscodefl1"), QStringLiteral("Batch No"));
    names[14] = common::getTuningValue(QStringLiteral("syimblfl2ca"), QStringLiteral("Qty2"));
    for (int r = 1; r <= 18; ++r)
        g->setTextMatrix(r, 0, names[r - 1]);
    // The two named columns beyond the first eighteen: row 25 describes grid column 24 and row 26
    // column 25. The rows between 18 and 25 stay unnamed.
    g->setTextMatrix(25, 0, QStringLiteral("Invoice Amount"));
    g->setTextMatrix(26, 0, QStringLiteral("User Name"));
    for (int r = 1; r <= kStoreCols; ++r)
        g->setTextMatrix(r, 3, QString::number(r - 1));
}

// Named rows are first set to a print width of 0, so a column absent from the saved layout does
// not keep the width of the view shown before. A saved row for column 7 then puts its print width
// in row 8.
void salreg::loadgridsettings()
{
    ui::FlexGrid* g = PurSaleGrid;
    for (int r = 1; r < g->rows(); ++r)
        if (!g->textMatrix(r, 0).trimmed().isEmpty())
            g->setTextMatrix(r, 4, QStringLiteral("0"));
    for (const LayoutRow& row : loadStoreLayout(xxtc, cmborder->currentText())) {
        if (row.colno < 0 || row.colno >= kStoreCols)
            continue;   // a column this grid does not have
        Fgrid->setColWidth(row.colno, row.width);
        g->setTextMatrix(row.colno + 1, 4, row.printsize.isNull() ? QStringLiteral("0")
                                                                   : QString::number(common::toDouble(row.printsize)));
    }
}

void salreg::cmdsettings_Click()
{
    QVector<LayoutRow> rows;
    ui::FlexGrid* g = PurSaleGrid;
    // Takes over a cell still being edited; otherwise the width just typed would be missing from
    // the saved layout.
    g->commitEdit();
    for (int r = 1; r < g->rows(); ++r) {
        if (g->textMatrix(r, 0).trimmed().isEmpty())
            continue;
        const int col = int(common::toDouble(g->textMatrix(r, 3)));
        // Two widths are saved for a column: the screen width as it now stands in Fgrid, and the
        // print width typed in column 4.
        rows.append({col, Fgrid->colWidth(col), common::toDouble(g->textMatrix(r, 4))});
    }
    saveStoreLayout(xxtc, cmborder->currentText(), rows);
    ui::dialogs().msgBox(QStringLiteral("Settings has been saved...."), ui::MsgButtons::OK, ui::MsgIcon::Information);
    loadgridsettings();
}

// Resets the layout of the current transaction code and view, then reads it back into both grids.
void salreg::cmdLoad_Click()
{
    resetStoreLayout(xxtc, cmborder->currentText());
    loadgridsettings();
    ui::dialogs().msgBox(QStringLiteral("Default settings has been loaded..."), ui::MsgButtons::OK,
                         ui::MsgIcon::Information);
}

// Starts the register afresh with the filters as they stand now. The counters and the print
// captions are reset with the run because they describe its rows; a leftover m_shown would make
// showPart skip rows of the new run.
void salreg::refform()
{
    // A run still reading is dropped with its rows.
    stopReading();
    m_run.reset();
    m_shown = 0;
    m_shownUpdates = 0;
    m_grpcap.reset();
    m_secondgrpcap.reset();
    gridload();
    tottext->clear();
    TXTQTY->clear();
    salframe->hide();
    frmdec->hide();
    const StoreParams p = params();
    runStore = p.store;
    Fgrid->setRows(2);
    // A view with widths of its own replaces those gridload gave to columns 0, 1, 2, 3 and 9. The
    // list then has to hold at least five entries.
    const QVector<int> vw = storeViewWidths(viewOf(p.view));
    if (!vw.isEmpty()) {
        const int cols[] = {0, 1, 2, 3, 9};
        for (int i = 0; i < 5; ++i)
            Fgrid->setColWidth(cols[i], vw[i]);
    }
    // Comes after the widths of the view, since a summary hides columns 2, 3 and 9 that those may
    // just have opened.
    if (p.summary)
        readjustGrid();
    std::shared_ptr<StoreRegisterRun> run;
    // The run is kept in a local until the first part is in. When the read fails, m_run stays
    // empty, lastRun() gives the empty m_none and nothing is drawn. The callback has its own copy
    // of the parameters, so later changes to the controls do not reach this run.
    if (!readFirstPart(QStringLiteral("Register"), [&run, p](db::Connection& link) {
            run = std::make_shared<StoreRegisterRun>(p);
            run->readMore(link, kFirstScreenLines);
        }))
        return;
    m_run = std::move(run);
    showFirstPart();
}

registers::RegisterWindow::PartRead salreg::partRead() const
{
    return partReadOf(m_run);
}

std::function<void(db::Connection&)> salreg::restRead() const
{
    return restReadOf(m_run);
}

bool salreg::pending() const
{
    return pendingOf(m_run);
}

// Draws what the run gained since the last call. With 40 rows shown and 100 read, rows already
// drawn but since updated are redrawn first, then the rows from 40 on are added, and m_shown
// becomes 100. An m_shown of 0 marks the first part, the one that also sets the captions.
void salreg::showPart()
{
    const StoreResult& r = lastRun();
    if (m_shown == 0) {
        for (QWidget* w : std::initializer_list<QWidget*>{Label6, Label7})
            w->show();
        Label5->setText(r.rangecap);
        Label6->setText(r.itemcap);
        Label7->setText(r.partycap);
    }
    showUpdated(r.rows, r.updatedRows, m_shownUpdates, m_shown, 2, kStoreCols);
    showRows(r.rows, m_shown, 2, kStoreCols);
    // The group stands in column 1 in the date view and in column 0 in the others, the same choice
    // readjustGrid makes. adjustgrid writes over both cells unless Chksum is ticked.
    if (m_shown == 0 && !r.rows.isEmpty())
        Fgrid->setTextMatrix(0, viewOf(cmborder->currentText()) == View::Date ? 1 : 0, QStringLiteral("Group Field"));
    m_shown = int(r.rows.size());
    Fgrid->show();
}

void salreg::showTotals()
{
    const StoreResult& r = lastRun();
    // Only ever adds rows: a grid that already has more than lines + 5 keeps them.
    Fgrid->setRows(std::max(Fgrid->rows(), r.lines + 5));
    for (QWidget* w : std::initializer_list<QWidget*>{tottext, totlabel, TXTQTY, Label8})
        w->show();
    // Up to 15 significant digits without trailing zeros, so 1234.50 shows as 1234.5. The test for
    // 0 also catches a negative zero, which could otherwise show a minus sign.
    auto plain = [](double v) { return v == 0 ? QStringLiteral("0") : QString::number(v, 'g', 15); };
    tottext->setText(plain(r.totAmt));
    TXTQTY->setText(plain(r.totQty));
}

// Gives the optional columns with a print width above zero a screen width of 1500. The width of
// column c is read from row c + 1 of PurSaleGrid, so column 14 looks at row 15. In a summary only
// column 14 is considered, which keeps the columns closed by readjustGrid closed.
void salreg::adjustgrid()
{
    const bool sum = Chksum->isChecked();
    if (!sum) {
        Fgrid->setTextMatrix(0, 0, QStringLiteral("Date"));
        Fgrid->setTextMatrix(0, 1, QStringLiteral("Bill No"));
    }
    const char* caps[] = {"Item Name", "Party Name", "Quantity", "Rate"};
    for (int c = 2; c <= 5; ++c)
        Fgrid->setTextMatrix(0, c, QString::fromLatin1(caps[c - 2]));
    QList<int> cols;
    if (sum)
        cols = {14};
    else
        cols = {7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 24, 25};
    for (int c : cols)
        if (common::toDouble(PurSaleGrid->textMatrix(c + 1, 4)) > 0)
            Fgrid->setColWidth(c, 1500);
}

// Lays out the summary: the group column, 1 for the date view and 0 otherwise, gets 3500 and its
// twin is closed, so writing the view's name in both is harmless. Columns missing from the list,
// such as 4, 6 and 14, keep their width.
void salreg::readjustGrid()
{
    const QString view = cmborder->currentText();
    Fgrid->setTextMatrix(0, 0, view);
    Fgrid->setTextMatrix(0, 1, view);
    const bool date = viewOf(view) == View::Date;
    Fgrid->setColWidth(0, date ? 0 : 3500);
    Fgrid->setColWidth(1, date ? 3500 : 0);
    for (int c : {2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22})
        Fgrid->setColWidth(c, 0);
}

void salreg::printregister(int mode)
{
    StorePrint p;
    p.tc = xxtc;
    p.view = cmborder->currentText();
    p.summary = Chksum->isChecked();
    p.cmbSummary = cmbSummary->currentText();
    p.cmbAmtwords = cmbAmtwords->currentText();
    p.headerFormat = Combo1->currentText();
    p.wrap = cmbWrap->currentText();
    p.grid = gridText();
    PurSaleGrid->commitEdit();
    // The caption row is included, so the print width of grid column c sits at index c + 1 of
    // printWidths.
    for (int r = 0; r < PurSaleGrid->rows(); ++r)
        p.printWidths.append(common::toDouble(PurSaleGrid->textMatrix(r, 4)));
    const StoreResult& r = lastRun();
    p.fromdate = r.fromdate;
    p.todate = r.todate;
    p.itemcap = r.itemcap;
    p.partycap = r.partycap;
    p.markcap = r.markcap;
    // An unset optional means this run has not been printed yet, so the captions of the run apply.
    // Once set, even an empty caption counts, which is how a second print sees what the first one
    // left.
    p.grpcap = m_grpcap.value_or(r.grpcap);
    p.secondgrpcap = m_secondgrpcap.value_or(r.secondgrpcap);
    printStoreRegister(mode, p);
    m_grpcap = p.grpcap;
    m_secondgrpcap = p.secondgrpcap;
}

bool salreg::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F9) {
        // The editor has no parent to delete it, so it deletes itself on closing. Returning true
        // marks the key as handled; other keys go on to the base class.
        auto* editor = new reports::frmheadfoot(nullptr);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->code = headfootcode;
        editor->show();
        return true;
    }
    return RegisterWindow::formKeyDown(event);
}
