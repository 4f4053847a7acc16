#pragma once
// Bill-wise adjustment: how much of an amount (a bill, a payment or a
// receipt) settles each open reference of a party, goes on account, or opens
// a new reference. The caller keeps the form and reads its adjustments when
// it posts the party line.
#include "platform/ui/VqForm.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class QPushButton;

namespace ui { class FlexGrid; }

namespace billing {

// True when the party's ledger row asks for bill-wise adjustment.
bool isBillAdjustAccount(const QString& party);

// "RCPT" for SR and PU, "PAYMENT" for PR and SA, blank otherwise.
QString adjustTypeOf(const QString& tc);

// One reference of a party with its balance (debits less credits), the
// document's own earlier part of it, and the party's bill details.
struct AdjustRef {
    QString refno;
    double balance = 0;
    double own = 0;
    QString partyBillNo;
    double partyBillAmt = 0;
    QDate partyBillDate;
};

// The references of a party ordered by reference. ownDoc names the document
// whose earlier lines make up `own` (its bill number with tc, its voucher
// code without). A reference is listed when its balance is not zero, when
// listAll is set, or when the document has a part in it.
QList<AdjustRef> loadBillAdjustments(const QString& acode, const QString& ownDoc, bool listAll, const QString& tc,
                                     const QString& supplcode);

// A reference and the amount of the document put on it.
struct Adjustment {
    QString refno;
    double amount = 0;
};

class frmbilladjust : public ui::VqForm {
    Q_OBJECT
public:
    explicit frmbilladjust(QWidget* parent = nullptr);

    QString acode;
    double totamt = 0;
    QString refno;
    double curradjustval = 0;
    QString TYPEADJUST;
    QString addnewrefno;
    QString supplcode;
    double newrfamt = 0;
    bool NewEntry = true;
    QString vcode;
    QString tc;
    bool okform = false;
    QString FRMOPT;

    void loaddat();
    void mshflexgrifload();
    void UPDTADJSTAMT();
    // Sum of the current adjustments of every row but the current one.
    double prvADJSTAMT() const;
    // A key typed on the grid (13 for Enter and a double click).
    void gridedit(int keyAscii);

    void okbt_Click();
    void cmdcancel_Click();
    void Addonacc_Click();
    void advance_Click();
    void cmdRefresh_Click();

    // The rows with a current adjustment, in grid order.
    QList<Adjustment> adjustments() const;

    ui::FlexGrid* MSHFlexGrid1 = nullptr;
    QPushButton* cmdRefresh = nullptr;
    QPushButton* cmdcancel = nullptr;
    QPushButton* advance = nullptr;
    QPushButton* Addonacc = nullptr;
    QPushButton* okbt = nullptr;
    QLabel* ltotamt = nullptr;
    QLabel* Ladjustamt = nullptr;
    QLabel* lblbalance = nullptr;

protected:
    bool formKeyDown(QKeyEvent* e) override;

private:
    void checkEntered(int row, const QString& text);
    int lastRow() const;
    void runByName(const QString& routine, const QVariantList& args);
    bool m_loadedOnce = false;
};

// Hands a document's amount to the adjustment form and shows it; reuses the
// caller's held form (or makes one) and answers it.
frmbilladjust* openBillAdjustment(const QString& party, bool newEntry, double total, const QString& type,
                                  const QString& voucherCode, QPointer<frmbilladjust>& held, bool modal,
                                  const QString& tc, const QString& newRef, double newRefAmount,
                                  QWidget* parent = nullptr);

} // namespace billing
