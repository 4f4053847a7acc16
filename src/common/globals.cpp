/*
 * Holds the process-wide variables and the two ways to empty them. resetGlobals puts each one back
 * to its starting value without closing anything, while releaseGlobals first closes the shared
 * connection and then calls resetGlobals. Nothing ties a definition to its reset, so a new global
 * needs its starting value in both places.
 */
#include "common/globals.h"

#include "platform/db/Connection.h"

std::shared_ptr<db::Connection> gDbConnection;
QString gDbType;
QString gDbPasswordKind;
QString gVersion;
QString gAppTitle;
QString gUserName;
QString gUserRole;
QString gStoreGroup;
QString gSessionId;
QDate gMaxDocDate;
QVariant gLockDateFrom;
QDate gLockDateTo;
int gAmountStyle = 0;
int gBillNoLength = 0;
QString gBoldOn;
QString gBoldOff;
QString gErrorLogFile;
QString gQueryLogFile;
common::SettingsCache gSettings;
bool gQueryAnalysisOn = false;
QStringList gRecentQueries;
double gSlowQuerySeconds = 0;
std::shared_ptr<clsUtility> gUtility;
int gTopMargin = 0;
// Four empty entries from the start, so that index 0 to 3 is valid before any settings are read.
QStringList gHeadLines{QString(), QString(), QString(), QString()};
int gLeftMargin = 0;
int gLinesPerPage = 0;
QString gPrnSB;
QString gPrnEB;
QString gPrnEXSB;
QString gPrnEXEB;
QString gPrnCompress;
QString gPrnEnlarge;
QString gPrnNormal;
QString gPrnCancelEnlarge;
QString gPrnDC4;
QString gPrnCPI96;
QString gPrnULStart;
QString gPrnULEnd;
QString gPrnBigOn;
QString gPrnBigOff;
QString gPrnBigBoldOn;
QString gPrnBigBoldOff;

namespace common {

void resetGlobals()
{
    // Only drops this reference; a connection that someone else still holds stays alive.
    gDbConnection.reset();
    gDbType.clear();
    gDbPasswordKind.clear();
    gVersion.clear();
    gAppTitle.clear();
    gUserName.clear();
    gUserRole.clear();
    gStoreGroup.clear();
    gSessionId.clear();
    gMaxDocDate = {};
    // Becomes an invalid QVariant, whereas the QDate globals beside it become null dates.
    gLockDateFrom = {};
    gLockDateTo = {};
    gAmountStyle = 0;
    gBillNoLength = 0;
    gBoldOn.clear();
    gBoldOff.clear();
    gErrorLogFile.clear();
    gQueryLogFile.clear();
    gSettings.clear();
    gQueryAnalysisOn = false;
    gRecentQueries.clear();
    gSlowQuerySeconds = 0;
    gUtility.reset();
    gTopMargin = 0;
    // Filled anew rather than cleared, since an empty list would make index 0 to 3 invalid.
    gHeadLines = QStringList{QString(), QString(), QString(), QString()};
    gLeftMargin = 0;
    gLinesPerPage = 0;
    for (QString* s : {&gPrnSB, &gPrnEB, &gPrnEXSB, &gPrnEXEB, &gPrnCompress, &gPrnEnlarge, &gPrnNormal,
                       &gPrnCancelEnlarge, &gPrnDC4, &gPrnCPI96, &gPrnULStart, &gPrnULEnd, &gPrnBigOn,
                       &gPrnBigOff, &gPrnBigBoldOn, &gPrnBigBoldOff})
        s->clear();
}

void releaseGlobals()
{
    // Whoever else holds the connection (a utility object, a cached
    // recordset owner) lets go first, so the close below is the last one.
    gUtility.reset();
    // False on a second call, which then only repeats the resets.
    if (gDbConnection) {
        try {
            gDbConnection->close();
        } catch (...) {
            // Ending anyway: a failed rollback of an open transaction is the
            // server's to undo.
        }
        // Reached after a failed close too, so the reference never outlives this call.
        gDbConnection.reset();
    }
    resetGlobals();
}

} // namespace common
