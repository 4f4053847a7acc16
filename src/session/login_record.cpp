#include "session/login_record.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/hostinfo.h"
#include "common/indexkeys.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

namespace {

const QString kTable = QStringLiteral("progLoginStat");
const QString kCodeIndex = QStringLiteral("ix_progLoginStat_code");
constexpr int kCodeAttempts = 8;

QString maxLoginCode()
{
    db::Connection& conn = common::connectionOr(nullptr);
    db::Recordset rs = conn.openRecordset(QStringLiteral("select max(code) from progLoginStat"));
    if (rs.eof())
        return QString();
    return common::toText(rs.value(0), QString()).trimmed();
}

bool loginCodeTaken(const QString& code)
{
    db::Connection& conn = common::connectionOr(nullptr);
    return common::toDouble(conn.scalar(QStringLiteral("select count(*) from progLoginStat where code = ?"), {code})) > 0;
}

bool codeIndexExists(db::Connection& conn)
{
    const QString sql = common::dialect().indexExistsSql(kTable, kCodeIndex);
    if (sql.isEmpty())
        return false;
    try {
        return common::toDouble(conn.scalar(sql)) > 0;
    } catch (const vb::Error&) {
        return false;
    }
}

} // namespace

namespace common {

void recordLogin()
{
    createOrAlterTable(session::loginStatColumns(), kTable);
    db::Connection& conn = connectionOr(nullptr);
    if (codeIndexExists(conn))
        return;
    try {
        conn.execute(QStringLiteral("create unique index ") + kCodeIndex + QStringLiteral(" on ") + kTable
                     + QStringLiteral(" (code)"));
    } catch (const vb::Error&) {
        // Already there (kinds without an existence query), or rows written
        // before hold a code twice: logins still take max + 1 and retry.
    }
}

} // namespace common

namespace vqCOMMON {

void logProgramLogout()
{
    try {
        // Without a login of this session there is no row of its own to stamp.
        if (gSessionId.trimmed().isEmpty())
            return;
        const QDateTime now = common::getServerDate();
        common::UpdateColumns cols;
        common::addUpdateColumn(cols, QStringLiteral("progLoginOut"), now);
        common::updateTable(kTable, QStringLiteral("U"), cols,
                            QStringLiteral(" code='") + common::sqlEscape(gSessionId) + QLatin1Char('\''));

        const QString link = common::getFieldWhere(QStringLiteral("CODE"), QStringLiteral("SYSLINKTALVO"),
                                                   QStringLiteral("systun"), QStringLiteral("VALUE"));
        if (link.trimmed().toUpper() != QStringLiteral("Y"))
            return;
        const QString erp = common::erpTableName(16);
        if (erp.isEmpty() || !common::connectionOr(nullptr).tableExists(erp))
            return;
        // Only the row of this login session: other workstations' rows stay open.
        common::UpdateColumns erpCols;
        common::addUpdateColumn(erpCols, QStringLiteral("logOuttime"), now);
        common::updateTable(erp, QStringLiteral("U"), erpCols,
                            QStringLiteral(" code='") + common::sqlEscape(gSessionId) + QLatin1Char('\''));
    } catch (const vb::Error& e) {
        ui::dialogs().msgBox(e.description());
    }
}

} // namespace vqCOMMON

namespace session {

QStringList loginStatColumns()
{
    return {
        QStringLiteral("code,code char(10) not null"),
        QStringLiteral("progLogID,progLogID varchar(20) null"),
        QStringLiteral("progLoginTime,progLoginTime datetime null"),
        QStringLiteral("progLoginOut,progLoginOut datetime null"),
        QStringLiteral("progName,progName varchar(50) null"),
        QStringLiteral("progver,progver varchar(50) null"),
        QStringLiteral("descr,descr varchar(255) null"),
        QStringLiteral("machineName,machineName varchar(255) null"),
        QStringLiteral("machineID,machineID varchar(255) null"),
        QStringLiteral("PORTNO,PORTNO integer null"),
    };
}

QString nextLoginCode(const QString& maxCode)
{
    const QString current = maxCode.trimmed().isEmpty() ? QStringLiteral("S0000001") : maxCode.trimmed();
    const QString next = common::incrementCode(current);
    // All nines would wrap to a code that is taken already.
    if (next.size() != current.size() || next.mid(1).toLongLong() == 0)
        throw vb::Error(6, QStringLiteral("No login code is left after ") + current);
    return next;
}

QString insertLoginRow(const QString& userName, const QString& storeGroup)
{
    const QString machine = common::getHostNameSafe();
    const QString address = common::getIpAddressSafe();
    db::Connection& conn = common::connectionOr(nullptr);
    for (int attempt = 1;; ++attempt) {
        QString code;
        try {
            // Reading the highest code and inserting the next go in one
            // transaction under the lock of the login series (on a file
            // database the write lock the transaction holds from its start),
            // so logins queue up instead of losing the race to a faster
            // workstation. Kinds without such a lock still meet the unique
            // key and try the next code.
            db::Transaction tx(conn);
            common::lockNumberSeries(QStringLiteral("login|") + kTable, &conn);
            code = nextLoginCode(maxLoginCode());
            common::UpdateColumns cols;
            common::addUpdateColumn(cols, QStringLiteral("Code"), code);
            common::addUpdateColumn(cols, QStringLiteral("ProgLogID"), userName);
            common::addUpdateColumn(cols, QStringLiteral("progLoginTime"), common::getServerDate());
            common::addUpdateColumn(cols, QStringLiteral("progName"),
                                    QStringLiteral("VQ Store (") + storeGroup + QLatin1Char(')'));
            common::addUpdateColumn(cols, QStringLiteral("progver"), gVersion);
            common::addUpdateColumn(cols, QStringLiteral("machineName"), machine);
            common::addUpdateColumn(cols, QStringLiteral("machineID"), address);
            common::updateTable(kTable, QStringLiteral("I"), cols);
            tx.commit();
            return code;
        } catch (const vb::Error&) {
            // Another login took this code a moment ago. By now it may have
            // stored further codes too, so the test is whether ours is taken,
            // not whether it is still the highest; then read the highest
            // again and take the next.
            if (attempt >= kCodeAttempts || code.isEmpty() || !loginCodeTaken(code))
                throw;
        }
    }
}

} // namespace session
