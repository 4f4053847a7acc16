#pragma once
// Indents as the forms hand them over: a header and its lines, saved as the
// pair of rows (raising row and receiving twin) in one transaction, and read
// back from the pending or the posted tables.
//
// An indent to a store (II) goes to the pending tables and is approved inside
// the save when II has no approval path; a department indent (ID) goes to the
// posted tables at once.
#include "common/refusal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace db { class Connection; }

namespace indents {

struct IndentLine {
    QString icode;
    QString name;   // shown only
    double qty = 0;
    double rate = 0;
    double amt = 0;
};

struct IndentDoc {
    QString tc = QStringLiteral("II");   // II (to a store) or ID (from a department)
    QString billNo;
    QDate date;
    QString indTo;   // store indented to, or the department
    QString indBy;
    QString patNo;
    QString narration;
    QList<IndentLine> lines;
    // As stored (read back only).
    QString store;
    int status = 0;
    bool cancelled = false;

    // Line amounts (qty x rate) and the total, to two decimals.
    void recompute();
    double total() const;
};

enum class SaveResult { Saved, Refused, Failed };

struct SaveOutcome {
    SaveOutcome(SaveResult r = SaveResult::Refused, bool a = false) : result(r), approved(a) {}
    SaveResult result = SaveResult::Refused;
    bool approved = false;   // approved inside the save (no approval path)
    // What a refusal named: the box (txtIndTo) or the line (0-based).
    common::RefusalPlace place;
};

// The code of the receiving twin: IR for II, RD for ID.
QString twinCode(const QString& tc);

// Saves the indent: a new one takes its number inside the transaction. A
// refusal shows its message and writes nothing; a failed statement rolls the
// whole save back and shows "Error is Savind data " with the reason. An edit
// is refused once the indent is approved, cancelled or issued against.
SaveOutcome saveIndent(IndentDoc& doc, bool newEntry, db::Connection* conn = nullptr);

// The raising row (II or ID) of the number with its lines; posted picks
// INDENTM/INDENTTR, else the pending tables. Empty when there is no row.
std::optional<IndentDoc> loadIndent(const QString& billNo, const QString& tc, bool posted,
                                    db::Connection* conn = nullptr);

// True when store documents (issues) already name the indent.
bool isIndentIssued(const QString& billNo, db::Connection* conn = nullptr);

} // namespace indents
