#include "accounts/reports/grpledger.h"

#include "accounts/fgraph.h"
#include "accounts/ledger.h"
#include "accounts/openers.h"
#include "accounts/reports/getgrp.h"
#include "accounts/reports/trialgrid.h"
#include "accounts/reports/trialprint.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "reports/LongReport.h"
#include "reports/PagePrinter.h"
#include "reports/PrintReport.h"
#include "reports/printclass.h"
#include "reports/valuation/frmValuationForms.h"
#include "reports/valuation/rangedate.h"
#include "session/launchers.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cmnform {

namespace {
const int kGroupWidths[5] = {1500, 3800, 2000, 2000, 1500};
}

grpledger::grpledger(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("grpledger"));
    setWindowTitle(QStringLiteral("GroupWise  Trial"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* lay = new QVBoxLayout(this);
    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    lay->addWidget(MSHFlexGrid1, 1);
    lay->addLayout(trialTotalsRow(this, dtotal, ctotal));
    auto* opts = new QHBoxLayout;
    Check1 = new QCheckBox(QStringLiteral("Show Accounts with  0 balance"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    CHKREFRESHFORM = new QCheckBox(QStringLiteral("Automaticalliy Refresh this form"), this);
    CHKREFRESHFORM->setObjectName(QStringLiteral("CHKREFRESHFORM"));
    Command1 = new QPushButton(QStringLiteral("Show &Graph"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    range = new QPushButton(QStringLiteral("Range"), this);
    range->setObjectName(QStringLiteral("range"));
    tdate = new QLabel(this);
    tdate->setObjectName(QStringLiteral("tdate"));
    tdate->setVisible(false);
    for (QWidget* w : {static_cast<QWidget*>(Check1), static_cast<QWidget*>(CHKREFRESHFORM),
                       static_cast<QWidget*>(Command1), static_cast<QWidget*>(range), static_cast<QWidget*>(tdate)})
        opts->addWidget(w);
    lay->addLayout(opts);
    PrintFrame1 = new controls::PrintFrame(this);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    PrintFrame1->setHostForm(this);
    lay->addWidget(PrintFrame1);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
    // Room for the five columns and the totals under them.
    resize(800, 560);
    connect(Check1, &QCheckBox::clicked, this, [this] { refreshform(); });
    connect(range, &QPushButton::clicked, this, [this] { rangeClick(); });
    connect(Command1, &QPushButton::clicked, this, [this] { graphClick(); });
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& k) { gridKeyPress(k); });
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] { gridDblClick(); });
    connect(MSHFlexGrid1, &QWidget::customContextMenuRequested, this, [this] { gridRightClick(); });
}

grpledger::~grpledger()
{
    delete m_prompt.data();
}

void grpledger::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (m_loaded)
        return;
    m_loaded = true;
    setWindowTitle(cap.trimmed().isEmpty() ? QStringLiteral("Group Wise Trial Balance") : cap);
    CHKREFRESHFORM->setChecked(AutoRefresh);
    refreshform();
    MSHFlexGrid1->setFocus();
}

void grpledger::changeEvent(QEvent* e)
{
    ui::VqForm::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_loaded && !m_refreshing
        && CHKREFRESHFORM->isChecked() && !(m_sinceRefresh.isValid() && m_sinceRefresh.elapsed() < 1000))
        refreshform();
}

QDate grpledger::asOn(bool& showZero) const
{
    const QString text = common::toText(tdate->text()).trimmed();
    showZero = Check1->isChecked();
    return text.isEmpty() ? openEndDate() : common::toDate(text, common::zeroDate()).date();
}

void grpledger::mshflexgridLoad()
{
    resetTrialGrid(*MSHFlexGrid1, kGroupWidths);
}

bool grpledger::loadTrial(db::Recordset& rs)
{
    bool showZero = false;
    const QDate date = asOn(showZero);
    // The balances may take long over a large ledger: they are summed on a
    // link of their own, with progress and Cancel; the session's work table
    // is filled on its own link.
    QHash<QString, double> balances;
    const QString extra = extraCL;
    if (!reports::runReportAside(windowTitle(), [&balances, date, extra](db::Connection& link) {
            balances = groupTrialBalances(date, extra, &link);
        }))
        return false;
    fillGroupTrialTable(rs, balances, grp, date, showZero, order, ordertype);
    return true;
}

void grpledger::refreshform()
{
    m_refreshing = true;
    db::Recordset rs;
    const bool loaded = loadTrial(rs);
    mshflexgridLoad();
    if (loaded && rs.recordCount() > 0) {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const int r = MSHFlexGrid1->rows() - 1;
            MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
            MSHFlexGrid1->setTextMatrix(r, 0, common::toText(rs.value(QStringLiteral("code"))));
            MSHFlexGrid1->setTextMatrix(r, 1, common::toText(rs.value(QStringLiteral("name"))));
            writeTrialSides(*MSHFlexGrid1, r, common::toDouble(rs.value(QStringLiteral("balance"))), true);
            MSHFlexGrid1->setTextMatrix(r, 4, common::toText(rs.value(QStringLiteral("grp"))));
        }
        showTrialTotals(*MSHFlexGrid1, m_dtot, m_ctot, dtotal, ctotal);
    }
    MSHFlexGrid1->setRowCol(MSHFlexGrid1->rows() > 3 ? 2 : 1, 0);
    m_refreshing = false;
    m_sinceRefresh.start();
}

void grpledger::search(int colno, const QString& sstring)
{
    searchTrialColumn(*MSHFlexGrid1, colno, sstring);
}

void grpledger::assign(const QString& lcaption, const QString& caption, int colno)
{
    if (!m_prompt)
        m_prompt = new getgrp(this);
    QString answer;
    m_prompt->ask(lcaption, caption, MSHFlexGrid1->textMatrix(MSHFlexGrid1->row(), colno), answer);
    grp = answer;
}

void grpledger::gridRightClick()
{
    const int col = MSHFlexGrid1->col();
    if (col == 4) {
        assign(QStringLiteral("Group Name"), QStringLiteral("Search for Group"), 4);
        refreshform();
    } else if (col == 0 || col == 1) {
        assign(col == 0 ? QStringLiteral("Account Code") : QStringLiteral("Name"),
               col == 0 ? QStringLiteral("Search for Account Code") : QStringLiteral("Search for Name"), col);
        search(col, grp);
    } else {
        assign(QStringLiteral("Amount"), QStringLiteral("Search for Amount"), col);
        grp = trialAmountText(common::toDouble(grp));
        search(col, grp);
    }
}

void grpledger::gridKeyPress(int& keyAscii)
{
    if (keyAscii != 13)
        return;
    keyAscii = 0;
    const int r = MSHFlexGrid1->row();
    session::openScreen(QStringLiteral("tbalance"), {{QStringLiteral("grp"), MSHFlexGrid1->textMatrix(r, 0)},
                                                     {QStringLiteral("sgrp"), MSHFlexGrid1->textMatrix(r, 4)}});
}

void grpledger::gridDblClick()
{
    const int r = MSHFlexGrid1->row();
    if (r != 1) {
        showGroupList(MSHFlexGrid1->textMatrix(r, 0), tdate->text().trimmed(), extraCL, activegrp, QString());
        return;
    }
    static const char* const kOrders[] = {"CODE", "NAME", "BALANCE", "BALANCE", "GRP"};
    const QString chosen = QString::fromLatin1(kOrders[qBound(0, MSHFlexGrid1->col(), 4)]);
    // The new order applies at the next refresh.
    if (chosen != m_lastSort) {
        ordertype = QStringLiteral("ASC");
        m_lastSort = chosen;
    } else {
        ordertype = ordertype == QLatin1String("ASC") ? QStringLiteral("DESC") : QStringLiteral("ASC");
    }
    order = chosen;
}

void grpledger::rangeClick()
{
    // Enter or Esc: either way the picker's date is taken.
    valrep::RangeDialog dialog(this);
    ui::dialogs().showModal(&dialog);
    const std::optional<QDate> d = dialog.DTPicker1->date();
    tdate->setText(ledgerDateText(*d));
    tdate->setVisible(true);
    m_dateChosen = true;
    refreshform();
}

void grpledger::graphClick()
{
    db::Recordset rs;
    if (!loadTrial(rs) || rs.recordCount() == 0)
        return;
    auto* g = new fgraph(nullptr);
    g->Rs.appendField(QStringLiteral("name"), db::FieldType::VarChar, 50);
    g->Rs.appendField(QStringLiteral("balance"), db::FieldType::Double);
    g->Rs.openInMemory();
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        g->Rs.addNew();
        g->Rs.setValue(QStringLiteral("name"), common::toText(rs.value(QStringLiteral("name"))));
        g->Rs.setValue(QStringLiteral("balance"), common::toDouble(rs.value(QStringLiteral("balance"))));
        g->Rs.update();
    }
    g->varxaxis = QStringLiteral("name");
    g->varyaxis = QStringLiteral("balance");
    g->ccount = g->Rs.recordCount();
    g->vcharttype = 3;
    session::showScreen(g);
}

void grpledger::printreport(QVector<short>& args)
{
    const int mode = args.isEmpty() ? 1 : args.at(0);
    // The text outputs are the window's own 72-column print.
    if (mode == 1 || mode == 3)
        showtbalance(mode == 3);
    else
        showgrpledger(mode);
}

QString grpledger::printTitle() const
{
    return QStringLiteral("Group Wise Trial Balance As On ") + (m_dateChosen ? tdate->text() : latestVoucherDateText());
}

bool grpledger::showtbalance(bool prev)
{
    using common::padL;
    using common::padR;
    std::unique_ptr<reports::PagePrinter> pp;
    try {
        if (prev)
            pp = reports::createReportWindow();
        if (!pp)
            pp = std::make_unique<reports::printclass>();
        pp->PRINHEADER = true;
        const QString rule(72, QLatin1Char('-'));
        pp->setrepheader({printTitle(), rule,
                          padL(QStringLiteral("ACCOUNT"), 10) + QLatin1Char(' ') + padL(QStringLiteral("NAME"), 25)
                              + QLatin1Char(' ') + padR(QStringLiteral("Debit"), 17) + QLatin1Char(' ')
                              + padR(QStringLiteral("Credit"), 17),
                          rule});
        if (!pp->startReport())
            return false;
        const ui::FlexGrid& g = *MSHFlexGrid1;
        for (int r = 1; r < g.rows(); ++r)
            pp->printline(padL(g.textMatrix(r, 0), 10) + QLatin1Char(' ') + padL(g.textMatrix(r, 1), 25)
                          + QLatin1Char(' ') + padR(g.textMatrix(r, 2), 17) + QLatin1Char(' ')
                          + padR(g.textMatrix(r, 3), 17));
        pp->printline(QString());
        pp->printline(common::padC(QStringLiteral("Total "), 37) + padR(dtotal->text(), 17) + QLatin1Char(' ')
                      + padR(ctotal->text(), 17));
        pp->endrepo();
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 1, QStringLiteral("Inside Print Ledger"), false);
        ui::dialogs().msgBox(QStringLiteral("Error while printing , pls try again") + e.description());
        return false;
    }
    // The report window stays on screen for the user and closes itself.
    if (auto* window = dynamic_cast<QWidget*>(pp.get())) {
        window->setAttribute(Qt::WA_DeleteOnClose);
        pp.release();
    }
    return true;
}

void grpledger::showgrpledger(int calltype)
{
    reports::ReportDefinition def;
    def.repohd[0] = printTitle();
    printTrialGrid(*MSHFlexGrid1, QStringLiteral("tmpgledger"), calltype, def);
}

bool grpledger::formKeyDown(QKeyEvent* e)
{
    return common::readingWindowKey(this, e, MSHFlexGrid1);
}

} // namespace cmnform
