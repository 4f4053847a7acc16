#pragma once
// How one save takes its locks, and what it does when it loses a conflict.
//
// Every kind of save (issues, receipts, patient issues, cash sales,
// production and job work, their edits, cancellations and deletions, new
// numbers and dates of saved documents, and approvals that post) takes its
// locks in one order, so that two desks saving at once wait for each other
// and never deadlock:
//   1. the stock locks of every item the save moves or takes back (its lines'
//      items and the items the document held), in item order, in one
//      statement: lockSaveStocks, before anything else of the save;
//   2. its number: the series lock, then the number's own lock and the
//      counter row (common/docnumbers.h);
//   3. its rows: header, lines, heads, vouchers and their counters;
//   4. the stock balances the ledger's triggers move, in key order, last
//      (on PostgreSQL when the transaction commits).
// The stock writer asks for the stock locks again; a lock held is held
// once, so that costs a round trip and no wait.
//
// A save that still loses a deadlock, or a serialization conflict, has been
// rolled back whole by the engine: runSave runs it again (a few times, after
// a short pause), so the clerk never sees the database's words for it. One
// that loses every time is refused in the program's words (SaveLostToOtherDesks).
#include "common/refusal.h"
#include "platform/db/Connection.h"
#include "platform/db/Conflicts.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

namespace posting {

// A document (number and transaction code) whose stock rows a save changes.
using HeldDocument = QPair<QString, QString>;

// Step 1: the stock locks of the items in the store and of every item the
// documents' rows hold now (in whichever store), in one statement, in item
// order. Only where the engine keeps desks apart by locks (PostgreSQL); a
// no-op elsewhere.
void lockSaveStocks(db::Connection& c, const QString& store, const QStringList& items,
                    const QList<HeldDocument>& documents = {});

// Step 1 for a pending document being posted (an approval): the stock locks
// of the items its pending lines (in linesTable) move, each in its line's
// store or else the document's (headerTable), with those of the rows it holds
// already in the ledger. A no-op where lockSaveStocks is one.
void lockPendingStocks(db::Connection& c, const QString& headerTable, const QString& linesTable,
                       const HeldDocument& document);

// How many times a save is run in all before its conflict is shown.
inline constexpr int kSaveAttempts = 6;

// Whether a save that failed may run again: it lost a conflict since
// `lostBefore` was read (db::conflictsLost), its transaction was its own
// (none is open on the connection now), and attempts remain. Pauses a
// little, longer at each attempt, when it may.
bool mayRunAgain(db::Connection& c, quint64 lostBefore, int attempt);

// What the clerk is told of a save that lost to other desks at every attempt.
inline QString saveLostText()
{
    return QStringLiteral("Nothing was saved: other desks were saving the same items at the same time. "
                          "Please save again.");
}

// The refusal of such a save: rolled back whole, nothing of it kept.
class SaveLostToOtherDesks : public common::Refusal {
public:
    SaveLostToOtherDesks() : common::Refusal(saveLostText()) {}
};

// Whether a failed save lost a conflict since `lostBefore` was read in a
// transaction of its own (none is open on the connection now): once its
// attempts are spent, it is told with saveLostText.
inline bool lostInItsOwnTransaction(db::Connection& c, quint64 lostBefore)
{
    return db::conflictsLost() != lostBefore && c.transactionLevel() == 0;
}

// Whether e is the refusal of a save lost to other desks every time; a
// window shows its text alone, without the words it puts before a database error.
inline bool isSaveLost(const vb::Error& e)
{
    return dynamic_cast<const SaveLostToOtherDesks*>(&e) != nullptr;
}

// Runs save (its whole transaction) and again while it loses conflicts; one
// that still loses at the last attempt raises SaveLostToOtherDesks. Inside a
// caller's transaction the failure is the caller's to run again.
template <class Save>
decltype(auto) runSave(db::Connection& c, Save&& save)
{
    for (int attempt = 1;; ++attempt) {
        const quint64 lost = db::conflictsLost();
        try {
            return save();
        } catch (...) {
            if (mayRunAgain(c, lost, attempt))
                continue;
            if (lostInItsOwnTransaction(c, lost))
                throw SaveLostToOtherDesks();
            throw;
        }
    }
}

} // namespace posting
