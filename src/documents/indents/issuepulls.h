#pragma once
// Indent lines an issue can still serve: what a department (kind 0) or
// another store (kind 1) indented on the store, less what the store has
// issued against each indent; any other kind takes both.
#include "documents/indents/pulls.h"

class QWidget;
namespace ui { class FlexGrid; }

namespace indents {

enum IssueIndentKind { DepartmentIndents = 0, StoreIndents = 1, AllIndents = 2 };

// Pending lines of the party's indents on the store, the document's own
// lines (docNo) left out of the issued quantities. indentNo and item, both
// given, narrow the list to that one line.
QList<PendingIndentLine> pendingIndentsForIssue(const QString& docNo, const QString& store, const QString& party,
                                                int kind, bool orderByItem = false, const QString& indentNo = QString(),
                                                const QString& item = QString());

// The pending-indent window for an issue: modal, created anew each time;
// the marked lines in list order, none when cancelled.
QList<PendingIndentLine> pickIssueIndents(const QString& docNo, const QString& store, const QString& party, int kind,
                                          QWidget* parent);

// True when qty does not exceed what is still pending of the item on the
// indent; otherwise tells the user (when showMessage) and returns false.
// AllIndents is the purchase-order kind: the store's indents less what was
// issued and what approved orders other than docNo ordered.
bool checkIndentItemQty(const QString& docNo, const QString& item, const QString& indentNo, const QString& store,
                        const QString& party, double qty, int kind, bool showMessage);

// With "sympendind" on, the grid lines carrying an indent number are taken
// per item and indent, marked in markCol, and their total compared with
// the pending quantity; a refusal clears every mark.
bool checkPendingIndentQty(const QString& docNo, const QString& party, ui::FlexGrid* grid, int itemCol, int qtyCol,
                           int indentCol, int markCol, int kind);

} // namespace indents
