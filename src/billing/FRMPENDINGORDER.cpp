#include "billing/FRMPENDINGORDER.h"

#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "posting/sqlwriter.h"

#include <QColor>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace billing {

namespace {

enum Col { cMark, cDate, cOrder, cName, cOrderQty, cPending, cRate, cItem, cFree, cCount };

QString key(const QString& order, const QString& item)
{
    return order.trimmed().toUpper() + QLatin1Char('\x1f') + item.trimmed().toUpper();
}

} // namespace

QList<PendingOrderLine> pendingOrderLines(const QString& acode, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    QList<PendingOrderLine> out;
    QHash<QString, qsizetype> at;
    // The party's open orders, as the PO box offers them.
    const QString orders = QStringLiteral("select billno from orderm where tc = 'PE' and ri = 'O' and acode = ?");
    db::Recordset o = posting::query(
        c,
        QStringLiteral("select ordertr.*, orderm.STOREdate as odate from ordertr inner join orderm on orderm.billno = "
                       "ordertr.billno where ordertr.tc = 'PE' and ordertr.billno in (")
            + orders + QStringLiteral(") order by ordertr.billno"),
        {acode.trimmed()});
    auto text = [&](const char* f) {
        return o.hasField(QString::fromLatin1(f)) ? common::toText(o.value(QString::fromLatin1(f))).trimmed() : QString();
    };
    auto num = [&](const char* f) {
        return o.hasField(QString::fromLatin1(f)) ? common::toDouble(o.value(QString::fromLatin1(f))) : 0.0;
    };
    for (; !o.eof(); o.moveNext()) {
        const QString order = text("billno");
        const QString item = text("icode");
        const QString k = key(order, item);
        if (!at.contains(k)) {
            PendingOrderLine l;
            l.orderNo = order;
            l.icode = item;
            l.iname = common::getFieldByCode(item, QStringLiteral("item")).trimmed();
            l.rate = num("rate");
            l.orderDate = common::toDate(o.value(QStringLiteral("odate")), QDateTime()).date();
            at.insert(k, out.size());
            out << l;
        }
        PendingOrderLine& l = out[at.value(k)];
        l.ordered += num("qty");
        l.freeQty += num("freeqty");
    }
    if (out.isEmpty())
        return out;
    db::Recordset b = posting::query(
        c,
        QStringLiteral("select orderno, icode, sum(qty) from billtr where tc = 'PU' and orderno in (") + orders
            + QStringLiteral(") group by orderno, icode"),
        {acode.trimmed()});
    for (; !b.eof(); b.moveNext()) {
        const auto it = at.constFind(key(common::toText(b.value(0)), common::toText(b.value(1))));
        if (it != at.constEnd())
            out[*it].billed += common::toDouble(b.value(2));
    }
    return out;
}

FRMPENDINGORDER::FRMPENDINGORDER(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("FRMPENDINGORDER"));
    setWindowTitle(QStringLiteral("Select Pending Orders"));
    auto* lay = new QVBoxLayout(this);
    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    lay->addWidget(MSHFlexGrid1, 1);
    auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto* totals = new QHBoxLayout;
    totals->addWidget(label("Label1", "Total of Pending Order Qty"));
    Label2 = label("Label2", "Pending Order Qty");
    totals->addWidget(Label2);
    totals->addStretch();
    totals->addWidget(label("Label3", "Press Enter/Dbl Click to Select"));
    totals->addWidget(label("Label4", "Dbl Click on OrderNo to select/unselect all items ubder that order"));
    lay->addLayout(totals);
    auto* bar = new QHBoxLayout;
    auto* selectAll = new QPushButton(QStringLiteral("F7: Select All"), this);
    selectAll->setObjectName(QStringLiteral("cmdSelectAll"));
    auto* deselectAll = new QPushButton(QStringLiteral("F8: De-Select All"), this);
    deselectAll->setObjectName(QStringLiteral("cmdDeSelectAll"));
    auto* okB = new QPushButton(QStringLiteral("F5: &OK"), this);
    okB->setObjectName(QStringLiteral("cmdok"));
    auto* cancelB = new QPushButton(QStringLiteral("Esc: &Cancel"), this);
    cancelB->setObjectName(QStringLiteral("cmdcancel"));
    for (QPushButton* b : {selectAll, deselectAll, okB, cancelB}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    lay->addLayout(bar);
    connect(selectAll, &QPushButton::clicked, this, [this] { markAll(true); });
    connect(deselectAll, &QPushButton::clicked, this, [this] { markAll(false); });
    connect(okB, &QPushButton::clicked, this, &FRMPENDINGORDER::ok);
    connect(cancelB, &QPushButton::clicked, this, &QDialog::reject);
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] {
        if (MSHFlexGrid1->col() == cOrder)
            markUnmarkcompleteOrder();
        else
            togglemark();
    });
    resize(900, 400);
}

void FRMPENDINGORDER::load()
{
    pendord.clear();
    ui::FlexGrid* g = MSHFlexGrid1;
    g->clear();
    g->setCols(cCount);
    g->setRows(2);
    g->setFixedRows(1);
    g->setFixedCols(0);
    const char* captions[] = {"Mark", "Order Date", "Order No", "Item Name", "Order Qty", "Pending Order Qty",
                              "Order Rate", "Item Code", "Free Qty"};
    for (int col = 0; col < cCount; ++col)
        g->setTextMatrix(0, col, QString::fromLatin1(captions[col]));
    int row = 1;
    double total = 0;
    for (const PendingOrderLine& l : source ? source(acode) : pendingOrderLines(acode)) {
        // Lines billed in full are left out.
        if (posting::toMinorUnits(l.pending(), 3) <= 0)
            continue;
        g->setTextMatrix(row, cDate,
                         l.orderDate.isValid() ? QLocale(QLocale::English).toString(l.orderDate, QStringLiteral("dd/MMM/yyyy"))
                                               : QString());
        g->setTextMatrix(row, cOrder, l.orderNo);
        g->setTextMatrix(row, cName, l.iname);
        g->setTextMatrix(row, cOrderQty, common::toText(QVariant(l.ordered)));
        g->setTextMatrix(row, cPending, common::toText(QVariant(l.pending())));
        g->setTextMatrix(row, cRate, common::toText(QVariant(l.rate)));
        g->setTextMatrix(row, cItem, l.icode);
        g->setTextMatrix(row, cFree, common::toText(QVariant(l.freeQty)));
        total += l.pending();
        ++row;
        g->setRows(row + 1);
    }
    Label2->setText(common::toText(QVariant(total)));
    if (g->rows() > 1)
        g->setRowCol(1, cOrder);
}

void FRMPENDINGORDER::markRow(bool select, bool deselect)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    const int r = g->row();
    if (r < 1 || g->textMatrix(r, cOrder).trimmed().isEmpty())
        return;
    const bool marked = select || (!deselect && g->textMatrix(r, cMark).isEmpty());
    g->setTextMatrix(r, cMark, marked ? QStringLiteral("Y") : QString());
    for (int col = 0; col < cCount; ++col)
        g->setCellBackColorAt(r, col, marked ? QColor(255, 255, 192) : QColor());
}

void FRMPENDINGORDER::togglemark()
{
    markRow(false, false);
}

void FRMPENDINGORDER::markAll(bool select)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    for (int r = 1; r < g->rows(); ++r) {
        g->setRow(r);
        markRow(select, !select);
    }
}

void FRMPENDINGORDER::markUnmarkcompleteOrder()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    const int current = g->row();
    if (current < 1)
        return;
    const QString order = g->textMatrix(current, cOrder).trimmed();
    if (order.isEmpty())
        return;
    const bool select = g->textMatrix(current, cMark).isEmpty();
    for (int r = 1; r < g->rows(); ++r)
        if (g->textMatrix(r, cOrder).trimmed().compare(order, Qt::CaseInsensitive) == 0) {
            g->setRow(r);
            markRow(select, !select);
        }
    g->setRow(current);
}

void FRMPENDINGORDER::ok()
{
    pendord.clear();
    ui::FlexGrid* g = MSHFlexGrid1;
    for (int r = 1; r < g->rows(); ++r) {
        if (g->textMatrix(r, cMark).isEmpty())
            continue;
        Bills::PendOrder p;
        p.Icode = g->textMatrix(r, cItem);
        p.Iname = g->textMatrix(r, cName);
        p.ORDERNO = g->textMatrix(r, cOrder);
        p.QTY = common::toDouble(g->textMatrix(r, cPending));
        p.Rate = common::toDouble(g->textMatrix(r, cRate));
        p.freeqty = common::toDouble(g->textMatrix(r, cFree));
        pendord << p;
    }
    accept();
}

bool FRMPENDINGORDER::formKeyDown(QKeyEvent* e)
{
    if (e->modifiers() == Qt::NoModifier) {
        if (e->key() == Qt::Key_F5) {
            ok();
            return true;
        }
        if (e->key() == Qt::Key_Space || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            togglemark();
            if (e->key() != Qt::Key_Space && MSHFlexGrid1->row() < MSHFlexGrid1->rows() - 1)
                MSHFlexGrid1->setRow(MSHFlexGrid1->row() + 1);
            return true;
        }
    }
    // Whatever modifier keys are held.
    if (e->key() == Qt::Key_F7 || e->key() == Qt::Key_F8) {
        markAll(e->key() == Qt::Key_F7);
        return true;
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace billing
