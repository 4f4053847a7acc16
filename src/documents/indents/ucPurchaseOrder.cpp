/*
 * Builds the purchase order entry control and runs it: header boxes, an item grid, a tab of
 * charges, a terms line and totals. The grid and the boxes hold the order while it is typed;
 * fromScreen gathers them into an OrderDoc, which doTotalling recomputes for display and saveData
 * hands to saveOrder, while showOrder does the reverse for a stored order. m_editing gates the
 * edits and m_newEntry tells a new order from a changed one. Showing an order disables the boxes,
 * so the commands that begin entry enable them afterwards and set m_editing last.
 */
#include "documents/indents/ucPurchaseOrder.h"
#include "controls/formservices.h"
#include "platform/ui/Named.h"
#include "reports/DocPrintOpeners.h"

#include "approval/cancellation.h"
#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "controls/formservices.h"
#include "controls/zuTextBox.h"
#include "documents/indents/frmMarkPicker.h"
#include "documents/indents/itemlines.h"
#include "documents/indents/orderdoc.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/OwnCheck.h"
#include "posting/storestock.h"
#include "platform/vb/Rounding.h"

#include <QComboBox>
#include <QAbstractSpinBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QResizeEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace indents {

namespace {

using ui::named;

// The store's places, more when the rate holds more (up to ten).
QString heldRateText(double rate, int decimals)
{
    // Tries the store's decimals first and adds one place at a time until the text reads back as
    // the same rate. With 2 decimals 12.5 gives "12.50", while 12.345 does not survive two places
    // and gives "12.345". The tolerance grows with the size of the rate, so binary noise in a
    // large one does not force extra places.
    for (int d = decimals; d < 10; ++d)
        if (std::abs(common::toDouble(vb::fixedText(rate, d)) - rate) <= 1e-12 * std::max(1.0, std::abs(rate)))
            return vb::fixedText(rate, d);
    return vb::fixedText(rate, 10);
}

QString plain(double v)
{
    return vb::fixedText(v, 2);
}

QDateEdit* dateBox(QWidget* parent, const char* name)
{
    auto* d = named(new QDateEdit(parent), name);
    d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// A rate, a per cent or a charge of the order: two decimals, never below zero.
controls::zuTextBox* figureBox(QWidget* parent)
{
    auto* b = new controls::zuTextBox(parent);
    b->setNumeric(true, 2, false);
    return b;
}

// The columns a clerk may type in, shared by the key press, the double click and the Enter walk.
// Gross and net are missing because doTotalling writes them; name, unit and group come with the
// item.
bool isEditable(int col)
{
    using C = ucPurchaseOrder::Col;
    return col == C::ColCode || col == C::ColQty || col == C::ColRate || col == C::ColDisc || col == C::ColTax;
}

} // namespace

ucPurchaseOrder::ucPurchaseOrder(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ucPurchaseOrder1"));
    auto* lay = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    txtorderno = named(new QLineEdit(this), "txtorderno");
    txtStoreDate = dateBox(this, "txtStoreDate");
    txtdeliverDate = dateBox(this, "txtdeliverDate");
    txtcno = named(new QLineEdit(this), "txtcno");
    lblnamevalue = named(new QLabel(this), "lblnamevalue");
    lblstatus = named(new QLabel(this), "lblstatus");
    lblusername = named(new QLabel(this), "lblusername");
    head->addWidget(new QLabel(QStringLiteral("Order no"), this), 0, 0);
    head->addWidget(txtorderno, 0, 1);
    head->addWidget(new QLabel(QStringLiteral("Date"), this), 0, 2);
    head->addWidget(txtStoreDate, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("Delivery"), this), 0, 4);
    head->addWidget(txtdeliverDate, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("Supplier"), this), 1, 0);
    head->addWidget(txtcno, 1, 1);
    head->addWidget(lblnamevalue, 1, 2, 1, 2);
    head->addWidget(lblstatus, 1, 4);
    head->addWidget(lblusername, 1, 5);
    lay->addLayout(head);

    tab1 = named(new QTabWidget(this), "tab1");
    fg = named(new ui::FlexGrid(this), "fg");
    fg->setEditsCells(true);   // a key opens a cell's editor or does nothing
    tab1->addTab(fg, QStringLiteral("&Items"));
    auto* other = new QWidget(this);
    auto* og = new QGridLayout(other);
    texdutyon = named(new QComboBox(other), "texdutyon");
    texdutyon->addItems({QStringLiteral("Qty"), QStringLiteral("Amount")});
    texdutyrate = named(figureBox(other), "texdutyrate");
    texdutyamt = named(new QLineEdit(other), "texdutyamt");
    teducessrate = named(figureBox(other), "teducessrate");
    teducessamt = named(new QLineEdit(other), "teducessamt");
    tsaletaxcatg = named(new QLineEdit(other), "tsaletaxcatg");
    tagform = named(new QComboBox(other), "tagform");
    tagform->setEditable(true);
    tstaxperc = named(figureBox(other), "tstaxperc");
    tstaxamt = named(new QLineEdit(other), "tstaxamt");
    // Worked out by the totalling from the rates and the lines: what they
    // show is what the net and the save take, so nothing is typed over them.
    for (QLineEdit* e : {texdutyamt, teducessamt, tstaxamt})
        e->setReadOnly(true);
    zutxtPacForw = named(figureBox(other), "zutxtPacForw");
    zutxtcartage = named(figureBox(other), "zutxtcartage");
    zutxtmiscCharge = named(figureBox(other), "zutxtmiscCharge");
    const QList<QPair<const char*, QWidget*>> fields = {
        {"Excise on", texdutyon},      {"Excise rate", texdutyrate}, {"Excise amount", texdutyamt},
        {"Cess %", teducessrate},      {"Cess amount", teducessamt}, {"Sale tax category", tsaletaxcatg},
        {"Form", tagform},             {"Sale tax %", tstaxperc},    {"Sale tax amount", tstaxamt},
        {"Packing/Forwarding", zutxtPacForw}, {"Cartage", zutxtcartage}, {"Misc. charges", zutxtmiscCharge}};
    // Two fields to a row, each a label and its box. Field 3, for example, lands in row 1 with its
    // label in column 2 and its box in column 3.
    int r = 0;
    for (const auto& f : fields) {
        og->addWidget(new QLabel(QString::fromLatin1(f.first), other), r / 2, (r % 2) * 2);
        og->addWidget(f.second, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    // No Alt letter: Alt+O is the host's OK; F12 reaches the tab.
    tab1->addTab(other, QStringLiteral("Other Informations"));
    txtterm = named(new QLineEdit(this), "txtterm");
    tab1->addTab(txtterm, QStringLiteral("&Terms And Conditions"));
    lay->addWidget(tab1, 1);
    // The last rates float over the control, in no layout: showing and
    // hiding them resizes nothing, so the grid's open box keeps its keys.
    // Only a hint to read, they never take the focus.
    FRMADDINFO = named(new QGroupBox(QStringLiteral("Last Rates for"), this), "FRMADDINFO");
    FRMADDINFO->setAutoFillBackground(true);
    FRMADDINFO->setFocusPolicy(Qt::NoFocus);
    auto* lastRates = new QVBoxLayout(FRMADDINFO);
    fg2 = named(new ui::FlexGrid(FRMADDINFO), "fg2");
    fg2->setMinimumHeight(90);
    fg2->setFocusPolicy(Qt::NoFocus);
    fg2->view()->setFocusPolicy(Qt::NoFocus);
    lastRates->addWidget(fg2);
    FRMADDINFO->hide();
    frmitembalance = named(new QGroupBox(QStringLiteral("Item Balance"), this), "frmitembalance");
    auto* bal = new QHBoxLayout(frmitembalance);
    lblItemname = named(new QLabel(frmitembalance), "lblItemname");
    lblItembal = named(new QLabel(frmitembalance), "lblItembal");
    bal->addWidget(new QLabel(QStringLiteral("Item Name:"), frmitembalance));
    bal->addWidget(lblItemname, 1);
    bal->addWidget(new QLabel(QStringLiteral("Balance:"), frmitembalance));
    bal->addWidget(lblItembal);
    lay->addWidget(frmitembalance);
    connect(tab1, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1)
            FRMADDINFO->hide();
    });

    auto* foot = new QHBoxLayout;
    lblnoofrowvalue = named(new QLabel(this), "lblnoofrowvalue");
    lbltotqtyvalue = named(new QLabel(this), "lbltotqtyvalue");
    lbltotamtvalue = named(new QLabel(this), "lbltotamtvalue");
    lblnetamtvalue = named(new QLabel(this), "lblnetamtvalue");
    for (const auto& p : QList<QPair<const char*, QLabel*>>{{"Rows", lblnoofrowvalue},
                                                           {"Total Qty", lbltotqtyvalue},
                                                           {"Total Amount", lbltotamtvalue},
                                                           {"Net Amount", lblnetamtvalue}}) {
        foot->addWidget(new QLabel(QString::fromLatin1(p.first), this));
        foot->addWidget(p.second);
    }
    lay->addLayout(foot);

    loadBlankGrid();
    connect(fg, &ui::FlexGrid::KeyPress, this, [this](int& keyAscii) {
        // Row 0 is the heading. The grid itself is not disabled outside entry, so this test is
        // what keeps a displayed order from being typed over.
        if (!m_editing || fg->row() < 1 || !isEditable(fg->col()))
            return;
        // A key on a filled code starts nothing; Enter opens it to type another.
        if (common::keyOnFilledCode(*fg, ColCode, keyAscii)) {
            keyAscii = 0;
            return;
        }
        // The pressed key is passed on to the editor as its first input, then zeroed so that the
        // grid does not handle it a second time.
        fg->editCell(fg->col() == ColCode ? ui::FlexGrid::EditorKind::Text : ui::FlexGrid::EditorKind::Number, keyAscii);
        keyAscii = 0;
    });
    // A figure outside its range, or a rate past the store's decimals, is
    // refused on its cell, as the save refuses it.
    fg->setFigureRangeFor([this](int, int col) -> std::optional<ui::FigureRange> {
        switch (col) {
        case ColQty: return orderLineRange(QStringLiteral("qty"), rateDecimals());
        case ColRate: return orderLineRange(QStringLiteral("rate"), rateDecimals());
        case ColDisc: return orderLineRange(QStringLiteral("discount"), rateDecimals());
        case ColTax: return orderLineRange(QStringLiteral("tax"), rateDecimals());
        default: return std::nullopt;
        }
    });
    // Enter and Tab walk the cells a clerk types, then on to the next line's code.
    fg->setNextCell([this](int row, int col, bool forward) -> std::pair<int, int> {
        // Columns of width 0 are hidden and skipped like the read-only ones. Going forward from
        // the rate, the walk passes unit and gross and stops at the discount.
        for (int c = col + (forward ? 1 : -1); c >= 0 && c < fg->cols(); c += forward ? 1 : -1)
            if (isEditable(c) && fg->colWidth(c) != 0)
                return {row, c};
        // After the tax of a line, the quantity of the next picked item.
        if (forward) {
            if (row + 1 >= fg->rows())
                return std::pair(-1, -1);
            // Lines added by a multiple pick already have their code, so the walk goes to their
            // quantity. A blank line, or a line when nothing was picked, is entered at its code.
            const bool picked = !collPickedItems.isEmpty() && !fg->textMatrix(row + 1, ColCode).trimmed().isEmpty();
            return std::pair(row + 1, int(picked ? ColQty : ColCode));
        }
        return row > 1 ? std::pair(row - 1, int(ColTax)) : std::pair(-1, -1);
    });
    connect(fg, &ui::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (UserControl_KeyDown(keyCode))
            keyCode = 0;
    });
    // Any move of the current cell refreshes the balance panel, so the balance is read again even
    // on a move within the same line.
    connect(fg, &ui::FlexGrid::RowColChange, this, [this] { ItemBal(fg->textMatrix(fg->row(), ColCode), fg->row()); });
    connect(fg, &ui::FlexGrid::DblClick, this, [this] {
        if (m_editing && fg->row() >= 1 && isEditable(fg->col()))
            fg->editCell(fg->col() == ColCode ? ui::FlexGrid::EditorKind::Text : ui::FlexGrid::EditorKind::Number, 13);
    });
    // Runs before the new text is stored, while the grid still holds the old code. m_codeBefore
    // carries that code over to itemCodeEdited, which runs from CellEdited and compares the two.
    // Writing to text decides what the cell will get.
    connect(fg, &ui::FlexGrid::ValidateEdit, this, [this](int row, int col, QString& text, bool&) {
        if (col != ColCode)
            return;
        m_codeBefore = fg->textMatrix(row, ColCode);
        const QString chosen = zuText1_Validate(text);
        text = keepsItsItem(m_codeBefore, text, chosen) ? m_codeBefore : chosen;
    });
    // A changed code fills its line first, so the totals that follow already use the item's rate
    // and tax.
    connect(fg, &ui::FlexGrid::CellEdited, this, [this](int row, int col) {
        if (col == ColCode)
            itemCodeEdited(row);
        doTotalling();
    });
    connect(tsaletaxcatg, &QLineEdit::editingFinished, this, [this] {
        if (!m_editing)
            return;
        // The category decides the tax per cent and the forms on offer. An unknown or empty
        // category gives 0 per cent and an empty form list. Setting the per cent from code does
        // not emit editingFinished, so the totals are worked out explicitly at the end.
        db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select * from STAX where code = ?"),
                                                        db::CursorType::Static, db::LockType::ReadOnly,
                                                        {tsaletaxcatg->text().trimmed()});
        tstaxperc->setText(rs.eof() ? QStringLiteral("0") : QString::number(common::toDouble(rs.value(QStringLiteral("tax")))));
        tagform->clear();
        if (!rs.eof())
            for (const char* f : {"form1", "form2", "form3", "form4", "form5"}) {
                const QString form = common::toText(rs.value(QString::fromLatin1(f))).trimmed();
                if (!form.isEmpty())
                    tagform->addItem(form);
            }
        doTotalling();
    });
    for (QLineEdit* e : {texdutyrate, teducessrate, zutxtPacForw, zutxtcartage, zutxtmiscCharge})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            // A text the box refuses is no figure to total: the order keeps the one it had.
            if (m_editing && ui::ownCheckMessage(e).isEmpty())
                doTotalling();
        });
    // The signal also comes when code sets the box, as LoadBlank and showOrder do. Outside entry
    // the test ignores it, so showing an order does not total lines that are not yet in the grid.
    connect(texdutyon, &QComboBox::currentIndexChanged, this, [this] {
        if (m_editing)
            doTotalling();
    });
    LoadBlank();
    // Has to come after the widgets are built, because it finds the boxes to switch off by
    // searching the children of this control.
    disable();
}

// Decimals for rates, from 0 to 6. Anything else in the setting, text or 7 for instance, counts as
// 0 and is not clamped. The cell ranges, the item fill and the save all ask here, so they agree on
// the number.
int ucPurchaseOrder::rateDecimals() const
{
    bool ok = false;
    const int d = common::getTuningValue(QStringLiteral("Sysratedec"), QStringLiteral("0")).trimmed().toInt(&ok);
    return ok && d >= 0 && d <= 6 ? d : 0;
}

void ucPurchaseOrder::loadBlankGrid()
{
    static const char* const heads[] = {"Code", "Name", "Quantity", "Rate", "Unit", "Gross Amt", "Discount",
                                        "Net Amount", "Tax%", "GRP", "Indent No"};
    // Both belong to the lines about to go. m_heldRate is keyed by row number, so an entry left
    // behind would be taken for the rate of whatever line comes to stand in that row.
    collPickedItems.clear();
    m_heldRate.clear();
    fg->clear();
    fg->setCols(ColCount);
    // One heading row and one blank line, so there is a place to type the first code.
    fg->setRows(2);
    fg->setFixedRows(1);
    fg->setFixedCols(0);
    for (int c = 0; c < ColCount; ++c) {
        fg->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg->setColWidth(c, c == ColName ? 3000 : 1444);
    }
}

void ucPurchaseOrder::LoadBlank()
{
    txtcno->clear();
    txtorderno->clear();
    lblnamevalue->clear();
    tsaletaxcatg->clear();
    txtStoreDate->setDate(QDate::currentDate());
    txtdeliverDate->setDate(QDate::currentDate());
    for (QLabel* l : {lbltotamtvalue, lblnetamtvalue, lbltotqtyvalue, lblnoofrowvalue, lblItemname, lblItembal})
        l->clear();
    for (QLineEdit* e : std::initializer_list<QLineEdit*>{texdutyamt, texdutyrate, teducessamt, teducessrate, tstaxperc,
                                                          tstaxamt, zutxtcartage, zutxtPacForw, zutxtmiscCharge})
        e->clear();
    // No choice at all: the current text is then empty, and fromScreen passes it on as such until
    // the clerk picks one.
    texdutyon->setCurrentIndex(-1);
}

// The flag changes before the signal goes out, so a slot that asks about the state sees the new
// one.
void ucPurchaseOrder::setEditing(bool on)
{
    m_editing = on;
    emit stateChanged();
}

// The order number is left out, since a new order has none until it is saved and an old one keeps
// its own. The sale tax per cent is left out too: it follows from the category. The excise and
// cess amounts are switched on but remain read-only.
void ucPurchaseOrder::SetEnabled()
{
    for (QWidget* w : {static_cast<QWidget*>(txtcno), static_cast<QWidget*>(txtStoreDate),
                       static_cast<QWidget*>(txtdeliverDate), static_cast<QWidget*>(texdutyamt),
                       static_cast<QWidget*>(texdutyrate), static_cast<QWidget*>(texdutyon),
                       static_cast<QWidget*>(teducessamt), static_cast<QWidget*>(teducessrate),
                       static_cast<QWidget*>(zutxtcartage), static_cast<QWidget*>(zutxtPacForw),
                       static_cast<QWidget*>(zutxtmiscCharge), static_cast<QWidget*>(tsaletaxcatg),
                       static_cast<QWidget*>(tagform), static_cast<QWidget*>(txtterm)})
        w->setEnabled(true);
}

// Switches off the text, date and combo boxes. The grid stays enabled for moving around and
// reading; edits in it are stopped by m_editing.
void ucPurchaseOrder::disable()
{
    // A date or combo box's own text box follows its box: switched off here,
    // it would stay grey after the box is switched on again.
    for (QLineEdit* w : findChildren<QLineEdit*>())
        if (!qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget()))
            w->setEnabled(false);
    for (QWidget* w : findChildren<QDateEdit*>())
        w->setEnabled(false);
    for (QWidget* w : findChildren<QComboBox*>())
        w->setEnabled(false);
}

// Empties the grid and then shows whatever order findOrder gives for the number in the box. If it
// gives none, the grid stays blank and the header boxes keep their contents.
void ucPurchaseOrder::formloading()
{
    txtorderno->setEnabled(false);
    tab1->setCurrentIndex(0);
    loadBlankGrid();
    fillData(txtorderno->text(), 1);
}

// The order of steps matters. formloading may show a stored order and switch the boxes off again,
// so blanking and enabling come after it. m_newEntry makes fromScreen leave the number empty, and
// setEditing comes last so that filling the boxes is not taken for typing.
void ucPurchaseOrder::cmdAdd_Click()
{
    m_newEntry = true;
    formloading();
    LoadBlank();
    loadBlankGrid();
    SetEnabled();
    lblusername->setText(gUserName);
    lblstatus->clear();
    txtStoreDate->setFocus();
    fg->setRowCol(1, ColCode);
    setEditing(true);
}

// Works on the order on screen and judges it by its status label. False means entry did not begin:
// the order is cancelled or approved, or there is no order number. A refusal for the first two is
// explained to the clerk; a missing number is passed over silently.
bool ucPurchaseOrder::cmdEdit()
{
    if (lblstatus->text() == QLatin1String("Canceled")) {
        ui::dialogs().msgBox(QStringLiteral("This bill has been canceled, so it can't be edited"), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        return false;
    }
    if (Approvalstatus()) {
        ui::dialogs().msgBox(QStringLiteral("Data cannot be saved after approval"), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        return false;
    }
    if (txtorderno->text().trimmed().isEmpty())
        return false;
    m_newEntry = false;
    SetEnabled();
    // Gives the clerk a free line below the stored ones for adding an item.
    ensureBlankRow();
    txtStoreDate->setFocus();
    setEditing(true);
    return true;
}

void ucPurchaseOrder::cmdCancel_Click()
{
    m_newEntry = false;
    // Cleared before formloading, so the abandoned number is not the one looked up again.
    txtorderno->clear();
    formloading();
    // Not redundant: fillData returns without switching anything off when it finds no order, and
    // the boxes would then stay open after the cancel.
    disable();
    setEditing(false);
}

void ucPurchaseOrder::cmdList()
{
    common::LookupArgs a;
    a.codeColumn = QStringLiteral("billno");
    a.table = QStringLiteral("docorder");
    // The list query is plain text with no place for bound values, so tc is put into it with its
    // quotes escaped.
    a.listQuery = QStringLiteral("select billno, name, acode, StoreDate, ramt as NetAmt, amt as BillAmt from DocOrder "
                                 "where tc = '")
                  + common::escapeQuotes(tc) + QStringLiteral("'");
    a.order = QStringLiteral("billno");
    a.orders = QStringLiteral("billno`StoreDate");
    a.extraCondition = QStringLiteral("1=0");   // the list always opens
    a.caption = QStringLiteral("Select order...");
    const QString chosen = common::lookupCode(a).trimmed();
    if (chosen.isEmpty())
        return;
    txtorderno->setText(chosen);
    fillData(chosen, 5);
    tab1->setCurrentIndex(0);
}

void ucPurchaseOrder::txtcno_Validate(bool&)
{
    // Leaving the box outside entry, or while it is switched off, must not bring up the client
    // lookup.
    if (!m_editing || !txtcno->isEnabled())
        return;
    txtcno->setText(txtcno->text().toUpper());
    common::LookupArgs a;
    a.value = txtcno->text();
    a.codeColumn = QStringLiteral("CODE");
    a.table = QStringLiteral("client");
    a.listQuery = QStringLiteral("select code, name from client where SGRP in ('DEBTOR','CREDITOR','CASH','ADVANCE')");
    a.order = QStringLiteral("NAME");
    a.orders = QStringLiteral("NAME`code");
    a.caption = QStringLiteral("Choose The Client Code");
    a.addRoutine = QStringLiteral("addClient");
    a.callingForm = QVariant::fromValue(static_cast<QObject*>(this));
    a.returnControl = txtcno;
    a.tagName = QStringLiteral("frmpocvalid");
    // The lookup's answer replaces the typed text, and the name is then read afresh for that code.
    // An empty answer clears both, so a name never stays beside a missing code.
    txtcno->setText(common::lookupCode(a));
    const QString code = txtcno->text().trimmed();
    lblnamevalue->setText(code.isEmpty() ? QString()
                                         : common::toText(gDbConnection->scalar(
                                                              QStringLiteral("select name from CLIENT where code = ?"), {code}))
                                               .trimmed());
}

// True tells the caller that the key is used up, and the grid's handler then zeroes it. F6, F7 and
// F8 are used up outside entry as well, where they change nothing.
bool ucPurchaseOrder::UserControl_KeyDown(int keyCode)
{
    FRMADDINFO->hide();   // any key puts the last rates away
    switch (keyCode) {
    case Qt::Key_F6:
        if (m_editing)
            deleteRow();
        return true;
    case Qt::Key_F7:
        if (m_editing)
            addPendingIndents(pickPendingIndents(gStoreGroup.trimmed(), txtorderno->text().trimmed(), this));
        return true;
    case Qt::Key_F8:
        if (m_editing)
            addItems(pickLowBalanceItems(gStoreGroup.trimmed(), txtStoreDate->date(), this));
        return true;
    case Qt::Key_F9:
        tab1->setCurrentIndex(0);
        return true;
    case Qt::Key_F12:
        tab1->setCurrentIndex(1);
        return true;
    default:
        return false;
    }
}

void ucPurchaseOrder::txtdeliverDate_LostFocus()
{
    fg->setCol(ColCode);
}

void ucPurchaseOrder::mousePressEvent(QMouseEvent* e)
{
    FRMADDINFO->hide();
    QWidget::mousePressEvent(e);
}

// Row 0 holds the headings and is not offered for deletion. The line is cleared through clearLine
// and the balance panel emptied with it. Whatever the answer, the focus returns to the grid after
// the question and the totals are worked out again.
void ucPurchaseOrder::deleteRow()
{
    const int r = fg->row();
    if (r > 0 && r < fg->rows()
        && ui::dialogs().msgBox(QStringLiteral("Do you want to delete this row?"), ui::MsgButtons::YesNo,
                                ui::MsgIcon::Question, {}, 2)
               == ui::MsgResult::Yes) {
        clearLine(fg, r);
        ItemBal(QString(), r);
    }
    common::safeSetFocus(fg->view());
    doTotalling();
}

// The name comes from the grid and the balance from the database. A row outside the lines leaves
// the panel as it is; an empty code shows a balance of 0 without a query.
void ucPurchaseOrder::ItemBal(const QString& Icode, int row)
{
    if (row <= 0 || row >= fg->rows())
        return;
    lblItemname->setText(fg->textMatrix(row, ColName));
    const QString code = Icode.trimmed();
    double balance = 0;
    if (!code.isEmpty()) {
        // The balance is a hint beside the line: a failed read shows none.
        try {
            balance = first::getLineItemBalance(txtorderno->text().trimmed(), code, gStoreGroup, tc);
        } catch (const std::exception&) {
        }
    }
    // Up to 15 significant digits without trailing zeros: 12.5 stays "12.5", and 1234567 is
    // written out in full instead of in exponent form.
    lblItembal->setText(QString::number(balance, 'g', 15));
}

// Turns typed text into item codes in up to two steps. Text that is not an existing code first
// brings up the groups, and the chosen group narrows the item list; a known code goes straight to
// the items. The returned code is for the edited line, while the codes in the result list wait in
// collPickedItems until itemCodeEdited adds them as further lines.
QString ucPurchaseOrder::zuText1_Validate(const QString& typed)
{
    // Emptied before the early return, so that clearing a code cannot add the picks of an earlier
    // lookup once more.
    collPickedItems.clear();
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return {};   // a cleared code: no lists
    QString groupCondition;
    if (common::isValueAbsent(QStringLiteral("S"), text, QStringLiteral("Code"), QStringLiteral("Medimast"), QString())) {
        common::LookupArgs g;
        g.value = text;
        g.codeColumn = QStringLiteral("CODE");
        g.table = QStringLiteral("IGROUP");
        g.listQuery = QStringLiteral("select * from IGROUP");
        g.order = QStringLiteral("NAME");
        g.orders = QStringLiteral("NAME`code");
        g.caption = QStringLiteral("Choose Group ");
        g.tagName = QStringLiteral("frmpoitemvalid");
        // No group chosen (Esc, or no groups at all): every in-use item is offered.
        const QString group = common::lookupCode(g).trimmed();
        if (!group.isEmpty())
            groupCondition = QStringLiteral(" and igrp in ('") + common::escapeQuotes(group) + QStringLiteral("')");
    }
    const QString inUse = QStringLiteral(" (medimast.notinuse is null or medimast.notinuse=0)");
    common::LookupArgs a;
    a.value = text;
    a.codeColumn = QStringLiteral("CODE");
    a.table = QStringLiteral("MediMast");
    a.extraCondition = inUse;
    a.listQuery = QStringLiteral("select * from MediMast where ") + inUse + QStringLiteral(" ") + groupCondition;
    a.order = QStringLiteral("name");
    a.orders = QStringLiteral("NAME`code`iGRP");
    a.caption = QStringLiteral("Choose Items  ");
    a.tagName = QStringLiteral("frmpogrpitem");
    a.multiSelect = true;
    a.results = std::make_shared<common::CodeList>();
    const QString first = common::lookupCode(a).trimmed();
    // The result list counts from 1, hence the loop up to and including its count.
    for (int i = 1; i <= a.results->count(); ++i)
        if (!a.results->item(i).trimmed().isEmpty())
            collPickedItems << a.results->item(i).trimmed();
    return first;
}

// Runs once the grid has stored the code, and expects m_codeBefore and collPickedItems as
// ValidateEdit left them. The line itself is filled first, then the further picks become lines
// below, and the last rates and the balance are shown for the edited line.
void ucPurchaseOrder::itemCodeEdited(int row)
{
    const QString code = fg->textMatrix(row, ColCode).trimmed();
    dropUncodedLine(fg, row, ColCode);
    // Leaving a line's code as it was keeps its quantity and rate.
    if (!code.isEmpty() && code.toUpper() != m_codeBefore.trimmed().toUpper())
        fillItem(row);
    if (!collPickedItems.isEmpty()) {
        // Adding lines changes the number of rows. The cell the clerk was on is noted and
        // restored, so Enter goes on from the edited line and not from the last one added.
        const int at = fg->row();
        const int col = fg->col();
        addItems(collPickedItems);
        fg->setRowCol(at, col);
    }
    showinglastrate(row);
    ItemBal(code, row);
}

void ucPurchaseOrder::cmdNext()
{
    fillData(txtorderno->text().trimmed(), 2);
    tab1->setCurrentIndex(0);
}

void ucPurchaseOrder::cmdBAck()
{
    fillData(txtorderno->text().trimmed(), 3);
    tab1->setCurrentIndex(0);
}

// The label is the only place this control keeps the status, so the test depends on the exact
// word. orderStatusText must go on yielding "Approved" for such orders, or cmdEdit would open
// them.
bool ucPurchaseOrder::Approvalstatus() const
{
    return lblstatus->text() == QLatin1String("Approved");
}

QString ucPurchaseOrder::status() const
{
    return lblstatus->text();
}

QString ucPurchaseOrder::orderNo() const
{
    return txtorderno->text().trimmed();
}

// Shows up to two earlier lines for this item and the supplier now in the box, newest first, in
// the floating frame. With no supplier typed yet the query looks for an empty supplier code.
void ucPurchaseOrder::showinglastrate(int row)
{
    const QString code = fg->textMatrix(row, ColCode).trimmed();
    if (code.isEmpty())
        return;
    // A failed read leaves the frame as it was: the rates are only a hint.
    try {
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select StoreDate, BILLNO, RATE, qty, DISCP, ADDP from DocOrdertr where ICODE = ? and "
                           "ACODE = ? and TC = ? order by StoreDate desc, billno desc"),
            db::CursorType::Static, db::LockType::ReadOnly, {code, txtcno->text().trimmed(), tc});
        fg2->clear();
        fg2->setRows(3);
        fg2->setCols(6);
        fg2->setFixedRows(1);
        fg2->setFixedCols(0);
        static const char* const heads[] = {"Billno", "Date", "Rate", "Qty", "Disc(%)", "Add(%)"};
        for (int c = 0; c < 6; ++c)
            fg2->setTextMatrix(0, c, QString::fromLatin1(heads[c]));
        fg2->setColWidth(1, 1300);
        // Row 0 is the heading, so r is one more than the number of lines found: 1 for none, 3 for
        // two. The test after the loop therefore shows the frame from the first line found.
        int r = 1;
        for (; r <= 2 && !rs.eof(); ++r, rs.moveNext()) {
            const auto plain = [&](const char* f) {
                return QString::number(common::toDouble(rs.value(QString::fromLatin1(f))), 'g', 15);
            };
            fg2->setTextMatrix(r, 0, common::toText(rs.value(QStringLiteral("BILLNO"))).trimmed());
            fg2->setTextMatrix(r, 1, QLocale(QLocale::English).toString(rs.value(QStringLiteral("StoreDate")).toDate(),
                                                                        QStringLiteral("dd/MMM/yyyy")));
            fg2->setTextMatrix(r, 2, plain("RATE"));
            fg2->setTextMatrix(r, 3, plain("qty"));
            fg2->setTextMatrix(r, 4, plain("DISCP"));
            fg2->setTextMatrix(r, 5, plain("ADDP"));
        }
        if (r > 1) {
            FRMADDINFO->setTitle(QStringLiteral("Last Rates for  ") + code);
            // Placed before it is shown, then raised above the tab pages, which lie in the same
            // area of the control.
            placeLastRates();
            FRMADDINFO->show();
            FRMADDINFO->raise();
        }
    } catch (const std::exception&) {
    }
}

// At the foot of the tab strip's page, on its right; over its top when the
// foot would hide the current cell.
void ucPurchaseOrder::placeLastRates()
{
    const QRect page = tab1->geometry();
    const QSize want = FRMADDINFO->sizeHint();
    // At least 520 by 130, or more if the contents ask for it, but not beyond the page. On a page
    // 400 wide the frame is 400 wide.
    const int w = qMin(page.width(), qMax(want.width(), 520));
    const int h = qMin(page.height(), qMax(want.height(), 130));
    // QRect counts its right and bottom edge as the last pixel inside, hence the + 1. With a page
    // from 0 to 799 and a width of 520 the frame starts at 280 and ends at 799.
    QRect at(page.right() - w + 1, page.bottom() - h + 1, w, h);
    // The cell is given in the grid's coordinates, while the frame is placed in those of this
    // control. It must be mapped before the two are compared.
    const QRect cell = fg->cellRect(fg->row(), fg->col());
    if (cell.isValid() && at.intersects(QRect(fg->mapTo(this, cell.topLeft()), cell.size())))
        at.moveTop(page.top() + tab1->tabBar()->height());
    FRMADDINFO->setGeometry(at);
}

void ucPurchaseOrder::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The frame is in no layout, so nobody else moves it when the control changes size.
    if (FRMADDINFO->isVisible())
        placeLastRates();
}

// Looks at the last row alone: a coded one gets an empty line after it, an uncoded one is the free
// line already.
void ucPurchaseOrder::ensureBlankRow()
{
    if (!fg->textMatrix(fg->rows() - 1, ColCode).trimmed().isEmpty())
        fg->setRows(fg->rows() + 1);
}

// Writes the item's master data into the line and resets the quantity to 0, so callers with a
// quantity of their own must set it afterwards. The discount and the indent number are not
// touched.
void ucPurchaseOrder::fillItem(int row)
{
    const QString code = fg->textMatrix(row, ColCode).trimmed();
    if (code.isEmpty())
        return;
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select code, name, taxp, unit, grp, prate, rate from MediMast where code = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {code});
    if (rs.eof())
        return;   // the code stays as typed; the save refuses an unknown item
    // The prate comes first, and the rate stands in when prate is 0. With prate 0 and rate 15.5
    // the line gets 15.5, written with the store's rate decimals.
    double rate = common::toDouble(rs.value(QStringLiteral("prate")));
    if (rate == 0)
        rate = common::toDouble(rs.value(QStringLiteral("rate")));
    fg->setTextMatrix(row, ColCode, common::toText(rs.value(QStringLiteral("code"))).trimmed());
    fg->setTextMatrix(row, ColName, common::toText(rs.value(QStringLiteral("name"))).trimmed());
    fg->setTextMatrix(row, ColQty, QStringLiteral("0"));
    fg->setTextMatrix(row, ColRate, vb::fixedText(rate, rateDecimals()));
    fg->setTextMatrix(row, ColUnit, common::toText(rs.value(QStringLiteral("unit"))).trimmed());
    fg->setTextMatrix(row, ColTax, QString::number(common::toDouble(rs.value(QStringLiteral("taxp")))));
    fg->setTextMatrix(row, ColGrp, common::toText(rs.value(QStringLiteral("grp"))).trimmed());
    // Done after the code is in place, since the last row has to be seen as filled for a new one
    // to be added.
    ensureBlankRow();
}

void ucPurchaseOrder::addPendingIndents(const QList<PendingIndentLine>& lines)
{
    if (!m_editing)
        return;
    for (const PendingIndentLine& l : lines) {
        int row = fg->rows() - 1;
        // Uses the blank last line when there is one. An unknown item makes fillItem return before
        // it adds a blank line, so the next indent has to add its own here or it would overwrite
        // that item.
        if (!fg->textMatrix(row, ColCode).trimmed().isEmpty()) {
            fg->setRows(fg->rows() + 1);
            row = fg->rows() - 1;
        }
        fg->setTextMatrix(row, ColCode, l.icode);
        fillItem(row);
        // After fillItem, which has just put 0 there. The same item from two indents makes two
        // lines, each with its own indent number.
        fg->setTextMatrix(row, ColQty, QString::number(l.pending));
        fg->setTextMatrix(row, ColIndent, l.indent);
    }
    fg->setCol(ColQty);
    doTotalling();
}

// Adds one line per code, even for a code already in the grid, and leaves the quantity empty for
// the clerk to type. It does no totalling itself; after a code edit the CellEdited handler does
// that.
void ucPurchaseOrder::addItems(const QStringList& codes)
{
    if (!m_editing)
        return;
    for (const QString& code : codes) {
        int row = fg->rows() - 1;
        if (!fg->textMatrix(row, ColCode).trimmed().isEmpty()) {
            fg->setRows(fg->rows() + 1);
            row = fg->rows() - 1;
        }
        fg->setTextMatrix(row, ColCode, code);
        fillItem(row);
        fg->setTextMatrix(row, ColQty, QString());
    }
}

// Collects what was typed. Amounts are not read from the boxes, because recompute derives them
// from the lines and rates. A new order goes out with an empty number.
OrderDoc ucPurchaseOrder::fromScreen() const
{
    OrderDoc d;
    d.tc = tc;
    d.billNo = m_newEntry ? QString() : txtorderno->text().trimmed();
    d.date = txtStoreDate->date();
    d.deliver = txtdeliverDate->date();
    d.acode = txtcno->text().trimmed();
    d.name = lblnamevalue->text();
    d.exdutyOn = texdutyon->currentText();
    d.exdutyRate = texdutyrate->value();
    d.cessRate = teducessrate->value();
    d.taxhead = tsaletaxcatg->text().trimmed();
    d.form = tagform->currentText();
    d.staxp = tstaxperc->value();
    d.packgood = zutxtPacForw->value();
    d.cartage = zutxtcartage->value();
    d.mischarge = zutxtmiscCharge->value();
    d.terms = txtterm->text();
    for (int r = 1; r < fg->rows(); ++r) {
        const QString code = fg->textMatrix(r, ColCode).trimmed();
        // Uncoded rows are skipped, so a line's position in the document is not its row in the
        // grid. doTotalling and the refusal handling in saveData have to allow for that.
        if (code.isEmpty())
            continue;
        OrderLine l;
        l.icode = code;
        l.descr = fg->textMatrix(r, ColName);
        l.unit = fg->textMatrix(r, ColUnit);
        l.igrp = fg->textMatrix(r, ColGrp);
        l.indentCode = fg->textMatrix(r, ColIndent).trimmed();
        l.qty = common::toDouble(fg->textMatrix(r, ColQty));
        l.rate = common::toDouble(fg->textMatrix(r, ColRate));
        // True while the cell still shows exactly the text showOrder put there. A rate held as
        // "12.345" in a store with 2 decimals stays marked as held; typed over as "12.35" it is an
        // ordinary rate again.
        l.rateHeld = m_heldRate.contains(r) && m_heldRate.value(r) == fg->textMatrix(r, ColRate);
        l.discp = common::toDouble(fg->textMatrix(r, ColDisc));
        l.taxp = common::toDouble(fg->textMatrix(r, ColTax));
        d.lines << l;
    }
    return d;
}

// Recomputes a throwaway copy of the order and writes the derived figures back. It changes no
// typed figure, so it can run after any edit.
void ucPurchaseOrder::doTotalling()
{
    OrderDoc d = fromScreen();
    d.recompute();
    int i = 0;
    for (int r = 1; r < fg->rows(); ++r) {
        if (fg->textMatrix(r, ColCode).trimmed().isEmpty())
            continue;
        fg->setTextMatrix(r, ColGross, plain(d.lines.at(i).gross));
        fg->setTextMatrix(r, ColNet, plain(d.lines.at(i).net));
        ++i;
    }
    texdutyamt->setText(plain(d.exduty));
    teducessamt->setText(plain(d.cess));
    tstaxamt->setText(plain(d.staxamt));
    lblnetamtvalue->setText(plain(d.ramt));
    lblnoofrowvalue->setText(QString::number(d.lines.size()));
    lbltotqtyvalue->setText(QString::number(d.totalQty));
    lbltotamtvalue->setText(plain(d.amt));
}

// True when the order is stored. On a refusal it returns false with saveFlag set and entry still
// open, and nothing on screen is lost. With msg false the success message is left out.
bool ucPurchaseOrder::saveData(bool msg)
{
    saveFlag = false;
    if (!m_editing || m_saving)
        return false;   // one document per command
    // Set before the open cell is committed, because committing a code can open lookups, and a
    // second save command arriving meanwhile has to be turned away.
    m_saving = true;
    // Brings the text of a cell still being edited into the grid; fromScreen reads the grid and
    // would otherwise take the old value.
    fg->commitEdit();
    OrderDoc d = fromScreen();
    const SaveOutcome out = saveOrder(d, m_newEntry, rateDecimals());
    m_saving = false;
    if (out.result != SaveResult::Saved) {
        saveFlag = true;   // stays in entry
        // The cursor goes to the box or the line's cell the refusal names,
        // whatever page shows.
        common::LineGrid lines;
        lines.grid = fg;
        lines.codeCol = ColCode;
        lines.focusCol = ColQty;
        // The refusal counts order lines, the grid counts rows. This list translates between them,
        // since uncoded rows are not part of the order.
        lines.rowOfLine = common::LineGrid::rowsWithCode(fg, ColCode);
        lines.cellOf = [](int row, const QString& column) -> std::pair<int, int> {
            if (column == QLatin1String("code"))
                return {row, int(ColCode)};
            if (column == QLatin1String("rate"))
                return {row, int(ColRate)};
            if (column == QLatin1String("discount"))
                return {row, int(ColDisc)};
            if (column == QLatin1String("tax"))
                return {row, int(ColTax)};
            if (column == QLatin1String("amount"))
                return {row, int(ColNet)};
            // The quantity cell also serves any column name not listed above.
            return {row, int(ColQty)};
        };
        common::showFailure(this, QString(), out.place, lines);
        return false;
    }
    // Both flags change before the order is read back, so showOrder takes the user name from the
    // stored order and setting its boxes does not count as typing.
    m_newEntry = false;
    setEditing(false);
    // A new order went out without a number, so d must have been given one by saveOrder for this
    // to find it.
    fillData(d.billNo, 5);
    // After fillData, because showOrder writes the status label too and would replace this text.
    if (!out.approved)
        lblstatus->setText(QStringLiteral("UnApproved"));
    if (msg)
        ui::dialogs().msgBox(QStringLiteral("Data save successfully"));
    tab1->setCurrentIndex(0);
    disable();
    return true;
}

// Puts a stored order on the screen: header, grid, totals, then the stored amounts over the
// computed ones. It reads no database and does not touch the enabled state; fillData sees to that.
void ucPurchaseOrder::showOrder(const OrderDoc& d)
{
    txtorderno->setText(d.billNo);
    txtcno->setText(d.acode);
    lblnamevalue->setText(d.name);
    txtStoreDate->setDate(d.date);
    txtdeliverDate->setDate(d.deliver);
    texdutyrate->setText(QString::number(d.exdutyRate));
    teducessrate->setText(QString::number(d.cessRate));
    tstaxperc->setText(QString::number(d.staxp));
    zutxtPacForw->setText(QString::number(d.packgood));
    zutxtcartage->setText(QString::number(d.cartage));
    zutxtmiscCharge->setText(QString::number(d.mischarge));
    // Setting the text emits no editingFinished, so the category lookup does not run and the
    // stored tax per cent and form stay as they are.
    tsaletaxcatg->setText(d.taxhead);
    tagform->setEditText(d.form);
    txtterm->setText(d.terms);
    const QString on = d.exdutyOn.trimmed().toUpper();
    // An order without an entry here is shown as Qty, the first choice; any text other than QTY
    // selects Amount.
    texdutyon->setCurrentIndex(on == QLatin1String("QTY") || on.isEmpty() ? 0 : 1);
    lblstatus->setText(orderStatusText(d.status));
    // Clears the old lines together with their held rates, so it has to come before the loop that
    // records new ones.
    loadBlankGrid();
    int row = 1;
    for (const OrderLine& l : d.lines) {
        if (row >= fg->rows())
            fg->setRows(row + 1);
        fg->setTextMatrix(row, ColCode, l.icode);
        fg->setTextMatrix(row, ColName, l.descr);
        fg->setTextMatrix(row, ColQty, QString::number(l.qty));
        // The rate as the order holds it: fewer places now set in the store
        // reprice nothing the clerk did not retype.
        const QString rate = heldRateText(l.rate, rateDecimals());
        fg->setTextMatrix(row, ColRate, rate);
        // Remembers the exact text written to the cell. fromScreen compares against it to tell a
        // rate left alone from a retyped one.
        m_heldRate.insert(row, rate);
        fg->setTextMatrix(row, ColUnit, l.unit);
        fg->setTextMatrix(row, ColDisc, QString::number(l.discp));
        fg->setTextMatrix(row, ColTax, QString::number(l.taxp));
        fg->setTextMatrix(row, ColGrp, l.igrp);
        fg->setTextMatrix(row, ColIndent, l.indentCode);
        ++row;
    }
    if (!d.lines.isEmpty())
        lblusername->setText(m_newEntry ? gUserName : d.userName);
    // Fills what the document does not bring to the grid here: gross and net of the lines, the row
    // count, and the total quantity and amount.
    doTotalling();
    // The stored amounts are what was saved; show them as saved.
    texdutyamt->setText(plain(d.exduty));
    teducessamt->setText(plain(d.cess));
    tstaxamt->setText(plain(d.staxamt));
    lblnetamtvalue->setText(plain(d.ramt));
}

// Every stored order reaches the screen through here. The flag goes on to findOrder: cmdNext
// passes 2, cmdBAck 3, and callers that know the exact number 5. When nothing is found the screen
// stays as it was; otherwise the boxes end up switched off, so entry has to enable them
// afterwards.
void ucPurchaseOrder::fillData(const QString& pcode, int flag)
{
    const std::optional<OrderDoc> d = findOrder(pcode, flag);
    if (!d)
        return;
    showOrder(*d);
    disable();
}

// The checks run from cheap to final: a number on screen, not already cancelled, a manager, no
// goods received against the order, and then the confirmation. The first one that fails ends it
// with the order unchanged.
void ucPurchaseOrder::CancelPurchaseOrder()
{
    const QString number = txtorderno->text().trimmed();
    if (number.isEmpty())
        return;
    if (lblstatus->text() == QLatin1String("Canceled")) {
        ui::dialogs().msgBox(QStringLiteral("This bill is already canceled"));
        return;
    }
    if (!common::isManagerUser(true))
        return;
    if (isOrderReceived(number)) {
        ui::dialogs().msgBox(QStringLiteral("Goods have been received against this order, so it can't be cancelled"));
        return;
    }
    // Read again after the cancellation so that the label shows the new status, which cmdEdit and
    // this method go by.
    if (first::confirmCancelOrder(number, tc))
        fillData(number, 5);
}

namespace {

// The request carries the number and tc and no screen contents, so changes not yet saved are not
// handed over for printing. The opener is found by its name; when openDocPrint returns false the
// clerk gets a message instead of a print.
void printStoredOrder(const QString& no, const QString& tc, bool preview)
{
    reports::DocPrintRequest r;
    r.docNo = no;
    r.tc = tc;
    r.preview = preview;
    if (!reports::openDocPrint(QStringLiteral("ucPurchaseOrder.printbill"), r))
        ui::dialogs().msgBox(QStringLiteral("The print of this document is not available in this version"));
}

}  // namespace

void ucPurchaseOrder::previewbil()
{
    m_newEntry = false;
    printStoredOrder(txtorderno->text().trimmed(), tc, true);
}

void ucPurchaseOrder::printbill()
{
    m_newEntry = false;
    printStoredOrder(txtorderno->text().trimmed(), tc, false);
}

} // namespace indents
