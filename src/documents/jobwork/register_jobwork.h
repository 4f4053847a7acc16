#pragma once
// Registers the job-work windows by the names the menus open, from the table
// of every name they go by (storedocs/windownames.h).
#include "documents/storedocs/windownames.h"

namespace jobwork {
const QList<storedocs::WindowName>& jobWorkWindows();
void registerJobWork();
}
