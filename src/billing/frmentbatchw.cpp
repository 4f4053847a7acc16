#include "billing/frmentbatchw.h"

#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/DateTime.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace billing {

namespace {

QString plain(double v)
{
    return common::toText(QVariant(v));
}

bool realDate(const QDateTime& d)
{
    return d.isValid() && d.date() > QDate(1900, 1, 2);
}

} // namespace

frmentbatchw::frmentbatchw(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmentbatchw"));
    setWindowTitle(QStringLiteral("Choose Batches to enter"));
    auto* v = new QVBoxLayout(this);
    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    v->addWidget(MSHFlexGrid1);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("F5: OK"), this);
    label->setObjectName(QStringLiteral("Label1"));
    row->addWidget(label);
    cmdOK = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    Command1 = new QPushButton(QStringLiteral("&Cancel"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    row->addWidget(cmdOK);
    row->addWidget(Command1);
    v->addLayout(row);
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] { MSHFlexGrid1_DblClick(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
}

void frmentbatchw::mshflexgridLoad()
{
    MSHFlexGrid1->clear();
    MSHFlexGrid1->setCols(13);
    MSHFlexGrid1->setRows(2);
    MSHFlexGrid1->setFixedCols(0);
    MSHFlexGrid1->setFixedRows(1);
    auto text = [](const char* key) { return common::getTuningValue(QString::fromLatin1(key)); };
    auto shownIf = [](const QString& v, int width) { return v.trimmed().isEmpty() ? 0 : width; };
    const bool mfg = common::isYes(common::getTuningValue(QStringLiteral("syismfgdate"), QStringLiteral("N")));
    const struct {
        QString head;
        int width;
    } cols[13] = {
        {text("syiscodefl1"), shownIf(text("syiscodefl1"), 1500)},
        {text("syiscodefl2"), shownIf(text("syiscodefl2"), 1000)},
        {text("syiscodefl3"), shownIf(text("syiscodefl3"), 1000)},
        {QStringLiteral("Qty"), 800},
        {text("syimblfl2ca"), text("syimbalfl2").trimmed().toUpper() == QLatin1String("Y") ? 800 : 0},
        {text("syimblfl3ca"), text("syimbalfl3").trimmed().toUpper() == QLatin1String("Y") ? 800 : 0},
        {QStringLiteral("Sno"), 0},
        {QStringLiteral("Expiry Date"), 1500},
        {QStringLiteral("Purchase Rate"), 1200},
        {QStringLiteral("Party Billno"), 1200},
        {QStringLiteral("Purchase Sno"), 1200},
        {QStringLiteral("Select"), 1000},
        {QStringLiteral("Manufacture Date"), mfg ? 1000 : 0},
    };
    for (int c = 0; c < 13; ++c) {
        MSHFlexGrid1->setTextMatrix(0, c, cols[c].head);
        MSHFlexGrid1->setColWidth(c, cols[c].width);
    }
}

void frmentbatchw::load()
{
    mshflexgridLoad();
    setWindowTitle(QStringLiteral("Choose Batches to enter for ") + Icode);
    if (!collbatch)
        return;
    const bool mfg = common::isYes(common::getTuningValue(QStringLiteral("syismfgdate"), QStringLiteral("N")));
    db::Connection& c = *gDbConnection;
    auto partyBill = [&](const QString& billno) {
        return common::toText(c.scalar(QStringLiteral("select pbillno from bill where billno = ? and tc = 'PU'"), {billno}));
    };
    for (int i = 1; i <= collbatch->size(); ++i) {
        clsbatchwise& e = (*collbatch)[i - 1];
        MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
        auto put = [&](int col, const QString& t) { MSHFlexGrid1->setTextMatrix(i, col, t); };
        put(0, e.codefld1);
        put(1, e.codefld2);
        put(2, e.codefld3);
        put(3, plain(e.bal));
        put(4, plain(e.bal2));
        put(5, plain(e.bal3));
        put(6, QString::number(e.Sno));
        put(10, e.purcbillno);
        if (realDate(e.ExpiryDt))
            put(7, QLocale::c().toString(e.ExpiryDt.date(), QStringLiteral("dd/MM/yyyy")));
        const bool byBill = !e.purcbillno.trimmed().isEmpty();
        if (!byBill && e.codefld1.trimmed().isEmpty())
            continue;
        db::Recordset rs = c.openRecordset(
            QStringLiteral("select rate, billno, tc, manfdate from billtr where icode = ? and ")
                + (byBill ? QStringLiteral("billno = ?") : QStringLiteral("codefld1 = ?"))
                + QStringLiteral(" and tc in ('CO', 'PU')"),
            db::CursorType::Static, db::LockType::ReadOnly, {Icode, byBill ? e.purcbillno : e.codefld1});
        if (rs.eof())
            continue;
        put(8, plain(common::toDouble(rs.value(0))));
        if (common::toText(rs.value(2)).trimmed().toUpper() != QLatin1String("PU"))
            continue;
        const QString billno = common::toText(rs.value(1));
        put(9, partyBill(byBill ? e.purcbillno : billno));
        if (!byBill)
            put(10, billno);
        if (mfg) {
            const QDateTime made = common::toDate(rs.value(3), vb::zeroDateTime());
            put(12, QLocale::c().toString(made.date(), byBill ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("01/MM/yyyy")));
            e.manufactdt = made;
        }
    }
}

void frmentbatchw::selentry(int sno)
{
    if (!collbatch)
        return;
    for (clsbatchwise& e : *collbatch)
        if (e.Sno == sno) {
            e.sel = true;
            return;
        }
}

void frmentbatchw::colourRow(bool on)
{
    const int r = MSHFlexGrid1->row();
    for (int c = 0; c < MSHFlexGrid1->cols(); ++c) {
        MSHFlexGrid1->setCellForeColorAt(r, c, on ? QColor(243, 133, 191) : QColor(0, 0, 0));
        MSHFlexGrid1->setCellFontBoldAt(r, c, on);
    }
}

void frmentbatchw::MSHFlexGrid1_DblClick()
{
    const int r = MSHFlexGrid1->row();
    if (r <= 0)
        return;
    const bool blank = MSHFlexGrid1->textMatrix(r, 0).trimmed().isEmpty()
                       && MSHFlexGrid1->textMatrix(r, 3).trimmed().isEmpty();
    const bool mark = blank || MSHFlexGrid1->textMatrix(r, 11) != QLatin1String("*");
    MSHFlexGrid1->setTextMatrix(r, 11, mark ? QStringLiteral("*") : QStringLiteral(" "));
    colourRow(mark);
}

void frmentbatchw::cmdOK_Click()
{
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r)
        if (MSHFlexGrid1->textMatrix(r, 11).trimmed() == QLatin1String("*"))
            selentry(int(std::lround(common::toDouble(MSHFlexGrid1->textMatrix(r, 6)))));
    accept();
}

void frmentbatchw::Command1_Click()
{
    reject();
}

bool frmentbatchw::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5 && event->modifiers() == Qt::NoModifier) {
        cmdOK_Click();
        return true;
    }
    // The grid's keys arrive at its body view.
    QWidget* f = focusWidget();
    const bool onGrid = f && (f == MSHFlexGrid1 || MSHFlexGrid1->isAncestorOf(f));
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && onGrid) {
        MSHFlexGrid1_DblClick();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

} // namespace billing
