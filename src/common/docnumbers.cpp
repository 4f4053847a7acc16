/*
 * Hands out document numbers by two routes that share the digit arithmetic and the column width
 * check near the end. getNextNumber moves a COUNTER row, tests the draw against the table named by
 * the kind's rule, logs it in CounterDetail and commits. nextStoreDocNumber locks a series, tries
 * a COUNTER row of its own for that series, and falls back on nextNumberOfSeries, which searches
 * the saved documents. In both, the lock or the locking write comes before the first read, and the
 * new number is stored after the tests. The caller's transaction is what keeps the number reserved
 * until the document is saved.
 */
#include "common/docnumbers.h"

#include "common/counters.h"
#include "common/dataaccess.h"
#include "common/dialect.h"
#include "common/globals.h"
#include "common/opdnumbers.h"
#include "common/settings.h"
#include "common/text.h"
#include "common/updatebuilder.h"
#include "common/utility.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Notices.h"
#include "platform/vb/VbError.h"

namespace common {

namespace {

// Goes into the errors of checkNumberFits as well, so a store document series that is full reports
// this source too.
const QString kSource = QStringLiteral("common.getNextNumber");

// What happens when a drawn number is already in its table.
enum class Test { None, Advance, Refuse, Fifty, Warn };

// One row per kind. An empty table2 switches the second look off and column2 is then not read. An
// empty table has to go with Test::None, because any other test would query a table without a
// name.
struct KindRule {
    const char* kind;
    const char* table;
    const char* column;
    const char* table2;   // a second table that must not hold it either
    const char* column2;
    Test test;
    const char* before;   // the message before the number
    char after;           // the text after the number; ' ' : the message is whole, without the number
};

// In the order kinds are matched; a kind not listed has no test.
const KindRule kRules[] = {
    {"OPD", "BILLS", "PATNO", "", "", Test::Advance, "SORRY NO NEW UNIQUE OPDNO CAN BE GENERATED.CURRENT OPDNO IS ", 'A'},
    {"IPD", "BILLS", "PATNO", "", "", Test::Advance, "SORRY NO NEW UNIQUE iPDNO CAN BE GENERATED.CURRENT IPDNO IS ", 'A'},
    {"APT", "BILLS", "PATNO", "", "", Test::Refuse, "SORRY NO NEW ADVANCE PATIENT NO. CAN BE GENERATED.CURRENT Advance PAtient IS ", 'A'},
    {"GEN", "BILLS", "PATNO", "", "", Test::Advance, "SORRY NO NEW UNIQUE general OPDNO CAN BE GENERATED.CURRENT GENERAL OPDNO IS ", 'A'},
    {"RCP", "PAYMENT", "RECTNO", "", "", Test::Advance, "SORRY NO NEW RECEIPT NO. CAN BE GENERATED.CURRENT RECEIPT NO IS ", 'A'},
    {"ICP", "PAYMENT", "RECTNO", "", "", Test::Advance, "SORRY NO NEW IPD RECEIPT NO.[ICP] CAN BE GENERATED.CURRENT RECEIPT NO IS ", 'A'},
    {"RFD", "PAYMENT", "RECTNO", "", "", Test::Advance, "SORRY NO NEW REFUND NO. CAN BE GENERATED.CURRENT REFUND NO IS ", 'A'},
    {"CAR", "vq_Request_Cancellation", "RECEIPTNO", "", "", Test::Refuse, "SORRY NO NEW Approval Cancel Request NO. CAN BE GENERATED.CURRENT Approval Cancel Request NO IS ", 'A'},
    {"CRN", "PAYMENT", "RECTNO", "", "", Test::Advance, "SORRY NO NEW CREDIT NOTE  NO. CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", 'A'},
    {"DBN", "PAYMENT", "RECTNO", "", "", Test::Advance, "SORRY NO NEW DEBIT NOTE  NO. CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", 'A'},
    {"CTN", "PAYMENT", "RECTNO", "", "", Test::Advance, "SORRY NO NEW CREDIT NOTE  NO FOR PAYMENT TRANSFER CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", 'A'},
    {"TNS", "PaymentTrans", "code", "", "", Test::Refuse, "SORRY NO NEW TRANSFER NO. CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", 'A'},
    {"TPR", "VQ_LinkPaymentTrans", "code", "", "", Test::Refuse, "SORRY NO NEW TRANSFER NO. CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", 'A'},
    {"ASI", "VQ_Bill_IPD", "code", "", "", Test::Refuse, "SORRY NO NEW Additional Service Entry CAN BE GENERATED.CURRENT CREDIT NOTE NO IS ", 'A'},
    {"BKR", "PAYMENT", "RECTNO", "", "", Test::Advance, "SORRY NO NEW BOOKING ADVAMNCE NO. CAN BE GENERATED.CURRENT BOOKING ADVANE NO IS ", 'A'},
    {"ACR", "PAYMENT", "RECTNO", "", "", Test::Refuse, "SORRY NO NEW ADVANCE RECEIPT NO. CAN BE GENERATED.CURRENT ACR IS ", 'A'},
    {"UNA", "", "", "", "", Test::None, "", ' '},
    {"OBL", "bills", "billno", "", "", Test::Advance, "SORRY NO NEW BILL NO. CAN BE GENERATED.CURRENT OPDNO IS ", 'A'},
    {"BIL", "bills", "billno", "", "", Test::Advance, "SORRY NO NEW BILL NO. CAN BE GENERATED.CURRENT OPDNO IS ", 'A'},
    {"PAT", "PATIENT", "CODE", "", "", Test::Advance, "SORRY NO NEW patient CODE NO. CAN BE GENERATED.CURRENT OPDNO IS ", 'A'},
    {"TRI", "BILLTR", "TRID", "", "", Test::Fifty, "SORRY NO NEW TRANSACTION NO. CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", 'A'},
    {"BP", "accounts", "Vcode", "", "", Test::Refuse, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER BP.CURRENT TRANSACTION NO. IS ", 'A'},
    {"BR", "accounts", "Vcode", "", "", Test::Refuse, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER BR.CURRENT TRANSACTION NO. IS ", 'A'},
    {"BK", "accounts", "Vcode", "", "", Test::Refuse, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER BK.CURRENT TRANSACTION NO. IS ", 'B'},
    {"CR", "accounts", "Vcode", "", "", Test::Refuse, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER CR.CURRENT TRANSACTION NO. IS ", 'B'},
    {"CA", "accounts", "Vcode", "", "", Test::Refuse, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER CA.CURRENT TRANSACTION NO. IS ", 'B'},
    {"CP", "accounts", "Vcode", "", "", Test::Refuse, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER CP.CURRENT TRANSACTION NO. IS ", 'B'},
    {"JV", "accounts", "Vcode", "", "", Test::Refuse, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED FOR COUNTER JV.CURRENT TRANSACTION NO. IS ", 'B'},
    {"LNO", "PAYMENT", "LINKNO", "Bills", "TARGLINKNO", Test::Refuse, "SORRY NO NEW LINKED VOUCHER NO. CAN BE GENERATED FOR COUNTER JV.CURRENT TRANSACTION NO. IS ", 'B'},
    {"BTH", "Vq_CertificateMaster", "CODE", "", "", Test::Refuse, "SORRY NO NEW VOUCHER NO. CAN BE GENERATED", ' '},
    {"PPN", "VQ_Patient_Payment", "code", "", "", Test::Refuse, "SORRY NO NEW Patient Payment No. CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", 'P'},
    {"ABI", "Vq_Consolidatebills", "BilltrRefno", "", "", Test::Refuse, "SORRY NO NEW Add Bill Item No. CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", 'I'},
    {"TKN", "VQ_Bill_Token", "code", "", "", Test::Refuse, "SORRY NO NEW Code For Token  CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", 'T'},
    {"ARC", "VQ_Ambulance_Status", "RequestCode", "", "", Test::Refuse, "SORRY NO NEW  Code For Ambulance Request  CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", 'M'},
    {"RFN", "ERP_VQ_Medicine_REQ", "code", "", "", Test::Refuse, "SORRY NO NEW  Code For Medicine Request  CAN BE GENERATED.CURRENT TRANSACTION NO. IS ", 'M'},
    {"CBO", "PAYMENT", "RECTNO", "", "", Test::Refuse, "SORRY NO NEW Cheque Bounce NO. CAN BE GENERATED.CURRENT Cheque Bounce NO IS ", 'A'},
    {"ELN", "vq_panelEmergencyletter", "Code", "", "", Test::Warn, "SORRY NO NEW Emergency Letter NO. CAN BE GENERATED.CURRENT Emergency Letter NO IS ", 'A'},
    {"VPN", "Kiosk_visitor_pass", "Code", "", "", Test::Refuse, "SORRY NO NEW Visitor Pass No. CAN BE GENERATED.CURRENT Visitor Pass NO IS ", 'A'},
    {"APS", "Kiosk_Attendent_pass", "Code", "", "", Test::Refuse, "SORRY NO NEW Attendent Pass No CAN BE GENERATED.CURRENT Attendent Pass NO IS ", 'A'},
    {"RET", "Payment", "rectno", "", "", Test::Refuse, "SORRY NO NEW Refund External Test No CAN BE GENERATED.CURRENT Refund External Test NO IS ", 'A'},
    {"TOI", "Vq_transfer_Mast", "code", "", "", Test::Refuse, "SORRY NO NEW Transfer No  OPD TO IPD CAN BE GENERATED.CURRENT Transfer No  OPD TO IPD IS ", 'A'},
    {"ARE", "Vq_autoRoompostmast", "code", "", "", Test::Refuse, "SORRY NO  ", ' '},
};

// Compares the whole key and minds case, so the caller passes it trimmed and in capitals. The
// result points into kRules and needs no freeing; null means the kind gets neither the table test
// nor the width check against a table.
const KindRule* ruleOf(const QString& key)
{
    for (const KindRule& r : kRules)
        if (key == QLatin1String(r.kind))
            return &r;
    return nullptr;
}

// The letter comes from KindRule::after. A letter in the table without a case here falls to the
// default, and the message then ends right after the number.
QString afterText(char mark)
{
    const QString tail = QStringLiteral("PLEASE CONSULT YOUR SYSTEM ADMINISTRATOR IMMEDIATELY. ");
    switch (mark) {
    case 'A': return QStringLiteral(" AND THIS NO. IS ALREADY THERE IN TRANSACTION.   ") + tail;
    case 'B': return QStringLiteral(" AND THIS NO. IS ALREADY THERE IN TRANSACTION. ") + tail;
    case 'P': return QStringLiteral(" AND THIS NO. IS ALREADY THERE IN Patient Payment.   ") + tail;
    case 'I': return QStringLiteral(" AND THIS NO. IS ALREADY THERE IN Add Bill Item No. ") + tail;
    case 'T': return QStringLiteral(" AND THIS NO. IS ALREADY THERE IN Code for Token No.") + tail;
    case 'M': return QStringLiteral(" AND THIS NO. IS ALREADY THERE IN Code for Ambulance Request CODE.") + tail;
    default: return QString();
    }
}

QString kindMessage(const KindRule& r, const QString& number)
{
    // BTH and ARE, for example, carry this mark: their message is shown as it stands and the
    // refused number does not appear in it.
    if (r.after == ' ')
        return QString::fromLatin1(r.before);
    return QString::fromLatin1(r.before) + number + afterText(r.after);
}

// A number refused after the counter moved: the move is kept (the next
// request starts after it) and the error raised.
struct Refusal {
    // Kept inside a type of its own so that getNextNumber can tell a refusal from every other
    // vb::Error: the catch there commits for a Refusal, while a plain vb::Error passes it by and
    // leaves without the commit.
    vb::Error error;
};

// For the statements built as text in this file, where a value is joined in instead of bound. The
// escaping is done before the outer quotes are added, so these two stay as they are.
QString literal(const QString& text)
{
    return QLatin1Char('\'') + sqlEscape(text) + QLatin1Char('\'');
}

bool absentIn(const QString& value, const char* table, const char* column, db::Connection& c)
{
    // The check gets a copy, so the number that testNumber goes on to hand out or to quote stays
    // as it was drawn.
    QString probe = value;
    return isValueAbsent(QStringLiteral("S"), probe, QString::fromLatin1(column), QString::fromLatin1(table),
                         QString(), &c);
}

// The number is free when neither table holds it. The second table is asked only after the first
// turned out free; LNO is the one rule that has a second, so its number is looked for in
// PAYMENT.LINKNO and then in Bills.TARGLINKNO.
bool absent(const KindRule& r, const QString& value, db::Connection& c)
{
    if (!absentIn(value, r.table, r.column, c))
        return false;
    return *r.table2 == '\0' || absentIn(value, r.table2, r.column2, c);
}

// Steps 1 to 5: the number drawn from the counter (or the daily OPD number).
QString drawNumber(const QString& kind, const QString& key, db::Connection& c, const QDate& date,
                   const QString& department)
{
    QString drawn;
    // Daily numbers leave the COUNTER row alone here: no row is locked, read or raised on this
    // branch, and the width check against COUNTER does not apply. The draw still goes through the
    // blank check below and the test against BILLS.
    if (key == QLatin1String("GEN") && isYes(getTuningValue(QStringLiteral("sydailrsop"), QStringLiteral("N")))) {
        drawn = nextOpdNumber(date, department);
    } else {
        const QString name = literal(kind);
        // Written before it is read: the row stays locked for the rest of
        // the transaction, so other desktops wait here.
        executeSql(QStringLiteral("update COUNTER set name=") + name + QStringLiteral(" where name=") + name, &c,
                   false);
        db::Recordset rs;
        openRecordset(rs,
                      QStringLiteral("select ") + dialect().counterColumn(QStringLiteral("value"))
                          + QStringLiteral(" from COUNTER where name=") + name,
                      db::CursorType::Static, db::LockType::ReadOnly, &c);
        // The update above matched no row either, so nothing has been changed at this point. The
        // error is a plain vb::Error and getNextNumber does not commit on it.
        if (rs.eof())
            throw vb::Error(errQuery, QStringLiteral("No counter definition for (") + kind + QStringLiteral(")."),
                            kSource);
        const QString value = toText(rs.value(0)).trimmed();
        rs.close();
        drawn = nextInSeries(value, kind);
        // Checked before the write, so a number that outgrew COUNTER.Value raises an error that
        // names the series and never reaches the update.
        checkNumberFits(kind, drawn, QStringLiteral("COUNTER"), QStringLiteral("Value"), &c);
        c.execute(dialect().counterUpdateSql(name, literal(drawn)));
    }
    // Covers both branches. On the counter branch the blank has already been written, but this
    // error is no Refusal, so it leaves getNextNumber before the commit.
    if (drawn.trimmed().isEmpty())
        throw vb::Error(errQuery,
                        QStringLiteral("Return Counter is blank for ") + kind
                            + QStringLiteral(" . Please contact your system administrator immediately."),
                        kSource);
    return drawn;
}

// Step 6: the number handed out after the test against its table.
QString testNumber(const KindRule* r, const QString& kind, const QString& drawn, db::Connection& c)
{
    // The order of the three conditions matters: absent reads the rule, so null must be ruled out
    // first, and UNA has no table to ask, so Test::None must be ruled out before the query. A free
    // number is returned as drawn.
    if (!r || r->test == Test::None || absent(*r, drawn, c))
        return drawn;
    switch (r->test) {
    case Test::Advance: {
        // setCounter works on a copy that it may change. On success that copy is the number handed
        // out; on failure the message quotes it in the state setCounter left it.
        QString candidate = drawn;
        if (setCounter(kind, candidate, QString::fromLatin1(r->table), QString::fromLatin1(r->column), &c))
            return candidate;
        throw Refusal{vb::Error(errQuery, kindMessage(*r, candidate), kSource)};
    }
    case Test::Fifty: {
        QString candidate = drawn;
        // Jumps ahead by fifty and tests where it lands, at most four times. If nextInSeries
        // counts by one, a taken 100 leads to tests of 150, 200, 250 and 300; the numbers in
        // between are passed over untested. When all four are taken the error quotes 300, while
        // the counter stays at the 100 that drawNumber wrote.
        for (int pass = 0; pass < 4; ++pass) {
            for (int i = 0; i < 50; ++i)
                candidate = nextInSeries(candidate, kind);
            if (absent(*r, candidate, c)) {
                // drawNumber left the counter at the number that was taken. Without this write the
                // next request would start from there and run into the same block again.
                c.execute(dialect().counterUpdateSql(literal(kind), literal(candidate)));
                return candidate;
            }
        }
        throw Refusal{vb::Error(errQuery, kindMessage(*r, candidate), kSource)};
    }
    // The number is handed out although its table already holds it; the user is told and the save
    // goes on. ELN is the kind that works this way.
    case Test::Warn:
        ui::notice(kindMessage(*r, drawn), ui::NoticeKind::Error);
        return drawn;
    // Both leave the switch for the throw below it. Test::None has already returned at the top and
    // is listed so that the switch names each value of the enum.
    case Test::Refuse:
    case Test::None:
        break;
    }
    throw Refusal{vb::Error(errQuery, kindMessage(*r, drawn), kSource)};
}

// Writes the row that later draws of TRI and LNO are tested against. It records the number drawn,
// which differs from the one handed out when testNumber moved on.
void logDetail(const QString& kind, const QString& key, const QString& drawn, db::Connection& c)
{
    UpdateColumns cols;
    // The spelling has to match the tid that getNextNumber looks up: kind "tri" with the draw
    // "a12" gives "TRIA12" in both places. CCODE, by contrast, keeps the kind as the caller wrote
    // it.
    addUpdateColumn(cols, QStringLiteral("TID"), key + drawn.toUpper());
    addUpdateColumn(cols, QStringLiteral("CCODE"), kind);
    addUpdateColumn(cols, QStringLiteral("CURRVAL"), drawn);
    addUpdateColumn(cols, QStringLiteral("SESSIONID"), gSessionId);
    addUpdateColumn(cols, QStringLiteral("LASTMOD"), getServerDate(&c));
    updateTable(QStringLiteral("CounterDetail"), QStringLiteral("I"), cols, QString(), &c);
}

} // namespace

QString getNextNumber(const QString& kind, db::Connection* conn, const QDate& date, const QString& department)
{
    db::Connection& c = connectionOr(conn);
    const QString key = kind.trimmed().toUpper();
    const KindRule* rule = ruleOf(key);
    // These two kinds are also tested against the numbers logged before and may go round the loop
    // below; the others leave it on the first pass, by return or by error.
    const bool detailTest = key == QLatin1String("TRI") || key == QLatin1String("LNO");
    // Inside the caller's transaction this is a savepoint and the counter row
    // stays locked until the caller's save ends; alone it is the whole take.
    db::Transaction tx(c);
    try {
        // The counter was already moved by the attempt before, inside this same transaction, so
        // going round again draws a further number and not the one that just collided.
        for (int attempt = 1;; ++attempt) {
            const QString drawn = drawNumber(kind, key, c, date, department);
            const QString handed = testNumber(rule, kind, drawn, c);
            // Looks at the number handed out, which may be wider than the one drawn. Kinds without
            // a rule, the empty table of UNA and tables this database does not have are passed
            // over.
            if (rule && *rule->table != '\0' && c.tableExists(QString::fromLatin1(rule->table)))
                checkNumberFits(kind, handed, QString::fromLatin1(rule->table), QString::fromLatin1(rule->column),
                                &c);
            if (detailTest) {
                QString tid = key + drawn.toUpper();
                if (!isValueAbsent(QStringLiteral("S"), tid, QStringLiteral("TID"), QStringLiteral("CounterDetail"),
                                   QString(), &c)) {
                    // Eleven collisions lead to another draw, the twelfth to this error. It is
                    // thrown as a Refusal so that the counter keeps the twelve steps and the next
                    // request starts beyond them.
                    if (attempt >= 12)
                        throw Refusal{vb::Error(errCounterNotUnique,
                                                QStringLiteral("Unable to gerenrate unique counter for [") + kind
                                                    + QStringLiteral("] last value tried ") + drawn,
                                                kSource)};
                    continue;
                }
            }
            // Logged before the commit, so the counter move and its CounterDetail row are kept or
            // lost together.
            logDetail(kind, key, drawn, c);
            tx.commit();
            return handed;
        }
    } catch (const Refusal& refused) {
        // Keeps the counter move. Without it the next request would draw the refused number once
        // more and be refused in turn. The caller gets the inner vb::Error and never sees the
        // Refusal type.
        tx.commit();
        throw refused.error;
    }
}

void lockNumberSeries(const QString& series, db::Connection* conn)
{
    // The key is trimmed and put in capitals, so " storedoc|grn|s1" and "STOREDOC|GRN|S1" are one
    // lock. An empty statement from the dialect means there is nothing to run.
    const QString sql = dialect().seriesLockSql(literal(series.trimmed().toUpper()));
    if (!sql.isEmpty())
        connectionOr(conn).scalar(sql);
}

void lockNumberSeries(const QStringList& series, db::Connection* conn)
{
    const QString sql = dialect().seriesLocksSql();
    if (series.isEmpty() || sql.isEmpty())
        return;
    QStringList keys;
    for (const QString& s : series)
        keys << s.trimmed().toUpper();
    // Sorted after the capitals are made, because the order has to be that of the final keys:
    // {"b", "A", "a "} becomes {"A", "B"}. Sorting the text as passed could give two callers
    // different orders for the same locks.
    keys.sort();
    keys.removeDuplicates();
    if (keys.size() == 1) {
        lockNumberSeries(keys.first(), conn);
        return;
    }
    connectionOr(conn).scalar(sql, {db::textArrayLiteral(keys)});
}

void lockDocumentNumber(const QString& number, db::Connection* conn)
{
    // "jia0000123" gives the key "NUMBER|JIA", and so does the bare prefix "JIA". A prefix that
    // itself ends in digits loses them as well: "A1" and "A10000001" both give "NUMBER|A". That is
    // why a caller may pass either the prefix or a full number.
    QString head = number.trimmed().toUpper();
    while (!head.isEmpty() && head.back().isDigit())
        head.chop(1);
    lockNumberSeries(QStringLiteral("NUMBER|") + head, conn);
}

namespace {

// nextStoreDocNumber needs these two before the digit functions they wrap are defined, further
// down in the second unnamed namespace.
bool allDigitsText(const QString& s);
QString nextDigitsOf(const QString& digits);

// The COUNTER row that keeps the last number handed out in a store document
// series, when the table has room for it (empty: no counter row).
QString seriesCounterName(db::Connection& c, const QString& tc, const QString& store)
{
    // For tc "grn" and store "s1" the name is "#GRN|S1". Reading and writing both use the name
    // built here, so the capitals and the trimming cannot drift apart.
    const QString name = QLatin1Char('#') + tc.trimmed().toUpper() + QLatin1Char('|') + store.trimmed().toUpper();
    int nameSize = -1;
    for (const db::ColumnInfo& ci : c.knownColumns(QStringLiteral("COUNTER")))
        if (ci.name.compare(QLatin1String("Name"), Qt::CaseInsensitive) == 0)
            nameSize = ci.definedSize;
    // A size below zero means that no Name column was found, and zero that it has no stated limit.
    // "#GRN|S1" has 7 characters: a Name column of 6 gives the empty text, and the caller then
    // finds its number by searching the documents.
    return nameSize < 0 || (nameSize > 0 && name.size() > nameSize) ? QString() : name;
}

// Whether a row of the store in any of the tables holds the number,
// whatever its kind.
bool numberHeld(db::Connection& c, const QStringList& tables, const QString& column, const QString& store,
                const QString& number)
{
    // The table and column names are joined into the statement, so they must have passed
    // checkIdentifier, as they have in nextStoreDocNumber. The condition leaves tc out on purpose
    // of the test: a number saved under another tc counts as held. The search ends at the first
    // table that has it.
    for (const QString& t : tables)
        if (c.scalar(QStringLiteral("select count(*) from ") + t.trimmed() + QStringLiteral(" where ") + column
                         + QStringLiteral(" = ? and gcode = ?"),
                     {number, store.trimmed()})
                .toLongLong()
            > 0)
            return true;
    return false;
}

void storeSeriesCounter(db::Connection& c, const QString& name, const QString& number)
{
    // An empty name stands for a series without a counter row, an empty number for a series that
    // could not be counted. In both cases there is nothing to keep.
    if (name.isEmpty() || number.isEmpty())
        return;
    const QString value = dialect().counterColumn(QStringLiteral("Value"));
    // A number wider than the Value column is not stored and the row keeps its earlier value. This
    // is no error: the caller still hands the number out.
    for (const db::ColumnInfo& ci : c.knownColumns(QStringLiteral("COUNTER")))
        if (ci.name.compare(QLatin1String("Value"), Qt::CaseInsensitive) == 0 && ci.definedSize > 0
            && number.size() > ci.definedSize)
            return;
    // The insert runs when the update found no row, which is the first number of the series. The
    // series lock the caller holds keeps another taker from adding the same row between the two
    // statements.
    if (c.execute(QStringLiteral("update COUNTER set ") + value + QStringLiteral(" = ? where Name = ?"), {number, name})
        <= 0)
        c.execute(QStringLiteral("insert into COUNTER (Name, ") + value + QStringLiteral(") values (?, ?)"),
                  {name, number});
}

} // namespace

QString nextStoreDocNumber(const QString& prefixColumn, const QString& tc, const QString& store,
                           const QStringList& tables, db::Connection* conn, const QString& numberColumn,
                           bool missingStoreGoesOn)
{
    db::Connection& c = connectionOr(conn);
    // These names become part of the SQL text, where binds cannot be used, so each is checked
    // before the first statement is built. The values of tc and store go in as binds.
    checkIdentifier(prefixColumn);
    checkIdentifier(numberColumn);
    for (const QString& t : tables)
        checkIdentifier(t);

    // Taken before anything is read, so the counter and the documents read
    // below are what every other taker of the series sees.
    lockNumberSeries(QStringLiteral("storedoc|") + tc.trimmed() + QLatin1Char('|') + store.trimmed(), &c);
    // The store's prefix and the series' counter row in one read, with
    // whether the counter's number is among the series' documents and the
    // number that follows it in each table (one step of each index). The
    // numbers of a prefix sort together, so when none of those follows in
    // the series no document is above the counter's number, and the next
    // number follows it as it would follow the highest of the documents.
    const QString counter = seriesCounterName(c, tc, store);
    const QString column = numberColumn.trimmed();
    const QString value = QStringLiteral("c.") + dialect().counterColumn(QStringLiteral("Value"));
    QString sql = QStringLiteral("select v.") + prefixColumn.trimmed();
    QVariantList binds;
    if (!counter.isEmpty()) {
        // Each list gets one item per table and both are joined into the select list, so tables
        // must name at least one table.
        QStringList present, after;
        for (const QString& t : tables) {
            const QString from = QStringLiteral(" from ") + t.trimmed()
                                 + QStringLiteral(" t where t.tc = ? and t.gcode = ? and t.") + column;
            present << QStringLiteral("case when exists (select 1") + from + QStringLiteral(" = ") + value
                           + QStringLiteral(") then 1 else 0 end");
            after << QStringLiteral("(select t.") + column + from + QStringLiteral(" > ") + value
                         + QStringLiteral(" order by t.") + column + QStringLiteral(" limit 1)");
        }
        // The left join keeps the store's row when the series has no counter row yet. The counter
        // value is then null, no comparison with it holds, the sum of the cases is 0, and the
        // number comes from the search further down.
        sql += QStringLiteral(", ") + value + QStringLiteral(", ") + present.join(QStringLiteral(" + "))
               + QStringLiteral(", ") + after.join(QStringLiteral(", "))
               + QStringLiteral(" from VqStore v left join COUNTER c on c.Name = ? where v.code = ?");
        // The binds follow the order of the marks in the text: a tc and gcode pair per table for
        // the present items, the same again for the after items, then the counter name and the
        // store code. Two tables make 8 + 2 = 10 binds.
        for (int i = 0; i < 2; ++i)
            for (qsizetype t = 0; t < tables.size(); ++t)
                binds << tc.trimmed() << store.trimmed();
        binds << counter;
    } else {
        sql += QStringLiteral(" from VqStore v where v.code = ?");
    }
    binds << store;
    db::Recordset rs = c.openRecordset(sql, db::CursorType::Static, db::LockType::ReadOnly, binds);
    const bool hasStore = !rs.eof();
    const QString prefix = hasStore ? toText(rs.value(0)).trimmed() : QString();
    // The columns from 1 on exist only in the statement with the counter, so everything read from
    // them below depends on this flag.
    const bool counted = hasStore && !counter.isEmpty();
    const QString last = counted ? toText(rs.value(1)).trimmed() : QString();
    const bool lastThere = counted && rs.value(2).toInt() > 0;
    bool anyAbove = false;
    // Column 0 is the prefix, 1 the counter value, 2 the count of tables that hold it, and the
    // following numbers start at 3, one per table. With the prefix "SA" a following "SB0000001"
    // belongs to another series and does not count, while "SA0000013" does.
    for (int t = 0; counted && t < tables.size(); ++t)
        anyAbove = anyAbove || toText(rs.value(3 + t)).trimmed().startsWith(prefix, Qt::CaseInsensitive);
    rs.close();
    if (!hasStore && !missingStoreGoesOn)
        return QString();
    // Past this point an empty prefix can only mean a store without a row and a caller that asked
    // to go on.
    if (hasStore && prefix.isEmpty()) {
        ui::notice(QStringLiteral("Please set the Starting No from Store Group"), ui::NoticeKind::Information);
        return QString();
    }
    QString next;
    const QString tail = last.mid(prefix.size());
    // The counter row is used only while the documents bear it out. If its number was never saved
    // or its document is gone, if a higher one exists, or if the store's prefix has changed since,
    // the search below decides. An empty tail fails allDigitsText, so a bare prefix is not counted
    // up.
    if (!prefix.isEmpty() && lastThere && !anyAbove && last.startsWith(prefix, Qt::CaseInsensitive)
        && allDigitsText(tail)) {
        // "JIA0000012" gives "JIA0000013". The letters are taken from the stored number, so the
        // series keeps its spelling even where the prefix column differs in case.
        next = last.left(prefix.size()) + nextDigitsOf(tail);
        // The other branch needs no such loop, because nextNumberOfSeries checks the widths
        // itself.
        for (const QString& t : tables)
            checkNumberFits(prefix, next, t.trimmed(), column, &c);
    } else {
        QList<NumberSource> sources;
        for (const QString& t : tables)
            sources << NumberSource{t.trimmed(), column, QStringLiteral("tc = ? and gcode = ?"), {tc, store}};
        const QString first = prefix + QStringLiteral("0000001");
        // Without a prefix the series goes by tc in messages, and nextNumberOfSeries takes the
        // letters from the highest number saved. The result is empty when that number has no
        // trailing digits.
        next = nextNumberOfSeries(prefix.isEmpty() ? tc.trimmed() : prefix, prefix, sources, first, &c);
    }
    // Kinds that share the prefix number into the same tables: a number one
    // of them holds in the store is passed over, under the lock they all
    // take.
    if (!next.isEmpty()) {
        // Has to come before numberHeld reads: another kind with the same prefix holds a different
        // series lock, and this is the one both of them take.
        lockDocumentNumber(prefix.isEmpty() ? next : prefix, &c);
        // If "JIA0000013" is held under another tc, "JIA0000014" is tried next, and so on. A step
        // may add a digit, so the width is checked again each time.
        for (int guard = 0; guard < 10000 && numberHeld(c, tables, column, store, next); ++guard) {
            next = nextWiderCode(next);
            for (const QString& t : tables)
                checkNumberFits(prefix, next, t.trimmed(), column, &c);
        }
    }
    // Stores the number finally chosen, after any that were passed over. Without a VqStore row the
    // counter would not be read back, since the select above reaches it through the store.
    if (hasStore)
        storeSeriesCounter(c, counter, next.trimmed());
    return next;
}

// ---------------------------------------------------------------- number series

namespace {

// Accepts the characters 0 to 9 and no digits of other scripts, because nextDigits counts by
// raising the character code up to '9'. An empty text is false, so a code that is nothing but its
// prefix does not pass for a number.
bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar ch : s)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    return true;
}

// Two runs of digits compared as numbers (leading zeros do not count).
int compareDigits(const QString& a, const QString& b)
{
    // The last digit is never skipped, so "000" is compared as "0". After that the longer run is
    // the larger number, and runs of one length compare as text: "0000999" against "12" is 3
    // digits against 2. Nothing is turned into an integer, so long runs cannot overflow.
    qsizetype i = 0, j = 0;
    while (i < a.size() - 1 && a.at(i) == QLatin1Char('0'))
        ++i;
    while (j < b.size() - 1 && b.at(j) == QLatin1Char('0'))
        ++j;
    const qsizetype la = a.size() - i, lb = b.size() - j;
    if (la != lb)
        return la < lb ? -1 : 1;
    return QStringView(a).mid(i).compare(QStringView(b).mid(j));
}

// The digits raised by one, one wider past all nines.
QString nextDigits(const QString& digits)
{
    // Carries from the right: "0199" becomes "0200".
    QString t = digits;
    for (qsizetype i = t.size() - 1; i >= 0; --i) {
        if (t.at(i) == QLatin1Char('9')) {
            t[i] = QLatin1Char('0');
        } else {
            t[i] = QChar(t.at(i).unicode() + 1);
            return t;
        }
    }
    // Reached when every digit was a nine and is now a zero: "99" became "00" and returns "100".
    // An empty text would give "1", so callers make sure there are digits first.
    return QLatin1Char('1') + t;
}

bool allDigitsText(const QString& s)
{
    return allDigits(s);
}

QString nextDigitsOf(const QString& digits)
{
    return nextDigits(digits);
}

// Index of the first trailing digit: 5 for "AB12C034", as the earlier 12 does not belong to the
// tail. The result equals the length when the code does not end in a digit, and callers test for
// that.
qsizetype digitTailStart(const QString& code)
{
    qsizetype start = code.size();
    while (start > 0 && code.at(start - 1) >= QLatin1Char('0') && code.at(start - 1) <= QLatin1Char('9'))
        --start;
    return start;
}

// Gives 0 when the column is not found and also when the lookup raises a vb::Error.
// checkNumberFits takes 0 as no known limit, so a failed lookup does not stop a number from being
// taken.
int columnSize(db::Connection& c, const QString& table, const QString& column)
{
    try {
        for (const db::ColumnInfo& ci : c.knownColumns(table))
            if (ci.name.compare(column, Qt::CaseInsensitive) == 0)
                return ci.definedSize;
    } catch (const vb::Error&) {
    }
    return 0;
}

// Begins with "and", so the statement must already have a where clause. The brackets keep an "or"
// inside the condition from widening the rest of the clause.
QString whereOf(const NumberSource& s)
{
    return s.condition.trimmed().isEmpty() ? QString() : QStringLiteral(" and (") + s.condition + QLatin1Char(')');
}

} // namespace

QString nextWiderCode(const QString& code)
{
    // Blanks at the ends are dropped even when there is nothing to count. "SA12-009 " gives
    // "SA12-010": the tail is raised and the 12 stays.
    const QString t = code.trimmed();
    const qsizetype start = digitTailStart(t);
    if (start == t.size())
        return t;
    return t.left(start) + nextDigits(t.mid(start));
}

void checkNumberFits(const QString& series, const QString& number, const QString& table, const QString& column,
                     db::Connection* conn)
{
    const int size = columnSize(connectionOr(conn), table, column);
    // A number exactly as long as the column passes; one character more raises the error. As a
    // plain vb::Error it makes getNextNumber leave without its commit.
    if (size > 0 && number.trimmed().size() > size)
        throw vb::Error(errQuery,
                        QStringLiteral("The number series ") + series.trimmed() + QStringLiteral(" is full: its next "
                                                                                                "number ")
                            + number.trimmed() + QStringLiteral(" is longer than the ") + QString::number(size)
                            + QStringLiteral(" characters of ") + table + QLatin1Char('.') + column
                            + QStringLiteral(". Please start a new series."),
                        kSource);
}

QString nextNumberOfSeries(const QString& series, const QString& prefix, const QList<NumberSource>& sources,
                           const QString& firstNumber, db::Connection* conn)
{
    db::Connection& c = connectionOr(conn);
    // Table and column are checked because they are joined into the SQL. The condition is joined
    // in as it stands, so its values belong in binds.
    for (const NumberSource& s : sources) {
        checkIdentifier(s.table);
        checkIdentifier(s.column);
    }
    QString head = prefix.trimmed();
    if (head.isEmpty()) {
        // A blank series follows the highest number of the rows by text.
        QString top;
        for (const NumberSource& s : sources) {
            // The "where 1=1" is there because whereOf starts with "and".
            const QString found =
                toText(c.scalar(QStringLiteral("select max(") + s.column + QStringLiteral(") from ") + s.table
                                    + QStringLiteral(" where 1=1") + whereOf(s),
                                s.binds))
                    .trimmed();
            if (found.compare(top, Qt::CaseInsensitive) > 0)
                top = found;
        }
        // firstNumber is returned here without the width check that ends the function.
        if (top.isEmpty())
            return firstNumber;
        const qsizetype start = digitTailStart(top);
        if (start == top.size())
            return QString();   // no digits to count: the user types the number
        // From here on a blank series is counted like one with a prefix: with "A0009" and "B0001"
        // saved, the highest text is "B0001" and the series that goes on is "B".
        head = top.left(start);
    }

    QString best, bestDigits;
    // Expects a value that starts with head, which the queries below see to, and cuts it off by
    // length. Tails with other characters, such as "12B", are ignored.
    auto consider = [&](const QString& raw) {
        const QString v = raw.trimmed();
        const QString tail = v.mid(head.size());
        if (!allDigits(tail))
            return;
        const int cmp = bestDigits.isEmpty() ? 1 : compareDigits(tail, bestDigits);
        // Of two equal numbers the wider one wins: with "SA12" and "SA012" both saved, the next is
        // "SA013", whichever is read first.
        if (cmp > 0 || (cmp == 0 && tail.size() > bestDigits.size())) {
            best = v;
            bestDigits = tail;
        }
    };
    // substr counts from 1, so for the head "GRN" the first character of the tail is at 4.
    const QString afterHead = QString::number(head.size() + 1);
    for (const NumberSource& s : sources) {
        // Within one length the text order of digits is their numeric order,
        // so the highest of each length is enough; a length that also holds
        // tails with letters is read in full.
        const QString base = QStringLiteral(" from ") + s.table + QStringLiteral(" where ") + s.column
                             + likePrefixCondition(head) + QStringLiteral(" and substr(") + s.column
                             + QLatin1Char(',') + afterHead + QStringLiteral(",1) between '0' and '9'")
                             + whereOf(s);
        const QString len = QStringLiteral("length(rtrim(") + s.column + QStringLiteral("))");
        db::Recordset rs = c.openRecordset(QStringLiteral("select max(") + s.column + QStringLiteral("), ") + len
                                               + base + QStringLiteral(" group by ") + len,
                                           db::CursorType::Static, db::LockType::ReadOnly, s.binds);
        // Lengths whose highest text is not a plain number. With "GRN0009", "GRN0012" and
        // "GRN013A" saved, the maximum of length 7 is "GRN013A", which hides "GRN0012"; reading
        // all rows of that length finds it, and the next number is "GRN0013".
        QList<int> mixed;
        for (; !rs.eof(); rs.moveNext()) {
            const QString v = toText(rs.value(0)).trimmed();
            if (allDigits(v.mid(head.size())))
                consider(v);
            else
                mixed << rs.value(1).toInt();
        }
        rs.close();
        for (const int n : mixed) {
            QVariantList binds = s.binds;
            // The length goes last because its mark stands after those of the source's condition
            // in the statement.
            binds << n;
            db::Recordset all = c.openRecordset(QStringLiteral("select ") + s.column + base + QStringLiteral(" and ")
                                                    + len + QStringLiteral(" = ?"),
                                                db::CursorType::Static, db::LockType::ReadOnly, binds);
            for (; !all.eof(); all.moveNext())
                consider(toText(all.value(0)));
        }
    }
    // The letters come from the row that was found, so the next number is spelled like the highest
    // one saved. The result is empty when nothing was found and the caller gave no firstNumber.
    const QString next = best.isEmpty() ? firstNumber : best.left(head.size()) + nextDigits(bestDigits);
    if (next.isEmpty())
        return next;
    for (const NumberSource& s : sources)
        checkNumberFits(series, next, s.table, s.column, &c);
    return next;
}

} // namespace common
