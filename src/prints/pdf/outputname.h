#pragma once
#include <QString>

namespace pdf {

// A new file name in the output folder for one run: the stem, the date and
// time to the millisecond, the process and a count, so two runs (or two
// desks sharing the folder) never write into the same file.
QString uniqueOutputPath(const QString& stem);

}  // namespace pdf
