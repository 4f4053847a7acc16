/*
 * Lists the expiring batches of a store in a grid and prints the same rows. cmdShow_Click runs the
 * query, keeps the answer in m_result and locks the inputs; fillRows draws the grid from m_result,
 * and GenReport later builds the print from m_result too, not from the grid. The print headings
 * are read from the input boxes, so these have to stay as they were when the rows were fetched
 * until cmdReset_Click clears the result and unlocks them. The nine width boxes, toggled by F5,
 * set the printed column widths.
 */
#include "reports/ledger/frmExpiredMedicineReport.h"

#include "common/amounts.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/settings.h"
#include "common/text.h"
#include "controls/HelpPanel.h"
#include "controls/zuTextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Named.h"
#include "reports/ledger/WidthBoxes.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"
#include "reports/PrintReport.h"
#include "reports/ReportServices.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

QString dmy(const QDate& d)
{
    return vb::format(QDateTime(d, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"));
}

// One printed column: the object name of its width box, the caption used both beside the box and
// as the print heading, and the width it starts with.
struct WidthBox {
    const char* name;
    const char* caption;
    const char* initial;
};
// The order here is shared by position with the widths array and with the fields list in
// GenReport, which also picks out columns 5 to 8 by number. Move an entry in all of these places
// together.
const WidthBox kWidths[9] = {{"Icode", "Item Code", "12"},    {"Iname", "Item Name", "20"},  {"BatchNo", "Batch No.", "12"},
                             {"ExpiryDt", "Expiry Date", "12"}, {"Rate", "Rate", "11"},       {"BalQty", "Balance Qty", "11"},
                             {"amount", "Amount", "11"},       {"expSt", "Expiry Status", "0"}, {"rateSt", "Rate Status", "0"}};

} // namespace

frmExpiredMedicineReport::frmExpiredMedicineReport(QWidget* parent)
    : reports::ReportWindow(parent)
    , m_print(std::make_unique<db::Recordset>())
{
    setObjectName(QStringLiteral("frmExpiredMedicineReport"));
    setWindowTitle(QStringLiteral("Expired Medicine Report"));
    fDate = addDate("fDate", QStringLiteral("Expiry From Date"), QDate::currentDate());
    tDate = addDate("tDate", QStringLiteral("To Date"), QDate::currentDate());
    for (QDateEdit* d : {fDate, tDate})
        d->setCalendarPopup(true);
    // The store's own check names the store under it.
    txtStore = addCode("txtStore", QStringLiteral("Select Store"));
    // The rows below are added straight to this layout, so the strip has to be laid out by a
    // QFormLayout.
    auto* strip = qobject_cast<QFormLayout*>(paramStrip()->layout());
    lblStore = ui::named(new QLabel(paramStrip()), "lblStore");
    strip->addRow(lblStore);
    zuRate = ui::named(new controls::zuTextBox(paramStrip()), "zuRate");
    zuRate->setNumeric(true, 2);
    strip->addRow(QStringLiteral("Minimum Rate"), zuRate);
    cmdShow = addShow("cmdShow");
    cmdReset = addReset("cmdReset");
    cmdExit = addExit("cmdExit", QStringLiteral("&Exit"));
    QVBoxLayout* layout = reportLayout();
    layout->insertWidget(0, ui::named(new QLabel(QStringLiteral("Expired Medicine Report"), this), "Label1"));
    Label14 = ui::named(new QLabel(this), "Label14");
    GridFrame = ui::named(new QGroupBox(this), "GridFrame");
    // The grid is put inside GridFrame, so showing or hiding the frame does the same to the grid.
    FG1 = addGrid("FG1");
    (new QVBoxLayout(GridFrame))->addWidget(FG1);
    GridFrame->hide();
    AdjustWidthFrame = ui::named(new QGroupBox(QStringLiteral("AdjustWidth"), this), "AdjustWidthFrame");
    auto* wf = new QFormLayout(AdjustWidthFrame);
    for (int i = 0; i < 9; ++i)
        widths[i] = ledgerrep::addWidthBox(wf, AdjustWidthFrame, kWidths[i].name, kWidths[i].caption, kWidths[i].initial);
    AdjustWidthFrame->hide();
    help = std::make_unique<controls::HelpPanel>(
        this, controls::HelpPanelNames{"Labhelp", "frmHelp", "lblHelp", "cmdHelpHide"},
        QStringLiteral("R1 :Rate from Purchase ,  R2 :  Rate As Specified In Transaction  R3 : Item Master Rate")
            + QLatin1Char('\n') + QStringLiteral("E1 :  Expiry from Purchase, E2 : Expiry from Transaction"));
    // Under the commands: the heading, the grid, the widths (F5), the help.
    int at = layout->count() - 1;
    // The widgets go in before the item that was last in the layout, and at++ keeps them in list
    // order: with 3 items they take positions 2 to 5 and the old last item ends at 6. Only the
    // grid frame gets a stretch, so it takes the spare height.
    for (QWidget* w : std::initializer_list<QWidget*>{Label14, GridFrame, AdjustWidthFrame, help->frame})
        layout->insertWidget(at++, w, w == GridFrame ? 1 : 0);
    PrintFrame1 = addPrintFrame("PrintFrame1");
    PrintFrame1->hide();
    QHBoxLayout* bottom = footRow();
    bottom->addWidget(help->mark);
    bottom->addWidget(new QLabel(QStringLiteral("Press F5 To Adjust Width"), this));
    bottom->addStretch(1);
    bottom->addWidget(PrintFrame1);
    resize(1000, 640);

    FG1->setFixedCols(0);
    FG1->setFixedRows(1);
    FG1->setRows(2);
    // Runs after all the widgets exist, because it clears some of them.
    restore();
    // The bool argument is left alone, so this handler itself does not ask to hold the focus on a
    // wrong code. If the lookup throws, the text stays as typed, and the label below is refreshed
    // in either case.
    onValidate(txtStore, [this](bool&) {
        common::PickListSource list{QStringLiteral("VqStore"), QStringLiteral("Code"), QStringLiteral("select * from VqStore"),
                                    QStringLiteral("Code"), QStringLiteral("Code`Name"), QStringLiteral("Search form")};
        try {
            txtStore->setText(common::lookupTextCode(txtStore->text(), list));
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(e.description());
        }
        lblStore->setText(QStringLiteral("Selected Store : ") + common::getFieldByCode(txtStore->text(), QStringLiteral("VqStore")));
    });
}

// Defined here because the header only forward-declares HelpPanel and Recordset, and the
// unique_ptr members need the full types to delete them.
frmExpiredMedicineReport::~frmExpiredMedicineReport() = default;

void frmExpiredMedicineReport::restore()
{
    // The clears come after the tags are loaded, so store, store label and rate end up blank
    // whatever was loaded. The dates are not cleared here.
    common::loadFormTags(this);
    txtStore->clear();
    lblStore->clear();
    zuRate->clear();
}

void frmExpiredMedicineReport::cmdShow_Click()
{
    // Read again on each Show and kept, so the grid and a later print use the same number of
    // decimals. The setting is text: "2" becomes 2, and without a setting the default "0" is used.
    m_decimals = int(std::lround(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")))));
    ledgerrep::ExpiredResult r;
    try {
        r = ledgerrep::expiredItems(txtStore->text(), fDate->date(), tDate->date(), zuRate->value());
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return;
    }
    if (!r.found) {
        ui::dialogs().msgBox(QStringLiteral("No Data Found"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    // Reached only with rows in hand. After an error or an empty answer the earlier result and the
    // inputs stay as they were.
    m_result = r;
    Label14->setText(QStringLiteral("Details Of Items That Will Expire between  ") + dmy(fDate->date()) + QStringLiteral("  To  ")
                     + dmy(tDate->date()) + QStringLiteral(" And Has MRP Greater than ") + common::formatAmount(zuRate->value()));
    // Locks the inputs, because GenReport reads the dates, the rate and the store label again for
    // its headings; a change made now would print criteria that do not match the rows.
    setEnableDisable(false);
    fillRows();
    GridFrame->show();
    PrintFrame1->show();
}

void frmExpiredMedicineReport::fillRows()
{
    FG1->setRedraw(false);
    FG1->clear();
    FG1->setCols(10);
    // One heading row, the result rows and the grand total: 5 result rows make 7 grid rows, with
    // the grand total in row 6.
    FG1->setRows(int(m_result.rows.size()) + 2);
    static const char* const heads[] = {"Group Code", "Group Name", "Item Code", "Item Name", "Batch Number",
                                        "Expiry Date", "Rate", "Balance Quantity", "Valuation", "Check"};
    // Columns 0 and 9, the group code and the "Y" mark of total rows, are filled but have no
    // width.
    static const int colWidths[] = {0, 1700, 1500, 2500, 1500, 1500, 1200, 1200, 1200, 0};
    for (int c = 0; c < 10; ++c) {
        FG1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        FG1->setColWidth(c, colWidths[c]);
    }
    auto qty = [this](double v) { return common::formatAmount(v, 2, false, true, 0, false, true, m_decimals, true); };
    // The zero test also catches negative zero, which would otherwise be written as "-0". Other
    // values keep up to 15 significant digits and are not rounded to m_decimals.
    auto plain = [](double v) { return QString::number(v == 0 ? 0.0 : v, 'g', 15); };
    for (int i = 0; i < m_result.rows.size(); ++i) {
        const auto& row = m_result.rows[i];
        const int r = i + 1;
        FG1->setTextMatrix(r, 0, row.group);
        FG1->setTextMatrix(r, 1, row.groupName);
        FG1->setTextMatrix(r, 2, row.icode);
        FG1->setTextMatrix(r, 7, qty(row.qty));
        FG1->setTextMatrix(r, 8, plain(row.value));
        // A group total shares the group, quantity and value cells with an item row, then gets its
        // mark and yellow band and skips the batch, expiry and rate cells.
        if (row.total) {
            FG1->setTextMatrix(r, 9, QStringLiteral("Y"));
            for (int c = 2; c < 10; ++c)
                FG1->setCellBackColorAt(r, c, QColor(255, 255, 0));
            continue;
        }
        FG1->setTextMatrix(r, 3, row.iname);
        FG1->setTextMatrix(r, 4, row.batch);
        FG1->setTextMatrix(r, 5, row.expiry.toString(QStringLiteral("dd/MM/yyyy")));
        FG1->setTextMatrix(r, 6, plain(row.rate));
        FG1->setCellBackColorAt(r, 1, QColor(224, 224, 224));
        // The colour tells where a value came from: E1 is red and any other expiry mark brown; R1
        // is blue, R2 pink and any other rate mark red.
        FG1->setCellForeColorAt(r, 5, row.expSt == QLatin1String("E1") ? QColor(255, 0, 0) : QColor(128, 64, 0));
        FG1->setCellForeColorAt(r, 6, row.rateSt == QLatin1String("R1")   ? QColor(0, 0, 255)
                                      : row.rateSt == QLatin1String("R2") ? QColor(255, 128, 255)
                                                                          : QColor(255, 0, 0));
    }
    const int last = FG1->rows() - 1;
    FG1->setTextMatrix(last, 1, QStringLiteral("GRAND TOTAL"));
    FG1->setTextMatrix(last, 7, qty(m_result.grandQty));
    FG1->setTextMatrix(last, 8, plain(m_result.grandValue));
    FG1->setTextMatrix(last, 9, QStringLiteral("Y"));
    for (int c = 1; c < 10; ++c)
        FG1->setCellBackColorAt(last, c, QColor(0, 255, 0));
    // Drawing was switched off at the top of the method while the cells were filled, so it has to
    // be switched on again on the way out.
    FG1->setRedraw(true);
}

void frmExpiredMedicineReport::cmdReset_Click()
{
    // The inputs are enabled before the focus goes to fDate below, since a disabled widget cannot
    // take the focus.
    setEnableDisable(true);
    restore();
    Label14->clear();
    // With the result emptied, a print asked for after a reset finds no rows and ends with
    // GenReport's message.
    m_result = {};
    FG1->clear();
    FG1->setRows(2);
    setFocusTo(fDate);
}

void frmExpiredMedicineReport::setEnableDisable(bool ch)
{
    // Reset and Exit are not in the list, so they can still be used while a result is shown.
    for (QWidget* w : std::initializer_list<QWidget*>{fDate, tDate, txtStore, cmdShow, zuRate})
        w->setEnabled(ch);
}

void frmExpiredMedicineReport::printreport(QVector<short>& args)
{
    GenReport(args.isEmpty() ? 3 : args[0]);
}

void frmExpiredMedicineReport::GenReport(int calltype)
{
    // A new recordset for each print, so no fields or rows of the last one remain. A reference
    // taken from printTable() earlier is no longer valid after this.
    m_print = std::make_unique<db::Recordset>();
    db::Recordset& rs = *m_print;
    rs.appendField(QStringLiteral("Grp"), db::FieldType::VarChar, 15);
    rs.appendField(QStringLiteral("Gname"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("icode"), db::FieldType::VarChar, 15);
    rs.appendField(QStringLiteral("iname"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("batch"), db::FieldType::VarChar, 15);
    rs.appendField(QStringLiteral("expdt"), db::FieldType::Date);
    rs.appendField(QStringLiteral("rate"), db::FieldType::Double);
    rs.appendField(QStringLiteral("balQty"), db::FieldType::Double);
    rs.appendField(QStringLiteral("amount"), db::FieldType::Double);
    rs.appendField(QStringLiteral("expSt"), db::FieldType::VarChar, 10);
    rs.appendField(QStringLiteral("rateSt"), db::FieldType::VarChar, 10);
    rs.openInMemory();
    for (const auto& row : m_result.rows) {
        // The group totals of the grid are left out because the print is given its own group field
        // and total columns below; carrying them over would count each quantity twice. Rows with a
        // blank group are left out as well.
        if (row.total || row.group.trimmed().isEmpty())
            continue;
        rs.addNew();
        // The values stand in the order of the appendField calls above, and the loop writes all 11
        // by position.
        const QVariant values[] = {row.group, row.groupName, row.icode, row.iname, row.batch, QDateTime(row.expiry, QTime(0, 0)),
                                   row.rate, row.qty, row.value, row.expSt, row.rateSt};
        for (int i = 0; i < 11; ++i)
            rs.setValue(i, values[i]);
        rs.update();
    }
    // Checked before moveFirst, so an empty table is neither positioned nor printed.
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral("Report Failed ! make sure that data Grid is Not Blank"));
        return;
    }
    rs.moveFirst();
    static const char* const fields[] = {"icode", "iname", "batch", "expdt", "rate", "balQty", "amount", "expSt", "rateSt"};
    reports::ColumnList cols;
    for (int i = 0; i < 9; ++i) {
        reports::PrintColumnOptions o;
        o.grpfl = QStringLiteral("Gname");
        // Columns 5 and 6 are balQty and amount, the two that are totalled; only the quantity
        // takes the decimals setting.
        o.total = i == 5 || i == 6;
        if (i == 5)
            o.DECIMALPLACES = m_decimals;
        common::addPrintColumn(cols, QString::fromLatin1(kWidths[i].caption), QString::fromLatin1(fields[i]),
                               widths[i]->keptValue(), o);
    }
    reports::ReportDefinition def;
    const QDate today = common::getServerDate().date();
    def.repohd[0] = reports::literal(QStringLiteral("Expired Items Report On Store ") + lblStore->text() + QStringLiteral(" On date ")
                                     + dmy(today));
    def.repohd[1] = QStringLiteral("Items that Expire between ") + dmy(fDate->date()) + QStringLiteral(" And ")
                    + dmy(tDate->date()) + QStringLiteral(" are included");
    // This heading line depends on the text of the box, not its value: a typed 0 still prints it,
    // a blank box does not.
    if (!zuRate->text().trimmed().isEmpty())
        def.repohd[2] = QStringLiteral("Items with MRP Greater than ") + common::formatAmount(zuRate->value())
                        + QStringLiteral(" are included");
    // The legend of the rate marks is printed only when column 8, Rate Status, has a width. Both
    // status columns start at 0, so a user who wants the marks and their legend gives them a width
    // with F5.
    if (widths[8]->keptValue() > 0) {
        def.repfoot[0] = QStringLiteral("R1 : Specify Rate picked from Purchase Transaction");
        def.repfoot[1] = QStringLiteral("R2 : Specify Rate picked from Transaction");
        def.repfoot[2] = QStringLiteral("R3 : Specify Rate taken from Item Master");
    }
    if (widths[7]->keptValue() > 0) {
        def.repfoot[3] = QStringLiteral("E1 : Specify Expiry Date is picked from Purchase Transaction");
        def.repfoot[4] = QStringLiteral("E2 : Specify Expiry Date is picked from Transaction");
    }
    def.CLOSERS = false;
    common::printReport(calltype, cols, rs, def);
}

bool frmExpiredMedicineReport::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F5:
        // The focus moves to the first width box only when the frame has just been opened; closing
        // it leaves the focus to Qt.
        AdjustWidthFrame->setVisible(!AdjustWidthFrame->isVisible());
        if (AdjustWidthFrame->isVisible())
            setFocusTo(widths[0]);
        return true;
    default:
        break;
    }
    return reports::ReportWindow::formKeyDown(event);
}
