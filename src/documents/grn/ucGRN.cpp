/*
 * Runs the entry screen of a goods receipt or purchase return that awaits approval, the code in tc
 * deciding which of the two it is. Loading turns the stored document into boxes and grid rows;
 * saving reads them back into a GrnDocument, has it checked, hands it to saveGrnDocument and then
 * loads the stored result again. One document line takes two neighbouring grid rows, and rowKind()
 * tells the first from the second. The mode flags, the loaded document and its approval and cancel
 * states are shared by the commands, so a command relies on the last load having set them. Totals
 * are worked out again after a load, after a changed charge or rate, and before a save.
 */
#include "documents/grn/ucGRN.h"

#include "documents/grn/frmGRNKeyHelp.h"
#include "documents/grn/frmGRNPending.h"
#include "documents/grn/vendorbill.h"

#include "approval/cancellation.h"
#include "billing/FRMNEWITEM.h"
#include "billing/billdialogs.h"
#include "billing/headfigurebox.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "controls/formservices.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/FormRuntime.h"
#include "platform/ui/OwnCheck.h"
#include "posting/sqlwriter.h"
#include "reports/DocPrintOpeners.h"
#include "session/launchers.h"
#include "platform/vb/Rounding.h"

#include <cmath>

#include <QComboBox>
#include <QDateEdit>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace grn {

// Writes a number with up to six decimals and no trailing zeros, for cells and boxes that are read
// back later. 12.5 becomes "12.500000" and then "12.5"; 100 loses its zeros and then the bare
// point, giving "100".
QString plainNumber(double v)
{
    QString s = QString::number(v, 'f', 6);
    if (s.contains(QLatin1Char('.'))) {
        // Stripping zeros is allowed only because the text has a point: without that test 100
        // would shrink to 1. The loop stops at the point at the latest, so zeros of the whole part
        // stay.
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A tiny negative such as -0.0000001 rounds to "-0.000000" and is trimmed to "-0"; it is shown
    // as plain zero.
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Writes two decimals and drops the zero before the point for values between -1 and 1: 0.5 gives
// ".50", -0.5 gives "-.50", and 12.5 stays "12.50".
QString fixedTwo(double v)
{
    QString s = vb::fixedText(v, 2);   // halves away from zero
    if (s.startsWith(QLatin1String("0.")))
        s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0.")))
        s.remove(1, 1);
    return s;
}

namespace {

// The object name is more than a label: boxText() finds a box by it, and a failed check names the
// header field to put the cursor on by it. Renaming a box here means renaming it there too.
QLineEdit* box(QWidget* parent, const char* name)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// A rate or a charge: two decimals, never below zero.
QLineEdit* figureBox(QWidget* parent, const char* name)
{
    auto* b = new billing::HeadFigureBox(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

// The box starts on today. The date is set before a caller connects to dateChanged, so building
// the screen sets off no handler.
QDateEdit* dateBox(QWidget* parent, const char* name)
{
    auto* d = new QDateEdit(parent);
    d->setObjectName(QString::fromLatin1(name));
    d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    d->setCalendarPopup(true);
    d->setDate(QDate::currentDate());
    return d;
}

// The name is optional; captions that no code looks up by name go without one.
QLabel* label(QWidget* parent, const QString& text, const char* name = nullptr)
{
    auto* l = new QLabel(text, parent);
    if (name)
        l->setObjectName(QString::fromLatin1(name));
    return l;
}

} // namespace

// Builds the screen from top to bottom and leaves it locked. The layout must exist before
// buildHeader(), which adds itself through layout(), and both tabs must be built before loadfg()
// and disable(), which work on the grid and on the boxes and buttons made there.
ucGRN::ucGRN(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ucGRN1"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    buildHeader();
    tab1 = new QTabWidget(this);
    tab1->setObjectName(QStringLiteral("tab1"));
    auto* items = new QWidget(tab1);
    auto* other = new QWidget(tab1);
    buildItemsTab(items);
    buildOtherTab(other);
    tab1->addTab(items, QStringLiteral("Items"));
    tab1->addTab(other, QStringLiteral("Other Information"));
    // The stretch of 1 gives the tabs the spare height; the header and the legend have none.
    lay->addWidget(tab1, 1);
    auto* legend = new QLabel(QStringLiteral("F6: Delete Item Entry   F12: Other Information   F9: Items Tab   "
                                             "F7: Add Narration   F8:Comments   Ctrl-F7:Choose Purchase Order to Adjust   "
                                             "F5: Bill series   F2:Client Account   F4:Save & Print"),
                              this);
    legend->setObjectName(QStringLiteral("lblKeys"));
    legend->setTextFormat(Qt::PlainText);
    // On a narrow screen the hints go on to a second line rather than off the edge.
    legend->setWordWrap(true);
    // A click on the key hints opens the comments, the same routine that billcomminfo() offers as
    // a command.
    ui::onClick(legend, [this] { billcomminfo(); });
    lay->addWidget(legend);
    loadfg();
    disable();
    // The narrowest the header still fits in; the height is what the header,
    // a few grid rows, the totals and the legend need, so the window stays
    // inside a small screen with every hint readable. Above it the layouts
    // hand every gain to the grid.
    setMinimumWidth(798);
}

// Creates the header boxes, places them in the grid layout and connects the ones that look
// something up when left. It must run before the tabs are added, or the header would end up below
// them.
void ucGRN::buildHeader()
{
    auto* w = new QWidget(this);
    auto* g = new QGridLayout(w);
    g->setContentsMargins(0, 0, 0, 0);
    lblno = label(w, QStringLiteral("Serial No."), "lblno");
    bno = box(w, "bno");
    zuDate1 = dateBox(w, "zuDate1");
    Label38 = label(w, QString(), "Label38");
    cno = box(w, "cno");
    cname = box(w, "cname");
    sac = box(w, "sac");
    tpbillno = box(w, "tpbillno");
    billdate = dateBox(w, "billdate");
    txtgateno = box(w, "txtgateno");
    gentrydate = dateBox(w, "gentrydate");
    txtpo = box(w, "txtpo");
    // The order box is never placed in the layout and stays hidden; it only carries the order
    // number of the loaded document. What the user sees of the orders is lblPo, filled by showPO()
    // from the lines.
    txtpo->hide();
    lblPo = label(w, QString(), "lblPo");
    lblusername = label(w, QString(), "lblusername");
    lblItemName = label(w, QString(), "lblItemName");
    lblItemBal = label(w, QStringLiteral("0"), "lblItemBal");
    Label19 = label(w, QStringLiteral("Available balance of Item   (excluding this Report)"), "Label19");
    // The balance captions start hidden. loadbalancedetail() brings them up for a purchase return,
    // while a receipt keeps them out of sight.
    for (QWidget* x : {static_cast<QWidget*>(lblItemName), static_cast<QWidget*>(lblItemBal), static_cast<QWidget*>(Label19)})
        x->hide();
    g->addWidget(lblno, 0, 0);
    g->addWidget(bno, 0, 1);
    g->addWidget(label(w, QStringLiteral("GRN Date")), 0, 2);
    g->addWidget(zuDate1, 0, 3);
    g->addWidget(Label38, 0, 4);
    g->addWidget(label(w, QStringLiteral("Supplier Code")), 1, 0);
    g->addWidget(cno, 1, 1);
    g->addWidget(label(w, QStringLiteral("Name:")), 1, 2);
    g->addWidget(cname, 1, 3, 1, 2);
    g->addWidget(label(w, QStringLiteral("Purchase A/c:")), 2, 0);
    g->addWidget(sac, 2, 1);
    g->addWidget(label(w, QStringLiteral("Vendor  Billno:")), 2, 2);
    g->addWidget(tpbillno, 2, 3);
    g->addWidget(label(w, QStringLiteral("Bill Date:")), 2, 4);
    g->addWidget(billdate, 2, 5);
    g->addWidget(label(w, QStringLiteral("Gate entry No.")), 3, 0);
    g->addWidget(txtgateno, 3, 1);
    g->addWidget(label(w, QStringLiteral("Gate Entry Date:")), 3, 2);
    g->addWidget(gentrydate, 3, 3);
    g->addWidget(lblPo, 3, 4, 1, 2);
    g->addWidget(label(w, QStringLiteral("User Name")), 0, 5);
    g->addWidget(lblusername, 0, 6);
    g->addWidget(Label19, 4, 0, 1, 3);
    g->addWidget(lblItemName, 4, 3);
    g->addWidget(lblItemBal, 4, 4);
    layout()->addWidget(w);

    // editingFinished comes on Enter and on leaving the box, and a setText() from code does not
    // raise it, so the lookup can write its result into the same box without starting itself
    // again.
    connect(cno, &QLineEdit::editingFinished, this, [this] {
        bool c = false;
        supplierLeft(c);
    });
    connect(sac, &QLineEdit::editingFinished, this, [this] {
        // A disabled or blank box is left alone: no pick list opens while a document is only being
        // viewed.
        if (!sac->isEnabled() || sac->text().trimmed().isEmpty())
            return;
        common::LookupArgs a;
        a.value = sac->text();
        a.codeColumn = QStringLiteral("code");
        a.table = QStringLiteral("client");
        // The group 'PURC ' stands both here and in extraCondition below, so the pick list and the
        // check of a typed code cover the same accounts. Change the two together, or a code could
        // be offered by one and refused by the other.
        a.listQuery = QStringLiteral("select * from client where sgrp='PURC ' ");
        a.order = QStringLiteral("NAME");
        a.orders = QStringLiteral("NAME");
        a.extraCondition = QStringLiteral(" sgrp= 'PURC ' ");
        a.caption = QStringLiteral(" Select Purchase Account ");
        a.addRoutine = QStringLiteral("addCLient");
        a.callingForm = QVariant::fromValue(static_cast<QObject*>(this));
        a.returnControl = sac;
        a.tagName = QStringLiteral("frmbillsacpu");
        // The lookup's answer replaces what was typed, whatever it is.
        sac->setText(common::lookupCode(a));
    });
    connect(zuDate1, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        Label38->setText(QLocale(QLocale::English).toString(d, QStringLiteral("dddd")));
    });
}

// Looks up the typed supplier and shows its name. cancelLeave comes back true when no code is
// left, either because none was typed or because the lookup gave none, and false otherwise; with
// the box disabled it is not touched.
void ucGRN::supplierLeft(bool& cancelLeave)
{
    if (!cno->isEnabled())
        return;
    if (!cno->text().trimmed().isEmpty()) {
        common::PickListSource src;
        src.table = QStringLiteral("client");
        src.codeColumn = QStringLiteral("CODE");
        // Four account groups may stand as the supplier of a document. The list limits the choice
        // to them, so an account of another group, such as a purchase account, is not offered
        // here.
        src.listQuery = QStringLiteral("select code,name,grp,balance,category from client WHERE SGRP IN"
                                       "('DEBTOR','CREDITOR','CASH','ADVANCE') ");
        src.order = QStringLiteral("NAME");
        src.orders = QStringLiteral("NAME`code");
        src.caption = QStringLiteral("Choose The Client Code");
        cno->setText(common::lookupTextCode(cno->text(), src));
    }
    // The code is read from the box again because the lookup may have replaced it. A blank code
    // also blanks the name, so the name of an earlier supplier does not stay beside an empty code.
    const QString code = cno->text().trimmed();
    cname->setText(code.isEmpty() ? QString() : common::getFieldByCode(code, QStringLiteral("cLIENT")).trimmed());
    cancelLeave = code.isEmpty();
}

// Asks about a vendor bill number that is already in use for this supplier and code. cancel is
// written only when such a bill is found: true when the user does not keep the number. Without a
// match the caller's value stands, so it should come in as false.
void ucGRN::tpbillno_Validate(bool& cancel)
{
    if (!tpbillno->isEnabled())
        return;
    VendorBillQuery q;
    q.pbillno = tpbillno->text();
    q.acode = cno->text();
    q.tc = tc;
    // Documents still awaiting approval count as well, not just the posted ones, so the same
    // vendor bill is noticed before either entry is approved.
    q.pendingToo = true;
    if (const auto used = findVendorBill(q))
        cancel = !vendorBillKept(vendorBillQuestion(*used), tpbillno);
}

// Builds the grid with its totals row and ties the grid's events to the routines that edit, check
// and total a line. The totals are read-only because they are worked out from the lines.
void ucGRN::buildItemsTab(QWidget* tab)
{
    auto* lay = new QVBoxLayout(tab);
    MSHFlexGrid1 = new ui::FlexGrid(tab);
    MSHFlexGrid1->setEditsCells(true);   // a key opens a cell's editor or does nothing
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    lay->addWidget(MSHFlexGrid1, 1);
    auto* foot = new QHBoxLayout;
    add = new QPushButton(QStringLiteral("A&dd"), tab);
    add->setObjectName(QStringLiteral("add"));
    lblbillcancel = label(tab, QString(), "lblbillcancel");
    lblbillcancel->hide();
    lblTotItem = label(tab, QStringLiteral("0"), "lblTotItem");
    lblTotQty = label(tab, QStringLiteral("0"), "lblTotQty");
    tamt = box(tab, "tamt");
    tnet = box(tab, "tnet");
    tamt->setReadOnly(true);
    tnet->setReadOnly(true);
    foot->addWidget(add);
    foot->addWidget(lblbillcancel);
    foot->addStretch();
    foot->addWidget(label(tab, QStringLiteral("Items")));
    foot->addWidget(lblTotItem);
    foot->addWidget(label(tab, QStringLiteral("Qty")));
    foot->addWidget(lblTotQty);
    foot->addWidget(label(tab, QStringLiteral("Gross Total")));
    foot->addWidget(tamt);
    foot->addWidget(label(tab, QStringLiteral("Net Total")));
    foot->addWidget(tnet);
    lay->addLayout(foot);

    connect(add, &QPushButton::clicked, this, [this] { addNewGridRow(); });
    connect(MSHFlexGrid1, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        ui::FlexGrid* g = MSHFlexGrid1;
        // Enter over a blank packet count goes on to the quantity, so what
        // is typed next is the quantity, never a count of packets.
        if (k == 13 && isinEditMode && g->row() > 2 && rowKind(g->row()) == 1 && g->col() == colPackets
            && g->textMatrix(g->row(), colPackets).trimmed().isEmpty()) {
            // The column moves before the key is dropped. Rows 0 to 2 lie above the first item
            // line, which is why the test asks for a row past 2.
            g->setRowCol(g->row(), colQty);
            k = 0;
            return;
        }
        // k is a reference: setting it to zero hands the grid back no key, so a key that
        // EditGrid() has dealt with is not acted on a second time.
        if (k > 0) {
            EditGrid(k);
            k = 0;
        }
    });
    // A double click is treated as Enter, key code 13, and so opens a cell by the same path as the
    // keyboard.
    connect(MSHFlexGrid1, &ui::FlexGrid::DblClick, this, [this] { EditGrid(13); });
    // No figure of a line below zero, no per cent past 100: refused on its cell.
    MSHFlexGrid1->setFigureRangeFor([this](int row, int col) -> std::optional<ui::FigureRange> {
        // A figure is known by its row kind and its column together, since a line spreads its
        // figures over two rows: discount sits on the first, tax on the second. The names passed
        // on are those grnLineRange() knows, so that a cell and the save refuse the same values.
        const int kind = rowKind(row);
        if (kind == 1 && col == colDisc)
            return grnLineRange(QStringLiteral("discount"));
        if (kind == 2 && col == colTax)
            return grnLineRange(QStringLiteral("tax"));
        if (kind == 1 && col == colQty)
            return grnLineRange(QStringLiteral("qty"));
        // The MRP has no range name of its own and takes the one of the rate.
        if ((kind == 1 && (col == colRate || col == colMrp)))
            return grnLineRange(QStringLiteral("rate"));
        if ((kind == 1 && col == colPackets) || (kind == 2 && col == colQtyPerPacket))
            return grnLineRange(QStringLiteral("qty2"));
        // Cells that hold no figure, such as code, batch or expiry, get no range.
        return std::nullopt;
    });
    // The filter goes on the grid's inner view, as that is the widget eventFilter() compares with
    // when focus arrives.
    MSHFlexGrid1->view()->installEventFilter(this);
    // Only the item code is checked while its editor is still open; a refused code cancels the
    // edit. Other columns pass here and are handled by their range or after the edit.
    connect(MSHFlexGrid1, &ui::FlexGrid::ValidateEdit, this, [this](int row, int col, QString& text, bool& cancelEdit) {
        if (col == colCode && rowKind(row) == 1)
            cancelEdit = !codeCheck(row, text);
    });
    connect(MSHFlexGrid1, &ui::FlexGrid::CellEdited, this, [this](int row, int col) { afterCellEdit(row, col); });
    connect(MSHFlexGrid1, &ui::FlexGrid::RowColChange, this, [this] {
        const int r = MSHFlexGrid1->row();
        // The item code stands on the first row of a line, so from the second row the balance is
        // asked for the row above.
        ItemBal(rowKind(r) == 2 ? r - 1 : r);
    });
}

// Builds the page of taxes and charges. Each editable figure recalculates when it is left, but
// only if its box accepts the text; the computed amounts are read-only.
void ucGRN::buildOtherTab(QWidget* tab)
{
    auto* lay = new QVBoxLayout(tab);
    frmexduty = new QWidget(tab);
    frmexduty->setObjectName(QStringLiteral("frmexduty"));
    auto* ex = new QFormLayout(frmexduty);
    texdutyon = new QComboBox(frmexduty);
    texdutyon->setObjectName(QStringLiteral("texdutyon"));
    texdutyon->addItems({QStringLiteral("Qty"), QStringLiteral("Amount")});
    // A rate, two decimals, never below zero.
    auto* rate = new billing::HeadFigureBox(frmexduty);
    rate->setObjectName(QStringLiteral("texdutyrate"));
    texdutyrate = rate;
    texdutyamt = box(frmexduty, "texdutyamt");
    teducessrate = figureBox(frmexduty, "teducessrate");
    teducessamt = box(frmexduty, "teducessamt");
    ex->addRow(QStringLiteral("Excise duty on"), texdutyon);
    ex->addRow(QStringLiteral("Rate"), texdutyrate);
    ex->addRow(QStringLiteral("Excise duty"), texdutyamt);
    ex->addRow(QStringLiteral("Cess %"), teducessrate);
    ex->addRow(QStringLiteral("Cess"), teducessamt);
    stform = new QWidget(tab);
    stform->setObjectName(QStringLiteral("stform"));
    auto* st = new QFormLayout(stform);
    tsaletaxcatg = box(stform, "tsaletaxcatg");
    tagform = new QComboBox(stform);
    tagform->setObjectName(QStringLiteral("tagform"));
    // The form can be typed freely: the list holds only the forms of categories chosen so far, and
    // a loaded document may carry another.
    tagform->setEditable(true);
    tstaxperc = figureBox(stform, "tstaxperc");
    tstaxamt = box(stform, "tstaxamt");
    // Worked out from the rates and the lines: what they show is what the
    // net and the save take, so nothing is typed over them.
    for (QLineEdit* e : {texdutyamt, teducessamt, tstaxamt})
        e->setReadOnly(true);
    st->addRow(QStringLiteral("Sale Tax Category"), tsaletaxcatg);
    st->addRow(QStringLiteral("Against Form"), tagform);
    st->addRow(QStringLiteral("Sale Tax %"), tstaxperc);
    st->addRow(QStringLiteral("Sale Tax Amount"), tstaxamt);
    auto* charges = new QWidget(tab);
    auto* ch = new QFormLayout(charges);
    zutxtPacForw = figureBox(charges, "zutxtPacForw");
    zutxtcartage = figureBox(charges, "zutxtcartage");
    zutxtmiscCharge = figureBox(charges, "zutxtmiscCharge");
    ch->addRow(QStringLiteral("Packing & Forwarding"), zutxtPacForw);
    ch->addRow(QStringLiteral("Cartage"), zutxtcartage);
    ch->addRow(QStringLiteral("Misc. Charges"), zutxtmiscCharge);
    lay->addWidget(frmexduty);
    lay->addWidget(stform);
    lay->addWidget(charges);
    lay->addStretch();
    // A figure a box refuses is no figure to total: the receipt keeps the one it had.
    for (QLineEdit* e : {zutxtPacForw, zutxtcartage, zutxtmiscCharge, texdutyamt, teducessamt, tstaxperc})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (ui::ownCheckMessage(e).isEmpty())
                updtNetAmt();
        });
    for (QLineEdit* e : {teducessrate, tstaxamt})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            if (ui::ownCheckMessage(e).isEmpty())
                grosstot();
        });
    // A rate the box refuses is no figure to total: the receipt keeps the one it had.
    connect(rate, &QLineEdit::editingFinished, this, [this, rate] {
        if (ui::ownCheckMessage(rate).isEmpty())
            grosstot();
    });
    // This signal also comes when code changes the index, unlike editingFinished on the boxes.
    // showDocument() blocks it for that reason while it fills the screen.
    connect(texdutyon, &QComboBox::currentIndexChanged, this, [this] { grosstot(); });
    // A changed category brings its rate and recomputes the taxes at once.
    connect(tsaletaxcatg, &QLineEdit::editingFinished, this, [this] {
        if (!tsaletaxcatg->isEnabled() || tsaletaxcatg->text().trimmed().isEmpty())
            return;
        // Finds the rate and forms of the typed category. An unknown category gives rate 0 and
        // adds no forms, so the rate of the category before it does not linger.
        db::Recordset rs = posting::query(*gDbConnection, QStringLiteral("select * from STAX where code = ?"),
                                          {tsaletaxcatg->text().trimmed()});
        tstaxperc->setText(plainNumber(rs.eof() ? 0 : common::toDouble(rs.value(QStringLiteral("tax")))));
        for (const char* f : {"Form1", "Form2", "Form3", "Form4", "form5"}) {
            const QString v = rs.eof() ? QString() : common::toText(rs.value(QString::fromLatin1(f))).trimmed();
            // findText() gives -1 for a text that is not in the list, so a form shared by two
            // categories is added once. Forms of earlier categories stay in the list.
            if (!v.isEmpty() && tagform->findText(v) < 0)
                tagform->addItem(v);
        }
        // Setting the rate from code raises no editingFinished, so the totals must be asked for
        // here. The tax amount comes first because the net is worked out with it.
        updttaxamt();
        updtNetAmt();
    });
}

// Gives the text of a line edit anywhere below this widget, found by its object name. A name that
// matches no line edit gives the same empty text as an empty box, so a mistyped name goes
// unnoticed.
QString ucGRN::boxText(const QString& name) const
{
    if (auto* e = findChild<QLineEdit*>(name))
        return e->text();
    return QString();
}

// --- modes ---------------------------------------------------------------------

void ucGRN::disable()
{
    // The list of extra widgets must match the one in enable(): a widget locked here and left out
    // there would stay locked while a document is edited.
    setBoxesEnabled(false, {frmexduty, stform, add});
}

void ucGRN::enable()
{
    setBoxesEnabled(true, {frmexduty, stform, add});
}

void ucGRN::gridenabled(bool en)
{
    MSHFlexGrid1->setEnabled(en);
}

void ucGRN::LblBillno()
{
    if (tc.trimmed().toUpper() == QLatin1String("PR"))
        lblno->setText(QStringLiteral("Serial No."));
}

void ucGRN::loadbalancedetail()
{
    if (tc.trimmed().toUpper() == QLatin1String("PR"))
        for (QWidget* x : {static_cast<QWidget*>(lblItemName), static_cast<QWidget*>(lblItemBal), static_cast<QWidget*>(Label19)})
            x->show();
}

// Tells whether an approval row of this number and code has state 1. One such row among several is
// enough; a document without rows counts as not approved.
bool ucGRN::Approvalstatus(const QString& billno, const QString& code)
{
    db::Recordset rs = posting::query(*gDbConnection,
                                      QStringLiteral("select appstate from Store_Approval where Refno = ? and tc = ?"),
                                      {billno, code});
    for (; !rs.eof(); rs.moveNext())
        if (qRound(common::toDouble(rs.value(QStringLiteral("appstate")))) == 1)
            return true;
    return false;
}

// --- loading and clearing ------------------------------------------------------

void ucGRN::blank()
{
    lblItemBal->setText(QStringLiteral("0"));
    lblItemName->clear();
    bno->clear();
    zuDate1->setDate(QDate::currentDate());
    for (QLineEdit* e : {cno, cname, sac, txtgateno, tpbillno, texdutyrate, texdutyamt, teducessrate, teducessamt,
                         tsaletaxcatg, tstaxamt, tstaxperc, zutxtPacForw, zutxtcartage, zutxtmiscCharge})
        e->clear();
    gentrydate->setDate(QDate::currentDate());
    billdate->setDate(QDate::currentDate());
    tagform->setEditText(QString());
    // The kept totals are zeroed together with the boxes, and grosstot() at the end works them out
    // again on the fresh grid, so no sum of the previous document is carried on.
    m_lineTotal = m_gross = m_net = 0;
    tstaxamt->setText(QStringLiteral("0"));
    loadfg();
    grosstot();
}

// Puts a document on the screen without working anything out: box texts set from code raise no
// editingFinished, and the one combo signal is blocked. The stored amounts therefore show as they
// are until the caller, LoadData(), totals them.
void ucGRN::showDocument(const GrnDocument& doc)
{
    const GrnHeader& h = doc.h;
    zutxtPacForw->setText(plainNumber(h.packgood));
    zutxtcartage->setText(plainNumber(h.cartage));
    zutxtmiscCharge->setText(plainNumber(h.mischarge));
    lblusername->setText(h.username);
    cancel = h.billcancel;
    bno->setText(h.billno);
    gcode = h.gcode;
    txtpo->setText(h.orderno);
    cname->setText(h.name);
    cno->setText(h.acode);
    // A missing store date falls back to today. This box has to be filled before the gate entry
    // and bill dates below, as those fall back to it.
    zuDate1->setDate(h.storeDate.isValid() ? h.storeDate : QDate::currentDate());
    tpbillno->setText(h.pbillno);
    txtgateno->setText(h.gateno);
    gentrydate->setDate(h.gentrydt.isValid() ? h.gentrydt : zuDate1->date());
    billdate->setDate(h.bdate.isValid() ? h.bdate : zuDate1->date());
    sac->setText(h.saleac);
    GRNStatus = h.status;
    m_comments = h.comments;
    billdesc = h.narration;
    texdutyamt->setText(plainNumber(h.exduty));
    texdutyrate->setText(plainNumber(h.exdutyRT));
    {
        const QSignalBlocker b(texdutyon);
        // A blank unit counts as quantity. " qty" becomes "QTY" and picks entry 0; any other text,
        // such as "Amount", picks entry 1. The blocker keeps this from starting grosstot() before
        // the grid is filled.
        const QString u = h.exdutyut.trimmed().toUpper();
        texdutyon->setCurrentIndex(u.isEmpty() || u == QLatin1String("QTY") ? 0 : 1);
    }
    teducessamt->setText(plainNumber(h.educess));
    teducessrate->setText(plainNumber(h.educessRT));
    tsaletaxcatg->setText(h.taxhead);
    tagform->setEditText(h.form);
    tstaxperc->setText(plainNumber(h.staxp));
    tstaxamt->setText(plainNumber(h.staxamt));

    // The grid is reset first, so the lines of the document shown before do not stay above the new
    // ones. Redraw is off while the rows are written and must be turned on again after the loop.
    loadfg();
    ui::FlexGrid* g = MSHFlexGrid1;
    g->setRedraw(false);
    for (const GrnLine& l : doc.lines) {
        // addNewGridRow() gives the first row of the new line: code, batch, quantity and rate go
        // there, while description, unit, expiry, tax and quantity per packet go on r + 1.
        // screenDocument() reads the same cells back, so a moved column must be changed in both.
        const int r = addNewGridRow();
        g->setTextMatrix(r, colCode, l.code);
        g->setTextMatrix(r + 1, colDesc, l.desc);
        g->setTextMatrix(r, colBatch, l.batch);
        g->setTextMatrix(r + 1, colUnit, l.unit);
        // A line without a batch has no expiry: none is shown, none saved.
        g->setTextMatrix(r + 1, colExpiry, l.batch.trimmed().isEmpty() ? QString() : l.expiry);
        g->setTextMatrix(r, colQty, plainNumber(l.qty));
        g->setTextMatrix(r, colRate, plainNumber(l.rate));
        g->setTextMatrix(r, colAmount, plainNumber(l.amt));
        g->setTextMatrix(r, colMrp, plainNumber(l.mrp));
        g->setTextMatrix(r, colDisc, plainNumber(l.discp));
        g->setTextMatrix(r + 1, colTax, plainNumber(l.taxp));
        g->setTextMatrix(r, colPoNo, l.poNo);
        g->setTextMatrix(r, colPackType, l.packType);
        g->setTextMatrix(r, colPackets, plainNumber(l.packets));
        g->setTextMatrix(r + 1, colQtyPerPacket, plainNumber(l.qtyPerPack));
        g->setTextMatrix(r, colIsBatch, QString::number(l.isBatch));
        g->setTextMatrix(r, colIsPack, QString::number(l.isPack));
    }
    g->setRedraw(true);
    g->setEnabled(true);
}

// Loads a document by number and makes it the one the other commands act on. An empty number is
// refused with a message; a number that finds nothing leaves the boxes and lines as they were.
void ucGRN::LoadData(const QString& strbno)
{
    lblPo->clear();
    m_isNew = false;
    lblbillcancel->hide();
    if (strbno.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Cannot open empty GRN No"));
        return;
    }
    // Set while boxes and grid are filled and totalled. Each way out from here on has to reset it,
    // as the branch for a document that is not found does.
    INSIDELOAD = true;
    txtpo->setEnabled(false);
    const std::optional<GrnDocument> doc = loadGrnDocument(strbno, tc);
    if (!doc) {
        INSIDELOAD = false;
        return;
    }
    // The copy as read is kept because an edit needs it: screenDocument() takes from it the stamp
    // and the stored rows that the screen does not show.
    m_loadedDoc = *doc;
    showDocument(*doc);
    // A reopened return shows the balance of its first item at once.
    for (int r = 1, n = MSHFlexGrid1->rows(); r < n; ++r)
        if (rowKind(r) == 1 && !MSHFlexGrid1->textMatrix(r, colCode).trimmed().isEmpty()) {
            ItemBal(r);
            break;
        }
    // Tags belong to returns only. The remark typed for the previous document is dropped, so that
    // it cannot go out with this one.
    if (isReturn()) {
        m_tags = doc->tags;
        m_tagReason.clear();
    }
    UserApprovalstatus = Approvalstatus(bno->text(), tc);
    // Totals come after the approval state and the lines are in place, and in this order: gross,
    // then tax, then net.
    grosstot();
    updttaxamt();
    updtNetAmt();
    INSIDELOAD = false;
    // The weekday is written here as well because setDate() raises no dateChanged when the new
    // document has the same date as the one before.
    Label38->setText(QLocale(QLocale::English).toString(zuDate1->date(), QStringLiteral("dddd")));
    if (cancel == 1) {
        lblbillcancel->setText(QStringLiteral("This bill is canceled"));
        lblbillcancel->show();
    }
    showPO();
}

// Steps to the neighbouring document of the same code and store group. The sort direction follows
// the step, so the first row is the nearest: from 107 among 101, 103 and 107, "<" sorts 103 before
// 101 and loads 103. An op other than "<" or ">" does nothing.
void ucGRN::MoveData(const QString& strbno, const QString& op)
{
    if (op != QLatin1String("<") && op != QLatin1String(">"))
        return;
    const bool back = op == QLatin1String("<");
    db::Recordset rs = posting::query(
        *gDbConnection,
        QStringLiteral("select billno from VQStore_SBillDoc where billno ") + (back ? QStringLiteral("<") : QStringLiteral(">"))
            + QStringLiteral(" ? and tc = ? and gcode = ? order by billno ") + (back ? QStringLiteral("desc") : QString()),
        {strbno, tc, gStoreGroup});
    // At either end the user is told so and the document on screen stays.
    if (rs.eof()) {
        ui::dialogs().msgBox(back ? QStringLiteral("This is the first record") : QStringLiteral("This is the last record"),
                             ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    LoadData(common::toText(rs.value(QStringLiteral("billno"))));
}

// Builds the order caption from the lines rather than from the header, in grid order. Lines of
// PO7, PO7 and PO9 show "PO7,PO9"; lines without an order add nothing.
void ucGRN::showPO()
{
    QStringList seen;
    QString caption;
    for (int r = 1; r < MSHFlexGrid1->rows(); ++r) {
        if (rowKind(r) != 1)
            continue;
        const QString po = MSHFlexGrid1->textMatrix(r, colPoNo).trimmed();
        if (po.isEmpty() || caption.contains(po, Qt::CaseInsensitive))
            continue;
        caption += caption.isEmpty() ? po : QStringLiteral(",") + po;
    }
    lblPo->setText(caption);
}

// --- commands ------------------------------------------------------------------

void ucGRN::addNewGRN()
{
    isinEditMode = true;
    lblPo->clear();
    txtpo->clear();   // a new receipt starts without the previous order
    lblbillcancel->hide();
    m_isNew = true;
    // Must be read before blank(), which empties the number box.
    m_previousBillNo = bno->text();
    m_comments.clear();
    billdesc.clear();
    m_tags.clear();
    m_tagReason.clear();
    GRNStatus = 0;
    cancel = 0;
    UserApprovalstatus = false;
    blank();
    add->setEnabled(true);
    enable();
    // Comes after enable() so that the number stays closed: a new document gets its number in the
    // save.
    bno->setEnabled(false);
    const int r = addNewGridRow();
    MSHFlexGrid1->setRowCol(r, colCode);
    zuDate1->setFocus();
}

// Opens the shown document for editing. A cancelled or approved document is refused, and the user
// has to pass the manager check.
void ucGRN::GrnEdit()
{
    if (cancel == 1) {
        ui::dialogs().msgBox(QStringLiteral("This Bill has been canceled, so it can't be edit"));
        return;
    }
    if (!common::isManagerUser(true))
        return;
    if (GRNStatus == 1) {
        // Posted stock would no longer match the document.
        ui::dialogs().msgBox(QStringLiteral("This Bill has been approved, so it can't be edit"));
        return;
    }
    isinEditMode = true;
    // Reads the document again instead of editing what is on screen, so the edit starts from the
    // stored rows and their current stamp.
    LoadData(bno->text());
    m_isNew = false;
    m_previousBillNo = bno->text();
    enable();
    bno->setEnabled(false);
    // Row 3 is the first row of the first line; a grid without lines has no such row to go to.
    if (MSHFlexGrid1->rows() > 3)
        MSHFlexGrid1->setRowCol(3, colCode);
    zuDate1->setFocus();
}

bool ucGRN::GrnCancel()
{
    returnToPrevious();
    isinEditMode = false;
    return true;
}

// Lets the user pick open order lines of the supplier and adds them to a receipt being edited.
// Returns, a locked grid and view mode are turned away. Without a supplier code no picker opens,
// but the totals are still worked out.
void ucGRN::ChoosePurOrder()
{
    if (!MSHFlexGrid1->isEnabled() || !isinEditMode || tc.trimmed().toUpper() != QLatin1String("PU"))
        return;
    if (!cno->text().trimmed().isEmpty()) {
        frmGRNPending picker(this);
        picker.SupllierCode = cno->text().trimmed();
        // The receipt being edited does not hold back its own order lines.
        picker.leaveOut = m_isNew ? QString() : bno->text().trimmed();
        if (ui::dialogs().showModal(&picker) == QDialog::Accepted)
            updateorder(picker.BalanceQtycoll);
        MSHFlexGrid1->setFocus();
    }
    grosstot();
    updttaxamt();
    updtNetAmt();
}

// Turns each picked order line into a grid line, going through an empty line first and adding a
// new one only when none is left. As each filled line has a code, the next order line looks past
// it.
void ucGRN::updateorder(const QList<PendOrder>& pord)
{
    ui::FlexGrid* g = MSHFlexGrid1;
    for (const PendOrder& p : pord) {
        // Fill the empty block at the foot when there is one.
        int r = -1;
        for (int k = 1; k < g->rows(); ++k)
            if (rowKind(k) == 1 && g->textMatrix(k, colCode).trimmed().isEmpty()) {
                r = k;
                break;
            }
        if (r < 0)
            r = addNewGridRow();
        // The item master gives name, MRP and the batch and pack flags. For an item it does not
        // hold, the line shows the code as its name, takes the MRP of the order and has both flags
        // at 0.
        db::Recordset m = posting::query(*gDbConnection,
                                         QStringLiteral("select Name, IsBatch, IsPack, mrp from MediMast where code = ?"),
                                         {p.Icode});
        g->setTextMatrix(r, colCode, p.Icode);
        g->setTextMatrix(r, colQty, plainNumber(p.QTY));
        g->setTextMatrix(r, colRate, plainNumber(p.Rate));
        // The amount is plain quantity times rate: 10 at 12.5 gives "125.00".
        g->setTextMatrix(r, colAmount, fixedTwo(p.QTY * p.Rate));
        g->setTextMatrix(r, colMrp, fixedTwo(m.eof() ? p.MRP : common::toDouble(m.value(QStringLiteral("mrp")))));
        g->setTextMatrix(r, colPoNo, p.ORDERNO);
        // Batch, packets and pack type are not taken from the order and start blank, as does the
        // expiry on the second row, which could not stand without a batch.
        g->setTextMatrix(r, colBatch, QString());
        g->setTextMatrix(r, colPackets, QString());
        g->setTextMatrix(r, colPackType, QString());
        g->setTextMatrix(r, colIsBatch, plainNumber(m.eof() ? 0 : common::toDouble(m.value(QStringLiteral("IsBatch")))));
        g->setTextMatrix(r, colIsPack, plainNumber(m.eof() ? 0 : common::toDouble(m.value(QStringLiteral("IsPack")))));
        g->setTextMatrix(r + 1, colDesc, m.eof() ? p.Icode : common::toText(m.value(QStringLiteral("Name"))).trimmed());
        g->setTextMatrix(r + 1, colExpiry, QString());
        g->setTextMatrix(r + 1, colTax, plainNumber(p.textp));
    }
    // Leaves an empty line at the foot for further typing. With 6 rows the cell tested is in row
    // 3, the start of the first line; fewer rows mean there is no line at all, and the size test
    // keeps the row number from falling too low.
    if (g->rows() < 6 || !g->textMatrix(g->rows() - 3, colCode).trimmed().isEmpty())
        addNewGridRow();
    showPO();
    common::safeSetFocus(g);
}

// Cancels the shown document after asking. The words of the messages follow tc: "GRN" for PU,
// "Purchase Return" for any other code.
void ucGRN::GrnCaccelBill()
{
    const QString word = tc.trimmed().toUpper() == QLatin1String("PU") ? QStringLiteral("GRN")
                                                                        : QStringLiteral("Purchase Return");
    const QString no = bno->text().trimmed();
    // This text is empty unless the document is approved; it is what tells mayCancelBill() to
    // refuse and where to send the user.
    const QString approved = GRNStatus != 1 ? QString()
                             : QStringLiteral("The ") + word
                                   + QStringLiteral(" is already been approved, so can't be cancelled. Please, go to "
                                                    "Approved ")
                                   + word + QStringLiteral(" and cancel ") + word + QStringLiteral(" there.");
    if (!mayCancelBill(word, cancel == 1, approved))
        return;
    // The cancellation service checks the stored state again inside its
    // transaction, so a document approved meanwhile is refused there.
    if (first::confirmCancelGrn(no, tc))
        LoadData(no);
}

void ucGRN::GrnBack()
{
    moveBy(true);
}

void ucGRN::GrnNext()
{
    moveBy(false);
}

// Offers the pending documents of this code and loads the one chosen. No choice becomes an empty
// number, which LoadData() answers with its message.
void ucGRN::GrnList()
{
    const bool returns = tc.trimmed().compare(QLatin1String("PR"), Qt::CaseInsensitive) == 0;
    LoadData(chooseReceipt(tc, QStringLiteral("VQStore_SBillDoc"), QStringLiteral("BillNo"),
                           returns ? QStringLiteral("Choose The Purchase Return") : QStringLiteral("Choose The GRN"))
                 .value_or(QString()));
}

// Saves and, on success, leaves edit mode and locks the boxes. By then savebill() has already
// loaded the stored document. On a refusal it returns false and the screen stays open for
// correction.
bool ucGRN::GrnOK()
{
    if (savebill()) {
        ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        isinEditMode = false;
        disable();
        return true;
    }
    // Every refusal of the save has said why, once: the cursor stays where
    // it put it (the tax category on the other tab); the grid otherwise.
    if (!m_failurePlaced)
        MSHFlexGrid1->setFocus();
    return false;
}

// Brings the totals on screen up to date and asks for a supplier before it opens the preview;
// GrnPrint() prints straight away.
void ucGRN::GrnPreview()
{
    grosstot();
    updtNetAmt();
    if (supplierGiven())
        printDocument(true);
}

void ucGRN::GrnPrint()
{
    printDocument(false);
}

void ucGRN::Description()
{
    editNarration(this, billdesc, MSHFlexGrid1->isEnabled());
}

void ucGRN::billcomminfo()
{
    editComments(this, m_comments, true);
}

void ucGRN::newItemForSupplier()
{
    billing::FRMNEWITEM dlg(this);
    dlg.acode = cno->text();
    dlg.load();
    ui::dialogs().showModal(&dlg);
}

void ucGRN::chooseVoucherType()
{
    billing::frmtc dlg(this);
    dlg.tc = tc.trimmed();
    dlg.load();
    ui::dialogs().showModal(&dlg);
}

// The saved state of the number prints, not what is on screen.
void ucGRN::printDocument(bool preview)
{
    printBill(QStringLiteral("first.printGrnDocument"), tc, preview,
              QStringLiteral("The print of this document is not available in this version"));
}

// The print shows the stored document, so it opens only once the save has gone through.
bool ucGRN::GrnSavePrint()
{
    if (!savebill())
        return false;
    GrnPreview();
    return true;
}

GrnDocument ucGRN::screenDocument() const
{
    GrnDocument doc = boxDocument(tc, gcode, billdesc, true);
    const ui::FlexGrid* g = MSHFlexGrid1;
    // The bound is r + 1 because the second row of a line is read along with the first.
    for (int r = 1; r + 1 < g->rows(); ++r) {
        if (rowKind(r) != 1 || g->textMatrix(r, colCode).trimmed().isEmpty())
            continue;
        GrnLine l;
        l.code = g->textMatrix(r, colCode).trimmed();
        l.desc = g->textMatrix(r + 1, colDesc).trimmed();
        l.batch = g->textMatrix(r, colBatch).trimmed();
        // An expiry without a batch is dropped here just as showDocument() hides it, so the checks
        // see what is shown.
        l.expiry = l.batch.isEmpty() ? QString() : g->textMatrix(r + 1, colExpiry).trimmed();
        l.packets = common::toDouble(g->textMatrix(r, colPackets));
        l.qtyPerPack = common::toDouble(g->textMatrix(r + 1, colQtyPerPacket));
        l.qty = common::toDouble(g->textMatrix(r, colQty));
        l.rate = common::toDouble(g->textMatrix(r, colRate));
        l.mrp = common::toDouble(g->textMatrix(r, colMrp));
        l.taxp = common::toDouble(g->textMatrix(r + 1, colTax));
        l.discp = common::toDouble(g->textMatrix(r, colDisc));
        l.amt = common::toDouble(g->textMatrix(r, colAmount));
        l.poNo = g->textMatrix(r, colPoNo).trimmed();
        l.packType = g->textMatrix(r, colPackType).trimmed();
        l.unit = g->textMatrix(r + 1, colUnit).trimmed();
        l.isBatch = qRound(common::toDouble(g->textMatrix(r, colIsBatch)));
        l.isPack = qRound(common::toDouble(g->textMatrix(r, colIsPack)));
        doc.lines << l;
    }
    if (isReturn()) {
        doc.tags = m_tags;
        doc.tagReason = m_tagReason;
    }
    // An edit takes over the stamp and the stored fields from the copy LoadData() kept. A new
    // document must not, since that copy belongs to another document.
    if (!m_isNew)
        carryLoaded(doc, m_loadedDoc);
    return doc;
}

// Puts the cursor where a check failed. Line -1 means a header field found by its control name;
// any other line is a place in the grid on the first tab. The mark it sets keeps GrnOK() from
// moving the cursor back to the grid.
void ucGRN::focusFailure(const CheckFailure& f)
{
    m_failurePlaced = true;
    common::RefusalPlace place;
    if (f.line < 0) {
        // The tax category sits on the second page.
        if (f.field == QLatin1String("tsaletaxcatg"))
            tab1->setCurrentIndex(1);
        place.field = f.field;
    } else {
        tab1->setCurrentIndex(0);
        place.line = f.line;
        place.column = f.field;
    }
    common::LineGrid lines;
    lines.grid = MSHFlexGrid1;
    lines.codeCol = colCode;
    // Document lines leave out the blank ones, so the line number is translated to a grid row
    // rather than multiplied out.
    lines.rowOfLine = [this](int line) { return lineFirstRow(line); };
    // Maps a cell name to row and column from the first row of the line: expiry, tax and quantity
    // per packet are one row further down. "qty2" is the packet count, and "qty3" goes to the
    // quantity cell.
    lines.cellOf = [](int row, const QString& column) -> std::pair<int, int> {
        if (column == QLatin1String("batch"))
            return {row, colBatch};
        if (column == QLatin1String("expiry"))
            return {row + 1, colExpiry};
        if (column == QLatin1String("qty"))
            return {row, colQty};
        if (column == QLatin1String("rate"))
            return {row, colRate};
        if (column == QLatin1String("discount"))
            return {row, colDisc};
        if (column == QLatin1String("tax"))
            return {row + 1, colTax};
        if (column == QLatin1String("amount"))
            return {row, colAmount};
        if (column == QLatin1String("qty2"))
            return {row, colPackets};
        if (column == QLatin1String("qtyperpack"))
            return {row + 1, colQtyPerPacket};
        if (column == QLatin1String("mrp"))
            return {row, colMrp};
        if (column == QLatin1String("qty3"))
            return {row, colQty};
        // A name that is not listed lands on the item code, so the cursor still reaches the right
        // line.
        return {row, colCode};
    };
    // The message is passed empty because savebill() has shown it before it calls here.
    common::showFailure(this, QString(), place, lines);
}

// Runs one save from the open cell editor to the reloaded document. The steps stop at the first
// refusal: open editor, tag check of a return, document checks, stock of a return, store group,
// and then the write. True means the document is stored and on screen again.
bool ucGRN::savebill()
{
    // One command, one save: a repeated key while a save runs does nothing.
    if (m_inSave)
        return false;
    m_inSave = true;
    m_failurePlaced = false;
    // Clears the flag on every return below. If it stayed set after a refusal, each later save
    // would end at the test above.
    struct Reset {
        bool& b;
        ~Reset() { b = false; }
    } reset{m_inSave};

    // An editor whose text its check refuses stops the save, the text kept.
    if (MSHFlexGrid1->activeEditor() && !MSHFlexGrid1->commitEdit()) {
        m_failurePlaced = true;
        tab1->setCurrentIndex(0);
        if (QWidget* ed = MSHFlexGrid1->activeEditor())
            ed->setFocus();
        return false;
    }
    // Totals are taken only after the open editor is committed, as screenDocument() reads the
    // figures from the grid and the boxes.
    grosstot();
    // A true result from the tag check stops the save.
    if (isReturn() && chkBarcideQty())
        return false;
    GrnDocument doc = screenDocument();
    std::optional<CheckFailure> f = checkGrnDocument(doc, m_isNew);
    // Stock is checked only for a return that has passed the general checks, so the user sees one
    // message at a time.
    if (!f && isReturn())
        f = checkReturnStock(doc);
    if (f) {
        ui::dialogs().msgBox(f->message, ui::MsgButtons::OK,
                             f->line >= 0 ? ui::MsgIcon::Information : ui::MsgIcon::None);
        focusFailure(*f);
        return false;
    }
    // Stays false on every refusal from here on and turns true only after the write.
    FlagSave = false;
    if (!first::checkStoreGroupChosen(true))
        return false;
    // An existing document must also belong to the store group of this session; a new one has no
    // group of its own yet.
    if (!m_isNew && !first::checkSameStoreGroup(gcode, true))
        return false;
    const SaveResult res = saveGrnDocument(doc, m_isNew);
    // The typed document stays on screen as it was.
    if (res.outcome != SaveOutcome::Saved)
        return refused(res.message, res.check);
    FlagSave = true;
    m_isNew = false;
    gcode = gStoreGroup;
    // The reload shows the number drawn for a new document and renews the kept copy, so that
    // another edit starts from the stamp of what was just stored.
    LoadData(res.billNo);
    return true;
}

void ucGRN::showKeyHelp()
{
    frmGRNKeyHelp help(isReturn(), this);
    ui::dialogs().showModal(&help);
}

// Opens the second page with the cursor on its first control, so typing can go on there without
// the mouse.
void ucGRN::otherInformationTab()
{
    tab1->setCurrentIndex(1);
    common::safeSetFocus(texdutyon);
}

void ucGRN::ItemeTAb()
{
    tab1->setCurrentIndex(0);
    // "F9: Items Tab" takes the cursor there, from the header too.
    if (MSHFlexGrid1->isEnabled())
        common::safeSetFocus(MSHFlexGrid1);
}

bool ucGRN::eventFilter(QObject* watched, QEvent* event)
{
    // Enter or Tab from the header's last field lands on the code of the
    // line (the first one from the captions) with its editor open.
    if (watched == MSHFlexGrid1->view() && event->type() == QEvent::FocusIn
        && static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason && isinEditMode
        && !MSHFlexGrid1->activeEditor()) {
        ui::FlexGrid* g = MSHFlexGrid1;
        int r = g->row();
        // A row among the captions or past the end becomes row 3, the first line. From the second
        // row of a line the row above is taken: 4 becomes 3. The test that follows covers a grid
        // that has no lines.
        if (r <= 2 || r >= g->rows())
            r = 3;
        else if (rowKind(r) == 2)
            r -= 1;
        if (r < g->rows() && rowKind(r) == 1) {
            g->setRowCol(r, colCode);
            // The editor is opened after the focus event has been dealt with. Focus may have moved
            // or an editor may have opened by then, so both are tested again before Enter is
            // played to the grid.
            QTimer::singleShot(0, this, [this] {
                if (MSHFlexGrid1->hasFocus() && !MSHFlexGrid1->activeEditor())
                    EditGrid(13);
            });
        }
    }
    // The event is passed on in any case, so the grid still handles its own focus change.
    return QWidget::eventFilter(watched, event);
}

// F6 deletes the current line and stops here. Other keys go to the base class, which lets them
// travel on to the parent window.
void ucGRN::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_F6) {
        blankCurrentItem(true);
        return;
    }
    QWidget::keyPressEvent(e);
}

} // namespace grn
