#pragma once
// The settings forms bind each control to a tuning key by its tag: values
// come from the settings cache and are written back all together.
class QWidget;

namespace tuning {

// Shows the cached value of each tagged control (hides those whose key the
// cache lacks).
void showTaggedSettings(QWidget* form);

// Writes the value of every shown tagged control into storesystun, in one
// transaction, then reloads the cache and says "Entries Saved". A failure
// leaves the table as it was, reloads the cache and is told; false then.
bool saveTaggedSettings(QWidget* form);

// The same over the billing base's systun (the default-series form).
bool saveTaggedBaseSettings(QWidget* form);

} // namespace tuning
