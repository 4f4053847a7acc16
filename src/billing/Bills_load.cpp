// Loading a saved bill into the form: header, lines, heads, totals, locks.
#include "billing/Bills.h"

#include "billing/billwriter.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Rounding.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>

#include <cmath>

namespace billing {

void Bills::loadprevdata()
{
    INSIDELOAD = true;
    m_newBill = false;
    cmddel->setVisible(true);
    BillDoc doc;
    if (!readBill(bno->text(), tc.trimmed(), doc))
        return;
    if (tc.trimmed().toUpper() == QLatin1String("CS")) {
        const QString ours = common::toText(gDbConnection->scalar(
                                                QStringLiteral("select OURBILLNO from bill where billno = ? and tc = ?"),
                                                {bno->text(), tc.trimmed()}))
                                 .trimmed();
        if (!ours.isEmpty())
            ui::dialogs().msgBox(QStringLiteral("This challan already issued against billno ") + ours);
    }
    cname->setText(doc.name);
    cno->setText(doc.acode);
    zuDate1->setDate(doc.date);
    tamt->setText(common::toText(QVariant(doc.amt)));
    zulfinalamt->setText(common::toText(QVariant(doc.ramt)));
    tnet->setText(common::toText(QVariant(doc.ramt)));
    tpbillno->setText(doc.pbillno);
    sac->setText(doc.saleac);
    comments = doc.comments;
    narration = doc.narration;
    texdutyamt->setText(common::toText(QVariant(doc.exduty)));
    teducessamt->setText(common::toText(QVariant(doc.educess)));
    tsaletaxcatg->setText(doc.taxhead);
    tstaxperc->setText(common::toText(QVariant(doc.staxp)));
    tstaxamt->setText(common::toText(QVariant(doc.staxamt)));

    mshflexgridLoad();
    const int colIcode = gridCol(QStringLiteral("icode"));
    const int colDesc = gridCol(QStringLiteral("desc"));
    const int colQty = gridCol(QStringLiteral("QTY"));
    const int colRate = gridCol(QStringLiteral("rate"));
    const int colAmt = gridCol(QStringLiteral("amt"));
    const int colSaleac = gridCol(QStringLiteral("saleac"));
    const int colBatch = gridCol(QStringLiteral("codefld1"));
    const int colPurc = gridCol(QStringLiteral("purcbillno"));
    const int colOrder = gridCol(QStringLiteral("orderno"));
    const int colTax = gridCol(QStringLiteral("taxp"));
    int row = 1;
    auto put = [&](int col, const QString& text) {
        if (col >= 0)
            MSHFlexGrid1->setTextMatrix(row, col, text);
    };
    for (const itemtr& l : doc.lines) {
        put(gridCol(QStringLiteral("sno")), QString::number(row));
        put(colIcode, l.Icode);
        put(colDesc, l.desc);
        put(colQty, common::toText(QVariant(l.QTY)));
        put(colRate, common::toText(QVariant(l.Rate)));
        put(colAmt, common::toText(QVariant(l.amt)));
        put(colSaleac, l.saleac);
        put(colBatch, l.codefld1);
        put(colPurc, l.purcbillno);
        put(colOrder, l.ORDERNO);
        put(colTax, common::toText(QVariant(l.TaxP)));
        updateitem(row);
        ++row;
        MSHFlexGrid1->setRows(row + 1);
    }
    for (const BillHeadRow& r : doc.heads) {
        if (!m_heads.contains(r.code))
            continue;
        billhd& h = m_heads.item(r.code);
        if (h.typ != QLatin1String("N") || common::toDouble(r.valueText) != 0)
            h.drcr = r.drcr;
        if (h.cntVal)
            h.cntVal->setText(r.valueText.trimmed());
        if (h.perc == QLatin1String("Y"))
            if (auto* p = qobject_cast<QLineEdit*>(h.cntPerc.control()))
                p->setText(common::toText(QVariant(r.percent)));
    }
    grosstot();
    updtNetAmt();
    INSIDELOAD = false;

    bool locked = false;
    if (common::isYes(setting(QStringLiteral("sylkallprev"), QStringLiteral("N"))))
        locked = true;
    const double days = vb::round(common::toDouble(setting(QStringLiteral("sylklstnody"), QStringLiteral("-1"))));
    if (days >= 0 && std::fabs(double(doc.date.daysTo(QDate::currentDate()))) > days)
        locked = true;
    m_locked = locked;
    lockscreen();
}

void Bills::lockscreen()
{
    for (QWidget* w : std::initializer_list<QWidget*>{cno, cname, sac, zuDate1, MSHFlexGrid1, addButton, cmddel,
                                                      Command1, saveprint})
        w->setEnabled(!m_locked);
}

} // namespace billing
