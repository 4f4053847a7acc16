/*
 * Builds the main window's menu bar from one flat table and answers questions about its entries. A
 * row's place in the tree follows from its depth and the rows around it, so the order of the table
 * is the structure. Each action gets its entry's name as object name, and the later lookups that
 * show, hide or test an entry go by that name. Visibility lives in the actions alone; after
 * changing it, refreshShortcutReach must run so that shortcut keys follow. The list of open child
 * windows is not in the table: it is refilled whenever its menu is about to open.
 */
#include "session/menus.h"

#include "platform/ui/AltLetters.h"

#include <QAction>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QActionGroup>
#include <QPointer>

namespace session {

namespace {

// The tree in the order of the window's controls list.
const QList<MenuEntry> kEntries = {
    {"mnumaster", "&Master", 0, false, ""},
    {"mnuimast", "Item Master", 1, false, ""},
    {"mnuigrpmast", "Item Group Master", 1, false, ""},
    {"mnuclientmast", "Ledger Master", 1, false, ""},
    {"mnucgrpmast", "Ledger Group Master", 1, false, ""},
    {"mnudeptmast", "Department Master", 1, false, ""},
    {"mnuStoreGroup", "S&tore Group", 1, false, ""},
    {"mnuSaltMast", "Sa&lt Master", 1, false, ""},
    {"mnuUnitMast", "&Unit Master", 1, false, ""},
    {"mnuUser", "User Master", 1, true, ""},
    {"mnustoreAppMas", "Store Approval Master", 1, false, ""},
    {"mnuSaleTaxCat", "&Sale Tax Category", 1, false, ""},
    {"mnuSaleTaxFormMast", "S&ale Tax Form Master", 1, false, ""},
    {"mnuapprovaldef", "Approval Definition", 1, false, ""},
    {"mnurolemaster", "Role Master", 1, false, ""},
    {"mnucompanymaster", "Company Master", 1, false, ""},
    {"mnuexit1", "&Exit", 1, false, ""},

    {"mnutransaction", "&Transactions", 0, false, ""},
    {"mnuII", "Indent Issue to Store", 1, false, ""},
    {"mnuIR", "View Indent Recieved from Store", 1, false, ""},
    {"mnuId", "Indent Issue from Department", 1, false, ""},
    {"mnuRD", "View Indent Issued from Department", 1, false, ""},
    {"mnupurorder", "Purchase Order", 1, false, ""},
    {"mnupurchase", "Good Receipt Note", 1, false, ""},
    {"mnuissuedept", "Issue to Department", 1, false, ""},
    {"mnuissueindoor", "Issue to Indoor Patient", 1, false, ""},
    {"mnureturnfromIndoorpat", "Return from Indoor Patient", 1, false, ""},
    {"mnuAdmitPatient", "Admit Patient", 1, false, ""},
    {"mnurecdept", "Received from Department", 1, false, ""},
    {"mnuissuetowork", "Issued to Job Work", 1, false, ""},
    {"mnureceivedjob", "Received from Job Work", 1, false, ""},
    {"mnuissuefactory", "Issue to &Factory", 1, false, ""},
    {"mnurecfactory", "&Receive from Factory", 1, false, ""},
    {"mnuissueassembling", "Issue for &Assembling", 1, false, ""},
    {"pr", "Purchase Return", 1, false, ""},
    {"mnuSIX", "Issue to Store", 1, false, ""},
    {"mnureceivedfromstore", "Received from Store", 1, false, ""},
    {"mnuOpBal", "&Opening Balance", 1, false, ""},
    {"mnuMoOPBal", "&Modify Opening Balance", 1, false, ""},
    {"mnurol", "Reorder Level", 1, false, ""},
    {"mnuDefStoreWiseItem", "Define Store wise Item", 1, false, ""},
    {"mnuItmAppToStore", "Items Applicable to Store", 1, false, ""},
    {"mnuworkorder", "Work Order", 1, false, ""},
    {"mnuissue", "Issue", 1, false, ""},
    {"mnubills", "&Bills", 1, false, ""},
    {"mnubillsale", "Sale Bill", 2, false, ""},
    {"mnubillpurchase", "Purchase Bill", 2, false, ""},
    {"mnubillpurcretu", "Purchase Return Bill", 2, false, ""},
    {"mnubillsaleretu", "Sale Return Bill", 2, false, ""},
    {"mnubillchalsale", "Challan Sale", 2, false, ""},
    {"mnubillchalrecv", "Challan Receipt", 2, false, ""},
    {"mnubillconssale", "Consignment Sale", 2, false, ""},
    {"mnuvendorItemRate", "Vendor Wise Item Rates", 1, false, ""},
    {"mnucashsaleItem", "Cash Sale", 1, false, ""},
    {"mnuReturnCashSale", "Return Cash Sale", 1, false, ""},
    {"mntgenratetag", "Show Tag", 1, false, ""},
    {"mnureturnemptyvoil", "Return Used Medicine", 1, false, ""},

    {"mnuApproval", "&Approve", 0, false, ""},
    {"mnuapprovegrn", "Approve GRN", 1, false, ""},
    {"mnuApprovalPR", "Approve Purchase Return", 1, false, ""},
    {"mnuApproveIndenttoStore", "Approve &Indent to Store", 1, false, ""},
    {"mnuApprovePurchaseOrder", "Approve &Purchase Order", 1, false, ""},
    {"mnuApproveIssueStore", "Approve Issue to Store", 1, false, ""},
    {"mnuApproveReciveStore", "Approve Receive from Store", 1, false, ""},

    {"mnureports", "&Reports", 0, false, ""},
    {"mnubook", "Book Printing", 1, true, ""},
    {"mnumrnreg", "MRN Register", 2, false, ""},
    {"mnusledger", "Stock Ledger", 1, false, ""},
    {"mnustckpos", "Stock &Position", 1, false, ""},
    {"mnustkmv", "Stock Movement", 1, false, ""},
    {"mnugrpstockinhand", "Group Wise Stock in hand", 1, true, ""},
    {"mnustockreg", "Stock Register", 1, false, ""},
    {"mnupurreg", "Purchase Register", 2, false, ""},
    {"mnupurretreg", "Purchase Return Register", 2, false, ""},
    {"mnureceivedfromdep", "Received from Department", 2, false, ""},
    {"mnureceivedfromjob", "received from Job Work", 2, false, ""},
    {"mnureceivestore", "received from Store", 2, false, ""},
    {"mnuissueregister", "Issue Register", 2, false, ""},
    {"mnuits", "Issue to Store", 3, false, ""},
    {"mnuissuetojob", "Issue to Job Work", 3, false, ""},
    {"mnuissuetoindoorPatient", "Issue to Indoor Patient", 3, false, ""},
    {"mnuIdepartmeant", "Issue to Department", 3, false, ""},
    {"mnuICRL", "Item Crossing Reorder Level", 1, true, ""},
    {"mnuReord", "Reorder Level Report", 1, false, ""},
    {"mnustockinhand", "Stock in Hand Report", 1, false, ""},
    {"mnupatientbillreport", "Patient Bill Report", 1, false, ""},
    {"itemrequisitionReport", "Item Requisition Report", 1, false, ""},
    {"mnupendingOrderQtyRep", "Pending Order Qty Report", 1, false, ""},
    {"mnuExpiredItemReport", "Expired Item Report", 1, false, ""},
    {"SearchItemVendor", "Search for Item for Vendor Rates", 1, false, ""},
    {"mnuCancellationReport", "Cancellation Report", 1, false, ""},
    {"mnuporeport", "Indent within Purchase Order", 1, false, ""},
    {"mnusalereg", "Sale Register", 1, false, ""},
    {"mnutrialbalance", "&Trial Balance", 1, false, ""},
    {"mnugrptrialbalance", "&Group Trial Balance", 1, false, ""},
    {"mnuoutstanding", "&Outstanding", 1, false, ""},
    {"mnuapprovedgrn", "Approved GRN", 1, false, ""},
    {"mnuApprovedPurchRet", "Approved Purchase Return", 1, false, ""},
    {"mnuApprovedPurchaseOrder", "Approved Purchase Order", 1, false, ""},
    {"mnuApprovedIssueStore", "Approved Issue to Store", 1, false, ""},
    {"mnuApprovedReceiveStore", "Approved Receive from Store", 1, false, ""},
    {"mnuUNreturnMEDRep", " UnReturned Medicine Report", 1, false, ""},
    {"mnutransactionsummaryrep", "Transaction Summary report", 1, false, ""},
    {"mnuApprovedIndent", "Approved &Indent", 1, false, ""},
    {"mnuissuetoindoorPatientReport", "Issue To Indoor Patient Report", 1, false, ""},

    {"MNUUTIL", "&Utilities", 0, false, ""},
    {"mnumisc", "Misclleneous ", 1, false, ""},
    {"mnutransactionpurorder", "Purchase Order1", 1, true, ""},
    {"MNURUN", "Run Command", 1, false, ""},
    {"mnusecuritySetting", "Security Setting", 1, false, ""},
    {"mnuUPermission", "User Permission", 2, false, ""},
    {"mnuUserRightSetting", "User Right Setting", 2, false, ""},
    {"mnuMediMastSett", "&Item Master Setting", 1, false, ""},
    {"mnulabeldesign", "Label Designer", 1, false, ""},
    {"MNUSYSTUNE", "System tunning", 1, false, ""},
    {"MNUGEN", "General", 2, false, ""},
    {"mnuForm", "Form", 2, false, ""},
    {"mnuanalquery", "Analyze Query", 1, false, "Ctrl+Shift+F12"},
    {"mnucompanyreg", "Company Register", 1, false, ""},
    {"mnubackup", "Backu&p of the Database", 1, false, ""},
    {"mnuIndex", "Inde&xing", 1, false, ""},
    {"mnustordepsearch", "Search for Service", 1, false, "Ctrl+F3"},
    {"mnubillsetup", "Bill Setup", 1, false, ""},
    {"mnudosprint", "Good Receipt Note Bill Setup", 2, false, ""},
    {"mnuGrndocument", "Good Receipt Notes(Document) Bill Setup", 2, false, ""},
    {"mnuorderbill", "Approved Purchase Order Bill ", 2, false, ""},
    {"mnuUnapprovedPO", "Unapproved Purchase Order Bill", 2, false, ""},
    {"prb", "Purchase Return Bill", 2, false, ""},
    {"mnojobissue", "Job(issue) Bill Setup", 2, false, ""},
    {"mnujobrecieve", "Job(receive) Bill Setup", 2, false, ""},
    {"mnudepissue", "Department(issue) Bill Setup", 2, false, ""},
    {"mnudepreceive", "Department(receive) Bill Setup", 2, false, ""},
    {"mnuSI", "Issue to Store Bill Setup", 2, false, ""},
    {"mnuRSB", "Received from Store Bill Setup", 2, false, ""},
    {"mnuIIP", "Issue to Indoor Patient Bill Setup", 2, false, ""},
    {"mnuIIR", "Return From Indoor Patient Bill Setup", 2, false, ""},
    {"mnuIRX", "Indent Receive from  Store Setup", 2, false, ""},
    {"mnuIndentIssueSetup", "Indent Issue to Store (document) Setup", 2, false, ""},
    {"mnusetupindentIssue", "Indent Issue to Store  Setup", 2, false, ""},
    {"mnuinddeptiss", "Indent Issue from Department Bill Setup", 2, false, ""},
    {"mnucashsale", "Cash Sale", 2, false, ""},
    {"mnusalereturn", "Sale Return", 2, false, ""},

    {"mnuwindow", "&Window List", 0, false, ""},
    {"mnucascade", "Cascade", 1, false, ""},
    {"mnuvertical", "Tile Vertically", 1, false, ""},

    {"mnuHelp", "&Help", 0, false, ""},
    {"mnuabout", "&About", 1, false, ""},

    {"mnuexit", "&Exit", 0, true, ""},
};

// Marks the actions that the window list adds for the open child windows.
constexpr const char* kWindowItem = "vqWindowListItem";

// Compares without regard to case and returns the first match, so two rows must not have names
// that differ only in case. It doesn't trim; the public functions do that before calling.
int indexOf(const QString& name)
{
    for (int i = 0; i < kEntries.size(); ++i)
        if (name.compare(QLatin1String(kEntries[i].name), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// For a QMainWindow, menuBar() creates an empty bar when there is none, so the result is not null.
// Any other widget is searched for a bar among its children and may yield null, as a null window
// does.
QMenuBar* menuBarOf(QWidget* window)
{
    if (auto* mw = qobject_cast<QMainWindow*>(window))
        return mw->menuBar();
    return window ? window->findChild<QMenuBar*>() : nullptr;
}

// Lists the open child windows below the window list's own items.
void fillWindowList(QMenu* menu, QMainWindow* window)
{
    // actions() returns a list of its own, so removing from the menu doesn't disturb the loop.
    // Only marked actions go; Cascade and Tile Vertically stay.
    for (QAction* a : menu->actions())
        if (a->property(kWindowItem).toBool())
            menu->removeAction(a), a->deleteLater();
    auto* mdi = window->findChild<QMdiArea*>();
    if (!mdi)
        return;
    const auto subs = mdi->subWindowList();
    if (subs.isEmpty())
        return;
    // The separator carries the mark too, otherwise one more would pile up each time the menu
    // opens.
    QAction* sep = menu->addSeparator();
    sep->setProperty(kWindowItem, true);
    int n = 0;
    for (QMdiSubWindow* sub : subs) {
        ++n;
        // The number goes in before the title, so a percent sign in a title is not taken for a
        // placeholder. A second window titled Stock becomes "&2 Stock", reached by the key 2.
        QAction* a = menu->addAction(QStringLiteral("&%1 %2").arg(n).arg(sub->windowTitle()));
        a->setProperty(kWindowItem, true);
        a->setCheckable(true);
        a->setChecked(sub == mdi->activeSubWindow());
        // The child window can be closed and deleted while its action still exists. The guarded
        // pointer then turns null and the click does nothing.
        QPointer<QMdiSubWindow> target(sub);
        QObject::connect(a, &QAction::triggered, mdi, [mdi, target] {
            if (target)
                mdi->setActiveSubWindow(target);
        });
    }
}

// Walks the live actions rather than the table, so the text shows what the user would see now,
// including captions changed after they were added.
void dumpMenu(const QList<QAction*>& actions, int depth, QString& out)
{
    for (QAction* a : actions) {
        if (a->isSeparator() || a->property(kWindowItem).toBool() || a->objectName().isEmpty())
            continue;
        // Skipping a hidden entry also skips its whole submenu, even where the entries inside are
        // themselves visible.
        if (!a->isVisible())
            continue;
        // Two spaces per level: an entry at depth 2 is indented by four.
        out += QString(depth * 2, QLatin1Char(' ')) + QLatin1Char('"') + a->text() + QStringLiteral("\" ")
               + a->objectName() + QLatin1Char('\n');
        if (a->menu())
            dumpMenu(a->menu()->actions(), depth + 1, out);
    }
}

} // namespace

const QList<MenuEntry>& menuEntries()
{
    return kEntries;
}

// The pointer leads into the constant table, so it stays valid while the program runs and must not
// be deleted. An unknown name gives null.
const MenuEntry* findMenuEntry(const QString& name)
{
    const int i = indexOf(name.trimmed());
    return i < 0 ? nullptr : &kEntries[i];
}

// A row is a submenu when the next row is deeper. mnubills (1) is followed by mnubillsale (2), so
// it is one; mnuexit1 (1) is followed by mnutransaction (0), so it is not. Unknown names and the
// last row give false.
bool isSubmenu(const QString& name)
{
    const int i = indexOf(name.trimmed());
    return i >= 0 && i + 1 < kEntries.size() && kEntries[i + 1].depth > kEntries[i].depth;
}

QString parentEntry(const QString& name)
{
    const int i = indexOf(name.trimmed());
    if (i < 0)
        return {};
    // The nearest earlier row with a smaller depth is the parent. From mnubillpurchase (2) the
    // search passes mnubillsale (2) and stops at mnubills (1). A top-level entry finds none and
    // gets an empty string.
    for (int j = i - 1; j >= 0; --j)
        if (kEntries[j].depth < kEntries[i].depth)
            return QString::fromLatin1(kEntries[j].name);
    return {};
}

// Makes one pass over the table, then does the steps that need the finished tree: access letters,
// the window list hook and the shortcut state.
QMenuBar* buildMenuBar(QMainWindow* window)
{
    QMenuBar* bar = window->menuBar();
    bar->setObjectName(QStringLiteral("menuBar"));
    // The menu that receives entries of each depth.
    QList<QMenu*> open;
    for (int i = 0; i < kEntries.size(); ++i) {
        const MenuEntry& e = kEntries[i];
        const QString name = QString::fromLatin1(e.name);
        const QString caption = QString::fromLatin1(e.caption);
        // Drops the menus that ended before this row. After the last row under mnubills the list
        // holds Transactions and Bills; mnuvendorItemRate has depth 1, so it is cut back to
        // Transactions. A row may be at most one level deeper than the row before it, or the list
        // would be padded with null menus.
        open.resize(e.depth);
        QAction* action = nullptr;
        if (isSubmenu(name)) {
            // The parent owns the menu: the bar at the top level, the enclosing menu below that.
            // Being descendants of the bar is also what lets findChildren reach them later.
            auto* menu = new QMenu(caption, e.depth == 0 ? static_cast<QWidget*>(bar) : open.last());
            menu->setObjectName(name);
            if (e.depth == 0)
                bar->addMenu(menu);
            else
                open.last()->addMenu(menu);
            // A submenu is represented by its menu action, so hiding that one action takes the
            // whole submenu out of view.
            action = menu->menuAction();
            open.append(menu);
        } else if (e.depth == 0) {
            // A top-level command (the hidden "&Exit").
            action = bar->addAction(caption);
        } else {
            action = open.last()->addAction(caption);
        }
        // For a submenu both the QMenu and its action bear the name: menuAction looks for the
        // action, while the window list hook below looks for the menu.
        action->setObjectName(name);
        // An empty string means no key. The first character is read without a null check, so a row
        // must give "" rather than a null pointer.
        if (*e.shortcut) {
            action->setShortcut(QKeySequence(QString::fromLatin1(e.shortcut)));
            action->setShortcutContext(Qt::WindowShortcut);
            // The bar must hold the action for the key to work while its
            // menu is closed; the window takes it.
            window->addAction(action);
        }
        // The entry is built and connected all the same, so setMenuEntryVisible can show it later.
        if (e.layoutHidden)
            action->setVisible(false);
        // Only commands are connected; an entry with a submenu just opens it. The name is captured
        // by value because the row's local variables are gone when the command runs.
        if (!action->menu()) {
            QPointer<QMainWindow> w(window);
            QObject::connect(action, &QAction::triggered, window, [name, w] { runMenuCommand(name, w.data()); });
        }
    }
    // Every entry answers to a letter of its own in its menu.
    ui::giveAltLetters(bar->actions());
    // The search goes through all levels, so nested menus get their letters as well. Letters are
    // given per menu and may repeat in different menus.
    for (QMenu* m : bar->findChildren<QMenu*>())
        ui::giveAltLetters(m->actions());
    // Filling on aboutToShow keeps titles and the check mark current, as windows may open, close
    // or be renamed between two uses of the menu.
    if (auto* wl = window->findChild<QMenu*>(QStringLiteral("mnuwindow"))) {
        QPointer<QMainWindow> w(window);
        QObject::connect(wl, &QMenu::aboutToShow, wl, [wl, w] {
            if (w)
                fillWindowList(wl, w);
        });
    }
    // Must come after the loop, since it finds each action and its parents by name, and rows
    // hidden by the layout already count.
    refreshShortcutReach(window);
    return bar;
}

// Searches all levels below the bar, ignoring case and outer blanks. The action belongs to the
// menu, so callers must not delete it. A blank name is refused up front, as unnamed actions such
// as separators would match it.
QAction* menuAction(QWidget* window, const QString& name)
{
    QMenuBar* bar = menuBarOf(window);
    if (!bar || name.trimmed().isEmpty())
        return nullptr;
    const QString wanted = name.trimmed();
    const auto all = bar->findChildren<QAction*>();
    for (QAction* a : all)
        if (a->objectName().compare(wanted, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

// Changes this one action only; parents, children and shortcut state stay as they were. After a
// series of calls, run refreshShortcutReach. False means that no such entry was found.
bool setMenuEntryVisible(QWidget* window, const QString& name, bool visible)
{
    QAction* a = menuAction(window, name);
    if (!a)
        return false;
    a->setVisible(visible);
    return true;
}

bool isMenuEntryReachable(QWidget* window, const QString& name)
{
    QString current = name.trimmed();
    // Climbs from the entry to the top level and fails at the first hidden step. For
    // mnuUPermission it tests that entry, then mnusecuritySetting, then MNUUTIL. An unknown name
    // fails at once; a blank one skips the loop and gives true.
    while (!current.isEmpty()) {
        QAction* a = menuAction(window, current);
        if (!a || !a->isVisible())
            return false;
        current = parentEntry(current);
    }
    return true;
}

// Hiding a menu doesn't disable the actions inside it, and the ones with shortcuts are also held
// by the window, so their keys would still work. Disabling the action stops the key. With MNUUTIL
// hidden, both Ctrl+Shift+F12 and Ctrl+F3 go dead, and they return when this runs after it is
// shown again.
void refreshShortcutReach(QWidget* window)
{
    for (const MenuEntry& e : kEntries) {
        if (!*e.shortcut)
            continue;
        const QString name = QString::fromLatin1(e.name);
        if (QAction* a = menuAction(window, name))
            a->setEnabled(isMenuEntryReachable(window, name));
    }
}

// Gives an empty string when the window is null or has no menu bar.
QString dumpMenuTree(QWidget* window)
{
    QString out;
    if (QMenuBar* bar = menuBarOf(window))
        dumpMenu(bar->actions(), 0, out);
    return out;
}

QString smallScreenMessage()
{
    return QStringLiteral(
        "This screen cannot be viewed below 1024*768 pixels settings in your desktop. To view this screen please "
        "goto your desktop, right click and select properties->select settings. Make screen resolution to 1024 by "
        "768 Pixels");
}

} // namespace session
