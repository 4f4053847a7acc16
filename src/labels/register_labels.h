#pragma once
namespace labels {
// Registers the label windows by name and the label print routine that
// lower folders reach by name ("labels.printLabels").
void registerLabels();
} // namespace labels
