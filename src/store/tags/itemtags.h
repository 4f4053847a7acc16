#pragma once
// Item tags: one tag per received unit of an item that needs tags, and the
// movement rows that follow each unit in and out of the store. A tag's
// balance is the sum of ri over its movements.
//
// Every writer here runs inside the caller's transaction when one is open
// (as a savepoint), or in its own, so a failure leaves nothing half-written.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace db { class Connection; }

// One chosen tag of a document line.
struct clsTagItem {
    QString Icode;
    QString BatchNo;
    QString TagNo;
    int ri = -1;
};
using TagItems = QList<clsTagItem>;

namespace first {

// Tags for one received line: one per unit (the quantity rounded half to
// even), each with a receipt movement. Nothing when the item does not need
// tags, or when the item, receipt and batch already hold more tags than
// tagsGivenBefore (the tags this same approval gave to earlier lines of the
// same item and batch), so approving a receipt again adds nothing. Returns the
// number of tags created.
int createItemTags(const QString& icode, const QString& grnNo, const QString& batchNo, double qty,
                   const QString& tc, int ri, const QDate& moveDate, int tagsGivenBefore = 0,
                   db::Connection* conn = nullptr);

// Tags for one listed line of a receipt's tag list: the same tags as
// createItemTags gives, without the receipt movement (so their balance is
// 0) and without asking whether the item needs tags. Its own transaction
// (or a savepoint of the caller's); returns the number of tags created, -1
// (and nothing written) when the item, receipt and batch hold tags already.
int createListedLineTags(const QString& icode, const QString& grnNo, const QString& batchNo, double qty,
                         db::Connection* conn = nullptr);

// Number of tags for a received quantity: rounded half to even, none at or
// below zero; error 6 (overflow) beyond what 32 bits hold.
int tagCountFor(double qty);

// One received line as the approval hands it over.
struct ReceiptLine {
    QString Icode;
    QString batch;
    double QTY = 0;
    QDate storeDate;
};
// The tags of a whole goods receipt, line by line in line order: two lines of
// one item and batch each get their own tags. Only "PU" receipts create tags.
int createReceiptTags(const QString& grnNo, const QString& tc, const QList<ReceiptLine>& lines,
                      db::Connection* conn = nullptr);

// The view label printing reads; recreate drops an existing one first.
// Errors are swallowed: a missing view waits for the next indexing run.
void createItemTagView(bool recreate, db::Connection* conn = nullptr);
bool itemTagViewExists(db::Connection* conn = nullptr);

// Replaces the movement rows of one document (its number and transaction
// code) with the chosen tags. Codes are stored trimmed; a tag chosen twice
// raises error 457 and writes nothing.
void saveTagMovements(const TagItems& coll, const QString& tc, const QString& docNo, const QString& reason,
                      const QDate& docDate, db::Connection* conn = nullptr);

// The document's chosen tags, rebuilt from its movement rows.
TagItems loadTagMovements(const QString& tc, const QString& docNo, db::Connection* conn = nullptr);

// Outcome of checking one typed tag code.
struct TagCheck {
    bool found = false;
    bool refused = false;
    QString message;   // what the user is shown when not accepted
    QString code;      // the tag's stored code when accepted
    QString icode;     // item and batch of the tag (accepted codes)
    QString batchNo;
    bool accepted() const { return found && !refused; }
};

inline const QString kNoSuchTag = QStringLiteral("No such tag defined for Item ");
inline const QString kNotIssued = QStringLiteral("This Item was not issue ");
inline const QString kChosenTwice = QStringLiteral("This tag is already chosen in this document ");

// The check of the tag choice: may the typed tag of this item and batch move
// on a document of transaction code tc ("RR" brings it back, anything else
// takes it out)? Movements of the document being edited (currentSno, and its
// docTc when given) do not count. A tag in chosenElsewhere (the other rows of
// the dialog and the other lines of the document) is refused.
TagCheck checkTagChoice(const QString& typed, const QString& icode, const QString& batchNo, const QString& tc,
                        const QString& currentSno, const QString& docTc, const QStringList& chosenElsewhere = {},
                        db::Connection* conn = nullptr);

// OK of the tag choice: the line's item and batch get exactly these codes
// (trimmed, blanks skipped, a code typed twice kept once); ri +1 for "RR".
void replaceLineTags(TagItems& coll, const QString& icode, const QString& batchNo, const QString& tc,
                     const QStringList& codes);
// Codes the document holds for lines of another item or batch.
QStringList tagsOfOtherLines(const TagItems& coll, const QString& icode, const QString& batchNo);

// The check of a used-medicine return: a tag that went out and did not come
// back, with no used return and no purchase return. chosenOnOtherLines are
// the codes typed on the document's other lines.
TagCheck checkUsedReturnTag(const QString& typed, const QStringList& chosenOnOtherLines = {},
                            db::Connection* conn = nullptr);

// The refusal of printing these tags when one is printed already ("Tags for
// Item ... with batch no ... already printed "); empty when none is.
QString printedTagRefusal(const QStringList& codes, db::Connection* conn = nullptr);
// Claims the tags for one print: marks them all printed in one transaction
// of its own, or none when one of them is printed or claimed by another desk
// meanwhile. Empty when claimed; else the refusal to show.
QString claimTagsForPrint(const QStringList& codes, db::Connection* conn = nullptr);
// Gives the claim back after a print that failed: the tags are unprinted.
void releaseTagClaim(const QStringList& codes, db::Connection* conn = nullptr);

// The tag's key form: trimmed, in capitals.
QString tagKey(const QString& code);

} // namespace first

namespace store {

// Registers createReceiptTags as the routine the approval's posting of a
// goods receipt reaches by name (the posting core stands below the store).
void registerTagRoutines();

} // namespace store
