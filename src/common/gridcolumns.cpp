/*
 * Builds one column descriptor from loose arguments and adds it to the collection under its field
 * name.
 */
#include "common/gridcolumns.h"

namespace common {

void addGridColumn(GridBillColumns& columns, const QString& cap, const QString& fname, short length,
                   const QString& cvalid, const QString& cwhen, const QString& typ, short colIndex,
                   bool colenable, bool visible, const QString& itemfld, short colalignment, bool hasfocus)
{
    GridBill g;
    g.cap = cap;
    g.colalignment = colalignment;
    g.colenable = colenable;
    // The count is taken before the add: with three columns present, -1 gives 3. Other values are
    // stored unchecked, even when already used.
    g.ColIndex = colIndex == -1 ? short(columns.count()) : colIndex;
    g.cvalid = cvalid;
    g.cwhen = cwhen;
    g.Fname = fname;
    g.Length = length;
    g.typ = typ;
    g.itemfld = itemfld;
    g.visible = visible;
    g.hasfocus = hasfocus;
    columns.add(std::move(g), fname);
}

} // namespace common
