#pragma once
// A restore of the program folder (scripts/restore) that was stopped before
// it finished leaves its journal, restore.journal, beside the program: the
// folder's databases may then be of different days until the next
// scripts/restore finishes it or puts everything back.
#include <QString>

namespace common {

// The journal's name in a program folder.
QString restoreJournalPath(const QString& folder);
// What a start says when the folder holds an unfinished restore, naming it
// and the step that settles it; empty when it holds none.
QString unfinishedRestoreNotice(const QString& folder);

} // namespace common
