/*
 * Keeps unit tags for store items in two tables: Store_ItemTag holds one row per tag, and
 * Store_ItemTagTr holds its movements, each with a signed ri. Receipts create tags with an opening
 * movement, and documents later add theirs through saveTagMovements. The sum of ri over a tag's
 * rows is its balance, 1 while the unit is in the store and 0 once it is out, and the two check
 * functions decide from it whether a tag may be chosen. A tag list is edited in memory with
 * replaceLineTags, checked against tagsOfOtherLines, and then saved whole. Printing goes through
 * isPrinted, which is claimed first and released if the claim has to be given back.
 */
#include "store/tags/itemtags.h"

#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/docnumbers.h"
#include "common/globals.h"
#include "common/text.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Registry.h"
#include "platform/vb/Rounding.h"
#include "platform/vb/VbError.h"
#include "posting/approval/posting.h"
#include "posting/sqlwriter.h"

#include <QHash>
#include <QSet>
#include <cmath>
#include <limits>

namespace first {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Number of tags for a quantity: halves go to the even neighbour. The count
// is held in 32 bits, so receipts of more than 32,767 units get their tags.
int tagCount(double qty)
{
    // By this rounding 2.5 gives 2 tags, 3.5 gives 4 and 0.5 gives none.
    const double n = vb::round(qty, 0);
    // The check must precede the cast, since converting a double that does not fit an int is
    // undefined. NaN and infinities end here too.
    if (!std::isfinite(n) || n > std::numeric_limits<int>::max())
        throw vb::Error(6, QStringLiteral("Overflow"), QStringLiteral("first.createItemTags"));
    // Zero and negative quantities give no tags rather than an error.
    return n <= 0 ? 0 : static_cast<int>(n);
}

// History of one movement row as the tag checks word it. Returns true when
// the row refuses the tag outright.
bool historyLine(const QString& tc, const QString& billNo, QString& message)
{
    // RB and PR close a tag's history: the true result makes the callers refuse the tag and stop
    // reading rows, whatever the balance says.
    if (tc == QLatin1String("RB")) {
        message += QStringLiteral("Item has already been received under Sno ") + billNo + kCrLf;
        return true;
    }
    // IP and RR only add their line of text. A tag may go out and come back many times, so for
    // these the balance decides, and the text is used if the balance refuses the tag.
    if (tc == QLatin1String("IP"))
        message += QStringLiteral("Item has already been issued under Sno ") + billNo + kCrLf;
    else if (tc == QLatin1String("RR"))
        message += QStringLiteral("Item has already been received under Sno  ") + billNo + kCrLf;
    else if (tc == QLatin1String("PR")) {
        message += QStringLiteral("Item has already been Returned under Sno  ") + billNo + kCrLf;
        return true;
    }
    // Other types, such as the PU row of a receipt, add no text, so the callers must supply a
    // message when they refuse on balance alone.
    return false;
}

} // namespace

// Gives callers the same count that the creating functions use, so a number shown beforehand
// agrees with the tags made, including the overflow error.
int tagCountFor(double qty)
{
    return tagCount(qty);
}

// The form in which codes, batches and document types are compared in memory: " ab1 " and "AB1"
// are the same key. Use it on both sides of a comparison, and store the trimmed original rather
// than the key.
QString tagKey(const QString& code)
{
    return code.trimmed().toUpper();
}

namespace {

// Existing tags of one item, receipt and batch together; the creating functions use the count to
// avoid tagging the same receipt line again.
long tagsOf(db::Connection& c, const QString& icode, const QString& grnNo, const QString& batchNo)
{
    return c.scalar(QStringLiteral("select count(*) from Store_ItemTag where icode = ? and purBillno = ? and Batchno = ?"),
                    {icode, grnNo, batchNo})
        .toLongLong();
}

// count new tags of the item, receipt and batch, not printed; their codes.
QStringList insertTags(db::Connection& c, const QString& icode, const QString& grnNo, const QString& batchNo, int count)
{
    // Read once before the loop, so all tags of one call carry the same lastmod.
    const QDateTime now = common::getServerDate(&c);
    QStringList codes;
    posting::RowInserter tags(c, QStringLiteral("Store_ItemTag"));
    for (int i = 0; i < count; ++i) {
        // The number is drawn on the caller's connection, the one that also inserts the row.
        const QString code = common::getNextNumber(QStringLiteral("TAG"), &c);
        posting::Row r;
        r.add(QStringLiteral("code"), code);
        r.add(QStringLiteral("icode"), icode);
        r.add(QStringLiteral("purBillno"), grnNo);
        r.add(QStringLiteral("Batchno"), batchNo);
        r.add(QStringLiteral("lastmod"), now);
        r.add(QStringLiteral("sessionID"), gSessionId);
        r.add(QStringLiteral("isPrinted"), 0);
        tags.insert(r);
        codes << code;
    }
    return codes;
}

} // namespace

// Tags one line without looking at reqtag and without writing movement rows. The result tells the
// cases apart: -1 when the line already has tags, 0 when the quantity rounds to none, otherwise
// the number made.
int createListedLineTags(const QString& icode, const QString& grnNo, const QString& batchNo, double qty,
                         db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    if (tagsOf(c, icode, grnNo, batchNo) > 0)
        return -1;
    const int count = tagCount(qty);
    if (count == 0)
        return 0;
    db::Transaction tx(c);
    insertTags(c, icode, grnNo, batchNo, count);
    tx.commit();
    return count;
}

// Tags one line and writes an opening movement per tag. It returns 0 both when the item needs no
// tags and when the line has them already, so 0 is not an error. tagsGivenBefore is the number of
// tags the current run has already made for the same item and batch.
int createItemTags(const QString& icode, const QString& grnNo, const QString& batchNo, double qty,
                   const QString& tc, int ri, const QDate& moveDate, int tagsGivenBefore, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    if (posting::query(c, QStringLiteral("select code from medimast where reqtag = 1 and code = ?"), {icode}).eof())
        return 0;
    // Two lines of one receipt may share item and batch. With quantities 3 and 2, the second line
    // finds 3 tags and was told 3, so it goes on and makes 2 more. When the receipt is run again,
    // 5 tags are found against 0 given, and both lines are skipped.
    if (tagsOf(c, icode, grnNo, batchNo) > tagsGivenBefore)
        return 0;
    const int count = tagCount(qty);
    if (count == 0)
        return 0;

    // Tags and their opening movements are committed together: a tag without its movement would
    // have balance 0 and be refused for issue.
    db::Transaction tx(c);
    const QStringList codes = insertTags(c, icode, grnNo, batchNo, count);
    posting::RowInserter moves(c, QStringLiteral("Store_ItemTagTr"));
    for (const QString& code : codes) {
        posting::Row r;
        r.add(QStringLiteral("tagcode"), code);
        r.add(QStringLiteral("icode"), icode);
        r.add(QStringLiteral("storeBillno"), grnNo);
        r.add(QStringLiteral("tc"), tc);
        r.add(QStringLiteral("ri"), ri);
        r.add(QStringLiteral("sessionID"), gSessionId);
        r.add(QStringLiteral("Batchno"), batchNo);
        r.add(QStringLiteral("Gcode"), gStoreGroup);
        r.add(QStringLiteral("Bdate"), QDateTime(moveDate, QTime(0, 0)));
        moves.insert(r);
    }
    tx.commit();
    return count;
}

// Tags a whole receipt and returns the number of tags made. Types other than PU are ignored and
// give 0.
int createReceiptTags(const QString& grnNo, const QString& tc, const QList<ReceiptLine>& lines, db::Connection* conn)
{
    if (tagKey(tc) != QLatin1String("PU"))
        return 0;
    db::Connection& c = common::connectionOr(conn);
    // Which of the receipt's items need tags, in one statement: most
    // receipts hold none, and a query per line is most of their cost.
    QVariantList codes;
    for (const ReceiptLine& l : lines)
        if (!codes.contains(l.Icode))
            codes << l.Icode;
    if (codes.isEmpty())
        return 0;
    // Holds keys rather than raw codes, because the item code in medimast may differ from the
    // line's in case or padding.
    QSet<QString> tagged;
    db::Recordset rs = posting::query(c, QStringLiteral("select code from medimast where reqtag = 1 and code in (")
                                             + posting::placeholders(int(codes.size())) + QLatin1Char(')'),
                                      codes);
    for (; !rs.eof(); rs.moveNext())
        tagged.insert(tagKey(common::toText(rs.value(0))));
    if (tagged.isEmpty())
        return 0;
    db::Transaction tx(c);
    // Without this tally a second line of the same item and batch would look like a receipt tagged
    // earlier and get no tags.
    QHash<QString, int> given;   // tags given in this run, by item and batch
    int total = 0;
    for (const ReceiptLine& l : lines) {
        if (!tagged.contains(tagKey(l.Icode)))
            continue;
        // The separator keeps pairs apart that would otherwise join to the same text, such as AB
        // with C and A with BC.
        const QString key = tagKey(l.Icode) + QLatin1Char('\x1f') + tagKey(l.batch);
        // The same connection is passed on so that the tag count sees rows inserted for earlier
        // lines, which are not yet committed. The 1 is the ri of the opening movement, which
        // brings each tag into the store.
        const int n = createItemTags(l.Icode, grnNo, l.batch, l.QTY, tc.trimmed(), 1, l.storeDate, given.value(key), &c);
        given[key] += n;
        total += n;
    }
    tx.commit();
    return total;
}

// Probes the view with a condition no row can meet, so nothing is fetched. Any standard exception,
// a failed connection included, is answered as false.
bool itemTagViewExists(db::Connection* conn)
{
    try {
        db::Connection& c = common::connectionOr(conn);
        c.openRecordset(QStringLiteral("select * from  ViewStoreItemTag  where 1=2 "));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Leaves an existing view alone unless recreate is set, in which case it is dropped first. Errors
// do not reach the caller; itemTagViewExists tells whether the view is there afterwards.
void createItemTagView(bool recreate, db::Connection* conn)
{
    try {
        db::Connection& c = common::connectionOr(conn);
        const bool exists = itemTagViewExists(&c);
        if (exists && !recreate)
            return;
        if (exists)
            c.execute(QStringLiteral("Drop view ViewStoreItemTag "));
        // The outer join keeps tags whose item is no longer in medimast; their Name is null.
        c.execute(QStringLiteral("Create View ViewStoreItemTag as select Store_ItemTag.Code as Code, Medimast.Name as Name, "
                                 "Store_ItemTag.Purbillno as PurchaseSno, Store_ItemTag.batchno as batchno, "
                                 "Store_ItemTag.isPrinted as isPrinted from Store_ItemTag left outer join medimast on "
                                 "Store_ItemTag.icode = medimast.code"));
    } catch (const std::exception&) {
        // The view stays missing until the next indexing run.
    }
}

namespace {

// Drops blanks and repeats, keeping the first spelling, trimmed, in the order given: "a1 ", "A1"
// and "" give just "a1". The claim compares the size of this list with a row count, so a repeat
// left in would make a good claim look short.
QStringList distinctCodes(const QStringList& codes)
{
    QStringList out;
    QSet<QString> seen;
    for (const QString& code : codes)
        if (!code.trimmed().isEmpty() && !seen.contains(tagKey(code))) {
            seen.insert(tagKey(code));
            out << code.trimmed();
        }
    return out;
}

} // namespace

// Returns the refusal text, or an empty string when none of the codes is printed. If several are
// printed, the message names the item and batch of the lowest code.
QString printedTagRefusal(const QStringList& codes, db::Connection* conn)
{
    const QStringList tags = distinctCodes(codes);
    if (tags.isEmpty())
        return QString();
    db::Recordset rs = common::connectionOr(conn).openRecordset(
        QStringLiteral("select medimast.Name as Name, Store_ItemTag.batchno as BatchNo from Store_ItemTag left outer "
                       "join medimast on Store_ItemTag.icode = medimast.code where Store_ItemTag.isPrinted >= 1 and "
                       "Store_ItemTag.code in ")
        + common::buildInCondition(tags) + QStringLiteral(" order by Store_ItemTag.code"));
    if (rs.eof())
        return QString();
    return QStringLiteral("Tags for Item ") + common::toText(rs.value(QStringLiteral("Name"))).trimmed()
           + QStringLiteral(" with batch no ") + common::toText(rs.value(QStringLiteral("BatchNo"))).trimmed()
           + QStringLiteral(" already printed ");
}

// Marks the tags as printed before printing takes place and returns an empty string on success,
// otherwise the reason. An empty selection is refused as well.
QString claimTagsForPrint(const QStringList& codes, db::Connection* conn)
{
    db::Connection& c = common::connectionOr(conn);
    const QStringList tags = distinctCodes(codes);
    if (tags.isEmpty())
        return QStringLiteral("There are no tags to print");
    {
        // Only unprinted rows are taken: a desk that claimed one first
        // leaves this claim short, and it is given up whole.
        db::Transaction tx(c);
        // The condition and the update are one statement, so the row count shows how many tags
        // this call itself took. With 5 tags of which one is already printed, 4 are taken, the
        // sizes differ and the block ends without a commit.
        const long taken = c.execute(QStringLiteral("update Store_ItemTag set isPrinted = 1 where code in ")
                                         + common::buildInCondition(tags)
                                         + QStringLiteral(" and (isPrinted is null or isPrinted < 1)"));
        if (taken == tags.size()) {
            tx.commit();
            return QString();
        }
    }
    // This has to run after the block above has ended. Inside the transaction the rows just marked
    // would read as printed, and the message could name a tag that this very call had taken.
    const QString printed = printedTagRefusal(tags, &c);
    // When no printed tag turns up, the shortfall is put down to codes that have no row.
    return printed.isEmpty() ? QStringLiteral("Some of the tags no longer exist: the tags were not printed") : printed;
}

// Gives a claim back by setting isPrinted to 0 whatever it held. Pass the codes of a claim that
// succeeded, since tags printed earlier would become printable again too.
void releaseTagClaim(const QStringList& codes, db::Connection* conn)
{
    const QStringList tags = distinctCodes(codes);
    if (tags.isEmpty())
        return;
    db::Connection& c = common::connectionOr(conn);
    db::Transaction tx(c);
    c.execute(QStringLiteral("update Store_ItemTag set isPrinted = 0 where code in ") + common::buildInCondition(tags));
    tx.commit();
}

// Replaces the document's movements with those in coll; an empty list therefore removes them all.
// Entries with a blank tag number are skipped in both loops.
void saveTagMovements(const TagItems& coll, const QString& tc, const QString& docNo, const QString& reason,
                      const QDate& docDate, db::Connection* conn)
{
    QSet<QString> seen;
    for (const clsTagItem& t : coll) {
        const QString key = tagKey(t.TagNo);
        if (key.isEmpty())
            continue;
        // Repeats are found before anything is deleted, so a refused document keeps the movements
        // it had. A tag written twice would count twice in its balance.
        if (seen.contains(key))
            throw vb::Error(457, QStringLiteral("Tag ") + t.TagNo.trimmed() + QStringLiteral(" is chosen twice in document ")
                                     + docNo.trimmed(),
                            QStringLiteral("first.saveTagMovements"));
        seen.insert(key);
    }
    db::Connection& c = common::connectionOr(conn);
    db::Transaction tx(c);
    // Matching on number and type together leaves alone the movements of another document type
    // that has the same number.
    c.execute(QStringLiteral("delete from Store_ItemTagTr where storeBillno = ? and tc = ?"), {docNo, tc.trimmed()});
    posting::RowInserter moves(c, QStringLiteral("Store_ItemTagTr"));
    for (const clsTagItem& t : coll) {
        if (tagKey(t.TagNo).isEmpty())
            continue;
        posting::Row r;
        r.add(QStringLiteral("tagcode"), t.TagNo.trimmed());
        r.add(QStringLiteral("icode"), t.Icode);
        r.add(QStringLiteral("storeBillno"), docNo);
        r.add(QStringLiteral("tc"), tc.trimmed());
        r.add(QStringLiteral("ri"), t.ri);
        r.add(QStringLiteral("sessionID"), gSessionId);
        r.add(QStringLiteral("reason"), reason);
        r.add(QStringLiteral("Batchno"), t.BatchNo);
        r.add(QStringLiteral("Gcode"), gStoreGroup);
        r.add(QStringLiteral("Bdate"), QDateTime(docDate, QTime(0, 0)));
        moves.insert(r);
    }
    tx.commit();
}

// Reads back a document's tags, ordered by tag code, as the list that replaceLineTags and
// saveTagMovements work on.
TagItems loadTagMovements(const QString& tc, const QString& docNo, db::Connection* conn)
{
    db::Recordset rs = posting::query(common::connectionOr(conn),
                                      QStringLiteral("select tagcode, icode, Batchno, ri from Store_ItemTagTr "
                                                     "where storeBillno = ? and tc = ? order by tagcode"),
                                      {docNo, tc});
    TagItems out;
    // The columns are not selected in the order of clsTagItem's fields: item, batch, tag, then ri.
    // Keep the indexes in step if the query changes.
    for (; !rs.eof(); rs.moveNext())
        out << clsTagItem{common::toText(rs.value(1)), common::toText(rs.value(2)), common::toText(rs.value(0)),
                          static_cast<int>(common::toDouble(rs.value(3)))};
    return out;
}

// Decides whether a typed tag may be used on a line of this item and batch. The query gives one
// row per movement, or a single row with null movement columns for a tag that has none, so such a
// tag is still found, with balance 0.
TagCheck checkTagChoice(const QString& typed, const QString& icode, const QString& batchNo, const QString& tc,
                        const QString& currentSno, const QString& docTc, const QStringList& chosenElsewhere,
                        db::Connection* conn)
{
    TagCheck out;
    const QString key = tagKey(typed);
    db::Recordset rs = posting::query(
        common::connectionOr(conn),
        QStringLiteral("select Store_ItemTag.code, Store_ItemTagTr.storebillno, Store_ItemTagTr.tc, Store_ItemTagTr.ri "
                       "from Store_ItemTag left outer join Store_ItemTagTr on Store_ItemTag.code = Store_ItemTagTr.tagcode "
                       "where Store_ItemTag.icode = ? and Store_ItemTag.Batchno = ?"),
        {icode, batchNo});
    const QString sno = tagKey(currentSno);
    const QString ownTc = tagKey(docTc);
    long balance = 0;
    for (; !rs.eof(); rs.moveNext()) {
        // The query returns all tags of the batch; the typed one is picked out here by key, so
        // case and outer spaces do not matter.
        if (tagKey(common::toText(rs.value(0))) != key)
            continue;
        out.found = true;
        out.code = common::toText(rs.value(0)).trimmed();
        const QString rowTc = tagKey(common::toText(rs.value(2)));
        // The document being edited must not count against its own tags: a saved issue would
        // otherwise bring the balance to 0 and refuse the tag it already holds. With docTc blank,
        // the number alone identifies the document.
        if (!sno.isEmpty() && tagKey(common::toText(rs.value(1))) == sno && (ownTc.isEmpty() || rowTc == ownTc))
            continue;
        const long ri = static_cast<long>(common::toDouble(rs.value(3)));
        balance += ri;
        // Breaking off leaves the balance incomplete, which does no harm because the tag is
        // already refused.
        if (ri != 0 && historyLine(rowTc, common::toText(rs.value(1)), out.message)) {
            out.refused = true;
            break;
        }
    }
    // A return needs a tag that is out, other types one that is in. After PU +1 the balance is 1
    // and the tag can be issued; after IP -1 it is 0 and the tag can only come back with RR, which
    // makes it 1 again.
    if (tc == QLatin1String("RR") ? balance != 0 : balance != 1)
        out.refused = true;
    // Covers refusals with no history text, such as returning a tag whose sole movement is its PU
    // row.
    if (out.message.trimmed().isEmpty())
        out.message = kNotIssued;
    // Must be tested apart from the balance: an unknown tag also sums to 0, which for RR looks
    // like a tag that is out.
    if (!out.found) {
        out.message = kNoSuchTag;
        out.code.clear();
        return out;
    }
    if (!out.refused)
        for (const QString& other : chosenElsewhere)
            if (tagKey(other) == key) {
                out.refused = true;
                out.message = kChosenTwice;
            }
    // The message may hold lines from earlier issues and returns even for a good tag, so it is
    // cleared on acceptance.
    if (out.accepted()) {
        out.icode = icode;
        out.batchNo = batchNo;
        out.message.clear();
    }
    return out;
}

// Checks a return where the tag is known by its code alone. Unlike checkTagChoice it takes no item
// or batch but reports them from the tag's own row, and it leaves no document out of the balance.
TagCheck checkUsedReturnTag(const QString& typed, const QStringList& chosenOnOtherLines, db::Connection* conn)
{
    TagCheck out;
    const QString key = tagKey(typed);
    db::Connection& c = common::connectionOr(conn);
    db::Recordset rs = posting::query(
        c,
        QStringLiteral("select Store_ItemTag.code, Store_ItemTagTr.storebillno, Store_ItemTagTr.tc, Store_ItemTagTr.ri "
                       "from Store_ItemTag left outer join Store_ItemTagTr on Store_ItemTag.code = Store_ItemTagTr.tagcode "
                       "where Store_ItemTag.code = ?"),
        {typed.trimmed()});
    long balance = 0;
    for (; !rs.eof(); rs.moveNext()) {
        if (tagKey(common::toText(rs.value(0))) != key)
            continue;
        out.found = true;
        const long ri = static_cast<long>(common::toDouble(rs.value(3)));
        balance += ri;
        if (ri != 0 && historyLine(tagKey(common::toText(rs.value(2))), common::toText(rs.value(1)), out.message)) {
            out.refused = true;
            break;
        }
    }
    // The tag must be out, as for RR in checkTagChoice: received +1 and issued -1 sum to 0.
    if (balance != 0)
        out.refused = true;
    if (out.message.trimmed().isEmpty())
        out.message = kNotIssued;
    if (!out.found) {
        out.message = kNoSuchTag;
        return out;
    }
    if (!out.refused)
        for (const QString& other : chosenOnOtherLines)
            if (tagKey(other) == key) {
                out.refused = true;
                out.message = kChosenTwice;
            }
    if (out.accepted()) {
        // Item and batch are read only for an accepted tag, so a refused result does not carry
        // them.
        db::Recordset t = posting::query(c, QStringLiteral("select Store_ItemTag.code, Store_ItemTag.icode, Store_ItemTag.Batchno "
                                                           "from Store_ItemTag where Store_ItemTag.code = ?"),
                                         {typed.trimmed()});
        out.code = common::toText(t.value(0)).trimmed();
        out.icode = common::toText(t.value(1)).trimmed();
        out.batchNo = common::toText(t.value(2)).trimmed();
        out.message.clear();
    }
    return out;
}

} // namespace first

namespace first {

// Swaps the tags of one item and batch for the given codes and leaves the other lines alone; an
// empty list clears the line. Only the list in memory changes until saveTagMovements is called.
void replaceLineTags(TagItems& coll, const QString& icode, const QString& batchNo, const QString& tc,
                     const QStringList& codes)
{
    // Runs from the end because removeAt shifts the later entries down; going forward would skip
    // the one after each removal.
    for (qsizetype i = coll.size() - 1; i >= 0; --i)
        if (tagKey(coll[i].Icode) == tagKey(icode) && tagKey(coll[i].BatchNo) == tagKey(batchNo))
            coll.removeAt(i);
    QSet<QString> seen;
    for (const QString& code : codes) {
        const QString key = tagKey(code);
        // Dropping repeats here keeps a line from raising the chosen-twice error when the document
        // is saved.
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        // The sign feeds the balance: RR brings the unit back with 1, other types take it out with
        // -1.
        coll << clsTagItem{icode, batchNo, code.trimmed(), tagKey(tc) == QLatin1String("RR") ? 1 : -1};
    }
}

// An entry belongs to another line if either its item or its batch differs. The result suits the
// lists of codes chosen elsewhere that the two check functions take.
QStringList tagsOfOtherLines(const TagItems& coll, const QString& icode, const QString& batchNo)
{
    QStringList out;
    for (const clsTagItem& t : coll)
        if (tagKey(t.Icode) != tagKey(icode) || tagKey(t.BatchNo) != tagKey(batchNo))
            out << t.TagNo;
    return out;
}

} // namespace first

namespace store {

void registerTagRoutines()
{
    // The arguments are positional: receipt number, document type, list of lines, connection. Each
    // line is itself a list in ReceiptLine's field order, two texts, a quantity and a date, so
    // callers must follow any change to that order.
    ui::callbackRegistry().add(QString::fromLatin1(first::kReceiptTagsCallback), [](const QVariantList& a) -> QVariant {
        QList<first::ReceiptLine> lines;
        for (const QVariant& v : a.value(2).toList()) {
            const QVariantList l = v.toList();
            lines << first::ReceiptLine{l.value(0).toString(), l.value(1).toString(), l.value(2).toDouble(),
                                        l.value(3).toDate()};
        }
        // The connection travels as a plain void pointer, so the caller must have stored a
        // db::Connection* as void*. A missing fourth argument becomes a null conn. The pointer is
        // borrowed and not deleted here.
        auto* conn = static_cast<db::Connection*>(a.value(3).value<void*>());
        return first::createReceiptTags(a.value(0).toString(), a.value(1).toString(), lines, conn);
    });
}

} // namespace store
