/*
 * Lists, for one store and one date, the items that requisitionRows returns, and prints the same
 * list. Show checks that a store is entered, then LoadData reads the criteria boxes into m_asOn,
 * m_criteria and m_rows, fills the grid and locks the boxes. Reset unlocks them and empties the
 * list. Printing starts from the print frame, which calls printreport and so GenReport; that works
 * from the stored members and the width boxes, not from the grid's cells. A list therefore has to
 * be shown before there is anything to print.
 */
#include "documents/indents/frmitemrequisitionRept.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"
#include "platform/vb/Rounding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace indents {

namespace {

// Column numbers of the grid. The heads and widths tables in DesignFG follow this same order, so a
// column added here needs an entry at the same place in both; kCols stays last because it is the
// count.
enum { cCode, cName, cLpq, cLpr, cVendor, cLpd, cBal, cReorder, cPending, cLastMonth, cIndented, cPo, kCols };

using ui::named;

// Formats a quantity with the number of decimals set in syimdecimal. A setting that is no number,
// or lies outside 0 to 6, falls back to none: with "3" the value 2.5 shows as 2.500, with "9" it
// is formatted to 0 decimals.
QString qty(double v)
{
    bool ok = false;
    const int d = common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")).trimmed().toInt(&ok);
    return vb::fixedText(v, ok && d >= 0 && d <= 6 ? d : 0);
}

// Up to 15 significant digits without trailing zeros: 12.50 gives 12.5, and a sum such as 0.1 +
// 0.2 gives 0.3 because its binary remainder lies beyond the fifteenth digit.
QString plain(double v)
{
    return QString::number(v, 'g', 15);
}

// The width boxes of the print: name, label, default.
struct WidthBox {
    // Becomes the object name of the box, and width() finds the box again by it. A name changed
    // here must change in GenReport too, or that column's width silently becomes 0.
    const char* name;
    const char* label;
    int value;
};
const WidthBox kWidths[] = {{"zuicode", "Icode", 10},     {"zuiname", "Icode Name", 20},
                            {"zulpq", "LPQty", 8},        {"zulpr", "LPRate", 10},
                            {"zulpd", "LPDate", 11},      {"zuvender", "Vender", 20},
                            {"zubal", "Balance", 8},      {"zurorder", "Reorder Level", 8},
                            {"zupindent", "Pending Indent", 8}, {"zulmsale", "L.M.Sale(Qty)", 8},
                            {"zupo", "P.O", 6}};

} // namespace

// Builds all the widgets once. The grid, width boxes, hints and print frame start hidden; Show or
// F5 brings them out. Signals are connected last, so nothing done while building runs a handler.
frmitemrequisitionRept::frmitemrequisitionRept(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmitemrequisitionRept"));
    setWindowTitle(QStringLiteral("Item Requisition Report"));
    auto* lay = new QVBoxLayout(this);
    auto* title = named(new QLabel(QStringLiteral("Item Requisition Report"), this), "Label1");
    title->setAlignment(Qt::AlignCenter);
    title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lay->addWidget(title);

    auto* criteriaFrame = named(new QFrame(this), "Frame1");
    auto* crit = new QGridLayout(criteriaFrame);
    zurepdate = named(new QDateEdit(QDate::currentDate(), criteriaFrame), "zurepdate");
    zurepdate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    zurepdate->setCalendarPopup(true);
    txtStore = named(new QLineEdit(criteriaFrame), "txtStore");
    lblStore = named(new QLabel(criteriaFrame), "lblStore");
    cmbcondition = named(new QComboBox(criteriaFrame), "cmbcondition");
    // LoadData casts the index of the chosen entry straight to RequisitionCriteria, so the order
    // of these texts must match the order of that enum.
    cmbcondition->addItems({QStringLiteral("All"), QStringLiteral("ROL > Balance"), QStringLiteral("ROL + PI > Balance")});
    chkhide = named(new QCheckBox(QStringLiteral("Don't Show Item below Zero Reorder level"), criteriaFrame), "chkhide");
    cmdshow = named(new QPushButton(QStringLiteral("&Show"), criteriaFrame), "cmdshow");
    auto* reset = named(new QPushButton(QStringLiteral("&Reset"), criteriaFrame), "cmdCancel");
    auto* exit = named(new QPushButton(QStringLiteral("&Exit"), criteriaFrame), "cmdExit");
    crit->addWidget(new QLabel(QStringLiteral("Report As On"), criteriaFrame), 0, 0);
    crit->addWidget(zurepdate, 0, 1);
    crit->addWidget(new QLabel(QStringLiteral("Store Code"), criteriaFrame), 0, 2);
    crit->addWidget(txtStore, 0, 3);
    crit->addWidget(lblStore, 0, 4);
    crit->addWidget(new QLabel(QStringLiteral("Criteria"), criteriaFrame), 1, 0);
    crit->addWidget(cmbcondition, 1, 1);
    crit->addWidget(chkhide, 1, 2, 1, 3);
    crit->addWidget(cmdshow, 0, 5);
    crit->addWidget(reset, 0, 6);
    crit->addWidget(exit, 1, 6);
    criteriaFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    lay->addWidget(criteriaFrame);

    gridFrame = named(new QFrame(this), "Frame2");
    auto* gl = new QVBoxLayout(gridFrame);
    fg1 = named(new ui::FlexGrid(gridFrame), "fg1");
    gl->addWidget(fg1);
    // Once the grid is shown, its stretch of 100 against the 1 of the spacer below gives it nearly
    // all the spare height. While it is hidden it takes none.
    lay->addWidget(gridFrame, 100);
    gridFrame->hide();
    // Until the first list the criteria stay at the top.
    lay->addStretch(1);

    frameadjustwidth = named(new QFrame(this), "frameadjustwidth");
    frameadjustwidth->setFrameShape(QFrame::Box);
    auto* wl = new QGridLayout(frameadjustwidth);
    int i = 0;
    for (const WidthBox& w : kWidths) {
        auto* box = named(new controls::zuTextBox(frameadjustwidth), w.name);
        box->setNumeric(true, 0);
        box->setText(QString::number(w.value));
        // Four label and box pairs to a row. The sixth box, zuvender, has i = 5: row 5 / 4 = 1,
        // label in column (5 % 4) * 2 = 2 and box in column 3.
        wl->addWidget(new QLabel(QString::fromLatin1(w.label), frameadjustwidth), i / 4, (i % 4) * 2);
        wl->addWidget(box, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    auto* hide = named(new QPushButton(QStringLiteral("&Hide"), frameadjustwidth), "cmdhide");
    wl->addWidget(hide, 3, 7);
    lay->addWidget(frameadjustwidth);
    frameadjustwidth->hide();

    auto* bottom = new QHBoxLayout;
    lbl1 = named(new QLabel(QStringLiteral("Press F5 To Adjust Width "), this), "lbl1");
    lbl2 = named(new QLabel(QStringLiteral("ROL :  Reorder Level"), this), "lbl2");
    lbl3 = named(new QLabel(QStringLiteral("PI : Pending Indent"), this), "lbl3");
    PrintFrame1 = named(new controls::PrintFrame(this), "PrintFrame1");
    PrintFrame1->setHostForm(this);
    for (QWidget* w : std::initializer_list<QWidget*>{lbl1, lbl2, lbl3}) {
        bottom->addWidget(w);
        w->hide();
    }
    bottom->addStretch();
    bottom->addWidget(PrintFrame1);
    PrintFrame1->hide();
    lay->addLayout(bottom);
    resize(1000, 650);

    // Starts with the login's store group when there is one, so Show can be pressed straight away.
    if (!gStoreGroup.trimmed().isEmpty()) {
        txtStore->setText(gStoreGroup.trimmed());
        lblStore->setText(common::getFieldByCode(gStoreGroup.trimmed(), QStringLiteral("VqStore")));
    }
    DesignFG();

    connect(cmdshow, &QPushButton::clicked, this, &frmitemrequisitionRept::cmdshow_Click);
    connect(reset, &QPushButton::clicked, this, &frmitemrequisitionRept::cmdCancel_Click);
    connect(exit, &QPushButton::clicked, this, &QWidget::close);
    connect(hide, &QPushButton::clicked, frameadjustwidth, &QWidget::hide);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
    onValidate(txtStore, [this](bool& cancel) { validateStore(cancel); });
    zurepdate->setFocus();
}

// Runs when the store box is left. The typed text goes through the store pick list and the box
// takes the code that comes back; the label follows it, and is emptied for a blank code.
void frmitemrequisitionRept::validateStore(bool& cancel)
{
    common::PickListSource list{QStringLiteral("VqStore"), QStringLiteral("code"), QStringLiteral("select * from VqStore"),
                                QStringLiteral("Code"), QStringLiteral("Code`Name"), QStringLiteral("Search form")};
    const QString code = common::lookupTextCode(txtStore->text(), list).trimmed();
    txtStore->setText(code);
    lblStore->setText(code.isEmpty() ? QString() : common::getFieldByCode(code, QStringLiteral("VqStore")));
    // A blank store is refused by Show with its own message; the focus is
    // not held here, so Exit and Reset stay reachable.
    cancel = false;
}

// Sets headings, widths and fixed parts without touching the body cells. It runs after each
// fg1->clear(), and in LoadData after the rows are filled, so it must not shrink the grid.
void frmitemrequisitionRept::DesignFG()
{
    static const char* const heads[kCols] = {"Code", "Item Name", "Last Purchase Qty", "Last Purchase Rate", "Vendor",
                                             "Last Purchase Date", "Balances", "Reorder Level ", "Pending Indent",
                                             "Previous Month Issue", "Indented", "P.O"};
    static const int widths[kCols] = {1500, 2500, 1500, 1500, 1500, 1500, 1500, 1200, 1500, 1500, -1, 1500};
    fg1->setCols(kCols);
    // Raises the count to 2 when it is lower, one heading and one body row; a larger count set by
    // LoadData stays as it is.
    if (fg1->rows() < 2)
        fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setWordWrap(true);
    fg1->setRowHeight(0, 800);
    for (int c = 0; c < kCols; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg1->setColWidth(c, widths[c]);
        fg1->setFixedAlignment(c, ui::FlexGrid::flexAlignCenterCenter);
    }
}

// Reads the criteria, fetches the rows and rewrites the whole grid. The caller must have checked
// the store, as a blank one is not refused here.
void frmitemrequisitionRept::LoadData()
{
    // Date and criteria are kept beside the rows so that the print states the values the list was
    // made with.
    m_asOn = zurepdate->date();
    m_criteria = RequisitionCriteria(cmbcondition->currentIndex());
    m_rows = requisitionRows(txtStore->text().trimmed(), m_asOn, m_criteria, chkhide->isChecked());
    fg1->setRedraw(false);
    fg1->clear();
    // One row more than the items for the heading, and never below 2: five items give 6 rows, no
    // items give 2, the second left blank.
    fg1->setRows(int(m_rows.size()) + 1 < 2 ? 2 : int(m_rows.size()) + 1);
    const QLocale english(QLocale::English);
    int row = 1;
    for (const RequisitionRow& r : m_rows) {
        fg1->setTextMatrix(row, cCode, r.icode);
        fg1->setTextMatrix(row, cName, r.name);
        // An item without stock figures keeps these cells empty, so that it is not mistaken for
        // one whose balance or reorder level is really zero.
        if (r.hasStock) {
            fg1->setTextMatrix(row, cLpq, plain(r.lastQty));
            fg1->setTextMatrix(row, cLpr, r.lastRate > 0 ? vb::fixedText(r.lastRate, 2) : QString());
            fg1->setTextMatrix(row, cVendor, r.vendor);
            fg1->setTextMatrix(row, cBal, plain(r.balance));
            fg1->setTextMatrix(row, cReorder, plain(r.reorder));
            fg1->setTextMatrix(row, cLastMonth, plain(r.lastMonthIssue));
        }
        // The English locale keeps the month names the same whatever language the desktop runs in.
        // An item with no valid last purchase date gets an empty cell.
        fg1->setTextMatrix(row, cLpd, r.lastDate.isValid() ? english.toString(r.lastDate, QStringLiteral("dd/MMM/yyyy"))
                                                          : QString());
        fg1->setTextMatrix(row, cPending, plain(r.pending));
        fg1->setTextMatrix(row, cIndented, r.indented != 0 ? qty(r.indented) : QString());
        fg1->setTextMatrix(row, cPo, QStringLiteral(" "));
        ++row;
    }
    DesignFG();
    fg1->setRedraw(true);
    // With no rows there is nothing to print, so the print frame stays hidden.
    PrintFrame1->setVisible(!m_rows.isEmpty());
}

// Refuses a blank store before anything is read. The criteria are locked after loading, so the
// boxes go on matching the list on screen until Reset.
void frmitemrequisitionRept::cmdshow_Click()
{
    if (txtStore->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral(" First Select the Store"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    LoadData();
    gridFrame->show();
    for (QWidget* w : std::initializer_list<QWidget*>{lbl1, lbl2, lbl3})
        w->show();
    setedfunction(false);
}

// Unlocks the boxes first, because a disabled date box could not take the focus at the end.
// Emptying m_rows matters as much as clearing the grid, since GenReport prints from m_rows. The
// store is blanked too, so Show refuses until one is entered.
void frmitemrequisitionRept::cmdCancel_Click()
{
    setedfunction(true);
    fg1->clear();
    fg1->setRows(2);
    DesignFG();
    m_rows.clear();
    cmbcondition->setCurrentIndex(0);
    txtStore->clear();
    lblStore->clear();
    for (QWidget* w : std::initializer_list<QWidget*>{lbl1, lbl2, lbl3})
        w->hide();
    zurepdate->setDate(QDate::currentDate());
    zurepdate->setFocus();
}

// True opens the criteria and the Show button for entry, false locks them. Reset and Exit are left
// out so there is a way on from a locked form.
void frmitemrequisitionRept::setedfunction(bool edflag)
{
    for (QWidget* w : std::initializer_list<QWidget*>{zurepdate, cmdshow, cmbcondition, txtStore, chkhide})
        w->setEnabled(edflag);
}

// Value of the width box with this object name, rounded to a whole number; 0 when no such box
// exists.
int frmitemrequisitionRept::width(const char* name) const
{
    auto* b = findChild<controls::zuTextBox*>(QString::fromLatin1(name));
    return b ? int(std::lround(b->keptValue())) : 0;
}

// Called through the PrintFrameHost interface. The first entry is the output type; value(0) yields
// 0 for an empty list where an index would fail.
void frmitemrequisitionRept::printreport(QVector<short>& args)
{
    GenReport(args.value(0));
}

void frmitemrequisitionRept::GenReport(int calltype)
{
    RequisitionWidths w;
    w.icode = width("zuicode");
    w.iname = width("zuiname");
    w.lpq = width("zulpq");
    w.lpr = width("zulpr");
    w.lpd = width("zulpd");
    w.vendor = width("zuvender");
    w.bal = width("zubal");
    w.reorder = width("zurorder");
    w.pindent = width("zupindent");
    w.lmsale = width("zulmsale");
    w.po = width("zupo");
    // m_asOn is invalid until the first Show, and the date box stands in for it then.
    printRequisition(calltype, m_rows, m_asOn.isValid() ? m_asOn : zurepdate->date(), m_criteria, w);
}

// Escape closes the form and F5 shows or hides the width boxes; returning true marks the key as
// handled. Other keys go on to the base form.
bool frmitemrequisitionRept::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape: close(); return true;
    case Qt::Key_F5: frameadjustwidth->setVisible(!frameadjustwidth->isVisible()); return true;
    default: return ui::VqForm::formKeyDown(event);
    }
}

} // namespace indents
