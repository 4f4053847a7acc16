#include "documents/cashsale/frmcashsale.h"

#include "documents/cashsale/frmCashSaleSetting.h"
#include "documents/cashsale/frmpatientSearch.h"

#include "approval/cancellation.h"
#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "posting/stockledger.h"
#include "posting/storerates.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace cashsale {

namespace {

QPushButton* button(QWidget* parent, QLayout* layout, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    layout->addWidget(b);
    return b;
}

template <class T>
T* named(T* w, const char* name)
{
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QString plainNumber(double x)
{
    QString s = QString::number(x, 'f', 6);
    while (s.contains(QLatin1Char('.')) && (s.endsWith(QLatin1Char('0')) || s.endsWith(QLatin1Char('.'))))
        s.chop(1);
    return s;
}

QDateTime readDate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return {};
    const QDateTime d = common::toDate(text.trimmed(), QDateTime());
    return d.isValid() ? d : QDateTime();
}

} // namespace

frmcashsale::frmcashsale(bool isReturn, QWidget* parent) : ui::VqForm(parent), m_return(isReturn)
{
    setObjectName(isReturn ? QStringLiteral("frmSaleReturn") : QStringLiteral("frmcashsale"));
    setWindowTitle(isReturn ? QStringLiteral("Cash Sale Return") : QStringLiteral("Cash Sale"));
    tc = isReturn ? QStringLiteral("SR") : QStringLiteral("SA");
    ri = isReturn ? QStringLiteral("R") : QStringLiteral("I");
    build();
    const QStringList numbers = billNumbers(tc, gStoreGroup);
    if (!numbers.isEmpty())
        LoadData(numbers.first());
    enableDisable(false);
    browseMode(true);
}

void frmcashsale::build()
{
    auto* root = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    root->addLayout(head);
    int r = 0;
    auto addRow = [&](const QString& caption, QWidget* w, int col = 0) {
        head->addWidget(new QLabel(caption, this), r, col);
        head->addWidget(w, r, col + 1);
    };
    LblBillno = named(new QLabel(this), "LblBillno");
    zuDate1 = named(new QDateTimeEdit(this), "zuDate1");
    zuDate1->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    addRow(m_return ? QStringLiteral("Sno") : QStringLiteral("Bill No:"), LblBillno);
    addRow(m_return ? QStringLiteral("Return Date") : QStringLiteral("Bill Date"), zuDate1, 2);
    ++r;
    cno = named(new QLineEdit(this), "cno");
    cname = named(new QLineEdit(this), "cname");
    addRow(QStringLiteral("Ledger Account:"), cno);
    addRow(QStringLiteral("Name:"), cname, 2);
    ++r;
    sac = named(new QLineEdit(this), "sac");
    txtref = named(new QLineEdit(this), "txtref");
    txtref->setToolTip(QStringLiteral("Please either enter Patient Code or Patient OPD/IPD No"));
    addRow(m_return ? QStringLiteral("Sale Return A/c:") : QStringLiteral("Sales A/c:"), sac);
    addRow(QStringLiteral("Refrence No"), txtref, 2);
    ++r;
    lblPatientcode = named(new QLabel(this), "lblPatientcode");
    lblPatname = named(new QLabel(this), "lblPatname");
    addRow(QStringLiteral("Patient Code"), lblPatientcode);
    addRow(QStringLiteral("Patient Name"), lblPatname, 2);
    ++r;
    lblRegNo = named(new QLabel(this), "lblRegNo");
    lblAge = named(new QLabel(this), "lblAge");
    lblSex = named(new QLabel(this), "lblSex");
    addRow(QStringLiteral("Reg No."), lblRegNo);
    addRow(QStringLiteral("Age"), lblAge, 2);
    addRow(QStringLiteral("Sex"), lblSex, 4);
    ++r;
    tcash = named(new QRadioButton(QStringLiteral("Cas&h"), this), "tcash");
    tcredit = named(new QRadioButton(QStringLiteral("C&redit"), this), "tcredit");
    tcash->setChecked(true);
    head->addWidget(tcash, r, 0);
    head->addWidget(tcredit, r, 1);
    tsaletaxcatg = named(new QLineEdit(this), "tsaletaxcatg");
    addRow(QStringLiteral("Sale Tax Category"), tsaletaxcatg, 2);
    tagform = named(new QComboBox(this), "tagform");
    tagform->setEditable(true);
    addRow(QStringLiteral("Against Form"), tagform, 4);
    ++r;
    tstaxperc = named(new QLineEdit(this), "tstaxperc");
    tstaxamt = named(new QLabel(this), "tstaxamt");
    addRow(QStringLiteral("Sales Tax %"), tstaxperc);
    addRow(QStringLiteral("Tax"), tstaxamt, 2);
    lblUser = named(new QLabel(this), "lblUser");
    addRow(QStringLiteral("User"), lblUser, 4);
    lblbillcancel = named(new QLabel(this), "lblbillcancel");
    root->addWidget(lblbillcancel);

    fg1 = named(new QTableWidget(1, colCount, this), "fg1");
    fg1->setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Description"), QStringLiteral("Batch"),
                                    QStringLiteral("Expiry"), QStringLiteral("Qty"), QStringLiteral("Rate"),
                                    QStringLiteral("Disc(%)"), QStringLiteral("Amt"), QStringLiteral("Tax(%)"),
                                    QStringLiteral("Amt After Tax"), QStringLiteral("Sale Bill No"),
                                    QStringLiteral("Bal Qty")});
    if (!m_return) {
        fg1->setColumnHidden(colSaleBillNo, true);
        fg1->setColumnHidden(colBalQty, true);
    }
    root->addWidget(fg1, 1);
    connect(fg1, &QTableWidget::cellChanged, this, [this](int row, int col) {
        if (m_filling)
            return;
        if (col == colCode)
            fillItem(row);
        grosstot();
    });

    auto* totals = new QHBoxLayout;
    root->addLayout(totals);
    auto total = [&](const QString& caption, QLabel*& label, const char* name) {
        totals->addWidget(new QLabel(caption, this));
        label = named(new QLabel(this), name);
        totals->addWidget(label);
    };
    total(QStringLiteral("Gross"), lblGrossTotal, "lblGrossTotal");
    total(QStringLiteral("Discount"), lblDiscount, "lblDiscount");
    total(QStringLiteral("Amount"), tamt, "tamt");
    total(QStringLiteral("RO"), tmpcont, "tmpcont");
    total(QStringLiteral("Net"), tnet, "tnet");

    Frame1 = named(new QWidget(this), "Frame1");
    auto* f1 = new QHBoxLayout(Frame1);
    cmdAdd = button(Frame1, f1, "cmdAdd", QStringLiteral("&Add"));
    cmdBAck = button(Frame1, f1, "cmdBAck", QStringLiteral("&Back"));
    cmdNext = button(Frame1, f1, "cmdNext", QStringLiteral("&Next"));
    cmdPreview = button(Frame1, f1, "cmdPreview", QStringLiteral("Previe&w"));
    Command1 = button(Frame1, f1, "Command1", QStringLiteral(" &Print"));
    cmdCancelBill = m_return ? button(Frame1, f1, "CmdcancelCashsaleReturn", QStringLiteral("Cancel Cash Sale Return"))
                             : button(Frame1, f1, "CmdCancelCAshSale", QStringLiteral("Cancel Cash Sale "));
    cmdExit = button(Frame1, f1, "cmdExit", QStringLiteral("E&xit"));
    Frame2 = named(new QWidget(this), "Frame2");
    auto* f2 = new QHBoxLayout(Frame2);
    saveprint = button(Frame2, f2, "saveprint", QStringLiteral("Save && &Print"));
    cmdCancel = button(Frame2, f2, "cmdCancel", QStringLiteral("&Cancel"));
    cmdOK = button(Frame2, f2, "cmdOK", QStringLiteral("&OK"));
    if (m_return) {
        cmdShowIssueItems = button(Frame2, f2, "cmdShowIssueItems", QStringLiteral("Show Issue Items"));
        connect(cmdShowIssueItems, &QPushButton::clicked, this, &frmcashsale::cmdShowIssueItems_Click);
    }
    auto* cmdsetting = new QPushButton(QStringLiteral("Setting"), this);
    cmdsetting->setObjectName(QStringLiteral("cmdsetting"));
    connect(cmdsetting, &QPushButton::clicked, this, [this] {
        // New defaults apply from the next Add.
        frmCashSaleSetting dlg(this);
        ui::dialogs().showModal(&dlg);
    });
    root->addWidget(cmdsetting);
    root->addWidget(Frame1);
    root->addWidget(Frame2);

    connect(cmdAdd, &QPushButton::clicked, this, &frmcashsale::cmdAdd_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmcashsale::cmdCancel_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmcashsale::cmdOK_Click);
    connect(saveprint, &QPushButton::clicked, this, &frmcashsale::saveprint_Click);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdNext, &QPushButton::clicked, this, &frmcashsale::cmdNext_Click);
    connect(cmdBAck, &QPushButton::clicked, this, &frmcashsale::cmdBack_Click);
    connect(cmdPreview, &QPushButton::clicked, this, &frmcashsale::cmdPreview_Click);
    connect(Command1, &QPushButton::clicked, this, &frmcashsale::cmdPreview_Click);
    connect(cmdCancelBill, &QPushButton::clicked, this, &frmcashsale::cmdCancelBill_Click);
    connect(tstaxperc, &QLineEdit::textChanged, this, [this] { grosstot(); });

    onValidate(cno, [this](bool&) {
        cname->setText(cno->text().trimmed().isEmpty()
                           ? QString()
                           : common::getFieldByCode(cno->text().trimmed(), QStringLiteral("Client")).trimmed());
    });
    onValidate(txtref, [this](bool&) { patientdetail(); });
}

QString frmcashsale::cell(int row, int col) const
{
    const QTableWidgetItem* it = fg1->item(row, col);
    return it ? it->text() : QString();
}

void frmcashsale::setCell(int row, int col, const QString& text)
{
    QTableWidgetItem* it = fg1->item(row, col);
    if (!it)
        fg1->setItem(row, col, it = new QTableWidgetItem);
    it->setText(text);
}

void frmcashsale::enableDisable(bool en)
{
    for (QWidget* w : std::initializer_list<QWidget*>{tcash, tcredit, fg1, cno, sac, txtref, tsaletaxcatg, tagform,
                                                      zuDate1, tstaxperc})
        w->setEnabled(en);
    if (cmdShowIssueItems)
        cmdShowIssueItems->setEnabled(en);
}

void frmcashsale::browseMode(bool browse)
{
    Frame1->setVisible(browse);
    Frame2->setVisible(!browse);
    setMode(browse ? ui::FormMode::Browse : ui::FormMode::Add);
}

void frmcashsale::blank()
{
    m_filling = true;
    for (QLineEdit* e : {cno, cname, sac, txtref, tsaletaxcatg})
        e->clear();
    for (QLabel* l : {lblUser, LblBillno, lblPatientcode, lblPatname, lblRegNo, lblAge, lblSex, lblbillcancel})
        l->clear();
    zuDate1->setDateTime(common::getServerDate());
    fg1->clearContents();
    fg1->setRowCount(1);
    m_filling = false;
    grosstot();
}

void frmcashsale::settingload()
{
    db::Recordset rs = gDbConnection->openRecordset(QStringLiteral("select Ledger, saleac, Stax from Store_CashSetting"));
    if (rs.eof())
        return;
    cno->setText(common::toText(rs.value(0)).trimmed());
    sac->setText(common::toText(rs.value(1)).trimmed());
    tsaletaxcatg->setText(common::toText(rs.value(2)).trimmed());
    cname->setText(cno->text().isEmpty() ? QString()
                                         : common::getFieldByCode(cno->text(), QStringLiteral("Client")).trimmed());
}

bool frmcashsale::patientFound(const QString& ref) const
{
    return gDbConnection->scalar(QStringLiteral("select count(*) from bills where patno = ?"), {ref}).toLongLong() > 0
           || gDbConnection->scalar(QStringLiteral("select count(*) from patient where code = ?"), {ref}).toLongLong() > 0;
}

bool frmcashsale::patientdetail()
{
    QString ref = txtref->text();
    if (ref.trimmed().isEmpty() || !patientFound(ref)) {
        // Neither a visit number nor a patient code: the search chooses
        // (or adds) one. Closing it without a choice leaves the reference
        // empty, which the save refuses.
        frmpatientSearch search(this);
        ui::dialogs().showModal(&search);
        txtref->setText(search.selpcode);
        ref = search.selpcode;
        if (ref.trimmed().isEmpty())
            return false;
    }
    db::Recordset rs = gDbConnection->openRecordset(
        QStringLiteral("select b.patno, p.name, p.age, p.sex, b.pcode from bills b left join patient p on b.pcode = "
                       "p.code where b.patno = ?"),
        db::CursorType::Static, db::LockType::ReadOnly, {ref});
    if (rs.eof())
        rs = gDbConnection->openRecordset(
            QStringLiteral("select b.patno, p.name, p.age, p.sex, p.code from patient p left join bills b on p.code = "
                           "b.pcode where p.code = ?"),
            db::CursorType::Static, db::LockType::ReadOnly, {ref});
    if (rs.eof()) {
        ui::dialogs().msgBox(QStringLiteral("No patient has the reference ") + ref.trimmed(), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        return false;
    }
    lblRegNo->setText(common::toText(rs.value(0)).trimmed());
    lblPatientcode->setText(common::toText(rs.value(4)).trimmed());
    lblAge->setText(plainNumber(common::toDouble(rs.value(2))));
    lblSex->setText(common::toText(rs.value(3)).trimmed());
    lblPatname->setText(common::toText(rs.value(1)).trimmed());
    return true;
}

void frmcashsale::fillItem(int row)
{
    const QString code = cell(row, colCode).trimmed();
    m_filling = true;
    if (!code.isEmpty()) {
        db::Recordset rs = gDbConnection->openRecordset(
            QStringLiteral("select code, name, IsBatch from MediMast where code = ?"), db::CursorType::Static,
            db::LockType::ReadOnly, {code});
        if (rs.eof()) {
            m_filling = false;
            ui::dialogs().msgBox(QStringLiteral("Item '") + code + QStringLiteral("' not found"), ui::MsgButtons::OK,
                                 ui::MsgIcon::Information);
            m_filling = true;
            setCell(row, colCode, QString());
        } else {
            const bool isBatch = common::toDouble(rs.value(2)) > 0;
            setCell(row, colCode, common::toText(rs.value(0)).trimmed());
            fg1->item(row, colCode)->setData(Qt::UserRole, isBatch);
            setCell(row, colDesc, common::toText(rs.value(1)).trimmed());
            if (cell(row, colRate).trimmed().isEmpty())
                setCell(row, colRate, plainNumber(first::getItemMrpRate(code)));
            if (isBatch && cell(row, colBatch).trimmed().isEmpty()) {
                // The batch with stock that expires first.
                db::Recordset b = gDbConnection->openRecordset(
                    QStringLiteral("select codefld1, max(expdt) from StoreBillTr where icode = ? and gcode = ? "
                                   "group by codefld1 having sum(qty * ")
                        + vqCOMMON::getStockSignSql() + QStringLiteral(") > 0 order by 2, 1"),
                    db::CursorType::Static, db::LockType::ReadOnly, {code, gStoreGroup});
                if (!b.eof()) {
                    setCell(row, colBatch, common::toText(b.value(0)).trimmed());
                    const QDateTime e = b.value(1).toDateTime();
                    if (e.isValid() && e.date() > QDate(1980, 1, 1))
                        setCell(row, colExpiry, e.toString(QStringLiteral("dd/MMM/yyyy")));
                }
            }
        }
    }
    m_filling = false;
    ensureBlankRow();
}

void frmcashsale::ensureBlankRow()
{
    const int last = fg1->rowCount() - 1;
    if (last < 0 || !cell(last, colCode).trimmed().isEmpty())
        fg1->setRowCount(last + 2);
}

SaleBill frmcashsale::gather() const
{
    SaleBill b;
    b.tc = tc;
    b.billNo = LblBillno->text().trimmed();
    b.ledger = cno->text();
    b.ledgerName = cname->text();
    b.saleAc = sac->text();
    b.refNo = txtref->text();
    b.patNo = lblRegNo->text();
    b.pcode = lblPatientcode->text();
    b.patName = lblPatname->text();
    b.taxHead = tsaletaxcatg->text();
    b.form = tagform->currentText();
    b.narration = narration;
    b.billType = tcash->isChecked() ? QStringLiteral("C") : QStringLiteral("R");
    b.date = zuDate1->dateTime();
    b.taxPerc = common::toDouble(tstaxperc->text());
    for (int r = 0; r < fg1->rowCount(); ++r) {
        SaleLine l;
        l.item = cell(r, colCode);
        if (l.item.trimmed().isEmpty())
            continue;
        const QTableWidgetItem* it = fg1->item(r, colCode);
        l.isBatch = it && it->data(Qt::UserRole).toBool();
        l.desc = cell(r, colDesc);
        l.batch = cell(r, colBatch);
        l.expiry = readDate(cell(r, colExpiry));
        l.qty = common::toDouble(cell(r, colQty));
        l.rate = common::toDouble(cell(r, colRate));
        l.discp = common::toDouble(cell(r, colDisc));
        l.taxp = common::toDouble(cell(r, colTax));
        l.saleBillNo = cell(r, colSaleBillNo);
        l.balQty = common::toDouble(cell(r, colBalQty));
        b.lines << l;
    }
    return b;
}

void frmcashsale::grosstot()
{
    if (m_filling)
        return;
    SaleBill b = gather();
    computeTotals(b);
    m_filling = true;
    int i = 0;
    for (int r = 0; r < fg1->rowCount() && i < b.lines.size(); ++r) {
        if (cell(r, colCode).trimmed().isEmpty())
            continue;
        setCell(r, colAmt, QString::number(b.lines[i].amt, 'f', 2));
        setCell(r, colAmtAfterTax, plainNumber(b.lines[i].amtAfterTax));
        ++i;
    }
    m_filling = false;
    lblGrossTotal->setText(common::formatAmount(b.gross));
    lblDiscount->setText(common::formatAmount(b.discount));
    tamt->setText(common::formatAmount(b.amount));
    tstaxamt->setText(common::formatAmount(b.taxAmt));
    tmpcont->setText(QString::number(b.roundOff, 'f', 2));
    tnet->setText(common::formatAmount(b.net));
}

void frmcashsale::cmdAdd_Click()
{
    enableDisable(true);
    browseMode(false);
    prevBillNo = LblBillno->text();
    blank();
    settingload();
    fg1->setCurrentCell(0, colCode);
}

void frmcashsale::cmdCancel_Click()
{
    browseMode(true);
    enableDisable(false);
    if (!prevBillNo.trimmed().isEmpty())
        LoadData(prevBillNo.trimmed());
    setFocusTo(cmdAdd);
}

bool frmcashsale::savebill()
{
    if (!cmdOK->isVisibleTo(this) || mode() == ui::FormMode::Browse)
        return false;
    SaleBill b = gather();
    SaveProblem p;
    // A repeated key or double click while saving makes one bill.
    cmdOK->setEnabled(false);
    saveprint->setEnabled(false);
    const bool ok = saveBill(b, &p);
    cmdOK->setEnabled(true);
    saveprint->setEnabled(true);
    if (!ok) {
        switch (p.field) {
        case SaveProblem::Ledger: setFocusTo(cno); break;
        case SaveProblem::SaleAc: setFocusTo(sac); break;
        case SaveProblem::RefNo: setFocusTo(txtref); break;
        default: setFocusTo(fg1); break;
        }
        return false;
    }
    LoadData(b.billNo);
    return true;
}

void frmcashsale::cmdOK_Click()
{
    if (mode() == ui::FormMode::Browse)
        return;
    if (savebill()) {
        ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        browseMode(true);
        enableDisable(false);
        setFocusTo(cmdAdd);
    } else {
        ui::dialogs().msgBox(QStringLiteral("Bill Not saved"), ui::MsgButtons::OK, ui::MsgIcon::Critical);
        setFocusTo(fg1);
    }
}

void frmcashsale::saveprint_Click()
{
    if (mode() == ui::FormMode::Browse || !savebill())
        return;
    ui::dialogs().msgBox(QStringLiteral("Saved successfully"), ui::MsgButtons::OK, ui::MsgIcon::Information);
    browseMode(true);
    enableDisable(false);
    cmdPreview_Click();
}

void frmcashsale::showBill(const SaleBill& b)
{
    m_filling = true;
    LblBillno->setText(b.billNo);
    zuDate1->setDateTime(b.date);
    cno->setText(b.ledger);
    cname->setText(b.ledgerName);
    sac->setText(b.saleAc);
    txtref->setText(b.refNo);
    lblRegNo->setText(b.patNo);
    lblPatientcode->setText(b.pcode);
    lblPatname->setText(b.patName);
    tsaletaxcatg->setText(b.taxHead);
    tagform->setEditText(b.form);
    tstaxperc->setText(plainNumber(b.taxPerc));
    (b.billType == QLatin1String("R") ? tcredit : tcash)->setChecked(true);
    lblUser->setText(b.user);
    narration = b.narration;
    billCancelState = b.cancelled ? 1 : 0;
    lblbillcancel->setText(b.cancelled ? QStringLiteral("This bill is canceled") : QString());
    fg1->clearContents();
    fg1->setRowCount(b.lines.size() + 1);
    for (int r = 0; r < b.lines.size(); ++r) {
        const SaleLine& l = b.lines[r];
        setCell(r, colCode, l.item);
        fg1->item(r, colCode)->setData(Qt::UserRole, l.isBatch);
        setCell(r, colDesc, l.desc);
        setCell(r, colBatch, l.batch);
        setCell(r, colExpiry, l.expiry.isValid() ? l.expiry.toString(QStringLiteral("dd/MMM/yyyy")) : QString());
        setCell(r, colQty, plainNumber(l.qty));
        setCell(r, colRate, plainNumber(l.rate));
        setCell(r, colDisc, plainNumber(l.discp));
        setCell(r, colAmt, QString::number(l.amt, 'f', 2));
        setCell(r, colTax, plainNumber(l.taxp));
        setCell(r, colAmtAfterTax, plainNumber(l.amtAfterTax));
        setCell(r, colSaleBillNo, l.saleBillNo);
    }
    m_filling = false;
    // A loaded bill shows its stored totals (a cancelled one its zeros).
    lblGrossTotal->setText(common::formatAmount(b.gross));
    lblDiscount->setText(common::formatAmount(b.discount));
    tamt->setText(common::formatAmount(b.amount));
    tstaxamt->setText(common::formatAmount(b.taxAmt));
    tmpcont->setText(QString::number(b.roundOff, 'f', 2));
    tnet->setText(common::formatAmount(b.net));
}

void frmcashsale::LoadData(const QString& billNo)
{
    SaleBill b;
    if (loadBill(billNo, tc, b))
        showBill(b);
}

void frmcashsale::cmdNext_Click()
{
    const QStringList n = billNumbers(tc, gStoreGroup);
    const int i = n.indexOf(LblBillno->text().trimmed());
    if (i + 1 < n.size())
        LoadData(n.at(i + 1));
}

void frmcashsale::cmdBack_Click()
{
    const QStringList n = billNumbers(tc, gStoreGroup);
    const int i = n.indexOf(LblBillno->text().trimmed());
    if (i > 0)
        LoadData(n.at(i - 1));
    else if (i < 0 && !n.isEmpty())
        LoadData(n.last());
}

void frmcashsale::cmdPreview_Click()
{
    SaleBill b;
    if (LblBillno->text().trimmed().isEmpty() || !loadBill(LblBillno->text().trimmed(), tc, b))
        return;
    lastPreview = billText(b);
}

void frmcashsale::cmdCancelBill_Click()
{
    const QString no = LblBillno->text().trimmed();
    const QString word = m_return ? QStringLiteral("Cash Sale Return") : QStringLiteral("Cash Sale");
    if (no.isEmpty() || !common::isManagerUser(true))
        return;
    if (billCancelState == 1) {
        ui::dialogs().msgBox(QStringLiteral("This bill is already canceled"), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        return;
    }
    if (ui::dialogs().msgBox(QStringLiteral("Do you want to cancel the ") + word + QStringLiteral(" Bill ") + no
                                 + QStringLiteral("?"),
                             ui::MsgButtons::YesNo, ui::MsgIcon::Question, {}, 2)
        != ui::MsgResult::Yes)
        return;
    const auto reason = ui::dialogs().inputBoxEx(QStringLiteral("Reason of the cancellation"), word);
    if (!reason)
        return;
    if (cancelBill(no, tc, *reason))
        ui::dialogs().msgBox(word + QStringLiteral(" Bill is canceled successfully"));
    else
        ui::dialogs().msgBox(QStringLiteral("Unable to cancel the ") + word + QStringLiteral(" Bill"));
    LoadData(no);
}

void frmcashsale::cmdShowIssueItems_Click()
{
    const QString pcode = lblPatientcode->text().trimmed();
    if (pcode.isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Please enter Refrence No"), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    const QList<SaleLine> offered = returnableLines(pcode);
    updateorder(pickLines ? pickLines(offered) : offered);
}

bool frmcashsale::discountAdjust(double amount)
{
    SaleBill b = gather();
    if (!spreadDiscount(b, amount))
        return false;
    m_filling = true;
    int i = 0;
    for (int r = 0; r < fg1->rowCount() && i < b.lines.size(); ++r)
        if (!cell(r, colCode).trimmed().isEmpty())
            setCell(r, colDisc, QString::number(b.lines[i++].discp, 'g', 15));
    m_filling = false;
    grosstot();
    return true;
}

void frmcashsale::updateorder(const QList<SaleLine>& lines)
{
    m_filling = true;
    int r = fg1->rowCount() - 1;
    if (r < 0 || !cell(r, colCode).trimmed().isEmpty())
        fg1->setRowCount(++r + 1);
    for (const SaleLine& l : lines) {
        setCell(r, colCode, l.item);
        setCell(r, colDesc, l.desc.isEmpty() ? common::getFieldByCode(l.item, QStringLiteral("MediMast")).trimmed() : l.desc);
        setCell(r, colBatch, l.batch);
        setCell(r, colExpiry, l.expiry.isValid() ? l.expiry.toString(QStringLiteral("dd/MMM/yyyy")) : QString());
        setCell(r, colQty, plainNumber(l.balQty));
        setCell(r, colBalQty, plainNumber(l.balQty));
        setCell(r, colRate, plainNumber(l.rate));
        setCell(r, colDisc, plainNumber(l.discp));
        setCell(r, colTax, plainNumber(l.taxp));
        setCell(r, colSaleBillNo, l.saleBillNo);
        fg1->setRowCount(++r + 1);
    }
    m_filling = false;
    grosstot();
}

bool frmcashsale::formKeyDown(QKeyEvent* e)
{
    const bool plain = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    switch (e->key()) {
    case Qt::Key_Escape:
        if (plain) {
            close();
            return true;
        }
        break;
    case Qt::Key_F6: {
        const int r = fg1->currentRow();
        if (r >= 0 && fg1->isEnabled()
            && ui::dialogs().msgBox(QStringLiteral("Do you want to delete this row?"), ui::MsgButtons::YesNo,
                                    ui::MsgIcon::Question, {}, 2)
                   == ui::MsgResult::Yes) {
            fg1->removeRow(r);
            ensureBlankRow();
            grosstot();
        }
        return true;
    }
    case Qt::Key_F7: {
        const auto text = ui::dialogs().inputBoxEx(QStringLiteral("Narration with Bill"), windowTitle(), narration);
        if (text && fg1->isEnabled())
            narration = *text;
        return true;
    }
    case Qt::Key_F1:
        if (!m_return && fg1->isEnabled()) {
            if (const auto text = ui::dialogs().inputBoxEx(QStringLiteral("Adjust Discount Amt"),
                                                           QStringLiteral("Adjust Discount")))
                discountAdjust(common::toDouble(*text));
            return true;
        }
        break;
    case Qt::Key_F11:
        if (Frame2->isVisible()) {
            saveprint_Click();
            return true;
        }
        break;
    case Qt::Key_F2:
        if (Frame1->isVisible()) {
            cmdAdd_Click();
            return true;
        }
        break;
    default:
        break;
    }
    return ui::VqForm::formKeyDown(e);
}

} // namespace cashsale
