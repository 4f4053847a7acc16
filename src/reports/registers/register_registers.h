#pragma once
// The two register windows, registered by name, and the store register's
// launcher that the menu commands call.
namespace registers {
void registerRegisters();
}
