/*
 * Connects the program's folders to each other by name and by function pointer, so that a window,
 * menu or start step can reach code it does not include. registerModules() is the entry point: it
 * calls each folder's own register function, adds the forms and callbacks that are bound here, and
 * installs two printers, one for saved bills and one for master lists. The other functions here
 * run later, when a registered name or an installed printer is used, and some of them work on the
 * shared connection gDbConnection. main() calls registerModules() once the application object
 * exists and before first::Main().
 */
#include "registration.h"

#include "accounts/register_accounts.h"
#include "admin/company/register_company.h"
#include "admin/mail/register_mail.h"
#include "admin/messages/register_messages.h"
#include "admin/console/runcmd.h"
#include "admin/masterprint/register_masterprint.h"
#include "admin/tuning/register_tuning.h"
#include "approval/register_approval.h"
#include "billing/Bills.h"
#include "billing/orderwriter.h"
#include "billing/register_billing.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "controls/msgform.h"
#include "controls/lookupdialogs.h"
#include "controls/richtext/frmRichtxt.h"
#include "documents/cashsale/register_cashsale.h"
#include "documents/grn/register_grn.h"
#include "documents/purchase/register_purchase.h"
#include "documents/purchasereturn/register_purchasereturn.h"
#include "documents/production/bytc/frmTcDoc.h"
#include "documents/production/register_production.h"
#include "documents/orderedit/register_orderedit.h"
#include "documents/indents/register_indents.h"
#include "documents/jobwork/register_jobwork.h"
#include "documents/patientissue/register_patientissue.h"
#include "documents/storedocs/register_storedocs.h"
#include "documents/transfers/transferforms.h"
#include "masters/frmdbformHelp.h"
#include "masters/ListReport.h"
#include "masters/register_masters.h"
#include "patient/register_patient.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"
#include "posting/storevouchers.h"
#include "prints/grnbill/printforms.h"
#include "prints/laid/LaidPrintForm.h"
#include "prints/layout/billpageset.h"
#include "prints/pdf/printReportWriter.h"
#include "prints/text/register_textprint.h"
#include "reports/fileName.h"
#include "reports/frmDosEDit.h"
#include "reports/frmheadfoot.h"
#include "reports/htmlexport.h"
#include "reports/PrintReport.h"
#include "reports/valuation/frmStockInHandViews.h"
#include "reports/DocPrintOpeners.h"
#include "reports/ReportServices.h"
#include "reports/stock/register_stock.h"
#include "reports/registers/register_registers.h"
#include "reports/valuation/register_valuation.h"
#include "reports/salereg/register_salereg.h"
#include "session/launchers.h"
#include "session/register.h"
#include "startup/first.h"
#include "startup/frmConnectionStrSettings.h"
#include "startup/keys_triggers.h"
#include "startup/passwdfrm.h"
#include "startup/tuning.h"
#include "store/tags/itemtags.h"
#include "store/tags/tagforms.h"
#include "labels/register_labels.h"

namespace app {

namespace {

template <class Form>
void addForm(const char* name)
{
    // Each instantiation has its own lambda with the class fixed in it, so no capture is needed.
    // Form must have a constructor that takes a QWidget*. A new form is made on every call; a
    // parent, when given, owns it by Qt's rules, otherwise whoever asked for the form has to see
    // to its deletion.
    ui::formRegistry().add(QString::fromLatin1(name), [](QWidget* parent) -> QWidget* { return new Form(parent); });
}

// Forms of folders that open them by class: registered by name as well, so
// a menu, a table or another window that names one opens the form itself.
void registerDirectForms()
{
    // The string is the key others look the form up by, so it has to stay the same when a class is
    // renamed or moved to another namespace.
    addForm<passwdfrm>("passwdfrm");
    addForm<frmConnectionStrSettings>("frmConnectionStrSettings");
    addForm<masters::frmdbformHelp>("frmdbformHelp");
    addForm<reports::frmheadfoot>("frmheadfoot");
    addForm<reports::fileName>("fileName");
    addForm<reports::frmDosEDit>("frmDosEDit");
}

// Save and Preview on the bill form: a purchase return previews through
// its own print, an order through the sale-bill print in the format its
// save chose, every other bill type through the purchase bill print.
void printSavedBill(const QString& billno, const QString& tc, const QString& billType)
{
    reports::DocPrintRequest request;
    request.docNo = billno;
    request.tc = tc;
    request.preview = true;
    request.billType = billType;
    // Only the choice of print uses the trimmed upper-case code; the request carries tc as it was
    // passed. For example "pr " selects first.printPurchaseReturn, while request.tc is still "pr
    // ".
    const QString t = tc.trimmed().toUpper();
    // The conditions are tried in order, so "PR" is settled before isOrderTc() is asked, and any
    // code that matches neither, an empty one included, falls to the purchase bill print.
    const QString print = t == QLatin1String("PR")   ? QStringLiteral("first.printPurchaseReturn")
                          : billing::isOrderTc(t) ? QStringLiteral("first.printSaleBill")
                                                  : QStringLiteral("first.printPurchaseBill");
    // The function returns nothing, so this message is the only sign that no print could be
    // opened.
    if (!reports::openDocPrint(print, request))
        ui::dialogs().msgBox(QStringLiteral("The print of this bill is not available in this version"));
}

// Start step: the vouchers of store bills saved before their kind posted
// one; the clerk is told what was done once the transaction has ended.
QVariant postMissingStoreVouchers()
{
    // Without a connection the step reports false before touching anything and shows no message.
    if (!gDbConnection)
        return false;
    try {
        const posting::MissingVouchers done = posting::postMissingStoreVouchers(*gDbConnection);
        // A start with nothing to post and nothing skipped stays silent. Either one alone brings
        // up the message: with 0 posted and 2 skipped it says 0 were posted and then lists the two
        // on lines of their own.
        if (done.posted == 0 && done.skipped.isEmpty())
            return true;
        QString text = QStringLiteral("Vouchers were posted for %1 earlier receipts, returns and sales.").arg(done.posted);
        if (!done.skipped.isEmpty())
            text += QStringLiteral("\nNot posted (correct the ledger master and start again):\n")
                    + done.skipped.join(QLatin1Char('\n'));
        ui::dialogs().msgBox(text, ui::MsgButtons::OK, ui::MsgIcon::Information);
        // Skipped vouchers do not count as failure: the result is true whenever the posting ended
        // without an error, and the user learns of the skipped ones only from the message.
        return true;
    } catch (const vb::Error& e) {
        // Logged before the message box, so the entry exists even if the program is ended while
        // the box waits. Only vb::Error is turned into false here; other exceptions pass on to the
        // caller.
        common::writeErrorLog(nullptr, 1, QStringLiteral("posting missing vouchers: ") + e.description(), false);
        ui::dialogs().msgBox(QStringLiteral("Vouchers of earlier receipts and sales could not be posted: ")
                                 + e.description(),
                             ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return false;
    }
}

} // namespace

void printMasterListReport(const masters::ListReport& report)
{
    // The columns keep the order of report.columns, each with its caption, field and length.
    reports::ColumnList columns;
    for (const auto& c : report.columns)
        common::addPrintColumn(columns, c.caption, c.field, c.length);
    // gDbConnection must be set by now, since it is used without a test. The values go in as binds
    // beside the SQL text, so their number and order have to match its placeholders.
    db::Recordset rs = gDbConnection->openRecordset(report.sql, db::CursorType::Static, db::LockType::ReadOnly,
                                                    report.binds);
    reports::ReportDefinition def;
    // Only the first heading line is filled; everything else in the definition keeps its default.
    def.repohd[0] = report.title;
    common::printReport(report.outputType, columns, rs, def);
}

void registerModules()
{
    common::registerMsgForm();
    controls::registerLookupDialogs();
    controls::registerRichText();
    reports::initReportWriter();
    reports::registerReportOutputs();
    pdf::registerPdfReports();
    reports::registerStockReports();
    registers::registerRegisters();
    textprint::registerTextPrints();
    reports::registerValuationReports();
    reports::registerSaleRegisters();
    session::registerForms();
    masters::registerMasters();
    approval::registerApproval();
    indents::registerIndents();
    storedocs::registerStoreDocs();
    transfers::registerTransfers();
    jobwork::registerJobWork();
    patientissue::registerPatientIssue();
    grn::registerGrn();
    purchase::registerPurchase();
    purchasereturn::registerPurchaseReturn();
    prodbytc::registerTcDocForms();
    orderedit::registerOrderEdit();
    production::registerProduction();
    // The batch-wise stock of an item, as the production grid's F5 asks for it.
    ui::callbackRegistry().add(QStringLiteral("cmnform.showItemBatchStock"), [](const QVariantList& a) -> QVariant {
        ::showItemBatchStock(a.value(0).toString(), a.value(1).toDate(), a.value(4).toString(),
                                    a.value(5).toString());
        // The arguments are taken by position: 0, 1, 4 and 5 are used, 2 and 3 are ignored.
        // QVariantList::value() gives an invalid QVariant past the end, so a short list leads to
        // empty strings or a null date, not to an out-of-range read.
        return {};
    });
    // Master forms reach the report writer through this pointer, so the function's signature has
    // to stay as the masters' setter expects it.
    masters::setListReportPrinter(printMasterListReport);
    vqCOMMON::registerPatient();
    cashsale::registerCashSale();
    laidprints::registerLaidPrints();
    grnbill::registerGrnBillPrints();
    billing::registerBilling();
    // Called with the bill number, its code and the bill type, in that order; all three are
    // strings, so the compiler would not notice a swap.
    billing::Bills::setPrinter(printSavedBill);
    cmnform::registerAccounts();
    layouts::registerLayoutForms();
    registerDirectForms();
    store::registerTagForms();
    labels::registerLabels();
    store::registerTagRoutines();
    mail::registerMailForms();
    messages::registerMessageForms();
    company::registerCompanyForms();
    tuning::registerTuningForms();
    console::registerConsoleForms();
    masterprint::registerMasterPrintForms();
    // The wrapper ignores its arguments and returns an invalid QVariant, so a caller gets no word
    // on success. The index callback below works the same way.
    ui::callbackRegistry().add(QStringLiteral("first.reloadSystemTuning"), [](const QVariantList&) {
        first::reloadSystemTuning();
        return QVariant();
    });
    ui::callbackRegistry().add(QStringLiteral("first.rebuildIndexes"), [](const QVariantList&) {
        first::rebuildIndexes();
        return QVariant();
    });
    // Unlike the two callbacks above, this one passes on a result, true or false, that its caller
    // can test.
    ui::callbackRegistry().add(QStringLiteral("posting.postMissingStoreVouchers"),
                               [](const QVariantList&) { return postMissingStoreVouchers(); });
}

} // namespace app
