#pragma once

namespace grn {

// Registers the goods receipt window by name for the menus.
void registerGrn();

} // namespace grn
