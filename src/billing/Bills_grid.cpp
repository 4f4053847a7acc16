// The item grid of the bill form as far as saving and loading need it: one
// grid row per line, each mirrored in its line record, and the totals.
#include "billing/Bills.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"

#include <QLineEdit>

#include <cmath>

namespace billing {

namespace {

double round2(double v)
{
    return std::round(v * 100) / 100;
}

} // namespace

int Bills::gridCol(const QString& field) const
{
    for (qsizetype i = 1; i <= m_columns.count(); ++i)
        if (m_columns.item(i).Fname.compare(field, Qt::CaseInsensitive) == 0)
            return m_columns.item(i).ColIndex;
    return -1;
}

void Bills::resetGridColumns()
{
    MSHFlexGrid1->setCols(std::max<int>(1, int(m_columns.count())));
    MSHFlexGrid1->setFixedCols(0);
    for (qsizetype i = 1; i <= m_columns.count(); ++i) {
        const common::GridBill& c = m_columns.item(i);
        MSHFlexGrid1->setTextMatrix(0, c.ColIndex, c.cap);
        MSHFlexGrid1->setColWidth(c.ColIndex, c.Length * 120);
    }
    mshflexgridLoad();
}

void Bills::mshflexgridLoad()
{
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setFixedRows(1);
    for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
        MSHFlexGrid1->setTextMatrix(1, c, QString());
    m_items.clear();
}

int Bills::lineCount() const
{
    return int(m_items.size());
}

void Bills::updateitem(int row)
{
    if (row < 1)
        return;
    while (m_items.size() < row)
        m_items << itemtr{};
    itemtr& l = m_items[row - 1];
    auto cell = [&](const char* field) {
        const int c = gridCol(QString::fromLatin1(field));
        return c >= 0 ? MSHFlexGrid1->textMatrix(row, c) : QString();
    };
    l.Icode = cell("icode").trimmed();
    l.desc = cell("desc");
    if (l.desc.trimmed().isEmpty() && !l.Icode.isEmpty() && gDbConnection)
        l.desc = common::toText(gDbConnection->scalar(QStringLiteral("select name from item where code = ?"), {l.Icode}));
    l.QTY = common::toDouble(cell("QTY"));
    l.Rate = common::toDouble(cell("rate"));
    const int amtCol = gridCol(QStringLiteral("amt"));
    const bool typedAmount = flag(QStringLiteral("syiseditamt")) && !cell("amt").trimmed().isEmpty();
    l.amt = typedAmount ? common::toDouble(cell("amt")) : round2(l.Rate * l.QTY);
    if (amtCol >= 0)
        MSHFlexGrid1->setTextMatrix(row, amtCol, vb::format(l.amt, QStringLiteral("###########.#0")));
    l.saleac = cell("saleac").trimmed();
    l.codefld1 = cell("codefld1").trimmed();
    l.purcbillno = cell("purcbillno").trimmed();
    l.ORDERNO = cell("orderno").trimmed();
    l.TaxP = common::toDouble(cell("taxp"));
    l.Sno = qint16(row);
    l.narr = narration;
    if (row == MSHFlexGrid1->rows() - 1 && !l.Icode.isEmpty())
        MSHFlexGrid1->setRows(row + 2);
}

void Bills::setLine(int row, const QString& icode, double qty, double rate, const QString& batch)
{
    if (MSHFlexGrid1->rows() <= row)
        MSHFlexGrid1->setRows(row + 1);
    auto put = [&](const char* field, const QString& text) {
        const int c = gridCol(QString::fromLatin1(field));
        if (c >= 0)
            MSHFlexGrid1->setTextMatrix(row, c, text);
    };
    put("sno", QString::number(row));
    put("icode", icode);
    put("QTY", common::toText(QVariant(qty)));
    put("rate", common::toText(QVariant(rate)));
    if (!batch.isEmpty())
        put("codefld1", batch);
    updateitem(row);
    grosstot();
}

void Bills::deleteLine(int row)
{
    if (row < 1 || row >= MSHFlexGrid1->rows() - 1)
        return;
    for (int r = row; r < MSHFlexGrid1->rows() - 1; ++r)
        for (int c = 0; c < MSHFlexGrid1->cols(); ++c)
            MSHFlexGrid1->setTextMatrix(r, c, MSHFlexGrid1->textMatrix(r + 1, c));
    MSHFlexGrid1->setRows(MSHFlexGrid1->rows() - 1);
    if (row - 1 < m_items.size())
        m_items.removeAt(row - 1);
    for (int r = 1; r <= m_items.size(); ++r) {
        m_items[r - 1].Sno = qint16(r);
        const int c = gridCol(QStringLiteral("sno"));
        if (c >= 0)
            MSHFlexGrid1->setTextMatrix(r, c, QString::number(r));
    }
    grosstot();
}

void Bills::grosstot()
{
    double gross = 0, qty = 0;
    std::vector<LineTax> taxes;
    for (const itemtr& l : m_items) {
        if (l.Icode.trimmed().isEmpty() && l.amt == 0)
            continue;
        if (!l.ISFREE)
            gross += l.amt;
        qty += l.QTY;
        taxes.push_back(LineTax{l.amt, l.TaxP});
    }
    setGridTotals(gross, qty, taxes);
}

void Bills::add_Click()
{
    const int row = MSHFlexGrid1->rows();
    MSHFlexGrid1->setRows(row + 1);
    MSHFlexGrid1->setRow(row);
    const int c = gridCol(QStringLiteral("icode"));
    MSHFlexGrid1->setCol(c >= 0 ? c : 0);
    setFocusTo(MSHFlexGrid1);
}

void Bills::cmdmultok_Click(bool multiply, double factor)
{
    if (factor == 0) {
        ui::dialogs().msgBox(QStringLiteral("Multiply/Divide cannot be Zero"));
        return;
    }
    const int rateCol = gridCol(QStringLiteral("rate"));
    const int amtCol = gridCol(QStringLiteral("amt"));
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        for (int c : {rateCol, amtCol}) {
            if (c < 0)
                continue;
            const double v = common::toDouble(MSHFlexGrid1->textMatrix(r, c));
            MSHFlexGrid1->setTextMatrix(r, c,
                                        vb::format(multiply ? v * factor : v / factor, QStringLiteral("###########.##")));
        }
        if (r <= m_items.size() || !MSHFlexGrid1->textMatrix(r, std::max(0, gridCol(QStringLiteral("icode")))).isEmpty())
            updateitem(r);
    }
    grosstot();
    for (qsizetype i = 1; i <= m_heads.count(); ++i) {
        billhd& h = m_heads.item(i);
        if (h.typ != QLatin1String("N") || !h.cntVal)
            continue;
        const double v = common::toDouble(h.cntVal->text());
        h.cntVal->setText(common::toText(QVariant(multiply ? v * factor : v / factor)));
        h.cntAmt.assignValue(common::toDouble(h.cntVal->text()));
    }
    updtNetAmt();
}

} // namespace billing
