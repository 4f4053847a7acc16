#pragma once
// Start-up registration of the lookup dialogs: the code lookup of the common
// services reaches the search list and the multi-select window through this.
#include "common/codelookup.h"

namespace controls {

// Installs the pick list windows as the code lookup's hook and registers the
// forms by name ("lISTfORM", "MULSEL", "frmShortList", "frmsrchstr").
void registerLookupDialogs();

// Serves one pick request: builds the window, shows it modally through the
// dialog service, reads the answer and closes it.
common::PickResult showPickList(const common::PickRequest& req);

} // namespace controls
