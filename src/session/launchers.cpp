#include "session/launchers.h"

#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/managercheck.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/utility.h"

#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Notices.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Registry.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/Variant.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace session {

namespace {

constexpr const char* kPlaceholder = "vqPlaceholderFor";

QString& currentMenuCaption()
{
    static QString caption;
    return caption;
}

// Captions of screens that other windows open by name (not from a menu)
// before their subsystem registers them.
const QHash<QString, QString>& knownCaptions()
{
    static const QHash<QString, QString> captions = {
        {QStringLiteral("frmdbformprint"), QStringLiteral("QYN Master Report Designer")},
    };
    return captions;
}

// Stands in for a screen whose subsystem has not registered it yet. It keeps
// the screen's name as its object name, so callers find it as they would the
// screen, and shows the user's name for it.
QWidget* makePlaceholder(const QString& name)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    w->setProperty(kPlaceholder, name);
    const QString caption = screenCaption(name);
    w->setWindowTitle(caption);
    auto* layout = new QVBoxLayout(w);
    auto* label = new QLabel(placeholderText(caption), w);
    label->setObjectName(QStringLiteral("lblPlaceholder"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    w->resize(420, 160);
    return w;
}

void setFields(QWidget* screen, const Fields& fields)
{
    for (const auto& f : fields)
        screen->setProperty(f.first.toLatin1().constData(), f.second);
}

} // namespace

QMdiArea* mainMdiArea()
{
    const auto tops = QApplication::topLevelWidgets();
    for (QWidget* w : tops) {
        auto* mw = qobject_cast<QMainWindow*>(w);
        if (mw && mw->objectName() == QLatin1String("MDIForm1"))
            if (auto* mdi = qobject_cast<QMdiArea*>(mw->centralWidget()))
                return mdi;
    }
    return nullptr;
}

QString placeholderText(const QString& caption)
{
    return caption + QStringLiteral(" is not available in this version");
}

bool isPlaceholder(const QWidget* screen)
{
    return screen && screen->property(kPlaceholder).isValid();
}

QString placeholderFor(const QWidget* screen)
{
    return screen ? screen->property(kPlaceholder).toString() : QString();
}

QString screenCaption(const QString& name)
{
    if (!currentMenuCaption().isEmpty())
        return currentMenuCaption();
    const auto it = knownCaptions().constFind(name.trimmed().toLower());
    return it != knownCaptions().constEnd() ? *it : name;
}

MenuCaptionScope::MenuCaptionScope(const QString& caption)
    : m_previous(currentMenuCaption())
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    currentMenuCaption() = text.trimmed();
}

MenuCaptionScope::~MenuCaptionScope()
{
    currentMenuCaption() = m_previous;
}

QWidget* createScreen(const QString& name, const Fields& fields)
{
    QWidget* screen = ui::createForm(name, mainMdiArea());
    if (!screen)
        screen = makePlaceholder(name);
    // The menu's caption names the first screen its command opens, not the
    // ones that screen opens in turn.
    currentMenuCaption().clear();
    setFields(screen, fields);
    return screen;
}

namespace {

// What a clerk reaches first by Tab in window: the first control of any
// kind, and the first field, where typing goes (a box or a grid, not an
// option, check box, button or tab title, which take no text).
struct FirstControls {
    QWidget* any = nullptr;
    QWidget* field = nullptr;
};

FirstControls firstControls(QWidget* window)
{
    FirstControls out;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!(w->focusPolicy() & Qt::TabFocus) || w->window() != window || !w->isEnabled() || !w->isVisibleTo(window))
            continue;
        if (!out.any)
            out.any = w;
        if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QTabBar*>(w) && !qobject_cast<QTabWidget*>(w)) {
            out.field = w;
            break;
        }
    }
    return out;
}

// A window opened from the menu takes the first typed key: it is made the
// active window, with the focus in its first field.
void takeTypedKeys(QWidget* window)
{
    // A field the form chose for itself keeps the focus; the first control
    // in the chain is only what activating the window picks by default.
    QWidget* chosen = window->focusWidget();
    window->raise();
    window->activateWindow();
    // Active at once, not when the window manager gets to it: a message the
    // window shows while it loads belongs to it and gives the keys back to
    // it, not to the window that opened it.
    QApplication::setActiveWindow(window);
    const FirstControls first = firstControls(window);
    if (chosen && chosen != window && chosen->isEnabled() && chosen->isVisibleTo(window) && chosen != first.any)
        return;
    if (QWidget* target = first.field ? first.field : first.any)
        target->setFocus(Qt::OtherFocusReason);
}

} // namespace

void showScreen(QWidget* screen)
{
    if (!screen)
        return;
    screen->setAttribute(Qt::WA_DeleteOnClose);
    QMdiArea* mdi = mainMdiArea();
    if (qobject_cast<QDialog*>(screen) || !mdi) {
        if (mdi && !screen->parentWidget())
            screen->setParent(mdi->window(), screen->windowFlags() | Qt::Window);
        screen->show();
        takeTypedKeys(screen);
        return;
    }
    QMdiSubWindow* sub = mdi->addSubWindow(screen);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A screen that closes itself (Exit, Esc) takes its frame with it; the
    // check runs once the events of the close are done, when a frame that
    // closed the screen is already gone.
    QPointer<QMdiSubWindow> frame(sub);
    QObject::connect(screen, &QObject::destroyed, mdi, [frame, mdi] {
        QMetaObject::invokeMethod(
            mdi,
            [frame] {
                if (frame && !frame->widget())
                    frame->close();
            },
            Qt::QueuedConnection);
    });
    sub->show();
    mdi->setActiveSubWindow(sub);
}

int showScreenModal(QWidget* screen)
{
    auto* dialog = qobject_cast<QDialog*>(screen);
    if (!dialog || isPlaceholder(screen)) {
        // Nothing to wait for: the caller reads no answer from a placeholder.
        if (screen && !screen->isVisible())
            showScreen(screen);
        return -1;
    }
    return ui::dialogs().showModal(dialog);
}

QWidget* openScreen(const QString& name, const Fields& fields)
{
    QWidget* screen = createScreen(name, fields);
    showScreen(screen);
    return screen;
}

bool showLedgerOfFocusedBox(std::initializer_list<QLineEdit*> boxes)
{
    QWidget* focus = QApplication::focusWidget();
    for (QLineEdit* box : boxes)
        if (box && box == focus) {
            callRoutine(QStringLiteral("cmnform.showAccountLedger"), {box->text().trimmed()});
            return true;
        }
    return false;
}

QVariant callRoutine(const QString& name, const QVariantList& args)
{
    if (const auto fn = ui::callbackRegistry().find(name))
        return (*fn)(args);
    Fields fields;
    for (int i = 0; i < args.size(); ++i)
        fields.append({QStringLiteral("arg%1").arg(i + 1), args.at(i)});
    showScreen(createScreen(name, fields));
    return {};
}

void sendTab(QWidget* form)
{
    if (!form)
        return;
    QWidget* target = form->focusWidget();
    if (!target)
        target = form;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
}

} // namespace session

namespace first {

using session::Fields;

namespace {

bool hasNumber(const QString& billNo)
{
    return !billNo.trimmed().isEmpty();
}

QWidget* openGuarded(const QString& form, const Fields& fields)
{
    if (!checkStoreGroupChosen(true))
        return nullptr;
    return session::openScreen(form, fields);
}

// The next order number of the login store (its "PO" prefix).
QString nextOrderNumber(const QString& tc)
{
    if (const auto fn = ui::callbackRegistry().find(QStringLiteral("first.getNextOrderNo")))
        return (*fn)({QStringLiteral("PO"), tc, gStoreGroup}).toString();
    return common::nextStoreDocNumber(QStringLiteral("PO"), tc, gStoreGroup, {QStringLiteral("OrderM")});
}

bool sameStore(const QString& storeCode)
{
    return storeCode.trimmed().toUpper() == gStoreGroup.trimmed().toUpper();
}

} // namespace

bool checkStoreGroupChosen(bool showMessage)
{
    if (!gStoreGroup.trimmed().isEmpty())
        return true;
    if (showMessage)
        ui::dialogs().msgBox(QStringLiteral("Please first choose Store Group while Login..."), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
    return false;
}

bool checkSameStoreGroup(const QString& storeCode, bool showMessage)
{
    if (sameStore(storeCode))
        return true;
    if (showMessage)
        ui::notice(QStringLiteral("Store Group mismatch"), ui::NoticeKind::Information);
    return false;
}

QWidget* openDeptIssueForm(const QString& billNo, const QVariant&, const QVariant&, const QVariant&, const QVariant&,
                           const QVariant&, const QVariant&, const QVariant&, const QString& tc)
{
    return openGuarded(QStringLiteral("frmDeptRI"), {{QStringLiteral("tc"), tc}, {QStringLiteral("billno"), billNo}});
}

QWidget* openIndentForm(const QString& tc, bool approved, const QString& billNo)
{
    return openGuarded(QStringLiteral("frmIndent"), {{QStringLiteral("isApproved"), approved},
                                                     {QStringLiteral("billno"), billNo},
                                                     {QStringLiteral("tc"), tc}});
}

QWidget* openDeptIndentForm(const QString& tc, const QString& billNo)
{
    return openGuarded(QStringLiteral("frmIndentFromDepart"),
                       {{QStringLiteral("billno"), billNo}, {QStringLiteral("tc"), tc}});
}

QWidget* openOrderForm(const QVariant&, bool fromLedger, const QString& billNo, const QString& lastSeries,
                       const QString& lastSupplier, const QString& lastAccount, const QDate& lastBillDate,
                       const QString& lastSaleAccount, const QString& tc)
{
    if (!checkStoreGroupChosen(true))
        return nullptr;
    QWidget* form = session::createScreen(QStringLiteral("frmSapuOr"),
                                          {{QStringLiteral("lastsup"), lastSupplier},
                                           {QStringLiteral("lastacode"), lastAccount},
                                           {QStringLiteral("lastsaleac"), lastSaleAccount},
                                           {QStringLiteral("lastbdate"), lastBillDate},
                                           {QStringLiteral("ftype"), QStringLiteral("SALEORDER")},
                                           {QStringLiteral("fromledger"), fromLedger},
                                           {QStringLiteral("tc"), tc},
                                           {QStringLiteral("chkrec"), true},
                                           {QStringLiteral("lastseries"), lastSeries}});
    try {
        if (form->metaObject()->indexOfMethod("billinit()") >= 0)
            QMetaObject::invokeMethod(form, "billinit", Qt::DirectConnection);
        const QString number = hasNumber(billNo) ? billNo : nextOrderNumber(tc);
        if (QWidget* bno = form->findChild<QWidget*>(QStringLiteral("bno"))) {
            // The box stays open: F3 or a typed number reaches a saved order.
            bno->setProperty("text", number);
        } else {
            form->setProperty("bno", number);
        }
    } catch (...) {
        delete form;
        throw;
    }
    session::showScreen(form);
    if (hasNumber(billNo))
        session::sendTab(form);
    if (QWidget* tab = form->findChild<QWidget*>(QStringLiteral("tab1")))
        tab->setVisible(true);
    return form;
}

QWidget* openPurchaseForm(const QString& billNo, bool fromLedger, const QVariant&, const QString& lastSeries,
                          const QString& tc)
{
    if (!checkStoreGroupChosen(true))
        return nullptr;
    QWidget* form = session::createScreen(QStringLiteral("frmGRN"), {{QStringLiteral("tc"), tc},
                                                                      {QStringLiteral("ftype"), QStringLiteral("PURC")},
                                                                      {QStringLiteral("fromledger"), fromLedger},
                                                                      {QStringLiteral("lastseries"), lastSeries},
                                                                      {QStringLiteral("billno"), billNo},
                                                                      {QStringLiteral("chkrec"), true},
                                                                      {QStringLiteral("INSIDELOAD"), true},
                                                                      {QStringLiteral("billno"), billNo}});
    session::showScreen(form);
    form->setProperty("INSIDELOAD", false);
    if (hasNumber(billNo))
        session::sendTab(form);
    return form;
}

QWidget* openPurchaseReturnForm(const QString& billNo, bool fromLedger)
{
    if (!checkStoreGroupChosen(true))
        return nullptr;
    QWidget* form = session::createScreen(QStringLiteral("frmpurchasereturn"),
                                          {{QStringLiteral("ftype"), QStringLiteral("PURCRETU")},
                                           {QStringLiteral("tc"), QStringLiteral("PR")},
                                           {QStringLiteral("fromledger"), fromLedger},
                                           {QStringLiteral("billno"), billNo},
                                           {QStringLiteral("chkrec"), true},
                                           {QStringLiteral("INSIDELOAD"), true}});
    if (QWidget* bno = form->findChild<QWidget*>(QStringLiteral("bno")))
        bno->setProperty("text", billNo);
    else
        form->setProperty("bno", billNo);
    session::showScreen(form);
    form->setProperty("INSIDELOAD", false);
    if (hasNumber(billNo))
        session::sendTab(form);
    return form;
}

QWidget* openJobWorkForm(const QString& billNo, const QVariant&, const QVariant&, const QString& tc, const QVariant&)
{
    return openGuarded(QStringLiteral("frmFactRI"), {{QStringLiteral("billno"), billNo}, {QStringLiteral("tc"), tc}});
}

QWidget* openJobWorkReceipt(const QString& billNo, const QVariant&)
{
    return openGuarded(QStringLiteral("frmFactRI"),
                       {{QStringLiteral("billno"), billNo}, {QStringLiteral("tc"), QStringLiteral("JR")}});
}

QWidget* openProductionDocument(const QString& tc, const QString& billNo)
{
    QWidget* w = session::createScreen(QStringLiteral("frmisrcprod"), {{QStringLiteral("tc"), tc},
                                                                        {QStringLiteral("ftype"), tc},
                                                                        {QStringLiteral("fromledger"), true},
                                                                        {QStringLiteral("chkrec"), true}});
    if (auto* bno = w->findChild<QLineEdit*>(QStringLiteral("bno")))
        bno->setText(billNo);
    session::showScreen(w);
    return w;
}

QWidget* openNewProductionDocument(const QString& tc)
{
    // Saved or cancelled, the window gives way to a fresh one of its kind.
    QWidget* w = session::createScreen(QStringLiteral("frmisrcprod"), {{QStringLiteral("tc"), tc},
                                                                        {QStringLiteral("ftype"), tc},
                                                                        {QStringLiteral("fromledger"), false},
                                                                        {QStringLiteral("chkrec"), true}});
    if (w)
        session::showScreen(w);
    return w;
}

QWidget* openIndoorIssueForm(const QString& billNo)
{
    return openGuarded(QStringLiteral("frmIPdAdd"), {{QStringLiteral("billno"), billNo}});
}

QWidget* openIndoorReturnForm(const QString& billNo)
{
    return openGuarded(QStringLiteral("frmIPDReturn"), {{QStringLiteral("billno"), billNo}});
}

QWidget* openStoreIssueForm(const QString& tc, const QString& billNo)
{
    return openGuarded(QStringLiteral("frmStoreRI"), {{QStringLiteral("billno"), billNo}, {QStringLiteral("tc"), tc}});
}

QWidget* openStoreReceivedForm(const QString& tc, const QVariant&)
{
    return openGuarded(QStringLiteral("frmstorereceived"), {{QStringLiteral("tc"), tc}});
}

QWidget* openReorderLevel()
{
    return openGuarded(QStringLiteral("frmStoreReorder"), {});
}

QWidget* openReorderReport()
{
    return openGuarded(QStringLiteral("frmReorderLevelRep"), {});
}

QWidget* openStoreWiseItems()
{
    if (!common::isManagerUser(true))
        return nullptr;
    return openGuarded(QStringLiteral("frmStoreWiseItems"), {});
}

QWidget* openItemsToStore()
{
    if (!common::isManagerUser(true))
        return nullptr;
    return openGuarded(QStringLiteral("frmItemAppToStore"), {});
}

QWidget* openWorkOrder(const QString& billNo)
{
    return session::openScreen(QStringLiteral("frmWorkOrder"),
                               {{QStringLiteral("billno"), billNo}, {QStringLiteral("tc"), QStringLiteral("WO")}});
}

QWidget* openIssueRegister(const QString& tc)
{
    // The reports hand the window its kind; without them, the window by name.
    if (ui::callbackRegistry().contains(QStringLiteral("first.openIssueRegister")))
        return qobject_cast<QWidget*>(
            session::callRoutine(QStringLiteral("first.openIssueRegister"), {tc}).value<QObject*>());
    return session::openScreen(QStringLiteral("ISSUEREG"));
}

void openGridSearch(QWidget* grid, QWidget* parentForm)
{
    QWidget* form = session::createScreen(QStringLiteral("frmSearchonGrid"),
                                          {{QStringLiteral("fg"), QVariant::fromValue<QObject*>(grid)},
                                           {QStringLiteral("parentForm"), QVariant::fromValue<QObject*>(parentForm)}});
    if (session::showScreenModal(form) >= 0)
        delete form;
}

QWidget* openStoreReturn(const QString& billNo)
{
    const bool approved = gDbConnection && gDbConnection->tableExists(QStringLiteral("VQStore_SBillDoc"))
                          && common::toDouble(gDbConnection->scalar(
                                 QStringLiteral("select count(*) from VQStore_SBillDoc where billno = ? and tc = 'PR'"),
                                 {billNo.trimmed()}))
                                 > 0;
    if (approved)
        return openPurchaseForm(billNo, true, {}, QString(), QStringLiteral("PR"));
    return openPurchaseReturnForm(billNo, true);
}

void openDocumentFromRegister(const QString& tc, const QString& billNo, const QString& storeCode)
{
    if (!common::isManagerUser(false) && !sameStore(storeCode))
        return;
    if (tc == QLatin1String("PU"))
        openPurchaseForm(billNo, true, {}, QString(), QStringLiteral("PU"));
    else if (tc == QLatin1String("PR"))
        openStoreReturn(billNo);
    else if (tc == QLatin1String("FI"))
        openJobWorkForm(billNo, true, {}, QStringLiteral("FI"));
    else if (tc == QLatin1String("JR"))
        openJobWorkReceipt(billNo, true);
    else if (tc == QLatin1String("FR") || tc == QLatin1String("IA"))
        openProductionDocument(tc, billNo);
    else if (tc == QLatin1String("DI") || tc == QLatin1String("DR"))
        openDeptIssueForm(billNo, true, {}, {}, {}, {}, {}, {}, tc);
    else if (tc == QLatin1String("IP"))
        openIndoorIssueForm(billNo);
}

void openDocumentFromItemLedger(const QString& tc, const QString& billNo, const QString& storeCode)
{
    if (!common::isManagerUser(false) && !sameStore(storeCode)) {
        ui::dialogs().msgBox(QStringLiteral("Store mismatch."), ui::MsgButtons::OK, ui::MsgIcon::Information);
        return;
    }
    if (tc == QLatin1String("DI") || tc == QLatin1String("DR"))
        openDeptIssueForm(billNo, true, {}, {}, {}, {}, {}, {}, tc);
    else if (tc == QLatin1String("PU"))
        openPurchaseForm(billNo, true, {}, QString(), tc);
    else if (tc == QLatin1String("PR"))
        openStoreReturn(billNo);
    else if (tc == QLatin1String("PE"))
        openOrderForm({}, true, billNo, QString(), QString(), QString(), QDate(1899, 1, 1), QString(), tc);
    else if (tc == QLatin1String("FI"))
        openJobWorkForm(billNo, true, {}, QStringLiteral("FI"));
    else if (tc == QLatin1String("JR"))
        openJobWorkReceipt(billNo, true);
    else if (tc == QLatin1String("FR") || tc == QLatin1String("IA"))
        openProductionDocument(tc, billNo);
    else if (tc == QLatin1String("IP"))
        openIndoorIssueForm(billNo);
    else if (tc == QLatin1String("SI"))
        openStoreIssueForm(QStringLiteral("SI"), billNo);
    else if (tc == QLatin1String("RR"))
        openIndoorReturnForm(billNo);
}

QWidget* openItemLedger(const QString& itemCode, const QString& storeCode, const QString& itemName,
                        const QVariant& fromDate, const QVariant& toDate)
{
    if (storeCode.trimmed().isEmpty()) {
        ui::dialogs().msgBox(QStringLiteral("Store code cannot be blank"));
        return nullptr;
    }
    // An empty date is the zero date, as the selection form leaves it on Escape.
    auto asDate = [](const QVariant& v) {
        if (vb::isNull(v) || vb::isEmpty(v) || v.toString().trimmed().isEmpty() || !vb::isDate(v))
            return QDateTime(vb::zeroDate(), QTime(0, 0));
        return vb::cdate(v);
    };
    QDateTime from = asDate(fromDate);
    const QDateTime to = asDate(toDate);
    if (from.date() < QDate(1900, 1, 2))
        from = common::toDate(common::getTuningValue(QStringLiteral("sylmfnyrst"), QString()),
                              QDateTime(vb::zeroDate(), QTime(0, 0)));
    ItemLedgerRequest r;
    r.item = itemCode;
    r.name = itemName;
    r.from = from.date();
    r.to = to.date();
    r.store = storeCode;
    return session::openScreenWith(QStringLiteral("frmiledger"), r);
}

QWidget* openOpeningBalance(const QString& kind)
{
    const bool allowed = common::isManagerUser(false) || kind == QLatin1String("I")
                         || (kind == QLatin1String("U")
                             && common::isYes(common::getTuningValue(QStringLiteral("syalwopblmd"), QStringLiteral("Y"))));
    if (!checkStoreGroupChosen(true))
        return nullptr;
    if (!allowed) {
        ui::dialogs().msgBox(QStringLiteral("Don't Have Access Permission, Consult Adminstrator"), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        return nullptr;
    }
    return session::openScreenWith(QStringLiteral("frmOpeningBalance"), OpeningBalanceRequest{kind});
}

double getMrpWithTax(double rate, double taxPercent)
{
    if (common::isYes(common::getTuningValue(QStringLiteral("mdmstsrtmrp"), QStringLiteral("N"))))
        return rate + rate * taxPercent / 100.0;
    return 0;
}

bool isValueInGridColumn(const QString& value, const ui::FlexGrid& grid)
{
    for (int r = 1; r < grid.rows(); ++r)
        if (grid.textMatrix(r, 0) == value)
            return true;
    return false;
}

void openLedgerDocument(const QString&, const QString&) {}

} // namespace first
