#pragma once
// The record of one posted goods receipt (PU) or purchase return (PR) with
// its lines, and the two operations that check it and write it into
// StoreBill and StoreBillTr. Fields that the save does not write (status,
// educessut and the per-line fields) are carried for the caller only.
#include "posting/itemtr.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace db { class Connection; }

class CLSGRN {
public:
    QString billno;
    QString billcomm;
    QString gcode;
    QString billdesc;
    QString clientname;
    QString clientcode;
    QString SessionID;
    QDateTime StoreDate = vb::zeroDateTime();
    double gtot = 0;
    double amt = 0;
    QString saleac;
    QString bfrmtype;
    QString gateno;
    QDateTime gentrydt = vb::zeroDateTime();
    QString pbillno;
    QDateTime billdate = vb::zeroDateTime();
    QString ORDERNO;
    QString tc;
    QString ri;
    double exduty = 0;
    double exdutyRT = 0;
    QString exdutyut;
    double ramt = 0;
    double packgood = 0;
    double cartage = 0;
    double mischarge = 0;
    double educessamt = 0;
    double educessrate = 0;
    QString educessut;
    qint16 status = 0;
    QString tsaletaxcatg;
    QString tagform;
    double staxp = 0;
    double staxamt = 0;
    QString UserName;
    QString staxcat;
    QDateTime idate = vb::zeroDateTime();
    QString Icode;
    QString desc;
    QString codefld1;
    QDateTime ExpiryDt = vb::zeroDateTime();
    double QTY = 0;
    double Rate = 0;
    double Discp = 0;
    double MRP = 0;
    double TaxP = 0;
    QString TYPEPACK;
    double qty2 = 0;
    double QtyPerPack = 0;
    // Unset until the caller gives the lines.
    std::optional<ItemLines> itemcollectiontr;

    // True when the header may be written; otherwise shows the reason.
    bool isValidData(bool NewEntry) const;
    // Writes the header (insert for a new entry, update of the same number
    // and code otherwise) and the stock lines. With startnewtrasaction the
    // record runs in a transaction of its own, so a failure leaves nothing;
    // without, it runs in the caller's and the caller decides. A refusal or
    // failure shows its message and gives false.
    bool saveData(bool NewEntry, bool startnewtrasaction, db::Connection* conn = nullptr);
};
