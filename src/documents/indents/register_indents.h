#pragma once
// Registers the indent and purchase-order forms by name.
namespace indents {
void registerIndents();
}
