#pragma once
// The order form: the bill form set up on approved purchase orders (OrderM,
// Ordertr). An order is opened by number, changed line by line and saved
// back through the approval path; the sale-order opener reaches the same
// form with its own transaction code.
#include "billing/Bills.h"
#include "documents/indents/orderdoc.h"

namespace orderedit {

class frmSapuOr : public billing::Bills {
    Q_OBJECT
    Q_PROPERTY(QString ftype MEMBER ftype)
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(bool fromledger MEMBER fromledger)
    Q_PROPERTY(QString billno MEMBER billno)
    Q_PROPERTY(bool chkrec MEMBER chkrec)
    Q_PROPERTY(QString lastsup MEMBER lastsup)
    Q_PROPERTY(QString lastacode MEMBER lastacode)
    Q_PROPERTY(QString lastsaleac MEMBER lastsaleac)
    Q_PROPERTY(QDate lastbdate MEMBER lastbdate)
    Q_PROPERTY(QString lastseries MEMBER lastseries)
public:
    explicit frmSapuOr(QWidget* parent = nullptr);

    QString loadedStoreGroup() const { return m_loaded.store; }
    void loadnewform(const QString& tc, const QString& billno) override;

    // The order on the form as the order writer takes it.
    indents::OrderDoc orderFromBill(const billing::BillDoc& doc) const;

    // Ctrl+F7: pending indent lines of the login store, each picked line a
    // new grid row carrying its indent number.
    void ShowPendingIndent();
    // The default terms (DefOrderTerm): savetext, when not blank, becomes
    // the one default; with retval the default goes into the terms box.
    void loaddefaultsettings(const QString& savetext = QString(), bool retval = false);
    // "Set As Default": the terms typed become the default of new orders.
    void Command2_Click();
    // Writes value into row's cell of the column captioned strName (trimmed,
    // without regard to case); nothing when no column has that caption.
    void InsertItem(const QString& strName, int row, const QString& Value);
    // F10: the items below their reorder level ("Select Items"), each
    // chosen item a new line with its code, rate, name and group.
    void showItemsBelowReorder();
    // Amounts of the order (ordertotals.cpp): the line amount at the rate net
    // of the line's discount, the tax as the sum of the line taxes, the net
    // amount with the charges, excise and cess.
    QString calamtrowwise(int row, int colno = -1) override;
    void updtstaxamt(bool recalcamt = false) override;
    void updtNetAmt() override;
    QWidget* frmcharges = nullptr;
    QLineEdit* zutxtPacForw = nullptr;
    QLineEdit* zutxtcartage = nullptr;
    QLineEdit* zutxtmiscCharge = nullptr;

    QWidget* termsPage = nullptr;
    QPushButton* Command2 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool formKeyDown(QKeyEvent* e) override;
    bool isOrderEntry() const override { return false; }
    QString savedTable() const override { return QStringLiteral("OrderM"); }
    QString savedDateColumn() const override { return QStringLiteral("StoreDate"); }
    QString savedLinesTable() const override { return QStringLiteral("Ordertr"); }
    QString navigationCondition() const override;
    billing::SaveResult writeDocument(billing::BillDoc& doc) override;
    bool readDocument(billing::BillDoc& doc) override;
    bool deleteDocument() override;
    // The login store chosen, the order's own store and the right to change
    // approved orders, before the delete is asked for.
    bool mayDelete() override;
    void addTypeColumns(const QString& t) override;
    // A line's rate from the item master: the supplier's rate rules for a
    // code taken as typed, the supplier's order rate for one chosen from a
    // list.
    std::optional<double> ruledItemRate(const QString& code, bool replaced, bool freeItem) override;
    QString typedItemListTag() const override { return QStringLiteral("frmpovaliditem"); }
    void openPendingOrders() override { ShowPendingIndent(); }
    // After Save and Preview: the saved order through the store's order
    // print, then the indent report when the store asks for it.
    void printSavedBill(const QString& billno, const QString& tc) override;
    // A loaded order is unsaved work once a save would write something.
    bool holdsUnsavedEntry() override;
    bool readsBillHeads() const override { return false; }
    // An approved order's gross amount is never rounded.
    QString grossRoundSetting() const override { return QString(); }
    void placeOwnFrames() override;
    // The group discount frame applies to the lines (orderschemes.cpp).
    void groupFrameFilled() override;
    void groupDiscountChanged() override;

private:
    void buildTermsPage();
    bool checkIndents();
    void buildCharges();
    void showCharges(double packgood, double cartage, double mischarge);
    double charge(const QLineEdit* box) const;
    void bindOrderTax();
    bool checkTaxCategory();
    indents::OrderDoc m_loaded;
    bool m_opened = false;
    // The order is deleted: nothing on the form is left to keep.
    bool m_deleted = false;
    // Whether the last save left the order approved (else it awaits approval).
    bool m_savedApproved = false;
};

} // namespace orderedit
