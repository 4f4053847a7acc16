#pragma once
// Save, delete and field callbacks of an item master over the billing base's
// item table (tag ITEM), and the save of a store item master over MediMast
// (tag ITEMSTORE). The saves run inside the caller's transaction: the row,
// its rate history and its opening-stock line stand or fall together.
#include <QString>
#include <QVariant>

class QObject;

namespace commfunc {

QString chkOKITEM(const QVariantList& args);
QString chkDELITEM(const QVariantList& args);
void createItemhistory(const QString& Icode, double irate, double prvrate, const QString& typ = QString());
void createopbalitem(const QString& Icode, const QString& acode, double curropbal);
void getbarcode(const QVariantList& args);
bool chkbarcode(const QVariantList& args);
bool chkpicPathItem(const QVariantList& args);
bool chkGrpItem(const QVariantList& args);
bool chkGrpItemgar(const QVariantList& args);
bool chkLabourType(const QVariantList& args);
bool chkIsection(const QVariantList& args);
bool chkclfcodeItem(const QVariantList& args);

// The next barcode of the counter BAR that no row of table holds in column
// barcode. Each number drawn is compared (as text) with the first one drawn
// (againstPrevious false) or with the one drawn just before it; a series
// that has run out raises a refusal (the question is asked before the save,
// by askBarcodeSeries).
QString drawBarcode(const QString& table, bool againstPrevious);
// Asked before a save's transaction: when the series has run out, the
// clerk is told and asked for a new start, which becomes the series and is
// given back in typedBarcode. false when the clerk gave none.
bool askBarcodeSeries(const QString& table, QString& typedBarcode);

} // namespace commfunc

namespace first {

// Asked before an item master's save transaction (tags ITEM over item,
// ITEMSTORE over MediMast): a blank code is refused, and a barcode series
// that has run out asks for a new start, which the save then writes.
// false: the save stops.
bool askBeforeItemSave(QObject* form, const QString& table);
// The store item save (tag ITEMSTORE, action OK): "R" refused, "X" written.
QString saveStoreItem(QObject* form);
// Writes the item's one opening-stock line ("IO") in StoreBillTr.
void writeItemOpeningLine(const QString& itemCode, const QString& account, double openingQty, double purchaseRate,
                          double openingAmount);

} // namespace first
