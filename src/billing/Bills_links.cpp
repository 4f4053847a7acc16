// The bill's own account and sales-tax category, the purchase order link
// that turns an order's unreceived lines into grid lines, and the purchase
// bill column of a line.
#include "billing/Bills.h"

#include "billing/FRMPENDINGORDER.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/launchers.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>

#include <QLineEdit>

#include <memory>

namespace billing {

namespace {

// One opener serves all Bills forms. It lives in a function-local static, so it is constructed on
// the first call, whichever caller comes first. It starts out empty, and openLedger tests for that
// before calling it.
Bills::LedgerOpener& ledgerOpener()
{
    static Bills::LedgerOpener opener;
    return opener;
}

// Works on a copy of the box's own font, so the family and size stay as they are and only the
// weight changes.
void setBold(QLineEdit* box, bool on)
{
    QFont f = box->font();
    f.setBold(on);
    box->setFont(f);
}

// How the bill's own account is looked up per bill type. A condition of two
// sub-groups is bracketed: it follows "code = ... and" in the existence check,
// where an open "or" would let any code through.
struct AccountList {
    // Statement behind the selection list. The condition below repeats its where clause for the
    // existence check, so a change to one must be made to the other, or the list would offer codes
    // that the check turns down.
    QString query;
    // Empty in the branches whose query has no where clause.
    QString condition;
    QString caption;
    // Handed to the lookup as its tagName. The restricted and the unrestricted list of a type have
    // different keys.
    QString listKey;
};

// Picks the list for a bill type. The type must arrive trimmed and in upper case, as sac_Validate
// passes it, because the comparisons are exact. saleAll and purchaseAll lift the sub-group
// restriction for their own side.
bool accountList(const QString& t, bool saleAll, bool purchaseAll, AccountList& out)
{
    const QString sale = QStringLiteral(" Select Sale Account ");
    const QString purchase = QStringLiteral(" Select Purchase Account ");
    // Orders take the accounts of their side: a sale order a sale account,
    // a purchase order a purchase account.
    if (t == QLatin1String("SA") || t == QLatin1String("SO")) {
        // With type SA and saleAll off, the list shows clients of sub-group SALE and the same test
        // goes along as the condition. With saleAll on, the query covers the whole client table
        // and the condition stays empty.
        out = saleAll ? AccountList{QStringLiteral("select * from client  "), QString(), sale, QStringLiteral("frmbillsac")}
                      : AccountList{QStringLiteral("select * from client where sgrp='SALE ' "),
                                    QStringLiteral(" sgrp= 'SALE ' "), sale, QStringLiteral("frmbilsacall")};
    } else if (t == QLatin1String("PU") || t == QLatin1String("PE")) {
        out = purchaseAll ? AccountList{QStringLiteral("select * from client "), QString(), purchase,
                                        QStringLiteral("frmbillsacpuall")}
                          : AccountList{QStringLiteral("select * from client where sgrp='PURC ' "),
                                        QStringLiteral(" sgrp= 'PURC ' "), purchase, QStringLiteral("frmbillsacpu")};
    } else if (t == QLatin1String("PR")) {
        // A purchase return accepts two sub-groups, so its condition needs the brackets, while the
        // list query can do without them because nothing precedes its where clause.
        out = purchaseAll ? AccountList{QStringLiteral("select * from client "), QString(), purchase,
                                        QStringLiteral("frmbillsacprall")}
                          : AccountList{QStringLiteral("select * from client where sgrp='PURC ' or sgrp='PURCRETU' "),
                                        QStringLiteral(" (sgrp='PURC ' or sgrp='PURCRETU') "), purchase,
                                        QStringLiteral("frmbillsacpr")};
    } else if (t == QLatin1String("SR")) {
        out = saleAll ? AccountList{QStringLiteral("select * from client "), QString(),
                                    QStringLiteral(" Select Sale Return Account "), QStringLiteral("frmbillsacsrall")}
                      : AccountList{QStringLiteral("select * from client where sgrp='SALE ' or sgrp='SALERETU' "),
                                    QStringLiteral(" (sgrp='SALE ' or sgrp='SALERETU') "), sale,
                                    QStringLiteral("frmbillsacsr")};
    } else if (t == QLatin1String("CG")) {
        // The challan types have one fixed sub-group and ignore both "all" flags.
        out = {QStringLiteral("select * from client where sgrp='CHALRECV' "), QStringLiteral(" sgrp= 'CHALRECV' "),
               QStringLiteral(" Select Challan Received Account "), QStringLiteral("frmbillsaccg")};
    } else if (t == QLatin1String("CS") || t == QLatin1String("OS")) {
        // CS and OS share query, condition and caption; only the list key tells them apart.
        out = {QStringLiteral("select * from client where sgrp='CHALSALE' "), QStringLiteral(" sgrp= 'CHALSALE' "),
               QStringLiteral(" Select Challan Sale Account "),
               t == QLatin1String("CS") ? QStringLiteral("frmbillsaccs") : QStringLiteral("frmbillsacos")};
    } else {
        // An unlisted type leaves out untouched, so the caller must test the result before using
        // it.
        return false;
    }
    return true;
}

} // namespace

// Replaces the opener for all forms at once, including those already open. Setting an empty
// function brings back the named routine that openLedger falls back on.
void Bills::setLedgerOpener(LedgerOpener opener)
{
    ledgerOpener() = std::move(opener);
}

// Needs a top widget that already has a QGridLayout, since the cast is unchecked. The boxes sac,
// tsaletaxcatg, tstaxperc and tstaxamt must exist too, because their handlers are attached here.
void Bills::buildLinks(QWidget* top)
{
    auto* grid = static_cast<QGridLayout*>(top->layout());
    // Taken before anything is added, so that label, box and group all land on the same new row
    // below the existing ones.
    const int r = grid->rowCount();
    txtpo = new QLineEdit(top);
    txtpo->setObjectName(QStringLiteral("txtpo"));
    grid->addWidget(new QLabel(QStringLiteral("PO No."), top), r, 0);
    grid->addWidget(txtpo, r, 1);

    stform = new QGroupBox(QStringLiteral("Sale Tax  Form Type"), top);
    stform->setObjectName(QStringLiteral("stform"));
    auto* sf = new QGridLayout(stform);
    tagform = new QComboBox(stform);
    tagform->setObjectName(QStringLiteral("tagform"));
    sf->addWidget(tagform, 0, 0);
    grid->addWidget(stform, r, 2, 1, 4);

    onGotFocus(sac, [this] { sac_GotFocus(); });
    onLostFocus(sac, [this] { sac_LostFocus(); });
    onValidate(sac, [this](bool& cancel) { sac_Validate(cancel); });
    sac->installEventFilter(this);
    onValidate(tsaletaxcatg, [this](bool& cancel) { tsaletaxcatg_Validate(cancel); });
    onValidate(tstaxperc, [this](bool& cancel) { tstaxperc_Validate(cancel); });
    onValidate(tstaxamt, [this](bool& cancel) { tstaxamt_Validate(cancel); });
    onValidate(txtpo, [this](bool& cancel) { txtPO_Validate(cancel); });
}

// Fills an empty account box with the default set for the bill type; an account already there is
// left alone. The types SA, PU, PR and SR have a default key here, and for other types the box
// stays empty.
void Bills::sac_GotFocus()
{
    setBold(sac, true);
    // The marker decides whether sac_LostFocus may take the bold off: "Y" allows it, while "V",
    // set during the lookup, and an empty marker leave the box bold.
    sacMarker = QStringLiteral("Y");
    if (!sac->text().trimmed().isEmpty())
        return;
    const QString t = tc.trimmed().toUpper();
    QString key;
    if (t == QLatin1String("SA"))
        key = QStringLiteral("syisdef");
    else if (t == QLatin1String("PU"))
        key = QStringLiteral("syipdef");
    else if (t == QLatin1String("PR"))
        key = QStringLiteral("syprdef");
    else if (t == QLatin1String("SR"))
        key = QStringLiteral("sysrdef");
    if (!key.isEmpty())
        sac->setText(setting(key, QString()));
}

void Bills::sac_KeyDown(int key)
{
    if (key != Qt::Key_F2)
        return;
    // Set before the ledger opens, so that the focus leaving the box for it still removes the
    // bold. Afterwards the marker is empty until sac_GotFocus or sac_Validate sets it again.
    sacMarker = QStringLiteral("Y");
    openLedger(sac->text());
    sacMarker.clear();
}

// Prefers the installed opener and otherwise calls the ledger routine by name, which gets the code
// without the caption text.
void Bills::openLedger(const QString& code)
{
    if (ledgerOpener())
        ledgerOpener()(code, QStringLiteral("Ledger Account of "));
    else
        session::callRoutine(QStringLiteral("cmnform.showAccountLedger"), {code});
}

void Bills::sac_LostFocus()
{
    if (sacMarker == QLatin1String("Y"))
        setBold(sac, false);
}

// Checks the typed account against the list for the bill type and puts the lookup's answer back
// into the box. cancel is not touched, so this handler never holds the focus in the box.
void Bills::sac_Validate(bool& cancel)
{
    Q_UNUSED(cancel);
    sac->setText(sac->text().toUpper());
    // If the lookup opens a window, the box loses focus while its check is still running; with "V"
    // in place sac_LostFocus then leaves the bold alone.
    sacMarker = QStringLiteral("V");
    AccountList list;
    // A type without an account list cannot keep an account: the box is emptied and the marker is
    // set back to "Y" before leaving.
    if (!accountList(tc.trimmed().toUpper(), syislall, syiplall, list)) {
        sac->clear();
        sacMarker = QStringLiteral("Y");
        return;
    }
    common::LookupArgs a;
    a.value = sac->text();
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("client");
    a.listQuery = list.query;
    a.extraCondition = list.condition;
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("NAME");
    a.caption = list.caption;
    a.addRoutine = QStringLiteral("addCLient");
    a.callingForm = QVariant::fromValue(static_cast<QObject*>(this));
    a.returnControl = sac;
    a.tagName = list.listKey;
    sac->setText(common::lookupCode(a));
    sacMarker = QStringLiteral("Y");
}

// Runs its lookup through Text1 instead of a box of its own: the code is read from there and the
// answer is written back there. The result is true whatever the lookup returns.
bool Bills::chksaleacvalid()
{
    common::LookupArgs a;
    a.value = Text1->text();
    a.codeColumn = QStringLiteral("code");
    a.table = QStringLiteral("client");
    a.listQuery = QStringLiteral("select code,name from client");
    a.order = QStringLiteral("name");
    a.orders = QStringLiteral("name`code");
    a.caption = QStringLiteral("Search form");
    a.tagName = saleacListTag;
    Text1->setText(common::lookupCode(a));
    return true;
}

// Takes the category's tax percentage from the lookup, recalculates the net amount and then offers
// the category's form types in tagform.
void Bills::tsaletaxcatg_Validate(bool& cancel)
{
    Q_UNUSED(cancel);
    // Goes in with two field names and is passed by pointer, so the lookup can add to it. A size
    // above two is therefore the sign that a result came back.
    QVariantList fields{QStringLiteral("tax"), QStringLiteral("slcode")};
    common::LookupArgs a;
    a.value = tsaletaxcatg->text();
    a.codeColumn = QStringLiteral("CODE");
    a.table = QStringLiteral("STAX");
    a.listQuery = QStringLiteral("select * from stax ");
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("NAME`code");
    a.wantFields = true;
    a.fields = &fields;
    a.caption = QStringLiteral("Choose Sale Tax Type ");
    a.tagName = QStringLiteral("frmbillstax");
    tsaletaxcatg->setText(common::lookupCode(a));
    double percent = 0;
    // Without a result the percentage stays 0, and that zero is written to the box as well.
    if (fields.size() > 2)
        percent = common::toDouble(common::getToken(2, common::toText(fields.last()), QStringLiteral("`")));
    tstaxperc->setText(common::toText(QVariant(percent)));
    updtNetAmt();
    // The form types of the category join the list (kept from earlier checks).
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from stax where code = ?"),
                                                    db::CursorType::Static, db::LockType::ReadOnly,
                                                    {tsaletaxcatg->text()});
    for (; !rs.eof(); rs.moveNext())
        for (const char* f : {"Form1", "Form2", "Form3", "Form4", "form5"}) {
            // A category may fill any of the five form columns. Null or blank ones are skipped so
            // that the list gets no empty entries.
            const QVariant v = rs.value(QString::fromLatin1(f));
            if (!v.isNull() && !common::toText(v).trimmed().isEmpty())
                tagform->addItem(common::toText(v));
        }
}

// A new percentage goes through updtstaxamt before the net is refreshed. tstaxamt_Validate leaves
// that step out, so an amount typed by hand goes straight into updtNetAmt.
void Bills::tstaxperc_Validate(bool& cancel)
{
    Q_UNUSED(cancel);
    updtstaxamt(true);
    updtNetAmt();
}

void Bills::tstaxamt_Validate(bool& cancel)
{
    Q_UNUSED(cancel);
    updtNetAmt();
}

// On a purchase the line refers to the bill being entered, so its own number is copied without a
// lookup; that bill may not be saved yet and could not be found. Other types look the number up
// among the saved PU bills.
bool Bills::chkvalidpurcbillno()
{
    if (tc.trimmed().toUpper() == QLatin1String("PU")) {
        Text1->setText(bno->text());
        return true;
    }
    common::LookupArgs a;
    a.value = Text1->text();
    a.codeColumn = QStringLiteral("Billno");
    a.table = savedTable();
    a.extraCondition = QStringLiteral(" tc='PU' ");
    a.listQuery = QStringLiteral("select billno,acode,pbillno from ") + savedTable() + QStringLiteral(" where tc='PU' ");
    a.order = QStringLiteral("Billno");
    a.orders = QStringLiteral("Billno`acode`pbillno");
    a.caption = QStringLiteral("Search form");
    a.tagName = QStringLiteral("frmbillpu");
    Text1->setText(common::lookupCode(a));
    return true;
}

// Accepts an open purchase order of the bill's party and, on a new bill, brings its unreceived
// lines into the grid. An empty box skips everything.
void Bills::txtPO_Validate(bool& cancel)
{
    Q_UNUSED(cancel);
    if (txtpo->text().trimmed().isEmpty())
        return;
    // The condition travels as SQL text and not as a bound parameter, so the party code has to be
    // escaped and quoted here.
    const QString party = QStringLiteral("'") + common::sqlEscape(cno->text()) + QStringLiteral("'");
    const QString condition = QStringLiteral(" tc='PE' and ri='O' and acode=") + party + QStringLiteral(" ");
    common::LookupArgs a;
    a.value = txtpo->text();
    a.codeColumn = QStringLiteral("billno");
    a.table = QStringLiteral("orderm");
    a.extraCondition = condition;
    a.listQuery = QStringLiteral("select * from orderm where ") + condition;
    a.order = QStringLiteral("billno");
    a.orders = QStringLiteral("billno");
    a.caption = QStringLiteral("Search form");
    a.tagName = QStringLiteral("frmbillpovalid");
    txtpo->setText(common::lookupCode(a));
    // A stored bill already has its lines; loading the order into it would add them a second time.
    if (!m_newBill)
        return;
    fromorder = false;
    const QList<PendOrder> pending = orderLines(txtpo->text());
    // Holds while updateorder fills the grid, which clears it again at its end.
    fromorder = !pending.isEmpty();
    updateorder(pending);
}

// Works out what is still to come on an order: for each order line, the ordered quantity less what
// PU bill lines with the same order number and item have taken. An order of 100 with receipts of
// 60 and 25 yields a line of 15; with 100 received the line is dropped.
QList<Bills::PendOrder> Bills::orderLines(const QString& order)
{
    QList<PendOrder> pending;
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select * from ordertr where tc = 'PE' and billno = ?"), db::CursorType::Static,
        db::LockType::ReadOnly, {order});
    for (; !rs.eof(); rs.moveNext()) {
        PendOrder p;
        p.Icode = common::toText(rs.value(QStringLiteral("Icode")));
        p.Iname = common::getFieldByCode(p.Icode, itemTable);
        p.ORDERNO = common::toText(rs.value(QStringLiteral("ORDERNO")));
        p.Rate = common::toDouble(rs.value(QStringLiteral("Rate")));
        p.codefld1 = common::toText(rs.value(QStringLiteral("codefld1")));
        p.packets = common::toDouble(rs.value(QStringLiteral("qty2")));
        const double ordered = common::toDouble(rs.value(QStringLiteral("QTY")));
        db::Recordset got = gDbConnection->openRecordset(
            QStringLiteral("select QTY from billtr where orderno = ? and tc = 'PU' and icode = ?"),
            db::CursorType::Static, db::LockType::ReadOnly, {order, p.Icode});
        // No purchase has touched this item yet, so the full ordered quantity is taken without the
        // test for a remainder further down.
        if (got.eof()) {
            p.QTY = ordered;
            pending << p;
            continue;
        }
        double received = 0;
        for (; !got.eof(); got.moveNext())
            received += common::toDouble(got.value(0));
        p.QTY = ordered - received;
        if (p.QTY > 0)
            pending << p;
    }
    return pending;
}

// Lets the user choose among the party's pending orders. The choice is copied out first, because
// the dialog that holds it is destroyed before the grid is filled.
void Bills::openPendingOrders()
{
    auto dlg = std::make_unique<FRMPENDINGORDER>(this);
    dlg->acode = cno->text();
    dlg->load();
    ui::dialogs().showModal(dlg.get());
    const QList<PendOrder> chosen = dlg->pendord;
    dlg.reset();
    updateorder(chosen);
}

// Puts each order line into the last grid row and validates it like a typed item, with quantity,
// rate, order number, batch and packets passed along in args.
void Bills::updateorder(const QList<PendOrder>& pord)
{
    const int icodeCol = gridCol(QStringLiteral("icode"));
    for (const PendOrder& p : pord) {
        // A row is added only when column 0 of the current row is filled. If the cursor is on a
        // blank last row 4, the first line goes there; once column 0 of that row has text, the
        // next line gets row 5.
        if (!MSHFlexGrid1->textMatrix(MSHFlexGrid1->row(), 0).trimmed().isEmpty())
            MSHFlexGrid1->setRows(MSHFlexGrid1->rows() + 1);
        const int row = MSHFlexGrid1->rows() - 1;
        MSHFlexGrid1->setRow(row);
        if (icodeCol >= 0) {
            MSHFlexGrid1->setCol(icodeCol);
            setCellText(row, QStringLiteral("icode"), p.Icode);
            // chkItemValid is called with the code in Text1 as well as in the cell, as if it had
            // just been typed there.
            Text1->setText(p.Icode);
            ItemCallArgs args;
            args.sourcefreeitem = p.Icode;
            args.qtyitem = p.QTY;
            args.ordno = p.ORDERNO;
            args.ordrate = p.Rate;
            args.batch = p.codefld1;
            args.packets = p.packets;
            chkItemValid(args);
        }
        updateitem(row);
    }
    fromorder = false;
    setFocusTo(MSHFlexGrid1);
}

} // namespace billing
