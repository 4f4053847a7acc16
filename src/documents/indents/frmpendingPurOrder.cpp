/*
 * Lists purchase orders still pending for a store and a span of dates, by item or by vendor, and
 * hands them to the report writer. OK and Refresh both run designGrid and then LoadData, which
 * turns the boxes into criteria, keeps the result in m_rows and fills the grid; the criteria are
 * then locked. Text and Preview pass m_rows, the criteria and the width boxes to
 * printPendingOrders. Reset unlocks everything and restores the opening state, and the constructor
 * ends with it for that reason. Which boxes are open depends on the mode buttons and the All
 * ticks, a rule applied both on each toggle and on unlocking.
 */
#include "documents/indents/frmpendingPurOrder.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Named.h"
#include "platform/vb/Rounding.h"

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
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace indents {

namespace {

using ui::named;

// Formats a quantity with the decimals set in syimdecimal; a setting that is no number or lies
// outside 0 to 6 counts as 0. With "2" the value 7.5 shows as 7.50.
QString qtyText(double v, bool blankZero = false)
{
    if (blankZero && v == 0)
        return QString();
    bool ok = false;
    int d = common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")).trimmed().toInt(&ok);
    return vb::fixedText(v, ok && d >= 0 && d <= 6 ? d : 0);
}

} // namespace

// Builds the range box, the button row, the grid and the width boxes, then connects them. The
// order at the end matters: the toggle rules are connected before cmdReset_Click sets the first
// state, so they already act on it.
frmpendingPurOrder::frmpendingPurOrder(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmpendingPurOrder"));
    setWindowTitle(QStringLiteral("Pending Purchase Order"));
    auto* lay = new QVBoxLayout(this);
    fraRange = named(new QGroupBox(QStringLiteral("Range"), this), "fraRange");
    auto* rangeBox = new QVBoxLayout(fraRange);
    auto* range = new QGridLayout;
    fromdate = named(new QDateEdit(this), "fromdate");
    todate = named(new QDateEdit(this), "todate");
    for (QDateEdit* d : {fromdate, todate}) {
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
        d->setCalendarPopup(true);
    }
    txtStore = named(new QLineEdit(this), "txtStore");
    lblStore = named(new QLabel(this), "lblStore");
    optItem = named(new QRadioButton(QStringLiteral("Item Wise"), this), "optItem");
    optVender = named(new QRadioButton(QStringLiteral("Vender Wise"), this), "optVender");
    allItem = named(new QCheckBox(QStringLiteral("All"), this), "allItem");
    txtfromItem = named(new QLineEdit(this), "txtfromItem");
    txttoItem = named(new QLineEdit(this), "txttoItem");
    allVender = named(new QCheckBox(QStringLiteral("All"), this), "allVender");
    txtfromvender = named(new QLineEdit(this), "txtfromvender");
    txttovender = named(new QLineEdit(this), "txttovender");
    range->addWidget(new QLabel(QStringLiteral("From Date"), this), 0, 0);
    range->addWidget(fromdate, 0, 1);
    range->addWidget(new QLabel(QStringLiteral("To Date"), this), 0, 2);
    range->addWidget(todate, 0, 3);
    range->addWidget(new QLabel(QStringLiteral("Current Store"), this), 1, 0);
    range->addWidget(txtStore, 1, 1);
    range->addWidget(lblStore, 1, 2, 1, 2);
    range->addWidget(optItem, 2, 0);
    range->addWidget(allItem, 2, 1);
    range->addWidget(txtfromItem, 2, 2);
    range->addWidget(txttoItem, 2, 3);
    range->addWidget(optVender, 3, 0);
    range->addWidget(allVender, 3, 1);
    range->addWidget(txtfromvender, 3, 2);
    range->addWidget(txttovender, 3, 3);
    // Adding this layout makes fraRange the parent of the widgets placed in it, though they were
    // created on the form. Hiding fraRange therefore hides them all, and the two mode buttons
    // share one parent, which makes them exclude each other.
    rangeBox->addLayout(range);
    auto* rangeButtons = new QHBoxLayout;
    auto* ok = named(new QPushButton(QStringLiteral("OK"), fraRange), "CMDOK");
    auto* cancel = named(new QPushButton(QStringLiteral("&Cancel"), fraRange), "CMDCANCEL");
    auto* reset = named(new QPushButton(QStringLiteral("&Reset Parameters"), fraRange), "cmdReset");
    reset->setToolTip(QStringLiteral("This will Reset the Parameters to Default Value"));
    for (QPushButton* b : {ok, cancel, reset})
        rangeButtons->addWidget(b);
    rangeBox->addLayout(rangeButtons);
    lay->addWidget(fraRange);
    auto* buttons = new QHBoxLayout;
    auto* rangeB = named(new QPushButton(QStringLiteral("Ra&nge"), this), "cmdrange");
    rangeB->setToolTip(QStringLiteral("Specify the Range"));
    auto* refresh = named(new QPushButton(QStringLiteral("Re&fresh"), this), "cmdRefresh");
    auto* text = named(new QPushButton(QStringLiteral("&Text"), this), "cmdText");
    auto* preview = named(new QPushButton(QStringLiteral("Pre&view"), this), "cmdPreview");
    auto* quit = named(new QPushButton(QStringLiteral("E&xit"), this), "cmdquit");
    quit->setToolTip(QStringLiteral("Exit! Take U to Welcome Page"));
    for (QPushButton* b : {rangeB, refresh, text, preview, quit})
        buttons->addWidget(b);
    lay->addLayout(buttons);
    fg1 = named(new ui::FlexGrid(this), "fg1");
    lay->addWidget(fg1, 1);
    frameAdjustwidth = named(new QGroupBox(QStringLiteral("Adjust Width"), this), "frameAdjustwidth");
    auto* widths = new QGridLayout(frameAdjustwidth);
    // The starting widths come from the default values of the struct that the print takes, so they
    // are kept in one place.
    const PendingOrderWidths defaults;
    // The first text of each entry is the object name by which printreport finds the box again; a
    // name changed here must change there too, or its width becomes 0.
    const QList<std::tuple<const char*, const char*, int>> boxes = {
        {"zuicode", "Item Code", defaults.icode},     {"zuiname", "Item Name", defaults.iname},
        {"zuacode", "Vender Code", defaults.acode},   {"zuvname", "Vender Name", defaults.vname},
        {"zupodate", "PO Date", defaults.podate},     {"zuponum", "PO Number", defaults.ponum},
        {"zuoqty", "Ordered Qty", defaults.oqty},     {"zupqty", "Pending Qty", defaults.pqty},
        {"zurate", "Rate", defaults.rate}};
    int at = 0;
    for (const auto& [name, label, value] : boxes) {
        auto* box = named(new controls::zuTextBox(frameAdjustwidth), name);
        box->setNumeric(true, 0);
        box->setText(QString::number(value));
        // Three label and box pairs to a row. The fifth box, zuvname, has at = 4: row 4 / 3 = 1,
        // label in column (4 % 3) * 2 = 2 and box in column 3.
        widths->addWidget(new QLabel(QString::fromLatin1(label), frameAdjustwidth), at / 3, (at % 3) * 2);
        widths->addWidget(box, at / 3, (at % 3) * 2 + 1);
        ++at;
    }
    auto* hideWidths = named(new QPushButton(QStringLiteral("Hide"), frameAdjustwidth), "hide");
    widths->addWidget(hideWidths, 3, 5);
    connect(hideWidths, &QPushButton::clicked, frameAdjustwidth, &QWidget::hide);
    lay->addWidget(frameAdjustwidth);
    frameAdjustwidth->hide();
    lay->addWidget(named(new QLabel(QStringLiteral("F5: To Adjust Fields"), this), "Label18"));
    resize(1000, 650);

    // Decides which range boxes are open. The date box being enabled serves as the sign that the
    // criteria are not locked. The All ticks are set first because the code boxes read their
    // enabled state: in vendor mode the item tick is off limits, so both item boxes close whatever
    // it says. A ticked All also empties its two boxes.
    auto allRules = [this] {
        allItem->setEnabled(optItem->isChecked() && fromdate->isEnabled());
        allVender->setEnabled(optVender->isChecked() && fromdate->isEnabled());
        for (auto [all, a, b] : {std::tuple{allItem, txtfromItem, txttoItem}, std::tuple{allVender, txtfromvender, txttovender}}) {
            if (all->isChecked()) {
                a->clear();
                b->clear();
            }
            a->setEnabled(!all->isChecked() && all->isEnabled());
            b->setEnabled(!all->isChecked() && all->isEnabled());
        }
    };
    // toggled also fires when code changes a state, so the rules run for the changes made in Reset
    // and not just for clicks.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{optItem, optVender, allItem, allVender})
        connect(b, &QAbstractButton::toggled, this, allRules);
    connect(ok, &QPushButton::clicked, this, &frmpendingPurOrder::CMDOK_Click);
    // Refresh repeats OK with the values still in the locked boxes; reading a disabled box works
    // as usual.
    connect(refresh, &QPushButton::clicked, this, &frmpendingPurOrder::CMDOK_Click);
    // Closes the range box and nothing more: the values typed, the grid and the lock stay as they
    // are.
    connect(cancel, &QPushButton::clicked, fraRange, &QWidget::hide);
    connect(rangeB, &QPushButton::clicked, this, [this] {
        fraRange->show();
        common::safeSetFocus(fromdate);
    });
    connect(reset, &QPushButton::clicked, this, &frmpendingPurOrder::cmdReset_Click);
    connect(text, &QPushButton::clicked, this, [this] { printreport({1}); });
    connect(preview, &QPushButton::clicked, this, [this] { printreport({3}); });
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    // A blank store sets cancel, while the handlers of the four range boxes ignore the flag and so
    // never ask to hold the focus.
    onValidate(txtStore, [this](bool& c) { txtStore_Validate(c); });
    for (QLineEdit* b : {txtfromItem, txttoItem})
        onValidate(b, [this, b](bool&) { rangeBoxLeft(b, false); });
    for (QLineEdit* b : {txtfromvender, txttovender})
        onValidate(b, [this, b](bool&) { rangeBoxLeft(b, true); });
    cmdReset_Click();
}

// designGrid has to come first: it empties the grid and cuts it to two rows, and LoadData just
// writes and adds rows. Without it, the tail of a longer earlier list would remain. Locking comes
// last, once a list is there for the criteria to match.
void frmpendingPurOrder::CMDOK_Click()
{
    designGrid();
    if (!LoadData())
        return;
    fraRange->hide();
    fg1->show();
    setEnableDisable(false);
}

// Runs when one of the four code boxes is left. A blank box is accepted without a lookup;
// otherwise the text is checked against the parties or the items, and the box takes the code that
// the pick list returns.
void frmpendingPurOrder::rangeBoxLeft(QLineEdit* box, bool vendor)
{
    if (box->text().trimmed().isEmpty())
        return;
    common::PickListSource src;
    src.table = vendor ? QStringLiteral("CLIENT") : QStringLiteral("MediMast");
    src.codeColumn = QStringLiteral("code");
    src.listQuery = vendor ? QStringLiteral("select * from client") : QStringLiteral("select * from MediMast ");
    src.order = QStringLiteral("code");
    src.orders = vendor ? QStringLiteral("Code`Name") : QStringLiteral("code`name");
    src.caption = QStringLiteral("Search form");
    box->setText(common::lookupTextCode(box->text(), src));
}

// Checks the store against its pick list and shows its name beside it. The flag is set when the
// code ends up blank, because the form needs a store.
void frmpendingPurOrder::txtStore_Validate(bool& cancel)
{
    common::PickListSource src;
    src.table = QStringLiteral("VqStore");
    src.codeColumn = QStringLiteral("code");
    src.listQuery = QStringLiteral("select * from VqStore");
    src.order = QStringLiteral("code");
    src.orders = QStringLiteral("Code`Name");
    src.caption = QStringLiteral("Search Store Group");
    txtStore->setText(common::lookupTextCode(txtStore->text(), src));
    const QString code = txtStore->text().trimmed();
    lblStore->setText(code.isEmpty() ? QString() : common::getFieldByCode(code, QStringLiteral("VqStore")).trimmed());
    cancel = code.isEmpty();
}

// Restores the opening state: today's date at both ends, the login's store, item mode with all
// items. Unlocking comes first, since the toggle rules look at whether the date box is enabled.
void frmpendingPurOrder::cmdReset_Click()
{
    setEnableDisable(true);
    fromdate->setDate(QDate::currentDate());
    todate->setDate(QDate::currentDate());
    txtStore->setText(gStoreGroup);
    allVender->setChecked(false);
    txtfromvender->clear();
    txttovender->clear();
    optItem->setChecked(true);
    allItem->setChecked(true);
    txtfromItem->clear();
    txttoItem->clear();
    // The print works from m_rows, so clearing the grid alone would leave the old list printable.
    m_rows.clear();
    // Comes after item mode is chosen, because designGrid reads the mode to decide which vendor
    // columns to hide.
    designGrid();
    fg1->hide();
    fraRange->show();
    common::safeSetFocus(fromdate);
}

// Locks or opens the criteria as a whole.
void frmpendingPurOrder::setEnableDisable(bool ch)
{
    for (QWidget* w : std::initializer_list<QWidget*>{fromdate, todate, txtStore, optItem, optVender, allItem, allVender,
                                                      txtfromItem, txttoItem, txtfromvender, txttovender})
        w->setEnabled(ch);
    // The loop above has opened every box, so those the mode rules out are closed again. With Item
    // Wise and its All ticked, the item tick stays open while both item boxes, the vendor tick and
    // both vendor boxes close.
    if (ch) {
        allVender->setEnabled(optVender->isChecked());
        allItem->setEnabled(optItem->isChecked());
        txtfromItem->setEnabled(optItem->isChecked() && !allItem->isChecked());
        txttoItem->setEnabled(optItem->isChecked() && !allItem->isChecked());
        txtfromvender->setEnabled(optVender->isChecked() && !allVender->isChecked());
        txttovender->setEnabled(optVender->isChecked() && !allVender->isChecked());
    }
}

// Gathers the boxes into one value, for loading and again for printing.
PendingOrderCriteria frmpendingPurOrder::criteria() const
{
    PendingOrderCriteria c;
    c.from = fromdate->date();
    c.to = todate->date();
    c.store = txtStore->text().trimmed();
    c.storeName = lblStore->text();
    c.vendorWise = optVender->isChecked();
    // The All tick of the current mode decides; the other mode's tick has no say. The code range
    // is filled in just when that tick is off, and otherwise keeps its default: vendor mode with
    // All off takes the two vendor boxes and ignores whatever the item boxes hold.
    c.allInRange = c.vendorWise ? allVender->isChecked() : allItem->isChecked();
    if (c.vendorWise && !allVender->isChecked()) {
        c.rangeFrom = txtfromvender->text();
        c.rangeTo = txttovender->text();
    } else if (!c.vendorWise && !allItem->isChecked()) {
        c.rangeFrom = txtfromItem->text();
        c.rangeTo = txttoItem->text();
    }
    return c;
}

// Empties the grid and lays out its twelve columns. Vendor code and name stand there twice, at 0
// and 1 and again at 4 and 5, so that either grouping has its leading columns in front.
void frmpendingPurOrder::designGrid()
{
    static const char* const heads[] = {"VCode", "Vendor Name", "Item", "Name", "VCode", "Vendor Name",
                                        "Purchase Order", "Order Date", "Order Qty", "Recived Qty", "Balance Qty", "Rate"};
    static const int widths[] = {1200, 2000, 1200, 2000, 1200, 2000, 1300, 1300, 1000, 1000, 1000, 800};
    fg1->clear();
    fg1->setCols(12);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setWordWrap(true);
    fg1->setRowHeight(0, 750);
    const bool vendor = optVender->isChecked();
    for (int c = 0; c < 12; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg1->setColWidth(c, widths[c]);
    }
    // A width of 0 hides a column. Vendor mode hides the second pair, 4 and 5, and starts with the
    // vendor; item mode hides the first pair, 0 and 1, and starts with the item.
    fg1->setColWidth(vendor ? 4 : 0, 0);
    fg1->setColWidth(vendor ? 5 : 1, 0);
}

// Fetches the rows for the current criteria and writes them below the heading. It expects the
// two-row grid that designGrid leaves.
bool frmpendingPurOrder::LoadData()
{
    m_rows = pendingOrderRows(criteria());
    fg1->setRedraw(false);
    int row = 1;
    for (const PendingOrderRow& r : m_rows) {
        // Grows the grid as needed: the first order fits row 1 of the two rows, the second finds
        // row 2 missing and raises the count to 3. No orders leave one blank body row.
        if (row >= fg1->rows())
            fg1->setRows(row + 1);
        // Cells in the order of the headings in designGrid. Both vendor pairs are filled, so the
        // mode matters just for the column widths. The received cell stays blank when nothing has
        // come in, which sets it apart from a received total of zero.
        const QStringList cells = {r.acode, r.vendorName, r.icode, r.itemName, r.acode, r.vendorName, r.orderNo,
                                   r.orderDate.toString(QStringLiteral("dd/MMM/yyyy")), qtyText(r.ordered),
                                   r.anyReceived ? qtyText(r.received) : QString(), qtyText(r.balance()),
                                   QString::number(r.rate)};
        for (int c = 0; c < cells.size(); ++c)
            fg1->setTextMatrix(row, c, cells.at(c));
        ++row;
    }
    fg1->setRedraw(true);
    return true;
}

// Prints the rows of the last load, not a fresh query. The criteria are read from the boxes now,
// and match those rows because the boxes stay locked from OK to Reset. An empty args gives output
// type 0.
void frmpendingPurOrder::printreport(const QList<int>& args)
{
    // Finds a width box by object name and rounds its value to a whole number; a name with no box
    // gives 0.
    const auto width = [this](const char* name) {
        auto* b = findChild<controls::zuTextBox*>(QString::fromLatin1(name));
        return b ? int(std::lround(b->keptValue())) : 0;
    };
    PendingOrderWidths w;
    w.icode = width("zuicode");
    w.iname = width("zuiname");
    w.acode = width("zuacode");
    w.vname = width("zuvname");
    w.podate = width("zupodate");
    w.ponum = width("zuponum");
    w.oqty = width("zuoqty");
    w.pqty = width("zupqty");
    w.rate = width("zurate");
    printPendingOrders(args.value(0), m_rows, criteria(), w);
}

// Escape closes the form and F5 shows or hides the width boxes; other keys go on to the base form.
bool frmpendingPurOrder::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (event->key() == Qt::Key_F5) {
        frameAdjustwidth->setVisible(!frameAdjustwidth->isVisible());
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

} // namespace indents
