#pragma once
// showconledger: how one item moved between the business and one consignee
// (the sale account of billing-base bills) over a period: received and
// issued quantities per bill line and the running quantity balance from the
// consignee's opening quantity; printed as a text report.
#include "accounts/consigneeparams.h"
#include "platform/db/Recordset.h"
#include "reports/ReportWindow.h"

#include <QDate>
#include <QString>

namespace cmnform {

class showconledger : public reports::ReportWindow, public TakesConsigneeLedger {
    Q_OBJECT
public:
    explicit showconledger(QWidget* parent = nullptr);
    // The consignee, item and period (before the window is first shown).
    void setParams(const ConsigneeLedgerParams& params);
    void takeRequest(const ConsigneeLedgerParams& params) override { setParams(params); }

    QString iACCNO;
    QString salegrp;
    QString tDate;
    QString ANAME;
    QString na;

    void mshflexgridLoad();
    void calbal();
    void calldirect1();
    // Opens rs on the item's bill lines with the consignee as sale account,
    // from `from` to the whole of `to`, by bill date then bill number.
    void cileger(db::Recordset& rs, const QString& account, const QDate& from, const QDate& to);
    void showconled(bool prev);

    double openingBalance() const { return m_opening; }

    QLabel* icode = nullptr;
    QLabel* iname = nullptr;
    QLabel* consname = nullptr;
    QLabel* obal = nullptr;
    QLabel* cbal = nullptr;
    QLabel* fdatl = nullptr;
    QLabel* tdatl = nullptr;
    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QDateEdit* frdal = nullptr;
    QDateEdit* todal = nullptr;
    QPushButton* rcal = nullptr;
    QGroupBox* Frame2 = nullptr;
    QLineEdit* zuldate = nullptr;
    QLineEdit* zulbillno = nullptr;
    QLineEdit* zulreceive = nullptr;
    QLineEdit* zulname = nullptr;
    QLineEdit* zulissue = nullptr;
    QLineEdit* zulbalance = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* exitcomm = nullptr;

protected:
    bool formKeyDown(QKeyEvent* e) override;
    void firstShown() override;

private:
    void rcal_Click();
    QString quantityText(double q) const;

    db::Recordset m_rs;
    QString m_fromText;
    bool m_unit = false;
    double m_opening = 0;
};

// A new consignee ledger of the registry's form ("showconledger") on the
// parameters, its to-date shown in its heading, shown; says so and gives
// nullptr when the form is not there.
QWidget* showConsigneeLedger(const ConsigneeLedgerParams& params);

} // namespace cmnform
