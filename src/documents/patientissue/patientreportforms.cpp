/*
 * Two report windows that fetch rows, show them in a grid and send them to print. In both, Show
 * reads the rows for the chosen number or dates, fills the grid through fillGrid and locks the
 * selection, and Cancel unlocks it for the next run. F5 opens or closes a group of spin boxes
 * holding the column widths, which are read only when printreport runs. The patient bill window
 * prints the rows it kept from Show, while the issued items window reads its rows back from the
 * grid.
 */
#include "documents/patientissue/patientreportforms.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "documents/patientissue/patientdoc.h"
#include "patient/bills/billlines.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace patientissue {

namespace {

// Adds a caption and its spin box to the grid and returns the box, owned by the frame. The place
// follows from what the grid already holds, so the order of the calls is the order on screen.
QSpinBox* widthBox(QWidget* frame, QGridLayout* grid, const char* name, const char* caption, int value)
{
    auto* box = new QSpinBox(frame);
    box->setObjectName(QLatin1String(name));
    // The range has to come before the value: a new spin box stops at 99 and would cut a larger
    // start value down to that.
    box->setRange(0, 999);
    box->setValue(value);
    // Each call adds two widgets, so half the count is the index of this pair, laid out four pairs
    // to a row. The sixth box has n = 5 and goes to row 1, with its caption in column 2 and the
    // box in column 3. Anything else added to the same layout would upset this count.
    const int n = grid->count() / 2;
    grid->addWidget(new QLabel(QString::fromLatin1(caption), frame), n / 4, (n % 4) * 2);
    grid->addWidget(box, n / 4, (n % 4) * 2 + 1);
    return box;
}

QPushButton* button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(QString::fromLatin1(text), parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// Writes the titles to row 0 and the data from row 1 on, replacing the grid's size and column
// widths. A width missing from the list counts as 0 and a cell missing from a short row is written
// blank, so neither reads past its list.
void fillGrid(ui::FlexGrid* g, const QStringList& heads, const QList<int>& widths, const QList<GridRow>& rows)
{
    // At least one row stays below the titles: no data gives 2 grid rows, three data rows give 4.
    g->setRows(std::max<int>(2, int(rows.size()) + 1));
    g->setCols(int(heads.size()));
    g->setFixedRows(1);
    g->setFixedCols(0);
    for (int c = 0; c < heads.size(); ++c) {
        g->setTextMatrix(0, c, heads[c]);
        g->setColWidth(c, widths.value(c));
        // Row 1 is blanked here because with no data the loop below never reaches it, and text of
        // an earlier report would remain.
        g->setTextMatrix(1, c, QString());
    }
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < heads.size(); ++c)
            g->setTextMatrix(r + 1, c, rows[r].value(c));
}

} // namespace

// Builds the window with the labels, grid and print frame hidden; they appear once cmdshow_Click
// has run.
frmpatientbillreport::frmpatientbillreport(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmpatientbillreport"));
    setWindowTitle(QStringLiteral("Patient Bill Report"));
    txtIPDNO = new QLineEdit(this);
    txtIPDNO->setObjectName(QStringLiteral("txtIPDNO"));
    cmdshow = button(this, "cmdshow", "&Show");
    cmdCancel = button(this, "cmdCancel", "&Cancel");
    chksummary = new QCheckBox(QStringLiteral("Show Summary Report"), this);
    chksummary->setObjectName(QStringLiteral("chksummary"));
    lblpname = new QLabel(this);
    lblpname->setObjectName(QStringLiteral("lblpname"));
    lblpanel = new QLabel(this);
    lblpanel->setObjectName(QStringLiteral("lblpanel"));
    lblroom = new QLabel(this);
    lblroom->setObjectName(QStringLiteral("lblroom"));
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    frameadjustwidth = new QGroupBox(QStringLiteral("Adjust Width"), this);
    frameadjustwidth->setObjectName(QStringLiteral("frameadjustwidth"));
    auto* wg = new QGridLayout(frameadjustwidth);
    // A default PatientBillWidths supplies the start values, so the boxes open with the defaults
    // of that type and a change there shows up here.
    const PatientBillWidths w;
    zudate = widthBox(frameadjustwidth, wg, "zudate", "Bill Date", w.date);
    zubno = widthBox(frameadjustwidth, wg, "zubno", "Bill No", w.billNo);
    zudesc = widthBox(frameadjustwidth, wg, "zudesc", "Description", w.desc);
    zurate = widthBox(frameadjustwidth, wg, "zurate", "Rate", w.rate);
    zuqty = widthBox(frameadjustwidth, wg, "zuqty", "Quantity", w.qty);
    zuamt = widthBox(frameadjustwidth, wg, "zuamt", "Amount", w.amt);
    zubatch = widthBox(frameadjustwidth, wg, "zubatch", "Batch No", w.batch);
    zuedate = widthBox(frameadjustwidth, wg, "zuedate", "Exp Date", w.edate);
    frameadjustwidth->hide();
    PrintFrame1 = new controls::PrintFrame(this);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    PrintFrame1->setHostForm(this);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);

    auto* root = new QVBoxLayout(this);
    root->addWidget(new QLabel(QStringLiteral("Patient Detailed Bill Report"), this));
    auto* sel = new QHBoxLayout;
    sel->addWidget(new QLabel(QStringLiteral("IPD No."), this));
    sel->addWidget(txtIPDNO);
    sel->addWidget(cmdshow);
    sel->addWidget(cmdCancel);
    sel->addWidget(chksummary);
    root->addLayout(sel);
    auto* labels = new QHBoxLayout;
    labels->addWidget(lblpname);
    labels->addWidget(lblpanel);
    labels->addWidget(lblroom);
    root->addLayout(labels);
    root->addWidget(fg1, 1);
    root->addWidget(frameadjustwidth);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PrintFrame1);
    bottom->addWidget(new QLabel(QStringLiteral("Press F5 To Adjust Report Parameters"), this));
    root->addLayout(bottom);
    resize(900, 600);
    // The casts give the list a single element type, QWidget*, which the compiler can't work out
    // from a mix of label, grid and frame pointers.
    for (QWidget* l : {static_cast<QWidget*>(lblpname), static_cast<QWidget*>(lblpanel), static_cast<QWidget*>(lblroom),
                       static_cast<QWidget*>(fg1), static_cast<QWidget*>(PrintFrame1)})
        l->hide();
    connect(cmdshow, &QPushButton::clicked, this, [this] { cmdshow_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // A blank number is left alone, so the user can leave the box without being sent to the
    // look-up. Any other entry is replaced by what lookupIpdNo returns, with both the check and
    // the pick list limited to bills of typ 'I'.
    onValidate(txtIPDNO, [this](bool&) {
        if (txtIPDNO->text().trimmed().isEmpty())
            return;
        txtIPDNO->setText(lookupIpdNo(txtIPDNO->text(), QStringLiteral("typ = 'I'"), QStringLiteral("typ = 'I'")));
    });
}

// Loads the heading and rows for the number in the box. Both are kept in members because
// printreport uses them later without asking the database again.
void frmpatientbillreport::cmdshow_Click()
{
    const QString patno = txtIPDNO->text().trimmed();
    const QString room = vqCOMMON::getPatientRoom(patno);
    // The outer join keeps a bill whose pcode matches no patient, so its panel can still be read.
    // Only the first row is used.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select patient.name, bills.panel from bills left outer join patient on bills.pcode = "
                       "patient.code where bills.patno = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {patno});
    if (!rs.eof()) {
        m_heading.patname = common::toText(rs.value(0)).trimmed();
        m_heading.panel = common::toText(rs.value(1)).trimmed();
    }
    m_heading.patno = patno;
    m_heading.room = room.isEmpty() ? QString() : common::getFieldByCode(room, QStringLiteral("roommast"), nullptr,
                                                                          QStringLiteral("Name"));
    // Until this look-up the heading's panel holds the code from the bill. A blank code skips the
    // look-up and gives a blank name.
    const QString panelName = m_heading.panel.isEmpty()
                                  ? QString()
                                  : common::getFieldByCode(m_heading.panel, QStringLiteral("Panel"), nullptr,
                                                           QStringLiteral("Name"));
    lblpname->setText(QStringLiteral(" Name : ") + m_heading.patname);
    lblpanel->setText(QStringLiteral(" Panel : ") + panelName);
    lblroom->setText(QStringLiteral(" Room : ") + m_heading.room);
    // The name takes the place of the code only now, after the look-up that needed the code, so
    // that the printed heading carries the name.
    m_heading.panel = panelName;
    for (QLabel* l : {lblpname, lblpanel, lblroom})
        l->show();
    m_rows = patientBillRows(patno);
    if (m_rows.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("No Data Found"));
    } else {
        // The last column gets width 0, which keeps its place in the row without giving it room on
        // screen.
        fillGrid(fg1, {"Date", "Bill No.", "Description", "Batch No.", "Exp Date", "Rate", "Qty", "Amount", "chkTotal"},
                 {1200, 1200, 3000, 1200, 1200, 1000, 1000, 1100, 0}, m_rows);
        for (int r = 0; r < m_rows.size(); ++r) {
            const QString kind = m_rows[r].value(bKind);
            if (kind.isEmpty())
                continue;
            // Rows with a blank kind keep the grid's own colour; "Y" turns a row yellow and any
            // other mark turns it green. Data row r is grid row r + 1 because of the title row.
            const QColor colour = kind == QLatin1String("Y") ? QColor(255, 255, 0) : QColor(0, 255, 0);
            for (int c = 0; c < billColCount; ++c)
                fg1->setCellBackColorAt(r + 1, c, colour);
        }
        fg1->show();
    }
    PrintFrame1->show();
    // The number stays locked even when nothing was found, so it goes on matching the rows and
    // heading held for printing until Cancel is pressed.
    txtIPDNO->setEnabled(false);
    cmdshow->setEnabled(false);
}

// Drops the kept rows along with the shown ones, since printreport works from m_rows and not from
// the grid.
void frmpatientbillreport::cmdCancel_Click()
{
    m_rows.clear();
    fg1->setRows(2);
    txtIPDNO->setEnabled(true);
    cmdshow->setEnabled(true);
    txtIPDNO->clear();
    for (QLabel* l : {lblpname, lblpanel, lblroom}) {
        l->clear();
        l->hide();
    }
    setFocusTo(txtIPDNO);
}

// Widths and the summary tick are read at this moment, so changing them after Show needs no new
// query. An empty args gives 0 as the first value.
void frmpatientbillreport::printreport(QVector<short>& args)
{
    PatientBillWidths w;
    w.date = zudate->value();
    w.billNo = zubno->value();
    w.desc = zudesc->value();
    w.rate = zurate->value();
    w.qty = zuqty->value();
    w.amt = zuamt->value();
    w.batch = zubatch->value();
    w.edate = zuedate->value();
    printPatientBill(args.value(0), m_rows, chksummary->isChecked(), m_heading, w);
}

bool frmpatientbillreport::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5) {
        // The focus moves to the first box only when the group opens; closing it leaves the focus
        // to Qt.
        frameadjustwidth->setVisible(!frameadjustwidth->isVisible());
        if (frameadjustwidth->isVisible())
            setFocusTo(zudate);
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

// Builds the window with both dates at today and the detail layout chosen. The width boxes start
// at a fixed 10 here and not from IssuedItemWidths.
frmIssueItmPat::frmIssueItmPat(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmIssueItmPat"));
    setWindowTitle(QStringLiteral("Item issued to Patient"));
    fromdate = new QDateEdit(QDate::currentDate(), this);
    fromdate->setObjectName(QStringLiteral("fromdate"));
    fromdate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    todate = new QDateEdit(QDate::currentDate(), this);
    todate->setObjectName(QStringLiteral("todate"));
    todate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    optsum = new QRadioButton(QStringLiteral("Summarized"), this);
    optsum->setObjectName(QStringLiteral("optsum"));
    optdetail = new QRadioButton(QStringLiteral("Detail"), this);
    optdetail->setObjectName(QStringLiteral("optdetail"));
    // The two radio buttons share a parent and so exclude each other; checking this one leaves
    // optsum off.
    optdetail->setChecked(true);
    cmdshow = button(this, "cmdshow", "Show");
    cmdcancel = button(this, "cmdcancel", "Cancel");
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    widthPanel = new QGroupBox(QStringLiteral("Adjust Width"), this);
    widthPanel->setObjectName(QStringLiteral("widthPanel"));
    auto* wg = new QGridLayout(widthPanel);
    zuBillNo = widthBox(widthPanel, wg, "zuBillNo", "Bill No", 10);
    zustore = widthBox(widthPanel, wg, "zustore", "Store", 10);
    zustoredate = widthBox(widthPanel, wg, "zustoredate", "Store Date", 10);
    zuacode = widthBox(widthPanel, wg, "zuacode", "Ledger", 10);
    zupatno = widthBox(widthPanel, wg, "zupatno", "Pat No", 10);
    zupatname = widthBox(widthPanel, wg, "zupatname", "Patient Name", 10);
    zuitem = widthBox(widthPanel, wg, "zuitem", "Item", 10);
    zuirate = widthBox(widthPanel, wg, "zuirate", "Item Rate", 10);
    zuiqty = widthBox(widthPanel, wg, "zuiqty", "Item qty", 10);
    zuamt = widthBox(widthPanel, wg, "zuamt", "Item Amount", 10);
    zuramt = widthBox(widthPanel, wg, "zuramt", "Net Amount", 10);
    widthPanel->hide();
    PrintFrame1 = new controls::PrintFrame(this);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    PrintFrame1->setHostForm(this);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);

    auto* root = new QVBoxLayout(this);
    auto* sel = new QHBoxLayout;
    sel->addWidget(new QLabel(QStringLiteral("Date From"), this));
    sel->addWidget(fromdate);
    sel->addWidget(new QLabel(QStringLiteral("To"), this));
    sel->addWidget(todate);
    sel->addWidget(optsum);
    sel->addWidget(optdetail);
    sel->addWidget(cmdshow);
    sel->addWidget(cmdcancel);
    root->addLayout(sel);
    root->addWidget(fg1, 1);
    root->addWidget(widthPanel);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PrintFrame1);
    bottom->addWidget(new QLabel(QStringLiteral("F5=>Adjust Width"), this));
    root->addLayout(bottom);
    resize(1000, 600);
    connect(cmdshow, &QPushButton::clicked, this, [this] { showissues(); });
    // The selection is opened again and the grid emptied together, so no old rows stand beside
    // dates that can now be changed.
    connect(cmdcancel, &QPushButton::clicked, this, [this] {
        enableselection(true);
        preparegrid();
    });
}

// Empties the grid down to its titles. In a summary the item, rate and quantity columns (5, 6 and
// 7) get width 0 but are not removed, so the later columns keep their positions and printreport
// can read either layout by the same numbers.
void frmIssueItmPat::preparegrid()
{
    const bool s = optsum->isChecked();
    fillGrid(fg1,
             {"Bill No", "Store", "Ledger", "Patient No", "Patient Name", "Item", "Item Rate", "Qty", "Item Amount",
              "Net Amount", "Store Date"},
             {1500, 1500, 1500, 1500, 2000, s ? 0 : 2000, s ? 0 : 1500, s ? 0 : 1500, 1500, 1500, 1800}, {});
}

// Cancel is always set opposite to the selection, so one of the two sides is usable at a time.
void frmIssueItmPat::enableselection(bool on)
{
    for (QWidget* w : {static_cast<QWidget*>(fromdate), static_cast<QWidget*>(todate), static_cast<QWidget*>(optdetail),
                       static_cast<QWidget*>(optsum), static_cast<QWidget*>(cmdshow)})
        w->setEnabled(on);
    cmdcancel->setEnabled(!on);
}

// Fetches the issues between the two dates, summed or in detail as optsum says, and leaves the
// selection locked.
void frmIssueItmPat::showissues()
{
    m_rows = issuedItemRows(fromdate->date(), todate->date(), optsum->isChecked());
    // Clearing first means that a search without result shows an empty grid behind the message.
    preparegrid();
    if (m_rows.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Data Not Found"));
    } else {
        const bool s = optsum->isChecked();
        // Titles and widths repeat those in preparegrid, so a change of columns has to be made in
        // both places, in the same order.
        fillGrid(fg1,
                 {"Bill No", "Store", "Ledger", "Patient No", "Patient Name", "Item", "Item Rate", "Qty", "Item Amount",
                  "Net Amount", "Store Date"},
                 {1500, 1500, 1500, 1500, 2000, s ? 0 : 2000, s ? 0 : 1500, s ? 0 : 1500, 1500, 1500, 1800}, m_rows);
    }
    // This also runs when nothing was found, so Cancel is the way back to new dates in both cases.
    enableselection(false);
}

// Rebuilds the rows from the grid's text. The dates and optsum are read again here, which agrees
// with the rows shown because Show locked them.
void frmIssueItmPat::printreport(QVector<short>& args)
{
    QList<GridRow> rows;
    // Starts at 1 to leave out the title row.
    for (int r = 1; r < fg1->rows(); ++r) {
        GridRow row;
        for (int c = 0; c < issueColCount; ++c)
            row << fg1->textMatrix(r, c);
        rows << row;
    }
    IssuedItemWidths w;
    w.billNo = zuBillNo->value();
    w.store = zustore->value();
    w.storeDate = zustoredate->value();
    w.acode = zuacode->value();
    w.patno = zupatno->value();
    w.patname = zupatname->value();
    w.item = zuitem->value();
    w.irate = zuirate->value();
    w.iqty = zuiqty->value();
    w.amt = zuamt->value();
    w.ramt = zuramt->value();
    printIssuedItems(args.value(0), rows, optsum->isChecked(), fromdate->date(), todate->date(), w);
}

// Handles F5 itself and passes other keys to the base form.
bool frmIssueItmPat::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5) {
        widthPanel->setVisible(!widthPanel->isVisible());
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace patientissue
