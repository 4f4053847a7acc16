#pragma once
// The batch chooser that the issuing documents' line editors call.
#include "store/batches/BatchDetail.h"

#include <QString>
#include <optional>

class QWidget;

namespace vqCOMMON {

// Shows "Medicine Batch No" for the item in the store (blank: the login
// store), leaving out the lines of the document billNo/tc, with the generic
// grid when substitutes is set. Returns the choice; the Cancel record
// (empty BatchNo) for Cancel, Esc or the close box.
BatchDetail chooseBatch(const QString& itemCode, const QString& tc, const QString& billNo, const QString& storeCode,
                        bool substitutes, QWidget* parent = nullptr);

// A batch typed rather than chosen: what the chooser would hand back had it
// been picked in the list of the item's batches in the store (any balance);
// nullopt when the store holds no batch of that number for the item.
std::optional<BatchDetail> findBatch(const QString& itemCode, const QString& batchNo, const QString& tc,
                                     const QString& billNo, const QString& storeCode = QString());

// "syopdECStr" is yes: the batch grid reads the outside accounting system's stock.
bool useTalvoBatchStock();

} // namespace vqCOMMON
