#pragma once
// The purchase return form: the bill form set up for returns of goods to
// the supplier (bill type PURCRETU, code PR) on the store's own tables,
// numbered by the login store's purchase-return prefix, with the stock of
// every item and batch it returns held inside its save.
#include "billing/Bills.h"

namespace purchasereturn {

class frmpurchasereturn : public billing::Bills {
    Q_OBJECT
    Q_PROPERTY(QString ftype MEMBER ftype)
    Q_PROPERTY(QString tc MEMBER tc)
    Q_PROPERTY(bool fromledger MEMBER fromledger)
    Q_PROPERTY(QString billno MEMBER billno)
    Q_PROPERTY(bool chkrec MEMBER chkrec)
    Q_PROPERTY(bool INSIDELOAD MEMBER INSIDELOAD)
public:
    explicit frmpurchasereturn(QWidget* parent = nullptr);

    // The store group of the return as it was loaded.
    QString loadedStoreGroup() const { return m_loadedStore; }
    void loadnewform(const QString& tc, const QString& billno) override;

protected:
    // The set-up runs when the form is first shown, with what the opener
    // put into it (number, register flag) in place.
    void showEvent(QShowEvent* e) override;
    QString savedTable() const override { return QStringLiteral("StoreBill"); }
    QString savedDateColumn() const override { return QStringLiteral("StoreDate"); }
    QString savedLinesTable() const override { return QStringLiteral("StoreBillTr"); }
    QString savedCondition() const override;
    billing::SaveResult writeDocument(billing::BillDoc& doc) override;
    bool readDocument(billing::BillDoc& doc) override;
    bool deleteDocument() override;
    bool renumberDocument(const QString& newNo) override;
    void numberNewBill() override;
    double newItemRate(const QString& code) override;
    double batchRate(const QString& item, const QString& batch) override;
    void addTypeColumns(const QString& t) override;
    // Read through the form's list of settings, not trimmed.
    bool discountSwitch(const QString& key) override;
    // A store return names the one batch each line gives back.
    bool entersBatchesByHand() const override { return false; }
    // A return against an order takes back what was received on it.
    QList<PendOrder> orderLines(const QString& orderNo) override;
public:
    void openPendingOrders() override;
protected:

private:
    QString m_loadedStore;
    bool m_opened = false;
};

} // namespace purchasereturn
