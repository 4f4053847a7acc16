/*
 * Builds and drives a view of work orders: a header, an item grid with received and issued
 * quantities, and a row of commands. The first show clears the screen, locks the inputs and puts
 * an order number in its box. Back looks for the next lower number of the same tc, clears the
 * screen again and loads that order from orderm, client and billtr. The number in txtOrderNo is
 * the shared position: the step back starts from it, and loading reads the header and lines by it.
 */
#include "documents/jobwork/frmWorkOrder.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "posting/billbase.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace jobwork {

namespace {

const QString kDate = QStringLiteral("dd/MMM/yyyy");

// Returns the widget with its own type, so creating, naming and placing it fit in one expression;
// the name is what findChild can look it up by.
template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QDateEdit* dateBox(QWidget* parent, const char* name)
{
    auto* d = named(new QDateEdit(parent), name);
    d->setDisplayFormat(kDate);
    d->setDate(QDate::currentDate());
    return d;
}

controls::zuTextBox* numberBox(QWidget* parent, const char* name)
{
    auto* b = named(new controls::zuTextBox(parent), name);
    b->setNumeric(true, 2);
    return b;
}

// Fifteen significant digits without trailing zeros: 12.50 gives "12.5", and a sum such as 0.1 +
// 0.2 gives "0.3" rather than its binary tail. From 1e15 upwards the text turns to exponent form.
QString plain(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

frmWorkOrder::frmWorkOrder(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmWorkOrder"));
    setWindowTitle(QStringLiteral("Work Order"));
    build();
}

// Creates all the controls once, as descendants of the form. The clearing and locking methods find
// them by type with findChildren, so an edit, date or combo box added here is covered by both
// without further code.
void frmWorkOrder::build()
{
    auto* top = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    top->addLayout(head);
    txtOrderNo = named(new QLineEdit(this), "txtOrderNo");
    OrderDate = dateBox(this, "OrderDate");
    txtVendor = named(new QLineEdit(this), "txtVendor");
    lblVendorName = named(new QLabel(this), "lblVendorName");
    lblVendorName->setWordWrap(true);
    txtVendorRefNo = named(new QLineEdit(this), "txtVendorRefNo");
    EffDate = dateBox(this, "EffDate");
    EndDate = dateBox(this, "EndDate");
    txtCategory = named(new QLineEdit(this), "txtCategory");
    txtTitle = named(new QLineEdit(this), "txtTitle");
    head->addWidget(new QLabel(QStringLiteral("Order No"), this), 0, 0);
    head->addWidget(txtOrderNo, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 2);
    head->addWidget(OrderDate, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Vendor"), this), 1, 0);
    head->addWidget(txtVendor, 1, 1);
    head->addWidget(lblVendorName, 1, 2, 1, 4);
    head->addWidget(new QLabel(QStringLiteral("Vendor Ref No"), this), 2, 0);
    head->addWidget(txtVendorRefNo, 2, 1);
    head->addWidget(new QLabel(QStringLiteral("Work Order Eff Date"), this), 2, 2);
    head->addWidget(EffDate, 2, 3);
    head->addWidget(new QLabel(QStringLiteral("Work Order End Date"), this), 2, 4);
    head->addWidget(EndDate, 2, 5);
    head->addWidget(new QLabel(QStringLiteral("Category"), this), 3, 0);
    head->addWidget(txtCategory, 3, 1);
    head->addWidget(new QLabel(QStringLiteral("Work Order Title"), this), 3, 2);
    head->addWidget(txtTitle, 3, 3, 1, 3);

    tab1 = named(new QTabWidget(this), "tab1");
    auto* items = new QWidget(tab1);
    auto* itemsLayout = new QVBoxLayout(items);
    fg1 = named(new ui::FlexGrid(items), "fg1");
    itemsLayout->addWidget(fg1, 1);
    lbltotAmt = named(new QLabel(items), "lbltotAmt");
    itemsLayout->addWidget(lbltotAmt);
    // The tax boxes and combos have no member of their own; other code reaches them by object name
    // or by a findChildren sweep.
    auto* tax = new QGridLayout;
    itemsLayout->addLayout(tax);
    tax->addWidget(new QLabel(QStringLiteral("Tax Category"), items), 0, 0);
    tax->addWidget(named(new QComboBox(items), "cboTaxCategory"), 0, 1);
    tax->addWidget(new QLabel(QStringLiteral("Against Form"), items), 0, 2);
    tax->addWidget(named(new QComboBox(items), "cboAgainstForm"), 0, 3);
    tax->addWidget(new QLabel(QStringLiteral("Tax (%)"), items), 1, 0);
    tax->addWidget(numberBox(items, "txtTaxP"), 1, 1);
    tax->addWidget(new QLabel(QStringLiteral("Tax Amount"), items), 1, 2);
    tax->addWidget(numberBox(items, "txtTaxAmt"), 1, 3);
    tax->addWidget(new QLabel(QStringLiteral("Cess Amount"), items), 1, 4);
    tax->addWidget(numberBox(items, "txtCessAmt"), 1, 5);
    tab1->addTab(items, QStringLiteral("Items"));
    top->addWidget(tab1, 1);

    auto* details = named(new QGroupBox(QStringLiteral("Specify Tax Details"), this), "fraTaxDetails");
    auto* dl = new QGridLayout(details);
    dl->addWidget(new QLabel(QStringLiteral("Remark"), details), 0, 0);
    dl->addWidget(named(new QLineEdit(details), "txtRemark"), 0, 1, 1, 3);
    dl->addWidget(new QLabel(QStringLiteral("Tax (%)"), details), 1, 0);
    dl->addWidget(numberBox(details, "txtLineTaxP"), 1, 1);
    dl->addWidget(new QLabel(QStringLiteral("Cess  (%)"), details), 1, 2);
    dl->addWidget(numberBox(details, "txtLineCessP"), 1, 3);
    dl->addWidget(new QLabel(QStringLiteral("Tax Amount"), details), 2, 0);
    dl->addWidget(numberBox(details, "txtLineTaxAmt"), 2, 1);
    dl->addWidget(new QLabel(QStringLiteral("Cess Amount"), details), 2, 2);
    dl->addWidget(numberBox(details, "txtLineCessAmt"), 2, 3);
    top->addWidget(details);

    // Only Back and Exit act: the view writes nothing, so the other
    // commands stay greyed rather than doing nothing when pressed.
    Frame1 = named(new QWidget(this), "Frame1");
    auto* bar = new QHBoxLayout(Frame1);
    const struct { const char* name; const char* caption; } buttons[] = {
        {"cmdAdd", "&Add"},   {"cmdMultiple", "&Multiple Entries"}, {"cmdDelete", "&Delete"},
        {"cmdExit", "E&xit"}, {"cmdList", "&List"},                 {"cmdEdit", "&Edit"},
        {"cmdNext", "&Next"}, {"cmdBack", "&Back"},                 {"cmdPrint", "&Print"}};
    // Each command is told apart by its object name. A new entry in the table comes up greyed
    // unless it also gets a branch here that connects it.
    for (const auto& b : buttons) {
        auto* button = named(new QPushButton(QString::fromLatin1(b.caption), Frame1), b.name);
        bar->addWidget(button);
        const QString n = QString::fromLatin1(b.name);
        if (n == QLatin1String("cmdBack"))
            connect(button, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
        else if (n == QLatin1String("cmdExit"))
            connect(button, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
        else
            button->setEnabled(false);
    }
    top->addWidget(Frame1);
    Frame2 = named(new QWidget(this), "Frame2");
    auto* entry = new QHBoxLayout(Frame2);
    entry->addWidget(named(new QPushButton(QStringLiteral("&OK"), Frame2), "cmdOK"));
    entry->addWidget(named(new QPushButton(QStringLiteral("&Cancel"), Frame2), "cmdCancel"));
    top->addWidget(Frame2);
    Frame2->hide();
}

// A window can be shown many times, after being hidden for instance, but the load must run just
// once or it would wipe the order on screen. Form_Load sets m_loaded as its first step.
void frmWorkOrder::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded)
        Form_Load();
}

// A number already in billno is used as it is; otherwise the highest one stored for this tc is
// taken. The box is filled last because SetValueOnLoad empties it. With orders 10, 11 and 12 and a
// blank billno, the box shows 12 and the first Back loads 11.
void frmWorkOrder::Form_Load()
{
    m_loaded = true;
    SetValueOnLoad();
    designGrid();
    setEnableDisable(false);
    Frame2->hide();
    QString number = billno.trimmed();
    if (number.isEmpty())
        number = common::toText(gDbConnection->scalar(QStringLiteral("select max(billno) from orderm where tc = ?"),
                                                      {tc.trimmed()}))
                     .trimmed();
    // The number alone: Back loads the orders below it.
    txtOrderNo->setText(number);
}

// Sets the columns, captions and widths. It has to run again after each clear() of the grid, and
// it adds a row only when there are fewer than two, so rows already present are kept.
void frmWorkOrder::designGrid()
{
    static const struct { const char* caption; int width; } cols[] = {
        {"Code", 1500},     {"Name", 3500}, {"Quantity", 1500}, {"Stock", 1500},   {"Discount", 1500},
        {"Amount", 1500},   {"Tax(%)", 0},  {"Tax Amt", 0},     {"Cess(%)", 0},    {"Cess Amt", 0}};
    fg1->setCols(10);
    fg1->setFixedCols(0);
    fg1->setFixedRows(1);
    if (fg1->rows() < 2)
        fg1->setRows(2);
    // The bound here and the count given to setCols must both match the length of the cols table.
    for (int c = 0; c < 10; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(cols[c].caption));
        fg1->setColWidth(c, cols[c].width);
        fg1->setFixedAlignment(c, Qt::AlignCenter);
    }
}

// Brings the screen to its blank state: empty texts, zero amounts, today's dates and a grid of one
// heading and one blank row. It also empties the order number, so callers must read the number
// they need before this call and set it after.
void frmWorkOrder::SetValueOnLoad()
{
    fg1->clear();
    fg1->setRows(2);
    designGrid();
    txtOrderNo->clear();
    txtVendor->clear();
    txtVendorRefNo->clear();
    lbltotAmt->clear();
    lblVendorName->clear();
    // The sweep takes in editors that belong to other widgets. Those inside the grid are left
    // alone, as are the inner editors of date and combo boxes, whose text their owner manages.
    for (QLineEdit* e : findChildren<QLineEdit*>()) {
        if (e->parent() == fg1 || fg1->isAncestorOf(e))
            continue;
        // Number boxes are line edits too, so they are tested first and set to 0 instead of being
        // left without text.
        if (auto* n = qobject_cast<controls::zuTextBox*>(e))
            n->setValue(0);
        else if (!qobject_cast<QDateEdit*>(e->parentWidget()) && !qobject_cast<QComboBox*>(e->parentWidget()))
            e->clear();
    }
    for (QDateEdit* d : findChildren<QDateEdit*>())
        d->setDate(QDate::currentDate());
}

// Locks or frees the grid and the edit, date and combo boxes. Push buttons are not touched, so
// Back and Exit keep working while the inputs are locked. Code can still fill a disabled box.
void frmWorkOrder::setEnableDisable(bool en)
{
    m_enabled = en;
    fg1->setEnabled(en);
    for (QLineEdit* e : findChildren<QLineEdit*>())
        if (!fg1->isAncestorOf(e))
            e->setEnabled(en);
    for (QDateEdit* d : findChildren<QDateEdit*>())
        d->setEnabled(en);
    for (QComboBox* c : findChildren<QComboBox*>())
        c->setEnabled(en);
}

// Appends the lines of one RI value and then a total row. The last grid row must be blank on
// entry, and a fresh blank one is left for the next call. From a two-row grid, quantities 5 and 3
// go to rows 1 and 2, the total 8 to row 3, and row 4 stays blank. With no lines, only a total of
// 0 is written.
void frmWorkOrder::addLines(const QString& ri, const QString& totalCaption, const QString& party, const QDate& date)
{
    // The values are read below by position: 0 code, 1 quantity, 2 name, so the select list and
    // the indexes must change together. max(name) keeps the subquery to one value even if an item
    // code occurs twice.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select billtr.icode, billtr.qty, (select max(name) from item where item.code = billtr.icode) "
                       "as iname from billtr where billtr.billno = ? and billtr.tc = ? and billtr.RI = ? "
                       "order by billtr.sno"),
        db::CursorType::Static, db::LockType::ReadOnly, {txtOrderNo->text().trimmed(), tc.trimmed(), ri});
    double total = 0;
    for (; !rs.eof(); rs.moveNext()) {
        const int r = fg1->rows() - 1;
        fg1->setTextMatrix(r, 0, common::toText(rs.value(0)).trimmed());
        fg1->setTextMatrix(r, 1, common::toText(rs.value(2)).trimmed());
        const double qty = common::toDouble(rs.value(1));
        fg1->setTextMatrix(r, 2, plain(qty));
        // What the party holds of the item up to the order's day: the
        // stock of its account with the sign turned round.
        double qty2 = 0;
        // qty2 and qty3 are there for the call alone and are not read afterwards. A returned stock
        // of -12 is shown as 12.
        double qty3 = 0;
        common::StockQtyArgs held;
        held.account = party;
        fg1->setTextMatrix(r, 3, plain(-common::getStockQty(common::toText(rs.value(0)).trimmed(), QDateTime(date, QTime()),
                                                            qty2, qty3, held)));
        total += qty;
        fg1->setRows(fg1->rows() + 1);
    }
    const int r = fg1->rows() - 1;
    fg1->setTextMatrix(r, 1, totalCaption + plain(total));
    fg1->setRows(fg1->rows() + 1);
}

// Fills the screen from the number in txtOrderNo. A blank number or one without a header returns
// early and leaves the screen as it stands, so the caller clears it first with SetValueOnLoad.
void frmWorkOrder::LoadData()
{
    const QString number = txtOrderNo->text().trimmed();
    if (number.isEmpty())
        return;
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from orderm where billno = ? and tc = ?"),
                                                    db::CursorType::Static, db::LockType::ReadOnly,
                                                    {number, tc.trimmed()});
    if (rs.eof())
        return;
    const QString vendor = common::toText(rs.value(QStringLiteral("acode"))).trimmed();
    txtVendor->setText(vendor);
    const QDate date = rs.value(QStringLiteral("storedate")).toDateTime().date();
    // Without a valid stored date the box keeps its present one, and the stock figures below are
    // then worked out for that day.
    if (date.isValid())
        OrderDate->setDate(date);
    // The party billed names the address shown; an order header without that
    // column (as this program makes it) shows its vendor's.
    QString party;
    if (rs.hasField(QStringLiteral("billtocode")))
        party = common::toText(rs.value(QStringLiteral("billtocode"))).trimmed();
    if (party.isEmpty())
        party = vendor;
    db::Recordset client = gDbConnection->openRecordset(
        QStringLiteral("select name, addr1, addr2, addr3, addr4 from client where code = ?"), db::CursorType::Static,
        db::LockType::ReadOnly, {party});
    if (!client.eof()) {
        QStringList lines;
        // Name and address parts are taken by position, and blank ones are skipped so that the
        // label has no empty lines. A code not found in client leaves the label unchanged.
        for (int i = 0; i < 5; ++i) {
            const QString t = common::toText(client.value(i)).trimmed();
            if (!t.isEmpty())
                lines << t;
        }
        lblVendorName->setText(lines.join(QLatin1Char('\n')));
    }
    // Leaves the single blank row that the first addLines call writes into. The received lines go
    // first, and the issued ones follow below their total.
    fg1->clear();
    fg1->setRows(2);
    designGrid();
    addLines(QStringLiteral("R"), QStringLiteral("Total Received Qty : "), party, OrderDate->date());
    addLines(QStringLiteral("I"), QStringLiteral("Total Issued Qty : "), party, OrderDate->date());
}

// Steps to the highest number below the shown one within the same tc, so gaps are passed over:
// from 12, with 11 missing, it goes to 10. At the lowest order a message appears and the screen is
// not cleared.
void frmWorkOrder::cmdBack_Click()
{
    const QString below = common::toText(gDbConnection->scalar(QStringLiteral("select max(billno) from orderm where "
                                                                             "billno < ? and tc = ?"),
                                                              {txtOrderNo->text().trimmed(), tc.trimmed()}))
                              .trimmed();
    if (below.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("THIS IS THE FIRST RECORD"), ui::MsgButtons::OK);
        return;
    }
    // The number was read from the box before this clears it; it is put back next because LoadData
    // takes it from there.
    SetValueOnLoad();
    txtOrderNo->setText(below);
    LoadData();
}

void frmWorkOrder::cmdExit_Click()
{
    // The tags are saved before close(), while the window is still open.
    common::saveFormTags(this);
    close();
}

} // namespace jobwork
