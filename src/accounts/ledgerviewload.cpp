// Ledger: the reading of the period into the grid, in parts, and its totals.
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
using ledgertext::dayText;
using ledgertext::kOpenFrom;
using ledgertext::kOpenTo;

namespace {

// Blank text and a date that comes out invalid both give the caller's bound. Callers here pass
// kOpenFrom or kOpenTo, so an empty field reads as an open end of the period.
QDate ledgerDate(const QString& text, const QDate& blank)
{
    if (text.trimmed().isEmpty())
        return blank;
    const QDate d = common::toDate(text, common::zeroDate()).date();
    return d.isValid() ? d : blank;
}

// Dates up to 31 December 1899 count as not set and give kOpenFrom, so a caller gets a usable
// start whatever the setting holds.
QDate yearStart()
{
    const QDate d = common::toDate(common::getTuningValue(QStringLiteral("sylmfnyrst")), common::zeroDate()).date();
    return d.isValid() && d > QDate(1899, 12, 31) ? d : kOpenFrom;
}

} // namespace

// Clears m_used and then hands it to each read made here. Callers that add further reads to it, as
// ledgerreport() does, must do so after this call or lose them.
void Ledger::loadtun()
{
    m_used.clear();
    auto tun = [this](const char* code, const QString& def = QString()) {
        return common::getTuningValue(QString::fromLatin1(code), def, &m_used);
    };
    m_billOptions = LedgerBillOptions::read(&m_used);
    // Text that is no number turns into 0, and only 1 or 2 is taken, so a blank or wrong setting
    // keeps the print type already in m_printType.
    const int type = tun("sylmprinty").trimmed().toInt();
    if (type == 1 || type == 2)
        m_printType = type;
    m_narr = common::isYes(tun("sylmnarr"));
    // Compared with the bare letter and without trimming: "y" turns it on, "Yes" does not.
    m_narr2 = tun("sylmprnarr2", QStringLiteral("Y")).toUpper() == QLatin1String("Y");
    m_chqDet = common::isYes(tun("sylmpchqdet", QStringLiteral("Y")));
}

// First load of the window. The pickers must hold their dates before the last call, because that
// reload reads the period back from them unless gled is set.
void Ledger::LoadData()
{
    loadtun();
    // An account that is not in Client leaves na as it was.
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select name, sgrp from Client where code = ?"),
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
    // An open start is shown as the first day of the year from the settings; kOpenFrom itself
    // appears only when that setting gives no usable date.
    const QDate from = ledgerDate(fDate, kOpenFrom);
    frdal->setDate(from > kOpenFrom ? from : yearStart());
    todal->setDate(ledgerDate(tDate, kOpenTo));
    PrintFrame1->setHostForm(this);
    // The combo's choice decides how the first load groups the lines; one
    // load gives the same rows as a load followed by the combo's reload.
    Combomul_Click();
}

// Copies the pickers into fDate and tDate, the texts that the other methods take the period from.
// An open end is left out of the caption: with only a start it ends in " - ", with both ends open
// it is empty.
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

// Full reload: empties the grid, takes the opening balance, then reads the lines at once or in two
// parts. Totals are written only after the last part, by finishTotals().
void Ledger::calldirect1()
{
    // Goes back to its former value on each way out, the early returns included.
    const QScopedValueRollback<bool> busy(m_loading, true);
    // A timer left over from an earlier load compares its own copy with this number and then does
    // nothing.
    ++m_loadSerial;
    m_restPending = false;
    ui::FlexGrid* g = MSHFlexGrid1;
    g->clear();
    g->setRows(2);
    g->setFixedRows(1);
    g->setFixedCols(0);
    g->setCols(14);

    m_subGroup.clear();
    m_subGroup = common::toText(gDbConnection->scalar(QStringLiteral("select sgrp from Client where code = ?"), {ACCNO}))
                     .trimmed()
                     .toUpper();
    m_showCheque = common::isYes(common::getTuningValue(QStringLiteral("sylmshchq"), QStringLiteral("Y")));
    if (fDate.trimmed().isEmpty())
        fDate = dayText(yearStart());
    // Without gled the pickers decide and overwrite both texts, so filling a blank fDate above
    // matters only with gled.
    if (!gled)
        readPeriod();
    const QDate from = ledgerDate(fDate, kOpenFrom);
    const QDate to = ledgerDate(tDate, kOpenTo);

    // The balance is asked for as of the day before the period, for 1 April as of 31 March, and
    // under the same type condition as the lines, so that opening and lines cover the same kinds
    // of entry.
    m_opening = common::getLedgerBalance(ACCNO, QDateTime(from.addDays(-1), QTime(0, 0)), false, types.condition());
    m_openingShown = m_opening;
    obal->setText(balanceText(m_opening));

    // The column order is fixed: chk() and readjustGrid() read cells by number, for example 12 for
    // the amount and 13 for its side. There are 23 captions, so kLedgerCols must not go above
    // that.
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
        // Columns 12 and 13 have width 0 in the table, and those from 14 on get 0 here. They stay
        // out of sight but can still be read.
        g->setColWidth(c, c < 14 ? widths[c] : 0);
        if (c == 0 || (c >= 3 && c <= 11))
            g->setCellFontBoldAt(0, c, true);
    }
    g->setFixedAlignment(1, 6);
    g->setFixedAlignment(2, 6);
    g->setColAlignment(1, 6);
    g->setColAlignment(2, 6);
    // Must follow the cut to one row, since the first line's row number is taken from the row
    // count at this moment.
    startLines();
    m_running = m_opening;
    m_debits = 0;
    m_credits = 0;

    // A long period shows its first week at once and the rest as soon as
    // the window is up; rows come in the same order either way, since the
    // ledger is ordered by date first. Netted vouchers load in one go, so
    // no voucher is split between two parts.
    const QDate firstPart = from.addDays(kFirstScreenDays - 1);
    // If kFirstScreenDays is 7, a period from 1 April reads 1 to 7 April now and 8 April onward
    // later. A period that ends on 7 April or before is not split.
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
    // Runs once control is back in the event loop, and not at all if the window is gone by then,
    // as the window is the timer's context.
    QTimer::singleShot(0, this, [this, serial] {
        if (serial == m_loadSerial)
            finishLoad();
    });
}

// Reads the part left over by calldirect1(). It may be called at any time and does nothing when no
// part is waiting; chk() and readjustGrid() call it first so that they work on the whole period.
void Ledger::finishLoad()
{
    if (!m_restPending)
        return;
    const QScopedValueRollback<bool> busy(m_loading, true);
    // Cleared before the read and the totals: finishTotals() can reach readjustGrid(), which calls
    // this method again, and the cleared flag ends that second call at once.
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
    // The cut to the header row comes before startLines(), which numbers the new, empty set of
    // lines from the row count.
    MSHFlexGrid1->setRows(1);
    startLines();
    // With no lines left, the closing balance is the opening one.
    m_running = m_closing = m_opening;
    m_debits = 0;
    m_credits = 0;
    for (QLabel* l : {cbal, drtot, crtot, lblbal})
        l->clear();
}

// Adds the lines of one date range under the rows already there and carries the totals on. It
// returns false when the separate read does not complete; grid rows and totals are then unchanged,
// and the caller must drop the lines.
bool Ledger::appendRows(const QDate& from, const QDate& to)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    if (!m_lines)
        startLines();
    LedgerLines& lines = *m_lines;
    const int first = g->rows();
    // Keeps one line for each row below the header: with 41 rows and firstRow 1 there are 40
    // lines. Otherwise the appended lines would not match their rows.
    lines.resize(first - lines.firstRow);
    LedgerPartQuery q;
    q.account = ACCNO;
    q.extraCondition = types.condition();
    q.netted = showmultent;
    q.bankAccount = m_subGroup == QLatin1String("BANK");
    q.showCheque = m_showCheque;
    LedgerPart part;
    // The part starts from the totals so far, so the running balance goes on from the first part
    // into the second.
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
    // The new row count is worked out before the list is moved away: 41 rows and 25 new lines give
    // 66.
    const int row = first + int(part.lines.lines.size());
    lines.append(std::move(part.lines));
    g->setRows(row);
    g->deferRows(first, row);
    return true;
}

// The row maker holds its own share of the lines, so the set it reads from stays alive even after
// m_lines is given a new one.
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
    // When another unit is chosen, this rewrites the amounts and the labels just set. It needs the
    // whole period loaded, which holds here because both callers come after their last part.
    if (!optActual->isChecked())
        Command4_Click();
    lblLockcap->clear();
    if (common::isYes(common::getTuningValue(QStringLiteral("sylmclosing"), QStringLiteral("N")))) {
        const QDateTime lock = common::getClientLockDate(ACCNO);
        // A lock date of 1 January 1980 or earlier counts as none.
        if (lock.date() > QDate(1980, 1, 1))
            lblLockcap->setText(QStringLiteral("Balance clear upto ") + dayText(lock.date()));
    }
}

void Ledger::rcal_Click()
{
    readPeriod();
    // Equal dates pass and give a period of one day.
    if (ledgerDate(tDate, kOpenTo) >= ledgerDate(fDate, kOpenFrom)) {
        calldirect1();
        calbal();
    } else {
        ui::dialogs().msgBox(QStringLiteral("Wrong Range"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
}

// Any choice but "NO", an empty one included, sets showmultent, which also allows the load to be
// split in two parts.
void Ledger::Combomul_Click()
{
    showmultent = Combomul->currentText().trimmed().toUpper() != QLatin1String("NO");
    calldirect1();
    calbal();
}

void Ledger::selectTypes()
{
    auto* f = new frmseltc;
    f->setAccount(ACCNO);
    ui::dialogs().showModal(f);
    if (!f->TCCODES.isEmpty()) {
        // Narrows the window's base types, not the current ones, so a second choice replaces the
        // first instead of cutting it down further.
        types = m_baseTypes.narrowedTo(f->TCCODES);
        pna->setText(na + QLatin1Char('(') + ACCNO.trimmed() + QStringLiteral(") SHOWING for ") + f->TCNAME);
    }
    // Deleted only after its codes and names have been read. With no choice made the types stay as
    // they are, and the reload below still runs.
    delete f;
    calldirect1();
    calbal();
}

// Fills m_rs for the current period and types apart from the grid, so the chart depends neither on
// the unit shown nor on a part still to be loaded.
void Ledger::chkledger()
{
    buildLedgerTable(m_rs, ACCNO, ledgerDate(fDate, kOpenFrom), ledgerDate(tDate, kOpenTo), QStringLiteral("ASC"),
                     types.condition(), false, false, showmultent, 1);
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
    // The axis names must be those of the fields appended above.
    g->varxaxis = QStringLiteral("vdate");
    g->varyaxis = QStringLiteral("amt");
    g->ccount = g->Rs.recordCount();
    g->vcharttype = 3;
    session::showScreen(g);
}

// Hands over the account and period but no record set, so the new window reads its own sums. The
// opening balance is m_opening in full, not the one scaled for display.
void Ledger::openPeriods(bool monthly)
{
    auto* m = new mdledger;
    m->ACCNO = ACCNO;
    m->acode = ACCNO;
    m->types = types;
    m->active = active;
    m->monthly = monthly;
    m->daily = !monthly;
    m->fDate = ledgerDate(fDate, kOpenFrom);
    m->tDate = ledgerDate(tDate, kOpenTo);
    m->OpenBAL = m_opening;
    m->cCap = windowTitle();
    session::showScreen(m);
}

} // namespace cmnform
