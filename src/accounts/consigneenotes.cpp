#include "accounts/consigneenotes.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/keyboard.h"
#include "common/utility.h"
#include "common/vouchercode.h"
#include "controls/zuTextBox.h"
#include "platform/db/Recordset.h"
#include "common/refusal.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/EnterKey.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/VbError.h"
#include "posting/vouchers.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

namespace cmnform {

namespace {

enum { cnColAccount = 0, cnColName = 1, cnColAmount = 2, cnColDesc = 3 };

QString cnQuoted(const QString& s)
{
    return QString(s).replace(QLatin1Char('\''), QStringLiteral("''"));
}

// First vcode a statement returns; blank when none.
QString cnFirstCode(const QString& sql)
{
    db::Recordset rs;
    common::openRecordset(rs, sql);
    return rs.eof() ? QString() : rs.value(QStringLiteral("vcode")).toString().trimmed();
}

QString cnAccountName(const QString& code)
{
    return common::getFieldByCode(code, QStringLiteral("client"), nullptr, QStringLiteral("Name"));
}

QPushButton* cnButton(const QString& caption, const QString& name, QWidget* parent, QLayout* layout)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    layout->addWidget(b);
    return b;
}

} // namespace

frmconsigne::frmconsigne(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmconsigne"));
    setWindowTitle(QStringLiteral("Consigne Note"));
    setAttribute(Qt::WA_DeleteOnClose);

    auto* head = new QGridLayout;
    auto addField = [&](int row, int col, const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, this);
        l->setBuddy(w);
        head->addWidget(l, row, col);
        head->addWidget(w, row, col + 1);
    };
    txtvno = new QLineEdit(this);
    txtvno->setObjectName(QStringLiteral("txtvno"));
    txtconsigne = new QLineEdit(this);
    txtconsigne->setObjectName(QStringLiteral("txtconsigne"));
    txtconsac = new QLineEdit(this);
    txtconsac->setObjectName(QStringLiteral("txtconsac"));
    zuDate1 = new QDateEdit(this);
    zuDate1->setObjectName(QStringLiteral("zuDate1"));
    zuDate1->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
    addField(0, 0, QStringLiteral("Voucher No."), txtvno);
    addField(0, 2, QStringLiteral("Date"), zuDate1);
    addField(1, 0, QStringLiteral("Consigne Note No."), txtconsigne);
    addField(1, 2, QStringLiteral("Consigne A/c"), txtconsac);

    fg1 = new ui::FlexGrid(this);
    fg1->setObjectName(QStringLiteral("fg1"));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->hide();
    zuTextBox1 = new controls::zuTextBox(this);
    zuTextBox1->setObjectName(QStringLiteral("zuTextBox1"));
    zuTextBox1->setNumeric(true, 2);
    zuTextBox1->hide();

    Frame1 = new QGroupBox(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* f1 = new QHBoxLayout(Frame1);
    cmdAdd = cnButton(QStringLiteral("&Add"), QStringLiteral("cmdAdd"), Frame1, f1);
    cmdBAck = cnButton(QStringLiteral("&Back"), QStringLiteral("cmdBAck"), Frame1, f1);
    cmdNext = cnButton(QStringLiteral("&Next"), QStringLiteral("cmdNext"), Frame1, f1);
    cmdEdit = cnButton(QStringLiteral("&Edit"), QStringLiteral("cmdEdit"), Frame1, f1);
    cmdList = cnButton(QStringLiteral("&List"), QStringLiteral("cmdList"), Frame1, f1);
    cmdExit = cnButton(QStringLiteral("E&xit"), QStringLiteral("cmdExit"), Frame1, f1);
    cmdDelete = cnButton(QStringLiteral("&Delete"), QStringLiteral("cmdDelete"), Frame1, f1);
    Frame2 = new QGroupBox(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    auto* f2 = new QHBoxLayout(Frame2);
    cmdOK = cnButton(QStringLiteral("&OK"), QStringLiteral("cmdOK"), Frame2, f2);
    cmdCancel = cnButton(QStringLiteral("&Cancel"), QStringLiteral("cmdCancel"), Frame2, f2);
    Frame2->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(fg1, 1);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    resize(820, 480);

    connect(cmdAdd, &QPushButton::clicked, this, &frmconsigne::add);
    connect(cmdEdit, &QPushButton::clicked, this, &frmconsigne::edit);
    connect(cmdOK, &QPushButton::clicked, this, &frmconsigne::save);
    connect(cmdCancel, &QPushButton::clicked, this, &frmconsigne::cancel);
    connect(cmdBAck, &QPushButton::clicked, this, [this] { moveTo(false); });
    connect(cmdNext, &QPushButton::clicked, this, [this] { moveTo(true); });
    connect(cmdList, &QPushButton::clicked, this, &frmconsigne::list);
    connect(cmdDelete, &QPushButton::clicked, this, &frmconsigne::remove);
    connect(cmdExit, &QPushButton::clicked, this, &QWidget::close);
    runtime().setCausesValidation(cmdCancel, false);
    runtime().setCausesValidation(cmdExit, false);

    onValidate(txtconsigne, [this](bool&) {
        if (txtconsigne->text().trimmed().isEmpty())
            return;
        const QString code = common::lookupTextCode(
            txtconsigne->text(),
            {QStringLiteral("bill"), QStringLiteral("billno"), QStringLiteral("select * from bill where tc='NC'"),
             QStringLiteral("billno"), QString(), QStringLiteral("Search form")},
            QStringLiteral("tc='NC'"));
        txtconsigne->setText(code);
    });
    onValidate(txtconsac, [this](bool&) { accountValidate(txtconsac); });
    onValidate(Text1, [this](bool&) {
        if (fg1->col() != cnColAccount || Text1->text().trimmed().isEmpty())
            return;
        Text1->setProperty("tag", QStringLiteral("F"));
        accountValidate(Text1);
        Text1->setProperty("tag", QString());
        fg1->setTextMatrix(fg1->row(), cnColName, cnAccountName(Text1->text()));
    });
    auto back = [this] { QTimer::singleShot(0, this, [this] { setFocusTo(fg1); }); };
    onLostFocus(Text1, [this, back] {
        if (Text1->property("tag").toString() != QLatin1String("F"))
            back();
    });
    onLostFocus(zuTextBox1, back);
    onGotFocus(fg1, [this] { commitCell(); });
    connect(fg1, &ui::FlexGrid::EnterCell, this, &frmconsigne::commitCell);
    connect(fg1, &ui::FlexGrid::LeaveCell, this, &frmconsigne::commitCell);
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& key) {
        EditGrid(key);
        key = 0;
    });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { EditGrid(13); });
    connect(fg1, &ui::FlexGrid::KeyDown, this, [this](int& keyCode, int) {
        if (keyCode != 117)   // F6
            return;
        keyCode = 0;
        if (ui::dialogs().msgBox(QStringLiteral("Are you sure you want to delete this record"), ui::MsgButtons::YesNo,
                                 ui::MsgIcon::Question, {}, 2) != ui::MsgResult::Yes)
            return;
        for (int c = 0; c < fg1->cols(); ++c)
            fg1->setTextMatrix(fg1->row(), c, QString());
    });
}

void frmconsigne::showEvent(QShowEvent* e)
{
    ui::VqForm::showEvent(e);
    if (!m_loaded) {
        m_loaded = true;
        formLoad();
    }
}

bool frmconsigne::formKeyDown(QKeyEvent* event)
{
    // The grid and its floating editors take Enter themselves.
    QWidget* f = focusWidget();
    const bool gridOwns = f == fg1 || fg1->isAncestorOf(f) || f == Text1 || f == zuTextBox1;
    if (ui::isEnterKey(event) && !gridOwns) {
        common::enterAsTab(this, 13);
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

void frmconsigne::formLoad()
{
    gridload();
    disableall();
    const QString first = cnFirstCode(QStringLiteral("SELECT vcode FROM accounts WHERE TC='CE'"));
    if (!first.isEmpty()) {
        txtvno->setText(first);
        LoadData();
    }
}

void frmconsigne::gridload()
{
    fg1->clear();
    fg1->setCols(4);
    fg1->setRows(2);
    fg1->setFixedRows(1);
    fg1->setFixedCols(0);
    const struct { const char* caption; int width; } cols[] = {
        {"Account", 2500}, {"Name", 3500}, {"Amount", 1500}, {"Description", 2500}};
    for (int c = 0; c < 4; ++c) {
        fg1->setTextMatrix(0, c, QString::fromLatin1(cols[c].caption));
        fg1->setColWidth(c, cols[c].width);
    }
    fg1->setRowCol(1, cnColAccount);   // entry starts at the first account
}

void frmconsigne::EditGrid(int keyAscii)
{
    if (fg1->row() < 1)
        return;
    const int c = fg1->col();
    if (c == cnColAccount || c == cnColDesc)
        common::editGridCell(*fg1, Text1, keyAscii);
    else if (c == cnColAmount)
        common::editGridCell(*fg1, zuTextBox1, keyAscii);
}

void frmconsigne::commitCell()
{
    QLineEdit* shown = Text1->isVisible() ? Text1 : zuTextBox1->isVisible() ? zuTextBox1 : nullptr;
    if (!shown)
        return;
    const int r = fg1->row(), c = fg1->col();
    fg1->setTextMatrix(r, c, shown->text());
    shown->hide();
    if (r == fg1->rows() - 1)
        fg1->setRows(fg1->rows() + 1);
    if (c == cnColAccount)
        fg1->setCol(cnColAmount);
    else if (c == cnColAmount)
        fg1->setCol(cnColDesc);
    else if (c == cnColDesc)
        fg1->setRowCol(r + 1, cnColAccount);
}

void frmconsigne::accountValidate(QLineEdit* box)
{
    if (box->text().trimmed().isEmpty())
        return;
    const QString code = common::lookupTextCode(
        box->text(), {QStringLiteral("client"), QStringLiteral("code"), QStringLiteral("select * from client"),
                      QStringLiteral("code"), QStringLiteral("code`name"), QStringLiteral("Search form")});
    box->setText(code);
}

void frmconsigne::blank()
{
    gridload();
    txtconsigne->clear();
    txtvno->clear();
    txtconsac->clear();
    zuDate1->setDate(QDate::currentDate());
}

void frmconsigne::enableall()
{
    for (QWidget* w : {static_cast<QWidget*>(fg1), static_cast<QWidget*>(zuDate1), static_cast<QWidget*>(txtconsac),
                       static_cast<QWidget*>(txtvno), static_cast<QWidget*>(txtconsigne)})
        w->setEnabled(true);
}

void frmconsigne::disableall()
{
    for (QWidget* w : {static_cast<QWidget*>(fg1), static_cast<QWidget*>(zuDate1), static_cast<QWidget*>(txtconsac),
                       static_cast<QWidget*>(txtvno), static_cast<QWidget*>(txtconsigne)})
        w->setEnabled(false);
}

void frmconsigne::LoadData()
{
    gridload();
    const QString code = cnQuoted(txtvno->text());
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select * from accounts where tc='CE' and vcode='") + code +
                                  QStringLiteral("' and drcr='D'"));
    if (!rs.eof()) {
        rs.moveLast();
        txtconsigne->setText(rs.value(QStringLiteral("billno")).toString().trimmed());
        txtconsac->setText(rs.value(QStringLiteral("acode")).toString().trimmed());
        zuDate1->setDate(common::toDate(rs.value(QStringLiteral("vdate")), QDateTime::currentDateTime()).date());
    }
    db::Recordset cr;
    common::openRecordset(cr, QStringLiteral("select * from accounts where tc='CE' and vcode='") + code +
                                  QStringLiteral("' and drcr='C'"));
    int r = 1;
    for (; !cr.eof(); cr.moveNext(), ++r) {
        const QString acode = cr.value(QStringLiteral("acode")).toString().trimmed();
        fg1->setTextMatrix(r, cnColAccount, acode);
        fg1->setTextMatrix(r, cnColName, cnAccountName(acode));
        fg1->setTextMatrix(r, cnColAmount, QString::number(cr.value(QStringLiteral("amt")).toDouble(), 'g', 15));
        fg1->setTextMatrix(r, cnColDesc, cr.value(QStringLiteral("narr")).toString());
        fg1->setRows(fg1->rows() + 1);
    }
}

void frmconsigne::proposeNumber()
{
    txtvno->setText(common::newVoucherCode(QStringLiteral("CE")));
}

void frmconsigne::add()
{
    Frame2->show();
    Frame1->hide();
    m_kept = txtvno->text();
    blank();
    proposeNumber();
    enableall();
    setFocusTo(txtconsigne);
    txtvno->setEnabled(false);
}

void frmconsigne::edit()
{
    Frame2->show();
    Frame1->hide();
    enableall();
    txtvno->setEnabled(false);
    m_kept = txtvno->text();
    setFocusTo(txtconsigne);
}

void frmconsigne::save()
{
    setFocusTo(txtconsigne);
    const QString vdate = QLocale::c().toString(zuDate1->date(), QStringLiteral("dd/MMM/yyyy"));
    VoucherLines lines;
    double total = 0;
    auto base = [&] {
        voucher v;
        v.tc = QStringLiteral("CE");
        v.vdate = vdate;
        v.vcode = txtvno->text();
        v.billno = txtconsigne->text();
        return v;
    };
    for (int r = 1; r < fg1->rows(); ++r) {
        if (fg1->textMatrix(r, cnColAccount).trimmed().isEmpty())
            continue;
        voucher v = base();
        v.acode = fg1->textMatrix(r, cnColAccount);
        v.desc = fg1->textMatrix(r, cnColDesc);
        v.amt = common::toDouble(fg1->textMatrix(r, cnColAmount));
        v.drcr = QStringLiteral("C");
        total += v.amt;
        lines << v;
    }
    voucher d = base();
    d.acode = txtconsac->text();
    d.desc = cnAccountName(d.acode);
    d.drcr = QStringLiteral("D");
    d.amt = total;
    lines << d;
    try {
        if (!common::saveVouchers(lines, {}, QString(), QString(), QStringLiteral("CLIENT")))
            return;
    } catch (const vb::Error& e) {
        // The note stays on screen with the reason.
        ui::dialogs().msgBox(common::failureText(e), ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return;
    }
    ui::dialogs().msgBox(QStringLiteral("Records Saved"));
    blank();
    proposeNumber();
}

void frmconsigne::cancel()
{
    try {
        Frame1->show();
        Frame2->hide();
        disableall();
        if (!m_kept.trimmed().isEmpty()) {
            txtvno->setText(m_kept);
            LoadData();
        } else {
            showFirst();
        }
        setFocusTo(cmdAdd);
    } catch (const vb::Error& e) {
        if (e.number() != 5)
            ui::dialogs().msgBox(e.description() + QStringLiteral(" ") + QString::number(e.number()));
    }
}

void frmconsigne::showFirst()
{
    const QString first = cnFirstCode(QStringLiteral("SELECT VCODE FROM ACCOUNTS WHERE TC='CE' ORDER BY VCODE ASC"));
    if (!first.isEmpty()) {
        txtvno->setText(first);
        LoadData();
    }
}

void frmconsigne::moveTo(bool next)
{
    const QString code = cnQuoted(txtvno->text());
    const QString found = cnFirstCode(
        next ? QStringLiteral("SELECT vcode FROM accounts WHERE vcode>'") + code + QStringLiteral("' AND TC='CE' ORDER BY vcode")
             : QStringLiteral("SELECT vcode FROM accounts WHERE vcode<'") + code +
                   QStringLiteral("' AND TC='CE' ORDER BY vcode desc"));
    if (found.isEmpty()) {
        ui::dialogs().msgBox(next ? QStringLiteral("THIS IS THE LAST RECORD") : QStringLiteral("THIS IS THE FIRST RECORD"));
        return;
    }
    blank();
    txtvno->setText(found);
    LoadData();
}

void frmconsigne::list()
{
    common::LookupArgs args;
    args.value = QStringLiteral("XX");
    args.codeColumn = QStringLiteral("vcode");
    args.table = QStringLiteral("accounts");
    args.listQuery = QStringLiteral("SELECT distinct(vcode) FROM accounts WHERE  TC='CE'");
    args.order = QStringLiteral("vcode");
    args.extraCondition = QStringLiteral("TC='CE'");
    args.caption = QStringLiteral("Search form");
    const QString code = common::lookupCode(args);
    if (code.isEmpty())
        return;
    txtvno->setText(code);
    LoadData();
}

void frmconsigne::remove()
{
    if (ui::dialogs().msgBox(QStringLiteral("ARE U SURE U WANT TO DELETE THE DATA"), ui::MsgButtons::YesNo,
                             ui::MsgIcon::Question, {}, 2) != ui::MsgResult::Yes)
        return;
    if (!common::deleteVoucher(txtvno->text(), QStringLiteral("CE"), QString(), QStringLiteral("CLIENT"),
                               QStringLiteral("code"), QStringLiteral("Balance")))
        return;
    ui::dialogs().msgBox(QStringLiteral("RECORDS DELETED"));
    blank();
    moveTo(true);
}

} // namespace cmnform
