#pragma once
// Store documents kept straight in StoreBill and StoreBillTr (issues to and
// receipts from departments and their kin): the per-kind configuration, the
// stock check of an issue and the save and load of one document. The entry
// form gathers input and calls these; they never show a window except
// through the dialog service of the services they call.
#include "common/refusal.h"
#include "posting/stockcheck.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace db { class Connection; }

namespace storedocs {

// What sets one kind of store document apart from another.
struct DocKind {
    QString tc;               // transaction code as stored
    QString ri;               // "I" stock goes out, "R" stock comes in
    QString prefixColumn;     // VqStore column holding the number prefix
    QString partyTable;       // table of the party field's codes
    QString partyCaption;
    QString caption;          // window caption
    QString numberCaption;    // caption of the number box
    QString cancelCaption;    // caption of the document cancel button
    bool issue = false;       // stock check, amount check, item balance, batch window
    bool printButton = false; // Print works (Preview always does)
    bool fromStore = false;   // receipt of another store's issue: lines come from the issue
    // A ledger account as the party (client): its name is typed beside the
    // code and kept in the header's NAME; the lines carry no sale account.
    bool ledgerParty = false;
    QString partyField = QStringLiteral("tsaleac");   // the party box a refusal puts the cursor in
    // Line rates from the kind's rate basis setting (item, then batch),
    // never from a quantity or a typed batch.
    bool rateBySetting = false;
    bool taxColumn = false;   // Tax % shown and typed, after the rate
    QString rateCaption = QStringLiteral("Rate");
    QString savingWord = QStringLiteral("Transaction ");   // status line while saving
    QString printRoutine = QStringLiteral("first.printStoreIssueDocument");
};

// The configuration of a transaction code; nullopt for a code this family
// does not keep.
std::optional<DocKind> kindFor(const QString& tc);

struct DocLine {
    QString code;
    QString name;
    QString batch;
    QDateTime expiry;         // the zero date when the line has none
    double qty = 0;
    double rate = 0;
    double amt = 0;
    QString unit;
    QString group;
    QString indentNo;
    double taxP = 0;
    bool batchWise = false;
    QVariantMap stored;       // the loaded ledger row, kept on a save
};

struct DocHeader {
    QString billNo;           // blank for a new document until saved
    QDate date;
    QString party;            // department code
    QString partyName;        // read on load; saved for a ledger party
    QString indentedBy;
    QString narration;
    QString store;            // gcode, read on load only
    QString userName;         // read on load only
    int cancelled = 0;        // billcancel, read on load only
    QString issueNo;          // the issue a receipt from store answers
    QString stamp;            // an edit: the document as its screen read it
};

// An issue that would take more than the stock holds, and its message: the
// posting core's early check (posting/stockcheck.h). `line` is the index of
// the first line of the group in the list given.
using StockShortage = posting::StockShortage;
using posting::shortageMessage;

// Stock check of an issue in the login store. Lines of one item and batch
// (batch-wise items) or of one item (others) are added up and compared with
// what is there: a batch over all dates, an item up to the end of the
// document date; the document's own saved lines are left out. Lines without
// a code or with no quantity are not looked at.
std::optional<StockShortage> findStockShortage(const DocKind& kind, const QString& billNo, const QDate& date,
                                               const QList<DocLine>& lines, db::Connection* conn = nullptr);

// The outcome of a save: ok with the number written, or the message shown.
struct SaveResult {
    bool ok = false;
    QString billNo;
    QString message;
    std::optional<StockShortage> shortage;
    common::RefusalPlace place;   // where the refusal is, when the core named it
};

// Saves one document in one transaction: numbers a new one (the login
// store's series, taken under its lock), refuses a number already used,
// checks an issue's stock again under a lock of its items, writes the
// header and rewrites the lines through the stock writer. Lines without a
// code are skipped. Anything failing leaves the database as it was.
SaveResult saveStoreDocument(const DocKind& kind, const DocHeader& header, const QList<DocLine>& lines, bool isNew,
                             db::Connection* conn = nullptr);

// Issues to the login store from the store given that no receipt holds
// yet, lowest number first.
QStringList receivableIssues(const QString& fromStore, db::Connection* conn = nullptr);
// Whether a receipt in StoreBill holds the issue number.
bool isIssueReceived(const QString& issueNo, db::Connection* conn = nullptr);
// The lines of an issue to store as a receipt takes them over: expiry blank
// before 1910, the issue number as each line's indent number.
QList<DocLine> issueLines(const QString& issueNo, db::Connection* conn = nullptr);

// Reads a document of the kind by number (any store); nullopt when absent.
std::optional<DocHeader> loadHeader(const DocKind& kind, const QString& billNo, db::Connection* conn = nullptr);
QList<DocLine> loadLines(const DocKind& kind, const QString& billNo, db::Connection* conn = nullptr);
// The document as stored now (posting::documentStamp), for an edit's header.
QString documentStamp(const DocKind& kind, const QString& billNo, db::Connection* conn = nullptr);

// The neighbouring number of the kind in the login store ("<" or ">"),
// blank when there is none.
QString neighbourNumber(const DocKind& kind, const QString& billNo, bool before, db::Connection* conn = nullptr);

} // namespace storedocs
