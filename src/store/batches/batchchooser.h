#pragma once
// The batch chooser that the issuing documents' line editors call.
#include "store/batches/BatchDetail.h"

#include <QString>

class QWidget;

namespace vqCOMMON {

// Shows "Medicine Batch No" for the item in the store (blank: the login
// store), leaving out the lines of the document billNo/tc, with the generic
// grid when substitutes is set. Returns the choice; the Cancel record
// (empty BatchNo) for Cancel, Esc or the close box.
BatchDetail chooseBatch(const QString& itemCode, const QString& tc, const QString& billNo, const QString& storeCode,
                        bool substitutes, QWidget* parent = nullptr);

// "syopdECStr" is yes: the batch grid reads the outside accounting system's stock.
bool useTalvoBatchStock();

} // namespace vqCOMMON
