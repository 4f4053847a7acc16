/*
 * Lays out the ledger window and decides when it loads and what its keys, buttons and rows do.
 * setParams() stores the account, period and types before the first showing; firstShown() then
 * fills the print widths, keeps the starting types and calls LoadData(). Later, leaving for
 * another window raises m_left, and coming back loads the ledger again through calldirect1(). The
 * change of window arrives either as the widget's own events or, inside an MDI frame, as the
 * frame's state changes, and both end in windowLeft() and windowEntered().
 */
#include "accounts/ledgerview.h"

#include "controls/zuTextBox.h"


#include "accounts/fgraph.h"
#include "accounts/ledger.h"
#include "accounts/ledgerdetails.h"
#include "accounts/ledgerdocument.h"
#include "accounts/ledgerlines.h"
#include "accounts/ledgersettings.h"
#include "accounts/mdledger.h"
#include "accounts/openers.h"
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


namespace {

// Adds one caption and box to the given row of the grid and returns the box for the caller to
// keep. The parent owns both widgets.
QLineEdit* widthBox(QWidget* parent, QGridLayout* lay, const char* name, const char* caption, int row)
{
    auto* l = new QLabel(QString::fromLatin1(caption), parent);
    // A width is a whole figure, typed or refused.
    auto* e = new controls::zuTextBox(parent);
    e->setNumeric(true, 0);
    e->setObjectName(QString::fromLatin1(name));
    l->setBuddy(e);
    lay->addWidget(l, row, 0);
    lay->addWidget(e, row, 1);
    return e;
}

} // namespace

// Creates every widget once, the optional frames included, so that the keys only have to show or
// hide them. It reads no ledger entries, because the account is not known until setParams().
Ledger::Ledger(QWidget* parent) : reports::ReportWindow(parent)
{
    // F3 chooses the transaction codes here, not a search.
    setF3Search(false);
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
    const DateRange period = addDateRange("frdal", "todal", QString(), QDate(), QDate());
    frdal = period.from;
    todal = period.to;
    setDateFormat(QStringLiteral("dd/MM/yyyy"));
    // Neither end can be set before 1 January 1753. The default start in LedgerParams, 1 January
    // 1900, lies inside that limit.
    for (QDateEdit* d : {frdal, todal})
        d->setMinimumDate(QDate(1753, 1, 1));
    head->addWidget(paramStrip());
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

    MSHFlexGrid1 = addGrid("MSHFlexGrid1");
    lay->addWidget(MSHFlexGrid1, 1);

    auto* totals = new QHBoxLayout;
    // The target is a reference to the member pointer, so the call both creates the figure's label
    // and assigns the member. The label with the caption is not kept; the window owns it.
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
    // Qt makes radio buttons with the same parent exclude each other, so the parent passed here
    // sets the group: the four scales in frmshowin form one, Option1 and Option2 in frmadditional
    // another.
    auto option = [&](QRadioButton*& target, const char* name, const char* caption, QWidget* parent, QLayout* l) {
        target = new QRadioButton(QString::fromLatin1(caption), parent);
        target->setObjectName(QString::fromLatin1(name));
        l->addWidget(target);
    };
    option(optActual, "optActual", "Actual", frmshowin, si);
    option(optHundred, "optHundred", "Hundreds", frmshowin, si);
    option(optThosuands, "optThosuands", "Thousands", frmshowin, si);
    option(optLacs, "optLacs", "Lacs", frmshowin, si);
    // A new group starts with no button checked, so one scale is chosen here.
    optActual->setChecked(true);
    Command4 = new QPushButton(QStringLiteral("&Show"), frmshowin);
    Command4->setObjectName(QStringLiteral("Command4"));
    si->addWidget(Command4);
    lay->addWidget(frmshowin);

    frmadditional = new QGroupBox(QStringLiteral("Additional Options"), this);
    frmadditional->setObjectName(QStringLiteral("frmadditional"));
    auto* ad = new QGridLayout(frmadditional);
    // In each of these boxes index 0 is Yes and index 1 is No. Qt makes the first item added to an
    // empty combo box the current one, so they start on Yes.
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
    // The first argument is the form on which the panel registers its check of zuprins, the second
    // the parent that owns it.
    Settings = new LedgerSettingsPanel(this, this);
    Settings->hide();
    lay->addWidget(Settings);
    // A hidden widget takes no room in the layout, so the grid has the space until a key brings a
    // frame up.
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
    PrintFrame1 = addPrintFrame("PrintFrame1");
    lay->addWidget(PrintFrame1);

    connect(rcal, &QPushButton::clicked, this, [this] { rcal_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    // Back only hides the frame; the choices made in it stay.
    connect(back, &QPushButton::clicked, frmadditional, &QWidget::hide);
    // activated is emitted when the user picks an entry and not when code sets the index, so
    // Combomul can be set from code without running Combomul_Click(). qOverload names the int form
    // of the signal, for Qt versions that have a second one.
    connect(Combomul, qOverload<int>(&QComboBox::activated), this, [this](int) { Combomul_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdDaily, &QPushButton::clicked, this, [this] { openPeriods(false); });
    connect(cmdMonthly, &QPushButton::clicked, this, [this] { openPeriods(true); });
    connect(cmdWeekly, &QPushButton::clicked, this, [this] { showWeeklyLedger(); });
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] { openRowDocument(); });
}

// Only fills the fields and leaves grid and labels alone, which is why it belongs before the first
// showing. The dates are turned into text here, and params() parses them back.
void Ledger::setParams(const LedgerParams& p)
{
    ACCNO = p.account;
    na = p.name;
    showmultent = p.showEveryLine;
    fDate = ledgerDateText(p.from);
    tDate = ledgerDateText(p.to);
    types = p.types;
    active = p.active;
    cap = p.caption;
}

// Built from the fields as they stand now and not from the struct once given to setParams(), so a
// later change of types or period shows in the result.
LedgerParams Ledger::params() const
{
    LedgerParams p;
    p.account = ACCNO;
    p.name = na;
    p.showEveryLine = showmultent;
    p.from = common::toDate(fDate, common::zeroDate()).date();
    p.to = common::toDate(tDate, common::zeroDate()).date();
    p.types = types;
    p.active = active;
    p.caption = cap;
    return p;
}

void Ledger::firstShown()
{
    // From here on windowLeft() may note a departure; before this there is no loaded ledger to
    // refresh.
    m_shown = true;
    // The default widths go in before loadFormTags() runs over the form, so a value it puts in
    // these boxes is not overwritten.
    zu1->setText(QStringLiteral("11"));
    zubillno->setText(QStringLiteral("10"));
    zu2->setText(QStringLiteral("30"));
    zu3->setText(QStringLiteral("10"));
    zu4->setText(QStringLiteral("10"));
    zu5->setText(QStringLiteral("16"));
    common::loadFormTags(this, {}, true);
    // Copied before loading, while types still holds what the window was opened with.
    m_baseTypes = types;
    LoadData();
}

void Ledger::showEvent(QShowEvent* e)
{
    // Inside the main window the frame, not the form, is activated.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame && !frame->property("vqLedgerHook").toBool()) {
        // The mark sits on the frame because showEvent() can run many times; without it each
        // showing would add another connection to the same frame.
        frame->setProperty("vqLedgerHook", true);
        connect(frame, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates was, Qt::WindowStates now) {
            // Only a change of the active bit counts. Maximizing a frame that is already active
            // has the bit set before and after, so nothing happens.
            if ((was & Qt::WindowActive) && !(now & Qt::WindowActive))
                windowLeft();
            else if (!(was & Qt::WindowActive) && (now & Qt::WindowActive))
                windowEntered();
        });
    }
    reports::ReportWindow::showEvent(e);
}

// Qt hands these two events down to child widgets when the top-level window around them gains or
// loses activation, so switching to another program counts as leaving too. If the frame reports
// the same change, the second notice has no effect: m_left is already set, or already cleared.
bool Ledger::event(QEvent* e)
{
    if (e->type() == QEvent::WindowDeactivate)
        windowLeft();
    else if (e->type() == QEvent::WindowActivate)
        windowEntered();
    return reports::ReportWindow::event(e);
}

void Ledger::windowLeft()
{
    // Nothing is noted before the first showing, during a load or while a modal dialog is open. A
    // message box of the window's own thus causes no reload when it closes.
    if (m_shown && !m_loading && !QApplication::activeModalWidget())
        m_left = true;
}

void Ledger::windowEntered()
{
    // Without a noted departure there is nothing to refresh. During a load m_left keeps its value,
    // so a later return can still act on it.
    if (!m_left || m_loading)
        return;
    // Cleared before the load starts, so another activation arriving during calldirect1() does not
    // begin a second one.
    m_left = false;
    calldirect1();
    calbal();
}

void Ledger::openRowDocument()
{
    const ui::FlexGrid* g = MSHFlexGrid1;
    const int row = g->row();
    // The tests run from left to right, so no cell is read until the row and columns are known to
    // exist; column 11 is needed for the call below. Row 0 is refused. One of columns 7 and 8 is
    // enough: a row with 7 blank and 8 filled passes, one with both blank gets the message.
    const bool readable = row >= 1 && row < g->rows() && g->cols() > 11
                          && !(g->textMatrix(row, 7).trimmed().isEmpty() && g->textMatrix(row, 8).trimmed().isEmpty());
    if (!readable) {
        ui::dialogs().msgBox(QStringLiteral("NOTHING TO SHOW"));
        return;
    }
    openVoucherDocument(g->textMatrix(row, 8), g->textMatrix(row, 7), g->textMatrix(row, 11));
}

void Ledger::toggle(QWidget* frame)
{
    frame->setVisible(!frame->isVisible());
}

// Returns true once a key has been used. The keys in the switch work wherever the focus is and
// whatever modifiers are held; Enter depends on the focus, and the rest goes to expandKeyMacro(),
// whose answer is returned.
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
        // F7 does not toggle as F5, F6 and F8 do. Pressed again, it fills the boxes from the
        // settings once more, replacing what was typed but not saved; the panel's Hide button
        // closes it.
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
    // The focus may be on a widget inside the grid, so its ancestors are checked as well. With no
    // focus widget the result is false.
    const bool inGrid = focus && (focus == MSHFlexGrid1 || MSHFlexGrid1->isAncestorOf(focus));
    // This has to come before the general test for 13, which would move the focus on instead of
    // opening the row's document.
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

} // namespace cmnform
