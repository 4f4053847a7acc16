#pragma once
// Makes the tuning forms known by name (the menu opens them so) and gives
// the tuning list its window. Called once at start-up and by tests.
namespace tuning {

void registerTuningForms();

} // namespace tuning
