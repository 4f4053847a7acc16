#include "documents/indents/frmDocumentApproval.h"

#include "approval/ucApprovalAuthorization.h"
#include "common/globals.h"
#include "common/text.h"
#include "documents/indents/indentdoc.h"
#include "documents/indents/orderdoc.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace indents {

frmDocumentApproval::frmDocumentApproval(Kind kind, QWidget* parent)
    : ui::VqForm(parent)
    , m_kind(kind)
{
    const bool order = kind == Kind::Order;
    setObjectName(order ? QStringLiteral("frmPurchaseOrderApproved") : QStringLiteral("frmApproveIndenttoStore"));
    setWindowTitle(order ? QStringLiteral("Purchase Order Approval") : QStringLiteral("Approve Indent to Store"));
    tc = order ? QStringLiteral("PE") : QStringLiteral("II");
    auto* lay = new QHBoxLayout(this);
    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    auto* right = new QVBoxLayout;
    lblHeader = new QLabel(this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    fgLines = new ui::FlexGrid(this);
    fgLines->setObjectName(QStringLiteral("fgLines"));
    ucApprovalAuthorization1 = new approval::ucApprovalAuthorization(this);
    ucApprovalAuthorization1->setObjectName(QStringLiteral("ucApprovalAuthorization1"));
    right->addWidget(lblHeader);
    right->addWidget(fgLines, 3);
    right->addWidget(ucApprovalAuthorization1, 2);
    lay->addWidget(fg1, 1);
    lay->addLayout(right, 4);
    resize(1000, 700);
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { choose(fg1->row()); });
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        if (keyAscii == 13) {
            keyAscii = 0;
            choose(fg1->row());
        }
    });
    // Runs after the control's own handler has recorded the approval.
    connect(ucApprovalAuthorization1->approvedButton(), &QPushButton::clicked, this, [this] { loadList(); });
}

void frmDocumentApproval::loadOnce()
{
    Form_Load();
}

void frmDocumentApproval::resizeEvent(QResizeEvent* e)
{
    const int twipsHigh = height() * ui::FlexGrid::kTwipsPerPixel;
    const int twipsWide = width() * ui::FlexGrid::kTwipsPerPixel;
    unloadform = !(twipsHigh > 8670 && twipsWide > 12120);
    ui::VqForm::resizeEvent(e);
}

void frmDocumentApproval::Form_Load()
{
    ucApprovalAuthorization1->fg2colinit();
    ucApprovalAuthorization1->colname();
    ucApprovalAuthorization1->tc = tc;
    loadList();
}

void frmDocumentApproval::loadList()
{
    fg1->clear();
    fg1->setCols(2);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    fg1->setTextMatrix(0, 0, m_kind == Kind::Order ? QStringLiteral("Unapproved Purchase Order")
                                                   : QStringLiteral("Unapproved Indent"));
    fg1->setColWidth(0, 3000);
    fg1->setColWidth(1, 0);
    const QString sql = m_kind == Kind::Order
                            ? QStringLiteral("select billno, 0 as billcancel from DocOrder where poStatus = 0 and tc = ? "
                                             "and gcode = ? order by billno")
                            : QStringLiteral("select BillNo as billno, billcancel from INDENTM_DOCUMENT where "
                                             "indentStatus = 0 and tc = ? and gcode = ? order by BillNo");
    db::Recordset rs = gDbConnection->openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly,
                                                    {tc, gStoreGroup.trimmed()});
    int row = 1;
    for (; !rs.eof(); rs.moveNext(), ++row) {
        if (row >= fg1->rows())
            fg1->setRows(row + 1);
        fg1->setTextMatrix(row, 0, common::toText(rs.value(QStringLiteral("billno"))).trimmed());
        fg1->setTextMatrix(row, 1, QString::number(int(common::toDouble(rs.value(QStringLiteral("billcancel"))))));
    }
}

QString frmDocumentApproval::headerText() const
{
    return lblHeader->text();
}

void frmDocumentApproval::showIndent(const QString& number)
{
    static const char* const heads[] = {"Code", "Item Name", "Qty", "Rate", "Amt"};
    fgLines->clear();
    fgLines->setCols(5);
    fgLines->setRows(2);
    fgLines->setFixedRows(1);
    for (int c = 0; c < 5; ++c)
        fgLines->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
    const std::optional<IndentDoc> d = loadIndent(number, tc, false);
    if (!d) {
        lblHeader->clear();
        return;
    }
    lblHeader->setText(QStringLiteral("Indent %1   Date %2   To %3   By %4   Total %5")
                           .arg(d->billNo, d->date.toString(QStringLiteral("dd/MMM/yyyy")), d->indTo, d->indBy,
                                QString::number(d->total(), 'f', 2)));
    int row = 1;
    for (const IndentLine& l : d->lines) {
        if (row >= fgLines->rows())
            fgLines->setRows(row + 1);
        fgLines->setTextMatrix(row, 0, l.icode);
        fgLines->setTextMatrix(row, 1, l.name);
        fgLines->setTextMatrix(row, 2, QString::number(l.qty));
        fgLines->setTextMatrix(row, 3, QString::number(l.rate));
        fgLines->setTextMatrix(row, 4, QString::number(l.amt, 'f', 2));
        ++row;
    }
}

void frmDocumentApproval::showOrder(const QString& number)
{
    static const char* const heads[] = {"Code", "Name", "Quantity", "Rate", "Discount", "Net Amount", "Tax%", "Indent No"};
    fgLines->clear();
    fgLines->setCols(8);
    fgLines->setRows(2);
    fgLines->setFixedRows(1);
    for (int c = 0; c < 8; ++c)
        fgLines->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
    const std::optional<OrderDoc> d = loadOrder(number);
    if (!d) {
        lblHeader->clear();
        return;
    }
    lblHeader->setText(QStringLiteral("Order %1   Date %2   Supplier %3 %4   Net Amount %5   %6")
                           .arg(d->billNo, d->date.toString(QStringLiteral("dd/MMM/yyyy")), d->acode, d->name,
                                QString::number(d->ramt, 'f', 2), orderStatusText(d->status)));
    int row = 1;
    for (const OrderLine& l : d->lines) {
        if (row >= fgLines->rows())
            fgLines->setRows(row + 1);
        const QStringList cells = {l.icode, l.descr, QString::number(l.qty), QString::number(l.rate),
                                   QString::number(l.discp), QString::number(l.net, 'f', 2), QString::number(l.taxp),
                                   l.indentCode};
        for (int c = 0; c < cells.size(); ++c)
            fgLines->setTextMatrix(row, c, cells.at(c));
        ++row;
    }
}

void frmDocumentApproval::choose(int row)
{
    if (row < 1 || row >= fg1->rows())
        return;
    const QString number = fg1->textMatrix(row, 0).trimmed();
    if (number.isEmpty())
        return;
    if (m_kind == Kind::Order)
        showOrder(number);
    else
        showIndent(number);
    ucApprovalAuthorization1->fg2colinit();
    ucApprovalAuthorization1->colname();
    ucApprovalAuthorization1->tc = tc;
    ucApprovalAuthorization1->billno = number;
    ucApprovalAuthorization1->billcancel = fg1->textMatrix(row, 1).trimmed().toInt();
    ucApprovalAuthorization1->AppRoleLoadData();
    ucApprovalAuthorization1->AppEnabled();
}

bool frmDocumentApproval::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

} // namespace indents
