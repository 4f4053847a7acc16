#pragma once
// The records of a bill form besides its grid columns (common::GridBill):
// one bill head, and the amount a bill posts to one sale account.
#include "billing/billdoc.h"
#include "platform/vb/Collection.h"

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <variant>

class QLineEdit;

namespace billing {

// A slot that holds either a plain value or a control, and says which.
class HeadSlot {
public:
    void assignValue(const QVariant& v) { m_held = v; }
    void assignControl(QWidget* w) { m_held = QPointer<QWidget>(w); }
    bool holdsControl() const { return std::holds_alternative<QPointer<QWidget>>(m_held); }
    QWidget* control() const { return holdsControl() ? std::get<QPointer<QWidget>>(m_held).data() : nullptr; }
    // The held value; an invalid QVariant (Empty) when a control or nothing is held.
    QVariant value() const { return std::holds_alternative<QVariant>(m_held) ? std::get<QVariant>(m_held) : QVariant(); }

private:
    std::variant<std::monostate, QVariant, QPointer<QWidget>> m_held;
};

// One bill head of the current bill type (billhdma and billhduse).
struct billhd {
    QString DEFVAL;
    int POS = 0;
    bool isReqd = false;
    QString whenfunc;
    bool roundoff = false;
    QString formula;
    QString perc;       // "Y" percentage head, else "N"
    QString drcr;       // "C" adds to the net amount, "D" deducts
    QString nam;
    QString validfunc;
    QString vcode;
    QString code;       // trimmed, upper case: the key
    QString typ;        // "N" amount, "C" text
    HeadSlot cntAmt;
    HeadSlot cntPerc;
    QPointer<QLineEdit> cntVal;
};

// A head as the writer takes it: its fields and what its value box shows;
// the amount and the percentage are the caller's.
BillHeadRow headRowOf(const billhd& h);

using BillHeads = vb::CollectionOf<billhd>;

struct itemsaleac {
    double amt = 0;
    QString saleac;
};

using SaleAccounts = vb::CollectionOf<itemsaleac>;

// Adds amount to the account's record, or appends a record for it.
inline void varcollsale(SaleAccounts& list, const QString& account, double amount)
{
    if (list.contains(account))
        list.item(account).amt += amount;
    else
        list.add(itemsaleac{amount, account}, account);
}

} // namespace billing
