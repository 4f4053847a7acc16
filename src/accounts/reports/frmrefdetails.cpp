#include "accounts/reports/frmrefdetails.h"

#include "accounts/openers.h"
#include "accounts/reports/trialgrid.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "session/launchers.h"

#include <QKeyEvent>
#include <QVBoxLayout>

#include <cmath>

namespace cmnform {

frmrefdetails::frmrefdetails(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmrefdetails"));
    setWindowTitle(QStringLiteral("Form2"));
    auto* lay = new QVBoxLayout(this);
    grid = new ui::FlexGrid(this);
    grid->setObjectName(QStringLiteral("grid"));
    lay->addWidget(grid);
}

void frmrefdetails::load()
{
    static const char* const kHeads[] = {"Date", "Vcode", "TC", "Bill No", "Debit", "Credit", "Balance"};
    static const int kWidths[] = {1300, 1500, 500, 1500, 1400, 1400, 1400};
    grid->clear();
    grid->setCols(7);
    grid->setRows(2);
    grid->setFixedRows(1);
    grid->setFixedCols(0);
    for (int c = 0; c < 7; ++c) {
        grid->setTextMatrix(0, c, QString::fromLatin1(kHeads[c]));
        grid->setColWidth(c, kWidths[c]);
    }
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select vdate, vcode, tc, billno, drcr, amt from accounts where acode = ? and refno = ? "
                       "order by vdate, vcode"),
        db::CursorType::ForwardOnly, db::LockType::ReadOnly, {acode.toString(), refno.toString()});
    double balance = 0;
    int r = 1;
    for (; !rs.eof(); rs.moveNext(), ++r) {
        if (r >= grid->rows())
            grid->setRows(r + 1);
        const double amt = common::toDouble(rs.value(5));
        const bool debit = common::toText(rs.value(4)).trimmed().toUpper() == QLatin1String("D");
        balance = std::round((balance + (debit ? amt : -amt)) * 100.0) / 100.0;
        grid->setTextMatrix(r, 0, ledgerDateText(common::toDate(rs.value(0), common::zeroDate()).date()));
        grid->setTextMatrix(r, 1, common::toText(rs.value(1)).trimmed());
        grid->setTextMatrix(r, 2, common::toText(rs.value(2)).trimmed());
        grid->setTextMatrix(r, 3, common::toText(rs.value(3)).trimmed());
        grid->setTextMatrix(r, debit ? 4 : 5, trialAmountText(amt));
        grid->setTextMatrix(r, 6, trialAmountText(balance));
    }
}

bool frmrefdetails::formKeyDown(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

void showrefdetails(const QString& party, const QString& reference)
{
    frmrefdetails f;
    f.acode = party;
    f.refno = reference;
    f.load();
    session::showScreenModal(&f);
}

} // namespace cmnform
