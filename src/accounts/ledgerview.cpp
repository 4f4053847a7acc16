#include "accounts/ledgerview.h"

#include "accounts/consigneeledger.h"
#include "accounts/fgraph.h"
#include "accounts/ledger.h"
#include "accounts/ledgerdetails.h"
#include "accounts/ledgerdocument.h"
#include "accounts/ledgerlines.h"
#include "accounts/ledgersettings.h"
#include "accounts/mdledger.h"
#include "accounts/worktables.h"
#include "common/amounts.h"
#include "common/dialect.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/keyboard.h"
#include "common/layoutmemory.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/sys/LargePages.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "posting/billbase.h"
#include "posting/vouchers.h"
#include "reports/LongReport.h"
#include "reports/PrintReport.h"
#include "session/launchers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace cmnform {

using ledgertext::amountText;
using ledgertext::cellText;
using ledgertext::dayText;
using ledgertext::kOpenFrom;
using ledgertext::kOpenTo;

namespace {

const QString kCrLf = QStringLiteral("\r\n");


QDate ledgerDate(const QString& text, const QDate& blank)
{
    if (text.trimmed().isEmpty())
        return blank;
    const QDate d = common::toDate(text, common::zeroDate()).date();
    return d.isValid() ? d : blank;
}


// Financial-year start of the settings; the open from-date when unset.
QDate yearStart()
{
    const QDate d = common::toDate(common::getTuningValue(QStringLiteral("sylmfnyrst")), common::zeroDate()).date();
    return d.isValid() && d > QDate(1899, 12, 31) ? d : kOpenFrom;
}

// A balance cell ("1,250.00 Cr", "300.00 Dr", "300.00") read back signed.
double balanceOfCell(const QString& cell)
{
    const QString t = cell.trimmed();
    if (t.contains(QLatin1Char('D')))
        return common::toDouble(t.left(t.indexOf(QLatin1Char('D'))).remove(QLatin1Char(',')));
    if (t.contains(QLatin1Char('C')))
        return -common::toDouble(t.left(t.indexOf(QLatin1Char('C'))).remove(QLatin1Char(',')));
    return common::toDouble(QString(t).remove(QLatin1Char(',')));
}

// Runs of line breaks become one (five passes, as the details report wants).
QString compactBreaks(QString text)
{
    for (int i = 0; i < 5; ++i)
        text.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    return text;
}

double cellAmount(const QString& cell)
{
    return common::toDouble(cell.trimmed().remove(QLatin1Char(',')));
}

QLineEdit* widthBox(QWidget* parent, QGridLayout* lay, const char* name, const char* caption, int row)
{
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    l->setBuddy(e);
    lay->addWidget(l, row, 0);
    lay->addWidget(e, row, 1);
    return e;
}

} // namespace

// ---------------------------------------------------------------- Ledger

Ledger::Ledger(QWidget* parent) : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("Ledger"));
    setWindowTitle(QStringLiteral("Ledger"));
    auto* lay = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("Ledger Account of "), this));
    pna = new QLabel(this);
    pna->setObjectName(QStringLiteral("pna"));
    head->addWidget(pna, 1);
    auto* range = new QLabel(QStringLiteral("Range"), this);
    range->setObjectName(QStringLiteral("Label8"));
    head->addWidget(range);
    fdatl = new QLabel(this);
    fdatl->setObjectName(QStringLiteral("fdatl"));
    head->addWidget(fdatl);
    frdal = new QDateEdit(this);
    frdal->setObjectName(QStringLiteral("frdal"));
    todal = new QDateEdit(this);
    todal->setObjectName(QStringLiteral("todal"));
    for (QDateEdit* d : {frdal, todal}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setMinimumDate(QDate(1753, 1, 1));
        head->addWidget(d);
    }
    rcal = new QPushButton(QStringLiteral("&Recalculate"), this);
    rcal->setObjectName(QStringLiteral("rcal"));
    head->addWidget(rcal);
    lay->addLayout(head);

    auto* opening = new QHBoxLayout;
    opening->addWidget(new QLabel(QStringLiteral("Opening Balance:"), this));
    obal = new QLabel(this);
    obal->setObjectName(QStringLiteral("obal"));
    opening->addWidget(obal, 1);
    lblLockcap = new QLabel(this);
    lblLockcap->setObjectName(QStringLiteral("lblLockcap"));
    opening->addWidget(lblLockcap);
    lay->addLayout(opening);

    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    lay->addWidget(MSHFlexGrid1, 1);

    auto* totals = new QHBoxLayout;
    auto label = [&](QLabel*& target, const char* name, const char* caption) {
        totals->addWidget(new QLabel(QString::fromLatin1(caption), this));
        target = new QLabel(this);
        target->setObjectName(QString::fromLatin1(name));
        totals->addWidget(target);
    };
    label(drtot, "drtot", "Dr.Total");
    label(crtot, "crtot", "Cr.Total");
    label(lblbal, "lblbal", "Net in Period");
    label(cbal, "cbal", "Closing Balance:");
    lay->addLayout(totals);

    // Frames shown by their keys.
    frmshowin = new QGroupBox(QStringLiteral("Show in"), this);
    frmshowin->setObjectName(QStringLiteral("frmshowin"));
    auto* si = new QHBoxLayout(frmshowin);
    auto option = [&](QRadioButton*& target, const char* name, const char* caption, QWidget* parent, QLayout* l) {
        target = new QRadioButton(QString::fromLatin1(caption), parent);
        target->setObjectName(QString::fromLatin1(name));
        l->addWidget(target);
    };
    option(optActual, "optActual", "Actual", frmshowin, si);
    option(optHundred, "optHundred", "Hundreds", frmshowin, si);
    option(optThosuands, "optThosuands", "Thousands", frmshowin, si);
    option(optLacs, "optLacs", "Lacs", frmshowin, si);
    optActual->setChecked(true);
    Command4 = new QPushButton(QStringLiteral("&Show"), frmshowin);
    Command4->setObjectName(QStringLiteral("Command4"));
    si->addWidget(Command4);
    lay->addWidget(frmshowin);

    frmadditional = new QGroupBox(QStringLiteral("Additional Options"), this);
    frmadditional->setObjectName(QStringLiteral("frmadditional"));
    auto* ad = new QGridLayout(frmadditional);
    auto combo = [&](QComboBox*& target, const char* name, const char* caption, int row) {
        target = new QComboBox(frmadditional);
        target->setObjectName(QString::fromLatin1(name));
        target->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
        ad->addWidget(new QLabel(QString::fromLatin1(caption), frmadditional), row, 0);
        ad->addWidget(target, row, 1);
    };
    combo(Combomul, "Combomul", "Show multiple entries in voucher", 0);
    combo(combtel, "combtel", "Show Tel. No.", 1);
    combo(combadd, "combadd", "Show Address", 2);
    auto* opts = new QHBoxLayout;
    option(Option1, "Option1", "Letter Type Printing", frmadditional, opts);
    option(Option2, "Option2", "General Printing", frmadditional, opts);
    ad->addLayout(opts, 3, 0, 1, 2);
    auto* back = new QPushButton(QStringLiteral("&Back"), frmadditional);
    back->setObjectName(QStringLiteral("Command3"));
    ad->addWidget(back, 4, 1);
    lay->addWidget(frmadditional);

    frmwidths = new QGroupBox(QStringLiteral("Adjust Widhts"), this);
    frmwidths->setObjectName(QStringLiteral("frmwidths"));
    auto* wl = new QGridLayout(frmwidths);
    zu1 = widthBox(frmwidths, wl, "zu1", "Date", 0);
    zubillno = widthBox(frmwidths, wl, "zubillno", "Billno", 1);
    zu2 = widthBox(frmwidths, wl, "zu2", "Details", 2);
    zu3 = widthBox(frmwidths, wl, "zu3", "Debit", 3);
    zu4 = widthBox(frmwidths, wl, "zu4", "Credit", 4);
    zu5 = widthBox(frmwidths, wl, "zu5", "Balance", 5);
    lay->addWidget(frmwidths);
    Settings = new LedgerSettingsPanel(this, this);
    Settings->hide();
    lay->addWidget(Settings);
    for (QWidget* f : {static_cast<QWidget*>(frmshowin), static_cast<QWidget*>(frmadditional),
                       static_cast<QWidget*>(frmwidths)})
        f->hide();

    auto* commands = new QHBoxLayout;
    for (const char* hint : {"F2: Customized Print", "F3: Select Type", "F6: Additional Options", "F7:Settings",
                             "F8: View In"})
        commands->addWidget(new QLabel(QString::fromLatin1(hint), this));
    cmdDaily = new QPushButton(QStringLiteral("Daily Ledger"), this);
    cmdDaily->setObjectName(QStringLiteral("cmdDaily"));
    cmdMonthly = new QPushButton(QStringLiteral("Monthly Ledger"), this);
    cmdMonthly->setObjectName(QStringLiteral("cmdMonthly"));
    cmdWeekly = new QPushButton(QStringLiteral("Weekly Ledger"), this);
    cmdWeekly->setObjectName(QStringLiteral("cmdWeekly"));
    Command1 = new QPushButton(QStringLiteral("Show Graph"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    commands->addWidget(Command1);
    commands->addWidget(cmdDaily);
    commands->addWidget(cmdMonthly);
    commands->addWidget(cmdWeekly);
    lay->addLayout(commands);
    PrintFrame1 = new controls::PrintFrame(this);
    PrintFrame1->setObjectName(QStringLiteral("PrintFrame1"));
    lay->addWidget(PrintFrame1);

    connect(rcal, &QPushButton::clicked, this, [this] { rcal_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(back, &QPushButton::clicked, frmadditional, &QWidget::hide);
    connect(Combomul, qOverload<int>(&QComboBox::activated), this, [this](int) { Combomul_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdDaily, &QPushButton::clicked, this, [this] { openPeriods(false); });
    connect(cmdMonthly, &QPushButton::clicked, this, [this] { openPeriods(true); });
    connect(cmdWeekly, &QPushButton::clicked, this, [this] { showWeeklyLedger(); });
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, [this] { close(); });
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] { openRowDocument(); });
}

void Ledger::showEvent(QShowEvent* e)
{
    if (!m_loaded) {
        m_loaded = true;
        zu1->setText(QStringLiteral("11"));
        zubillno->setText(QStringLiteral("10"));
        zu2->setText(QStringLiteral("30"));
        zu3->setText(QStringLiteral("10"));
        zu4->setText(QStringLiteral("10"));
        zu5->setText(QStringLiteral("16"));
        common::loadFormTags(this, {}, true);
        m_baseExtra = extraCL;
        LoadData();
    }
    // Inside the main window the frame, not the form, is activated.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !frame->property("vqLedgerHook").toBool()) {
        frame->setProperty("vqLedgerHook", true);
        connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
            if ((was & Qt::WindowActive) && !(now & Qt::WindowActive))
                windowLeft();
            else if (!(was & Qt::WindowActive) && (now & Qt::WindowActive))
                windowEntered();
        });
    }
    ui::VqForm::showEvent(e);
}

bool Ledger::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate)
        windowLeft();
    else if (e->type() == QEvent::WindowActivate)
        windowEntered();
    return ui::VqForm::event(e);
}

void Ledger::windowLeft()
{
    if (m_loaded && !m_loading && !QApplication::activeModalWidget())
        m_left = true;
}

void Ledger::windowEntered()
{
    if (!m_left || m_loading)
        return;
    m_left = false;
    calldirect1();
    calbal();
}

void Ledger::openRowDocument()
{
    const ui::FlexGrid* g = MSHFlexGrid1;
    const int row = g->row();
    const bool readable = row >= 1 && row < g->rows() && g->cols() > 11
                          && !(g->textMatrix(row, 7).trimmed().isEmpty() && g->textMatrix(row, 8).trimmed().isEmpty());
    if (!readable) {
        ui::dialogs().msgBox(QStringLiteral("NOTHING TO SHOW"));
        return;
    }
    openVoucherDocument(g->textMatrix(row, 8), g->textMatrix(row, 7), g->textMatrix(row, 11));
}

void Ledger::closeEvent(QCloseEvent* e)
{
    common::saveFormTags(this);
    ui::VqForm::closeEvent(e);
}

void Ledger::loadtun()
{
    m_used.clear();
    auto tun = [this](const char* code, const QString& def = QString()) {
        return common::getTuningValue(QString::fromLatin1(code), def, &m_used);
    };
    m_billOptions = LedgerBillOptions::read(&m_used);
    const int type = tun("sylmprinty").trimmed().toInt();
    if (type == 1 || type == 2)
        m_printType = type;
    m_narr = common::isYes(tun("sylmnarr"));
    m_narr2 = tun("sylmprnarr2", QStringLiteral("Y")).toUpper() == QLatin1String("Y");
    m_chqDet = common::isYes(tun("sylmpchqdet", QStringLiteral("Y")));
}

void Ledger::LoadData()
{
    loadtun();
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select name, sgrp from ") + (CLIENTTAB.trimmed().isEmpty() ? QStringLiteral("Client") : CLIENTTAB)
            + QStringLiteral(" where code = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {ACCNO});
    if (!rs.eof())
        na = common::toText(rs.value(0));
    if (!cap.trimmed().isEmpty())
        setWindowTitle(cap);
    else
        setWindowTitle((active ? QStringLiteral("Active ") : QString()) + windowTitle() + QLatin1Char(' ') + na);
    pna->setText(na + QLatin1Char('(') + ACCNO.trimmed() + QLatin1Char(')'));
    if (tDate.trimmed().isEmpty())
        tDate = dayText(QDate::currentDate());
    const QDate from = ledgerDate(fDate, kOpenFrom);
    frdal->setDate(from > kOpenFrom ? from : yearStart());
    todal->setDate(ledgerDate(tDate, kOpenTo));
    PrintFrame1->setHostForm(this);
    // The combo's choice decides how the first load groups the lines; one
    // load gives the same rows as a load followed by the combo's reload.
    Combomul_Click();
}

void Ledger::readPeriod()
{
    const QDate from = frdal->date();
    const QDate to = todal->date();
    fDate = dayText(from);
    tDate = dayText(to);
    QString text;
    if (from != kOpenFrom)
        text = dayText(from) + QStringLiteral(" - ");
    if (to != kOpenTo)
        text += dayText(to);
    fdatl->setText(text);
}

void Ledger::calldirect1()
{
    const QScopedValueRollback<bool> busy(m_loading, true);
    ++m_loadSerial;
    m_restPending = false;
    ui::FlexGrid* g = MSHFlexGrid1;
    g->clear();
    g->setRows(2);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setCols(14);

    m_subGroup.clear();
    if (CLIENTTAB.trimmed().toUpper() == QLatin1String("CLIENT"))
        m_subGroup = common::toText(gDbConnection->scalar(QStringLiteral("select sgrp from Client where code = ?"), {ACCNO}))
                         .trimmed()
                         .toUpper();
    m_showCheque = common::isYes(common::getTuningValue(QStringLiteral("sylmshchq"), QStringLiteral("Y")));
    if (fDate.trimmed().isEmpty())
        fDate = dayText(yearStart());
    if (!gled)
        readPeriod();
    const QDate from = ledgerDate(fDate, kOpenFrom);
    const QDate to = ledgerDate(tDate, kOpenTo);

    m_opening = common::getLedgerBalance(ACCNO, QDateTime(from.addDays(-1), QTime(0, 0)), false, extraCL);
    m_openingShown = m_opening;
    obal->setText(balanceText(m_opening));

    static const char* const captions[] = {"Date", "Debit", "Credit", "Balance", "Particulars", "billno",
                                           "Description", "Vcode", "TC", "Counter code", "Cheq Desc", "Billno",
                                           "Actual Amount", "drcr", "chqno", "chqdt", "bank", "refno",
                                           "rectno", "grp", "sgrp", "acode", "active"};
    static const int widths[] = {1500, 1800, 1800, 2000, 2500, 1100, 4000, 700, 700, 700, 3000, 3000, 0, 0};
    g->setRedraw(false);
    g->setCols(kLedgerCols);
    g->setRows(1);
    for (int c = 0; c < kLedgerCols; ++c) {
        g->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
        g->setColWidth(c, c < 14 ? widths[c] : 0);
        if (c == 0 || (c >= 3 && c <= 11))
            g->setCellFontBoldAt(0, c, true);
    }
    g->setFixedAlignment(1, 6);
    g->setFixedAlignment(2, 6);
    g->setColAlignment(1, 6);
    g->setColAlignment(2, 6);
    startLines();
    m_running = m_opening;
    m_debits = 0;
    m_credits = 0;

    // A long period shows its first week at once and the rest as soon as
    // the window is up; rows come in the same order either way, since the
    // ledger is ordered by date first. Netted vouchers load in one go, so
    // no voucher is split between two parts.
    const QDate firstPart = from.addDays(kFirstScreenDays - 1);
    const bool split = showmultent && firstPart < to;
    const bool read = appendRows(from, split ? firstPart : to);
    g->setRedraw(true);
    if (!read) {
        dropLines();
        return;
    }
    if (!split) {
        finishTotals();
        return;
    }
    m_restFrom = firstPart.addDays(1);
    m_restTo = to;
    m_restPending = true;
    const int serial = m_loadSerial;
    QTimer::singleShot(0, this, [this, serial] {
        if (serial == m_loadSerial)
            finishLoad();
    });
}

void Ledger::finishLoad()
{
    if (!m_restPending)
        return;
    const QScopedValueRollback<bool> busy(m_loading, true);
    m_restPending = false;
    MSHFlexGrid1->setRedraw(false);
    const bool read = appendRows(m_restFrom, m_restTo);
    MSHFlexGrid1->setRedraw(true);
    if (read)
        finishTotals();
    else
        dropLines();
}

// A cancelled or failed load shows no lines rather than part of the period:
// its totals and closing balance would be those of the part.
void Ledger::dropLines()
{
    MSHFlexGrid1->setRows(1);
    startLines();
    m_running = m_closing = m_opening;
    m_debits = 0;
    m_credits = 0;
    for (QLabel* l : {cbal, drtot, crtot, lblbal})
        l->clear();
}

bool Ledger::appendRows(const QDate& from, const QDate& to)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    if (!m_lines)
        startLines();
    LedgerLines& lines = *m_lines;
    const int first = g->rows();
    lines.resize(first - lines.firstRow);
    LedgerPartQuery q;
    q.account = ACCNO;
    q.extraCondition = extraCL;
    q.netted = showmultent;
    q.bankAccount = m_subGroup == QLatin1String("BANK");
    q.showCheque = m_showCheque;
    LedgerPart part;
    part.debits = m_debits;
    part.credits = m_credits;
    part.running = m_running;
    // Read into the part's list of lines, not into the grid: the grid makes
    // a row's texts when something first reads it. The first screen is read
    // here; a longer period on a link of its own, with progress and Cancel
    // when it takes long.
    q.longPart = to > from.addDays(kFirstScreenDays - 1);
    if (q.longPart) {
        if (!reports::runReportAside(windowTitle(), [&q, &from, &to, first, &part](db::Connection& link) {
                readLedgerPart(link, q, from, to, first, part);
            }))
            return false;
    } else {
        readLedgerPart(*gDbConnection, q, from, to, first, part);
    }
    m_debits = part.debits;
    m_credits = part.credits;
    m_running = part.running;
    const int row = first + int(part.lines.lines.size());
    lines.append(std::move(part.lines));
    g->setRows(row);
    g->deferRows(first, row);
    return true;
}

void Ledger::startLines()
{
    m_lines = std::make_shared<LedgerLines>();
    m_lines->firstRow = MSHFlexGrid1->rows();
    MSHFlexGrid1->setRowMaker([lines = m_lines](int row, QString* cells) { lines->make(row, cells); });
}

void Ledger::finishTotals()
{
    m_closing = m_running;
    cbal->setText(balanceText(m_closing));
    drtot->setText(amountText(m_debits));
    crtot->setText(amountText(m_credits));
    lblbal->setText(balanceText(m_debits - m_credits));
    if (MSHFlexGrid1->rows() <= 1 && !gled)
        ui::dialogs().msgBox(QStringLiteral("No data found"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    if (!optActual->isChecked())
        Command4_Click();
    lblLockcap->clear();
    if (common::isYes(common::getTuningValue(QStringLiteral("sylmclosing"), QStringLiteral("N")))) {
        const QDateTime lock = common::getClientLockDate(ACCNO);
        if (lock.date() > QDate(1980, 1, 1))
            lblLockcap->setText(QStringLiteral("Balance clear upto ") + dayText(lock.date()));
    }
}

long Ledger::divisor() const
{
    if (optHundred->isChecked())
        return 100;
    if (optThosuands->isChecked())
        return 1000;
    if (optLacs->isChecked())
        return 100000;
    return 1;
}

void Ledger::Command4_Click()
{
    frmshowin->hide();
    readjustGrid(divisor());
}

void Ledger::readjustGrid(long divfactor)
{
    finishLoad();
    ui::FlexGrid* g = MSHFlexGrid1;
    m_openingShown = m_opening / double(divfactor);
    obal->setText(balanceText(m_openingShown));
    g->setRedraw(false);
    double running = m_openingShown;
    double debits = 0;
    double credits = 0;
    for (int row = 1; row < g->rows(); ++row) {
        if (g->textMatrix(row, 0).trimmed().isEmpty())
            continue;
        const double amt = common::toDouble(g->textMatrix(row, 12)) / double(divfactor);
        const QString side = g->textMatrix(row, 13).trimmed().toUpper();
        double debit = 0;
        double credit = 0;
        if (side == QLatin1String("C")) {
            credit = amt;
            credits += amt;
            running -= amt;
        } else if (side == QLatin1String("D")) {
            debit = amt;
            debits += amt;
            running += amt;
        }
        g->setTextMatrix(row, 1, amountText(debit));
        g->setTextMatrix(row, 2, amountText(credit));
        g->setTextMatrix(row, 3, common::padR(balanceText(running), 20));
    }
    g->setRedraw(true);
    m_closing = running;
    cbal->setText(balanceText(m_closing));
    drtot->setText(amountText(debits));
    crtot->setText(amountText(credits));
}

void Ledger::rcal_Click()
{
    readPeriod();
    if (ledgerDate(tDate, kOpenTo) >= ledgerDate(fDate, kOpenFrom)) {
        calldirect1();
        calbal();
    } else {
        ui::dialogs().msgBox(QStringLiteral("Wrong Range"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
}

void Ledger::Combomul_Click()
{
    showmultent = Combomul->currentText().trimmed().toUpper() != QLatin1String("NO");
    calldirect1();
    calbal();
}

void Ledger::selectTypes()
{
    auto* f = new frmseltc;
    f->acode = ACCNO;
    ui::dialogs().showModal(f);
    if (!f->TCVAL.trimmed().isEmpty()) {
        extraCL = m_baseExtra + (m_baseExtra.trimmed().isEmpty() ? QString() : QStringLiteral(" and "))
                  + QStringLiteral("  TC IN (") + f->TCVAL + QLatin1Char(')');
        pna->setText(na + QLatin1Char('(') + ACCNO.trimmed() + QStringLiteral(") SHOWING for ") + f->TCNAME);
    }
    delete f;
    calldirect1();
    calbal();
}

void Ledger::chkledger()
{
    buildLedgerTable(m_rs, ACCNO, ledgerDate(fDate, kOpenFrom), ledgerDate(tDate, kOpenTo), QStringLiteral("ASC"),
                     extraCL, false, false, showmultent, 1);
}

void Ledger::Command1_Click()
{
    chkledger();
    if (m_rs.recordCount() == 0) {
        ui::dialogs().msgBox(QStringLiteral("Data Not Found"));
        return;
    }
    // The chart gets its own copy of the dates and amounts.
    auto* g = new fgraph(nullptr);
    g->Rs.appendField(QStringLiteral("vdate"), db::FieldType::Date);
    g->Rs.appendField(QStringLiteral("amt"), db::FieldType::Double);
    g->Rs.openInMemory();
    for (m_rs.moveFirst(); !m_rs.eof(); m_rs.moveNext()) {
        g->Rs.addNew();
        g->Rs.setValue(QStringLiteral("vdate"), m_rs.value(QStringLiteral("vdate")));
        g->Rs.setValue(QStringLiteral("amt"), m_rs.value(QStringLiteral("amt")));
        g->Rs.update();
    }
    g->Rs.moveFirst();
    g->varxaxis = QStringLiteral("vdate");
    g->varyaxis = QStringLiteral("amt");
    g->ccount = g->Rs.recordCount();
    g->vcharttype = 3;
    session::showScreen(g);
}

QString Ledger::getgpname(const QString& billno, const QString& tc)
{
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select distinct item.grp as grpfl from billtr left outer join item on billtr.icode = item.code "
                       "where billtr.billno = ? and billtr.tc = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {billno.trimmed().toUpper(), tc.trimmed().toUpper()});
    QStringList names;
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = common::toText(rs.value(0));
        names << common::getFieldByCode(code, QStringLiteral("igroup")).trimmed();
    }
    return names.join(QLatin1Char(','));
}

void Ledger::showLedgerDetails()
{
    loadtun();
    chk();
    const QString caption = common::getTuningValue(QStringLiteral("sylmcaphead"), QStringLiteral("Ledger Account of"),
                                                   &m_used);
    auto* d = new frmLedDetails;
    d->adr = m_details;
    d->hrd1 = caption + QLatin1Char(' ') + pna->text().trimmed();
    d->hrd2 = QStringLiteral(" ( ") + fdatl->text() + QStringLiteral(" )");
    d->sylmcaphead = caption;
    d->TOTALCREDIT = common::amountFromText(crtot->text());
    d->TOTALDEBIT = common::amountFromText(drtot->text());
    session::showScreen(d);
}

void Ledger::openPeriods(bool monthly)
{
    auto* m = new mdledger;
    m->ACCNO = ACCNO;
    m->acode = ACCNO;
    m->extraCL = extraCL;
    m->active = active;
    m->monthly = monthly;
    m->daily = !monthly;
    m->fDate = ledgerDate(fDate, kOpenFrom);
    m->tDate = ledgerDate(tDate, kOpenTo);
    m->OpenBAL = m_opening;
    m->cCap = windowTitle();
    session::showScreen(m);
}

void Ledger::toggle(QWidget* frame)
{
    frame->setVisible(!frame->isVisible());
}

bool Ledger::formKeyDown(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F2:
        showLedgerDetails();
        return true;
    case Qt::Key_F3:
        selectTypes();
        return true;
    case Qt::Key_F5:
        toggle(frmwidths);
        return true;
    case Qt::Key_F6:
        toggle(frmadditional);
        return true;
    case Qt::Key_F7:
        Settings->open();
        return true;
    case Qt::Key_F8:
        toggle(frmshowin);
        return true;
    default:
        break;
    }
    const int code = ui::FlexGrid::keyCodeOf(e);
    QWidget* focus = QApplication::focusWidget();
    const bool inGrid = focus && (focus == MSHFlexGrid1 || MSHFlexGrid1->isAncestorOf(focus));
    if (code == 13 && inGrid) {
        openRowDocument();
        return true;
    }
    if (code == 13) {
        common::enterAsTab(this, code);
        return true;
    }
    return common::expandKeyMacro(this, code, ui::FlexGrid::shiftOf(e->modifiers()));
}

void Ledger::setAddressforClient()
{
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select * from ") + (CLIENTTAB.trimmed().isEmpty() ? QStringLiteral("Client") : CLIENTTAB)
            + QStringLiteral(" where code = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {ACCNO});
    if (rs.eof())
        return;
    add1 = common::toText(rs.value(QStringLiteral("addr1"))).trimmed();
    add2 = common::toText(rs.value(QStringLiteral("addr2"))).trimmed();
    add3 = common::toText(rs.value(QStringLiteral("addr3"))).trimmed();
    add4 = common::toText(rs.value(QStringLiteral("ADDR4"))).trimmed();
}

void Ledger::chk()
{
    finishLoad();
    db::Connection& c = *gDbConnection;
    ensureAccountTable(c);
    c.execute(QStringLiteral("delete  from tmpaccount"));
    const QString insert = QStringLiteral(
        "insert into tmpaccount (sno, grp, wtype, amt, debit, credit, bdate, billno) values (?,?,?,?,?,?,?,?)");
    const QVariant noDate = common::zeroDate();
    const QString account = QLatin1Char('(') + ACCNO.trimmed() + QLatin1Char(')') + na.trimmed();
    int sno = 1;

    struct Entry {
        QString grp, wtype, billno;
        double amt = 0, debit = 0, credit = 0;
        QVariant bdate;
        // The details report's texts: particulars without bill details.
        QString dDate, dWtype, dDebit, dCredit, dBalance, saleDetails;
    };
    QList<Entry> entries;
    Entry open;
    open.wtype = open.dWtype = QStringLiteral("Opening Balance ");
    open.bdate = noDate;
    if (obal->text().trimmed().size() > 2) {
        open.amt = m_openingShown;
        open.dBalance = balanceText(m_openingShown);
        if (m_printType == 2) {
            if (m_openingShown > 0) {
                open.debit = m_openingShown;
                open.dDebit = amountText(open.debit);
            } else {
                open.credit = std::fabs(m_openingShown);
                open.dCredit = amountText(open.credit);
            }
        }
    }
    entries << open;

    m_particularsFont.clear();
    LedgerBillDetails bills(m_billOptions, [this](const QString& b, const QString& t) { return getgpname(b, t); });
    bool voucherMade = false;
    const ui::FlexGrid* g = MSHFlexGrid1;
    for (int r = 1; r < g->rows(); ++r) {
        const QString dateText = g->textMatrix(r, 0);
        if (!dateText.trimmed().isEmpty()) {
            Entry e;
            e.bdate = common::toDate(dateText, common::zeroDate());
            e.dDate = dateText;
            if (m_narr2)
                e.wtype = g->textMatrix(r, 4).trimmed() + kCrLf;
            if (m_chqDet && !g->textMatrix(r, 10).trimmed().isEmpty())
                e.wtype += g->textMatrix(r, 10).trimmed() + kCrLf;
            e.dWtype = e.wtype;
            e.billno = g->textMatrix(r, 5).trimmed();
            e.saleDetails = bills.entryText(g->textMatrix(r, 11), g->textMatrix(r, 8), g->textMatrix(r, 9));
            e.wtype += e.saleDetails;
            if (m_narr) {
                e.wtype += g->textMatrix(r, 6).trimmed() + kCrLf;
                e.dWtype += g->textMatrix(r, 6).trimmed() + kCrLf;
            }
            e.wtype += kCrLf;
            e.dWtype += kCrLf;
            e.dWtype = compactBreaks(e.dWtype);
            e.saleDetails = compactBreaks(e.saleDetails);
            const QString bal = g->textMatrix(r, 3).trimmed();
            e.amt = bal.isEmpty() ? 0 : balanceOfCell(bal);
            if (!bal.isEmpty())
                e.dBalance = balanceText(e.amt);
            entries << e;
            voucherMade = true;
        }
        const double debit = cellAmount(g->textMatrix(r, 1));
        const double credit = cellAmount(g->textMatrix(r, 2));
        if (debit <= 0 && credit <= 0)
            continue;
        if (!voucherMade && dateText.trimmed().isEmpty()) {
            Entry u;
            u.grp = account;
            u.bdate = noDate;
            if (m_narr2)
                u.wtype = g->textMatrix(r, 4).trimmed() + kCrLf;
            if (m_narr)
                u.wtype += g->textMatrix(r, 6).trimmed() + kCrLf;
            u.dWtype = u.wtype;
            entries << u;
        }
        Entry& last = entries.last();
        if (debit > 0) {
            last.debit = debit;
            last.dDebit = amountText(debit);
        } else {
            last.credit = credit;
            last.dCredit = amountText(credit);
        }
    }

    Entry close;
    close.wtype = m_printType == 1 ? QStringLiteral("Closing Balance ")
                                   : QStringLiteral("Closing Balance (") + cbal->text().trimmed() + QLatin1Char(')');
    close.dWtype = close.wtype;
    close.bdate = noDate;
    if (cbal->text().trimmed().size() > 2) {
        close.amt = m_closing;
        close.dBalance = balanceText(m_closing);
    }
    entries << close;
    m_particularsFont = bills.particularsFont();

    m_details = reportdoc::DataTable();
    m_details.names = ledgerDetailFields();
    for (const Entry& e : entries)
        m_details.rows.push_back({e.dDate, e.dWtype, e.billno, e.dDebit, e.dCredit, e.dBalance, e.saleDetails});

    db::Transaction tx(c);
    for (const Entry& e : entries)
        c.execute(insert, {sno++, e.grp, e.wtype, e.amt, e.debit, e.credit, e.bdate, e.billno});
    tx.commit();
}

void Ledger::ledgerreport(int prev)
{
    loadtun();
    chk();
    db::Recordset rs;
    common::openRecordset(rs,
                          QStringLiteral("select chqno,chqdt,bdate,wtype,debit,credit,amt,billno from tmpaccount "
                                         "order by sno"),
                          db::CursorType::Static, db::LockType::ReadOnly);
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("No Data Found"));
        return;
    }
    reports::ColumnList cols;
    auto width = [](QLineEdit* box) { return QVariant(common::toDouble(box->text())); };
    reports::PrintColumnOptions plain;
    common::addPrintColumn(cols, QStringLiteral("Date"), QStringLiteral("bdate"), width(zu1), plain);
    reports::PrintColumnOptions particulars;
    particulars.extendbeyondlimit = 70;
    particulars.repfontname = m_particularsFont;
    common::addPrintColumn(cols, QStringLiteral("Particulars"), QStringLiteral("wtype"), width(zu2), particulars);
    common::addPrintColumn(cols, QStringLiteral("Billno"), QStringLiteral("billno"), width(zubillno), plain);
    reports::PrintColumnOptions amounts;
    amounts.total = true;
    amounts.showzero = false;
    common::addPrintColumn(cols, QStringLiteral("Debit"), QStringLiteral("debit"), width(zu3), amounts);
    common::addPrintColumn(cols, QStringLiteral("Credit"), QStringLiteral("credit"), width(zu4), amounts);
    if (m_printType == 1) {
        reports::PrintColumnOptions balance;
        balance.showdrcr = true;
        common::addPrintColumn(cols, QStringLiteral("Balance"), QStringLiteral("amt"), width(zu5), balance);
    }

    reports::ReportDefinition def;
    def.repohd[0] = common::getTuningValue(QStringLiteral("sylmcaphead"), QStringLiteral("Ledger Account of"), &m_used)
                    + QLatin1Char(' ') + pna->text().trimmed();
    def.repohd[1] = QStringLiteral(" ( ") + fdatl->text() + QStringLiteral(" )");
    if (Option1->isChecked()) {
        for (int i = 3; i <= 8; ++i)
            def.repohd[i - 1] = common::getTuningValue(QStringLiteral("sylmhd%1").arg(i), QString(), &m_used);
        for (int i = 1; i <= 8; ++i)
            def.repfoot[i - 1] = common::getTuningValue(QStringLiteral("sylmft%1").arg(i), QString(), &m_used);
    } else {
        if (combtel->currentText() == QLatin1String("Yes") && !telno.trimmed().isEmpty())
            def.repohd[2] = QStringLiteral("Phone No. - ") + telno;
        if (combadd->currentText() == QLatin1String("Yes")) {
            setAddressforClient();
            def.repohd[3] = add1;
            def.repohd[4] = add2;
            def.repohd[5] = add3;
            def.repohd[6] = add4;
        }
        def.repohd[7] = lblLockcap->text();
    }
    def.printpageno = false;
    def.WRAPREPORT = true;
    def.CLOSERS = true;
    def.showgt = true;
    common::printReport(prev, cols, rs, def);
}

void Ledger::printreport(QVector<short>& args)
{
    ledgerreport(args.value(0));
}

void registerLedgerViews()
{
    ui::formRegistry().add(QStringLiteral("Ledger"), [](QWidget* p) -> QWidget* { return new Ledger(p); });
    ui::formRegistry().add(QStringLiteral("frmseltc"), [](QWidget* p) -> QWidget* { return new frmseltc(p); });
    ui::formRegistry().add(QStringLiteral("showconledger"), [](QWidget* p) -> QWidget* { return new showconledger(p); });
}

} // namespace cmnform
