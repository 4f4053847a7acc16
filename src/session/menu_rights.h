#pragma once
// Which menu entries the logged-in user sees: the entries named in the
// user's rows of StoreMenuItem are hidden, then a user whose role is exactly
// MANAGER gets the security and utility entries back.
class QWidget;

namespace first {

// Applies the user's rows to the menus of the window (the open main window
// when null). A row naming no entry is written to the error log and skipped;
// when the rows cannot be read at all the failure is logged once and the
// layout's menus stay.
void applyMenuRights(QWidget* window = nullptr);

} // namespace first
