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
    auto* bar = new QHBoxLayout;
    auto* okB = new QPushButton(QStringLiteral("F5: &OK"), this);
    okB->setObjectName(QStringLiteral("cmdok"));
    auto* cancelB = new QPushButton(QStringLiteral("Esc: &Cancel"), this);
    cancelB->setObjectName(QStringLiteral("cmdcancel"));
    for (QPushButton* b : {okB, cancelB}) {
        b->setAutoDefault(false);
        bar->addWidget(b);
    }
    lay->addLayout(bar);
    connect(okB, &QPushButton::clicked, this, &FRMPENDINGORDER::ok);
    connect(cancelB, &QPushButton::clicked, this, &QDialog::reject);
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, &FRMPENDINGORDER::togglemark);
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
        ++row;
        g->setRows(row + 1);
    }
    if (g->rows() > 1)
        g->setRowCol(1, cOrder);
}

void FRMPENDINGORDER::togglemark()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    const int r = g->row();
    if (r < 1 || g->textMatrix(r, cOrder).trimmed().isEmpty())
        return;
    const bool marked = g->textMatrix(r, cMark).isEmpty();
    g->setTextMatrix(r, cMark, marked ? QStringLiteral("Y") : QString());
    for (int col = 0; col < cCount; ++col)
        g->setCellBackColorAt(r, col, marked ? QColor(255, 255, 192) : QColor());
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
            return true;
        }
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace billing
