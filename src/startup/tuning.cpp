#include "startup/tuning.h"

#include "startup/first.h"
#include "startup/seeding.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Dialogs.h"
#include "platform/vb/VbError.h"

#include <QSet>

namespace first {

namespace {

const QString kTick = QStringLiteral("`");

// Codes compare as the text columns do: without regard to case or trailing blanks.
QString codeKey(const QString& code)
{
    QString k = code.toUpper();
    while (k.endsWith(QLatin1Char(' ')))
        k.chop(1);
    return k;
}

TuningListOpener& listOpener()
{
    static TuningListOpener opener;
    return opener;
}

// The consignee settings live in systun (their Tunning button edits them
// there): the cache takes them beside the store's own rows.
void addConsigneeSettings(common::SettingsCache& cache)
{
    db::Connection& c = common::connectionOr(nullptr);
    if (!c.tableExists(QStringLiteral("systun")))
        return;
    db::Recordset rs;
    common::openRecordset(rs, QStringLiteral("select code, descr, value from systun where code like 'sycg%'"));
    for (; !rs.eof(); rs.moveNext()) {
        common::syprop rec;
        rec.varname = common::toText(rs.value(0), QString());
        rec.varcap = common::toText(rs.value(1), QString());
        rec.varval = common::toText(rs.value(2), QString());
        cache.add(rec);   // a code the store holds itself keeps the store's row
    }
}

// Reads the whole of storesystun into a new cache and swaps it in only once
// every row has been read, so a failing open keeps the settings in use.
void loadFromStoreTuning(const QString& sql)
{
    db::Recordset rs;
    common::openRecordset(rs, sql);
    common::SettingsCache fresh;
    for (; !rs.eof(); rs.moveNext()) {
        common::syprop rec;
        rec.varcap = common::toText(rs.value(QStringLiteral("descr")), QString());
        rec.varname = common::toText(rs.value(QStringLiteral("code")), QString());
        rec.varval = common::toText(rs.value(QStringLiteral("value")), QString());
        if (!fresh.add(rec))
            ui::dialogs().msgBox(QStringLiteral("The following code is repeated in System Tunning (") + rec.varname
                                     + QLatin1Char(')'),
                                 ui::MsgButtons::OK, ui::MsgIcon::Critical);
    }
    rs.close();
    addConsigneeSettings(fresh);
    gSettings = std::move(fresh);
    common::loadPageSettings();
}

void writeStoreTuning(const QString& table, const QString& code, const QVariant& value)
{
    common::syprop* rec = gSettings.find(code);
    if (!rec)
        throw vb::Error(vb::err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"),
                        QStringLiteral("first"));
    rec->varval = common::toText(value, QString());
    common::UpdateColumns cols;
    common::addUpdateColumn(cols, QStringLiteral("value"), rec->varval);
    common::updateTable(table, QStringLiteral("U"), cols,
                        QStringLiteral("code='") + common::sqlEscape(code) + QLatin1Char('\''));
}

} // namespace

void insertDefaultTuningRows()
{
    for (int group = 1; group <= kTuningGroups; ++group)
        insertTuningDefaults(defaultTuningRows(group));
}

bool insertTuningDefaults(const QStringList& rows, db::Connection* conn)
{
    QString row;
    try {
        db::Connection& c = common::connectionOr(conn);
        // The group goes in whole or not at all, so a failed start leaves
        // nothing half-done and the next start inserts the group again. The
        // codes there are read inside the same transaction, so a program
        // that finds the rows of another adds none.
        SeedTransaction tx(c);
        // One read of the codes there, not one probe per row.
        QSet<QString> present;
        {
            db::Recordset rs;
            common::openRecordset(rs, QStringLiteral("select code from storesystun"), db::CursorType::Static,
                                  db::LockType::ReadOnly, &c);
            for (; !rs.eof(); rs.moveNext())
                present.insert(codeKey(common::toText(rs.value(0), QString())));
        }
        QStringList missing;
        for (const QString& r : rows)
            if (!present.contains(codeKey(common::getToken(1, r, kTick))))
                missing << r;
        if (missing.isEmpty())
            return true;

        db::Recordset structure;
        common::openRecordset(structure,
                              QStringLiteral("select code, DESCR, value, Type, pos, remarks from storesystun where 1=2"),
                              db::CursorType::Static, db::LockType::ReadOnly, &c);
        for (const QString& r : missing) {
            row = r;
            const QString code = common::getToken(1, row, kTick);
            // A code listed twice goes in once, with its first row.
            if (present.contains(codeKey(code)))
                continue;
            common::UpdateColumns cols;
            common::addUpdateColumn(cols, QStringLiteral("code"), code);
            common::addUpdateColumn(cols, QStringLiteral("DESCR"), common::getToken(2, row, kTick));
            common::addUpdateColumn(cols, QStringLiteral("value"), common::getToken(3, row, kTick));
            common::addUpdateColumn(cols, QStringLiteral("Type"), common::getToken(4, row, kTick));
            common::addUpdateColumn(cols, QStringLiteral("pos"), common::getToken(5, row, kTick));
            common::addUpdateColumn(cols, QStringLiteral("remarks"), common::getToken(6, row, kTick));
            common::updateTable(QStringLiteral("storesystun"), QStringLiteral("I"), cols, QString(), &c, &structure);
            present.insert(codeKey(code));
        }
        tx.commit();
        return true;
    } catch (const vb::Error& e) {
        // Inside the start's own transaction the failure is the start's: it
        // rolls back whole and says so once, after the rollback (a message
        // with a transaction open holds every other desk).
        if (common::connectionOr(conn).transactionLevel() > 0)
            throw;
        common::setPendingError(e);
        ui::dialogs().msgBox(QStringLiteral("Error in Setting tunning variables ") + row + QStringLiteral("\n\r")
                                 + e.description(),
                             ui::MsgButtons::OK, ui::MsgIcon::Critical);
        common::writeErrorLog(nullptr, 1, QStringLiteral(" Inside tunning vars "), false);
        return false;
    }
}

bool tuningDefaultsPresent(db::Connection& conn)
{
    const QSet<QString> present = presentKeys(conn, QStringLiteral("storesystun"), QStringLiteral("code"));
    for (int group = 1; group <= kTuningGroups; ++group)
        for (const QString& r : defaultTuningRows(group))
            if (!present.contains(codeKey(common::getToken(1, r, kTick))))
                return false;
    return true;
}

void loadSystemTuning()
{
    loadFromStoreTuning(QStringLiteral("select * from Storesystun"));
}

void reloadSystemTuning()
{
    loadFromStoreTuning(QStringLiteral("select * from storesystun"));
}

void saveTuningValue(const QString& code, const QVariant& value)
{
    writeStoreTuning(QStringLiteral("storesystun"), code, value);
}

void saveRateSetting(const QString& code, const QVariant& value)
{
    writeStoreTuning(QStringLiteral("Storesystun"), code, value);
}

QString tuningListStatement(const QStringList& codes, bool byPattern)
{
    QStringList list;
    for (const QString& code : codes)
        if (!code.trimmed().isEmpty())
            list << QLatin1Char('\'') + common::sqlEscape(code) + QLatin1Char('\'');
    if (list.isEmpty())
        return QStringLiteral("select descr,value from Storesystun order by descr");
    if (byPattern)
        return QStringLiteral("select descr,value from Storesystun where code like  ") + list.first()
               + QStringLiteral("  order by descr");
    return QStringLiteral("select descr,value from Storesystun where code in  (") + list.join(QLatin1Char(','))
           + QStringLiteral(")  order by descr");
}

void setTuningListOpener(TuningListOpener opener)
{
    listOpener() = std::move(opener);
}

void showTuningList(const QStringList& codes, bool byPattern)
{
    db::Recordset rs;
    common::openRecordset(rs, tuningListStatement(codes, byPattern), db::CursorType::Keyset,
                          db::LockType::Optimistic);
    if (listOpener())
        listOpener()(rs);
    rs.close();
    reloadSystemTuning();
}

} // namespace first
