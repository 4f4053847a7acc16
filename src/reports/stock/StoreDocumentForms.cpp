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
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmcancelationReport"));
    setWindowTitle(QStringLiteral("Cancellation Report"));
    // addStore creates the code box and the name label together and returns both; the members only
    // keep pointers to them.
    const StoreField store = addStore("txtstore", "lblstore", QStringLiteral("Store"), QStringLiteral("Search form"));
    txtstore = store.code;
    lblstore = store.name;
    zuFdate = addDate("zuFdate", QStringLiteral("From Date"), QDate::currentDate());
    zuTdate = addDate("zuTdate", QStringLiteral("To Date"), QDate::currentDate());
    QStringList kinds;
    // The choices are added in the order of cancelKinds(), because CMDshow_Click passes the chosen
    // index on as the kind of document.
    for (const CancelKind& k : cancelKinds())
        kinds << QString::fromLatin1(k.caption);
    cmbTransaction = addChoice("cmbTransaction", QStringLiteral("Type of Transaction"), kinds);
    auto* search = named<QGroupBox>(paramStrip(), "Frame2", QStringLiteral("Search"));
    optEnteryDate = named<QRadioButton>(search, "optEnteryDate", QStringLiteral("Date based on entry date"));
    OPTcancelDate = named<QRadioButton>(search, "OPTcancelDate", QStringLiteral("Date based on Cancelation date"));
    // Both buttons sit in the same group box, so Qt keeps them exclusive: checking one clears the
    // other.
    auto* opts = new QHBoxLayout(search);
    opts->addWidget(optEnteryDate);
    opts->addWidget(OPTcancelDate);
    stripRows(this)->addRow(search);
    CMDshow = addShow("CMDshow", QStringLiteral("Show"));
    cmdReset = addReset("cmdReset", QStringLiteral("Reset"));
    fg1 = addGrid("fg1");
    // The panel gets the addresses of the members and stores the boxes it creates there. GenReport
    // reads its column widths from these boxes, so a new printed column needs an entry here too.
    lblAdjustWidth = addWidthPanel("lblAdjustWidth", QStringLiteral("Adjust Widths"),
                                   {{&zuBillNo, "zuBillNo", "Bill No"},
                                    {&zuBillDate, "zuBillDate", "Bill Date"},
                                    {&zuCanceledAmount, "zuCanceledAmount", "Original Amount"},
                                    {&zuCanceledBy, "zuCanceledBy", "Canceled By"},
                                    {&zuCanceledDAte, "zuCanceledDAte", "Cancellation Date"},
                                    {&zuCancelResion, "zuCancelResion", " Reason"}},
                                   QStringLiteral("F5: Adjust Widths"), 2);
    PrintFrame1 = addPrintFrame("PrintFrame1");
    widthPanelLayout();
    resize(900, 640);

    fg1->hide();
    // Runs after the controls have been created, since it works on the whole form. The defaults
    // set below come later and so win over anything it changes in them.
    common::loadFormTags(this);
    cmbTransaction->setCurrentIndex(0);
    optEnteryDate->setChecked(true);
    cmdReset->setEnabled(false);
}

// Locks or frees the criteria as one set. The Show and Reset buttons are not part of it; the click
// handlers switch those themselves.
void frmcancelationReport::setInputsEnabled(bool on)
{
    reports::parts::setEnabled({txtstore, zuFdate, zuTdate, optEnteryDate, OPTcancelDate, cmbTransaction}, on);
}

// Lists the cancelled documents for the chosen criteria and then locks the criteria until Reset.
// The rows, the kind and the heading line are kept in members, so that a later print describes the
// listing on screen and runs no new search.
void frmcancelationReport::CMDshow_Click()
{
    setColumns({gridColumn(QStringLiteral("Id. no"), 1200), gridColumn(QStringLiteral("Entry date"), 1200),
                gridColumn(QStringLiteral("Original Amount"), 2000), gridColumn(QStringLiteral("Canceled By"), 2000),
                gridColumn(QStringLiteral("Cancellation Date"), 2000), gridColumn(QStringLiteral("Reason"), 2000)});
    // Emptied before the dates are checked, so a rejected range leaves no rows of an earlier
    // search behind for printing.
    m_rows.clear();
    const QDate from = zuFdate->date();
    const QDate to = zuTdate->date();
    // Equal dates pass and give a listing of a single day. On a reversed range the criteria stay
    // enabled for correction.
    if (to < from) {
        ui::dialogs().msgBox(QStringLiteral("Please enter correct date "));
        zuFdate->setFocus();
        return;
    }
    // One flag drives both the heading line and the search, which keeps the printed basis in step
    // with the rows.
    const bool byCancel = OPTcancelDate->isChecked();
    m_basisLine = (byCancel ? QStringLiteral("Based on Cancellation Date from ") : QStringLiteral("Based on Entry Date from "))
                  + vb::format(QVariant(from)) + QStringLiteral(" To ") + vb::format(QVariant(to));
    m_kind = cmbTransaction->currentIndex();
    m_rows = cancelledDocuments(txtstore->text(), m_kind, from, to, byCancel);
    QVector<reports::ReportRow> lines;
    // Fifteen significant digits without trailing zeros: 1250.50 shows as 1250.5, and a sum stored
    // as 0.30000000000000004 shows as 0.3.
    for (const CancelRow& r : m_rows)
        lines << reports::ReportRow{r.billno, dayText(r.entryDate.date()), QString::number(r.originalAmount, 'g', 15),
                                    r.user, dayText(r.cancelDate.date()), r.reason};
    fillGrid(lines);
    fg1->setRows(fg1->rows() + 1);   // the closing blank row
    // GenReport takes the store code and name from the controls at print time, so the store must
    // not change while its rows are shown.
    setInputsEnabled(false);
    fg1->show();
    cmdReset->setEnabled(true);
    CMDshow->setEnabled(false);
}

// Goes back to entering criteria. The store is cleared, while the dates, the transaction type and
// the date basis keep their values for the next search.
void frmcancelationReport::cmdReset_Click()
{
    // Has to come before the focus is set below, because Qt does not give the focus to a disabled
    // box.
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

// The first argument selects the output; with no arguments it is 3, the text preview in the report
// writer's numbering.
void frmcancelationReport::printreport(QVector<short>& args)
{
    GenReport(args.isEmpty() ? 3 : args[0]);
}

// Prints the rows of the last Show. The widths are read at this moment, so a change in the width
// panel takes effect without searching again. The caption comes from m_kind, the type that was
// searched for.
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

// The shared window keys are tried first; the base class sees the event only when they did not
// take it.
bool frmcancelationReport::formKeyDown(QKeyEvent* event)
{
    return closeOrPanelKey(this, event, nullptr) || reports::ReportWindow::formKeyDown(event);
}

// ---------------------------------------------------------------- indents of an order

frmPOreport::frmPOreport(QWidget* parent)
    : reports::ReportWindow(parent)
{
    setObjectName(QStringLiteral("frmPOreport"));
    setWindowTitle(QStringLiteral("Indent within Purchase Order"));
    const StoreField store = addStore("txtStoreCode", "lblStore", QStringLiteral("Store"), QStringLiteral("Search Store Group"), true);
    txtStoreCode = store.code;
    lblStore = store.name;
    // A plain code box; its look-up is attached at the end of the constructor, once the box
    // exists.
    txtPOBill = addCode("txtPOBill", QStringLiteral("Purchase Order"));
    CMDShow = addShow("CMDShow", QStringLiteral("Show"));
    CMDReset = addReset("CMDReset", QStringLiteral("Reset"));
    fg1 = addGrid("fg1");
    lblAdjustWidth = addWidthPanel("lblAdjustWidth", QStringLiteral("Adjust Widths"),
                                   {{&zuSNo, "zuSNo", "S No."},
                                    {&zuIndentno, "zuIndentno", "Indent No"},
                                    {&zuDate, "zuDate", "Date"},
                                    {&zuDepartment, "zuDepartment", "Department"},
                                    {&zuIPDno, "zuIPDno", "IPD No"},
                                    {&zuPatientname, "zuPatientname", "Patient Name"},
                                    {&zuremark, "zuremark", "Remark"}},
                                   QStringLiteral("F5: Adjust Widths"), 2);
    PrintFrame1 = addPrintFrame("PrintFrame1");
    widthPanelLayout();
    resize(900, 640);

    // Called when the width boxes are in place, as it goes over the whole form.
    common::loadFormTags(this);
    fg1->hide();
    CMDReset->setEnabled(false);
    // On leaving the box the typed number is replaced by what the look-up in orderm returns. The
    // flag passed to the handler is not touched, so this handler itself never holds the user in
    // the box.
    onValidate(txtPOBill, [this](bool&) {
        common::PickListSource list{QStringLiteral("orderm"), QStringLiteral("billno"), QStringLiteral("select * from orderm"),
                                    QStringLiteral("billno"), QStringLiteral("billno"), QStringLiteral("Search form")};
        txtPOBill->setText(common::lookupTextCode(txtPOBill->text(), list));
    });
}

// Opens the window for a known store and order and prints at once. If either is blank nothing
// happens and the window stays ready for manual entry. The listing must come before the print,
// because GenReport prints m_rows and only CMDShow_Click fills them.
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

// Fetches the indents of the order into m_rows and shows them. An order without indents still
// gives a grid, with just the blank closing row under the headings.
void frmPOreport::CMDShow_Click()
{
    setColumns({gridColumn(QStringLiteral("S No"), 500), gridColumn(QStringLiteral("Indent No"), 1200),
                gridColumn(QStringLiteral("Date"), 1200), gridColumn(QStringLiteral("Department"), 2300),
                gridColumn(QStringLiteral("IPD No"), 1200), gridColumn(QStringLiteral("Patient Name"), 2300),
                gridColumn(QStringLiteral("Remark"), 2000)});
    m_rows = indentsOfOrder(txtStoreCode->text(), txtPOBill->text());
    QVector<reports::ReportRow> lines;
    // The serial number is worked out before the line is appended: the list is empty for the first
    // indent, which gives 1, then 2 and so on.
    for (const IndentRow& r : m_rows)
        lines << reports::ReportRow{QString::number(lines.size() + 1), r.billno, dayText(r.date.date()), r.department,
                                    r.patno, r.patient, r.remark};
    fillGrid(lines);
    fg1->setRows(fg1->rows() + 1);   // the closing blank row
    // The order number is printed from its box, so it stays locked for as long as the rows belong
    // to it.
    reports::parts::setEnabled({txtPOBill, CMDShow, txtStoreCode}, false);
    CMDReset->setEnabled(true);
    fg1->show();
}

// Drops the rows and frees the inputs. The store and order number are left in their boxes, so the
// same order can be shown again or changed slightly.
void frmPOreport::CMDReset_Click()
{
    fg1->clear();
    m_rows.clear();
    txtPOBill->setEnabled(true);
    CMDShow->setEnabled(true);
    fg1->hide();
    CMDReset->setEnabled(false);
    // Enabled before it is focused; a disabled box would not accept the focus.
    txtStoreCode->setEnabled(true);
    txtStoreCode->setFocus();
}

void frmPOreport::printreport(QVector<short>& args)
{
    GenReport(args.isEmpty() ? 3 : args[0]);
}

// Works from the rows already fetched and the widths now in the panel. Before the first Show, or
// after a Reset, the row list it passes on is empty.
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
    return closeOrPanelKey(this, event, nullptr) || reports::ReportWindow::formKeyDown(event);
}
