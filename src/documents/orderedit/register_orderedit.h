#pragma once

namespace orderedit {

// Makes the order form known by name to the openers.
void registerOrderEdit();

} // namespace orderedit
