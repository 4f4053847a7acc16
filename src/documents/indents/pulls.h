#pragma once
// What a purchase order can pull in: indent lines received by the store that
// are neither issued nor ordered yet, and items whose stock in the store is
// at or below their reorder level.
#include <QDate>
#include <QList>
#include <QString>

namespace db { class Recordset; }

namespace indents {

struct PendingIndentLine {
    QString icode;
    QString name;
    QString indent;   // indent number
    double indented = 0;
    double issued = 0;
    double pending = 0;   // indented less issued less ordered
    QString party;    // who indented
};

// A line of an indent read from a row with icode, iname, indentcode and
// iqty, its issued quantity from issuedColumn; pending is what is not issued.
PendingIndentLine pendingIndentLine(const db::Recordset& rs, const QString& issuedColumn);

// Order shape: received indent lines of the store (RD and IR) by item and
// indent, less what was issued against them (DI, SI) and what approved
// orders other than excludeOrder already cover; only lines still pending.
QList<PendingIndentLine> pendingIndentsForOrder(const QString& store, const QString& excludeOrder = QString());

struct LowBalanceItem {
    QString icode;
    QString name;
    double balance = 0;
    double reorder = 0;
    double maxLevel = 0;   // largest of the store's levels of the item
    double minLevel = 0;
};

// Items with a reorder level in the store whose stock up to the end of the
// day is at or below it, by item code.
QList<LowBalanceItem> lowBalanceItems(const QString& store, const QDate& upTo);

} // namespace indents
