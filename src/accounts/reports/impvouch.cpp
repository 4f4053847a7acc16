#include "accounts/reports/impvouch.h"

#include "accounts/reports/trialgrid.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "session/launchers.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <cmath>

namespace cmnform {

Impvouch::Impvouch(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("Impvouch"));
    setWindowTitle(QStringLiteral("VocherError"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    lay->addWidget(MSHFlexGrid1);
    MSHFlexGrid1->setCols(4);
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setFixedRows(1);
    MSHFlexGrid1->setFixedCols(0);
    static const char* const kHeads[] = {"Vcode", "TC", "Detail", "Bill No"};
    static const int kWidths[] = {2500, 2200, 3500, 2200};
    for (int c = 0; c < 4; ++c) {
        MSHFlexGrid1->setTextMatrix(0, c, QString::fromLatin1(kHeads[c]));
        MSHFlexGrid1->setColWidth(c, kWidths[c]);
    }
    MSHFlexGrid1->setRow(0);
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] {
        const int r = MSHFlexGrid1->row();
        first::openLedgerDocument(MSHFlexGrid1->textMatrix(r, 1), MSHFlexGrid1->textMatrix(r, 0));
    });
}

bool Impvouch::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return false;
}

QList<QStringList> unbalancedVouchers()
{
    // One grouped query; the difference is judged to the paisa here.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select vcode, tc, max(billno) as billno, "
                       "sum(case when drcr='D' then amt else 0 end) as dr, "
                       "sum(case when drcr='D' then 0 else amt end) as cr "
                       "from accounts group by vcode, tc order by vcode, tc"),
        db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    QList<QStringList> out;
    for (; !rs.eof(); rs.moveNext()) {
        const double dr = std::round(common::toDouble(rs.value(3)) * 100.0) / 100.0;
        const double cr = std::round(common::toDouble(rs.value(4)) * 100.0) / 100.0;
        if (std::fabs(dr - cr) < 0.005)
            continue;
        out << QStringList{common::toText(rs.value(0)).trimmed(), common::toText(rs.value(1)).trimmed(),
                           QStringLiteral("Debit ") + trialAmountText(dr) + QStringLiteral(" <> Credit ")
                               + trialAmountText(cr),
                           common::toText(rs.value(2)).trimmed()};
    }
    return out;
}

Impvouch* showVoucherErrors()
{
    auto* f = new Impvouch(nullptr);
    const QList<QStringList> rows = unbalancedVouchers();
    int r = 1;
    for (const QStringList& row : rows) {
        if (r >= f->MSHFlexGrid1->rows())
            f->MSHFlexGrid1->setRows(r + 1);
        for (int c = 0; c < 4; ++c)
            f->MSHFlexGrid1->setTextMatrix(r, c, row.at(c));
        ++r;
    }
    session::showScreen(f);
    return f;
}

} // namespace cmnform
