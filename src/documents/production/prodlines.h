#pragma once
// The item grid and header work the production forms share (the production
// window and the forms set up by transaction code): the grid laid out from
// the columns, the cells of a closed line, a line deleted with F6, the date
// check, the page start of F9 and F12, and the pick lists of the client,
// the bill series and the stored documents of a code. What differs between
// the forms (list columns, add routine, captions) the caller passes in.
#include "common/codelookup.h"
#include "common/gridcolumns.h"
#include "common/refusal.h"
#include "posting/itemtr.h"

#include <QString>

#include <optional>

class QDateEdit;
class QLineEdit;
class QObject;
class QWidget;

namespace ui { class FlexGrid; class VqForm; }

namespace production {

class BillHeadPage;

// A fresh grid of one empty line under the columns' captions.
void loadLineGrid(ui::FlexGrid* g, const common::GridBillColumns& cols);
// The grid column of a field, -1 when the form has none.
int fieldCol(const common::GridBillColumns& cols, const QString& field);

// The sum of a number column over the grid's lines.
double sumColumn(const ui::FlexGrid* g, const common::GridBillColumns& cols, const QString& field);
// The row a new line goes into: the empty last line, else one added below.
int freeLine(ui::FlexGrid* g);
// A grid row's cells into its line record, field by field. trimCodes: the
// item, batch and source codes are taken trimmed; readDate reads the
// expiry cell.
void readLine(itemtr& t, const ui::FlexGrid* g, const common::GridBillColumns& cols, int row, bool trimCodes,
              QDateTime (*readDate)(const QString&));

// After a cell of row closes: blank number cells read 0, and a line begun
// again in its item cell loses the red of a deleted one.
void settleLine(ui::FlexGrid* g, const common::GridBillColumns& cols, int row, int col);
// F6 on row: after a Yes to the question naming desc, its cells are emptied
// (numbers 0) and marked red. True when it was.
bool deleteLine(ui::FlexGrid* g, const common::GridBillColumns& cols, int row, const QString& desc);

// A refused save: the cursor on the grid line the refusal names (by its
// place among the lines sent, rows[i] being line i's grid row, else the
// last line of its item and batch), on the column of the field it names or
// the quantity. False when it names no line.
bool placeRefusal(ui::VqForm& form, ui::FlexGrid* g, const common::GridBillColumns& cols,
                  const common::RefusalPlace& at, const QList<int>& rows, const QList<itemtr>& lines);

// The document date leaves its box only inside the open period and not
// after the last date documents may take; false (the focus kept) otherwise.
bool checkDocDate(ui::VqForm& form, QDateEdit* box);

// Page 0 begins at the grid's first line, page 1 at the first head's box.
void focusPageStart(ui::VqForm& form, ui::FlexGrid* g, const BillHeadPage& heads, int page);

// A pick list over table: its codes in codeColumn, the rows of listQuery
// in order, the orders offered (backquote-separated), its caption.
common::LookupArgs pickList(const QString& table, const QString& codeColumn, const QString& listQuery,
                            const QString& order, const QString& orders, const QString& caption);
// The pick list of the store documents of tc (StoreBill) over the columns
// listed; the caller adds what its list differs in.
common::LookupArgs storeBillList(const QString& tc, const QString& columns, const QString& caption);
// The pick list of the bill series (F5 in the number box).
common::LookupArgs billSeriesList();
// The pick list of the item groups, offered in the orders given.
common::LookupArgs groupList(const QString& orders);

// The code typed into box looked up in table (codeColumn, listed over
// listQuery by nameColumn, offered in codeColumn`nameColumn order) and put
// back as found; the name of the row found, nothing when none was.
std::optional<QString> lookUpNamed(QLineEdit* box, const QString& table, const QString& codeColumn,
                                   const QString& nameColumn, const QString& listQuery, const QString& caption);

// The ledger account typed into code looked up (the list over listQuery,
// a new one through addClient), its name into name; no code, no name.
void lookUpClient(QLineEdit* code, QLineEdit* name, const QString& listQuery, QObject* callingForm);

} // namespace production
