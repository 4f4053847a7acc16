#include "documents/indents/ucPurchaseOrder.h"
#include "platform/ui/Named.h"
#include "reports/DocPrintOpeners.h"

#include "approval/cancellation.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "documents/indents/frmMarkPicker.h"
#include "documents/indents/orderdoc.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"

#include <QComboBox>
#include <QAbstractSpinBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QVBoxLayout>

namespace indents {

namespace {

using ui::named;

QString plain(double v)
{
    return QString::number(v, 'f', 2);
}

QDateEdit* dateBox(QWidget* parent, const char* name)
{
    auto* d = named(new QDateEdit(parent), name);
    d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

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
    tab1->addTab(fg, QStringLiteral("&Items"));
    auto* other = new QWidget(this);
    auto* og = new QGridLayout(other);
    texdutyon = named(new QComboBox(other), "texdutyon");
    texdutyon->addItems({QStringLiteral("Qty"), QStringLiteral("Amount")});
    texdutyrate = named(new QLineEdit(other), "texdutyrate");
    texdutyamt = named(new QLineEdit(other), "texdutyamt");
    teducessrate = named(new QLineEdit(other), "teducessrate");
    teducessamt = named(new QLineEdit(other), "teducessamt");
    tsaletaxcatg = named(new QLineEdit(other), "tsaletaxcatg");
    tagform = named(new QComboBox(other), "tagform");
    tagform->setEditable(true);
    tstaxperc = named(new QLineEdit(other), "tstaxperc");
    tstaxamt = named(new QLineEdit(other), "tstaxamt");
    zutxtPacForw = named(new QLineEdit(other), "zutxtPacForw");
    zutxtcartage = named(new QLineEdit(other), "zutxtcartage");
    zutxtmiscCharge = named(new QLineEdit(other), "zutxtmiscCharge");
    const QList<QPair<const char*, QWidget*>> fields = {
        {"Excise on", texdutyon},      {"Excise rate", texdutyrate}, {"Excise amount", texdutyamt},
        {"Cess %", teducessrate},      {"Cess amount", teducessamt}, {"Sale tax category", tsaletaxcatg},
        {"Form", tagform},             {"Sale tax %", tstaxperc},    {"Sale tax amount", tstaxamt},
        {"Packing/Forwarding", zutxtPacForw}, {"Cartage", zutxtcartage}, {"Misc. charges", zutxtmiscCharge}};
    int r = 0;
    for (const auto& f : fields) {
        og->addWidget(new QLabel(QString::fromLatin1(f.first), other), r / 2, (r % 2) * 2);
        og->addWidget(f.second, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    tab1->addTab(other, QStringLiteral("Other Information"));
    txtterm = named(new QLineEdit(this), "txtterm");
    tab1->addTab(txtterm, QStringLiteral("&Terms And Conditions"));
    lay->addWidget(tab1, 1);
    FRMADDINFO = named(new QGroupBox(QStringLiteral("Last Rates for"), this), "FRMADDINFO");
    auto* lastRates = new QVBoxLayout(FRMADDINFO);
    fg2 = named(new ui::FlexGrid(FRMADDINFO), "fg2");
    fg2->setMinimumHeight(90);
    lastRates->addWidget(fg2);
    lay->addWidget(FRMADDINFO);
    FRMADDINFO->hide();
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
        if (!m_editing || fg->row() < 1 || !isEditable(fg->col()))
            return;
        fg->editCell(fg->col() == ColCode ? ui::FlexGrid::EditorKind::Text : ui::FlexGrid::EditorKind::Number, keyAscii);
        keyAscii = 0;
    });
    // Enter and Tab walk the cells a clerk types, then on to the next line's code.
    fg->setNextCell([this](int row, int col, bool forward) -> std::pair<int, int> {
        for (int c = col + (forward ? 1 : -1); c >= 0 && c < fg->cols(); c += forward ? 1 : -1)
            if (isEditable(c) && fg->colWidth(c) != 0)
                return {row, c};
        if (forward)
            return row + 1 < fg->rows() ? std::pair(row + 1, int(ColCode)) : std::pair(-1, -1);
        return row > 1 ? std::pair(row - 1, int(ColTax)) : std::pair(-1, -1);
    });
    connect(fg, &ui::FlexGrid::KeyDown, this, [this](int& keyCode, int shift) {
        FRMADDINFO->hide();   // any key puts the last rates away
        if (!m_editing)
            return;
        if (keyCode == 118) {   // F7
            keyCode = 0;
            addPendingIndents(pickPendingIndents(gStoreGroup.trimmed(), txtorderno->text().trimmed(), this));
        } else if (keyCode == 119) {   // F8
            keyCode = 0;
            addItems(pickLowBalanceItems(gStoreGroup.trimmed(), txtStoreDate->date(), this));
        }
    });
    connect(fg, &ui::FlexGrid::DblClick, this, [this] {
        if (m_editing && fg->row() >= 1 && isEditable(fg->col()))
            fg->editCell(fg->col() == ColCode ? ui::FlexGrid::EditorKind::Text : ui::FlexGrid::EditorKind::Number, 13);
    });
    connect(fg, &ui::FlexGrid::CellEdited, this, [this](int row, int col) {
        if (col == ColCode) {
            fillItem(row);
            showinglastrate(row);
        }
        doTotalling();
    });
    connect(txtcno, &QLineEdit::editingFinished, this, [this] {
        if (!m_editing)
            return;
        lblnamevalue->setText(common::toText(gDbConnection->scalar(QStringLiteral("select name from CLIENT where code = ?"),
                                                                   {txtcno->text().trimmed()}))
                                  .trimmed());
    });
    connect(tsaletaxcatg, &QLineEdit::editingFinished, this, [this] {
        if (!m_editing)
            return;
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
        connect(e, &QLineEdit::editingFinished, this, [this] {
            if (m_editing)
                doTotalling();
        });
    connect(texdutyon, &QComboBox::currentIndexChanged, this, [this] {
        if (m_editing)
            doTotalling();
    });
    LoadBlank();
    disable();
}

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
    fg->clear();
    fg->setCols(ColCount);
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
    for (QLabel* l : {lbltotamtvalue, lblnetamtvalue, lbltotqtyvalue, lblnoofrowvalue})
        l->clear();
    for (QLineEdit* e : {texdutyamt, texdutyrate, teducessamt, teducessrate, tstaxperc, tstaxamt, zutxtcartage,
                         zutxtPacForw, zutxtmiscCharge})
        e->clear();
    texdutyon->setCurrentIndex(-1);
}

void ucPurchaseOrder::setEditing(bool on)
{
    m_editing = on;
    emit stateChanged();
}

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

void ucPurchaseOrder::formloading()
{
    txtorderno->setEnabled(false);
    tab1->setCurrentIndex(0);
    loadBlankGrid();
    fillData(txtorderno->text(), 1);
}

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
    ensureBlankRow();
    txtStoreDate->setFocus();
    setEditing(true);
    return true;
}

void ucPurchaseOrder::cmdCancel_Click()
{
    m_newEntry = false;
    txtorderno->clear();
    formloading();
    disable();
    setEditing(false);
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
            FRMADDINFO->show();
        }
    } catch (const std::exception&) {
    }
}

void ucPurchaseOrder::ensureBlankRow()
{
    if (!fg->textMatrix(fg->rows() - 1, ColCode).trimmed().isEmpty())
        fg->setRows(fg->rows() + 1);
}

void ucPurchaseOrder::fillItem(int row)
{
    const QString code = fg->textMatrix(row, ColCode).trimmed();
    if (code.isEmpty())
        return;
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select code, name, taxp, unit, grp, prate, rate from MediMast where code = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {code});
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("Item ") + code + QStringLiteral(" does not exist"));
        fg->setTextMatrix(row, ColCode, QString());
        return;
    }
    double rate = common::toDouble(rs.value(QStringLiteral("prate")));
    if (rate == 0)
        rate = common::toDouble(rs.value(QStringLiteral("rate")));
    fg->setTextMatrix(row, ColCode, common::toText(rs.value(QStringLiteral("code"))).trimmed());
    fg->setTextMatrix(row, ColName, common::toText(rs.value(QStringLiteral("name"))).trimmed());
    if (fg->textMatrix(row, ColQty).trimmed().isEmpty())
        fg->setTextMatrix(row, ColQty, QStringLiteral("0"));
    fg->setTextMatrix(row, ColRate, QString::number(rate, 'f', rateDecimals()));
    fg->setTextMatrix(row, ColUnit, common::toText(rs.value(QStringLiteral("unit"))).trimmed());
    fg->setTextMatrix(row, ColTax, QString::number(common::toDouble(rs.value(QStringLiteral("taxp")))));
    fg->setTextMatrix(row, ColGrp, common::toText(rs.value(QStringLiteral("grp"))).trimmed());
    ensureBlankRow();
}

void ucPurchaseOrder::addPendingIndents(const QList<PendingIndentLine>& lines)
{
    if (!m_editing)
        return;
    for (const PendingIndentLine& l : lines) {
        int row = fg->rows() - 1;
        if (!fg->textMatrix(row, ColCode).trimmed().isEmpty()) {
            fg->setRows(fg->rows() + 1);
            row = fg->rows() - 1;
        }
        fg->setTextMatrix(row, ColCode, l.icode);
        fillItem(row);
        fg->setTextMatrix(row, ColQty, QString::number(l.pending));
        fg->setTextMatrix(row, ColIndent, l.indent);
    }
    fg->setCol(ColQty);
    doTotalling();
}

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
    d.exdutyRate = common::toDouble(texdutyrate->text());
    d.cessRate = common::toDouble(teducessrate->text());
    d.taxhead = tsaletaxcatg->text().trimmed();
    d.form = tagform->currentText();
    d.staxp = common::toDouble(tstaxperc->text());
    d.packgood = common::toDouble(zutxtPacForw->text());
    d.cartage = common::toDouble(zutxtcartage->text());
    d.mischarge = common::toDouble(zutxtmiscCharge->text());
    d.terms = txtterm->text();
    for (int r = 1; r < fg->rows(); ++r) {
        const QString code = fg->textMatrix(r, ColCode).trimmed();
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
        l.discp = common::toDouble(fg->textMatrix(r, ColDisc));
        l.taxp = common::toDouble(fg->textMatrix(r, ColTax));
        d.lines << l;
    }
    return d;
}

void ucPurchaseOrder::doTotalling()
{
    OrderDoc d = fromScreen();
    d.recompute(rateDecimals());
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

bool ucPurchaseOrder::saveData(bool msg)
{
    saveFlag = false;
    if (!m_editing || m_saving)
        return false;   // one document per command
    m_saving = true;
    fg->commitEdit();
    OrderDoc d = fromScreen();
    const SaveOutcome out = saveOrder(d, m_newEntry, rateDecimals());
    m_saving = false;
    if (out.result != SaveResult::Saved) {
        saveFlag = true;   // stays in entry
        return false;
    }
    m_newEntry = false;
    setEditing(false);
    fillData(d.billNo, 5);
    if (!out.approved)
        lblstatus->setText(QStringLiteral("UnApproved"));
    if (msg)
        ui::dialogs().msgBox(QStringLiteral("Data save successfully"));
    tab1->setCurrentIndex(0);
    disable();
    return true;
}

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
    tsaletaxcatg->setText(d.taxhead);
    tagform->setEditText(d.form);
    txtterm->setText(d.terms);
    const QString on = d.exdutyOn.trimmed().toUpper();
    texdutyon->setCurrentIndex(on == QLatin1String("QTY") || on.isEmpty() ? 0 : 1);
    lblstatus->setText(orderStatusText(d.status));
    loadBlankGrid();
    int row = 1;
    for (const OrderLine& l : d.lines) {
        if (row >= fg->rows())
            fg->setRows(row + 1);
        fg->setTextMatrix(row, ColCode, l.icode);
        fg->setTextMatrix(row, ColName, l.descr);
        fg->setTextMatrix(row, ColQty, QString::number(l.qty));
        fg->setTextMatrix(row, ColRate, QString::number(l.rate, 'f', rateDecimals()));
        fg->setTextMatrix(row, ColUnit, l.unit);
        fg->setTextMatrix(row, ColDisc, QString::number(l.discp));
        fg->setTextMatrix(row, ColTax, QString::number(l.taxp));
        fg->setTextMatrix(row, ColGrp, l.igrp);
        fg->setTextMatrix(row, ColIndent, l.indentCode);
        ++row;
    }
    if (!d.lines.isEmpty())
        lblusername->setText(m_newEntry ? gUserName : d.userName);
    doTotalling();
    // The stored amounts are what was saved; show them as saved.
    texdutyamt->setText(plain(d.exduty));
    teducessamt->setText(plain(d.cess));
    tstaxamt->setText(plain(d.staxamt));
    lblnetamtvalue->setText(plain(d.ramt));
}

void ucPurchaseOrder::fillData(const QString& pcode, int flag)
{
    const std::optional<OrderDoc> d = findOrder(pcode, flag);
    if (!d)
        return;
    showOrder(*d);
    disable();
}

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
    if (first::confirmCancelOrder(number, tc))
        fillData(number, 5);
}

namespace {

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
