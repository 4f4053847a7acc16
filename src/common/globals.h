#pragma once
// Process-wide state of the program, set at start, at login and when the
// settings load. One thread; a test fixture resets them with resetGlobals().
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "common/settings.h"

namespace db { class Connection; }
class clsUtility;

// The one shared database connection; an empty connection argument means this one.
extern std::shared_ptr<db::Connection> gDbConnection;
extern QString gDbType;          // "ACCESS", "SQL", "ORACLE", "SQLITE" or "PGSQL"
extern QString gDbPasswordKind;  // "", "NEW" or "OLD"

extern QString gVersion;
extern QString gAppTitle;
extern QString gUserName;
extern QString gUserRole;
extern QString gStoreGroup;
extern QString gSessionId;
extern QDate gMaxDocDate;
extern QVariant gLockDateFrom;
extern QDate gLockDateTo;

extern int gAmountStyle;
extern int gBillNoLength;
extern QString gBoldOn;
extern QString gBoldOff;
extern QString gErrorLogFile;
extern QString gQueryLogFile;

// Settings cache, query log and analysis state of the data access services.
extern common::SettingsCache gSettings;
extern bool gQueryAnalysisOn;
extern QStringList gRecentQueries;
extern double gSlowQuerySeconds;   // 0 means the built-in 4 seconds
extern std::shared_ptr<clsUtility> gUtility;

// Page values of the text prints (from the settings at bootstrap).
extern int gTopMargin;
extern QStringList gHeadLines;   // four heading lines, index 0 to 3
extern int gLeftMargin;
extern int gLinesPerPage;

// Control strings of the dot-matrix prints.
extern QString gPrnSB;
extern QString gPrnEB;
extern QString gPrnEXSB;
extern QString gPrnEXEB;
extern QString gPrnCompress;
extern QString gPrnEnlarge;
extern QString gPrnNormal;
extern QString gPrnCancelEnlarge;
extern QString gPrnDC4;
extern QString gPrnCPI96;
extern QString gPrnULStart;
extern QString gPrnULEnd;
extern QString gPrnBigOn;
extern QString gPrnBigOff;
extern QString gPrnBigBoldOn;
extern QString gPrnBigBoldOff;

namespace common {
// Puts every global back to its value before the program starts.
void resetGlobals();
// Ends the program's hold on its globals while the Qt application object
// still exists: closes and drops the shared connection (the SQL driver must
// go before the application does), then resets every global. Safe to call
// more than once and with no connection.
void releaseGlobals();
// Sets the printer control strings of the dot-matrix prints.
void initPrinterCodes();
// Reads the page values of the text prints from the settings.
void loadPageSettings();
}

namespace commonvars {
// The globals the common services need before anything else runs.
void initGlobals();
}
