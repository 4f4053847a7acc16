// Every command of the menu tree: it opens its screen (or the placeholder
// naming it), or gives its guard's refusal; none crashes.
#include "menu_fixture.h"

#include "common/querylog.h"
#include "platform/ui/Registry.h"
#include "session/launchers.h"
#include "session/menus.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include "platform/vb/VbError.h"
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

using namespace menutest;

namespace {

// What each command opens, from the menu tables: a form, a routine of
// another subsystem (its placeholder), or a special outcome ("=exit",
// "=none", "=analysis", "=message": one message and no window).
const QList<QPair<const char*, const char*>> kOpens = {
    {"mnuimast", "frmMediMast"},
    {"mnuigrpmast", "first.showItemGroupMaster"},
    {"mnuclientmast", "common.showClientMaster"},
    {"mnucgrpmast", "common.showPartyGroupMaster"},
    {"mnudeptmast", "first.showDepartmentMaster"},
    {"mnuStoreGroup", "frmStoreMast"},
    {"mnuSaltMast", "first.showSaltMaster"},
    {"mnuUnitMast", "first.showUnitMaster"},
    {"mnustoreAppMas", "first.showApprovalTypeMaster"},
    {"mnuSaleTaxCat", "first.showSaleTaxMaster"},
    {"mnuSaleTaxFormMast", "first.showSaleTaxFormMaster"},
    {"mnuapprovaldef", "frmAppDefine"},
    {"mnurolemaster", "frmRoleDetail"},
    {"mnucompanymaster", "first.showCompanyMaster"},
    {"mnuexit1", "=exit"},
    {"mnuII", "frmIndent"},
    {"mnuIR", "frmIndent"},
    {"mnuId", "frmIndentFromDepart"},
    {"mnuRD", "frmIndentFromDepart"},
    {"mnupurorder", "frmPurchaseOrder"},
    {"mnupurchase", "frmGRNdocument"},
    {"mnuissuedept", "frmDeptRI"},
    {"mnuissueindoor", "frmIPdAdd"},
    {"mnureturnfromIndoorpat", "frmIPDReturn"},
    {"mnuAdmitPatient", "frmAdmitPatient"},
    {"mnurecdept", "frmDeptRI"},
    {"mnuissuetowork", "frmFactRI"},
    {"mnureceivedjob", "frmFactRI"},
    {"mnuissuefactory", "frmisrcprod"},
    {"mnurecfactory", "frmisrcprod"},
    {"mnuissueassembling", "frmisrcprod"},
    {"pr", "frmGRNdocument"},
    {"mnuSIX", "frmissuestore"},
    {"mnureceivedfromstore", "frmRecFromstore"},
    {"mnuOpBal", "frmOpeningBalance"},
    {"mnuMoOPBal", "frmOpeningBalance"},
    {"mnurol", "frmStoreReorder"},
    {"mnuDefStoreWiseItem", "frmStoreWiseItems"},
    {"mnuItmAppToStore", "frmItemAppToStore"},
    {"mnuworkorder", "frmWorkOrder"},
    {"mnuissue", "frmissue"},
    {"mnubillsale", "cmnform.openSaleBill"},
    {"mnubillpurchase", "frmGRN"},
    {"mnubillpurcretu", "cmnform.openPurchaseReturnBill"},
    {"mnubillsaleretu", "cmnform.openSaleReturnBill"},
    {"mnubillchalsale", "cmnform.openChallanSaleBill"},
    {"mnubillchalrecv", "cmnform.openChallanReceiptBill"},
    {"mnubillconssale", "cmnform.openConsignmentSaleBill"},
    {"mnuvendorItemRate", "frmVendorItemRates"},
    {"mnucashsaleItem", "frmcashsale"},
    {"mnuReturnCashSale", "frmSaleReturn"},
    {"mntgenratetag", "frmGenrateTag"},
    {"mnureturnemptyvoil", "frmReturnEmptyvoil"},
    {"mnuapprovegrn", "frmApprovedUnapprovedGrn"},
    {"mnuApprovalPR", "frmApprovedUnapprovedGrn"},
    {"mnuApproveIndenttoStore", "frmApproveIndenttoStore"},
    {"mnuApprovePurchaseOrder", "frmPurchaseOrderApproved"},
    {"mnuApproveIssueStore", "frmIssueStoreApproval"},
    {"mnuApproveReciveStore", "frmIssueStoreApproval"},
    {"mnusledger", "frmStockLedger"},
    {"mnustckpos", "frmstockpos"},
    {"mnustkmv", "frmSumm"},
    {"mnupurreg", "cmnform.showRegister"},
    {"mnupurretreg", "cmnform.showRegister"},
    {"mnureceivedfromdep", "ISSUEREG"},
    {"mnureceivedfromjob", "cmnform.showRegister"},
    {"mnureceivestore", "cmnform.showRegister"},
    {"mnuits", "cmnform.showRegister"},
    {"mnuissuetojob", "cmnform.showRegister"},
    {"mnuissuetoindoorPatient", "cmnform.showRegister"},
    {"mnuIdepartmeant", "ISSUEREG"},
    {"mnuReord", "frmReorderLevelRep"},
    {"mnustockinhand", "frmstockinhand"},
    {"mnupatientbillreport", "frmpatientbillreport"},
    {"itemrequisitionReport", "frmitemrequisitionRept"},
    {"mnupendingOrderQtyRep", "frmpendingPurOrder"},
    {"mnuExpiredItemReport", "frmExpiredMedicineReport"},
    {"SearchItemVendor", "frmitemrateforvendor"},
    {"mnuCancellationReport", "frmcancelationReport"},
    {"mnuporeport", "frmPOreport"},
    {"mnusalereg", "frmSaleRegister"},
    {"mnutrialbalance", "tbalance"},
    {"mnugrptrialbalance", "grpledger"},
    {"mnuoutstanding", "cmnform.showOutstanding"},
    {"mnuapprovedgrn", "frmGRN"},
    {"mnuApprovedPurchRet", "frmGRN"},
    {"mnuApprovedPurchaseOrder", "frmSapuOr"},
    {"mnuApprovedIssueStore", "frmStoreRI"},
    {"mnuApprovedReceiveStore", "frmstorereceived"},
    {"mnuUNreturnMEDRep", "frmTagDetailRep"},
    {"mnutransactionsummaryrep", "frmtransSummary"},
    {"mnuApprovedIndent", "frmIndent"},
    {"mnuissuetoindoorPatientReport", "frmIssueItmPat"},
    {"mnumisc", "frmmisc"},
    {"MNURUN", "FRMCHKRUN"},
    {"mnuUPermission", "frmUserAuth"},
    {"mnuUserRightSetting", "frmUserRightSetting"},
    {"mnuMediMastSett", "frmMediMastSetting"},
    {"mnulabeldesign", "newlab"},
    {"MNUGEN", "systune"},
    {"mnuForm", "frmVqStoreSysTun"},
    {"mnuanalquery", "=analysis"},
    {"mnucompanyreg", "company.openCompanyRegister"},
    {"mnubackup", "=message"},
    {"mnuIndex", "first.rebuildIndexes"},
    {"mnustordepsearch", "frmstorsearch"},
    {"mnudosprint", "billpageset"},
    {"mnuGrndocument", "billpageset"},
    {"mnuorderbill", "billpageset"},
    {"mnuUnapprovedPO", "billpageset"},
    {"prb", "billpageset"},
    {"mnojobissue", "billpageset"},
    {"mnujobrecieve", "billpageset"},
    {"mnudepissue", "billpageset"},
    {"mnudepreceive", "billpageset"},
    {"mnuSI", "billpageset"},
    {"mnuRSB", "billpageset"},
    {"mnuIIP", "billpageset"},
    {"mnuIIR", "billpageset"},
    {"mnuIRX", "billpageset"},
    {"mnuIndentIssueSetup", "billpageset"},
    {"mnusetupindentIssue", "billpageset"},
    {"mnuinddeptiss", "billpageset"},
    {"mnucashsale", "billpageset"},
    {"mnusalereturn", "billpageset"},
    {"mnucascade", "=none"},
    {"mnuvertical", "=none"},
    {"mnuabout", "frmabout"},
};

// The commands that only managers (MANAGER or ADMIN) may run.
const QStringList kManagerOnly = {"mnuapprovaldef", "mnurolemaster", "MNURUN",   "mnuUPermission",
                                  "mnuUserRightSetting", "mnuMediMastSett", "MNUGEN", "mnuForm",
                                  "mnuIndex", "mnuDefStoreWiseItem", "mnuItmAppToStore"};

// Compared word for word. The menu, the command run by name and the launchers all have to give
// this same text.
const QString kManagerMessage = QStringLiteral("You need Manager password to access this option");

// Gives each test one store, CS, and turns the effect of a command into a list of names. Tests
// that need the main window log in first, then call openMain() and delete the window themselves at
// the end.
class MenuCommands : public SessionTest {
protected:
    // Form names a test has put into ui::formRegistry(). The registry is shared by the whole
    // program, so the test must take them out again or later tests would get its fakes.
    QStringList m_unload;
    void SetUp() override
    {
        SessionTest::SetUp();
        addStore(QStringLiteral("CS"), QStringLiteral("Central Store"), QStringLiteral("1"));
        exec(QStringLiteral("update VqStore set PO = 'PO' where code = 'CS'"));
        // Each entry is the column name, a comma and the column's definition, the form
        // createOrAlterTable takes.
        common::createOrAlterTable({QStringLiteral("billno,billno char(10) null"), QStringLiteral("tc,tc char(2) null"),
                                    QStringLiteral("gcode,gcode varchar(10) null")},
                                   QStringLiteral("OrderM"));
    }

    // The names of what the last command opened: windows and modal forms.
    QStringList opened(size_t recordsBefore)
    {
        // Ordinary windows are still open and can be listed. A modal form is already closed when
        // the command returns, so only the script's records tell that it was there.
        QStringList names = newWindowNames();
        const auto& recs = script().records();
        // recordsBefore is the number of records taken just before the command. With 5 records
        // before and 7 after, only entries 5 and 6 are looked at, and messages among them are
        // passed over.
        for (size_t i = recordsBefore; i < recs.size(); ++i)
            if (recs[i].kind == ui::DialogKind::Modal)
                names << recs[i].text;
        return names;
    }

    // The command entries of the tree (no menus, none hidden by the layout).
    QList<QAction*> commandActions(QWidget* w)
    {
        // Keeps the order of menuEntries(), on which the comparison with kOpens relies.
        QList<QAction*> out;
        for (const auto& e : session::menuEntries()) {
            const QString name = QString::fromLatin1(e.name);
            // A submenu only opens a list and runs no command, and an entry the layout hides
            // cannot be clicked, so neither belongs in the table.
            if (session::isSubmenu(name) || !session::isMenuEntryReachable(w, name))
                continue;
            QAction* a = session::menuAction(w, name);
            if (a)
                out << a;
        }
        return out;
    }
};

TEST_F(MenuCommands, TableCoversEveryReachableCommand)
{
    // Logged in as a manager, because entries may be hidden from other users and would then be
    // missing from the list.
    login(QStringLiteral("boss"), QStringLiteral("MANAGER"), QStringLiteral("CS"));
    MDIForm1* w = openMain();
    QStringList inTable;
    for (const auto& p : kOpens)
        inTable << QString::fromLatin1(p.first);
    QStringList reachable;
    for (QAction* a : commandActions(w))
        reachable << a->objectName();
    // Both lists are compared in order. A command that is added, removed or moved in the menu
    // fails here until kOpens is changed at the same place.
    EXPECT_EQ(reachable, inTable);
    delete w;
}

TEST_F(MenuCommands, ManagerReachesEveryScreen)
{
    // The query analysis table, as the start makes it on every store.
    common::ensureQueryAnalysisTable();
    login(QStringLiteral("boss"), QStringLiteral("MANAGER"), QStringLiteral("CS"));
    MDIForm1* w = openMain();
    // All commands run in the same main window, one after another, so each round must leave it as
    // it found it.
    for (const auto& p : kOpens) {
        const QString name = QString::fromLatin1(p.first);
        const QString want = QString::fromLatin1(p.second);
        SCOPED_TRACE(name.toStdString());
        QAction* a = session::menuAction(w, name);
        ASSERT_TRUE(a);
        // These three values are taken right before the trigger. The checks below look at what
        // this command changed, not at totals from earlier rounds.
        const size_t before = script().records().size();
        const int exitsBefore = exits;
        const bool analysisBefore = gQueryAnalysisOn;
        a->trigger();
        const QStringList got = opened(before);
        if (want == QLatin1String("=exit")) {
            // Exit only raises the counter in the test, so the loop goes on with the commands that
            // follow it in the table.
            EXPECT_EQ(exits, exitsBefore + 1);
            EXPECT_TRUE(got.isEmpty());
        } else if (want == QLatin1String("=none")) {
            EXPECT_TRUE(got.isEmpty()) << got.join(u',').toStdString();
        } else if (want == QLatin1String("=analysis")) {
            // The command switches the flag over. Only a change is required, since the starting
            // value does not matter.
            EXPECT_NE(gQueryAnalysisOn, analysisBefore);
        } else if (want == QLatin1String("=message")) {
            EXPECT_TRUE(got.isEmpty()) << got.join(u',').toStdString();
            // Exactly one new record and, as nothing was opened, no modal form: that leaves the
            // message. The continue below skips the general check, which would count this expected
            // message as a failure.
            EXPECT_EQ(script().records().size(), before + 1);
            closeScreens();
            continue;
        } else {
            // Other windows may open beside the wanted one. Case is ignored because the table
            // writes some names in capitals, such as FRMCHKRUN.
            EXPECT_TRUE(got.contains(want, Qt::CaseInsensitive))
                << "opened: " << got.join(u',').toStdString();
        }
        // No command stops on a message for a manager with a store.
        for (size_t i = before; i < script().records().size(); ++i)
            if (script().records()[i].kind == ui::DialogKind::Message)
                ADD_FAILURE() << "message: " << script().records()[i].text.toStdString();
        // A screen left open here would be found again after the next command and could hide that
        // it opened nothing.
        closeScreens();
    }
    delete w;
}

// The backup: managers only; it goes into the "BAckup Directory" folder when
// one is set, and the message names the copy.
TEST_F(MenuCommands, BackupIsForManagersAndGoesWhereTheSettingSays)
{
    // This folder must stay absent to the end: the refused user makes no copy, and the manager's
    // copy goes to the folder in the setting.
    const QString backups = home.file(QStringLiteral("backups"));
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("CS"));
    session::runMenuCommand(QStringLiteral("mnubackup"));
    EXPECT_EQ(script().lastMessage().text, kManagerMessage);
    EXPECT_FALSE(QFileInfo::exists(backups));

    // A new login replaces the clerk as current user; the command asks for the role at the time it
    // runs.
    login(QStringLiteral("boss"), QStringLiteral("MANAGER"), QStringLiteral("CS"));
    // The value is a relative folder name and is taken from the home folder, so "safe" means
    // home/safe.
    gSettings.add({QStringLiteral("BAckup Directory"), QStringLiteral("safe"), QStringLiteral("sybakdir")});
    {
        // A company of the register whose file is gone: named, the rest kept.
        db::ConnectParams p;
        p.engine = db::Engine::Sqlite;
        // The company register lies in the home folder as ADMIN.db. It is filled through a
        // connection of its own, which is closed again before the backup starts.
        p.database = home.file(QStringLiteral("ADMIN.db"));
        db::Connection reg;
        reg.open(p);
        reg.execute(QStringLiteral("create table COMPANYS (CODE char(10), NAME varchar(100), PATH varchar(255), "
                                   "Myword varchar(255), DSN varchar(20), DSNTYPE varchar(20))"));
        // gone.db is never created, so the register names a company whose data cannot be copied.
        reg.execute(QStringLiteral("insert into COMPANYS (CODE, NAME, PATH, DSNTYPE) values ('001', 'Gone Hospital', "
                                   "'gone.db', 'SQLITE')"));
        reg.close();
    }
    session::runMenuCommand(QStringLiteral("mnubackup"));
    const QString shown = script().lastMessage().text;
    // A server database is not copied as a file. The message points to pg_dump instead, and none
    // of the checks on the folder below apply.
    if (vqtest::onPostgres()) {
        EXPECT_TRUE(shown.contains(QStringLiteral("pg_dump"))) << shown.toStdString();
        return;
    }
    const QStringList made = QDir(home.file(QStringLiteral("safe"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // One run makes one folder. The test stops if there is none, because first() on an empty list
    // is not allowed.
    ASSERT_EQ(made.size(), 1) << shown.toStdString();
    EXPECT_TRUE(made.first().startsWith(QStringLiteral("vqstore-")));
    EXPECT_TRUE(shown.contains(home.file(QStringLiteral("safe/")) + made.first())) << shown.toStdString();
    // The message has to say that something was left out, which company it was and where its file
    // was expected, with gone.db completed to a full path.
    EXPECT_TRUE(shown.contains(QStringLiteral("Not kept")) && shown.contains(QStringLiteral("Gone Hospital"))
                && shown.contains(home.file(QStringLiteral("gone.db"))))
        << shown.toStdString();
    // The copy was made but is incomplete, so the message carries the warning icon.
    EXPECT_EQ(script().lastMessage().icon, ui::MsgIcon::Exclamation);
    EXPECT_FALSE(QFileInfo::exists(backups));
}

// A placeholder names its screen and carries the fields the command set.
TEST_F(MenuCommands, PlaceholderNamesScreenAndCarriesFields)
{
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("CS"));
    MDIForm1* w = openMain();
    // Run by name while a plain user is logged in: purchase orders are not among the commands kept
    // for managers.
    session::runMenuCommand(QStringLiteral("mnupurorder"));
    const auto wins = newWindows();
    ASSERT_EQ(wins.size(), 1);
    EXPECT_TRUE(session::isPlaceholder(wins[0]));
    EXPECT_EQ(wins[0]->objectName(), QStringLiteral("frmPurchaseOrder"));
    // What the command sets on a screen arrives as a Qt property, so it can be read without
    // knowing the class of the screen.
    EXPECT_EQ(wins[0]->property("tc").toString(), QStringLiteral("PE"));
    auto* label = wins[0]->findChild<QLabel*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), QStringLiteral("Purchase Order is not available in this version"));
    EXPECT_EQ(wins[0]->windowTitle(), QStringLiteral("Purchase Order"));
    // The window list names it as the user knows it.
    auto* list = w->findChild<QMenu*>(QStringLiteral("mnuwindow"));
    ASSERT_TRUE(list);
    // The list of windows is filled when the menu is about to open. Emitting the signal does that
    // without showing the menu.
    emit list->aboutToShow();
    QStringList listed;
    // The fixed entries of this menu have object names and the window entries have none, which is
    // how they are told apart.
    for (QAction* a : list->actions())
        if (!a->isSeparator() && a->objectName().isEmpty())
            listed << a->text();
    // The number in front is the position in the list, and the & makes it the key for that entry.
    EXPECT_EQ(listed, QStringList{QStringLiteral("&1 Purchase Order")});
    closeScreens();

    // A screen opened by name from another window, not from a menu.
    QWidget* print = session::openScreen(QStringLiteral("frmdbformPrint"));
    // Both texts use the title known for the form, not its internal name frmdbformPrint.
    EXPECT_EQ(print->windowTitle(), QStringLiteral("QYN Master Report Designer"));
    EXPECT_EQ(print->findChild<QLabel*>()->text(),
              QStringLiteral("QYN Master Report Designer is not available in this version"));
    // Closed first, so that the next command can be expected to leave exactly one window.
    closeScreens();

    // Many setup commands open the same form, billpageset. The code property is what tells them
    // apart, and mnuIRX has to pass IR.
    session::runMenuCommand(QStringLiteral("mnuIRX"));
    ASSERT_EQ(newWindows().size(), 1);
    EXPECT_EQ(newWindows()[0]->property("code").toString(), QStringLiteral("IR"));
    delete w;
}

// Manager-only commands refuse other users by menu, by name and by launcher.
TEST_F(MenuCommands, ManagerOnlyCommandsRefuseOthers)
{
    for (const char* role : {"USER", "Manager ", "admin"}) {
        SCOPED_TRACE(role);
        // The rule is worked out here apart from the tested code: trimmed and in capitals,
        // "Manager " and "admin" are managers and only "USER" is not.
        const bool manager = QString::fromLatin1(role).trimmed().toUpper() != QLatin1String("USER");
        login(QStringLiteral("clerk"), QString::fromLatin1(role), QStringLiteral("CS"));
        MDIForm1* w = openMain();
        for (const QString& name : kManagerOnly) {
            SCOPED_TRACE(name.toStdString());
            // The menu (the entry may be hidden from this user: the command still guards).
            const size_t before = script().records().size();
            session::menuAction(w, name)->trigger();
            if (manager) {
                // Which screen opens is checked in ManagerReachesEveryScreen; here it only matters
                // that something does.
                EXPECT_FALSE(opened(before).isEmpty());
            } else {
                EXPECT_TRUE(opened(before).isEmpty());
                // The last message is enough, as the check above has already shown that no window
                // or modal form came with it.
                EXPECT_EQ(script().lastMessage().text, kManagerMessage);
            }
            closeScreens();
            // By name, as a key or another window would run it.
            const size_t before2 = script().records().size();
            session::runMenuCommand(name);
            // Both directions in one line: a manager must get a screen and anyone else must not.
            EXPECT_EQ(opened(before2).isEmpty(), !manager);
            closeScreens();
        }
        // The launchers guard themselves.
        script().clearRecords();
        // A launcher called directly bypasses the menu, so it checks the role itself and returns
        // null when it refuses.
        EXPECT_EQ(first::openStoreWiseItems() != nullptr, manager);
        EXPECT_EQ(first::openItemsToStore() != nullptr, manager);
        if (!manager) {
            // The records were cleared just before, so there must be one refusal for each of the
            // two calls and nothing else.
            EXPECT_EQ(script().messages(), QStringList({kManagerMessage, kManagerMessage}));
        }
        closeScreens();
        // Deleted within the loop, because the next role logs in anew and gets its own main
        // window.
        delete w;
    }
}

// The approval screens that check the desktop size close on a small one.
TEST_F(MenuCommands, ApprovalOnSmallDesktopIsRefused)
{
    for (const char* form : {"frmApprovedUnapprovedGrn", "frmPurchaseOrderApproved"}) {
        m_unload << QString::fromLatin1(form);
        ui::formRegistry().add(QString::fromLatin1(form), [form](QWidget* parent) -> QWidget* {
            auto* f = new FakeScreen(QString::fromLatin1(form), parent);
            // The screen itself notices that it does not fit and says so through this property;
            // the command reads it after opening the screen.
            f->setProperty("unloadform", true);
            return f;
        });
    }
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("CS"));
    MDIForm1* w = openMain();
    session::runMenuCommand(QStringLiteral("mnuapprovegrn"));
    EXPECT_EQ(script().lastMessage().text, session::smallScreenMessage());
    // Lets events still waiting from the refused screen run before the next command opens one.
    QCoreApplication::processEvents();
    // "Approve Purchase Order" opens without the check.
    script().clearRecords();
    session::runMenuCommand(QStringLiteral("mnuApprovePurchaseOrder"));
    EXPECT_TRUE(script().messages().isEmpty());
    // This screen has unloadform set as well and stays open all the same, which shows that the
    // command does not look at it.
    EXPECT_TRUE(newWindowNames().contains(QStringLiteral("frmPurchaseOrderApproved")));
    delete w;
    for (const QString& n : m_unload)
        ui::formRegistry().remove(n);
}

// Exit ends the program without the logout; closing the window writes it.
TEST_F(MenuCommands, ExitSkipsLogoutCloseWritesIt)
{
    // Only the two columns the logout needs. Both sessions start without a logout time.
    common::createOrAlterTable({QStringLiteral("code,code char(10) not null"),
                                QStringLiteral("progLoginOut,progLoginOut datetime null")},
                               QStringLiteral("progLoginStat"));
    exec(QStringLiteral("insert into progLoginStat (code) values ('S0000002')"));
    exec(QStringLiteral("insert into progLoginStat (code) values ('S0000003')"));
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("CS"));
    // Makes the second row the current session; the first one stands for somebody else's.
    gSessionId = QStringLiteral("S0000003");
    MDIForm1* w = openMain();
    session::menuAction(w, QStringLiteral("mnuexit1"))->trigger();
    EXPECT_EQ(exits, 1);
    // Counts stamped rows over all sessions, so it also notices a logout written to the wrong row.
    auto loggedOut = [this] {
        return gDbConnection->scalar(QStringLiteral("select count(*) from progLoginStat where progLoginOut is not null"))
            .toInt();
    };
    // Exit has been triggered, but the window is still open and nothing may have been written yet.
    EXPECT_EQ(loggedOut(), 0);
    w->close();
    EXPECT_EQ(loggedOut(), 1);
    // The total of one does not say which row was stamped. This shows that the other session is
    // still open.
    EXPECT_EQ(gDbConnection
                  ->scalar(QStringLiteral("select count(*) from progLoginStat where code = 'S0000002' and progLoginOut is null"))
                  .toInt(),
              1);
}

// A failure inside a command is shown; the program goes on.
TEST_F(MenuCommands, FailingCommandIsReported)
{
    // Replaces the routine behind the command with one that throws, as a database error in the
    // middle of the work would.
    registerCallback(QStringLiteral("first.showUnitMaster"), [](const QVariantList&) -> QVariant {
        throw vb::Error(1122, QStringLiteral("Unit table is locked"));
    });
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("CS"));
    MDIForm1* w = openMain();
    // The exception has to be caught inside runMenuCommand; if it came out here, the test would
    // end before the next check.
    session::runMenuCommand(QStringLiteral("mnuUnitMast"));
    // The user sees the text of the error alone, without its number 1122.
    EXPECT_EQ(script().lastMessage().text, QStringLiteral("Unit table is locked"));
    delete w;
}

} // namespace

// A screen in the main window that closes itself (its Exit button, Esc)
// takes its frame with it, so no empty window stays behind.
TEST_F(MenuCommands, ScreenClosingItselfTakesItsFrame)
{
    login(QStringLiteral("clerk"), QStringLiteral("USER"), QStringLiteral("CS"));
    MDIForm1* w = openMain();
    // The factory returns a bare widget. The frame around it in the main window comes from
    // openScreen, and that frame is what has to disappear later.
    ui::formRegistry().add(QStringLiteral("tstSelfClosing"), [](QWidget* parent) -> QWidget* {
        auto* s = new QWidget(parent);
        s->setObjectName(QStringLiteral("tstSelfClosing"));
        return s;
    });
    QWidget* screen = session::openScreen(QStringLiteral("tstSelfClosing"));
    QMdiArea* mdi = session::mainMdiArea();
    ASSERT_NE(mdi, nullptr);
    // Counted after the screen was opened, so its frame is included and the count has to drop by
    // exactly one.
    const qsizetype before = mdi->subWindowList().size();
    ASSERT_GE(before, 1);
    screen->close();
    // processEvents() can leave deferred deletions waiting when no event loop is running, so they
    // are sent explicitly. The rounds are repeated because one deletion may queue another.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(mdi->subWindowList().size(), before - 1);
    // Taken out of the shared registry, so that the name is unknown again to the tests that run
    // later.
    ui::formRegistry().remove(QStringLiteral("tstSelfClosing"));
    delete w;
}
