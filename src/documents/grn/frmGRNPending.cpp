/*
 * Lets the user pick a supplier's open purchase order lines and hands them back as PendOrder
 * records. orderBalances() works out ordered and received quantities from the database,
 * LoadFormData() writes them into the grid, togglemark() flags rows, and ok() turns the flagged
 * rows into entries of BalanceQtycoll. Between loading and OK the grid is the only store: marks
 * and figures are read back from its cells. SupllierCode and leaveOut have to be set before the
 * window is first shown, because showEvent() triggers the load.
 */
#include "documents/grn/frmGRNPending.h"

#include "common/globals.h"
#include "common/text.h"
#include "documents/grn/ucGRN.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Conversion.h"
#include "posting/sqlwriter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace grn {

namespace {

// The grid's columns from left to right; cCount stays last because it serves as the column count.
// The captions in LoadFormData() follow the same order, so a new column needs its place in both.
enum Col { cMark, cOrder, cItem, cDate, cRate, cName, cTax, cOrderQty, cRecQty, cBalance, cCount };

// Joins order and item into one lookup key, trimmed and in upper case so that receipts match
// orders despite padding or case. The separator keeps the parts apart: without it order A1 with
// item 2 and order A with item 12 would both give A12.
QString key(const QString& order, const QString& item)
{
    return order.trimmed().toUpper() + QLatin1Char('\x1f') + item.trimmed().toUpper();
}

} // namespace

// Reads the order lines first and notes the place of each in the list, then adds the received
// quantities of two further queries onto them. With 100 ordered, 60 posted and 25 awaiting
// approval, received is 85 and balance() gives 15; with that pending receipt named in leaveOut it
// gives 40. A null conn means gDbConnection.
QList<OrderBalance> orderBalances(const QString& supplier, const QString& leaveOut, db::Connection* conn)
{
    db::Connection& c = conn ? *conn : *gDbConnection;
    QList<OrderBalance> out;
    QHash<QString, int> at;
    // One row per order and item, even if the order lists the item twice: 60 at rate 10 and 40 at
    // rate 12 give a quantity of 100 at rate 12, as max() picks the rate. The outer join keeps a
    // line whose item has no MediMast record.
    db::Recordset o = posting::query(
        c,
        QStringLiteral("select Ordertr.billno, Ordertr.icode, max(MediMast.Name) as iname, max(Ordertr.StoreDate) as odate, "
                       "max(Ordertr.rate) as rate, max(Ordertr.taxp) as taxp, sum(Ordertr.qty) as qty from Ordertr "
                       "left outer join MediMast on Ordertr.icode = MediMast.code where Ordertr.tc = 'PE' and "
                       "Ordertr.acode = ? group by Ordertr.billno, Ordertr.icode order by Ordertr.billno, Ordertr.icode"),
        {supplier});
    for (; !o.eof(); o.moveNext()) {
        OrderBalance b;
        b.orderNo = common::toText(o.value(QStringLiteral("billno"))).trimmed();
        b.item = common::toText(o.value(QStringLiteral("icode"))).trimmed();
        b.name = common::toText(o.value(QStringLiteral("iname"))).trimmed();
        b.date = o.value(QStringLiteral("odate")).toDateTime().date();
        b.rate = common::toDouble(o.value(QStringLiteral("rate")));
        b.taxp = common::toDouble(o.value(QStringLiteral("taxp")));
        b.ordered = common::toDouble(o.value(QStringLiteral("qty")));
        at.insert(key(b.orderNo, b.item), int(out.size()));
        out << b;
    }
    const bool skip = !leaveOut.trimmed().isEmpty();
    // Runs one receipt query and adds its sums to the matching order lines. {skip} has to stand
    // after the acode condition, since the placeholders are filled in order: supplier first, then
    // leaveOut. Receipt sums whose order and item are not in the list are passed over.
    auto addReceived = [&](QString sql) {
        sql.replace(QStringLiteral("{skip}"), skip ? QStringLiteral(" and t.billno <> ?") : QString());
        QVariantList binds{supplier};
        if (skip)
            binds << leaveOut.trimmed();
        db::Recordset r = posting::query(c, sql, binds);
        for (; !r.eof(); r.moveNext()) {
            const auto it = at.constFind(key(common::toText(r.value(QStringLiteral("orderno"))),
                                             common::toText(r.value(QStringLiteral("icode")))));
            if (it != at.constEnd())
                out[*it].received += common::toDouble(r.value(QStringLiteral("qty")));
        }
    };
    addReceived(QStringLiteral("select t.orderno, t.icode, sum(t.qty) as qty from StoreBillTr t where t.acode = ? and "
                               "t.tc = 'PU'{skip} group by t.orderno, t.icode"));
    // Receipts awaiting approval; approved ones are already in the posted lines.
    addReceived(QStringLiteral("select t.orderno, t.icode, sum(t.qty) as qty from VQStore_SbillDoctr t join "
                               "VQStore_SBillDoc h on h.billno = t.billno and h.tc = t.tc where t.acode = ? and "
                               "t.tc = 'PU' and h.status = 0{skip} group by t.orderno, t.icode"));
    return out;
}

frmGRNPending::frmGRNPending(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmGRNPending"));
    setWindowTitle(QStringLiteral("Choose Order to Adjust"));
    auto* lay = new QVBoxLayout(this);
    fg2 = new ui::FlexGrid(this);
    fg2->setObjectName(QStringLiteral("fg2"));
    lay->addWidget(fg2, 1);
    auto* find = new QHBoxLayout;
    cmbSchCriteria = new QComboBox(this);
    cmbSchCriteria->setObjectName(QStringLiteral("cmbSchCriteria"));
    cmbSchCriteria->addItems({QStringLiteral("Purchase Order"), QStringLiteral("Order Date"), QStringLiteral("Item"),
                              QStringLiteral("Name")});
    txtsearch = new QLineEdit(this);
    txtsearch->setObjectName(QStringLiteral("txtsearch"));
    auto* searchB = new QPushButton(QStringLiteral("F3: S&earch"), this);
    searchB->setObjectName(QStringLiteral("cmdSearch"));
    // In a dialog, Enter in a line edit can press an auto-default button. It is turned off here
    // and for the buttons below, so Enter does not search, refresh or close the window by
    // accident.
    searchB->setAutoDefault(false);
    auto* lookFor = new QLabel(QStringLiteral("Look for"), this);
    lookFor->setBuddy(cmbSchCriteria);
    auto* like = new QLabel(QStringLiteral("Like"), this);
    like->setBuddy(txtsearch);
    find->addWidget(lookFor);
    find->addWidget(cmbSchCriteria);
    find->addWidget(like);
    find->addWidget(txtsearch, 1);
    find->addWidget(searchB);
    auto* quit = new QLabel(QStringLiteral("Esc:Quit"), this);
    quit->setObjectName(QStringLiteral("lblQuit"));
    find->addWidget(quit);
    lay->addLayout(find);
    connect(searchB, &QPushButton::clicked, this, &frmGRNPending::search);
    auto* bar = new QHBoxLayout;
    chkZeroBal = new QCheckBox(QStringLiteral("Show zero balance"), this);
    chkZeroBal->setObjectName(QStringLiteral("chkZeroBal"));
    auto* refresh = new QPushButton(QStringLiteral("&Refresh"), this);
    auto* okB = new QPushButton(QStringLiteral(" F5: OK"), this);
    okB->setObjectName(QStringLiteral("cmdOK"));
    auto* cancelB = new QPushButton(QStringLiteral("Esc:Cancel"), this);
    cancelB->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {refresh, okB, cancelB}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    bar->insertWidget(0, chkZeroBal);
    lay->addLayout(bar);
    connect(refresh, &QPushButton::clicked, this, &frmGRNPending::LoadFormData);
    connect(okB, &QPushButton::clicked, this, &frmGRNPending::ok);
    connect(cancelB, &QPushButton::clicked, this, &QDialog::reject);
    connect(fg2, &ui::FlexGrid::DblClick, this, &frmGRNPending::togglemark);
    resize(900, 400);
}

void frmGRNPending::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    // Loads on the first show only. A caller that ran LoadFormData() beforehand has already set
    // m_loaded, so showing the window causes no second query.
    if (!m_loaded) {
        m_loaded = true;
        LoadFormData();
    }
}

void frmGRNPending::LoadFormData()
{
    m_loaded = true;
    fg2->clear();
    fg2->setCols(cCount);
    // Starts with the caption row and one blank row; each line written adds a blank row for the
    // next. Three lines end with five rows, the last one blank, which togglemark() refuses because
    // its order cell is empty.
    fg2->setRows(2);
    fg2->setFixedRows(1);
    fg2->setFixedCols(0);
    const char* captions[] = {"Mark", "Purchase Order", "Item", "Order Date", "Rate", "Name", "Tax %",
                              "Order Qty", "Recived Qty", "Balance Qty"};
    for (int c = 0; c < cCount; ++c)
        fg2->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
    int row = 1;
    // The zero test below works at three decimals, so a floating-point residue, as in 0.3 - (0.1 +
    // 0.2), does not keep a settled line in the list.
    for (const OrderBalance& b : orderBalances(SupllierCode, leaveOut)) {
        // Fully received lines are left out unless asked for; over-received
        // ones stay so they can be seen.
        if (!chkZeroBal->isChecked() && posting::toMinorUnits(b.balance(), 3) == 0)
            continue;
        fg2->setTextMatrix(row, cOrder, b.orderNo);
        fg2->setTextMatrix(row, cItem, b.item);
        fg2->setTextMatrix(row, cDate, QLocale(QLocale::English).toString(b.date, QStringLiteral("dd/MMM/yyyy")));
        fg2->setTextMatrix(row, cRate, plainNumber(b.rate));
        fg2->setTextMatrix(row, cName, b.name);
        fg2->setTextMatrix(row, cTax, plainNumber(b.taxp));
        fg2->setTextMatrix(row, cOrderQty, plainNumber(b.ordered));
        fg2->setTextMatrix(row, cRecQty, plainNumber(b.received));
        fg2->setTextMatrix(row, cBalance, plainNumber(b.balance()));
        ++row;
        fg2->setRows(row + 1);
    }
    if (fg2->rows() > 1)
        fg2->setRowCol(1, cOrder);
}

// The text in the mark column is the state that ok() reads; the row colour is only a sign for the
// eye. search() repaints rows without touching that text, so a mark must not be judged by colour.
void frmGRNPending::togglemark()
{
    const int r = fg2->row();
    if (r < 1 || fg2->textMatrix(r, cOrder).trimmed().isEmpty())
        return;
    const bool marked = fg2->textMatrix(r, cMark).isEmpty();
    fg2->setTextMatrix(r, cMark, marked ? QString(QChar(0x2714)) : QString());
    for (int c = 0; c < cCount; ++c)
        fg2->setCellBackColorAt(r, c, marked ? QColor(255, 255, 192) : QColor());
}

void frmGRNPending::search()
{
    const int rows = fg2->rows();
    int cur = fg2->row();
    if (cur > 0)
        for (int c = 0; c < cCount; ++c)
            fg2->setCellBackColorAt(cur, c, QColor(224, 224, 224));
    const QString what = cmbSchCriteria->currentText().trimmed().toUpper();
    int col = -1;
    if (what == QLatin1String("PURCHASE ORDER"))
        col = cOrder;
    else if (what == QLatin1String("ORDER DATE"))
        col = cDate;
    else if (what == QLatin1String("ITEM"))
        col = cItem;
    else if (what == QLatin1String("NAME"))
        col = cName;
    // A date is checked before any row is compared: text that does not parse, or a day before
    // 1980, ends the search with a message and the cursor back in the box.
    const QString text = txtsearch->text().trimmed();
    QDate day;
    if (col == cDate) {
        const auto d = vb::parseDate(text);
        if (!d || d->date() < QDate(1980, 1, 1)) {
            ui::dialogs().msgBox(QStringLiteral("Please enter valid Date in format (01/Aug/2005)"));
            setFocusTo(txtsearch);
            return;
        }
        day = d->date();
    }
    // Dates are compared as days, so the typed form need not equal the cell's text. Other columns
    // match on any part, whatever the case: "para" finds "Paracetamol".
    const auto matches = [&](int r) {
        if (col < 0)
            return false;
        const QString cell = fg2->textMatrix(r, col);
        if (col == cDate) {
            const auto d = vb::parseDate(cell);
            return d && d->date() == day;
        }
        return cell.contains(text, Qt::CaseInsensitive);
    };
    int found = -1;
    // Two passes make the round trip: with rows 1 to 5 and the cursor on 3, the order is 4, 5, 1,
    // 2, 3. The current row comes last, so a sole match is found again instead of being reported
    // missing.
    for (int r = std::max(cur, 0) + 1; r < rows && found < 0; ++r)
        if (matches(r))
            found = r;
    for (int r = 1; r <= cur && found < 0; ++r)
        if (matches(r))
            found = r;
    if (found < 0) {
        ui::dialogs().msgBox(QStringLiteral("Sorry! The Entered Value Does not exist. Please Change and Retry"),
                             ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    fg2->setRowCol(found, col);
    fg2->setCellBackColorAt(found, col, QColor(242, 234, 225));
    if (found > 1)
        fg2->setTopRow(found);
    setFocusTo(fg2->view());
}

// Takes the open balance as the quantity, not the quantity ordered: 100 ordered and 85 received go
// back as 15. MRP, codefld1 and packets keep their defaults, as the grid has no column for them.
// With nothing marked the window still closes as accepted and adds no line.
void frmGRNPending::ok()
{
    for (int r = 1; r < fg2->rows(); ++r) {
        if (fg2->textMatrix(r, cMark).isEmpty())
            continue;
        PendOrder p;
        p.Icode = fg2->textMatrix(r, cItem);
        p.Iname = fg2->textMatrix(r, cName);
        p.QTY = common::toDouble(fg2->textMatrix(r, cBalance));
        p.ORDERNO = fg2->textMatrix(r, cOrder);
        p.Rate = common::toDouble(fg2->textMatrix(r, cRate));
        p.textp = common::toDouble(fg2->textMatrix(r, cTax));
        BalanceQtycoll << p;
    }
    accept();
}

bool frmGRNPending::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F5) {
        ok();
        return true;
    }
    if (e->key() == Qt::Key_F3) {
        search();
        return true;
    }
    // Enter marks a row in the list; in the search boxes it moves on.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && fg2->view()->hasFocus()) {
        togglemark();
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace grn
