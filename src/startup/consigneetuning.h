#pragma once
// The consignee settings ("sycg..." rows of the billing base's systun): the
// challan receipt bill's switches, edited from the Tunning button of the
// stock-in-hand views in consignee mode and read through the settings cache.
#include <QStringList>

namespace db { class Connection; }

namespace first {

// "code`caption`value`type`pos" for each row.
QStringList consigneeTuningRows();
// True when systun holds every consignee code (reads only).
bool consigneeTuningPresent(db::Connection& conn);
// Inserts the consignee rows that systun lacks, all or none; values already
// there stay as the users set them.
void insertConsigneeTuningRows(db::Connection& conn);

} // namespace first
