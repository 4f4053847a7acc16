#pragma once
// Registers the store document windows by the names the menus open.
namespace storedocs {
void registerStoreDocs();
}
