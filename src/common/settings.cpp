/*
 * Keeps the program's tuning settings in one process-wide cache, a list in row order with a hash
 * from upper-cased code to list position, and moves them between that cache and the systun table.
 * reloadTuning rebuilds the cache from systun, fills the gaps from storesystun and only then runs
 * the two handlers, so both find it complete. setTuningValue changes the cached record and then
 * the table. keepOnlyTuningRow and ensureTuningDefaults write to the table and leave gSettings
 * alone, so a reload is what brings their rows into use.
 */
#include "common/settings.h"

#include "common/dataaccess.h"
#include "common/errorlog.h"
#include "common/globals.h"
#include "common/querylog.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"

#include <QSet>

namespace common {

namespace {
// Both handlers may be unset; reloadTuning tests each before calling it.
std::function<void()> g_reloaded;
std::function<void(const syprop&)> g_repeated;
}

// Null when the code is absent. The pointer leads into m_items, so it holds only until the next
// add or clear; copy the record to keep it longer.
syprop* SettingsCache::find(const QString& code)
{
    const auto it = m_index.constFind(key(code));
    return it == m_index.constEnd() ? nullptr : &m_items[*it];
}

const syprop* SettingsCache::find(const QString& code) const
{
    const auto it = m_index.constFind(key(code));
    return it == m_index.constEnd() ? nullptr : &m_items[*it];
}

bool SettingsCache::add(const syprop& rec)
{
    const QString k = key(rec.varname);
    if (m_index.contains(k))
        return false;
    // The size before the append is the position the new record will get: with three records held,
    // the fourth is indexed as 3. Swapping the two steps would make each entry point one too far.
    m_index.insert(k, int(m_items.size()));
    m_items.append(rec);
    return true;
}

// List and hash are emptied together, because a position left in the hash would point past the end
// of the list.
void SettingsCache::clear()
{
    m_items.clear();
    m_index.clear();
}

QString getTuningValue(const QVariant& code, const QString& defaultValue, QStringList* used, db::Connection* conn)
{
    const QString c = toText(code, QString());
    QString result;
    if (!conn) {
        createUtilityObject();
        result = gUtility->getSetting(c, defaultValue, used);
    } else {
        db::Recordset rs;
        // The code is spliced into the text, so sqlEscape must treat it first. Here the database
        // compares it by its column's own rules, not by the cache's upper-cased key.
        openRecordset(rs, QStringLiteral("Select * from systun where code = '") + sqlEscape(c) + QLatin1Char('\''),
                      db::CursorType::Static, db::LockType::ReadOnly, conn);
        result = rs.eof() ? defaultValue : toText(rs.value(QStringLiteral("Value")), QString());
        rs.close();
    }
    if (gQueryAnalysisOn) {
        // The caption is looked up in the cache even when the value came through conn, so the log
        // can say "Not Found" beside a value that the other database did supply.
        const syprop* rec = gSettings.find(c);
        logQueryTiming(rec ? QStringLiteral("Tunning ") + c + QLatin1Char(' ') + rec->varcap + QStringLiteral("  value ")
                                 + result
                           : QStringLiteral("Tunning ") + c + QStringLiteral(" Not Found in tunnig    value ") + result,
                       0, 1);
    }
    return result;
}

bool isYes(const QString& text)
{
    createUtilityObject();
    return gUtility->isYes(text);
}

void setTuningValue(const QString& code, const QVariant& value)
{
    // The look-up ignores case but returns a record or null; testing it here means an unknown code
    // stops before the cache or the table is touched.
    syprop* rec = gSettings.find(code);
    if (!rec)
        throw vb::Error(vb::err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"),
                        QStringLiteral("common"));
    rec->varval = toText(value, QString());
    UpdateColumns cols;
    addUpdateColumn(cols, QStringLiteral("value"), rec->varval);
    // On Oracle both sides are upper-cased, so syTop is sought as upper(code)='SYTOP' and finds
    // the row however its code was written. Elsewhere the code goes in as the caller gave it.
    const QString where = isOracle(gDbType)
                              ? QStringLiteral("upper(code)='") + sqlEscape(code.toUpper()) + QLatin1Char('\'')
                              : QStringLiteral("code='") + sqlEscape(code) + QLatin1Char('\'');
    updateTable(QStringLiteral("systun"), QStringLiteral("U"), cols, where);
}

bool isTuningKey(const QString& code)
{
    try {
        // An InvalidProcedureCall raised by the look-up is read as "no such code" and answered
        // with false. Other errors go on as number 1025 with their text and source kept.
        return collectionHasKey(gSettings, code);
    } catch (const vb::Error& e) {
        if (e.number() == vb::err::InvalidProcedureCall)
            return false;
        throw vb::Error(1025, e.description(), e.source());
    }
}

void reloadTuning()
{
    // Open first: a database without systun keeps the settings in use rather
    // than leaving every reader on its default.
    db::Recordset rs;
    openRecordset(rs, QStringLiteral("select * from systun"));
    gSettings.clear();
    QList<syprop> repeated;
    // Upper-cased as the cache's keys are, so three rows SyTop, SYTOP and sytop give one report,
    // not two.
    QSet<QString> told;   // upper-cased codes already in repeated
    for (; !rs.eof(); rs.moveNext()) {
        syprop rec;
        rec.varcap = toText(rs.value(QStringLiteral("descr")), QString());
        rec.varname = toText(rs.value(QStringLiteral("code")), QString());
        rec.varval = toText(rs.value(QStringLiteral("value")), QString());
        if (!gSettings.add(rec)) {
            // The first row stays in use; the rest are reported once a code.
            if (!told.contains(rec.varname.toUpper())) {
                told.insert(rec.varname.toUpper());
                // The refused add proves the code is present, so find cannot return null here. The
                // record is copied because the storesystun rows added below may move the list's
                // storage.
                repeated << *gSettings.find(rec.varname);
            }
        }
    }
    rs.close();
    // The store's own settings that systun does not hold stay readable.
    db::Connection& c = connectionOr(nullptr);
    if (c.tableExists(QStringLiteral("storesystun"))) {
        db::Recordset store;
        openRecordset(store, QStringLiteral("select code, descr, value from storesystun"));
        for (; !store.eof(); store.moveNext()) {
            syprop rec;
            rec.varname = toText(store.value(0), QString());
            rec.varcap = toText(store.value(1), QString());
            rec.varval = toText(store.value(2), QString());
            // The result is ignored on purpose of order: systun went in first, so a code it holds
            // refuses the storesystun row and keeps its own value.
            gSettings.add(rec);
        }
    }
    // The handlers run last and the repeats are walked from a local list, so a handler may read
    // any setting or call keepOnlyTuningRow without disturbing the loop.
    if (g_reloaded)
        g_reloaded();
    if (g_repeated)
        for (const syprop& kept : repeated)
            g_repeated(kept);
}

void keepOnlyTuningRow(const syprop& kept)
{
    db::Connection& c = connectionOr(nullptr);
    // Opened before the read, so that the search, the delete and the insert belong to one
    // transaction; a return before the commit leaves it uncommitted.
    db::Transaction tx(c);
    db::Recordset rs;
    // Case-blind as the cache is, also where an older table's column is not.
    const QVariantList code{kept.varname.toUpper()};
    openRecordset(rs, QStringLiteral("select * from systun where upper(code) = ?"), code, &c);
    // The row whose values are in use goes back as it was, every column.
    UpdateColumns cols;
    bool found = false;
    for (; !rs.eof() && !found; rs.moveNext()) {
        // Both sides went through the same toText conversion as in reloadTuning, so a null value
        // or caption matches the empty text cached for it.
        found = toText(rs.value(QStringLiteral("value")), QString()) == kept.varval
                && toText(rs.value(QStringLiteral("descr")), QString()) == kept.varcap;
        if (!found)
            continue;
        for (int i = 0; i < rs.fieldCount(); ++i)
            addUpdateColumn(cols, rs.fieldInfo(i).name, rs.value(i));
    }
    rs.close();
    if (!found)
        return;   // changed meanwhile: nothing is deleted on a guess
    // Repeats can be alike in every column, and then no condition could spare just one of them. So
    // all rows of the code go and the copy taken above is inserted: three rows become one.
    c.execute(QStringLiteral("delete from systun where upper(code) = ?"), code);
    updateTable(QStringLiteral("systun"), QStringLiteral("I"), cols, QString(), &c);
    tx.commit();
}

void setRepeatedTuningHandler(std::function<void(const syprop& kept)> handler)
{
    g_repeated = std::move(handler);
}

void ensureTuningDefaults(const QStringList& entries, db::Connection* conn)
{
    const QString tick = QStringLiteral("`");
    // Declared outside the try so that the error notice can name the entry being worked on.
    QString entry;
    try {
        db::Connection& c = connectionOr(conn);
        db::Recordset rs;
        openRecordset(rs, QStringLiteral("select code from systun "), db::CursorType::Static, db::LockType::ReadOnly, &c);
        // The code column's width; zero or less means it is not known, and then neither the length
        // notice nor the cut applies.
        const int width = short(rs.fieldInfo(0).definedSize);
        QString existing;
        // The brackets mark where a code begins and ends: without them SYTOP in the table would
        // make a new code SYT look present.
        for (; !rs.eof(); rs.moveNext())
            existing += QStringLiteral("[[") + toText(rs.value(0), QString()).trimmed().toUpper() + QStringLiteral("]]");
        rs.close();
        // The rows of one call go in together or not at all.
        db::Transaction tx(c);
        for (const QString& e : entries) {
            entry = e;
            // Tokens count from 1: in "sytop`Top margin`3`N`1`none" the code is sytop, the value 3
            // and the remarks none.
            QString code = getToken(1, entry, tick);
            if (existing.contains(QStringLiteral("[[") + code.trimmed().toUpper() + QStringLiteral("]]"),
                                  Qt::CaseInsensitive))
                continue;
            code = code.trimmed();
            if (width > 0 && code.size() > width)
                ui::notice(QStringLiteral("Length for Code in systun [") + code
                                         + QStringLiteral("] is greater than its length [") + QString::number(width)
                                         + QLatin1Char(']'));
            UpdateColumns cols;
            // The program's own rows: a code too long was announced above and
            // is kept to the column; the type is one letter.
            addUpdateColumn(cols, QStringLiteral("code"), width > 0 ? code.left(width) : code);
            addUpdateColumn(cols, QStringLiteral("DESCR"), getToken(2, entry, tick));
            addUpdateColumn(cols, QStringLiteral("value"), getToken(3, entry, tick));
            addUpdateColumn(cols, QStringLiteral("Type"), getToken(4, entry, tick).left(1));
            addUpdateColumn(cols, QStringLiteral("pos"), getToken(5, entry, tick));
            addUpdateColumn(cols, QStringLiteral("remarks"), getToken(6, entry, tick));
            updateTable(QStringLiteral("systun"), QStringLiteral("I"), cols, QString(), &c);
        }
        tx.commit();
    } catch (const vb::Error& e) {
        setPendingError(e);
        ui::notice(QStringLiteral("Error in Setting tunning variables ") + entry + QStringLiteral("\n\r")
                                 + e.description(), ui::NoticeKind::Error);
        writeErrorLog(nullptr, 1, QStringLiteral(" Inside tunning vars "), false);
    }
}

void setTuningReloadedHandler(std::function<void()> handler)
{
    g_reloaded = std::move(handler);
}

} // namespace common
