// The cancellation report and the indents within a purchase order: the two
// store look-up windows with a print.
#include "reports/stock/StoreLookupForms.h"
#include "reports/WindowParts.h"

#include "common/codelookup.h"
#include "common/layoutmemory.h"
#include "controls/formservices.h"
#include "controls/zuTextBox.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FlexGrid.h"
#include "platform/vb/Format.h"

#include <QCloseEvent>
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
using namespace reports::parts;

// ---------------------------------------------------------------- cancellation report

frmcancelationReport::frmcancelationReport(QWidget* parent)
    : ui::VqForm(parent)
{
    setObjectName(QStringLiteral("frmcancelationReport"));
    setWindowTitle(QStringLiteral("Cancellation Report"));
    setAttribute(Qt::WA_DeleteOnClose);
    txtstore = named<QLineEdit>(this, "txtstore");
    lblstore = named<QLabel>(this, "lblstore");
    zuFdate = dateField(this, "zuFdate");
    zuTdate = dateField(this, "zuTdate");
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
    const PrintStrip strip = printStrip(this, "lblAdjustWidth", QStringLiteral("Adjust Widths"),
                                        QStringLiteral("F5: Adjust Widths"));
    lblAdjustWidth = strip.widths;
    PrintFrame1 = strip.frame;
    addWidthFields(strip, {{&zuBillNo, "zuBillNo", "Bill No"},
                           {&zuBillDate, "zuBillDate", "Bill Date"},
                           {&zuCanceledAmount, "zuCanceledAmount", "Original Amount"},
                           {&zuCanceledBy, "zuCanceledBy", "Canceled By"},
                           {&zuCanceledDAte, "zuCanceledDAte", "Cancellation Date"},
                           {&zuCancelResion, "zuCancelResion", " Reason"}});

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
    layout->addWidget(strip.strip);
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
    reports::parts::setEnabled({txtstore, zuFdate, zuTdate, optEnteryDate, OPTcancelDate, cmbTransaction}, on);
}

void frmcancelationReport::CMDshow_Click()
{
    setHeadings(fg1,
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
        fg1->setTextMatrix(i + 1, 1, dayText(r.entryDate.date()));
        fg1->setTextMatrix(i + 1, 2, QString::number(r.originalAmount, 'g', 15));
        fg1->setTextMatrix(i + 1, 3, r.user);
        fg1->setTextMatrix(i + 1, 4, dayText(r.cancelDate.date()));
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
    w.billno = widthNumber(zuBillNo);
    w.billDate = widthNumber(zuBillDate);
    w.amount = widthNumber(zuCanceledAmount);
    w.user = widthNumber(zuCanceledBy);
    w.cancelDate = widthNumber(zuCanceledDAte);
    w.reason = widthNumber(zuCancelResion);
    printCancellations(calltype, m_rows, w, cmbTransaction->itemText(m_kind), lblstore->text(), txtstore->text(),
                       m_basisLine);
}

bool frmcancelationReport::formKeyDown(QKeyEvent* event)
{
    return closeOrPanelKey(this, event, lblAdjustWidth) || ui::VqForm::formKeyDown(event);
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
    const PrintStrip strip = printStrip(this, "lblAdjustWidth", QStringLiteral("Adjust Widths"),
                                        QStringLiteral("F5: Adjust Widths"));
    lblAdjustWidth = strip.widths;
    PrintFrame1 = strip.frame;
    addWidthFields(strip, {{&zuSNo, "zuSNo", "S No."},
                           {&zuIndentno, "zuIndentno", "Indent No"},
                           {&zuDate, "zuDate", "Date"},
                           {&zuDepartment, "zuDepartment", "Department"},
                           {&zuIPDno, "zuIPDno", "IPD No"},
                           {&zuPatientname, "zuPatientname", "Patient Name"},
                           {&zuremark, "zuremark", "Remark"}});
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
    layout->addWidget(strip.strip);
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
    setHeadings(fg1,
                {QStringLiteral("S No"), QStringLiteral("Indent No"), QStringLiteral("Date"), QStringLiteral("Department"),
                 QStringLiteral("IPD No"), QStringLiteral("Patient Name"), QStringLiteral("Remark")},
                {500, 1200, 1200, 2300, 1200, 2300, 2000});
    m_rows = indentsOfOrder(txtStoreCode->text(), txtPOBill->text());
    for (int i = 0; i < m_rows.size(); ++i) {
        const IndentRow& r = m_rows[i];
        fg1->setTextMatrix(i + 1, 0, QString::number(i + 1));
        fg1->setTextMatrix(i + 1, 1, r.billno);
        fg1->setTextMatrix(i + 1, 2, dayText(r.date.date()));
        fg1->setTextMatrix(i + 1, 3, r.department);
        fg1->setTextMatrix(i + 1, 4, r.patno);
        fg1->setTextMatrix(i + 1, 5, r.patient);
        fg1->setTextMatrix(i + 1, 6, r.remark);
        fg1->setRows(fg1->rows() + 1);
    }
    reports::parts::setEnabled({txtPOBill, CMDShow, txtStoreCode}, false);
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
    w.sno = widthNumber(zuSNo);
    w.indentNo = widthNumber(zuIndentno);
    w.date = widthNumber(zuDate);
    w.department = widthNumber(zuDepartment);
    w.ipdNo = widthNumber(zuIPDno);
    w.patient = widthNumber(zuPatientname);
    w.remark = widthNumber(zuremark);
    printIndentsOfOrder(calltype, m_rows, w, txtPOBill->text());
}

bool frmPOreport::formKeyDown(QKeyEvent* event)
{
    return closeOrPanelKey(this, event, lblAdjustWidth) || ui::VqForm::formKeyDown(event);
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
