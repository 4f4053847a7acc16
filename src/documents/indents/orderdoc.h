#pragma once
// Purchase orders awaiting approval (DocOrder, DocOrdertr): the order as the
// entry form hands it over, its totals, the save in one transaction with the
// number taken inside it, and reading one back.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "documents/indents/indentdoc.h"
#include "platform/ui/FigureBox.h"

namespace db { class Connection; }

namespace indents {

struct OrderLine {
    QString icode;
    QString descr;
    QString unit;
    QString igrp;
    QString indentCode;
    // The line's own purchase account, when the order keeps one per line.
    QString saleac;
    // A free line of a scheme: no rate, and the item it comes free with.
    bool isFree = false;
    QString freeWith;
    // The rate the saved order holds, not typed since it was read: kept as
    // it is whatever "Decimal Places in Rate" says now.
    bool rateHeld = false;
    double qty = 0;
    double rate = 0;
    double discp = 0;
    double taxp = 0;
    // Computed by OrderDoc::recompute.
    double gross = 0;
    double net = 0;
};

struct OrderDoc {
    QString tc = QStringLiteral("PE");
    QString billNo;
    QDate date;
    QDate deliver;
    QString acode;
    QString name;
    QString exdutyOn;   // "Qty" or "Amount"
    double exdutyRate = 0;
    double exduty = 0;
    double cessRate = 0;
    double cess = 0;
    QString taxhead;
    QString form;
    double staxp = 0;
    double staxamt = 0;
    double packgood = 0;
    double cartage = 0;
    double mischarge = 0;
    QString terms;
    QList<OrderLine> lines;
    // Set by a form that worked each line's net amount, the excise and the
    // cess out on screen: the save keeps them as shown.
    bool amountsGiven = false;
    // Totals: amt the lines' net amounts, ramt the order's net amount.
    double amt = 0;
    double ramt = 0;
    double totalQty = 0;
    // As stored (read back only).
    int status = 0;
    QString store;
    QString userName;

    // Prices each line at its rate as it stands (the rate shown and saved),
    // then gross, net after discount, excise (per unit or per cent of the
    // lines), cess on the excise, sales tax at each line's own tax per cent,
    // and the totals.
    void recompute();
};

// The range of a line's figure by its cell ("qty", "rate", "discount",
// "tax"): what the cell refuses as it is typed and the save refuses again.
// A rate keeps rateDecimals decimals (the store's "Decimal Places in Rate").
ui::FigureRange orderLineRange(const QString& column, int rateDecimals);

// "Approved", "Canceled", else "Unapproved".
QString orderStatusText(int status);

// Saves the order. Refused (message, nothing written): no supplier, an
// unknown supplier, a sales-tax category the tax master does not hold, no lines, an unknown item, a quantity not above zero, a
// figure outside its range (orderLineRange), a rate with more decimals than
// rateDecimals (a rate the order already held excepted), an edit of an order approved or cancelled meanwhile. A new order takes its
// number (the store's PO prefix, above every number in OrderM and DocOrder)
// inside the transaction; the order is approved in the same transaction when
// PE has no approval path.
SaveOutcome saveOrder(OrderDoc& doc, bool newEntry, int rateDecimals, db::Connection* conn = nullptr);

// With "syisidnitm" on, every line with an item must come from an indent:
// the first line with an item and no indent number raises the refusal
// "Only indeneted Items can be issued." naming that line. Off (the
// default), nothing is looked at.
void checkOnlyIndentedItems(const QList<OrderLine>& lines);

std::optional<OrderDoc> loadOrder(const QString& billNo, db::Connection* conn = nullptr);

// The order relative to pcode among the login store's orders: 1 last,
// 2 next, 3 previous, 4 first, 0 or 5 the order numbered pcode (any store).
// Next past the last says "This is Last record", previous before the first
// "This is First record".
std::optional<OrderDoc> findOrder(const QString& pcode, int flag, db::Connection* conn = nullptr);

// True when a goods receipt names the order.
bool isOrderReceived(const QString& billNo, db::Connection* conn = nullptr);

} // namespace indents
