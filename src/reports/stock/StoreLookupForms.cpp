#include "reports/stock/StoreLookupForms.h"

#include "common/codelookup.h"
#include "common/dataaccess.h"
#include "controls/formservices.h"
#include "common/keyboard.h"
#include "common/layoutmemory.h"
#include "common/text.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"
#include "reports/PrintReport.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace stockrep;

namespace {

template <class W, class... A>
W* named(QWidget* parent, const char* name, A&&... args)
{
    auto* w = new W(std::forward<A>(args)..., parent);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QString day(const QDateTime& d)
{
    return vb::format(d, QStringLiteral("dd/MMM/yyyy"));
}

void layGrid(ui::FlexGrid* g, const QStringList& captions, const QVector<int>& widths)
{
    g->clear();
    g->setCols(int(captions.size()));
    g->setRows(2);
    g->setFixedCols(0);
    g->setFixedRows(1);
    for (int c = 0; c < captions.size(); ++c) {
        g->setTextMatrix(0, c, captions[c]);
        g->setColWidth(c, widths[c]);
    }
}

controls::zuTextBox* widthBox(QGroupBox* frame, QFormLayout* form, const char* name, const char* caption)
{
    auto* b = named<controls::zuTextBox>(frame, name);
    form->addRow(QString::fromLatin1(caption), b);
    return b;
}

double widthOf(controls::zuTextBox* b)
{
    return common::toDouble(b->text());
}

QString storeName(const QString& code)
{
    return code.trimmed().isEmpty() ? QString() : common::getFieldByCode(code.trimmed(), QStringLiteral("VqStore"));
}

QString lookupStore(const QString& typed, const QString& caption)
{
    common::PickListSource list{QStringLiteral("VqStore"), QStringLiteral("code"), QStringLiteral("select * from VqStore"),
                                QStringLiteral("code"), QStringLiteral("Code`Name"), caption};
    return common::lookupTextCode(typed, list).trimmed();
}

} // namespace

// ---------------------------------------------------------------- service search

frmstorsearch::frmstorsearch(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmstorsearch"));
    setWindowTitle(QStringLiteral("Search for Service"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* Label1 = named<QLabel>(this, "Label1", QStringLiteral("Search for Service"));
    txtcode = named<QLineEdit>(this, "txtcode");
    txtname = named<QLineEdit>(this, "txtname");
    cmdshow = named<QPushButton>(this, "cmdshow", QStringLiteral("&Show"));
    cmdshow->setToolTip(QStringLiteral("OK"));
    CMDreset = named<QPushButton>(this, "CMDreset", QStringLiteral("&Reset"));
    CMDreset->setToolTip(QStringLiteral("Cancel changes"));
    cmdexit = named<QPushButton>(this, "cmdexit", QStringLiteral("&Quit"));
    fg1 = named<ui::FlexGrid>(this, "fg1");
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Code like"), txtcode);
    form->addRow(QStringLiteral("Name like"), txtname);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {cmdshow, CMDreset, cmdexit})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(fg1, 1);
    resize(820, 600);
    fg1->hide();
    enableDisable(true);
    connect(cmdshow, &QPushButton::clicked, this, &frmstorsearch::cmdshow_Click);
    connect(CMDreset, &QPushButton::clicked, this, &frmstorsearch::CMDreset_Click);
    connect(cmdexit, &QPushButton::clicked, this, &QWidget::close);
}

void frmstorsearch::enableDisable(bool flg)
{
    txtcode->setEnabled(flg);
    txtname->setEnabled(flg);
    cmdshow->setEnabled(flg);
    CMDreset->setEnabled(!flg);
}

void frmstorsearch::cmdshow_Click()
{
    layGrid(fg1, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Department")}, {2200, 4500, 3000});
    const QVector<ServiceRow> rows = searchServices(txtcode->text(), txtname->text());
    fg1->setRedraw(false);
    if (rows.isEmpty())
        ui::dialogs().msgBox(QStringLiteral("Data not found"));
    for (int n = 0; n < rows.size(); ++n) {
        fg1->setRows(fg1->rows() + 1);
        fg1->setTextMatrix(n + 1, 0, rows[n].code);
        fg1->setTextMatrix(n + 1, 1, rows[n].name);
        fg1->setTextMatrix(n + 1, 2, rows[n].department);
    }
    common::shadeGridRows(*fg1, false);
    if (fg1->rows() > 2)
        fg1->setRow(1);
    fg1->show();
    fg1->setRedraw(true);
    enableDisable(false);
    fg1->setFocus();
}

void frmstorsearch::CMDreset_Click()
{
    txtcode->clear();
    txtname->clear();
    enableDisable(true);
    fg1->hide();
    fg1->clear();
    txtcode->setFocus();
}

bool frmstorsearch::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

// ---------------------------------------------------------------- godown-wise stock

frmGodwiseStock::frmGodwiseStock(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmGodwiseStock"));
    setWindowTitle(QStringLiteral("Godown Wise Stock"));
    auto* Frame1 = named<QGroupBox>(this, "Frame1");
    lblitem = named<QLabel>(Frame1, "lblitem");
    lbldate = named<QLabel>(Frame1, "lbldate");
    auto* labels = new QHBoxLayout(Frame1);
    labels->addWidget(lblitem);
    labels->addWidget(lbldate);
    fg1 = named<ui::FlexGrid>(this, "fg1");
    cmdOK = named<QPushButton>(this, "cmdOK", QStringLiteral("F5:  &Ok"));
    Command1 = named<QPushButton>(this, "Command1", QStringLiteral("Esc: &Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(Command1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(fg1, 1);
    layout->addLayout(buttons);
    resize(520, 420);
    zunum = named<controls::zuTextBox>(this, "zunum");
    zunum->setNumeric(true, 3);
    zunum->hide();
    connect(fg1, &ui::FlexGrid::KeyPress, this, [this](int& k) { FG1edit(k == 13 ? 32 : k); });
    connect(fg1, &ui::FlexGrid::DblClick, this, [this] { FG1edit(32); });
    connect(fg1, &ui::FlexGrid::EnterCell, this, &frmGodwiseStock::gridfocus);
    connect(fg1, &ui::FlexGrid::LeaveCell, this, &frmGodwiseStock::gridfocus);
    onLostFocus(zunum, [this] { fg1->setFocus(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        quit = false;
        hide();
    });
    connect(Command1, &QPushButton::clicked, this, [this] {
        quit = true;
        hide();
    });
}

void frmGodwiseStock::load()
{
    const QDate asOn = sdate.isValid() ? sdate : QDate::currentDate();
    const QVector<GodownRow> rows = godownBalances(Icode, asOn, false);
    layGrid(fg1, {QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Balance"), QStringLiteral("Qty")},
            {1000, 2500, 1500, 1000});
    // Rows of the statement fill the grid; the godown list goes below the
    // last grid row (a blank one when the item has no line).
    int r = 1;
    if (!rows.isEmpty()) {
        fg1->setRows(int(rows.size()) + 1);
        for (const GodownRow& g : rows) {
            fg1->setTextMatrix(r, 0, g.code);
            fg1->setTextMatrix(r, 1, g.name);
            fg1->setTextMatrix(r, 2, QString::number(g.balance, 'g', 15));
            ++r;
        }
        fg1->setRow(1);
        fg1->setCol(colsaleqty);
    }
    if (isShowGodownlistonly) {
        const QVector<GodownRow> all = godownBalances(Icode, asOn, true);
        for (int i = int(rows.size()); i < all.size(); ++i) {
            const int row = fg1->rows();
            fg1->setRows(row + 1);
            fg1->setTextMatrix(row, 0, all[i].code);
            fg1->setTextMatrix(row, 1, all[i].name);
            fg1->setTextMatrix(row, 2, QStringLiteral("0"));
        }
    }
    lblitem->setText(Icode.trimmed() + QStringLiteral("(") + common::getFieldByCode(Icode, QStringLiteral("item")).trimmed()
                     + QStringLiteral(")"));
    lbldate->setText(QStringLiteral("As on Date ") + day(QDateTime(asOn, QTime(0, 0))));
}

void frmGodwiseStock::FG1edit(int keyas)
{
    if (fg1->col() != colsaleqty || fg1->row() < 1)
        return;
    common::editGridCell(*fg1, zunum, keyas);
}

void frmGodwiseStock::gridfocus()
{
    if (zunum->isHidden())
        return;
    const int row = fg1->row();
    fg1->setTextMatrix(row, colsaleqty, zunum->text());
    zunum->hide();
    if (row < fg1->rows() - 1)
        fg1->setRow(row + 1);
}

bool frmGodwiseStock::formKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F5) {
        cmdOK->click();
        return true;
    }
    if (event->key() == Qt::Key_Escape) {
        Command1->click();
        return true;
    }
    return ui::VqForm::formKeyDown(event);
}

// ---------------------------------------------------------------- cancellation report

frmcancelationReport::frmcancelationReport(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmcancelationReport"));
    setWindowTitle(QStringLiteral("Cancellation Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    txtstore = named<QLineEdit>(this, "txtstore");
    lblstore = named<QLabel>(this, "lblstore");
    zuFdate = named<QDateEdit>(this, "zuFdate");
    zuTdate = named<QDateEdit>(this, "zuTdate");
    for (QDateEdit* d : {zuFdate, zuTdate}) {
        d->setDisplayFormat(QStringLiteral("dd/MMM/yyyy"));
        d->setCalendarPopup(true);
        d->setDate(QDate::currentDate());
    }
    auto* search = named<QGroupBox>(this, "Frame2", QStringLiteral("Search"));
    optEnteryDate = named<QRadioButton>(search, "optEnteryDate", QStringLiteral("Date based on entry date"));
    OPTcancelDate = named<QRadioButton>(search, "OPTcancelDate", QStringLiteral("Date based on Cancelation date"));
    auto* opts = new QHBoxLayout(search);
    opts->addWidget(optEnteryDate);
    opts->addWidget(OPTcancelDate);
    cmbTransaction = named<QComboBox>(this, "cmbTransaction");
    CMDshow = named<QPushButton>(this, "CMDshow", QStringLiteral("Show"));
    cmdReset = named<QPushButton>(this, "cmdReset", QStringLiteral("Reset"));
    fg1 = named<ui::FlexGrid>(this, "fg1");
    lblAdjustWidth = named<QGroupBox>(this, "lblAdjustWidth", QStringLiteral("Adjust Widths"));
    auto* widths = new QFormLayout(lblAdjustWidth);
    zuBillNo = widthBox(lblAdjustWidth, widths, "zuBillNo", "Bill No");
    zuBillDate = widthBox(lblAdjustWidth, widths, "zuBillDate", "Bill Date");
    zuCanceledAmount = widthBox(lblAdjustWidth, widths, "zuCanceledAmount", "Original Amount");
    zuCanceledBy = widthBox(lblAdjustWidth, widths, "zuCanceledBy", "Canceled By");
    zuCanceledDAte = widthBox(lblAdjustWidth, widths, "zuCanceledDAte", "Cancellation Date");
    zuCancelResion = widthBox(lblAdjustWidth, widths, "zuCancelResion", " Reason");
    lblAdjustWidth->hide();
    auto* bottom = new QWidget(this);
    PrintFrame1 = named<controls::PrintFrame>(bottom, "PrintFrame1");
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->addWidget(PrintFrame1);
    bottomRow->addWidget(new QLabel(QStringLiteral("F5: Adjust Widths"), bottom));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Store"), txtstore);
    form->addRow(QString(), lblstore);
    form->addRow(QStringLiteral("From Date"), zuFdate);
    form->addRow(QStringLiteral("To Date"), zuTdate);
    form->addRow(QStringLiteral("Type of Transaction"), cmbTransaction);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CMDshow);
    buttons->addWidget(cmdReset);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(search);
    layout->addLayout(buttons);
    layout->addWidget(fg1, 1);
    layout->addWidget(lblAdjustWidth);
    layout->addWidget(bottom);
    resize(900, 640);

    fg1->hide();
    PrintFrame1->setHostForm(this);
    common::loadFormTags(this);
    for (const CancelKind& k : cancelKinds())
        cmbTransaction->addItem(QString::fromLatin1(k.caption));
    cmbTransaction->setCurrentIndex(0);
    optEnteryDate->setChecked(true);
    cmdReset->setEnabled(false);
    connect(CMDshow, &QPushButton::clicked, this, &frmcancelationReport::CMDshow_Click);
    connect(cmdReset, &QPushButton::clicked, this, &frmcancelationReport::cmdReset_Click);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
    onValidate(txtstore, [this](bool&) { validateStore(); });
}

void frmcancelationReport::validateStore()
{
    const QString code = lookupStore(txtstore->text(), QStringLiteral("Search form"));
    txtstore->setText(code);
    lblstore->setText(storeName(code));
}

void frmcancelationReport::setInputsEnabled(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{txtstore, zuFdate, zuTdate, optEnteryDate, OPTcancelDate,
                                                     cmbTransaction})
        w->setEnabled(on);
}

void frmcancelationReport::CMDshow_Click()
{
    layGrid(fg1,
            {QStringLiteral("Id. no"), QStringLiteral("Entry date"), QStringLiteral("Original Amount"),
             QStringLiteral("Canceled By"), QStringLiteral("Cancellation Date"), QStringLiteral("Reason")},
            {1200, 1200, 2000, 2000, 2000, 2000});
    m_rows.clear();
    const QDate from = zuFdate->date();
    const QDate to = zuTdate->date();
    if (to < from) {
        ui::dialogs().msgBox(QStringLiteral("Please enter correct date "));
        zuFdate->setFocus();
        return;
    }
    const bool byCancel = OPTcancelDate->isChecked();
    m_basisLine = (byCancel ? QStringLiteral("Based on Cancellation Date from ") : QStringLiteral("Based on Entry Date from "))
                  + vb::format(QVariant(from)) + QStringLiteral(" To ") + vb::format(QVariant(to));
    m_kind = cmbTransaction->currentIndex();
    m_rows = cancelledDocuments(txtstore->text(), m_kind, from, to, byCancel);
    for (int i = 0; i < m_rows.size(); ++i) {
        const CancelRow& r = m_rows[i];
        fg1->setTextMatrix(i + 1, 0, r.billno);
        fg1->setTextMatrix(i + 1, 1, day(r.entryDate));
        fg1->setTextMatrix(i + 1, 2, QString::number(r.originalAmount, 'g', 15));
        fg1->setTextMatrix(i + 1, 3, r.user);
        fg1->setTextMatrix(i + 1, 4, day(r.cancelDate));
        fg1->setTextMatrix(i + 1, 5, r.reason);
        fg1->setRows(fg1->rows() + 1);
    }
    setInputsEnabled(false);
    fg1->show();
    cmdReset->setEnabled(true);
    CMDshow->setEnabled(false);
}

void frmcancelationReport::cmdReset_Click()
{
    setInputsEnabled(true);
    lblstore->clear();
    txtstore->clear();
    fg1->hide();
    txtstore->setFocus();
    CMDshow->setEnabled(true);
    cmdReset->setEnabled(false);
    fg1->clear();
    m_rows.clear();
}

void frmcancelationReport::printreport(QVector<short>& args)
{
    GenReport(args.isEmpty() ? 3 : args[0]);
}

void frmcancelationReport::GenReport(int calltype)
{
    CancelPrintWidths w;
    w.billno = widthOf(zuBillNo);
    w.billDate = widthOf(zuBillDate);
    w.amount = widthOf(zuCanceledAmount);
    w.user = widthOf(zuCanceledBy);
    w.cancelDate = widthOf(zuCanceledDAte);
    w.reason = widthOf(zuCancelResion);
    printCancellations(calltype, m_rows, w, cmbTransaction->itemText(m_kind), lblstore->text(), txtstore->text(),
                       m_basisLine);
}

bool frmcancelationReport::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F5:
        lblAdjustWidth->setVisible(!lblAdjustWidth->isVisible());
        return true;
    default:
        break;
    }
    return ui::VqForm::formKeyDown(event);
}

// ---------------------------------------------------------------- indents of an order

frmPOreport::frmPOreport(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmPOreport"));
    setWindowTitle(QStringLiteral("Indent within Purchase Order"));
    setAttribute(Qt::WA_DeleteOnClose);
    txtStoreCode = named<QLineEdit>(this, "txtStoreCode");
    lblStore = named<QLabel>(this, "lblStore");
    txtPOBill = named<QLineEdit>(this, "txtPOBill");
    CMDShow = named<QPushButton>(this, "CMDShow", QStringLiteral("Show"));
    CMDReset = named<QPushButton>(this, "CMDReset", QStringLiteral("Reset"));
    fg1 = named<ui::FlexGrid>(this, "fg1");
    lblAdjustWidth = named<QGroupBox>(this, "lblAdjustWidth", QStringLiteral("Adjust Widths"));
    auto* widths = new QFormLayout(lblAdjustWidth);
    zuSNo = widthBox(lblAdjustWidth, widths, "zuSNo", "S No.");
    zuIndentno = widthBox(lblAdjustWidth, widths, "zuIndentno", "Indent No");
    zuDate = widthBox(lblAdjustWidth, widths, "zuDate", "Date");
    zuDepartment = widthBox(lblAdjustWidth, widths, "zuDepartment", "Department");
    zuIPDno = widthBox(lblAdjustWidth, widths, "zuIPDno", "IPD No");
    zuPatientname = widthBox(lblAdjustWidth, widths, "zuPatientname", "Patient Name");
    zuremark = widthBox(lblAdjustWidth, widths, "zuremark", "Remark");
    lblAdjustWidth->hide();
    auto* bottom = new QWidget(this);
    PrintFrame1 = named<controls::PrintFrame>(bottom, "PrintFrame1");
    auto* bottomRow = new QHBoxLayout(bottom);
    bottomRow->addWidget(PrintFrame1);
    bottomRow->addWidget(new QLabel(QStringLiteral("F5: Adjust Widths"), bottom));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Store"), txtStoreCode);
    form->addRow(QString(), lblStore);
    form->addRow(QStringLiteral("Purchase Order"), txtPOBill);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CMDShow);
    buttons->addWidget(CMDReset);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    layout->addWidget(fg1, 1);
    layout->addWidget(lblAdjustWidth);
    layout->addWidget(bottom);
    resize(900, 640);

    common::loadFormTags(this);
    fg1->hide();
    PrintFrame1->setHostForm(this);
    CMDReset->setEnabled(false);
    connect(CMDShow, &QPushButton::clicked, this, &frmPOreport::CMDShow_Click);
    connect(CMDReset, &QPushButton::clicked, this, &frmPOreport::CMDReset_Click);
    connect(PrintFrame1, &controls::PrintFrame::CloseRequested, this, &QWidget::close);
    onValidate(txtStoreCode, [this](bool& cancel) {
        const QString code = lookupStore(txtStoreCode->text(), QStringLiteral("Search Store Group"));
        txtStoreCode->setText(code);
        lblStore->setText(storeName(code));
        cancel = code.isEmpty();
    });
    onValidate(txtPOBill, [this](bool&) {
        common::PickListSource list{QStringLiteral("orderm"), QStringLiteral("billno"), QStringLiteral("select * from orderm"),
                                    QStringLiteral("billno"), QStringLiteral("billno"), QStringLiteral("Search form")};
        txtPOBill->setText(common::lookupTextCode(txtPOBill->text(), list));
    });
}

void frmPOreport::start(const QString& stor, const QString& PurchaseOrder)
{
    if (stor.trimmed().isEmpty() || PurchaseOrder.trimmed().isEmpty())
        return;
    txtStoreCode->setText(stor);
    lblStore->setText(storeName(stor));
    txtPOBill->setText(PurchaseOrder);
    CMDShow_Click();
    // Printed on the output the frame offers first, one that works.
    GenReport(PrintFrame1->outputType());
}

void frmPOreport::CMDShow_Click()
{
    layGrid(fg1,
            {QStringLiteral("S No"), QStringLiteral("Indent No"), QStringLiteral("Date"), QStringLiteral("Department"),
             QStringLiteral("IPD No"), QStringLiteral("Patient Name"), QStringLiteral("Remark")},
            {500, 1200, 1200, 2300, 1200, 2300, 2000});
    m_rows = indentsOfOrder(txtStoreCode->text(), txtPOBill->text());
    for (int i = 0; i < m_rows.size(); ++i) {
        const IndentRow& r = m_rows[i];
        fg1->setTextMatrix(i + 1, 0, QString::number(i + 1));
        fg1->setTextMatrix(i + 1, 1, r.billno);
        fg1->setTextMatrix(i + 1, 2, day(r.date));
        fg1->setTextMatrix(i + 1, 3, r.department);
        fg1->setTextMatrix(i + 1, 4, r.patno);
        fg1->setTextMatrix(i + 1, 5, r.patient);
        fg1->setTextMatrix(i + 1, 6, r.remark);
        fg1->setRows(fg1->rows() + 1);
    }
    txtPOBill->setEnabled(false);
    CMDShow->setEnabled(false);
    txtStoreCode->setEnabled(false);
    CMDReset->setEnabled(true);
    fg1->show();
}

void frmPOreport::CMDReset_Click()
{
    fg1->clear();
    m_rows.clear();
    txtPOBill->setEnabled(true);
    CMDShow->setEnabled(true);
    fg1->hide();
    CMDReset->setEnabled(false);
    txtStoreCode->setEnabled(true);
    txtStoreCode->setFocus();
}

void frmPOreport::printreport(QVector<short>& args)
{
    GenReport(args.isEmpty() ? 3 : args[0]);
}

void frmPOreport::GenReport(int calltype)
{
    IndentPrintWidths w;
    w.sno = widthOf(zuSNo);
    w.indentNo = widthOf(zuIndentno);
    w.date = widthOf(zuDate);
    w.department = widthOf(zuDepartment);
    w.ipdNo = widthOf(zuIPDno);
    w.patient = widthOf(zuPatientname);
    w.remark = widthOf(zuremark);
    printIndentsOfOrder(calltype, m_rows, w, txtPOBill->text());
}

bool frmPOreport::formKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_F5:
        lblAdjustWidth->setVisible(!lblAdjustWidth->isVisible());
        return true;
    default:
        break;
    }
    return ui::VqForm::formKeyDown(event);
}

// The store, dates, order number and widths come back at the next opening.
void frmcancelationReport::closeEvent(QCloseEvent* event)
{
    common::saveFormTags(this);
    ui::VqForm::closeEvent(event);
}

void frmPOreport::closeEvent(QCloseEvent* event)
{
    common::saveFormTags(this);
    ui::VqForm::closeEvent(event);
}
