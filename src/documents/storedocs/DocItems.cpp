#include "documents/storedocs/DocItems.h"

#include "common/amounts.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "posting/storestock.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace storedocs {

QTabWidget* DocItems::buildItems(QWidget* owner, const QString& qtyName)
{
    tab1 = new QTabWidget(owner);
    tab1->setObjectName(QStringLiteral("tab1"));
    auto* items = new QWidget(tab1);
    auto* itemsLayout = new QVBoxLayout(items);
    fg1 = new ui::FlexGrid(items);
    fg1->setObjectName(QStringLiteral("fg1"));
    itemsLayout->addWidget(fg1);
    auto* totals = new QHBoxLayout;
    itemsLayout->addLayout(totals);
    auto named = [items](QLabel* l, const QString& name) {
        l->setObjectName(name);
        return l;
    };
    Label5 = named(new QLabel(QStringLiteral("Available balance of Item   (excluding this Report)"), items),
                   QStringLiteral("Label5"));
    lblItemName = named(new QLabel(items), QStringLiteral("lblItemName"));
    lblItemBal = named(new QLabel(QStringLiteral("0"), items), QStringLiteral("lblItemBal"));
    lblitems = named(new QLabel(items), QStringLiteral("lblitems"));
    lblqty = named(new QLabel(items), qtyName);
    tamt = new QLineEdit(items);
    tamt->setObjectName(QStringLiteral("tamt"));
    tamt->setReadOnly(true);
    tnet = new QLineEdit(items);
    tnet->setObjectName(QStringLiteral("tnet"));
    tnet->setReadOnly(true);
    for (QWidget* w : {static_cast<QWidget*>(Label5), static_cast<QWidget*>(lblItemName),
                       static_cast<QWidget*>(lblItemBal)})
        totals->addWidget(w);
    totals->addWidget(new QLabel(QStringLiteral("Total Items"), items));
    totals->addWidget(lblitems);
    totals->addWidget(new QLabel(QStringLiteral("Total Quantity"), items));
    totals->addWidget(lblqty);
    totals->addWidget(new QLabel(QStringLiteral("Gross Total"), items));
    totals->addWidget(tamt);
    totals->addWidget(new QLabel(QStringLiteral("Net Total"), items));
    totals->addWidget(tnet);
    tab1->addTab(items, QStringLiteral("Items"));
    tab1->addTab(new QWidget(tab1), QStringLiteral("Other Information"));

    // Floating editors of the grid, hidden until a cell is edited.
    Text1 = new QLineEdit(owner);
    Text1->setObjectName(QStringLiteral("Text1"));
    zuDate2 = new QDateEdit(owner);
    zuDate2->setObjectName(QStringLiteral("zuDate2"));
    zuDate2->setDisplayFormat(kDateFormat);
    zutxtqty = new controls::zuTextBox(owner);
    zutxtqty->setObjectName(QStringLiteral("zutxtqty"));
    zuTextBox1 = new controls::zuTextBox(owner);
    zuTextBox1->setObjectName(QStringLiteral("zuTextBox1"));
    zuTextBox1->setNumeric(true, 2);
    hideEditors();
    return tab1;
}

void DocItems::loadColumns(const Column (&cols)[colCount])
{
    fg1->clear();
    fg1->setRows(2);
    fg1->setCols(colCount);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    for (int c = 0; c < colCount; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(cols[c].head));
        fg1->setColWidth(c, cols[c].width);
        if (cols[c].left)
            fg1->setColAlignment(c, 1);
    }
    fg1->setRowCol(1, cCode);
}

DocItems::Totals DocItems::sumLines(const std::function<double(double, double)>& amount)
{
    Totals t;
    for (int r = 1; r < fg1->rows(); ++r) {
        if (cell(r, cCode).trimmed().isEmpty())
            continue;
        const double q = number(cell(r, cQty));
        const double a = amount(q, number(cell(r, cRate)));
        setCell(r, cAmt, plainNumber(a));
        t.gross += a;
        t.qty += q;
        ++t.count;
    }
    return t;
}

void DocItems::showTotals(const Totals& t, const QString& qtyText, double gross)
{
    lblitems->setText(QString::number(t.count));
    lblqty->setText(qtyText);
    tamt->setText(common::formatAmount(gross));
    tnet->setText(common::formatAmount(gross));
}

std::optional<DocItems::LineFault> DocItems::lineFault(const QDate& docDate, bool ratesTyped, bool expiryByBatch) const
{
    for (int r = 1; r < fg1->rows(); ++r) {
        const QString code = cell(r, cCode).trimmed();
        const QString batch = cell(r, cBatch).trimmed();
        const QString expiry = cell(r, cExpiry).trimmed();
        const bool batchWise = number(cell(r, cBatchWise)) > 0;
        // A rate that is no number would be saved as nothing.
        const QString rate = cell(r, cRate).trimmed();
        if (ratesTyped && !code.isEmpty() && !rate.isEmpty() && !common::isNumberText(rate))
            return LineFault{r, cRate, QStringLiteral("Rate of item '") + code + QStringLiteral("' must be a number not below zero")};
        if (batchWise && batch.isEmpty())
            return LineFault{r, cBatch, QStringLiteral("Item '") + code + QStringLiteral("' requires Batch No")};
        const bool dated = batchWise || !(expiryByBatch ? batch : expiry).isEmpty();
        if (dated && docDate > readDate(expiry).date())
            return LineFault{r, cExpiry, QStringLiteral("Expiry date of item '") + code
                                             + QStringLiteral("' must be greater than or equals to specified date")};
    }
    return std::nullopt;
}

QString DocItems::leaveQuestion()
{
    return QStringLiteral("This entry is not saved. Do you want to close without saving it?");
}

bool DocItems::mayLeave(bool entryOpen)
{
    return !entryOpen
           || ui::dialogs().msgBox(leaveQuestion(), ui::MsgButtons::YesNo, ui::MsgIcon::Question, QString(), 2)
                  == ui::MsgResult::Yes;
}

QString DocItems::chooseDocument(const QString& table, const QString& tc)
{
    common::LookupArgs a;
    a.value = QStringLiteral("XX");
    a.codeColumn = QStringLiteral("BILLNO");
    a.table = table;
    a.listQuery = QStringLiteral("SELECT bILLNO,storedate,acode FROM ") + table + QStringLiteral(" WHERE TC='")
                  + common::escapeQuotes(tc) + QStringLiteral("' AND gcode='") + common::escapeQuotes(gStoreGroup)
                  + QStringLiteral("'");
    a.order = QStringLiteral("BILLNO");
    a.extraCondition = QStringLiteral("1=0");
    a.caption = QStringLiteral("Search form");
    a.tagName = QStringLiteral("frmstorelist");
    return common::lookupCode(a);
}

QString DocItems::chooseIssue(const QString& fromStore, const QString& receiptTc)
{
    common::LookupArgs a;
    a.value = QStringLiteral("XX");
    a.codeColumn = QStringLiteral("billno");
    a.table = QStringLiteral("StoreBill");
    a.listQuery = QStringLiteral("select Billno, storedate, Acode from StoreBill where TC='SI' and gcode='")
                  + common::sqlEscape(fromStore.trimmed()) + QStringLiteral("' and acode='")
                  + common::sqlEscape(gStoreGroup) + QStringLiteral("' and not exists (select 1 from StoreBill r where ")
                  + (receiptTc.isEmpty() ? QString()
                                         : QStringLiteral("r.tc = '") + common::sqlEscape(receiptTc) + QStringLiteral("' and "))
                  + QStringLiteral("r.IssueNo = StoreBill.billno)");
    a.order = QStringLiteral("billno");
    a.extraCondition = QStringLiteral("1=0");
    a.caption = QStringLiteral("Search form");
    return common::lookupCode(a);
}

void DocItems::showItemBalance(int row, const QString& billNo, const QString& tc)
{
    if (row < 1 || row >= fg1->rows())
        return;
    lblItemName->setText(cell(row, cDesc));
    const QString item = cell(row, cCode).trimmed();
    lblItemBal->setText(plainNumber(item.isEmpty() ? 0 : first::getLineItemBalance(billNo.trimmed(), item, gStoreGroup, tc)));
}

bool DocItems::clearCurrentRow()
{
    const int r = fg1->row();
    if (r < 1)
        return false;
    if (ui::dialogs().msgBox(QStringLiteral("Do you want to delete this row?"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::Question, QString(), 2)
        != ui::MsgResult::Yes)
        return false;
    for (int c = 0; c < colCount; ++c) {
        setCell(r, c, QString());
        fg1->setCellBackColorAt(r, c, kRed);
    }
    return true;
}

QWidget* DocItems::editorAt(int keyAscii, bool issue, bool taxTyped, QWidget* qtyEditor) const
{
    switch (fg1->col()) {
    case cCode:
    case cBatch: return Text1;
    case cExpiry:
        if (!issue)
            return zuDate2;
        if (keyAscii == 13)
            fg1->setCol(cQty);
        return nullptr;
    case cQty: return qtyEditor;
    case cRate: return zuTextBox1;
    case cTax: return taxTyped ? zuTextBox1 : nullptr;
    default: return nullptr;
    }
}

QWidget* DocItems::openEditor() const
{
    QWidget* shown = nullptr;
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(zuDate2), static_cast<QWidget*>(zutxtqty),
                       static_cast<QWidget*>(zuTextBox1)})
        if (w->isVisible())
            shown = w;
    return shown;
}

void DocItems::hideEditors()
{
    for (QWidget* w : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(zuDate2), static_cast<QWidget*>(zutxtqty),
                       static_cast<QWidget*>(zuTextBox1)})
        w->hide();
}

int DocItems::rowCount() const
{
    return fg1->rows();
}

double DocItems::number(const QString& text)
{
    return common::toDouble(text);
}

QString DocItems::cell(int row, int col) const
{
    return fg1->textMatrix(row, col);
}

void DocItems::setCell(int row, int col, const QString& text)
{
    fg1->setTextMatrix(row, col, text);
}

} // namespace storedocs
