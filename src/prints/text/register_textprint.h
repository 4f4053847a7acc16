#pragma once

namespace textprint {

// The report window and the store document prints, reachable by name.
void registerTextPrints();

}  // namespace textprint
