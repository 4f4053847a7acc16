#include "reports/valuation/frmStockInHandViews.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/layoutmemory.h"
#include "common/settings.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "platform/vb/Format.h"
#include "platform/vb/VbError.h"
#include "posting/vouchers.h"
#include "reports/PrintReport.h"
#include "reports/valuation/frmValuationForms.h"
#include "reports/valuation/rangedate.h"

#include <QCheckBox>
#include <QDialog>
#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <algorithm>
#include <memory>
#include <cmath>

using namespace valrep;

namespace {

QString dmy(const QDate& d)
{
    return vb::format(QDateTime(d, QTime(0, 0)), QStringLiteral("dd/MMM/yyyy"));
}

// The ledger opened from a row shows the picked date as its to-date (blank
// when none was picked) from the moment it appears.
void showToDate(QWidget* ledger, const QDate& date)
{
    if (auto* label = ledger->findChild<QLabel*>(QStringLiteral("tdatl")))
        label->setText(date.isValid() ? dmy(date) : QString());
}

QDate fromDmy(const QString& s)
{
    QDate d = QDate::fromString(s.trimmed(), QStringLiteral("dd/MMM/yyyy"));
    if (!d.isValid())
        d = QLocale::c().toDate(s.trimmed(), QStringLiteral("dd/MMM/yyyy"));
    return d;
}

controls::zuTextBox* widthBox(QWidget* parent, QFormLayout* l, const char* name, const char* label, const char* value)
{
    auto* b = new controls::zuTextBox(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromLatin1(value));
    l->addRow(QString::fromLatin1(label), b);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------

sihanddeatail::sihanddeatail(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("sihanddeatail"));
    fg2 = new ui::FlexGrid(this);
    fg2->setObjectName(QStringLiteral("fg2"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    exitcomm = new QPushButton(QStringLiteral("E&xit"), this);
    exitcomm->setObjectName(QStringLiteral("exitcomm"));
    Frame2 = new QGroupBox(QStringLiteral("Adjust the width of columns"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* wl = new QFormLayout(Frame2);
    widthBox(Frame2, wl, "zulcode", "Code", "");
    widthBox(Frame2, wl, "zulname", "Name", "");
    widthBox(Frame2, wl, "zulbal", "Balance", "");
    widthBox(Frame2, wl, "zulgrp", "Grp", "");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addWidget(fg2, 1);
    layout->addWidget(Frame2);
    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(QStringLiteral("Press F5  To Adjust Width of Report Column"), this));
    foot->addStretch(1);
    foot->addWidget(exitcomm);
    layout->addLayout(foot);
    resize(640, 420);
    connect(exitcomm, &QPushButton::clicked, this, &QWidget::close);
}

void sihanddeatail::start()
{
    setWindowTitle(formCAPTION);
    Label2->setText(QStringLiteral("Detailed Stock in Hand as on ") + vb::format(QDateTime(todate, QTime(0, 0)),
                                                                                QStringLiteral("Short Date"))
                    + QStringLiteral(" Of ") + itemname);
    try {
        m_stock = batchStock(icodeval, todate, billno, tc);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
        m_stock = BatchStock{};
    }
    fg2->clear();
    fg2->setCols(int(m_stock.headings.size()));
    fg2->setRows(int(m_stock.rows.size()) + 1);
    fg2->setFixedRows(1);
    for (int c = 0; c < m_stock.headings.size(); ++c) {
        fg2->setTextMatrix(0, c, m_stock.headings[c]);
        fg2->setColWidth(c, m_stock.widths[c]);
    }
    for (int r = 0; r < m_stock.rows.size(); ++r) {
        const BatchStockRow& row = m_stock.rows[r];
        for (int c = 0; c < row.cells.size(); ++c)
            fg2->setTextMatrix(r + 1, c, row.cells[c]);
        if (row.hidden)
            fg2->setRowHeight(r + 1, 0);
    }
}

bool sihanddeatail::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (event->key() == Qt::Key_F5) {
        Frame2->setVisible(!Frame2->isVisible());
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

void showItemBatchStock(const QString& itemCode, const QDate& date, const QString& billNo, const QString& tc,
                        QWidget* parent)
{
    sihanddeatail f(parent);
    QString name = itemCode;
    try {
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select name from item where code = ?"),
                                                        db::CursorType::Static, db::LockType::ReadOnly, {itemCode});
        if (!rs.eof())
            name = common::toText(rs.value(0));
    } catch (const vb::Error&) {
    }
    f.icodeval = itemCode;
    f.todate = date;
    f.itemname = name;
    f.formCAPTION = QStringLiteral("Detail stock in hand of ") + name;
    f.billno = billNo;
    f.tc = tc;
    f.start();
    ui::dialogs().showModal(&f);
}

// ---------------------------------------------------------------------------

namespace {

enum StoreCol { cCode, cName, cBal, cBal2, cBal3, cGrp, cBarcode };

} // namespace

sihandSTORE::sihandSTORE(QWidget* parent, ItemMaster master)
    : ui::VqForm(parent)
    , m_master(master)
{
    setObjectName(store() ? QStringLiteral("sihandSTORE") : QStringLiteral("sihand"));
    setWindowTitle(QStringLiteral("Stock In Hand"));
    setAttribute(Qt::WA_DeleteOnClose);
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    Check1 = new QCheckBox(QStringLiteral("Show Items  with  0 balance"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    CHKREFRESHFORM = new QCheckBox(QStringLiteral("Automaticalliy Refresh this form"), this);
    CHKREFRESHFORM->setObjectName(QStringLiteral("CHKREFRESHFORM"));
    CHKREFRESHFORM->setVisible(store());
    tunein = new QPushButton(QStringLiteral("Tunning"), this);
    tunein->setObjectName(QStringLiteral("tunein"));
    range = new QPushButton(store() ? QStringLiteral("Range") : QStringLiteral(" Range"), this);
    range->setObjectName(QStringLiteral("range"));
    range->setFlat(true);
    tDate = new QLabel(this);
    tDate->setObjectName(QStringLiteral("tDate"));
    tDate->hide();
    btotal = new QLabel(this);
    btotal->setObjectName(QStringLiteral("btotal"));
    Frame2 = new QGroupBox(QStringLiteral("Adjust the width of columns"), this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* wl = new QFormLayout(Frame2);
    zulcode = widthBox(Frame2, wl, "zulcode", "Code", "15");
    zulname = widthBox(Frame2, wl, "zulname", "Name", "25");
    zulbal = widthBox(Frame2, wl, "zulbal", "Balance", "15");
    zulgrp = widthBox(Frame2, wl, "zulgrp", "Grp", "10");
    tbarcode = widthBox(Frame2, wl, "tbarcode", "BarCode", "7");
    const bool barcode = store() && common::isYes(common::getTuningValue(QStringLiteral("Sygmbar")));
    tbarcode->setVisible(barcode);
    if (auto* lbl = wl->labelForField(tbarcode))
        lbl->setVisible(barcode);
    Frame2->hide();
    PrintFrame1 = new controls::PrintFrame(this);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    auto* head = new QHBoxLayout;
    head->addWidget(Label2, 1);
    head->addWidget(range);
    head->addWidget(tDate);
    auto* foot = new QHBoxLayout;
    foot->addWidget(Check1);
    foot->addWidget(CHKREFRESHFORM);
    foot->addWidget(tunein);
    foot->addWidget(new QLabel(QStringLiteral("Press F5  To Adjust Width of Report Column"), this));
    foot->addStretch(1);
    foot->addWidget(new QLabel(QStringLiteral(" Total :"), this));
    foot->addWidget(btotal);
    foot->addWidget(PrintFrame1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(MSHFlexGrid1, 1);
    layout->addWidget(Frame2);
    layout->addLayout(foot);
    resize(1000, 620);

    common::loadFormTags(this, QStringLiteral("zul"));
    PrintFrame1->setHostForm(this);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
    connect(Check1, &QCheckBox::clicked, this, &sihandSTORE::revisegrid);
    connect(range, &QPushButton::clicked, this, &sihandSTORE::range_Click);
    connect(tunein, &QPushButton::clicked, this, &sihandSTORE::tunein_Click);
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, &sihandSTORE::grid_DblClick);
    // Enter on a row does what a double click does, so the ledger and the
    // sort by a heading are reached from the keyboard too.
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (k == 13) {
            k = 0;
            grid_DblClick();
        }
    });
}

sihand::sihand(QWidget* parent)
    : sihandSTORE(parent, ItemMaster::Billing)
{
}

void sihandSTORE::setHeading(const QString& date)
{
    if (isgrp)
        Label2->setText(QStringLiteral(" Stock In Hand As On ") + date + QStringLiteral(" For Item Group ") + grp);
    else if (consigne)
        Label2->setText(QStringLiteral(" Consigne Stock Of  ") + ANAME + QStringLiteral(" As On ") + date);
    else
        Label2->setText(QStringLiteral(" Stock In Hand As On ") + date);
}

void sihandSTORE::start()
{
    m_started = true;
    m_baldec = int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("3"))));
    m_qty2dec = int(common::toDouble(common::getTuningValue(QStringLiteral("syimdecqty2"), QStringLiteral("3"))));
    m_unitmode = int(common::toDouble(common::getTuningValue(QStringLiteral("syisbunit"), QStringLiteral("2"))));
    m_rangeset = false;
    try {
        m_lastvdate = common::lastVoucherDate();
    } catch (const vb::Error&) {
        m_lastvdate = dmy(QDate::currentDate());
    }
    setHeading(m_lastvdate);
    if (showzero)
        Check1->setChecked(true);
    m_groups.clear();
    if (isgrp && !grp.trimmed().isEmpty()) {
        try {
            m_groups = groupWithSubgroups(grp);
        } catch (const vb::Error& e) {
            ui::dialogs().msgBox(e.description());
        }
    }
    revisegrid();
}

QDate sihandSTORE::asOnDate() const
{
    if (!tDate->text().trimmed().isEmpty() && !tDate->isHidden())
        return fromDmy(tDate->text());
    return QDate(2099, 1, 1);
}

int sihandSTORE::firstItemRow() const
{
    return store() ? 2 : 3;
}

void sihandSTORE::revisegrid()
{
    ItemBalanceParams p;
    p.asOn = asOnDate();
    p.showZero = Check1->isChecked();
    p.account = acode;
    p.order = m_sort.order;
    p.orderDir = m_sort.orderDir;
    p.saleAccount = ISSALEAC;
    p.consignee = consigne;
    p.groups = m_groups;
    QVector<ItemBalance> rows;
    try {
        rows = itemBalances(m_master, p);
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
    sinhandload();
    refreshgrid(rows);
}

void sihandSTORE::sinhandload()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    g->clear();
    g->setCols(store() ? 7 : 6);
    g->setRows(3);
    g->setFixedRows(1);
    const char* heads[] = {"Code", "Name", "Balance", "", "", "Group", "Barcode"};
    const int widths[] = {store() ? 1800 : 1500, 6000, 1800, 0, 0, store() ? 1800 : 2000, 0};
    for (int c = 0; c < g->cols(); ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        g->setColWidth(c, widths[c]);
        g->setCellFontBoldAt(0, c, true);
    }
    for (int n : {2, 3}) {
        if (common::isYes(common::getTuningValue(QStringLiteral("syimbalfl%1").arg(n)))) {
            g->setTextMatrix(0, n + 1, QStringLiteral("Balance (")
                                           + common::getTuningValue(QStringLiteral("syimblfl%1ca").arg(n)).trimmed()
                                           + QLatin1Char(')'));
            g->setColWidth(n + 1, store() || n == 2 ? 1800 : 2000);
        }
    }
    if (store() && common::isYes(common::getTuningValue(QStringLiteral("sygmbar"))))
        g->setColWidth(cBarcode, 1800);
    if (!store()) {
        g->setTextMatrix(0, cBarcode - 1, QStringLiteral("Group"));
        for (int c = cBal; c <= cBal3; ++c)
            g->setColAlignment(c, 7);
    }
}

void sihandSTORE::refreshgrid(const QVector<ItemBalance>& rows)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    auto fmt = [](double v, int style, int dec) {
        return common::formatAmount(v == 0 ? 0.0 : v, style, false, true, 0, true, true, dec, false, false);
    };
    for (const ItemBalance& r : rows) {
        QStringList cells{r.code, r.name};
        if (store()) {
            cells << fmt(r.balance, showbalasint ? 1 : 2, 3);
            cells << (r.balance23Null ? fmt(0, 2, 3) : fmt(r.balance2, 2, 3));
            cells << (r.balance23Null ? fmt(0, 2, 3) : fmt(r.balance3, 2, 3));
            cells << r.grp << QString();
            // Inserted above the closing empty row.
            const int at = g->rows() - 1;
            g->setRows(g->rows() + 1);
            for (int c = 0; c < cells.size(); ++c) {
                g->setTextMatrix(at + 1, c, QString());
                g->setTextMatrix(at, c, cells[c]);
            }
        } else {
            cells << fmt(r.balance, 1, m_baldec) << fmt(r.balance2, 2, m_qty2dec) << fmt(r.balance3, 2, -1) << r.grp;
            const int at = g->rows();
            g->setRows(at + 1);
            for (int c = 0; c < cells.size(); ++c)
                g->setTextMatrix(at, c, cells[c]);
        }
    }
    double total = 0;
    for (int r = 1; r < g->rows(); ++r)
        if (!g->textMatrix(r, cBal).isEmpty())
            total += common::toDouble(g->textMatrix(r, cBal));
    btotal->setText(vb::format(total, QStringLiteral("##,##,##0.00")));
}

void sihandSTORE::grid_DblClick()
{
    ui::FlexGrid* g = MSHFlexGrid1;
    if (g->row() == 1) {
        static const char* keys[] = {"CODE", "NAME", "BALANCE", "", "", "GRP", ""};
        const int col = g->col();
        m_sort.click(col >= 0 && col < 7 ? QString::fromLatin1(keys[col]) : QString());
        revisegrid();
        return;
    }
    const QString code = g->textMatrix(g->row(), cCode).trimmed();
    const QString name = g->textMatrix(g->row(), cName);
    const QString dateText = tDate->text().trimmed();
    const QDate date = dateText.isEmpty() ? QDate() : fromDmy(dateText);
    if (consigne) {
        QWidget* f = ui::createForm(QStringLiteral("showconledger"));
        if (!f) {
            ui::dialogs().msgBox(QStringLiteral("The consignee ledger is not available in this version"));
            return;
        }
        f->setProperty("ANAME", ANAME);
        f->setProperty("iACCNO", code);
        f->setProperty("na", name);
        f->setProperty("salegrp", acode);
        f->setProperty("tDate", date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
        showToDate(f, date);
        f->show();
        return;
    }
    QWidget* f = ui::createForm(QStringLiteral("iledger"));
    if (!f) {
        ui::dialogs().msgBox(QStringLiteral("The item ledger is not available in this version"));
        return;
    }
    // The account goes in as a bound-free literal: its quotes are doubled.
    QString extra;
    if (!acode.isEmpty())
        extra = QStringLiteral("acode = '") + QString(acode).replace(QLatin1Char('\''), QStringLiteral("''"))
                + QStringLiteral("' ");
    f->setProperty("ACCNO", code);
    f->setProperty("na", store() ? QString() : name);
    f->setProperty("extraCL", extra);
    f->setProperty("tDate", date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    showToDate(f, date);
    f->show();
}

void sihandSTORE::range_Click()
{
    // Esc in the dialog keeps the listing as it is.
    const std::optional<QDate> d = askRangeDate(this);
    if (!d)
        return;
    m_rangeset = true;
    tDate->setText(dmy(*d));
    tDate->show();
    setHeading(tDate->text());
    revisegrid();
}

void sihandSTORE::batchStock_Key()
{
    const QString code = MSHFlexGrid1->textMatrix(MSHFlexGrid1->row(), cCode).trimmed();
    QDate d = fromDmy(m_lastvdate);
    showItemBatchStock(code, d.isValid() ? d : QDate::currentDate(), QString(), QString(), this);
}

// The consignee settings: the "sycg" rows of systun in the settings grid;
// the cache is rebuilt when it closes, so the new values count at once.
void sihandSTORE::tunein_Click()
{
    if (!consigne)
        return;
    std::unique_ptr<QWidget> f(ui::createForm(QStringLiteral("systune")));
    if (!f) {
        ui::dialogs().msgBox(QStringLiteral("The consignee settings are not available in this version"));
        return;
    }
    try {
        db::Recordset rs;
        common::openRecordset(rs, QStringLiteral("select descr,value from systun where code like 'sycg%' "),
                              db::CursorType::Keyset, db::LockType::Optimistic);
        f->setProperty("rsx", QVariant::fromValue(static_cast<void*>(&rs)));
        f->setWindowTitle(QStringLiteral("Tunning For Consigne Sale"));
        if (auto* heading = f->findChild<QLabel*>(QStringLiteral("Label1")))
            heading->setText(QStringLiteral("Tunning For Consigne Ledger"));
        if (auto* d = qobject_cast<QDialog*>(f.get()))
            ui::dialogs().showModal(d);
        f.reset();
        rs.close();
        common::reloadTuning();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
}

void sihandSTORE::printreport(QVector<short>& args)
{
    sihandreport(args.isEmpty() ? 0 : args[0]);
}

bool sihandSTORE::sihandreport(int prev)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    struct Line {
        QString code, name, grp, barcode;
        double b1, b2, b3;
    };
    QVector<Line> lines;
    for (int r = 1; r < g->rows(); ++r) {
        if (g->textMatrix(r, cCode).trimmed().isEmpty())
            continue;
        lines << Line{g->textMatrix(r, cCode), g->textMatrix(r, cName), g->textMatrix(r, cGrp),
                      store() ? g->textMatrix(r, cBarcode) : QString(), common::toDouble(g->textMatrix(r, cBal)),
                      common::toDouble(g->textMatrix(r, cBal2)), common::toDouble(g->textMatrix(r, cBal3))};
    }
    if (store()) {
        // Printed by code, or by name in the grid's direction when the grid is so sorted.
        const QString key = m_sort.order.trimmed().toUpper();
        const bool byName = key == QLatin1String("NAME");
        const bool desc = (key == QLatin1String("CODE") || byName)
                          && m_sort.orderDir.trimmed().toUpper() == QLatin1String("DESC");
        std::stable_sort(lines.begin(), lines.end(), [&](const Line& a, const Line& b) {
            const QString& x = byName ? a.name : a.code;
            const QString& y = byName ? b.name : b.code;
            return desc ? y < x : x < y;
        });
    }
    db::Recordset rs;
    rs.appendField(QStringLiteral("code"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("name"), db::FieldType::VarChar, 255);
    rs.appendField(QStringLiteral("balance"), db::FieldType::Double);
    rs.appendField(QStringLiteral("balance2"), db::FieldType::Double);
    rs.appendField(QStringLiteral("balance3"), db::FieldType::Double);
    rs.appendField(QStringLiteral("grp"), db::FieldType::VarChar, 50);
    rs.appendField(QStringLiteral("barcode"), db::FieldType::VarChar, 10);
    rs.openInMemory();
    for (const Line& l : lines) {
        rs.addNew();
        rs.setValue(0, l.code);
        rs.setValue(1, l.name);
        rs.setValue(2, l.b1);
        rs.setValue(3, l.b2);
        rs.setValue(4, l.b3);
        rs.setValue(5, l.grp);
        rs.setValue(6, l.barcode);
        rs.update();
    }
    if (rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral(" Sorry!!!!  No Data Found "));
        return false;
    }
    rs.moveFirst();
    auto width = [this](controls::zuTextBox* b) {
        const double w = common::toDouble(b->text());
        return store() ? std::min(50.0, w) : w;
    };
    reports::PrintColumnOptions o;
    reports::PrintColumnOptions t = o;
    t.total = true;
    reports::PrintColumnOptions bal = t;
    bal.showunit = store() && m_unitmode > 2;
    reports::ColumnList cols;
    auto cap = [](int n) { return common::getTuningValue(QStringLiteral("syimblfl%1ca").arg(n)).trimmed(); };
    if (store() && common::isYes(common::getTuningValue(QStringLiteral("sygmbar"))))
        common::addPrintColumn(cols, QStringLiteral("Barcode"), QStringLiteral("barcode"), width(tbarcode), o);
    common::addPrintColumn(cols, QStringLiteral("Code"), QStringLiteral("code"), width(zulcode), o);
    common::addPrintColumn(cols, QStringLiteral("Name"), QStringLiteral("name"), width(zulname), o);
    reports::PrintColumnOptions first = bal;
    if (!store())
        first.DECIMALPLACES = 0;
    common::addPrintColumn(cols, QStringLiteral("Balance"), QStringLiteral("balance"), width(zulbal), first);
    for (int n : {2, 3}) {
        const bool shown = store() ? common::isYes(common::getTuningValue(QStringLiteral("syimbalfl%1").arg(n)))
                                   : g->colWidth(n + 1) > 0;
        if (shown)
            common::addPrintColumn(cols, store() ? cap(n) : QStringLiteral("Balance(") + cap(n) + QLatin1Char(')'),
                                   QStringLiteral("balance%1").arg(n), width(zulbal), t);
    }
    common::addPrintColumn(cols, store() ? QStringLiteral("Grp") : QStringLiteral("Group"), QStringLiteral("grp"),
                           width(zulgrp), o);
    QString kind;
    if (isgrp)
        kind = QStringLiteral("Item Group Wise Stock In Hand Report ");
    else if (consigne)
        kind = QStringLiteral("Consigne Ledger Report ");
    else
        kind = QStringLiteral("Stock In Hand Report ");
    if (store())
        kind.prepend(QLatin1Char(' '));
    QString date = tDate->text();
    if (!m_rangeset) {
        try {
            date = common::lastVoucherDate();
        } catch (const vb::Error&) {
            date = dmy(QDate::currentDate());
        }
    }
    reports::ReportDefinition def;
    def.repohd[0] = kind + date;
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    common::printReport(prev, cols, rs, def);
    return true;
}

bool sihandSTORE::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F5:
        if (Frame2->isVisible()) {
            Frame2->hide();
        } else {
            Frame2->show();
            zulcode->setFocus();
        }
        return true;
    case Qt::Key_F2:
        if (store()) {
            batchStock_Key();
            return true;
        }
        break;
    default:
        break;
    }
    return ui::VqForm::formKeyDown(event);
}

void sihandSTORE::changeEvent(QEvent* event)
{
    ui::VqForm::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_started
        && (!store() || CHKREFRESHFORM->isChecked()))
        revisegrid();
}

void sihandSTORE::showEvent(QShowEvent* event)
{
    ui::VqForm::showEvent(event);
    // Opened by name without members set: the plain listing.
    if (!m_started)
        start();
}

void sihandSTORE::closeEvent(QCloseEvent* event)
{
    common::saveFormTags(this);
    ui::VqForm::closeEvent(event);
}
