#pragma once
// Program start: start-up state, connection, database bootstrap, then the
// login and the main window.
#include "startup/DbConnect.h"

#include <QString>
#include <functional>

class QMainWindow;

namespace first {

// The program's entry point after the Qt application object exists.
// Returns true when the main window is open and the event loop should run.
bool Main();

// Brings the database up to date on every start; true once all steps ran.
// A step that fails throws to the caller.
bool bootstrapDatabase();

// Bootstrap steps, in the order bootstrapDatabase runs them.
void buildSchema();
void seedCounters();
void insertDefaultTuningRows();
void loadSystemTuning();
void seedDefaultData();

// Steps after the login, before the main window takes input.
void setPrimaryKeys();
void registerDefaultLayouts();

// Sets gLockDateFrom/gLockDateTo from the settings "sylmlockdtb" and
// "sylmlockdta"; a blank, missing or non-date setting keeps the default
// (1 January 1900 / 1 January 2099).
void applyLockDates();

// The settings reader the start uses before the settings cache exists
// (returns "" for every code until it does).
QString startupSetting(const QString& code);

// The main window the start opened; null when none is open.
QMainWindow* mainWindow();

} // namespace first
