#include "accounts/reports/trialwindow.h"

#include "accounts/openers.h"
#include "accounts/reports/getgrp.h"
#include "accounts/reports/trialgrid.h"
#include "common/text.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "reports/PrintReport.h"
#include "reports/valuation/rangedate.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace cmnform {

namespace {

// The five columns, their print fields and widths; the amounts print as
// totalled numbers with their zeros left blank.
reports::ReportColumns trialColumns(const int widths[5])
{
    reports::PrintColumnOptions amount;
    amount.total = true;
    amount.showzero = false;
    const char* const heads[] = {"Account", "Name", "Debit", "Credit", "Group"};
    const char* const fields[] = {"code", "name", "debit", "credit", "grp"};
    const int printWidths[] = {10, 40, 15, 15, 10};
    reports::ReportColumns cols;
    for (int c = 0; c < 5; ++c) {
        reports::ReportColumn col;
        col.caption = QString::fromLatin1(heads[c]);
        col.width = widths[c];
        col.printName = QString::fromLatin1(fields[c]);
        col.printWidth = printWidths[c];
        if (c == 2 || c == 3)
            col.print = amount;
        cols << col;
    }
    return cols;
}

QLabel* totalLabel(QWidget* parent, const char* name)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

TrialWindow::TrialWindow(QWidget* parent, const int widths[5], const QString& refreshCaption)
    : reports::ReportWindow(parent)
    , m_widths(widths)
{
    setReadingKeys(true);
    tdate = addDate("tdate", QStringLiteral("As On"), QDate::currentDate());
    tdate->setReadOnly(true);
    tdate->setButtonSymbols(QAbstractSpinBox::NoButtons);
    setParamVisible(tdate, false);
    Check1 = addCheck("Check1", QStringLiteral("Show Accounts with  0 balance"));
    CHKREFRESHFORM = addCheck("CHKREFRESHFORM", refreshCaption);
    range = addCommand("range", QStringLiteral("Range"));
    MSHFlexGrid1 = addGrid("MSHFlexGrid1");
    MSHFlexGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    PrintFrame1 = addPrintFrame("PrintFrame1");
    dtotal = totalLabel(this, "dtotal");
    ctotal = totalLabel(this, "ctotal");
    footRow()->addWidget(new QLabel(QStringLiteral("Debit Total :"), this));
    footRow()->addWidget(dtotal);
    footRow()->addWidget(new QLabel(QStringLiteral("Credit Total :"), this));
    footRow()->addWidget(ctotal);
    connect(Check1, &QCheckBox::clicked, this, [this] { refreshform(); });
    connect(range, &QPushButton::clicked, this, [this] { rangeClick(); });
    connect(MSHFlexGrid1, &QWidget::customContextMenuRequested, this, [this] { gridRightClick(); });
}

TrialWindow::~TrialWindow()
{
    delete m_prompt.data();
}

void TrialWindow::changeEvent(QEvent* e)
{
    reports::ReportWindow::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || !isVisible() || m_refreshing
        || !CHKREFRESHFORM->isChecked() || (m_sinceRefresh.isValid() && m_sinceRefresh.elapsed() < 1000))
        return;
    const int row = MSHFlexGrid1->row();
    const int col = MSHFlexGrid1->col();
    refreshform();
    if (row < MSHFlexGrid1->rows() - 1)
        MSHFlexGrid1->setRow(row);
    if (col < MSHFlexGrid1->cols() - 1)
        MSHFlexGrid1->setCol(col);
}

void TrialWindow::endRefresh()
{
    m_refreshing = false;
    m_sinceRefresh.start();
}

void TrialWindow::resetGrid()
{
    setColumns(trialColumns(m_widths));
    MSHFlexGrid1->setRows(3);
    MSHFlexGrid1->setRowCol(0, 4);
}

void TrialWindow::showGridTotals()
{
    trialTotals(*MSHFlexGrid1, m_dtot, m_ctot);
    dtotal->setText(trialAmountText(m_dtot));
    ctotal->setText(trialAmountText(m_ctot));
}

QString TrialWindow::printTrial(const QString& prefix, int calltype, reports::ReportDefinition def) const
{
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    def.startPage = 1;
    return printGrid(prefix, calltype, def);
}

void TrialWindow::setAsOn(const QDate& date)
{
    m_asOn = date;
    if (date.isValid())
        tdate->setDate(date);
    setParamVisible(tdate, date.isValid());
}

QString TrialWindow::asOnPrintText() const
{
    return m_asOn.isValid() ? ledgerDateText(m_asOn) : latestVoucherDateText();
}

void TrialWindow::search(int colno, const QString& sstring)
{
    searchTrialColumn(*MSHFlexGrid1, colno, sstring);
}

QString TrialWindow::assign(const QString& lcaption, const QString& caption, int colno)
{
    if (!m_prompt)
        m_prompt = new getgrp(this);
    QString answer;
    m_prompt->ask(lcaption, caption, MSHFlexGrid1->textMatrix(MSHFlexGrid1->row(), colno), answer);
    return answer;
}

void TrialWindow::gridRightClick()
{
    // Only the group column's answer narrows the list; a searched code, name
    // or amount is no group for the next refresh.
    const int col = MSHFlexGrid1->col();
    if (col == 4) {
        grp = assign(QStringLiteral("Group Name"), QStringLiteral("Search for Group"), 4);
        refreshform();
    } else if (col == 0 || col == 1) {
        search(col, assign(col == 0 ? QStringLiteral("Account Code") : QStringLiteral("Name"),
                           col == 0 ? QStringLiteral("Search for Account Code") : QStringLiteral("Search for Name"),
                           col));
    } else {
        const QString amount = assign(QStringLiteral("Amount"), QStringLiteral("Search for Amount"), col);
        search(col, trialAmountText(common::toDouble(amount)));
    }
}

void TrialWindow::rangeClick()
{
    // Enter or Esc: either way the picker's date is taken.
    valrep::RangeDialog dialog(this);
    ui::dialogs().showModal(&dialog);
    setAsOn(dialog.DTPicker1->date());
    refreshform();
}

} // namespace cmnform
