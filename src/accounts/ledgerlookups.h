#pragma once
// Small look-ups of the ledgers: a saved bill's lines and transport details
// as the printed ledger lists them under a row, and the kind of party a
// store transaction code carries.
#include <QDate>
#include <QList>
#include <QString>

namespace common {

// One saved line of a billing-base bill (billtr).
struct salecls {
    QString Name;
    double Rate = 0;
    double QTY = 0;
    double amt = 0;
    QString unit;
    double qty2 = 0;
    double discamt = 0;
    double discper = 0;
};

// The transport details of a saved bill (bill).
struct leddet {
    QString pvt;
    QString gr;
    QString grto;
    QString trans;
    QDate grdate;   // null when the bill has none
};

// Appends the bill's lines in the order they were entered.
void loadBillLines(QList<salecls>& lines, const QString& billno, const QString& tc);
// Appends the transport details of the bill's header rows.
void loadTransportDetails(QList<leddet>& details, const QString& billno, const QString& tc);

} // namespace common

namespace vqCOMMON {

// What a document's acode holds for the transaction code: 0 a department,
// 1 another store, 2 a vendor or client, 3 a patient, 4 nothing (opening).
int getTcPartyKind(const QString& tc);

} // namespace vqCOMMON
