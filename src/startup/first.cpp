#include "startup/first.h"

#include "startup/ConnectionFile.h"
#include "startup/session_start.h"

#include "common/globals.h"
#include "common/secrets.h"

#include "platform/db/Connection.h"
#include "platform/sys/ProgramFolder.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/VbError.h"


namespace first {

namespace {

void setStartState()
{
    gDbType = QStringLiteral("ACCESS");
    gVersion = QStringLiteral("11.3");
    gUserRole = QStringLiteral("MANAGER");
    gMaxDocDate = QDate(2060, 12, 15);
    commonvars::initGlobals();
    gAppTitle = QStringLiteral("VQ Store");
    gQueryLogFile = QStringLiteral("query.txt");
}

std::optional<QDate> settingDate(const QString& code)
{
    const QString value = startupSetting(code).trimmed();
    if (value.isEmpty())
        return std::nullopt;
    if (const auto dt = vb::parseDate(value))
        return dt->date();
    return std::nullopt;
}

} // namespace

bool bootstrapDatabase()
{
    gBillNoLength = 10;
    buildSchema();
    seedCounters();
    insertDefaultTuningRows();
    loadSystemTuning();
    seedDefaultData();
    common::loadPageSettings();
    common::initPrinterCodes();
    return true;
}

void applyLockDates()
{
    gLockDateTo = QDate(2099, 1, 1);
    gLockDateFrom = QDate(1900, 1, 1);
    if (const auto from = settingDate(QStringLiteral("sylmlockdtb")))
        gLockDateFrom = *from;
    if (const auto to = settingDate(QStringLiteral("sylmlockdta")))
        gLockDateTo = *to;
}

bool Main()
{
    setStartState();

    if (!openDatabaseAtStart())
        return false;

    try {
        bootstrapDatabase();
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(QStringLiteral("VQ Store cannot start: preparing the database failed.\n")
                                 + common::scrubSecrets(e.description()),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    } catch (const std::exception& e) {
        ui::dialogs().msgBox(QStringLiteral("VQ Store cannot start: preparing the database failed.\n")
                                 + common::scrubSecrets(QString::fromLocal8Bit(e.what())),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        return false;
    }
    gDbConnection->setCommandTimeout(600);

    return startSession();
}

} // namespace first
