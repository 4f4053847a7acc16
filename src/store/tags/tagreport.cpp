/*
 * Lets a user list the tags whose movements do not balance over a range of dates, then print that
 * list. The form has two states: criteria open with the grid hidden, or criteria locked with the
 * grid shown. Show keeps the dates and rows in members, and printing works from those members, not
 * from the grid. A print goes down to printUnreturned and comes back up through a callback that
 * copies the rows into an in-memory recordset. registerTagForms installs that callback, so it has
 * to run before the first print.
 */
#include "store/tags/tagforms.h"

#include "common/globals.h"
#include "common/text.h"
#include "platform/db/FieldType.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "reports/PrintReport.h"
#include "store/tags/usedreturn.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace store {

namespace {
// Column indexes of fg1. The header labels, the widths array and the cells array in cmdShow_Click
// follow the same order by position, so a new column goes in at the same place in all four, and
// each literal 7 rises with it.
enum { kTagCode, kItemName, kBatchNo, kIpdNo, kPatient, kCreatedBy, kBalance };

QSpinBox* widthBox(QGroupBox* frame, QGridLayout* grid, const char* name, const QString& caption, int value)
{
    auto* box = new QSpinBox(frame);
    box->setObjectName(QLatin1String(name));
    // 0 has to stay allowed: unreturnedPrint drops a column whose width is 0.
    box->setRange(0, 999);
    box->setValue(value);
    // Read before either widget is added, so caption and box share a row; after the first
    // addWidget the count would already be one higher.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(caption, frame), row, 0);
    grid->addWidget(box, row, 1);
    return box;
}
} // namespace

frmTagDetailRep::frmTagDetailRep(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmTagDetailRep"));
    setWindowTitle(QStringLiteral(" UnReturned Medicine Report"));
    zuFromDate = new QDateEdit(QDate::currentDate(), this);
    zuFromDate->setObjectName(QStringLiteral("zuFromDate"));
    zuFromDate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    zuToDate = new QDateEdit(QDate::currentDate(), this);
    zuToDate->setObjectName(QStringLiteral("zuToDate"));
    zuToDate->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    optShowAll = new QRadioButton(QStringLiteral("Show All"), this);
    optShowAll->setObjectName(QStringLiteral("optShowAll"));
    // The three radio buttons share one parent, so Qt keeps them exclusive, and filter() starts at
    // All.
    optShowAll->setChecked(true);
    optShowUnrefine = new QRadioButton(QStringLiteral("Show Unreturned Medicines"), this);
    optShowUnrefine->setObjectName(QStringLiteral("optShowUnrefine"));
    optShowexcessive = new QRadioButton(QStringLiteral("Show Excessive Return"), this);
    optShowexcessive->setObjectName(QStringLiteral("optShowexcessive"));
    cmdShow = new QPushButton(QStringLiteral("Show"), this);
    cmdShow->setObjectName(QStringLiteral("cmdShow"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    fg1 = new QTableWidget(0, 7, this);
    fg1->setObjectName(QStringLiteral("fg1"));
    fg1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fg1->setHorizontalHeaderLabels({QStringLiteral("Tag Code"), QStringLiteral("Item Name"), QStringLiteral("Batch No"),
                                    QStringLiteral("IPD No"), QStringLiteral("Patient Name"), QStringLiteral("Created by"),
                                    QStringLiteral("Balance")});
    // Divided by 15 in whole numbers below: 2000 gives 133 pixels, 1300 gives 86. The tag code
    // gets 0 and is hidden as well, so showing it later takes a width too.
    const int widths[] = {0, 2000, 1300, 1300, 2000, 1500, 1000};
    for (int c = 0; c < 7; ++c)
        fg1->setColumnWidth(c, widths[c] / 15);
    fg1->setColumnHidden(kTagCode, true);

    auto* adjust = new QGroupBox(QStringLiteral("Adjust Widths"), this);
    lblAdjustWidth = adjust;
    lblAdjustWidth->setObjectName(QStringLiteral("lblAdjustWidth"));
    auto* wg = new QGridLayout(adjust);
    // The starting values are the struct's own defaults, so form and print share one set of
    // widths.
    const first::UnreturnedWidths w;
    zuItemName = widthBox(adjust, wg, "zuItemName", QStringLiteral("Item Name"), w.itemName);
    zuBatchNo = widthBox(adjust, wg, "zuBatchNo", QStringLiteral("Batch No"), w.batchNo);
    zuIPDNo = widthBox(adjust, wg, "zuIPDNo", QStringLiteral("IPD No"), w.ipdNo);
    zuPatientName = widthBox(adjust, wg, "zuPatientName", QStringLiteral("Patient Name"), w.patientName);
    zuCreatedby = widthBox(adjust, wg, "zuCreatedby", QStringLiteral("Created By"), w.createdBy);
    zuBalance = widthBox(adjust, wg, "zuBalance", QStringLiteral("Balance"), w.balance);
    lblAdjustWidth->hide();

    PrintFrame1 = new controls::PrintFrame(this);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    PrintFrame1->setHostForm(this);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);

    auto* root = new QVBoxLayout(this);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("From Date"), this));
    dates->addWidget(zuFromDate);
    dates->addWidget(new QLabel(QStringLiteral("To"), this));
    dates->addWidget(zuToDate);
    dates->addStretch();
    root->addLayout(dates);
    auto* options = new QHBoxLayout;
    options->addWidget(optShowAll);
    options->addWidget(optShowUnrefine);
    options->addWidget(optShowexcessive);
    options->addWidget(cmdShow);
    options->addWidget(cmdCancel);
    root->addLayout(options);
    root->addWidget(fg1, 1);
    root->addWidget(adjust);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PrintFrame1);
    bottom->addWidget(new QLabel(QStringLiteral("F5: Adjust Widths"), this));
    root->addLayout(bottom);
    resize(820, 600);

    connect(cmdShow, &QPushButton::clicked, this, [this] { cmdShow_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // Comes last because it uses the widgets created above; it also hides the grid until the first
    // Show.
    enableCriteria(true);
}

first::UnreturnedFilter frmTagDetailRep::filter() const
{
    if (optShowUnrefine->isChecked())
        return first::UnreturnedFilter::Unreturned;
    if (optShowexcessive->isChecked())
        return first::UnreturnedFilter::Excessive;
    return first::UnreturnedFilter::All;
}

// True opens the criteria and hides the grid, false does the reverse. Cancel is enabled just when
// the criteria are not, being the way back from the list.
void frmTagDetailRep::enableCriteria(bool en)
{
    for (QWidget* w : {static_cast<QWidget*>(zuFromDate), static_cast<QWidget*>(zuToDate),
                       static_cast<QWidget*>(optShowAll), static_cast<QWidget*>(optShowUnrefine),
                       static_cast<QWidget*>(optShowexcessive), static_cast<QWidget*>(cmdShow)})
        w->setEnabled(en);
    cmdCancel->setEnabled(!en);
    fg1->setVisible(!en);
}

void frmTagDetailRep::cmdShow_Click()
{
    // Kept for the print headings: the date boxes can be edited again after Cancel, while m_rows
    // still belongs to these dates.
    m_from = zuFromDate->date();
    m_to = zuToDate->date();
    enableCriteria(false);
    fg1->setUpdatesEnabled(false);
    m_rows = first::unreturnedReport(m_from, m_to, filter());
    // Going through 0 removes the items of the previous list before the new rows are made.
    fg1->setRowCount(0);
    fg1->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const first::UnreturnedRow& row = m_rows.at(r);
        const QString cells[] = {row.tagCode, row.itemName, row.batchNo, row.ipdNo, row.patientName, row.createdBy,
                                 common::toText(row.balance)};
        for (int c = 0; c < 7; ++c)
            fg1->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    fg1->setUpdatesEnabled(true);
}

void frmTagDetailRep::cmdCancel_Click()
{
    // m_rows and the stored dates stay as they are; the next Show replaces them.
    enableCriteria(true);
    setFocusTo(zuFromDate);
}

// Widths are read at print time, so a change in the F5 panel counts without another Show.
// args.value(0) yields 0 for an empty list, so a call without arguments prints in mode 0.
void frmTagDetailRep::printreport(QVector<short>& args)
{
    first::UnreturnedWidths w;
    w.itemName = zuItemName->value();
    w.batchNo = zuBatchNo->value();
    w.ipdNo = zuIPDNo->value();
    w.patientName = zuPatientName->value();
    w.createdBy = zuCreatedby->value();
    w.balance = zuBalance->value();
    // Before Show there is nothing to print: "Data not found".
    first::printUnreturned(args.value(0), fg1->isVisible() || !m_rows.isEmpty() ? m_rows : QList<first::UnreturnedRow>{},
                           m_from, m_to, filter(), w);
}

bool frmTagDetailRep::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (e->key() == Qt::Key_F5) {
        lblAdjustWidth->setVisible(!lblAdjustWidth->isVisible());
        return true;
    }
    // Ctrl+Shift+F1 reveals the tag code column. It needs a width as well, because the constructor
    // set it to 0; 1300 / 15 gives 86 pixels.
    if (e->key() == Qt::Key_F1 && (e->modifiers() & Qt::ControlModifier) && (e->modifiers() & Qt::ShiftModifier)) {
        fg1->setColumnHidden(kTagCode, false);
        fg1->setColumnWidth(kTagCode, 1300 / 15);
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

void printUnreturnedReport(int mode, const first::UnreturnedPrint& print)
{
    reports::ColumnList columns;
    for (const first::PrintColumnSpec& c : print.columns) {
        reports::PrintColumnOptions o;
        o.showdecimal = c.showDecimal;
        common::addPrintColumn(columns, c.caption, c.field, c.width, o);
    }
    db::Recordset rs;
    // The names equal those of the column specs in unreturnedPrint apart from case, such as
    // ItemName here and ITEMNAME there. TagCode is in the data but has no column spec.
    rs.appendField(QStringLiteral("TagCode"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("ItemName"), db::FieldType::VarChar, 150);
    rs.appendField(QStringLiteral("BatchNo"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("IPDNo"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("PatientName"), db::FieldType::VarChar, 150);
    rs.appendField(QStringLiteral("Createdby"), db::FieldType::VarChar, 100);
    rs.appendField(QStringLiteral("Balance"), db::FieldType::Double);
    rs.openInMemory();
    for (const first::UnreturnedRow& r : print.rows) {
        rs.addNew();
        // These indexes follow the order of the appendField calls above; moving a field means
        // renumbering them.
        rs.setValue(0, r.tagCode);
        rs.setValue(1, r.itemName);
        rs.setValue(2, r.batchNo);
        rs.setValue(3, r.ipdNo);
        rs.setValue(4, r.patientName);
        rs.setValue(5, r.createdBy);
        rs.setValue(6, r.balance);
        rs.update();
    }
    rs.moveFirst();
    reports::ReportDefinition def;
    def.repohd[0] = print.heading1;
    def.repohd[1] = print.heading2;
    common::printReport(mode, columns, rs, def);
}

const QList<session::WindowName>& tagWindows()
{
    using session::makeWindow;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QList<session::WindowName> rows = {
        {"mnureturnemptyvoil", "Return Used Medicine", "openScreen", "frmReturnEmptyvoil", "",
         "store::frmReturnEmptyvoil", &makeWindow<frmReturnEmptyvoil>},
        {"mnuUNreturnMEDRep", " UnReturned Medicine Report", "openScreen", "frmTagDetailRep", "",
         "store::frmTagDetailRep", &makeWindow<frmTagDetailRep>},
        // The tag codes picked for a line of the tagged documents.
        {"", "", "", "frmSelectTagCode", "", "store::frmSelectTagCode", &makeWindow<frmSelectTagCode>},
    };
    return rows;
}

void registerTagForms()
{
    session::registerWindows(tagWindows());
    first::setUnreturnedPrinter(printUnreturnedReport);
}

} // namespace store
