/*
 * Lists expired batches for a span of dates, draws them in a grid with merged and shaded cells,
 * and prints them. cmdShow_Click collects the controls through params, runs the report and keeps
 * the result in m_report, which fillGrid draws and GenReport prints. A successful show locks the
 * parameter controls; cmdReset_Click unlocks them and empties m_report, so while a list stands the
 * controls still say what it was loaded for. The print widths sit in boxes on a panel that F5
 * toggles and are read when printing.
 */
#include "reports/valuation/frmexpire.h"
#include "reports/LongReport.h"
#include "reports/WindowParts.h"

#include "controls/formservices.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/OwnCheck.h"
#include "platform/vb/VbError.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <cmath>

using namespace valrep;
using namespace reports::parts;

namespace {

// Object name and starting width of each print column's box. The order must match kLabels in the
// constructor, which is walked by index beside this table: a row added here alone would read past
// the end of kLabels. GenReport looks the boxes up by these exact names, so a rename must be made
// there too.
const std::pair<const char*, const char*> kWidthBoxes[] = {
    {"zucode", "10"},     {"zuName", "20"},       {"zuBatchNo", "8"},     {"zuExpDt", "11"},
    {"zuRate", "8"},      {"zuQuantity", "8"},    {"zuAmount", "10"},     {"zuRateStatus", "4"},
    {"zuVendorCode", "10"}, {"zuVendorName", "20"}, {"zuvendorsno", "10"}, {"zuoursno", "10"},
};

} // namespace

frmexpire::frmexpire(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmexpire"));
    auto* Label3 = named<QLabel>(this, "Label3", QStringLiteral("Expired Items Report"));
    fDate = addDate("fDate", QStringLiteral("From Date"), QDate::currentDate());
    tDate = addDate("tDate", QStringLiteral("To Date"), QDate::currentDate());
    minRateValue = named<controls::zuTextBox>(paramStrip(), "minRateValue");
    minRateValue->setNumeric(true, 2, false);
    stripRows(this)->addRow(QStringLiteral("Minimum Rate"), minRateValue);
    auto* opts = new QGroupBox(paramStrip());
    optVendorwise = named<QRadioButton>(opts, "optVendorwise", QStringLiteral("Vendor Wise"));
    optgroupwise = named<QRadioButton>(opts, "optgroupwise", QStringLiteral("Group Wise"));
    auto* ol = new QHBoxLayout(opts);
    ol->addWidget(optVendorwise);
    ol->addWidget(optgroupwise);
    stripRows(this)->addRow(opts);
    cmdShow = addShow("cmdShow", QStringLiteral("&Show"));
    cmdReset = addReset("cmdReset", QStringLiteral("&Reset"));
    cmdExit = addExit("cmdExit", QStringLiteral("&Exit"));
    auto* legend = new QWidget(this);
    auto* legendRow = new QHBoxLayout(legend);
    legendRow->setContentsMargins(0, 0, 0, 0);
    auto* Label19 = new QLabel(QStringLiteral("    "), legend);
    Label19->setAutoFillBackground(true);
    Label19->setStyleSheet(QStringLiteral("background-color: rgb(255,192,128)"));
    legendRow->addWidget(Label19);
    legendRow->addWidget(named<QLabel>(legend, "Label20", QStringLiteral("Indicate the Items Expired After Three Months")));
    legendRow->addWidget(named<QLabel>(legend, "Label16", QStringLiteral("F5:Adjust Width")));
    legendRow->addStretch(1);

    fg1 = addGrid("fg1");
    PrintFrame1 = addPrintFrame("PrintFrame1");
    PrintFrame1->hide();
    QVBoxLayout* layout = reportLayout();
    layout->insertWidget(0, Label3);
    // The strip's index is looked up after the title went in at 0, because that insert moved the
    // strip down by one.
    layout->insertWidget(layout->indexOf(paramStrip()) + 2, legend);
    // The grid stands in a frame that shows with the first list.
    gridFrame = named<QGroupBox>(this, "gridFrame");
    auto* inFrame = new QVBoxLayout(gridFrame);
    // replaceWidget puts the frame in the grid's place and returns the old layout item, which the
    // caller owns; the delete frees that item and not the grid. fg1 then goes inside the frame, so
    // hiding gridFrame hides the grid too.
    delete layout->replaceWidget(fg1, gridFrame);
    inFrame->addWidget(fg1);
    layout->setStretchFactor(gridFrame, 1);
    gridFrame->hide();
    adjustWidthFrame = new QGroupBox(QStringLiteral("Adjust Width"), this);
    adjustWidthFrame->setObjectName(QStringLiteral("adjustWidthFrame"));
    auto* widths = new QFormLayout(adjustWidthFrame);
    static const char* kLabels[] = {"Item Code", "Item Name", "Batch No", "Expiry Date", "Item Rate", "Item Qty",
                                    "Amount", "Rate Status", "Vendor Code", "Vendor Name", "Vendor SNo", "Our SNo"};
    int i = 0;
    for (const auto& [name, value] : kWidthBoxes)
        widthField(adjustWidthFrame, widths, name, QString::fromLatin1(kLabels[i++]), QString::fromLatin1(value));
    auto* Hide = new QPushButton(QStringLiteral("Hide"), adjustWidthFrame);
    Hide->setObjectName(QStringLiteral("Hide"));
    widths->addRow(Hide);
    adjustWidthFrame->hide();
    layout->insertWidget(layout->indexOf(gridFrame) + 1, adjustWidthFrame);
    holdSpareHeight(layout);
    resize(1000, 680);

    common::loadFormTags(this);
    // Set after loadFormTags, so whatever that call puts in these controls, the form opens with a
    // blank minimum rate and Vendor Wise chosen. cmdReset_Click does the same.
    minRateValue->setText(QString());
    optVendorwise->setChecked(true);

    connect(Hide, &QPushButton::clicked, adjustWidthFrame, &QWidget::hide);
}

std::optional<double> frmexpire::minimumRate() const
{
    // Blank and zero differ: a blank box, or one with only spaces, means no minimum, while a typed
    // 0 is passed on as a value.
    if (minRateValue->text().trimmed().isEmpty())
        return std::nullopt;
    return minRateValue->keptValue();
}

ExpiryParams frmexpire::params() const
{
    ExpiryParams p;
    p.from = fDate->date();
    p.to = tDate->date();
    p.minRate = minimumRate();
    p.groupWise = optgroupwise->isChecked();
    return p;
}

void frmexpire::cmdShow_Click()
{
    // Alt+S leaves no box: a minimum rate that is no figure is refused in its box.
    if (!ui::focusedBoxTakesItsText(this))
        return;
    // The run fills a local report, and m_report is replaced only when rows came back, so a failed
    // or empty run leaves the earlier one as it was. The parameters are read beforehand and copied
    // into the lambda, which therefore touches no widgets.
    ExpiryReport r;
    const ExpiryParams p = params();
    // Every batch of every store is summed: on years of lines that can take
    // longer than the server is given to answer.
    if (!reports::runReportAside(QStringLiteral("Expiry report"),
                                 [&r, p](db::Connection& link) { r = runExpiry(p, &link); }))
        return;
    if (r.rows.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("No Data Found"));
        return;
    }
    m_report = std::move(r);
    setEnableDisable(false);
    fillGrid();
    gridFrame->show();
    PrintFrame1->show();
}

void frmexpire::fillGrid()
{
    // Taken from the loaded report and not from the radio buttons, so widths and merged columns
    // fit the rows being drawn.
    const bool gw = m_report.params.groupWise;
    startGrid(fg1, kExpCols, int(m_report.rows.size()));
    fg1->setRowHeight(0, 600);
    for (int c = 0; c < kExpCols; ++c) {
        fg1->setTextMatrix(0, c, expiryCaption(c));
        fg1->setColWidth(c, expiryWidth(c, gw));
    }
    fg1->setMergeCells(ui::FlexGrid::flexMergeRestrictColumns);
    // Merging joins neighbouring cells with equal text, so a vendor or group shows as one block
    // only if its rows stand together in m_report.
    fg1->setMergeCol(gw ? eGroup : eVendorCode, true);
    fg1->setMergeCol(gw ? eGroupName : eVendorName, true);
    putCells(fg1, m_report.rows, kExpCols);
    // Grid row 0 holds the captions, so report row i is grid row i + 1. A negative colour means no
    // shade; with colourFrom 4, columns 0 to 3 stay plain and those from 4 on are shaded. The
    // rate's red is a text colour, so a row can carry both.
    for (int i = 0; i < m_report.rows.size(); ++i) {
        const ExpRow& row = m_report.rows[i];
        if (row.colour >= 0)
            for (int c = row.colourFrom; c < kExpCols; ++c)
                fg1->setCellBackColorAt(i + 1, c, colour(row.colour));
        if (row.rateRed)
            fg1->setCellForeColorAt(i + 1, eRate, colour(255));
    }
    fg1->setRedraw(true);
}

void frmexpire::cmdReset_Click()
{
    // Comes before the focus call below, since a disabled widget cannot take the focus.
    setEnableDisable(true);
    common::loadFormTags(this);
    minRateValue->setText(QString());
    fg1->clear();
    fg1->setRows(2);
    // Emptied with the grid, because GenReport prints from m_report and would otherwise still
    // print the old rows.
    m_report = ExpiryReport{};
    common::safeSetFocus(fDate);
    optVendorwise->setChecked(true);
}

void frmexpire::setEnableDisable(bool en)
{
    // Reset is left out of the list: it has to stay usable while a list is shown, as it is what
    // unlocks these controls.
    reports::parts::setEnabled({fDate, tDate, minRateValue, cmdShow, optgroupwise, optVendorwise}, en);
}

controls::zuTextBox* frmexpire::widthBox(const char* name) const
{
    // Searches the window's children by object name and gives null for an unknown one, so a
    // misspelt name compiles and shows only at run time.
    return findChild<controls::zuTextBox*>(QString::fromLatin1(name));
}

void frmexpire::printreport(QVector<short>& args)
{
    GenReport(args.isEmpty() ? 3 : args[0]);
}

void frmexpire::GenReport(int calltype)
{
    auto n = [this](const char* name) { return widthColumns(widthBox(name)); };
    ExpiryPrintWidths w;
    w.code = n("zucode");
    w.name = n("zuName");
    w.batch = n("zuBatchNo");
    w.expiry = n("zuExpDt");
    w.rate = n("zuRate");
    w.qty = n("zuQuantity");
    w.amount = n("zuAmount");
    w.rateStatus = n("zuRateStatus");
    w.vendorCode = n("zuVendorCode");
    w.vendorName = n("zuVendorName");
    w.vendorSno = n("zuvendorsno");
    w.ourSno = n("zuoursno");
    // Works on a copy, so the headings set below do not alter the kept report. The grouping is not
    // read again; it stays as it was when the rows were loaded.
    ExpiryReport r = m_report;
    // The headings follow the controls at the time of printing.
    r.params.from = fDate->date();
    r.params.to = tDate->date();
    r.params.minRate = minimumRate();
    try {
        printExpiry(calltype, r, w);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
}

bool frmexpire::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F5:
        if (togglePanel(adjustWidthFrame))
            common::safeSetFocus(widthBox("zucode"));
        return true;
    default:
        break;
    }
    return reports::ReportWindow::formKeyDown(event);
}
