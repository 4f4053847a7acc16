#pragma once
// Program start: start-up state, connection, database bootstrap, then the
// login and the main window.
#include "startup/DbConnect.h"

#include <QString>
#include <functional>

class QMainWindow;
namespace db { class Connection; }

namespace first {

// The program's entry point after the Qt application object exists.
// Returns true when the main window is open and the event loop should run.
bool Main();
// Whether the last Main() ended because the database was refused (it could
// not be written, or preparing it failed: a newer schema among them), not by
// the user's choice: the program then exits with a failing status.
bool startRefused();
// What the last start found of the stock balances and said (empty: nothing):
// how many keys it summed afresh, tables that inherit the ledger.
QString stockBalanceNotice();
// `--repair-stock-balances`: opens the program folder's database, brings it
// forward, rebuilds the kept stock balances that differ from the ledger's
// lines and says how many rows it mended. Returns the exit status.
int repairStockBalancesCommand(QString* said = nullptr);

// Brings the database up to date on every start; true once all steps ran.
// A step that fails throws to the caller. Serialised across programs: on
// PostgreSQL under an advisory lock held from the first check to the end;
// on SQLite a complete database is only read, and an incomplete one is
// brought up to date inside one write transaction.
bool bootstrapDatabase();

// True when the database needs no bootstrap step: every table and column of
// the build order, every default row. Reads only.
bool databaseComplete(db::Connection& conn);

// True when the table exists: on SQL Server by its catalog (sysobjects), on
// SQLite and PostgreSQL by theirs, without regard to case; false without a
// query on every other kind. A failing query is reported and raised.
bool tableExists(const QString& table);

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
