/*
 * Stores and reads messages as rows of vqmsg, numbered in one "M-" series. sendMessage opens a
 * transaction, locks the series and then asks nextMessageCode for a code before each insert, all
 * on the same connection. markRead later updates a row by that code.
 */
#include "admin/messages/messages.h"

#include "common/dataaccess.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace messages {

namespace {
const QString kTable = QStringLiteral("vqmsg");
const QString kFirst = QStringLiteral("M-0000001");
} // namespace

QString paddedUser()
{
    return common::padL(gUserName, 10);
}

// The query runs on the caller's connection, so it sees the rows already inserted in the open
// transaction. With M-0000007 as the highest code, two recipients get M-0000008 and M-0000009; on
// another connection the second would not see the first.
QString nextMessageCode(db::Connection& c)
{
    return common::nextNumberOfSeries(QStringLiteral("vqmsg"), QStringLiteral("M-"),
                                      {common::NumberSource{kTable, QStringLiteral("code"), QString(), {}}}, kFirst,
                                      &c);
}

QStringList sendMessage(const QStringList& recipients, const QString& text)
{
    db::Connection& c = common::connectionOr(nullptr);
    QStringList codes;
    db::Transaction t(c);
    // A second desk waits here until this send has committed its codes.
    common::lockNumberSeries(QStringLiteral("vqmsg"), &c);
    for (const QString& to : recipients) {
        if (to.trimmed().isEmpty())
            continue;
        // The code is fetched inside the loop because each one depends on the insert before it. A
        // name listed twice gets two rows.
        const QString code = nextMessageCode(c);
        common::UpdateColumns cols;
        common::addUpdateColumn(cols, QStringLiteral("code"), code);
        common::addUpdateColumn(cols, QStringLiteral("touser"), to);
        common::addUpdateColumn(cols, QStringLiteral("fuser"), paddedUser());
        common::addUpdateColumn(cols, QStringLiteral("message"), text);
        common::addUpdateColumn(cols, QStringLiteral("sendtime"), common::getServerDate(&c));
        common::addUpdateColumn(cols, QStringLiteral("isread"), QStringLiteral("N"));
        common::updateTable(kTable, QStringLiteral("I"), cols, QString(), &c);
        codes << code;
    }
    // An exception in the loop skips this line, so no row of the send is committed.
    t.commit();
    return codes;
}

void markRead(const QString& code)
{
    db::Connection& c = common::connectionOr(nullptr);
    common::UpdateColumns cols;
    common::addUpdateColumn(cols, QStringLiteral("isread"), QStringLiteral("Y"));
    common::addUpdateColumn(cols, QStringLiteral("readtime"), common::getServerDate(&c));
    common::updateTable(kTable, QStringLiteral("U"), cols,
                        QStringLiteral("code = '") + common::sqlEscape(code) + QLatin1Char('\''), &c);
}

QStringList userNames()
{
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select username from userrole"));
    QStringList out;
    for (; !rs.eof(); rs.moveNext())
        out << common::toText(rs.value(QStringLiteral("UserName")));
    return out;
}

} // namespace messages
