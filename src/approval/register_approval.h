#pragma once

namespace approval {

// Registers the approval forms by name and the approval routines that other
// folders reach by name.
void registerApproval();

} // namespace approval
