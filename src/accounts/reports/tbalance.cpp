#include "accounts/reports/tbalance.h"
#include "reports/LongReport.h"

#include "accounts/ledger.h"
#include "accounts/openers.h"
#include "accounts/reports/getgrp.h"
#include "accounts/reports/trialgrid.h"
#include "accounts/reports/trialprint.h"
#include "common/amounts.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "reports/PrintReport.h"
#include "reports/valuation/frmValuationForms.h"
#include "reports/valuation/rangedate.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace cmnform {

namespace {
const QColor kHighlight(249, 187, 119);
const int kTrialWidths[5] = {1500, 3800, 1950, 1950, 1950};
} // namespace

tbalance::tbalance(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("tbalance"));
    setWindowTitle(QStringLiteral("Trial Balance"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    Label5 = new QLabel(QStringLiteral("Trial Balance"), this);
    Label5->setObjectName(QStringLiteral("Label5"));
    lay->addWidget(Label5);
    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    lay->addWidget(MSHFlexGrid1, 1);
    lblSrchCol = new QLabel(QStringLiteral("Search for "), this);
    lblSrchCol->setObjectName(QStringLiteral("lblSrchCol"));
    QHBoxLayout* totals = trialTotalsRow(this, dtotal, ctotal);
    nettotal = new QLabel(this);
    nettotal->setObjectName(QStringLiteral("nettotal"));
    totals->addWidget(new QLabel(QStringLiteral("Net"), this));
    totals->addWidget(nettotal);
    lay->addLayout(totals);
    auto* opts = new QHBoxLayout;
    Check1 = new QCheckBox(QStringLiteral("Show Accounts with  0 balance"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    CHKREFRESHFORM = new QCheckBox(QStringLiteral("Automaticalliy Refresh balance"), this);
    CHKREFRESHFORM->setObjectName(QStringLiteral("CHKREFRESHFORM"));
    range = new QPushButton(QStringLiteral("Range"), this);
    range->setObjectName(QStringLiteral("range"));
    tdate = new QLabel(this);
    tdate->setObjectName(QStringLiteral("tdate"));
    tdate->setVisible(false);
    opts->addWidget(Check1);
    opts->addWidget(CHKREFRESHFORM);
    opts->addWidget(range);
    opts->addWidget(tdate);
    opts->addWidget(lblSrchCol, 1);
    opts->addWidget(new QLabel(QStringLiteral("F3 Repeat Last Find"), this));
    lay->addLayout(opts);
    PrintFrame1 = new controls::PrintFrame(this);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    PrintFrame1->setHostForm(this);
    lay->addWidget(PrintFrame1);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
    connect(Check1, &QCheckBox::clicked, this, [this] { refreshform(); });
    connect(range, &QPushButton::clicked, this, [this] { rangeClick(); });
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& k) { gridKeyPress(k); });
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyDown, this, [this](int& k, int) { gridKeyDown(k); });
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] { gridDblClick(); });
    connect(MSHFlexGrid1, &ui::FlexGrid::EnterCell, this, [this] { enterCell(); });
    connect(MSHFlexGrid1, &ui::FlexGrid::LeaveCell, this, [this] { leaveCell(); });
    connect(MSHFlexGrid1, &QWidget::customContextMenuRequested, this, [this] { gridRightClick(); });
}

tbalance::~tbalance()
{
    delete m_prompt.data();
}

void tbalance::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded)
        load();
}

void tbalance::load()
{
    m_loaded = true;
    const QString title = !cap.trimmed().isEmpty() ? cap
                          : active                ? QStringLiteral("Active Trial Balance")
                                                  : QStringLiteral("Trial Balance");
    setWindowTitle(title);
    if (!cap.trimmed().isEmpty())
        Label5->setText(cap);
    if (!settdate.trimmed().isEmpty()) {
        ledgerdate = settdate;
        tdate->setText(settdate);
        tdate->setVisible(true);
        dategiven = true;
    }
    if (!trialdate.trimmed().isEmpty())
        tdate->setText(trialdate);
    CHKREFRESHFORM->setChecked(AutoRefresh);
    refreshform();
    MSHFlexGrid1->setFocus();
}

void tbalance::changeEvent(QEvent* e)
{
    ui::VqForm::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || !m_loaded || m_refreshing
        || !CHKREFRESHFORM->isChecked())
        return;
    const int row = MSHFlexGrid1->row();
    const int col = MSHFlexGrid1->col();
    refreshform();
    if (row < MSHFlexGrid1->rows() - 1)
        MSHFlexGrid1->setRow(row);
    if (col < MSHFlexGrid1->cols() - 1)
        MSHFlexGrid1->setCol(col);
}

QString tbalance::asOnText() const
{
    return common::toText(tdate->text());
}

void tbalance::refreshform()
{
    m_refreshing = true;
    const QString text = asOnText();
    const QDate asOn = text.trimmed().isEmpty() ? openEndDate() : common::toDate(text, common::zeroDate()).date();
    db::Recordset rs;
    // Every line up to the date is summed: on a year of vouchers that can
    // take longer than the server is given to answer.
    const bool showZero = Check1->isChecked();
    if (!reports::runReportAside(windowTitle(), [&](db::Connection& link) {
            openTrialBalanceRecordset(rs, asOn, showZero, grp, sgrp, order, ordertype, codelist, extraCL, &link);
        })) {
        m_refreshing = false;
        return;
    }
    mshflexgridLoad();
    if (rs.recordCount() > 0) {
        MSHFlexGrid1->setRows(rs.recordCount() + 3);
        int r = 2;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++r) {
            MSHFlexGrid1->setTextMatrix(r, 0, common::toText(rs.value(QStringLiteral("acode"))));
            MSHFlexGrid1->setTextMatrix(r, 1, common::toText(rs.value(QStringLiteral("name"))));
            writeTrialSides(*MSHFlexGrid1, r, common::toDouble(rs.value(QStringLiteral("closbal"))), false);
            MSHFlexGrid1->setTextMatrix(r, 4, common::toText(rs.value(QStringLiteral("GRP"))));
        }
        CALCULATETOTALS();
        common::shadeGridRows(*MSHFlexGrid1, false);
    }
    // The cursor moves one row down: onto the first account.
    MSHFlexGrid1->setRowCol(MSHFlexGrid1->rows() > 2 ? 2 : 1, 0);
    m_refreshing = false;
}

void tbalance::mshflexgridLoad()
{
    resetTrialGrid(*MSHFlexGrid1, kTrialWidths);
}

void tbalance::refreshgrid1()
{
    refreshform();
}

void tbalance::CALCULATETOTALS()
{
    showTrialTotals(*MSHFlexGrid1, dtot, ctot, dtotal, ctotal);
    // Totals are already rounded to the paisa, so the test is exact.
    const double diff = std::round((dtot - ctot) * 100.0) / 100.0;
    if (diff > 0.5) {
        nettotal->setText(trialAmountText(diff));
        netdiff = diff;
    }
}

void tbalance::reloadSrchstr()
{
    const int col = MSHFlexGrid1->col();
    lblSrchCol->setText(QStringLiteral("Search for ") + MSHFlexGrid1->textMatrix(0, col) + QStringLiteral("=")
                        + srchstr);
}

bool tbalance::foundtext(const QString& findstr, bool fromnextrow)
{
    return findTrialText(*MSHFlexGrid1, findstr, fromnextrow);
}

void tbalance::search(int colno, const QString& sstring)
{
    searchTrialColumn(*MSHFlexGrid1, colno, sstring);
}

void tbalance::assign(const QString& lcaption, const QString& caption, int colno)
{
    if (!m_prompt)
        m_prompt = new getgrp(this);
    QString answer;
    m_prompt->ask(lcaption, caption, MSHFlexGrid1->textMatrix(MSHFlexGrid1->row(), colno), answer);
    grp = answer;
}

void tbalance::gridRightClick()
{
    switch (MSHFlexGrid1->col()) {
    case 4:
        assign(QStringLiteral("Group Name"), QStringLiteral("Search for Group"), 4);
        refreshform();
        break;
    case 0:
        assign(QStringLiteral("Account Code"), QStringLiteral("Search for Account Code"), 0);
        search(0, grp);
        break;
    case 1:
        assign(QStringLiteral("Name"), QStringLiteral("Search for Name"), 1);
        search(1, grp);
        break;
    default: {
        const int col = MSHFlexGrid1->col();
        assign(QStringLiteral("Amount"), QStringLiteral("Search for Amount"), col);
        grp = trialAmountText(common::toDouble(grp));
        search(col, grp);
    }
    }
}

void tbalance::enterCell()
{
    if (MSHFlexGrid1->col() != lastcol) {
        srchstr.clear();
        lastcol = MSHFlexGrid1->col();
        reloadSrchstr();
    }
    if (MSHFlexGrid1->row() >= 1)
        MSHFlexGrid1->setCellBackColor(kHighlight);
}

void tbalance::leaveCell()
{
    const int r = MSHFlexGrid1->row();
    if (r < 1 || MSHFlexGrid1->textMatrix(r, 0).isEmpty())
        return;
    const int from = MSHFlexGrid1->col() == 0 ? 1 : 0;
    MSHFlexGrid1->setCellBackColor(MSHFlexGrid1->cellBackColorAt(r, from));
}

void tbalance::gridKeyPress(int& keyAscii)
{
    if (keyAscii == 13) {
        keyAscii = 0;
        openLedger(true);
        return;
    }
    if (keyAscii == 8) {
        keyAscii = 0;
        if (!srchstr.isEmpty())
            srchstr.chop(1);
        reloadSrchstr();
        return;
    }
    if (keyAscii < 32)
        return;
    const QString candidate = srchstr + QChar(keyAscii);
    keyAscii = 0;
    leaveCell();
    if (foundtext(candidate, false)) {
        srchstr = candidate;
        reloadSrchstr();
    }
    MSHFlexGrid1->setCellBackColor(kHighlight);
}

void tbalance::gridKeyDown(int& keyCode)
{
    if (keyCode != Qt::Key_F3 && keyCode != 114)
        return;
    keyCode = 0;
    leaveCell();
    if (foundtext(srchstr, true))
        reloadSrchstr();
    MSHFlexGrid1->setCellBackColor(kHighlight);
}

void tbalance::gridDblClick()
{
    if (MSHFlexGrid1->row() != 1) {
        openLedger(false);
        return;
    }
    QString chosen = order;
    switch (MSHFlexGrid1->col()) {
    case 0: chosen = QStringLiteral("ACODE"); break;
    case 1: chosen = QStringLiteral("NAME"); break;
    case 4: chosen = QStringLiteral("GRP"); break;
    default: break;
    }
    if (chosen == prevorder) {
        ordertype = ordertype == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    } else {
        ordertype = QStringLiteral("ASC");
        prevorder = chosen;
    }
    order = chosen;
    refreshform();
}

void tbalance::openLedger(bool byEnter)
{
    const QString code = MSHFlexGrid1->textMatrix(MSHFlexGrid1->row(), 0);
    const QString text = asOnText();
    if (byEnter) {
        ledgerdate = text.trimmed().isEmpty() ? QStringLiteral("01-Jan-2099") : text;
    } else if (!text.trimmed().isEmpty()) {
        ledgerdate = text;
    } else {
        const QString latest = latestVoucherDateText();
        ledgerdate = latest.isEmpty() ? ledgerDateText(QDate::currentDate()) : latest;
    }
    const QDate to = common::toDate(ledgerdate, common::zeroDate()).date();
    showAccountLedger(code, code, QDate(1900, 1, 1), to, byEnter ? QString() : extraCL, byEnter ? false : active,
                      QStringLiteral("Ledger Account of "), QStringLiteral("CLIENT"), true);
}

void tbalance::rangeClick()
{
    // Enter or Esc: either way the picker's date is taken.
    valrep::RangeDialog dialog(this);
    ui::dialogs().showModal(&dialog);
    const std::optional<QDate> d = dialog.DTPicker1->date();
    ledgerdate = ledgerDateText(*d);
    tdate->setText(ledgerdate);
    tdate->setVisible(true);
    dategiven = true;
    refreshform();
}

void tbalance::printreport(QVector<short>& args)
{
    showbalance(args.isEmpty() ? 1 : args.at(0));
}

void tbalance::showbalance(int calltype)
{
    reports::ReportDefinition def;
    const double net = std::round((ctot - dtot) * 100.0) / 100.0;
    if (net != 0) {
        def.repfoot[0] = QStringLiteral("@#");
        def.repfoot[1] = common::padR(QStringLiteral("Net: "), 60) + trialAmountText(net);
    }
    if (dategiven) {
        def.repohd[0] = !header.trimmed().isEmpty() ? header + asOnText()
                                                     : QStringLiteral(" Trial Balance As On ") + asOnText();
    } else {
        const QString latest = latestVoucherDateText();
        def.repohd[0] = !header.trimmed().isEmpty() ? header + latest : QStringLiteral("  Trial Balance As On ") + latest;
    }
    tmptable = printTrialGrid(*MSHFlexGrid1, QStringLiteral("tmptbal"), calltype, def);
}

bool tbalance::formKeyDown(QKeyEvent* e)
{
    return common::readingWindowKey(this, e, MSHFlexGrid1);
}

} // namespace cmnform
