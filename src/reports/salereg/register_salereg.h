#pragma once
// The register book and the sale register, registered by class name so the
// menus open them.
namespace reports {
void registerSaleRegisters();
}
