#pragma once
// The column descriptors of the bill-entry item grids and the call that
// builds them one column at a time.
#include "platform/vb/Collection.h"

#include <QString>

namespace common {

// One column of a bill-entry grid.
struct GridBill {
    QString cap;              // heading
    QString Fname;            // bill-line field; the key in the collection
    short Length = 0;         // width in characters
    QString cvalid;           // check run when the cell is left ("" none)
    QString cwhen;            // check run before the cell is entered ("" none)
    QString typ;              // "C" text, "N" number
    short ColIndex = 0;       // position in the grid, from 0
    bool colenable = false;   // editable
    bool visible = false;
    QString itemfld;          // item-master field that fills the column
    short colalignment = 0;
    bool hasfocus = false;
};

using GridBillColumns = vb::CollectionOf<GridBill>;

// Appends a descriptor keyed by its field name. colIndex -1 takes the
// column's position (the number of descriptors already there). A field name
// already present (in any case) fails with error 457 and adds nothing.
void addGridColumn(GridBillColumns& columns, const QString& cap, const QString& fname, short length,
                   const QString& cvalid, const QString& cwhen, const QString& typ, short colIndex,
                   bool colenable, bool visible, const QString& itemfld, short colalignment, bool hasfocus);

} // namespace common
