/*
 * Builds the rows of two registers from a store's bill lines, one by store bill and one by
 * department. Each register has its own SQL builder, a rule for cutting that statement into parts,
 * and an addRows that walks the rows and appends heads, lines and totals to a result. RegisterRun
 * drives them: its State prepares statement and captions, readMore takes part after part, and an
 * OpenGroup carries a group's running sums from one part to the next. Rows must arrive in the
 * statement's own order, because a group is closed as soon as its key changes.
 */
#include "reports/registers/RegisterCore.h"
#include "reports/registers/RegisterParts.h"
#include "reports/registers/RegisterWalks.h"

#include "common/amounts.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/refusal.h"
#include "common/settings.h"
#include "common/tablebuilder.h"
#include "common/text.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Cursor.h"
#include "platform/db/Recordset.h"
#include "platform/vb/Conversion.h"
#include "platform/vb/Format.h"
#include "reports/salereg/PartReading.h"

#include <QHash>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace registers {

namespace {

// Day zero of OLE Automation dates, which dateOf passes to common::toDate along with the value. It
// is built once, since dateOf runs for the date fields of each line.
const QDateTime& zeroDate()
{
    static const QDateTime z(QDate(1899, 12, 30), QTime(0, 0));
    return z;
}

QDateTime dateOf(const QVariant& v)
{
    return common::toDate(v, zeroDate());
}

// One general form for dates and numbers throughout the grids.
QString dateText(const QDateTime& d)
{
    // The month names come from this table, not from the locale, so 5 March 2024 is 05/Mar/2024 on
    // every machine.
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate day = d.date();
    // An invalid date has month 0, which would index the table at -1, so it leaves here by way of
    // vb::format.
    if (!day.isValid())
        return vb::format(d, QStringLiteral("dd/MMM/yyyy"));
    return QStringLiteral("%1/%2/%3")
        .arg(day.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[day.month() - 1]))
        .arg(day.year(), 4, 10, QLatin1Char('0'));
}

// Fifteen significant places; a whole number of hundredths (most
// amounts) is written straight from its digits.
QString numText(double v)
{
    return vb::numberDigits(v);
}

int quantityDecimals()
{
    // The setting is read again at each call, so the row builders read it once per part and pass
    // the number on to qtyText and ShownTexts. Halves go to the even side: 2.5 gives 2 and 3.5
    // gives 4.
    const double d = common::toDouble(common::getTuningValue(QStringLiteral("syimdecimal"), QStringLiteral("0")));
    return int(std::nearbyint(d));   // halves to even under the default rounding mode
}

// The default -2 stands for "read the setting"; any other number is handed to formatAmount as it
// is. Loops pass the number they already have, to save a settings lookup per cell.
QString qtyText(double v, bool unit = false, int decimals = -2)
{
    const int d = decimals == -2 ? quantityDecimals() : decimals;
    return common::formatAmount(v, 2, false, true, 0, unit, true, d, false, false);
}

// The form in which codes are compared: " ab1 " and "AB1" fall into one group. It is for comparing
// only; the cells keep the text as it was read.
QString key(const QString& s)
{
    return s.trimmed().toUpper();
}

// key(a) == key(b); the same text, as consecutive lines mostly give, needs no copies.
bool sameKey(const QString& a, const QString& b)
{
    return a == b || key(a) == key(b);
}

// The texts of days and figures a register shows many times over (a day's
// lines, an item's rate, the common quantities), made once per part and
// shared by every cell that shows them.
class ShownTexts {
public:
    explicit ShownTexts(int decimals)
        : m_decimals(decimals)
    {
    }
    QString day(const QDateTime& d)
    {
        const QDate day = d.date();
        // Invalid dates must not reach the cache. Their Julian day is the smallest qint64, the
        // very value m_lastDay starts with, so the test below would answer with a text that was
        // never set.
        if (!day.isValid())
            return dateText(d);
        const qint64 j = day.toJulianDay();
        if (j == m_lastDay)
            return m_lastDayText;
        // m_lastDay answers the run of lines of one day without hashing; the hash serves orders in
        // which days come back, such as item by item.
        auto it = m_days.constFind(j);
        if (it == m_days.constEnd())
            it = m_days.insert(j, dateText(d));
        m_lastDay = j;
        m_lastDayText = *it;
        return m_lastDayText;
    }
    // qtyText at the run's decimals, and the figure that text reads back as.
    struct Qty {
        QString text;
        double value = 0;
    };
    // The reference points into the hash and holds only until the next insertion, which may move
    // the entries. Whoever needs two quantities at once must copy the first before asking for the
    // second.
    const Qty& qty(double v)
    {
        auto it = m_qtys.constFind(bits(v));
        if (it == m_qtys.constEnd()) {
            Qty q;
            q.text = qtyText(v, false, m_decimals);
            // The figure is read back from the rounded text, so that sums made from it agree with
            // the figures on the screen. If 1.26 is shown as 1.3, a total gains 1.3. Only the
            // issue register uses this value.
            q.value = common::amountFromText(q.text);
            it = m_qtys.insert(bits(v), q);
        }
        return *it;
    }
    QString num(double v)
    {
        // Both +0 and -0 compare equal to 0 here, although their bits differ, so neither takes a
        // place in the hash.
        if (v == 0)
            return numText(v);
        auto it = m_nums.constFind(bits(v));
        if (it == m_nums.constEnd())
            it = m_nums.insert(bits(v), numText(v));
        return *it;
    }

private:
    // The hash key is the exact bit pattern, so two figures share a text only when they are
    // identical. A NaN also finds its own entry this way, which comparing doubles with == would
    // never allow. memcpy reads the bits without breaking the aliasing rules.
    static quint64 bits(double v)
    {
        quint64 b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    }
    int m_decimals;
    qint64 m_lastDay = std::numeric_limits<qint64>::min();
    QString m_lastDayText;
    QHash<qint64, QString> m_days;
    QHash<quint64, Qty> m_qtys;
    QHash<quint64, QString> m_nums;
};

// Gives name and code together: the name Syrup with the code " S1 " gives Syrup(S1). Each call
// looks the name up again, so this is meant for headings and not for each line.
QString lookupCaption(const QString& code, const QString& table)
{
    return common::getFieldByCode(code, table).trimmed() + QLatin1Char('(') + code.trimmed() + QLatin1Char(')');
}

// Appends " and <column> >= ?" style bounds with the typed text bound.
void addBound(QString& where, QVariantList& binds, const QString& column, const char* op, const QString& value)
{
    where += QStringLiteral(" and %1 %2 ?").arg(column, QString::fromLatin1(op));
    // The value is appended in the same step as its question mark, which keeps binds in the order
    // of the text. Column and operator go into the SQL itself, so they must be fixed names from
    // this code and never typed text.
    binds << value;
}

// Words a range as it was filled in. With the words for items, A1 and B9 give "From Item A1 to
// B9", B9 alone gives " upto item B9" with its leading space, and two blank ends give the text in
// none. A ticked "all" wins over whatever the two ends hold.
QString rangeCaption(bool all, const QString& from, const QString& to, const QString& allTicked,
                     const QString& fromWord, const QString& uptoWord, const QString& none)
{
    if (all)
        return allTicked;
    QString cap;
    if (!from.trimmed().isEmpty())
        cap = fromWord + from.trimmed();
    if (!to.trimmed().isEmpty()) {
        cap = cap.trimmed().isEmpty() ? uptoWord : cap + QStringLiteral(" to ");
        cap += to.trimmed();
    }
    return cap.trimmed().isEmpty() ? none : cap;
}

// A store whose ledger has no mark yet (a site's table inheriting the
// ledger holds the new column back; the start names it and what to run):
// the marked and unmarked choices are refused in the register's words.
// Asked of the link that reads the register.
void requireLineMark(db::Connection& c)
{
    // A database without the table passes here; the refusal is only for a table that exists but
    // has no such column. The column name is compared without regard to case, as engines differ in
    // how they report it.
    if (!c.tableExists(QStringLiteral("StoreBillTr")))
        return;
    for (const db::ColumnInfo& col : c.columns(QStringLiteral("StoreBillTr")))
        if (col.name.compare(QLatin1String("active"), Qt::CaseInsensitive) == 0)
            return;
    throw common::Refusal(QStringLiteral("The lines of this database carry no mark yet (the column active of StoreBillTr "
                                         "is missing: VQ Store's start says what holds it back and what to run), so the "
                                         "register cannot show marked or unmarked lines. Choose All."));
}

// Returns the SQL condition and sets the words for the heading in the same call, so the two cannot
// disagree. 'N' is the marked state. A null in active meets neither condition, so such a line
// shows only under All.
QString markCondition(Mark m, QString& markcap)
{
    switch (m) {
    case Mark::Marked:
        markcap = QStringLiteral(" for marked ");
        return QStringLiteral(" and StoreBilltr.active='N' ");
    case Mark::Unmarked:
        markcap = QStringLiteral(" for unmarked ");
        return QStringLiteral(" and (StoreBilltr.active='Y' or StoreBilltr.active='') ");
    case Mark::All:
        break;
    }
    markcap = QStringLiteral(" ");
    return QString();
}

// The period: from the first moment of the first day to the end of the last.
QString periodCondition(const QDate& from, const QDate& to)
{
    // The upper bound is the midnight after the last day, and is itself left out: a period to 31
    // March asks for less than 1 April 00:00, so a line at any time on the 31st counts. The two
    // moments are written into the text, hence they have no place in binds.
    return QStringLiteral(" and (StoreBilltr.storedate>=%1 and StoreBilltr.StoreDate < %2 )")
        .arg(common::sqlDateTime(QDateTime(from, QTime(0, 0))),
             common::sqlDateTime(QDateTime(to.addDays(1), QTime(0, 0))));
}


// The conditions after the transaction and store of a register's statement:
// the period, the bill range, the item range, the party or department range
// (column other) and the mark. binds gets the transaction, the store and then
// each bound value, in the order of the text.
QString registerConditions(const RegisterParams& p, const QString& other, bool allOthers, const QString& fromOther,
                           const QString& toOther, QVariantList& binds)
{
    QString where = periodCondition(p.from, p.to);
    // This replaces whatever binds held. Transaction and store come first because both register
    // statements have their two question marks for them ahead of the text returned here; a
    // statement that puts this text elsewhere would bind the wrong values.
    binds = {p.tc, p.store};
    // A bill range narrows the period and does not replace it: a bill inside the range but outside
    // the dates stays out.
    if (p.byBill) {
        addBound(where, binds, QStringLiteral("StoreBilltr.billno"), ">=", p.fromBill);
        addBound(where, binds, QStringLiteral("StoreBilltr.billno"), "<=", p.toBill);
    }
    // Each end counts on its own, so a blank one leaves that side open. Blankness is judged on the
    // trimmed text, but the value is bound as typed.
    auto range = [&](bool all, const QString& column, const QString& from, const QString& to) {
        if (all)
            return;
        if (!from.trimmed().isEmpty())
            addBound(where, binds, column, ">=", from);
        if (!to.trimmed().isEmpty())
            addBound(where, binds, column, "<=", to);
    };
    // The bounds are on the master's code, not the line's. A line whose item has no master row has
    // a null there in the store register, so it shows when all items are asked for and drops out
    // under a range.
    range(p.allItems, QStringLiteral("MediMast.code"), p.fromItem, p.toItem);
    range(allOthers, other, fromOther, toOther);
    QString markcap;
    return where + markCondition(p.mark, markcap);
}


}  // namespace

// ---- views and group keys ---------------------------------------------------

QStringList storeViewNames()
{
    return {QStringLiteral("DATE WISE"),       QStringLiteral("BILL WISE"),
            QStringLiteral("ITEM WISE"),       QStringLiteral("BILLNO ITEM GROUP WISE"),
            QStringLiteral("ITEM GROUP WISE"), QStringLiteral("PARTY WISE"),
            QStringLiteral("PARTY+ITEM WISE"), QStringLiteral("ITEM+PARTY WISE"),
            QStringLiteral("DEPARTMENT WISE")};
}

// views runs parallel to storeViewNames, so a view added to one must go in the same place in the
// other. " bill wise " becomes BILL WISE, found at index 1, which is View::Bill. Text that matches
// no name gives View::Other, which is sorted and cut by date.
View viewOf(const QString& text)
{
    static const View views[] = {View::Date,  View::Bill,      View::Item,      View::BillGroup, View::Group,
                                 View::Party, View::PartyItem, View::ItemParty, View::Department};
    const QString t = key(text);
    const QStringList names = storeViewNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i] == t)
            return views[i];
    return View::Other;
}

// The code of the group's first level. addRows stores it in column 22 of lines and totals, from
// where groupPrintValue can take it again.
QVariant grpcode(View v, const GroupKey& k)
{
    switch (v) {
    case View::Date: return k.date;
    case View::Bill: case View::BillGroup: return k.billno;
    case View::Item: case View::ItemParty: return k.item;
    case View::Group: return k.grp;
    case View::Party: case View::PartyItem: case View::Department: return k.acode;
    case View::Other: break;
    }
    return QVariant();
}

// The second level, kept in column 23. Views with one level give an empty text.
QVariant secondgrpcode(View v, const GroupKey& k)
{
    switch (v) {
    case View::BillGroup: return k.grp;
    case View::PartyItem: return k.item;
    case View::ItemParty: return k.acode;
    case View::Other: return QVariant();
    default: return QString();
    }
}

QString grpfield(View v, const GroupKey& k)
{
    switch (v) {
    case View::Date: return dateText(k.date);
    case View::Bill: return k.billno;
    case View::Item: return k.iname;
    case View::BillGroup: return k.billno + QLatin1Char(' ') + k.gname;
    case View::Group: return k.gname;
    case View::Party: case View::Department: return k.cname;
    case View::PartyItem: return k.cname + QLatin1Char(' ') + k.iname;
    case View::ItemParty: return k.iname + QLatin1Char(' ') + k.cname;
    case View::Other: break;
    }
    return QString();
}

// Tells whether line l still belongs to group g. Days are compared without their time, so a line
// at 09:00 and one at 17:00 share a group. View::Other always answers no; as a group takes its
// first line unasked, each line there becomes a group of its own.
bool sameGroup(View v, const GroupKey& g, const GroupKey& l)
{
    switch (v) {
    case View::Date: return g.date.date() == l.date.date();
    case View::Bill: return sameKey(g.billno, l.billno);
    case View::Item: return sameKey(g.item, l.item);
    case View::BillGroup: return sameKey(g.billno, l.billno) && sameKey(g.grp, l.grp);
    case View::Group: return sameKey(g.grp, l.grp);
    case View::Party: case View::Department: return sameKey(g.acode, l.acode);
    case View::PartyItem: case View::ItemParty:
        return sameKey(g.acode, l.acode) && sameKey(g.item, l.item);
    case View::Other: break;
    }
    return false;
}

// Turns the codes kept in columns 22 and 23 back into heading text. The flag second matters only
// in the three views with two levels; the others ignore it. The date view reads its day back from
// the text that dateText wrote into the cell.
QString groupPrintValue(View v, const QString& c22, const QString& c23, bool second)
{
    switch (v) {
    case View::Date: return vb::format(dateOf(c22), QStringLiteral("dd/MMM/yyyy"));
    case View::Bill: return c22;
    case View::Item: return lookupCaption(c22, QStringLiteral("MediMast"));
    case View::BillGroup: return second ? lookupCaption(c23, QStringLiteral("IGroup")) : c22;
    case View::Group: return lookupCaption(c22, QStringLiteral("IGroup"));
    case View::Party: case View::Department: return lookupCaption(c22, QStringLiteral("Client"));
    case View::PartyItem:
        return second ? lookupCaption(c23, QStringLiteral("MediMast")) : lookupCaption(c22, QStringLiteral("Client"));
    case View::ItemParty:
        return second ? lookupCaption(c23, QStringLiteral("Client")) : lookupCaption(c22, QStringLiteral("MediMast"));
    case View::Other: break;
    }
    return QString();
}

// ---- store register query and rows -------------------------------------------

QStringList storeCaptions()
{
    // The position in this list is the column number the row builder writes to: Rate is 5, and
    // cells[5] gets the rate. The two blanks, 13 and 14, are filled below from tuning values, so a
    // site can name them itself.
    QStringList c = {"Date", "Bill No", "Item Name", "Party Name", "Quantity", "Rate", "Amount", "Item Code",
                     "Party Code", "Group Name", "Unit", "Discount", "Add %", "", "", "Expiry", "Purchase Bill No",
                     "Basic Amount", "Area", "TC", "GRP CODE", "D OR H", "GRPFL", "Grpfl2", "Invoice Amount",
                     "User Name"};
    c[13] = common::getTuningValue(QStringLiteral("syiscodefl1"), QStringLiteral("Batch"));
    c[14] = common::getTuningValue(QStringLiteral("syimblfl2ca"), QStringLiteral("Qty2"));
    return c;
}

// One width per caption, in the same order. A width of 0 does not mean an empty column: 21 to 23
// carry the row's kind and its group codes, and the code columns 7 and 8 are filled as well.
QVector<int> storeWidths()
{
    return {1500, 1500, 3000, 3000, 1500, 1500, 1500, 0, 0, 3000, 0, 0, 0,
            0,    0,    0,    0,    0,    0,    0,    0, 0, 0, 0,    1500, 0};
}

// The zero falls on what the group's heading already says: the second width for bills, the third
// for items, the fourth for parties, and both the third and fourth when party and item group
// together. View::Other returns an empty list, so a caller must check before indexing.
QVector<int> storeViewWidths(View v)
{
    switch (v) {
    case View::Date: return {0, 1500, 2500, 2500, 2500};
    case View::Bill: return {1500, 0, 2500, 2500, 2500};
    case View::Item: return {1500, 1500, 0, 2500, 2500};
    case View::BillGroup: return {1500, 0, 2500, 2500, 0};
    case View::Group: return {1500, 1500, 2500, 2500, 0};
    case View::Party: case View::Department: return {1500, 1500, 2500, 0, 2500};
    case View::PartyItem: case View::ItemParty: return {1500, 1500, 0, 0, 2500};
    case View::Other: break;
    }
    return {};
}

namespace {

const QString kBillCap = QStringLiteral("{[TMPGSUM.bILLNO]|r_trim} ({[TMPGSUM.BDATE]@'dd/MM/yyyy'|r_mydateformat}) ");
const QString kItemCap = QStringLiteral("{[TMPGSUM.idesc]|r_trim} ({[TMPGSUM.itemcode]|r_trim}) ");
const QString kGroupCap = QStringLiteral("{[TMPGSUM.grp]|r_trim} ({[TMPGSUM.igrp]|r_trim}) ");
const QString kPartyCap = QStringLiteral("{[TMPGSUM.partyname]|r_trim} ({[TMPGSUM.partycode]|r_trim}) ");

// What a view needs beyond its group key: the sort order, and caption templates that go into the
// result as they stand.
struct ViewRule {
    QString order, grpcap, secondgrpcap;
};

// The order must keep the lines of a group next to each other, since addRows closes a group at the
// first line with another key and would otherwise show the same group twice. It must also agree
// with the way partsOf cuts the view.
ViewRule viewRule(View v)
{
    switch (v) {
    case View::Date: return {QStringLiteral("StoreBilltr.StoreDate,StoreBilltr.BILLNO"), {}, {}};
    case View::Bill: return {QStringLiteral("StoreBilltr.BILLNO,StoreBilltr.StoreDate"), kBillCap, {}};
    case View::Item:
        return {QStringLiteral("MediMast.GRP,StoreBilltr.ICODE,StoreBilltr.StoreDate,StoreBilltr.BILLNO"), kItemCap, {}};
    case View::BillGroup:
        return {QStringLiteral("StoreBilltr.BILLNO,MediMast.grp,StoreBilltr.StoreDate"), {}, kGroupCap};
    case View::Group:
        return {QStringLiteral("MediMast.grp,StoreBilltr.ICODE,StoreBilltr.StoreDate,StoreBilltr.BILLNO"), kGroupCap, {}};
    case View::Party: case View::Department:
        return {QStringLiteral("StoreBill.acode,StoreBilltr.StoreDate,StoreBilltr.BILLNO"), kPartyCap, {}};
    case View::PartyItem:
        return {QStringLiteral("StoreBill.acode,StoreBilltr.icode,StoreBilltr.StoreDate,StoreBilltr.BILLNO"), kPartyCap,
                kItemCap};
    case View::ItemParty:
        return {QStringLiteral("StoreBilltr.icode,StoreBill.acode,StoreBilltr.StoreDate,StoreBilltr.BILLNO"), kItemCap,
                kPartyCap};
    case View::Other: break;
    }
    return {QStringLiteral("StoreBilltr.StoreDate,StoreBilltr.BILLNO"), {}, {}};
}

// Field positions of the register statement, found once per run.
struct StoreFields {
    int icode, billno, grp, hacode, clientname, iname, gname, date, qty, rate, amt, acode, unit, discp, addp, codefld1,
        qty2, expdt, pbillno, basicamt, ramt, username, tc;
    // A template, so that the same positions can be found for a Recordset and for CursorRows.
    template <class Rows>
    explicit StoreFields(const Rows& rs)
    {
        auto ix = [&](const char* n) { return rs.fieldIndex(QString::fromLatin1(n)); };
        icode = ix("Icode"); billno = ix("billno"); grp = ix("grp"); hacode = ix("hacode");
        clientname = ix("clientname"); iname = ix("Iname"); gname = ix("Gname"); date = ix("StoreDate");
        qty = ix("QTY"); rate = ix("Rate"); amt = ix("amt"); acode = ix("acode"); unit = ix("unit");
        discp = ix("Discp"); addp = ix("addp"); codefld1 = ix("codefld1"); qty2 = ix("qty2"); expdt = ix("expdt");
        pbillno = ix("pbillno"); basicamt = ix("basicamt"); ramt = ix("ramt"); username = ix("UserName"); tc = ix("tc");
    }
};

// The rows of a register's whole statement read once, front to back, with
// the moves of a recordset that the rows' builders use: no snapshot of every
// row is made beside the grid's own rows.
class CursorRows {
public:
    // Steps onto the first row at once, so that eof() and value() are right from the start, as
    // with a recordset. m_rows is declared before m_more because the first step needs the cursor
    // already open.
    CursorRows(db::Connection& c, const QString& sql, const QVariantList& binds)
        : m_rows(c, sql, binds)
        , m_more(m_rows.next())
    {
    }
    bool eof() const { return !m_more; }
    int absolutePosition() const { return m_at; }
    const QVariant& value(int i) const { return m_rows.value(i); }
    void moveNext()
    {
        m_more = m_rows.next();
        ++m_at;
    }
    int fieldIndex(const QString& name) const { return m_rows.fieldIndex(name); }
    // The rows' count where the engine tells it at once, else INT_MAX.
    int last() const { return m_rows.size() >= 0 ? m_rows.size() : INT_MAX; }

private:
    db::Cursor m_rows;
    bool m_more;
    // Counts from 1, so that the position can be compared with a part's last row number.
    int m_at = 1;
};

// The rows a part took, every one of them (a group may stay open past it):
// a recordset's part is counted before, a cursor's as it went.
int rowsTaken(const db::Recordset&, int take, int)
{
    return take;
}
// With a cursor, take may be INT_MAX for "count unknown", so the number is worked out from the
// distance moved: starting at 1 and ending on position 41 makes 40 rows.
int rowsTaken(const CursorRows& rs, int take, int firstRow)
{
    return take == 0 ? 0 : rs.absolutePosition() - firstRow;
}

template <class Rows>
QString tx(const Rows& rs, int i)
{
    // Most fields are texts, taken as they are.
    const QVariant& v = rs.value(i);
    if (v.typeId() == QMetaType::QString && !v.isNull())
        return v.toString();
    return common::toText(v, QString());
}

template <class Rows>
double nm(const Rows& rs, int i)
{
    return common::toDouble(rs.value(i));
}

// Reads the names along with the codes whatever the view, because the line's cells take their
// texts from this key too. acode is the bill's party (hacode); the line's own acode is read
// separately for column 8.
template <class Rows>
GroupKey storeKeyOf(const Rows& rs, const StoreFields& f)
{
    GroupKey k;
    k.item = tx(rs, f.icode);
    k.billno = tx(rs, f.billno);
    k.grp = tx(rs, f.grp);
    k.acode = tx(rs, f.hacode);
    k.cname = tx(rs, f.clientname);
    k.iname = tx(rs, f.iname);
    k.gname = tx(rs, f.gname);
    k.date = dateOf(rs.value(f.date));
    return k;
}

// Dates take the same form as the date cells, so column 22 of a date group holds a text such as
// 05/Mar/2024.
QString keyText(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return dateText(v.toDateTime());
    return v.toString();
}

// A group whose lines may go on in the next part, with what its total needs.
struct OpenGroup {
    bool open = false;
    // An index and not a pointer, because the vector of rows may move its content as it grows, and
    // a group can outlive the part in which its head was made.
    int headIndex = -1;
    double qty = 0, amt = 0, qty2 = 0, ramt = 0, basic = 0;
    // store register
    GroupKey key;
    QString c22, c23, prevBill;
    // Set anew for each group, unlike started below, which turns true once and stays so for the
    // whole register.
    bool firstline = true;
    // issue register
    bool started = false;
    // What the last line held. The issue register writes a group's total after moving on, when the
    // row that ends the group can no longer be read.
    QString previcode, prevacode, lastIname, lastCname;
    QDate prevday;
};

}  // namespace

using namespace partread;

// The outer joins keep bills whose party has no client row, and lines whose item has no master
// row. A party or item range drops these again, as their joined code is null. The order ends with
// sno and icode to settle the order of lines within one bill.
QString storeRegisterSql(const StoreParams& p, QVariantList& binds)
{
    const QString conditions =
        registerConditions(p, QStringLiteral("client.code"), p.allParties, p.fromParty, p.toParty, binds);
    // The joins follow one another rather than nest: nested, SQLite builds
    // the item master with its groups afresh for every run. Only the
    // columns the rows show or group by are read.
    return QStringLiteral(
               "select MediMast.name as iname ,client.name as clientname,"
               " igroup.name as gname,"
               " MediMast.grp,StoreBilltr.icode,"
               " StoreBilltr.username,StoreBilltr.StoreDate,StoreBilltr.billno,"
               " StoreBilltr.tc,StoreBilltr.rate,StoreBilltr.qty,StoreBilltr.amt,"
               " StoreBilltr.unit,StoreBilltr.discp,StoreBilltr.addp,StoreBilltr.codefld1,"
               " StoreBilltr.qty2,StoreBilltr.expdt,StoreBill.pbillno,StoreBill.ramt,"
               " StoreBill.amt as basicamt,"
               " StoreBilltr.acode,StoreBill.acode as hacode"
               " FROM StoreBill LEFT OUTER JOIN CLIENT ON StoreBill.ACODE=CLIENT.CODE"
               " INNER JOIN StoreBilltr ON StoreBill.BILLNO=StoreBILLTR.BILLNO AND StoreBill.TC=StoreBILLTR.TC"
               " LEFT OUTER JOIN MediMast ON StoreBilltr.ICODE=MediMast.CODE"
               " LEFT OUTER JOIN igroup ON MediMast.igrp=igroup.code"
               "   where StoreBilltr.tc=?  and StoreBill.gcode=? ")
           + conditions + QStringLiteral("  order by ") + viewRule(viewOf(p.view)).order
           + QStringLiteral(",StoreBilltr.sno,StoreBilltr.icode");
}

namespace {

// Fills what does not depend on the rows, so captions are ready before the first read. The last
// second of the last day in todate is not the statement's bound; periodCondition makes that one
// itself.
void startResult(const StoreParams& p, StoreResult& r)
{
    const View v = viewOf(p.view);
    r.fromdate = QDateTime(p.from, QTime(0, 0));
    r.todate = QDateTime(p.to, QTime(23, 59, 59));
    const ViewRule rule = viewRule(v);
    r.grpcap = rule.grpcap;
    r.secondgrpcap = rule.secondgrpcap;
    r.rangecap = p.byBill ? QStringLiteral("From Billno ") + p.fromBill.trimmed() + QStringLiteral(" to ") + p.toBill.trimmed()
                          : QStringLiteral("From ") + dateText(r.fromdate) + QStringLiteral(" to ") + dateText(r.todate);
    r.itemcap = rangeCaption(p.allItems, p.fromItem, p.toItem, QStringLiteral("All items"), QStringLiteral("From Item "),
                             QStringLiteral(" upto item "), QStringLiteral("All Items"));
    r.partycap = rangeCaption(p.allParties, p.fromParty, p.toParty, QStringLiteral("All Clients"),
                              QStringLiteral("From Client "), QStringLiteral(" upto Client "), QStringLiteral("All Clients"));
    // Only the caption is wanted here; the condition returned is dropped, as storeRegisterSql has
    // already used it.
    markCondition(p.mark, r.markcap);
}

// Appends the groups of the part's rows of rs, from the current one to row
// `last`. With goesOn the part's last group may go on in the next part: it
// is left open in `open`, and its total comes with its last line.
template <class Rows>
int addRows(const StoreParams& p, StoreResult& r, Rows& rs, int last, bool goesOn, OpenGroup& open,
            QHash<QString, QString>&, db::Connection&)
{
    // From position 41 to a last row of 80 this makes 40 rows. With a cursor of unknown length,
    // last is INT_MAX; subtracting the position before adding 1 keeps the sum from overflowing.
    const int take = rs.eof() || last == 0 ? 0 : last - rs.absolutePosition() + 1;
    // A part without rows still has work to do in one case: a group is open and nothing more will
    // follow, so its total must be written now.
    if (take == 0 && (goesOn || !open.open))
        return 0;
    // The positions are looked up only if there are rows. Without any, atEnd is true from the
    // start, and so the empty optional is never read.
    std::optional<StoreFields> fields;
    if (take > 0)
        fields.emplace(rs);
    const View v = viewOf(p.view);
    const int firstRow = rs.absolutePosition();
    const int partStart = int(r.rows.size());
    // The quarter on top leaves room for heads and totals: 100 lines reserve 133 rows. The test
    // keeps an unknown count, INT_MAX, from being taken as a size.
    if (r.rows.isEmpty() && take < INT_MAX / 2)
        r.rows.reserve(take + take / 4 + 8);
    const auto atEnd = [&rs, last, take] { return take == 0 || rs.eof() || rs.absolutePosition() > last; };
    const int d = quantityDecimals();
    ShownTexts shown(d);
    const bool sum = p.summary;
    // The invoice and basic amounts belong to the bill and repeat on each of its lines. A group
    // total of them is shown only in the views where showbillamt counts each bill once per run of
    // its lines; the other views leave those cells empty.
    const bool billAmtTotals = v == View::Date || v == View::Party || v == View::Department || v == View::Bill;
    OpenGroup& g = open;
    for (;;) {
        if (!g.open) {
            if (atEnd())
                break;
            const StoreFields& f = *fields;
            // A fresh OpenGroup sets the sums back to zero and firstline to true. A group
            // continued from the last part skips this block and keeps its sums.
            g = OpenGroup{};
            g.open = true;
            g.key = storeKeyOf(rs, f);
            g.c22 = keyText(grpcode(v, g.key));
            g.c23 = keyText(secondgrpcode(v, g.key));
            // The date view starts its heading in column 1, since its first width is 0 and a text
            // in column 0 would not be seen.
            const int textCol = v == View::Date ? 1 : 0;
            GridRow head;
            head.cells = QVector<QString>(kStoreCols);
            head.cells[textCol] = grpfield(v, g.key);
            // In a detailed register the heading is repeated as far as column 3, and the row is
            // flagged for merging. In a summary the cells stay empty, because this row will later
            // become the group's total.
            if (!sum)
                for (int c = textCol + 1; c <= 3; ++c)
                    head.cells[c] = head.cells[textCol];
            if (v == View::Date)
                head.cells[22] = g.c22;
            head.cells[21] = QStringLiteral("H");
            head.merge = !sum;
            head.colourCol = textCol;
            head.colourOfCell = kYellow;
            r.rows.append(head);
            g.headIndex = int(r.rows.size()) - 1;
        }

        // The group's first line always belongs to it, so every view ends.
        while (!atEnd()) {
            const StoreFields& f = *fields;
            const GroupKey l = storeKeyOf(rs, f);
            // For a group carried over from the last part firstline is already false, so this
            // part's first line is checked against the group's key like any other.
            if (!g.firstline && !sameGroup(v, g.key, l))
                break;
            // Decides whether this line brings the bill's own amounts. In the date view, lines of
            // bills 7, 7 and 8 with invoices of 500, 500 and 200 add up to 700 and not 1200. This
            // relies on the lines of one bill standing together, and on prevBill being kept from
            // part to part.
            bool showbillamt = true;
            if (v == View::Date || v == View::Party || v == View::Department)
                showbillamt = g.firstline || !sameKey(l.billno, g.prevBill);
            else if (v == View::Bill)
                showbillamt = g.firstline;
            const double qty = nm(rs, f.qty), amt = nm(rs, f.amt), qty2 = nm(rs, f.qty2);
            if (!sum) {
                GridRow row;
                row.cells = QVector<QString>(kStoreCols);
                QVector<QString>& c = row.cells;
                c[0] = shown.day(l.date);
                c[1] = l.billno;
                c[2] = l.iname;
                c[3] = l.cname;
                c[4] = shown.qty(qty).text;
                c[5] = shown.num(nm(rs, f.rate));
                c[6] = numText(amt);
                c[7] = l.item;
                c[8] = tx(rs, f.acode);
                c[9] = l.gname;
                c[10] = tx(rs, f.unit);
                c[11] = shown.num(nm(rs, f.discp));
                c[12] = shown.num(nm(rs, f.addp));
                c[13] = tx(rs, f.codefld1);
                c[14] = shown.num(qty2);
                c[15] = shown.day(dateOf(rs.value(f.expdt)));
                c[16] = tx(rs, f.pbillno);
                if (showbillamt) {
                    c[17] = shown.num(nm(rs, f.basicamt));
                    c[24] = shown.num(nm(rs, f.ramt));
                }
                c[25] = tx(rs, f.username);
                c[19] = tx(rs, f.tc);
                c[20] = l.grp;
                c[21] = QStringLiteral("D");
                c[22] = g.c22;
                c[23] = g.c23;
                r.rows.append(row);
            }
            // The sums are kept in a summary too, where no line rows are made. They take the
            // quantity as read, not the rounded figure shown, and are formatted only when the
            // total is written.
            g.qty += qty;
            r.totQty += qty;
            g.amt += amt;
            r.totAmt += amt;
            g.qty2 += qty2;
            if (showbillamt) {
                g.ramt += nm(rs, f.ramt);
                g.basic += nm(rs, f.basicamt);
            }
            g.prevBill = l.billno;
            g.firstline = false;
            // The step comes last because the reads above refer to the current row; with a cursor
            // the row is gone after it.
            rs.moveNext();
        }
        // g stays open with its sums, and the next call goes on from there. If the loop stopped at
        // another key instead, atEnd is false and the total is written below.
        if (atEnd() && goesOn)
            break;   // the group goes on in the next part

        GridRow* tot;
        // A summary has one row per group, so the head becomes the total. If that row was made by
        // an earlier part it may already be in the grid; its number then goes into updatedRows.
        // With a head at row 12 and a part starting at row 15, 12 is noted.
        if (sum) {
            tot = &r.rows[g.headIndex];
            if (g.headIndex < partStart)
                r.updatedRows.append(g.headIndex);
        } else {
            r.rows.append(GridRow{});
            // The pointer is taken after the append, which may move the rows, and nothing is
            // appended while it is in use.
            tot = &r.rows.last();
            tot->cells = QVector<QString>(kStoreCols);
        }
        tot->cells[6] = numText(g.amt);
        tot->cells[4] = qtyText(g.qty, false, d);
        tot->cells[14] = qtyText(g.qty2, false, d);
        tot->cells[22] = g.c22;
        tot->cells[23] = g.c23;
        if (billAmtTotals) {
            tot->cells[24] = numText(g.ramt);
            tot->cells[17] = numText(g.basic);
        }
        tot->merge = false;
        tot->colour = kGreen;
        g.open = false;
    }
    const int taken = rowsTaken(rs, take, firstRow);
    r.lines += taken;
    return taken;
}


// Chooses how a view's statement may be read in parts. Orders that begin with the date are cut
// into days, orders that begin with the bill number by that key, and the rest by offset. The
// fields given to keyOfFields must be names the statement returns and must match the view's group.
StatementParts partsOf(const StoreParams& p)
{
    QVariantList binds;
    const QString sql = storeRegisterSql(p, binds);
    const View v = viewOf(p.view);
    switch (v) {
    case View::Date: case View::Other: return {sql, binds, Cut::Days, p};
    case View::Bill: case View::BillGroup:
        return {sql,
                binds,
                Cut::ByKey,
                p,
                keyOfFields({"billno"}),
                QStringLiteral("StoreBilltr.billno"),
                QStringLiteral("billno"),
                QStringLiteral("select min(billno) from StoreBill where tc=? and gcode=?")};
    // Both views sort by master group and then item, so they share the same leading columns; only
    // the field that ends a group differs.
    case View::Item: case View::Group:
        return byLead(StatementParts(sql, binds, Cut::ByOffset, p, keyOfFields({v == View::Item ? "Icode" : "grp"})),
                      {{QStringLiteral("MediMast.GRP"), QStringLiteral("grp")},
                       {QStringLiteral("StoreBilltr.ICODE"), QStringLiteral("Icode")}},
                      lineItemsByMasterGroup());
    case View::Party: case View::Department: return {sql, binds, Cut::ByOffset, p, keyOfFields({"hacode"})};
    case View::PartyItem: case View::ItemParty: {
        StatementParts::Lead lead = {{QStringLiteral("StoreBill.acode"), QStringLiteral("hacode")},
                                     {QStringLiteral("StoreBilltr.icode"), QStringLiteral("Icode")}};
        if (v == View::PartyItem)
            return byLead(StatementParts(sql, binds, Cut::ByOffset, p, keyOfFields({"hacode", "Icode"})), lead);
        // The leading columns must follow the order in viewRule: party then item for PartyItem,
        // item then party for ItemParty. The group key names the same two fields in both.
        std::swap(lead[0], lead[1]);
        return byLead(StatementParts(sql, binds, Cut::ByOffset, p, keyOfFields({"hacode", "Icode"})), lead, lineItems());
    }
    }
    return {sql, binds, Cut::Days, p};
}

}  // namespace

// ---- issue register ----------------------------------------------------------

QStringList issueCaptions()
{
    // The columns match the store register's only up to 16. Column 17 is the invoice amount here
    // and the basic amount there, so column numbers must not be carried over from one register to
    // the other.
    return {"Date",   "Bill No", "Item Name", "Department Name", "Quantity", "Rate",  "Amount",       "Item Code",
            "Department Code", "Group Name", "Unit", "Discount", "Add %", "Batch No", "Quantity 2", "Expiry",
            "Purchase Bill No", "Invoice Amount", "Area", "TC", "User Name", ""};
}

namespace {

// Keeps the lines of a group together for addRows, which sees only one line after another.
// coalesce with null gives back the same value, so the item order is the plain one by group.
QString issueOrder(IssueView v)
{
    switch (v) {
    case IssueView::Date: return QStringLiteral("StoreBilltr.StoreDate,StoreBilltr.Billno");
    case IssueView::Item:
        // The group as an expression: SQLite would otherwise read the whole
        // period by the lines' group index, to skip the sort, and take far longer.
        return QStringLiteral("coalesce(StoreBilltr.igrp,null),StoreBilltr.icode,StoreBilltr.StoreDate,StoreBilltr.Billno");
    case IssueView::DeptItem: return QStringLiteral("StoreBill.acode,StoreBilltr.icode,StoreBilltr.StoreDate,StoreBilltr.Billno");
    case IssueView::ItemDept: return QStringLiteral("StoreBilltr.icode,StoreBill.acode,StoreBilltr.StoreDate,StoreBilltr.Billno");
    case IssueView::Dept: return QStringLiteral("StoreBill.acode,StoreBilltr.ICODE,StoreBilltr.StoreDate,StoreBilltr.Billno");
    case IssueView::None: break;
    }
    return QStringLiteral("StoreBilltr.StoreDate,StoreBilltr.Billno");
}

// Field positions of the issue register's statement, found once per part:
// a lookup by name for every cell of every line costs more than the line.
struct IssueFields {
    int igrp, itname, icode, date, billno, tc, rate, qty, amt, username, unit, discp, addp, codefld1, qty2, expdt,
        pbillno, ramt, cname, acode;
    template <class Rows>
    explicit IssueFields(const Rows& rs)
    {
        auto ix = [&](const char* n) { return rs.fieldIndex(QString::fromLatin1(n)); };
        igrp = ix("igrp"); itname = ix("itname"); icode = ix("icode"); date = ix("StoreDate"); billno = ix("Billno");
        tc = ix("tc"); rate = ix("rate"); qty = ix("qty"); amt = ix("amt"); username = ix("username");
        unit = ix("unit"); discp = ix("discp"); addp = ix("addp"); codefld1 = ix("codefld1"); qty2 = ix("qty2");
        expdt = ix("expdt"); pbillno = ix("pbillno"); ramt = ix("ramt"); cname = ix("cname"); acode = ix("acode");
    }
};

// The builders write cells by column number, so each row must have all its cells from the start.
GridRow blankIssueRow()
{
    GridRow r;
    r.cells = QVector<QString>(kIssueCols);
    return r;
}

}  // namespace

// The joins are conditions in the where clause, so they are inner joins: a bill whose code is not
// in department, or a line whose item is not in MediMast, does not show even when everything is
// asked for. The store register keeps such lines.
QString issueRegisterSql(const IssueParams& p, QVariantList& binds)
{
    const QString conditions =
        registerConditions(p, QStringLiteral("department.code"), p.allDepts, p.fromDept, p.toDept, binds);
    return QStringLiteral(
               "select MediMast.igrp,MediMast.name as itname ,StoreBilltr.icode,StoreBilltr.StoreDate,"
               "StoreBilltr.Billno,StoreBilltr.tc,StoreBilltr.rate,StoreBilltr.qty,StoreBilltr.amt,StoreBilltr.username,"
               "StoreBilltr.unit,StoreBilltr.discp,StoreBilltr.addp,StoreBilltr.codefld1,StoreBilltr.qty2,"
               "StoreBilltr.expdt,StoreBill.pbillno,StoreBill.ramt,department.name as cname,StoreBill.acode"
               " from StoreBill,MediMast,StoreBilltr,department where "
               "StoreBill.billno=StoreBilltr.billno and StoreBill.tc=StoreBilltr.tc and  MediMast.code=StoreBilltr.icode "
               "and  department.code=StoreBill.acode and StoreBilltr.tc=? and StoreBill.gcode=? ")
           + conditions + QStringLiteral("  order by ") + issueOrder(p.view)
           + QStringLiteral(",StoreBilltr.sno,StoreBilltr.icode");
}

namespace {

// As in the store register, the captions are made before any row is read. deptCaption is set only
// for the department view.
void startResult(const IssueParams& p, IssueResult& r)
{
    r.fromdate = QDateTime(p.from, QTime(0, 0));
    r.todate = QDateTime(p.to, QTime(23, 59, 59));
    r.rangecap = p.byBill ? QStringLiteral("From Billno ") + p.fromBill + QStringLiteral(" to ") + p.toBill
                          : QStringLiteral("From ") + dateText(r.fromdate) + QStringLiteral(" to ") + dateText(r.todate);
    r.itemcap = rangeCaption(p.allItems, p.fromItem, p.toItem, QStringLiteral("All items"), QStringLiteral("From Item "),
                             QStringLiteral(" upto item "), QStringLiteral("All Items"));
    r.deptcap = rangeCaption(p.allDepts, p.fromDept, p.toDept, QStringLiteral("All Departments"),
                             QStringLiteral("From Department "), QStringLiteral(" upto department "),
                             QStringLiteral("All Departments"));
    markCondition(p.mark, r.markcap);
    r.deptCaption = p.view == IssueView::Dept;
}

// Appends the groups of the part's rows of rs, from the current one to row
// `last`; groupNames holds the item groups' names looked up so far. With
// goesOn the part's last group may go on in the next part: its total waits
// in `open` for the next part's first line or the register's end.
template <class Rows>
int addRows(const IssueParams& p, IssueResult& r, Rows& rs, int last, bool goesOn, OpenGroup& g,
            QHash<QString, QString>& groupNames, db::Connection& c)
{
    const int take = rs.eof() || last == 0 ? 0 : last - rs.absolutePosition() + 1;
    if (take == 0 && (goesOn || !g.open))
        return 0;
    const int firstRow = rs.absolutePosition();
    const int partStart = int(r.rows.size());
    if (r.rows.isEmpty() && take < INT_MAX / 2)
        r.rows.reserve(take + 8);
    std::optional<IssueFields> fields;
    if (take > 0)
        fields.emplace(rs);
    const auto atEnd = [&rs, last, take] { return take == 0 || rs.eof() || rs.absolutePosition() > last; };
    const int d = quantityDecimals();
    ShownTexts shown(d);
    const bool sum = p.summary;
    // The hash belongs to the run, so a code is looked up once however many parts follow. A name
    // that comes back empty is kept as well and is not asked for again; an empty code never
    // reaches the database.
    auto groupName = [&](const QString& code) {
        auto it = groupNames.constFind(code);
        if (it != groupNames.constEnd())
            return *it;
        const QString name = code.isEmpty() ? QString() : common::getFieldByCode(code, QStringLiteral("igroup"), &c);
        groupNames.insert(code, name);
        return name;
    };
    // The reference holds only until the next row is appended; closeGroup appends nothing but
    // widths while it uses one. A summary without a head falls through to a new row.
    auto totalRow = [&]() -> GridRow& {
        if (sum && g.headIndex >= 0) {
            if (g.headIndex < partStart)
                r.updatedRows.append(g.headIndex);
            return r.rows[g.headIndex];
        }
        r.rows.append(blankIssueRow());
        return r.rows.last();
    };
    // The total of the group the last line belongs to.
    auto closeGroup = [&] {
        if (p.view == IssueView::Item) {
            GridRow& t = totalRow();
            if (!sum)
                t.cells[0] = QStringLiteral("Total");
            t.cells[1].clear();
            if (sum) {
                // Pairs of column and width, added each time a summary group closes. Repeats do no
                // harm, as the same widths are set again.
                r.widths.append({7, 2000});
                r.widths.append({2, 3500});
                t.cells[7] = g.previcode;
                t.cells[2] = g.lastIname;
            }
            t.cells[4] = qtyText(g.qty, false, d);
            t.cells[5].clear();
            t.cells[6] = numText(g.amt);
            t.colourCol = 0;
            t.colourOfCell = sum ? -1 : kYellow;
            t.big = true;
        } else if (p.view == IssueView::Dept) {
            GridRow& t = totalRow();
            if (!sum)
                t.cells[0] = QStringLiteral("Total");
            if (sum) {
                r.widths.append({3, 3500});
                t.cells[8] = g.prevacode;
                // In a summary the head row still has the name in column 2; here it goes into
                // column 3 and column 2 is cleared below, so the name ends up under its own
                // caption.
                t.cells[3] = g.lastCname;
            }
            t.cells[1].clear();
            t.cells[2].clear();
            t.cells[4] = qtyText(g.qty, false, d);
            t.cells[5].clear();
            t.cells[6] = numText(g.amt);
            t.cells[9].clear();
            t.colourCol = 0;
            t.colourOfCell = sum ? -1 : kYellow;
            t.big = true;
        } else if (p.view == IssueView::Date) {
            GridRow& t = totalRow();
            r.widths.append({1, 1500});
            r.widths.append({4, 1500});
            r.widths.append({6, 1500});
            r.widths.append({9, 4000});
            if (!sum) {
                t.cells[1] = QStringLiteral("Total");
                t.cells[2].clear();
                t.cells[3].clear();
            }
            t.cells[4] = qtyText(g.qty, false, d);
            t.cells[5].clear();
            t.cells[6] = numText(g.amt);
        }
        g.amt = g.qty = 0;
        g.open = false;
    };
    // Whether the current line starts another group than the last line's.
    auto startsGroup = [&] {
        switch (p.view) {
        case IssueView::Item: return !sameKey(tx(rs, fields->icode), g.previcode);
        case IssueView::Dept: return !sameKey(tx(rs, fields->acode), g.prevacode);
        case IssueView::Date: return dateOf(rs.value(fields->date)).date() != g.prevday;
        default: return false;
        }
    };
    // With no rows left the group is closed only if nothing follows; otherwise the first line
    // decides. If that line belongs to the group, the sums stay as they are and the loop below
    // adds to them. Clearing open is right in both cases, since the loop sets it again at the
    // part's end.
    if (g.open) {
        // A group left open by the last part ends before this part's first line, or with the register.
        if (atEnd() ? !goesOn : startsGroup())
            closeGroup();
        g.open = false;
    }
    while (!atEnd()) {
        const IssueFields& f = *fields;
        const QString icode = tx(rs, f.icode), acode = tx(rs, f.acode);
        const QDateTime when = dateOf(rs.value(f.date));
        const QString gname = groupName(tx(rs, f.igrp));
        const QString iname = tx(rs, f.itname), cname = tx(rs, f.cname);
        // True for the register's very first line alone. Without it, a first line with an empty
        // code would equal the empty previcode and get no head.
        const bool first = !g.started;
        // Group header.
        if (p.view == IssueView::Item && (first || !sameKey(icode, g.previcode))) {
            GridRow h = blankIssueRow();
            // A summary puts the item's name in column 2, where closeGroup writes it again with
            // the total. In detail it stands in column 3 and column 2 gets width 0, as the name
            // would only repeat on each line.
            if (sum) {
                h.cells[2] = iname;
            } else {
                h.cells[3] = iname;
                r.widths.append({2, 0});
            }
            h.cells[7] = icode;
            h.cells[9] = gname;
            h.colourCol = 3;
            h.colourOfCell = sum ? -1 : kYellow;
            h.big = true;
            r.rows.append(h);
            g.headIndex = int(r.rows.size()) - 1;
        } else if (p.view == IssueView::Dept && (first || !sameKey(acode, g.prevacode))) {
            GridRow h = blankIssueRow();
            h.cells[2] = cname;
            h.cells[8] = acode;
            h.colourCol = 2;
            h.colourOfCell = sum ? -1 : kYellow;
            h.big = true;
            r.rows.append(h);
            g.headIndex = int(r.rows.size()) - 1;
        } else if (p.view == IssueView::Date && (first || when.date() != g.prevday)) {
            GridRow h = blankIssueRow();
            h.cells[2] = dateText(when);
            // A summary shows columns 1 and 2 of this row as they stand, since its total adds only
            // the figures; in detail the total is a row of its own.
            if (sum)
                h.cells[1] = dateText(when);
            r.rows.append(h);
            g.headIndex = int(r.rows.size()) - 1;
        }
        // These are set after the test for a new head, which needs the previous line's values, and
        // before closeGroup, which needs this line's.
        g.started = true;
        g.previcode = icode;
        g.prevacode = acode;
        g.prevday = when.date();
        g.lastIname = iname;
        g.lastCname = cname;
        const double amt = nm(rs, f.amt);
        const ShownTexts::Qty& shownQty = shown.qty(nm(rs, f.qty));
        // Both are copied out now, because the call of shown.qty for the second quantity below may
        // insert an entry and leave shownQty dangling.
        const QString qtyShown = shownQty.text;
        const double qty = shownQty.value;
        if (!sum) {
            GridRow l = blankIssueRow();
            QVector<QString>& cl = l.cells;
            cl[0] = shown.day(when);
            cl[1] = tx(rs, f.billno);
            cl[2] = iname;
            cl[3] = cname;
            cl[4] = qtyShown;
            cl[5] = shown.num(nm(rs, f.rate));
            cl[6] = numText(amt);
            cl[7] = icode;
            cl[8] = acode;
            cl[9] = gname;
            cl[10] = tx(rs, f.unit);
            cl[11] = shown.num(nm(rs, f.discp));
            cl[12] = shown.num(nm(rs, f.addp));
            cl[13] = tx(rs, f.codefld1);
            cl[14] = shown.qty(nm(rs, f.qty2)).text;
            cl[15] = shown.day(dateOf(rs.value(f.expdt)));
            cl[16] = tx(rs, f.pbillno);
            // The bill's amount stands on each of its lines here and goes into no total, unlike in
            // the store register.
            cl[17] = shown.num(nm(rs, f.ramt));
            cl[19] = tx(rs, f.tc);
            cl[20] = tx(rs, f.username);
            r.rows.append(std::move(l));
        }
        r.totAmt += amt;
        r.totQty += qty;
        g.amt += amt;
        g.qty += qty;
        rs.moveNext();
        // After the step there are three cases. The part is over but the group may go on: it stays
        // open. The register is over: the total is written. Another line follows: the group is
        // closed only if that line starts a new one. Testing the end first keeps startsGroup from
        // reading past the rows.
        if (atEnd()) {
            if (goesOn)
                g.open = true;   // its total waits for the next part
            else
                closeGroup();
        } else if (startsGroup()) {
            closeGroup();
        }
    }
    return rowsTaken(rs, take, firstRow);
}


// The same choice as for the store register, with the leading columns in the order given by
// issueOrder. A change of order there has to be made here as well.
StatementParts partsOf(const IssueParams& p)
{
    QVariantList binds;
    const QString sql = issueRegisterSql(p, binds);
    switch (p.view) {
    case IssueView::Date: case IssueView::None: return {sql, binds, Cut::Days, p};
    case IssueView::Item:
        // The line's group leads; the rows' igrp is the item's.
        return byLead(StatementParts(sql, binds, Cut::ByOffset, p, keyOfFields({"icode"})),
                      {{QStringLiteral("StoreBilltr.igrp"), QStringLiteral("linegrp")},
                       {QStringLiteral("StoreBilltr.icode"), QStringLiteral("icode")}},
                      lineGroupItems());
    case IssueView::Dept: return {sql, binds, Cut::ByOffset, p, keyOfFields({"acode"})};
    case IssueView::DeptItem: case IssueView::ItemDept: {
        StatementParts::Lead lead = {{QStringLiteral("StoreBill.acode"), QStringLiteral("acode")},
                                     {QStringLiteral("StoreBilltr.icode"), QStringLiteral("icode")}};
        if (p.view == IssueView::DeptItem)
            return byLead(StatementParts(sql, binds, Cut::ByOffset, p, keyOfFields({"acode", "icode"})), lead);
        std::swap(lead[0], lead[1]);
        return byLead(StatementParts(sql, binds, Cut::ByOffset, p, keyOfFields({"acode", "icode"})), lead, lineItems());
    }
    }
    return {sql, binds, Cut::Days, p};
}

}  // namespace

// All that lasts from one part to the next. The parameters are copied and the statement is built
// from them at construction, so later changes by the caller do not reach a run already made.
template <class P, class R>
struct RegisterRun<P, R>::State {
    explicit State(const P& params)
        : p(params)
        , parts(partsOf(params))
    {
        startResult(p, r);
    }
    P p;
    R r;
    StatementParts parts;
    QHash<QString, QString> groupNames;   // one lookup per item group
    OpenGroup open;                       // the last part's last group, while it may go on
    bool started = false;
};

template <class P, class R>
RegisterRun<P, R>::RegisterRun(const P& p)
    : m(std::make_unique<State>(p))
{
}

// Defined here and not in the class, because unique_ptr needs the complete State to destroy it.
template <class P, class R>
RegisterRun<P, R>::~RegisterRun() = default;

// Reads until at least minLines more lines are in the result or the parts are used up, and returns
// true while there is more. INT_MAX asks for everything.
template <class P, class R>
bool RegisterRun<P, R>::readMore(db::Connection& c, int minLines)
{
    State& s = *m;
    const bool first = !s.started;
    // The check comes before started is set, so a refused run still counts as not begun and the
    // next call checks again.
    if (first && s.p.mark != Mark::All)
        requireLineMark(c);
    s.started = true;
    // Only a first call may take this way, since a run that has already read a part would get
    // those lines twice. goesOn is false below, so the last group is closed in the same pass.
    if (first && minLines == INT_MAX && s.parts.wholeAtOnce()) {
        // The whole register in one read: its rows go straight into the grid's.
        CursorRows rows(c, s.parts.wholeSql(), s.parts.binds());
        addRows(s.p, s.r, rows, rows.last(), false, s.open, s.groupNames, c);
        s.parts.finishWhole();
        return false;
    }
    // A part may bring no rows, so the loop goes on until enough lines are there or the parts are
    // finished. If 200 are asked for and 150 have come, the next part is asked for 50; INT_MAX is
    // passed on whole, as it means "all" and not a number to count down.
    for (int got = 0; !s.parts.finished() && got < minLines;) {
        int last = 0;
        db::Recordset& rs = s.parts.open(c, minLines == INT_MAX ? INT_MAX : minLines - got, last, first);
        // splitGroup is asked after open, as it speaks of the part just opened: it tells addRows
        // whether to hold back the last group's total.
        got += addRows(s.p, s.r, rs, last, s.parts.splitGroup(), s.open, s.groupNames, c);
        if (first && got > 0 && !s.parts.byDays() && !s.parts.walking())
            break;   // the first part's own statement is enough for a screen
    }
    return !s.parts.finished();
}

template <class P, class R>
bool RegisterRun<P, R>::done() const
{
    return m->parts.finished();
}

template <class P, class R>
const R& RegisterRun<P, R>::result() const
{
    return m->r;
}

// Answers no until readMore has run once, so the first part always comes through readMore.
template <class P, class R>
bool RegisterRun<P, R>::restToRead() const
{
    return m->started && m->parts.restToRead();
}

// Works only on the parts and leaves the result alone; the rows are added when readMore is called
// next. With nothing left to read the call does nothing.
template <class P, class R>
void RegisterRun<P, R>::readRest(db::Connection& c)
{
    if (restToRead())
        m->parts.readRest(c);
}

// The templates' bodies are in this source file, so other code can link only to the kinds named
// here. A further register needs its own startResult, partsOf and addRows, and a line here.
template class RegisterRun<StoreParams, StoreResult>;
template class RegisterRun<IssueParams, IssueResult>;

namespace {

// readMore does all the work in the condition, so the loop has no body. The result is returned as
// a copy, because the run that owns it ends with this function.
template <class P, class R>
R readWhole(const P& p, db::Connection* conn)
{
    RegisterRun<P, R> run(p);
    while (run.readMore(common::connectionOr(conn), INT_MAX)) {
    }
    return run.result();
}

}  // namespace

StoreResult runStoreRegister(const StoreParams& p, db::Connection* conn)
{
    // The types are spelled out because the result type cannot be deduced from the arguments.
    return readWhole<StoreParams, StoreResult>(p, conn);
}

IssueResult runIssueRegister(const IssueParams& p, db::Connection* conn)
{
    return readWhole<IssueParams, IssueResult>(p, conn);
}

}  // namespace registers
