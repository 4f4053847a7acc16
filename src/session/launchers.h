#pragma once
// Opening screens of other subsystems by name, and the document launchers and
// store-group guards of the module `first` that menus, registers, ledgers and
// entry forms share.
//
// A screen is made through ui::formRegistry(); while a name is not registered
// yet, a placeholder window naming it opens instead, carrying the fields the
// caller set as properties. A form's public fields are its Qt properties.
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

class QWidget;
class QMdiArea;

namespace ui { class FlexGrid; }

#include <initializer_list>

class QLineEdit;

namespace session {

using Fields = QList<QPair<QString, QVariant>>;

// The main window's MDI area, when a main window is open.
QMdiArea* mainMdiArea();

// Makes the screen registered under name with the fields set in order; a
// placeholder when the name is not registered. Not shown yet.
QWidget* createScreen(const QString& name, const Fields& fields = {});
// Shows a screen without waiting: a QDialog as a window of its own owned by
// the main window, any other widget as a child window of the MDI area.
// The screen is deleted when it closes.
void showScreen(QWidget* screen);
// Shows a dialog modally through the dialog service and returns its code; a
// placeholder is shown without waiting (returns -1). The caller deletes the
// screen.
int showScreenModal(QWidget* screen);
// createScreen and showScreen.
QWidget* openScreen(const QString& name, const Fields& fields = {});

// F2 in an account box (a supplier, a party, a purchase account): when the
// focus is in one of boxes, the ledger of the code typed there is opened and
// true returned.
bool showLedgerOfFocusedBox(std::initializer_list<QLineEdit*> boxes);

// True for the window that stands in for a screen not registered yet.
bool isPlaceholder(const QWidget* screen);
// The name of the screen or routine a placeholder stands in for; empty for
// any other window.
QString placeholderFor(const QWidget* screen);
// "<caption> is not available in this version"
QString placeholderText(const QString& caption);
// What a user calls the screen or routine of that name: the caption of the
// menu command being run when one is, else the screen's own caption where
// this program knows it, else the name itself.
QString screenCaption(const QString& name);

// While it lives, screens and placeholders opened are the command of this
// menu caption ("&" access marks and a trailing "..." are dropped). Scopes nest.
class MenuCaptionScope {
public:
    explicit MenuCaptionScope(const QString& caption);
    ~MenuCaptionScope();
    MenuCaptionScope(const MenuCaptionScope&) = delete;
    MenuCaptionScope& operator=(const MenuCaptionScope&) = delete;

private:
    QString m_previous;
};

// Runs the routine of another subsystem registered under name in
// ui::callbackRegistry(); while none is registered, a placeholder naming the
// routine opens with the arguments as fields arg1, arg2, ...
QVariant callRoutine(const QString& name, const QVariantList& args = {});

// Moves on from the form's number field, as a Tab key press would, so that
// the form loads the document whose number it holds.
void sendTab(QWidget* form);

// A window opened on a typed request takes it through this before it shows;
// one that hands a request back (a modal asking form) gives it through the other.
template <class Request>
class TakesRequest {
public:
    virtual void takeRequest(const Request& request) = 0;

protected:
    ~TakesRequest() = default;
};
template <class Request>
class GivesRequest {
public:
    virtual Request givenRequest() const = 0;

protected:
    ~GivesRequest() = default;
};

// createScreen with the request handed to the window (a placeholder takes none).
template <class Request>
QWidget* createScreenWith(const QString& name, const Request& request)
{
    QWidget* w = createScreen(name);
    if (auto* taker = dynamic_cast<TakesRequest<Request>*>(w))
        taker->takeRequest(request);
    return w;
}
// createScreenWith and showScreen.
template <class Request>
QWidget* openScreenWith(const QString& name, const Request& request)
{
    QWidget* w = createScreenWith(name, request);
    if (w)
        showScreen(w);
    return w;
}

} // namespace session

namespace first {

// --- guards -----------------------------------------------------------------

// True when the trimmed gStoreGroup is not empty; otherwise (with the flag)
// "Please first choose Store Group while Login..." (information box).
bool checkStoreGroupChosen(bool showMessage = true);
// True when the store code and gStoreGroup match, trimmed and without regard
// to case; otherwise (with the flag) "Store Group mismatch" (information box).
bool checkSameStoreGroup(const QString& storeCode, bool showMessage = true);

// --- launchers --------------------------------------------------------------
// Each makes a new instance of its form, sets the fields in order and shows
// it; nullptr when a guard stopped it (after the guard's message). Arguments
// that the launchers ignore keep their places so callers pass the lists they
// know. A non-blank document number makes the form move on from its number
// field (sendTab) where noted.

QWidget* openDeptIssueForm(const QString& billNo, const QVariant& unused2, const QVariant& unused3,
                           const QVariant& unused4, const QVariant& unused5, const QVariant& unused6,
                           const QVariant& unused7, const QVariant& unused8, const QString& tc);
QWidget* openIndentForm(const QString& tc, bool approved, const QString& billNo);
QWidget* openDeptIndentForm(const QString& tc, const QString& billNo);
// frmSapuOr: billinit, then its number box bno gets the number or the next
// order number ("PO" prefix of the store); Tab; tab1 made visible.
QWidget* openOrderForm(const QVariant& unused1, bool fromLedger, const QString& billNo, const QString& lastSeries,
                       const QString& lastSupplier, const QString& lastAccount, const QDate& lastBillDate,
                       const QString& lastSaleAccount, const QString& tc);
QWidget* openPurchaseForm(const QString& billNo, bool fromLedger, const QVariant& unused3, const QString& lastSeries,
                          const QString& tc);
QWidget* openPurchaseReturnForm(const QString& billNo, bool fromLedger);
// A store purchase return in the window that made it: one that came in
// through the returns awaiting approval in the approved-return window, any
// other in the purchase return form.
QWidget* openStoreReturn(const QString& billNo);
QWidget* openJobWorkForm(const QString& billNo, const QVariant& unused2, const QVariant& unused3, const QString& tc,
                         const QVariant& unused5 = {});
QWidget* openJobWorkReceipt(const QString& billNo, const QVariant& unused2 = {});
// The production window of a saved document of kind FR or IA, as a register opens it.
QWidget* openProductionDocument(const QString& tc, const QString& billNo);
// The production window of a kind (FI, FR, IA) on a new document, as its menu entry opens it.
QWidget* openNewProductionDocument(const QString& tc);
QWidget* openIndoorIssueForm(const QString& billNo);
QWidget* openIndoorReturnForm(const QString& billNo);
QWidget* openStoreIssueForm(const QString& tc, const QString& billNo);
QWidget* openStoreReceivedForm(const QString& tc, const QVariant& unused2 = {});
QWidget* openReorderLevel();
QWidget* openReorderReport();
// Managers only (message), then the store-group guard.
QWidget* openStoreWiseItems();
QWidget* openItemsToStore();
QWidget* openWorkOrder(const QString& billNo);
QWidget* openIssueRegister(const QString& tc);
// frmSearchonGrid over the grid, modal.
void openGridSearch(QWidget* grid, QWidget* parentForm);

// --- drill-downs and small routines ---------------------------------------

// The document of a register row: managers, or rows of the login store group
// (else nothing, silently).
void openDocumentFromRegister(const QString& tc, const QString& billNo, const QString& storeCode);
// The document of an item-ledger row: managers, or rows of the login store
// group (else "Store mismatch.").
void openDocumentFromItemLedger(const QString& tc, const QString& billNo, const QString& storeCode);
// What an opener hands the item ledger: values only, bound where the
// ledger reads its lines.
struct ItemLedgerRequest {
    QString item;
    QString name;         // blank: the item master's name
    QString store;        // blank: the stock view's ledger is the login store's
    QDate from;           // invalid: the start of the financial year
    QDate to;             // invalid: open to 01/01/2099
    QString account;      // only the lines of this account (blank: all)
    bool qty2 = false;    // the second quantity instead of the first
    QString godown;
    QString ledgerCode;
};
// frmiledger for the item and period; a from-date before 2 January 1900
// means the start of the financial year (setting sylmfnyrst).
QWidget* openItemLedger(const QString& itemCode, const QString& storeCode, const QString& itemName,
                        const QVariant& fromDate, const QVariant& toDate);
// The kind frmOpeningBalance opens on: "I" (enter) or "U" (modify).
struct OpeningBalanceRequest {
    QString kind;
};
// frmOpeningBalance for kind "I" (enter) or "U" (modify).
QWidget* openOpeningBalance(const QString& kind);
// rate + rate * tax / 100 when the setting mdmstsrtmrp is yes, else 0.
double getMrpWithTax(double rate, double taxPercent);
// True when a body row (1 .. rows-1) of the grid holds exactly the value in column 0.
bool isValueInGridColumn(const QString& value, const ui::FlexGrid& grid);
// The account ledger grids call it on a row; it does nothing.
void openLedgerDocument(const QString& tc, const QString& billNo);

} // namespace first
