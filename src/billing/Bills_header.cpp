// The bill form's header: its controls, the bill number by series, the
// loading of a saved number, the bill date and the party.
#include "billing/Bills.h"
#include "platform/ui/WrapLayout.h"
#include "platform/ui/Registry.h"
#include "billing/orderwriter.h"

#include "billing/FRMSETCOUNTER.h"
#include "billing/billwriter.h"
#include "billing/frmbilladjust.h"
#include "billing/frmgetbillno.h"
#include "common/counters.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/utility.h"
#include "common/text.h"
#include "common/amounts.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <memory>

namespace billing {

// Appends the header rows to the grid layout that top already carries and builds the item grid,
// the buttons and the help line below it. bno must exist before this runs, because the event
// filter and focus handlers at the end are hung on it.
void Bills::buildHeader(QWidget* top)
{
    // The cast is unchecked, so top must have a QGridLayout. base is the first row after those
    // already in use, and row numbers given to place count from there.
    auto* grid = static_cast<QGridLayout*>(top->layout());
    const int base = grid->rowCount();
    // Each field takes a pair of grid columns, the label at c * 2 and the control beside it. With
    // c = 2 the name box gets its label in column 4 and itself in column 5, which leaves columns 6
    // and 7 of the first row free for the weekday and the balance.
    auto place = [&](QWidget* w, const char* name, const char* caption, int r, int c) {
        w->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(QString::fromLatin1(caption), top);
        grid->addWidget(label, base + r, c * 2);
        grid->addWidget(w, base + r, c * 2 + 1);
        return label;
    };
    // Unlike place, this only creates the label; the caller has to put it into the layout.
    auto named = [&](const char* name, const char* text) {
        auto* label = new QLabel(QString::fromLatin1(text), top);
        label->setObjectName(QString::fromLatin1(name));
        return label;
    };
    // Dates that may be left unset: 01/01/1900 stands for none.
    auto optionalDate = [&] {
        // The date starts at today, not at the value for none; the minimum below keeps that value
        // within reach of the control.
        auto* d = new QDateEdit(QDate::currentDate(), top);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setMinimumDate(QDate(1900, 1, 1));
        return d;
    };
    zuDate1 = new QDateEdit(QDate::currentDate(), top);
    zuDate1->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    place(zuDate1, "zuDate1", "Date", 0, 0);
    Label38 = named("Label38", "");
    grid->addWidget(Label38, base, 6);
    cno = new QLineEdit(top);
    Label2 = place(cno, "cno", "Party", 0, 1);
    Label2->setObjectName(QStringLiteral("Label2"));
    cname = new QLineEdit(top);
    place(cname, "cname", "Name", 0, 2);
    lblpdbt = named("lblpdbt", "");
    grid->addWidget(lblpdbt, base, 7);
    sac = new QLineEdit(top);
    labsaleac = place(sac, "sac", "Sale A/c", 1, 0);
    labsaleac->setObjectName(QStringLiteral("labsaleac"));
    tsaletaxcatg = new QLineEdit(top);
    place(tsaletaxcatg, "tsaletaxcatg", "Sale Tax Category", 1, 1);
    billdate = optionalDate();
    lblbilldate = place(billdate, "billdate", "Bill Date:", 1, 2);
    lblbilldate->setObjectName(QStringLiteral("lblbilldate"));
    txtgateno = new QLineEdit(top);
    lblgateno = place(txtgateno, "txtgateno", "Gate Entry No:", 2, 0);
    lblgateno->setObjectName(QStringLiteral("lblgateno"));
    gentrydate = optionalDate();
    Label12 = place(gentrydate, "gentrydate", "Gate Entry Date:", 2, 1);
    Label12->setObjectName(QStringLiteral("Label12"));
    // Has to follow the creation of both gate entry controls and their labels, since it hides all
    // four.
    showGateEntry(false);
    // Shown by the order kinds only.
    dtofdeliver = optionalDate();
    Label1 = place(dtofdeliver, "dtofdeliver", "Date of Delivery", 3, 0);
    Label1->setObjectName(QStringLiteral("Label1"));
    txtterm = new QLineEdit(top);
    lblterm = place(txtterm, "txtterm", "Terms", 3, 1);
    lblterm->setObjectName(QStringLiteral("lblterm"));
    // Labels are hidden together with their controls, otherwise a caption would stand alone in the
    // row.
    for (QWidget* w : std::initializer_list<QWidget*>{dtofdeliver, Label1, txtterm, lblterm})
        w->setVisible(false);

    MSHFlexGrid1 = new ui::FlexGrid(this);
    MSHFlexGrid1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    layout()->addWidget(MSHFlexGrid1);

    auto* buttons = new QWidget(this);
    auto* row = new QHBoxLayout(buttons);
    auto button = [&](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromLatin1(caption), buttons);
        b->setObjectName(QString::fromLatin1(name));
        // In a dialog, an auto-default button that has the focus takes Enter as a click. Turned
        // off, Enter does not set off one of these buttons that way.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    addButton = button("add", "&Add");
    Command1 = button("Command1", "&Save");
    // A doubled ampersand shows as one and a single one marks the shortcut letter, so this reads
    // "Save & Preview" with P as its key.
    saveprint = button("saveprint", "Save && &Preview");
    cmddel = button("cmddel", "&Delete");
    cancbt = button("cancbt", "&Cancel");
    Command4 = button("Command4", "<");
    Command3 = button("Command3", ">");
    cmdlist = button("cmdlist", "List");
    cmdlist->setVisible(false);
    exitButton = button("exit", "&Exit");
    cmdsetting = button("cmdsetting", "Setting / Help");
    Cmdlabels = button("Cmdlabels", "Save Print Labels");
    Cmdlabels->setVisible(false);
    cmddel->setVisible(false);
    layout()->addWidget(buttons);
    auto* help = new QWidget(this);
    // The hints go on to a second line rather than past the window's edge.
    auto* hints = new ui::WrapLayout(help);
    hints->setContentsMargins(0, 0, 0, 0);
    // addHelpLabel finds this widget by its name among the form's direct children, so the name
    // must be set before the loop below.
    help->setObjectName(QStringLiteral("helpLine"));
    layout()->addWidget(help);
    // The captions are written with a doubled ampersand, but a label without a buddy shows
    // ampersands as they are. The replacement turns "F4:Save && Print" into "F4:Save & Print".
    for (const char* text : {"F3: Existing Bil", "F6: Delete Entry", "F8:Comments", "F6: Delete Item sale Entry",
                             "F12: Other Information", "F9: Items Tab", "F5: Bill series", "F7: Narration",
                             "F2:Client Account", "F4:Save && Print", "F11:Save"})
        addHelpLabel(QString::fromLatin1(text).replace(QStringLiteral("&&"), QStringLiteral("&")));
    connect(addButton, &QPushButton::clicked, this, [this] { add_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(saveprint, &QPushButton::clicked, this, [this] { saveprint_Click(); });
    connect(cmddel, &QPushButton::clicked, this, [this] { cmddel_Click(); });
    connect(Cmdlabels, &QPushButton::clicked, this, [this] { Cmdlabels_Click(); });
    connect(cancbt, &QPushButton::clicked, this, [this] { cancbt_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    // The settings hub over the tuning keys this bill form has read.
    connect(cmdsetting, &QPushButton::clicked, this, [this] {
        // Looked up by name at each click, so the form does not depend on the settings hub
        // directly; if nothing is registered under that name, the button does nothing.
        if (const auto hub = ui::callbackRegistry().find(QStringLiteral("cmnform.showBillSettings")))
            (*hub)({m_usedSettings});
    });
    connect(cmdlist, &QPushButton::clicked, this, [this] { cmdlist_Click(); });
    connect(exitButton, &QPushButton::clicked, this, [this] {
        // close() returns false when the form refuses to close. The drawn number is given back
        // only once the form has really closed, as the bill on screen still needs it otherwise.
        if (close())
            CANCELBILLNO();
    });
    // These buttons turn green while they have the focus. The button's own colour is stored before
    // the palette is changed, and losing the focus puts it back.
    for (QPushButton* b : {Command1, saveprint, cmddel, cancbt, exitButton, addButton}) {
        onGotFocus(b, [b] {
            b->setProperty("designColor", b->palette().color(QPalette::Button));
            QPalette p = b->palette();
            p.setColor(QPalette::Button, QColor(0, 255, 0));
            b->setPalette(p);
        });
        onLostFocus(b, [b] {
            QPalette p = b->palette();
            p.setColor(QPalette::Button, b->property("designColor").value<QColor>());
            b->setPalette(p);
        });
    }

    bno->installEventFilter(this);
    onGotFocus(bno, [this] { bno_GotFocus(); });
    onValidate(bno, [this](bool& cancel) { bno_Validate(cancel); });
    onLostFocus(bno, [this] { bno_LostFocus(); });
    onLostFocus(zuDate1, [this] { zuDate1_LostFocus(); });
    onValidate(cno, [this](bool& cancel) { cno_Validate(cancel); });
    onLostFocus(cno, [this] { cno_LostFocus(); });
}

// Puts the next number for a series into bno, in one of two ways: through the counter dialog for
// PU and SA bills when syiscounter is on, or else straight from nextBillNumber. Only the dialog
// way records a previous number that CANCELBILLNO can put back.
void Bills::incbillno(QString& series)
{
    const QString t = tc.trimmed().toUpper();
    if ((t == QLatin1String("PU") || t == QLatin1String("SA")) && flag(QStringLiteral("syiscounter"))) {
        // While the tag is F5, bno_GotFocus and bno_LostFocus return at once. Without it, the
        // dialog taking the focus would start the check for a saved bill in the middle of
        // numbering.
        ui::setTag(bno, QStringLiteral("F5"));
        auto dlg = std::make_unique<FRMSETCOUNTER>(this);
        dlg->tc = tc;
        dlg->lastseries = series;
        dlg->load();
        ui::dialogs().showModal(dlg.get());
        const QString status = common::toText(dlg->RETSTATUS);
        // A brings a drawn number, with the number before it and its series kept for CANCELBILLNO.
        // O puts a plain "." in the box and leaves nothing to give back. Any other status keeps
        // the box and the remembered number as they were.
        if (status == QLatin1String("A")) {
            bno->setText(common::toText(dlg->RETBILLNO));
            m_prevCounter = common::toText(dlg->PREVBILLNO);
            lastseries = common::toText(dlg->lastseries);
            m_counterSeries = lastseries;
        } else if (status == QLatin1String("O")) {
            bno->setText(QStringLiteral("."));
            m_prevCounter.clear();
        }
        bno->setProperty("seriesNumber", QString());
        ui::setTag(bno, QString());
        return;
    }
    // An empty result leaves the text in bno untouched.
    const QString next = nextBillNumber(tc.trimmed(), series);
    if (!next.isEmpty())
        bno->setText(next);
    // The number stands as taken from the series until the user types over it.
    bno->setProperty("seriesNumber", bno->text());
    bno->setProperty("series", series);
}

// Puts the counter back when a new bill is given up. It does nothing for a loaded bill, after a
// save, or when no number was drawn through the counter dialog, since m_prevCounter is set only
// there.
void Bills::CANCELBILLNO()
{
    // Only a number nobody drew after it goes back, so no number is handed
    // out twice.
    if (!m_newBill || m_prevCounter.isEmpty() || !m_lastSaved.isEmpty() || m_counterSeries.isEmpty())
        return;
    // Both the earlier number and the one now in the box are handed over, so bno must still hold
    // the drawn number at this point.
    common::setCounterValue(m_counterSeries, m_prevCounter, bno->text().trimmed(), false);
    // With this emptied, a second call stops at the check above and the counter is not set back
    // twice.
    m_prevCounter.clear();
}

// Numbers an empty box as soon as it is entered and shows it in bold while it has the focus;
// bno_LostFocus takes the bold off again.
void Bills::bno_GotFocus()
{
    if (ui::tag(bno) == QLatin1String("F5"))
        return;
    if (bno->text().trimmed().isEmpty())
        numberNewBill();
    QFont f = bno->font();
    f.setBold(true);
    bno->setFont(f);
}

// F5 picks a bill series and draws a number from it; F3 picks a saved bill. The lookup arguments
// common to both are filled first, and other keys have no effect.
void Bills::bno_KeyDown(int key)
{
    // Both lists are limited to the form's own type. The type is escaped because it is joined into
    // the SQL text, where a quote would end the string early.
    const QString typeCondition = QStringLiteral("tc = '") + common::sqlEscape(tc.trimmed()) + QLatin1Char('\'');
    common::LookupArgs a;
    a.value = QStringLiteral("xxxx");   // no code: the list always opens
    a.codeColumn = key == Qt::Key_F5 ? QStringLiteral("code") : QStringLiteral("billno");
    a.extraCondition = typeCondition;
    a.tagName = key == Qt::Key_F5 ? seriesListTag : savedListTag;
    if (key == Qt::Key_F5) {
        // Keeps the focus handlers of bno quiet while the list is open, as in incbillno.
        ui::setTag(bno, QStringLiteral("F5"));
        a.table = QStringLiteral("billseries");
        a.listQuery = QStringLiteral("select * from billseries where ") + typeCondition;
        a.order = QStringLiteral("name");
        a.orders = QStringLiteral("name`code");
        a.caption = QStringLiteral("Search form");
        lastseries = common::lookupCode(a).trimmed();
        // A copy is passed because incbillno takes its argument by reference and may assign
        // lastseries itself.
        QString series = lastseries;
        ui::setTag(bno, QString());
        incbillno(series);
        return;
    }
    if (key == Qt::Key_F3) {
        // The old number is dropped before the list opens, so afterwards the box holds only what
        // the lookup returned.
        bno->clear();
        ui::setTag(bno, QStringLiteral("F5"));
        a.table = savedTable();
        a.listQuery = QStringLiteral("select billno, name, ") + savedDateColumn()
                      + QStringLiteral(" as date, ramt as NetAmt, amt as BillAmt from ") + savedTable()
                      + QStringLiteral(" where ") + typeCondition + savedCondition();
        a.order = QStringLiteral("billno");
        a.orders = QStringLiteral("billno`date");
        a.caption = keepsOrders() ? QStringLiteral("Select orderm...") : QStringLiteral("Select bill...");
        const QString chosen = common::lookupCode(a).trimmed();
        ui::setTag(bno, QString());
        bno->setText(chosen);
        // Tells bno_LostFocus that the saved bill was asked for, so it loads it without the
        // question whether to see it.
        chkrec = true;
    }
}

// Blanks count as empty here. Setting cancel is what holds the focus in the box.
void Bills::bno_Validate(bool& cancel)
{
    if (bno->text().trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot leave Billno empty"));
        cancel = true;
    }
}

void Bills::addHelpLabel(const QString& text)
{
    auto* help = findChild<QWidget*>(QStringLiteral("helpLine"), Qt::FindDirectChildrenOnly);
    auto* label = new QLabel(text, help);
    // The list's size before the append gives the suffix, so the first label is Label8_0 and names
    // do not repeat as long as labels are only added.
    label->setObjectName(QStringLiteral("Label8_%1").arg(Label8.size()));
    label->installEventFilter(this);
    help->layout()->addWidget(label);
    Label8 << label;
}

// Decides what the number stands for once the user leaves the box. A saved number is loaded, or
// refused and replaced by a fresh one; an unsaved number is accepted. An empty box is left open
// for entry.
void Bills::bno_LostFocus()
{
    if (ui::tag(bno) == QLatin1String("F5"))
        return;
    QFont f = bno->font();
    f.setBold(false);
    bno->setFont(f);
    if (bno->text().trimmed().isEmpty())
        return;
    // Upper case is applied before the lookup, so the number searched for is the one shown.
    bno->setText(bno->text().toUpper());
    QString number = bno->text();
    // Without a database connection the number counts as not saved, and the code goes on to lock
    // the box.
    const bool saved = gDbConnection
                       && !common::isValueAbsent(QStringLiteral("S"), number, QStringLiteral("billno"),
                                                 savedTable(),
                                                 QStringLiteral("tc = '") + common::sqlEscape(tc.trimmed())
                                                     + QLatin1Char('\''));
    if (saved) {
        // chkrec is tested first, so a bill picked with F3 brings up no message.
        const bool see = chkrec
                         || ui::dialogs().msgBox(
                                QStringLiteral("The code alredy exists Do you wish to see the existing record"),
                                ui::MsgButtons::YesNo)
                                == ui::MsgResult::Yes;
        if (see) {
            loadprevdata();
        } else {
            // The user does not want the saved bill, so a new one is started with the last party,
            // sale account and date carried over where they are known, and a new number from the
            // last series.
            bno->clear();
            m_newBill = true;
            if (!lastacode.trimmed().isEmpty())
                cno->setText(lastacode);
            if (!lastsaleac.trimmed().isEmpty())
                sac->setText(lastsaleac);
            // 01/01/1900 stands for no date. The comparison also leaves out the day after it, so
            // 03/01/1900 is the first date carried over.
            if (lastbdate > QDate(1900, 1, 2))
                zuDate1->setDate(lastbdate);
            incbillno(lastseries);
            // The return below skips the locking, so the new number can still be changed.
            setFocusTo(bno);
            return;
        }
    }
    // Reached both for a new number and for a loaded bill. From here on the number cannot be
    // edited while the rest of the bill is filled in.
    bno->setEnabled(false);
}

// Checks the bill date against the latest allowed date and the accounting period, then brings the
// weekday and tgdate into line with it.
void Bills::zuDate1_LostFocus()
{
    const QDate d = zuDate1->date();
    // An invalid gMaxDocDate means there is no limit. The limit itself is allowed: only a later
    // date sends the focus back, and the weekday then stays as it was.
    if (gMaxDocDate.isValid() && d > gMaxDocDate) {
        setFocusTo(zuDate1);
        return;
    }
    // This check only moves the focus; the weekday label below follows the date in either case.
    if (!common::checkDateInPeriod(QVariant(QDateTime(d, QTime(0, 0)))))
        setFocusTo(zuDate1);
    // The C locale gives English day names whatever the system language, so 01/01/2024 shows
    // "Mon".
    Label38->setText(QLocale::c().toString(d, QStringLiteral("ddd")));
    // A loaded bill keeps its own tgdate; only a new one follows the bill date.
    if (m_newBill)
        tgdate->setDate(d);
}

// lblpbill and tpbillno are not created in buildHeader, while the date and its label are, so this
// may be called only after both sets exist.
void Bills::showPartyBill(bool shown)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblpbill, tpbillno, lblbilldate, billdate})
        w->setVisible(shown);
}

void Bills::showGateEntry(bool shown)
{
    for (QWidget* w : std::initializer_list<QWidget*>{Label12, gentrydate, lblgateno, txtgateno})
        w->setVisible(shown);
}

void Bills::showPartyBalance(double balance)
{
    // The brackets go round every balance and do not mark a negative one.
    lblpdbt->setText(QLatin1Char('(') + common::formatAmount(balance, 2, true) + QLatin1Char(')'));
}

// Turns what was typed into a client code through the lookup, then shows that party's name and
// balance. cancel is never set, so the box can be left even when no party was found.
void Bills::cno_Validate(bool& cancel)
{
    Q_UNUSED(cancel);
    if (!gDbConnection)
        return;
    cno->setText(cno->text().toUpper());
    // cno_LostFocus returns while this tag is set, so the focus moving to the client list does not
    // fill in transport details or open the party's bills too early.
    ui::setTag(cno, QStringLiteral("F5"));
    common::LookupArgs args;
    args.value = cno->text();
    args.codeColumn = QStringLiteral("code");
    args.table = QStringLiteral("client");
    args.listQuery = QStringLiteral("select code, name, grp, balance, category from client where sgrp in "
                                    "('DEBTOR','CREDITOR','CASH','ADVANCE')");
    args.order = QStringLiteral("NAME");
    args.orders = QStringLiteral("NAME`code");
    args.caption = QStringLiteral("Choose The Client Code");
    args.tagName = QStringLiteral("frmbillcno");
    args.addRoutine = QStringLiteral("addClient");
    // The lookup's answer replaces the typed text, and the query below reads the box again so that
    // name and balance belong to the code finally chosen.
    cno->setText(common::lookupCode(args));
    ui::setTag(cno, QString());
    db::Recordset party = gDbConnection->openRecordset(
        QStringLiteral("select name, balance from client where code = ?"), db::CursorType::Static,
        db::LockType::ReadOnly, {cno->text()});
    // An empty code or one without a client row clears the name and shows a zero balance, so
    // nothing of the previous party is left standing.
    const bool found = !cno->text().isEmpty() && !party.eof();
    cname->setText(found ? common::toText(party.value(0)) : QString());
    showPartyBalance(found ? common::toDouble(party.value(1)) : 0.0);
    // Only a new SA bill takes its tax category from the party, and only with syisautocr on; a
    // loaded bill keeps the category it has.
    if (m_newBill && tc.trimmed().toUpper() == QLatin1String("SA") && flag(QStringLiteral("syisautocr")))
        tsaletaxcatg->setText(common::getFieldWhere(QStringLiteral("code"), cno->text().trimmed(),
                                                    QStringLiteral("partystax"), QStringLiteral("staxhead"))
                                  .trimmed());
}

void Bills::cno_KeyDown(int key)
{
    if (key != Qt::Key_F2)
        return;
    // Uses the text as it stands in the box, which cno_Validate may not have looked up yet.
    openLedger(cno->text());
}

// Runs for new bills only, so opening a saved bill and passing through the party box does not
// overwrite its transport details.
void Bills::cno_LostFocus()
{
    if (ui::tag(cno) == QLatin1String("F5") || !m_newBill)
        return;
    fillTransportFromParty();
    // The party's open bills, to look at before entering the new one.
    if (setting(QStringLiteral("syisbilladj"), QStringLiteral("N")).trimmed().toUpper() == QLatin1String("Y")
        && !cno->text().trimmed().isEmpty()) {
        // The fields are set before loaddat. The dialog is for viewing: its result is not read,
        // and the bill stays as it was when it closes.
        auto view = std::make_unique<frmbilladjust>(this);
        view->FRMOPT = QStringLiteral("PREVBILL");
        view->acode = cno->text().trimmed();
        view->TYPEADJUST = QStringLiteral("RCPT");
        view->loaddat();
        ui::dialogs().showModal(view.get());
    }
}

// A purchase return names the purchase it sends goods back from: F2 in the
// supplier bill number box lists the saved purchases to pick from.
void Bills::choosePurchaseBillNo()
{
    // The current number and the box's length limit are handed over before load(). If the dialog
    // is not accepted, the function returns and tpbillno keeps its text.
    auto dlg = std::make_unique<frmgetbillno>(this);
    dlg->maxbilllen = tpbillno->maxLength();
    dlg->billno = tpbillno->text().trimmed();
    dlg->load();
    if (ui::dialogs().showModal(dlg.get()) != QDialog::Accepted)
        return;
    tpbillno->setText(dlg->Text1->text().trimmed());
}

} // namespace billing
