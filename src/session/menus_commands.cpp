// The commands of the main window's menu entries.
#include "session/launchers.h"
#include "session/menus.h"

#include "common/backup.h"
#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "controls/formservices.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/querylog.h"
#include "common/refusal.h"

#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Registry.h"
#include "platform/vb/VbError.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QCoreApplication>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <functional>

namespace session {

void exitProgram();

namespace {

using Command = std::function<void()>;

QString s(const char* text)
{
    return QString::fromLatin1(text);
}

Command open(const char* form, Fields fields = {})
{
    return [form, fields] { openScreen(s(form), fields); };
}

Command openWithTc(const char* form, const char* tc)
{
    return open(form, {{QStringLiteral("tc"), s(tc)}});
}

Command routine(const char* name, QVariantList args = {})
{
    return [name, args] { callRoutine(s(name), args); };
}

// The master launchers take their flag false and no calling control.
Command master(const char* name)
{
    return routine(name, {false, QVariant()});
}

Command managerOnly(Command inner)
{
    return [inner] {
        if (common::isManagerUser(true))
            inner();
    };
}

// A dialog shown modally and unloaded when it closes.
void openModal(const QString& form)
{
    QWidget* w = createScreen(form);
    if (showScreenModal(w) >= 0)
        delete w;
}

Command modal(const char* form)
{
    return [form] { openModal(s(form)); };
}

// The approval screens need a desktop of 1024 by 768 at least; the form
// says so in its public field unloadform once it has been sized.
Command approval(const char* form, const char* tc, bool checkSize)
{
    return [form, tc, checkSize] {
        QWidget* w = openScreen(s(form), {{QStringLiteral("tc"), s(tc)}});
        if (checkSize && w->property("unloadform").toBool()) {
            ui::dialogs().msgBox(smallScreenMessage());
            w->close();
        }
    };
}

Command layout(const char* code)
{
    return open("billpageset", {{QStringLiteral("code"), s(code)}});
}

// cmnform.showRegister: the register form of the reports subsystem.
Command showRegister(const char* tc)
{
    return [tc] {
        if (ui::callbackRegistry().contains(QStringLiteral("cmnform.showRegister")))
            callRoutine(QStringLiteral("cmnform.showRegister"), {s(tc)});
        else if (ui::formRegistry().contains(QStringLiteral("SREG")))
            common::showRegister(s(tc), QString());
        else
            callRoutine(QStringLiteral("cmnform.showRegister"), {s(tc)});
    };
}

void stockLedger()
{
    QWidget* w = createScreen(QStringLiteral("frmStockLedger"));
    const int answer = showScreenModal(w);
    if (answer < 0)
        return;   // a placeholder: no selection to read
    if (answer == QDialog::Rejected) {
        delete w;   // Esc or the close box: the ledger is not wanted
        return;
    }
    const auto* asked = dynamic_cast<const GivesRequest<first::ItemLedgerRequest>*>(w);
    const first::ItemLedgerRequest r = asked ? asked->givenRequest() : first::ItemLedgerRequest{};
    delete w;
    first::openItemLedger(r.item, gStoreGroup, QString(), QDateTime(r.from, QTime(0, 0)), QDateTime(r.to, QTime(23, 59)));
}

void runCommandConsole()
{
    if (!common::isManagerUser(true))
        return;
    QWidget* lock = createScreen(QStringLiteral("FRMCHKRUN"));
    if (showScreenModal(lock) < 0)
        return;
    const bool allow = lock->property("allowrun").toBool();
    if (allow)
        openModal(QStringLiteral("runcmd"));
    delete lock;
}

// The one misc window: raised when it is open already.
void showMisc()
{
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops)
        if (w->objectName().compare(QLatin1String("frmmisc"), Qt::CaseInsensitive) == 0 && w->isVisible()) {
            w->raise();
            w->activateWindow();
            return;
        }
    if (QMdiArea* mdi = mainMdiArea())
        for (QMdiSubWindow* sub : mdi->subWindowList())
            if (sub->widget() && sub->widget()->objectName().compare(QLatin1String("frmmisc"), Qt::CaseInsensitive) == 0) {
                mdi->setActiveSubWindow(sub);
                return;
            }
    openScreen(QStringLiteral("frmmisc"));
}

// General tuning: the tuning forms show the store's tuning rows in their
// grid, then the settings cache is rebuilt.
void generalTuning()
{
    if (!common::requireManager())
        return;
    const auto show = ui::callbackRegistry().find(QStringLiteral("tuning.showGeneralTuning"));
    if (!show) {
        openScreen(QStringLiteral("systune"));
        return;
    }
    (*show)({});
    if (const auto reload = ui::callbackRegistry().find(QStringLiteral("first.reloadSystemTuning")))
        (*reload)({});
}

void tileVertically()
{
    QMdiArea* mdi = mainMdiArea();
    if (!mdi)
        return;
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        if (sub->isVisible() && !sub->isMinimized())
            subs << sub;
    if (subs.isEmpty())
        return;
    const QRect area = mdi->viewport()->rect();
    const int width = area.width() / int(subs.size());
    int x = 0;
    for (QMdiSubWindow* sub : subs) {
        sub->showNormal();
        sub->setGeometry(x, 0, width, area.height());
        x += width;
    }
}

const QHash<QString, Command>& commands()
{
    static const QHash<QString, Command> table = [] {
        QHash<QString, Command> t;
        auto add = [&t](const char* name, Command c) { t.insert(s(name).toLower(), std::move(c)); };
        // Master
        add("mnuimast", open("frmMediMast"));
        add("mnuigrpmast", master("first.showItemGroupMaster"));
        add("mnuclientmast", master("common.showClientMaster"));
        add("mnucgrpmast", master("common.showPartyGroupMaster"));
        add("mnudeptmast", master("first.showDepartmentMaster"));
        add("mnuStoreGroup", open("frmStoreMast"));
        add("mnuSaltMast", master("first.showSaltMaster"));
        add("mnuUnitMast", master("first.showUnitMaster"));
        add("mnustoreAppMas", master("first.showApprovalTypeMaster"));
        add("mnuSaleTaxCat", master("first.showSaleTaxMaster"));
        add("mnuSaleTaxFormMast", master("first.showSaleTaxFormMaster"));
        add("mnuapprovaldef", managerOnly(open("frmAppDefine")));
        add("mnurolemaster", managerOnly(modal("frmRoleDetail")));
        add("mnucompanymaster", master("first.showCompanyMaster"));
        add("mnuexit1", [] { exitProgram(); });
        // Transactions
        add("mnuII", [] { first::openIndentForm(QStringLiteral("II"), false, QString()); });
        add("mnuIR", [] { first::openIndentForm(QStringLiteral("IR"), true, QString()); });
        add("mnuId", [] { first::openDeptIndentForm(QStringLiteral("ID"), QString()); });
        add("mnuRD", [] { first::openDeptIndentForm(QStringLiteral("RD"), QString()); });
        add("mnupurorder", openWithTc("frmPurchaseOrder", "PE"));
        add("mnupurchase", openWithTc("frmGRNdocument", "PU"));
        add("mnuissuedept", [] { first::openDeptIssueForm(QString(), false, {}, {}, {}, {}, {}, {}, QStringLiteral("DI")); });
        add("mnuissueindoor", [] { first::openIndoorIssueForm(QString()); });
        add("mnureturnfromIndoorpat", [] { first::openIndoorReturnForm(QString()); });
        add("mnuAdmitPatient", open("frmAdmitPatient"));
        add("mnurecdept", [] { first::openDeptIssueForm(QString(), false, {}, {}, {}, {}, {}, {}, QStringLiteral("DR")); });
        add("mnuissuetowork", [] { first::openJobWorkForm(QString(), {}, {}, QStringLiteral("FI")); });
        add("mnureceivedjob", [] { first::openJobWorkReceipt(QString()); });
        add("mnuissuefactory", [] { first::openNewProductionDocument(QStringLiteral("FI")); });
        add("mnurecfactory", [] { first::openNewProductionDocument(QStringLiteral("FR")); });
        add("mnuissueassembling", [] { first::openNewProductionDocument(QStringLiteral("IA")); });
        add("mnuworkorder", [] { first::openWorkOrder(QString()); });
        add("pr", openWithTc("frmGRNdocument", "PR"));
        add("mnuSIX", openWithTc("frmissuestore", "SI"));
        add("mnureceivedfromstore", openWithTc("frmRecFromstore", "RS"));
        add("mnuOpBal", [] { first::openOpeningBalance(QStringLiteral("I")); });
        add("mnuMoOPBal", [] { first::openOpeningBalance(QStringLiteral("U")); });
        add("mnurol", [] { first::openReorderLevel(); });
        add("mnuDefStoreWiseItem", [] { first::openStoreWiseItems(); });
        add("mnuItmAppToStore", [] { first::openItemsToStore(); });
        add("mnuissue", open("frmissue"));
        // The bill form by bill type; the purchase bill is the posted goods receipt.
        add("mnubillsale", routine("cmnform.openSaleBill"));
        add("mnubillpurchase", [] { first::openPurchaseForm(QString(), false, {}, QString(), QStringLiteral("PU")); });
        add("mnubillpurcretu", routine("cmnform.openPurchaseReturnBill"));
        add("mnubillsaleretu", routine("cmnform.openSaleReturnBill"));
        add("mnubillchalsale", routine("cmnform.openChallanSaleBill"));
        add("mnubillchalrecv", routine("cmnform.openChallanReceiptBill"));
        add("mnubillconssale", routine("cmnform.openConsignmentSaleBill"));
        add("mnuvendorItemRate", open("frmVendorItemRates"));
        add("mnucashsaleItem", open("frmcashsale"));
        add("mnuReturnCashSale", open("frmSaleReturn"));
        add("mntgenratetag", open("frmGenrateTag"));
        add("mnureturnemptyvoil", open("frmReturnEmptyvoil"));
        // Approve
        add("mnuapprovegrn", approval("frmApprovedUnapprovedGrn", "PU", true));
        add("mnuApprovalPR", approval("frmApprovedUnapprovedGrn", "PR", true));
        add("mnuApproveIndenttoStore", approval("frmApproveIndenttoStore", "II", true));
        add("mnuApprovePurchaseOrder", approval("frmPurchaseOrderApproved", "PE", false));
        add("mnuApproveIssueStore", approval("frmIssueStoreApproval", "SI", true));
        add("mnuApproveReciveStore", approval("frmIssueStoreApproval", "RS", true));
        // Reports
        add("mnusledger", stockLedger);
        add("mnustkmv", open("frmSumm"));
        add("mnupurreg", showRegister("PU"));
        add("mnupurretreg", showRegister("PR"));
        add("mnureceivedfromdep", [] { first::openIssueRegister(QStringLiteral("DR")); });
        add("mnureceivedfromjob", showRegister("JR"));
        add("mnureceivestore", showRegister("RS"));
        add("mnuits", showRegister("SI"));
        add("mnuissuetojob", showRegister("FI"));
        add("mnuissuetoindoorPatient", showRegister("IP"));
        add("mnuIdepartmeant", [] { first::openIssueRegister(QStringLiteral("DI")); });
        add("mnuReord", [] { first::openReorderReport(); });
        add("mnustockinhand", open("frmstockinhand"));
        add("mnupatientbillreport", open("frmpatientbillreport"));
        add("itemrequisitionReport", open("frmitemrequisitionRept"));
        add("mnupendingOrderQtyRep", open("frmpendingPurOrder"));
        add("mnuExpiredItemReport", open("frmExpiredMedicineReport"));
        add("SearchItemVendor", open("frmitemrateforvendor"));
        add("mnuCancellationReport", open("frmcancelationReport"));
        add("mnuporeport", open("frmPOreport"));
        add("mnusalereg", open("frmSaleRegister"));
        add("mnustckpos", open("frmstockpos"));
        add("mnutrialbalance", open("tbalance"));
        add("mnugrptrialbalance", open("grpledger"));
        add("mnuoutstanding", routine("cmnform.showOutstanding"));
        add("mnumrnreg", [] { common::showRegister(s("PU"), s("MRN Register")); });
        add("mnuapprovedgrn", [] { first::openPurchaseForm(QString(), false, {}, QString(), QStringLiteral("PU")); });
        add("mnuApprovedPurchRet", [] { first::openPurchaseForm(QString(), false, {}, QString(), QStringLiteral("PR")); });
        add("mnuApprovedPurchaseOrder", [] {
            first::openOrderForm({}, false, QString(), QString(), QString(), QString(), QDate(1899, 1, 1), QString(),
                                 QStringLiteral("PE"));
        });
        add("mnuApprovedIssueStore", [] { first::openStoreIssueForm(QStringLiteral("SI"), QString()); });
        add("mnuApprovedReceiveStore", [] { first::openStoreReceivedForm(QStringLiteral("RS")); });
        add("mnuUNreturnMEDRep", open("frmTagDetailRep"));
        add("mnutransactionsummaryrep", open("frmtransSummary"));
        add("mnuApprovedIndent", [] { first::openIndentForm(QStringLiteral("II"), true, QString()); });
        add("mnuissuetoindoorPatientReport", open("frmIssueItmPat"));
        // Utilities
        add("mnumisc", showMisc);
        add("MNURUN", runCommandConsole);
        add("mnuUPermission", managerOnly(open("frmUserAuth")));
        add("mnuUserRightSetting", managerOnly(open("frmUserRightSetting")));
        add("mnuMediMastSett", managerOnly(open("frmMediMastSetting")));
        add("mnulabeldesign", open("newlab"));
        add("MNUGEN", generalTuning);
        add("mnuForm", managerOnly(modal("frmVqStoreSysTun")));
        add("mnuanalquery", [] { common::showQueryAnalysis(); });
        add("mnucompanyreg", managerOnly(routine("company.openCompanyRegister")));
        // The routine copies and checks; the menu says where the copy went.
        add("mnubackup", managerOnly([] {
            try {
                const common::BackupResult b = common::backupDatabase();
                ui::dialogs().msgBox(common::backupMessage(b), ui::MsgButtons::OK,
                                     b.problems.isEmpty() ? ui::MsgIcon::Information : ui::MsgIcon::Exclamation);
            } catch (const common::Refusal& e) {
                ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
            }
        }));
        // The indexing routine checks the manager itself as well.
        add("mnuIndex", managerOnly(routine("first.rebuildIndexes")));
        add("mnustordepsearch", open("frmstorsearch"));
        add("mnudosprint", layout("01"));
        add("mnuGrndocument", layout("DO"));
        add("mnuorderbill", layout("O"));
        add("mnuUnapprovedPO", layout("UP"));
        add("prb", layout("PR"));
        add("mnojobissue", layout("FI"));
        add("mnujobrecieve", layout("JR"));
        add("mnudepissue", layout("DI"));
        add("mnudepreceive", layout("DR"));
        add("mnuSI", layout("SI"));
        add("mnuRSB", layout("RS"));
        add("mnuIIP", layout("IP"));
        add("mnuIIR", layout("RR"));
        add("mnuIRX", layout("IR"));
        add("mnuIndentIssueSetup", layout("IZ"));
        add("mnusetupindentIssue", layout("II"));
        add("mnuinddeptiss", layout("ID"));
        add("mnucashsale", layout("CS"));
        add("mnusalereturn", layout("02"));
        // Window list and help
        add("mnucascade", [] {
            if (QMdiArea* mdi = mainMdiArea())
                mdi->cascadeSubWindows();
        });
        add("mnuvertical", tileVertically);
        add("mnuabout", modal("frmabout"));
        return t;
    }();
    return table;
}

} // namespace

void runMenuCommand(const QString& name, QWidget* window)
{
    Q_UNUSED(window);
    const auto it = commands().constFind(name.trimmed().toLower());
    if (it == commands().constEnd())
        return;
    // What the command opens is called by the menu's caption.
    const MenuEntry* entry = findMenuEntry(name);
    MenuCaptionScope caption(entry ? QString::fromLatin1(entry->caption) : QString());
    // A failure inside a command is reported and logged; the window stays.
    try {
        (*it)();
    } catch (const vb::Error& e) {
        common::logCaughtError(e, 1, QStringLiteral("Menu command ") + name, false);
        ui::dialogs().msgBox(e.description(), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    } catch (const std::exception& e) {
        ui::dialogs().msgBox(QString::fromLocal8Bit(e.what()), ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
}

} // namespace session
